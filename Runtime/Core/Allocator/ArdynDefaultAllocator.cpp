#include "Runtime/Core/Allocator/ArdynDefaultAllocator.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "Runtime/Core/Allocator/HeapBlockHeader.h"
#include "Runtime/Core/Allocator/HeapThreadCache.h"
#include "Runtime/Core/Allocator/LowLevelAllocator.h"

namespace
{
// The header word is read and written as one word: another thread may ask
// whether a block is ours while its holder marks it cached or live.
inline uint32_t LoadHeader(const void* ptr)
{
    return __atomic_load_n(reinterpret_cast<const uint32_t*>(static_cast<const char*>(ptr) - 4), __ATOMIC_RELAXED);
}

inline void StoreHeader(void* ptr, uint32_t word)
{
    __atomic_store_n(reinterpret_cast<uint32_t*>(static_cast<char*>(ptr) - 4), word, __ATOMIC_RELAXED);
}

// Only blocks of the usual alignment are cached, so that a cached block is
// served again at the same caller pointer, whose bit is already set.
constexpr size_t kCachedAlign = 16;
using HeapThreadCache::kMaxCachedSize;
// The size field of a cached block's header is all ones: no live block may
// have that size.
constexpr size_t kSizeLimit = HeapThreadCache::kMaxCachedSizeField - 1;

// The cache gives blocks back to the system heap itself.
template <class LLAlloc>
constexpr bool kCaches = std::is_same_v<LLAlloc, LowLevelAllocator>;
}

template <class LLAlloc>
ArdynDefaultAllocator<LLAlloc>::ArdynDefaultAllocator(const char* name)
    : BaseAllocator(name), m_CacheSlot(HeapThreadCache::kNoSlot), m_CacheGeneration(uint32_t(GetIdentifier()))
{
    if constexpr (kCaches<LLAlloc>)
        m_CacheSlot = HeapThreadCache::ClaimSlot(m_CacheGeneration, &m_Table);
}

template <class LLAlloc>
ArdynDefaultAllocator<LLAlloc>::~ArdynDefaultAllocator()
{
    HeapThreadCache::ReleaseSlot(m_CacheSlot, m_CacheGeneration, &m_Table);
}

template <class LLAlloc>
size_t ArdynDefaultAllocator<LLAlloc>::GetUsedBytesWithOverhead() const
{
    return m_Statistics.GetUsedBytes() + m_Statistics.GetAllocationCount() * HeapBlockHeader::kBookKeepingBytes +
           m_Table.GetBytes();
}

template <class LLAlloc>
size_t ArdynDefaultAllocator<LLAlloc>::GetReservedBytes() const
{
    return m_Statistics.GetUsedBytes() + m_Statistics.GetAllocationCount() * HeapBlockHeader::kBookKeepingBytes;
}

template <class LLAlloc>
void* ArdynDefaultAllocator<LLAlloc>::Allocate(size_t size, size_t align)
{
    if (align == kCachedAlign && size <= kMaxCachedSize)
    {
        const int sizeClass = HeapThreadCache::ClassOf(size);
        if (HeapThreadCache::Bins* bins = ThreadBins())
            if (void* ptr = HeapThreadCache::Pop(*bins, sizeClass))
            {
                // The cached mark kept bit 0, which tells whether a pad word
                // is there; the block is live again at the same pointer.
                StoreHeader(ptr, uint32_t(size << 1) | (LoadHeader(ptr) & 1));
                m_Statistics.CountAllocation(*bins->statistics, size);
                return ptr;
            }
        return AllocateFromSystem(size, align, HeapThreadCache::CapacityOf(sizeClass));
    }
    if (size > kSizeLimit)
        return nullptr;
    return AllocateFromSystem(size, align, HeapThreadCache::SystemSize(size, HeapBlockHeader::RawSize(size, align)));
}

template <class LLAlloc>
HeapThreadCache::Bins* ArdynDefaultAllocator<LLAlloc>::BindThreadBins()
{
    // A thread that counts in the shared statistics share (one beyond the
    // thread slots) keeps nothing. Taking the thread's share first also
    // makes its slot outlive the thread's cache at the thread's end.
    if (m_CacheSlot == HeapThreadCache::kNoSlot)
        return nullptr;
    HeapStatistics::Share* share = m_Statistics.GetThreadShare();
    if (share == nullptr)
        return nullptr;
    HeapThreadCache::Bins* bins = HeapThreadCache::Bind(m_CacheSlot, m_CacheGeneration);
    if (bins != nullptr)
        bins->statistics = share;
    return bins;
}

template <class LLAlloc>
void* ArdynDefaultAllocator<LLAlloc>::AllocateFromSystem(size_t size, size_t align, size_t rawSize)
{
    void* raw = LLAlloc::Malloc(rawSize);
    if (raw == nullptr)
        return nullptr;
    void* ptr = HeapBlockHeader::Write(raw, HeapBlockHeader::PadFor(raw, align), size);
    if (!m_Table.Insert(ptr))
    {
        // The membership table could not grow: as out of memory as the heap.
        LLAlloc::Free(raw);
        return nullptr;
    }
    m_Statistics.CountAllocation(size);
    return ptr;
}

template <class LLAlloc>
void* ArdynDefaultAllocator<LLAlloc>::Reallocate(void* ptr, size_t size, size_t align)
{
    if (ptr == nullptr)
        return Allocate(size, align);
    if (size > kSizeLimit)
        return nullptr;
    if (!Contains(ptr))
        return nullptr;

    // The block leaves the table before the system may give its address to
    // another thread, whose registration ours then cannot undo.
    if (!m_Table.Remove(ptr))
        return nullptr;
    size_t oldSize = HeapBlockHeader::Size(ptr);
    size_t oldPad = HeapBlockHeader::Pad(ptr);
    void* oldRaw = HeapBlockHeader::Raw(ptr);
    size_t kept = std::min(oldSize, size);
    void* raw = LLAlloc::Realloc(
        oldRaw, HeapThreadCache::SystemSize(size, HeapBlockHeader::ResizedRawSize(size, align, oldPad, kept)));
    if (raw == nullptr)
    {
        // A failed reallocation leaves the old block valid and owned. Should
        // the table fail to grow here, the block stays valid but unowned:
        // freeing it is then reported and skipped rather than corrupting
        // memory.
        m_Table.Insert(ptr);
        return nullptr;
    }
    void* result = HeapBlockHeader::Rewrite(raw, oldPad, kept, size, align);
    m_Statistics.CountDeallocation(oldSize);
    if (m_Table.Insert(result))
        m_Statistics.CountAllocation(size);
    return result;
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
    HeapThreadCache::Bins* bins = ThreadBins();
    // The header is read only once the table says the block is ours.
    const uintptr_t range = MembershipTable::LeafRange(ptr);
    const MembershipTable::Leaf* leaf;
    if (bins != nullptr && bins->leafRange == range)
        leaf = bins->leaf;
    else
    {
        leaf = m_Table.FindLeaf(ptr);
        if (leaf == nullptr)
            return false;
        if (bins != nullptr)
        {
            bins->leafRange = range;
            bins->leaf = leaf;
        }
    }
    if (!MembershipTable::LeafContains(*leaf, ptr))
        return false;
    const uint32_t header = LoadHeader(ptr);
    // A cached block was freed already.
    if (HeapThreadCache::IsCachedHeader(header))
        return false;
    const size_t size = header >> 1;
    if (size <= kMaxCachedSize && (reinterpret_cast<uintptr_t>(ptr) % kCachedAlign) == 0 &&
        ((header & 1) == 0 || HeapBlockHeader::PadWord(ptr) < kCachedAlign))
    {
        const int sizeClass = HeapThreadCache::ClassOf(size);
        if (bins != nullptr && HeapThreadCache::HasRoom(*bins, sizeClass))
        {
            StoreHeader(ptr, HeapThreadCache::kCachedMark | (header & 1));
            HeapThreadCache::Push(*bins, sizeClass, ptr);
            m_Statistics.CountDeallocation(*bins->statistics, size);
            return true;
        }
    }
    return ReleaseToSystem(ptr, size);
}

template <class LLAlloc>
bool ArdynDefaultAllocator<LLAlloc>::ReleaseToSystem(void* ptr, size_t size)
{
    // Of two threads freeing one block at once, only one removes it.
    if (!m_Table.Remove(ptr))
        return false;
    m_Statistics.CountDeallocation(size);
    LLAlloc::Free(HeapBlockHeader::Raw(ptr));
    return true;
}

template <class LLAlloc>
bool ArdynDefaultAllocator<LLAlloc>::Contains(const void* ptr)
{
    return m_Table.Contains(ptr) && !HeapThreadCache::IsCachedHeader(LoadHeader(ptr));
}

template <class LLAlloc>
size_t ArdynDefaultAllocator<LLAlloc>::GetPtrSize(const void* ptr) const
{
    return HeapBlockHeader::Size(ptr);
}

template <class LLAlloc>
void ArdynDefaultAllocator<LLAlloc>::ThreadCleanup()
{
    HeapThreadCache::FlushCurrentThread(m_CacheSlot, m_CacheGeneration, &m_Table);
}

template class ArdynDefaultAllocator<LowLevelAllocator>;
