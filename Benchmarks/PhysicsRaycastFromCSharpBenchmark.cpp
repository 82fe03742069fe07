// Ten Physics.Raycast calls from C# per frame (the managed test suite's
// RaycastCases.TenRays: closest hits with their colliders, straight down)
// over 200 box colliders and 20 mesh colliders of 200 triangles in the
// Bullet kit's main scene, against the same ten rays through
// PhysicsManager::Raycast natively in the same run.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

#include "Benchmarks/BenchmarkRatios.h"
#include "Platform/PhysicsKit/PlatformPhysicsKit.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Tests/ManagedHost/ManagedTestHost.h"

namespace
{
// RaycastCases.RayX and RayZ.
const float kRayX[10] = {-48, -31, -17, -6, 3, 12, 21, 33, 40, 47};
// Paired with kRayX by index, so both arrays must keep the same length and order, and match the C#
// case if the two hit counts are to agree. Ray 9 at (47, 1) meets box 119, centred at x 19 * 5 -
// 48 = 47 and z 5 * 5 - 24 = 1; ray 0 at (-48, -20) passes between the boxes at z -24 and -19 and
// goes on to the floor.
const float kRayZ[10] = {-20, 14, -9, 22, -3, 7, -15, 18, -24, 1};

MonoClass* CasesClass()
{
    // A failed look-up is not remembered: while klass is null, the next call tries again. A
    // missing assembly, image or class ends as a null result. Needs a current Mono domain, so call
    // it after ManagedTestHost::Start.
    static MonoClass* klass = nullptr;
    if (klass == nullptr)
    {
        const std::string path = ManagedTestHost::GetDataFolder() + "/Managed/PhysicsScripts.dll";
        MonoAssembly* assembly = mono_domain_assembly_open(mono_domain_get(), path.c_str());
        MonoImage* image = assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
        klass = image != nullptr ? mono_class_from_name(image, "PhysicsScripts", "RaycastCases") : nullptr;
    }
    return klass;
}

// 200 unit boxes on a 20 x 10 grid 5 apart, and 20 meshes (a 10 x 10 grid of
// 1-unit quads, 200 triangles) scaled by 1 below them.
void BuildScene()
{
    for (int i = 0; i < 200; ++i)
    {
        Ardyn::GameObject* box = CreateGameObject("Box", "Transform", "BoxCollider", nullptr);
        box->GetTransform()->SetPosition(Vector3f(float(i % 20) * 5 - 48, 0, float(i / 20) * 5 - 24));
    }
    Mesh* mesh = static_cast<Mesh*>(Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->Reset();
    mesh->OnLoaded(kOnLoadedCreatedOrCloned);
    std::vector<Vector3f> points;
    std::vector<uint32_t> triangles;
    for (int z = 0; z <= 10; ++z)
        for (int x = 0; x <= 10; ++x)
            points.emplace_back(float(x), 0, float(z));
    for (uint32_t z = 0; z < 10; ++z)
        for (uint32_t x = 0; x < 10; ++x)
        {
            // A row holds 11 points, so a + 11 is the point one row further in z. The first quad
            // has a, b, c, d = 0, 1, 11, 12 and gives (0, 11, 1) and (1, 11, 12); this order turns
            // both normals up, towards the rays.
            const uint32_t a = z * 11 + x, b = a + 1, c = a + 11, d = c + 1;
            triangles.insert(triangles.end(), {a, c, b, b, c, d});
        }
    mesh->SetVertices(points.data(), uint32_t(points.size()));
    mesh->SetIndices(triangles.data(), uint32_t(triangles.size()), 0, kPrimitiveTriangles);
    for (int i = 0; i < 20; ++i)
    {
        Ardyn::GameObject* floor = CreateGameObject("Floor", "Transform", "MeshCollider", nullptr);
        // The mesh starts at its own corner and spans 10 units, so steps of 10 join the floors
        // into one sheet from x -50 to 50 and z -25 to -5. Floor 13 lands at x -20, z -15.
        floor->GetTransform()->SetPosition(Vector3f(float(i % 10) * 10 - 50, -5, float(i / 10) * 10 - 25));
        static_cast<MeshCollider*>(floor->GetComponentOfClass(ClassID::MeshCollider))->SetSharedMesh(PPtr<Mesh>(mesh));
    }
}

void BM_TenRaycastsFromCSharp(benchmark::State& state)
{
    if (CasesClass() == nullptr)
    {
        state.SkipWithError("the physics scripts are not loaded");
        return;
    }
    // Looked up once ahead of the loop, so the timed part is the invocation and the unboxing of
    // the returned int.
    ScriptingInvocationNoArgs rays(GetScriptingManager().GetMethodRegistry().GetMethod(CasesClass(), "TenRays"));
    int hits = 0;
    for (auto _ : state)
        hits = *static_cast<int*>(mono_object_unbox(InvokeScriptingInvocation(rays)));
    state.counters["hits"] = hits;
    state.SetItemsProcessed(int64_t(state.iterations()) * 10);
}

void BM_TenRaycastsNative(benchmark::State& state)
{
    PhysicsManager& manager = *GetPhysicsManager();
    int hits = 0;
    for (auto _ : state)
    {
        // Cleared per pass, so the counter ends as the hits of one set of ten rays, like the C#
        // one.
        hits = 0;
        for (int i = 0; i < 10; ++i)
        {
            RaycastHit hit;
            hits += manager.Raycast(Ray3D{Vector3f(kRayX[i], 50, kRayZ[i]), Vector3f(0, -1, 0)}, 500, hit, ~0u);
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
    state.SetItemsProcessed(int64_t(state.iterations()) * 10);
}
} // namespace

BENCHMARK(BM_TenRaycastsFromCSharp);
BENCHMARK(BM_TenRaycastsNative);

int main(int argc, char** argv)
{
    SetEngineInternalCallRegistration(RegisterAllInternalCalls);
    InstallPlatformPhysicsKit();
    if (!ManagedTestHost::Start(ARDYN_MANAGED_TEST_DATA_FOLDER, {"ArdynEngine.dll", "NeverLoaded.dll", "PhysicsScripts.dll"}))
        return 1;
    if (GetPhysicsManager() == nullptr)
        return 1;
    // Both benchmarks cast into this one scene, so it is built once, before either runs.
    BuildScene();
    const int result = BenchmarkRatios::Run(
        argc, argv, {{"BM_TenRaycastsFromCSharp", "BM_TenRaycastsNative", BenchmarkRatios::kCpuTime}});
    ManagedTestHost::Stop();
    return result;
}
