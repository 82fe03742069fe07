#pragma once

#include <atomic>

#include "Runtime/Core/Allocator/BaseAllocator.h"
#include "Runtime/Core/Allocator/MembershipTable.h"
#include "Runtime/Core/FastLock.h"

// The general heap allocator: blocks come from LLAlloc with the shared heap
// block header, and a membership table answers whether a pointer is one of
// this allocator's live blocks.
//
// Every allocation and every free takes one lock, for a table update and a
// few counters. The locks are split by address range (64 MiB each, which is
// the size of the system heap's per-thread arenas), so threads that churn
// their own blocks rarely meet; the used and peak bytes are kept once for
// the whole allocator. Ownership questions take no lock.
template <class LLAlloc>
class ArdynDefaultAllocator : public BaseAllocator
{
public:
    explicit ArdynDefaultAllocator(const char* name);
    ~ArdynDefaultAllocator() override;

    void* Allocate(size_t size, size_t align) override;
    void* Reallocate(void* ptr, size_t size, size_t align) override;
    void Deallocate(void* ptr) override;
    bool Contains(const void* ptr) override;
    bool TryDeallocate(void* ptr) override;
    size_t GetPtrSize(const void* ptr) const override;
    void* GetBlockHeader(void* ptr) override { return ptr; }

    size_t GetUsedBytes() const override;
    size_t GetUsedBytesWithOverhead() const override;
    size_t GetReservedBytes() const override;
    size_t GetPeakUsedBytes() const override;
    size_t GetAllocationCount() const override;

private:
    enum
    {
        kShardCount = 16,
        kShardShift = 26
    };

    // One address range's lock and counters, on its own cache line.
    struct alignas(64) Shard
    {
        FastLock lock;
        size_t reservedBytes = 0;
        size_t bookKeepingBytes = 0;
        size_t allocationCount = 0;
    };

    static size_t ShardIndex(const void* ptr)
    {
        return (reinterpret_cast<uintptr_t>(ptr) >> kShardShift) % kShardCount;
    }
    // Under the shard's lock. False when the table could not grow.
    bool Register(Shard& shard, void* ptr, size_t size);
    // Under the shard's lock. False when the block is not recorded here.
    bool Unregister(Shard& shard, void* ptr);
    void AddUsed(size_t size);

    MembershipTable m_Table;
    Shard m_Shards[kShardCount];
    alignas(64) std::atomic<size_t> m_Used{0};
    std::atomic<size_t> m_Peak{0};
};

class LowLevelAllocator;
extern template class ArdynDefaultAllocator<LowLevelAllocator>;
