/*
 * Routes the kit's allocations either to callbacks or to the C heap, chosen per call by memory
 * type, and counts the live blocks. A block must be resized and freed with the type it was
 * allocated with, since the type alone decides which heap it returns to. That is also why the
 * callbacks and mask may not change while a system lives.
 */
#include "Platform/AudioKit/KitMemory.h"
#include "Platform/AudioKit/KitTestSeam.h"

#include "Runtime/Audio/AudioKit.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace AudioKit
{
namespace
{
MemoryAllocCallback g_Alloc = nullptr;
MemoryReallocCallback g_Realloc = nullptr;
MemoryFreeCallback g_Free = nullptr;
unsigned g_TypeMask = 0;
// Systems alive: the allocator may change only while none is, since all kit
// memory belongs to a system.
std::atomic<int> g_SystemsAlive{0};
// Relaxed updates are enough, because the counter guards no other data.
std::atomic<size_t> g_LiveAllocations{0};

bool UsesCallbacks(unsigned type) { return g_Alloc != nullptr && (type & g_TypeMask) != 0; }

[[noreturn]] void OutOfMemory(size_t size)
{
    std::fprintf(stderr, "audio kit: out of memory allocating %zu bytes\n", size);
    std::abort();
}
} // namespace

void NoteSystemCreated() { g_SystemsAlive.fetch_add(1); }
void NoteSystemReleased() { g_SystemsAlive.fetch_sub(1); }

Result InitializeMemory(MemoryAllocCallback alloc, MemoryReallocCallback realloc, MemoryFreeCallback free,
                        unsigned typeMask)
{
    if (g_SystemsAlive.load() != 0)
        return kResultInitialized;
    // The callbacks come all three or not at all; a mix would hand blocks of one heap to the
    // other. Three nulls restore the C heap.
    if ((alloc == nullptr) != (free == nullptr) || (alloc == nullptr) != (realloc == nullptr))
        return kResultInvalidParameter;
    g_Alloc = alloc;
    g_Realloc = realloc;
    g_Free = free;
    g_TypeMask = typeMask;
    return kResultOK;
}

// Accepts any level and does nothing with it.
Result SetDebugLevel(int) { return kResultOK; }

void* KitAlloc(size_t size, unsigned type)
{
    // malloc(0) may return null, which would be mistaken for running out of memory.
    if (size == 0)
        size = 1;
    void* memory = UsesCallbacks(type) ? g_Alloc(unsigned(size), type) : std::malloc(size);
    if (memory == nullptr)
        OutOfMemory(size);
    g_LiveAllocations.fetch_add(1, std::memory_order_relaxed);
    return memory;
}

void* KitTryAlloc(size_t size, unsigned type)
{
    if (size == 0)
        size = 1;
    void* memory = UsesCallbacks(type) ? g_Alloc(unsigned(size), type) : std::malloc(size);
    // Only successful allocations are counted, because KitFree ignores null.
    if (memory != nullptr)
        g_LiveAllocations.fetch_add(1, std::memory_order_relaxed);
    return memory;
}

void* KitRealloc(void* ptr, size_t size, unsigned type)
{
    if (ptr == nullptr)
        return KitAlloc(size, type);
    // A size of zero must not reach realloc, which could free the block.
    if (size == 0)
        size = 1;
    void* memory = UsesCallbacks(type) ? g_Realloc(ptr, unsigned(size), type) : std::realloc(ptr, size);
    if (memory == nullptr)
        OutOfMemory(size);
    // The live count stays the same: one block has replaced another.
    return memory;
}

void KitFree(void* ptr, unsigned type)
{
    if (ptr == nullptr)
        return;
    g_LiveAllocations.fetch_sub(1, std::memory_order_relaxed);
    if (UsesCallbacks(type))
        g_Free(ptr, type);
    else
        std::free(ptr);
}

size_t TestSeam::CountLiveAllocations()
{
    return g_LiveAllocations.load();
}
} // namespace AudioKit
