#pragma once

#include <cstddef>
#include <cstdint>

// The interface every allocator of the memory manager shares. Counters are
// kept by the allocators that keep statistics; the others leave them at 0.
class BaseAllocator
{
public:
    explicit BaseAllocator(const char* name);
    virtual ~BaseAllocator() = default;
    BaseAllocator(const BaseAllocator&) = delete;
    BaseAllocator& operator=(const BaseAllocator&) = delete;

    // align is a multiple of 16.
    virtual void* Allocate(size_t size, size_t align) = 0;
    virtual void* Reallocate(void* ptr, size_t size, size_t align);
    virtual void Deallocate(void* ptr) = 0;
    virtual bool Contains(const void* ptr) = 0;
    // Frees the block when it is this allocator's and answers whether it
    // was; the allocators that lock do the test and the release in one
    // locked step.
    virtual bool TryDeallocate(void* ptr);
    virtual bool IsActiveOnThread() { return true; }
    virtual bool VerifyHeap() { return true; }
    virtual bool VerifyBlock(const void* ptr) { return true; }

    virtual size_t GetUsedBytes() const { return m_UsedBytes; }
    virtual size_t GetUsedBytesWithOverhead() const { return m_UsedBytes + m_BookKeepingBytes; }
    virtual size_t GetReservedBytes() const { return m_ReservedBytes; }
    virtual size_t GetPeakUsedBytes() const { return m_PeakUsedBytes; }
    virtual void CountFreeBlocksBySize(size_t* counts, int count) {}
    virtual void CountUsedBlocksBySize(size_t* counts, int count) {}
    // The size the block was requested with (0 when unknown).
    virtual size_t GetPtrSize(const void* ptr) const { return 0; }
    virtual void* GetBlockHeader(void* ptr) { return nullptr; }

    const char* GetName() const { return m_Name; }
    int GetIdentifier() const { return m_Identifier; }
    virtual size_t GetAllocationCount() const { return m_AllocationCount; }

    virtual void ThreadInitialize(BaseAllocator* allocator) {}
    virtual void ThreadCleanup() {}
    virtual void FrameMaintenance(bool cleanup) {}

protected:
    void CountAllocation(size_t size, size_t bookKeeping)
    {
        m_UsedBytes += size;
        m_BookKeepingBytes += bookKeeping;
        if (m_UsedBytes > m_PeakUsedBytes)
            m_PeakUsedBytes = m_UsedBytes;
        ++m_AllocationCount;
    }
    void CountDeallocation(size_t size, size_t bookKeeping)
    {
        m_UsedBytes -= size;
        m_BookKeepingBytes -= bookKeeping;
        --m_AllocationCount;
    }

    const char* m_Name;
    int m_Identifier;
    size_t m_UsedBytes;
    size_t m_ReservedBytes;
    size_t m_BookKeepingBytes;
    size_t m_PeakUsedBytes;
    size_t m_AllocationCount;
};
