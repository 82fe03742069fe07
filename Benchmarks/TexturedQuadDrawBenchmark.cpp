// 1,000 draws of a small textured quad per iteration, with a blend-state
// change every 10 draws, through each OpenGL ES device on headless Mesa;
// and the same with 16 quads a draw. Draws go through the device's
// per-frame dynamic buffer and the generated fixed-function program; an
// iteration ends the frame. GL calls per draw are counted through the call
// recorder in one untimed pass after the timed ones.
//
// One run (llvmpipe, 2 shared cores, RelWithDebInfo):
// | Benchmark                  | Time    | CPU     | draws per second |
// |----------------------------|---------|---------|------------------|
// | BM_TexturedQuadDraws/2     | 10.0 ms | 7.50 ms | 133k             |
// | BM_TexturedQuadDraws/3     | 9.87 ms | 8.07 ms | 124k             |
//
// A later run on a machine busy with other builds (8 cores shared by many
// compilers), after render targets became lazy on the ES 2.0 device:
// | Benchmark                  | Time    | CPU     | draws per second | GL calls per draw |
// |----------------------------|---------|---------|------------------|-------------------|
// | BM_TexturedQuadDraws/2     | 59.5 ms | 31.9 ms | 31k              | 7.1               |
// | BM_TexturedQuadDraws/3     | 74.9 ms | 36.6 ms | 27k              | 7.1               |
//
// 2026-12-17, medians of 3, load average about 5 on the 8 shared cores,
// after the ES 3.0 device got its pooled dynamic buffer. One-quad chunks
// (96 bytes) stay in client memory on both devices; 16-quad chunks (1,536
// bytes) are written through a mapped pooled buffer on the ES 3.0 device
// and copied from client memory by the driver on the ES 2.0 device:
// | Benchmark                     | Time    | CPU     | draws per second | GL calls per draw |
// |-------------------------------|---------|---------|------------------|-------------------|
// | BM_TexturedQuadDraws/2        | 22.2 ms | 20.8 ms | 48k              | 7.1               |
// | BM_TexturedQuadDraws/3        | 17.5 ms | 16.6 ms | 60k              | 7.1               |
// | BM_TexturedQuadBatchDraws/2   | 57.0 ms | 48.2 ms | 21k              | 7.1               |
// | BM_TexturedQuadBatchDraws/3   | 17.6 ms | 10.7 ms | 94k              | 17.1              |
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Platform/GL/GLContextEGL.h"
#include "Runtime/Core/MemoryManager.h"
#include "Platform/GL/HostGfxDevice.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Tests/GfxDevice/DrawState.h"
#include "Tests/GfxDevice/GLCallRecorder.h"

namespace
{
struct Vertex
{
    float position[3];
    uint8_t color[4];
    float uv[2];
};

// Each draw writes quadsPerDraw quads into one chunk of the device's
// dynamic buffer and draws it.
void RunTexturedQuadDraws(benchmark::State& state, int quadsPerDraw)
{
    GLContextEGL context;
    if (!context.CreateHeadless(int(state.range(0)), 64, 64))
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
    auto& device = static_cast<GfxDeviceGLES&>(GetGfxDevice());
    const uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const TextureID texture = GfxDevice::CreateTextureID();
    device.UploadTexture2D(texture, kTexDim2D, texels, 16, 2, 2, 4, 1, 0, 0, 0, 0);
    UseModulatedTexture(device, texture);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetProjectionMatrix(identity);
    device.SetViewMatrix(identity);

    GfxBlendState opaque, blended;
    blended.srcBlend = blended.srcBlendAlpha = kBlendSrcAlpha;
    blended.dstBlend = blended.dstBlendAlpha = kBlendOneMinusSrcAlpha;
    DeviceBlendState* blends[2] = {device.CreateBlendState(opaque), device.CreateBlendState(blended)};
    ChannelBindings channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    channels.Bind(kShaderChannelColor, kVertexCompColor);
    channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
    const Vertex quad[4] = {{{-0.1f, -0.1f, 0}, {255, 255, 255, 255}, {0, 0}},
                            {{0.1f, -0.1f, 0}, {255, 255, 255, 255}, {1, 0}},
                            {{0.1f, 0.1f, 0}, {255, 255, 255, 255}, {1, 1}},
                            {{-0.1f, 0.1f, 0}, {255, 255, 255, 255}, {0, 1}}};
    std::vector<Vertex> vertexData;
    std::vector<uint16_t> indices;
    for (int q = 0; q < quadsPerDraw; ++q)
    {
        vertexData.insert(vertexData.end(), quad, quad + 4);
        const uint16_t v = uint16_t(q * 4);
        indices.insert(indices.end(), {v, uint16_t(v + 1), uint16_t(v + 2), v, uint16_t(v + 2), uint16_t(v + 3)});
    }
    const uint32_t vertexCount = uint32_t(vertexData.size()), indexCount = uint32_t(indices.size());
    const uint32_t mask =
        (1 << kShaderChannelVertex) | (1 << kShaderChannelColor) | (1 << kShaderChannelTexCoord0);
    DynamicVBO& vbo = device.GetDynamicVBO();
    auto drawThousand = [&]
    {
        for (int draw = 0; draw < 1000; ++draw)
        {
            device.SetBlendState(blends[(draw / 10) & 1], 0.0f);
            void* vertices = nullptr;
            void* indexData = nullptr;
            vbo.GetChunk(mask, vertexCount, indexCount, kDrawIndexedTriangles, &vertices, &indexData);
            std::memcpy(vertices, vertexData.data(), vertexData.size() * sizeof(Vertex));
            std::memcpy(indexData, indices.data(), indices.size() * sizeof(uint16_t));
            vbo.ReleaseChunk(vertexCount, indexCount);
            vbo.DrawChunk(channels);
        }
    };
    for (auto _ : state)
    {
        drawThousand();
        device.FinishRendering();
        // One iteration is one frame: pooled buffers drawn two frames ago
        // come back for reuse.
        device.EndFrame();
        device.ResetFrameStats();
    }
    state.counters["draws_per_second"] =
        benchmark::Counter(double(state.iterations()) * 1000.0, benchmark::Counter::kIsRate);
    // One more pass, untimed, through the call recorder: the GL calls the
    // device makes for each draw once its caches are warm.
    {
        GLCallRecorder recorder;
        drawThousand();
        state.counters["gl_calls_per_draw"] = double(recorder.Calls().size()) / 1000.0;
    }
    SetGfxDevice(nullptr);
    ARDYN_DELETE(&device, kMemGfxDevice);
    // The next run has a context of its own: the pooled names die with this one.
    GetDataBufferPoolGLES30().ForgetAll();
}

void BM_TexturedQuadDraws(benchmark::State& state)
{
    RunTexturedQuadDraws(state, 1);
}

// 16 quads a draw are 1,536 bytes of vertices: on the ES 3.0 device they go
// through a mapped pooled buffer, on the ES 2.0 device client memory.
void BM_TexturedQuadBatchDraws(benchmark::State& state)
{
    RunTexturedQuadDraws(state, 16);
}
} // namespace

// 2: the OpenGL ES 2.0 device, 3: the OpenGL ES 3.0 device, in the same run.
BENCHMARK(BM_TexturedQuadDraws)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TexturedQuadBatchDraws)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
