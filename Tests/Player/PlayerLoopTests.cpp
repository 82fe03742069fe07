// One frame's fixed order, seen through everything a module can install: the
// hook table, the module interfaces (audio, the renderer scene and render
// manager, the temporary texture pool, the skinning pass, the GUI manager,
// the text-mesh cache, the particle systems), the graphics device and
// delayed calls of every run.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Player/ScreenManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Core/JobScheduler.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Player/ModuleInterfaces/IAudio.h"
#include "Runtime/Player/ModuleInterfaces/IGUIManager.h"
#include "Runtime/Player/ModuleInterfaces/ParticleSystems.h"
#include "Runtime/Player/ModuleInterfaces/RenderLoops.h"
#include "Runtime/Player/ModuleInterfaces/RenderTexturePool.h"
#include "Runtime/Player/ModuleInterfaces/SkinnedMeshes.h"
#include "Runtime/Player/ModuleInterfaces/TextMeshCache.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Tests/Support/CapturedLog.h"
#include "Tests/Player/EngineTestFixture.h"

namespace
{

// One list is shared by the hooks, the module recorders, the script observer and the device, so
// events from different sources keep their true order. It is a function-local static and outlives
// each test, which is why SetUp empties it and tests clear it again before a frame they compare.
std::vector<std::string>& Events()
{
    static std::vector<std::string> events;
    return events;
}
void Record(const char* event)
{
    Events().push_back(event);
}

// Every script stand-in's pass, as "behaviour.<pass>".
class PassRecorder : public TestSupport::MonoBehaviour::Observer
{
public:
    // The behaviour itself is not recorded, so two live behaviours would give two equal entries
    // per pass. The expected lists count on InstallRecorders creating just one.
    void Called(TestSupport::MonoBehaviour& behaviour, TestSupport::MonoBehaviour::Pass pass) override
    {
        Events().push_back(std::string("behaviour.") + TestSupport::MonoBehaviour::GetPassName(pass));
    }
};
// Registered by InstallRecorders and unregistered in TearDown, since the observer is set through a
// static call and would otherwise stay active in the next test.
PassRecorder gPassRecorder;

// A hook is a plain function without a context argument, so each needs its own function with the
// event name built in. RECORDING_HOOK(navigationUpdate) makes navigationUpdateHook, which records
// "navigationUpdate".
#define RECORDING_HOOK(name)                                                                                 \
    void name##Hook()                                                                                        \
    {                                                                                                        \
        Record(#name);                                                                                       \
    }
RECORDING_HOOK(animatorFixedStepEnd)
RECORDING_HOOK(animatorFrameEnd)
RECORDING_HOOK(animatorFrameBegin)
RECORDING_HOOK(animatorFixedStepBegin)
RECORDING_HOOK(physicsFixedStep)
RECORDING_HOOK(physicsInterpolate)
RECORDING_HOOK(physicsTimeStopped)
RECORDING_HOOK(physicsFrameEnd)
RECORDING_HOOK(physicsBeforeFirstFixedStep)
RECORDING_HOOK(physics2DInterpolate)
RECORDING_HOOK(physics2DFixedStep)
RECORDING_HOOK(navigationUpdate)
RECORDING_HOOK(animationUpdate)
RECORDING_HOOK(canvasBeforeRender)
RECORDING_HOOK(canvasAfterCameras)
RECORDING_HOOK(canvasFrameBegin)
#undef RECORDING_HOOK

PlayerLoopHooks RecordingHooks()
{
    // Each recorder goes into the field of the same name. A crossed pair would show up as a wrong
    // order against ExpectedFrame, so keep the names matched when adding a hook.
    PlayerLoopHooks hooks;
    hooks.animatorFixedStepEnd = animatorFixedStepEndHook;
    hooks.animatorFrameEnd = animatorFrameEndHook;
    hooks.animatorFrameBegin = animatorFrameBeginHook;
    hooks.animatorFixedStepBegin = animatorFixedStepBeginHook;
    hooks.physicsFixedStep = physicsFixedStepHook;
    hooks.physicsInterpolate = physicsInterpolateHook;
    hooks.physicsTimeStopped = physicsTimeStoppedHook;
    hooks.physicsFrameEnd = physicsFrameEndHook;
    hooks.physicsBeforeFirstFixedStep = physicsBeforeFirstFixedStepHook;
    hooks.physics2DInterpolate = physics2DInterpolateHook;
    hooks.physics2DFixedStep = physics2DFixedStepHook;
    hooks.navigationUpdate = navigationUpdateHook;
    hooks.animationUpdate = animationUpdateHook;
    hooks.canvasBeforeRender = canvasBeforeRenderHook;
    hooks.canvasAfterCameras = canvasAfterCamerasHook;
    hooks.canvasFrameBegin = canvasFrameBeginHook;
    return hooks;
}

class RecordingAudio : public IAudio
{
public:
    // Pause and resume get separate names so that a test can count them apart.
    void SetPause(bool paused) override { Record(paused ? "audio.pause" : "audio.resume"); }
    void FixedUpdate() override { Record("audio.FixedUpdate"); }
    void Update() override { Record("audio.Update"); }
    void StopVideoTextures() override { Record("audio.StopVideoTextures"); }
    void UpdateVideoTextures() override { Record("audio.UpdateVideoTextures"); }
    void OnLevelLoaded() override { Record("audio.OnLevelLoaded"); }
};

// The modules above the player, as the frame reaches them.
class RecordingScene : public RendererScene
{
public:
    void UpdateNodeStates() override { Record("scene.UpdateNodeStates"); }
    void EndFrame() override { Record("scene.EndFrame"); }
};

class RecordingRenderManager : public RenderManager
{
public:
    void PreRender() override { Record("render.PreRender"); }
    void RenderOffScreenCameras() override { Record("render.OffScreenCameras"); }
    void RenderOnScreenCameras() override { Record("render.OnScreenCameras"); }
};

class RecordingTexturePool : public RenderTexturePool
{
public:
    // The limit is folded into the event name, so a purge with any limit but 15 fails the
    // comparison with ExpectedFrame.
    void PurgeUnused(int frameLimit) override { Record(frameLimit == 15 ? "pool.PurgeUnused(15)" : "pool.PurgeUnused"); }
    void ReleaseAll() override { Record("pool.ReleaseAll"); }
};

class RecordingSkinning : public SkinnedMeshes
{
public:
    void UpdateSkinnedMeshes(int passSelector, dynamic_array<SkinnedMeshRenderer*>* outRenderers) override
    {
        // Both arguments are checked through the name: only selector 1 with no output list gives
        // the "skinning.Update(1)" that ExpectedFrame lists.
        Record(passSelector == 1 && outRenderers == nullptr ? "skinning.Update(1)" : "skinning.Update");
    }
};

class RecordingGUI : public IGUIManager
{
public:
    void SendQueuedEvents() override { Record("gui.SendQueuedEvents"); }
    void Repaint() override { Record("gui.Repaint"); }
};

class RecordingTextMeshCache : public TextMeshCache
{
public:
    void PurgeTextMeshGenerators() override { Record("text.Purge"); }
    void ClearTextMeshGenerators() override { Record("text.Clear"); }
};

class RecordingParticles : public ParticleSystems
{
public:
    void BeginUpdateAll() override { Record("particles.BeginUpdateAll"); }
    // The time argument is dropped; these tests check when the call comes, not which delta it
    // gets.
    void UpdatePerFrameItems(float) override { Record("particles.UpdatePerFrameItems"); }
    void SyncJobs() override { Record("particles.SyncJobs"); }
    void EndUpdateAll() override { Record("particles.EndUpdateAll"); }
};

// Records the frame calls; can be lost, and can refuse to recover a number
// of times.
class RecordingDevice : public GfxDevice
{
public:
    // Records before answering, so every validity check in the frame is visible. A normal frame
    // asks five times: once at the start and four times between the per-frame particle update and
    // the cameras.
    bool IsValidState() override
    {
        Record("device.IsValidState");
        return usable;
    }
    // Each success uses up one recovery. With recoveries at 1, the first call makes the device
    // usable and returns true; if it is lost again, the next call returns false and the device
    // stays lost.
    bool HandleInvalidState() override
    {
        Record("device.HandleInvalidState");
        if (recoveries > 0)
        {
            --recoveries;
            usable = true;
            return true;
        }
        return false;
    }
    // Begin and end are passed on to the base class after recording, so the base device still sees
    // a matched pair. Presenting and resetting the stats are only recorded.
    void BeginFrame() override
    {
        Record("device.BeginFrame");
        GfxDevice::BeginFrame();
    }
    void EndFrame() override
    {
        Record("device.EndFrame");
        GfxDevice::EndFrame();
    }
    void PresentFrame() override
    {
        Record("device.PresentFrame");
        // The timings have to be copied here: after the present the loop clears the step count and
        // update time, so a test reading GetPlayerLoopTimings() after the frame would find 0
        // steps.
        presentedTimings = GetPlayerLoopTimings();
    }
    void ResetFrameStats() override { Record("device.ResetFrameStats"); }

    // Cleared by a test or a hook to lose the device; only a successful HandleInvalidState sets it
    // again.
    bool usable = true;
    // Zero by default, so a lost device stays lost until a test grants a recovery.
    int recoveries = 0;
    PlayerLoopTimings presentedTimings = {};
};

// The user data is the event name itself. It must stay valid for as long as the call is queued,
// because a repeating call reads it again on each run.
void RecordDelayedCall(Object*, void* userData)
{
    Record(static_cast<const char*>(userData));
}

// Owns the recorders and puts the process-wide hooks and module pointers back after each test.
// Tests that need the full event order call InstallRecorders first; the others run with only the
// audio and device recorders.
class PlayerLoopTest : public EngineTests::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Events().clear();
        // Copies the table rather than keeping the reference, so the old hooks survive whatever a
        // test writes into it.
        m_SavedHooks = GetPlayerLoopHooks();
        SetIAudio(&m_Audio);
        // Installed for every test, even those without InstallRecorders, because they read the
        // step count and render time from the device's copy.
        SetGfxDevice(&m_Device);
    }

    void TearDown() override
    {
        // The hooks and module pointers outlive the fixture, while the recorders are its members.
        // Everything has to be detached here, before the members are destroyed, or the next frame
        // would call into dead objects.
        GetPlayerLoopHooks() = m_SavedHooks;
        TestSupport::MonoBehaviour::SetObserver(nullptr);
        SetRendererScene(nullptr);
        SetRenderManager(nullptr);
        SetRenderTexturePool(nullptr);
        SetSkinnedMeshes(nullptr);
        SetIGUIManager(nullptr);
        SetTextMeshCache(nullptr);
        SetParticleSystems(nullptr);
        SetIAudio(nullptr);
        SetGfxDevice(nullptr);
        // The base fixture is torn down last, when no module pointer leads to a recorder any more.
        EngineTest::TearDown();
    }

    // Call it once per test: a second call would add another behaviour and another set of delayed
    // calls, and those events would then appear twice.
    void InstallRecorders()
    {
        GetPlayerLoopHooks() = RecordingHooks();
        SetRendererScene(&m_Scene);
        SetRenderManager(&m_RenderManager);
        SetRenderTexturePool(&m_Pool);
        SetSkinnedMeshes(&m_Skinning);
        SetIGUIManager(&m_GUI);
        SetTextMeshCache(&m_TextMeshes);
        SetParticleSystems(&m_Particles);
        TestSupport::MonoBehaviour::SetObserver(&gPassRecorder);
        // The script passes are only reported for a live behaviour, so the scene needs this one
        // object. The final null ends the list of component names.
        CreateGameObject("Recorder", "Transform", "MonoBehaviour", nullptr);
        // Repeating at a rate too small to move time, each call runs once in
        // every run of its mode.
        DelayedCallManager& calls = GetDelayedCallManager();
        // One call per run mode. The dynamic mode is run twice a frame, after Update and after
        // LateUpdate, which is why "delayed.dynamic" stands twice in ExpectedFrame.
        const struct
        {
            const char* name;
            int mode;
        } runs[] = {{"delayed.startup", DelayedCallManager::kRunStartupFrame},
                    {"delayed.fixed", DelayedCallManager::kRunFixedFrameRate},
                    {"delayed.dynamic", DelayedCallManager::kRunDynamicFrameRate},
                    {"delayed.endOfFrame", DelayedCallManager::kEndOfFrame}};
        // The names are string literals, so they remain valid after this local table is gone. The
        // const_cast only fits the callback's void pointer; RecordDelayedCall does not write
        // through it.
        for (const auto& run : runs)
            calls.AddDelayedCall(RecordDelayedCall, PPtr<Object>(&calls), 0.0f, const_cast<char*>(run.name),
                                 1e-12f, nullptr, run.mode);
    }

    RecordingAudio m_Audio;
    // Tests lose the device through this member and read presentedTimings from it after a frame.
    RecordingDevice m_Device;
    RecordingScene m_Scene;
    RecordingRenderManager m_RenderManager;
    RecordingTexturePool m_Pool;
    RecordingSkinning m_Skinning;
    RecordingGUI m_GUI;
    RecordingTextMeshCache m_TextMeshes;
    RecordingParticles m_Particles;
    PlayerLoopHooks m_SavedHooks;
};

// The frame's steps of one fixed step, in the order every
// installed observer sees it.
const std::vector<std::string> kFixedStep = {
    "audio.FixedUpdate", "behaviour.FixedUpdate", "animatorFixedStepBegin", "animationUpdate",
    "physicsFixedStep",  "physics2DFixedStep",    "animatorFixedStepEnd",   "delayed.fixed",
};

// Builds the full event list of a frame with a usable device, running time and all recorders
// installed. The parts are 6 opening events, 1 before the first fixed step if there is one, 8 per
// step and 34 closing events: 40 for no step, 49 for one, 65 for three.
std::vector<std::string> ExpectedFrame(int fixedSteps)
{
    std::vector<std::string> frame = {"device.IsValidState", "scene.UpdateNodeStates", "pool.PurgeUnused(15)",
                                      "text.Purge", "canvasFrameBegin", "delayed.startup"};
    for (int step = 0; step < fixedSteps; ++step)
    {
        // Comes once per frame, ahead of the first step only; with no step due it is left out
        // entirely.
        if (step == 0)
            frame.push_back("physicsBeforeFirstFixedStep");
        frame.insert(frame.end(), kFixedStep.begin(), kFixedStep.end());
    }
    // This part does not depend on the step count. Interpolation therefore runs even in a frame
    // without steps, and animationUpdate comes once more here, between the animator's frame begin
    // and end, besides its run in each fixed step.
    const std::vector<std::string> rest = {
        "physicsInterpolate",
        "physics2DInterpolate",
        "gui.SendQueuedEvents",
        "navigationUpdate",
        "behaviour.Update",
        "delayed.dynamic",
        "animatorFrameBegin",
        "animationUpdate",
        "animatorFrameEnd",
        "particles.BeginUpdateAll",
        "behaviour.LateUpdate",
        "delayed.dynamic",
        "audio.Update",
        "particles.UpdatePerFrameItems",
        "device.IsValidState",
        "physicsFrameEnd",
        "particles.EndUpdateAll",
        "render.PreRender",
        "device.IsValidState",
        "skinning.Update(1)",
        "device.IsValidState",
        "audio.UpdateVideoTextures",
        "canvasBeforeRender",
        "device.BeginFrame",
        "device.IsValidState",
        "render.OffScreenCameras",
        "render.OnScreenCameras",
        "canvasAfterCameras",
        "gui.Repaint",
        "delayed.endOfFrame",
        "device.EndFrame",
        "device.PresentFrame",
        "scene.EndFrame",
        "device.ResetFrameStats",
    };
    frame.insert(frame.end(), rest.begin(), rest.end());
    return frame;
}

// Repeats the comparison over many frames to catch an order that drifts or a step that runs only
// at first, then shuts the player down after that run.
TEST_F(PlayerLoopTest, HundredFramesRunEveryStepInTheFixedOrder)
{
    InstallRecorders();
    for (int frame = 0; frame < 100; ++frame)
    {
        Events().clear();
        TestSupport::ScriptedClock::Advance(0.02);
        ASSERT_TRUE(PlayerLoop());
        // The number of steps is taken from the frame rather than assumed, so rounding in the
        // accumulated time cannot fail the test; only the order for that number of steps is
        // checked.
        const int steps = m_Device.presentedTimings.fixedStepCount;
        ASSERT_EQ(ExpectedFrame(steps), Events()) << "frame " << frame;
    }
    // One count per loop call, starting from zero in a fresh fixture.
    EXPECT_EQ(100, Time().GetFrameCount());

    // Audio is detached first, so the cleanup runs without the module.
    SetIAudio(nullptr);
    EXPECT_TRUE(PlayerCleanup(true, true));
    // With no output list given, the call just returns how many objects match. Asking for the
    // Object class covers everything, including the recorder object and the managers.
    EXPECT_EQ(0, Object::FindAllDerivedObjects(ClassID::Object, nullptr, false));
    EXPECT_EQ(nullptr, GetJobScheduler());
}

// Counts by prefix, so an audio call of any kind is caught, not just the ones a test names. A bool
// adds 0 or 1.
int CountAudioCalls()
{
    int calls = 0;
    for (const std::string& event : Events())
        calls += event.compare(0, 6, "audio.") == 0;
    return calls;
}

// The first half proves that the recorder hears these calls when installed; without it, the zero
// in the second half would mean nothing.
TEST_F(PlayerLoopTest, WithoutAnAudioModulePausingAndTheLoopMakeNoAudioCall)
{
    InstallRecorders();
    // Installed, the module hears the pause, the resume and a frame's calls.
    Events().clear();
    // The player is running again before the frame starts, so the frame updates normally and both
    // audio.Update and audio.FixedUpdate can be expected once.
    SetPlayerPause(kPlayerPausedNotified);
    SetPlayerPause(kPlayerRunning);
    TestSupport::ScriptedClock::Advance(0.02);
    ASSERT_TRUE(PlayerLoop());
    const std::vector<std::string> heard(Events());
    EXPECT_EQ(1, std::count(heard.begin(), heard.end(), "audio.pause"));
    EXPECT_EQ(1, std::count(heard.begin(), heard.end(), "audio.resume"));
    EXPECT_EQ(1, std::count(heard.begin(), heard.end(), "audio.Update"));
    EXPECT_EQ(1, std::count(heard.begin(), heard.end(), "audio.FixedUpdate"));

    // Removed, the same pause and frames reach it no more, and run as before.
    SetIAudio(nullptr);
    Events().clear();
    SetPlayerPause(kPlayerPausedNotified);
    EXPECT_EQ(kPlayerPausedNotified, GetPlayerPause());
    SetPlayerPause(kPlayerRunning);
    EXPECT_EQ(kPlayerRunning, GetPlayerPause());
    // Compared as a difference, since the counter need not start at zero here.
    const uint32_t framesBefore = GetPlayerFrameCounter();
    for (int frame = 0; frame < 3; ++frame)
    {
        TestSupport::ScriptedClock::Advance(0.02);
        ASSERT_TRUE(PlayerLoop());
    }
    EXPECT_EQ(framesBefore + 3, GetPlayerFrameCounter());
    EXPECT_EQ(0, CountAudioCalls());
    // The other recorders still heard the frames, so the zero audio count does not come from a
    // loop that did nothing.
    EXPECT_FALSE(Events().empty());
}

// Follows three frames with known clock steps and works out by hand how many fixed steps each must
// run.
TEST_F(PlayerLoopTest, FixedStepsFollowGameTimeWithTheHooksInsideEachStep)
{
    InstallRecorders();
    // Frame 1 after the reset keeps the clocks and runs the one step at 0.
    TestSupport::ScriptedClock::Advance(0.02);
    Events().clear();
    ASSERT_TRUE(PlayerLoop());
    EXPECT_EQ(1, m_Device.presentedTimings.fixedStepCount);
    EXPECT_DOUBLE_EQ(0.0, Time().GetFixedTime());
    EXPECT_EQ(ExpectedFrame(1), Events());

    // Frame 2 advances by the nominal step.
    TestSupport::ScriptedClock::Advance(0.02);
    // The events are not cleared before this frame because only its step count and time are
    // checked.
    ASSERT_TRUE(PlayerLoop());
    EXPECT_EQ(1, m_Device.presentedTimings.fixedStepCount);
    EXPECT_NEAR(0.02, Time().GetCurTime(), 1e-6);

    // Frame 3 follows 70 ms of real time: three steps are due.
    TestSupport::ScriptedClock::Advance(0.07);
    // Game time goes from 0.02 to 0.09 while fixed time stands at 0.02. Steps at 0.04, 0.06 and
    // 0.08 fit and 0.10 does not, so three run and fixed time ends at 0.08.
    Events().clear();
    ASSERT_TRUE(PlayerLoop());
    EXPECT_NEAR(0.09, Time().GetCurTime(), 1e-6);
    EXPECT_EQ(3, m_Device.presentedTimings.fixedStepCount);
    EXPECT_NEAR(0.08, Time().GetFixedTime(), 1e-6);
    EXPECT_EQ(ExpectedFrame(3), Events());
}

// The first two frames bring game time and fixed time to 0.02. Another 5 ms makes 0.025, short of
// the next step at 0.04.
TEST_F(PlayerLoopTest, AFrameWithoutDueStepsStillInterpolates)
{
    InstallRecorders();
    TestSupport::ScriptedClock::Advance(0.02);
    PlayerLoop();
    TestSupport::ScriptedClock::Advance(0.02);
    PlayerLoop();
    // 5 ms later no step is due.
    TestSupport::ScriptedClock::Advance(0.005);
    Events().clear();
    ASSERT_TRUE(PlayerLoop());
    EXPECT_EQ(0, m_Device.presentedTimings.fixedStepCount);
    EXPECT_EQ(ExpectedFrame(0), Events());
}

// Stopped includes a tiny positive scale: 0.0000005 is treated like 0, so the loop does not
// compare with exact zero.
TEST_F(PlayerLoopTest, StoppedTimeCallsTheTimeStoppedHookEveryFrame)
{
    InstallRecorders();
    for (float scale : {0.0f, 0.0000005f})
    {
        Time().SetTimeScale(scale);
        Events().clear();
        TestSupport::ScriptedClock::Advance(0.02);
        PlayerLoop();
        int stopped = 0;
        for (const std::string& event : Events())
            stopped += event == "physicsTimeStopped";
        EXPECT_EQ(1, stopped) << "time scale " << scale;
    }
    // Setting the scale back takes effect in the very next frame, which must not call the hook at
    // all.
    Time().SetTimeScale(1.0f);
    Events().clear();
    TestSupport::ScriptedClock::Advance(0.02);
    PlayerLoop();
    for (const std::string& event : Events())
        EXPECT_NE("physicsTimeStopped", event);
}

// Runs a frame with an empty hook table and just the audio and device recorders installed, so the
// loop has to cope with missing modules as well as missing hooks.
TEST_F(PlayerLoopTest, EmptyHooksAreSkipped)
{
    GetPlayerLoopHooks() = PlayerLoopHooks{};
    const uint32_t framesBefore = GetPlayerFrameCounter();
    TestSupport::ScriptedClock::Advance(0.02);
    EXPECT_TRUE(PlayerLoop());
    EXPECT_EQ(framesBefore + 1, GetPlayerFrameCounter());
}

// Runs as a hook inside a frame and records the result of the nested call, as a hook has no way to
// return it.
void ReenterPlayerLoop()
{
    Record(PlayerLoop() ? "inner.true" : "inner.false");
}

TEST_F(PlayerLoopTest, ReentrantCallIsRefusedAndTheOuterFrameGoesOn)
{
    InstallRecorders();
    // This hook is called once per frame, so exactly one nested call is made.
    GetPlayerLoopHooks().navigationUpdate = ReenterPlayerLoop;
    const uint32_t framesBefore = GetPlayerFrameCounter();
    CapturedLog log;
    TestSupport::ScriptedClock::Advance(0.02);
    Events().clear();
    EXPECT_TRUE(PlayerLoop());

    EXPECT_EQ(1, log.Count("PlayerLoop called recursively!"));
    // The inner call ran nothing and the outer frame finished.
    std::vector<std::string> expected = ExpectedFrame(1);
    // The one navigation entry becomes the nested call's result: a refused call returns true. Had
    // the inner loop run anything, its events would be extra entries and the lists would differ.
    for (std::string& event : expected)
    {
        if (event == "navigationUpdate")
            event = "inner.true";
    }
    EXPECT_EQ(expected, Events());
    EXPECT_EQ(framesBefore + 1, GetPlayerFrameCounter());

    // The outer frame cleared the running flag: the next frame runs.
    GetPlayerLoopHooks().navigationUpdate = nullptr;
    // The clock is not advanced; the player frame counter goes up even when no time has passed.
    EXPECT_TRUE(PlayerLoop());
    EXPECT_EQ(framesBefore + 2, GetPlayerFrameCounter());
}

// Two normal frames come first so that time and the counters have moved before the loss.
TEST_F(PlayerLoopTest, DeviceLostAtTheStartSkipsTheWholeFrame)
{
    InstallRecorders();
    TestSupport::ScriptedClock::Advance(0.02);
    PlayerLoop();
    TestSupport::ScriptedClock::Advance(0.02);
    PlayerLoop();
    const double timeBefore = Time().GetCurTime();
    const int frameCountBefore = Time().GetFrameCount();
    const uint32_t playerFramesBefore = GetPlayerFrameCounter();

    // No recovery has been granted, so HandleInvalidState fails and the frame is given up after
    // its first check.
    m_Device.usable = false;
    CapturedLog log;
    Events().clear();
    TestSupport::ScriptedClock::Advance(0.5);
    EXPECT_FALSE(PlayerLoop());
    EXPECT_EQ((std::vector<std::string>{"device.IsValidState", "device.HandleInvalidState"}), Events());
    EXPECT_EQ(1, log.Count("Skipped frame because GfxDevice is in invalid state (device lost)"));
    // Exact equality is intended: half a second passed on the clock, but a skipped frame must not
    // touch game time.
    EXPECT_EQ(timeBefore, Time().GetCurTime());
    EXPECT_EQ(frameCountBefore, Time().GetFrameCount());
    EXPECT_EQ(playerFramesBefore, GetPlayerFrameCounter());

    // A recovered device runs the next frame again.
    m_Device.recoveries = 1;
    // The lost device is restored inside this call: the first check fails, the one recovery
    // succeeds, and the same call goes on to run the frame.
    EXPECT_TRUE(PlayerLoop());
    EXPECT_EQ(playerFramesBefore + 1, GetPlayerFrameCounter());
}

// Lost after the start of the frame: only the render step's cameras, canvas
// and GUI are skipped.
class LoseDeviceAtRender
{
public:
    // Static because a hook carries no context. It must not run before s_Device is set.
    static void Lose() { s_Device->usable = false; }
    // Points at the current fixture's device and is not reset; the hook that uses it is taken out
    // in TearDown.
    static RecordingDevice* s_Device;
};
RecordingDevice* LoseDeviceAtRender::s_Device = nullptr;

TEST_F(PlayerLoopTest, DeviceLostAtRenderTimeSkipsOnlyTheRendering)
{
    InstallRecorders();
    LoseDeviceAtRender::s_Device = &m_Device;
    // This hook runs after the earlier validity checks and just before BeginFrame, so the check
    // that follows BeginFrame is the first to notice the loss.
    GetPlayerLoopHooks().canvasBeforeRender = LoseDeviceAtRender::Lose;
    CapturedLog log;
    TestSupport::ScriptedClock::Advance(0.02);
    Events().clear();
    // Unlike a loss at the start, this still counts as a run frame and returns true.
    EXPECT_TRUE(PlayerLoop());
    EXPECT_EQ(1, log.Count("Skipped rendering frame because GfxDevice is in invalid state (device lost)"));

    // No camera renders and the GUI does not repaint; the frame still ends.
    const std::vector<std::string> tail(Events().end() - 8, Events().end());
    // Compared with a normal frame, the two camera calls, canvasAfterCameras and gui.Repaint are
    // gone and the failed recovery is added. BeginFrame still gets its EndFrame and present.
    EXPECT_EQ((std::vector<std::string>{"device.BeginFrame", "device.IsValidState", "device.HandleInvalidState",
                                        "delayed.endOfFrame", "device.EndFrame", "device.PresentFrame",
                                        "scene.EndFrame", "device.ResetFrameStats"}),
              tail);
}

// Presenting comes before the current frame's render time is stored, so the device sees the step
// count of this frame next to the render time of the one before.
TEST_F(PlayerLoopTest, PresentSeesThisFramesStepCountAndThePreviousRenderTime)
{
    TestSupport::ScriptedClock::Advance(0.02);
    PlayerLoop();
    const uint64_t firstRenderTime = GetPlayerLoopTimings().renderTime;
    EXPECT_GT(firstRenderTime, 0u);

    TestSupport::ScriptedClock::Advance(0.07);
    PlayerLoop();
    // Just one step despite the 70 ms: the second frame after a reset advances by the nominal
    // step, not by the real time passed.
    EXPECT_EQ(1, m_Device.presentedTimings.fixedStepCount);
    EXPECT_EQ(firstRenderTime, m_Device.presentedTimings.renderTime);
    // After the present only the new render time is left in the record.
    EXPECT_EQ(0, GetPlayerLoopTimings().fixedStepCount);
    EXPECT_EQ(0u, GetPlayerLoopTimings().updateTime);
}
// Each outside case crosses a single edge by half a pixel, so a failure points at one comparison.
// The corner 640, 480 itself still counts as inside.
TEST_F(PlayerLoopTest, CursorCountsAsInsideUpToTheScreenEdgesInclusive)
{
    GetScreenManager().SetScreenSize(640, 480);
    const struct
    {
        float x, y;
        bool inside;
    } cases[] = {{0.0f, 0.0f, true},     {640.0f, 480.0f, true}, {320.0f, 240.0f, true},
                 {-0.5f, 100.0f, false}, {100.0f, -0.5f, false}, {640.5f, 100.0f, false},
                 {100.0f, 480.5f, false}};
    for (const auto& c : cases)
    {
        // The position has to be set before the loop runs, as the inside flag is read after that
        // frame.
        GetInputManager().SetMousePosition(Vector2f(c.x, c.y));
        TestSupport::ScriptedClock::Advance(0.02);
        PlayerLoop();
        EXPECT_EQ(c.inside, GetScreenManager().GetCursorInsideScreen()) << c.x << ", " << c.y;
    }
}

// Stands in for the GUI taking the keyboard for a text field during a frame.
void TakeKeyboardForTextField()
{
    GetInputManager().SetTextFieldInput(true);
}

// What counts is the change of the flag within a frame, not its value: holding a key survives
// while the flag stays clear and while it stays set.
TEST_F(PlayerLoopTest, InputIsResetOnlyWhenATextFieldTakesTheKeyboard)
{
    InputManager& input = GetInputManager();
    const int key = 97; // "a"
    input.SetKeyState(key, true);
    TestSupport::ScriptedClock::Advance(0.02);
    PlayerLoop();
    EXPECT_TRUE(input.GetKey(key));

    // The flag goes from clear to set in this frame: held keys are forgotten.
    GetPlayerLoopHooks().canvasAfterCameras = TakeKeyboardForTextField;
    TestSupport::ScriptedClock::Advance(0.02);
    PlayerLoop();
    // The hook sets the flag in the middle of the frame and the key is gone when the frame
    // returns, so the reset happens later in that same frame.
    EXPECT_FALSE(input.GetKey(key));

    // The flag stays set: no further reset.
    input.SetKeyState(key, true);
    // The hook is still installed and sets the flag again, but it was already set when the frame
    // began, so there is no change to react to.
    TestSupport::ScriptedClock::Advance(0.02);
    PlayerLoop();
    EXPECT_TRUE(input.GetKey(key));
}
} // namespace
