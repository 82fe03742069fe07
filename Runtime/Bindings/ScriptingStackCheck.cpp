#include "Runtime/Bindings/ScriptingStackCheck.h"

#include <pthread.h>

#include <cstdint>

#include <mono/metadata/exception.h>
#include <mono/metadata/object.h>

namespace
{
// The lowest address of this thread's stack plus the reserve; found once per
// thread (0 until then; 1 where the bounds cannot be found, so nothing is
// ever refused there).
thread_local uintptr_t tStackFloor = 0;

uintptr_t FindStackFloor()
{
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return 1;
    void* low = nullptr;
    size_t size = 0;
    const bool found = pthread_attr_getstack(&attributes, &low, &size) == 0;
    pthread_attr_destroy(&attributes);
    if (!found || size <= kScriptingStackReserve)
        return 1;
    return reinterpret_cast<uintptr_t>(low) + kScriptingStackReserve;
}
} // namespace

bool IsScriptingStackNearlyExhausted()
{
    if (tStackFloor == 0)
        tStackFloor = FindStackFloor();
    return reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) < tStackFloor;
}

void RaiseScriptingStackOverflow()
{
    mono_runtime_set_pending_exception(mono_get_exception_stack_overflow(), false);
}
