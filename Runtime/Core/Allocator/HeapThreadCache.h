#pragma once

#include <cstddef>
#include <cstdint>
#include <sanitizer/asan_interface.h>

#include "Runtime/Core/Allocator/HeapStatistics.h"
#include "Runtime/Core/Allocator/MembershipTable.h"

// Freed small blocks of the default heap allocators, kept by the thread that
// freed them for that thread's next request of the same size class. The
// common allocate-and-free pair then touches only the thread's own memory:
// no system heap call, no atomic instruction and no write to the membership
// table.
//
// A cached block still belongs to its allocator: its bit in the membership
// table stays set, and its header word holds the cached mark instead of its
// size, so the ownership test (bit set and header not marked) answers no for
// it, as for any freed block. The pad word below the header is kept, so the
// block's system address is found as for a live block. The block's first
// word links it into its bin.
//
// Each allocator that caches owns one of kSlots slots, under its
// process-unique identifier (its generation), and every thread has bins for
// every slot. Bins whose generation is not the slot's owner's hold blocks of
// an allocator that was destroyed, whose table is gone: they go back to the
// system without it. Bins are emptied (bits cleared, blocks back to the
// system) by the owner's ThreadCleanup on the calling thread, when the
// owner is destroyed (the destroying thread's bins), and when the thread
// ends; from then on that thread caches nothing.
namespace HeapThreadCache
{
constexpr int kSlots = 8;
// An allocator without a slot caches nothing.
constexpr int kNoSlot = kSlots;
// Blocks up to this size are cached. Classes 0 to 32 hold blocks of up to
// 16 k bytes (class 0 those of 0); above 512 bytes each doubling of the
// size has four classes (up to 640, 768, 896, 1024, 1280, ... 4096 bytes).
// A class's system blocks take at least CapacityOf(k) bytes: enough for any
// request of the class with the alignment of 16 (size + 19), in a size the
// system heap hands out without rounding further.
constexpr size_t kMaxCachedSize = 4096;
constexpr size_t kFineClassLimit = 512;
constexpr int kFineClasses = int(kFineClassLimit / 16) + 1;
constexpr int kClasses = kFineClasses + 4 * 3;

constexpr int Log2Floor(size_t value)
{
    int bits = -1;
    while (value != 0)
    {
        value >>= 1;
        ++bits;
    }
    return bits;
}

constexpr int ClassOf(size_t size)
{
    if (size <= kFineClassLimit)
        return int((size + 15) >> 4);
    // size - 1 lies in [2^e, 2^(e+1)), cut into four steps of 2^(e-2).
    const size_t last = size - 1;
    const int e = Log2Floor(last);
    return kFineClasses + 4 * (e - 9) + int(last >> (e - 2)) - 4;
}

// The largest request of a class.
constexpr size_t ClassSize(int sizeClass)
{
    if (sizeClass < kFineClasses)
        return 16 * size_t(sizeClass);
    const int coarse = sizeClass - kFineClasses;
    const int e = 9 + coarse / 4;
    return size_t(coarse % 4 + 5) << (e - 2);
}

constexpr size_t CapacityOf(int sizeClass)
{
    return (sizeClass > 1 ? ClassSize(sizeClass) : 16) + 24;
}

static_assert(ClassOf(513) == kFineClasses && ClassSize(kFineClasses) == 640, "first coarse class");
static_assert(ClassOf(4096) == kClasses - 1 && ClassSize(kClasses - 1) == 4096, "last coarse class");
static_assert(ClassOf(1024) + 1 == ClassOf(1025), "classes break at their sizes");

// The header word of a cached block: the size field all ones (a size no
// block may have), bit 0 still telling whether a pad word is present.
constexpr uint32_t kCachedMark = 0xFFFFFFFEu;
constexpr uint32_t kMaxCachedSizeField = 0x7FFFFFFFu;

// The system bytes a heap block of size takes when the layout asks for
// rawSize: a block small enough to be cached gets at least its class's
// capacity, so that once cached it can serve any request of its class.
constexpr size_t SystemSize(size_t size, size_t rawSize)
{
    return size <= kMaxCachedSize && rawSize < CapacityOf(ClassOf(size)) ? CapacityOf(ClassOf(size)) : rawSize;
}

inline bool IsCachedHeader(uint32_t header)
{
    return (header >> 1) == kMaxCachedSizeField;
}

// Aligned so that a slot's bins are found with a shift.
struct alignas(512) Bins
{
    // The owner's identifier; 0 while unbound.
    uint32_t generation;
    // The owner's statistics share of this thread, which the thread counts
    // into without atomic instructions.
    HeapStatistics::Share* statistics;
    // The owner's membership leaf of the range freed into last: frees of
    // nearby blocks skip the table walk.
    uintptr_t leafRange;
    const MembershipTable::Leaf* leaf;
    void* heads[kClasses];
    uint8_t counts[kClasses];
};

static_assert(sizeof(Bins) == 512, "a slot's bins are found with a shift");

namespace Detail
{
// One more than there are slots: the bins of kNoSlot, never bound.
extern constinit thread_local Bins t_Bins[kSlots + 1];
}

// The calling thread's bins of slot when they are bound to the owner
// generation; null otherwise (Bind them then).
inline Bins* FindBins(int slot, uint32_t generation)
{
    Bins& bins = Detail::t_Bins[slot];
    return bins.generation == generation ? &bins : nullptr;
}

// Binds the calling thread's bins of slot to the owner generation, emptying
// what an earlier owner left there; null when the thread caches nothing (no
// slot, or the thread is ending).
Bins* Bind(int slot, uint32_t generation);

// How many blocks a bin keeps: up to 8 KiB of a class, 4 to 32 blocks.
constexpr unsigned BinLimit(int sizeClass)
{
    const size_t blocks = 8192 / CapacityOf(sizeClass);
    return blocks > 32 ? 32 : blocks < 4 ? 4 : unsigned(blocks);
}

// The bytes of a cached block of sizeClass from its caller pointer on that
// are surely inside the block (its pad is below 16).
constexpr size_t CachedPayload(int sizeClass)
{
    return CapacityOf(sizeClass) - 19;
}

struct BinLimits
{
    uint8_t blocks[kClasses];
    constexpr BinLimits() : blocks()
    {
        for (int sizeClass = 0; sizeClass < kClasses; ++sizeClass)
            blocks[sizeClass] = uint8_t(BinLimit(sizeClass));
    }
};
inline constexpr BinLimits kBinLimits;

inline bool HasRoom(const Bins& bins, int sizeClass)
{
    return bins.counts[sizeClass] < kBinLimits.blocks[sizeClass];
}

// Caches ptr, a block of sizeClass whose header carries the cached mark, in
// a bin with room.
inline void Push(Bins& bins, int sizeClass, void* ptr)
{
    *static_cast<void**>(ptr) = bins.heads[sizeClass];
    bins.heads[sizeClass] = ptr;
    ++bins.counts[sizeClass];
    // Under the address sanitizer a cached block reads as freed memory, all
    // but its link to the next: the leak checker follows no pointer held in
    // poisoned memory, and would take every block behind the first of a bin
    // for lost.
    ASAN_POISON_MEMORY_REGION(static_cast<char*>(ptr) + sizeof(void*), CachedPayload(sizeClass) - sizeof(void*));
}

// A cached block of sizeClass, or null when its bin is empty. Its header
// still carries the cached mark.
inline void* Pop(Bins& bins, int sizeClass)
{
    void* ptr = bins.heads[sizeClass];
    if (ptr == nullptr)
        return nullptr;
    ASAN_UNPOISON_MEMORY_REGION(ptr, CachedPayload(sizeClass));
    bins.heads[sizeClass] = *static_cast<void**>(ptr);
    --bins.counts[sizeClass];
    return ptr;
}

// Claims a slot for the allocator of generation and table; kNoSlot when
// every slot is taken.
int ClaimSlot(uint32_t generation, MembershipTable* table);
// Empties the calling thread's bins of slot (when bound to generation) back
// to the system, clearing the blocks' bits in table first.
void FlushCurrentThread(int slot, uint32_t generation, MembershipTable* table);
// Flushes the calling thread's bins and gives the slot up; other threads'
// bins of it become stale and are emptied without the table.
void ReleaseSlot(int slot, uint32_t generation, MembershipTable* table);
}
