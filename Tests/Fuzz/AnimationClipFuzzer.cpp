// Fuzzes the reading of one animation clip's stored bytes (curves by kind,
// the compressed rotation list, the muscle clip blob with its fixed arrays
// and blob arrays, the binding table and the events) into the build's own
// AnimationClip, the load check and range after it, then writing the clip
// back and reading that again. Every input must be refused with an error or
// give a clip that stays inside its data: never a crash, a read outside a
// buffer, a hang or a huge allocation.

#include <cstddef>
#include <cstdint>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectClasses.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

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

    // What was kept writes and reads back (compressed when it was read so).
    dynamic_array<unsigned char> written(kMemTempAllocId);
    WriteObjectToMemory(*clip, written, 0);
    AnimationClip* again = ReadClip(written);
    DeleteObject(again);
    DeleteObject(clip);
    return 0;
}
