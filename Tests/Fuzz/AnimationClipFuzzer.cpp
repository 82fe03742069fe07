// Fuzzes the reading of one animation clip's stored bytes (curves by kind,
// the compressed rotation list, the muscle clip blob with its fixed arrays
// and blob arrays, the binding table and the events) into the build's own
// AnimationClip, the load check and range after it, its evaluation (curves,
// channels, generic and humanoid root motion), its binding into the
// animation set of a one-state controller as an animator binds the clips it
// plays (the muscle indices sized against the clip's curves, the set's clip
// memories made and evaluated over the bound curves), then writing the clip
// back and reading that again. Every input must be refused with an error or
// give a clip that stays inside its data: never a crash, a read outside a
// buffer, a hang or a huge allocation.

#include <cstddef>
#include <cstdint>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animation/ClipSetBindings.h"
#include "Runtime/Animator/movanta/AnimationSet.h"
#include "Runtime/Animator/movanta/ClipRuntime.h"
#include "Runtime/Animator/movanta/HumanClip.h"
#include "Runtime/Animator/movanta/MuscleClip.h"
#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectClasses.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Tests/Animator/AnimatorSceneSupport.h"

namespace
{
int DiscardConsole(int, const char*, va_list)
{
    return 0;
}

AnimationClip* ReadClip(const dynamic_array<unsigned char>& bytes)
{
    AnimationClip* clip = static_cast<AnimationClip*>(
        Object::CreateObjectByClassID(ClassID::AnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
    clip->Reset();
    ReadObjectFromMemory(*clip, bytes, 0);
    clip->CheckConsistency();
    clip->OnLoaded(0);
    clip->GetRange();
    clip->GetLength();
    return clip;
}

// Evaluates what was kept at several times, all curves, every curve alone
// and through the channel readers: clip data must never drive a read or
// write outside its arrays.
void EvaluateMuscleClip(AnimationClip& clip)
{
    using namespace movanta;
    using namespace movanta::animation;
    ClipMuscleConstant* muscle = clip.GetRuntimeAsset();
    if (muscle == nullptr || muscle->m_Clip.IsNull())
        return;
    const Clip& curves = *muscle->m_Clip;
    const uint32_t count = GetClipCurveCount(curves);
    memory::MovantaAllocator allocator(kMemAnimationId);
    ClipMemory* clipMemory = CreateClipMemory(curves, int32_t(count), allocator);
    ClipOutput* output = CreateClipOutput(count, allocator);
    const float times[] = {muscle->m_StartTime, muscle->m_StopTime, 0.5f, -1.0f, 1e9f, 0.25f};
    human::HumanPose pose;
    for (float time : times)
    {
        EvaluateClip(curves, time, *clipMemory, output->m_Values);
        for (uint32_t curve = 0; curve < count; ++curve)
            EvaluateClipCurve(curves, curve, time, *clipMemory);
        xform x;
        GetMotionX(x, *muscle, *clipMemory, time);
        GetRootX(x, *muscle, *clipMemory, time);
        for (int goal = 0; goal < human::kLastGoal; ++goal)
            GetGoalX(x, *muscle, *clipMemory, time, goal);
        if (output->m_Values != nullptr)
            ValuesToHumanPose(*muscle, output->m_Values, pose);
    }
    // One generic root-motion and one humanoid evaluation over a loop wrap,
    // mirrored: the motion of any clip stays finite and inside its arrays.
    ClipMuscleInput input;
    input.m_PreviousTime = 0.9f;
    input.m_Time = 1.1f;
    input.m_Mirror = true;
    MotionOutput motion;
    EvaluateClipRootMotion(*muscle, input, motion, *clipMemory);
    EvaluateHumanClipPrevious(*muscle, input, motion, *clipMemory);
    if (output->m_Values != nullptr)
    {
        const ClipTimes times = ComputeClipTimes(*muscle, input);
        EvaluateClip(curves, times.time, *clipMemory, output->m_Values);
        EvaluateHumanClip(*muscle, input, output->m_Values, motion, pose, *clipMemory);
    }
    DestroyClipOutput(output, allocator);
    DestroyClipMemory(clipMemory, allocator);
}

// Binds the clip into the animation set of a controller whose one state
// plays it, as an animator does, and evaluates the set's clip memory over the
// curves it bound.
void BindIntoAnimationSet(AnimationClip& clip)
{
    using namespace movanta;
    using namespace movanta::animation;
    memory::ChainedAllocator allocator;
    ControllerConstant* controller = AnimatorSceneTests::SingleClipController(allocator, {"Fuzzed"});
    AnimationClipVector clips(kMemTempAllocId);
    clips.push_back(PPtr<AnimationClip>(&clip));
    ClipSetBindings* set = CreateClipSetBindings(controller, clips, allocator);
    if (set == nullptr || set->animationSet == nullptr)
    {
        DestroyClipSetBindings(set, allocator);
        return;
    }
    AnimationSetClipMemories* memories = CreateAnimationSetClipMemories(*set->animationSet, true, allocator);
    for (uint32_t i = 0; memories != nullptr && i < set->animationSet->m_ClipCount; ++i)
    {
        const AnimationSetClip& bound = set->animationSet->m_Clips[i];
        if (bound.m_Clip == nullptr || bound.m_Clip->m_Clip.IsNull() || memories->m_Memories[i] == nullptr ||
            memories->m_Output == nullptr)
            continue;
        ClipMemory& clipMemory = *memories->m_Memories[i];
        for (float time : {bound.m_Clip->m_StartTime, bound.m_Clip->m_StopTime, 0.5f})
            EvaluateClip(*bound.m_Clip->m_Clip, time, clipMemory, memories->m_Output->m_Values);
        ClipMuscleInput input;
        input.m_PreviousTime = 0.25f;
        input.m_Time = 0.75f;
        MotionOutput motion;
        EvaluateClipRootMotion(*bound.m_Clip, input, motion, clipMemory);
        EvaluateHumanClipPrevious(*bound.m_Clip, input, motion, clipMemory);
    }
    DestroyAnimationSetClipMemories(memories, allocator);
    DestroyClipSetBindings(set, allocator);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Thread::SetMainThreadID();
    InitializeThreadMemory();
    RunInitCallbacks();
    RegisterObjectModelClasses();
    RegisterAnimationModuleClasses();
    RunClassRegistration();
    InitializeManagerContext();
    RunClassInitialization();
    // Refusals are logged for every broken input; they are not the output.
    SetConsoleRedirect(DiscardConsole);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    dynamic_array<unsigned char> bytes(kMemTempAllocId);
    bytes.assign(data, data + size);
    AnimationClip* clip = ReadClip(bytes);
    EvaluateMuscleClip(*clip);
    BindIntoAnimationSet(*clip);

    // What was kept writes and reads back (compressed when it was read so).
    dynamic_array<unsigned char> written(kMemTempAllocId);
    WriteObjectToMemory(*clip, written, 0);
    AnimationClip* again = ReadClip(written);
    DeleteObject(again);
    DeleteObject(clip);
    return 0;
}
