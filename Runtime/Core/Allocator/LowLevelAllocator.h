#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The system heap under the two heap allocators. Blocks carry no header of
// their own: the heap block header above already records the requested size,
// and the system's blocks are 16-byte aligned.
class LowLevelAllocator
{
public:
    static void* Malloc(size_t size) { return std::malloc(size); }
    // count * size bytes, zero-filled; null when the product overflows.
    static void* Calloc(size_t count, size_t size)
    {
        if (size != 0 && count > SIZE_MAX / size)
            return nullptr;
        return std::calloc(count, size);
    }
    static void* Realloc(void* ptr, size_t size) { return std::realloc(ptr, size); }
    static void Free(void* ptr) { std::free(ptr); }
};
