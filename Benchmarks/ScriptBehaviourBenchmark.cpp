// One headless player-loop frame with 10,000 script behaviours whose Update
// is empty, in the real managed runtime: the engine walks the Update list and
// calls each script's method through its cached handle. The frame without
// them runs first in the same binary; PlayerLoopBenchmark times the same
// frame with native behaviours.
#include <benchmark/benchmark.h>

#include "Benchmarks/PlayerFrameTiming.h"

#include <ctime>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Serialize/PreloadManager.h"
#include "Tests/ManagedHost/ManagedTestHost.h"
#include "Tests/Support/ScriptedClock.h"

namespace
{
constexpr int kBehaviourCount = 10000;

double gEmptyFrameNanoseconds = 0.0;

// Frames with the loading manager's 1 ms integration sleep switched off.
double RunFrames(benchmark::State& state)
{
    GetPreloadManager().SetIntegrationSleepForBenchmarks(false);
    const double frame = PlayerFrameTiming::RunFrames(state);
    GetPreloadManager().SetIntegrationSleepForBenchmarks(true);
    return frame;
}

MonoClass* EmptyUpdateClass()
{
    const std::string path = ManagedTestHost::GetDataFolder() + "/Managed/BehaviourTestScripts.dll";
    MonoAssembly* assembly = mono_domain_assembly_open(mono_domain_get(), path.c_str());
    return assembly != nullptr ? mono_class_from_name(mono_assembly_get_image(assembly), "BehaviourTests", "EmptyUpdate")
                               : nullptr;
}

void BM_EmptyFrame(benchmark::State& state)
{
    gEmptyFrameNanoseconds = RunFrames(state);
}
BENCHMARK(BM_EmptyFrame)->Name("ScriptFrame/Empty");

void BM_FrameWith10000ScriptBehaviours(benchmark::State& state)
{
    MonoClass* klass = EmptyUpdateClass();
    if (klass == nullptr)
    {
        state.SkipWithError("the script class is missing");
        return;
    }
    std::vector<int> gameObjects;
    for (int i = 0; i < kBehaviourCount; ++i)
    {
        GameObject* gameObject = CreateGameObject("Script", "Transform", nullptr);
        AddComponentWithTypeFromScript(*gameObject, klass);
        gameObjects.push_back(gameObject->GetInstanceID());
    }
    // The first frame runs every Start step.
    TestSupport::ScriptedClock::Advance(0.02);
    PlayerLoop();
    const double frame = RunFrames(state);
    state.counters["usPerFrame"] = frame / 1000.0;
    state.counters["usBeyondEmptyFrame"] = (frame - gEmptyFrameNanoseconds) / 1000.0;
    state.counters["nsPerBehaviour"] = (frame - gEmptyFrameNanoseconds) / kBehaviourCount;
    for (int instanceID : gameObjects)
        DestroyObjectImmediate(FindObjectForInstanceID(instanceID));
}
BENCHMARK(BM_FrameWith10000ScriptBehaviours)->Name("ScriptFrame/ScriptBehaviours10000");
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    TestSupport::ScriptedClock::Install(100.0);
    // The engine assembly's internal calls, as the player registers them.
    SetEngineInternalCallRegistration(RegisterAllInternalCalls);
    if (!ManagedTestHost::Start(ARDYN_BENCHMARK_DATA_FOLDER,
                                {"ArdynEngine.dll", "NeverLoaded.dll", "BehaviourTestScripts.dll"}))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    ManagedTestHost::Stop();
    TestSupport::ScriptedClock::Remove();
    return 0;
}
