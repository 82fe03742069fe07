/*
 * Keeps the engine's main view, the screen manager and the main display's surface in step. A
 * layout pass records the new size and marks the surface as stale; the rebuild itself happens in
 * didRotate or recreateGLESSurfaceIfNeeded, which both end in recreateGLESSurface. Around a
 * rotation, willRotateTo publishes the orientation first and didRotate rebuilds and draws
 * afterwards. The two global pointers are just stored here, so whoever sets them keeps ownership
 * and must clear them before the views go away.
 */
#include "Classes/UI/ArdynView.h"

#include "Classes/Ardyn/CameraWindowRect.h"
#include "Classes/Ardyn/DisplayManager.h"
#include "Classes/Ardyn/ScreenManagerIPhone.h"
#include "Classes/ArdynAppController.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/UI/ContentOrientation.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Platform/Shell/ShellView.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/ScreenManager.h"

namespace
{
ShellView* gArdynView = nullptr;
ArdynView* gArdynGLView = nullptr;

RenderingSurfaceParams WantedSurfaceParams()
{
    // Without a screen manager the render size keeps the defaults of the struct; without player
    // settings, 32-bit colour and 24-bit depth are asked for.
    RenderingSurfaceParams params;
    params.samples = GetAntiAliasingSamples(0);
    if (ScreenManagerIPhone* screen = GetScreenManagerIPhone())
        screen->GetRequestedRenderSize(params.renderW, params.renderH);
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    params.use32bitColor = settings == nullptr || settings->use32BitDisplayBuffer;
    params.use24bitDepth = settings == nullptr || settings->use24BitDepthBuffer;
    params.useCVTextureCache = false;
    return params;
}
} // namespace

ShellView* GetArdynView()
{
    return gArdynView;
}

void SetArdynView(ShellView* view)
{
    gArdynView = view;
}

ArdynView* GetArdynGLView()
{
    return gArdynGLView;
}

void SetArdynGLView(ArdynView* view)
{
    gArdynGLView = view;
}

ArdynView::ArdynView(ShellView* view, float scale) : m_View(view)
{
    m_View->SetMultipleTouchEnabled(true);
    // The scale must be set before the size is passed on, because onUpdateSurfaceSize reads it
    // back from the view.
    m_View->SetContentScale(scale);
    onUpdateSurfaceSize(m_View->GetBoundsWidth(), m_View->GetBoundsHeight());
}

void ArdynView::onUpdateSurfaceSize(float width, float height)
{
    _surfaceSize[0] = width;
    _surfaceSize[1] = height;
    const float scale = m_View->GetContentScale();
    // Points times scale, with the fraction cut off: a width of 333.5 points at scale 3 gives 1000
    // pixels, not 1000.5.
    if (ScreenManagerIPhone* screen = GetScreenManagerIPhone())
        screen->UpdateScreenFromView(unsigned(width * scale), unsigned(height * scale), contentOrientation());
}

void ArdynView::layoutSubviews()
{
    // Compared before the call below overwrites the stored size; afterwards the two would be equal
    // and the change would be lost.
    if (m_View->GetBoundsWidth() != _surfaceSize[0] || m_View->GetBoundsHeight() != _surfaceSize[1])
        _recreateView = true;
    onUpdateSurfaceSize(m_View->GetBoundsWidth(), m_View->GetBoundsHeight());
}

void ArdynView::willRotateTo(int orientation)
{
    // Stored first, so that a layout pass during the rotation already reports the new orientation
    // to the screen manager.
    _curOrientation = orientation;
    SetContentOrientation(orientation);
    SendToRenderDelegateWithArg(kRenderPluginOnOrientationChange, orientation);
    ShellNotificationCenter::Default().Post(kArdynViewWillRotate, this);
}

void ArdynView::didRotate()
{
    if (_recreateView)
    {
        recreateGLESSurface();
        // The frame may be the one in which scripts asked to quit.
        if (RunPlayerFrame())
        {
            if (ArdynAppController* controller = ArdynAppController::Get())
                controller->endAfterQuit();
        }
    }
    ShellNotificationCenter::Default().Post(kArdynViewDidRotate, this);
}

void ArdynView::recreateGLESSurfaceIfNeeded()
{
    DisplayConnection* main = DisplayManager::Exists() ? DisplayManager::Instance().mainDisplay() : nullptr;
    if (main == nullptr)
        return;
    const ArdynRenderingSurface& surface = main->surface;
    const RenderingSurfaceParams wanted = WantedSurfaceParams();
    int viewW = 0, viewH = 0;
    if (ScreenManagerIPhone* screen = GetScreenManagerIPhone())
        screen->GetViewPixelSize(viewW, viewH);
    // The target size is held against the wanted render size and the system size against the
    // view's pixels, so either one changing alone causes a rebuild.
    bool differs =
        surface.use32bitColor != wanted.use32bitColor || surface.use24bitDepth != wanted.use24bitDepth ||
        surface.targetW != unsigned(wanted.renderW) || surface.targetH != unsigned(wanted.renderH) ||
        surface.systemW != unsigned(viewW) || surface.systemH != unsigned(viewH);
    // Without multisample framebuffers the sample count is left out of the comparison, so a
    // differing anti-aliasing setting alone causes no rebuild.
    if (GetGLESExtensionFlags().multisampleFramebuffer && surface.msaaSamples != wanted.samples)
        differs = true;
    if (differs || _recreateView)
        recreateGLESSurface();
}

void ArdynView::recreateGLESSurface()
{
    ArdynHostFlags& flags = GetHostFlags();
    DisplayConnection* main = DisplayManager::Exists() ? DisplayManager::Instance().mainDisplay() : nullptr;
    if (flags.graphicsReady && main != nullptr)
    {
        RenderingSurfaceParams params = WantedSurfaceParams();
        // The plug-in gets the address of the local params before they are used, so what it
        // changes there goes into the new surface. The pointer is valid during this call only.
        SendToRenderDelegateWithArg(kRenderPluginOnBeforeMainDisplaySurfaceRecreate,
                                    reinterpret_cast<intptr_t>(&params));
        main->recreateSurface(params);
        ActivateSurfaceBuffers(&main->surface);
        // The screen size is taken from the rebuilt surface, so this has to follow
        // recreateSurface.
        if (ScreenManager* screen = GetScreenManagerPtr())
            screen->SetScreenSize(int(main->surface.targetW), int(main->surface.targetH));
        UpdateCameraWindowRect();
        SendToRenderDelegate(kRenderPluginOnAfterMainDisplaySurfaceRecreate);
        if (flags.engineStarted)
        {
            // Draws a frame at once so that the new surface has content. The flag stays set until
            // rendering has finished, and must be cleared again for ordinary frames.
            flags.forcedFrame = true;
            RunPlayerFrame();
            GetGfxDevice().FinishRendering();
            flags.forcedFrame = false;
        }
    }
    // Cleared even when no surface could be rebuilt; recreateGLESSurfaceIfNeeded still finds a
    // size mismatch by comparison.
    _recreateView = false;
}
