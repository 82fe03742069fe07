// On a device that collects shadows on the screen, the forward loop renders
// the main directional light's map, collects it into a screen-size texture
// through the objects' collector passes and has the receivers sample that
// texture; without the capability they sample the map itself.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Camera/CameraList.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TemporaryRenderTextures.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Tests/Camera/CameraTestEnvironment.h"
#include "Tests/Camera/ScopedQualityLevel.h"
#include "Tests/Support/CombiningGfxDevice.h"

namespace CameraTests
{
namespace
{
// The window rectangle is 64 by 64, so a texture collected on the screen must have exactly this
// size, while the light's own map must be wider. The two branches of the test tell the textures
// apart by it.
const int kCollectionScreenSize = 64;
// A 90 degree turn about x, as (sin 45, 0, 0, cos 45): it takes the +z axis onto -y.
const Quaternionf kCollectedLightPointingDown(0.70710678f, 0, 0, 0.70710678f);

// Keeps each clear's colour and the render texture it cleared.
class ClearRecordingDevice : public CombiningGfxDevice
{
public:
    void Clear(unsigned flags, const float color[4], float depth, int stencil) override
    {
        // The active render texture is read at the moment of the clear, since a later pass may
        // make another one active. The stored pointer is borrowed, so it may be followed only
        // until the temporary pool is released.
        CombiningGfxDevice::Clear(flags, color, depth, stencil);
        clears.push_back({Vector4f(color[0], color[1], color[2], color[3]), RenderTexture::GetActive()});
    }
    struct Cleared
    {
        Vector4f color;
        RenderTexture* target;
    };
    std::vector<Cleared> clears;
};

class ForwardShadowCollectionTest : public CameraTest
{
protected:
    void SetUp() override
    {
        GpuCaps& caps = GetGpuCaps();
        caps.shaderLevel = 30;
        caps.hasRenderToTexture = true;
        caps.hasRenderToCubemap = true;
        caps.supportsRenderTextureFormat[kRTFormatDepth] = true;
        caps.supportsRenderTextureFormat[kRTFormatARGB32] = true;
        caps.npotRenderTextureSupport = 2;
        caps.videoMemoryMB = 256.0f;
        GetCameraList().SetWindowRect(Rectf(0, 0, kCollectionScreenSize, kCollectionScreenSize));
    }
    // The pool's textures go first, then the assets, then the saved caps, and the base fixture
    // comes last. Assets are looked up by instance ID instead of being kept as pointers, so one
    // that is already gone is skipped.
    void TearDown() override
    {
        if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool())
            pool->ReleaseAll();
        for (int id : m_Assets)
            if (Object* object = FindObjectForInstanceID(id))
                DestroyObjectImmediate(object);
        GetGpuCaps() = m_SavedCaps;
        CameraTest::TearDown();
    }
    // Builds a shader from the text and a material on it, and registers both for TearDown. A parse
    // failure is only recorded by EXPECT_TRUE, so the material is made even then.
    Material& MakeMaterial(const char* text)
    {
        Object* object = Object::CreateObjectByClassID(ClassID::Shader, 0, kMemBaseObject, kCreateObjectDefault);
        object->Reset();
        Shader& shader = *static_cast<Shader*>(object);
        m_Assets.push_back(shader.GetInstanceID());
        EXPECT_TRUE(shader.SetScript(text));
        Material& material = *Material::CreateMaterial(&shader, 0);
        // Inserted at the front so that a material is destroyed before the shader it was created
        // from: after one call the list is {material, shader}.
        m_Assets.insert(m_Assets.begin(), material.GetInstanceID());
        return material;
    }
    // The texture the receivers' "_ShadowMapTexture" names after the frame.
    static TextureID SampledShadowTexture()
    {
        // Yields 0 both when there is no global sheet and when the name was never set on it, which
        // the test rules out before it compares textures.
        Quorvane::PropertySheet* global = Quorvane::GetGlobalProperties();
        TexEnv* env = global != nullptr ? global->FindTexEnv(FastPropertyName("_ShadowMapTexture")) : nullptr;
        return env != nullptr ? env->GetAssignedTextureID() : 0;
    }

    // This initializer runs while the fixture is constructed, before SetUp edits the caps, so
    // TearDown restores the values from before the test.
    GpuCaps m_SavedCaps = GetGpuCaps();
    std::vector<int> m_Assets;
};
} // namespace

TEST_F(ForwardShadowCollectionTest, TheMainLightsShadowsAreCollectedOnTheScreenWhereTheDeviceCan)
{
    QualityLevel quality(1, 0, 50.0f);
    ClearRecordingDevice device;
    // One object plays all three roles: the base pass receives, the caster pass draws into the
    // light's map and the collector pass draws into the screen texture.
    Material& material = MakeMaterial(
        "Shader \"Collected\" { SubShader { "
        "Pass { Tags { \"LightMode\" = \"ForwardBase\" } Color (1, 1, 1, 1) } "
        "Pass { Tags { \"LightMode\" = \"ShadowCaster\" } Color (0, 0, 0, 1) } "
        "Pass { Tags { \"LightMode\" = \"ShadowCollector\" } Color (1, 1, 1, 1) } } }");
    Camera& camera = MakeCamera("Camera");
    camera.SetStoredRenderingPath(Camera::kRenderPathForward);
    Light& light = MakeLight("Sun", kLightKindDirectional, Vector3f(0, 10, 0), kCollectedLightPointingDown);
    light.SetShadowType(1);
    light.SetShadowResolution(3);
    MeshRenderer& object = MakeRenderer("Object", Vector3f(0, 0, 10));
    object.SetCastShadows(true);
    object.SetReceiveShadows(true);
    object.SetMaterialCount(1);
    object.SetMaterial(0, MaterialReference(material.GetInstanceID()));
    Renderer::UpdateAllPendingRenderers();

    // Scene, light and material stay the same in both rounds and only the capability changes, so a
    // different sampled texture can come only from that flag.
    for (bool screenSpace : {true, false})
    {
        SCOPED_TRACE(screenSpace);
        // Without this, the second round would still find the white clear of the first and take it
        // for a collected texture.
        device.clears.clear();
        GetGpuCaps().hasScreenSpaceShadows = screenSpace;
        device.BeginFrame();
        GetCameraList().RenderOnScreenCameras();
        device.EndFrame();

        const TextureID sampled = SampledShadowTexture();
        ASSERT_NE(0, sampled);
        RenderTexture* collected = nullptr;
        // The collected texture is recognised by its clear colour, white with zero alpha. Clears
        // without an active render texture are passed over, and the last match wins.
        for (const ClearRecordingDevice::Cleared& clear : device.clears)
            if (clear.color == Vector4f(1, 1, 1, 0) && clear.target != nullptr)
                collected = clear.target;
        if (screenSpace)
        {
            // A white, transparent screen-size texture was drawn into, and it
            // is what the receivers sample.
            ASSERT_NE(nullptr, collected);
            EXPECT_EQ(kCollectionScreenSize, collected->GetWidth());
            EXPECT_EQ(kCollectionScreenSize, collected->GetHeight());
            EXPECT_EQ(collected->GetTextureID(), sampled);
        }
        else
        {
            // The receivers sample the light's own map, drawn this frame.
            EXPECT_EQ(nullptr, collected);
            // Looking the sampled texture up among the recorded clears also proves that the map
            // was cleared in this frame and is not a leftover.
            RenderTexture* map = nullptr;
            for (const ClearRecordingDevice::Cleared& clear : device.clears)
                if (clear.target != nullptr && clear.target->GetTextureID() == sampled)
                    map = clear.target;
            ASSERT_NE(nullptr, map);
            EXPECT_GT(map->GetWidth(), kCollectionScreenSize);
        }
        // Emptying the pool keeps the next round from being handed this round's textures. It comes
        // after the checks because they follow the recorded pointers.
        GetTemporaryRenderTexturePool()->ReleaseAll();
    }
}
} // namespace CameraTests
