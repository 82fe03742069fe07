// Root motion. A frame (`UpdateAnimators`, both halves) of 100 animators,
// each moving 20 child transforms with one looping clip whose first child
// is the avatar's root-motion bone, against the same frame with an avatar
// without one. And `EvaluateHumanClip` of 100 humanoid leaves against
// `ValuesToHumanPose` alone on the same clip output.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "Benchmarks/AnimatorBenchmarkSupport.h"
#include "Benchmarks/BenchmarkRatios.h"
#include "Runtime/Animation/GenericClipBuilder.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/movanta/HumanClip.h"
#include "Runtime/Animator/movanta/NameID.h"
#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/JobScheduler.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Player/ModuleInterfaces/IHost.h"
#include "Tests/Support/StandInHostServices.h"

using namespace movanta;
using namespace movanta::animation;
using namespace movanta::statemachine;

namespace
{
using AnimatorBenchmarks::AvatarAsset;
using AnimatorBenchmarks::ChildName;
using AnimatorBenchmarks::NewAsset;
using AnimatorBenchmarks::OneStateController;
using AnimatorBenchmarks::Workers;
const float kLength = 2.0f;
const float kFrame = 1.0f / 60.0f;
const int kAnimators = 100;
const int kTransforms = 20;

AnimationCurve Wave(float phase, float amplitude)
{
    return AnimatorBenchmarks::Wave(phase, amplitude, kLength);
}

// Both keys get the slope of the chord, which makes the cubic between them a straight line:
// Line(0, 3) rises 1.5 per second over the 2 seconds, and Line(1, 1) has slope 0 and stays at 1.
AnimationCurve Line(float v0, float v1)
{
    AnimationCurve curve;
    AnimationCurve::Keyframe a(0, v0), b(kLength, v1);
    a.inSlope = a.outSlope = b.inSlope = b.outSlope = (v1 - v0) / kLength;
    curve.AddKey(a);
    curve.AddKey(b);
    return curve;
}



// 100 walkers of 20 children; the clip moves every child and carries the
// first child's movement in its motion channels.
struct Walkers
{
    std::vector<Ardyn::GameObject*> roots;
    std::vector<Animator*> animators;
    AnimationClip* clip = nullptr;
    AnimatorController* controller = nullptr;
    Avatar* avatar = nullptr;

    // Builds the clip, avatar and controller once and shares them among all the animators. The
    // flag reaches only MakeAvatar, so both kinds of walkers play the same clip, motion channels
    // included, and differ in the avatar alone.
    explicit Walkers(bool rootMotionBone)
    {
        std::vector<GenericClipProperty> properties;
        for (int i = 0; i < kTransforms; ++i)
        {
            GenericBinding binding;
            // The binding finds its transform by the hash of the child's name, so the names here,
            // in MakeAvatar and on the created children must all come from ChildName.
            binding.path = NameToID(ChildName(i).c_str());
            binding.attribute = 1;
            binding.classID = ClassID::Transform;
            const float phase = 0.1f * float(i);
            properties.push_back({binding, {i == 0 ? Line(0, 3) : Wave(phase, 1), Wave(phase + 1, 2), Wave(phase + 2, 0.5f)}});
        }
        // The same line as the first child's x above, so the motion channel and the bone agree on
        // the distance travelled: 3 units a loop.
        properties.push_back(MuscleClipChannelProperty("MotionT.x", Line(0, 3)));
        properties.push_back(MuscleClipChannelProperty("MotionQ.w", Line(1, 1)));
        clip = NewAsset<AnimationClip>(ClassID::AnimationClip);
        BuildGenericClip(*clip, properties, 0, kLength, true);
        MakeAvatar(rootMotionBone);
        controller = OneStateController("Walking", "Walk", clip, false);
        for (int a = 0; a < kAnimators; ++a)
        {
            Ardyn::GameObject* root = CreateGameObject("Walker", "Transform", nullptr);
            roots.push_back(root);
            for (int i = 0; i < kTransforms; ++i)
                CreateGameObject(ChildName(i).c_str(), "Transform", nullptr)->GetTransform()->SetParent(root->GetTransform());
            Animator* animator = static_cast<Animator*>(AddComponentFromScript(*root, "Animator"));
            animator->SetAvatar(avatar);
            animator->SetController(controller);
            animators.push_back(animator);
        }
        // Spreads the starting points evenly over the clip, so the walkers are not all at the same
        // place in it: animator 25 of 100 is given 0.25.
        for (size_t a = 0; a < animators.size(); ++a)
            animators[a]->GotoState(0, NameToID("Walk"), float(a) / float(animators.size()), 0, 0);
        // One update with no time passing, so that the first update after GotoState falls outside
        // the timed loop.
        Frame(0);
    }

    // The roots go first because their animators still refer to the controller, the avatar and the
    // clip.
    ~Walkers()
    {
        for (Ardyn::GameObject* root : roots)
            DestroyObjectImmediate(root);
        DestroyObjectImmediate(controller);
        DestroyObjectImmediate(avatar);
        DestroyObjectImmediate(clip);
    }

    void MakeAvatar(bool rootMotionBone)
    {
        memory::ChainedAllocator allocator(1 << 16);
        // The prop's root and its children, and the chain from the root to the first child.
        std::vector<int> parents(kTransforms + 1, 0);
        // Entry 0 stands for the root, so child i is at i + 1 here and in parents; both lists hold
        // 21 entries for 20 children.
        std::vector<uint32_t> ids = {0};
        parents[0] = -1;
        for (int i = 0; i < kTransforms; ++i)
            ids.push_back(NameToID(ChildName(i).c_str()));
        skeleton::Skeleton* bones = AnimatorRuntimeTests::MakeSkeleton(allocator, parents, ids);
        // A skeleton of two nodes, the root and under it the first child, whose id is ids[1]
        // because ids[0] is the root's.
        skeleton::Skeleton* chain = AnimatorRuntimeTests::MakeSkeleton(allocator, {-1, 0}, {0, ids[1]});
        // With a root-motion bone the constant gets the chain and 1, the first child's index in
        // bones; without one it gets null and -1.
        AvatarConstant* constant = CreateAvatarConstant(
            bones, skeleton::MakeSkeletonPose(*bones, allocator), skeleton::MakeSkeletonPose(*bones, allocator), nullptr,
            rootMotionBone ? chain : nullptr, rootMotionBone ? 1 : -1, xform(), allocator);
        // The chain has two nodes against 21 in bones, so it needs a pose of its own size.
        if (rootMotionBone)
            constant->m_RootMotionSkeletonPose.Set(skeleton::MakeSkeletonPose(*chain, allocator));
        avatar = AvatarAsset("Walker", *constant, allocator);
    }

    void Frame(float dt) { UpdateAnimators(animators.data(), uint32_t(animators.size()), dt, true, true, dt); }
};

void BM_RootMotionFrame(benchmark::State& state)
{
    Workers workers(0); // jobs inline: the comparison is of the work, not of the scheduling
    // Declared after workers, so the job setup is in place for the first frame in the constructor
    // and lasts until the walkers are destroyed.
    Walkers walkers(true);
    for (auto _ : state)
        walkers.Frame(kFrame);
    state.SetItemsProcessed(int64_t(state.iterations()) * kAnimators * kTransforms);
}

// The baseline for BM_RootMotionFrame: what that one costs beyond this is the price of the
// avatar's root-motion bone.
void BM_GenericFrame(benchmark::State& state)
{
    Workers workers(0); // jobs inline: the comparison is of the work, not of the scheduling
    Walkers walkers(false);
    for (auto _ : state)
        walkers.Frame(kFrame);
    state.SetItemsProcessed(int64_t(state.iterations()) * kAnimators * kTransforms);
}

// A humanoid clip of body, goals and every muscle, as dense curves.
struct HumanoidLeaves
{
    // Holds the constant, the clip, its samples and the clip memory, so the raw pointers below are
    // valid only as long as this member and are not freed one by one.
    memory::ChainedAllocator allocator{1 << 16};
    ClipMuscleConstant* constant = nullptr;
    ClipMemory* clipMemory = nullptr;
    std::vector<float> values;
    std::vector<MotionOutput> motions;
    std::vector<human::HumanPose> poses;
    // Sizes the sample rows, the filled part of the index array and values alike, so the three
    // cannot drift apart.
    uint32_t curves = kGoalChannelStart - kRootChannelStart + 28 + human::kLastDoF;

    HumanoidLeaves() : motions(100), poses(100)
    {
        constant = memory::NewBlob<ClipMuscleConstant>(allocator);
        Clip* clip = memory::NewBlob<Clip>(allocator);
        constant->m_Clip.Set(clip);
        constant->m_StopTime = kLength;
        constant->m_LoopTime = true;
        // 61 samples at 30 a second span 60 intervals, exactly the 2 seconds of kLength.
        const int frames = 61;
        float* samples = memory::NewBlobArray<float>(allocator, size_t(frames) * curves);
        for (int f = 0; f < frames; ++f)
            for (uint32_t c = 0; c < curves; ++c)
                samples[f * curves + c] = 0.3f * std::sin(0.1f * float(f) + float(c));
        clip->m_DenseClip.m_FrameCount = frames;
        clip->m_DenseClip.m_CurveCount = curves;
        clip->m_DenseClip.m_SampleRate = 30;
        clip->m_DenseClip.m_SampleArray.Set(samples);
        clip->m_DenseClip.m_SampleArraySize = frames * curves;
        // Maps each channel from kRootChannelStart on to the curve that feeds it, in order, so
        // channel kRootChannelStart + 5 reads curve 5.
        for (uint32_t c = 0; c < curves; ++c)
            constant->m_IndexArray[kRootChannelStart + c] = int32_t(c);
        clipMemory = CreateClipMemory(*clip, int32_t(curves), allocator);
        values.resize(curves);
        // Sampled once, between frames 22 and 23 (0.75 * 30 = 22.5), so evaluating the clip into
        // values is not part of either benchmark's timed loop.
        EvaluateClip(*clip, 0.75f, *clipMemory, values.data());
    }
};

void BM_EvaluateHumanClip(benchmark::State& state)
{
    HumanoidLeaves leaves;
    ClipMuscleInput input;
    input.m_PreviousTime = 0.3f;
    // Times in the input are fractions of the clip, hence the division: a frame of 1/60 s in a 2 s
    // clip moves it from 0.3 to about 0.3083.
    input.m_Time = 0.3f + kFrame / kLength;
    for (auto _ : state)
    {
        for (size_t i = 0; i < leaves.motions.size(); ++i)
        {
            // Both calls work on the leaf's own MotionOutput, the previous time first and then the
            // current one, while all leaves share one constant, one set of values and one clip
            // memory.
            EvaluateHumanClipPrevious(*leaves.constant, input, leaves.motions[i], *leaves.clipMemory);
            EvaluateHumanClip(*leaves.constant, input, leaves.values.data(), leaves.motions[i], leaves.poses[i],
                              *leaves.clipMemory);
        }
        benchmark::DoNotOptimize(leaves.poses.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 100);
}

// Converts the same values into the same number of poses, so the gap to BM_EvaluateHumanClip is
// the work done there beyond the pose itself.
void BM_ValuesToHumanPose(benchmark::State& state)
{
    HumanoidLeaves leaves;
    for (auto _ : state)
    {
        for (size_t i = 0; i < leaves.poses.size(); ++i)
            ValuesToHumanPose(*leaves.constant, leaves.values.data(), leaves.poses[i]);
        benchmark::DoNotOptimize(leaves.poses.data());
    }
    // The 100 repeats the size given to poses in the HumanoidLeaves constructor; change them
    // together or the items per second will be off.
    state.SetItemsProcessed(int64_t(state.iterations()) * 100);
}
} // namespace

// The macro registers each benchmark under its function's name, and the pairs in main refer to
// these names as strings, so a rename has to be made in both places.
BENCHMARK(BM_RootMotionFrame);
BENCHMARK(BM_GenericFrame);
BENCHMARK(BM_EvaluateHumanClip);
BENCHMARK(BM_ValuesToHumanPose);

int main(int argc, char** argv)
{
    if (!AnimatorBenchmarks::StartEngine())
        return 1;
    // Each row names the measured benchmark, then its baseline. The frames are compared by wall
    // time, the pose evaluations by processor time.
    return BenchmarkRatios::Run(argc, argv,
                                {{"BM_RootMotionFrame", "BM_GenericFrame", BenchmarkRatios::kRealTime},
                                 {"BM_EvaluateHumanClip", "BM_ValuesToHumanPose", BenchmarkRatios::kCpuTime}});
}
