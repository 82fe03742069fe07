// The per-frame skinning pass over 50 visible skinned renderers of 500
// vertices each (positions and normals, 4 bones per vertex, 2 bones), with
// the skin jobs on the job scheduler's workers and the results in the
// renderers' vertex buffers of a headless ES 2.0 device; against the same
// pass run without the scheduler, so the device runs the same skin jobs one
// after another on the main thread, in the same run.

#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/BenchmarkRatios.h"
#include "Benchmarks/RenderingBenchmarkSetup.h"
#include "Runtime/Core/JobScheduler.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"

namespace
{
const int kRenderers = 50;
const int kRows = 250;

Mesh* MakeStrip()
{
    Object* object = Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    object->OnLoaded(kOnLoadedCreatedOrCloned);
    Mesh* mesh = static_cast<Mesh*>(object);
    std::vector<Vector3f> positions, normals;
    std::vector<BoneInfluence> influences;
    std::vector<uint32_t> indices;
    for (int row = 0; row < kRows; ++row)
    {
        const float t = float(row) / float(kRows - 1);
        for (int side = 0; side < 2; ++side)
        {
            positions.push_back(Vector3f(side == 0 ? -0.5f : 0.5f, 2.0f * t, 0));
            normals.push_back(Vector3f(0, 0, -1));
            influences.push_back(BoneInfluence{{1.0f - t, t, 0, 0}, {0, 1, 0, 0}});
        }
        if (row + 1 < kRows)
            for (uint32_t i : {0u, 2u, 1u, 1u, 2u, 3u})
                indices.push_back(uint32_t(row * 2) + i);
    }
    const uint32_t count = uint32_t(positions.size());
    mesh->SetVertices(positions.data(), count);
    mesh->SetNormals(normals.data(), count);
    mesh->SetIndices(indices.data(), uint32_t(indices.size()), 0, kPrimitiveTriangles);
    Matrix4x4f poses[2];
    poses[0].SetIdentity();
    poses[1].SetIdentity();
    mesh->SetBindposes(poses, 2);
    mesh->SetBoneWeights(influences.data(), count);
    return mesh;
}

struct Scene
{
    std::vector<SkinnedMeshRenderer*> renderers;

    Scene()
    {
        for (int r = 0; r < kRenderers; ++r)
        {
            Mesh* mesh = MakeStrip();
            Ardyn::GameObject* gameObject = CreateGameObject("Skinned", "Transform", "SkinnedMeshRenderer", nullptr);
            auto* renderer = static_cast<SkinnedMeshRenderer*>(
                gameObject->GetComponentOfExactClass(ClassID::SkinnedMeshRenderer));
            renderer->SetSharedMesh(PPtr<Mesh>::FromInstanceID(mesh->GetInstanceID()));
            renderer->SetQuality(4);
            dynamic_array<PPtr<Transform>> bones(kMemTempAlloc);
            for (int b = 0; b < 2; ++b)
            {
                Ardyn::GameObject* bone = CreateGameObject("Bone", "Transform", nullptr);
                bone->GetTransform()->SetParent(gameObject->GetTransform());
                bone->GetTransform()->SetLocalEulerAngles(Vector3f(0, 0, 10.0f * float(b * r)));
                bones.push_back(PPtr<Transform>::FromInstanceID(bone->GetTransform()->GetInstanceID()));
            }
            renderer->SetBones(bones);
            renderer->HandleBecameVisible();
            renderers.push_back(renderer);
        }
        // The first pass creates and fills the buffers.
        UpdateSkinnedMeshes(1, nullptr);
    }
};

Scene& GetScene()
{
    static Scene scene;
    return scene;
}

void BM_SkinnedMeshPassOnWorkers(benchmark::State& state)
{
    Scene& scene = GetScene();
    for (auto _ : state)
        UpdateSkinnedMeshes(1, nullptr);
    state.counters["workers"] = GetJobScheduler() != nullptr ? GetJobScheduler()->GetWorkerCount() : 0;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(scene.renderers.size()));
}

// The same pass with no job scheduler: the device runs each skin job at
// once on the main thread, into the same mapped buffers.
void BM_SkinJobsOneAfterAnother(benchmark::State& state)
{
    Scene& scene = GetScene();
    const int workers = GetJobScheduler() != nullptr ? GetJobScheduler()->GetWorkerCount() : 0;
    DestroyJobScheduler();
    for (auto _ : state)
        UpdateSkinnedMeshes(1, nullptr);
    // The scheduler counts the main thread among the processors.
    CreateJobScheduler(workers + 1);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(scene.renderers.size()));
}
} // namespace

BENCHMARK(BM_SkinnedMeshPassOnWorkers)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SkinJobsOneAfterAnother)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv)
{
    GLContextEGL context;
    if (!RenderingBenchmarkSetup::StartEngine(context, 64))
        return 1;
    const int result = BenchmarkRatios::Run(
        argc, argv, {{"BM_SkinnedMeshPassOnWorkers", "BM_SkinJobsOneAfterAnother", BenchmarkRatios::kRealTime}});
    RenderingBenchmarkSetup::StopDevice();
    return result;
}
