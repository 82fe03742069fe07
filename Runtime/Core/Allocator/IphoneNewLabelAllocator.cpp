#include "Runtime/Core/Allocator/IphoneNewLabelAllocator.h"

#include <cstdlib>
#include <cstring>
#include <malloc.h>

namespace
{
// The system heap's own alignment.
constexpr size_t kSystemAlignment = 16;
}

IphoneNewLabelAllocator::IphoneNewLabelAllocator() : BaseAllocator("IOS new_delete")
{
}

IphoneNewLabelAllocator::~IphoneNewLabelAllocator() = default;

void* IphoneNewLabelAllocator::SystemAllocate(size_t size, size_t align)
{
    if (align <= kSystemAlignment)
        return std::malloc(size);
    void* block = nullptr;
    if (posix_memalign(&block, align, size) != 0)
        return nullptr;
    return block;
}

void* IphoneNewLabelAllocator::Allocate(size_t size, size_t align)
{
    void* block = SystemAllocate(size, align);
    if (block == nullptr)
        return nullptr;
    if (!m_Table.Insert(block))
    {
        std::free(block);
        return nullptr;
    }
    return block;
}

void* IphoneNewLabelAllocator::Reallocate(void* ptr, size_t size, size_t align)
{
    if (ptr == nullptr)
        return Allocate(size, align);
    if (align > kSystemAlignment)
    {
        // The system's realloc keeps only its own alignment.
        void* block = Allocate(size, align);
        if (block == nullptr)
            return nullptr;
        size_t old = malloc_usable_size(ptr);
        memcpy(block, ptr, old < size ? old : size);
        Deallocate(ptr);
        return block;
    }
    // Forgotten first: once the system frees the old address another thread
    // may be given it, and its registration must not be undone by ours. A
    // failed reallocation records the old block again.
    if (!m_Table.Remove(ptr))
        return nullptr;
    // Size 0 would free the block behind the table's back.
    void* block = std::realloc(ptr, size != 0 ? size : 1);
    void* owned = block != nullptr ? block : ptr;
    if (!m_Table.Insert(owned))
    {
        // Out of memory for the table: give the block up rather than lose
        // track of it.
        std::free(owned);
        return nullptr;
    }
    return block;
}

void IphoneNewLabelAllocator::Deallocate(void* ptr)
{
    TryDeallocate(ptr);
}

bool IphoneNewLabelAllocator::TryDeallocate(void* ptr)
{
    if (ptr == nullptr || !m_Table.Remove(ptr))
        return false;
    std::free(ptr);
    return true;
}

bool IphoneNewLabelAllocator::Contains(const void* ptr)
{
    return m_Table.Contains(ptr);
}

size_t IphoneNewLabelAllocator::GetPtrSize(const void* ptr) const
{
    return malloc_usable_size(const_cast<void*>(ptr));
}
