#pragma once

#include <cstddef>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/MemoryPool.h"

// A standard-library allocator that takes single nodes of node-based
// containers (maps, lists) from a fixed-block pool, so that filling a map
// with many entries does not allocate entry by entry. Requests that do not
// fit one pool block go to the pool's label directly. The pool is not locked:
// the container's owner guards both.
template <class T>
class PoolNodeAllocator
{
public:
    typedef T value_type;

    template <class U>
    struct rebind
    {
        typedef PoolNodeAllocator<U> other;
    };

    explicit PoolNodeAllocator(MemoryPool* pool) noexcept : m_Pool(pool) {}
    template <class U>
    PoolNodeAllocator(const PoolNodeAllocator<U>& other) noexcept : m_Pool(other.GetPool())
    {
    }

    T* allocate(size_t count)
    {
        if (UsesPool(count))
            return static_cast<T*>(m_Pool->AllocateBlock());
        const size_t bytes = count > size_t(-1) / sizeof(T) ? size_t(-1) : count * sizeof(T);
        return static_cast<T*>(MallocWithLabel(bytes, 16, kMemPoolAllocId, kAllocateOptionNone, __FILE__, __LINE__));
    }
    void deallocate(T* pointer, size_t count) noexcept
    {
        if (UsesPool(count))
            m_Pool->Deallocate(pointer);
        else
            FreeWithLabel(pointer, kMemPoolAllocId);
    }

    MemoryPool* GetPool() const { return m_Pool; }

    template <class U>
    bool operator==(const PoolNodeAllocator<U>& other) const noexcept
    {
        return m_Pool == other.GetPool();
    }
    template <class U>
    bool operator!=(const PoolNodeAllocator<U>& other) const noexcept
    {
        return m_Pool != other.GetPool();
    }

private:
    bool UsesPool(size_t count) const
    {
        return count == 1 && sizeof(T) <= size_t(m_Pool->GetBlockSize()) && alignof(T) <= 16;
    }

    MemoryPool* m_Pool;
};
