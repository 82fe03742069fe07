// The per-vertex kernels over a 10,000-vertex mesh: the interleaved transform
// used when renderers are batched into one mesh, and CPU skinning by one, two
// and four bones.
//
// Median of 5 runs (RelWithDebInfo, g++ 12, x86_64 at 2.1 GHz on a shared
// 8-core machine, so expect noise), time per call over 10,000 vertices:
//
// | Benchmark                                  | Time      |
// |--------------------------------------------|-----------|
// | TransformVertices/Position                 |  14.4 us  |
// | TransformVertices/PositionNormalColorUV    |  30.2 us  |
// | TransformVertices/PositionNormalColorUVTangent | 54.9 us |
// | Skin/OneBonePosition                       |  41.5 us  |
// | Skin/OneBonePositionNormal                 |  62.5 us  |
// | Skin/OneBonePositionNormalTangent          |  82.1 us  |
// | Skin/TwoBonesPosition                      |  79.9 us  |
// | Skin/TwoBonesPositionNormal                |  98.7 us  |
// | Skin/TwoBonesPositionNormalTangent         | 130.8 us  |
// | Skin/FourBonesPosition                     | 164.1 us  |
// | Skin/FourBonesPositionNormal               | 171.5 us  |
// | Skin/FourBonesPositionNormalTangent        | 198.4 us  |

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Core/Math/VectorKernels.h"

namespace
{
const int kVertexCount = 10000;
const int kBoneCount = 32;

Matrix4x4f SomeMatrix(std::mt19937& random)
{
    std::uniform_real_distribution<float> angle(-3.0f, 3.0f);
    Quaternionf q;
    EulerToQuaternion(Vector3f(angle(random), angle(random), angle(random)), q);
    Matrix4x4f m;
    m.SetTRS(Vector3f(angle(random), angle(random), angle(random)), q, Vector3f(1.0f, 1.5f, 0.5f));
    return m;
}

std::vector<float> RandomFloats(std::mt19937& random, size_t count)
{
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<float> floats(count);
    for (float& f : floats)
        f = value(random);
    return floats;
}

// Interleaved vertices of 'stride' bytes: position, normal, colour and one
// uv set, tangent, as a batched mesh would hold them.
void BM_TransformVertices(benchmark::State& state, int group, int copyIndex)
{
    std::mt19937 random(1);
    const int copyBytes[] = { 0, 4, 8, 12, 16, 20 };
    const int stride = 12 + 12 + 12 + 16;   // position, normal, colour + uv, tangent
    std::vector<float> source = RandomFloats(random, size_t(kVertexCount) * stride / 4);
    std::vector<uint8_t> destination(size_t(kVertexCount) * (12 + 12 + copyBytes[copyIndex] + 16));
    Matrix4x4f matrix = SomeMatrix(random);
    const uint8_t* begin = reinterpret_cast<const uint8_t*>(source.data());
    VertexTransformKernel kernel = VertexTransformKernelTable[6 * group + copyIndex];
    for (auto _ : state)
    {
        kernel(begin, begin + size_t(kVertexCount) * stride, begin + 24, matrix, destination.data(), stride, begin + 36);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}

std::vector<uint32_t> Influences(std::mt19937& random, int bones)
{
    std::uniform_int_distribution<int> bone(0, kBoneCount - 1);
    std::uniform_real_distribution<float> weight(0.0f, 1.0f);
    std::vector<uint32_t> words;
    for (int v = 0; v < kVertexCount; ++v)
    {
        if (bones > 1)
        {
            for (int b = 0; b < bones; ++b)
            {
                float w = weight(random);
                uint32_t bits;
                std::memcpy(&bits, &w, 4);
                words.push_back(bits);
            }
        }
        for (int b = 0; b < bones; ++b)
            words.push_back(uint32_t(bone(random)));
    }
    return words;
}

void BM_Skin(benchmark::State& state, SkinVerticesKernel kernel, int bones, int vertexFloats)
{
    std::mt19937 random(2);
    std::vector<Matrix4x4f> boneMatrices(kBoneCount);
    for (Matrix4x4f& m : boneMatrices)
        m = SomeMatrix(random);
    std::vector<float> source = RandomFloats(random, size_t(kVertexCount) * vertexFloats);
    std::vector<float> destination(source.size());
    std::vector<uint32_t> influences = Influences(random, bones);
    for (auto _ : state)
    {
        kernel(boneMatrices.data(), source.data(), source.data() + source.size(), influences.data(), destination.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}
}

BENCHMARK_CAPTURE(BM_TransformVertices, Position, 0, 0);
BENCHMARK_CAPTURE(BM_TransformVertices, PositionNormalColorUV, 1, 3);
BENCHMARK_CAPTURE(BM_TransformVertices, PositionNormalColorUVTangent, 2, 3);

BENCHMARK_CAPTURE(BM_Skin, OneBonePosition, SkinVertices1BonePosition, 1, 3);
BENCHMARK_CAPTURE(BM_Skin, OneBonePositionNormal, SkinVertices1BonePositionNormal, 1, 6);
BENCHMARK_CAPTURE(BM_Skin, OneBonePositionNormalTangent, SkinVertices1BonePositionNormalTangent, 1, 10);
BENCHMARK_CAPTURE(BM_Skin, TwoBonesPosition, SkinVertices2BonesPosition, 2, 3);
BENCHMARK_CAPTURE(BM_Skin, TwoBonesPositionNormal, SkinVertices2BonesPositionNormal, 2, 6);
BENCHMARK_CAPTURE(BM_Skin, TwoBonesPositionNormalTangent, SkinVertices2BonesPositionNormalTangent, 2, 10);
BENCHMARK_CAPTURE(BM_Skin, FourBonesPosition, SkinVertices4BonesPosition, 4, 3);
BENCHMARK_CAPTURE(BM_Skin, FourBonesPositionNormal, SkinVertices4BonesPositionNormal, 4, 6);
BENCHMARK_CAPTURE(BM_Skin, FourBonesPositionNormalTangent, SkinVertices4BonesPositionNormalTangent, 4, 10);

BENCHMARK_MAIN();
