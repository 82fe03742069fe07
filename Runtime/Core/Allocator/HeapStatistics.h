#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Allocator/AllocatorThreadSlot.h"

// The used bytes, live blocks and peak of a heap allocator that many threads
// use at once without a lock. Each thread counts into its own share (see
// AllocatorThreadSlot.h) with plain stores; the totals are the sums of the
// shares and are exact whenever no thread is counting. A block freed by
// another thread than its allocator's is simply subtracted from the freeing
// thread's share.
//
// The peak is sampled when a share grows past the level at which it last
// sampled: exactly at every new high while only one thread has ever counted
// here, and at least every kPeakSampleBytes of a share's growth once several
// have, so that threads that allocate steadily do not read every share on
// every block.
class HeapStatistics
{
public:
    enum
    {
        kPeakSampleBytes = 4096
    };

    struct alignas(64) Share
    {
        std::atomic<int64_t> usedBytes{0};
        std::atomic<int64_t> allocations{0};
        // The share's used bytes when it last sampled the peak.
        std::atomic<int64_t> peakSampledAt{0};
    };

    HeapStatistics() = default;
    HeapStatistics(const HeapStatistics&) = delete;
    HeapStatistics& operator=(const HeapStatistics&) = delete;

    void CountAllocation(size_t size) { Count(int64_t(size), 1); }
    void CountDeallocation(size_t size) { Count(-int64_t(size), -1); }

    // The calling thread's own share, marked as written, or null when the
    // thread counts in the shared one. A caller that keeps it for the thread
    // counts into it directly with the two calls below, which only that
    // thread may make.
    Share* GetThreadShare();
    void CountAllocation(Share& share, size_t size) { CountInOwnShare(share, int64_t(size), 1); }
    void CountDeallocation(Share& share, size_t size) { CountInOwnShare(share, -int64_t(size), -1); }

    size_t GetUsedBytes() const;
    size_t GetAllocationCount() const;
    // At least the used bytes now.
    size_t GetPeakUsedBytes() const;

private:
    void Count(int64_t bytes, int64_t blocks)
    {
        const int slot = GetAllocatorThreadSlot();
        Share& share = m_Shares[slot];
        if (slot == kSharedAllocatorThreadSlot)
        {
            m_SharedWritten.store(true, std::memory_order_relaxed);
            const int64_t used = share.usedBytes.fetch_add(bytes, std::memory_order_relaxed) + bytes;
            share.allocations.fetch_add(blocks, std::memory_order_relaxed);
            if (bytes > 0 && used > share.peakSampledAt.load(std::memory_order_relaxed))
                SamplePeak(share, used);
            return;
        }
        const uint64_t bit = uint64_t(1) << slot;
        if ((m_Written.load(std::memory_order_relaxed) & bit) == 0)
            m_Written.fetch_or(bit, std::memory_order_relaxed);
        CountInOwnShare(share, bytes, blocks);
    }

    void CountInOwnShare(Share& share, int64_t bytes, int64_t blocks)
    {
        // Only this thread writes its share.
        const int64_t used = share.usedBytes.load(std::memory_order_relaxed) + bytes;
        share.usedBytes.store(used, std::memory_order_relaxed);
        share.allocations.store(share.allocations.load(std::memory_order_relaxed) + blocks,
                                std::memory_order_relaxed);
        if (bytes > 0 && used > share.peakSampledAt.load(std::memory_order_relaxed))
            SamplePeak(share, used);
    }

    void SamplePeak(Share& share, int64_t used);
    int64_t Sum(std::atomic<int64_t> Share::*field) const;

    Share m_Shares[kAllocatorThreadSlots + 1];
    // The slots whose shares have been written, and whether the shared one has.
    std::atomic<uint64_t> m_Written{0};
    std::atomic<bool> m_SharedWritten{false};
    std::atomic<int64_t> m_PeakUsedBytes{0};
};
