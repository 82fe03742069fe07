#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Camera/DeferredLighting.h"
#include "Runtime/Camera/DepthTextures.h"
#include "Runtime/Camera/Halos.h"
#include "Runtime/Camera/LensFlares.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Camera/ShadowMaps.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Graphics/BuiltinTextures.h"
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
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Tests/Camera/RendererOnMesa.h"
#include "Tests/Camera/ScopedQualityLevel.h"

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
    BuiltinFrame& frame = Open<BuiltinFrame>(GetParam());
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
    BuiltinFrame& frame = Open<BuiltinFrame>(GetParam());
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
    BuiltinFrame& frame = Open<BuiltinFrame>(GetParam());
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
    BuiltinFrame& frame = Open<BuiltinFrame>(GetParam());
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
    BuiltinFrame& frame = Open<BuiltinFrame>(GetParam());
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
    BuiltinFrame& frame = Open<BuiltinFrame>(GetParam());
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

// The render settings' ambient colour for one test, the one before
// restored afterwards.
class SceneAmbient
{
public:
    explicit SceneAmbient(const ColorRGBAf& colour) : m_Saved(GetRenderSettingsPtr()->GetAmbientLight())
    {
        GetRenderSettingsPtr()->SetAmbientLight(colour);
    }
    ~SceneAmbient() { GetRenderSettingsPtr()->SetAmbientLight(m_Saved); }
    SceneAmbient(const SceneAmbient&) = delete;
    SceneAmbient& operator=(const SceneAmbient&) = delete;

private:
    ColorRGBAf m_Saved;
};

// What a Lambert surface of the albedo reads lit by a light of the colour
// (intensity included) at the facing, over the ambient: lights count
// double, so an intensity of 0.5 lights with the light's own colour.
std::vector<float> Lambert(const float albedo[3], const float light[3], float facing, const float ambient[3])
{
    std::vector<float> out(3);
    for (int c = 0; c < 3; ++c)
        out[size_t(c)] =
            std::min(255.0f, 255.0f * albedo[c] * (2.0f * light[c] * std::max(0.0f, facing) + ambient[c]));
    return out;
}

class LitBuiltinShadersOnMesa : public BuiltinShadersOnMesa
{
protected:
    // The texture and colour of the Diffuse material, and their product.
    static constexpr float kTexel[3] = {200.0f / 255.0f, 220.0f / 255.0f, 1.0f};
    static constexpr float kTint[3] = {1.0f, 0.75f, 0.5f};
    static constexpr float kSphereRadius = 0.9f;

    // The content's "Diffuse", owned by the test.
    Shader* DiffuseShader()
    {
        Object* object = Object::CreateObjectByClassID(ClassID::Shader, 0, kMemBaseObject, kCreateObjectDefault);
        object->Reset();
        Shader& shader = *static_cast<Shader*>(object);
        m_Assets.push_back(shader.GetInstanceID());
        EXPECT_TRUE(shader.SetScript(ContentShader("Normal-Diffuse.shader")));
        return &shader;
    }
    // A material of "Diffuse" with a one-colour texture and the tint.
    Material& DiffuseMaterial(Shader& diffuse)
    {
        Object* object = Object::CreateObjectByClassID(ClassID::Texture2D, 0, kMemBaseObject, kCreateObjectDefault);
        object->Reset();
        Texture2D& texture = *static_cast<Texture2D*>(object);
        m_Assets.push_back(texture.GetInstanceID());
        EXPECT_TRUE(texture.InitTexture(2, 2, kTexFormatRGBA32, 0, 1));
        for (int i = 0; i < 4; ++i)
        {
            uint8_t* t = texture.GetRawImageData() + i * 4;
            t[0] = 200;
            t[1] = 220;
            t[2] = 255;
            t[3] = 255;
        }
        texture.Apply(false, false);
        Material& material = *Material::CreateMaterial(&diffuse, 0);
        m_Assets.insert(m_Assets.begin(), material.GetInstanceID());
        material.SetTexture(FastPropertyName("_MainTex"), &texture);
        material.SetColor(FastPropertyName("_Color"), ColorRGBAf(kTint[0], kTint[1], kTint[2], 1));
        return material;
    }
    static std::vector<float> Albedo()
    {
        return {kTexel[0] * kTint[0], kTexel[1] * kTint[1], kTexel[2] * kTint[2]};
    }

    // The built-in sphere 1.8 across at the origin, before an orthographic
    // camera of size 1 at z -10 clearing to black, on the rendering path.
    Camera& MakeSphereScene(Material& material, int path, MeshRenderer** made = nullptr)
    {
        Camera& camera = MakeCamera("Camera", Vector3f(0, 0, -10));
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(1.0f);
        camera.SetClearFlags(Camera::kSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
        camera.SetStoredRenderingPath(path);
        const Mesh* sphere = static_cast<const Mesh*>(GetBuiltinResources().Get(ClassID::Mesh, "New-Sphere.fbx"));
        EXPECT_NE(sphere, nullptr);
        MeshRenderer& renderer = MakeMeshRenderer("Sphere", Vector3f(0, 0, 0), sphere, material);
        const float scale = 2.0f * kSphereRadius;
        renderer.GetGameObject()->GetTransform()->SetLocalScale(Vector3f(scale, scale, scale));
        if (made != nullptr)
            *made = &renderer;
        return camera;
    }

    // A white sun at half intensity shining from the upper left front.
    Light& MakeSun(const ColorRGBAf& colour)
    {
        Quaternionf rotation;
        EulerToQuaternion(Vector3f(0.6f, 0.5f, 0.0f), rotation);
        Light& sun = MakeLight("Sun", kLightKindDirectional, Vector3f(0, 5, -5), rotation);
        sun.SetColor(colour);
        sun.SetIntensity(0.5f);
        return sun;
    }

    // The sphere's front normal under the centre of the pixel view
    // position (x, y) falls on, seen by the camera at z -10: orthographic of
    // size 1 or perspective of the field of view.
    static Vector3f SphereNormalAt(const Camera& camera, float x, float y)
    {
        const int column = int((x + 1.0f) * 0.5f * kSize);
        const int row = int((y + 1.0f) * 0.5f * kSize);
        const float cx = (float(column) + 0.5f) / float(kSize) * 2.0f - 1.0f;
        const float cy = (float(row) + 0.5f) / float(kSize) * 2.0f - 1.0f;
        Vector3f origin(cx, cy, -10.0f), direction(0, 0, 1);
        if (!camera.GetOrthographic())
        {
            const float slope = std::tan(camera.GetFieldOfView() * 0.5f * 3.14159265f / 180.0f);
            origin = Vector3f(0, 0, -10.0f);
            direction = Normalize(Vector3f(cx * slope, cy * slope, 1.0f));
        }
        // The nearer hit of the ray on the sphere.
        const float b = Dot(origin, direction);
        const float c = Dot(origin, origin) - kSphereRadius * kSphereRadius;
        const float along = -b - std::sqrt(std::max(0.0f, b * b - c));
        return (origin + direction * along) / kSphereRadius;
    }

    // A unit cube standing at the origin on a floor 8 across whose top is at
    // y 0, both of the material; the floor casts no shadow.
    void MakeCubeOnFloor(Material& material)
    {
        const Mesh* cube = static_cast<const Mesh*>(GetBuiltinResources().Get(ClassID::Mesh, "Cube.fbx"));
        ASSERT_NE(cube, nullptr);
        MeshRenderer& floor = MakeMeshRenderer("Floor", Vector3f(0, -0.05f, 0), cube, material);
        floor.GetGameObject()->GetTransform()->SetLocalScale(Vector3f(8, 0.1f, 8));
        floor.SetCastShadows(false);
        MakeMeshRenderer("Cube", Vector3f(0, 0.5f, 0), cube, material);
    }

    // Each of the view points on the sphere reads the sun's Lambert light
    // over the ambient, within the tolerance.
    void ExpectSunlitSphere(const std::vector<uint8_t>& pixels, const Camera& camera, const Light& sun,
                            const float colour[3], const float ambient[3], float tolerance)
    {
        const Vector3f toSun = -sun.GetWorldForward();
        const std::vector<float> albedo = Albedo();
        const float points[][2] = {{0, 0}, {-0.4f, 0.4f}, {0.5f, 0.1f}, {0.2f, -0.5f}, {-0.55f, -0.2f}, {0.45f, -0.45f}};
        for (const auto& point : points)
        {
            const float facing = Dot(SphereNormalAt(camera, point[0], point[1]), toSun);
            const std::vector<float> expected = Lambert(albedo.data(), colour, facing, ambient);
            const std::vector<int> read = At(pixels, point[0], point[1]);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(float(read[size_t(c)]), expected[size_t(c)], tolerance)
                    << "channel " << c << " at " << point[0] << ", " << point[1] << " facing " << facing;
        }
    }
};

TEST_P(LitBuiltinShadersOnMesa, DiffuseIsLitOnEveryPathAndCastsAndCarriesItsProperties)
{
    BuiltinFrame& frame = Open<BuiltinFrame>(GetParam());
    ASSERT_TRUE(frame.gl.IsReady());
    Shader* shader = DiffuseShader();
    ASSERT_NE(shader, nullptr);
    EXPECT_STREQ("Diffuse", shader->GetName());
    ASSERT_TRUE(shader->IsSupported());
    EXPECT_EQ(2000, shader->GetRuntimeShader()->GetQueue());
    Material& material = DiffuseMaterial(*shader);
    EXPECT_TRUE(material.HasProperty(FastPropertyName("_Color")));
    EXPECT_TRUE(material.HasProperty(FastPropertyName("_MainTex")));
    // Forward base and add, vertex-lit, deferred base and final, caster:
    // each pass settable on this device.
    ASSERT_EQ(6, material.GetPassCount());
    for (int pass = 0; pass < material.GetPassCount(); ++pass)
        EXPECT_NE(nullptr, material.SetPass(pass, 0)) << pass;
    EXPECT_NE(nullptr, shader->GetShadowCasterPass(0));
}

// A sphere of the default material's shader lit by a sun: each point reads
// the facing times the light's colour times the texture and the colour,
// plus the ambient times the texture and the colour; where the sphere
// turns away from the sun, the ambient alone.
TEST_P(LitBuiltinShadersOnMesa, OnTheForwardPathADiffuseSphereReadsTheSunsFacingTimesItsColourPlusAmbient)
{
    BuiltinFrame& frame = Open<BuiltinFrame>(GetParam());
    ASSERT_TRUE(frame.gl.IsReady());
    Shader* shader = DiffuseShader();
    ASSERT_NE(shader, nullptr);
    const float ambient[3] = {0.2f, 0.1f, 0.3f};
    SceneAmbient scene(ColorRGBAf(ambient[0], ambient[1], ambient[2], 1));
    Camera& camera = MakeSphereScene(DiffuseMaterial(*shader), Camera::kRenderPathForward);
    const float colour[3] = {1.0f * 0.5f, 0.8f * 0.5f, 0.6f * 0.5f};
    Light& sun = MakeSun(ColorRGBAf(1.0f, 0.8f, 0.6f, 1));
    const std::vector<uint8_t> pixels = DrawFrame();
    ExpectSunlitSphere(pixels, camera, sun, colour, ambient, 4.0f);
    // The side away from the sun: the ambient alone.
    const Vector3f toSun = -sun.GetWorldForward();
    ASSERT_LT(Dot(SphereNormalAt(camera, 0.6f, -0.5f), toSun), 0.0f);
    const std::vector<int> dark = At(pixels, 0.6f, -0.5f);
    const std::vector<float> albedo = Albedo();
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(float(dark[size_t(c)]), 255.0f * albedo[size_t(c)] * ambient[c], 2.0f) << c;
    // Off the sphere, the clear.
    EXPECT_EQ((std::vector<int>{0, 0, 0}), At(pixels, 0.95f, 0.95f));
}

// The same sphere on the vertex-lit path (lit per vertex by the device's
// lights) and on the deferred path (lit in the light buffer, of eight bits
// or HDR) reads the same light.
TEST_P(LitBuiltinShadersOnMesa, OnTheVertexLitAndDeferredPathsTheDiffuseSphereReadsTheSameLight)
{
    BuiltinFrame& frame = Open<BuiltinFrame>(GetParam());
    ASSERT_TRUE(frame.gl.IsReady());
    MappedBuiltinShader copy("Internal-BlitCopy.shader");
    Shader* shader = DiffuseShader();
    ASSERT_NE(shader, nullptr);
    const float ambient[3] = {0.2f, 0.1f, 0.3f};
    SceneAmbient scene(ColorRGBAf(ambient[0], ambient[1], ambient[2], 1));
    Camera& camera = MakeSphereScene(DiffuseMaterial(*shader), Camera::kRenderPathVertex);
    const float colour[3] = {1.0f * 0.5f, 0.8f * 0.5f, 0.6f * 0.5f};
    Light& sun = MakeSun(ColorRGBAf(1.0f, 0.8f, 0.6f, 1));
    {
        SCOPED_TRACE("vertex-lit");
        ASSERT_EQ(Camera::kRenderPathVertex, camera.ResolveRenderingPath());
        // Lit at the vertices and blended across the faces between them.
        ExpectSunlitSphere(DrawFrame(), camera, sun, colour, ambient, 8.0f);
    }
    // Deferred lighting takes a perspective camera: one whose view at the
    // sphere is about as wide.
    camera.SetOrthographic(false);
    camera.SetFieldOfView(12.0f);
    camera.SetStoredRenderingPath(Camera::kRenderPathPrePass);
    if (camera.ResolveRenderingPath() != Camera::kRenderPathPrePass)
        GTEST_SKIP() << "the device draws no deferred lighting";
    {
        SCOPED_TRACE("deferred");
        // The light buffer holds the light in eight bits a channel.
        ExpectSunlitSphere(DrawFrame(), camera, sun, colour, ambient, 6.0f);
    }
    // An HDR camera's light buffer sums the lights over black instead.
    camera.SetHDR(true);
    const std::vector<uint8_t> hdrPixels = DrawFrame();
    if (camera.GetUsingHDR())
    {
        SCOPED_TRACE("deferred HDR");
        ExpectSunlitSphere(hdrPixels, camera, sun, colour, ambient, 6.0f);
    }
    ReleaseDeferredLightingMaterials();
}

// The level's probes for one test: one cell around the origin whose corner
// at (-1, -1, -1) holds red light and whose other three corners blue, all
// of it in the constant band (the ambient's form), so a sphere reads its
// probe light alike all over.
struct RedAndBlueProbes
{
    static constexpr float kCorner[3] = {-1, -1, -1};
    LightProbes probes;
    RedAndBlueProbes()
    {
        probes.positions = {Vector3f(3, -1, -1), Vector3f(-1, 3, -1), Vector3f(-1, -1, 3),
                            Vector3f(kCorner[0], kCorner[1], kCorner[2])};
        probes.hullNormals.assign(4, Vector3f(0, 0, 0));
        for (int probe = 0; probe < 4; ++probe)
        {
            std::vector<float> coefficients(kLightProbeCoefficientCount, 0.0f);
            // The constant band's coefficient of a colour c is c·2√π.
            coefficients[probe == 3 ? 0 : 2] = 3.5449078f;
            probes.coefficients.insert(probes.coefficients.end(), coefficients.begin(), coefficients.end());
        }
        // The corner's edges are 4 along each axis, so the weights of the
        // other three probes are a quarter of the offset from the corner.
        ProbeCell cell;
        for (int i = 0; i < 4; ++i)
            cell.indices[i] = i;
        cell.matrix[0] = cell.matrix[4] = cell.matrix[8] = 0.25f;
        probes.cells = {cell};
        SetLightProbes(&probes);
    }
    ~RedAndBlueProbes() { SetLightProbes(nullptr); }
};

// A Diffuse sphere that uses light probes is lit by them on the forward and
// the deferred path: at its centre, the middle of the cell, a quarter red
// and three quarters blue; anchored at the red corner, red alone.
TEST_P(LitBuiltinShadersOnMesa, LightProbesLightTheSphereAtItsCentreOrAtItsAnchorOnTheForwardAndDeferredPaths)
{
    BuiltinFrame& frame = Open<BuiltinFrame>(GetParam());
    ASSERT_TRUE(frame.gl.IsReady());
    MappedBuiltinShader copy("Internal-BlitCopy.shader");
    Shader* shader = DiffuseShader();
    ASSERT_NE(shader, nullptr);
    SceneAmbient scene(ColorRGBAf(0, 0, 0, 1));
    RedAndBlueProbes probes;
    MeshRenderer* sphere = nullptr;
    Camera& camera = MakeSphereScene(DiffuseMaterial(*shader), Camera::kRenderPathForward, &sphere);
    ASSERT_NE(sphere, nullptr);
    sphere->SetUseLightProbes(true);
    Ardyn::GameObject& anchor = MakeGameObject("Anchor");
    anchor.GetTransform()->SetPosition(Vector3f(-1, -1, -1));
    const std::vector<float> albedo = Albedo();
    const auto expectLight = [&](const char* what, const float light[3], float tolerance) {
        SCOPED_TRACE(what);
        const std::vector<uint8_t> pixels = DrawFrame();
        for (const auto& point : {std::pair<float, float>(0, 0), {-0.5f, 0.4f}, {0.4f, -0.5f}})
        {
            const std::vector<int> read = At(pixels, point.first, point.second);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(float(read[size_t(c)]), 255.0f * albedo[size_t(c)] * light[c], tolerance)
                    << "channel " << c << " at " << point.first << ", " << point.second;
        }
    };
    const float blend[3] = {0.25f, 0.0f, 0.75f}, red[3] = {1.0f, 0.0f, 0.0f};
    expectLight("forward, the centre", blend, 3.0f);
    sphere->SetLightProbeAnchor(anchor.GetTransform());
    expectLight("forward, the anchor", red, 3.0f);
    // Without probes in use, no light at all.
    sphere->SetUseLightProbes(false);
    const float none[3] = {0, 0, 0};
    expectLight("forward, probes unused", none, 1.0f);
    sphere->SetUseLightProbes(true);

    camera.SetOrthographic(false);
    camera.SetFieldOfView(12.0f);
    camera.SetStoredRenderingPath(Camera::kRenderPathPrePass);
    if (camera.ResolveRenderingPath() != Camera::kRenderPathPrePass)
        GTEST_SKIP() << "the device draws no deferred lighting";
    expectLight("deferred, the anchor", red, 4.0f);
    sphere->SetLightProbeAnchor(nullptr);
    expectLight("deferred, the centre", blend, 4.0f);
    ReleaseDeferredLightingMaterials();
}

// A point light before a Diffuse quad adds its light through the additive
// pass: the facing times its falloff over the range times its colour, over
// what the base pass drew with the ambient; beyond its range nothing.
TEST_P(LitBuiltinShadersOnMesa, APointLightAddsItsFacingTimesItsFalloffOverTheRange)
{
    BuiltinFrame& frame = Open<BuiltinFrame>(GetParam());
    ASSERT_TRUE(frame.gl.IsReady());
    Shader* shader = DiffuseShader();
    ASSERT_NE(shader, nullptr);
    QualityLevel quality(0, 0, 0.0f);
    quality.Get().pixelLightCount = 2;
    const float ambient[3] = {0.1f, 0.1f, 0.1f};
    SceneAmbient scene(ColorRGBAf(ambient[0], ambient[1], ambient[2], 1));
    Camera& camera = MakeCamera("Camera", Vector3f(0, 0, -10));
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(1.0f);
    camera.SetClearFlags(Camera::kSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
    MakeQuad("Wall", Vector3f(0, 0, 0), 2.0f, 0, DiffuseMaterial(*shader));
    const Vector3f position(0.3f, 0.1f, -0.5f);
    const float range = 1.5f;
    Light& lamp = MakeLight("Lamp", kLightKindPoint, position);
    lamp.SetRange(range);
    lamp.SetColor(ColorRGBAf(1.0f, 0.5f, 0.25f, 1));
    lamp.SetIntensity(0.5f);
    const float colour[3] = {0.5f, 0.25f, 0.125f};

    const std::vector<uint8_t> pixels = DrawFrame();
    const std::vector<float> albedo = Albedo();
    const float points[][2] = {{0.3f, 0.1f}, {0, 0}, {-0.5f, 0.4f}, {0.7f, -0.6f}, {-0.9f, 0.9f}, {-0.9f, -0.9f}};
    bool beyond = false;
    for (const auto& point : points)
    {
        const int column = int((point[0] + 1.0f) * 0.5f * kSize);
        const int row = int((point[1] + 1.0f) * 0.5f * kSize);
        const Vector3f at((float(column) + 0.5f) / float(kSize) * 2.0f - 1.0f,
                          (float(row) + 0.5f) / float(kSize) * 2.0f - 1.0f, 0.0f);
        const Vector3f toLight = position - at;
        const float distance = Magnitude(toLight);
        const float falloff = LightAttenuationCurve(distance * distance / (range * range));
        beyond |= falloff == 0.0f;
        // The quad faces -z, towards the camera and the light.
        const std::vector<float> expected = Lambert(albedo.data(), colour, -toLight.z / distance * falloff, ambient);
        const std::vector<int> read = At(pixels, point[0], point[1]);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(float(read[size_t(c)]), expected[size_t(c)], 3.0f)
                << "channel " << c << " at " << point[0] << ", " << point[1] << " falloff " << falloff;
    }
    EXPECT_TRUE(beyond);
}

// A Diffuse cube on a Diffuse floor under a slanted sun that casts hard
// shadows: the lit floor reads the sun's light over the ambient, the floor
// in the cube's shadow the ambient alone (a shadow of full strength).
TEST_P(LitBuiltinShadersOnMesa, OnTheForwardPathTheSunsShadowLeavesADiffuseFloorTheAmbient)
{
    BuiltinFrame& frame = Open<BuiltinFrame>(GetParam());
    ASSERT_TRUE(frame.gl.IsReady());
    ASSERT_TRUE(DeviceSupportsShadows());
    Shader* shader = DiffuseShader();
    ASSERT_NE(shader, nullptr);
    QualityLevel quality(1, 0, 50.0f);
    const float ambient[3] = {0.2f, 0.2f, 0.2f};
    SceneAmbient scene(ColorRGBAf(ambient[0], ambient[1], ambient[2], 1));
    MakeTopCamera();
    // The sun travels along (1, -1, 0) / sqrt 2: the floor faces it by s.
    const float s = 0.70710678f;
    Light& sun = MakeSlantedSun();
    sun.SetShadowType(1);
    sun.SetIntensity(0.5f);
    MakeCubeOnFloor(DiffuseMaterial(*shader));

    const std::vector<uint8_t> pixels = DrawFrame();
    // World (x, z) on the floor: the view's x is the world's x, its y the
    // world's z.
    const auto floorAt = [&](float x, float z) { return At(pixels, x / 3.0f, z / 3.0f); };
    const std::vector<float> albedo = Albedo();
    const float white[3] = {0.5f, 0.5f, 0.5f};
    const std::vector<float> lit = Lambert(albedo.data(), white, s, ambient);
    const float none[3] = {0, 0, 0};
    const std::vector<float> shadowed = Lambert(albedo.data(), none, 0.0f, ambient);
    const float litPoints[][2] = {{-1.5f, 0}, {2.5f, 0}, {1.0f, 1.5f}, {0, 0}};
    for (const auto& point : litPoints)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(float(floorAt(point[0], point[1])[size_t(c)]), lit[size_t(c)], 3.0f)
                << "lit " << point[0] << ", " << point[1] << " channel " << c;
    // The light through the cube's top falls on x 0.5 .. 1.5 of the floor.
    const float shadowPoints[][2] = {{1.0f, 0}, {1.0f, 0.3f}};
    for (const auto& point : shadowPoints)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(float(floorAt(point[0], point[1])[size_t(c)]), shadowed[size_t(c)], 3.0f)
                << "shadowed " << point[0] << ", " << point[1] << " channel " << c;
}

// The same cube on the floor lit by a spot or a point light up and to its
// left, through the additive pass: where the cube hides the floor from the
// light a shadow of full strength leaves the ambient alone, elsewhere the
// light reads as without shadows; hard and soft.
TEST_P(LitBuiltinShadersOnMesa, OnTheForwardPathSpotAndPointLightsCastTheCubesShadowInTheAdditivePass)
{
    BuiltinFrame& frame = Open<BuiltinFrame>(GetParam());
    ASSERT_TRUE(frame.gl.IsReady());
    ASSERT_TRUE(DeviceSupportsShadows());
    Shader* shader = DiffuseShader();
    ASSERT_NE(shader, nullptr);
    QualityLevel quality(2, 0, 50.0f);
    quality.Get().pixelLightCount = 2;
    const float ambient[3] = {0.2f, 0.2f, 0.2f};
    SceneAmbient scene(ColorRGBAf(ambient[0], ambient[1], ambient[2], 1));
    Camera& camera = MakeTopCamera();
    MakeCubeOnFloor(DiffuseMaterial(*shader));
    const auto floorAt = [&](const std::vector<uint8_t>& pixels, float x, float z)
    { return At(pixels, x / camera.GetOrthographicSize(), z / camera.GetOrthographicSize()); };
    // The spot light aims at the cube's right edge; the cube hides
    // x 0.5 .. 1.75 of the row through it from the light.
    const Vector3f position(-2, 3, 0);
    Quaternionf towards;
    ASSERT_TRUE(LookRotationToQuaternion(Normalize(Vector3f(0.5f, 0, 0) - position), Vector3f(0, 1, 0), towards));
    const std::vector<float> albedo = Albedo();
    const float none[3] = {0, 0, 0};
    const std::vector<float> ambientOnly = Lambert(albedo.data(), none, 0.0f, ambient);
    const struct
    {
        float x, z;
        bool shadowed;
    } points[] = {{0.8f, 0, true}, {1.2f, 0.1f, true}, {0.8f, 1.3f, false}, {-1.2f, 0, false}, {2.2f, -0.5f, false}};
    for (int type : {kLightKindSpot, kLightKindPoint})
    {
        if (type == kLightKindPoint && !GetGpuCaps().hasRenderToCubemap)
            continue;
        Light& lamp = MakeLight("Lamp", type, position, towards);
        lamp.SetRange(12.0f);
        lamp.SetSpotAngle(100.0f);
        lamp.SetIntensity(0.5f);
        if (type == kLightKindSpot)
            lamp.SetCookie(GetWhiteTexture());
        lamp.SetShadowResolution(3);
        lamp.SetShadowType(0);
        const std::vector<uint8_t> unshadowed = DrawFrame();
        for (int shadowType : {1, 2})
        {
            lamp.SetShadowType(shadowType);
            const std::vector<uint8_t> shadowed = DrawFrame();
            // Soft shadows take four taps half a texel apart: over the
            // finest map, as hard here.
            const float tolerance = 3.0f;
            for (const auto& p : points)
                for (int c = 0; c < 3; ++c)
                {
                    const float lit = float(floorAt(unshadowed, p.x, p.z)[size_t(c)]);
                    EXPECT_GT(lit, ambientOnly[size_t(c)] + 10.0f) << type << " " << p.x << ", " << p.z;
                    EXPECT_NEAR(p.shadowed ? ambientOnly[size_t(c)] : lit,
                                float(floorAt(shadowed, p.x, p.z)[size_t(c)]), tolerance)
                        << type << " " << shadowType << " at " << p.x << ", " << p.z << " channel " << c;
                }
        }
        DestroyObjectImmediate(lamp.GetGameObject());
    }
}

// A terrain detail mesh (a quad facing the camera with a vertex colour)
// drawn with the detail shader under the sun, forward and vertex-lit: the
// texture times the vertex colour, lit by the facing times the light's
// colour over the ambient; where the texture's alpha is below a half,
// nothing.
TEST_P(LitBuiltinShadersOnMesa, ADetailMeshIsLitAndCutOutOnTheForwardAndVertexLitPaths)
{
    BuiltinFrame& frame = Open<BuiltinFrame>(GetParam());
    ASSERT_TRUE(frame.gl.IsReady());
    Material& material = MakeContentMaterial("TerrainEngine-Details-Vertexlit.shader");
    ASSERT_TRUE(material.GetShader()->IsSupported());
    // Opaque on the right half, clear on the left.
    Object* object = Object::CreateObjectByClassID(ClassID::Texture2D, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    Texture2D& texture = *static_cast<Texture2D*>(object);
    m_Assets.push_back(texture.GetInstanceID());
    ASSERT_TRUE(texture.InitTexture(2, 1, kTexFormatRGBA32, 0, 1));
    const uint8_t texels[8] = {255, 255, 255, 0, 200, 220, 255, 255};
    std::copy(texels, texels + 8, texture.GetRawImageData());
    texture.SetFilterMode(kTexFilterNearest);
    texture.Apply(false, false);
    material.SetTexture(FastPropertyName("_MainTex"), &texture);

    object = Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    object->OnLoaded(kOnLoadedCreatedOrCloned);
    Mesh& mesh = *static_cast<Mesh*>(object);
    m_Assets.push_back(mesh.GetInstanceID());
    const Vector3f corners[4] = {Vector3f(-1, -1, 0), Vector3f(1, -1, 0), Vector3f(-1, 1, 0), Vector3f(1, 1, 0)};
    const Vector3f normals[4] = {Vector3f(0, 0, -1), Vector3f(0, 0, -1), Vector3f(0, 0, -1), Vector3f(0, 0, -1)};
    const Vector2f uvs[4] = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(0, 1), Vector2f(1, 1)};
    const ColorRGBAf tint(kTint[0], kTint[1], kTint[2], 1);
    const ColorRGBAf colours[4] = {tint, tint, tint, tint};
    const uint32_t indices[6] = {0, 2, 1, 1, 2, 3};
    mesh.SetVertices(corners, 4);
    mesh.SetNormals(normals, 4);
    mesh.SetUV(0, uvs, 4);
    mesh.SetColors(colours, 4);
    ASSERT_TRUE(mesh.SetIndices(indices, 6, 0, kPrimitiveTriangles));

    const float ambient[3] = {0.2f, 0.1f, 0.3f};
    SceneAmbient scene(ColorRGBAf(ambient[0], ambient[1], ambient[2], 1));
    Camera& camera = MakeWhiteCamera();
    camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
    MakeMeshRenderer("Detail", Vector3f(0, 0, 0), &mesh, material);
    Light& sun = MakeSun(ColorRGBAf(1.0f, 0.8f, 0.6f, 1));
    const float colour[3] = {0.5f, 0.4f, 0.3f};
    // The quad faces -z, towards the camera.
    const float facing = Dot(-sun.GetWorldForward(), Vector3f(0, 0, -1));
    const std::vector<float> expected = Lambert(Albedo().data(), colour, facing, ambient);
    for (int path : {Camera::kRenderPathForward, Camera::kRenderPathVertex})
    {
        SCOPED_TRACE(path);
        camera.SetStoredRenderingPath(path);
        const std::vector<uint8_t> pixels = DrawFrame();
        for (float y : {-0.5f, 0.5f})
        {
            EXPECT_EQ((std::vector<int>{0, 0, 0}), At(pixels, -0.5f, y));
            const std::vector<int> read = At(pixels, 0.5f, y);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(float(read[size_t(c)]), expected[size_t(c)], 3.0f) << "channel " << c << " at " << y;
        }
    }
}

// A lightmapped Diffuse quad on the forward path reads its light from its
// RGBM lightmap (the colour times the alpha times 8) at its second texture
// coordinates, placed by its tiling and offset, in place of the ambient.
TEST_P(LitBuiltinShadersOnMesa, ALightmappedDiffuseObjectReadsItsRGBMLightmapOnTheForwardPath)
{
    BuiltinFrame& frame = Open<BuiltinFrame>(GetParam());
    ASSERT_TRUE(frame.gl.IsReady());
    Shader* shader = DiffuseShader();
    ASSERT_NE(shader, nullptr);
    Material& material = DiffuseMaterial(*shader);

    // The left texel is the object's light; the right one, pure red, shows
    // only if the tiling is not applied.
    Object* object = Object::CreateObjectByClassID(ClassID::Texture2D, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    Texture2D& lightmap = *static_cast<Texture2D*>(object);
    m_Assets.push_back(lightmap.GetInstanceID());
    ASSERT_TRUE(lightmap.InitTexture(2, 1, kTexFormatRGBA32, 0, 1));
    const uint8_t texels[8] = {64, 128, 32, 64, 255, 0, 0, 255};
    std::copy(texels, texels + 8, lightmap.GetRawImageData());
    lightmap.SetFilterMode(kTexFilterNearest);
    lightmap.Apply(false, false);
    LightmapSettings& settings = *GetLightmapSettingsPtr();
    const LightmapSettings::Lightmaps savedLightmaps = settings.GetLightmaps();
    const int savedMode = settings.GetLightmapsMode();
    LightmapSettings::Lightmaps lightmaps(1);
    lightmaps[0].lightmap = PPtr<Texture2D>::FromInstanceID(lightmap.GetInstanceID());
    settings.SetLightmaps(lightmaps);
    settings.SetLightmapsMode(LightmapSettings::kSingleLightmapsMode);

    object = Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    object->OnLoaded(kOnLoadedCreatedOrCloned);
    Mesh& mesh = *static_cast<Mesh*>(object);
    m_Assets.push_back(mesh.GetInstanceID());
    const Vector3f corners[4] = {Vector3f(-1, -1, 0), Vector3f(1, -1, 0), Vector3f(-1, 1, 0), Vector3f(1, 1, 0)};
    const Vector3f normals[4] = {Vector3f(0, 0, -1), Vector3f(0, 0, -1), Vector3f(0, 0, -1), Vector3f(0, 0, -1)};
    const Vector2f uvs[4] = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(0, 1), Vector2f(1, 1)};
    const uint32_t indices[6] = {0, 2, 1, 1, 2, 3};
    mesh.SetVertices(corners, 4);
    mesh.SetNormals(normals, 4);
    mesh.SetUV(0, uvs, 4);
    mesh.SetUV(1, uvs, 4);
    ASSERT_TRUE(mesh.SetIndices(indices, 6, 0, kPrimitiveTriangles));

    SceneAmbient scene(ColorRGBAf(0.2f, 0.1f, 0.3f, 1));
    Camera& camera = MakeWhiteCamera();
    camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
    camera.SetStoredRenderingPath(Camera::kRenderPathForward);
    MeshRenderer& renderer = MakeMeshRenderer("Lightmapped", Vector3f(0, 0, 0), &mesh, material);
    renderer.SetLightmapIndexSigned(0);
    renderer.SetLightmapTilingOffset(Vector4f(0.5f, 1.0f, 0.0f, 0.0f));

    const std::vector<uint8_t> pixels = DrawFrame();
    settings.SetLightmaps(savedLightmaps);
    settings.SetLightmapsMode(savedMode);
    const std::vector<float> albedo = Albedo();
    const float scale = float(texels[3]) / 255.0f * 8.0f;
    for (const auto& point : {std::pair{-0.5f, -0.5f}, std::pair{0.5f, 0.5f}, std::pair{0.9f, -0.2f}})
    {
        const std::vector<int> read = At(pixels, point.first, point.second);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(float(read[size_t(c)]),
                        std::min(255.0f, 255.0f * albedo[size_t(c)] * float(texels[c]) / 255.0f * scale), 3.0f)
                << "channel " << c << " at " << point.first << ", " << point.second;
    }
}

INSTANTIATE_TEST_SUITE_P(BothDevices, LitBuiltinShadersOnMesa, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == 2 ? "GLES20" : "GLES30";
                         });
} // namespace
} // namespace CameraTests
