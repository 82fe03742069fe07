#pragma once

// The engine started headless on the stand-in host, without a managed
// runtime or a device: the global managers read from "mainData" and reset
// for a fresh level, for the benchmarks of scene code.

#include <string>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Serialize/AwakeQueue.h"
#include "Tests/Support/ScriptedClock.h"
#include "Tests/Support/StandInHostServices.h"

namespace EngineBenchmarkSetup
{
inline bool StartEngine()
{
    SetIHost(&TestSupport::GetStandInHostServices());
    InitializeEngineGlobals();
    TestSupport::ScriptedClock::Install(100.0);
    if (!InitializeEngine() || !InitializeEngineGraphics())
        return false;
    std::string error;
    LoadGlobalManagers(error, "mainData");
    AwakeQueue queue(kMemTempAllocId);
    ResetManagersForLevel(queue);
    return true;
}
} // namespace EngineBenchmarkSetup
