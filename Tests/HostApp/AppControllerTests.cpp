// The application controller over the real engine, started from the built
// data folder in a headless application with scripted life-cycle events.
// Each run starts the engine and shuts it down again in a process of its own
// (the managed runtime starts once per process).

#include "Classes/ArdynAppController.h"
#include "Classes/Ardyn/ScreenManagerIPhone.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/ProgramEntry.h"
#include "Classes/UI/ContentOrientation.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Platform/Shell/StatusBar.h"
#include "Platform/Shell/ShellApplication.h"
#include "Runtime/Core/Files/ApplicationPaths.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/JobScheduler.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ScreenCaptureScene.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/ScreenCapture.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/GfxDevice/GLCallRecorder.h"

#include <gtest/gtest.h>

#include <png.h>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The player was cleaned up: no graphics, no managers.
bool IsEngineDown()
{
    return !IsEngineGraphicsInitialized() && GetInputManagerPtr() == nullptr;
}

// A render plug-in that writes down each orientation it hears.
class OrientationNotes : public RenderPluginDelegate
{
public:
    explicit OrientationNotes(std::vector<std::string>& record) : m_Record(record) {}
    bool RespondsTo(RenderPluginSelector selector) const override
    {
        return selector == kRenderPluginOnOrientationChange || RenderPluginDelegate::RespondsTo(selector);
    }
    void onOrientationChange(int orientation) override
    {
        m_Record.push_back("plug-in orientation " + std::to_string(orientation) +
                           (GetHostFlags().engineStarted ? " started" : " not started"));
    }

private:
    std::vector<std::string>& m_Record;
};

// Whether the next run's controller has the orientation plug-in.
bool gNoteOrientations = false;

// Writes down the engine's pause state and the controller's pause flag
// after every life-cycle call.
class RecordingController : public ArdynAppController
{
public:
    std::vector<std::string> record;
    OrientationNotes orientationNotes{record};

    bool applicationDidFinishLaunching(ShellApplication& application) override
    {
        if (gNoteOrientations)
            setRenderDelegate(&orientationNotes);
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
        record.push_back(std::string("terminate") + (IsEngineDown() ? " engine down" : " engine up"));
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
    // The engine was shut down when the run ended, and its globals (with its
    // memory) were still up for the host's objects: they go down at exit.
    bool engineDown;
    bool globalsUp;
};

// Runs the player headless on the built data folder with the scripted input,
// in this process.
PlayerRun RunPlayerHere(const std::string& script, uint64_t frameLimit,
                        const std::function<void(RecordingController&)>& onStart,
                        const std::function<void()>& beforeStart = nullptr,
                        const std::function<void(std::vector<std::string>&)>& afterRun = nullptr)
{
    if (beforeStart)
        beforeStart();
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
    run.engineDown = IsEngineDown();
    run.globalsUp = AreEngineGlobalsInitialized();
    if (afterRun)
        afterRun(run.record);
    return run;
}

// The same run in a child process, whose result comes back through a pipe:
// status, frames, interval, the engine and globals flags, then one record
// line each.
PlayerRun RunPlayer(const std::string& script, uint64_t frameLimit = 0,
                    const std::function<void(RecordingController&)>& onStart = nullptr,
                    const std::function<void()>& beforeStart = nullptr,
                    const std::function<void(std::vector<std::string>&)>& afterRun = nullptr)
{
    int fds[2];
    if (pipe(fds) != 0)
        return PlayerRun{-1, {"pipe failed"}, 0, 0, false, false};
    fflush(stdout);
    const pid_t child = fork();
    if (child == 0)
    {
        close(fds[0]);
        const PlayerRun run = RunPlayerHere(script, frameLimit, onStart, beforeStart, afterRun);
        std::ostringstream out;
        out << run.status << "\n" << run.frames << "\n" << run.frameInterval << "\n" << run.engineDown << "\n"
            << run.globalsUp << "\n";
        for (const std::string& line : run.record)
            out << line << "\n";
        const std::string text = out.str();
        ssize_t written = write(fds[1], text.data(), text.size());
        (void)written;
        close(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = read(fds[0], buffer, sizeof(buffer))) > 0)
        text.append(buffer, size_t(got));
    close(fds[0]);
    int childStatus = 0;
    waitpid(child, &childStatus, 0);
    PlayerRun run{-1, {}, 0, 0, false, false};
    std::istringstream in(text);
    std::string line;
    if (!(in >> run.status >> run.frames >> run.frameInterval >> run.engineDown >> run.globalsUp))
        return PlayerRun{-1, {"the child run ended without a result"}, 0, 0, false, false};
    std::getline(in, line);
    while (std::getline(in, line))
        run.record.push_back(line);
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
         // The two first frames (the forced one and the first repaint as the
         // view is shown), ticks 1 and 2, then ticks 5 and 6 (3 and 4 are paused).
         6},
        {"resign before the engine started", "0 resign\n0 activate\n2 quit\n",
         {"active not started pause 0", "resign not started pause 0 flagged", "active not started pause 0",
          "terminate engine down"},
         4},
        {"activation without a resignation does nothing", "1 activate\n2 quit\n",
         {"active not started pause 0", "terminate engine down"},
         4},
        {"terminate while paused still shuts down", "1 resign\n3 quit\n",
         {"active not started pause 0", "resign started pause 2 flagged", "terminate engine down"},
         3},
    };
    for (const Case& c : cases)
    {
        const PlayerRun run = RunPlayer(c.script);
        EXPECT_EQ(0, run.status) << c.what;
        EXPECT_EQ(c.expected, run.record) << c.what;
        EXPECT_EQ(c.frames, run.frames) << c.what;
        EXPECT_TRUE(run.engineDown) << c.what;
        EXPECT_TRUE(run.globalsUp) << c.what;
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
    EXPECT_TRUE(run.engineDown);
    EXPECT_TRUE(run.globalsUp);
    // The two first frames and the first tick ran before the request; the
    // tick after it is the last.
    EXPECT_EQ(4u, run.frames);
}

TEST(AppControllerTest, ThePlayerFindsTheBuiltinShadersOfTheDataFolder)
{
    const PlayerRun run = RunPlayer("", 3,
                                    [](RecordingController& controller)
                                    {
                                        // The built-in resources lie beside the executable,
                                        // not beside this suite: the player's own headless run
                                        // shows the error shader loads (its absence is an
                                        // error line).
                                        for (const char* name :
                                             {"Diffuse", "lumo/Sprite Runtime", "lumo/BlendVertexColor",
                                              "lumo/BlendVertexColorFont"})
                                        {
                                            Shader* shader = GetScriptMapperPtr()->FindShader(name);
                                            controller.record.push_back(
                                                std::string(name) + " " +
                                                (shader != nullptr && shader->GetRuntimeShader() != nullptr &&
                                                         shader->GetRuntimeShader()->GetSubShaderCount() > 0
                                                     ? "parsed"
                                                     : "missing"));
                                        }
                                        controller.record.push_back(std::string("default material ") +
                                                                    Material::GetDefault()->GetShader()->GetName());
                                    });
    EXPECT_EQ(0, run.status);
    EXPECT_EQ((Record{"active not started pause 0", "Diffuse parsed",
                      "lumo/Sprite Runtime parsed", "lumo/BlendVertexColor parsed",
                      "lumo/BlendVertexColorFont parsed", "default material Diffuse", "terminate engine down"}),
              run.record);
}

TEST(AppControllerTest, TheDisplayLinkFollowsTheTargetFrameRate)
{
    // The game's first scene asks for 60 frames a second before the link is
    // made (no rate at all would be 30: DisplayLinkIntervalTest).
    const PlayerRun atStart = RunPlayer("", 2);
    EXPECT_EQ(1, atStart.frameInterval);

    const PlayerRun thirty = RunPlayer("", 3, [](RecordingController&) { SetTargetFrameRate(30); });
    EXPECT_EQ(2, thirty.frameInterval);

    const PlayerRun changed = RunPlayer("", 3, [](RecordingController&) { SetTargetFrameRate(20); });
    EXPECT_EQ(3, changed.frameInterval);
    const PlayerRun zero = RunPlayer("", 3, [](RecordingController&) { SetTargetFrameRate(0); });
    EXPECT_EQ(1, zero.frameInterval);
}

TEST(AppControllerTest, TheJobWorkersAreSizedFromTheProcessorsTheProcessMayRunOn)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(0, sched_getaffinity(0, sizeof(allowed), &allowed));
    std::vector<int> processors;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed))
            processors.push_back(cpu);
    // A process limited to n processors runs n - 1 workers beside its main
    // thread, however many the machine has online.
    for (int limit : {1, 2, 3})
    {
        if (limit > int(processors.size()))
            break;
        SCOPED_TRACE(limit);
        cpu_set_t mask;
        CPU_ZERO(&mask);
        for (int i = 0; i < limit; ++i)
            CPU_SET(processors[size_t(i)], &mask);
        const PlayerRun run = RunPlayer(
            "", 3,
            [](RecordingController& controller)
            {
                JobScheduler* scheduler = GetJobScheduler();
                controller.record.push_back("workers " +
                                            std::to_string(scheduler != nullptr ? scheduler->GetWorkerCount() : -1));
            },
            [mask] { sched_setaffinity(0, sizeof(mask), &mask); });
        EXPECT_EQ(0, run.status);
        EXPECT_EQ((Record{"active not started pause 0", "workers " + std::to_string(limit - 1), "terminate engine down"}),
                  run.record);
    }
}

namespace
{
GLCallRecorder* gPresentRecorder = nullptr;
std::string gScreenshotPath;

// The camera list the capture asks for its window is not built yet: this
// one gives the screen's lower left 16 by 16 pixels.
class CornerWindow : public ScreenCaptureScene
{
public:
    Rectf GetWindowRect() override { return Rectf(0, 0, 16, 16); }
};
CornerWindow gCornerWindow;

// What the frame draws: after the cameras, the device clears the screen to
// a colour of its own.
void ClearToMarkerColour()
{
    const float colour[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    GetGfxDevice().Clear(kGfxClearColor, colour, 1.0f, 0);
}

// The centre pixel of an RGB(A) PNG, as "r g b", or why there is none.
std::string CentrePixelOf(const std::string& path)
{
    png_image image;
    memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return "no image at " + path;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return "unreadable image";
    const uint8_t* p = &pixels[(size_t(image.height / 2) * image.width + image.width / 2) * 3];
    return std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]);
}
} // namespace

TEST(AppControllerTest, AHeadlessFramePresentsNothingWhileAScreenshotHasWhatTheFrameDrew)
{
    const PlayerRun run = RunPlayer(
        "", 6,
        [](RecordingController&)
        {
            GetPlayerLoopHooks().canvasAfterCameras = ClearToMarkerColour;
            gScreenshotPath = JoinPath(GetDocumentsDirectory(), "headless-present.png");
            unlink(gScreenshotPath.c_str());
            SetScreenCaptureScene(&gCornerWindow);
            RequestScreenshot("headless-present.png", 0);
            gPresentRecorder = new GLCallRecorder();
        },
        nullptr,
        [](std::vector<std::string>& record)
        {
            WaitForScreenshotWriter();
            // Presenting a headless frame copies nothing with a blit, and
            // waits until the frame's work is done: once for each of the
            // five frames presented after the recorder started, and once
            // more for the screenshot's read-back.
            record.push_back("blits " + std::to_string(gPresentRecorder->Count("glBlitFramebuffer")));
            record.push_back("finishes " + std::to_string(gPresentRecorder->Count("glFinish")));
            record.push_back("clears " + std::string(gPresentRecorder->Count("glClear") > 0 ? "some" : "none"));
            record.push_back("screenshot " + CentrePixelOf(gScreenshotPath));
            unlink(gScreenshotPath.c_str());
        });
    EXPECT_EQ(0, run.status);
    EXPECT_EQ((Record{"active not started pause 0", "terminate engine down", "blits 0", "finishes 6", "clears some",
                      "screenshot 51 102 153"}),
              run.record);
}
TEST(AppControllerTest, ARequestedOrientationIsForcedOnTheViewOnceAndTheScreenFollows)
{
    struct Case
    {
        const char* what;
        int requested;
        Record expected;
    } cases[] = {
        // The window is 960x540: its own orientation is landscape left.
        {"portrait turns a quarter and swaps the size",
         ScreenManager::kPortrait,
         {"active not started pause 0", "will rotate 1", "did rotate 1",
          "status bar 1: view 540x960 turned 0,-1,1,0, screen 540x960, content 1", "terminate engine down"}},
        {"upside down turns the other quarter",
         ScreenManager::kPortraitUpsideDown,
         {"active not started pause 0", "will rotate 2", "did rotate 2",
          "status bar 2: view 540x960 turned 0,1,-1,0, screen 540x960, content 2", "terminate engine down"}},
        {"landscape right turns half and keeps the size",
         ScreenManager::kLandscapeRight,
         {"active not started pause 0", "will rotate 4", "did rotate 4",
          "status bar 4: view 960x540 turned -1,0,0,-1, screen 960x540, content 4", "terminate engine down"}},
        {"the window's own orientation changes nothing",
         ScreenManager::kLandscapeLeft,
         {"active not started pause 0", "terminate engine down"}},
        {"automatic rotation changes nothing",
         ScreenManager::kAutoRotation,
         {"active not started pause 0", "terminate engine down"}},
        {"a value outside the orientations changes nothing",
         9,
         {"active not started pause 0", "terminate engine down"}},
    };
    for (const Case& c : cases)
    {
        const PlayerRun run = RunPlayer(
            "8 quit\n", 0,
            [&c](RecordingController& controller)
            {
                ShellNotificationCenter& center = ShellNotificationCenter::Default();
                center.AddObserver(&controller, kArdynViewWillRotate, nullptr,
                                   [&controller](const ShellNotification&) {
                                       controller.record.push_back("will rotate " +
                                                                   std::to_string(GetContentOrientation()));
                                   });
                center.AddObserver(&controller, kArdynViewDidRotate, nullptr,
                                   [&controller](const ShellNotification&) {
                                       controller.record.push_back("did rotate " +
                                                                   std::to_string(GetContentOrientation()));
                                   });
                center.AddObserver(
                    &controller, kShellWillChangeStatusBarOrientationNotification, nullptr,
                    [&controller](const ShellNotification& notification)
                    {
                        const ShellValue* value =
                            notification.userInfo != nullptr
                                ? notification.userInfo->Find("UIApplicationStatusBarOrientationUserInfoKey")
                                : nullptr;
                        const ShellView& view = *controller.ardynView();
                        const ShellView::Transform& t = view.GetTransform();
                        std::ostringstream out;
                        out << "status bar " << (value != nullptr ? value->AsInteger(-1) : -1) << ": view "
                            << view.GetBoundsWidth() << "x" << view.GetBoundsHeight() << " turned " << t.a
                            << "," << t.b << "," << t.c << "," << t.d << ", screen "
                            << GetScreenManager().GetWidth() << "x" << GetScreenManager().GetHeight()
                            << ", content " << GetContentOrientation();
                        controller.record.push_back(out.str());
                    });
                GetScreenManager().RequestOrientation(c.requested);
            });
        EXPECT_EQ(0, run.status) << c.what;
        EXPECT_EQ(c.expected, run.record) << c.what;
    }
}

// The render plug-in hears the window's own orientation (the 960x540 window
// is landscape left) when the view is first laid out at launch, then twice
// from the launch screen's controller as the engine starts (from the
// controller and from the view it turns) and twice more from the root
// controller when the game's view is shown, all before the first frame.
TEST(AppControllerTest, RenderPlugInsHearTheOrientationOfBothControllersAtStart)
{
    const PlayerRun run = RunPlayer("8 quit\n", 0, nullptr, [] { gNoteOrientations = true; });
    EXPECT_EQ(0, run.status);
    EXPECT_EQ((Record{"plug-in orientation 3 not started", "active not started pause 0",
                      "plug-in orientation 3 not started",
                      "plug-in orientation 3 not started", "plug-in orientation 3 not started",
                      "plug-in orientation 3 not started", "terminate engine down"}),
              run.record);
}
