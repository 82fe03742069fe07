// Building the batches of one canvas: 500 UI renderer entries of one quad
// each, of 4 materials and 2 textures, laid out on a grid where every
// fourth quad overlaps its neighbour; against a plain stable sort of the
// same entries by material and texture (no overlap test, no mesh).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Benchmarks/BenchmarkRatios.h"
#include "Benchmarks/EngineBenchmarkSetup.h"
#include "Platform/OcclusionKit/OcclusionKit.h"
#include "Runtime/Camera/OcclusionKitInterface.h"
#include "Runtime/UI/Canvas.h"

namespace CanvasBatchBenchmark
{
namespace
{
const int kEntries = 500;

// The entries hold raw pointers into vertices, so the two vectors must live and stay put together.
// The one instance is the static in Shared(), which is handed out by reference and not copied.
struct Scene
{
    std::vector<UIVertex> vertices;
    std::vector<CanvasEntry> entries;

    Scene()
    {
        SetOcclusionKit(&OcclusionKit::GetStandInKit());
        EngineBenchmarkSetup::StartEngine();
        // Sized in full before the loop takes the address of each quad; growing the vector later
        // would leave entry.vertices dangling.
        vertices.resize(size_t(kEntries) * 4);
        for (int i = 0; i < kEntries; ++i)
        {
            // 25 columns of 20 x 20 cells; every fourth quad reaches into
            // the next cell.
            const float x = float((i % 25) * 22), y = float((i / 25) * 22);
            // The pitch is 22, so a 20 quad leaves a gap of 2, while a 30 quad overlaps by 8.
            // Entry 3 spans x 66 to 96 and entry 4 starts at 88. The larger size also reaches down
            // into the next row.
            const float size = (i % 4 == 3) ? 30.0f : 20.0f;
            const ColorRGBA32 white(255, 255, 255, 255);
            UIVertex* quad = &vertices[size_t(i) * 4];
            quad[0] = {Vector3f(x, y, 0), white, Vector2f(0, 0)};
            quad[1] = {Vector3f(x, y + size, 0), white, Vector2f(0, 1)};
            quad[2] = {Vector3f(x + size, y + size, 0), white, Vector2f(1, 1)};
            quad[3] = {Vector3f(x + size, y, 0), white, Vector2f(1, 0)};
            CanvasEntry entry = {};
            // Runs 100, 103, 102, 101 and repeats, so consecutive entries differ in material. The
            // texture changes after every third entry, and the pair repeats every 12 entries.
            entry.material = 100 + (i * 7) % 4;
            entry.texture = (i / 3) % 2;
            entry.matrix.SetIdentity();
            // Indices 0 and 1 take the lower corner, 3 and 4 the upper one; 2 and 5 keep what the
            // initialiser gave them, as the quads are flat.
            entry.localBounds[0] = x;
            entry.localBounds[1] = y;
            entry.localBounds[3] = x + size;
            entry.localBounds[4] = y + size;
            entry.canvasRect = Rectf(x, y, size, size);
            entry.color = white;
            entry.vertices = quad;
            entry.vertexCount = 4;
            entries.push_back(entry);
        }
    }
};

Scene& Shared()
{
    // Built on the first call, before that benchmark's timed loop, so the engine starts once and
    // both benchmarks read the same entries.
    static Scene scene;
    return scene;
}

void BM_CanvasBatchBuild(benchmark::State& state)
{
    Scene& scene = Shared();
    CanvasBatches batches;
    for (auto _ : state)
    {
        BuildCanvasBatches(scene.entries.data(), int(scene.entries.size()), 1.0f, false, false, batches);
        benchmark::DoNotOptimize(batches.materials.size());
    }
    ClearCanvasBatches(batches);
}

void BM_PlainStableSort(benchmark::State& state)
{
    Scene& scene = Shared();
    std::vector<CanvasEntry> sorted;
    for (auto _ : state)
    {
        // The copy is part of the measured time. Without it, each iteration after the first would
        // sort entries already in order.
        sorted = scene.entries;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const CanvasEntry& a, const CanvasEntry& b) {
                             // Texture decides only between equal materials; entries equal in both
                             // keep their canvas order, as the sort is stable.
                             return a.material != b.material ? a.material < b.material
                                                             : a.texture < b.texture;
                         });
        benchmark::DoNotOptimize(sorted.data());
    }
}
} // namespace
} // namespace CanvasBatchBenchmark

BENCHMARK(CanvasBatchBenchmark::BM_CanvasBatchBuild);
BENCHMARK(CanvasBatchBenchmark::BM_PlainStableSort);

int main(int argc, char** argv)
{
    return BenchmarkRatios::Run(argc, argv,
                                {{"CanvasBatchBenchmark::BM_CanvasBatchBuild",
                                  "CanvasBatchBenchmark::BM_PlainStableSort", BenchmarkRatios::kCpuTime}});
}
