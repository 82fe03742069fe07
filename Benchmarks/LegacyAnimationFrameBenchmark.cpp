// One frame of legacy animation: 100 Animation components, each blending two
// playing looping clips over 20 child bones (a position curve per axis and
// bone in each clip), against evaluating the same curves with
// AnimationCurve::Evaluate, blending them 50/50 and writing the bones'
// positions directly, same run.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Benchmarks/BenchmarkRatios.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/ModuleInterfaces/IHost.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/Support/StandInHostServices.h"

namespace
{
// Times two ways of moving the same bones over one scene that is built on first use and then
// shared by both benchmarks for the rest of the process. Each clip curve is stored twice, once in
// the clip for the animation components and once in the scene for the direct loop, so both sides
// evaluate equal data. main has to bring up the host services, thread memory, engine and time
// manager before the first benchmark asks for the scene.
const int kComponents = 100;
const int kBones = 20;
const char* const kAxes[] = {"m_LocalPosition.x", "m_LocalPosition.y", "m_LocalPosition.z"};

// Reset and OnLoaded run in this order before a caller sees the object. The result is the base
// type, so callers cast it to the class whose ID they passed.
Object* NewObject(int classID)
{
    Object* object = Object::CreateObjectByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    object->OnLoaded(4);
    return object;
}

// Three keys over a second, different per clip, bone and axis.
AnimationCurve BoneCurve(int clip, int bone, int axis)
{
    AnimationCurve curve;
    // The peak runs from 0.1 (clip 0, bone 0, axis 0) to 0.2 + 0.19 + 0.002 = 0.392 (clip 1, bone
    // 19, axis 2). The keys at both ends are 0, so a loop has no jump.
    const float scale = 0.1f * float(1 + clip) + 0.01f * float(bone) + 0.001f * float(axis);
    curve.AddKey(AnimationCurve::Keyframe(0.0f, 0.0f));
    curve.AddKey(AnimationCurve::Keyframe(0.5f, scale));
    curve.AddKey(AnimationCurve::Keyframe(1.0f, 0.0f));
    return curve;
}

// Borrowed pointers into one object hierarchy; the position in bones is the number in the child's
// name.
struct Rig
{
    Animation* animation = nullptr;
    std::vector<Transform*> bones;
};

struct Scene
{
    std::vector<Rig> rigs;
    // The curves of both clips, [clip][bone * 3 + axis].
    std::vector<AnimationCurve> curves[2];
};

// Both benchmarks call this ahead of their timed loops, so the cost of building stays out of the
// results.
Scene& GetScene()
{
    static Scene* scene = nullptr;
    if (scene != nullptr)
        return *scene;
    scene = new Scene;
    AnimationClip* clips[2];
    const char* names[2] = {"walk", "wave"};
    for (int c = 0; c < 2; ++c)
    {
        clips[c] = static_cast<AnimationClip*>(NewObject(ClassID::AnimationClip));
        clips[c]->SetName(names[c]);
        clips[c]->SetWrapMode(2);
        for (int bone = 0; bone < kBones; ++bone)
            for (int axis = 0; axis < 3; ++axis)
            {
                const AnimationCurve curve = BoneCurve(c, bone, axis);
                // The path has to equal the name given to the child object below, or the curve
                // would not find its bone.
                const std::string path = "Bone" + std::to_string(bone);
                clips[c]->SetCurve(path, ClassID::Transform, PPtr<MonoScript>(), kAxes[axis], &curve);
                // Bones are the outer loop and axes the inner one, which gives the index bone * 3
                // + axis: bone 4, axis 1 lands at 13.
                scene->curves[c].push_back(curve);
            }
    }
    for (int i = 0; i < kComponents; ++i)
    {
        Ardyn::GameObject* root = CreateGameObject("Rig", "Transform", "Animation", nullptr);
        Rig rig;
        for (int bone = 0; bone < kBones; ++bone)
        {
            Ardyn::GameObject* child =
                CreateGameObject(("Bone" + std::to_string(bone)).c_str(), "Transform", nullptr);
            Transform* transform = child->QueryComponent<Transform>();
            transform->SetParent(root->QueryComponent<Transform>());
            rig.bones.push_back(transform);
        }
        rig.animation = root->QueryComponent<Animation>();
        // Turned off so that only the explicit Play and Blend below start clips.
        rig.animation->SetPlayAutomatically(false);
        // All rigs share the same two clip objects. The first frame is the lowest int, written as
        // a subtraction because 2147483648 does not fit an int literal.
        for (AnimationClip* clip : clips)
            rig.animation->AddClip(*clip, clip->GetName(), -2147483647 - 1, 2147483647, false);
        // Play starts the first clip and Blend then adds the second. The direct loop counts on the
        // two weighing the same, hence its factors of 0.5.
        rig.animation->Play("walk", 0);
        rig.animation->Blend("wave", 1.0f, 0.0f);
        scene->rigs.push_back(rig);
    }
    return *scene;
}

void BM_AnimationComponentFrame(benchmark::State& state)
{
    Scene& scene = GetScene();
    // Starts from the manager's clock, which the loop itself does not advance; only this local
    // time moves on, by a sixtieth of a second per frame.
    double time = GetTimeManager().GetCurTime();
    for (auto _ : state)
    {
        time += 1.0 / 60.0;
        for (Rig& rig : scene.rigs)
            rig.animation->UpdateAnimation(time);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kComponents);
}

void BM_EvaluateAndWriteDirectly(benchmark::State& state)
{
    Scene& scene = GetScene();
    double time = 0.0;
    for (auto _ : state)
    {
        time += 1.0 / 60.0;
        // Keeps the fraction of the second, which loops the one-second curves by hand: 2.25
        // becomes 0.25. The running time stays a double so that small steps still add up after
        // many frames.
        const float t = float(time - double(int64_t(time)));
        for (Rig& rig : scene.rigs)
            for (int bone = 0; bone < kBones; ++bone)
            {
                Vector3f position;
                for (int axis = 0; axis < 3; ++axis)
                {
                    const int index = bone * 3 + axis;
                    // For bone 0, axis 0 at t = 0.5 the peaks 0.1 and 0.2 blend to 0.15.
                    position[axis] =
                        0.5f * scene.curves[0][index].Evaluate(t) + 0.5f * scene.curves[1][index].Evaluate(t);
                }
                rig.bones[bone]->SetLocalPosition(position);
            }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kComponents);
}
} // namespace

BENCHMARK(BM_AnimationComponentFrame);
BENCHMARK(BM_EvaluateAndWriteDirectly);

int main(int argc, char** argv)
{
    SetIHost(&TestSupport::GetStandInHostServices());
    Thread::SetMainThreadID();
    InitializeThreadMemory();
    RunInitCallbacks();
    // Graphics start only if the engine did; a failure of either ends the program before any scene
    // is built.
    if (!InitializeEngine() || !InitializeEngineGraphics())
        return 1;
    // The states read the frame time.
    if (GetManagerPtrByIndex(kTimeManagerSlot) == nullptr)
        SetManagerByIndex(kTimeManagerSlot, static_cast<GameManager*>(NewObject(ClassID::TimeManager)));
    return BenchmarkRatios::Run(argc, argv,
                                {{"BM_AnimationComponentFrame", "BM_EvaluateAndWriteDirectly",
                                  BenchmarkRatios::kCpuTime}});
}
