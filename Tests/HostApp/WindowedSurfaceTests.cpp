// The main display in a real SDL window on a private X server: its context
// is made on the window, and what is presented (a cleared engine buffer, or
// the launch image) is what the X server shows.

#include <png.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "Classes/Ardyn/DisplayManager.h"
#include "Classes/Ardyn/GlesHelper.h"
#include "Classes/ProgramEntry.h"
#include "Classes/UI/SplashScreen.h"
#include "Platform/GL/GLContextEGL.h"
#include "Platform/Shell/ShellApplication.h"
#include "Platform/Shell/ShellScreen.h"
#include "Runtime/Core/Files/ApplicationPaths.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Tests/GfxDevice/DrawState.h"
#include "Tests/GfxDevice/GLCallRecorder.h"
#include "Tests/Support/XvfbServer.h"

// Last: the X11 headers define names that clash with the others.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
// The colour of a pixel of the window as the X server shows it (0xRRGGBB).
unsigned long ShownColor(ShellWindow& window, int x, int y)
{
    void* display = nullptr;
    unsigned long xwindow = 0;
    if (!window.GetX11Handles(display, xwindow))
        return 0xDEAD;
    XSync(static_cast<Display*>(display), False);
    XImage* image = XGetImage(static_cast<Display*>(display), xwindow, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return 0xDEAD;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

// An SDL application with its main window shown and the display manager
// over it.
class WindowedDisplay
{
public:
    bool Start(int width, int height)
    {
        if (!m_Server.Start())
            return false;
        SetOSVersionFlags("8.4");
        GetGpuCaps() = GpuCaps();
        ShellOptions options;
        options.headless = false;
        options.windowWidth = width;
        options.windowHeight = height;
        m_Application.reset(new ShellApplication(options));
        if (m_Application->IsHeadless())
            return false;
        m_Window = &m_Application->GetMainWindow();
        m_Window->MakeKeyAndVisible();
        for (int i = 0; i < 20; ++i)
        {
            SDL_PumpEvents();
            SDL_Delay(10);
        }
        ShellScreen::Main().SetBounds(m_Window->GetRootView().GetBoundsWidth(),
                                      m_Window->GetRootView().GetBoundsHeight(),
                                      m_Window->GetRootView().GetContentScale());
        DisplayManager::Destroy();
        DisplayManager::Initialize();
        m_Main = DisplayManager::Instance().mainDisplay();
        m_Main->adoptWindow(m_Window);
        m_Main->createView(true, true);
        return true;
    }
    bool CreateDevice()
    {
        m_Main->createContext(nullptr);
        if (m_Main->surface.context == nullptr)
            return false;
        m_Main->surface.context->MakeCurrent();
        m_Device = CreateGfxDeviceGLES30();
        SetGfxDevice(m_Device);
        SetGLESExtensionFlagsForAPI(3);
        return true;
    }
    ~WindowedDisplay()
    {
        HideSplashScreen();
        DisplayManager::Destroy();
        SetGfxDevice(nullptr);
        if (m_Device != nullptr)
            ARDYN_DELETE(m_Device, kMemGfxDevice);
        m_Application.reset();
    }

    XvfbServer m_Server;
    std::unique_ptr<ShellApplication> m_Application;
    ShellWindow* m_Window = nullptr;
    DisplayConnection* m_Main = nullptr;
    GfxDevice* m_Device = nullptr;
};
} // namespace

TEST(WindowedDisplay, TheMainContextIsOnTheWindowAndAPresentedFrameIsShownThere)
{
    if (!XvfbServer::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs it): no windowed test";
    WindowedDisplay display;
    ASSERT_TRUE(display.Start(64, 48)) << "no SDL window on Xvfb";
    ASSERT_TRUE(display.CreateDevice());
    EXPECT_FALSE(display.m_Main->surface.context->IsHeadless());

    // Half the window's size: the target is scaled up over the whole window.
    RenderingSurfaceParams params;
    params.renderW = 32;
    params.renderH = 24;
    display.m_Main->recreateSurface(params);
    ActivateSurfaceBuffers(&display.m_Main->surface);
    // A frame as the player runs it: the device clears its back buffer,
    // which is the surface's target.
    const float magenta[4] = {1.0f, 0.0f, 1.0f, 1.0f};
    GfxDevice& device = GetGfxDevice();
    device.BeginFrame();
    device.SetViewport(0, 0, 32, 24);
    device.Clear(kGfxClearAll, magenta, 1.0f, 0);
    device.EndFrame();
    display.m_Main->present();
    gGL.Finish();
    EXPECT_EQ(0xFF00FFul, ShownColor(*display.m_Window, 2, 2));
    EXPECT_EQ(0xFF00FFul, ShownColor(*display.m_Window, 60, 45));
}

TEST(WindowedDisplay, AtTheWindowsOwnSizeTheEngineDrawsIntoTheWindowAndPresentsWithoutACopy)
{
    if (!XvfbServer::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs it): no windowed test";
    WindowedDisplay display;
    ASSERT_TRUE(display.Start(64, 48)) << "no SDL window on Xvfb";
    ASSERT_TRUE(display.CreateDevice());
    EXPECT_TRUE(display.m_Main->surface.context->IsGLX());
    display.m_Main->recreateSurface(RenderingSurfaceParams());
    const ArdynRenderingSurface& surface = display.m_Main->surface;
    EXPECT_TRUE(surface.drawsIntoWindow);
    // The window's back buffer and depth buffer: nothing made for them.
    EXPECT_EQ(0u, surface.systemFB);
    EXPECT_EQ(0u, surface.systemColorRB);
    EXPECT_EQ(0u, surface.depthRB);
    EXPECT_EQ(0u, surface.targetFB);
    ActivateSurfaceBuffers(&display.m_Main->surface);
    GLint bound = -1;
    gGL.GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(0, bound);

    // Two frames of different colours, each shown whole by the swap alone.
    const float colors[2][4] = {{0.0f, 1.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 0.0f, 1.0f}};
    const unsigned long shown[2] = {0x00FF00ul, 0xFFFF00ul};
    GfxDevice& device = GetGfxDevice();
    for (int frame = 0; frame < 2; ++frame)
    {
        SCOPED_TRACE(frame);
        GLCallRecorder recorder;
        device.BeginFrame();
        device.SetViewport(0, 0, 64, 48);
        device.Clear(kGfxClearAll, colors[frame], 1.0f, 0);
        device.EndFrame();
        display.m_Main->present();
        EXPECT_EQ(0, recorder.Count("glBlitFramebuffer")) << recorder.Text();
        EXPECT_EQ(0, recorder.Count("glDrawArrays")) << recorder.Text();
        gGL.Finish();
        EXPECT_EQ(shown[frame], ShownColor(*display.m_Window, 1, 1));
        EXPECT_EQ(shown[frame], ShownColor(*display.m_Window, 63, 47));
    }
    // A lower rendering size draws into a target again, scaled up over the
    // window.
    RenderingSurfaceParams half;
    half.renderW = 32;
    half.renderH = 24;
    display.m_Main->recreateSurface(half);
    EXPECT_NE(0u, surface.targetFB);
    EXPECT_EQ(0u, surface.systemFB);
}

TEST(WindowedDisplay, TheWindowHasNoDepthBufferUntilAFrameTestsDepthThenFramesGoThroughATargetWithOne)
{
    if (!XvfbServer::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs it): no windowed test";
    WindowedDisplay display;
    ASSERT_TRUE(display.Start(64, 48)) << "no SDL window on Xvfb";
    ASSERT_TRUE(display.CreateDevice());
    display.m_Main->recreateSurface(RenderingSurfaceParams());
    const ArdynRenderingSurface& surface = display.m_Main->surface;
    ASSERT_TRUE(surface.drawsIntoWindow);
    EXPECT_FALSE(surface.screenHasDepth);
    GLint depthBits = -1;
    gGL.GetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_EQ(0, depthBits);
    ActivateSurfaceBuffers(&display.m_Main->surface);
    GfxDevice& device = GetGfxDevice();

    // Sprites drawn in order, with no depth test and no depth writes: shown
    // straight from the window's buffer.
    DrawSpriteFrame(device, 64, 48);
    display.m_Main->present();
    gGL.Finish();
    EXPECT_EQ(0u, surface.targetFB);
    EXPECT_FALSE(surface.screenNeedsDepth);
    EXPECT_EQ(0x00FF00ul, ShownColor(*display.m_Window, 30, 20));

    // The first depth-tested frame is drawn without depth: not shown, and
    // the surface gets a target with a depth buffer.
    DrawDepthTestedFrame(device, 64, 48);
    display.m_Main->present();
    gGL.Finish();
    EXPECT_TRUE(surface.screenNeedsDepth);
    EXPECT_NE(0u, surface.targetFB);
    EXPECT_NE(0u, surface.depthRB);
    EXPECT_EQ(0x00FF00ul, ShownColor(*display.m_Window, 30, 20)) << "the wrongly drawn frame is not shown";

    // From then on the depth test holds: the far quad stays behind the near one.
    for (int frame = 0; frame < 2; ++frame)
    {
        SCOPED_TRACE(frame);
        ActivateSurfaceBuffers(&display.m_Main->surface);
        DrawDepthTestedFrame(device, 64, 48);
        display.m_Main->present();
        gGL.Finish();
        EXPECT_EQ(0xFF0000ul, ShownColor(*display.m_Window, 30, 20));
        EXPECT_EQ(0xFF0000ul, ShownColor(*display.m_Window, 63, 47));
    }
}

TEST(WindowedDisplay, TheLaunchImageIsShownInTheWindowUntilTheFirstFrame)
{
    if (!XvfbServer::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs it): no windowed test";
    // A bundle with the launch image this device looks for.
    const std::filesystem::path bundle =
        std::filesystem::temp_directory_path() / ("ardyn-launch-" + std::to_string(getpid()));
    std::filesystem::create_directories(bundle);
    std::vector<uint8_t> orange(8 * 8 * 4);
    for (size_t i = 0; i < orange.size(); i += 4)
    {
        orange[i] = 255;
        orange[i + 1] = 128;
        orange[i + 2] = 0;
        orange[i + 3] = 255;
    }
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = image.height = 8;
    image.format = PNG_FORMAT_RGBA;
    ASSERT_TRUE(png_image_write_to_file(&image, (bundle / "LaunchImage-700.png").c_str(), 0, orange.data(), 0,
                                        nullptr));
    SetApplicationFoldersOverride(bundle.string(), "", "");

    {
        WindowedDisplay display;
        ASSERT_TRUE(display.Start(64, 48)) << "no SDL window on Xvfb";
        ShowSplashScreen(display.m_Window);
        ASSERT_NE(nullptr, SplashScreen::Instance());
        EXPECT_TRUE(SplashScreen::Instance()->HasImage()) << SplashScreen::Instance()->GetImagePath();
        EXPECT_EQ(0xFF8000ul, ShownColor(*display.m_Window, 30, 20));
        HideSplashScreen();
        EXPECT_EQ(nullptr, SplashScreen::Instance());
    }
    ClearApplicationFoldersOverride();
    std::filesystem::remove_all(bundle);
}
