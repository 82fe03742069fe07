#include <gtest/gtest.h>

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>
#include <unistd.h>

#include "Platform/GL/GLContextEGL.h"
#include "Platform/GL/HostGfxDevice.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Tests/Support/XvfbServer.h"

namespace
{
// Each test on a display of its own.
class WindowedGL : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!XvfbServer::IsInstalled())
            GTEST_SKIP()
                << "Xvfb is not installed (tools/install-deps installs it); the windowed context is not tested";
        ASSERT_TRUE(m_Server.Start()) << "Xvfb did not start";
        m_Display = XOpenDisplay(m_Server.GetDisplay().c_str());
        ASSERT_NE(nullptr, m_Display);
    }
    void TearDown() override
    {
        if (m_Display != nullptr)
            XCloseDisplay(m_Display);
    }

    // Every seventh pixel of what the window shows, read from the X server.
    void ExpectWindowShows(Window window, int width, int height, unsigned long rgb)
    {
        XImage* image = XGetImage(m_Display, window, 0, 0, width, height, AllPlanes, ZPixmap);
        ASSERT_NE(nullptr, image);
        for (int y = 0; y < height; y += 7)
            for (int x = 0; x < width; x += 7)
                EXPECT_EQ(rgb, XGetPixel(image, x, y) & 0xFFFFFF) << x << "," << y;
        XDestroyImage(image);
    }

    // The window mapped, once the X server has it.
    Window Shown(Window window)
    {
        XMapWindow(m_Display, window);
        XSync(m_Display, False);
        return window;
    }

    // An ES context of the API through GLX on the window, and the device on
    // it.
    static ::testing::AssertionResult StartDevice(GLContextEGL& context, int api, Display* display, Window window)
    {
        GetGpuCaps() = GpuCaps();
        if (!context.CreateForX11Window(api, display, window))
            return ::testing::AssertionFailure() << "no context on the window";
        InstallGLHost(context);
        if (!CreateGfxDevice())
            return ::testing::AssertionFailure() << "no device";
        return ::testing::AssertionSuccess();
    }

    // A frame that only clears to the colour.
    static void ClearFrame(const float color[4])
    {
        GfxDevice& device = GetGfxDevice();
        device.BeginFrame();
        device.Clear(kGfxClearAll, color, 1.0f, 0);
        device.EndFrame();
    }

    static void DestroyDevice()
    {
        GfxDevice* created = &GetGfxDevice();
        SetGfxDevice(nullptr);
        ARDYN_DELETE(created, kMemGfxDevice);
    }

    XvfbServer m_Server;
    Display* m_Display = nullptr;
};
} // namespace

TEST_F(WindowedGL, WindowIsClearedThroughTheDevicePresentedAndReadBack)
{
    Display* display = m_Display;
    const int width = 48, height = 32;
    const Window window =
        Shown(XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, width, height, 0, 0, 0));

    // Either API: an ES context through GLX on the window, which presents
    // through shared memory.
    for (int api : {3, 2})
    {
        SCOPED_TRACE(api);
        GLContextEGL context;
        ASSERT_TRUE(StartDevice(context, api, display, window));
        EXPECT_TRUE(context.IsGLX());
        EXPECT_FALSE(context.IsHeadless());
        EXPECT_EQ(api, context.GetRequestedAPI());
        EXPECT_EQ(0u, context.GetSystemFramebuffer());
        EXPECT_EQ(width, context.GetWidth());
        EXPECT_EQ(height, context.GetHeight());
        GfxDevice& device = GetGfxDevice();

        const float color[4] = {0.0f, api == 3 ? 1.0f : 0.0f, 1.0f, 1.0f};
        ClearFrame(color);
        device.PresentFrame();
        gGL.Finish();
        XSync(display, False);

        ExpectWindowShows(window, width, height, api == 3 ? 0x00FFFFul : 0x0000FFul);
        DestroyDevice();
    }
    XDestroyWindow(display, window);
}

// The window the player makes: opaque (a visual of depth 24), drawn through a
// buffer that keeps a fourth byte, which llvmpipe stores as BGRA. The device
// reads it in that order as it is, an RGBA read says what the window shows
// (alpha 255, whatever blending left in the fourth byte), and the X server
// shows the colour.
TEST_F(WindowedGL, AWindowWhoseBufferKeepsAlphaReadsAsStoredAndShowsOpaque)
{
    Display* display = m_Display;
    const int attributes[] = {GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, GLX_ALPHA_SIZE, 8,
                              GLX_DOUBLEBUFFER, True, GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), attributes, &count);
    XVisualInfo* visual = nullptr;
    for (int i = 0; i < count && visual == nullptr; ++i)
    {
        visual = glXGetVisualFromFBConfig(display, configs[i]);
        if (visual != nullptr && visual->depth != 24)
        {
            XFree(visual);
            visual = nullptr;
        }
    }
    if (configs != nullptr)
        XFree(configs);
    ASSERT_NE(nullptr, visual) << "no opaque visual with an alpha buffer";
    const int width = 40, height = 24;
    XSetWindowAttributes set = {};
    set.colormap = XCreateColormap(display, DefaultRootWindow(display), visual->visual, AllocNone);
    const Window window = Shown(XCreateWindow(display, DefaultRootWindow(display), 0, 0, width, height, 0,
                                              visual->depth, InputOutput, visual->visual,
                                              CWColormap | CWBorderPixel, &set));
    XFree(visual);

    for (int api : {3, 2})
    {
        SCOPED_TRACE(api);
        GLContextEGL context;
        ASSERT_TRUE(StartDevice(context, api, display, window));
        GfxDevice& device = GetGfxDevice();

        // An alpha of 0 in the buffer: the window still shows the colour.
        const float color[4] = {0.2f, 0.4f, 0.6f, 0.0f};
        ClearFrame(color);

        EXPECT_TRUE(device.ReadsPixelsAsBGRA());
        std::vector<uint8_t> bgra(size_t(width) * height * 4, 1), rgba(bgra.size(), 1);
        ASSERT_TRUE(device.ReadPixelsBGRA(0, 0, width, height, bgra.data()));
        ASSERT_TRUE(device.ReadPixelsRGBA(0, 0, width, height, rgba.data()));
        for (size_t i = 0; i < bgra.size(); i += 4 * 37)
        {
            EXPECT_EQ((std::vector<int>{153, 102, 51, 0}),
                      (std::vector<int>{bgra[i], bgra[i + 1], bgra[i + 2], bgra[i + 3]}));
            EXPECT_EQ((std::vector<int>{51, 102, 153, 255}),
                      (std::vector<int>{rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]}));
        }
        // So does a read into an image, RGBA and ARGB (formats 4 and 5).
        for (int format : {4, 5})
        {
            std::vector<uint8_t> pixels(size_t(width) * height * 4, 1);
            ImageReference image;
            image.width = width;
            image.height = height;
            image.rowBytes = width * 4;
            image.format = format;
            image.data = pixels.data();
            ASSERT_TRUE(device.ReadbackToImage(image, 0, 0, width, height, 0, 0)) << format;
            const size_t alpha = format == 4 ? 3 : 0, red = format == 4 ? 0 : 1;
            EXPECT_EQ(255, pixels[alpha]) << format;
            EXPECT_EQ(255, pixels[pixels.size() - 4 + alpha]) << format;
            EXPECT_EQ(51, pixels[red]) << format;
        }

        device.PresentFrame();
        gGL.Finish();
        XSync(display, False);
        ExpectWindowShows(window, width, height, 0x336699ul);
        DestroyDevice();
    }
    XDestroyWindow(display, window);
}
