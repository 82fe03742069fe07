#pragma once

// Single nodes of the GUI's sets come from one fixed-size pool per node size
// ("mempoolalloc": one node per block, 32768-byte bubbles, label PoolAlloc),
// made on first use and never destroyed; larger requests use the heap.

#include <cstddef>
#include <new>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/MemoryPool.h"

template <class T> class GUIPoolAllocator
{
public:
    typedef T value_type;

    GUIPoolAllocator() noexcept {}
    template <class U> GUIPoolAllocator(const GUIPoolAllocator<U>&) noexcept {}

    T* allocate(size_t n)
    {
        if (n == 1)
            return static_cast<T*>(Pool().AllocateBlock());
        return static_cast<T*>(ARDYN_MALLOC(kMemPoolAlloc, n * sizeof(T)));
    }
    void deallocate(T* p, size_t n)
    {
        if (n == 1)
            Pool().Deallocate(p);
        else
            ARDYN_FREE(kMemPoolAlloc, p);
    }

    template <class U> bool operator==(const GUIPoolAllocator<U>&) const noexcept { return true; }
    template <class U> bool operator!=(const GUIPoolAllocator<U>&) const noexcept { return false; }

private:
    static MemoryPool& Pool()
    {
        static MemoryPool* pool = new (ARDYN_MALLOC(kMemPoolAlloc, sizeof(MemoryPool)))
            MemoryPool("mempoolalloc", int(sizeof(T) < sizeof(void*) ? sizeof(void*) : sizeof(T)), 32768,
                       kMemPoolAlloc);
        return *pool;
    }
};
