// The player suite starts the engine's static state and the object model the
// way engine start-up does, with the player's managers registered and the
// host installed, as the program entry installs it.

#include "Tests/Support/StandInHostServices.h"
#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectClasses.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/QualitySettings.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    SetIHost(&TestSupport::GetStandInHostServices());
    Thread::SetMainThreadID();
    InitializeThreadMemory();
    RunInitCallbacks();
    RegisterObjectModelClasses();
    InputManager::RegisterKeptClass();
    BuildSettings::RegisterKeptClass();
    PlayerSettings::RegisterKeptClass();
    QualitySettings::RegisterKeptClass();
    RunClassRegistration();
    InitializeManagerContext();
    RunClassInitialization();

    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();

    RunClassCleanup();
    RunCleanupCallbacks();
    // The main thread's memory stays set up: GoogleTest frees what it made
    // during the run from its exit-time destructors, and once the memory
    // manager is shut down a free of a block made before is ignored.
    return result;
}
