// The player in a real SDL window on a private X server: a mouse click sent
// through SDL's event queue reaches the engine as touch 0, and closing the
// window ends the run through a clean shutdown.

#include "Classes/Ardyn/DisplayManager.h"
#include "Classes/ArdynAppController.h"
#include "Classes/Input/TouchTable.h"
#include "Classes/ProgramEntry.h"
#include "Platform/Shell/ShellApplication.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Player/ScreenManager.h"
#include "Tests/Support/XvfbServer.h"
#include "Tests/Support/FreshProcess.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace
{
class WindowedController : public ArdynAppController
{
public:
    bool terminated = false;
    bool applicationDidFinishLaunching(ShellApplication& application) override
    {
        const bool launched = ArdynAppController::applicationDidFinishLaunching(application);
        // An earlier run in this process left the engine paused at shutdown.
        SetPlayerPause(kPlayerRunning);
        return launched;
    }
    void applicationWillTerminate(ShellApplication& application) override
    {
        ArdynAppController::applicationWillTerminate(application);
        terminated = true;
    }
};

void PushMouseButton(uint32_t type, uint32_t windowID, int x, int y)
{
    SDL_Event event = {};
    event.type = type;
    event.button.windowID = windowID;
    event.button.which = 0;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}
} // namespace

TEST(WindowedPlayerTest, AMouseClickInTheWindowIsTouchZeroAndClosingTheWindowEndsTheRun)
{
    if (!XvfbServer::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs it): no windowed test";
    // The player runs here, engine and managed runtime, which start once
    // for a process.
    if (RunsAloneInAChildProcess())
        return;
    XvfbServer server;
    ASSERT_TRUE(server.Start()) << "Xvfb did not start";

    const char* argv[] = {"ardyn-player", "-datafolder", ARDYN_DATA_FOLDER};
    InitializeEngineAndCommandLine(3, const_cast<char**>(argv));
    // As in a fresh process, whatever ran before in this one.
    GetHostFlags() = ArdynHostFlags();
    ShellOptions options;
    options.headless = false;
    options.windowWidth = 400;
    options.windowHeight = 300;
    options.frameLimit = 300; // a bound in case the close never arrives
    ShellApplication application(options);
    ASSERT_FALSE(application.IsHeadless()) << "SDL found no display at " << server.GetDisplay();

    WindowedController controller;
    // Watches every refresh after the controller's frames and drives the test.
    std::vector<Touch> seen;
    int step = 0;
    ShellDisplayLink watcher(
        [&]
        {
            if (!GetHostFlags().engineStarted)
                return;
            const uint32_t window = application.GetMainWindow().GetWindowID();
            Touch touch;
            const bool visible = GetTouchCount() == 1 && GetTouch(0, touch);
            if (step == 0)
            {
                PushMouseButton(SDL_MOUSEBUTTONDOWN, window, 100, 75);
                step = 1;
            }
            else if (step == 1 && visible)
            {
                seen.push_back(touch);
                PushMouseButton(SDL_MOUSEBUTTONUP, window, 100, 75);
                step = 2;
            }
            else if (step == 2 && visible && touch.phase == kTouchEnded)
            {
                seen.push_back(touch);
                SDL_Event quit = {};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
                step = 3;
            }
        });
    application.GetRunLoop().PerformSoon([&] { watcher.AddToRunLoop(application.GetRunLoop()); });

    EXPECT_EQ(0, application.Run(controller));
    EXPECT_TRUE(controller.terminated);
    EXPECT_FALSE(IsEngineGraphicsInitialized());
    EXPECT_TRUE(application.GetMainWindow().IsVisible());
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ(0, seen[0].fingerId);
    EXPECT_EQ(kTouchBegan, seen[0].phase);
    EXPECT_EQ(1, seen[0].tapCount);
    // (100, 75) of a 400 x 300 window, in screen pixels from the lower left.
    const float scale = application.GetMainWindow().GetRootView().GetContentScale();
    EXPECT_FLOAT_EQ(100.0f * scale, seen[0].position[0]);
    EXPECT_FLOAT_EQ(225.0f * scale, seen[0].position[1]);
    EXPECT_EQ(kTouchEnded, seen[1].phase);
}

TEST(WindowedPlayerTest, ResizingTheWindowResizesTheViewAndTheScreenReportsItNextFrame)
{
    if (!XvfbServer::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs it): no windowed test";
    // The player runs here, engine and managed runtime, which start once
    // for a process.
    if (RunsAloneInAChildProcess())
        return;
    XvfbServer server;
    ASSERT_TRUE(server.Start()) << "Xvfb did not start";

    const char* argv[] = {"ardyn-player", "-datafolder", ARDYN_DATA_FOLDER};
    InitializeEngineAndCommandLine(3, const_cast<char**>(argv));
    GetHostFlags() = ArdynHostFlags();
    ShellOptions options;
    options.headless = false;
    options.windowWidth = 400;
    options.windowHeight = 300;
    options.frameLimit = 300;
    ShellApplication application(options);
    ASSERT_FALSE(application.IsHeadless());

    WindowedController controller;
    std::vector<std::pair<int, int>> sizes;
    // The main display's screen size, as its surface was last built.
    std::vector<std::pair<unsigned, unsigned>> surfaces;
    int step = 0;
    ShellDisplayLink watcher(
        [&]
        {
            if (!GetHostFlags().engineStarted)
                return;
            const std::pair<int, int> size{GetScreenManager().GetWidth(), GetScreenManager().GetHeight()};
            const ArdynRenderingSurface& surface = DisplayManager::Instance().mainDisplay()->surface;
            const std::pair<unsigned, unsigned> built{surface.systemW, surface.systemH};
            if (step == 0)
            {
                sizes.push_back(size);
                surfaces.push_back(built);
                // The content asks for landscape left, which is forced on a
                // window made portrait: the view follows the window freely
                // under automatic rotation.
                GetScreenManager().RequestOrientation(ScreenManager::kAutoRotation);
                SDL_SetWindowSize(application.GetMainWindow().GetSDLWindow(), 300, 500);
                step = 1;
            }
            else if (step == 1 && size != sizes.back())
            {
                sizes.push_back(size);
                step = 2;
            }
            // The next repaint rebuilds the surface for the new size.
            if (step == 2 && built != surfaces.back())
            {
                surfaces.push_back(built);
                SDL_Event quit = {};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
                step = 3;
            }
        });
    application.GetRunLoop().PerformSoon([&] { watcher.AddToRunLoop(application.GetRunLoop()); });

    EXPECT_EQ(0, application.Run(controller));
    ASSERT_EQ(2u, sizes.size()) << "the window never reported its new size";
    const float scale = application.GetMainWindow().GetRootView().GetContentScale();
    EXPECT_EQ(int(400 * scale), sizes[0].first);
    EXPECT_EQ(int(300 * scale), sizes[0].second);
    EXPECT_EQ(int(300 * scale), sizes[1].first);
    EXPECT_EQ(int(500 * scale), sizes[1].second);
    EXPECT_FLOAT_EQ(300.0f, application.GetMainWindow().GetRootView().GetBoundsWidth());
    // The surface was rebuilt for the new size.
    ASSERT_EQ(2u, surfaces.size());
    EXPECT_EQ(unsigned(400 * scale), surfaces[0].first);
    EXPECT_EQ(unsigned(300 * scale), surfaces[1].first);
    EXPECT_EQ(unsigned(500 * scale), surfaces[1].second);
}
