#pragma once

// The engine started for the 3D physics benchmarks: no managed runtime and
// no graphics device, a clock that stands still, the Bullet physics kit and
// the global managers loaded. registerClasses adds what a benchmark needs
// that the build's class list leaves out; it runs before the classes are
// initialised.

#include <string>

#include "Platform/PhysicsKit/PlatformPhysicsKit.h"
#include "Runtime/Player/EngineStartup.h"
#include "Tests/Support/ScriptedClock.h"
#include "Tests/Support/StandInHostServices.h"

namespace PhysicsBenchmarkSetup
{
inline bool StartEngine(void (*registerClasses)() = nullptr)
{
    SetIHost(&TestSupport::GetStandInHostServices());
    InitializeEngineGlobals();
    TestSupport::ScriptedClock::Install(100.0);
    InstallPlatformPhysicsKit();
    if (registerClasses != nullptr)
        registerClasses();
    if (!InitializeEngine() || !InitializeEngineGraphics())
        return false;
    std::string error;
    LoadGlobalManagers(error, "mainData");
    return true;
}
} // namespace PhysicsBenchmarkSetup
