#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

#include "Runtime/Core/MemoryLabels.h"

class BaseAllocator;
class StackAllocator;
template <class UnderlyingAllocator>
class TLSAllocator;

// Options bits of an allocation request.
enum AllocateOptions
{
    kAllocateOptionNone = 0,
    // A failed request returns null quietly instead of reporting and stopping.
    kAllocateOptionReturnNullIfOutOfMemory = 1
};

// The labelled entry points. Alignment is rounded up to a multiple of 16.
// Without kAllocateOptionReturnNullIfOutOfMemory a failed request is reported
// and ends the process, so callers never see null from it.
void* MallocWithLabel(size_t size, size_t align, MemoryLabel label, int options = kAllocateOptionNone,
                      const char* file = "", int line = 0);
void* NewWithLabel(size_t size, MemoryLabel label, size_t align, const char* file, int line);
void* ReallocWithLabel(void* ptr, size_t size, size_t align, MemoryLabel label,
                       int options = kAllocateOptionNone, const char* file = "", int line = 0);
void FreeWithLabel(void* ptr, MemoryLabel label);

// Registry of memory the graphics driver holds for the engine, by a tagged
// key of the caller's choice. owner null records the key itself as owner.
void RegisterAllocation(uintptr_t key, size_t size, const void* owner, const char* file, int line);
void UnregisterAllocation(uintptr_t key);
// The recorded size of key, or 0 when it is not registered.
size_t GetRegisteredAllocationSize(uintptr_t key);

// Per-thread memory (the temporary stack) of the calling thread.
void InitializeThreadMemory();
void CleanupThreadMemory();

// Gives the system back the pages of freed blocks the C library's allocator
// still holds (in every thread's arena, not only at their ends). A level
// load frees the previous level's assets and its textures' CPU copies, many
// of them in the loading thread's arena, where they would otherwise stay
// resident until reused.
void ReleaseFreedMemoryToSystem();
// The C library's allocator as the player wants it; the player sets it first
// thing.
// - Blocks of 256 KiB and more (a texture's pixels while it loads, an atlas's
//   copy in the graphics driver, a decoded sound) are mapped on their own and
//   go back to the system as soon as they are freed. The C library otherwise
//   raises that limit to the largest block freed so far, after which such
//   blocks come from the heap and stay resident until the next trim: a level
//   change would then hold the previous level's and the next one's textures,
//   and the new ones' CPU copies, all at once. A block that large made and
//   freed every frame would take fresh pages each time: per-frame buffers
//   are kept and reused (the clip recorder's frames).
// - Up to 4 MiB freed at the top of a heap stay for the next blocks instead
//   of going back at every free (the library's own limit is 128 KiB): the
//   graphics driver makes and frees its drawing memory every frame in blocks
//   below the mapped size, and each frame took those pages afresh (about 30
//   page faults a match frame). A level's end gives everything back
//   (ReleaseFreedMemoryToSystem).
void SetSystemAllocatorPolicy();

class MemoryManager;
MemoryManager& GetMemoryManager();

class MemoryManager
{
public:
    enum
    {
        kMaxAllocators = 16,
        kMainThreadTempSize = 131072,
        kThreadTempSize = 65536
    };

    void* Allocate(size_t size, size_t align, MemoryLabel label, int options, const char* file, int line);
    void* Reallocate(void* ptr, size_t size, size_t align, MemoryLabel label, int options, const char* file,
                     int line);
    void Deallocate(void* ptr, MemoryLabel label);
    // Frees a block by asking every allocator whether it owns it.
    void DeallocateUnknown(void* ptr);

    // The allocator serving label, or null for a label outside 0..85.
    BaseAllocator* GetAllocatorForLabel(MemoryLabel label);
    BaseAllocator* GetAllocatorContainingPtr(const void* ptr);

    // stackSize 0 picks the default (131,072 bytes on the main thread's first
    // call, 65,536 otherwise). The main thread's first call creates the
    // default allocators and activates the manager.
    void ThreadInitialize(size_t stackSize = 0);
    // On the main thread this also deactivates the manager: every label is
    // served by the fallback allocator again.
    void ThreadCleanup();
    void FrameMaintenance(bool cleanup);

    // Prints and logs the out-of-memory report (the caller then stops).
    void OutOfMemoryError(size_t size, size_t align, MemoryLabel label, int line, const char* file);
    // Appends the overview of every registered allocator to the
    // NUL-terminated text in buffer, never writing past capacity bytes.
    void PrintMemoryOverview(char* buffer, size_t capacity);

    // Hooks around the unused-asset collection's reference scan.
    void BeginCollectionScan() {}
    void EndCollectionScan() {}

    bool IsActive() const { return m_IsActive; }
    bool HasDefaultAllocators() const { return m_DefaultAllocatorsCreated; }
    int GetRegisteredAllocatorCount() const { return m_AllocatorCount; }
    BaseAllocator* GetRegisteredAllocator(int index) const;
    BaseAllocator* GetFallbackAllocator() const { return m_FallbackAllocator; }
    TLSAllocator<StackAllocator>* GetTempAllocator() const { return m_TempAllocator; }

    // Test hook: makes the allocator of label answer every request with null,
    // as if the system had run out of memory.
    void SetFailAllocationsForTesting(MemoryLabel label, bool fail);

    MemoryManager();

private:
    // Allocate's way for every request that is not the common one.
    [[gnu::noinline]] void* AllocateAnyWay(size_t size, size_t align, MemoryLabel label, int options,
                                           const char* file, int line);
    [[gnu::noinline, gnu::cold, noreturn]] void ReportOutOfMemoryAndStop(size_t size, size_t align,
                                                                         MemoryLabel label, int line,
                                                                         const char* file);
    void InitializeDefaultAllocators();
    void RegisterAllocator(BaseAllocator* allocator);
    bool ShouldFailForTesting(MemoryLabel label) const;
    static size_t RoundAlignment(size_t align);

    int m_AllocatorCount;
    BaseAllocator* m_Allocators[kMaxAllocators];
    bool m_DefaultAllocatorsCreated;
    bool m_IsActive;
    TLSAllocator<StackAllocator>* m_TempAllocator;
    BaseAllocator* m_FallbackAllocator;
    BaseAllocator* m_AllocatorForLabel[kMemLabelCount];
    bool m_FailForTesting[kMemLabelCount];
};

// Destroys and frees an object made with ARDYN_NEW. Polymorphic objects are
// freed from the start of their most derived object.
template <typename T>
inline void DeleteWithLabel(T* ptr, MemoryLabel label)
{
    if (ptr == nullptr)
        return;
    void* block;
    if constexpr (std::is_polymorphic_v<T>)
        block = const_cast<void*>(dynamic_cast<const volatile void*>(ptr));
    else
        block = const_cast<void*>(static_cast<const volatile void*>(ptr));
    ptr->~T();
    FreeWithLabel(block, label);
}

#define ARDYN_MALLOC(label, size) MallocWithLabel((size), 16, (label), kAllocateOptionNone, __FILE__, __LINE__)
#define ARDYN_MALLOC_ALIGNED(label, size, align) \
    MallocWithLabel((size), (align), (label), kAllocateOptionNone, __FILE__, __LINE__)
#define ARDYN_REALLOC(label, ptr, size) \
    ReallocWithLabel((ptr), (size), 16, (label), kAllocateOptionNone, __FILE__, __LINE__)
#define ARDYN_FREE(label, ptr) FreeWithLabel((ptr), (label))
// ARDYN_NEW(Type, label)(constructor arguments)
#define ARDYN_NEW(Type, label) new (NewWithLabel(sizeof(Type), (label), alignof(Type), __FILE__, __LINE__)) Type
#define ARDYN_DELETE(ptr, label) DeleteWithLabel((ptr), (label))
