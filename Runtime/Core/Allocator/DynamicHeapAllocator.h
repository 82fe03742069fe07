#pragma once

#include "Runtime/Core/Allocator/BaseAllocator.h"
#include "Runtime/Core/Allocator/TLSFPool.h"
#include "Runtime/Core/Mutex.h"

// A heap of TLSF pools taken from LLAlloc a pool at a time; requests of a
// quarter of the pool size or more get a system block of their own. A pool
// goes back to the system with its last block. Blocks carry the shared heap
// block header.
template <class LLAlloc>
class DynamicHeapAllocator : public BaseAllocator
{
public:
    // Requests whose rounded size is below threshold use a pool list of their
    // own (0 = none). Without locking, allocation and free do not lock.
    DynamicHeapAllocator(size_t poolSize, size_t threshold, bool useLocking, const char* name);
    ~DynamicHeapAllocator() override;

    void* Allocate(size_t size, size_t align) override;
    void* Reallocate(void* ptr, size_t size, size_t align) override;
    void Deallocate(void* ptr) override;
    bool Contains(const void* ptr) override;
    bool VerifyHeap() override;
    bool VerifyBlock(const void* ptr) override { return true; }
    void CountFreeBlocksBySize(size_t* counts, int count) override;
    void CountUsedBlocksBySize(size_t* counts, int count) override;
    size_t GetPtrSize(const void* ptr) const override;
    void* GetBlockHeader(void* ptr) override { return ptr; }

    size_t GetPoolCount() const;
    size_t GetLargeAllocationCount() const;

private:
    struct Pool
    {
        Pool* next;
        Pool* prev;
        TLSFPool::Control* control;
        char* memory;
        size_t size;
        size_t allocationCount;
        size_t allocatedBytes;
    };
    struct PoolList
    {
        Pool* head = nullptr;
    };
    struct LargeAllocation
    {
        LargeAllocation* next;
        void* block;
        void* ptr;
        size_t size;
    };

    void* AllocateLocked(size_t size, size_t align);
    void DeallocateLocked(void* ptr);
    void* AllocateFromPool(Pool* pool, size_t need);
    Pool* CreatePool(PoolList& list, size_t size);
    void DestroyPool(PoolList& list, Pool* pool);
    void LinkFront(PoolList& list, Pool* pool);
    void Unlink(PoolList& list, Pool* pool);
    Pool* FindPool(const void* raw, PoolList** list) const;
    LargeAllocation* FindLarge(const void* raw, LargeAllocation** previous) const;
    bool ShouldLock() const;

    size_t m_Threshold;
    PoolList m_SmallPools;
    PoolList m_LargePools;
    mutable Mutex m_Mutex;
    bool m_UseLocking;
    size_t m_PoolSize;
    LargeAllocation* m_LargeAllocations;
};

class LowLevelAllocator;
extern template class DynamicHeapAllocator<LowLevelAllocator>;
