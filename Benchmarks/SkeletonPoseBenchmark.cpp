// Pose work of animation evaluation: SkeletonLocalToGlobal of a 60-node
// skeleton (a spine with four limbs of branches) against the same hierarchy
// as Matrix4x4f TRS products, and HumanPoseBlend of four poses against a
// plain loop over the same floats, same run.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Benchmarks/BenchmarkRatios.h"
#include "Runtime/Animator/movanta/Human.h"
#include "Runtime/Animator/movanta/Skeleton.h"
#include "Runtime/Animator/movanta/xform.h"
#include "Runtime/Core/Math/Matrix4x4.h"

using namespace movanta;

namespace
{
// Two pairs of benchmarks each set an engine routine against a loop written here. SkeletonFixture
// gives both sides of the first pair their hierarchy and local transforms; MakePose gives both
// sides of the second their root and goal transforms. Inputs are built before the timed loop,
// which then overwrites the same output on every pass. main names the pairs whose CPU times are
// compared.
const int kNodes = 60;

// Node i's parent: a chain of 12 from the root, then four limbs of 12 that
// hang from nodes 3, 5, 7 and 9.
int ParentOf(int node)
{
    if (node == 0)
        return -1;
    if (node < 12)
        return node - 1;
    // Node 24 has limb 1 and first 24, so its parent is 3 + 2 * 1 = 5, while node 30 of the same
    // limb gets 29. A parent's index is always below its child's, and the matrix loop depends on
    // that.
    const int limb = (node - 12) / 12;
    const int first = 12 + limb * 12;
    return node == first ? 3 + 2 * limb : node - 1;
}

struct SkeletonFixture
{
    memory::ChainedAllocator allocator;
    skeleton::Skeleton* skeleton;
    skeleton::SkeletonPose* local;
    skeleton::SkeletonPose* global;

    SkeletonFixture()
    {
        skeleton = memory::NewBlob<skeleton::Skeleton>(allocator);
        skeleton->m_Count = kNodes;
        skeleton->m_Node.Set(memory::NewBlobArray<skeleton::Node>(allocator, kNodes));
        skeleton->m_ID.Set(memory::NewBlobArray<uint32_t>(allocator, kNodes));
        for (int i = 0; i < kNodes; ++i)
        {
            skeleton->m_Node[i].m_ParentId = ParentOf(i);
            skeleton->m_ID[i] = uint32_t(i);
        }
        local = skeleton::MakeSkeletonPose(*skeleton, allocator);
        global = skeleton::MakeSkeletonPose(*skeleton, allocator);
        for (int i = 0; i < kNodes; ++i)
        {
            const float a = 0.05f * float(i);
            local->m_X[i].t = float4(0.1f, 0.2f + a, 0, 0);
            // The sine and cosine of one angle make a unit quaternion that turns by 2a about y:
            // node 10 has a = 0.5 and turns by 1 radian.
            local->m_X[i].q = float4(0, std::sin(a), 0, std::cos(a));
            local->m_X[i].s = float4(1, 1, 1, 1);
        }
    }
};

void BM_SkeletonLocalToGlobal(benchmark::State& state)
{
    SkeletonFixture fixture;
    for (auto _ : state)
    {
        skeleton::SkeletonLocalToGlobal(*fixture.skeleton, *fixture.local, *fixture.global);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kNodes);
}

void BM_MatrixHierarchyProducts(benchmark::State& state)
{
    SkeletonFixture fixture;
    // Transforms are turned into matrices and parents looked up here, so the timed loop holds only
    // the copy of the root and the products.
    std::vector<Matrix4x4f> local(kNodes);
    std::vector<Matrix4x4f> global(kNodes);
    std::vector<int> parents(kNodes);
    for (int i = 0; i < kNodes; ++i)
    {
        const xform& x = fixture.local->m_X[i];
        local[i].SetTRS(Vector3f(x.t.x, x.t.y, x.t.z), Quaternionf(x.q.x, x.q.y, x.q.z, x.q.w),
                        Vector3f(x.s.x, x.s.y, x.s.z));
        parents[i] = ParentOf(i);
    }
    for (auto _ : state)
    {
        // The root's parent is -1, which is no index, so its matrix is copied and the loop starts
        // at 1. Rising order means a parent is finished before its children: node 24 reads
        // global[5], written earlier in the same pass.
        global[0] = local[0];
        for (int i = 1; i < kNodes; ++i)
            MultiplyMatrices3x4(global[parents[i]], local[i], global[i]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kNodes);
}

const int kPoses = 4;
// The weights add up to 1, so the weighted sums of translations and muscles need no division
// afterwards.
const float kPoseWeights[kPoses] = {0.4f, 0.3f, 0.2f, 0.1f};

human::HumanPose MakePose(int k)
{
    human::HumanPose pose;
    const float a = 0.3f * float(k);
    pose.m_RootX.t = float4(a, 1, -a, 0);
    pose.m_RootX.q = float4(0, std::sin(a), 0, std::cos(a));
    for (int g = 0; g < human::kLastGoal; ++g)
    {
        pose.m_GoalArray[g].m_X.t = float4(a + g, 0.5f, 0, 0);
        pose.m_GoalArray[g].m_X.q = float4(std::sin(a + g), 0, 0, std::cos(a + g));
    }
    for (int i = 0; i < human::kLastDoF; ++i)
        pose.m_DoFArray[i] = 0.01f * float(i + k);
    for (int i = 0; i < human::kHandDoFCount; ++i)
    {
        pose.m_LeftHandPose.m_DoFArray[i] = 0.02f * float(i + k);
        pose.m_RightHandPose.m_DoFArray[i] = -0.02f * float(i + k);
    }
    return pose;
}

void BM_HumanPoseBlend(benchmark::State& state)
{
    human::HumanPose poses[kPoses] = {MakePose(0), MakePose(1), MakePose(2), MakePose(3)};
    const human::HumanPose* inputs[kPoses] = {&poses[0], &poses[1], &poses[2], &poses[3]};
    human::HumanPose out;
    for (auto _ : state)
    {
        human::HumanPoseBlend(out, inputs, kPoseWeights, kPoses);
        benchmark::ClobberMemory();
    }
}

// The same blend over flat arrays: 5 transforms (root and goals) of
// translation, rotation and scale, then 92 muscles.
void BM_PlainPoseBlendLoop(benchmark::State& state)
{
    const int kTransforms = 1 + human::kLastGoal;
    const int kMuscles = human::kLastDoF + 2 * human::kHandDoFCount;
    // Floats are ordered by pose, then transform, then lane: pose 2, transform 3, lane 1 is at (2
    // * 5 + 3) * 4 + 1 = 53. The scales are filled with 1 here and not taken from the poses.
    std::vector<float> t(kPoses * kTransforms * 4), q(kPoses * kTransforms * 4), s(kPoses * kTransforms * 4, 1.0f),
        muscles(kPoses * kMuscles);
    for (int k = 0; k < kPoses; ++k)
    {
        const human::HumanPose pose = MakePose(k);
        for (int x = 0; x < kTransforms; ++x)
        {
            const xform& source = x == 0 ? pose.m_RootX : pose.m_GoalArray[x - 1].m_X;
            const float* tt = &source.t.x;
            const float* qq = &source.q.x;
            for (int lane = 0; lane < 4; ++lane)
            {
                t[(k * kTransforms + x) * 4 + lane] = tt[lane];
                q[(k * kTransforms + x) * 4 + lane] = qq[lane];
            }
        }
        for (int i = 0; i < kMuscles; ++i)
            muscles[k * kMuscles + i] = 0.01f * float(i + k);
    }
    std::vector<float> outT(kTransforms * 4), outQ(kTransforms * 4), outS(kTransforms * 4), outMuscles(kMuscles);
    for (auto _ : state)
    {
        for (int x = 0; x < kTransforms; ++x)
        {
            // Translation and rotation are built as sums and start at 0; scale is built as a
            // product and has to start at 1.
            float ot[4] = {0, 0, 0, 0}, oq[4] = {0, 0, 0, 0}, os[4] = {1, 1, 1, 1};
            for (int k = 0; k < kPoses; ++k)
            {
                const float w = kPoseWeights[k];
                const float* tt = &t[(k * kTransforms + x) * 4];
                const float* qq = &q[(k * kTransforms + x) * 4];
                const float* ss = &s[(k * kTransforms + x) * 4];
                const float d = oq[0] * qq[0] + oq[1] * qq[1] + oq[2] * qq[2] + oq[3] * qq[3];
                // A quaternion and its negative are the same rotation, so an input facing away
                // from the sum is added negated. With a sum of (0, 0, 0, 0.4), an input of (0, 0,
                // 0, -1) and weight 0.3, d is -0.4 and w grows to 0.7 instead of shrinking to 0.1.
                const float sign = d < 0 ? -w : w;
                for (int lane = 0; lane < 4; ++lane)
                {
                    ot[lane] += w * tt[lane];
                    oq[lane] += sign * qq[lane];
                    // A weighted geometric mean: a scale of 2 in all four poses gives 2 to the
                    // power 0.4 + 0.3 + 0.2 + 0.1, which is 2. The power is taken of the absolute
                    // value, since a negative base with a fractional exponent gives NaN, and the
                    // sign is put back after.
                    os[lane] *= std::copysign(std::pow(std::fabs(ss[lane]), w), ss[lane]);
                }
            }
            // The sum is not zero here: the first pose gives it length 0.4, and the sign choice
            // keeps later poses from shortening it.
            const float inverse = 1.0f / std::sqrt(oq[0] * oq[0] + oq[1] * oq[1] + oq[2] * oq[2] + oq[3] * oq[3]);
            for (int lane = 0; lane < 4; ++lane)
            {
                outT[x * 4 + lane] = ot[lane];
                outQ[x * 4 + lane] = oq[lane] * inverse;
                outS[x * 4 + lane] = os[lane];
            }
        }
        for (int i = 0; i < kMuscles; ++i)
        {
            // Muscle 10 holds 0.10, 0.11, 0.12 and 0.13 in the four poses, which blend to 0.04 +
            // 0.033 + 0.024 + 0.013 = 0.11.
            float sum = 0;
            for (int k = 0; k < kPoses; ++k)
                sum += kPoseWeights[k] * muscles[k * kMuscles + i];
            outMuscles[i] = sum;
        }
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK(BM_SkeletonLocalToGlobal);
BENCHMARK(BM_MatrixHierarchyProducts);
BENCHMARK(BM_HumanPoseBlend);
BENCHMARK(BM_PlainPoseBlendLoop);

int main(int argc, char** argv)
{
    return BenchmarkRatios::Run(
        argc, argv,
        {{"BM_SkeletonLocalToGlobal", "BM_MatrixHierarchyProducts", BenchmarkRatios::kCpuTime},
         {"BM_HumanPoseBlend", "BM_PlainPoseBlendLoop", BenchmarkRatios::kCpuTime}});
}
