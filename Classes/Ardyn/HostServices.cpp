/*
 * Connects the engine's host interface to the application: most methods forward to one function
 * elsewhere, so the engine needs no knowledge of the display manager, keyboard or preferences. The
 * state held here is the hardware report's request, which SendHardwareStats stores and
 * ReleaseHardwareStatsRequest gives back. The display methods first turn an opaque handle into a
 * screen. Two free functions at the end register the modules' classes, with or without the script
 * behaviour.
 */
#include "Classes/Ardyn/HostServices.h"

#include "Classes/Ardyn/DisplayManager.h"
#include "Classes/Ardyn/EngineClasses.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Classes/Ardyn/DeferredPlatformEvents.h"
#include "Classes/Ardyn/GameCenterBridge.h"
#include "Classes/Ardyn/HardwareReport.h"
#include "Classes/Ardyn/PlayerPrefs.h"
#include "Classes/Ardyn/ScriptMessageQueue.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Serialize/WWW.h"

#include "Classes/ArdynAppController.h"
#include "Classes/Ardyn/ScreenManagerIPhone.h"
#include "Classes/Ardyn/SystemFunctions.h"
#include "Classes/Input/TouchTable.h"
#include "Classes/UI/Keyboard.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animator/AnimatorModule.h"
#include "Runtime/Camera/RenderingModule.h"
#include "Runtime/GUIElements/GUILayer.h"
#include "Runtime/IMGUI/GUIWindowList.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Objects/DataOnlyComponents.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Objects/ObjectClasses.h"
#include "Runtime/Particles/ParticleModule.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Navigation/NavigationModule.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/SerializeClasses.h"
#include "Runtime/Text/Font.h"
#include "Runtime/UI/Canvas.h"

// The player keeps the classes its data folder's class list names; start-up
// has made the data folder the current folder.
void HostServices::RegisterKeptClasses()
{
    // This member hands over the folder with the class list; the free function of the same name
    // registers the modules' classes instead.
    RegisterBuildClassList(GetCurrentDirectory());
}

void HostServices::RunDeferredScriptNotifications()
{
    DeliverDeferredPlatformEvents();
}

void HostServices::DeliverScriptMessageQueue()
{
    SendMessage(GetScriptMessageQueue());
}

void HostServices::DeliverGameCenterCallback()
{
    ProcessGameCenterCallbacks();
}

// The report's request, kept until the engine shuts down; nobody reads its answer.
static WWW* gHardwareReport = nullptr;

// Copies the graphics capabilities into a report and starts it. The result is 1 when a request was
// made and 0 otherwise; it is no pointer, and the request itself stays in gHardwareReport. Without
// player settings the report stays disabled.
int HostServices::SendHardwareStats()
{
    HardwareReportSettings settings;
    if (const PlayerSettings* player = GetPlayerSettingsPtr())
        settings.enabled = player->enableHWStatistics;
    const GpuCaps& caps = GetGpuCaps();
    HardwareReportGraphics graphics;
    graphics.renderer = caps.renderer;
    graphics.vendor = caps.vendor;
    graphics.version = caps.version;
    graphics.driver = caps.driverVersion;
    graphics.videoMemoryMB = caps.videoMemoryMB;
    graphics.depthTextures = caps.hasDepthTexture;
    graphics.nativeShadowMaps = caps.hasNativeShadowMap;
    gHardwareReport = StartHardwareReport(settings, GatherHardwareReportFacts(graphics));
    return gHardwareReport != nullptr ? 1 : 0;
}

// The handle is ignored, as there is only one request. Clearing the pointer makes a second call,
// or one after nothing was sent, do nothing.
void HostServices::ReleaseHardwareStatsRequest(int handle)
{
    if (gHardwareReport != nullptr)
        WWW::Release(gHardwareReport);
    gHardwareReport = nullptr;
}

ScreenManager* HostServices::CreateScreenManager()
{
    return ARDYN_NEW(ScreenManagerIPhone, kMemManager)();
}

int HostServices::GetProcessorCount()
{
    // The leading :: picks the global function; without it the method would call itself without
    // end.
    return ::GetProcessorCount();
}

void HostServices::ResetTouchTable()
{
    ::ResetTouchTable();
}

void HostServices::HideOnScreenKeyboard()
{
    HideKeyboardOnLevelLoad();
}

void HostServices::SetTargetFrameRate(int frameRate)
{
    NotifyFramerateChangeToHost(frameRate);
}

void HostServices::SyncPlayerPrefs()
{
    PlayerPrefs::Sync();
}

namespace
{
// Handle 0 is the main screen's display.
ShellScreen* DisplayScreen(void* display)
{
    // Any other handle is taken to be a ShellScreen pointer and cast unchecked, so callers must
    // pass nothing else.
    if (display != nullptr)
        return static_cast<ShellScreen*>(display);
    // The result is null while there is no display manager or it has no main display, and every
    // caller tests for that.
    DisplayConnection* main = DisplayManager::Exists() ? DisplayManager::Instance().mainDisplay() : nullptr;
    return main != nullptr ? main->screen : nullptr;
}
} // namespace

// Without a screen, width and height are left untouched, so the caller should set them beforehand.
void HostServices::GetDisplaySystemExtent(void* display, int& width, int& height)
{
    if (ShellScreen* screen = DisplayScreen(display))
        GetDisplaySystemSize(screen, &width, &height);
}

// A false answer leaves both handles as they were; they may be used only after true.
bool HostServices::GetDisplayRenderingBuffers(void* display, RenderSurfaceHandle& color, RenderSurfaceHandle& depth)
{
    ShellScreen* screen = DisplayScreen(display);
    if (screen == nullptr || !IsDisplayAvailable(screen))
        return false;
    ::GetDisplayRenderingBuffers(screen, &color, &depth);
    return true;
}

// A request made before the main display exists is dropped, not remembered for later.
void HostServices::SetDisplayRenderingResolution(void* display, int width, int height)
{
    if (ShellScreen* screen = DisplayScreen(display))
        ::SetDisplayRenderingResolution(screen, width, height);
}

HostServices& GetHostServices()
{
    // Built on the first call and kept until the program ends, so a pointer to it can be stored.
    static HostServices host;
    return host;
}

// A new module's registration belongs in this list, not in RegisterKeptClasses, so that programs
// running without the script behaviour get it too.
void RegisterKeptClassesButScriptBehaviour()
{
    RegisterObjectModelClasses();
    RegisterDataOnlyComponentClasses();
    RegisterPhysics2DClasses();
    PhysicsModule::RegisterClasses();
    RegisterNavigationClasses();
    RegisterAudioModule();
    RegisterRenderingClasses();
    RegisterParticleClasses();
    RegisterGUIElementClasses();
    RegisterUIModule();
    // Not a class: the GUI windows become the GUI manager's window steps.
    InstallGUIWindows();
    Font::RegisterKeptClass();
    RegisterAnimationModule();
    RegisterAnimatorClasses();
    RegisterSerializeClasses();
    TimeManager::RegisterKeptClass();
    InputManager::RegisterKeptClass();
    BuildSettings::RegisterKeptClass();
    PlayerSettings::RegisterKeptClass();
    QualitySettings::RegisterKeptClass();
    RegisterScriptAssetClasses();
}

void RegisterKeptClasses()
{
    RegisterKeptClassesButScriptBehaviour();
    MonoBehaviour::RegisterKeptClass();
}
