// The display link and one frame per tick.
#include "Classes/ArdynAppController.h"

#include <chrono>

#include "Classes/Ardyn/DisplayManager.h"
#include "Classes/Ardyn/FrameScreenshot.h"
#include "Classes/Ardyn/FrameStatsReport.h"
#include "Classes/Ardyn/PlayerPrefs.h"
#include "Classes/Ardyn/ScreenManagerIPhone.h"
#include "Classes/Ardyn/StartPageRelease.h"
#include "Platform/GL/GLContextEGL.h"

#include "Classes/Input/MotionSensors.h"
#include "Classes/Input/TouchTable.h"
#include "Platform/URLKit/URLConnection.h"
#include "Runtime/Audio/CaptureKit.h"
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerLoop.h"

int DisplayLinkFrameRate()
{
    const int rate = GetTargetFrameRate();
    if (rate <= 0)
        return 30;
    if (rate > 60)
        return 60;
    return rate;
}

int FrameIntervalAtCreation(int targetFrameRate)
{
    int rate = targetFrameRate;
    if (rate <= 0)
        rate = 30;
    if (rate > 60)
        rate = 60;
    return int(60.0 / double(rate));
}

int FrameIntervalForChange(int targetFrameRate)
{
    if (targetFrameRate < 1)
        return 1;
    const int interval = int(60.0f / float(targetFrameRate));
    return interval < 1 ? 1 : interval;
}

namespace
{
// A fixed frame step ("-fixed-frame-delta") is one frame's time: each refresh
// runs a frame, whatever frame rate the scripts ask for.
bool RunsEveryRefresh(ShellApplication* application)
{
    return application != nullptr && application->GetRunLoop().GetFixedStep() > 0.0;
}
} // namespace

void ArdynAppController::createDisplayLink()
{
    if (m_Application == nullptr || m_DisplayLink != nullptr)
        return;
    const int interval = RunsEveryRefresh(m_Application) ? 1 : FrameIntervalAtCreation(GetTargetFrameRate());
    if (interval < 1)
        AssertString("animationFrameInterval >= 1");
    m_DisplayLink.reset(new ShellDisplayLink([this] { repaintDisplayLink(); }));
    m_DisplayLink->SetFrameInterval(interval);
    m_DisplayLink->AddToRunLoop(m_Application->GetRunLoop());
}

void ArdynAppController::callbackFramerateChange(int rate)
{
    if (m_DisplayLink != nullptr && !RunsEveryRefresh(m_Application))
        m_DisplayLink->SetFrameInterval(FrameIntervalForChange(rate));
}

void ArdynAppController::repaintDisplayLink()
{
    if (GetHostFlags().applicationPaused)
        return;
    repaint();
    if (DisplayManager::Exists())
        DisplayManager::Instance().presentAllButMain();
    ActivateMainDisplayBuffers();
}

void ArdynAppController::repaint()
{
    // Web request callbacks and camera frames for the main queue run between
    // frames, as the run loop delivers them.
    PollURLConnections();
    CaptureKit::RunMainQueue();
    GLContextEGL* previous = GLContextEGL::GetCurrent();
    DisplayConnection* main = DisplayManager::Exists() ? DisplayManager::Instance().mainDisplay() : nullptr;
    if (main != nullptr && main->surface.context != nullptr)
        main->surface.context->MakeCurrent();
    ActivateMainDisplayBuffers();
    // A requested orientation other than automatic rotation is enforced.
    if (ScreenManagerIPhone* screen = m_GLView != nullptr ? GetScreenManagerIPhone() : nullptr)
    {
        const int requested = screen->GetRequestedOrientation();
        if (requested >= ScreenManager::kPortrait && requested <= ScreenManager::kLandscapeRight &&
            requested != m_GLView->contentOrientation())
            orientArdyn(requested);
    }
    if (m_GLView != nullptr)
        m_GLView->recreateGLESSurfaceIfNeeded();
    // A rotation that made a new surface ran a frame of its own: that frame
    // may have ended the run, or been the last one asked for.
    if (m_ShutDown || (m_Application != nullptr && m_Application->FrameLimitReached()))
    {
        if (!m_ShutDown && previous != nullptr)
            GLContextEGL::SetCurrent(previous);
        return;
    }
    UpdateFrameInput();
    const bool ended = RunPlayerFrame();
    if (!ended && previous != nullptr)
        GLContextEGL::SetCurrent(previous);
    if (ended)
        endAfterQuit();
}

void ArdynAppController::endAfterQuit()
{
    // The engine is down: nothing more runs, and the application ends
    // without another termination.
    m_ShutDown = true;
    m_DisplayLink.reset();
    if (m_Application != nullptr)
        m_Application->Exit(0);
}

void ArdynAppController::callbackPresent(const ArdynFrameStats* stats)
{
    const ArdynHostFlags& flags = GetHostFlags();
    if (flags.forcedFrame || flags.applicationPaused)
        return;
    ++m_Presents;
    if (DisplayManager::Exists())
    {
        if (DisplayConnection* main = DisplayManager::Instance().mainDisplay())
            main->present();
    }
}

void UpdateFrameInput()
{
    if (GetPlayerPause() != kPlayerRunning)
        return;
    UpdateMotionSensors();
    AdvanceTouchPhases();
}

bool RunPlayerFrame()
{
    if (GetPlayerPause() != kPlayerRunning)
        return false;
    RequestFrameScreenshotIfDue(uint64_t(GetPlayerFrameCounter()) + 1);
    PlayerLoop();
    NoteFrameForStartPageRelease();
    // Preferences the frame changed reach the disk (throttled), so a crash
    // does not lose the scores or the match state.
    PlayerPrefs::SyncIfChanged(
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count());
    InputManager* input = GetInputManagerPtr();
    if (input == nullptr || !input->GetQuitRequested())
        return false;
    ShutdownPlayer();
    return true;
}

void PresentFrameToHost()
{
    ArdynAppController* controller = ArdynAppController::Get();
    if (controller == nullptr)
        return;
    ArdynFrameStats stats;
    stats.timings = GetPlayerLoopTimings();
    if (IsGfxDevicePresent())
        stats.draw = GetGfxDevice().GetFrameStats().GetDrawStats();
    // The frame counter advances after the present.
    ReportFrameStatsIfDue(uint64_t(GetPlayerFrameCounter()) + 1, stats.draw);
    controller->callbackPresent(&stats);
}

void NotifyFramerateChangeToHost(int rate)
{
    if (ArdynAppController* controller = ArdynAppController::Get())
        controller->callbackFramerateChange(rate);
}
