#pragma once

// The device's screen manager: its size follows the engine's view (or the
// size scripts requested, turned to fit the orientation), its orientation
// follows the view's shape, and the sleep timeout is the idle timer.

#include "Runtime/Player/ScreenManager.h"

class ScreenManagerIPhone : public ScreenManager
{
public:
    void RequestResolution(int width, int height, int fullscreen, int refreshRate) override;
    bool SetResolutionImmediate(int width, int height, bool fullscreen, int refreshRate) override { return true; }
    ScreenResolution GetCurrentResolution() const override { return {GetWidth(), GetHeight(), 60}; }
    int GetSleepTimeout() const override;
    void SetSleepTimeout(int timeout) override;
    int GetWidth() const override { return m_ReportedWidth; }
    int GetHeight() const override { return m_ReportedHeight; }
    float GetDPI() const override;
    void RequestOrientation(int orientation) override;
    int GetScreenOrientation() const override { return m_CurrentOrientation; }
    // Only the view decides the orientation here.
    void SetScreenOrientation(int orientation) override;
    // The reported size (the main surface's target size).
    void SetScreenSize(int width, int height) override;

    // The view laid out at width x height pixels while the system reports
    // the orientation.
    void UpdateScreenFromView(int width, int height, int orientation);
    // The requested size where there is one, else the reported size.
    void GetRequestedRenderSize(int& width, int& height) const;
    void GetViewPixelSize(int& width, int& height) const;
    int GetRequestedOrientation() const { return m_RequestedOrientationIPhone; }
    bool IsAutorotationAllowed(int bit) const { return (m_AutorotationMask & bit) != 0; }
    void RequestMainScreenResolution(int width, int height);

    // The interface orientations the root view controller offers: the
    // autorotation mask with automatic rotation, else the requested one.
    unsigned SupportedInterfaceOrientations() const;
    bool ShouldAutorotate() const { return m_RequestedOrientationIPhone == kAutoRotation; }

private:
    // Swaps the requested size when its shape does not fit the orientation.
    void FitRequestedSize(int orientation);

    int m_ReportedWidth = 0;
    int m_ReportedHeight = 0;
    int m_RequestedWidth = 0;
    int m_RequestedHeight = 0;
    int m_ViewWidth = 0;
    int m_ViewHeight = 0;
    int m_CurrentOrientation = kPortrait;
    int m_RequestedOrientationIPhone = kPortrait;
};

// The host's screen manager, or null when the engine runs another one.
ScreenManagerIPhone* GetScreenManagerIPhone();
// The player settings' allowed autorotations become the mask.
void InitializeScreenManager(ScreenManager& manager);
// The player settings' default orientation (0 portrait, 1 upside down, 2
// landscape right, 3 landscape left, 4 automatic) as a request.
void ApplyDefaultOrientation(ScreenManager& manager, int defaultScreenOrientation);

// The root view controller's status bar: hidden unless the application's
// settings say otherwise (there is no status bar to show here), dark
// content.
bool PrefersStatusBarHidden();
int PreferredStatusBarStyle();
