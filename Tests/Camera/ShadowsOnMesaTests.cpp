#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Camera/CameraUtilities.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/Camera/DeferredLighting.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/ShadowKeywords.h"
#include "Runtime/Camera/ShadowMaps.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/TemporaryRenderTextures.h"
#include "Runtime/Objects/DataOnlyComponents.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Serialize/BuiltinResources.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Camera/CameraTestEnvironment.h"
#include "Tests/Camera/RendererOnMesa.h"
#include "Tests/Camera/ScopedQualityLevel.h"
#include "Tests/GfxDevice/HeadlessGL.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Support/ShadowedTestShader.h"

namespace CameraTests
{
namespace
{
const int kShadowFrameSize = 64;

// The temporary render textures (the shadow maps among them) destroyed
// while the test's device still lives, so that none is handed to the next
// test's device.
struct TemporaryTexturesOfThisDevice
{
    ~TemporaryTexturesOfThisDevice()
    {
        if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool())
            pool->ReleaseAll();
    }
};

// A Mesa device of the API with the built-in textures made on it, the
// temporary textures released before it goes, and a quality level with
// hard shadows to a distance of 50.
struct MesaFrame
{
    explicit MesaFrame(int api) : gl(api, kShadowFrameSize, kShadowFrameSize) {}
    HeadlessGL gl;
    ResourcesForThisContext reloaded;
    BuiltinTexturesOnThisDevice textures;
    TemporaryTexturesOfThisDevice temporaries;
    QualityLevel quality{1, 0, 50.0f};
    // The light-volume meshes from the data folder, gone before the device.
    DataFolderBuiltins builtins;
};

class ShadowsOnMesa : public CameraTest, public testing::WithParamInterface<int>
{
protected:
    static constexpr int kSize = kShadowFrameSize;

    void SetUp() override { GetCameraList().SetWindowRect(Rectf(0, 0, kSize, kSize)); }
    void TearDown() override
    {
        ReleaseDeferredLightingMaterials();
        CameraTest::TearDown();
        for (int id : m_Assets)
            if (Object* object = FindObjectForInstanceID(id))
                DestroyObjectImmediate(object);
    }

    Material& MakeMaterialFromText(const std::string& text) { return CameraTests::MakeMaterialFromText(text, m_Assets); }

    Material& MakeShadowedMaterial() { return MakeMaterialFromText(TestSupport::ShadowedShaderText(GetParam())); }

    // The copy shader the image filters blit the camera's texture to the
    // screen with, found by name.
    void MakeCopyShader()
    {
        const std::string program = TestSupport::ShadowProgram(
            GetParam(), "", "ATTRIBUTE vec4 _glesMultiTexCoord0;\nVARYING mediump vec2 uv;\n",
            "gl_Position = glstate_matrix_mvp * _glesVertex; uv = _glesMultiTexCoord0.xy;",
            "VARYING mediump vec2 uv;\nuniform sampler2D _MainTex;\n", "OUT = SAMPLE(_MainTex, uv);");
        Material& material = MakeMaterialFromText(
            "Shader \"Hidden/BlitCopy\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } SubShader { Pass { "
            "ZTest Always ZWrite Off Cull Off Program \"vp\" { " +
            program + "} } } }");
        GetScriptMapperPtr()->AddShader(*material.GetShader());
    }

    // A box of the half-sizes at the position.
    MeshRenderer& MakeBox(const char* name, const Vector3f& position, const Vector3f& half, Material& material)
    {
        Object* object = Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault);
        object->Reset();
        object->OnLoaded(kOnLoadedCreatedOrCloned);
        Mesh& mesh = *static_cast<Mesh*>(object);
        m_Assets.push_back(mesh.GetInstanceID());
        EXPECT_TRUE(TestSupport::FillBoxMesh(mesh, half));
        return MakeMeshRenderer(name, position, &mesh, material);
    }

    // The slanted sun casting hard shadows of the highest resolution,
    // without bias.
    Light& MakeShadowingSun()
    {
        Light& light = MakeSlantedSun();
        light.SetShadowType(1);
        light.SetShadowResolution(3);
        light.SetShadowBias(0.0f);
        return light;
    }

    std::vector<uint8_t> DrawFrame()
    {
        GfxDevice& device = GetGfxDevice();
        device.BeginFrame();
        GetCameraList().RenderOnScreenCameras();
        device.EndFrame();
        return ReadScreen(device, kSize, kSize);
    }

    // The red value at the pixel the camera's projection puts the world
    // point on.
    static int RedAt(const std::vector<uint8_t>& pixels, Camera& camera, const Vector3f& point, int* column = nullptr)
    {
        const Matrix4x4f& clip = camera.GetWorldToClipMatrix();
        const Vector3f ndc = ProjectPointDividingByW(clip, point);
        const int x = std::min(kSize - 1, std::max(0, int((ndc.x + 1.0f) * 0.5f * kSize)));
        const int y = std::min(kSize - 1, std::max(0, int((ndc.y + 1.0f) * 0.5f * kSize)));
        if (column != nullptr)
            *column = x;
        return pixels[size_t((y * kSize + x) * 4)];
    }

    // A unit cube standing on a plane of 8 × 8 that casts no shadow.
    void MakeCubeOnPlane(Material& material)
    {
        MeshRenderer& plane = MakeBox("Plane", Vector3f(0, -0.05f, 0), Vector3f(4, 0.05f, 4), material);
        plane.SetCastShadows(false);
        MakeBox("Cube", Vector3f(0, 0.5f, 0), Vector3f(0.5f, 0.5f, 0.5f), material);
    }

    // The first and last columns of the row whose red is below the
    // threshold (-1 when none is).
    static void DarkColumns(const std::vector<uint8_t>& pixels, int row, int threshold, int& first, int& last)
    {
        first = last = -1;
        for (int x = 0; x < kSize; ++x)
            if (pixels[size_t((row * kSize + x) * 4)] < threshold)
            {
                if (first < 0)
                    first = x;
                last = x;
            }
    }

    // A deferred camera looking down from 10 above the origin over a blue
    // background, with the built-in lighting shaders served.
    Camera& MakeDeferredCamera();

    // Each point of the upward-facing plane is lit by the point light as its
    // falloff over the range and its facing give, within 3 of 255.
    static void ExpectPointLightFalloff(const std::vector<uint8_t>& pixels, Camera& camera, const Vector3f& light,
                                        float range, std::initializer_list<Vector3f> points)
    {
        for (const Vector3f& point : points)
        {
            const Vector3f toLight = light - point;
            const float distance = Magnitude(toLight);
            const float expected =
                LightAttenuationCurve(distance * distance / (range * range)) * toLight.y / distance * 255.0f;
            EXPECT_NEAR(expected, RedAt(pixels, camera, point), 3) << point.x << " " << point.z;
        }
    }

    std::vector<int> m_Assets;
};

TEST_P(ShadowsOnMesa, ACubeOnAPlaneThrowsItsShadowWhereTheLightsProjectionPutsIt)
{
    MesaFrame& frame = Open<MesaFrame>(GetParam());
    ASSERT_TRUE(frame.gl.IsReady());
    ASSERT_TRUE(DeviceSupportsShadows());
    frame.quality.Get().pixelLightCount = 2;
    Camera& camera = MakeTopCamera();
    MakeShadowingSun();
    Material& material = MakeShadowedMaterial();
    MakeCubeOnPlane(material);

    const std::vector<uint8_t> pixels = DrawFrame();
    ASSERT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
    // The cube's top and the plane away from the shadow are lit.
    EXPECT_EQ(255, RedAt(pixels, camera, Vector3f(0, 1, 0)));
    EXPECT_EQ(255, RedAt(pixels, camera, Vector3f(-1.5f, 0, 0)));
    EXPECT_EQ(255, RedAt(pixels, camera, Vector3f(2.5f, 0, 0)));
    EXPECT_EQ(255, RedAt(pixels, camera, Vector3f(1.0f, 0, 1.5f)));
    // The light through the cube's top falls on x 0.5 .. 1.5 of the plane.
    EXPECT_NEAR(64, RedAt(pixels, camera, Vector3f(1.0f, 0, 0)), 1);
    EXPECT_NEAR(64, RedAt(pixels, camera, Vector3f(1.0f, 0, 0.3f)), 1);

    // Along the row through the cube's centre, the shadow's columns are the
    // projection's columns of x 0.5 and 1.5, within one pixel.
    int first = 0, last = 0;
    RedAt(pixels, camera, Vector3f(0.5f, 0, 0), &first);
    RedAt(pixels, camera, Vector3f(1.5f, 0, 0), &last);
    int row = 0;
    {
        const Vector3f ndc = camera.GetWorldToClipMatrix().MultiplyPoint3(Vector3f(0, 0, 0));
        row = int((ndc.y + 1.0f) * 0.5f * kSize);
    }
    int darkFirst = -1, darkLast = -1;
    DarkColumns(pixels, row, 128, darkFirst, darkLast);
    EXPECT_NEAR(first, darkFirst, 1);
    EXPECT_NEAR(last, darkLast, 1);
    // The loop returned its map to the pool.
    EXPECT_EQ(0, GetTemporaryRenderTexturePool()->GetTakenCount());
}

TEST_P(ShadowsOnMesa, WithoutShadowsInTheQualityLevelOrADistanceNothingIsShadowed)
{
    MesaFrame& frame = Open<MesaFrame>(GetParam());
    ASSERT_TRUE(frame.gl.IsReady());
    frame.quality.Get().pixelLightCount = 2;
    Camera& camera = MakeTopCamera();
    MakeShadowingSun();
    Material& material = MakeShadowedMaterial();
    MakeCubeOnPlane(material);
    EXPECT_NEAR(64, RedAt(DrawFrame(), camera, Vector3f(1.0f, 0, 0)), 1);
    const struct
    {
        int shadows;
        float distance;
    } cases[] = {{0, 50.0f}, {1, 0.0f}};
    for (const auto& c : cases)
    {
        frame.quality.Get().shadows = c.shadows;
        frame.quality.Get().shadowDistance = c.distance;
        EXPECT_EQ(255, RedAt(DrawFrame(), camera, Vector3f(1.0f, 0, 0))) << c.shadows << " " << c.distance;
    }
}

// The forward loop samples the shadow map only for a renderer that receives
// shadows: the same plane under the cube, told not to, is lit where the
// shadow would fall.
TEST_P(ShadowsOnMesa, ARendererThatDoesNotReceiveShadowsIsLitUnderTheCaster)
{
    MesaFrame& frame = Open<MesaFrame>(GetParam());
    ASSERT_TRUE(frame.gl.IsReady());
    frame.quality.Get().pixelLightCount = 2;
    Camera& camera = MakeTopCamera();
    MakeShadowingSun();
    Material& material = MakeShadowedMaterial();
    MeshRenderer& plane = MakeBox("Plane", Vector3f(0, -0.05f, 0), Vector3f(4, 0.05f, 4), material);
    plane.SetCastShadows(false);
    MakeBox("Cube", Vector3f(0, 0.5f, 0), Vector3f(0.5f, 0.5f, 0.5f), material);
    const struct
    {
        bool receives;
        int red;
    } cases[] = {{true, 64}, {false, 255}, {true, 64}};
    for (const auto& c : cases)
    {
        plane.SetReceiveShadows(c.receives);
        EXPECT_NEAR(c.red, RedAt(DrawFrame(), camera, Vector3f(1.0f, 0, 0)), 1) << c.receives;
    }
}

// A deferred surface of its colour: the base pass writes an up normal, the
// final pass multiplies the colour by the light buffer at its pixel.
std::string DeferredColourShader(int api)
{
    using TestSupport::ShadowProgram;
    const std::string base = ShadowProgram(api, "", "", "gl_Position = glstate_matrix_mvp * _glesVertex;", "",
                                           "OUT = vec4(0.5, 1.0, 0.5, 0.0);");
    const std::string final =
        ShadowProgram(api, "", "VARYING highp vec4 screen;\n",
                      "gl_Position = glstate_matrix_mvp * _glesVertex; screen = gl_Position;",
                      "VARYING highp vec4 screen;\nuniform sampler2D _LightBuffer;\nuniform lowp vec4 _Color;\n",
                      "vec4 light = SAMPLE(_LightBuffer, screen.xy / screen.w * 0.5 + 0.5); OUT = _Color * light;");
    return "Shader \"Test/DeferredColour\" { Properties { _Color (\"Colour\", Color) = (1, 1, 1, 1) } "
           "SubShader { Pass { Tags { \"LightMode\"=\"PrePassBase\" } Program \"vp\" { " +
           base + "} } Pass { Tags { \"LightMode\"=\"PrePassFinal\" } Program \"vp\" { " + final + "} } } }";
}

// A forward surface of its colour, with no deferred passes.
std::string ForwardColourShader(int api)
{
    const std::string program =
        TestSupport::ShadowProgram(api, "", "", "gl_Position = glstate_matrix_mvp * _glesVertex;",
                                   "uniform lowp vec4 _Color;\n", "OUT = _Color;");
    return "Shader \"Test/ForwardColour\" { Properties { _Color (\"Colour\", Color) = (1, 1, 1, 1) } "
           "SubShader { Pass { Tags { \"LightMode\"=\"ForwardBase\" } Program \"vp\" { " +
           program + "} } } }";
}

TEST_P(ShadowsOnMesa, OnTheDeferredPathWithoutLightsTheLightBufferIsWhiteAndForwardObjectsDrawAfter)
{
    MesaFrame& frame = Open<MesaFrame>(GetParam());
    ASSERT_TRUE(frame.gl.IsReady());
    MakeCopyShader();
    Camera& camera = MakeCamera("Camera", Vector3f(0, 0, -10));
    camera.SetStoredRenderingPath(Camera::kRenderPathPrePass);
    camera.SetClearFlags(Camera::kSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(0, 0, 1, 1));
    if (camera.ResolveRenderingPath() != Camera::kRenderPathPrePass)
        GTEST_SKIP() << "the device draws no deferred lighting";
    Material& deferred = MakeMaterialFromText(DeferredColourShader(GetParam()));
    deferred.SetColor(FastPropertyName("_Color"), ColorRGBAf(1, 0, 0, 1));
    Material& forward = MakeMaterialFromText(ForwardColourShader(GetParam()));
    forward.SetColor(FastPropertyName("_Color"), ColorRGBAf(0, 1, 0, 1));
    MakeBox("Deferred", Vector3f(-1.5f, 0, 0), Vector3f(1, 1, 1), deferred);
    MakeBox("Forward", Vector3f(1.5f, 0, 0), Vector3f(1, 1, 1), forward);

    const std::vector<uint8_t> pixels = DrawFrame();
    ASSERT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
    auto at = [&](const Vector3f& point) {
        const Vector3f ndc = camera.GetWorldToClipMatrix().MultiplyPoint3(point);
        const float w = camera.GetWorldToClipMatrix().Get(3, 2) * point.z + camera.GetWorldToClipMatrix().Get(3, 3);
        const int x = int((ndc.x / w + 1.0f) * 0.5f * kSize);
        const int y = int((ndc.y / w + 1.0f) * 0.5f * kSize);
        const uint8_t* p = &pixels[size_t((y * kSize + x) * 4)];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ((std::vector<int>{255, 0, 0}), at(Vector3f(-1.5f, 0, -1)));
    EXPECT_EQ((std::vector<int>{0, 255, 0}), at(Vector3f(1.5f, 0, -1)));
    EXPECT_EQ((std::vector<int>{0, 0, 255}), at(Vector3f(0, 2.5f, -1)));
}

// A point light's shadow caster: the distance from the light over its range,
// split over four channels (the cube map's encoding).
std::string PointCasterProgram(int api)
{
    return TestSupport::ShadowProgram(
        api, "\"SHADOWS_CUBE\"", "uniform highp mat4 _Object2World;\nVARYING highp vec3 world;\n",
        "gl_Position = glstate_matrix_mvp * _glesVertex; world = (_Object2World * _glesVertex).xyz;",
        "VARYING highp vec3 world;\nuniform highp vec4 _LightPositionRange;\n",
        "highp float d = length(world - _LightPositionRange.xyz) * _LightPositionRange.w; "
        "highp vec4 split = fract(vec4(1.0, 255.0, 65025.0, 16581375.0) * d); "
        "OUT = split - split.yzww * vec4(1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);");
}

// A deferred white surface facing up: its final pass reads the light back
// from the light buffer the built-in lighting shader multiplies into.
std::string DeferredLitShader(int api)
{
    using TestSupport::ShadowProgram;
    const std::string base = ShadowProgram(api, "", "", "gl_Position = glstate_matrix_mvp * _glesVertex;", "",
                                           "OUT = vec4(0.5, 1.0, 0.5, 0.0);");
    const std::string final = ShadowProgram(
        api, "", "VARYING highp vec4 screen;\n", "gl_Position = glstate_matrix_mvp * _glesVertex; screen = gl_Position;",
        "VARYING highp vec4 screen;\nuniform highp sampler2D _LightBuffer;\n",
        "highp vec3 light = -log2(SAMPLE(_LightBuffer, screen.xy / screen.w * 0.5 + 0.5).rgb); "
        "OUT = vec4(light, 1.0);");
    return "Shader \"Test/DeferredLit\" { SubShader { Pass { Tags { \"LightMode\"=\"PrePassBase\" } Program \"vp\" { " +
           base + "} } Pass { Tags { \"LightMode\"=\"PrePassFinal\" } Program \"vp\" { " + final +
           "} } Pass { Tags { \"LightMode\"=\"ShadowCaster\" } Program \"vp\" { " +
           ShadowProgram(api, "", "", "gl_Position = glstate_matrix_mvp * _glesVertex;", "", "OUT = vec4(1.0);") +
           PointCasterProgram(api) + "} } } }";
}

// The content's built-in shader of the resource name, served under the
// resource's instance ID.
void ServeBuiltinShader(const char* resource, std::vector<int>& assets)
{
    for (const BuiltinResources::Entry& entry : GetBuiltinResources().GetEntries())
        if (std::string(entry.name) == resource && entry.classID == int(ClassID::Shader))
        {
            if (FindObjectForInstanceID(entry.instanceID) != nullptr)
                return;
            Object* object = Object::CreateObjectByClassID(ClassID::Shader, entry.instanceID, kMemBaseObject,
                                                           kCreateObjectDefault);
            object->Reset();
            EXPECT_TRUE(static_cast<Shader*>(object)->SetScript(ContentShader(resource))) << resource;
            assets.push_back(entry.instanceID);
        }
}

Camera& ShadowsOnMesa::MakeDeferredCamera()
{
    MakeCopyShader();
    ServeBuiltinShader("Internal-PrePassLighting.shader", m_Assets);
    ServeBuiltinShader("Internal-PrePassCollectShadows.shader", m_Assets);
    ServeBuiltinShader("Internal-CombineDepthNormals.shader", m_Assets);
    Camera& camera = MakeCamera("Camera", Vector3f(0, 10, 0));
    camera.GetGameObject()->GetTransform()->SetRotation(Quaternionf(0.70710678f, 0, 0, 0.70710678f));
    camera.SetFieldOfView(40.0f);
    camera.SetStoredRenderingPath(Camera::kRenderPathPrePass);
    camera.SetClearFlags(Camera::kSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(0, 0, 1, 1));
    return camera;
}

TEST_P(ShadowsOnMesa, OnTheDeferredPathTheCubesShadowFallsWhereTheLightsProjectionPutsIt)
{
    MesaFrame& frame = Open<MesaFrame>(GetParam());
    ASSERT_TRUE(frame.gl.IsReady());
    Camera& camera = MakeDeferredCamera();
    if (camera.ResolveRenderingPath() != Camera::kRenderPathPrePass)
        GTEST_SKIP() << "the device draws no deferred lighting";
    Light& sun = MakeShadowingSun();
    sun.SetIntensity(0.5f);
    Material& material = MakeMaterialFromText(DeferredLitShader(GetParam()));
    MakeCubeOnPlane(material);

    const std::vector<uint8_t> pixels = DrawFrame();
    ASSERT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
    const Matrix4x4f& clip = camera.GetWorldToClipMatrix();
    auto column = [&](const Vector3f& point, int& row) {
        const float w = clip.Get(3, 0) * point.x + clip.Get(3, 1) * point.y + clip.Get(3, 2) * point.z + clip.Get(3, 3);
        const Vector3f ndc = clip.MultiplyPoint3(point) / w;
        row = int((ndc.y + 1.0f) * 0.5f * kSize);
        return int((ndc.x + 1.0f) * 0.5f * kSize);
    };
    auto red = [&](const Vector3f& point) {
        int row = 0;
        const int x = column(point, row);
        return int(pixels[size_t((row * kSize + x) * 4)]);
    };
    // Lit by cos 45 degrees where the light reaches, dark in the shadow.
    EXPECT_NEAR(180, red(Vector3f(-1.5f, 0, 0)), 3);
    EXPECT_NEAR(180, red(Vector3f(2.5f, 0, 0)), 3);
    EXPECT_NEAR(180, red(Vector3f(0, 1, 0)), 3);
    EXPECT_NEAR(0, red(Vector3f(1.0f, 0, 0)), 3);
    int row = 0;
    const int first = column(Vector3f(0.5f, 0, 0), row);
    const int last = column(Vector3f(1.5f, 0, 0), row);
    int darkFirst = -1, darkLast = -1;
    DarkColumns(pixels, row, 90, darkFirst, darkLast);
    EXPECT_NEAR(first, darkFirst, 1);
    EXPECT_NEAR(last, darkLast, 1);
}

TEST_P(ShadowsOnMesa, OnTheDeferredPathSoftSunShadowsAreBlurredAtTheirEdgesWhereTheDeviceAllowsThem)
{
    // The plain blur, and the rotated one the loop prefers when it is there.
    for (const char* blurShader : {"Shadow-ScreenBlur.shader", "Shadow-ScreenBlurRotated.shader"})
    {
        SCOPED_TRACE(blurShader);
        MesaFrame frame(GetParam());
        ASSERT_TRUE(frame.gl.IsReady());
        frame.quality.Get().shadows = 2;
        Camera& camera = MakeDeferredCamera();
        if (camera.ResolveRenderingPath() != Camera::kRenderPathPrePass)
            GTEST_SKIP() << "the device draws no deferred lighting";
        // The built-in blur, found by name.
        Material& blur = MakeMaterialFromText(ContentShader(blurShader));
        GetScriptMapperPtr()->AddShader(*blur.GetShader());
        Light& sun = MakeShadowingSun();
        sun.SetIntensity(0.5f);
        sun.SetShadowType(2);
        Material& material = MakeMaterialFromText(DeferredLitShader(GetParam()));
        MakeCubeOnPlane(material);

        const std::vector<uint8_t> pixels = DrawFrame();
        ASSERT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
        GetScriptMapperPtr()->RemoveShader(blur.GetShader()->GetInstanceID());
        // Away from the shadow the light is as hard shadows give it; the
        // shadow, nine pixels wide, stays dark in its middle (the blur's taps
        // reach four pixels).
        const bool soft = SoftShadowsAvailable();
        EXPECT_NEAR(180, RedAt(pixels, camera, Vector3f(-2.5f, 0, 0)), 3);
        EXPECT_NEAR(180, RedAt(pixels, camera, Vector3f(3.2f, 0, 0)), 3);
        if (soft)
            EXPECT_LT(RedAt(pixels, camera, Vector3f(1.0f, 0, 0)), 90);
        else
            EXPECT_NEAR(0, RedAt(pixels, camera, Vector3f(1.0f, 0, 0)), 3);
        // Along the row through the cube, the shadow's edges take values
        // between (the ES 2.0 device flags soft shadows unusable: hard edges
        // there).
        int row = 0;
        {
            const Vector3f ndc = ProjectPointDividingByW(camera.GetWorldToClipMatrix(), Vector3f(0, 0, 0));
            row = int((ndc.y + 1.0f) * 0.5f * kSize);
        }
        int between = 0;
        for (int x = 0; x < kSize; ++x)
        {
            const int red = pixels[size_t((row * kSize + x) * 4)];
            between += red > 20 && red < 160 ? 1 : 0;
        }
        if (soft)
            EXPECT_GE(between, 2);
        else
            EXPECT_EQ(0, between);
        TearDown();
        SetUp();
    }
}

TEST_P(ShadowsOnMesa, OnTheDeferredPathALightLeavesTheLayerItsCullingMaskExcludesUnlit)
{
    MesaFrame& frame = Open<MesaFrame>(GetParam());
    ASSERT_TRUE(frame.gl.IsReady());
    Camera& camera = MakeDeferredCamera();
    if (camera.ResolveRenderingPath() != Camera::kRenderPathPrePass)
        GTEST_SKIP() << "the device draws no deferred lighting";
    Material& material = MakeMaterialFromText(DeferredLitShader(GetParam()));
    MakeCubeOnPlane(material);
    MeshRenderer& side = MakeBox("Side", Vector3f(-2, 0.5f, 1), Vector3f(0.5f, 0.5f, 0.5f), material);
    side.GetGameObject()->SetLayer(5);
    Light& sun = MakeShadowingSun();
    sun.SetIntensity(0.5f);
    sun.SetShadowType(0);
    const struct
    {
        int cullingMask;
        int side;
    } cases[] = {{-1, 180}, {~(1 << 5), 0}, {~(1 << 3), 180}};
    for (const auto& c : cases)
    {
        sun.SetCullingMask(c.cullingMask);
        const std::vector<uint8_t> pixels = DrawFrame();
        ASSERT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
        EXPECT_NEAR(c.side, RedAt(pixels, camera, Vector3f(-2, 1, 1)), 3) << c.cullingMask;
        EXPECT_NEAR(180, RedAt(pixels, camera, Vector3f(0, 1, 0)), 3) << c.cullingMask;
        EXPECT_NEAR(180, RedAt(pixels, camera, Vector3f(2, 0, -1)), 3) << c.cullingMask;
    }
}

TEST_P(ShadowsOnMesa, OnTheDeferredPathAPointLightFallsOffOverItsRangeAndFacing)
{
    MesaFrame& frame = Open<MesaFrame>(GetParam());
    ASSERT_TRUE(frame.gl.IsReady());
    Camera& camera = MakeDeferredCamera();
    if (camera.ResolveRenderingPath() != Camera::kRenderPathPrePass)
        GTEST_SKIP() << "the device draws no deferred lighting";
    Material& material = MakeMaterialFromText(DeferredLitShader(GetParam()));
    MakeBox("Plane", Vector3f(0, -0.05f, 0), Vector3f(4, 0.05f, 4), material);
    Light& lamp = MakeLight("Lamp", kLightKindPoint, Vector3f(2, 1, 0));
    lamp.SetRange(2.0f);
    lamp.SetIntensity(0.5f);

    const std::vector<uint8_t> pixels = DrawFrame();
    ASSERT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
    ExpectPointLightFalloff(pixels, camera, Vector3f(2, 1, 0), 2.0f,
                            {{2, 0, 0}, {1.5f, 0, 0}, {2, 0, 0.8f}, {-2, 0, 0}, {2, 0, -1.9f}});
}

TEST_P(ShadowsOnMesa, OnTheDeferredPathACameraInsideAPointLightsVolumeLightsWhatTheLightReaches)
{
    MesaFrame& frame = Open<MesaFrame>(GetParam());
    ASSERT_TRUE(frame.gl.IsReady());
    Camera& camera = MakeDeferredCamera();
    if (camera.ResolveRenderingPath() != Camera::kRenderPathPrePass)
        GTEST_SKIP() << "the device draws no deferred lighting";
    Material& material = MakeMaterialFromText(DeferredLitShader(GetParam()));
    MakeBox("Plane", Vector3f(0, -0.05f, 0), Vector3f(4, 0.05f, 4), material);
    // The camera, 10 above the plane, is 2 from the lamp and well inside its
    // range: the volume's near faces lie behind the camera, so only its far
    // faces beyond the plane can draw the light.
    const Vector3f light(0.5f, 8, 0);
    Light& lamp = MakeLight("Lamp", kLightKindPoint, light);
    lamp.SetRange(11.0f);
    lamp.SetIntensity(0.5f);

    EngineLogCapture log;
    const std::vector<uint8_t> pixels = DrawFrame();
    ASSERT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
    // The volume mesh was found.
    EXPECT_EQ(0, log.Count("could not be loaded from the resource file"));
    ExpectPointLightFalloff(pixels, camera, light, 11.0f, {{0, 0, 0}, {1.5f, 0, 0}, {-1, 0, 1}, {2.5f, 0, -2}});
}

TEST_P(ShadowsOnMesa, OnTheDeferredPathACameraAskingForDepthNormalsGetsTheCombinedTexture)
{
    MesaFrame& frame = Open<MesaFrame>(GetParam());
    ASSERT_TRUE(frame.gl.IsReady());
    Camera& camera = MakeDeferredCamera();
    if (camera.ResolveRenderingPath() != Camera::kRenderPathPrePass)
        GTEST_SKIP() << "the device draws no deferred lighting";
    camera.SetFar(20.0f);
    camera.SetDepthTextureMode(2);
    using TestSupport::ShadowProgram;
    // A deferred plane whose base pass writes the world normal +x.
    const std::string base = ShadowProgram(GetParam(), "", "", "gl_Position = glstate_matrix_mvp * _glesVertex;", "",
                                           "OUT = vec4(1.0, 0.5, 0.5, 0.0);");
    Material& plane = MakeMaterialFromText(
        "Shader \"Test/DeferredSideways\" { SubShader { Pass { Tags { \"LightMode\"=\"PrePassBase\" } Program "
        "\"vp\" { " +
        base + "} } Pass { Tags { \"LightMode\"=\"PrePassFinal\" } Program \"vp\" { " + base + "} } } }");
    MakeBox("Plane", Vector3f(0, -0.05f, 0), Vector3f(4, 0.05f, 4), plane);
    // A forward box above it showing the texture at its pixels.
    const std::string show = ShadowProgram(
        GetParam(), "", "VARYING highp vec4 screen;\n",
        "gl_Position = glstate_matrix_mvp * _glesVertex; screen = gl_Position;",
        "VARYING highp vec4 screen;\nuniform highp sampler2D _CameraDepthNormalsTexture;\n",
        "OUT = SAMPLE(_CameraDepthNormalsTexture, screen.xy / screen.w * 0.5 + 0.5);");
    Material& viewer = MakeMaterialFromText(
        "Shader \"Test/ShowDepthNormals\" { SubShader { Pass { Tags { \"LightMode\"=\"ForwardBase\" } Program "
        "\"vp\" { " +
        show + "} } } }");
    MakeBox("Viewer", Vector3f(1.5f, 1, 0), Vector3f(0.5f, 0.5f, 0.5f), viewer);

    const std::vector<uint8_t> pixels = DrawFrame();
    ASSERT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
    const Vector3f ndc = ProjectPointDividingByW(camera.GetWorldToClipMatrix(), Vector3f(1.5f, 1.5f, 0));
    const int x = int((ndc.x + 1.0f) * 0.5f * kSize);
    const int y = int((ndc.y + 1.0f) * 0.5f * kSize);
    const uint8_t* p = &pixels[size_t((y * kSize + x) * 4)];
    // The camera looks straight down, so world +x is its own +x: encoded
    // (1 / 1.7777 * 0.5 + 0.5, 0.5). The plane lies half way to the far
    // plane: z + w / 255 is 0.5 (w holds the depth buffer's last bits).
    EXPECT_NEAR(199, p[0], 2);
    EXPECT_NEAR(128, p[1], 2);
    EXPECT_NEAR(0.5f, p[2] / 255.0f + p[3] / (255.0f * 255.0f), 0.003f);
}

TEST_P(ShadowsOnMesa, OnTheDeferredPathSpotAndPointLightsCastTheCubesShadowBehindIt)
{
    MesaFrame& frame = Open<MesaFrame>(GetParam());
    ASSERT_TRUE(frame.gl.IsReady());
    Camera& camera = MakeDeferredCamera();
    if (camera.ResolveRenderingPath() != Camera::kRenderPathPrePass)
        GTEST_SKIP() << "the device draws no deferred lighting";
    Material& material = MakeMaterialFromText(DeferredLitShader(GetParam()));
    MakeCubeOnPlane(material);
    // Up and to the left of the cube, the spot light aimed at the cube's
    // right edge: the cube hides x 0.5 .. 1.75 of the row through it from
    // the light.
    const Vector3f position(-2, 3, 0);
    const Vector3f aim = Normalize(Vector3f(0.5f, 0, 0) - position);
    Quaternionf towards;
    ASSERT_TRUE(LookRotationToQuaternion(aim, Vector3f(0, 1, 0), towards));
    const struct
    {
        const char* name;
        int type;
    } lights[] = {{"spot", kLightKindSpot}, {"point", kLightKindPoint}};
    const struct
    {
        Vector3f point;
        bool shadowed;
    } points[] = {{{0.8f, 0, 0}, true},   {{1.0f, 0, 0}, true},    {{0.8f, 0, 1.3f}, false},
                  {{-1.2f, 0, 0}, false}, {{2.0f, 0, -0.5f}, false}};
    for (const auto& l : lights)
    {
        Light& lamp = MakeLight(l.name, l.type, position, towards);
        lamp.SetRange(12.0f);
        lamp.SetSpotAngle(100.0f);
        lamp.SetIntensity(0.5f);
        // A white cookie: the spot's cone is its range and angle alone.
        if (l.type == kLightKindSpot)
            lamp.SetCookie(GetWhiteTexture());
        lamp.SetShadowType(0);
        const std::vector<uint8_t> unshadowed = DrawFrame();
        // Hard, then soft: four taps half a texel apart, over a map of few
        // texels at this frame's size, so only about the same (hard again
        // where the device has no soft shadows).
        for (int shadowType : {1, 2})
        {
            const int tolerance = shadowType == 2 ? 20 : 3;
            frame.quality.Get().shadows = shadowType;
            lamp.SetShadowType(shadowType);
            const std::vector<uint8_t> shadowed = DrawFrame();
            ASSERT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
            // Without cube render targets a point light has no map.
            const bool mapped = l.type != kLightKindPoint || GetGpuCaps().hasRenderToCubemap;
            for (const auto& p : points)
            {
                const int lit = RedAt(unshadowed, camera, p.point);
                EXPECT_GT(lit, 15) << l.name << " " << p.point.x << " " << p.point.z;
                EXPECT_NEAR(p.shadowed && mapped ? 0 : lit, RedAt(shadowed, camera, p.point), tolerance)
                    << l.name << " " << shadowType << " " << p.point.x << " " << p.point.z;
            }
        }
        frame.quality.Get().shadows = 1;
        DestroyObjectImmediate(lamp.GetGameObject());
    }
}

TEST_P(ShadowsOnMesa, OnTheDeferredPathForwardObjectsJoinTheDepthTextureForTheCameraOrAShadowedSun)
{
    MesaFrame& frame = Open<MesaFrame>(GetParam());
    ASSERT_TRUE(frame.gl.IsReady());
    Camera& camera = MakeDeferredCamera();
    if (camera.ResolveRenderingPath() != Camera::kRenderPathPrePass)
        GTEST_SKIP() << "the device draws no deferred lighting";
    camera.SetFar(20.0f);
    using TestSupport::ShadowProgram;
    const std::string position = "gl_Position = glstate_matrix_mvp * _glesVertex;";
    // The camera's depth shader: opaque objects' depth.
    Material& depth = MakeMaterialFromText(
        "Shader \"Hidden/Camera-DepthTexture\" { SubShader { Tags { \"RenderType\"=\"Opaque\" } Pass { "
        "Program \"vp\" { " +
        ShadowProgram(GetParam(), "", "", position, "", "OUT = vec4(0.0);") + "} } } }");
    GetScriptMapperPtr()->AddShader(*depth.GetShader());
    Material& plane = MakeMaterialFromText(DeferredLitShader(GetParam()));
    MakeBox("Plane", Vector3f(0, -0.05f, 0), Vector3f(4, 0.05f, 4), plane);
    // A forward box whose top lies 8 from the camera, and above it a
    // forward viewer (of no render type, so not in the depth texture)
    // showing the depth texture's linear depth at its pixels.
    Material& forward = MakeMaterialFromText(
        "Shader \"Test/ForwardOpaque\" { SubShader { Tags { \"RenderType\"=\"Opaque\" } Pass { Tags { "
        "\"LightMode\"=\"ForwardBase\" } Program \"vp\" { " +
        ShadowProgram(GetParam(), "", "", position, "", "OUT = vec4(1.0);") + "} } } }");
    MakeBox("Forward", Vector3f(1.5f, 1, 0), Vector3f(0.5f, 1, 0.5f), forward);
    const std::string show = ShadowProgram(
        GetParam(), "", "VARYING highp vec4 screen;\n",
        "gl_Position = glstate_matrix_mvp * _glesVertex; screen = gl_Position;",
        "VARYING highp vec4 screen;\nuniform highp sampler2D _CameraDepthTexture;\nuniform highp vec4 "
        "_ZBufferParams;\n",
        "highp float d = SAMPLE(_CameraDepthTexture, screen.xy / screen.w * 0.5 + 0.5).r; "
        "OUT = vec4(1.0 / (_ZBufferParams.x * d + _ZBufferParams.y));");
    Material& viewer = MakeMaterialFromText(
        "Shader \"Test/ShowDepth\" { SubShader { Pass { Tags { \"LightMode\"=\"ForwardBase\" } Program "
        "\"vp\" { " +
        show + "} } } }");
    MakeBox("Viewer", Vector3f(1.5f, 4, 0), Vector3f(0.2f, 0.2f, 0.2f), viewer);

    // The forward box's top (0.4 of the far distance) where the camera asks
    // for a depth texture or a shadowed sun is its main light (the box
    // receives shadows and draws forward); else the plane's (0.5) behind it.
    const struct
    {
        int mode;
        bool sun;
        int red;
    } cases[] = {{1, false, 102}, {0, false, 128}, {0, true, 102}};
    for (const auto& c : cases)
    {
        camera.SetDepthTextureMode(c.mode);
        if (c.sun)
            MakeShadowingSun();
        const std::vector<uint8_t> pixels = DrawFrame();
        ASSERT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
        EXPECT_NEAR(c.red, RedAt(pixels, camera, Vector3f(1.5f, 4, 0)), 2) << c.mode << " " << c.sun;
    }
}

TEST_P(ShadowsOnMesa, OnTheDeferredPathWithoutLightsAnHDRCamerasLightBufferIsBlack)
{
    MesaFrame& frame = Open<MesaFrame>(GetParam());
    ASSERT_TRUE(frame.gl.IsReady());
    Camera& camera = MakeDeferredCamera();
    if (camera.ResolveRenderingPath() != Camera::kRenderPathPrePass)
        GTEST_SKIP() << "the device draws no deferred lighting";
    Material& deferred = MakeMaterialFromText(DeferredColourShader(GetParam()));
    deferred.SetColor(FastPropertyName("_Color"), ColorRGBAf(1, 0, 0, 1));
    MakeBox("Deferred", Vector3f(0, 0, 0), Vector3f(1, 0.1f, 1), deferred);
    const struct
    {
        bool hdr;
        int red;
    } cases[] = {{false, 255}, {true, 0}};
    for (const auto& c : cases)
    {
        camera.SetHDR(c.hdr);
        const std::vector<uint8_t> pixels = DrawFrame();
        ASSERT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
        if (c.hdr && !camera.GetUsingHDR())
            GTEST_SKIP() << "the device renders no HDR";
        EXPECT_EQ(c.red, RedAt(pixels, camera, Vector3f(0, 0.1f, 0))) << c.hdr;
        // The background stays the camera's blue.
        EXPECT_EQ(0, RedAt(pixels, camera, Vector3f(3, 0, 3))) << c.hdr;
    }
}

INSTANTIATE_TEST_SUITE_P(BothDevices, ShadowsOnMesa, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == 2 ? "GLES20" : "GLES30";
                         });
} // namespace
} // namespace CameraTests
