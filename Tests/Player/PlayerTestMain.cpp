// The player suite runs with the engine's static init callbacks done, as the
// engine start-up would (the input event queue is created by one of them).

#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    InitializeThreadMemory();
    RunInitCallbacks();
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    RunCleanupCallbacks();
    CleanupThreadMemory();
    return result;
}
