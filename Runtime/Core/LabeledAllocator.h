#pragma once

#include <cstddef>

#include "Runtime/Core/MemoryManager.h"

// A standard-library allocator that accounts every byte to one memory label:
//     std::map<int, Foo, std::less<int>, LabeledStlAllocator<std::pair<const int, Foo>, kMemSTLId>>
// The label is a compile-time identifier (not the label variable), so
// containers built by static initialisers allocate and free under one label.
template <class T, MemoryLabelIdentifier labelId>
class LabeledStlAllocator
{
public:
    typedef T value_type;
    typedef size_t size_type;
    typedef ptrdiff_t difference_type;

    template <class U>
    struct rebind
    {
        typedef LabeledStlAllocator<U, labelId> other;
    };

    LabeledStlAllocator() noexcept {}
    template <class U>
    LabeledStlAllocator(const LabeledStlAllocator<U, labelId>&) noexcept
    {
    }

    T* allocate(size_t count)
    {
        // Sizes that would wrap are sent on as the largest request: the
        // memory manager then reports it and stops, as for any failed request.
        size_t bytes = count > size_t(-1) / sizeof(T) ? size_t(-1) : count * sizeof(T);
        return static_cast<T*>(MallocWithLabel(bytes, kAlignment, GetLabel(), kAllocateOptionNone, "", 74));
    }
    void deallocate(T* ptr, size_t) noexcept { FreeWithLabel(ptr, GetLabel()); }

    static constexpr MemoryLabel GetLabel() { return MemoryLabel(labelId); }

    template <class U>
    bool operator==(const LabeledStlAllocator<U, labelId>&) const noexcept
    {
        return true;
    }
    template <class U>
    bool operator!=(const LabeledStlAllocator<U, labelId>&) const noexcept
    {
        return false;
    }

private:
    static constexpr size_t kAlignment = alignof(T) > 16 ? alignof(T) : 16;
};
