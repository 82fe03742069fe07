#include "Runtime/Core/Allocator/ArdynDefaultAllocator.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Allocator/HeapBlockHeader.h"
#include "Runtime/Core/Allocator/LowLevelAllocator.h"

template <class LLAlloc>
ArdynDefaultAllocator<LLAlloc>::ArdynDefaultAllocator(const char* name) : BaseAllocator(name)
{
}

template <class LLAlloc>
ArdynDefaultAllocator<LLAlloc>::~ArdynDefaultAllocator() = default;

template <class LLAlloc>
void ArdynDefaultAllocator<LLAlloc>::AddUsed(size_t size)
{
    size_t used = m_Used.fetch_add(size, std::memory_order_relaxed) + size;
    size_t peak = m_Peak.load(std::memory_order_relaxed);
    while (used > peak && !m_Peak.compare_exchange_weak(peak, used, std::memory_order_relaxed))
    {
    }
}

template <class LLAlloc>
bool ArdynDefaultAllocator<LLAlloc>::Register(Shard& shard, void* ptr, size_t size)
{
    size_t tableBytes;
    bool inserted = m_Table.Insert(ptr, tableBytes);
    shard.bookKeepingBytes += tableBytes;
    if (!inserted)
        return false;
    shard.bookKeepingBytes += HeapBlockHeader::kBookKeepingBytes;
    shard.reservedBytes += size + HeapBlockHeader::kBookKeepingBytes;
    ++shard.allocationCount;
    AddUsed(size);
    return true;
}

template <class LLAlloc>
bool ArdynDefaultAllocator<LLAlloc>::Unregister(Shard& shard, void* ptr)
{
    size_t tableBytes;
    if (!m_Table.Remove(ptr, tableBytes))
        return false;
    // The header is read only once the block is known to be ours.
    size_t size = HeapBlockHeader::Size(ptr);
    shard.bookKeepingBytes -= tableBytes + HeapBlockHeader::kBookKeepingBytes;
    shard.reservedBytes -= size + HeapBlockHeader::kBookKeepingBytes;
    --shard.allocationCount;
    m_Used.fetch_sub(size, std::memory_order_relaxed);
    return true;
}

template <class LLAlloc>
void* ArdynDefaultAllocator<LLAlloc>::Allocate(size_t size, size_t align)
{
    if (size > HeapBlockHeader::kMaxSize)
        return nullptr;
    void* raw = LLAlloc::Malloc(HeapBlockHeader::RawSize(size, align));
    if (raw == nullptr)
        return nullptr;
    void* ptr = HeapBlockHeader::Write(raw, HeapBlockHeader::PadFor(raw, align), size);
    Shard& shard = m_Shards[ShardIndex(ptr)];
    bool registered;
    {
        FastLock::AutoLock lock(shard.lock);
        registered = Register(shard, ptr, size);
    }
    if (!registered)
    {
        // The membership table could not grow: as out of memory as the heap.
        LLAlloc::Free(raw);
        return nullptr;
    }
    return ptr;
}

template <class LLAlloc>
void* ArdynDefaultAllocator<LLAlloc>::Reallocate(void* ptr, size_t size, size_t align)
{
    if (ptr == nullptr)
        return Allocate(size, align);
    if (size > HeapBlockHeader::kMaxSize)
        return nullptr;

    size_t oldSize = HeapBlockHeader::Size(ptr);
    size_t oldPad = HeapBlockHeader::Pad(ptr);
    void* oldRaw = HeapBlockHeader::Raw(ptr);
    size_t kept = std::min(oldSize, size);
    size_t rawSize = HeapBlockHeader::ResizedRawSize(size, align, oldPad, kept);

    // The block leaves the table before the system may give its address to
    // another thread, whose registration ours then cannot undo.
    Shard& oldShard = m_Shards[ShardIndex(ptr)];
    {
        FastLock::AutoLock lock(oldShard.lock);
        Unregister(oldShard, ptr);
    }
    void* raw = LLAlloc::Realloc(oldRaw, rawSize);
    void* result = raw != nullptr ? HeapBlockHeader::Rewrite(raw, oldPad, kept, size, align) : ptr;
    Shard& shard = m_Shards[ShardIndex(result)];
    FastLock::AutoLock lock(shard.lock);
    // A failed reallocation leaves the old block valid and owned. Should the
    // table fail to grow here, the block stays valid but unowned: freeing it
    // is then reported and skipped rather than corrupting memory.
    Register(shard, result, raw != nullptr ? size : oldSize);
    return raw != nullptr ? result : nullptr;
}

template <class LLAlloc>
void ArdynDefaultAllocator<LLAlloc>::Deallocate(void* ptr)
{
    TryDeallocate(ptr);
}

template <class LLAlloc>
bool ArdynDefaultAllocator<LLAlloc>::TryDeallocate(void* ptr)
{
    if (ptr == nullptr)
        return false;
    Shard& shard = m_Shards[ShardIndex(ptr)];
    {
        FastLock::AutoLock lock(shard.lock);
        if (!Unregister(shard, ptr))
            return false;
    }
    LLAlloc::Free(HeapBlockHeader::Raw(ptr));
    return true;
}

template <class LLAlloc>
bool ArdynDefaultAllocator<LLAlloc>::Contains(const void* ptr)
{
    return m_Table.Contains(ptr);
}

template <class LLAlloc>
size_t ArdynDefaultAllocator<LLAlloc>::GetPtrSize(const void* ptr) const
{
    return HeapBlockHeader::Size(ptr);
}

template <class LLAlloc>
size_t ArdynDefaultAllocator<LLAlloc>::GetUsedBytes() const
{
    return m_Used.load(std::memory_order_relaxed);
}

template <class LLAlloc>
size_t ArdynDefaultAllocator<LLAlloc>::GetUsedBytesWithOverhead() const
{
    size_t bytes = GetUsedBytes();
    for (const Shard& shard : m_Shards)
        bytes += shard.bookKeepingBytes;
    return bytes;
}

template <class LLAlloc>
size_t ArdynDefaultAllocator<LLAlloc>::GetReservedBytes() const
{
    size_t bytes = 0;
    for (const Shard& shard : m_Shards)
        bytes += shard.reservedBytes;
    return bytes;
}

template <class LLAlloc>
size_t ArdynDefaultAllocator<LLAlloc>::GetPeakUsedBytes() const
{
    return m_Peak.load(std::memory_order_relaxed);
}

template <class LLAlloc>
size_t ArdynDefaultAllocator<LLAlloc>::GetAllocationCount() const
{
    size_t count = 0;
    for (const Shard& shard : m_Shards)
        count += shard.allocationCount;
    return count;
}

template class ArdynDefaultAllocator<LowLevelAllocator>;
