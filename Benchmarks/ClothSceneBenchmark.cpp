// The cloth hook of a frame with 16 skinned-style cloths (32 x 32 vertices,
// 1,024 particles each, every vertex held within 0.2 m of a target
// position) spread two to a scene over 8 cloth scenes: the physics
// manager's BeginClothUpdate and EndClothUpdate, which step the scenes as
// jobs on the job scheduler's workers. Its baseline is the same 8 scenes
// stepped one after another on the main thread by the same step function
// (PhysicsManager::StepClothScene), in the same run. The measure is wall
// time per frame, as the work is spread over threads.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Benchmarks/BenchmarkRatios.h"
#include "Benchmarks/PhysicsBenchmarkSetup.h"
#include "Platform/PhysicsKit/PlatformPhysicsKit.h"
#include "Runtime/Core/JobScheduler.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Physics/ClothMeshData.h"
#include "Runtime/Physics/PhysicsKitCloth.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Player/ModuleInterfaces/IHost.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/Support/StandInHostServices.h"

namespace
{
const int kQuads = 31;
const int kSide = kQuads + 1;
const int kScenes = 8;
const int kClothsPerScene = 2;
const float kFrame = 1.0f / 60;

// A cloth straight on the kit, its mesh data the receive buffers, held by
// its targets (the sheet's own rest positions).
struct SceneCloth
{
    ClothMeshData data;
    NxScene* scene = nullptr;
    NxCloth* cloth = nullptr;
    std::vector<NxClothConstrainCoefficients> coefficients;
    std::vector<Vector3f> targets;
};

Mesh* gMesh = nullptr;
std::vector<std::unique_ptr<SceneCloth>> gCloths;
std::vector<NxScene*> gScenes;

Mesh& SheetMesh()
{
    Object* object = Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    object->OnLoaded(kOnLoadedCreatedOrCloned);
    Mesh& mesh = *static_cast<Mesh*>(object);
    std::vector<Vector3f> positions, normals;
    for (int j = 0; j < kSide; ++j)
        for (int i = 0; i < kSide; ++i)
        {
            positions.emplace_back(2.0f * float(i) / kQuads, -2.0f * float(j) / kQuads, 0.0f);
            normals.emplace_back(0.0f, 0.0f, 1.0f);
        }
    std::vector<uint32_t> triangles;
    for (int j = 0; j < kQuads; ++j)
        for (int i = 0; i < kQuads; ++i)
        {
            const uint32_t a = uint32_t(j * kSide + i), b = a + 1, c = a + kSide, d = c + 1;
            triangles.insert(triangles.end(), {a, c, b, b, c, d});
        }
    mesh.SetVertices(positions.data(), uint32_t(positions.size()));
    mesh.SetNormals(normals.data(), uint32_t(normals.size()));
    mesh.SetIndices(triangles.data(), uint32_t(triangles.size()), 0, kPrimitiveTriangles);
    return mesh;
}

bool BuildScenes()
{
    gMesh = &SheetMesh();
    PhysicsManager& manager = *GetPhysicsManager();
    for (int c = 0; c < kScenes * kClothsPerScene; ++c)
    {
        auto cloth = std::make_unique<SceneCloth>();
        if (!cloth->data.Setup(*gMesh, false, 1))
            return false;
        NxClothDesc desc;
        cloth->data.FillMeshData(desc.meshData);
        desc.clothMesh = cloth->data.CookClothMesh(false);
        desc.flags |= NX_CLF_DISABLE_COLLISION;
        // The first 8 take the empty scenes; the next 8 join them in order.
        cloth->scene = c < kScenes ? manager.GetClothScene() : gScenes[size_t(c - kScenes)];
        if (c < kScenes)
            gScenes.push_back(cloth->scene);
        if (cloth->scene == nullptr || desc.clothMesh == nullptr)
            return false;
        cloth->cloth = cloth->scene->createCloth(desc);
        if (cloth->cloth == nullptr)
            return false;
        const uint32_t count = cloth->data.m_SimulatedVertexCount;
        cloth->targets.assign(cloth->data.m_SimulatedPositions.begin(), cloth->data.m_SimulatedPositions.begin() + count);
        cloth->coefficients.assign(count, NxClothConstrainCoefficients{0.2f, 0, 0.5f, 0});
        cloth->cloth->setConstrainPositions(cloth->targets.data(), sizeof(Vector3f));
        cloth->cloth->setConstrainCoefficients(cloth->coefficients.data(), sizeof(NxClothConstrainCoefficients));
        gCloths.push_back(std::move(cloth));
    }
    manager.SetAverageFrameTime(kFrame);
    return true;
}

void ReleaseScenes()
{
    for (std::unique_ptr<SceneCloth>& cloth : gCloths)
    {
        NxClothMesh* mesh = cloth->cloth->getClothMesh();
        cloth->scene->releaseCloth(*cloth->cloth);
        GetPhysicsSDK()->releaseClothMesh(*mesh);
    }
    gCloths.clear();
    gScenes.clear();
}

// Each frame the targets are handed over afresh, as the skinning does.
void HandOverTargets()
{
    for (std::unique_ptr<SceneCloth>& cloth : gCloths)
        cloth->cloth->setConstrainPositions(cloth->targets.data(), sizeof(Vector3f));
}

void BM_ClothHookOnWorkers(benchmark::State& state)
{
    PhysicsManager& manager = *GetPhysicsManager();
    for (auto _ : state)
    {
        HandOverTargets();
        GetTimeManager().SetTime(GetTimeManager().GetCurTime() + kFrame);
        manager.BeginClothUpdate();
        manager.EndClothUpdate();
        benchmark::DoNotOptimize(gCloths.back()->data.m_SimulatedPositions[0]);
    }
    state.counters["workers"] = GetJobScheduler() != nullptr ? GetJobScheduler()->GetWorkerCount() : 0;
    state.counters["particles"] = double(gCloths.size() * gCloths.front()->data.m_SimulatedVertexCount);
}

void BM_ClothScenesOneAfterAnother(benchmark::State& state)
{
    for (auto _ : state)
    {
        HandOverTargets();
        GetTimeManager().SetTime(GetTimeManager().GetCurTime() + kFrame);
        for (NxScene* scene : gScenes)
            PhysicsManager::StepClothScene(scene);
        benchmark::DoNotOptimize(gCloths.back()->data.m_SimulatedPositions[0]);
    }
    state.counters["particles"] = double(gCloths.size() * gCloths.front()->data.m_SimulatedVertexCount);
}

BENCHMARK(BM_ClothHookOnWorkers)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ClothScenesOneAfterAnother)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    if (!PhysicsBenchmarkSetup::StartEngine())
        return 1;
    if (GetPhysicsManager() == nullptr || GetPhysicsSDK() == nullptr || GetClothSceneSlotCount() < size_t(kScenes))
        return 1;
    // Jobs need workers: the host's processors, at least 9 threads for 8 scenes.
    if (GetJobScheduler() == nullptr)
        CreateJobScheduler(GetIHost().GetProcessorCount());
    // Nothing sleeps, so every frame works.
    GetPhysicsSDK()->setParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED, 0);
    if (!BuildScenes())
        return 1;
    const int result = BenchmarkRatios::Run(
        argc, argv, {{"BM_ClothHookOnWorkers", "BM_ClothScenesOneAfterAnother", BenchmarkRatios::kRealTime}});
    ReleaseScenes();
    PlayerCleanup(true, true);
    return result;
}
