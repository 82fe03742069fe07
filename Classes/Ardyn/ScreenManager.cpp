/*
 * Holds the single ScreenManager pointer: it is created once, and nulled on release so that it can
 * be created again.
 */
#include "Classes/Ardyn/ScreenManager.h"

#include "Runtime/Core/MemoryManager.h"

namespace
{
ScreenManager* gScreenManager = nullptr;
}

ScreenManager* GetScreenManagerPtr()
{
    return gScreenManager;
}

ScreenManager& GetScreenManager()
{
    // Needs InitializeScreenManager first; the pointer is not checked.
    return *gScreenManager;
}

void InitializeScreenManager()
{
    if (gScreenManager == nullptr)
        gScreenManager = ARDYN_NEW(ScreenManager, kMemManager)();
}

void ReleaseScreenManager()
{
    if (gScreenManager == nullptr)
        return;
    ARDYN_DELETE(gScreenManager, kMemManager);
    gScreenManager = nullptr;
}
