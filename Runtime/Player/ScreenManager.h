#pragma once

// The screen as the engine sees it: its size in pixels, its orientation and
// the orientations automatic rotation may use, whether the cursor is inside
// it and locked, the resolution changes scripts ask for and the sleep
// timeout. The host makes the one screen manager (IHost::CreateScreenManager)
// and keeps it current; this base is what a host without displays gets: the
// size the host last set (0 by 0 at first), requests stored and applied
// through SetResolutionImmediate, which changes nothing here.

#include <vector>

struct ScreenResolution
{
    int width;
    int height;
    int refreshRate;
};

class ScreenManager
{
public:
    enum Orientation
    {
        kPortrait = 1,
        kPortraitUpsideDown = 2,
        kLandscapeLeft = 3,
        kLandscapeRight = 4,
        kAutoRotation = 5,
    };

    virtual ~ScreenManager() {}

    // fullscreen: 1 yes, 0 no, -1 unchanged.
    virtual void RequestResolution(int width, int height, int fullscreen, int refreshRate);
    // Applies a resolution or full-screen change requested since the last
    // call (once per frame); true when one was applied.
    virtual bool ApplyPendingRequests();
    virtual bool SetResolutionImmediate(int width, int height, bool fullscreen, int refreshRate) { return false; }
    virtual std::vector<ScreenResolution> GetResolutions() const { return {}; }
    virtual ScreenResolution GetCurrentResolution() const { return {GetWidth(), GetHeight(), 0}; }
    // Seconds of no input before the screen sleeps; -1: never.
    virtual int GetSleepTimeout() const { return -1; }
    virtual void SetSleepTimeout(int timeout) {}

    virtual int GetWidth() const { return m_Width; }
    virtual int GetHeight() const { return m_Height; }
    // Set by the host when its view or surface changes size.
    virtual void SetScreenSize(int width, int height)
    {
        m_Width = width;
        m_Height = height;
    }
    void SetWindowSizeRounded(float width, float height);
    virtual float GetDPI() const { return 0.0f; }
    // A touch screen has no cursor to lock; its setter does nothing.
    virtual bool GetCursorLocked() const { return false; }
    virtual void SetCursorLocked(bool locked) {}
    bool IsFullscreen() const { return m_Fullscreen; }

    virtual void RequestOrientation(int orientation) { m_RequestedOrientation = orientation; }
    virtual int GetScreenOrientation() const { return m_ScreenOrientation; }
    virtual void SetScreenOrientation(int orientation) { m_ScreenOrientation = orientation; }
    // bit: 1 portrait, 2 portrait upside down, 4 landscape left, 8 landscape
    // right.
    virtual void SetAutorotation(int bit, bool enabled);
    int GetAutorotationMask() const { return m_AutorotationMask; }

    void SetCursorInsideScreen(bool inside) { m_CursorInside = inside; }
    bool GetCursorInsideScreen() const { return m_CursorInside; }
    void SetLockCursor(bool lock) { m_CursorLocked = lock; }
    bool GetLockCursor() const { return m_CursorLocked; }
    // The cursor is shown and unlocked again.
    void ResetCursorState() { m_CursorLocked = false; }

protected:
    int m_PendingWidth = -1;
    int m_PendingHeight = -1;
    int m_PendingFullscreen = -1;
    int m_PendingRefreshRate = -1;
    bool m_Fullscreen = false;
    int m_AutorotationMask = 0;
    int m_ScreenOrientation = kPortrait;
    int m_RequestedOrientation = 0;

private:
    int m_Width = 0;
    int m_Height = 0;
    bool m_CursorInside = false;
    bool m_CursorLocked = false;
};

// Null before InitializeScreenManager and after ReleaseScreenManager.
ScreenManager* GetScreenManagerPtr();
ScreenManager& GetScreenManager();
// The engine's start-up asks the host for the screen manager; clean-up
// deletes it.
void InitializeScreenManager();
void ReleaseScreenManager();
