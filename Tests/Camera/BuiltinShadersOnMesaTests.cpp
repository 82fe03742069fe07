#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Camera/DepthTextures.h"
#include "Runtime/Camera/Halos.h"
#include "Runtime/Camera/LensFlares.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/ContextResourcesReload.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TemporaryRenderTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/DataOnlyComponents.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/BuiltinResources.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Tests/Camera/RendererOnMesa.h"

namespace CameraTests
{
namespace
{
// The built-in shader of the resource name read from the data folder and
// mapped under its shader name as the data folder's script mapper maps it,
// while alive; its materials go afterwards.
class MappedBuiltinShader
{
public:
    explicit MappedBuiltinShader(const char* resource)
        : m_Shader(static_cast<Shader*>(GetBuiltinResources().Get(ClassID::Shader, resource)))
    {
        if (m_Shader != nullptr)
            GetScriptMapperPtr()->AddShader(*m_Shader);
    }
    ~MappedBuiltinShader()
    {
        if (m_Shader == nullptr)
            return;
        // The materials made of it (the blit's among them) go with the device.
        std::vector<int> ids;
        Object::FindAllDerivedObjects(ClassID::Material, &ids, true);
        for (int id : ids)
            if (Material* material = static_cast<Material*>(FindObjectForInstanceID(id)))
                if (material->GetShader() == m_Shader)
                    DestroyObjectImmediate(material);
        GetScriptMapperPtr()->RemoveShader(m_Shader->GetInstanceID());
    }
    MappedBuiltinShader(const MappedBuiltinShader&) = delete;
    MappedBuiltinShader& operator=(const MappedBuiltinShader&) = delete;

    Shader* Get() const { return m_Shader; }

private:
    Shader* m_Shader;
};

// What a new GL context makes the engine rebuild: the built-in shaders an
// earlier test's device read stay loaded and are parsed again for this one.
struct ResourcesForThisContext
{
    ResourcesForThisContext() { ReloadResourcesForNewContext(); }
};

// A Mesa device of the API with the built-in textures made on it, the data
// folder's built-in resources and the temporary textures released before
// the device goes.
struct BuiltinFrame
{
    explicit BuiltinFrame(int api) : gl(api, kRendererOnMesaSize, kRendererOnMesaSize) {}
    ~BuiltinFrame()
    {
        if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool())
            pool->ReleaseAll();
    }
    HeadlessGL gl;
    ResourcesForThisContext reloaded;
    BuiltinTexturesOnThisDevice textures;
    DataFolderBuiltins builtins;
};

// A GLSL pass body for the device's API: the vertex writes the clip position
// and the screen position (0 … 1) to "screen"; the fragment runs the body,
// which sets OUT, with SAMPLE as the API's texture lookup.
std::string ScreenProgram(int api, const std::string& uniforms, std::string body)
{
    for (size_t at; (at = body.find("SAMPLE")) != std::string::npos;)
        body.replace(at, 6, api == 2 ? "texture2D" : "texture");
    for (size_t at; (at = body.find("OUT")) != std::string::npos;)
        body.replace(at, 3, api == 2 ? "gl_FragColor" : "_glesFragData");
    const std::string head = api == 2 ? "" : "#version 300 es\n";
    const std::string vertex = head + (api == 2 ? "attribute" : "in") + " vec4 _glesVertex;\n" +
                               (api == 2 ? "varying" : "out") +
                               " highp vec2 screen;\nuniform highp mat4 glstate_matrix_mvp;\n"
                               "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; "
                               "screen = gl_Position.xy / gl_Position.w * 0.5 + 0.5; }\n";
    const std::string fragment = head + "precision highp float;\n" + (api == 2 ? "varying" : "in") +
                                 " highp vec2 screen;\n" + uniforms + (api == 2 ? "" : "out lowp vec4 _glesFragData;\n") +
                                 "void main() { " + body + " }\n";
    return std::string("Program \"vp\" { SubProgram \"") + (api == 2 ? "gles " : "gles3 ") + "\" { \"" +
           (api == 2 ? "!!GLES" : "!!GLES3") + "\n#ifdef VERTEX\n" + vertex + "#endif\n#ifdef FRAGMENT\n" + fragment +
           "#endif\n\" } }";
}

class BuiltinShadersOnMesa : public RendererOnMesa
{
protected:
    Material& MakeMaterialFromText(const std::string& text) { return CameraTests::MakeMaterialFromText(text, m_Assets); }
    // An opaque black material the depth shaders take by its "RenderType".
    Material& OpaqueMaterial()
    {
        return MakeMaterialFromText(
            "Shader \"Tests/Opaque\" { SubShader { Tags { \"RenderType\"=\"Opaque\" } Pass { Color (0, 0, 0, 1) } } }");
    }
    // A material that draws, over everything, the expression of the named
    // global texture at the pixel; it has no type the depth shaders take.
    Material& ProbeMaterial(const char* texture, const char* expression)
    {
        const std::string uniforms = std::string("uniform sampler2D ") + texture + ";\n";
        return MakeMaterialFromText(
            "Shader \"Tests/Probe\" { SubShader { Tags { \"Queue\"=\"Transparent\" \"RenderType\"=\"Transparent\" } "
            "Pass { ZTest Always ZWrite Off Cull Off " +
            ScreenProgram(GetParam(), uniforms, std::string("highp vec4 t = SAMPLE(") + texture + ", screen); OUT = " +
                                                    expression + ";") +
            " } } }");
    }
    // A renderer of the built-in quad at the position, turned about y.
    MeshRenderer& MakeQuad(const char* name, const Vector3f& position, float scale, float yawDegrees,
                           Material& material)
    {
        const Mesh* quad = static_cast<const Mesh*>(GetBuiltinResources().Get(ClassID::Mesh, "Quad.fbx"));
        EXPECT_NE(quad, nullptr);
        MeshRenderer& renderer = MakeMeshRenderer(name, position, quad, material);
        Transform& transform = *renderer.GetGameObject()->GetTransform();
        const float half = yawDegrees * 0.5f * 3.14159265f / 180.0f;
        transform.SetRotation(Quaternionf(0, std::sin(half), 0, std::cos(half)));
        transform.SetLocalScale(Vector3f(scale, scale, scale));
        return renderer;
    }
    // Two black quads, one 10 and one 15 in front of an orthographic camera
    // from near 0.3 to far 20 (the second turned by the yaw), and the probe
    // over the whole view.
    Camera& MakeDepthScene(int mode, float yawDegrees, Material& probe)
    {
        Camera& camera = MakeWhiteCamera();
        camera.SetNear(0.3f);
        camera.SetFar(20.0f);
        camera.SetDepthTextureMode(mode);
        Material& opaque = OpaqueMaterial();
        MakeQuad("near", Vector3f(-0.5f, 0, 0), 0.8f, 0, opaque);
        MakeQuad("far", Vector3f(0.5f, 0, 5), 0.8f, yawDegrees, opaque);
        MakeQuad("probe", Vector3f(0, 0, -5), 2.0f, 0, probe);
        return camera;
    }
};

TEST_P(BuiltinShadersOnMesa, BlitCopyCopiesEveryTexelIntoARenderTexture)
{
    BuiltinFrame frame(GetParam());
    ASSERT_TRUE(frame.gl.IsReady());
    MappedBuiltinShader copy("Internal-BlitCopy.shader");
    ASSERT_NE(copy.Get(), nullptr);
    EXPECT_EQ(GetScriptMapperPtr()->FindShader("Hidden/BlitCopy"), copy.Get());

    const int kTexels = 4;
    Object* object = Object::CreateObjectByClassID(ClassID::Texture2D, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    Texture2D& source = *static_cast<Texture2D*>(object);
    m_Assets.push_back(source.GetInstanceID());
    ASSERT_TRUE(source.InitTexture(kTexels, kTexels, kTexFormatRGBA32, 0, 1));
    uint8_t* texels = source.GetRawImageData();
    for (int y = 0; y < kTexels; ++y)
        for (int x = 0; x < kTexels; ++x)
        {
            uint8_t* t = texels + (y * kTexels + x) * 4;
            t[0] = uint8_t(x * 60 + 10);
            t[1] = uint8_t(y * 70 + 5);
            t[2] = uint8_t(255 - x * 20 - y * 30);
            t[3] = 255;
        }
    source.SetFilterMode(kTexFilterNearest);
    source.Apply(false, false);

    object = Object::CreateObjectByClassID(ClassID::RenderTexture, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    RenderTexture& target = *static_cast<RenderTexture*>(object);
    m_Assets.insert(m_Assets.begin(), target.GetInstanceID());
    target.SetWidth(kTexels);
    target.SetHeight(kTexels);
    ASSERT_TRUE(target.Create());

    BlitCopy(&source, &target);
    // The blit leaves its destination active.
    ASSERT_EQ(RenderTexture::GetActive(), &target);
    const std::vector<uint8_t> copied = ReadScreen(GetGfxDevice(), kTexels, kTexels);
    RenderTexture::SetActive(nullptr);
    for (int y = 0; y < kTexels; ++y)
        for (int x = 0; x < kTexels; ++x)
        {
            const uint8_t* t = texels + (y * kTexels + x) * 4;
            const uint8_t* c = &copied[size_t((y * kTexels + x) * 4)];
            EXPECT_EQ(std::vector<int>(t, t + 4), std::vector<int>(c, c + 4)) << x << ", " << y;
        }
    target.Release();
}

TEST_P(BuiltinShadersOnMesa, ADepthTextureHoldsTheDepthOfEachOpaqueSurface)
{
    BuiltinFrame frame(GetParam());
    ASSERT_TRUE(frame.gl.IsReady());
    if (!GetGpuCaps().supportsRenderTextureFormat[kRTFormatDepth])
        GTEST_SKIP() << "the device has no depth render textures";
    MappedBuiltinShader depth("Camera-DepthTexture.shader");
    ASSERT_NE(depth.Get(), nullptr);
    ASSERT_TRUE(depth.Get()->IsSupported());
    MakeDepthScene(kDepthTextureModeDepth, 0, ProbeMaterial("_CameraDepthTexture", "vec4(t.r, t.r, t.r, 1.0)"));
    const std::vector<uint8_t> pixels = DrawFrame();

    // An orthographic depth grows evenly from near to far.
    const auto expected = [](float distance) { return (distance - 0.3f) / (20.0f - 0.3f) * 255.0f; };
    EXPECT_NEAR(At(pixels, -0.5f, 0)[0], expected(10), 2.0f);
    EXPECT_NEAR(At(pixels, 0.5f, 0)[0], expected(15), 2.0f);
    // Nothing opaque: the far plane. The probe itself is in no depth texture.
    EXPECT_EQ(At(pixels, 0, 0.8f)[0], 255);
}

TEST_P(BuiltinShadersOnMesa, ADepthNormalsTextureHoldsEachOpaqueSurfacesNormalAndDistance)
{
    BuiltinFrame frame(GetParam());
    ASSERT_TRUE(frame.gl.IsReady());
    MappedBuiltinShader depthNormals("Camera-DepthNormalTexture.shader");
    ASSERT_NE(depthNormals.Get(), nullptr);
    ASSERT_TRUE(depthNormals.Get()->IsSupported());
    // The far quad faces the camera turned 40 degrees about y.
    MakeDepthScene(kDepthTextureModeDepthNormals, 40, ProbeMaterial("_CameraDepthNormalsTexture", "t"));
    const std::vector<uint8_t> pixels = DrawFrame();

    // The quad's face turned from -z by 40 degrees about y: in the camera's
    // space (x right, y up, z towards the eye) it points to -x and the eye.
    const float angle = 40.0f * 3.14159265f / 180.0f;
    const float nx = -std::sin(angle), nz = std::cos(angle);
    const struct
    {
        float x, y;
        float normalX, normalY, distance;
    } cases[] = {
        {-0.5f, 0, 0.5f, 0.5f, 10.0f / 20.0f},
        {0.5f, 0, nx / ((nz + 1.0f) * 1.7777f) * 0.5f + 0.5f, 0.5f, 15.0f / 20.0f},
    };
    for (const auto& c : cases)
    {
        const int column = int((c.x + 1.0f) * 0.5f * kSize), row = int((c.y + 1.0f) * 0.5f * kSize);
        const uint8_t* p = &pixels[size_t((row * kSize + column) * 4)];
        EXPECT_NEAR(p[0] / 255.0f, c.normalX, 2.0f / 255) << c.x;
        EXPECT_NEAR(p[1] / 255.0f, c.normalY, 2.0f / 255) << c.x;
        EXPECT_NEAR(p[2] / 255.0f + p[3] / (255.0f * 255.0f), c.distance, 2.0f / 255) << c.x;
    }
    // Nothing opaque: the clear value, a normal facing the eye at the far plane.
    EXPECT_EQ(At(pixels, 0, 0.8f), (std::vector<int>{128, 128, 255}));
}

TEST_P(BuiltinShadersOnMesa, ALightsHaloGlowsAroundItAndFallsOffToItsSize)
{
    BuiltinFrame frame(GetParam());
    ASSERT_TRUE(frame.gl.IsReady());
    MappedBuiltinShader halo("Internal-Halo.shader");
    ASSERT_NE(halo.Get(), nullptr);
    ASSERT_NE(GetHaloManagerPtr(), nullptr);
    RenderSettings& settings = *GetRenderSettingsPtr();
    // The falloff of this device's built-in textures.
    settings.ApplyHaloTexture();

    Camera& camera = MakeCamera("Camera", Vector3f(0, 0, -10));
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(2.0f);
    camera.SetClearFlags(Camera::kSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
    // With the default halo strength 0.5 a white light of range 2 has a halo
    // of size 1 at half its colour.
    ASSERT_FLOAT_EQ(settings.GetHaloStrength(), 0.5f);
    Light& light = MakeLight("Lamp", kLightKindPoint, Vector3f(0, 0, 0));
    light.SetRange(2.0f);
    light.SetDrawHalo(true);
    ASSERT_NE(light.GetHaloHandle(), 0);
    const std::vector<uint8_t> pixels = DrawFrame();

    // The view spans -2 … 2; the glow is half the light's colour times the
    // falloff 1 - d², d the distance from the light over the halo's size,
    // taken at the centre of the pixel each point falls on.
    const float points[][2] = {{0, 0}, {0.5f, 0}, {0, -0.5f}, {-0.7f, 0}, {0.5f, 0.5f},
                               {0.9f, 0}, {1.2f, 0}, {0, 1.5f}, {-0.8f, -0.8f}};
    for (const auto& point : points)
    {
        const int column = int((point[0] / 2.0f + 1.0f) * 0.5f * kSize);
        const int row = int((point[1] / 2.0f + 1.0f) * 0.5f * kSize);
        const float x = ((column + 0.5f) / kSize * 2.0f - 1.0f) * 2.0f;
        const float y = ((row + 0.5f) / kSize * 2.0f - 1.0f) * 2.0f;
        const float expected = 128.0f * std::max(0.0f, 1.0f - (x * x + y * y));
        EXPECT_NEAR(pixels[size_t((row * kSize + column) * 4)], expected, 6.0f) << point[0] << ", " << point[1];
    }
    // White light, white glow.
    EXPECT_EQ(At(pixels, 0, 0)[1], At(pixels, 0, 0)[0]);
    EXPECT_EQ(At(pixels, 0, 0)[2], At(pixels, 0, 0)[0]);

    // Without its halo the light leaves the view dark.
    light.SetDrawHalo(false);
    EXPECT_EQ(DrawFrame()[size_t((kSize / 2 * kSize + kSize / 2) * 4)], 0);
}

TEST_P(BuiltinShadersOnMesa, ALightsFlareAddsItsElementOverTheFrame)
{
    BuiltinFrame frame(GetParam());
    ASSERT_TRUE(frame.gl.IsReady());
    MappedBuiltinShader flareShader("Internal-Flare.shader");
    ASSERT_NE(flareShader.Get(), nullptr);

    // A perspective camera 10 units before a light at (1, 0, 0), with a flare
    // layer: the view is 2 × 10 × tan 30° wide at the light.
    Camera& camera = MakeCamera("Camera", Vector3f(0, 0, -10));
    camera.SetClearFlags(Camera::kSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
    AddComponentFromScript(*camera.GetGameObject(), "FlareLayer");
    // One element of layout 2 (the whole texture) at the light, size 20:
    // a square of half size 20 × 10 × 0.01 = 2 at the light's depth, in half
    // the element's colour at full visibility.
    Texture2D* white = GetWhiteTexture();
    FlareAsset asset;
    asset.textureID = white->GetInstanceID();
    asset.textureLayout = 2;
    FlareElement element;
    element.size = 20.0f;
    element.color = ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f);
    asset.elements.push_back(element);
    GetFlareManager().SetFlareAsset(white->GetInstanceID(), &asset);
    Light& light = MakeLight("Lamp", kLightKindPoint, Vector3f(1, 0, 0));
    light.SetFlare(FlareReference(white->GetInstanceID()));
    ASSERT_NE(light.GetFlareHandle(), -1);

    // The flare fades in over the frames the camera sees it in.
    std::vector<uint8_t> pixels = DrawFrame();
    const float firstFrame = GetFlareManager().GetVisibility(camera, light.GetFlareHandle());
    ASSERT_GT(firstFrame, 0.0f);
    EXPECT_NEAR(At(pixels, 0, 0)[0], 128.0f * firstFrame, 2);
    for (int frames = 0; frames < 100 && GetFlareManager().GetVisibility(camera, light.GetFlareHandle()) < 1.0f;
         ++frames)
        pixels = DrawFrame();
    ASSERT_EQ(GetFlareManager().GetVisibility(camera, light.GetFlareHandle()), 1.0f);
    const float halfView = 10.0f * std::tan(30.0f * 3.14159265f / 180.0f);
    const float left = -1.0f / halfView, right = 3.0f / halfView, top = 2.0f / halfView;
    const struct
    {
        float x, y;
        int expected;
    } points[] = {{0, 0, 128}, {left + 0.05f, 0, 128}, {right - 0.05f, top - 0.05f, 128}, {left - 0.05f, 0, 0},
                  {right + 0.05f, 0, 0}, {0.2f, top + 0.05f, 0}, {0.2f, -top - 0.05f, 0}};
    for (const auto& point : points)
        EXPECT_NEAR(At(pixels, point.x, point.y)[0], point.expected, 2) << point.x << ", " << point.y;
    EXPECT_EQ(At(pixels, 0, 0)[2], At(pixels, 0, 0)[0]);

    light.SetFlare(FlareReference());
    EXPECT_EQ(DrawFrame()[size_t((kSize / 2 * kSize + kSize / 2) * 4)], 0);
    GetFlareManager().SetFlareAsset(white->GetInstanceID(), nullptr);
}

TEST_P(BuiltinShadersOnMesa, ASpotLightWithoutACookieTakesTheSoftSpot)
{
    BuiltinFrame frame(GetParam());
    ASSERT_TRUE(frame.gl.IsReady());
    Texture2D* soft = static_cast<Texture2D*>(GetBuiltinResources().Get(ClassID::Texture2D, "Soft.psd"));
    ASSERT_NE(soft, nullptr);
    EXPECT_EQ(GetRenderSettingsPtr()->GetSpotCookie(), soft);
    Light& spot = MakeLight("Spot", kLightKindSpot, Vector3f(0, 0, 0));
    EXPECT_EQ(spot.GetLightTexture(), soft);

    // Clamped at its edges, read through its alpha: a round spot, full in
    // the middle, dark on the border and so everywhere outside the cone.
    ASSERT_EQ(soft->GetDataWidth(), 64);
    ASSERT_EQ(soft->GetDataHeight(), 64);
    EXPECT_EQ(soft->GetTextureFormat(), kTexFormatAlpha8);
    EXPECT_EQ(soft->GetSettings().m_WrapMode, 1);
    const uint8_t* alpha = soft->GetRawImageData();
    ASSERT_NE(alpha, nullptr);
    const auto at = [&](int x, int y) { return int(alpha[y * 64 + x]); };
    EXPECT_GT(at(31, 31), 250);
    for (int i = 0; i < 64; ++i)
    {
        EXPECT_EQ(at(i, 0), 0) << i;
        EXPECT_EQ(at(i, 63), 0) << i;
        EXPECT_EQ(at(0, i), 0) << i;
        EXPECT_EQ(at(63, i), 0) << i;
    }
    // Round: the same at the same distance along a row and a diagonal, and
    // falling off outwards.
    EXPECT_NEAR(at(31 + 14, 31), at(31 + 10, 31 + 10), 6);
    for (int x = 32; x < 63; ++x)
        EXPECT_LE(at(x, 31), at(x - 1, 31)) << x;
    EXPECT_EQ(at(31 + 22, 31 + 22), 0);
}

INSTANTIATE_TEST_SUITE_P(BothDevices, BuiltinShadersOnMesa, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == 2 ? "GLES20" : "GLES30";
                         });
} // namespace
} // namespace CameraTests
