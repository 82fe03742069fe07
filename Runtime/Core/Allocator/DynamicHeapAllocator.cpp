/*
 * Serves requests from TLSF pools kept in two lists, falling back to a system block per request
 * when the pools tried cannot. Allocate, Deallocate and Reallocate take the optional lock and work
 * through AllocateLocked and DeallocateLocked, which take none, so Reallocate can use both under
 * one lock. Freeing reads the header before the caller's pointer to get the raw address; the pool
 * whose range holds it, or else the large-allocation record that starts at it, tells where the
 * block goes back. Per-pool counts decide when a pool is given up.
 */
#include "Runtime/Core/Allocator/DynamicHeapAllocator.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Allocator/HeapBlockHeader.h"
#include "Runtime/Core/Allocator/LowLevelAllocator.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/Thread.h"

namespace
{
// Rounds a need of 33 bytes or more up to the granularity of its TLSF list,
// so that the block found is never split into a useless sliver.
size_t RoundToListGranularity(size_t need)
{
    // Below 32 the shift count log2 - 5 would be negative, and __builtin_clzll is undefined for 0.
    if (need < 33)
        return need;
    int log2 = 63 - __builtin_clzll(need);
    // Each power of two is divided into 32 steps: a need of 1000 has log2 9 and granularity 16,
    // and becomes 1008.
    size_t granularity = size_t(1) << (log2 - 5);
    return (need + granularity - 1) & ~(granularity - 1);
}

struct BlockCounts
{
    size_t* counts;
    int count;
    int used;
};

void CountBlock(void* ptr, size_t size, int used, void* user)
{
    BlockCounts* counts = static_cast<BlockCounts*>(user);
    // Size 0 is dropped because __builtin_clzll has no defined result for it.
    if ((used != 0) != (counts->used != 0) || size == 0)
        return;
    // A block of 100 bytes lands in bin 6 (64 to 127). The last bin also takes everything larger:
    // with 8 bins, 1000 bytes has log2 9 but counts in bin 7.
    int log2 = 63 - __builtin_clzll(size);
    counts->counts[std::min(log2, counts->count - 1)] += 1;
}

void IgnoreBlock(void*, size_t, int, void*)
{
}

// Locks only when asked to.
class OptionalLock
{
public:
    // The decision is stored as a null or non-null pointer, so the destructor unlocks exactly when
    // the constructor locked.
    OptionalLock(Mutex& mutex, bool lock) : m_Mutex(lock ? &mutex : nullptr)
    {
        if (m_Mutex != nullptr)
            m_Mutex->Lock();
    }
    ~OptionalLock()
    {
        if (m_Mutex != nullptr)
            m_Mutex->Unlock();
    }

private:
    Mutex* m_Mutex;
};
}

template <class LLAlloc>
DynamicHeapAllocator<LLAlloc>::DynamicHeapAllocator(size_t poolSize, size_t threshold, bool useLocking,
                                                     const char* name)
    : BaseAllocator(name),
      m_Threshold(threshold),
      m_UseLocking(useLocking),
      m_PoolSize(poolSize),
      m_LargeAllocations(nullptr)
{
}

template <class LLAlloc>
DynamicHeapAllocator<LLAlloc>::~DynamicHeapAllocator()
{
    // DestroyPool unlinks the head, which is what moves this loop on. Pools go even if blocks in
    // them are still live.
    for (PoolList* list : {&m_SmallPools, &m_LargePools})
        while (list->head != nullptr)
            DestroyPool(*list, list->head);
    while (m_LargeAllocations != nullptr)
    {
        LargeAllocation* large = m_LargeAllocations;
        // The list must step past the record before the record is freed.
        m_LargeAllocations = large->next;
        LLAlloc::Free(large->block);
        LLAlloc::Free(large);
    }
}

template <class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::LinkFront(PoolList& list, Pool* pool)
{
    pool->prev = nullptr;
    pool->next = list.head;
    if (list.head != nullptr)
        list.head->prev = pool;
    list.head = pool;
}

template <class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::Unlink(PoolList& list, Pool* pool)
{
    // A pool without a predecessor is the head, so the list itself has to be moved on.
    if (pool->prev != nullptr)
        pool->prev->next = pool->next;
    else
        list.head = pool->next;
    if (pool->next != nullptr)
        pool->next->prev = pool->prev;
    pool->next = pool->prev = nullptr;
}

// Takes two system blocks, the pool's memory and its record, and links the pool only when both and
// the TLSF control exist. On failure it returns null with the list and the reserved bytes
// unchanged.
template <class LLAlloc>
typename DynamicHeapAllocator<LLAlloc>::Pool* DynamicHeapAllocator<LLAlloc>::CreatePool(PoolList& list, size_t size)
{
    char* memory = static_cast<char*>(LLAlloc::Malloc(size));
    if (memory == nullptr)
        return nullptr;
    Pool* pool = static_cast<Pool*>(LLAlloc::Malloc(sizeof(Pool)));
    TLSFPool::Control* control = pool != nullptr ? TLSFPool::Create(memory, size) : nullptr;
    if (control == nullptr)
    {
        LLAlloc::Free(pool);
        LLAlloc::Free(memory);
        return nullptr;
    }
    *pool = Pool{nullptr, nullptr, control, memory, size, 0, 0};
    m_ReservedBytes += size;
    LinkFront(list, pool);
    return pool;
}

template <class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::DestroyPool(PoolList& list, Pool* pool)
{
    Unlink(list, pool);
    // The control was created over pool->memory, so it is destroyed while that memory still
    // exists; the record goes last because its fields are read until then.
    TLSFPool::Destroy(pool->control);
    LLAlloc::Free(pool->memory);
    m_ReservedBytes -= pool->size;
    LLAlloc::Free(pool);
}

template <class LLAlloc>
bool DynamicHeapAllocator<LLAlloc>::ShouldLock() const
{
    return m_UseLocking;
}

template <class LLAlloc>
void* DynamicHeapAllocator<LLAlloc>::AllocateFromPool(Pool* pool, size_t need)
{
    return TLSFPool::Malloc(pool->control, need);
}

template <class LLAlloc>
void* DynamicHeapAllocator<LLAlloc>::Allocate(size_t size, size_t align)
{
    OptionalLock lock(m_Mutex, ShouldLock());
    return AllocateLocked(size, align);
}

// Tries the head pool, then the other pools of the list, then a new pool, and finally a system
// block. The caller holds the lock where one is needed. Null means that nothing was counted.
template <class LLAlloc>
void* DynamicHeapAllocator<LLAlloc>::AllocateLocked(size_t size, size_t align)
{
    // A size of 0x80000000 shifted left by one would lose its top bit in the 32-bit header word
    // and read back as 0.
    if (size > HeapBlockHeader::kMaxSize)
        return nullptr;
    // For 100 bytes at alignment 16 the raw size is 119, which rounds up to 120.
    size_t need = RoundToListGranularity(HeapBlockHeader::RawSize(size, align));
    PoolList& list = need < m_Threshold ? m_SmallPools : m_LargePools;
    // Tested on the caller's size, not on need. With a pool size of 1048576, requests from 262144
    // bytes on skip the pool search and creation, though the head pool is still tried for them.
    bool poolSized = size < m_PoolSize / 4;

    Pool* servingPool = nullptr;
    void* raw = nullptr;
    if (list.head != nullptr)
    {
        raw = AllocateFromPool(list.head, need);
        if (raw != nullptr)
            servingPool = list.head;
    }
    if (raw == nullptr && poolSized)
    {
        for (Pool* pool = list.head != nullptr ? list.head->next : nullptr; pool != nullptr; pool = pool->next)
        {
            raw = AllocateFromPool(pool, need);
            if (raw != nullptr)
            {
                // Moving the pool to the front lets the next request try it first. The relinking
                // changes pool->next, so the loop must stop here.
                servingPool = pool;
                Unlink(list, pool);
                LinkFront(list, pool);
                break;
            }
        }
    }
    // For a pool size of 1048576 and a request of 100000 bytes, the candidates are 1048576, 524288
    // and 262144, as long as they reach kPoolSizeMin; 131072 is not above 200000 and ends the
    // loop.
    if (raw == nullptr && poolSized)
    {
        // Ask for a whole pool, settling for less while the system refuses.
        for (size_t candidate = m_PoolSize; candidate > 2 * size; candidate /= 2)
        {
            if (candidate < TLSFPool::kPoolSizeMin)
                break; // too small for a pool: serve it as a large allocation
            Pool* pool = CreatePool(list, candidate);
            if (pool == nullptr)
                continue;
            // If even an empty pool of this size cannot hold the request, it is destroyed rather
            // than left linked with no blocks, and no smaller one is tried.
            raw = AllocateFromPool(pool, need);
            if (raw != nullptr)
                servingPool = pool;
            else
                DestroyPool(list, pool);
            break;
        }
    }
    if (raw == nullptr)
    {
        // The block and its list record are separate system allocations; if the record cannot be
        // had, the block is given back too.
        raw = LLAlloc::Malloc(need);
        LargeAllocation* large = raw != nullptr ? static_cast<LargeAllocation*>(LLAlloc::Malloc(sizeof(LargeAllocation)))
                                                : nullptr;
        if (large == nullptr)
        {
            LLAlloc::Free(raw);
            PrintToConsole("DynamicHeapAllocator out of memory - Could not get memory for large allocation");
            return nullptr;
        }
        // The pad depends on the address actually received: for raw 0x1000 and alignment 16 it is
        // 12, which puts the caller's pointer at 0x1010.
        void* ptr = HeapBlockHeader::Write(raw, HeapBlockHeader::PadFor(raw, align), size);
        *large = LargeAllocation{m_LargeAllocations, raw, ptr, size};
        m_LargeAllocations = large;
        // Adds the requested size, not need; DeallocateLocked subtracts the same figure from the
        // record.
        m_ReservedBytes += size;
        CountAllocation(size, HeapBlockHeader::kBookKeepingBytes);
        return ptr;
    }

    void* ptr = HeapBlockHeader::Write(raw, HeapBlockHeader::PadFor(raw, align), size);
    CountAllocation(size, HeapBlockHeader::kBookKeepingBytes);
    // raw is non-null here, so one of the pool branches has set servingPool. This count must match
    // the live blocks, since DeallocateLocked destroys the pool when it drops to 0.
    servingPool->allocationCount += 1;
    servingPool->allocatedBytes += size;
    return ptr;
}

// Scans both lists for the pool whose half-open memory range holds the address, and returns null
// if there is none. The optional list result lets the caller unlink the pool.
template <class LLAlloc>
typename DynamicHeapAllocator<LLAlloc>::Pool* DynamicHeapAllocator<LLAlloc>::FindPool(const void* raw,
                                                                                     PoolList** list) const
{
    const char* address = static_cast<const char*>(raw);
    for (const PoolList* candidate : {&m_SmallPools, &m_LargePools})
        for (Pool* pool = candidate->head; pool != nullptr; pool = pool->next)
            if (address >= pool->memory && address < pool->memory + pool->size)
            {
                if (list != nullptr)
                    *list = const_cast<PoolList*>(candidate);
                return pool;
            }
    return nullptr;
}

// Matches the start of the system block, not the caller's pointer. The list is singly linked, so
// previous hands back the record to patch on removal, or null when the match is the head.
template <class LLAlloc>
typename DynamicHeapAllocator<LLAlloc>::LargeAllocation* DynamicHeapAllocator<LLAlloc>::FindLarge(
    const void* raw, LargeAllocation** previous) const
{
    LargeAllocation* before = nullptr;
    for (LargeAllocation* large = m_LargeAllocations; large != nullptr; before = large, large = large->next)
        if (large->block == raw)
        {
            if (previous != nullptr)
                *previous = before;
            return large;
        }
    return nullptr;
}

template <class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::Deallocate(void* ptr)
{
    if (ptr == nullptr)
        return;
    OptionalLock lock(m_Mutex, ShouldLock());
    DeallocateLocked(ptr);
}

template <class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::DeallocateLocked(void* ptr)
{
    // Size and raw address are read first, because the header is gone once the block is released.
    size_t size = HeapBlockHeader::Size(ptr);
    void* raw = HeapBlockHeader::Raw(ptr);
    PoolList* list = nullptr;
    if (Pool* pool = FindPool(raw, &list))
    {
        CountDeallocation(size, HeapBlockHeader::kBookKeepingBytes);
        pool->allocationCount -= 1;
        pool->allocatedBytes -= size;
        TLSFPool::Free(pool->control, raw);
        // The pool must not be touched after this, as its record is freed with it.
        if (pool->allocationCount == 0)
            DestroyPool(*list, pool);
        return;
    }
    LargeAllocation* previous = nullptr;
    LargeAllocation* large = FindLarge(raw, &previous);
    if (large == nullptr)
    {
        // Counted only once the block is known to be ours.
        LogMessage("Could not find reallocpointer in LargeAllocationlist", 0, "", 307, kLogModeError, 0, 0);
        return;
    }
    CountDeallocation(size, HeapBlockHeader::kBookKeepingBytes);
    m_ReservedBytes -= large->size;
    if (previous != nullptr)
        previous->next = large->next;
    else
        m_LargeAllocations = large->next;
    LLAlloc::Free(large->block);
    LLAlloc::Free(large);
}

template <class LLAlloc>
void* DynamicHeapAllocator<LLAlloc>::Reallocate(void* ptr, size_t size, size_t align)
{
    // Allocate takes the lock itself, so this call comes before the lock below. A size of 0 is not
    // treated as a free: the result is still a block with a header.
    if (ptr == nullptr)
        return Allocate(size, align);
    if (size > HeapBlockHeader::kMaxSize)
        return nullptr;
    OptionalLock lock(m_Mutex, ShouldLock());

    size_t oldSize = HeapBlockHeader::Size(ptr);
    size_t oldPad = HeapBlockHeader::Pad(ptr);
    void* oldRaw = HeapBlockHeader::Raw(ptr);
    size_t kept = std::min(oldSize, size);
    if (Pool* pool = FindPool(oldRaw, nullptr))
    {
        // If a block of 100 bytes with pad 60 is resized to 100 bytes at alignment 16, the raw
        // size of 119 is too short for data that ends at 60 + 4 + 100, so 164 is requested.
        size_t need = HeapBlockHeader::ResizedRawSize(size, align, oldPad, kept);
        void* raw = TLSFPool::Realloc(pool->control, oldRaw, need);
        if (raw != nullptr)
        {
            // Subtracting the old size before adding the new one keeps the peak from seeing both:
            // growing 100 to 150 adds 50 to the used bytes. The pool's allocationCount stays, as
            // the block is still one block.
            CountDeallocation(oldSize, HeapBlockHeader::kBookKeepingBytes);
            pool->allocatedBytes -= oldSize;
            void* result = HeapBlockHeader::Rewrite(raw, oldPad, kept, size, align);
            CountAllocation(size, HeapBlockHeader::kBookKeepingBytes);
            pool->allocatedBytes += size;
            return result;
        }
    }
    // Reached for large blocks and when the pool could not resize. The old block stays live until
    // the copy is done, so a failure leaves the caller's data in place, and a success counts both
    // sizes towards the peak for a moment.
    void* result = AllocateLocked(size, align);
    if (result == nullptr)
        return nullptr;
    memcpy(result, ptr, kept);
    DeallocateLocked(ptr);
    return result;
}

template <class LLAlloc>
bool DynamicHeapAllocator<LLAlloc>::Contains(const void* ptr)
{
    OptionalLock lock(m_Mutex, m_UseLocking || !CurrentThread::IsMainThread());
    // Any address within a pool's memory counts as contained, whether or not a live block starts
    // there; a large allocation matches only on the exact pointer its caller received.
    if (FindPool(ptr, nullptr) != nullptr)
        return true;
    for (LargeAllocation* large = m_LargeAllocations; large != nullptr; large = large->next)
        if (large->ptr == ptr)
            return true;
    return false;
}

template <class LLAlloc>
size_t DynamicHeapAllocator<LLAlloc>::GetPtrSize(const void* ptr) const
{
    // Read from the header without a lock, so ptr must be a live block's pointer.
    return HeapBlockHeader::Size(ptr);
}

template <class LLAlloc>
bool DynamicHeapAllocator<LLAlloc>::VerifyHeap()
{
    // Taken whatever m_UseLocking says, as in the counting methods below.
    Mutex::AutoLock lock(m_Mutex);
    for (PoolList* list : {&m_SmallPools, &m_LargePools})
        for (Pool* pool = list->head; pool != nullptr; pool = pool->next)
        {
            TLSFPool::Check(pool->control);
            TLSFPool::WalkPool(pool->control, IgnoreBlock, nullptr);
        }
    return true;
}

template <class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::CountFreeBlocksBySize(size_t* counts, int count)
{
    // With no bins, CountBlock would index counts at -1.
    if (count <= 0)
        return;
    Mutex::AutoLock lock(m_Mutex);
    std::fill(counts, counts + count, size_t(0));
    BlockCounts blockCounts{counts, count, 0};
    for (PoolList* list : {&m_SmallPools, &m_LargePools})
        for (Pool* pool = list->head; pool != nullptr; pool = pool->next)
            TLSFPool::WalkPool(pool->control, CountBlock, &blockCounts);
}

template <class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::CountUsedBlocksBySize(size_t* counts, int count)
{
    if (count <= 0)
        return;
    Mutex::AutoLock lock(m_Mutex);
    // The 1 selects used blocks. Only pools are walked, so large allocations do not appear, and
    // the sizes are those of the TLSF blocks rather than the requested ones.
    BlockCounts blockCounts{counts, count, 1};
    for (PoolList* list : {&m_SmallPools, &m_LargePools})
        for (Pool* pool = list->head; pool != nullptr; pool = pool->next)
            TLSFPool::WalkPool(pool->control, CountBlock, &blockCounts);
}

template <class LLAlloc>
size_t DynamicHeapAllocator<LLAlloc>::GetPoolCount() const
{
    Mutex::AutoLock lock(m_Mutex);
    size_t count = 0;
    for (const PoolList* list : {&m_SmallPools, &m_LargePools})
        for (Pool* pool = list->head; pool != nullptr; pool = pool->next)
            ++count;
    return count;
}

template <class LLAlloc>
size_t DynamicHeapAllocator<LLAlloc>::GetLargeAllocationCount() const
{
    Mutex::AutoLock lock(m_Mutex);
    size_t count = 0;
    for (LargeAllocation* large = m_LargeAllocations; large != nullptr; large = large->next)
        ++count;
    return count;
}

// The members are defined in this source file, so an allocator over another LLAlloc needs its own
// instantiation here.
template class DynamicHeapAllocator<LowLevelAllocator>;
