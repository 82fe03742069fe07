/*
 * Runs the shell application from launch to end and compares the exact sequence of calls its
 * delegate receives. The delegate writes lifecycle calls, input and display-link ticks into one
 * list, so a single comparison checks their order as well as their presence. Scripts are loaded
 * before Run, which returns the exit status once a frame limit, a quit, a signal or Exit ends the
 * loop. The last test stands apart and checks only the key code mapping.
 */
#include "Platform/Shell/DisplayLink.h"
#include "Platform/Shell/ShellApplication.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Starts a display link from the run loop after the first activation, as
// the engine's controller does, and writes down every call it gets.
class RecordingDelegate : public ShellApplicationDelegate, public ShellTouchResponder
{
public:
    // One entry per call, in order of arrival, shared by the lifecycle, key, mouse, touch and tick
    // callbacks.
    std::vector<std::string> calls;
    // Created at the first activation. Each test declares the application before the delegate, so
    // the link is destroyed while the run loop it was added to still exists.
    std::unique_ptr<ShellDisplayLink> link;
    // Runs in the tick of that number (1 = the first).
    std::function<void(ShellApplication&, uint64_t)> onTick;

    bool applicationDidFinishLaunching(ShellApplication& app) override
    {
        calls.push_back("launch");
        // Must be set at launch: a script can send a touch in frame 0, before the first tick.
        app.GetMainWindow().GetRootView().SetResponder(this);
        return true;
    }
    void applicationDidBecomeActive(ShellApplication& app) override
    {
        calls.push_back("active");
        // Activation comes again after a resign. Without this check a second link would replace
        // the first, and the tick numbers would not run on.
        if (link == nullptr)
        {
            link.reset(new ShellDisplayLink(
                [this, &app]
                {
                    // The count already includes the current tick, so the first entry is "tick 1".
                    calls.push_back("tick " + std::to_string(link->GetTickCount()));
                    if (onTick)
                        onTick(app, link->GetTickCount());
                }));
            app.GetRunLoop().PerformSoon([this, &app] { link->AddToRunLoop(app.GetRunLoop()); });
        }
    }
    void applicationWillResignActive(ShellApplication&) override { calls.push_back("resign"); }
    void applicationDidEnterBackground(ShellApplication&) override { calls.push_back("background"); }
    void applicationWillEnterForeground(ShellApplication&) override { calls.push_back("foreground"); }
    void applicationDidReceiveMemoryWarning(ShellApplication&) override { calls.push_back("memory"); }
    void applicationWillTerminate(ShellApplication&) override { calls.push_back("terminate"); }
    void applicationKeyChanged(ShellApplication&, int code, bool down) override
    {
        calls.push_back(std::string(down ? "keydown " : "keyup ") + std::to_string(code));
    }
    void applicationMouseMoved(ShellApplication&, ShellPoint position) override
    {
        // The conversion to int cuts the fraction off, so expected positions are whole numbers.
        calls.push_back("mouse " + std::to_string(int(position.x)) + "," + std::to_string(int(position.y)));
    }

    void touchesBegan(const ShellTouchSet& t, const ShellTouchSet&) override { Touch("began", *t[0]); }
    void touchesMoved(const ShellTouchSet& t, const ShellTouchSet&) override { Touch("moved", *t[0]); }
    void touchesEnded(const ShellTouchSet& t, const ShellTouchSet&) override { Touch("ended", *t[0]); }
    void touchesCancelled(const ShellTouchSet& t, const ShellTouchSet&) override { Touch("cancelled", *t[0]); }

private:
    // Takes one touch: the callers pass the first of the changed touches and leave out the set of
    // all touches.
    void Touch(const char* kind, const ShellTouch& touch)
    {
        calls.push_back(std::string(kind) + " " + std::to_string(int(touch.location.x)) + "," +
                        std::to_string(int(touch.location.y)));
    }
};

// With frames at 0 there is no frame limit, so the script or the delegate must end the run.
ShellOptions Headless(uint64_t frames)
{
    ShellOptions options;
    options.headless = true;
    options.frameLimit = frames;
    return options;
}

// Expected lists are written as (Calls{...}) with outer parentheses, because the preprocessor
// would otherwise split the macro's arguments at the commas inside the braces.
typedef std::vector<std::string> Calls;
} // namespace

TEST(ShellApplicationTest, AHeadlessRunLaunchesActivatesTicksAndTerminatesAtTheFrameLimit)
{
    ShellApplication app(Headless(3));
    RecordingDelegate delegate;
    EXPECT_EQ(0, app.Run(delegate));
    EXPECT_EQ((Calls{"launch", "active", "tick 1", "tick 2", "tick 3", "terminate"}), delegate.calls);
    EXPECT_TRUE(app.IsHeadless());
    // The shared pointer is cleared by the end of the run, although the application object still
    // exists here.
    EXPECT_EQ(nullptr, ShellApplication::Shared());
}

// Script frames count from 0 and ticks from 1, so lines for frame 0 arrive before tick 1. The
// second resign adds no call, as the application is already inactive. In frame 3, background first
// resigns the active application, and foreground activates it again. The quit in frame 4
// terminates before a fifth tick.
TEST(ShellApplicationTest, ScriptedEventsArriveBeforeTheTickOfTheirFrame)
{
    ShellApplication app(Headless(0));
    RecordingDelegate delegate;
    app.GetScriptedInput().LoadText("0 down 0 10 20\n"
                                    "1 move 0 30 40\n"
                                    "1 up 0 30 40\n"
                                    "2 resign\n"
                                    "2 resign\n"
                                    "2 memorywarning\n"
                                    "3 activate\n"
                                    "3 background\n"
                                    "3 foreground\n"
                                    "4 quit\n");
    EXPECT_EQ(0, app.Run(delegate));
    EXPECT_EQ((Calls{"launch", "active", "began 10,20", "tick 1", "moved 30,40", "ended 30,40", "tick 2", "resign",
                     "memory", "tick 3", "active", "resign", "background", "foreground", "active", "tick 4",
                     "terminate"}),
              delegate.calls);
}

// The signal is raised inside tick 2. That tick completes, no third one follows, and the run
// terminates with status 0 long before its limit of 100 frames. The second pass shows that a later
// application handles its signal too.
TEST(ShellApplicationTest, AQuitSignalEndsTheRunAfterTheFrameThroughTermination)
{
    for (int signal : {SIGINT, SIGTERM})
    {
        ShellApplication app(Headless(100));
        RecordingDelegate delegate;
        delegate.onTick = [signal](ShellApplication&, uint64_t tick)
        {
            if (tick == 2)
                std::raise(signal);
        };
        EXPECT_EQ(0, app.Run(delegate)) << signal;
        EXPECT_EQ((Calls{"launch", "active", "tick 1", "tick 2", "terminate"}), delegate.calls) << signal;
    }
    // The handlers are given back when the run ends.
    struct sigaction now = {};
    // With a null new action, sigaction only reads the current handler.
    sigaction(SIGINT, nullptr, &now);
    EXPECT_TRUE(now.sa_handler == SIG_DFL);
}

// Unlike a quit, Exit leaves "terminate" out of the calls. Run returns the status given to it,
// here 0 and then 3.
TEST(ShellApplicationTest, ExitEndsTheRunWithItsStatusWithoutTermination)
{
    ShellApplication app(Headless(100));
    RecordingDelegate delegate;
    delegate.onTick = [](ShellApplication& application, uint64_t tick)
    {
        if (tick == 2)
            application.Exit(0);
    };
    EXPECT_EQ(0, app.Run(delegate));
    EXPECT_EQ((Calls{"launch", "active", "tick 1", "tick 2"}), delegate.calls);

    ShellApplication failing(Headless(100));
    RecordingDelegate second;
    second.onTick = [](ShellApplication& application, uint64_t) { application.Exit(3); };
    EXPECT_EQ(3, failing.Run(second));
}

// Lines for frame 1 land between tick 1 and tick 2, in line order. The key codes in a script reach
// the delegate unchanged.
TEST(ShellApplicationTest, ScriptedKeyAndMouseLinesReachTheDelegateBeforeTheirTick)
{
    ShellApplication app(Headless(3));
    RecordingDelegate delegate;
    app.GetScriptedInput().LoadText("1 keydown 273\n"
                                    "1 mousemove 40 30\n"
                                    "2 keydown 97\n"
                                    "2 keyup 273\n");
    EXPECT_EQ(0, app.Run(delegate));
    EXPECT_EQ((Calls{"launch", "active", "tick 1", "keydown 273", "mouse 40,30", "tick 2", "keydown 97", "keyup 273",
                     "tick 3", "terminate"}),
              delegate.calls);
}

TEST(ShellApplicationTest, WindowKeysMapToTheEngineKeyCodes)
{
    struct Case
    {
        int sdl;
        int engine;
    } cases[] = {
        {SDLK_UP, 273}, {SDLK_DOWN, 274}, {SDLK_RIGHT, 275}, {SDLK_LEFT, 276}, {SDLK_w, 119}, {SDLK_a, 97},
        {SDLK_d, 100},  {'W', 119},       {SDLK_SPACE, 32},  {SDLK_RETURN, 13}, {SDLK_LSHIFT, 304},
        {SDLK_KP_0, 256}, {SDLK_KP_9, 265}, {SDLK_F1, 282}, {SDLK_F15, 296}, {SDLK_MUTE, 0},
    };
    // 'W' and SDLK_w both give 119, so letter case makes no difference. A key with no engine code,
    // such as SDLK_MUTE, gives 0.
    for (const Case& c : cases)
        EXPECT_EQ(c.engine, ShellKeyCodeFromSDL(c.sdl)) << c.sdl;
}
