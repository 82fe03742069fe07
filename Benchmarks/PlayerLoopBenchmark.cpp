// The cost of one player-loop frame: with nothing in the scene, and with
// 10,000 behaviours in the update lists (each game object carries one that
// joins the Update, FixedUpdate and LateUpdate lists). The engine runs
// headless on the null device with a scripted clock that advances one fixed
// step per frame, so every frame runs exactly one fixed step. The loading
// manager's 1 ms integration sleep is switched off for these (a benchmark-only
// switch) and timed apart in Frame/EmptyWithIntegrationSleep. The baseline in
// the same binary calls the same 10,000 behaviours' three operations from an
// array: the floor for visiting them. Results of a run: Benchmarks/README.md.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkRatios.h"

#include <ctime>
#include <string>
#include <vector>

#include "Classes/Ardyn/HostServices.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/PreloadManager.h"

namespace
{
double gClock = 100.0;
double ReadClock()
{
    return gClock;
}

uint64_t gCalls = 0;

// Stands in for a script behaviour with Update, FixedUpdate and LateUpdate.
class MonoBehaviour : public Behaviour
{
    DECLARE_OBJECT_CLASS(MonoBehaviour, Behaviour)

public:
    MonoBehaviour(MemoryLabel label, ObjectCreationMode mode)
        : Super(label, mode), m_Update(this), m_FixedUpdate(this), m_LateUpdate(this)
    {
    }
    void Update() override { ++gCalls; }
    void FixedUpdate() override { ++gCalls; }
    void LateUpdate() override { ++gCalls; }
    void Enlist() override
    {
        GetBehaviourManager().AddBehaviour(m_Update, 0);
        GetFixedBehaviourManager().AddBehaviour(m_FixedUpdate, 0);
        GetLateBehaviourManager().AddBehaviour(m_LateUpdate, 0);
    }
    void Delist() override
    {
        GetBehaviourManager().RemoveBehaviour(m_Update);
        GetFixedBehaviourManager().RemoveBehaviour(m_FixedUpdate);
        GetLateBehaviourManager().RemoveBehaviour(m_LateUpdate);
    }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }

protected:
    ~MonoBehaviour() override {}

private:
    BehaviourListNode m_Update;
    BehaviourListNode m_FixedUpdate;
    BehaviourListNode m_LateUpdate;
};
IMPLEMENT_OBJECT_CLASS(MonoBehaviour)

constexpr int kBehaviourCount = 10000;

double ThreadCpuNanoseconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}

// CPU time of one empty frame in the latest Frame/Empty run, for the cost of
// the behaviours beyond it.
double gEmptyFrameNanoseconds = 0.0;

double RunFrames(benchmark::State& state)
{
    double start = ThreadCpuNanoseconds();
    for (auto _ : state)
    {
        gClock += 0.02;
        benchmark::DoNotOptimize(PlayerLoop());
    }
    state.SetItemsProcessed(state.iterations());
    return (ThreadCpuNanoseconds() - start) / double(state.iterations());
}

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
    gCalls = 0;
    double frame = RunFrames(state);
    GetPreloadManager().SetIntegrationSleepForBenchmarks(true);
    state.counters["behaviourCallsPerFrame"] = double(gCalls) / double(state.iterations());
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
    SetIHost(&GetHostServices());
    InitializeEngineGlobals();
    SetElapsedTimeSource(ReadClock);
    MonoBehaviour::RegisterKeptClass();
    if (!InitializeEngine() || !InitializeEngineGraphics())
        return 1;
    // No data folder: every global manager is made from code.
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
