#pragma once

#include "Runtime/Core/Allocator/BaseAllocator.h"
#include "Runtime/Core/Allocator/HeapStatistics.h"
#include "Runtime/Core/Allocator/HeapThreadCache.h"
#include "Runtime/Core/Allocator/MembershipTable.h"

// The general heap allocator: blocks come from LLAlloc with the shared heap
// block header, and a membership table answers whether a pointer is one of
// this allocator's live blocks.
//
// It takes no lock: a block enters and leaves the table with one atomic
// instruction each, and the statistics are counted per thread
// (HeapStatistics). Small blocks freed with the usual alignment of 16 are
// kept in the freeing thread's cache (HeapThreadCache.h) for its next
// request of their size class, so that such a pair needs neither the
// system heap nor an atomic instruction; a cached block is not live, and
// the ownership test answers no for it. Reserved bytes are the used bytes
// plus 19 per live block, the bookkeeping bytes 19 per live block plus the
// table's nodes.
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

    size_t GetUsedBytes() const override { return m_Statistics.GetUsedBytes(); }
    size_t GetUsedBytesWithOverhead() const override;
    size_t GetReservedBytes() const override;
    size_t GetPeakUsedBytes() const override { return m_Statistics.GetPeakUsedBytes(); }
    size_t GetAllocationCount() const override { return m_Statistics.GetAllocationCount(); }

    // Gives the calling thread's cached blocks back to the system.
    void ThreadCleanup() override;

private:
    // The calling thread's cache of this allocator's blocks, or null when the
    // thread keeps none.
    HeapThreadCache::Bins* ThreadBins()
    {
        HeapThreadCache::Bins* bins = HeapThreadCache::FindBins(m_CacheSlot, m_CacheGeneration);
        return bins != nullptr ? bins : BindThreadBins();
    }
    [[gnu::noinline]] HeapThreadCache::Bins* BindThreadBins();
    // A fresh block of rawSize system bytes, registered; null when out of
    // memory.
    void* AllocateFromSystem(size_t size, size_t align, size_t rawSize);
    // Unregisters a live block and returns it to the system. Kept out of
    // the inline free path.
    [[gnu::noinline]] bool ReleaseToSystem(void* ptr, size_t size);

    MembershipTable m_Table;
    HeapStatistics m_Statistics;
    // This allocator's slot in every thread's cache (HeapThreadCache::kNoSlot
    // when it has none) and the identifier the slot is held under.
    int m_CacheSlot;
    uint32_t m_CacheGeneration;
};

class LowLevelAllocator;
extern template class ArdynDefaultAllocator<LowLevelAllocator>;
