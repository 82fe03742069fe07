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
    size_t tableBytes = m_Table.GetBytes();
    bool inserted = m_Table.Insert(ptr);
    m_BookKeepingBytes += m_Table.GetBytes() - tableBytes;
    if (!inserted)
        return false;
    CountAllocation(size, HeapBlockHeader::kBookKeepingBytes);
    m_ReservedBytes += size + HeapBlockHeader::kBookKeepingBytes;
    return true;
}

template <class LLAlloc>
void ArdynDefaultAllocator<LLAlloc>::Unregister(void* ptr, size_t size)
{
    size_t tableBytes = m_Table.GetBytes();
    m_Table.Remove(ptr);
    m_BookKeepingBytes -= tableBytes - m_Table.GetBytes();
    CountDeallocation(size, HeapBlockHeader::kBookKeepingBytes);
    m_ReservedBytes -= size + HeapBlockHeader::kBookKeepingBytes;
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
    Mutex::AutoLock lock(m_Mutex);
    if (!Register(ptr, size))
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

    Mutex::AutoLock lock(m_Mutex);
    Unregister(ptr, oldSize);
    void* raw = LLAlloc::Realloc(oldRaw, rawSize);
    if (raw == nullptr)
    {
        Register(ptr, oldSize);
        return nullptr;
    }
    void* result = HeapBlockHeader::Rewrite(raw, oldPad, kept, size, align);
    // Should the table fail to grow here, the block stays valid but unowned:
    // freeing it is then reported and skipped rather than corrupting memory.
    Register(result, size);
    return result;
}

template <class LLAlloc>
void ArdynDefaultAllocator<LLAlloc>::Deallocate(void* ptr)
{
    if (ptr == nullptr)
        return;
    {
        Mutex::AutoLock lock(m_Mutex);
        Unregister(ptr, HeapBlockHeader::Size(ptr));
    }
    LLAlloc::Free(HeapBlockHeader::Raw(ptr));
}

template <class LLAlloc>
bool ArdynDefaultAllocator<LLAlloc>::Contains(const void* ptr)
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Table.Contains(ptr);
}

template <class LLAlloc>
size_t ArdynDefaultAllocator<LLAlloc>::GetPtrSize(const void* ptr) const
{
    return HeapBlockHeader::Size(ptr);
}

template class ArdynDefaultAllocator<LowLevelAllocator>;
