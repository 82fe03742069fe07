#pragma once

// What the animator benchmarks share: looping test curves, asset objects
// made and read from records the way the player reads them (avatars and
// one-state controllers among them), a fixed number of job workers, and the
// engine started for them.

#include <cmath>
#include <functional>
#include <string>

#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/movanta/memory.h"
#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/JobScheduler.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Player/ModuleInterfaces/IHost.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Tests/Animator/AnimatorSceneSupport.h"
#include "Tests/Support/StandInHostServices.h"

namespace AnimatorBenchmarks
{
// Five keys over length seconds, of a sine of the given phase.
inline AnimationCurve Wave(float phase, float amplitude, float length)
{
    AnimationCurve curve;
    for (int k = 0; k < 5; ++k)
    {
        const float t = length * float(k) / 4.0f;
        AnimationCurve::Keyframe key(t, amplitude * std::sin(phase + float(k)));
        key.inSlope = key.outSlope = amplitude * std::cos(phase + float(k));
        curve.AddKey(key);
    }
    return curve;
}

template <class T>
T* NewAsset(int classID)
{
    T* object = static_cast<T*>(Object::CreateObjectByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault));
    object->Reset();
    return object;
}

// An asset's stored record: its name, a size field, then what body writes.
inline dynamic_array<unsigned char> Record(const char* name, const char* sizeField,
                                           movanta::memory::Allocator& allocator,
                                           const std::function<void(BinaryWriteTransfer&)>& body)
{
    dynamic_array<unsigned char> record(kMemTempAllocId);
    MemoryCacheWriter cacher(record);
    BinaryWriteTransfer transfer(0);
    transfer.SetOutput(&cacher);
    std::string stored = name;
    transfer.Transfer(stored, "m_Name");
    uint32_t size = 0;
    transfer.Transfer(size, sizeField);
    transfer.SetAllocator(&allocator);
    body(transfer);
    transfer.CompleteWriting();
    return record;
}

// The name of child transform index of the benchmarks' props.
inline std::string ChildName(int index)
{
    return "C" + std::to_string(index);
}

// An avatar asset read from its constant's record.
inline Avatar* AvatarAsset(const char* name, movanta::animation::AvatarConstant& constant,
                           movanta::memory::Allocator& allocator)
{
    Avatar* avatar = NewAsset<Avatar>(ClassID::Avatar);
    ReadObjectFromMemory(*avatar, Record(name, "m_AvatarSize", allocator, [&](BinaryWriteTransfer& transfer) {
                             transfer.Transfer(constant, "m_Avatar");
                             movanta::TOSVector table;
                             transfer.Transfer(table, "m_TOS");
                         }),
                         0);
    avatar->OnLoaded(1);
    return avatar;
}

// A controller asset of one layer whose one state, stateName, loops clip;
// a humanoid one places the feet and masks in the whole body.
inline AnimatorController* OneStateController(const char* name, const char* stateName, AnimationClip* clip,
                                              bool humanoid)
{
    movanta::memory::ChainedAllocator allocator(1 << 16);
    movanta::animation::ControllerConstant* constant = AnimatorSceneTests::SingleClipController(allocator, {stateName});
    if (humanoid)
    {
        constant->m_StateMachineArray[0]->m_StateConstantArray[0]->m_IKOnFeet = true;
        movanta::human::HumanPoseMaskFill(constant->m_LayerArray[0]->m_BodyMask);
    }
    AnimatorController* controller = NewAsset<AnimatorController>(ClassID::AnimatorController);
    ReadObjectFromMemory(*controller, Record(name, "m_ControllerSize", allocator, [&](BinaryWriteTransfer& transfer) {
                             transfer.Transfer(*constant, "m_Controller");
                             movanta::TOSVector table;
                             transfer.Transfer(table, "m_TOS");
                             AnimationClipVector clips(kMemTempAllocId);
                             clips.push_back(PPtr<AnimationClip>(clip));
                             transfer.Transfer(clips, "m_AnimationClips");
                             transfer.Align();
                         }),
                         0);
    controller->OnLoaded(1);
    return controller;
}

// Exactly count job workers (none: jobs run inline) for the length of one
// benchmark run; the engine's own scheduler comes back afterwards.
struct Workers
{
    explicit Workers(int count)
    {
        DestroyJobScheduler();
        if (count > 0)
            CreateJobScheduler(count + 1);
    }
    ~Workers()
    {
        DestroyJobScheduler();
        CreateJobScheduler(GetIHost().GetProcessorCount());
    }
};

// The engine with its graphics, on the stand-in host; false when it did
// not start.
inline bool StartEngine()
{
    SetIHost(&TestSupport::GetStandInHostServices());
    Thread::SetMainThreadID();
    InitializeThreadMemory();
    RunInitCallbacks();
    return InitializeEngine() && InitializeEngineGraphics();
}
} // namespace AnimatorBenchmarks
