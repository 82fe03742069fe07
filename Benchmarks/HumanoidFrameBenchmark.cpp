// Humanoid animators. A frame (`UpdateAnimators`, both halves) of 20
// animators on a 55-node human hierarchy (24 body bones, two five-finger
// hands), each playing a looping clip of the 52 body muscles with foot IK,
// with no job workers and with 4: evaluation, retargeting, feet placement,
// goal IK, twist and the writes into the transforms. Against the same
// frame of the same hierarchies played as a generic clip of a rotation
// curve per bone.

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
#include "Tests/Animator/HumanBlob.h"
#include "Tests/Support/StandInHostServices.h"

using namespace movanta;
using namespace movanta::animation;
using namespace movanta::statemachine;

namespace
{
using AnimatorBenchmarks::AvatarAsset;
using AnimatorBenchmarks::NewAsset;
using AnimatorBenchmarks::OneStateController;
using AnimatorBenchmarks::Workers;
// Times whole animator frames over 20 hierarchies that differ only in what drives them. Humans
// builds everything up front: curves, then the clip, the avatar and the controller, then the
// transforms and animators, and last a start state and one untimed frame. The benchmarks then just
// call Frame with a fixed step, so the 2 second clip comes round every 120 frames. Workers and
// Humans live for one benchmark run, and the engine has to be started before any of them.
const float kLength = 2.0f;
const float kFrame = 1.0f / 60.0f;
const int kAnimators = 20;

AnimationCurve Wave(float phase, float amplitude)
{
    return AnimatorBenchmarks::Wave(phase, amplitude, kLength);
}

AnimationCurve Flat(float value)
{
    AnimationCurve curve;
    curve.AddKey(AnimationCurve::Keyframe(0, value));
    return curve;
}



// 20 human hierarchies, each with an animator playing one looping clip:
// humanoid (body muscles, with foot IK) or generic (a rotation per bone).
struct Humans
{
    std::vector<Ardyn::GameObject*> roots;
    std::vector<Animator*> animators;
    // One clip, one controller and one avatar serve all the animators. This object owns them and
    // destroys them in its destructor.
    AnimationClip* clip = nullptr;
    AnimatorController* controller = nullptr;
    Avatar* avatar = nullptr;

    explicit Humans(bool humanoid)
    {
        HumanFixtures::HumanOptions options;
        options.pathIDs = true;
        const std::vector<HumanFixtures::LayoutBone> layout = HumanFixtures::HumanLayout(options);
        const std::vector<int> parents = HumanFixtures::ParentIndices(layout);
        const std::vector<std::string> paths = HumanFixtures::BonePaths(layout);
        std::vector<GenericClipProperty> properties;
        if (humanoid)
        {
            for (int m = 0; m < human::kLastDoF; ++m)
                properties.push_back(MuscleClipChannelProperty(human::MuscleName(m), Wave(0.1f * float(m), 0.5f)));
            properties.push_back(MuscleClipChannelProperty("RootT.y", Flat(1)));
            properties.push_back(MuscleClipChannelProperty("RootQ.w", Flat(1)));
        }
        // Runs only for the generic clip, and from 1, so the root gets no curve: 55 nodes give 54
        // bindings of four curves each.
        for (size_t i = 1; i < layout.size() && !humanoid; ++i)
        {
            GenericBinding binding;
            binding.path = NameToID(paths[i].c_str());
            binding.attribute = 2;
            binding.classID = ClassID::Transform;
            const float phase = 0.1f * float(i);
            // The phase moves by 1 between the three waves and by 0.1 from bone to bone, so the
            // bones do not move alike. The constant fourth value keeps the four from all being
            // zero at once.
            properties.push_back(
                {binding, {Wave(phase, 0.2f), Wave(phase + 1, 0.2f), Wave(phase + 2, 0.2f), Flat(1)}});
        }
        clip = NewAsset<AnimationClip>(ClassID::AnimationClip);
        BuildGenericClip(*clip, properties, 0, kLength, true);
        MakeAvatar(humanoid, options);
        controller = OneStateController("Playing", "Play", clip, humanoid);
        for (int a = 0; a < kAnimators; ++a)
        {
            std::vector<Transform*> transforms;
            for (size_t i = 0; i < layout.size(); ++i)
            {
                Ardyn::GameObject* object = CreateGameObject(layout[i].name.c_str(), "Transform", nullptr);
                Transform* transform = object->GetTransform();
                if (i == 0)
                    roots.push_back(object);
                // At this point transforms holds only the i entries made so far, so a parent has
                // to come before its children in the layout. A negative index leaves the object
                // without a parent.
                if (parents[i] >= 0)
                    transform->SetParent(transforms[size_t(parents[i])]);
                // Set after the parent, so that the layout's offset counts from it. The root is
                // skipped here and placed below, 2 units from its neighbour.
                if (i != 0)
                    transform->SetLocalPosition(Vector3f(layout[i].t.x, layout[i].t.y, layout[i].t.z));
                transforms.push_back(transform);
            }
            roots.back()->GetTransform()->SetPosition(Vector3f(2.0f * float(a), 0, 0));
            Animator* animator = static_cast<Animator*>(AddComponentFromScript(*roots.back(), "Animator"));
            animator->SetAvatar(avatar);
            animator->SetController(controller);
            animators.push_back(animator);
        }
        // Spreads the start times: animator 5 of 20 gets 0.25 and the last one 0.95, so they do
        // not all evaluate the same point of the clip.
        for (size_t a = 0; a < animators.size(); ++a)
            animators[a]->GotoState(0, NameToID("Play"), float(a) / float(animators.size()), 0, 0);
        // A frame of zero time, run here so that the work of the first update after GotoState
        // stays out of the timed loops.
        Frame(0);
    }

    // The hierarchies with their animators go first, then the controller and avatar they were
    // given, and last the clip the controller was made with.
    ~Humans()
    {
        for (Ardyn::GameObject* root : roots)
            DestroyObjectImmediate(root);
        DestroyObjectImmediate(controller);
        DestroyObjectImmediate(avatar);
        DestroyObjectImmediate(clip);
    }

    // The allocator is local, so the constants built in it serve only until this returns; what
    // stays is the asset in avatar. The generic avatar is made from the skeleton and poses of the
    // human constant, with nothing else of it passed on, so both kinds have the same bones.
    void MakeAvatar(bool humanoid, const HumanFixtures::HumanOptions& options)
    {
        memory::ChainedAllocator allocator(1 << 16);
        AvatarConstant* constant = HumanFixtures::BuildHumanAvatarConstant(options, allocator);
        if (!humanoid)
            constant = CreateAvatarConstant(constant->m_AvatarSkeleton.Get(), constant->m_AvatarSkeletonPose.Get(),
                                            constant->m_DefaultPose.Get(), nullptr, nullptr, -1, xform(), allocator);
        avatar = AvatarAsset("Human", *constant, allocator);
    }

    void Frame(float dt) { UpdateAnimators(animators.data(), uint32_t(animators.size()), dt, true, true, dt); }
};


void BM_HumanoidFrame(benchmark::State& state)
{
    // Declared before the hierarchies, so the workers are there while those are built and go only
    // after they are destroyed.
    Workers workers(int(state.range(0)));
    Humans humans(true);
    for (auto _ : state)
        humans.Frame(kFrame);
    state.SetItemsProcessed(int64_t(state.iterations()) * kAnimators);
}

void BM_GenericHumanFrame(benchmark::State& state)
{
    Workers workers(int(state.range(0)));
    Humans humans(false);
    for (auto _ : state)
        humans.Frame(kFrame);
    state.SetItemsProcessed(int64_t(state.iterations()) * kAnimators);
}
} // namespace

// Measured in real time, because the calling thread's CPU time would leave out what the 4 workers
// do.
BENCHMARK(BM_HumanoidFrame)->Arg(0)->Arg(4)->UseRealTime();
BENCHMARK(BM_GenericHumanFrame)->Arg(0)->Arg(4)->UseRealTime();

int main(int argc, char** argv)
{
    if (!AnimatorBenchmarks::StartEngine())
        return 1;
    return BenchmarkRatios::Run(argc, argv,
                                {{"BM_HumanoidFrame", "BM_GenericHumanFrame", BenchmarkRatios::kRealTime}});
}
