/*
 * Tracks three sizes: the view's own, the one requested and the one reported to the engine.
 * Requests are stored and turned to fit the orientation at once, while UpdateScreenFromView works
 * out the current orientation and then the reported size from them. The sleep timeout and the DPI
 * go straight to the system functions. The free functions at the end carry the player settings
 * into a manager.
 */
#include "Classes/Ardyn/ScreenManagerIPhone.h"

#include "Classes/Ardyn/ScreenMetrics.h"
#include "Classes/Ardyn/SystemFunctions.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Player/PlayerSettings.h"

namespace
{
bool IsPortrait(int orientation)
{
    return orientation == ScreenManager::kPortrait || orientation == ScreenManager::kPortraitUpsideDown;
}

bool IsLandscape(int orientation)
{
    return orientation == ScreenManager::kLandscapeLeft || orientation == ScreenManager::kLandscapeRight;
}
} // namespace

ScreenManagerIPhone* GetScreenManagerIPhone()
{
    return dynamic_cast<ScreenManagerIPhone*>(GetScreenManagerPtr());
}

void ScreenManagerIPhone::FitRequestedSize(int orientation)
{
    if (m_RequestedWidth <= 0 || m_RequestedHeight <= 0)
        return;
    // A 960x640 request under a portrait orientation becomes 640x960. A square size, or an
    // orientation that is neither portrait nor landscape, leaves it alone.
    const bool landscapeShaped = m_RequestedWidth > m_RequestedHeight;
    const bool portraitShaped = m_RequestedHeight > m_RequestedWidth;
    if ((IsPortrait(orientation) && landscapeShaped) || (IsLandscape(orientation) && portraitShaped))
        std::swap(m_RequestedWidth, m_RequestedHeight);
}

void ScreenManagerIPhone::RequestResolution(int width, int height, int fullscreen, int refreshRate)
{
    ScreenManager::RequestResolution(width, height, fullscreen, refreshRate);
    // A size with a side of 0 or less is no request at all, not half of one.
    if (width <= 0 || height <= 0)
    {
        // Zero marks "no request", and the size getters and UpdateScreenFromView then fall back to
        // another size. They test each side separately, so both must be zeroed together.
        m_RequestedWidth = m_RequestedHeight = 0;
        return;
    }
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    // Automatic rotation names no shape to fit, so the orientation the view has now stands in for
    // it.
    const int orientation =
        m_RequestedOrientationIPhone == kAutoRotation ? m_CurrentOrientation : m_RequestedOrientationIPhone;
    FitRequestedSize(orientation);
}

void ScreenManagerIPhone::RequestOrientation(int orientation)
{
    ScreenManager::RequestOrientation(orientation);
    m_RequestedOrientationIPhone = orientation;
    // A size requested earlier is turned here too, so the order of the two requests does not
    // matter.
    FitRequestedSize(orientation == kAutoRotation ? m_CurrentOrientation : orientation);
}

void ScreenManagerIPhone::SetScreenOrientation(int orientation)
{
    PrintToConsole("DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n");
}

void ScreenManagerIPhone::UpdateScreenFromView(int width, int height, int orientation)
{
    m_ViewWidth = width;
    m_ViewHeight = height;
    // The view's shape overrules the reported orientation when they disagree: portrait with a
    // 960x640 view becomes kLandscapeLeft. The four corrections form a cycle, portrait to
    // landscape left to upside down to landscape right and back to portrait. A square view keeps
    // the orientation as reported.
    int current = orientation;
    if (IsPortrait(orientation) && width > height)
        current = orientation == kPortrait ? kLandscapeLeft : kLandscapeRight;
    else if (IsLandscape(orientation) && width < height)
        current = orientation == kLandscapeLeft ? kPortraitUpsideDown : kPortrait;
    m_CurrentOrientation = current;
    // Must come before the reported size is taken, or that would carry the old shape. With 480x320
    // requested and a 640x960 portrait view, the request turns to 320x480 and that is reported.
    FitRequestedSize(current);
    m_ReportedWidth = m_RequestedWidth > 0 ? m_RequestedWidth : width;
    m_ReportedHeight = m_RequestedHeight > 0 ? m_RequestedHeight : height;
}

void ScreenManagerIPhone::SetScreenSize(int width, int height)
{
    // Lasts until the next UpdateScreenFromView, which overwrites both sides.
    m_ReportedWidth = width;
    m_ReportedHeight = height;
}

void ScreenManagerIPhone::GetRequestedRenderSize(int& width, int& height) const
{
    // A new request shows here at once, before a view update brings it into the reported size.
    width = m_RequestedWidth > 0 ? m_RequestedWidth : m_ReportedWidth;
    height = m_RequestedHeight > 0 ? m_RequestedHeight : m_ReportedHeight;
}

void ScreenManagerIPhone::GetViewPixelSize(int& width, int& height) const
{
    width = m_ViewWidth;
    height = m_ViewHeight;
}

void ScreenManagerIPhone::RequestMainScreenResolution(int width, int height)
{
    PrintToConsole("Requesting Resolution: %ux%u\n", unsigned(width), unsigned(height));
    RequestResolution(width, height, 1, -1);
}

int ScreenManagerIPhone::GetSleepTimeout() const
{
    // Only whether sleep is allowed is kept, not the number of seconds: setting 60 allows sleep
    // and reads back as 15, and -1 forbids it.
    return IsScreenSleepAllowed() ? 15 : -1;
}

void ScreenManagerIPhone::SetSleepTimeout(int timeout)
{
    SetScreenSleepAllowed(timeout != -1);
}

float ScreenManagerIPhone::GetDPI() const
{
    return ScreenDPI();
}

unsigned ScreenManagerIPhone::SupportedInterfaceOrientations() const
{
    if (m_RequestedOrientationIPhone == kAutoRotation)
    {
        // Each autorotation bit moves up one place, to match the 1 << orientation form used below:
        // a mask of 5 (1 and 4) gives 10 (2 and 8). With nothing allowed the result is 0.
        unsigned mask = 0;
        if (m_AutorotationMask & 1)
            mask |= 2;
        if (m_AutorotationMask & 2)
            mask |= 4;
        if (m_AutorotationMask & 4)
            mask |= 8;
        if (m_AutorotationMask & 8)
            mask |= 16;
        return mask;
    }
    // The range check keeps other values out of the shift; they get 2, the bit that allowed
    // portrait rotation maps to above.
    if (m_RequestedOrientationIPhone >= kPortrait && m_RequestedOrientationIPhone <= kLandscapeRight)
        return 1u << m_RequestedOrientationIPhone;
    return 2;
}

void InitializeScreenManager(ScreenManager& manager)
{
    // Unlike the overload without arguments, this creates nothing; without player settings the
    // manager keeps the mask it has.
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings == nullptr)
        return;
    // The bits are 1 portrait, 2 upside down, 4 landscape left and 8 landscape right, the same
    // ones SupportedInterfaceOrientations reads.
    manager.SetAutorotation(1, settings->allowedAutorotateToPortrait);
    manager.SetAutorotation(2, settings->allowedAutorotateToPortraitUpsideDown);
    manager.SetAutorotation(8, settings->allowedAutorotateToLandscapeRight);
    manager.SetAutorotation(4, settings->allowedAutorotateToLandscapeLeft);
}

void ApplyDefaultOrientation(ScreenManager& manager, int defaultScreenOrientation)
{
    // Indexed by the setting's number, where landscape right (2) comes before landscape left (3),
    // so the order here must stay. A number outside 0 to 4 makes no request.
    static const int kRequests[] = {ScreenManager::kPortrait, ScreenManager::kPortraitUpsideDown,
                                    ScreenManager::kLandscapeRight, ScreenManager::kLandscapeLeft,
                                    ScreenManager::kAutoRotation};
    if (defaultScreenOrientation >= 0 && defaultScreenOrientation <= 4)
        manager.RequestOrientation(kRequests[defaultScreenOrientation]);
}

bool PrefersStatusBarHidden()
{
    return true;
}

int PreferredStatusBarStyle()
{
    return 0;
}
