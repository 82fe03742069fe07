#pragma once

// The screen as the engine sees it: its size in pixels, whether the cursor is
// inside it and locked, and the resolution changes scripts ask for. The host
// makes the one screen manager (IHost::CreateScreenManager) and keeps its size
// current; this base is what a host without displays gets: the size the host
// last set (0 by 0 at first) and no change ever pending.
class ScreenManager
{
public:
    virtual ~ScreenManager() {}

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    // Set by the host when its view or surface changes size.
    void SetScreenSize(int width, int height)
    {
        m_Width = width;
        m_Height = height;
    }

    void SetCursorInsideScreen(bool inside) { m_CursorInside = inside; }
    bool GetCursorInsideScreen() const { return m_CursorInside; }
    void SetLockCursor(bool lock) { m_CursorLocked = lock; }
    bool GetLockCursor() const { return m_CursorLocked; }
    // The cursor is shown and unlocked again.
    void ResetCursorState() { m_CursorLocked = false; }

    // Applies a resolution or full-screen change requested since the last
    // call; true when one was applied.
    virtual bool ApplyPendingScreenChanges() { return false; }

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
