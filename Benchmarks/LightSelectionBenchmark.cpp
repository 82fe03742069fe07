// Per-object light selection of one camera over 1,000 visible objects with
// 0 and 8 point lights: the engine's per-object light lists (bounds and
// sphere tests in each object's space) and forward light selection
// (importance sort, main, additive and vertex lights, the SH) against a
// bare sphere-against-bounds loop over the same lights that only collects
// the indices.

#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/BenchmarkRatios.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Objects/ImplementObjectClass.h"

namespace
{
// Fills in visible nodes and culled lights by hand, without running a culling pass, and times two
// ways of listing the lights that reach each node. The renderer class is a stub that gives each
// node something to point at: layer 0, one default material reference and no drawing. Each timed
// pass starts with empty containers, so their growth is part of both measurements. The benchmark
// argument is the number of lights, while the number of objects stays at 1,000.
class StillRenderer : public BaseRenderer
{
public:
    StillRenderer() : BaseRenderer(kRendererMesh) {}
    void Render(int, const ChannelBindings&) override {}
    void RefreshTransform() override {}
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 1; }
    MaterialReference GetMaterial(int) const override { return MaterialReference(); }
};

// Each scene calls this, and scenes are built many times per run, so the flag lets the start-up
// happen only once.
void StartEngineMemory()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    Thread::SetMainThreadID();
    InitializeThreadMemory();
    RunInitCallbacks();
}

// Nodes point into the renderers vector and the culled set points at the lights, so renderers must
// not grow after construction and the set must not be used once the lights are deleted.
struct TestScene
{
    std::vector<StillRenderer> renderers;
    std::vector<VisibleNode> nodes;
    std::vector<Light*> lights;
    CulledLightSet set;

    TestScene(int objectCount, int lightCount) : renderers(size_t(objectCount)), nodes(size_t(objectCount))
    {
        StartEngineMemory();
        // A fixed pseudo-random scatter of unit boxes in a 60-unit cube.
        uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return float(seed >> 8) / float(1u << 24);
        };
        for (int i = 0; i < objectCount; ++i)
        {
            VisibleNode& node = nodes[size_t(i)];
            // Each axis maps [0, 1) to [-30, 30), so a draw of 0.75 gives 15.
            const Vector3f center(next() * 60 - 30, next() * 60 - 30, next() * 60 - 30);
            node.worldMatrix.SetTranslate(center);
            node.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
            // The node is only translated, so the world box keeps the local extent and the inverse
            // scale is 1. A rotation or scale here would require changing both.
            node.worldAABB = AABB(center, node.localAABB.m_Extent);
            node.invScale = 1.0f;
            node.renderer = &renderers[size_t(i)];
        }
        // Point lights without game objects sit at the origin; their ranges
        // differ, so each object is reached by some of them.
        set.lights.reserve(size_t(lightCount));
        for (int i = 0; i < lightCount; ++i)
        {
            Light* light = static_cast<Light*>(ProduceObject<Light>(kMemBaseObject, kCreateObjectDefault));
            light->Reset();
            light->SetType(kLightKindPoint);
            // Eight lights get ranges from 10 to 45. A box centred at (30, 0, 0) has its near face
            // at 29.5, so the four lights with ranges 30, 35, 40 and 45 reach it.
            light->SetRange(10.0f + 5.0f * float(i));
            light->SetIntensity(0.5f + 0.1f * float(i));
            lights.push_back(light);
            CulledLight culled;
            culled.light = light;
            culled.type = kLightKindPoint;
            // All bits set, so no layer is masked out.
            culled.cullingMask = -1;
            culled.onScreen = true;
            const float r = light->GetRange();
            // The cube around the light's sphere, centred at the origin where the light sits; it
            // has to follow the range.
            culled.bounds = AABB(Vector3f(0, 0, 0), Vector3f(r, r, r));
            set.lights.push_back(culled);
        }
        // Equals the light count because each light added above is a point light marked as on
        // screen.
        set.onScreenPointCount = lightCount;
    }
    ~TestScene()
    {
        for (Light* light : lights)
            DeleteObject(light);
    }
};

void BM_SelectLights(benchmark::State& state)
{
    TestScene scene(1000, int(state.range(0)));
    ForwardLightRequest request;
    request.pixelLightCount = 2;
    request.ambient = ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f);
    for (auto _ : state)
    {
        // Created anew in each pass; kept outside, the indices would pile up from one pass to the
        // next.
        CullOutput::Array<int> indices;
        ForwardLightStream stream;
        stream.sets.reserve(scene.nodes.size());
        for (const VisibleNode& node : scene.nodes)
        {
            // An offset is kept instead of a pointer because appending may move the array. If the
            // first node adds 3 indices, the second one starts at 3 and passes data() + 3 with
            // only its own count. Without lights the count is 0, and the selection still runs for
            // each node.
            const size_t first = indices.size();
            BuildObjectLightIndices(scene.set, node, kRendererMesh, 1u, false, false, indices);
            request.node = &node;
            SelectForwardLights(indices.data() + first, int(indices.size() - first), &scene.set, request, stream);
        }
        benchmark::DoNotOptimize(stream.sets.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(scene.nodes.size()));
}

void BM_BareSphereTest(benchmark::State& state)
{
    TestScene scene(1000, int(state.range(0)));
    for (auto _ : state)
    {
        std::vector<int> indices;
        std::vector<int> offsets;
        offsets.reserve(scene.nodes.size());
        for (const VisibleNode& node : scene.nodes)
        {
            // Noted before the node's hits are appended, so a node's list ends where the next one
            // starts, and the last ends at indices.size(). Three hits on the first node give
            // offsets 0 and 3.
            offsets.push_back(int(indices.size()));
            for (size_t l = 0; l < scene.set.lights.size(); ++l)
            {
                const Light& light = *scene.set.lights[l].light;
                if (IntersectAABBSphere(node.worldAABB, light.GetWorldPosition(), light.GetRange()))
                    indices.push_back(int(l));
            }
        }
        benchmark::DoNotOptimize(indices.data());
        benchmark::DoNotOptimize(offsets.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(scene.nodes.size()));
}
} // namespace

BENCHMARK(BM_SelectLights)->Arg(0)->Arg(8);
BENCHMARK(BM_BareSphereTest)->Arg(0)->Arg(8);

int main(int argc, char** argv)
{
    // No engine start is needed here, since the scene's constructor takes care of it.
    return BenchmarkRatios::Run(argc, argv, {{"BM_SelectLights", "BM_BareSphereTest", BenchmarkRatios::kCpuTime}});
}
