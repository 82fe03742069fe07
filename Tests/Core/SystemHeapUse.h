#pragma once

// What the system heap (glibc) has handed out and not taken back, to see
// that blocks an allocator kept for reuse were given back. A sanitizer that
// replaces the system heap leaves these figures still: tests leave out
// those checks then.

#include <cstddef>
#include <cstdlib>
#include <malloc.h>

inline size_t SystemHeapBytesInUse()
{
    return mallinfo2().uordblks;
}

inline bool SystemHeapIsMeasurable()
{
    size_t before = SystemHeapBytesInUse();
    // Volatile, or the compiler drops the unused pair of calls.
    void* volatile probe = std::malloc(4000);
    size_t during = SystemHeapBytesInUse();
    std::free(probe);
    return during >= before + 4000;
}
