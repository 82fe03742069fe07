#pragma once

// A growable array of plain values whose storage is mapped straight from the
// kernel, never taken from an allocator: it can grow while every other
// thread is suspended, when one of them may hold an allocator's lock (the C
// library's, or the memory manager's, which sit on it). Growing remaps the
// pages instead of copying them; pages come zeroed and are committed when
// first touched. A mapping the kernel refuses leaves the array as it was and
// answers false: nothing here logs, since logging allocates.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

#include "Runtime/Core/Assert.h"

namespace PageMapping
{
// Whole pages, zeroed, or null.
inline void* Map(size_t bytes)
{
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}
// The block grown to bytes (its contents kept, the rest zeroed), or null
// with the block unchanged. The block may move.
inline void* Grow(void* block, size_t oldBytes, size_t bytes)
{
    void* grown = mremap(block, oldBytes, bytes, MREMAP_MAYMOVE);
    return grown == MAP_FAILED ? nullptr : grown;
}
inline void Unmap(void* block, size_t bytes)
{
    munmap(block, bytes);
}
// bytes rounded up to whole pages. The page size is read each time: a
// guarded local static may take a lock.
inline size_t RoundToPages(size_t bytes)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}
} // namespace PageMapping

template <class T>
class PageMappedArray
{
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "the pages are moved and dropped without running any code of T");

public:
    PageMappedArray() = default;
    ~PageMappedArray() { Release(); }
    PageMappedArray(const PageMappedArray&) = delete;
    PageMappedArray& operator=(const PageMappedArray&) = delete;

    size_t Size() const { return m_Size; }
    bool Empty() const { return m_Size == 0; }
    size_t Capacity() const { return m_Capacity; }

    T& operator[](size_t index) { return m_Data[index]; }
    const T& operator[](size_t index) const { return m_Data[index]; }
    T& Back() { return m_Data[m_Size - 1]; }

    // Only within the capacity: growing is the caller's decision, made where
    // it may fail.
    void PushBack(const T& value)
    {
        ARDYN_ASSERT(m_Size < m_Capacity);
        m_Data[m_Size++] = value;
    }
    void PopBack() { --m_Size; }
    void Clear() { m_Size = 0; }

    // Room for at least count values, the contents kept.
    bool Reserve(size_t count)
    {
        if (count <= m_Capacity)
            return true;
        const size_t bytes = PageMapping::RoundToPages(count * sizeof(T));
        void* block = m_Data == nullptr ? PageMapping::Map(bytes) : PageMapping::Grow(m_Data, m_Bytes, bytes);
        if (block == nullptr)
            return false;
        m_Data = static_cast<T*>(block);
        m_Bytes = bytes;
        m_Capacity = bytes / sizeof(T);
        return true;
    }
    // count values; those added are zero.
    bool Resize(size_t count)
    {
        if (count > m_Size)
        {
            const size_t oldCapacity = m_Capacity;
            if (!Reserve(count))
                return false;
            // Pages mapped just now are zeroed; below the old capacity lie
            // earlier values.
            const size_t written = count < oldCapacity ? count : oldCapacity;
            if (written > m_Size)
                std::memset(static_cast<void*>(m_Data + m_Size), 0, (written - m_Size) * sizeof(T));
        }
        m_Size = count;
        return true;
    }
    void Swap(PageMappedArray& other)
    {
        std::swap(m_Data, other.m_Data);
        std::swap(m_Size, other.m_Size);
        std::swap(m_Capacity, other.m_Capacity);
        std::swap(m_Bytes, other.m_Bytes);
    }
    // The pages go back to the kernel.
    void Release()
    {
        if (m_Data != nullptr)
            PageMapping::Unmap(m_Data, m_Bytes);
        m_Data = nullptr;
        m_Size = 0;
        m_Capacity = 0;
        m_Bytes = 0;
    }

private:
    T* m_Data = nullptr;
    size_t m_Size = 0;
    size_t m_Capacity = 0;
    size_t m_Bytes = 0;
};
