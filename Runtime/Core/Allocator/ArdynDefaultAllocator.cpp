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
bool ArdynDefaultAllocator<LLAlloc>::Register(void* ptr, size_t size)
{
    size_t tableBytes;
    bool inserted = m_Table.Insert(ptr, tableBytes);
    m_BookKeepingBytes += tableBytes;
    if (!inserted)
        return false;
    CountAllocation(size, HeapBlockHeader::kBookKeepingBytes);
    m_ReservedBytes += size + HeapBlockHeader::kBookKeepingBytes;
    return true;
}

template <class LLAlloc>
bool ArdynDefaultAllocator<LLAlloc>::Unregister(void* ptr)
{
    size_t tableBytes;
    if (!m_Table.Remove(ptr, tableBytes))
        return false;
    // The header is read only once the block is known to be ours.
    size_t size = HeapBlockHeader::Size(ptr);
    m_BookKeepingBytes -= tableBytes;
    CountDeallocation(size, HeapBlockHeader::kBookKeepingBytes);
    m_ReservedBytes -= size + HeapBlockHeader::kBookKeepingBytes;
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
    bool registered;
    {
        FastLock::AutoLock lock(m_Lock);
        registered = Register(ptr, size);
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
    {
        FastLock::AutoLock lock(m_Lock);
        Unregister(ptr);
    }
    void* raw = LLAlloc::Realloc(oldRaw, rawSize);
    void* result = raw != nullptr ? HeapBlockHeader::Rewrite(raw, oldPad, kept, size, align) : ptr;
    FastLock::AutoLock lock(m_Lock);
    // A failed reallocation leaves the old block valid and owned. Should the
    // table fail to grow here, the block stays valid but unowned: freeing it
    // is then reported and skipped rather than corrupting memory.
    Register(result, raw != nullptr ? size : oldSize);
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
    {
        FastLock::AutoLock lock(m_Lock);
        if (!Unregister(ptr))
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

template class ArdynDefaultAllocator<LowLevelAllocator>;
