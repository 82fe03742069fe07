#include "Classes/ArdynAppController.h"

#include "Classes/Input/InputStores.h"
#include "Classes/Ardyn/MoviePlayerContext.h"
#include "Classes/Ardyn/StartPageRelease.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include "Classes/Ardyn/CameraWindowRect.h"
#include "Classes/Ardyn/ProceduralTextureKitInstall.h"
#include "Classes/Ardyn/SystemFontFolder.h"
#include "Classes/Ardyn/DisplayManager.h"
#include "Classes/Ardyn/EngineClasses.h"
#include "Classes/Ardyn/GlesHelper.h"
#include "Classes/Ardyn/HostServices.h"
#include "Classes/Ardyn/NotificationStore.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/UI/SplashScreen.h"
#include "Classes/Ardyn/ScreenManagerIPhone.h"
#include "Classes/UI/ContentOrientation.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Classes/Input/MotionSensors.h"
#include "Classes/Input/TouchTable.h"
#include "Classes/UI/ArdynView.h"
#include "Classes/UI/Keyboard.h"
#include "Platform/GL/GLContextEGL.h"
#include "Platform/GL/HostGfxDevice.h"
#include "Platform/PhysicsKit/PhysicsKitLoader.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Platform/Shell/ShellScreen.h"
#include "Platform/Shell/StatusBar.h"
#include "Platform/Shell/TextInput.h"
#include "Runtime/GfxDevice/GfxHostServices.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Bindings/ManagedValueLayouts.h"
#include "Runtime/Core/Files/ApplicationPaths.h"
#include "Runtime/Core/Files/CommandLine.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Objects/IScripting.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Shaders/RuntimeShader.h"

namespace
{
ArdynAppController* gController = nullptr;
ArdynHostFlags gHostFlags;

[[noreturn]] void StartFailed(const char* what)
{
    PrintToConsole("   %s\n", what);
    GLContextEGL::FinishOpeningHeadlessDisplay();
    std::exit(1);
}

// A start that fails once the engine runs without graphics ends as a quit
// does, so what the start made (objects, managers, the device) is freed.
[[noreturn]] void StartFailedAfterEngineStart(const char* what)
{
    PrintToConsole("   %s\n", what);
    ShutdownPlayer();
    std::exit(1);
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
    releaseViewHierarchy();
    SetArdynGLView(nullptr);
    m_GLView.reset();
    DisplayManager::Destroy();
    RemoveEngineKeyboard();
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
    // The main screen is the one the window is on, of the window's size.
    ShellScreen::Main().SetBounds(m_ArdynView->GetBoundsWidth(), m_ArdynView->GetBoundsHeight(),
                                  m_ArdynView->GetContentScale());
    if (!DisplayManager::Exists())
        DisplayManager::Initialize();
    DisplayConnection* main = DisplayManager::Instance().mainDisplay();
    main->adoptWindow(m_Window);
    main->createView(true, false);
    m_GLView.reset(new ArdynView(m_ArdynView, m_ArdynView->GetContentScale()));
    SetArdynGLView(m_GLView.get());
    ShellKeyboard::Shared().SetMainView(m_ArdynView);
    ShellKeyboard::Shared().SetUsesWindowTextInput(!application.IsHeadless());
    KeyboardDelegate::Initialize();
    InstallEngineKeyboard();
    createViewHierarchy();
    preStartArdyn();
    // The graphics driver loads beside the scripting runtime's start and the
    // global settings, which need no graphics; on one processor the two would
    // only take turns. The driver reads the environment on that thread, so
    // the runtime's own variables are written before it starts.
    if (application.IsHeadless() && !HasCommandLineArgument("nographics") && GetAvailableProcessorCount() > 1)
    {
        PrepareScriptingRuntimeEnvironment();
        GLContextEGL::StartOpeningHeadlessDisplay();
    }
    StartPlayerFromBundle(GetApplicationBundlePath());
    viewDidLayout();
    return true;
}

void ArdynAppController::createViewHierarchy()
{
    if (m_Window == nullptr)
        return;
    m_Window->MakeKeyAndVisible();
    ShowSplashScreen(m_Window);
    const ShellValue* style = GetMainBundleInfo().Find("Ardyn_LoadingActivityIndicatorStyle");
    ShowActivityIndicator(SplashScreen::Instance(), style != nullptr ? int(style->AsInteger(-1)) : -1);
}

void ArdynAppController::releaseViewHierarchy()
{
    HideActivityIndicator();
    HideSplashScreen();
}

void ArdynAppController::PostNotification(const char* name, const ShellValue* userInfo)
{
    ShellNotificationCenter::Default().Post(name, this, userInfo);
}

void ArdynAppController::didReceiveLocalNotification(const ShellValue& notification)
{
    PostNotification(kArdynDidReceiveLocalNotification, &notification);
    StoreLocalNotification(notification);
}

void ArdynAppController::didReceiveRemoteNotification(const ShellValue& payload)
{
    PostNotification(kArdynDidReceiveRemoteNotification, &payload);
    StoreRemoteNotification(payload);
}

void ArdynAppController::didRegisterForRemoteNotificationsWithDeviceToken(const std::vector<uint8_t>& token)
{
    const ShellValue value = ShellValue::Data(token);
    PostNotification(kArdynDidRegisterForRemoteNotificationsWithDeviceToken, &value);
    StoreDeviceToken(token);
}

void ArdynAppController::didFailToRegisterForRemoteNotificationsWithError(const ShellValue& error)
{
    PostNotification(kArdynDidFailToRegisterForRemoteNotificationsWithError, &error);
    StoreRemoteNotificationError(error);
}

bool ArdynAppController::openURL(const std::string& url, const std::string* sourceApplication,
                                 const ShellValue* annotation)
{
    // Only the values given have keys.
    ShellValue information = ShellValue::MakeDictionary();
    information.Set("url", ShellValue::Text(url));
    if (sourceApplication != nullptr)
        information.Set("sourceApplication", ShellValue::Text(*sourceApplication));
    if (annotation != nullptr && !annotation->IsNull())
        information.Set("annotation", *annotation);
    PostNotification(kArdynOnOpenURL, &information);
    return true;
}

void ArdynAppController::setRenderDelegate(RenderPluginDelegate* delegate)
{
    SetRenderDelegate(delegate);
}

RenderPluginDelegate* ArdynAppController::renderDelegate() const
{
    return GetRenderDelegate();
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
    if (m_GLView != nullptr)
        m_GLView->recreateGLESSurfaceIfNeeded();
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
    DisplayManager::Instance().updateDisplayListInArdyn();
    // Render plug-ins learn the orientation before the first scene loads.
    updateOrientationFromController(SplashScreenControllerOrientation());
    LoadFirstScene();
    showGameUI();
    // A quit asked for in the first frames ended the engine already.
    if (!m_ShutDown)
        createDisplayLink();
}

void ArdynAppController::callbackGfxInited()
{
    DisplayConnection* main = DisplayManager::Instance().mainDisplay();
    GLContextEGL* context = main->surface.context;
    const bool drawing = context != nullptr && IsGfxDevicePresent();
    if (drawing)
        SetGLESExtensionFlagsForAPI(context->GetRequestedAPI());
    GetHostFlags().graphicsReady = drawing;
    shouldAttachRenderDelegate();
    if (RenderPluginDelegate* delegate = GetRenderDelegate())
        delegate->mainDisplayInited(&main->surface);
    if (!drawing)
        return;
    m_GLView->recreateGLESSurface();
    main->surface.allowScreenshot = true;
    ActivateSurfaceBuffers(&main->surface);
    GetGfxDevice().SetViewport(0, 0, int(main->surface.targetW), int(main->surface.targetH));
    UpdateCameraWindowRect();
}

void ArdynAppController::showGameUI()
{
    releaseViewHierarchy();
    updateOrientationFromController(rootControllerOrientation());
    if (m_Window != nullptr)
        m_Window->MakeKeyAndVisible();
    if (m_GLView != nullptr)
        m_GLView->recreateGLESSurface();
    ArdynHostFlags& flags = GetHostFlags();
    flags.engineStarted = true;
    // The first frame runs now, before the display link exists; what it
    // would present is dropped.
    flags.forcedFrame = true;
    ActivateMainDisplayBuffers();
    const bool ended = RunPlayerFrame();
    flags.forcedFrame = false;
    // The frame that asked to quit is the last.
    if (ended)
    {
        endAfterQuit();
        return;
    }
    // A run of one frame ("-frames 1") ends with the first.
    if (m_Application != nullptr && m_Application->FrameLimitReached())
        return;
    repaint();
}

void ActivateMainDisplayBuffers()
{
    if (!GetHostFlags().graphicsReady || !DisplayManager::Exists())
        return;
    DisplayConnection* main = DisplayManager::Instance().mainDisplay();
    if (main != nullptr && main->surface.context != nullptr)
        ActivateSurfaceBuffers(&main->surface);
}

void ArdynAppController::viewDidLayout()
{
    if (m_Window == nullptr)
        return;
    const int width = m_Window->GetPixelWidth();
    const int height = m_Window->GetPixelHeight();
    ShellScreen::Main().SetBounds(m_ArdynView->GetBoundsWidth(), m_ArdynView->GetBoundsHeight(),
                                  m_ArdynView->GetContentScale());
    // The view's shape decides between portrait and landscape; the view
    // marks itself for a new surface when its size changed.
    int orientation = width > height ? ScreenManager::kLandscapeLeft : ScreenManager::kPortrait;
    // A forced orientation of the same shape stays.
    const int current = m_GLView != nullptr ? m_GLView->contentOrientation() : GetContentOrientation();
    if ((orientation == ScreenManager::kLandscapeLeft && current == ScreenManager::kLandscapeRight) ||
        (orientation == ScreenManager::kPortrait && current == ScreenManager::kPortraitUpsideDown))
        orientation = current;
    if (m_GLView != nullptr && orientation != m_GLView->contentOrientation())
        m_GLView->willRotateTo(orientation);
    SetContentOrientation(orientation);
    SetStatusBarOrientation(ConvertToInterfaceOrientation(orientation));
    if (m_GLView != nullptr && GetScreenManagerIPhone() != nullptr)
        m_GLView->layoutSubviews();
    else if (ScreenManagerIPhone* screen = GetScreenManagerIPhone())
        screen->UpdateScreenFromView(width, height, GetContentOrientation());
    else if (ScreenManager* plain = GetScreenManagerPtr())
        plain->SetScreenSize(width, height);
    UpdateCameraWindowRect();
    ShellKeyboard::Shared().Relayout();
}

void ArdynAppController::orientArdyn(int orientation)
{
    const ArdynHostFlags& flags = GetHostFlags();
    if (flags.engineStarted && flags.graphicsReady && IsGfxDevicePresent())
        GetGfxDevice().FinishRendering();
    KeyboardDelegate::StartReorientation();
    onForcedOrientation(orientation);
    SetStatusBarOrientation(ConvertToInterfaceOrientation(orientation));
    KeyboardDelegate::FinishReorientation();
}

void ArdynAppController::updateOrientationFromController(int interfaceOrientation)
{
    const int orientation = ConvertToScreenOrientation(interfaceOrientation);
    SendToRenderDelegateWithArg(kRenderPluginOnOrientationChange, orientation);
    orientArdyn(orientation);
}

int ArdynAppController::rootControllerOrientation() const
{
    if (m_ArdynView == nullptr)
        return ScreenManager::kPortrait;
    // The root controller stands in the window's own shape: the root view's
    // size with its present turn undone.
    const ShellView::Transform& turned = m_ArdynView->GetTransform();
    const bool quarter = std::fabs(turned.b) > 0.5f;
    const float windowWidth = quarter ? m_ArdynView->GetBoundsHeight() : m_ArdynView->GetBoundsWidth();
    const float windowHeight = quarter ? m_ArdynView->GetBoundsWidth() : m_ArdynView->GetBoundsHeight();
    return windowWidth > windowHeight ? ScreenManager::kLandscapeLeft : ScreenManager::kPortrait;
}

void ArdynAppController::onForcedOrientation(int orientation)
{
    if (m_GLView == nullptr || m_ArdynView == nullptr)
        return;
    m_GLView->willRotateTo(orientation);
    const ShellView::Transform& turned = m_ArdynView->GetTransform();
    const int controllerOrientation = rootControllerOrientation();
    OrientedView view;
    view.transform.a = turned.a;
    view.transform.b = turned.b;
    view.transform.c = turned.c;
    view.transform.d = turned.d;
    view.boundsWidth = m_ArdynView->GetBoundsWidth();
    view.boundsHeight = m_ArdynView->GetBoundsHeight();
    const OrientedView oriented = OrientViewForOrientation(controllerOrientation, view, orientation, true);
    // Quarter turns only: the sines and cosines are whole numbers (and no
    // negative zeros).
    ShellView::Transform transform;
    transform.a = std::round(oriented.transform.a) + 0.0f;
    transform.b = std::round(oriented.transform.b) + 0.0f;
    transform.c = std::round(oriented.transform.c) + 0.0f;
    transform.d = std::round(oriented.transform.d) + 0.0f;
    m_ArdynView->SetTransform(transform);
    m_ArdynView->SetBounds(std::round(oriented.boundsWidth), std::round(oriented.boundsHeight));
    ShellScreen::Main().SetBounds(m_ArdynView->GetBoundsWidth(), m_ArdynView->GetBoundsHeight(),
                                  m_ArdynView->GetContentScale());
    m_GLView->layoutSubviews();
    m_GLView->didRotate();
}

void StartPlayerFromBundle(const std::string& bundlePath)
{
    std::string dataFolder = GetFirstCommandLineValue("datafolder");
    if (dataFolder.empty())
        dataFolder = JoinPath(bundlePath, "Data");
    // A relative data folder names a place below the folder the player was
    // started in; it is resolved once, here, because the engine later reads
    // its files relative to the data folder itself.
    dataFolder = ResolveAgainstWorkingDirectory(dataFolder);
    SetEngineInternalCallRegistration(RegisterAllInternalCalls);
    InstallOcclusionKit();
    InstallProceduralTextureKit();
    InstallPhysicsKitLoader();
    InstallSystemFontFolder();
    if (!InitializeMono(dataFolder))
        StartFailed("mono intialization failed");
    if (!PlayerInitEngineNoGraphics(dataFolder, bundlePath))
        StartFailed("engine intialization failed");
    // Objects of the classes a damaged line stood for cannot be read: the
    // data would load with holes no check expects.
    if (WasBuildClassListDamaged())
    {
        PrintToConsole("The build's class list is damaged, quitting player!\n");
        StartFailed("engine intialization failed");
    }
    if (ScreenManager* screen = GetScreenManagerPtr())
    {
        InitializeScreenManager(*screen);
        if (const PlayerSettings* settings = GetPlayerSettingsPtr())
            ApplyDefaultOrientation(*screen, settings->defaultScreenOrientation);
    }
    InstallCameraDisplayServices();
    UpdateCameraWindowRect();
}

void StartPlayerGraphics()
{
    // A real GL device unless the run asks for none ("-nographics" keeps the
    // null device); the screen is the context's own framebuffer until the
    // view's surfaces exist.
    if (!HasCommandLineArgument("nographics"))
    {
        // The device draws through the main display's context; its present
        // goes to the controller, which presents the main display.
        GfxHostServices services = GetGfxHostServices();
        services.createDevice = CreateGfxDeviceForMainDisplay;
        services.presentFrame = PresentFrameToHost;
        services.getPhysicalMemoryMB = GetPhysicalMemoryMB;
        SetGfxHostServices(services);
        if (!CreateGfxDevice())
            StartFailedAfterEngineStart("gfx device intialization failed");
        ReleaseStartPagesAfterDriverStart();
    }
    else
    {
        InitGpuCapsNullDevice(GetGpuCaps());
        Quorvane::SetShaderPassesCheckedAgainstDevice(false);
    }
    NotifyGfxInitedToHost();
    // Refused script assemblies end the start here too; the message says which
    // step failed, not the graphics.
    if (!PlayerInitEngineGraphics())
    {
        StartFailedAfterEngineStart(GetIScripting().ScriptAssembliesFailedToLoad()
                                        ? "script assembly loading failed"
                                        : "gfx intialization failed");
    }
    // The engine assembly is loaded now. Internal calls would corrupt a value
    // whose managed layout differs from its native mirror: such an assembly
    // does not run.
    if (!VerifyManagedValueLayouts())
        StartFailedAfterEngineStart("the engine assembly's value types do not match the player's");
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
    // The displays' surfaces and contexts go with the engine's graphics.
    HideSplashScreen();
    DisplayManager::Destroy();
    // The device goes after the surfaces, whose teardown still asks it.
    DestroyGfxDevice();
    // The engine's globals, and its memory with them, go down later, from
    // the exit handler that InitializeEngineGlobals registered: the host's
    // own objects (the application, its run loop and window, this
    // controller's view, display link, keyboard and sensors) live on until
    // main returns, and a block freed after the memory teardown would be
    // lost.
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

void ArdynAppController::applicationKeyChanged(ShellApplication&, int keyCode, bool down)
{
    SetKeyStateByCode(keyCode, down);
}

void ArdynAppController::applicationMouseMoved(ShellApplication&, ShellPoint position)
{
    MoveMouseWithoutTouches(position.x, position.y);
}

void ArdynAppController::applicationMouseWheel(ShellApplication&, float amount)
{
    TurnMouseWheel(amount);
}
