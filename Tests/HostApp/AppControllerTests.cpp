// The application controller over the real engine, started from the built
// data folder in a headless application with scripted life-cycle events.
// Each run starts the engine and shuts it down again, as one process would.

#include "Classes/ArdynAppController.h"
#include "Classes/ProgramEntry.h"
#include "Platform/Shell/ShellApplication.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Writes down the engine's pause state and the controller's pause flag
// after every life-cycle call.
class RecordingController : public ArdynAppController
{
public:
    std::vector<std::string> record;

    bool applicationDidFinishLaunching(ShellApplication& application) override
    {
        const bool launched = ArdynAppController::applicationDidFinishLaunching(application);
        // A fresh process starts running; the previous run's shutdown left
        // the state at 2.
        SetPlayerPause(kPlayerRunning);
        return launched;
    }
    void applicationDidBecomeActive(ShellApplication& application) override
    {
        ArdynAppController::applicationDidBecomeActive(application);
        Note("active");
    }
    void applicationWillResignActive(ShellApplication& application) override
    {
        ArdynAppController::applicationWillResignActive(application);
        Note("resign");
    }
    void applicationWillTerminate(ShellApplication& application) override
    {
        ArdynAppController::applicationWillTerminate(application);
        record.push_back(std::string("terminate") + (AreEngineGlobalsInitialized() ? " engine up" : " engine down"));
    }

private:
    void Note(const char* what)
    {
        record.push_back(std::string(what) + (GetHostFlags().engineStarted ? " started" : " not started") +
                         " pause " + std::to_string(GetPlayerPause()) +
                         (GetHostFlags().applicationPaused ? " flagged" : ""));
    }
};

struct PlayerRun
{
    int status;
    std::vector<std::string> record;
    // Player-loop frames of the run.
    uint32_t frames;
    int frameInterval;
};

// Runs the player headless on the built data folder with the scripted input.
PlayerRun RunPlayer(const std::string& script, uint64_t frameLimit = 0,
              const std::function<void(RecordingController&)>& onStart = nullptr)
{
    const char* argv[] = {"ardyn-player", "-batchmode", "-datafolder", ARDYN_DATA_FOLDER};
    InitializeEngineAndCommandLine(4, const_cast<char**>(argv));
    GetHostFlags() = ArdynHostFlags();
    ShellOptions options;
    options.frameLimit = frameLimit;
    ShellApplication application(options);
    application.GetScriptedInput().LoadText(script);
    RecordingController controller;
    const uint32_t framesBefore = GetPlayerFrameCounter();
    if (onStart)
        application.GetRunLoop().PerformSoon([&] { application.GetRunLoop().PerformSoon([&] { onStart(controller); }); });
    PlayerRun run;
    run.status = application.Run(controller);
    run.record = controller.record;
    run.frames = GetPlayerFrameCounter() - framesBefore;
    run.frameInterval = controller.ardynDisplayLink() != nullptr ? controller.ardynDisplayLink()->GetFrameInterval() : 0;
    return run;
}

typedef std::vector<std::string> Record;
} // namespace

TEST(AppControllerTest, LifeCycleEventsPauseAndResumeTheEngineOnlyOnceStarted)
{
    struct Case
    {
        const char* what;
        const char* script;
        Record expected;
        uint32_t frames;
    } cases[] = {
        {"resign and activate while running", "2 resign\n4 activate\n6 quit\n",
         {"active not started pause 0", "resign started pause 2 flagged", "active started pause 0",
          "terminate engine down"},
         // The first frame, ticks 1 and 2, then ticks 5 and 6 (3 and 4 are paused).
         5},
        {"resign before the engine started", "0 resign\n0 activate\n2 quit\n",
         {"active not started pause 0", "resign not started pause 0 flagged", "active not started pause 0",
          "terminate engine down"},
         3},
        {"activation without a resignation does nothing", "1 activate\n2 quit\n",
         {"active not started pause 0", "terminate engine down"},
         3},
        {"terminate while paused still shuts down", "1 resign\n3 quit\n",
         {"active not started pause 0", "resign started pause 2 flagged", "terminate engine down"},
         2},
    };
    for (const Case& c : cases)
    {
        const PlayerRun run = RunPlayer(c.script);
        EXPECT_EQ(0, run.status) << c.what;
        EXPECT_EQ(c.expected, run.record) << c.what;
        EXPECT_EQ(c.frames, run.frames) << c.what;
        EXPECT_FALSE(AreEngineGlobalsInitialized()) << c.what;
    }
}

TEST(AppControllerTest, AQuitRequestedInAFrameEndsTheRunAfterItWithStatusZero)
{
    
    const PlayerRun run = RunPlayer("", 100,
                              [&](RecordingController& controller)
                              {
                                  // From the next frame on, the frame asks to quit.
                                  GetInputManager().SetQuitRequested(true);

                              });
    EXPECT_EQ(0, run.status);
    // No termination: the frame shut the engine down itself.
    EXPECT_EQ((Record{"active not started pause 0"}), run.record);
    EXPECT_FALSE(AreEngineGlobalsInitialized());
    // The first frame and the first tick ran before the request; the tick
    // after it is the last.
    EXPECT_EQ(3u, run.frames);
}

TEST(AppControllerTest, TheDisplayLinkFollowsTheTargetFrameRate)
{
    const PlayerRun atStart = RunPlayer("", 2);
    EXPECT_EQ(2, atStart.frameInterval); // no rate set: 30 frames per second

    const PlayerRun changed = RunPlayer("", 3, [](RecordingController&) { SetTargetFrameRate(20); });
    EXPECT_EQ(3, changed.frameInterval);
    const PlayerRun zero = RunPlayer("", 3, [](RecordingController&) { SetTargetFrameRate(0); });
    EXPECT_EQ(1, zero.frameInterval);
}
