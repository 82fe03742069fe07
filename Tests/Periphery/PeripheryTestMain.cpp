// The periphery suite runs the host's advertisement, web view, video and
// deferred-event classes against the engine's own pause state, screen
// manager and input manager, set up the way engine start-up sets them up.
// Pausing needs the build settings, so they exist too.

#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectClasses.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/ScreenManager.h"

#include <gtest/gtest.h>

namespace
{
Object* CreateManager(int classID, int slot)
{
    Object* manager = Object::CreateObjectByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
    manager->Reset();
    SetManagerByIndex(slot, static_cast<GameManager*>(manager));
    return manager;
}

void DestroyManager(Object* manager, int slot)
{
    SetManagerByIndex(slot, nullptr);
    DeleteObject(manager);
}
} // namespace

int main(int argc, char** argv)
{
    Thread::SetMainThreadID();
    InitializeThreadMemory();
    RunInitCallbacks();
    RegisterObjectModelClasses();
    InputManager::RegisterKeptClass();
    PlayerSettings::RegisterKeptClass();
    BuildSettings::RegisterKeptClass();
    RunClassRegistration();
    InitializeManagerContext();
    RunClassInitialization();
    InitializeScreenManager();
    Object* input = CreateManager(InputManager::kClassID, kInputManagerSlot);
    Object* settings = CreateManager(PlayerSettings::kClassID, kPlayerSettingsSlot);
    Object* build = CreateManager(BuildSettings::kClassID, kBuildSettingsSlot);

    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();

    DestroyManager(build, kBuildSettingsSlot);
    DestroyManager(settings, kPlayerSettingsSlot);
    DestroyManager(input, kInputManagerSlot);
    ReleaseScreenManager();
    RunClassCleanup();
    RunCleanupCallbacks();
    CleanupThreadMemory();
    return result;
}
