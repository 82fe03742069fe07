/*
 * Runs a frame as one fixed sequence: time and input first, then the fixed steps, the per-frame
 * updates, rendering, the present and the clean-up. Engine managers are called directly, while
 * other modules are reached through the hook table at the points where their work belongs. The
 * stages add their durations to one shared timing record, which the present hands on and then
 * zeroes. A running flag refuses nested frames, and the frame counter moves on when a frame has
 * been completed.
 */
#include "Runtime/Player/PlayerLoop.h"

#include <cmath>
#include <cstring>
#include <ctime>

#include "Runtime/Player/ModuleInterfaces/RenderLoops.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Streams/WebArchiveDecompressor.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Player/ModuleInterfaces/RenderTexturePool.h"
#include "Runtime/Player/ModuleInterfaces/SkinnedMeshes.h"
#include "Runtime/Player/ModuleInterfaces/IGUIManager.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/IScripting.h"
#include "Runtime/Objects/IShaders.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/ModuleInterfaces/ParticleSystems.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/InputEvent.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/ModuleInterfaces/IAudio.h"
#include "Runtime/Player/ModuleInterfaces/IHost.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/PreloadManager.h"
#include "Runtime/Player/ModuleInterfaces/TextMeshCache.h"

namespace
{
PlayerLoopHooks gPlayerLoopHooks = {};
PlayerLoopTimings gPlayerLoopTimings = {};
uint32_t gPlayerFrameCounter = 0;
// Set for the length of a frame. Each return after it is set has to clear it, or later frames
// would be refused as recursive.
bool gPlayerLoopRunning = false;

// Textures unused for longer are released from the temporary pool (text
// meshes keep their own limit).
const int kRenderTexturePoolFrameLimit = 15;
// Below this the time scale counts as stopped.
const float kTimeStoppedScale = 0.000001f;

// Adds the host-clock duration of its scope to one timing field.
class ScopedStageTimer
{
public:
    // The destructor adds rather than stores, so scopes on one field sum up: 2 ms in Update and 3
    // ms in LateUpdate leave 5 ms in updateTime.
    explicit ScopedStageTimer(uint64_t& field) : m_Field(field), m_Start(GetHostClockTicks()) {}
    ~ScopedStageTimer() { m_Field += GetHostClockTicks() - m_Start; }

private:
    // Refers straight into the timing record. The stage scopes close before PresentFrame zeroes
    // that record, so no stage time leaks into the next frame.
    uint64_t& m_Field;
    uint64_t m_Start;
};

inline void CallHook(PlayerLoopHook* hook)
{
    if (hook != nullptr)
        hook();
}

// Null when the slot is empty. The cast is unchecked, so the slot must hold a TimeManager and
// nothing else.
TimeManager* FindTimeManager()
{
    return static_cast<TimeManager*>(GetManagerPtrByIndex(kTimeManagerSlot));
}

void RunDelayedCalls(int mode)
{
    if (GameManager* manager = GetManagerPtrByIndex(kDelayedCallManagerSlot))
        static_cast<DelayedCallManager*>(manager)->Update(mode);
}

// Zero without a time manager, so callers then see a frame in which no time passes.
float GetFrameDeltaTime()
{
    TimeManager* timeManager = FindTimeManager();
    return timeManager != nullptr ? timeManager->GetDeltaTime() : 0.0f;
}

// The cursor lies inside when 0 <= x <= width and 0 <= y <= height.
void UpdateCursorInsideScreen()
{
    ScreenManager* screen = GetScreenManagerPtr();
    InputManager* input = GetInputManagerPtr();
    // With either manager absent the screen keeps the flag it had.
    if (screen == nullptr || input == nullptr)
        return;
    const float x = input->GetMousePosition().x;
    const float y = input->GetMousePosition().y;
    const bool inside =
        x >= 0.0f && x <= float(screen->GetWidth()) && y >= 0.0f && y <= float(screen->GetHeight());
    screen->SetCursorInsideScreen(inside);
}

// Runs as many fixed steps as StepFixedTime grants, possibly none. Within a step the order is
// audio, scripts, animation, physics, the animator's end and delayed calls, so physics sees what
// scripts and animation have just set.
void RunFixedSteps(TimeManager* timeManager)
{
    PlayerLoopHooks& hooks = gPlayerLoopHooks;
    int stepCount = 0;
    while (timeManager != nullptr && timeManager->StepFixedTime())
    {
        // Called once per frame and only when a step really runs: three steps call it once, no
        // steps not at all.
        if (stepCount == 0)
            CallHook(hooks.physicsBeforeFirstFixedStep);
        ++stepCount;
        if (IAudio* audio = GetIAudio())
            audio->FixedUpdate();
        {
            ScopedStageTimer timer(gPlayerLoopTimings.fixedUpdateTime);
            GetFixedBehaviourManager().Update();
        }
        {
            ScopedStageTimer timer(gPlayerLoopTimings.animationTime);
            CallHook(hooks.animatorFixedStepBegin);
            CallHook(hooks.animationUpdate);
        }
        {
            ScopedStageTimer timer(gPlayerLoopTimings.physicsTime);
            CallHook(hooks.physicsFixedStep);
            CallHook(hooks.physics2DFixedStep);
        }
        // Closes what animatorFixedStepBegin opened; physics runs between the two, so the animator
        // can finish the step with its outcome.
        CallHook(hooks.animatorFixedStepEnd);
        {
            ScopedStageTimer timer(gPlayerLoopTimings.delayedCallTime);
            RunDelayedCalls(DelayedCallManager::kRunFixedFrameRate);
        }
    }
    // Stored even when no step ran, so the record then says 0.
    gPlayerLoopTimings.fixedStepCount = stepCount;
}

void RenderFrameContents()
{
    GfxDevice& device = GetGfxDevice();
    // Repeats until the device is usable. After a successful recovery the loop goes round again,
    // because the device may have left its frame and then needs a new BeginFrame before it is
    // checked once more.
    for (;;)
    {
        if (!device.IsInsideFrame())
            device.BeginFrame();
        if (device.IsValidState())
            break;
        if (!device.HandleInvalidState())
        {
            // Only the drawing is dropped here; the caller still runs the end-of-frame calls,
            // EndFrame and the present.
            LogString("Skipped rendering frame because GfxDevice is in invalid state (device lost)");
            return;
        }
    }
    // Cameras that target textures go first, so on-screen cameras can use those textures in the
    // same frame. The canvas and then the GUI are drawn on top.
    RenderOffScreenCameras();
    RenderOnScreenCameras();
    CallHook(gPlayerLoopHooks.canvasAfterCameras);
    GetIGUIManager().Repaint();
}

void PresentFrame()
{
    GetGfxDevice().PresentFrame();
    // Must follow the present, whose path reads the record.
    std::memset(&gPlayerLoopTimings, 0, sizeof(gPlayerLoopTimings));
}
} // namespace

PlayerLoopHooks& GetPlayerLoopHooks()
{
    return gPlayerLoopHooks;
}

PlayerLoopTimings& GetPlayerLoopTimings()
{
    return gPlayerLoopTimings;
}

uint32_t GetPlayerFrameCounter()
{
    return gPlayerFrameCounter;
}

uint64_t GetHostClockTicks()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Widened to 64 bits before multiplying; 2 s and 5 ns give 2000000005.
    return uint64_t(now.tv_sec) * 1000000000ull + uint64_t(now.tv_nsec);
}

double HostClockTicksToMilliseconds(uint64_t ticks)
{
    // 1500000 ticks are 1.5 ms.
    return double(ticks) / 1000000.0;
}

bool PlayerLoop()
{
    // A hook or script that calls back in ends here. The flag is left set, as it belongs to the
    // outer frame, which clears it when it finishes.
    if (gPlayerLoopRunning)
    {
        ErrorString("PlayerLoop called recursively!");
        return true;
    }
    gPlayerLoopRunning = true;

    GfxDevice& device = GetGfxDevice();
    // Recovery is tried only on an invalid device. If it fails, the frame ends before time, input
    // or scripts have advanced, and the frame counter stays put.
    if (!device.IsValidState() && !device.HandleInvalidState())
    {
        LogString("Skipped frame because GfxDevice is in invalid state (device lost)");
        gPlayerLoopRunning = false;
        return false;
    }

    PlayerLoopHooks& hooks = gPlayerLoopHooks;
    if (ProceduralTextureQueue* queue = GetIShaders().GetProceduralTextureQueue())
        queue->Update(0);
    UpdateCursorInsideScreen();

    TimeManager* timeManager = FindTimeManager();
    // Comes before input and the fixed steps, since both work from the time set here.
    if (timeManager != nullptr)
        timeManager->Update();
    UpdateWebArchiveDecompressors();
    GetPreloadManager().FrameUpdate();
    GetScene().UpdateNodeStates();
    GetRenderTexturePool().PurgeUnused(kRenderTexturePoolFrameLimit);
    GetTextMeshCache().PurgeTextMeshGenerators();
    CallHook(hooks.canvasFrameBegin);
    InputManager* input = GetInputManagerPtr();
    if (input != nullptr)
        input->ProcessInput(GetFrameDeltaTime());
    {
        ScopedStageTimer timer(gPlayerLoopTimings.delayedCallTime);
        RunDelayedCalls(DelayedCallManager::kRunStartupFrame);
    }
    // The absolute value makes the test one of closeness to zero: a scale of 0 calls the hook,
    // while 0.5 and -1 do not.
    if (timeManager != nullptr && std::fabs(timeManager->GetTimeScale()) < kTimeStoppedScale)
        CallHook(hooks.physicsTimeStopped);
    GetIHost().RunDeferredScriptNotifications();

    RunFixedSteps(timeManager);
    // Interpolation follows the last fixed step and also runs in frames that had no step, so
    // bodies can still move between steps.
    CallHook(hooks.physicsInterpolate);
    CallHook(hooks.physics2DInterpolate);

    // Sampled before the GUI gets its events, since they or the scripts may give a text field the
    // keyboard; the end of the frame compares against this value.
    const bool textFieldInputBefore = input != nullptr && input->GetTextFieldInput();
    IGUIManager& gui = GetIGUIManager();
    gui.SendQueuedEvents();
    BuildSettings* build = GetBuildSettingsPtr();
    // GUI events have been sent by now, so the scripts are told whether the GUI has already used
    // the mouse.
    if (build != nullptr && build->usesOnMouseEvents)
        GetIScripting().InvokeSendMouseEvents(gui.GetMouseUsed() ? 1 : 0, 1);
    CallHook(hooks.navigationUpdate);
    {
        ScopedStageTimer timer(gPlayerLoopTimings.updateTime);
        GetBehaviourManager().Update();
    }
    {
        ScopedStageTimer timer(gPlayerLoopTimings.delayedCallTime);
        RunDelayedCalls(DelayedCallManager::kRunDynamicFrameRate);
    }
    {
        ScopedStageTimer timer(gPlayerLoopTimings.animationTime);
        CallHook(hooks.animatorFrameBegin);
        CallHook(hooks.animationUpdate);
        CallHook(hooks.animatorFrameEnd);
    }
    for (int slot : {kNetworkManagerSlot, kMasterServerInterfaceSlot})
    {
        if (GameManager* manager = GetManagerPtrByIndex(slot))
            manager->NetworkUpdate();
    }

    const float deltaTime = GetFrameDeltaTime();
    ParticleSystems& particles = GetParticleSystems();
    // Starts the particle jobs, which may then run on the workers during LateUpdate, the delayed
    // calls and the audio update, until EndUpdateAll waits for them.
    particles.BeginUpdateAll();
    {
        ScopedStageTimer timer(gPlayerLoopTimings.updateTime);
        GetLateBehaviourManager().Update();
    }
    {
        ScopedStageTimer timer(gPlayerLoopTimings.delayedCallTime);
        // Second pass of this mode in the frame, for calls that have become due since the one
        // after Update.
        RunDelayedCalls(DelayedCallManager::kRunDynamicFrameRate);
    }
    IAudio* audio = GetIAudio();
    if (audio != nullptr)
        audio->Update();
    particles.UpdatePerFrameItems(deltaTime);
    if (device.IsValidState())
        CallHook(hooks.physicsFrameEnd);
    particles.EndUpdateAll();
    // Follows EndUpdateAll so that renderers queued as changed by LateUpdate or the particles are
    // brought up to date before skinning and culling.
    GetRenderManager().PreRender();
    {
        ScopedStageTimer timer(gPlayerLoopTimings.skinningTime);
        // No list is passed because the loop has no use for which renderers were skinned.
        if (device.IsValidState())
            GetSkinnedMeshes().UpdateSkinnedMeshes(1, nullptr);
    }
    GetIHost().DeliverScriptMessageQueue();
    GetUpdateManager().Update();
    if (audio != nullptr && device.IsValidState())
        audio->UpdateVideoTextures();
    CallHook(hooks.canvasBeforeRender);

    // The present zeroes the record, so the render time is added afterwards
    // and reaches the host with the next frame's present.
    const uint64_t renderStart = GetHostClockTicks();
    RenderFrameContents();
    // Runs after the cameras and GUI have drawn but before the device's frame is closed, so these
    // calls can still work with the finished picture. Their time counts as render time, not as
    // delayed-call time.
    RunDelayedCalls(DelayedCallManager::kEndOfFrame);
    device.EndFrame();
    PresentFrame();
    gPlayerLoopTimings.renderTime += GetHostClockTicks() - renderStart;

    GetScene().EndFrame();
    // Pending screen requests wait until after the present, so the screen does not change while a
    // frame is being drawn.
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->ApplyPendingRequests();
    if (input != nullptr)
        input->InputEndFrame();
    if (InputEventQueue* queue = GetInputEventQueue())
        ClearInputEvents(*queue);
    // Reached only by frames that ran to the end; skipped and refused calls do not count.
    ++gPlayerFrameCounter;
    GetIShaders().UnloadPendingShaders();
    // Keys typed into a text field that just took the keyboard do not reach
    // the game.
    if (input != nullptr && !textFieldInputBefore && input->GetTextFieldInput())
        input->ResetInput();
    GetMemoryManager().FrameMaintenance(false);
    GetIHost().DeliverGameCenterCallback();
    device.ResetFrameStats();

    gPlayerLoopRunning = false;
    return true;
}
