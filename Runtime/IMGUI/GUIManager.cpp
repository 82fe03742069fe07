#include "Runtime/IMGUI/GUIManager.h"

#include "Runtime/Core/MemoryManager.h"

namespace
{
GUIManager* gGUIManager = nullptr;
}

GUIManager* GetGUIManager()
{
    return gGUIManager;
}

void CreateGUIManager()
{
    if (gGUIManager == nullptr)
        gGUIManager = ARDYN_NEW(GUIManager, kMemManager)();
}

void DestroyGUIManager()
{
    if (gGUIManager == nullptr)
        return;
    ARDYN_DELETE(gGUIManager, kMemManager);
    gGUIManager = nullptr;
}
