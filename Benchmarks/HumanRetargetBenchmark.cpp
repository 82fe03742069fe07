// Human poses onto skeletons. `HumanPoseToSkeletonPose` with
// `HumanTwistSolve` of a 55-node human (24 body bones, two five-finger
// hands) from a pose of changing muscles, body and goals, against setting
// the same skeleton's local rotations from stored quaternions and
// `SkeletonLocalToGlobal`, which is what playing a generic clip on it
// costs at least.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Benchmarks/BenchmarkRatios.h"
#include "Runtime/Animator/movanta/Retarget.h"
#include "Runtime/Animator/movanta/Twist.h"
#include "Tests/Animator/HumanBlob.h"

using namespace movanta;
using namespace movanta::math;

namespace
{
// Times two ways of filling a skeleton pose, each cycling through kPoses prepared inputs. Both
// benchmarks build their own Retargeting before the loop, so making the human, the poses and the
// rotations is not timed. An iteration takes input p and works in the same local and global poses
// as the one before, and p wraps from 63 to 0. The main function pairs the two by name and
// compares their CPU time.
const int kPoses = 64;

// The avatar constant and the three skeleton poses are made with the allocator and held as plain
// pointers, so use them only while this object lives.
struct Retargeting
{
    memory::ChainedAllocator allocator;
    const human::Human* human = nullptr;
    skeleton::SkeletonPose* local = nullptr;
    skeleton::SkeletonPose* global = nullptr;
    skeleton::SkeletonPose* scratch = nullptr;
    std::vector<human::HumanPose> poses;
    std::vector<float4> rotations;

    Retargeting() : poses(kPoses)
    {
        const animation::AvatarConstant* constant =
            HumanFixtures::BuildHumanAvatarConstant(HumanFixtures::HumanOptions(), allocator);
        human = constant->m_Human.Get();
        local = skeleton::MakeSkeletonPose(*human->m_Skeleton, allocator);
        global = skeleton::MakeSkeletonPose(*human->m_Skeleton, allocator);
        scratch = skeleton::MakeSkeletonPose(*human->m_Skeleton, allocator);
        // Starts from the human's own pose. The stored-rotation benchmark replaces only q of each
        // node, so the rest of each local transform there stays what this copy put in it.
        skeleton::CopySkeletonPose(*human->m_SkeletonPose, *local);
        for (int p = 0; p < kPoses; ++p)
        {
            human::HumanPose& pose = poses[size_t(p)];
            for (int i = 0; i < human::kLastDoF; ++i)
                pose.m_DoFArray[i] = 0.8f * std::sin(0.1f * float(p) + float(i));
            for (int i = 0; i < human::kHandDoFCount; ++i)
            {
                pose.m_LeftHandPose.m_DoFArray[i] = 0.5f * std::sin(0.2f * float(p) + float(i));
                pose.m_RightHandPose.m_DoFArray[i] = 0.5f * std::cos(0.2f * float(p) + float(i));
            }
            pose.m_RootX.t = float4(0.01f * float(p), 1, 0, 0);
            // A turn about y. The w of 1 keeps the length above 0 whatever the sine: p = 0 gives
            // no turn, p = 31 a sine near 1 and so about 90 degrees.
            pose.m_RootX.q = Normalize(float4(0, std::sin(0.05f * float(p)), 0, 1));
            for (int g = 0; g < human::kLastGoal; ++g)
                pose.m_GoalArray[g].m_X.t = float4(0.2f * float(g), 0.5f, 0.1f * std::sin(float(p)), 0);
        }
        const uint32_t count = human->m_Skeleton->m_Count;
        // One flat array, pose after pose: node n of pose p is at p * count + n, so with 55 nodes,
        // node 3 of pose 2 is at 113.
        rotations.resize(size_t(kPoses) * count);
        for (int p = 0; p < kPoses; ++p)
            for (uint32_t n = 0; n < count; ++n)
                rotations[size_t(p) * count + n] =
                    Normalize(float4(0.2f * std::sin(float(p + n)), 0.1f * std::cos(float(p)), 0.1f, 1));
    }
};

void BM_HumanPoseToSkeleton(benchmark::State& state)
{
    Retargeting retargeting;
    human::HumanPose out;
    int p = 0;
    for (auto _ : state)
    {
        human::HumanPoseToSkeletonPose(*retargeting.human, retargeting.poses[size_t(p)], &retargeting.poses[size_t(p)],
                                       xform(), out, *retargeting.local, *retargeting.global);
        // Works on the local pose passed to the call above, so it has to come second. The global
        // pose is not passed on to it.
        human::HumanTwistSolve(*retargeting.human, *retargeting.local, *retargeting.scratch);
        benchmark::DoNotOptimize(retargeting.local->m_X[0]);
        p = (p + 1) % kPoses;
    }
}

void BM_StoredRotationsToSkeleton(benchmark::State& state)
{
    Retargeting retargeting;
    const skeleton::Skeleton& skeleton = *retargeting.human->m_Skeleton;
    const uint32_t count = skeleton.m_Count;
    int p = 0;
    for (auto _ : state)
    {
        const float4* rotations = &retargeting.rotations[size_t(p) * count];
        for (uint32_t n = 0; n < count; ++n)
            retargeting.local->m_X[n].q = rotations[n];
        skeleton::SkeletonLocalToGlobal(skeleton, *retargeting.local, *retargeting.global);
        benchmark::DoNotOptimize(retargeting.global->m_X[0]);
        p = (p + 1) % kPoses;
    }
}
} // namespace

BENCHMARK(BM_HumanPoseToSkeleton);
BENCHMARK(BM_StoredRotationsToSkeleton);

int main(int argc, char** argv)
{
    // The strings have to match the function names registered above.
    return BenchmarkRatios::Run(argc, argv,
                                {{"BM_HumanPoseToSkeleton", "BM_StoredRotationsToSkeleton", BenchmarkRatios::kCpuTime}});
}
