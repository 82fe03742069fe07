// The cost of one player-loop frame: with nothing in the scene, and with
// 10,000 behaviours in the update lists (each game object carries one that
// joins the Update, FixedUpdate and LateUpdate lists). The engine runs
// headless on the null device with a scripted clock that advances one fixed
// step per frame, so every frame runs exactly one fixed step. The loading
// manager's 1 ms integration sleep is switched off for these (a benchmark-only
// switch) and timed apart in Frame/EmptyWithIntegrationSleep. The baseline in
// the same binary calls the same 10,000 behaviours' three operations from an
// array: the floor for visiting them.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkRatios.h"
#include "Benchmarks/PlayerFrameTiming.h"

#include <ctime>
#include <string>
#include <vector>

#include "Tests/Support/StandInHostServices.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/PreloadManager.h"
#include "Tests/Support/MonoBehaviourStandIn.h"
#include "Tests/Support/ScriptedClock.h"

namespace
{
uint64_t gCalls = 0;

// The script-behaviour stand-in of the tests, which joins the Update,
// FixedUpdate and LateUpdate lists; the calls of one frame are counted.
using TestSupport::MonoBehaviour;
class CallCounter : public MonoBehaviour::Observer
{
public:
    void Called(MonoBehaviour& behaviour, MonoBehaviour::Pass pass) override { ++gCalls; }
};
CallCounter gCallCounter;

constexpr int kBehaviourCount = 10000;

// CPU time of one empty frame in the latest Frame/Empty run, for the cost of
// the behaviours beyond it.
double gEmptyFrameNanoseconds = 0.0;

using PlayerFrameTiming::RunFrames;
using PlayerFrameTiming::ThreadCpuNanoseconds;

void BM_EmptyFrame(benchmark::State& state)
{
    GetPreloadManager().SetIntegrationSleepForBenchmarks(false);
    gEmptyFrameNanoseconds = RunFrames(state);
    GetPreloadManager().SetIntegrationSleepForBenchmarks(true);
}
BENCHMARK(BM_EmptyFrame)->Name("Frame/Empty");

void BM_EmptyFrameWithIntegrationSleep(benchmark::State& state)
{
    RunFrames(state);
}
BENCHMARK(BM_EmptyFrameWithIntegrationSleep)->Name("Frame/EmptyWithIntegrationSleep");

std::vector<int> MakeBehaviours()
{
    std::vector<int> gameObjects;
    for (int i = 0; i < kBehaviourCount; ++i)
        gameObjects.push_back(
            CreateGameObject("Behaviour", "Transform", "MonoBehaviour", nullptr)->GetInstanceID());
    return gameObjects;
}

void DestroyBehaviours(const std::vector<int>& gameObjects)
{
    for (int instanceID : gameObjects)
        DestroyObjectImmediate(FindObjectForInstanceID(instanceID));
}

void BM_FrameWith10000Behaviours(benchmark::State& state)
{
    std::vector<int> gameObjects = MakeBehaviours();
    GetPreloadManager().SetIntegrationSleepForBenchmarks(false);
    // One frame counts the calls; the timed frames run with nobody listening,
    // as a script's own method would.
    gCalls = 0;
    MonoBehaviour::SetObserver(&gCallCounter);
    TestSupport::ScriptedClock::Advance(0.02);
    PlayerLoop();
    MonoBehaviour::SetObserver(nullptr);
    state.counters["behaviourCallsPerFrame"] = double(gCalls);
    double frame = RunFrames(state);
    GetPreloadManager().SetIntegrationSleepForBenchmarks(true);
    state.counters["usBeyondEmptyFrame"] = (frame - gEmptyFrameNanoseconds) / 1000.0;
    state.counters["nsPerBehaviour"] = (frame - gEmptyFrameNanoseconds) / kBehaviourCount;
    DestroyBehaviours(gameObjects);
}
BENCHMARK(BM_FrameWith10000Behaviours)->Name("Frame/Behaviours10000");

// The floor: the same behaviours' three operations called from an array.
void BM_CallsFromAnArray(benchmark::State& state)
{
    std::vector<int> gameObjects = MakeBehaviours();
    std::vector<Behaviour*> behaviours;
    for (int instanceID : gameObjects)
        behaviours.push_back(static_cast<Ardyn::GameObject*>(FindObjectForInstanceID(instanceID))
                                 ->QueryComponent<MonoBehaviour>());
    double start = ThreadCpuNanoseconds();
    for (auto _ : state)
    {
        for (Behaviour* behaviour : behaviours)
            behaviour->FixedUpdate();
        for (Behaviour* behaviour : behaviours)
            behaviour->Update();
        for (Behaviour* behaviour : behaviours)
            behaviour->LateUpdate();
    }
    double pass = (ThreadCpuNanoseconds() - start) / double(state.iterations());
    state.counters["nsPerBehaviour"] = pass / kBehaviourCount;
    DestroyBehaviours(gameObjects);
}
BENCHMARK(BM_CallsFromAnArray)->Name("Frame/CallsFromAnArray10000");
} // namespace

int main(int argc, char** argv)
{
    SetIHost(&TestSupport::GetStandInHostServices());
    InitializeEngineGlobals();
    TestSupport::ScriptedClock::Install(100.0);
    if (!InitializeEngine() || !InitializeEngineGraphics())
        return 1;
    SetCurrentDirectory(ARDYN_BENCHMARK_DATA_FOLDER);
    std::string error;
    LoadGlobalManagers(error, "mainData");
    if (!error.empty())
        return 1;
    PlayerLoadFirstLevel();

    int result = BenchmarkRatios::Run(
        argc, argv,
        {{"Frame/Behaviours10000", "Frame/CallsFromAnArray10000", BenchmarkRatios::kCpuTime},
         {"Frame/EmptyWithIntegrationSleep", "Frame/Empty", BenchmarkRatios::kRealTime}});

    PlayerCleanup(true, true);
    ShutdownEngineGlobals();
    return result;
}
