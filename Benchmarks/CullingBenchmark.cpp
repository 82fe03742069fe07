// Frustum culling of one camera over a scene of 1,000 and 10,000 renderers
// scattered around it: the engine's renderer-group culling (frustum planes,
// then layer mask and layer distance per visible node, then the visible-node
// records) against a bare IntersectAABBPlanes loop over the same boxes that
// only collects the indices.

#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/BenchmarkRatios.h"
#include "Runtime/Camera/CullResults.h"

namespace
{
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

struct TestScene
{
    std::vector<StillRenderer> renderers;
    std::vector<SceneNode> nodes;
    std::vector<AABB> bounds;
    CullInput input;

    explicit TestScene(int count) : renderers(size_t(count)), nodes(size_t(count)), bounds(size_t(count))
    {
        // A fixed pseudo-random scatter in a 400-unit cube around the
        // camera, boxes of 0.5 to 2.5 units.
        uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return float(seed >> 8) / float(1u << 24);
        };
        for (int i = 0; i < count; ++i)
        {
            nodes[size_t(i)].renderer = &renderers[size_t(i)];
            nodes[size_t(i)].layer = i % 4;
            const Vector3f center(next() * 400 - 200, next() * 400 - 200, next() * 400 - 200);
            const float size = 0.5f + next() * 2.0f;
            bounds[size_t(i)] = AABB(center, Vector3f(size, size, size));
        }
        // The camera at the origin looking along -z.
        input.worldToClip.SetPerspective(60.0f, 16.0f / 9.0f, 0.3f, 1000.0f);
        input.planeCount = kPlaneFrustumCount;
        MatrixToFrustumPlanes(input.worldToClip, input.planes);
        input.cullingMask = 0xFFFFFFFFu;
        input.layerCullMode = kLayerCullSpherical;
        for (float& distance : input.layerFarDistances)
            distance = 0.0f;
    }
};

void BM_Cull(benchmark::State& state)
{
    TestScene scene(int(state.range(0)));
    for (auto _ : state)
    {
        CullOutput results;
        results.input = scene.input;
        results.groups[kCullGroupDynamic].nodes = scene.nodes.data();
        results.groups[kCullGroupDynamic].bounds = scene.bounds.data();
        results.groups[kCullGroupDynamic].count = int(scene.nodes.size());
        CullRendererGroups(results);
        benchmark::DoNotOptimize(results.nodes.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_BarePlaneTest(benchmark::State& state)
{
    TestScene scene(int(state.range(0)));
    for (auto _ : state)
    {
        std::vector<int> visible;
        visible.reserve(scene.bounds.size());
        for (size_t i = 0; i < scene.bounds.size(); ++i)
        {
            if (IntersectAABBPlanes(scene.bounds[i], scene.input.planes, scene.input.planeCount))
                visible.push_back(int(i));
        }
        benchmark::DoNotOptimize(visible.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
} // namespace

BENCHMARK(BM_Cull)->Arg(1000)->Arg(10000);
BENCHMARK(BM_BarePlaneTest)->Arg(1000)->Arg(10000);

int main(int argc, char** argv)
{
    return BenchmarkRatios::Run(argc, argv, {{"BM_Cull", "BM_BarePlaneTest", BenchmarkRatios::kCpuTime}});
}
