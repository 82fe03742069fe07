// The cost of one player-loop frame: with nothing in the scene, and with
// 10,000 behaviours in the update lists (each game object carries one that
// joins the Update, FixedUpdate and LateUpdate lists). The engine runs
// headless on the null device with a scripted clock that advances one fixed
// step per frame, so every frame runs exactly one fixed step. Wall time
// includes the 1 ms sleep that begins the loading manager's integration step
// in every frame; CPU time is the loop's own cost.
//
// A run on the shared 8-core development machine (RelWithDebInfo, median of
// three repetitions):
//
// | benchmark                   | wall time | CPU time | behaviour calls per frame |
// |-----------------------------|-----------|----------|---------------------------|
// | BM_EmptyFrame               | 1.14 ms   | 26 us    | 0                         |
// | BM_FrameWith10000Behaviours | 1.52 ms   | 425 us   | 30,000                    |
#include <benchmark/benchmark.h>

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

void RunFrames(benchmark::State& state)
{
    for (auto _ : state)
    {
        gClock += 0.02;
        benchmark::DoNotOptimize(PlayerLoop());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_EmptyFrame(benchmark::State& state)
{
    RunFrames(state);
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameWith10000Behaviours(benchmark::State& state)
{
    std::vector<int> gameObjects;
    for (int i = 0; i < 10000; ++i)
        gameObjects.push_back(
            CreateGameObject("Behaviour", "Transform", "MonoBehaviour", nullptr)->GetInstanceID());
    gCalls = 0;
    RunFrames(state);
    state.counters["behaviourCallsPerFrame"] = double(gCalls) / double(state.iterations());
    for (int instanceID : gameObjects)
        DestroyObjectImmediate(FindObjectForInstanceID(instanceID));
}
BENCHMARK(BM_FrameWith10000Behaviours);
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

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    PlayerCleanup(true, true);
    ShutdownEngineGlobals();
    return 0;
}
