#pragma once

#include <atomic>

#include "Runtime/Core/Allocator/BaseAllocator.h"

// A thread's stack for short-lived temporary memory: allocation bumps the top,
// freeing the top pops it (with every freed allocation below it). An
// allocation that does not fit, or that follows one that did not, goes to the
// heap under label TempOverflow. Only its own thread touches it, so it takes
// no lock; the statistics are atomics so that other threads may read them.
//
// Each allocation is preceded by a header area of 16 bytes rounded up to the
// alignment, ending in (size << 1) | freed bit, the header area's size and the
// previous allocation.
class StackAllocator final : public BaseAllocator
{
public:
    enum
    {
        kHeaderSize = 16
    };

    StackAllocator(size_t capacity, const char* name);
    ~StackAllocator() override;

    void* Allocate(size_t size, size_t align) override;
    void* Reallocate(void* ptr, size_t size, size_t align) override;
    void Deallocate(void* ptr) override;
    bool Contains(const void* ptr) override;
    size_t GetUsedBytes() const override { return m_ChainBytes.load(std::memory_order_relaxed); }
    size_t GetUsedBytesWithOverhead() const override
    {
        return GetUsedBytes() + kHeaderSize * m_ChainLength.load(std::memory_order_relaxed);
    }
    size_t GetReservedBytes() const override { return m_Capacity; }
    size_t GetPtrSize(const void* ptr) const override;

    // True when ptr lies in the stack's own block (not an overflow block).
    bool InBlock(const void* ptr) const;
    void* GetTop() const { return m_Top; }
    bool IsEmpty() const { return m_Top == nullptr; }

private:
    struct Header
    {
        uint32_t sizeAndFreed;
        uint32_t headerArea;
        void* previous;
    };
    static_assert(sizeof(Header) == kHeaderSize, "stack allocation header");

    static Header* HeaderOf(const void* ptr);
    static size_t SizeOf(const void* ptr);
    static bool IsFreed(const void* ptr);
    static char* StartOf(const void* ptr);
    void* TopEnd() const;
    void Pop();
    void Push(void* ptr, size_t size, size_t headerArea);

    char* m_Block;
    size_t m_Capacity;
    void* m_Top;
    std::atomic<size_t> m_ChainBytes;
    std::atomic<size_t> m_ChainLength;
};
