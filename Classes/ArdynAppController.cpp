#include "Classes/ArdynAppController.h"
#include "Classes/Ardyn/MoviePlayerContext.h"

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include "Classes/Ardyn/HostServices.h"
#include "Classes/Ardyn/ScreenManagerIPhone.h"
#include "Classes/UI/ContentOrientation.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Classes/Input/MotionSensors.h"
#include "Classes/Input/TouchTable.h"
#include "Classes/UI/ArdynView.h"
#include "Classes/UI/Keyboard.h"
#include "Platform/GL/GLContextEGL.h"
#include "Platform/GL/HostGfxDevice.h"
#include "Platform/Shell/TextInput.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Core/Files/ApplicationPaths.h"
#include "Runtime/Core/Files/CommandLine.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Player/EngineStartup.h"

namespace
{
ArdynAppController* gController = nullptr;
ArdynHostFlags gHostFlags;

[[noreturn]] void StartFailed(const char* what)
{
    PrintToConsole("   %s\n", what);
    std::exit(1);
}

// A relative data folder names a place below the folder the player was
// started in; it is resolved once, here, because the engine later reads its
// files relative to the data folder itself.
std::string ResolveAgainstWorkingDirectory(const std::string& folder)
{
    if (folder.empty() || folder[0] == '/')
        return folder;
    char buffer[4096];
    if (getcwd(buffer, sizeof(buffer)) == nullptr)
        return folder;
    return JoinPath(buffer, folder);
}
} // namespace

ArdynHostFlags& GetHostFlags()
{
    return gHostFlags;
}

ArdynAppController::ArdynAppController()
{
    gController = this;
}

ArdynAppController::~ArdynAppController()
{
    StopMotionSensors();
    KeyboardDelegate::Destroy();
    ShellKeyboard::Shared().SetMainView(nullptr);
    if (m_ArdynView != nullptr)
        m_ArdynView->SetResponder(nullptr);
    SetArdynView(nullptr);
    if (gController == this)
        gController = nullptr;
}

ArdynAppController* ArdynAppController::Get()
{
    return gController;
}

bool ArdynAppController::applicationDidFinishLaunching(ShellApplication& application)
{
    std::puts("-> applicationDidFinishLaunching()");
    m_Application = &application;
    // The main display's window with the engine's view, not shown yet.
    m_Window = &application.GetMainWindow();
    m_ArdynView = &m_Window->GetRootView();
    m_ArdynView->SetResponder(this);
    SetArdynView(m_ArdynView);
    ShellKeyboard::Shared().SetMainView(m_ArdynView);
    ShellKeyboard::Shared().SetUsesWindowTextInput(!application.IsHeadless());
    KeyboardDelegate::Initialize();
    preStartArdyn();
    StartPlayerFromBundle(GetApplicationBundlePath());
    viewDidLayout();
    return true;
}

void ArdynAppController::applicationDidBecomeActive(ShellApplication& application)
{
    std::puts("-> applicationDidBecomeActive()");
    ArdynHostFlags& flags = GetHostFlags();
    if (!flags.engineStarted)
    {
        // The engine starts from the run loop once the activation returned;
        // a second activation before that schedules nothing more.
        if (!m_StartScheduled)
        {
            m_StartScheduled = true;
            application.GetRunLoop().PerformSoon([this] { startArdyn(); });
        }
    }
    else if (flags.applicationPaused)
        SetPlayerPaused(false);
    flags.applicationPaused = false;
}

void ArdynAppController::applicationWillResignActive(ShellApplication& application)
{
    std::puts("-> applicationWillResignActive()");
    ArdynHostFlags& flags = GetHostFlags();
    if (flags.engineStarted)
        SetPlayerPaused(true);
    flags.applicationPaused = true;
    StopCurrentMovie();
}

void ArdynAppController::applicationDidEnterBackground(ShellApplication& application)
{
    std::puts("-> applicationDidEnterBackground()");
}

void ArdynAppController::applicationWillEnterForeground(ShellApplication& application)
{
    std::puts("-> applicationWillEnterForeground()");
}

void ArdynAppController::applicationDidReceiveMemoryWarning(ShellApplication& application)
{
    std::puts("WARNING -> applicationDidReceiveMemoryWarning()");
}

void ArdynAppController::applicationWillTerminate(ShellApplication& application)
{
    std::puts("-> applicationWillTerminate()");
    if (!m_ShutDown)
    {
        m_ShutDown = true;
        ShutdownPlayer();
    }
}

void ArdynAppController::touchesBegan(const ShellTouchSet& touches, const ShellTouchSet& allTouches)
{
    UpdateTouchTable(touches, allTouches);
}

void ArdynAppController::touchesMoved(const ShellTouchSet& touches, const ShellTouchSet& allTouches)
{
    UpdateTouchTable(touches, allTouches);
}

void ArdynAppController::touchesEnded(const ShellTouchSet& touches, const ShellTouchSet& allTouches)
{
    UpdateTouchTable(touches, allTouches);
}

void ArdynAppController::touchesCancelled(const ShellTouchSet& touches, const ShellTouchSet& allTouches)
{
    UpdateTouchTable(touches, allTouches);
}

void ArdynAppController::startArdyn()
{
    StartPlayerGraphics();
    LoadFirstScene();
    showGameUI();
    createDisplayLink();
}

void ArdynAppController::callbackGfxInited()
{
    GetHostFlags().graphicsReady = true;
    shouldAttachRenderDelegate();
}

void ArdynAppController::showGameUI()
{
    if (m_Window != nullptr)
        m_Window->MakeKeyAndVisible();
    ArdynHostFlags& flags = GetHostFlags();
    flags.engineStarted = true;
    // The first frame runs now, before the display link exists; what it
    // would present is dropped.
    flags.forcedFrame = true;
    repaint();
    flags.forcedFrame = false;
}

void ArdynAppController::viewDidLayout()
{
    if (m_Window == nullptr)
        return;
    const int width = m_Window->GetPixelWidth();
    const int height = m_Window->GetPixelHeight();
    // The view's shape decides between portrait and landscape.
    SetContentOrientation(width > height ? ScreenManager::kLandscapeLeft : ScreenManager::kPortrait);
    if (ScreenManagerIPhone* screen = GetScreenManagerIPhone())
        screen->UpdateScreenFromView(width, height, GetContentOrientation());
    else if (ScreenManager* plain = GetScreenManagerPtr())
        plain->SetScreenSize(width, height);
    ShellKeyboard::Shared().Relayout();
}

void StartPlayerFromBundle(const std::string& bundlePath)
{
    std::string dataFolder = GetFirstCommandLineValue("datafolder");
    if (dataFolder.empty())
        dataFolder = JoinPath(bundlePath, "Data");
    dataFolder = ResolveAgainstWorkingDirectory(dataFolder);
    SetEngineInternalCallRegistration(RegisterAllInternalCalls);
    if (!InitializeMono(dataFolder))
        StartFailed("mono intialization failed");
    if (!PlayerInitEngineNoGraphics(dataFolder, bundlePath))
        StartFailed("engine intialization failed");
    if (ScreenManager* screen = GetScreenManagerPtr())
    {
        InitializeScreenManager(*screen);
        if (const PlayerSettings* settings = GetPlayerSettingsPtr())
            ApplyDefaultOrientation(*screen, settings->defaultScreenOrientation);
    }
}

void StartPlayerGraphics()
{
    // A real GL device unless the run asks for none ("-nographics" keeps the
    // null device); the screen is the context's own framebuffer until the
    // view's surfaces exist.
    static GLContextEGL glContext;
    if (!HasCommandLineArgument("nographics"))
    {
        if (!CreateHeadlessHostContext(glContext, 1024, 768))
            StartFailed("gfx device intialization failed");
        InstallGLHost(glContext);
        if (!CreateGfxDevice())
            StartFailed("gfx device intialization failed");
        // A window has already given the screen its size.
        if (GetScreenManager().GetWidth() == 0)
            GetScreenManager().SetScreenSize(glContext.GetWidth(), glContext.GetHeight());
    }
    NotifyGfxInitedToHost();
    if (!PlayerInitEngineGraphics())
        StartFailed("gfx intialization failed");
    StartMotionSensors();
    ResetTouchTable();
}

void LoadFirstScene()
{
    PlayerLoadFirstLevel();
}

void SetPlayerPaused(bool paused)
{
    SetPlayerPause(paused ? kPlayerPausedNotified : kPlayerRunning);
    GetIHost().SyncPlayerPrefs();
}

void ShutdownPlayer()
{
    PlayerCleanup(true, true);
    ShutdownEngineGlobals();
}

void TerminateOnUnhandledException()
{
    std::abort();
}

void NotifyGfxInitedToHost()
{
    if (ArdynAppController* controller = ArdynAppController::Get())
        controller->callbackGfxInited();
}
