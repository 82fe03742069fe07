/*
 * Sums, samples and hands out the per-thread shares. Readers visit only shares flagged in
 * m_Written or m_SharedWritten, so an unflagged share is missing from the totals.
 */
#include "Runtime/Core/Allocator/HeapStatistics.h"

int64_t HeapStatistics::Sum(std::atomic<int64_t> Share::*field) const
{
    int64_t total = 0;
    // Each round clears the lowest set bit: a mask of 0b1010 reads shares 1 and 3.
    for (uint64_t written = m_Written.load(std::memory_order_relaxed); written != 0; written &= written - 1)
        total += (m_Shares[__builtin_ctzll(written)].*field).load(std::memory_order_relaxed);
    if (m_SharedWritten.load(std::memory_order_relaxed))
        total += (m_Shares[kSharedAllocatorThreadSlot].*field).load(std::memory_order_relaxed);
    return total;
}

void HeapStatistics::SamplePeak(Share& share, int64_t used)
{
    const uint64_t written = m_Written.load(std::memory_order_relaxed);
    // The mask test is zero when at most one slot has written.
    const bool alone = !m_SharedWritten.load(std::memory_order_relaxed) && (written & (written - 1)) == 0;
    if (!alone && used < share.peakSampledAt.load(std::memory_order_relaxed) + kPeakSampleBytes)
        return;
    share.peakSampledAt.store(used, std::memory_order_relaxed);
    const int64_t total = Sum(&Share::usedBytes);
    int64_t peak = m_PeakUsedBytes.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends once another thread has stored an equal or
    // higher one.
    while (total > peak && !m_PeakUsedBytes.compare_exchange_weak(peak, total, std::memory_order_relaxed))
    {
    }
}

size_t HeapStatistics::GetUsedBytes() const
{
    const int64_t total = Sum(&Share::usedBytes);
    // A sum taken during counting may see a free but not its allocation, and so be negative.
    return total > 0 ? size_t(total) : 0;
}

size_t HeapStatistics::GetAllocationCount() const
{
    const int64_t total = Sum(&Share::allocations);
    return total > 0 ? size_t(total) : 0;
}

size_t HeapStatistics::GetPeakUsedBytes() const
{
    const size_t peak = size_t(m_PeakUsedBytes.load(std::memory_order_relaxed));
    const size_t used = GetUsedBytes();
    return peak > used ? peak : used;
}

HeapStatistics::Share* HeapStatistics::GetThreadShare()
{
    const int slot = GetAllocatorThreadSlot();
    if (slot == kSharedAllocatorThreadSlot)
        return nullptr;
    const uint64_t bit = uint64_t(1) << slot;
    // Loading first spares the atomic write once the bit is set.
    if ((m_Written.load(std::memory_order_relaxed) & bit) == 0)
        m_Written.fetch_or(bit, std::memory_order_relaxed);
    return &m_Shares[slot];
}
