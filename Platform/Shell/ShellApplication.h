#pragma once

// The application object: it owns the main run loop, the main window and the
// touch adapter, turns window-system events (SDL) or scripted input into
// application life-cycle calls and touches, and tells its delegate. There is
// one per process while Run is running.
//
// Life cycle: Run calls applicationDidFinishLaunching and then
// applicationDidBecomeActive; losing focus resigns, regaining it activates;
// closing the window, SIGINT, SIGTERM, a "quit" line of the scripted input,
// reaching the frame limit or RequestTerminate end the run through
// applicationWillTerminate. Exit ends it without telling the delegate (the
// delegate already shut down).

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Shell/RunLoop.h"
#include "Platform/Shell/ScriptedInput.h"
#include "Platform/Shell/ShellWindow.h"
#include "Platform/Shell/TouchAdapter.h"

class ShellApplication;

class ShellApplicationDelegate
{
public:
    virtual ~ShellApplicationDelegate() = default;
    virtual bool applicationDidFinishLaunching(ShellApplication& application) = 0;
    virtual void applicationDidBecomeActive(ShellApplication& application) {}
    virtual void applicationWillResignActive(ShellApplication& application) {}
    virtual void applicationDidEnterBackground(ShellApplication& application) {}
    virtual void applicationWillEnterForeground(ShellApplication& application) {}
    virtual void applicationDidReceiveMemoryWarning(ShellApplication& application) {}
    virtual void applicationWillTerminate(ShellApplication& application) {}
    // The main window (and its root view) changed size.
    virtual void mainWindowDidResize(ShellApplication& application) {}
    // A key of the keyboard went down or up, by the engine's key code (see
    // ShellKeyCodeFromSDL); a held key's repeats are not reported.
    virtual void applicationKeyChanged(ShellApplication& application, int keyCode, bool down) {}
    // The mouse moved over the main window with its left button up (with the
    // button down it is a touch), in the root view's points from the top
    // left.
    virtual void applicationMouseMoved(ShellApplication& application, ShellPoint position) {}
    // The mouse wheel turned by amount notches, positive away from the user.
    virtual void applicationMouseWheel(ShellApplication& application, float amount) {}
};

struct ShellOptions
{
    // No window and virtual time; otherwise an SDL window, if one can be had.
    bool headless = true;
    // Seconds of time each screen refresh advances (0: 1/60 s in virtual
    // time, the real clock in a window); see ShellRunLoop.
    double fixedFrameDelta = 0.0;
    // Ends the run once frameCounter answers this many frames (display-link
    // ticks when it is null); 0: no limit.
    uint64_t frameLimit = 0;
    uint64_t (*frameCounter)() = nullptr;
    // A scripted input file (see ScriptedInput.h); empty for none.
    std::string scriptedInputPath;
    std::string title = "Ardyn";
    // The main window, in points, and pixels per point of a virtual window.
    int windowWidth = 960;
    int windowHeight = 540;
    float windowScale = 1.0f;
};

// The engine's key code of an SDL key (arrows 273-276, letters as their
// lower-case character code, ...); 0 for keys the engine has no code for.
int ShellKeyCodeFromSDL(int sdlKeycode);

class ShellApplication
{
public:
    // The pointer ID the held left mouse button touches with.
    static constexpr ShellTouchAdapter::PointerID kMousePointer = -1;

    explicit ShellApplication(const ShellOptions& options);
    ~ShellApplication();
    ShellApplication(const ShellApplication&) = delete;
    ShellApplication& operator=(const ShellApplication&) = delete;

    // The application whose Run is running, or null.
    static ShellApplication* Shared();

    // Runs until the application ends; answers the exit status (0 after a
    // termination, the status given to Exit otherwise, 1 without starting
    // when the scripted input cannot be read).
    int Run(ShellApplicationDelegate& delegate);

    ShellApplicationDelegate* GetDelegate() const { return m_Delegate; }
    const ShellOptions& GetOptions() const { return m_Options; }
    // True when there is no window system (asked for, or SDL had no display).
    bool IsHeadless() const { return m_Headless; }
    ShellRunLoop& GetRunLoop() { return *m_RunLoop; }
    double GetTime() const { return m_RunLoop->GetTime(); }
    ShellTouchAdapter& GetTouchAdapter() { return m_Touches; }
    ScriptedInput& GetScriptedInput() { return m_Script; }

    // The one main window (SDL or virtual), made on first request.
    ShellWindow& GetMainWindow();
    bool HasMainWindow() const { return m_MainWindow != nullptr; }

    bool IsActive() const { return m_Active; }
    // Focus changes: tell the delegate only when the state changes.
    void SetActive(bool active);
    void EnterBackground();
    void EnterForeground();
    // Tells the delegate, then the notification centre's listeners.
    void ReceiveMemoryWarning();
    // The main window is now width x height points; the delegate hears of it.
    void ResizeMainWindow(int width, int height);

    // Ends the run at the end of the current pass, telling the delegate.
    void RequestTerminate() { m_TerminateRequested = true; }
    // Ends the run at the end of the current pass with the status, without
    // telling the delegate.
    void Exit(int status);
    bool IsEnding() const { return m_TerminateRequested || m_Exiting; }

    // Display-link ticks of every link so far: the frame numbers of the
    // scripted input count these.
    uint64_t GetTicks() const { return m_RunLoop->GetTickCount(); }
    // The frames of the frame limit have all run (never without a limit);
    // a caller that runs several frames in a row stops at it.
    bool FrameLimitReached() const;

    // One pass of the run loop: pending calls, events, a refresh. Public so
    // tests can step an application they drive themselves.
    void RunOnePass();

private:
    bool StartWindowSystem();
    void StopWindowSystem();
    void PumpWindowEvents(double waitSeconds);
    void DeliverScriptedEvents();
    void Apply(const ScriptedEvent& event);
    void Terminate();
    void Notify(const char* name);

    ShellOptions m_Options;
    bool m_Headless;
    bool m_VideoStarted = false;
    std::unique_ptr<ShellRunLoop> m_RunLoop;
    std::unique_ptr<ShellWindow> m_MainWindow;
    ShellTouchAdapter m_Touches;
    ScriptedInput m_Script;
    ShellApplicationDelegate* m_Delegate = nullptr;
    bool m_Active = false;
    bool m_InBackground = false;
    bool m_TerminateRequested = false;
    bool m_Exiting = false;
    int m_ExitStatus = 0;
};
