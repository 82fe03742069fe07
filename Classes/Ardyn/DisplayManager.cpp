/*
 * Keeps one connection for each registered screen and takes its frames from the engine's buffers
 * to the screen. A connection is built up in a fixed order: view, GL context, system buffers,
 * target buffers, depth buffer and last the engine surfaces. The manager adds and removes
 * connections as screens come and go, then hands scripts the new list. The free functions near the
 * end are the engine's way in: asking for a size, for buffers or for a resolution first activates
 * the display, which ends with the main display's context current again. Other displays share that
 * context, so the main connection is deleted last.
 */
#include "Classes/Ardyn/DisplayManager.h"

#include <cmath>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include "Classes/Ardyn/GlesHelper.h"
#include "Classes/Ardyn/ScreenManagerIPhone.h"
#include "Platform/GL/GLContextEGL.h"
#include "Platform/GL/GLLayer.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Platform/Shell/ShellScreen.h"
#include "Platform/Shell/ShellWindow.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/QualitySettings.h"

namespace
{
// Owned here: null until Initialize or the first Instance call, and null again after Destroy.
// Exists reads it without creating a manager.
DisplayManager* gDisplayManager = nullptr;

// Without player settings both this and the depth check below answer yes, so a display activated
// that early gets the larger formats.
bool Use32BitDisplayBuffer()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings == nullptr || settings->use32BitDisplayBuffer;
}

bool Use24BitDepthBuffer()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings == nullptr || settings->use24BitDepthBuffer;
}
} // namespace

// The mode size is a first value for screenSize. Once there is a view, UpdateScreenSizeFromView
// replaces it with the view's size in pixels.
DisplayConnection::DisplayConnection(ShellScreen* screen) : screen(screen)
{
    // A screen always offers its one mode, without overscan.
    if (screen != nullptr)
    {
        screen->SetOverscanCompensation(2);
        screenSize[0] = float(screen->GetModeWidth());
        screenSize[1] = float(screen->GetModeHeight());
    }
}

DisplayConnection::~DisplayConnection()
{
    // GL objects can only be deleted while their context is current, so the buffers go inside the
    // scope. The inner braces end that scope before the context itself is released. m_Layer and
    // then m_OwnWindow are destroyed after this body, in reverse order of declaration, so the
    // layer goes before the window whose view it was made with.
    if (surface.context != nullptr)
    {
        {
            GLContextScope scope(surface.context);
            DestroySystemBuffers(&surface);
            DestroyTargetBuffers(&surface);
            DestroyDepthBuffer(&surface);
            DestroyEngineSurfaces(&surface);
        }
        ReleaseGLContext(surface.context);
    }
    surface = ArdynRenderingSurface();
}

void DisplayConnection::adoptWindow(ShellWindow* adopted)
{
    // The first view wins: a connection that already has one, adopted or created, ignores later
    // windows. The adopted window is not owned and is not deleted with the connection.
    if (view != nullptr || adopted == nullptr)
        return;
    window = adopted;
    view = &adopted->GetRootView();
}

void DisplayConnection::UpdateScreenSizeFromView()
{
    if (view == nullptr)
        return;
    // Rounding comes before scaling, so the size is a whole number of points times the scale.
    // Bounds of 320.4 at scale 2 give 320 * 2 = 640, where rounding afterwards would give 641.
    // With a scale of 1.5, 333 points give 499.5, which recreateSurface cuts to 499.
    const float scale = view->GetContentScale();
    screenSize[0] = std::round(view->GetBoundsWidth()) * scale;
    screenSize[1] = std::round(view->GetBoundsHeight()) * scale;
}

void DisplayConnection::createView(bool gl, bool showRightAway)
{
    // Only a connection without an adopted window makes its own. The main screen is expected to
    // have adopted one by now, hence the assertion. m_OwnWindow keeps the new window alive, while
    // window and view merely point to it.
    if (view == nullptr)
    {
        if (screen == &ShellScreen::Main())
            AssertString("You MUST use ArdynView subclass as ardyn view");
        // Another screen's window shows nothing here: its frames go to its
        // own screen framebuffer.
        m_OwnWindow = ShellWindow::CreateVirtual(int(screen->GetBoundsWidth()),
                                                 int(screen->GetBoundsHeight()), screen->GetScale());
        window = m_OwnWindow.get();
        view = &m_OwnWindow->GetRootView();
    }
    if (showRightAway && window != nullptr)
        window->MakeKeyAndVisible();
    UpdateScreenSizeFromView();
}

void DisplayConnection::shouldShowWindow(bool show)
{
    // Only true has an effect; false leaves the window as it is.
    if (window != nullptr && show)
        window->MakeKeyAndVisible();
}

void DisplayConnection::createContext(GLContextEGL* share)
{
    // A context is made once and kept for the life of the connection, so later surface rebuilds
    // reuse it and its share argument matters only the first time. The layer is built from the
    // view, so createView or adoptWindow has to come first.
    if (surface.context != nullptr)
        return;
    m_Layer.reset(new GLLayer(view));
    surface.layer = m_Layer.get();
    surface.context = CreateGLContext(share, window);
}

// Brings the buffers in line with the parameters and the view's present size, rebuilding only what
// differs. The new values are stored before the Create calls, which take nothing but the surface
// and so must find them there.
void DisplayConnection::recreateSurface(const RenderingSurfaceParams& params)
{
    if (surface.context == nullptr)
    {
        // Other displays share the main display's context; the main display, or one made before
        // the main context exists, gets a context that shares with nobody.
        DisplayConnection* main = DisplayManager::Instance().mainDisplay();
        createContext(main != nullptr && main != this ? main->surface.context : nullptr);
    }
    if (surface.context == nullptr)
        return;
    GLContextScope scope(surface.context);
    UpdateScreenSizeFromView();
    const unsigned systemW = unsigned(screenSize[0]);
    const unsigned systemH = unsigned(screenSize[1]);
    const GLESExtensionFlags& flags = GetGLESExtensionFlags();

    // These comparisons need the old values in surface, so they must all be made before the
    // assignments below overwrite them.
    const bool systemSizeChanged = systemW != surface.systemW || systemH != surface.systemH;
    // Without multisampled framebuffers the stored count is 0, so a request for 4 would look like
    // a change on every call if the flag were not checked here.
    const bool samplesChanged = params.samples != surface.msaaSamples && flags.multisampleFramebuffer;
    // A render size below 1 means "follow the system size". With a 1920 wide system and a 1280
    // wide target, asking for 1280 again changes nothing, while asking for -1 finds 1920 != 1280
    // and rebuilds the target at 1920. The system width compared here is the previous one; a new
    // one is already caught by systemSizeChanged.
    const bool targetChanged = (params.renderW > 0 && unsigned(params.renderW) != surface.targetW) ||
                               (params.renderH > 0 && unsigned(params.renderH) != surface.targetH) ||
                               (params.renderW < 1 && surface.systemW != surface.targetW) ||
                               (params.renderH < 1 && surface.systemH != surface.targetH);
    const bool colorChanged = params.use32bitColor != surface.use32bitColor;
    const bool depthChanged = params.use24bitDepth != surface.use24bitDepth;
    const bool cacheChanged = params.useCVTextureCache != surface.useCVTextureCache;

    surface.use32bitColor = params.use32bitColor;
    surface.use24bitDepth = params.use24bitDepth;
    surface.useCVTextureCache = params.useCVTextureCache;
    surface.systemW = systemW;
    surface.systemH = systemH;
    surface.targetW = params.renderW > 0 ? unsigned(params.renderW) : systemW;
    surface.targetH = params.renderH > 0 ? unsigned(params.renderH) : systemH;
    surface.msaaSamples = flags.multisampleFramebuffer ? params.samples : 0;

    bool rebuilt = false;
    // A zero framebuffer normally means that nothing has been built yet. A surface that draws
    // straight into the window has none of its own, so there zero is no reason to rebuild.
    if (systemSizeChanged || colorChanged || (surface.systemFB == 0 && !surface.drawsIntoWindow))
    {
        CreateSystemBuffers(&surface);
        rebuilt = true;
    }
    if (systemSizeChanged || targetChanged || samplesChanged || colorChanged || cacheChanged)
    {
        CreateTargetBuffers(&surface);
        rebuilt = true;
    }
    // A rebuilt framebuffer has lost its depth attachment (and rebuilding
    // the system buffers may have deleted the depth buffer), so depth goes
    // with any rebuild.
    if (samplesChanged || depthChanged || systemSizeChanged || targetChanged || rebuilt)
        CreateDepthBuffer(&surface);
    if (samplesChanged || depthChanged || systemSizeChanged || targetChanged || rebuilt)
    {
        // Comes last, when the color and depth buffers have their final form for this call.
        CreateEngineSurfaces(&surface);
        // The buffers' creation bound textures and framebuffers behind the
        // device's back.
        if (IsGfxDevicePresent())
            InvalidateGraphicsState();
    }
}

void DisplayConnection::present()
{
    if (surface.context == nullptr)
        return;
    // A frame drawn without the depth buffer it needed is not shown; the
    // frames after it have one.
    if (GiveScreenSurfaceDepthIfNeeded(&surface))
        return;
    // The main context is passed along with the surface; a display without a main one to lean on
    // passes its own.
    DisplayConnection* main = DisplayManager::Instance().mainDisplay();
    PreparePresentRenderingSurface(&surface, main != nullptr ? main->surface.context : surface.context);
    GLContextScope scope(surface.context);
    gGL.BindRenderbuffer(GL_RENDERBUFFER, surface.systemColorRB);
    CheckGLError("Classes/Ardyn/DisplayManager", __LINE__);
    if (surface.layer != nullptr)
        surface.layer->PresentFramebuffer(*surface.context, surface.systemFB);
    // A requested size waits until the frame has been presented, so the buffers are not replaced
    // under a frame that is still to be shown. The early returns above leave the request pending
    // for a later frame.
    if (needRecreateSurface)
    {
        RenderingSurfaceParams params;
        // Only the size is new; samples, formats and texture cache are carried over from the
        // current surface.
        params.samples = surface.msaaSamples;
        params.renderW = int(requestedRenderingSize[0]);
        params.renderH = int(requestedRenderingSize[1]);
        params.use32bitColor = surface.use32bitColor;
        params.use24bitDepth = surface.use24bitDepth;
        params.useCVTextureCache = surface.cvTextureCache != nullptr;
        recreateSurface(params);
        needRecreateSurface = false;
        // Records the size really in use. After a request for -1 on a 1920x1080 display this holds
        // 1920 and 1080.
        requestedRenderingSize[0] = float(surface.targetW);
        requestedRenderingSize[1] = float(surface.targetH);
    }
}

void DisplayConnection::requestRenderingResolution(float width, float height)
{
    // Nothing is rebuilt here. Of several requests before the next present, the last one counts.
    requestedRenderingSize[0] = width;
    requestedRenderingSize[1] = height;
    needRecreateSurface = true;
}

DisplayManager::DisplayManager()
{
    // The observers are added before the screens are listed. A screen that turns up both ways
    // still gets one connection, because registerScreen ignores known screens. Nothing called from
    // here may use Instance(): gDisplayManager is not set until this constructor returns, so it
    // would start a second manager.
    ShellNotificationCenter& center = ShellNotificationCenter::Default();
    center.AddObserver(this, kShellScreenDidConnectNotification, nullptr,
                       [this](const ShellNotification& notification) { screenDidConnect(notification); });
    center.AddObserver(this, kShellScreenDidDisconnectNotification, nullptr,
                       [this](const ShellNotification& notification) { screenDidDisconnect(notification); });
    for (ShellScreen* screen : ShellScreen::Screens())
        registerScreen(screen);
    m_MainDisplay = display(&ShellScreen::Main());
}

DisplayManager::~DisplayManager()
{
    // The callbacks hold this pointer, so they must be gone before the connections are deleted.
    ShellNotificationCenter::Default().RemoveObserver(this);
    // The main display goes last: the others share its context.
    for (auto& entry : m_Connections)
    {
        if (entry.second != m_MainDisplay)
            delete entry.second;
    }
    delete m_MainDisplay;
}

void DisplayManager::Initialize()
{
    // An earlier Instance call also counts as creation, so Initialize has to run before anything
    // else touches the manager.
    if (gDisplayManager != nullptr)
    {
        AssertString("[DisplayManager Initialize] called after creating handler");
        return;
    }
    gDisplayManager = new DisplayManager();
}

DisplayManager& DisplayManager::Instance()
{
    if (gDisplayManager == nullptr)
        gDisplayManager = new DisplayManager();
    return *gDisplayManager;
}

bool DisplayManager::Exists()
{
    return gDisplayManager != nullptr;
}

void DisplayManager::Destroy()
{
    delete gDisplayManager;
    gDisplayManager = nullptr;
}

void DisplayManager::registerScreen(ShellScreen* screen)
{
    // A known screen keeps its connection: replacing it would leak the old one and strand pointers
    // such as m_MainDisplay.
    if (screen == nullptr || m_Connections.count(screen) != 0)
        return;
    m_Connections[screen] = new DisplayConnection(screen);
}

DisplayConnection* DisplayManager::display(ShellScreen* screen) const
{
    // Looks up with find because operator[] would add a null connection for an unknown screen, and
    // presentAll would then call through it.
    auto found = m_Connections.find(screen);
    return found != m_Connections.end() ? found->second : nullptr;
}

void DisplayManager::presentAll()
{
    // The map is ordered by screen address, so the main display has no fixed place in the
    // sequence.
    for (auto& entry : m_Connections)
        entry.second->present();
}

void DisplayManager::presentAllButMain()
{
    for (auto& entry : m_Connections)
    {
        if (entry.second != m_MainDisplay)
            entry.second->present();
    }
}

void DisplayManager::screenDidConnect(const ShellNotification& notification)
{
    registerScreen(const_cast<ShellScreen*>(static_cast<const ShellScreen*>(notification.object)));
    updateDisplayListInArdyn();
}

void DisplayManager::screenDidDisconnect(const ShellNotification& notification)
{
    ShellScreen* screen = const_cast<ShellScreen*>(static_cast<const ShellScreen*>(notification.object));
    auto found = m_Connections.find(screen);
    // The main display's connection is never removed here, so m_MainDisplay stays valid until the
    // manager is destroyed.
    if (found != m_Connections.end() && found->second != m_MainDisplay)
    {
        DisplayConnection* connection = found->second;
        // Cameras may still hold these surfaces as targets, so they are moved to the back buffer
        // before the connection and its surfaces are deleted.
        if (connection->surface.systemFB != 0)
            ReleaseDisplayEngineSurfaces(connection->surface.ardynColorBuffer,
                                         connection->surface.ardynDepthBuffer);
        m_Connections.erase(found);
        delete connection;
        // The main context stays the engine's.
        if (m_MainDisplay != nullptr && m_MainDisplay->surface.context != nullptr)
            m_MainDisplay->surface.context->MakeCurrent();
    }
    updateDisplayListInArdyn();
}

void DisplayManager::updateDisplayListInArdyn()
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    // Screens can connect before scripting is up. There is no one to tell then, and the list is
    // simply not sent.
    if (manager == nullptr || mono_domain_get() == nullptr)
        return;
    MonoClass* intPtrClass = manager->GetCommonClasses().GetClass(kCommonIntPtr);
    ScriptingMethod* recreate = manager->GetCommonClasses().GetMethod(kCommonDisplayRecreateDisplayList);
    if (intPtrClass == nullptr || recreate == nullptr)
        return;
    // Scripts receive the screens' addresses as IntPtr values, the same ShellScreen pointers that
    // the functions below take. Screens without a connection are left out, so every address handed
    // over can be looked up.
    std::vector<ShellScreen*> available;
    for (ShellScreen* screen : ShellScreen::Screens())
    {
        if (displayAvailable(screen))
            available.push_back(screen);
    }
    MonoArray* array = mono_array_new(mono_domain_get(), intPtrClass, available.size());
    for (size_t i = 0; i < available.size(); ++i)
        mono_array_set(array, void*, i, available[i]);
    ScriptingInvocation invocation(recreate);
    invocation.Arguments().AddArray(array);
    InvokeScriptingInvocation(invocation);
}

int GetDisplayCount()
{
    return DisplayManager::Instance().displayCount();
}

bool IsDisplayAvailable(ShellScreen* screen)
{
    return DisplayManager::Instance().displayAvailable(screen);
}

// Safe to repeat: the view is made once, and a surface that has its system framebuffer is left
// alone. The view comes first because recreateSurface measures it.
void ActivateDisplay(DisplayConnection* connection)
{
    if (connection == nullptr)
        return;
    if (connection->view == nullptr)
        connection->createView(true);
    if (connection->surface.systemFB == 0)
    {
        RenderingSurfaceParams params;
        params.samples = 0;
        // Below 1 means the target takes the display's own size.
        params.renderW = params.renderH = -1;
        params.use32bitColor = Use32BitDisplayBuffer();
        params.use24bitDepth = Use24BitDepthBuffer();
        params.useCVTextureCache = false;
        connection->recreateSurface(params);
    }
    // Building another display's surface may have changed the current context, so the main
    // display's context and buffers are put back for the engine to go on drawing.
    DisplayConnection* main = DisplayManager::Instance().mainDisplay();
    if (main != nullptr && main->surface.context != nullptr)
    {
        main->surface.context->MakeCurrent();
        ActivateSurfaceBuffers(&main->surface);
    }
}

void GetDisplaySystemSize(ShellScreen* screen, int* width, int* height)
{
    DisplayConnection* connection = DisplayManager::Instance().display(screen);
    if (connection == nullptr)
        return;
    // The system size is filled in by recreateSurface, so merely asking for it creates the view
    // and surface. For an unknown screen the function returns earlier and leaves both outputs
    // untouched.
    ActivateDisplay(connection);
    if (width != nullptr)
        *width = int(connection->surface.systemW);
    if (height != nullptr)
        *height = int(connection->surface.systemH);
}

void GetDisplayRenderingBuffers(ShellScreen* screen, RenderSurfaceHandle* color, RenderSurfaceHandle* depth)
{
    DisplayConnection* connection = DisplayManager::Instance().display(screen);
    if (connection == nullptr)
        return;
    // The handles exist only after activation. They are replaced when the surface is rebuilt, so a
    // caller should fetch them again after a resolution change.
    ActivateDisplay(connection);
    if (color != nullptr)
        *color = connection->surface.ardynColorBuffer;
    if (depth != nullptr)
        *depth = connection->surface.ardynDepthBuffer;
}

void SetDisplayRenderingResolution(ShellScreen* screen, int width, int height)
{
    DisplayConnection* connection = DisplayManager::Instance().display(screen);
    if (connection == nullptr)
        return;
    ActivateDisplay(connection);
    // The main display's size is left to the screen manager, and without one the request is
    // dropped. Any other display stores it and rebuilds at the end of its next present.
    if (connection == DisplayManager::Instance().mainDisplay())
    {
        if (ScreenManagerIPhone* manager = GetScreenManagerIPhone())
            manager->RequestMainScreenResolution(width, height);
    }
    else
        connection->requestRenderingResolution(float(width), float(height));
}

int GetAntiAliasingSamples(int defaultSamples)
{
    int samples = defaultSamples;
    if (const QualitySettings* quality = GetQualitySettingsPtr())
        samples = quality->GetCurrent().antiAliasing;
    // The default passes through the same limits: 8 becomes 4, -1 becomes 0 and 2 stays 2.
    return samples < 0 ? 0 : samples > 4 ? 4 : samples;
}

void ReleaseDisplayEngineSurfaces(RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    if (!IsGfxDevicePresent())
        return;
    GfxDevice& device = GetGfxDevice();
    // Rendering under way may still use the surfaces, so it is finished before any camera changes
    // target.
    device.FinishRendering();
    // Cameras that drew into the display's surfaces draw into the back
    // buffer again. A display without a surface of one kind leaves cameras
    // without one alone.
    RenderSurfaceHandle backColor = device.GetBackBufferColorSurface();
    std::vector<int> cameras;
    Object::FindAllDerivedObjects(ClassID::Camera, &cameras, false);
    for (int id : cameras)
    {
        Camera* camera = static_cast<Camera*>(FindObjectForInstanceID(id));
        if (camera == nullptr)
            continue;
        // A match on either surface moves both, so no camera ends up pairing the back buffer with
        // a display's depth.
        if ((color.IsValid() && camera->GetTargetColorSurface(0) == color) ||
            (depth.IsValid() && camera->GetTargetDepthSurface() == depth))
            camera->AssignTargetSurfaces(0, 1, &backColor, device.GetBackBufferDepthSurface(), nullptr);
    }
}

GfxDevice* CreateGfxDeviceForMainDisplay()
{
    ShellWindow* window = nullptr;
    int width = 0, height = 0, api = 0;
    // Reports the window, size and API version. The context is then read from the main connection,
    // so this call has to come before that lookup.
    CreateGLContextForDevice(&window, &width, &height, &api);
    DisplayConnection* main = DisplayManager::Instance().mainDisplay();
    GLContextEGL* context = main != nullptr ? main->surface.context : nullptr;
    if (context == nullptr)
        return nullptr;
    // Until the view's surfaces exist the engine draws into the context's
    // own screen framebuffer.
    SetSystemFramebufferGLES(context->GetDrawableFramebuffer());
    gGL.BindFramebuffer(GL_FRAMEBUFFER, context->GetDrawableFramebuffer());
    GfxDevice* device = nullptr;
    // The API number picks the device: 3 for GLES 3.0, 2 for GLES 2.0. Any other value leaves
    // device null, and the viewport is then not set.
    if (api == 3)
        device = CreateGfxDeviceGLES30();
    else if (api == 2)
        device = CreateGfxDeviceGLES20();
    if (device != nullptr)
        device->SetViewport(0, 0, width, height);
    return device;
}

ShellWindow* GetMainDisplayWindow()
{
    DisplayConnection* main = DisplayManager::Instance().mainDisplay();
    return main != nullptr ? main->window : nullptr;
}
