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
