// The main display's rendering surface on Mesa: which GL objects a
// parameter set makes, that unchanged parameters make none, and that what
// the engine clears its buffers to is what the screen shows after present.

#include <EGL/egl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/Ardyn/DisplayManager.h"
#include "Runtime/Camera/Camera.h"
#include "Classes/Ardyn/GlesHelper.h"
#include "Classes/ProgramEntry.h"
#include "Platform/GL/GLContextEGL.h"
#include "Platform/Shell/ShellScreen.h"
#include "Platform/Shell/ShellWindow.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GLES30/RenderSurfaceGLES30.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Tests/GfxDevice/DrawState.h"
#include "Tests/GfxDevice/GLCallRecorder.h"

namespace
{
Camera* NewCamera()
{
    Object* camera = Object::CreateObjectByClassID(ClassID::Camera, 0, kMemBaseObject, kCreateObjectDefault);
    camera->Reset();
    return static_cast<Camera*>(camera);
}

// The main display of a 64 x 48 pixel screen with its context and the
// device of the context's API; a system version before 7.0 gives API 2.
class MainDisplay
{
public:
    explicit MainDisplay(const char* systemVersion, int targetGlesGraphics = -1)
    {
        SetOSVersionFlags(systemVersion);
        GetPlayerSettings().targetGlesGraphics = targetGlesGraphics;
        GetGpuCaps() = GpuCaps();
        ShellScreen::Main().SetBounds(64, 48, 1);
        m_Window = ShellWindow::CreateVirtual(64, 48, 1.0f);
        DisplayManager::Destroy();
        DisplayManager::Initialize();
        m_Main = DisplayManager::Instance().mainDisplay();
        m_Main->adoptWindow(m_Window.get());
        m_Main->createView(true, false);
        m_Main->createContext(nullptr);
        if (m_Main->surface.context == nullptr)
            return;
        m_Main->surface.context->MakeCurrent();
        m_API = m_Main->surface.context->GetRequestedAPI();
        m_Device = m_API == 3 ? CreateGfxDeviceGLES30() : CreateGfxDeviceGLES20();
        SetGfxDevice(m_Device);
        SetGLESExtensionFlagsForAPI(m_API);
    }
    ~MainDisplay()
    {
        DisplayManager::Destroy();
        SetGfxDevice(nullptr);
        if (m_Device != nullptr)
            ARDYN_DELETE(m_Device, kMemGfxDevice);
        SetOSVersionFlags("8.4");
    }

    bool IsReady() const { return m_Device != nullptr; }
    int API() const { return m_API; }
    DisplayConnection& Main() { return *m_Main; }
    ArdynRenderingSurface& Surface() { return m_Main->surface; }

    // The engine clears what it renders into, then the frame is presented.
    void ClearAndPresent(const float color[4])
    {
        ActivateSurfaceBuffers(&Surface());
        GfxDevice& device = GetGfxDevice();
        device.SetViewport(0, 0, int(Surface().targetW), int(Surface().targetH));
        device.Clear(kGfxClearAll, color, 1.0f, 0);
        m_Main->present();
    }

    // A frame as the player runs it: the device begins it on its back
    // buffer, clears whatever is bound and ends it; then it is presented.
    void FrameAndPresent(const float color[4])
    {
        GfxDevice& device = GetGfxDevice();
        device.BeginFrame();
        device.SetViewport(0, 0, int(Surface().targetW), int(Surface().targetH));
        device.Clear(kGfxClearAll, color, 1.0f, 0);
        device.EndFrame();
        m_Main->present();
    }

    // The pixel the screen shows.
    std::vector<uint8_t> ShownPixel(int x, int y)
    {
        return PixelOf(Surface().context->GetShownFramebuffer(), x, y);
    }

    std::vector<uint8_t> PixelOf(unsigned framebuffer, int x, int y)
    {
        GLContextEGL& context = *Surface().context;
        context.MakeCurrent();
        gGL.Finish();
        gGL.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        std::vector<uint8_t> pixel(4, 0);
        gGL.ReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        return pixel;
    }

private:
    std::unique_ptr<ShellWindow> m_Window;
    DisplayConnection* m_Main = nullptr;
    GfxDevice* m_Device = nullptr;
    int m_API = 0;
};

RenderingSurfaceParams Params(int samples, int width, int height)
{
    RenderingSurfaceParams params;
    params.samples = samples;
    params.renderW = width;
    params.renderH = height;
    return params;
}

GLint BoundFramebuffer()
{
    GLint bound = -1;
    gGL.GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    return bound;
}

int GenerateCalls(const GLCallRecorder& recorder)
{
    int count = 0;
    for (const std::string& call : recorder.Calls())
        count += call.rfind("glGen", 0) == 0 ? 1 : 0;
    return count;
}
} // namespace

TEST(RenderingSurface, TheScreensOwnSizeRendersStraightIntoTheSystemFramebuffer)
{
    MainDisplay display("8.4");
    ASSERT_TRUE(display.IsReady());
    EXPECT_EQ(3, display.API());
    display.Main().recreateSurface(Params(0, -1, -1));
    const ArdynRenderingSurface& surface = display.Surface();
    EXPECT_EQ(64u, surface.systemW);
    EXPECT_EQ(48u, surface.systemH);
    EXPECT_EQ(64u, surface.targetW);
    EXPECT_NE(0u, surface.systemFB);
    // Headless the context's screen framebuffer is the system one: no second
    // colour buffer beside it, and, as on a window, no depth buffer.
    EXPECT_EQ(surface.context->GetSystemFramebuffer(), surface.systemFB);
    EXPECT_EQ(surface.context->GetSystemColorRenderbuffer(), surface.systemColorRB);
    EXPECT_EQ(0u, surface.depthRB);
    EXPECT_FALSE(surface.screenHasDepth);
    EXPECT_EQ(0u, surface.targetFB);
    EXPECT_EQ(0u, surface.targetColorRT);
    EXPECT_EQ(0u, surface.msaaFB);
    EXPECT_EQ(0x8058u, surface.colorFormat);
    // 24-bit depth with packed depth-stencil: one buffer for both.
    EXPECT_EQ(0x88F0u, surface.depthFormat);
    EXPECT_FALSE(surface.systemColorBuffer.IsValid());
    EXPECT_FALSE(surface.systemDepthBuffer.IsValid());
    // The device's back buffer wraps the system framebuffer's own colour
    // renderbuffer.
    ASSERT_TRUE(surface.ardynColorBuffer.IsValid());
    const auto* color = static_cast<const RenderSurfaceGLES30*>(surface.ardynColorBuffer.object);
    ASSERT_EQ(RenderSurfaceGLES30::kKindRenderBuffer, color->kind);
    EXPECT_EQ(surface.systemColorRB, static_cast<const RenderBufferGLES30*>(color)->renderbuffer);
    EXPECT_TRUE(color->backBuffer);
    ActivateSurfaceBuffers(&display.Surface());
    EXPECT_EQ(GLint(surface.systemFB), BoundFramebuffer());

    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    display.ClearAndPresent(green);
    EXPECT_EQ((std::vector<uint8_t>{0, 255, 0, 255}), display.ShownPixel(10, 10));
}

TEST(RenderingSurface, HalfTheScreenRendersIntoATargetThatIsScaledUpAtPresent)
{
    MainDisplay display("8.4");
    ASSERT_TRUE(display.IsReady());
    display.Main().recreateSurface(Params(0, 32, 24));
    const ArdynRenderingSurface& surface = display.Surface();
    EXPECT_EQ(32u, surface.targetW);
    EXPECT_EQ(24u, surface.targetH);
    EXPECT_NE(0u, surface.targetFB);
    EXPECT_NE(0u, surface.targetColorRT);
    EXPECT_TRUE(surface.systemColorBuffer.IsValid());
    EXPECT_TRUE(surface.systemDepthBuffer.IsValid());
    // The device renders into the target texture through the target's
    // framebuffer.
    ASSERT_TRUE(surface.ardynColorBuffer.IsValid());
    EXPECT_EQ(surface.targetColorRT, TextureIdMap::QueryNativeTexture(surface.ardynColorBuffer.object->textureID));
    ActivateSurfaceBuffers(&display.Surface());
    EXPECT_EQ(GLint(surface.targetFB), BoundFramebuffer());

    const float blue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    GLCallRecorder recorder;
    display.ClearAndPresent(blue);
    EXPECT_EQ(1, recorder.Count("glDrawArrays")) << recorder.Text();
    // The whole screen shows the target, corners included.
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 255, 255}), display.ShownPixel(0, 0));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 255, 255}), display.ShownPixel(63, 47));
    EXPECT_EQ(&GetLowerResBlitTexture(), &GetLowerResBlitTexture());
    EXPECT_EQ(32, GetLowerResBlitTexture().width);
    EXPECT_FLOAT_EQ(1.0f / 24.0f, GetLowerResBlitTexture().texelSize[1]);
}

TEST(RenderingSurface, UnchangedParametersMakeNoGLObjectsAndAChangedOneRebuildsOnlyWhatItNeeds)
{
    MainDisplay display("8.4");
    ASSERT_TRUE(display.IsReady());
    display.Main().recreateSurface(Params(0, 32, 24));
    const unsigned systemFB = display.Surface().systemFB;
    {
        GLCallRecorder recorder;
        display.Main().recreateSurface(Params(0, 32, 24));
        EXPECT_EQ(0, GenerateCalls(recorder)) << recorder.Text();
    }
    // The full size drops the target and its depth buffer but keeps the
    // system buffers.
    display.Main().recreateSurface(Params(0, -1, -1));
    EXPECT_EQ(systemFB, display.Surface().systemFB);
    EXPECT_EQ(0u, display.Surface().targetFB);
    EXPECT_EQ(0u, display.Surface().depthRB);
    EXPECT_FALSE(display.Surface().systemColorBuffer.IsValid());
}

TEST(RenderingSurface, ColourDepthChangesKeepADepthBufferOnTheRenderingFramebuffer)
{
    MainDisplay display("8.4");
    ASSERT_TRUE(display.IsReady());
    display.Main().recreateSurface(Params(0, -1, -1));
    // A frame that needed depth gave the screen a target with a depth buffer.
    ActivateSurfaceBuffers(&display.Surface());
    DrawDepthTestedFrame(GetGfxDevice(), 64, 48);
    display.Main().present();
    RenderingSurfaceParams params = Params(0, -1, -1);
    params.use32bitColor = false;
    display.Main().recreateSurface(params);
    const ArdynRenderingSurface& surface = display.Surface();
    EXPECT_EQ(0x8D62u, surface.colorFormat);
    ASSERT_NE(0u, surface.depthRB);
    ASSERT_NE(0u, surface.targetFB);
    surface.context->MakeCurrent();
    gGL.BindFramebuffer(GL_FRAMEBUFFER, RenderingFramebuffer(&surface));
    // Not an entry the engine calls: asked of EGL for the check only.
    auto getAttachment = reinterpret_cast<void (*)(GLenum, GLenum, GLenum, GLint*)>(
        eglGetProcAddress("glGetFramebufferAttachmentParameteriv"));
    ASSERT_NE(nullptr, getAttachment);
    GLint attached = 0;
    getAttachment(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &attached);
    EXPECT_EQ(GLint(surface.depthRB), attached);
}

TEST(RenderingSurface, MultisamplingOnlyWhereTheAPIHasItAndTheResolvedFrameIsShown)
{
    struct Case
    {
        const char* systemVersion;
        int targetGlesGraphics;
        int api;
        int samplesKept;
    };
    // Before 7.0, or with the settings asking for ES 2.0, the context is
    // API 2, whose extensions have no multisampling on this driver.
    const Case cases[] = {{"8.4", -1, 3, 4}, {"8.4", 3, 3, 4}, {"6.1", -1, 2, 0}, {"8.4", 1, 2, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.systemVersion << " " << c.targetGlesGraphics);
        MainDisplay display(c.systemVersion, c.targetGlesGraphics);
        ASSERT_TRUE(display.IsReady());
        EXPECT_EQ(c.api, display.API());
        display.Main().recreateSurface(Params(4, -1, -1));
        EXPECT_EQ(c.samplesKept, display.Surface().msaaSamples);
        EXPECT_EQ(c.samplesKept > 1, display.Surface().msaaFB != 0);
        const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
        display.ClearAndPresent(red);
        EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), display.ShownPixel(5, 40));
    }
}

TEST(RenderingSurface, AFrameTheDeviceClearsIsInTheHostsSurfaceAndOnTheScreenAfterPresent)
{
    struct Case
    {
        const char* systemVersion;
        int api;
        int renderW;
        int renderH;
    };
    // Each device, at the screen's size and at half of it (the target
    // scaled up into the system framebuffer).
    const Case cases[] = {{"6.1", 2, -1, -1}, {"6.1", 2, 32, 24}, {"8.4", 3, -1, -1}, {"8.4", 3, 32, 24}};
    const float colors[2][4] = {{0.0f, 1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 1.0f, 1.0f}};
    const std::vector<uint8_t> shown[2] = {{0, 255, 0, 255}, {255, 0, 255, 255}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "API " << c.api << " " << c.renderW << "x" << c.renderH);
        MainDisplay display(c.systemVersion);
        ASSERT_TRUE(display.IsReady());
        ASSERT_EQ(c.api, display.API());
        display.Main().recreateSurface(Params(0, c.renderW, c.renderH));
        ActivateSurfaceBuffers(&display.Surface());
        // Two frames: the second is not the first one's copy.
        for (int frame = 0; frame < 2; ++frame)
        {
            SCOPED_TRACE(frame);
            if (frame > 0)
                ActivateSurfaceBuffers(&display.Surface());
            {
                // Headless the present waits until the frame's work is done
                // (the rasteriser's threads keep no frame queued behind it),
                // and copies nothing.
                GLCallRecorder recorder;
                display.FrameAndPresent(colors[frame]);
                EXPECT_EQ(1, recorder.Count("glFinish")) << recorder.Text();
                EXPECT_EQ(0, recorder.Count("glBlitFramebuffer")) << recorder.Text();
            }
            EXPECT_EQ(shown[frame], display.PixelOf(display.Surface().systemFB, 3, 3));
            EXPECT_EQ(shown[frame], display.ShownPixel(3, 3));
            EXPECT_EQ(shown[frame], display.ShownPixel(63, 47));
        }
    }
}

TEST(RenderingSurface, TheHeadlessScreenHasNoDepthBufferUntilAFrameTestsDepthThenFramesGoThroughATargetWithOne)
{
    for (const char* systemVersion : {"6.1", "8.4"})
    {
        SCOPED_TRACE(systemVersion);
        MainDisplay display(systemVersion);
        ASSERT_TRUE(display.IsReady());
        display.Main().recreateSurface(Params(0, -1, -1));
        const ArdynRenderingSurface& surface = display.Surface();
        ASSERT_TRUE(surface.systemBuffersOfContext);
        EXPECT_FALSE(surface.screenHasDepth);
        gGL.BindFramebuffer(GL_FRAMEBUFFER, surface.systemFB);
        GLint depthBits = -1, stencilBits = -1;
        gGL.GetIntegerv(GL_DEPTH_BITS, &depthBits);
        gGL.GetIntegerv(GL_STENCIL_BITS, &stencilBits);
        EXPECT_EQ(0, depthBits);
        EXPECT_EQ(0, stencilBits);
        ActivateSurfaceBuffers(&display.Surface());
        GfxDevice& device = GetGfxDevice();

        // Sprites need no depth: drawn into the screen framebuffer and
        // presented from it (its present finishes the frame).
        DrawSpriteFrame(device, 64, 48);
        {
            GLCallRecorder recorder;
            display.Main().present();
            EXPECT_EQ(1, recorder.Count("glFinish")) << recorder.Text();
        }
        EXPECT_EQ(0u, surface.targetFB);
        EXPECT_FALSE(surface.screenNeedsDepth);
        EXPECT_EQ((std::vector<uint8_t>{0, 255, 0, 255}), display.ShownPixel(30, 20));

        // The first depth-tested frame is drawn without depth: not presented
        // (no present's finish, no screenshot), and the surface gets a target
        // with a depth buffer.
        DrawDepthTestedFrame(device, 64, 48);
        {
            GLCallRecorder recorder;
            display.Main().present();
            EXPECT_EQ(0, recorder.Count("glFinish")) << recorder.Text();
        }
        EXPECT_TRUE(surface.screenNeedsDepth);
        EXPECT_NE(0u, surface.targetFB);
        EXPECT_NE(0u, surface.depthRB);

        // From then on the depth test holds, shown on the whole screen.
        for (int frame = 0; frame < 2; ++frame)
        {
            SCOPED_TRACE(frame);
            ActivateSurfaceBuffers(&display.Surface());
            DrawDepthTestedFrame(device, 64, 48);
            display.Main().present();
            EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), display.ShownPixel(30, 20));
            EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), display.ShownPixel(63, 47));
        }
    }
}

TEST(RenderingSurface, ARebuiltSurfaceIsHandedToTheDeviceAtOnceAndLeavesNoOldFramebuffers)
{
    for (const char* systemVersion : {"6.1", "8.4"})
    {
        SCOPED_TRACE(systemVersion);
        MainDisplay display(systemVersion);
        ASSERT_TRUE(display.IsReady());
        display.Main().recreateSurface(Params(0, 32, 24));
        ActivateSurfaceBuffers(&display.Surface());
        const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
        display.FrameAndPresent(red);
        auto framebuffers = [&display]
        {
            if (display.API() == 3)
                return static_cast<GfxDeviceGLES30&>(GetRealGfxDevice()).GetFramebufferCount();
            return static_cast<GfxDeviceGLES20&>(GetRealGfxDevice()).GetFramebufferCount();
        };
        const size_t cached = framebuffers();

        // The size changes between frames and nothing activates the new
        // buffers: the device draws into them anyway, never into the
        // screen that present then covers.
        display.Main().recreateSurface(Params(0, -1, -1));
        display.Main().recreateSurface(Params(0, 16, 12));
        display.Main().recreateSurface(Params(0, 32, 24));
        const float blue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        display.FrameAndPresent(blue);
        EXPECT_EQ((std::vector<uint8_t>{0, 0, 255, 255}), display.ShownPixel(30, 20));
        EXPECT_EQ(cached, framebuffers());
    }
}

TEST(RenderingSurface, OnlyTheAllowedAPIsAreTried)
{
    GetPlayerSettings().targetGlesGraphics = 1;
    EXPECT_FALSE(IsGLESAPIAllowed(3));
    GetPlayerSettings().targetGlesGraphics = -1;
    EXPECT_TRUE(IsGLESAPIAllowed(3));
    EXPECT_TRUE(IsGLESAPIAllowed(2));
    EXPECT_FALSE(IsGLESAPIAllowed(1));
    EXPECT_FALSE(IsGLESAPIAllowed(4));
}

TEST(Displays, AnExternalScreenGetsAViewAndASurfaceOnlyWhenActivated)
{
    MainDisplay display("8.4");
    ASSERT_TRUE(display.IsReady());
    display.Main().recreateSurface(Params(0, -1, -1));
    EXPECT_EQ(1, GetDisplayCount());

    ShellScreen external(40, 30, 2);
    ShellScreen::Connect(&external);
    EXPECT_EQ(2, GetDisplayCount());
    ASSERT_TRUE(IsDisplayAvailable(&external));
    DisplayConnection* connection = DisplayManager::Instance().display(&external);
    EXPECT_EQ(nullptr, connection->view);
    EXPECT_EQ(nullptr, connection->surface.context);

    int width = 0, height = 0;
    GetDisplaySystemSize(&external, &width, &height);
    EXPECT_EQ(80, width);
    EXPECT_EQ(60, height);
    EXPECT_NE(nullptr, connection->view);
    EXPECT_NE(0u, connection->surface.systemFB);
    // The engine keeps drawing through the main display's context.
    EXPECT_EQ(display.Surface().context, GLContextEGL::GetCurrent());
    RenderSurfaceHandle color, depth;
    GetDisplayRenderingBuffers(&external, &color, nullptr);
    EXPECT_EQ(connection->surface.ardynColorBuffer, color);

    // Another display's resolution changes after its next present.
    SetDisplayRenderingResolution(&external, 40, 30);
    EXPECT_EQ(80u, connection->surface.targetW);
    connection->present();
    EXPECT_EQ(40u, connection->surface.targetW);
    EXPECT_EQ(30u, connection->surface.targetH);
    EXPECT_NE(0u, connection->surface.targetFB);

    // A camera drawing into the display, and one drawing into the screen.
    GetDisplayRenderingBuffers(&external, &color, &depth);
    Camera* onExternal = NewCamera();
    onExternal->AssignTargetSurfaces(0, 1, &color, depth, nullptr);
    Camera* onScreen = NewCamera();
    const RenderSurfaceHandle backColor = GetGfxDevice().GetBackBufferColorSurface();
    const RenderSurfaceHandle backDepth = GetGfxDevice().GetBackBufferDepthSurface();
    ASSERT_FALSE(backColor == color);

    ShellScreen::Disconnect(&external);
    EXPECT_EQ(1, GetDisplayCount());
    EXPECT_FALSE(IsDisplayAvailable(&external));
    EXPECT_EQ(display.Surface().context, GLContextEGL::GetCurrent());
    // The display's camera draws into the back buffer again.
    for (Camera* camera : {onExternal, onScreen})
    {
        EXPECT_EQ(backColor, camera->GetTargetColorSurface(0));
        EXPECT_EQ(backDepth, camera->GetTargetDepthSurface());
        DeleteObject(camera);
    }
}

TEST(Displays, AntiAliasingSamplesAreLimitedToFour)
{
    // No quality settings here: the default, limited.
    EXPECT_EQ(0, GetAntiAliasingSamples(0));
    EXPECT_EQ(4, GetAntiAliasingSamples(8));
    EXPECT_EQ(0, GetAntiAliasingSamples(-2));
}
