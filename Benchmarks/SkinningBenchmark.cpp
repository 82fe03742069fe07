// CPU skinning of a 2,000-vertex mesh by 4 bones with normals and tangents
// (the 40-byte skin stream), through the skinning routines, against a plain
// per-vertex loop written here (blend the four matrices, transform position,
// normal and tangent), same data, same run.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Benchmarks/BenchmarkRatios.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/SkinMesh.h"

namespace
{
// Each benchmark makes its own Fixture from fixed formulas, so both skin identical vertices with
// identical bones and weights. BM_Skinning describes those buffers to SkinMesh in a SkinJob, while
// BM_PlainLoop walks the same layout by hand. Source and destination are separate buffers, so
// every pass starts from unchanged input.
const int kVertices = 2000;
const int kBones = 32;
const int kStride = 40;

struct Fixture
{
    std::vector<float> source = std::vector<float>(size_t(kVertices) * kStride / 4);
    std::vector<float> destination = std::vector<float>(size_t(kVertices) * kStride / 4);
    std::vector<BoneInfluence> influences = std::vector<BoneInfluence>(kVertices);
    std::vector<Matrix4x4f> bones = std::vector<Matrix4x4f>(kBones);

    Fixture()
    {
        for (size_t i = 0; i < source.size(); ++i)
            source[i] = std::sin(float(i) * 0.11f);
        // Vertex 33 gets bones 1, 7, 6 and 4. A bone may occur twice, as for vertex 0 with bones
        // 0, 0, 5 and 1; its weights then simply add up to 0.7.
        for (int v = 0; v < kVertices; ++v)
            influences[v] =
                BoneInfluence{{0.4f, 0.3f, 0.2f, 0.1f},
                              {v % kBones, (v * 7) % kBones, (v + 5) % kBones, (v * 3 + 1) % kBones}};
        for (int b = 0; b < kBones; ++b)
        {
            Quaternionf q;
            EulerToQuaternion(Vector3f(0.1f * b, 0.05f * b, -0.2f), q);
            bones[b].SetTRS(Vector3f(float(b), 1.0f, -0.5f * b), q, Vector3f(1, 1, 1));
        }
    }
};

void BM_Skinning(benchmark::State& state)
{
    Fixture f;
    SkinJob job;
    job.bonesPerVertex = 4;
    job.boneInfluences = f.influences.data();
    job.boneCount = kBones;
    job.sourceVertices = f.source.data();
    job.destinationVertices = f.destination.data();
    job.sourceStride = job.destinationStride = kStride;
    // Offsets are in bytes: the normal starts at float 3 and the tangent at float 6 of the 10
    // floats in a vertex. The plain loop has these positions written into its indices, so a change
    // of layout must be made in both.
    job.normalOffset = 12;
    job.tangentOffset = 24;
    job.hasNormals = job.hasTangents = true;
    job.vertexCount = kVertices;
    job.boneMatrices = f.bones.data();
    for (auto _ : state)
    {
        SkinMesh(job);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kVertices);
}

void BM_PlainLoop(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state)
    {
        for (int v = 0; v < kVertices; ++v)
        {
            const BoneInfluence& in = f.influences[v];
            Matrix4x4f m;
            for (int i = 0; i < 16; ++i)
            {
                // Blending the elements directly works because the weights add up to 1: the bottom
                // row of the bone matrices, 0 0 0 1, comes out unchanged and the result is still
                // affine.
                float sum = 0.0f;
                for (int b = 0; b < 4; ++b)
                    sum += in.weight[b] * f.bones[in.boneIndex[b]].GetPtr()[i];
                m.GetPtr()[i] = sum;
            }
            const float* s = f.source.data() + size_t(v) * 10;
            float* d = f.destination.data() + size_t(v) * 10;
            const Vector3f p = m.MultiplyPoint3(Vector3f(s[0], s[1], s[2]));
            const Vector3f n = m.MultiplyVector3(Vector3f(s[3], s[4], s[5]));
            const Vector3f t = m.MultiplyVector3(Vector3f(s[6], s[7], s[8]));
            d[0] = p.x, d[1] = p.y, d[2] = p.z;
            d[3] = n.x, d[4] = n.y, d[5] = n.z;
            // The tangent's fourth float is no part of its direction, so it is copied
            // untransformed.
            d[6] = t.x, d[7] = t.y, d[8] = t.z, d[9] = s[9];
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kVertices);
}
} // namespace

BENCHMARK(BM_Skinning);
BENCHMARK(BM_PlainLoop);

int main(int argc, char** argv)
{
    return BenchmarkRatios::Run(argc, argv, {{"BM_Skinning", "BM_PlainLoop", BenchmarkRatios::kCpuTime}});
}
