// Animators in a scene. A frame of N animators each playing one looping
// clip that moves M child transforms (100 x 20 and 20 x 100), on the main
// thread and on 4 job workers, against a plain loop that evaluates the same
// clips with EvaluateClip and sets the same transforms directly. And one
// frame's writes of 100 animators with 30 bound transforms and 10 bound
// floats (rigid bodies' gravity scales) through the binding sets, against a
// plain loop setting the same members.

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
#include "Runtime/Animator/movanta/ClipRuntime.h"
#include "Runtime/Animator/movanta/NameID.h"
#include "Runtime/Animator/movanta/Workspaces.h"
#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/JobScheduler.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Player/ModuleInterfaces/IHost.h"
#include "Tests/Support/StandInHostServices.h"

using namespace movanta;
using namespace movanta::animation;
using namespace movanta::statemachine;

namespace
{
using AnimatorBenchmarks::ChildName;
using AnimatorBenchmarks::NewAsset;
using AnimatorBenchmarks::OneStateController;
using AnimatorBenchmarks::Workers;
// Length of the looping clip in seconds. The curves end here, and BM_ClipLoop wraps its times at
// the same value, so both sides play the same loop.
const float kLength = 2.0f;
const float kFrame = 1.0f / 60.0f;

// Fixes the length to the clip's, so the five keys fall at 0, 0.5, 1, 1.5 and 2 seconds and the
// last one lies on the loop's end.
AnimationCurve Wave(float phase, float amplitude)
{
    return AnimatorBenchmarks::Wave(phase, amplitude, kLength);
}

// N props of M children, each prop's animator playing the one clip that
// moves every child and sets the gravity scale of the first F children's
// rigid bodies.
struct Herd
{
    // The vectors run in parallel: index a is one prop in all of them. Children keep creation
    // order, which is also the order of the clip's properties.
    std::vector<Ardyn::GameObject*> roots;
    std::vector<std::vector<Transform*>> children;
    std::vector<std::vector<Rigidbody2D*>> bodies;
    std::vector<Animator*> animators;
    AnimationClip* clip = nullptr;
    AnimatorController* controller = nullptr;
    int transformCount = 0;
    int floatCount = 0;

    // Expects floats to be no larger than transforms: a float binding names child f, and only
    // children that exist get a rigid body. The clip is made first, then the controller that
    // refers to it, then the props.
    Herd(int animatorCount, int transforms, int floats) : transformCount(transforms), floatCount(floats)
    {
        std::vector<GenericClipProperty> properties;
        for (int i = 0; i < transforms; ++i)
        {
            GenericBinding binding;
            // The path is the ID of the child's name, so the objects created below have to take
            // their names from ChildName as well.
            binding.path = NameToID(ChildName(i).c_str());
            binding.attribute = 1;
            binding.classID = ClassID::Transform;
            const float phase = 0.1f * float(i);
            // Three curves per child, one each for x, y and z. With 20 transforms the clip holds
            // 60 curves, and the phase shift makes each child's motion different.
            properties.push_back({binding, {Wave(phase, 1), Wave(phase + 1, 2), Wave(phase + 2, 0.5f)}});
        }
        for (int f = 0; f < floats; ++f)
        {
            GenericBinding binding;
            binding.path = NameToID(ChildName(f).c_str());
            binding.attribute = NameToID("m_GravityScale");
            binding.classID = ClassID::Rigidbody2D;
            properties.push_back({binding, {Wave(0.3f * float(f), 1)}});
        }
        clip = NewAsset<AnimationClip>(ClassID::AnimationClip);
        BuildGenericClip(*clip, properties, 0, kLength, true);
        // The state name has to match the one given to GotoState below.
        controller = OneStateController("Herd", "Play", clip, false);
        for (int a = 0; a < animatorCount; ++a)
        {
            Ardyn::GameObject* root = CreateGameObject("Prop", "Transform", nullptr);
            roots.push_back(root);
            children.emplace_back();
            bodies.emplace_back();
            for (int i = 0; i < transforms; ++i)
            {
                Ardyn::GameObject* child = i < floats
                                               ? CreateGameObject(ChildName(i).c_str(), "Transform", "Rigidbody2D", nullptr)
                                               : CreateGameObject(ChildName(i).c_str(), "Transform", nullptr);
                child->GetTransform()->SetParent(root->GetTransform());
                children.back().push_back(child->GetTransform());
                if (i < floats)
                    bodies.back().push_back(child->QueryComponent<Rigidbody2D>());
            }
            Animator* animator = static_cast<Animator*>(AddComponentFromScript(*root, "Animator"));
            animator->SetController(controller);
            animators.push_back(animator);
        }
        // Binds, and spreads the animators over the clip.
        for (size_t a = 0; a < animators.size(); ++a)
            animators[a]->GotoState(0, NameToID("Play"), float(a) / float(animators.size()), 0, 0);
        // A step of zero runs one full update here, so first-time work stays out of the timed
        // loops and WritesOnly has values to write.
        Frame(0);
    }

    // Users go before what they use: the props with their animators, then the controller, then the
    // clip it refers to.
    ~Herd()
    {
        for (Ardyn::GameObject* root : roots)
            DestroyObjectImmediate(root);
        DestroyObjectImmediate(controller);
        DestroyObjectImmediate(clip);
    }

    void Frame(float dt) { UpdateAnimators(animators.data(), uint32_t(animators.size()), dt, true, true, dt); }
    // Differs from Frame in passing no time and turning the first flag off, so a call writes again
    // the values left by the last Frame.
    void WritesOnly() { UpdateAnimators(animators.data(), uint32_t(animators.size()), 0, false, true, 0); }
};


void BM_AnimatorFrame(benchmark::State& state)
{
    // Declared before the herd, so the scheduler is in place while the props are built and, as
    // locals are destroyed in reverse, until they are gone.
    Workers workers(int(state.range(2)));
    Herd herd(int(state.range(0)), int(state.range(1)), 0);
    for (auto _ : state)
        herd.Frame(kFrame);
    // An item is one transform moved: 100 x 20 and 20 x 100 both give 2,000 per frame, so their
    // rates compare directly.
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0) * state.range(1));
}

// The plain form of the same frame: each prop's clip evaluated at its time
// and the children's positions set from the values.
void BM_ClipLoop(benchmark::State& state)
{
    // Runs inline whatever the third argument says. That argument is there only to give each run
    // the same name suffix as its BM_AnimatorFrame partner.
    Workers workers(0);
    Herd herd(int(state.range(0)), int(state.range(1)), 0);
    // Backs the clip memories, which are not freed one by one, so it has to outlive the loop.
    memory::ChainedAllocator allocator(1 << 16);
    const Clip& clip = *herd.clip->GetRuntimeAsset()->m_Clip;
    const int curves = herd.transformCount * 3;
    std::vector<ClipMemory*> memories;
    std::vector<float> times;
    for (size_t a = 0; a < herd.animators.size(); ++a)
    {
        // Each prop gets its own memory because each plays the clip at a different time.
        memories.push_back(CreateClipMemory(clip, curves, allocator));
        // The same spread as the herd's GotoState calls, in seconds: prop 50 of 100 starts at 1.0.
        times.push_back(kLength * float(a) / float(herd.animators.size()));
    }
    std::vector<float> output(curves);
    for (auto _ : state)
    {
        for (size_t a = 0; a < herd.animators.size(); ++a)
        {
            // Wraps at the clip's end: 1.99 plus one frame is about 2.007, which becomes 0.007.
            times[a] = std::fmod(times[a] + kFrame, kLength);
            EvaluateClip(clip, times[a], *memories[a], output.data());
            for (int i = 0; i < herd.transformCount; ++i)
                herd.children[a][i]->GetLocalPositionInternal() = (
                    Vector3f(output[3 * i], output[3 * i + 1], output[3 * i + 2]));
            // The positions were written through a plain reference, which notifies nobody, so one
            // change message per prop is sent from the root after its children are set.
            herd.roots[a]->GetTransform()->SendTransformChanged(1);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0) * state.range(1));
}

void BM_AnimatorWrites(benchmark::State& state)
{
    Workers workers(0);
    Herd herd(100, 30, 10);
    for (auto _ : state)
        herd.WritesOnly();
    // 30 transforms and 10 floats per animator, 4,000 items per pass. A position counts as one
    // item though it is three floats.
    state.SetItemsProcessed(int64_t(state.iterations()) * 100 * 40);
}

void BM_DirectWrites(benchmark::State& state)
{
    Workers workers(0);
    Herd herd(100, 30, 10);
    float value = 0;
    for (auto _ : state)
    {
        // Moves on each pass, so the members receive a new value and not the one they already
        // hold.
        value += 0.001f;
        for (size_t a = 0; a < herd.animators.size(); ++a)
        {
            for (Transform* child : herd.children[a])
                child->GetLocalPositionInternal() = Vector3f(value, value, value);
            herd.roots[a]->GetTransform()->SendTransformChanged(1);
            for (Rigidbody2D* body : herd.bodies[a])
                body->SetGravityScale(value);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 100 * 40);
}
} // namespace

// The arguments are animators, transforms per animator and job workers.
BENCHMARK(BM_AnimatorFrame)->Args({100, 20, 0})->Args({100, 20, 4})->Args({20, 100, 0})->Args({20, 100, 4});
BENCHMARK(BM_ClipLoop)->Args({100, 20, 0})->Args({100, 20, 4})->Args({20, 100, 0})->Args({20, 100, 4});
BENCHMARK(BM_AnimatorWrites);
BENCHMARK(BM_DirectWrites);

// The engine has to be up before any benchmark runs, since each one creates game objects and
// assets.
int main(int argc, char** argv)
{
    if (!AnimatorBenchmarks::StartEngine())
        return 1;
    // The first pair compares real time because part of its work may run on job workers, which the
    // main thread's CPU time leaves out. The write benchmarks run inline, so CPU time covers them.
    // Runs pair by suffix: BM_AnimatorFrame/100/20/4 is set against BM_ClipLoop/100/20/4.
    return BenchmarkRatios::Run(argc, argv,
                                {{"BM_AnimatorFrame", "BM_ClipLoop", BenchmarkRatios::kRealTime},
                                 {"BM_AnimatorWrites", "BM_DirectWrites", BenchmarkRatios::kCpuTime}});
}
