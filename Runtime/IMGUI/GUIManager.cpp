#include "Runtime/IMGUI/GUIManager.h"

namespace
{
GUIManager gNullGUIManager;
GUIManager* gGUIManager = nullptr;
} // namespace

GUIManager& GetGUIManager()
{
    return gGUIManager != nullptr ? *gGUIManager : gNullGUIManager;
}

void SetGUIManager(GUIManager* manager)
{
    gGUIManager = manager;
}
