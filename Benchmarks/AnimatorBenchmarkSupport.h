#pragma once

// What the animator benchmarks share: looping test curves, asset objects
// made and read from records the way the player reads them, a fixed number
// of job workers, and the engine started for them.

#include <cmath>
#include <functional>
#include <string>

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
