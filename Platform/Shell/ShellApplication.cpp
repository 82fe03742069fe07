#include "Platform/Shell/ShellApplication.h"

#include <SDL.h>

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include "Platform/Shell/MotionManager.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Platform/Shell/TextInput.h"
#include "Platform/Shell/ThreadTimeSlice.h"
#include "Platform/Shell/WindowLossWatch.h"
#include "Runtime/Core/Log.h"

namespace
{
ShellApplication* gShared = nullptr;

// SIGINT and SIGTERM only set this; the run loop turns it into a termination
// at the end of the frame, so clean-up runs. A frame that never ends (a
// script in an endless loop) never gets there: a second signal, or the grace
// period running out, ends the process at once without the clean-up, saying
// why (status 128 + the signal, as the default action would).
volatile std::sig_atomic_t gQuitSignal = 0;
volatile std::sig_atomic_t gQuitSignalsReceived = 0;
constexpr unsigned kQuitGraceSeconds = 5;

// The main thread's slice in a window: the kernel's shortest, so that woken
// for a refresh it runs at once rather than behind what holds its processor
// (up to the default 3 ms). Threads made after it inherit it.
constexpr int64_t kFrameThreadSliceNanoseconds = 100000;

// Only async-signal-safe calls from here on.
void WriteToStandardError(const char* text)
{
    const ssize_t written = write(STDERR_FILENO, text, std::strlen(text));
    static_cast<void>(written);
}

[[noreturn]] void EndWithoutCleanUp(int signal, const char* why)
{
    WriteToStandardError(why);
    _exit(128 + signal);
}

void OnQuitSignal(int signal)
{
    if (gQuitSignalsReceived != 0)
        EndWithoutCleanUp(signal, "A second quit signal arrived: the player ends now, without its clean-up\n");
    gQuitSignalsReceived = 1;
    gQuitSignal = signal;
    alarm(kQuitGraceSeconds);
    WriteToStandardError(signal == SIGINT ? "Received SIGINT: the player ends after the current frame\n"
                                          : "Received SIGTERM: the player ends after the current frame\n");
}

void OnQuitGraceOver(int)
{
    const int signal = gQuitSignal != 0 ? int(gQuitSignal) : SIGTERM;
    EndWithoutCleanUp(signal, "The frame did not end within 5 seconds of the quit signal (a script that never "
                              "returns?): the player ends now, without its clean-up\n");
}

struct QuitSignalHandlers
{
    struct sigaction previousInterrupt;
    struct sigaction previousTerminate;
    struct sigaction previousAlarm;

    QuitSignalHandlers()
    {
        gQuitSignal = 0;
        gQuitSignalsReceived = 0;
        struct sigaction action = {};
        action.sa_handler = OnQuitSignal;
        sigemptyset(&action.sa_mask);
        sigaddset(&action.sa_mask, SIGINT);
        sigaddset(&action.sa_mask, SIGTERM);
        sigaddset(&action.sa_mask, SIGALRM);
        sigaction(SIGINT, &action, &previousInterrupt);
        sigaction(SIGTERM, &action, &previousTerminate);
        action.sa_handler = OnQuitGraceOver;
        sigaction(SIGALRM, &action, &previousAlarm);
    }
    ~QuitSignalHandlers()
    {
        alarm(0);
        sigaction(SIGINT, &previousInterrupt, nullptr);
        sigaction(SIGTERM, &previousTerminate, nullptr);
        sigaction(SIGALRM, &previousAlarm, nullptr);
    }
};

bool HasDisplay()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}
} // namespace

ShellApplication::ShellApplication(const ShellOptions& options) : m_Options(options)
{
    m_Headless = options.headless || !StartWindowSystem();
    m_RunLoop.reset(new ShellRunLoop(m_Headless, options.fixedFrameDelta));
}

ShellApplication::~ShellApplication()
{
    m_MainWindow.reset();
    StopWindowSystem();
    if (gShared == this)
        gShared = nullptr;
}

ShellApplication* ShellApplication::Shared()
{
    return gShared;
}

bool ShellApplication::StartWindowSystem()
{
    if (!HasDisplay())
    {
        PrintToConsole("No display is available: the player runs headless\n");
        return false;
    }
    // The shell handles SIGINT and SIGTERM itself, and a touch must not also
    // arrive as a mouse click (nor the mouse as a touch).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    WindowLossWatch::Install();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    {
        PrintToConsole("The window system cannot start (%s): the player runs headless\n", SDL_GetError());
        return false;
    }
    m_VideoStarted = true;
    // Typed text is taken only while the on-screen keyboard is up.
    SDL_StopTextInput();
    return true;
}

void ShellApplication::StopWindowSystem()
{
    if (!m_VideoStarted)
        return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    m_VideoStarted = false;
}

ShellWindow& ShellApplication::GetMainWindow()
{
    if (m_MainWindow == nullptr && !m_Headless)
        m_MainWindow = ShellWindow::CreateSDL(m_Options.title, m_Options.windowWidth, m_Options.windowHeight);
    if (m_MainWindow == nullptr)
        m_MainWindow = ShellWindow::CreateVirtual(m_Options.windowWidth, m_Options.windowHeight, m_Options.windowScale);
    m_Touches.SetView(&m_MainWindow->GetRootView());
    return *m_MainWindow;
}

void ShellApplication::SetActive(bool active)
{
    if (active == m_Active || m_Delegate == nullptr)
        return;
    m_Active = active;
    if (active)
        m_Delegate->applicationDidBecomeActive(*this);
    else
        m_Delegate->applicationWillResignActive(*this);
    Notify(active ? kShellDidBecomeActiveNotification : kShellWillResignActiveNotification);
}

void ShellApplication::Notify(const char* name)
{
    // Listeners hear of a change after the delegate did.
    ShellNotificationCenter::Default().Post(name, this);
}

void ShellApplication::ReceiveMemoryWarning()
{
    if (m_Delegate == nullptr)
        return;
    m_Delegate->applicationDidReceiveMemoryWarning(*this);
    Notify(kShellDidReceiveMemoryWarningNotification);
}

void ShellApplication::EnterBackground()
{
    SetActive(false);
    if (m_InBackground || m_Delegate == nullptr)
        return;
    m_InBackground = true;
    m_Delegate->applicationDidEnterBackground(*this);
    Notify(kShellDidEnterBackgroundNotification);
}

void ShellApplication::EnterForeground()
{
    if (m_InBackground && m_Delegate != nullptr)
    {
        m_InBackground = false;
        m_Delegate->applicationWillEnterForeground(*this);
        Notify(kShellWillEnterForegroundNotification);
    }
    SetActive(true);
}

void ShellApplication::ResizeMainWindow(int width, int height)
{
    GetMainWindow().OnResized(width, height);
    if (m_Delegate != nullptr)
        m_Delegate->mainWindowDidResize(*this);
}

void ShellApplication::Exit(int status)
{
    m_ExitStatus = status;
    m_Exiting = true;
}

void ShellApplication::Terminate()
{
    if (m_Exiting)
        return;
    m_Exiting = true;
    m_ExitStatus = 0;
    if (m_Delegate != nullptr)
    {
        m_Delegate->applicationWillTerminate(*this);
        Notify(kShellWillTerminateNotification);
    }
}

int ShellApplication::Run(ShellApplicationDelegate& delegate)
{
    gShared = this;
    QuitSignalHandlers signals;
    // A run asked to replay input that cannot be read does not start.
    if (!m_Options.scriptedInputPath.empty() && !m_Script.LoadFile(m_Options.scriptedInputPath))
    {
        gShared = nullptr;
        return 1;
    }

    m_Delegate = &delegate;
    delegate.applicationDidFinishLaunching(*this);
    Notify(kShellDidFinishLaunchingNotification);
    SetActive(true);
    // After the launch, whose threads keep the default.
    if (!m_Headless)
        RequestThreadTimeSlice(kFrameThreadSliceNanoseconds);
    while (!m_Exiting)
    {
        RunOnePass();
        if (m_TerminateRequested)
            Terminate();
    }
    m_Delegate = nullptr;
    gShared = nullptr;
    return m_ExitStatus;
}

void ShellApplication::RunOnePass()
{
    // Scripted events of a frame come first, so that frame 0 can reach the
    // application before anything it scheduled at launch runs.
    DeliverScriptedEvents();
    if (IsEnding())
        return;
    m_RunLoop->RunPendingCalls();
    if (IsEnding())
        return;
    // The start (run by a pending call) may have run the frames asked for.
    if (FrameLimitReached())
    {
        RequestTerminate();
        return;
    }
    if (gQuitSignal != 0)
    {
        // The frame ended in time: the clean-up runs (a further signal still
        // ends the process at once).
        alarm(0);
        PrintToConsole("Quit requested by signal %d\n", int(gQuitSignal));
        gQuitSignal = 0;
        RequestTerminate();
        return;
    }
    if (!m_Headless)
        PumpWindowEvents(m_RunLoop->SecondsUntilNextRefresh());
    if (IsEnding())
        return;
    // The event wait ends before the refresh is due; the rest is slept on
    // the run loop's clock, so the refresh starts at its slot.
    if (!m_Headless)
        m_RunLoop->SleepUntilNextRefresh();
    if (!m_Headless && WindowLossWatch::WindowLost())
    {
        // As closing the window: the run's clean-up still runs.
        PrintToConsole("The window was destroyed by the desktop: the player quits\n");
        RequestTerminate();
        return;
    }
    m_RunLoop->Refresh();
    if (FrameLimitReached())
        RequestTerminate();
}

bool ShellApplication::FrameLimitReached() const
{
    if (m_Options.frameLimit == 0)
        return false;
    const uint64_t frames = m_Options.frameCounter != nullptr ? m_Options.frameCounter() : GetTicks();
    return frames >= m_Options.frameLimit;
}

void ShellApplication::DeliverScriptedEvents()
{
    for (const ScriptedEvent& event : m_Script.TakeEventsUpTo(GetTicks()))
    {
        Apply(event);
        if (IsEnding())
            return;
    }
}

void ShellApplication::Apply(const ScriptedEvent& event)
{
    const double now = GetTime();
    const ShellPoint position{event.x, event.y};
    switch (event.kind)
    {
    case ScriptedEvent::kTouchDown:
        m_Touches.PointerDown(event.finger, position, now);
        break;
    case ScriptedEvent::kTouchMove:
        m_Touches.PointerMove(event.finger, position, now);
        break;
    case ScriptedEvent::kTouchUp:
        m_Touches.PointerUp(event.finger, position, now);
        break;
    case ScriptedEvent::kTouchCancel:
        m_Touches.PointerCancel(event.finger, now);
        break;
    case ScriptedEvent::kMouseMove:
        if (m_Delegate != nullptr)
            m_Delegate->applicationMouseMoved(*this, position);
        break;
    case ScriptedEvent::kWheel:
        if (m_Delegate != nullptr)
            m_Delegate->applicationMouseWheel(*this, event.x);
        break;
    case ScriptedEvent::kResign:
        SetActive(false);
        break;
    case ScriptedEvent::kActivate:
        SetActive(true);
        break;
    case ScriptedEvent::kBackground:
        EnterBackground();
        break;
    case ScriptedEvent::kForeground:
        EnterForeground();
        break;
    case ScriptedEvent::kMemoryWarning:
        ReceiveMemoryWarning();
        break;
    case ScriptedEvent::kQuit:
        RequestTerminate();
        break;
    case ScriptedEvent::kAcceleration:
        if (ShellMotionManager* motion = ShellMotionManager::Current())
            motion->InjectAcceleration(event.x, event.y, event.z);
        break;
    case ScriptedEvent::kText:
        ShellKeyboard::Shared().InsertText(event.text);
        break;
    case ScriptedEvent::kKeyDown:
    case ScriptedEvent::kKeyUp:
        if (m_Delegate != nullptr)
            m_Delegate->applicationKeyChanged(*this, event.keyCode, event.kind == ScriptedEvent::kKeyDown);
        break;
    case ScriptedEvent::kKey:
        if (event.text == "return" || event.text == "shiftreturn")
            ShellKeyboard::Shared().PressReturn(event.text == "shiftreturn");
        else if (event.text == "escape")
            ShellKeyboard::Shared().PressEscape();
        else if (event.text == "backspace")
            ShellKeyboard::Shared().DeleteBackward();
        break;
    }
}

void ShellApplication::PumpWindowEvents(double waitSeconds)
{
    // Events are waited for in whole milliseconds, on a tick count that is
    // itself truncated to the millisecond, and the wait may wake late: it
    // ends a millisecond or more before the refresh is due, and the run loop
    // sleeps the rest on its own clock.
    const uint64_t wholeMilliseconds = uint64_t(waitSeconds * 1000.0);
    const uint64_t deadline = SDL_GetTicks64() + (wholeMilliseconds > 0 ? wholeMilliseconds - 1 : 0);
    for (;;)
    {
        SDL_Event event;
        const uint64_t now = SDL_GetTicks64();
        const int got = now < deadline ? SDL_WaitEventTimeout(&event, int(deadline - now)) : SDL_PollEvent(&event);
        if (got == 0)
        {
            if (SDL_GetTicks64() >= deadline)
                return;
            continue;
        }
        const double time = GetTime();
        ShellView* view = m_MainWindow != nullptr ? &m_MainWindow->GetRootView() : nullptr;
        switch (event.type)
        {
        case SDL_QUIT:
            RequestTerminate();
            return;
        case SDL_APP_LOWMEMORY:
            ReceiveMemoryWarning();
            break;
        case SDL_WINDOWEVENT:
            if (m_MainWindow == nullptr || event.window.windowID != m_MainWindow->GetWindowID())
                break;
            switch (event.window.event)
            {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                SetActive(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                m_Touches.CancelAll(time);
                SetActive(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                m_Touches.CancelAll(time);
                EnterBackground();
                break;
            case SDL_WINDOWEVENT_RESTORED:
                EnterForeground();
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                ResizeMainWindow(event.window.data1, event.window.data2);
                break;
            case SDL_WINDOWEVENT_CLOSE:
                RequestTerminate();
                return;
            }
            break;
        case SDL_TEXTINPUT:
            ShellKeyboard::Shared().InsertText(event.text.text);
            break;
        case SDL_KEYUP:
            if (m_Delegate != nullptr)
                if (const int code = ShellKeyCodeFromSDL(event.key.keysym.sym))
                    m_Delegate->applicationKeyChanged(*this, code, false);
            break;
        case SDL_KEYDOWN:
            if (m_Delegate != nullptr && event.key.repeat == 0)
                if (const int code = ShellKeyCodeFromSDL(event.key.keysym.sym))
                    m_Delegate->applicationKeyChanged(*this, code, true);
            if (!ShellKeyboard::Shared().IsVisible())
                break;
            if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER)
                ShellKeyboard::Shared().PressReturn((event.key.keysym.mod & KMOD_SHIFT) != 0);
            else if (event.key.keysym.sym == SDLK_ESCAPE)
                ShellKeyboard::Shared().PressEscape();
            else if (event.key.keysym.sym == SDLK_BACKSPACE)
                ShellKeyboard::Shared().DeleteBackward();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                break;
            if (event.type == SDL_MOUSEBUTTONDOWN)
                m_Touches.PointerDown(kMousePointer, {float(event.button.x), float(event.button.y)}, time);
            else
                m_Touches.PointerUp(kMousePointer, {float(event.button.x), float(event.button.y)}, time);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID)
                break;
            if ((event.motion.state & SDL_BUTTON_LMASK) == 0)
            {
                if (m_Delegate != nullptr)
                    m_Delegate->applicationMouseMoved(*this, {float(event.motion.x), float(event.motion.y)});
                break;
            }
            m_Touches.PointerMove(kMousePointer, {float(event.motion.x), float(event.motion.y)}, time);
            break;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which == SDL_TOUCH_MOUSEID || m_Delegate == nullptr)
                break;
            m_Delegate->applicationMouseWheel(
                *this, event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY : event.wheel.preciseY);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
        {
            if (view == nullptr)
                break;
            // Fingers of different touch devices never share an ID.
            const ShellTouchAdapter::PointerID pointer =
                (int64_t(event.tfinger.touchId) << 20) ^ int64_t(event.tfinger.fingerId);
            const ShellPoint position{event.tfinger.x * view->GetBoundsWidth(),
                                      event.tfinger.y * view->GetBoundsHeight()};
            if (event.type == SDL_FINGERDOWN)
                m_Touches.PointerDown(pointer, position, time);
            else if (event.type == SDL_FINGERMOTION)
                m_Touches.PointerMove(pointer, position, time);
            else
                m_Touches.PointerUp(pointer, position, time);
            break;
        }
        default:
            break;
        }
        if (IsEnding())
            return;
    }
}
