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

// The scene every device draws, with shader assets and materials: a
// depth-tested opaque pair (red in front of green), a half-transparent
// white quad over an opaque blue one, an overlay quad (queue 4000, depth
// test off) over both, and the clear colour on the right half.
class ForwardScene
{
public:
    ForwardScene(int api, CameraTest& test, Camera& camera) : m_Camera(camera)
    {
        ServeErrorShader();
        auto material = [&](const char* name, const char* tags, const char* state, const ColorRGBAf& colour)
        {
            Object* object = Object::CreateObjectByClassID(ClassID::Shader, 0, kMemBaseObject, kCreateObjectDefault);
            object->Reset();
            Shader& shader = *static_cast<Shader*>(object);
            m_Shaders.push_back(shader.GetInstanceID());
            shader.SetScript(ShaderText(api, name, tags, state));
            EXPECT_NE(nullptr, shader.GetRuntimeShader()) << name;
            Material* created = Material::CreateMaterial(&shader, 0);
            m_Materials.push_back(created->GetInstanceID());
            created->SetColor(FastPropertyName("_Color"), colour);
            return created->GetInstanceID();
        };
        const int red = material("Red", "\"Queue\"=\"Geometry\"", "", ColorRGBAf(1, 0, 0, 1));
        const int green = material("Green", "\"Queue\"=\"Geometry\"", "", ColorRGBAf(0, 1, 0, 1));
        const int blue = material("Blue", "\"Queue\"=\"Geometry\"", "", ColorRGBAf(0, 0, 1, 1));
        const int glass = material("Glass", "\"Queue\"=\"Transparent\"", "ZWrite Off Blend SrcAlpha OneMinusSrcAlpha",
                                   ColorRGBAf(1, 1, 1, 0.5f));
        const int overlay =
            material("Overlay", "\"Queue\"=\"Overlay\"", "ZTest Always ZWrite Off", ColorRGBAf(1, 1, 0, 1));
        // The green quad is drawn after the red one (near first) and loses
        // where they overlap.
        Add("red", red, Vector3f(-0.5f, 0.5f, 5.0f), 1.0f);
        Add("green", green, Vector3f(-0.25f, 0.5f, 6.0f), 1.0f);
        Add("blue", blue, Vector3f(-0.5f, -0.5f, 5.0f), 1.0f);
        Add("glass", glass, Vector3f(-0.5f, -0.5f, 4.0f), 0.5f);
        // Farthest of all: seen only because it draws last with no depth test.
        Add("overlay", overlay, Vector3f(-0.5f, -0.5f, 8.0f), 0.25f);

        camera.SetOrthographic(true);
        camera.SetOrthographicSize(1.0f);
        camera.SetClearFlags(Camera::kSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f));
    }
    ~ForwardScene()
    {
        m_Quads.clear();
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

    // One frame of the camera list, read back.
    std::vector<uint8_t> Draw()
    {
        GfxDevice& device = GetGfxDevice();
        device.BeginFrame();
        GetCameraList().RenderOnScreenCameras();
        device.EndFrame();
        return ReadScreen(device, kSize, kSize);
    }

    static Pixel At(const std::vector<uint8_t>& pixels, float x, float y)
    {
        // World x and y in -1..1; rows start at the bottom.
        const int column = int((x + 1.0f) * 0.5f * kSize);
        const int row = int((y + 1.0f) * 0.5f * kSize);
        const uint8_t* p = &pixels[size_t((row * kSize + column) * 4)];
        return {p[0], p[1], p[2]};
    }

private:
    // The built-in error shader, in memory under its resource's ID: magenta,
    // fixed function (the devices make its programs).
    void ServeErrorShader()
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
        ASSERT_NE(nullptr, Shader::GetErrorShader());
    }

    void Add(const std::string& name, int material, const Vector3f& position, float scale)
    {
        m_Quads.push_back(std::make_unique<TestQuadRenderer>(name));
        m_Quads.back()->SetMaterials({material});
        m_Quads.back()->Place(position, scale);
        m_Quads.back()->JoinScene(*GetScenePtr());
    }

    Camera& m_Camera;
    Shader* m_ErrorShader = nullptr;
    std::vector<int> m_Shaders;
    std::vector<int> m_Materials;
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
    ExpectPixel({255, 0, 0}, ForwardScene::At(pixels, -0.9f, 0.5f), "red alone");
    ExpectPixel({255, 0, 0}, ForwardScene::At(pixels, -0.1f, 0.5f), "red in front of green");
    ExpectPixel({0, 255, 0}, ForwardScene::At(pixels, 0.15f, 0.5f), "green alone");
    ExpectPixel({0, 0, 255}, ForwardScene::At(pixels, -0.9f, -0.9f), "blue alone");
    ExpectPixel({128, 128, 255}, ForwardScene::At(pixels, -0.7f, -0.5f), "glass over blue");
    ExpectPixel({255, 255, 0}, ForwardScene::At(pixels, -0.5f, -0.5f), "overlay over both");
    ExpectPixel({51, 102, 153}, ForwardScene::At(pixels, 0.7f, -0.5f), "clear colour");
    ExpectPixel({51, 102, 153}, ForwardScene::At(pixels, 0.7f, 0.9f), "clear colour");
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
    ForwardScene scene(GetParam(), *this, camera);
    const std::vector<uint8_t> pixels = scene.Draw();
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
        ForwardScene scene(GetParam(), *this, camera);
        headless = scene.Draw();
        TearDown();
    }
    if (!XvfbServer::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs it): no windowed test";
    WindowedGL window(GetParam(), kSize, kSize);
    ASSERT_TRUE(window.IsReady());
    GetCameraList().SetWindowRect(Rectf(0, 0, kSize, kSize));
    Camera& camera = MakeCamera("Window camera", Vector3f(0, 0, -10));
    ForwardScene scene(GetParam(), *this, camera);
    const std::vector<uint8_t> windowed = scene.Draw();
    ExpectForwardImage(windowed);
    ASSERT_EQ(headless.size(), windowed.size());
    // Colour channels: a window's framebuffer keeps no alpha of its own.
    int differing = 0;
    for (size_t i = 0; i < headless.size(); ++i)
        if (i % 4 != 3 && std::abs(int(headless[i]) - int(windowed[i])) > 1)
            ++differing;
    EXPECT_EQ(0, differing);
}

INSTANTIATE_TEST_SUITE_P(BothDevices, ForwardFrameOnMesa, testing::Values(2, 3));
} // namespace CameraTests
