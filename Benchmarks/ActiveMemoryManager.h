#pragma once

// The allocators are measured as the engine runs them: the main thread is
// recorded and the memory manager active before the first benchmark. A
// benchmark program defines one object of this type at namespace scope.

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"

struct ActivateMemoryManager
{
    ActivateMemoryManager()
    {
        Thread::SetMainThreadID();
        InitializeThreadMemory();
    }
};
