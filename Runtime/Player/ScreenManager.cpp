/*
 * Owns the single screen manager, which the host creates, and carries out queued resolution
 * changes. RequestResolution only overwrites the pending values; ApplyPendingRequests later
 * performs the change and reports whether there was one. In the pending fields -1 means nothing is
 * requested.
 */
#include "Runtime/Player/ScreenManager.h"

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Player/ModuleInterfaces/IHost.h"

namespace
{
ScreenManager* gScreenManager = nullptr;
}

ScreenManager* GetScreenManagerPtr()
{
    return gScreenManager;
}

// Valid only between InitializeScreenManager and ReleaseScreenManager, as the pointer is not
// checked.
ScreenManager& GetScreenManager()
{
    return *gScreenManager;
}

void InitializeScreenManager()
{
    if (gScreenManager == nullptr)
        gScreenManager = GetIHost().CreateScreenManager();
}

void ReleaseScreenManager()
{
    if (gScreenManager == nullptr)
        return;
    ARDYN_DELETE(gScreenManager, kMemManager);
    gScreenManager = nullptr;
}

void ScreenManager::RequestResolution(int width, int height, int fullscreen, int refreshRate)
{
    m_PendingWidth = width;
    m_PendingHeight = height;
    m_PendingFullscreen = fullscreen;
    m_PendingRefreshRate = refreshRate;
}

bool ScreenManager::ApplyPendingRequests()
{
    bool applied = false;
    // Both sides are needed for a size change. A fullscreen value of -1 counts as windowed here,
    // and clearing it afterwards keeps the fullscreen-only step below from running too.
    if (m_PendingWidth != -1 && m_PendingHeight != -1)
    {
        SetResolutionImmediate(m_PendingWidth, m_PendingHeight, m_PendingFullscreen == 1, m_PendingRefreshRate);
        m_PendingWidth = m_PendingHeight = m_PendingFullscreen = m_PendingRefreshRate = -1;
        applied = true;
    }
    if (m_PendingFullscreen != -1)
    {
        if ((m_PendingFullscreen == 1) != IsFullscreen())
        {
            SetResolutionImmediate(GetWidth(), GetHeight(), m_PendingFullscreen == 1, 0);
            applied = true;
        }
        m_PendingFullscreen = -1;
    }
    return applied;
}

void ScreenManager::SetWindowSizeRounded(float width, float height)
{
    // Adding 0.5 before truncation rounds non-negative sizes to the nearest integer: 639.5 becomes
    // 640.
    SetScreenSize(int(width + 0.5f), int(height + 0.5f));
}

// The argument is a mask value, not a bit position.
void ScreenManager::SetAutorotation(int bit, bool enabled)
{
    if (enabled)
        m_AutorotationMask |= bit;
    else
        m_AutorotationMask &= ~bit;
}
