#pragma once

#include "Runtime/Core/Allocator/BaseAllocator.h"
#include "Runtime/Core/Allocator/HeapStatistics.h"
#include "Runtime/Core/Allocator/MembershipTable.h"

// The general heap allocator: blocks come from LLAlloc with the shared heap
// block header, and a membership table answers whether a pointer is one of
// this allocator's live blocks.
//
// It takes no lock: a block enters and leaves the table with one atomic
// instruction each (leaving is the ownership test too), and the statistics
// are counted per thread (HeapStatistics). Reserved bytes are the used bytes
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

private:
    MembershipTable m_Table;
    HeapStatistics m_Statistics;
};

class LowLevelAllocator;
extern template class ArdynDefaultAllocator<LowLevelAllocator>;
