// The vertex transform of dynamic batching on runs of 300 vertices of
// position, colour and first uv set (one stream of 24 bytes), as a batch of
// small meshes calls it: the vector-kernel path against the generic path of
// the same function (the multiple-streams flag forces it), same data, same
// run.

#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/BenchmarkRatios.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Graphics/TransformVertices.h"
#include "Runtime/Graphics/VertexData.h"

namespace
{
const uint32_t kRunVertices = 300;
const uint32_t kMask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);

void BM_TransformVertices(benchmark::State& state, bool multipleStreams)
{
    VertexData data;
    data.Resize(kRunVertices, kMask, StreamLayoutSingle, ChannelLayoutFloat);
    for (uint32_t i = 0; i < data.GetDataSize(); ++i)
        data.GetDataPtr()[i] = uint8_t(i * 13 + 1);
    for (uint32_t v = 0; v < kRunVertices; ++v)
        data.GetChannelIterator<Vector3f>(kShaderChannelVertex)[v] = Vector3f(v * 0.1f, 1.0f, -0.5f * v);
    Quaternionf q;
    EulerToQuaternion(Vector3f(0.2f, 1.0f, -0.4f), q);
    Matrix4x4f matrix;
    matrix.SetTR(Vector3f(3.0f, -1.0f, 2.0f), q);
    std::vector<uint8_t> out(kRunVertices * 24);

    for (auto _ : state)
    {
        uint8_t* end = TransformVertices(data.GetChannelIterator<Vector3f>(kShaderChannelVertex),
                                         StrideIterator<Vector3f>(),
                                         data.GetChannelIterator<ColorRGBA32>(kShaderChannelColor),
                                         data.GetChannelIterator<Vector2f>(kShaderChannelTexCoord0),
                                         StrideIterator<Vector2f>(), StrideIterator<Vector4f>(), out.data(), matrix,
                                         kRunVertices, multipleStreams);
        benchmark::DoNotOptimize(end);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRunVertices);
}
} // namespace

BENCHMARK_CAPTURE(BM_TransformVertices, Kernels, false);
BENCHMARK_CAPTURE(BM_TransformVertices, Generic, true);

int main(int argc, char** argv)
{
    return BenchmarkRatios::Run(argc, argv,
                                {{"BM_TransformVertices/Kernels", "BM_TransformVertices/Generic", BenchmarkRatios::kCpuTime}});
}
