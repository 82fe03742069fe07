#pragma once

// What the Mesa renderer tests share: shaders read from the content folder,
// the built-in textures remade on the test's device, and a fixture that
// draws one frame through the on-screen cameras into a 32 x 32 window and
// reads pixels back by view position.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/ContextResourcesReload.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Camera/CameraTestEnvironment.h"
#include "Tests/GfxDevice/HeadlessGL.h"

namespace CameraTests
{
inline std::string ContentShader(const char* file)
{
    std::ifstream in(std::string(ARDYN_CONTENT_FOLDER) + "/Shaders/" + file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The built-in textures ("white" among them) made again on the test's
// device while alive; made again on the suite's device afterwards.
struct BuiltinTexturesOnThisDevice
{
    BuiltinTexturesOnThisDevice()
    {
        CleanupBuiltinTextures();
        InitBuiltinTextures();
    }
    ~BuiltinTexturesOnThisDevice() { CleanupBuiltinTextures(); }
};

// What a new GL context makes the engine rebuild: the built-in shaders an
// earlier test's device read stay loaded and are parsed again for this one.
struct ResourcesForThisContext
{
    ResourcesForThisContext() { ReloadResourcesForNewContext(); }
};

// The window's width and height in pixels.
constexpr int kRendererOnMesaSize = 32;

// A material of a shader parsed from the text, both listed in the assets a
// test destroys when it ends (the material first).
inline Material& MakeMaterialFromText(const std::string& text, std::vector<int>& assets)
{
    Object* object = Object::CreateObjectByClassID(ClassID::Shader, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    Shader& shader = *static_cast<Shader*>(object);
    assets.push_back(shader.GetInstanceID());
    EXPECT_TRUE(shader.SetScript(text)) << text;
    Material& material = *Material::CreateMaterial(&shader, 0);
    assets.insert(assets.begin(), material.GetInstanceID());
    return material;
}

class RendererOnMesa : public CameraTest, public testing::WithParamInterface<int>
{
protected:
    static constexpr int kSize = kRendererOnMesaSize;

    void SetUp() override { GetCameraList().SetWindowRect(Rectf(0, 0, kSize, kSize)); }
    void TearDown() override
    {
        CameraTest::TearDown();
        for (int id : m_Assets)
            if (Object* object = FindObjectForInstanceID(id))
                DestroyObjectImmediate(object);
    }

    // A material of the content folder's shader file, both owned by the test.
    Material& MakeContentMaterial(const char* shaderFile)
    {
        return MakeMaterialFromText(ContentShader(shaderFile), m_Assets);
    }

    // The sprite kit's opaque material over a texture of one colour: that
    // shader draws the texels as they are, without the vertex colour.
    Material& MakeOpaqueSpriteMaterial(const ColorRGBAf& colour)
    {
        Object* object = Object::CreateObjectByClassID(ClassID::Texture2D, 0, kMemBaseObject, kCreateObjectDefault);
        object->Reset();
        Texture2D& texture = *static_cast<Texture2D*>(object);
        m_Assets.push_back(texture.GetInstanceID());
        EXPECT_TRUE(texture.InitTexture(2, 2, kTexFormatRGBA32, 0, 1));
        const uint8_t texel[4] = {uint8_t(colour.r * 255), uint8_t(colour.g * 255), uint8_t(colour.b * 255), 255};
        for (int i = 0; i < 4; ++i)
            std::copy(texel, texel + 4, texture.GetRawImageData() + i * 4);
        texture.Apply(false, false);
        Material& material = MakeContentMaterial("Sprite-RuntimeOpaque.shader");
        material.SetTexture(FastPropertyName("_MainTex"), &texture);
        return material;
    }

    // An orthographic camera of size 1 clearing to white.
    Camera& MakeWhiteCamera()
    {
        Camera& camera = MakeCamera("Camera", Vector3f(0, 0, -10));
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(1.0f);
        camera.SetClearFlags(Camera::kSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(1, 1, 1, 1));
        return camera;
    }

    std::vector<uint8_t> DrawFrame()
    {
        GfxDevice& device = GetGfxDevice();
        device.BeginFrame();
        device.GetFrameStats().ResetFrame();
        GetCameraList().RenderOnScreenCameras();
        m_Batches = device.GetFrameStats().GetDrawStats().batches;
        device.EndFrame();
        return ReadScreen(device, kSize, kSize);
    }

    // The colour at view position (x, y), both in -1 … 1.
    static std::vector<int> At(const std::vector<uint8_t>& pixels, float x, float y)
    {
        const int column = int((x + 1.0f) * 0.5f * kSize);
        const int row = int((y + 1.0f) * 0.5f * kSize);
        const uint8_t* p = &pixels[size_t((row * kSize + column) * 4)];
        return {p[0], p[1], p[2]};
    }

    std::vector<int> m_Assets;
    int m_Batches = 0;
};
} // namespace CameraTests
