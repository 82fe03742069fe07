#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Platform/GL/GLContextEGL.h"
#include "Platform/GL/HostGfxDevice.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Objects/DataOnlyComponents.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Serialize/BuiltinResources.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Camera/CameraTestEnvironment.h"
#include "Tests/GfxDevice/HeadlessGL.h"
#include "Tests/HostApp/XvfbServer.h"
#include "Tests/Support/TestQuadRenderer.h"

using TestSupport::TestQuadRenderer;

namespace CameraTests
{
namespace
{
const int kSize = 64;

// The colour property through the object's model-view-projection matrix,
// in the language of the device.
std::string ColourProgram(int api)
{
    if (api == 2)
        return "Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\n"
               "uniform highp mat4 glstate_matrix_mvp;\n"
               "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
               "#ifdef FRAGMENT\nuniform lowp vec4 _Color;\nvoid main() { gl_FragColor = _Color; }\n#endif\n\" } }";
    return "Program \"vp\" { SubProgram \"gles3 \" { \"!!GLES3\n#ifdef VERTEX\n#version 300 es\n"
           "in vec4 _glesVertex;\nuniform highp mat4 glstate_matrix_mvp;\n"
           "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
           "#ifdef FRAGMENT\n#version 300 es\nuniform lowp vec4 _Color;\nout lowp vec4 _glesFragData;\n"
           "void main() { _glesFragData = _Color; }\n#endif\n\" } }";
}

std::string ShaderText(int api, const char* name, const char* tags, const char* state)
{
    return std::string("Shader \"") + name + "\" { Properties { _Color (\"Colour\", Color) = (1, 1, 1, 1) } " +
           "SubShader { Tags { " + tags + " } Pass { Cull Off " + state + " " + ColourProgram(api) + " } } }";
}

struct Pixel
{
    int r, g, b;
};

// Shader assets parsed from text and materials of them, for one device,
// with the built-in error shader served in memory under its resource's ID
// (magenta, fixed function: the devices make its programs).
class SceneMaterials
{
public:
    explicit SceneMaterials(int api) : m_Api(api)
    {
        for (const BuiltinResources::Entry& entry : GetBuiltinResources().GetEntries())
            if (std::strcmp(entry.name, "Internal-ErrorShader.shader") == 0)
            {
                Object* object = Object::CreateObjectByClassID(ClassID::Shader, entry.instanceID, kMemBaseObject,
                                                               kCreateObjectDefault);
                object->Reset();
                m_ErrorShader = static_cast<Shader*>(object);
                m_ErrorShader->SetScript("Shader \"Hidden/Internal-ErrorShader\" { SubShader { Pass { Color (1, 0, 1, "
                                         "1) } } Fallback Off }");
            }
        EXPECT_NE(nullptr, Shader::GetErrorShader());
    }
    ~SceneMaterials()
    {
        // Materials first: their sheets belong to the shaders' forms.
        for (int id : m_Materials)
            if (Object* object = FindObjectForInstanceID(id))
                DestroyObjectImmediate(object);
        for (int id : m_Shaders)
            if (Object* object = FindObjectForInstanceID(id))
                DestroyObjectImmediate(object);
        if (m_ErrorShader != nullptr)
            DestroyObjectImmediate(m_ErrorShader);
        Shader::ReleaseErrorShader();
    }
    SceneMaterials(const SceneMaterials&) = delete;
    SceneMaterials& operator=(const SceneMaterials&) = delete;

    // A material of a new colour shader with the tags and pass state; its
    // instance ID.
    int Make(const char* name, const char* tags, const char* state, const ColorRGBAf& colour)
    {
        Object* object = Object::CreateObjectByClassID(ClassID::Shader, 0, kMemBaseObject, kCreateObjectDefault);
        object->Reset();
        Shader& shader = *static_cast<Shader*>(object);
        m_Shaders.push_back(shader.GetInstanceID());
        shader.SetScript(ShaderText(m_Api, name, tags, state));
        EXPECT_NE(nullptr, shader.GetRuntimeShader()) << name;
        Material* created = Material::CreateMaterial(&shader, 0);
        m_Materials.push_back(created->GetInstanceID());
        created->SetColor(FastPropertyName("_Color"), colour);
        return created->GetInstanceID();
    }

private:
    int m_Api;
    Shader* m_ErrorShader = nullptr;
    std::vector<int> m_Shaders;
    std::vector<int> m_Materials;
};

// One frame of the camera list, read back.
std::vector<uint8_t> DrawFrame()
{
    GfxDevice& device = GetGfxDevice();
    device.BeginFrame();
    GetCameraList().RenderOnScreenCameras();
    device.EndFrame();
    return ReadScreen(device, kSize, kSize);
}

// The pixel at world x and y in -1..1 of an orthographic camera of size 1;
// rows start at the bottom.
Pixel PixelAt(const std::vector<uint8_t>& pixels, float x, float y)
{
    const int column = int((x + 1.0f) * 0.5f * kSize);
    const int row = int((y + 1.0f) * 0.5f * kSize);
    const uint8_t* p = &pixels[size_t((row * kSize + column) * 4)];
    return {p[0], p[1], p[2]};
}

void LookThrough(Camera& camera, const ColorRGBAf& background)
{
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(1.0f);
    camera.SetClearFlags(Camera::kSolidColor);
    camera.SetBackgroundColor(background);
}

// The scene every device draws, with shader assets and materials: a
// depth-tested opaque pair (red in front of green), a half-transparent
// white quad over an opaque blue one, an overlay quad (queue 4000, depth
// test off) over both, and the clear colour on the right half.
class ForwardScene
{
public:
    ForwardScene(int api, Camera& camera) : m_Materials(api)
    {
        const int red = m_Materials.Make("Red", "\"Queue\"=\"Geometry\"", "", ColorRGBAf(1, 0, 0, 1));
        const int green = m_Materials.Make("Green", "\"Queue\"=\"Geometry\"", "", ColorRGBAf(0, 1, 0, 1));
        const int blue = m_Materials.Make("Blue", "\"Queue\"=\"Geometry\"", "", ColorRGBAf(0, 0, 1, 1));
        const int glass = m_Materials.Make("Glass", "\"Queue\"=\"Transparent\"",
                                           "ZWrite Off Blend SrcAlpha OneMinusSrcAlpha", ColorRGBAf(1, 1, 1, 0.5f));
        const int overlay =
            m_Materials.Make("Overlay", "\"Queue\"=\"Overlay\"", "ZTest Always ZWrite Off", ColorRGBAf(1, 1, 0, 1));
        // The green quad is drawn after the red one (near first) and loses
        // where they overlap.
        Add("red", red, Vector3f(-0.5f, 0.5f, 5.0f), 1.0f);
        Add("green", green, Vector3f(-0.25f, 0.5f, 6.0f), 1.0f);
        Add("blue", blue, Vector3f(-0.5f, -0.5f, 5.0f), 1.0f);
        Add("glass", glass, Vector3f(-0.5f, -0.5f, 4.0f), 0.5f);
        // Farthest of all: seen only because it draws last with no depth test.
        Add("overlay", overlay, Vector3f(-0.5f, -0.5f, 8.0f), 0.25f);
        LookThrough(camera, ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f));
    }
    // The quads leave before their materials.
    ~ForwardScene() { m_Quads.clear(); }

private:
    void Add(const std::string& name, int material, const Vector3f& position, float scale)
    {
        m_Quads.push_back(std::make_unique<TestQuadRenderer>(name));
        m_Quads.back()->SetMaterials({material});
        m_Quads.back()->Place(position, scale);
        m_Quads.back()->JoinScene(*GetScenePtr());
    }

    SceneMaterials m_Materials;
    std::vector<std::unique_ptr<TestQuadRenderer>> m_Quads;
};

void ExpectPixel(const Pixel& expected, const Pixel& actual, const char* where)
{
    EXPECT_NEAR(expected.r, actual.r, 1) << where;
    EXPECT_NEAR(expected.g, actual.g, 1) << where;
    EXPECT_NEAR(expected.b, actual.b, 1) << where;
}

void ExpectForwardImage(const std::vector<uint8_t>& pixels)
{
    ExpectPixel({255, 0, 0}, PixelAt(pixels, -0.9f, 0.5f), "red alone");
    ExpectPixel({255, 0, 0}, PixelAt(pixels, -0.1f, 0.5f), "red in front of green");
    ExpectPixel({0, 255, 0}, PixelAt(pixels, 0.15f, 0.5f), "green alone");
    ExpectPixel({0, 0, 255}, PixelAt(pixels, -0.9f, -0.9f), "blue alone");
    ExpectPixel({128, 128, 255}, PixelAt(pixels, -0.7f, -0.5f), "glass over blue");
    ExpectPixel({255, 255, 0}, PixelAt(pixels, -0.5f, -0.5f), "overlay over both");
    ExpectPixel({51, 102, 153}, PixelAt(pixels, 0.7f, -0.5f), "clear colour");
    ExpectPixel({51, 102, 153}, PixelAt(pixels, 0.7f, 0.9f), "clear colour");
}

class ForwardFrameOnMesa : public CameraTest, public testing::WithParamInterface<int>
{
protected:
    void SetUp() override { GetCameraList().SetWindowRect(Rectf(0, 0, kSize, kSize)); }
};

// A real device drawing into an X window on a private Xvfb server.
class WindowedGL
{
public:
    WindowedGL(int api, int width, int height)
    {
        if (!XvfbServer::IsInstalled() || !m_Server.Start())
            return;
        m_Display = XOpenDisplay(m_Server.GetDisplay().c_str());
        if (m_Display == nullptr)
            return;
        m_Window = XCreateSimpleWindow(m_Display, DefaultRootWindow(m_Display), 0, 0, unsigned(width),
                                       unsigned(height), 0, 0, 0);
        XMapWindow(m_Display, m_Window);
        XSync(m_Display, False);
        GetGpuCaps() = GpuCaps();
        GetDataBufferPoolGLES30().ForgetAll();
        if (!m_Context.CreateForX11Window(api, m_Display, m_Window))
            return;
        InstallGLHost(m_Context);
        if (CreateGfxDevice())
            m_Device = &GetGfxDevice();
    }
    ~WindowedGL()
    {
        if (m_Device != nullptr)
        {
            SetGfxDevice(nullptr);
            ARDYN_DELETE(m_Device, kMemGfxDevice);
        }
        m_Context.Destroy();
        if (m_Display != nullptr)
        {
            XDestroyWindow(m_Display, m_Window);
            XCloseDisplay(m_Display);
        }
    }
    bool IsReady() const { return m_Device != nullptr; }

private:
    XvfbServer m_Server;
    Display* m_Display = nullptr;
    Window m_Window = 0;
    GLContextEGL m_Context;
    GfxDevice* m_Device = nullptr;
};
} // namespace

TEST_P(ForwardFrameOnMesa, TheDevicesReportWhatTheForwardPathNeeds)
{
    HeadlessGL gl(GetParam(), kSize, kSize);
    ASSERT_TRUE(gl.IsReady());
    const GpuCaps& caps = GetGpuCaps();
    EXPECT_GE(caps.shaderLevel, 20) << "below 20 the forward path falls back to vertex-lit";
    const int renderer = gl.Device().GetRenderer();
    EXPECT_TRUE(renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES30) << renderer;
    EXPECT_EQ(0, gl.Device().GetStereoMode());
    EXPECT_FALSE(caps.hasScreenSpaceShadows);
    Camera& camera = MakeCamera("Camera");
    EXPECT_EQ(Camera::kRenderPathForward, camera.ResolveRenderingPath());
}

TEST_P(ForwardFrameOnMesa, ACameraDrawsOpaqueThenTransparentThenOverlayOverItsClearColour)
{
    HeadlessGL gl(GetParam(), kSize, kSize);
    ASSERT_TRUE(gl.IsReady());
    Camera& camera = MakeCamera("Camera", Vector3f(0, 0, -10));
    ForwardScene scene(GetParam(), camera);
    const std::vector<uint8_t> pixels = DrawFrame();
    ASSERT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
    ExpectForwardImage(pixels);
}

TEST_P(ForwardFrameOnMesa, AWindowShowsTheSameImage)
{
    std::vector<uint8_t> headless;
    {
        HeadlessGL gl(GetParam(), kSize, kSize);
        ASSERT_TRUE(gl.IsReady());
        Camera& camera = MakeCamera("Headless camera", Vector3f(0, 0, -10));
        ForwardScene scene(GetParam(), camera);
        headless = DrawFrame();
        TearDown();
    }
    if (!XvfbServer::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs it): no windowed test";
    WindowedGL window(GetParam(), kSize, kSize);
    ASSERT_TRUE(window.IsReady());
    GetCameraList().SetWindowRect(Rectf(0, 0, kSize, kSize));
    Camera& camera = MakeCamera("Window camera", Vector3f(0, 0, -10));
    ForwardScene scene(GetParam(), camera);
    const std::vector<uint8_t> windowed = DrawFrame();
    ExpectForwardImage(windowed);
    ASSERT_EQ(headless.size(), windowed.size());
    // Colour channels: a window's framebuffer keeps no alpha of its own.
    int differing = 0;
    for (size_t i = 0; i < headless.size(); ++i)
        if (i % 4 != 3 && std::abs(int(headless[i]) - int(windowed[i])) > 1)
            ++differing;
    EXPECT_EQ(0, differing);
}

// A unit quad of two triangles in the xy plane, centred on the origin.
Mesh& MakeQuadMesh()
{
    Object* object = Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    object->OnLoaded(kOnLoadedCreatedOrCloned);
    Mesh& mesh = *static_cast<Mesh*>(object);
    const Vector3f corners[4] = {Vector3f(-0.5f, -0.5f, 0), Vector3f(0.5f, -0.5f, 0), Vector3f(0.5f, 0.5f, 0),
                                 Vector3f(-0.5f, 0.5f, 0)};
    const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
    mesh.SetVertices(corners, 4);
    EXPECT_TRUE(mesh.SetIndices(triangles, 6, 0, kPrimitiveTriangles));
    mesh.RecalculateBounds();
    return mesh;
}

TEST_P(ForwardFrameOnMesa, GameObjectsWithAMeshFilterAndAMeshRendererDrawTheirMeshWithTheirMaterial)
{
    HeadlessGL gl(GetParam(), kSize, kSize);
    ASSERT_TRUE(gl.IsReady());
    SceneMaterials materials(GetParam());
    const int red = materials.Make("Red", "\"Queue\"=\"Geometry\"", "", ColorRGBAf(1, 0, 0, 1));
    const int blue = materials.Make("Blue", "\"Queue\"=\"Geometry\"", "", ColorRGBAf(0, 0, 1, 1));
    const int glass = materials.Make("Glass", "\"Queue\"=\"Transparent\"", "ZWrite Off Blend SrcAlpha OneMinusSrcAlpha",
                                     ColorRGBAf(1, 1, 1, 0.5f));
    Mesh& quad = MakeQuadMesh();
    {
        auto place = [&](const char* name, int material, const Vector3f& position)
        {
            MeshRenderer& renderer = MakeRenderer(name, position);
            renderer.SetMaterialCount(1);
            renderer.SetMaterial(0, MaterialReference(material));
            auto* filter = static_cast<MeshFilter*>(AddComponentFromScript(*renderer.GetGameObject(), "MeshFilter"));
            ASSERT_NE(nullptr, filter);
            filter->SetSharedMesh(PPtr<Mesh>(&quad));
            EXPECT_EQ(quad.GetInstanceID(), renderer.GetSharedMesh().GetInstanceID()) << name;
        };
        // The two red quads share mesh and material: one batch of two.
        place("red left", red, Vector3f(-0.5f, 0.5f, 5.0f));
        place("red right", red, Vector3f(0.5f, 0.5f, 5.0f));
        place("blue", blue, Vector3f(-0.5f, -0.5f, 5.0f));
        // Half over the blue quad, half over the clear colour.
        place("glass", glass, Vector3f(0.0f, -0.5f, 4.0f));
        Renderer::UpdateAllPendingRenderers();
        Camera& camera = MakeCamera("Camera", Vector3f(0, 0, -10));
        LookThrough(camera, ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f));

        const std::vector<uint8_t> pixels = DrawFrame();
        ASSERT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
        ExpectPixel({255, 0, 0}, PixelAt(pixels, -0.5f, 0.5f), "red left");
        ExpectPixel({255, 0, 0}, PixelAt(pixels, 0.5f, 0.5f), "red right");
        ExpectPixel({0, 0, 255}, PixelAt(pixels, -0.9f, -0.5f), "blue alone");
        ExpectPixel({128, 128, 255}, PixelAt(pixels, -0.25f, -0.5f), "glass over blue");
        ExpectPixel({153, 179, 204}, PixelAt(pixels, 0.25f, -0.5f), "glass over the clear colour");
        ExpectPixel({51, 102, 153}, PixelAt(pixels, 0.9f, -0.5f), "clear colour");
        // The game objects leave before their mesh and materials.
        TearDown();
    }
    DestroyObjectImmediate(&quad);
}

INSTANTIATE_TEST_SUITE_P(BothDevices, ForwardFrameOnMesa, testing::Values(2, 3));
} // namespace CameraTests
