// 1,000 draws of a small textured quad per iteration, with a blend-state
// change every 10 draws, through each OpenGL ES device on headless Mesa.
// Draws go through the per-frame client-memory buffer and the generated
// fixed-function program. GL calls per draw are counted through the call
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
#include <benchmark/benchmark.h>

#include <cstring>

#include "Platform/GL/GLContextEGL.h"
#include "Runtime/Core/MemoryManager.h"
#include "Platform/GL/HostGfxDevice.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Tests/GfxDevice/GLCallRecorder.h"

namespace
{
struct Vertex
{
    float position[3];
    uint8_t color[4];
    float uv[2];
};

void BM_TexturedQuadDraws(benchmark::State& state)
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
    device.SetTextureParams(texture, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, false, 0);
    CombinerSetup setup;
    setup.stageCount = 1;
    const uint32_t modulate = MakeCombinerCode(1, 1, 0, 3, 0, 1);
    setup.stages[0] = {modulate, modulate};
    TextureBinding binding;
    binding.texID = texture;
    binding.flags = kTexDim2D | 0x100;
    binding.matrix.SetIdentity();
    const float colors[1][4] = {{0, 0, 0, 0}};
    device.ApplyCombinerStages(setup, &binding, colors);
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
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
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
            vbo.GetChunk(mask, 4, 6, kDrawIndexedTriangles, &vertices, &indexData);
            std::memcpy(vertices, quad, sizeof(quad));
            std::memcpy(indexData, indices, sizeof(indices));
            vbo.ReleaseChunk(4, 6);
            vbo.DrawChunk(channels);
        }
    };
    for (auto _ : state)
    {
        drawThousand();
        device.FinishRendering();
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
}
} // namespace

// 2: the OpenGL ES 2.0 device, 3: the OpenGL ES 3.0 device, in the same run.
BENCHMARK(BM_TexturedQuadDraws)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
