/*
 * Draws whole frames on OpenGL ES 2 and 3 devices and checks single pixels of what is read back.
 * The drawing tests open a device, parse shaders from text in that device's language, place quads
 * and a camera, render, and pass the screen's bytes to PixelAt and ExpectPixel. Quads use
 * materials and materials use the device, so they have to leave in that order: quads and game
 * objects, then materials and shaders, then the device. Some tests therefore call TearDown
 * themselves while the device is still open.
 */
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
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTextureTargets.h"
#include "Runtime/Graphics/TemporaryRenderTextures.h"
#include "Runtime/Objects/DataOnlyComponents.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Serialize/BuiltinResources.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Camera/CameraTestEnvironment.h"
#include "Tests/GfxDevice/HeadlessGL.h"
#include "Tests/Support/XvfbServer.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Support/TestQuadRenderer.h"

using TestSupport::TestQuadRenderer;

namespace CameraTests
{
namespace
{
// Side of the square target in pixels. PixelAt and the window rectangle rely on width and height
// being equal.
const int kSize = 64;

// The colour property through the object's model-view-projection matrix,
// in the language of the device.
std::string ColourProgram(int api)
{
    // ES 2 takes attributes and writes gl_FragColor. The ES 3 text below needs "in", a declared
    // output and a #version line in each stage, since a stage without one would be compiled as the
    // older language.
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

// The colour expression (where SAMPLE is the main texture at the texture
// coordinates of channel 0), in the language of the device.
std::string FragmentProgram(int api, const std::string& expression)
{
    // The same variable seen from two sides: ES 3 calls it "out" in the vertex stage and "in" in
    // the fragment stage, where ES 2 says "varying" in both.
    const std::string varying = api == 2 ? "varying" : "out";
    const std::string input = api == 2 ? "varying" : "in";
    const std::string head = api == 2 ? "" : "#version 300 es\n";
    const std::string sample = api == 2 ? "texture2D" : "texture";
    std::string vertex = head + (api == 2 ? "attribute" : "in") + " vec4 _glesVertex;\n" +
                         (api == 2 ? "attribute" : "in") + " vec4 _glesMultiTexCoord0;\n" + varying +
                         " mediump vec2 uv;\nuniform highp mat4 glstate_matrix_mvp;\n"
                         "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = "
                         "_glesMultiTexCoord0.xy; }\n";
    std::string colourText = expression;
    // The first SAMPLE alone is replaced, and an expression without one stays as it is. For ES 3,
    // "vec4(1.0) - SAMPLE" becomes "vec4(1.0) - texture(_MainTex, uv)".
    const size_t at = colourText.find("SAMPLE");
    if (at != std::string::npos)
        colourText.replace(at, 6, sample + "(_MainTex, uv)");
    std::string fragment = head + input + " mediump vec2 uv;\nuniform sampler2D _MainTex;\n" +
                           (api == 2 ? "void main() { gl_FragColor = " + colourText + "; }\n"
                                     : "out lowp vec4 _glesFragData;\nvoid main() { _glesFragData = " + colourText +
                                           "; }\n");
    return std::string("Program \"vp\" { SubProgram \"") + (api == 2 ? "gles " : "gles3 ") + "\" { \"" +
           (api == 2 ? "!!GLES" : "!!GLES3") + "\n#ifdef VERTEX\n" + vertex + "#endif\n#ifdef FRAGMENT\n" + fragment +
           "#endif\n\" } }";
}

// Culling is off, so a quad shows whichever way its triangles wind. The tags and state go into the
// text unchanged, so they have to be valid shader syntax and bring their own quotes.
std::string ShaderText(int api, const char* name, const char* tags, const char* state)
{
    return std::string("Shader \"") + name + "\" { Properties { _Color (\"Colour\", Color) = (1, 1, 1, 1) } " +
           "SubShader { Tags { " + tags + " } Pass { Cull Off " + state + " " + ColourProgram(api) + " } } }";
}

// Channels are int so that 255 - r can go straight into braces, where a byte would need a
// narrowing conversion.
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
        // The entry is found by name, and the shader is then created with the entry's instance ID,
        // so a lookup by the resource's ID meets this object.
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
        // IDs are looked up again here, so an object that is already gone is skipped rather than
        // destroyed twice.
        for (int id : m_Shaders)
            if (Object* object = FindObjectForInstanceID(id))
                DestroyObjectImmediate(object);
        if (m_ErrorShader != nullptr)
            DestroyObjectImmediate(m_ErrorShader);
        // Lets go of the error shader that GetErrorShader handed out in the constructor, as the
        // object behind it is gone by now.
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
        // Recorded before the text is parsed: a failed EXPECT does not stop the function, and the
        // destructor must still find the shader.
        m_Shaders.push_back(shader.GetInstanceID());
        shader.SetScript(ShaderText(m_Api, name, tags, state));
        EXPECT_NE(nullptr, shader.GetRuntimeShader()) << name;
        Material* created = Material::CreateMaterial(&shader, 0);
        m_Materials.push_back(created->GetInstanceID());
        created->SetColor(FastPropertyName("_Color"), colour);
        return created->GetInstanceID();
    }
    // A shader asset of the text; its instance ID.
    int MakeShader(const std::string& text)
    {
        Object* object = Object::CreateObjectByClassID(ClassID::Shader, 0, kMemBaseObject, kCreateObjectDefault);
        object->Reset();
        Shader& shader = *static_cast<Shader*>(object);
        m_Shaders.push_back(shader.GetInstanceID());
        shader.SetScript(text);
        EXPECT_NE(nullptr, shader.GetRuntimeShader()) << text;
        return shader.GetInstanceID();
    }
    // A material of the shader asset; its instance ID.
    int MakeMaterial(int shaderID)
    {
        Material* created = Material::CreateMaterial(static_cast<Shader*>(FindObjectForInstanceID(shaderID)), 0);
        m_Materials.push_back(created->GetInstanceID());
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
    // The bytes come four to a pixel, as PixelAt and the comparison of windowed and headless
    // frames assume.
    return ReadScreen(device, kSize, kSize);
}

// The pixel at world x and y in -1..1 of an orthographic camera of size 1;
// rows start at the bottom.
Pixel PixelAt(const std::vector<uint8_t>& pixels, float x, float y)
{
    // For x = -0.9 and y = 0.5 this is column 3 (3.2 cut off) and row 48, so the pixel starts at
    // byte (48 * 64 + 3) * 4 = 12300. Both x and y must stay below 1, where the column or row
    // would be 64, one past the last.
    const int column = int((x + 1.0f) * 0.5f * kSize);
    const int row = int((y + 1.0f) * 0.5f * kSize);
    const uint8_t* p = &pixels[size_t((row * kSize + column) * 4)];
    return {p[0], p[1], p[2]};
}

// An orthographic size of 1 on a square target makes the visible area run from -1 to 1 both ways,
// which is what PixelAt maps. Without perspective, the depth of a quad changes what hides it but
// not where it lands.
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
    ForwardScene(int api, Camera& camera) : m_Materials(api), m_Api(api)
    {
        const int red = m_Materials.Make("Red", "\"Queue\"=\"Geometry\"", "", ColorRGBAf(1, 0, 0, 1));
        const int green = m_Materials.Make("Green", "\"Queue\"=\"Geometry\"", "", ColorRGBAf(0, 1, 0, 1));
        const int blue = m_Materials.Make("Blue", "\"Queue\"=\"Geometry\"", "", ColorRGBAf(0, 0, 1, 1));
        // Blends by alpha and leaves the depth buffer alone. Half white over blue gives 0.5 * 255,
        // about 128, in red and green, and keeps blue at 255.
        const int glass = m_Materials.Make("Glass", "\"Queue\"=\"Transparent\"",
                                           "ZWrite Off Blend SrcAlpha OneMinusSrcAlpha", ColorRGBAf(1, 1, 1, 0.5f));
        const int overlay =
            m_Materials.Make("Overlay", "\"Queue\"=\"Overlay\"", "ZTest Always ZWrite Off", ColorRGBAf(1, 1, 0, 1));
        // The green quad is drawn after the red one (near first) and loses
        // where they overlap.
        Add("red", red, Vector3f(-0.5f, 0.5f, 5.0f), 1.0f);
        // One unit farther away than the red quad at the same height, so the depth test decides
        // the overlap.
        Add("green", green, Vector3f(-0.25f, 0.5f, 6.0f), 1.0f);
        Add("blue", blue, Vector3f(-0.5f, -0.5f, 5.0f), 1.0f);
        Add("glass", glass, Vector3f(-0.5f, -0.5f, 4.0f), 0.5f);
        // Farthest of all: seen only because it draws last with no depth test.
        Add("overlay", overlay, Vector3f(-0.5f, -0.5f, 8.0f), 0.25f);
        LookThrough(camera, ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f));
    }
    // The quads leave before their materials.
    ~ForwardScene() { m_Quads.clear(); }
    // A material that draws its main texture inverted; its instance ID.
    int MakeInvertMaterial()
    {
        // The inversion covers alpha as well as colour. ZTest Always and ZWrite Off keep the draw
        // independent of the depth buffer.
        const int shader = m_Materials.MakeShader(
            "Shader \"Tests/Invert\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } SubShader { Pass { "
            "ZTest Always ZWrite Off Cull Off " +
            FragmentProgram(m_Api, "vec4(1.0) - SAMPLE") + " } } }");
        return m_Materials.MakeMaterial(shader);
    }
    // The built-in copy shader, found by name; its instance ID.
    int MakeCopyShader()
    {
        const int shader = m_Materials.MakeShader(
            "Shader \"Hidden/BlitCopy\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } SubShader { Pass { "
            "ZTest Always ZWrite Off Cull Off " +
            FragmentProgram(m_Api, "SAMPLE") + " } } }");
        // Registration lets the shader be found by name. The mapper has to forget it again through
        // RemoveShader before the scene destroys it, as the image filter test does.
        GetScriptMapperPtr()->AddShader(*static_cast<Shader*>(FindObjectForInstanceID(shader)));
        return shader;
    }

private:
    void Add(const std::string& name, int material, const Vector3f& position, float scale)
    {
        m_Quads.push_back(std::make_unique<TestQuadRenderer>(name));
        m_Quads.back()->SetMaterials({material});
        m_Quads.back()->Place(position, scale);
        m_Quads.back()->JoinScene(*GetScenePtr());
    }

    // Members are destroyed in reverse order of declaration, so m_Materials, standing before
    // m_Quads, outlives the quads in any case.
    SceneMaterials m_Materials;
    int m_Api;
    std::vector<std::unique_ptr<TestQuadRenderer>> m_Quads;
};

void ExpectPixel(const Pixel& expected, const Pixel& actual, const char* where)
{
    // One step of tolerance per channel, since a device may round a half either way: 0.5 * 255 is
    // 127.5.
    EXPECT_NEAR(expected.r, actual.r, 1) << where;
    EXPECT_NEAR(expected.g, actual.g, 1) << where;
    EXPECT_NEAR(expected.b, actual.b, 1) << where;
}

// The scene's image, or its inverse.
void ExpectForwardImage(const std::vector<uint8_t>& pixels, bool inverted = false)
{
    auto expect = [&](Pixel p, float x, float y, const char* where)
    {
        if (inverted)
            p = {255 - p.r, 255 - p.g, 255 - p.b};
        ExpectPixel(p, PixelAt(pixels, x, y), where);
    };
    // At x = -0.1 the red and green quads overlap and red, being nearer, wins although green is
    // drawn later; at 0.15 the probe is past the red quad's edge.
    expect({255, 0, 0}, -0.9f, 0.5f, "red alone");
    expect({255, 0, 0}, -0.1f, 0.5f, "red in front of green");
    expect({0, 255, 0}, 0.15f, 0.5f, "green alone");
    expect({0, 0, 255}, -0.9f, -0.9f, "blue alone");
    expect({128, 128, 255}, -0.7f, -0.5f, "glass over blue");
    expect({255, 255, 0}, -0.5f, -0.5f, "overlay over both");
    expect({51, 102, 153}, 0.7f, -0.5f, "clear colour");
    expect({51, 102, 153}, 0.7f, 0.9f, "clear colour");
}

// The parameter is the OpenGL ES major version, 2 or 3. The window rectangle must match kSize, or
// the camera's picture would not line up with the pixels that are read.
class ForwardFrameOnMesa : public CameraTest, public testing::WithParamInterface<int>
{
protected:
    void SetUp() override { GetCameraList().SetWindowRect(Rectf(0, 0, kSize, kSize)); }
};

// A real device drawing into an X window on a private Xvfb server.
class WindowedGL
{
public:
    // A step that fails returns early and leaves m_Device null, which IsReady reports. The
    // destructor checks the device and the display separately because of these half-built states.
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
        // Waits until the X server has processed the requests, so the window exists when the
        // context is made for it.
        XSync(m_Display, False);
        // Capabilities and pooled buffers of an earlier device in this process mean nothing to the
        // new one, so both are cleared before the context is made.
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
            // The global pointer is cleared before the device goes, the device goes before its
            // context, and the context before the window and display it draws on. The Xvfb server
            // is a member, so it is destroyed after this body has closed the connection to it.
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
    HeadlessGL& gl = Open<HeadlessGL>(GetParam(), kSize, kSize);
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
    HeadlessGL& gl = Open<HeadlessGL>(GetParam(), kSize, kSize);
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
        // The headless device closes at the end of this block, before a windowed one opens: the
        // two would compete for the one global device and its capabilities.
        HeadlessGL gl(GetParam(), kSize, kSize);
        ASSERT_TRUE(gl.IsReady());
        Camera& camera = MakeCamera("Headless camera", Vector3f(0, 0, -10));
        ForwardScene scene(GetParam(), camera);
        headless = DrawFrame();
        // Takes the camera away while its device still exists; the fixture's own call comes at the
        // end of the test.
        TearDown();
    }
    if (!XvfbServer::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs it): no windowed test";
    // Data that keeps no render texture leaves the cameras the null
    // render-texture answers; the window is their target all the same.
    struct KeptAnswers
    {
        // Remembers the current answers when kept is constructed; the destructor puts them back on
        // the way out, even when an ASSERT returns early.
        RenderTextureTargets* const answers = &GetRenderTextureTargets();
        ~KeptAnswers() { SetRenderTextureTargets(answers); }
    } kept;
    for (RenderTextureTargets* answers : {kept.answers, static_cast<RenderTextureTargets*>(nullptr)})
    {
        SCOPED_TRACE(answers != nullptr ? "render textures kept" : "no render textures kept");
        SetRenderTextureTargets(answers);
        // Opened before the window and read after it is closed, so messages from creating and
        // destroying the device count as well.
        EngineLogCapture log;
        std::vector<uint8_t> windowed;
        {
            WindowedGL window(GetParam(), kSize, kSize);
            ASSERT_TRUE(window.IsReady());
            GetCameraList().SetWindowRect(Rectf(0, 0, kSize, kSize));
            Camera& camera = MakeCamera("Window camera", Vector3f(0, 0, -10));
            ForwardScene scene(GetParam(), camera);
            windowed = DrawFrame();
            EXPECT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
            TearDown();
        }
        EXPECT_EQ(0, log.EntryCount()) << (log.EntryCount() > 0 ? log.GetEntries()[0].message : "");
        ExpectForwardImage(windowed);
        // The loop indexes both images by the headless size, so equal sizes are required, not just
        // expected.
        ASSERT_EQ(headless.size(), windowed.size());
        // Colour channels: a window's framebuffer keeps no alpha of its own.
        int differing = 0;
        // Every fourth byte, where i % 4 is 3, is alpha and is skipped; a difference of 1 passes
        // as rounding.
        for (size_t i = 0; i < headless.size(); ++i)
            if (i % 4 != 3 && std::abs(int(headless[i]) - int(windowed[i])) > 1)
                ++differing;
        EXPECT_EQ(0, differing);
    }
}

// A unit quad of two triangles in the xy plane, centred on the origin.
Mesh& MakeQuadMesh()
{
    // The mesh is left to the caller, who destroys it after the renderers that use it.
    Object* object = Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    object->OnLoaded(kOnLoadedCreatedOrCloned);
    Mesh& mesh = *static_cast<Mesh*>(object);
    const Vector3f corners[4] = {Vector3f(-0.5f, -0.5f, 0), Vector3f(0.5f, -0.5f, 0), Vector3f(0.5f, 0.5f, 0),
                                 Vector3f(-0.5f, 0.5f, 0)};
    const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
    mesh.SetVertices(corners, 4);
    EXPECT_TRUE(mesh.SetIndices(triangles, 6, 0, kPrimitiveTriangles));
    // Comes after the vertices, from which the bounds are taken; wrong bounds could get the quad
    // culled.
    mesh.RecalculateBounds();
    return mesh;
}

TEST_P(ForwardFrameOnMesa, GameObjectsWithAMeshFilterAndAMeshRendererDrawTheirMeshWithTheirMaterial)
{
    HeadlessGL& gl = Open<HeadlessGL>(GetParam(), kSize, kSize);
    ASSERT_TRUE(gl.IsReady());
    SceneMaterials materials(GetParam());
    const int red = materials.Make("Red", "\"Queue\"=\"Geometry\"", "", ColorRGBAf(1, 0, 0, 1));
    const int blue = materials.Make("Blue", "\"Queue\"=\"Geometry\"", "", ColorRGBAf(0, 0, 1, 1));
    const int glass = materials.Make("Glass", "\"Queue\"=\"Transparent\"", "ZWrite Off Blend SrcAlpha OneMinusSrcAlpha",
                                     ColorRGBAf(1, 1, 1, 0.5f));
    Mesh& quad = MakeQuadMesh();
    {
        // An ASSERT that fails in here ends the lambda, not the test.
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
        // Brings the renderers up to date with the meshes and materials set above before the frame
        // is drawn.
        Renderer::UpdateAllPendingRenderers();
        Camera& camera = MakeCamera("Camera", Vector3f(0, 0, -10));
        LookThrough(camera, ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f));

        const std::vector<uint8_t> pixels = DrawFrame();
        ASSERT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
        ExpectPixel({255, 0, 0}, PixelAt(pixels, -0.5f, 0.5f), "red left");
        ExpectPixel({255, 0, 0}, PixelAt(pixels, 0.5f, 0.5f), "red right");
        ExpectPixel({0, 0, 255}, PixelAt(pixels, -0.9f, -0.5f), "blue alone");
        ExpectPixel({128, 128, 255}, PixelAt(pixels, -0.25f, -0.5f), "glass over blue");
        // Half white over (51, 102, 153) is 127.5 + 25.5 = 153, 127.5 + 51 = 178.5 and 127.5 +
        // 76.5 = 204.
        ExpectPixel({153, 179, 204}, PixelAt(pixels, 0.25f, -0.5f), "glass over the clear colour");
        ExpectPixel({51, 102, 153}, PixelAt(pixels, 0.9f, -0.5f), "clear colour");
        // The game objects leave before their mesh and materials.
        TearDown();
    }
    DestroyObjectImmediate(&quad);
}

namespace
{
// The filter callback takes no user data, so the material reaches InvertImage through this ID. It
// must be set before a frame with the filter is drawn.
int gInvertMaterialID = 0;

void InvertImage(Behaviour*, RenderTexture* source, RenderTexture* destination)
{
    BlitWithMaterial(source, destination, static_cast<Material*>(FindObjectForInstanceID(gInvertMaterialID)), -1,
                     true);
}
} // namespace

TEST_P(ForwardFrameOnMesa, ImageFiltersInvertTheFrameAfterTheOpaqueObjectsOrAtTheEnd)
{
    struct Case
    {
        const char* name;
        bool afterOpaque;
        // The transparent and overlay quads drawn after an opaque filter
        // are not inverted.
        Pixel glassOverBlue, overlay;
    };
    // After the opaque objects blue is already (255, 255, 0), and half white over it gives (255,
    // 255, 128); the overlay keeps its yellow. At the end the finished (128, 128, 255) and yellow
    // are inverted, to (127, 127, 0) and (0, 0, 255).
    const Case cases[] = {
        {"after the opaque objects", true, {255, 255, 128}, {255, 255, 0}},
        {"final", false, {127, 127, 0}, {0, 0, 255}},
    };
    HeadlessGL& gl = Open<HeadlessGL>(GetParam(), kSize, kSize);
    ASSERT_TRUE(gl.IsReady());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case ends with its own TearDown, so each begins with SetUp, which sets the window
        // rectangle again.
        SetUp();
        Camera& camera = MakeCamera("Camera", Vector3f(0, 0, -10));
        ForwardScene scene(GetParam(), camera);
        gInvertMaterialID = scene.MakeInvertMaterial();
        // The frame reaches the screen through the copy shader after an
        // opaque chain.
        const int copy = scene.MakeCopyShader();
        ImageFilter filter;
        filter.behaviour = &camera;
        filter.callback = &InvertImage;
        filter.afterOpaque = c.afterOpaque;
        camera.AddImageFilter(filter);
        const std::vector<uint8_t> pixels = DrawFrame();
        ASSERT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
        ExpectPixel({0, 255, 255}, PixelAt(pixels, -0.9f, 0.5f), "red alone");
        ExpectPixel({255, 0, 255}, PixelAt(pixels, 0.15f, 0.5f), "green alone");
        ExpectPixel({255, 255, 0}, PixelAt(pixels, -0.9f, -0.9f), "blue alone");
        ExpectPixel(c.glassOverBlue, PixelAt(pixels, -0.7f, -0.5f), "glass over blue");
        ExpectPixel(c.overlay, PixelAt(pixels, -0.5f, -0.5f), "overlay over both");
        ExpectPixel({204, 153, 102}, PixelAt(pixels, 0.7f, 0.9f), "clear colour");
        // The scene destroys the shader at the end of this pass of the loop, so the mapper has to
        // drop it first.
        GetScriptMapperPtr()->RemoveShader(copy);
        TearDown();
    }
    // The pooled filter textures have this device's surfaces: they go with it.
    GetTemporaryRenderTexturePool()->ReleaseAll();
}

TEST_P(ForwardFrameOnMesa, AReplacementShaderDrawsItsSubshaderOfTheSameTagValue)
{
    HeadlessGL& gl = Open<HeadlessGL>(GetParam(), kSize, kSize);
    ASSERT_TRUE(gl.IsReady());
    std::vector<std::unique_ptr<TestQuadRenderer>> quads;
    {
        SceneMaterials materials(GetParam());
        const int opaque = materials.Make("Opaque", "\"RenderType\"=\"Opaque\"", "", ColorRGBAf(1, 0, 0, 1));
        const int cutout = materials.Make("Cutout", "\"RenderType\"=\"Cutout\"", "", ColorRGBAf(0, 1, 0, 1));
        const int untagged = materials.Make("Untagged", "\"Queue\"=\"Geometry\"", "", ColorRGBAf(0, 0, 1, 1));
        // The Cutout subshader stands first, so an opaque object that comes out white shows that
        // the tag was matched rather than the first subshader taken.
        const int replacement = materials.MakeShader(
            "Shader \"Tests/Replacement\" { SubShader { Tags { \"RenderType\"=\"Cutout\" } Pass { Cull Off " +
            FragmentProgram(GetParam(), "vec4(1.0, 1.0, 0.0, 1.0)") +
            " } } SubShader { Tags { \"RenderType\"=\"Opaque\" } Pass { Cull Off " +
            FragmentProgram(GetParam(), "vec4(1.0, 1.0, 1.0, 1.0)") + " } } }");
        auto add = [&](const char* name, int material, const Vector3f& position)
        {
            quads.push_back(std::make_unique<TestQuadRenderer>(name));
            quads.back()->SetMaterials({material});
            quads.back()->Place(position, 1.0f);
            quads.back()->JoinScene(*GetScenePtr());
        };
        add("opaque", opaque, Vector3f(-0.5f, 0.5f, 5.0f));
        add("cutout", cutout, Vector3f(0.5f, 0.5f, 5.0f));
        add("untagged", untagged, Vector3f(-0.5f, -0.5f, 5.0f));
        Camera& camera = MakeCamera("Camera", Vector3f(0, 0, -10));
        LookThrough(camera, ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f));

        struct Case
        {
            const char* tag;
            Pixel opaque, cutout, untagged;
        };
        // With RenderType the opaque quad takes the white second subshader and the cutout quad the
        // yellow first one; the untagged quad matches neither and is not drawn, which leaves the
        // clear colour.
        const Case cases[] = {
            {"RenderType", {255, 255, 255}, {255, 255, 0}, {51, 102, 153}},
            // Without a tag every object draws the first subshader.
            {"", {255, 255, 0}, {255, 255, 0}, {255, 255, 0}},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.tag);
            GfxDevice& device = GetGfxDevice();
            device.BeginFrame();
            // Renders this one camera directly with the replacement shader, instead of going
            // through the camera list as DrawFrame does.
            camera.RenderOnDemand(Camera::kRenderFlagSetRenderTarget, replacement, c.tag);
            device.EndFrame();
            const std::vector<uint8_t> pixels = ReadScreen(device, kSize, kSize);
            ASSERT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
            ExpectPixel(c.opaque, PixelAt(pixels, -0.5f, 0.5f), "opaque");
            ExpectPixel(c.cutout, PixelAt(pixels, 0.5f, 0.5f), "cutout");
            ExpectPixel(c.untagged, PixelAt(pixels, -0.5f, -0.5f), "untagged");
            ExpectPixel({51, 102, 153}, PixelAt(pixels, 0.5f, -0.5f), "clear colour");
        }
        // The quads are declared outside the block, so they must be cleared by hand before
        // materials is destroyed at its end.
        quads.clear();
        TearDown();
    }
}

// Runs each test of the fixture once per OpenGL ES version. The shader text builders treat any
// value other than 2 as ES 3.
INSTANTIATE_TEST_SUITE_P(BothDevices, ForwardFrameOnMesa, testing::Values(2, 3));
} // namespace CameraTests
