// Program entry of the player. It brings up the core (main thread, memory,
// registered unit initialisers), reports through the log and tears the core
// down again; the host application and the engine start-up grow around it.
#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"

int main(int argc, char** argv)
{
    Thread::SetMainThreadID();
    InitializeThreadMemory();
    RunInitCallbacks();

    LogString("ardyn-player: core initialised");

    RunCleanupCallbacks();
    GetMemoryManager().FrameMaintenance(true);
    CleanupThreadMemory();
    return 0;
}
