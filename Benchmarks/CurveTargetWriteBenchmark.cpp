// Legacy animation's write of sampled values: SetCurveTargetFloat over 200
// bound targets of mixed kinds (120 float fields of cameras and transforms,
// 60 bool fields of renderers, 20 material floats), against storing the same
// values into the same members directly (and Material::SetFloat for the
// materials), same run.

#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/BenchmarkRatios.h"
#include "Runtime/Animation/AnimationCurveBinding.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Player/ModuleInterfaces/IHost.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/Support/StandInHostServices.h"

namespace
{
// Builds one shared scene of bound animation targets and times two ways of writing the same run of
// values into it. GetScene creates the objects on its first call, binds ten curves per object and
// keeps both the bound targets and the raw field and material pointers behind them. One benchmark
// goes through the targets, the other through the pointers, so both touch the same memory. The
// engine has to be started before either runs, which main does before handing over to
// BenchmarkRatios.
const int kObjects = 20;

struct Scene
{
    // Targets stay in binding order, so cameras, transforms, renderers and materials are
    // interleaved object by object, while the three lists below are grouped by kind.
    std::vector<CurveTarget> targets;
    std::vector<float*> floats;
    std::vector<bool*> bools;
    std::vector<Material*> materials;
};

CurveKey Key(const char* path, int classID, const char* attribute)
{
    CurveKey key;
    key.path = path;
    key.classID = classID;
    key.attribute = attribute;
    // Comes last because the hash can draw only on what the key already holds.
    key.ComputeHash();
    return key;
}

// Each of 20 objects: a camera with depth and two clip planes bound, a
// transform with three position floats, a renderer with three bools and a
// material float; 200 targets in all.
Scene& GetScene()
{
    // Built on first use, inside a benchmark, since creating game objects needs the started
    // engine. It is kept for the whole run, so the raw pointers stay usable for both benchmarks.
    static Scene* scene = nullptr;
    if (scene != nullptr)
        return *scene;
    scene = new Scene;
    CurveBindingResolver& resolver = GetCurveBindingResolver();
    const char* floatFields[] = {"m_Depth", "near clip plane", "far clip plane"};
    const char* positionFields[] = {"m_LocalPosition.x", "m_LocalPosition.y", "m_LocalPosition.z"};
    const char* boolFields[] = {"m_UseLightProbes", "m_ReceiveShadows", "m_CastShadows"};
    for (int i = 0; i < kObjects; ++i)
    {
        Ardyn::GameObject* gameObject = CreateGameObject("Animated", "Transform", "Camera", "MeshRenderer", nullptr);
        Transform& root = *gameObject->QueryComponent<Transform>();
        Renderer& renderer = *gameObject->QueryComponent<Renderer>();
        // Slot 0 must hold a material before the material curve is bound and written, and it is
        // read back at the end of the loop.
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(0, MaterialReference(Material::CreateMaterial(nullptr, 0)->GetInstanceID()));
        auto bind = [&](const CurveKey& key)
        {
            // A target is recorded only if it binds, yet it is returned either way for its field
            // pointer. With every key bound, the list grows by 3 + 3 + 3 + 1 = 10 per object, 200
            // in all.
            CurveTarget target;
            if (resolver.BindCurve(key, target, root))
                scene->targets.push_back(target);
            return target;
        };
        for (const char* field : floatFields)
            scene->floats.push_back(static_cast<float*>(bind(Key("", ClassID::Camera, field)).field));
        for (const char* field : positionFields)
            scene->floats.push_back(static_cast<float*>(bind(Key("", ClassID::Transform, field)).field));
        for (const char* field : boolFields)
            scene->bools.push_back(static_cast<bool*>(bind(Key("", ClassID::MeshRenderer, field)).field));
        bind(Key("", ClassID::Material, "_Glossiness"));
        // The first write makes the renderer's own material.
        SetCurveTargetFloat(scene->targets.back(), 0.5f);
        // Read after that first write, so the list holds the renderer's own material and not the
        // one assigned above.
        scene->materials.push_back(
            PPtr<Material>::FromInstanceID(renderer.GetMaterial(0).GetInstanceID()).Resolve());
    }
    return *scene;
}

void BM_SetCurveTargetFloat(benchmark::State& state)
{
    Scene& scene = GetScene();
    float value = 0.0f;
    for (auto _ : state)
    {
        for (const CurveTarget& target : scene.targets)
            SetCurveTargetFloat(target, value);
        // Steps of 0.25 are exact in binary, so the values run 0, 0.25 up to 2.0 and then restart
        // at 0, nine values in a cycle. BM_DirectStores must follow the same cycle.
        value += 0.25f;
        if (value > 2.0f)
            value = 0.0f;
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(scene.targets.size()));
}

void BM_DirectStores(benchmark::State& state)
{
    Scene& scene = GetScene();
    // Made outside the timed loop, so looking up the name is not counted.
    const FastPropertyName glossiness("_Glossiness");
    float value = 0.0f;
    for (auto _ : state)
    {
        for (float* field : scene.floats)
            *field = value;
        // Turns the float into a bool with a small dead zone around zero: 0 stores false, 0.25
        // stores true.
        for (bool* field : scene.bools)
            *field = value > 0.001f || value < -0.001f;
        for (Material* material : scene.materials)
            material->SetFloat(glossiness, value);
        // Makes the compiler treat the stores as observed; otherwise it could drop plain stores
        // that the next iteration overwrites.
        benchmark::ClobberMemory();
        value += 0.25f;
        if (value > 2.0f)
            value = 0.0f;
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(scene.targets.size()));
}
} // namespace

BENCHMARK(BM_SetCurveTargetFloat);
BENCHMARK(BM_DirectStores);

int main(int argc, char** argv)
{
    SetIHost(&TestSupport::GetStandInHostServices());
    Thread::SetMainThreadID();
    InitializeThreadMemory();
    RunInitCallbacks();
    if (!InitializeEngine() || !InitializeEngineGraphics())
        return 1;
    return BenchmarkRatios::Run(argc, argv,
                                {{"BM_SetCurveTargetFloat", "BM_DirectStores", BenchmarkRatios::kCpuTime}});
}
