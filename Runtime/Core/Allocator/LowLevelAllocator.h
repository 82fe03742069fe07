#pragma once

#include <cstddef>

// The system heap with a size prefix: every block is preceded by 16 bytes
// whose first word holds the size asked for, so results keep the system's
// 16-byte alignment.
class LowLevelAllocator
{
public:
    enum { kHeaderSize = 16 };

    static void* Malloc(size_t size);
    // count * size bytes, zero-filled; null when the product overflows.
    static void* Calloc(size_t count, size_t size);
    static void* Realloc(void* ptr, size_t size);
    static void Free(void* ptr);
    static size_t GetSize(const void* ptr);
};
