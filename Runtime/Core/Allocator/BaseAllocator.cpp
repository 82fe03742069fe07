/*
 * Supplies inherited defaults: a counted identifier, a Reallocate that resizes nothing, and a
 * TryDeallocate built from the virtual Contains and Deallocate.
 */
#include "Runtime/Core/Allocator/BaseAllocator.h"

#include <atomic>

namespace
{
// Allocator identifiers start at 16 and count every allocator constructed.
std::atomic<int> s_NextAllocatorIdentifier{16};
}

BaseAllocator::BaseAllocator(const char* name)
    : m_Name(name),
      m_Identifier(s_NextAllocatorIdentifier.fetch_add(1, std::memory_order_relaxed)),
      m_UsedBytes(0),
      m_ReservedBytes(0),
      m_BookKeepingBytes(0),
      m_PeakUsedBytes(0),
      m_AllocationCount(0)
{
}

void* BaseAllocator::Reallocate(void* ptr, size_t size, size_t align)
{
    // The block at ptr is left as it was.
    return nullptr;
}

bool BaseAllocator::TryDeallocate(void* ptr)
{
    // No lock is held here across the two calls.
    if (!Contains(ptr))
        return false;
    Deallocate(ptr);
    return true;
}
