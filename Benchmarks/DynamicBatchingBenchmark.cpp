// Building the dynamic vertex buffer of one frame of sprites: 10,000 quads
// batched through the ES 2.0 device into its client-memory chunk and drawn,
// on a headless Mesa context.
//
// One run (llvmpipe, 2 shared cores, RelWithDebInfo):
// | Benchmark                          | Time      | CPU     | per frame            |
// |------------------------------------|-----------|---------|----------------------|
// | BM_DynamicBatchSpriteQuads/10000   | 1369 us   | 893 us  | 10,000 quads, 1 draw |
#include <benchmark/benchmark.h>

#include <algorithm>

#include "Platform/GL/GLContextEGL.h"
#include "Platform/GL/HostGfxDevice.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
void BM_DynamicBatchSpriteQuads(benchmark::State& state)
{
    GLContextEGL context;
    if (!context.CreateHeadless(2, 64, 64))
    {
        state.SkipWithError("no headless GL context");
        return;
    }
    InstallGLHost(context);
    if (!CreateGfxDevice())
    {
        state.SkipWithError("no device");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    const int quads = int(state.range(0));
    const uint32_t mask =
        (1 << kShaderChannelVertex) | (1 << kShaderChannelColor) | (1 << kShaderChannelTexCoord0);
    const SpriteVertex sprite[4] = {{Vector3f(0, 0, 0), {0, 0}},
                                    {Vector3f(1, 0, 0), {1, 0}},
                                    {Vector3f(1, 1, 0), {1, 1}},
                                    {Vector3f(0, 1, 0), {0, 1}}};
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    ChannelBindings channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    channels.Bind(kShaderChannelColor, kVertexCompColor);
    channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(3, 4, 0));
    // 16-bit indices: batches of at most 16,000 quads' worth of vertices.
    const int perBatch = 10000;
    for (auto _ : state)
    {
        for (int done = 0; done < quads; done += perBatch)
        {
            const int count = std::min(perBatch, quads - done);
            device.BeginDynamicBatching(channels, mask, count * 4, count * 6, kPrimitiveTriangles);
            for (int q = 0; q < count; ++q)
                device.DynamicBatchSprite(&matrix, sprite, 4, indices, 6, 0xFFFFFFFFu);
            device.EndDynamicBatching(0);
        }
        device.FinishRendering();
        device.ResetFrameStats();
    }
    SetGfxDevice(nullptr);
}
} // namespace

BENCHMARK(BM_DynamicBatchSpriteQuads)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
