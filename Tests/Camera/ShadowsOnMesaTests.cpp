#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/ShadowMaps.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/TemporaryRenderTextures.h"
#include "Runtime/Objects/DataOnlyComponents.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Camera/CameraTestEnvironment.h"
#include "Tests/Camera/RendererOnMesa.h"
#include "Tests/Camera/ScopedQualityLevel.h"
#include "Tests/GfxDevice/HeadlessGL.h"

namespace CameraTests
{
namespace
{
const int kShadowFrameSize = 64;

// One GLSL program of the device's language: the vertex and fragment
// bodies (inside main) with their declarations.
std::string Program(int api, const std::string& keyword, const std::string& vertexDeclarations, const std::string& vertex,
                    const std::string& fragmentDeclarations, const std::string& fragment)
{
    const bool es2 = api == 2;
    const std::string head = es2 ? "" : "#version 300 es\n";
    const std::string attribute = es2 ? "attribute" : "in";
    const std::string varyingOut = es2 ? "varying" : "out";
    const std::string varyingIn = es2 ? "varying" : "in";
    std::string fragmentText = fragment;
    for (size_t at = fragmentText.find("SAMPLE("); at != std::string::npos; at = fragmentText.find("SAMPLE(", at))
        fragmentText.replace(at, 6, es2 ? "texture2D" : "texture");
    std::string declarations = fragmentDeclarations;
    for (size_t at = declarations.find("VARYING"); at != std::string::npos; at = declarations.find("VARYING", at))
        declarations.replace(at, 7, varyingIn);
    std::string vertexDecl = vertexDeclarations;
    for (size_t at = vertexDecl.find("VARYING"); at != std::string::npos; at = vertexDecl.find("VARYING", at))
        vertexDecl.replace(at, 7, varyingOut);
    const std::string output = es2 ? "gl_FragColor" : "_glesFragData";
    for (size_t at = fragmentText.find("OUT"); at != std::string::npos; at = fragmentText.find("OUT", at))
        fragmentText.replace(at, 3, output);
    const std::string keywords = keyword.empty() ? "" : "Keywords { " + keyword + " } ";
    return std::string("SubProgram \"") + (es2 ? "gles " : "gles3 ") + "\" { " + keywords + "\"" +
           (es2 ? "!!GLES" : "!!GLES3") + "\n#ifdef VERTEX\n" + head + attribute +
           " vec4 _glesVertex;\nuniform highp mat4 glstate_matrix_mvp;\n" + vertexDecl + "void main() { " + vertex +
           " }\n#endif\n#ifdef FRAGMENT\n" + head + "precision highp float;\n" +
           (es2 ? "" : "out lowp vec4 _glesFragData;\n") + declarations + "void main() { " + fragmentText +
           " }\n#endif\n\" } ";
}

// A white surface that is a quarter as bright where the main light's
// shadow map says something lies between it and the light, and a
// shadow-caster pass that writes depth only.
std::string ShadowedShader(int api)
{
    const std::string receiverVertex = "uniform highp mat4 _Object2World;\nuniform highp mat4 _World2Shadow;\n"
                                       "VARYING highp vec4 shadowCoord;\n";
    const std::string receiverFragment = "VARYING highp vec4 shadowCoord;\nuniform highp sampler2D _ShadowMapTexture;\n";
    const std::string vertexBody =
        "gl_Position = glstate_matrix_mvp * _glesVertex; shadowCoord = _World2Shadow * (_Object2World * _glesVertex);";
    const std::string lit = Program(api, "\"SHADOWS_OFF\"", receiverVertex, vertexBody, receiverFragment,
                                    "OUT = vec4(1.0, 1.0, 1.0, 1.0);");
    const std::string shadowed =
        Program(api, "\"SHADOWS_DEPTH\"", receiverVertex, vertexBody, receiverFragment,
                "float depth = SAMPLE(_ShadowMapTexture, shadowCoord.xy).r; "
                "float light = shadowCoord.z - 0.01 > depth ? 0.25 : 1.0; OUT = vec4(light, light, light, 1.0);");
    const std::string caster =
        Program(api, "", "", "gl_Position = glstate_matrix_mvp * _glesVertex;", "", "OUT = vec4(1.0);");
    // Where the device has native shadow maps the map compares depth
    // itself (OpenGL ES 3.0 only).
    const std::string native =
        api == 3 ? Program(api, "\"SHADOWS_DEPTH\" \"SHADOWS_NATIVE\"", receiverVertex, vertexBody,
                           "VARYING highp vec4 shadowCoord;\nuniform highp sampler2DShadow _ShadowMapTexture;\n",
                           "float light = mix(0.25, 1.0, texture(_ShadowMapTexture, vec3(shadowCoord.xy, "
                           "shadowCoord.z - 0.01))); OUT = vec4(light, light, light, 1.0);")
                 : "";
    return "Shader \"Test/Shadowed\" { SubShader { Tags { \"RenderType\"=\"Opaque\" } "
           "Pass { Tags { \"LightMode\"=\"ForwardBase\" } Program \"vp\" { " +
           lit + shadowed + native +
           "} } "
           "Pass { Tags { \"LightMode\"=\"ShadowCaster\" } Program \"vp\" { " +
           caster + "} } } }";
}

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

class ShadowsOnMesa : public CameraTest, public testing::WithParamInterface<int>
{
protected:
    static constexpr int kSize = kShadowFrameSize;

    void SetUp() override { GetCameraList().SetWindowRect(Rectf(0, 0, kSize, kSize)); }
    void TearDown() override
    {
        CameraTest::TearDown();
        for (int id : m_Assets)
            if (Object* object = FindObjectForInstanceID(id))
                DestroyObjectImmediate(object);
    }

    Material& MakeShadowedMaterial()
    {
        Object* object = Object::CreateObjectByClassID(ClassID::Shader, 0, kMemBaseObject, kCreateObjectDefault);
        object->Reset();
        Shader& shader = *static_cast<Shader*>(object);
        m_Assets.push_back(shader.GetInstanceID());
        EXPECT_TRUE(shader.SetScript(ShadowedShader(GetParam())));
        Material& material = *Material::CreateMaterial(&shader, 0);
        m_Assets.insert(m_Assets.begin(), material.GetInstanceID());
        return material;
    }

    // A box of the half-sizes at the position.
    MeshRenderer& MakeBox(const char* name, const Vector3f& position, const Vector3f& half, Material& material)
    {
        Object* object = Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault);
        object->Reset();
        object->OnLoaded(kOnLoadedCreatedOrCloned);
        Mesh& mesh = *static_cast<Mesh*>(object);
        m_Assets.push_back(mesh.GetInstanceID());
        Vector3f corners[8];
        for (int i = 0; i < 8; ++i)
            corners[i] = Vector3f(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
        const uint32_t indices[36] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                      2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
        mesh.SetVertices(corners, 8);
        EXPECT_TRUE(mesh.SetIndices(indices, 36, 0, kPrimitiveTriangles));

        Ardyn::GameObject* gameObject = CreateGameObject(name, "Transform", "MeshFilter", "MeshRenderer", nullptr);
        m_Created.push_back(gameObject->GetInstanceID());
        gameObject->GetTransform()->SetPosition(position);
        static_cast<MeshFilter*>(gameObject->GetComponentOfExactClass(ClassID::MeshFilter))
            ->SetSharedMesh(PPtr<Mesh>::FromInstanceID(mesh.GetInstanceID()));
        MeshRenderer& renderer =
            *static_cast<MeshRenderer*>(gameObject->GetComponentOfExactClass(ClassID::MeshRenderer));
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(0, MaterialReference(material.GetInstanceID()));
        Renderer::UpdateAllPendingRenderers();
        return renderer;
    }

    // An orthographic camera of size 3 above the origin looking down.
    Camera& MakeTopCamera()
    {
        Camera& camera = MakeCamera("Camera", Vector3f(0, 10, 0));
        camera.GetGameObject()->GetTransform()->SetRotation(Quaternionf(0.70710678f, 0, 0, 0.70710678f));
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(3.0f);
        camera.SetClearFlags(Camera::kSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(0, 0, 1, 1));
        return camera;
    }

    // A directional light travelling along (1, -1, 0) / sqrt 2: first
    // turned down about X, then 45 degrees about Z.
    Light& MakeSlantedSun()
    {
        const float s = 0.70710678f;
        const float a = std::sin(0.39269908f);
        const float b = std::cos(0.39269908f);
        Light& light = MakeLight("Sun", kLightKindDirectional, Vector3f(0, 10, 0), Quaternionf(b * s, a * s, s * a, b * s));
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
        const Vector3f ndc = clip.MultiplyPoint3(point);
        const int x = std::min(kSize - 1, std::max(0, int((ndc.x + 1.0f) * 0.5f * kSize)));
        const int y = std::min(kSize - 1, std::max(0, int((ndc.y + 1.0f) * 0.5f * kSize)));
        if (column != nullptr)
            *column = x;
        return pixels[size_t((y * kSize + x) * 4)];
    }

    std::vector<int> m_Assets;
};

TEST_P(ShadowsOnMesa, ACubeOnAPlaneThrowsItsShadowWhereTheLightsProjectionPutsIt)
{
    HeadlessGL gl(GetParam(), kSize, kSize);
    ASSERT_TRUE(gl.IsReady());
    ASSERT_TRUE(DeviceSupportsShadows());
    BuiltinTexturesOnThisDevice textures;
    TemporaryTexturesOfThisDevice temporaries;
    QualityLevel quality(1, 0, 50.0f);
    quality.Get().pixelLightCount = 2;
    Camera& camera = MakeTopCamera();
    MakeSlantedSun();
    Material& material = MakeShadowedMaterial();
    MeshRenderer& plane = MakeBox("Plane", Vector3f(0, -0.05f, 0), Vector3f(4, 0.05f, 4), material);
    plane.SetCastShadows(false);
    MakeBox("Cube", Vector3f(0, 0.5f, 0), Vector3f(0.5f, 0.5f, 0.5f), material);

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
    for (int x = 0; x < kSize; ++x)
        if (pixels[size_t((row * kSize + x) * 4)] < 128)
        {
            if (darkFirst < 0)
                darkFirst = x;
            darkLast = x;
        }
    EXPECT_NEAR(first, darkFirst, 1);
    EXPECT_NEAR(last, darkLast, 1);
    // The loop returned its map to the pool.
    EXPECT_EQ(0, GetTemporaryRenderTexturePool()->GetTakenCount());
}

TEST_P(ShadowsOnMesa, WithoutShadowsInTheQualityLevelOrADistanceNothingIsShadowed)
{
    HeadlessGL gl(GetParam(), kSize, kSize);
    ASSERT_TRUE(gl.IsReady());
    BuiltinTexturesOnThisDevice textures;
    TemporaryTexturesOfThisDevice temporaries;
    QualityLevel quality(1, 0, 50.0f);
    quality.Get().pixelLightCount = 2;
    Camera& camera = MakeTopCamera();
    MakeSlantedSun();
    Material& material = MakeShadowedMaterial();
    MeshRenderer& plane = MakeBox("Plane", Vector3f(0, -0.05f, 0), Vector3f(4, 0.05f, 4), material);
    plane.SetCastShadows(false);
    MakeBox("Cube", Vector3f(0, 0.5f, 0), Vector3f(0.5f, 0.5f, 0.5f), material);
    EXPECT_NEAR(64, RedAt(DrawFrame(), camera, Vector3f(1.0f, 0, 0)), 1);
    const struct
    {
        int shadows;
        float distance;
    } cases[] = {{0, 50.0f}, {1, 0.0f}};
    for (const auto& c : cases)
    {
        quality.Get().shadows = c.shadows;
        quality.Get().shadowDistance = c.distance;
        EXPECT_EQ(255, RedAt(DrawFrame(), camera, Vector3f(1.0f, 0, 0))) << c.shadows << " " << c.distance;
    }
}

INSTANTIATE_TEST_SUITE_P(BothDevices, ShadowsOnMesa, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == 2 ? "GLES20" : "GLES30";
                         });
} // namespace
} // namespace CameraTests
