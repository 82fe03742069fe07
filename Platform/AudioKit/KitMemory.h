#pragma once

// Every allocation of the kit goes through here, so the engine's allocator
// (when given) sees it with its memory type.

#include <cstddef>
#include <new>
#include <utility>

namespace AudioKit
{
void* KitAlloc(size_t size, unsigned type);
// For a sound's samples, whose size comes from data or scripts: null when
// the memory is not there, where KitAlloc ends the process (the engine's
// allocator fails only this memory type).
void* KitTryAlloc(size_t size, unsigned type);
void* KitRealloc(void* ptr, size_t size, unsigned type);
void KitFree(void* ptr, unsigned type);

template <class T, class... Args>
T* KitNew(unsigned type, Args&&... args)
{
    void* memory = KitAlloc(sizeof(T), type);
    return new (memory) T(std::forward<Args>(args)...);
}

template <class T>
void KitDelete(T* object, unsigned type)
{
    if (object == nullptr)
        return;
    object->~T();
    KitFree(object, type);
}

// For the kit's containers.
template <class T, unsigned Type = 0x10>
struct KitAllocator
{
    typedef T value_type;
    KitAllocator() = default;
    template <class U>
    KitAllocator(const KitAllocator<U, Type>&)
    {
    }
    template <class U>
    struct rebind
    {
        typedef KitAllocator<U, Type> other;
    };
    T* allocate(size_t n) { return static_cast<T*>(KitAlloc(n * sizeof(T), Type)); }
    void deallocate(T* p, size_t) { KitFree(p, Type); }
    bool operator==(const KitAllocator&) const { return true; }
    bool operator!=(const KitAllocator&) const { return false; }
};
} // namespace AudioKit
