// The host suite runs the touch table and the mouse emulation against the
// engine's own input manager, event queue and screen manager, set up the way
// engine start-up sets them up.

#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectClasses.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerSettings.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    Thread::SetMainThreadID();
    InitializeThreadMemory();
    RunInitCallbacks();
    RegisterObjectModelClasses();
    InputManager::RegisterKeptClass();
    PlayerSettings::RegisterKeptClass();
    // Displays hand their cameras back to the back buffer when they go.
    Camera::RegisterKeptClass();
    RunClassRegistration();
    InitializeManagerContext();
    RunClassInitialization();
    InitializeScreenManager();
    Object* input = Object::CreateObjectByClassID(InputManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    SetManagerByIndex(kInputManagerSlot, static_cast<GameManager*>(input));
    Object* settings =
        Object::CreateObjectByClassID(PlayerSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    settings->Reset();
    SetManagerByIndex(kPlayerSettingsSlot, static_cast<GameManager*>(settings));

    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();

    SetManagerByIndex(kInputManagerSlot, nullptr);
    DeleteObject(input);
    SetManagerByIndex(kPlayerSettingsSlot, nullptr);
    DeleteObject(settings);
    ReleaseScreenManager();
    RunClassCleanup();
    RunCleanupCallbacks();
    CleanupThreadMemory();
    return result;
}
