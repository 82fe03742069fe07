/*
 * Falls back to a static do-nothing manager while the slot is null, so callers need no null test.
 */
#include "Runtime/Player/ModuleInterfaces/IGUIManager.h"

namespace
{
IGUIManager gNullGUIManager;
IGUIManager* gGUIManager = nullptr;
} // namespace

IGUIManager& GetIGUIManager()
{
    return gGUIManager != nullptr ? *gGUIManager : gNullGUIManager;
}

void SetIGUIManager(IGUIManager* manager)
{
    gGUIManager = manager;
}
