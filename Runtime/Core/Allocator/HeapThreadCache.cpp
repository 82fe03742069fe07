#include "Runtime/Core/Allocator/HeapThreadCache.h"

#include <atomic>
#include <pthread.h>
#include <sched.h>

#include "Runtime/Core/Allocator/HeapBlockHeader.h"
#include "Runtime/Core/Allocator/LowLevelAllocator.h"
#include "Runtime/Core/Allocator/MembershipTable.h"

namespace HeapThreadCache
{
namespace Detail
{
constinit thread_local Bins t_Bins[kSlots + 1] = {};
}

namespace
{
using Detail::t_Bins;

// The owner of each slot. Written when an allocator claims or gives up its
// slot, read by ending threads whose bins hold blocks; both under s_Lock,
// so that an owner is not destroyed while an ending thread clears bits in
// its table.
struct SlotOwner
{
    uint32_t generation;
    MembershipTable* table;
};
SlotOwner s_Owners[kSlots];
std::atomic<bool> s_Lock{false};

void Lock()
{
    while (s_Lock.exchange(true, std::memory_order_acquire))
        sched_yield();
}

void Unlock()
{
    s_Lock.store(false, std::memory_order_release);
}

// A process forked while another thread held the lock must not inherit it
// held: the fork waits for it and both sides let it go.
void RegisterForkHandlers()
{
    static std::atomic<bool> registered{false};
    if (!registered.exchange(true))
        pthread_atfork(Lock, Unlock, Unlock);
}

// Set once the thread's bins were emptied at its end: memory freed later on
// the thread (by thread-local destructors that run after ours) goes straight
// back to the system.
constinit thread_local bool t_Closed = false;

// Returns every block of bins to the system; with a table, their bits are
// cleared first so that the addresses are no longer taken for the owner's.
void Empty(Bins& bins, MembershipTable* table)
{
    for (int sizeClass = 0; sizeClass < kClasses; ++sizeClass)
    {
        while (void* ptr = Pop(bins, sizeClass))
        {
            if (table != nullptr)
                table->Remove(ptr);
            LowLevelAllocator::Free(HeapBlockHeader::Raw(ptr));
        }
    }
}

// Empties the ending thread's bins and stops it caching.
struct ThreadEnd
{
    bool armed = false;
    ~ThreadEnd()
    {
        t_Closed = true;
        for (int slot = 0; slot < kSlots; ++slot)
        {
            Bins& bins = t_Bins[slot];
            if (bins.generation != 0)
            {
                Lock();
                Empty(bins, s_Owners[slot].generation == bins.generation ? s_Owners[slot].table : nullptr);
                Unlock();
            }
            bins.generation = 0;
        }
    }
};
thread_local ThreadEnd t_ThreadEnd;
}

Bins* Bind(int slot, uint32_t generation)
{
    if (t_Closed || slot == kNoSlot)
        return nullptr;
    Bins& bins = t_Bins[slot];
    // Bins bound to an earlier owner of the slot hold blocks of an allocator
    // that is gone, together with its table.
    if (bins.generation != 0)
        Empty(bins, nullptr);
    bins.generation = generation;
    bins.statistics = nullptr;
    bins.leafRange = ~uintptr_t(0);
    bins.leaf = nullptr;
    // The first use registers the destructor for this thread.
    t_ThreadEnd.armed = true;
    return &bins;
}

int ClaimSlot(uint32_t generation, MembershipTable* table)
{
    RegisterForkHandlers();
    Lock();
    int claimed = kNoSlot;
    for (int slot = 0; slot < kSlots; ++slot)
        if (s_Owners[slot].generation == 0)
        {
            s_Owners[slot] = {generation, table};
            claimed = slot;
            break;
        }
    Unlock();
    return claimed;
}

void FlushCurrentThread(int slot, uint32_t generation, MembershipTable* table)
{
    if (slot == kNoSlot)
        return;
    Bins& bins = t_Bins[slot];
    if (bins.generation == generation)
        Empty(bins, table);
}

void ReleaseSlot(int slot, uint32_t generation, MembershipTable* table)
{
    if (slot == kNoSlot)
        return;
    FlushCurrentThread(slot, generation, table);
    Lock();
    if (s_Owners[slot].generation == generation)
        s_Owners[slot] = {0, nullptr};
    Unlock();
}
}
