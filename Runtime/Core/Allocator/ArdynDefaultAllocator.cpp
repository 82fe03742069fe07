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
    if (size > HeapBlockHeader::kMaxSize)
        return nullptr;
    void* raw = LLAlloc::Malloc(HeapBlockHeader::RawSize(size, align));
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
    if (size > HeapBlockHeader::kMaxSize)
        return nullptr;

    // The block leaves the table before the system may give its address to
    // another thread, whose registration ours then cannot undo.
    if (!m_Table.Remove(ptr))
        return nullptr;
    size_t oldSize = HeapBlockHeader::Size(ptr);
    size_t oldPad = HeapBlockHeader::Pad(ptr);
    void* oldRaw = HeapBlockHeader::Raw(ptr);
    size_t kept = std::min(oldSize, size);
    void* raw = LLAlloc::Realloc(oldRaw, HeapBlockHeader::ResizedRawSize(size, align, oldPad, kept));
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
    if (ptr == nullptr || !m_Table.Remove(ptr))
        return false;
    // The header is read only once the block is known to be ours.
    m_Statistics.CountDeallocation(HeapBlockHeader::Size(ptr));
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

template class ArdynDefaultAllocator<LowLevelAllocator>;
