#pragma once

// The application delegate: it owns the window and the engine's view, starts
// the engine in two stages (without graphics once launched, with graphics on
// the first activation), drives one frame per display-link tick, pauses and
// resumes with the application's activity, feeds the view's touches to the
// touch table and shuts the engine down when the application ends.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include <vector>

#include "Classes/UI/ArdynView.h"
#include "Platform/Shell/DisplayLink.h"
#include "Platform/Shell/ShellApplication.h"
#include "Platform/Shell/ShellValue.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/Player/PlayerLoop.h"

class RenderPluginDelegate;

// What the graphics device's present hands the host for a frame: a copy of
// the frame's timings. The controller does not read it; it is there for
// subclasses and plug-ins.
struct ArdynFrameStats
{
    PlayerLoopTimings timings;
    // The device's draw counters of the frame.
    GfxDeviceStats::DrawStats draw;
};

// Host flags, read by the rendering and orientation code.
struct ArdynHostFlags
{
    // The engine runs with graphics (set once by showGameUI).
    bool engineStarted = false;
    // The graphics device exists.
    bool graphicsReady = false;
    // An extra frame outside the display link is running: it presents nothing.
    bool forcedFrame = false;
    bool applicationPaused = false;
};

class ArdynAppController : public ShellApplicationDelegate, public ShellTouchResponder
{
public:
    ArdynAppController();
    ~ArdynAppController() override;

    // The controller of the running application, or null.
    static ArdynAppController* Get();

    bool applicationDidFinishLaunching(ShellApplication& application) override;
    void applicationDidBecomeActive(ShellApplication& application) override;
    void applicationWillResignActive(ShellApplication& application) override;
    void applicationDidEnterBackground(ShellApplication& application) override;
    void applicationWillEnterForeground(ShellApplication& application) override;
    // Keys reach the input manager's key state, which scripts read.
    void applicationKeyChanged(ShellApplication& application, int keyCode, bool down) override;
    void applicationMouseMoved(ShellApplication& application, ShellPoint position) override;
    void applicationMouseWheel(ShellApplication& application, float amount) override;
    void applicationDidReceiveMemoryWarning(ShellApplication& application) override;
    void applicationWillTerminate(ShellApplication& application) override;
    void mainWindowDidResize(ShellApplication& application) override { viewDidLayout(); }

    void touchesBegan(const ShellTouchSet& touches, const ShellTouchSet& allTouches) override;
    void touchesMoved(const ShellTouchSet& touches, const ShellTouchSet& allTouches) override;
    void touchesEnded(const ShellTouchSet& touches, const ShellTouchSet& allTouches) override;
    void touchesCancelled(const ShellTouchSet& touches, const ShellTouchSet& allTouches) override;

    // The second start stage, run from the run loop after the first
    // activation.
    void startArdyn();
    // Empty hooks for subclasses: just before the engine starts, and just
    // before the render delegate hears of the main display.
    virtual void preStartArdyn() {}
    virtual void shouldAttachRenderDelegate() {}
    void callbackGfxInited();
    // Sets the engine-started flag, shows the window and runs the first
    // frame.
    void showGameUI();

    // The view changed its size: the content orientation, the screen and
    // the keyboard follow.
    void viewDidLayout();
    // Forces the content into orientation 1..4 (after the device finished
    // rendering): the keyboard is hidden around it, the status bar follows.
    void orientArdyn(int orientation);
    // The view is told it rotates, the root view takes the transform and
    // bounds of the orientation relative to the window's own shape (a
    // quarter turn swaps its logical size), lays out and ends the rotation.
    void onForcedOrientation(int orientation);
    // A controller hands over its interface orientation: the render
    // delegate hears it, then the content is forced into it.
    void updateOrientationFromController(int interfaceOrientation);
    // The window is shown with the launch screen (and the activity
    // indicator the bundle's settings ask for); releasing hides both.
    void createViewHierarchy();
    void releaseViewHierarchy();

    // What the platform hands the application: each is posted to the
    // notification centre with the controller as object, then kept in the
    // notification store.
    void didReceiveLocalNotification(const ShellValue& notification);
    void didReceiveRemoteNotification(const ShellValue& payload);
    void didRegisterForRemoteNotificationsWithDeviceToken(const std::vector<uint8_t>& token);
    // A dictionary with "localizedDescription" when the error has one.
    void didFailToRegisterForRemoteNotificationsWithError(const ShellValue& error);
    // Posts the URL with the source application and annotation given;
    // answers true.
    bool openURL(const std::string& url, const std::string* sourceApplication, const ShellValue* annotation);

    // The render plug-in delegate (not owned); nothing in the host sets it.
    void setRenderDelegate(RenderPluginDelegate* delegate);
    RenderPluginDelegate* renderDelegate() const;
    ArdynView* ardynGLView() const { return m_GLView.get(); }

    // The frame clock and one frame.
    void createDisplayLink();
    void repaintDisplayLink();
    void repaint();
    void callbackPresent(const ArdynFrameStats* stats);
    void callbackFramerateChange(int rate);

    ShellView* ardynView() const { return m_ArdynView; }
    ShellWindow* window() const { return m_Window; }
    ShellDisplayLink* ardynDisplayLink() const { return m_DisplayLink.get(); }
    ShellApplication* application() const { return m_Application; }

    // Main displays presented (for the render path and its tests).
    uint64_t GetPresentCount() const { return m_Presents; }

    // After the frame in which scripts asked to quit (the engine is shut
    // down): the process ends with status 0.
    void endAfterQuit();

private:
    void PostNotification(const char* name, const ShellValue* userInfo);
    // The root controller's interface orientation: the window's own shape.
    int rootControllerOrientation() const;

    ShellApplication* m_Application = nullptr;
    std::unique_ptr<ArdynView> m_GLView;
    ShellWindow* m_Window = nullptr;
    ShellView* m_ArdynView = nullptr;
    std::unique_ptr<ShellDisplayLink> m_DisplayLink;
    bool m_StartScheduled = false;
    bool m_ShutDown = false;
    uint64_t m_Presents = 0;
};

ArdynHostFlags& GetHostFlags();

// The engine side of the host, as plain functions.
// Data folder = bundle/"Data" (or the "-datafolder" switch); starts the
// managed runtime and the engine without graphics; ends the process with 1
// when either fails.
void StartPlayerFromBundle(const std::string& bundlePath);
// The graphics device and the engine's graphics; ends the process with 1 on
// failure.
void StartPlayerGraphics();
void LoadFirstScene();
// Pauses (audio, time, OnApplicationPause) or resumes, then writes the
// preferences.
void SetPlayerPaused(bool paused);
// The engine shutdown with the managed runtime, and the displays; the
// engine's globals are taken down at exit, once the host's objects are gone.
void ShutdownPlayer();
// Ends the process at once (an unhandled managed exception on the main thread).
[[noreturn]] void TerminateOnUnhandledException();

// The target frame rate made usable for the display link (0 or less: 30;
// above 60: 60).
int DisplayLinkFrameRate();
// Refreshes per frame when the display link is made, and when the rate
// changes later (where a rate below 1 means every refresh).
int FrameIntervalAtCreation(int targetFrameRate);
int FrameIntervalForChange(int targetFrameRate);
// Sensors and touches for the frame, unless the player is paused.
void UpdateFrameInput();
// One player-loop frame unless paused; true when scripts asked to quit and
// the engine was shut down.
bool RunPlayerFrame();
// The main display's engine buffers become the render target again.
void ActivateMainDisplayBuffers();
// The graphics device's present reaches the controller through these.
void PresentFrameToHost();
void NotifyGfxInitedToHost();
void NotifyFramerateChangeToHost(int rate);
