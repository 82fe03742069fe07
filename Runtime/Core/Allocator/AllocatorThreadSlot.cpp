#include "Runtime/Core/Allocator/AllocatorThreadSlot.h"

#include <atomic>
#include <cstdint>

namespace
{
static_assert(kAllocatorThreadSlots == 64, "one bit of a word per slot");
std::atomic<uint64_t> s_SlotsTaken{0};

void ReleaseSlot(int slot)
{
    if (slot >= 0 && slot < kAllocatorThreadSlots)
        s_SlotsTaken.fetch_and(~(uint64_t(1) << slot), std::memory_order_release);
}

// Gives the thread's slot back when the thread ends. A slot's shares are
// sums, so the next thread to take it simply goes on adding to them.
struct SlotRelease
{
    bool armed = false;
    ~SlotRelease()
    {
        ReleaseSlot(AllocatorThreadSlotDetail::t_Slot);
        AllocatorThreadSlotDetail::t_Slot = kSharedAllocatorThreadSlot;
    }
};
thread_local SlotRelease t_SlotRelease;
}

namespace AllocatorThreadSlotDetail
{
// -1 until the thread's first allocation. Trivially constructed, so reading
// it costs one thread-local load.
constinit thread_local int t_Slot = -1;

int TakeSlot()
{
    uint64_t taken = s_SlotsTaken.load(std::memory_order_relaxed);
    int slot = kSharedAllocatorThreadSlot;
    while (~taken != 0)
    {
        int free = __builtin_ctzll(~taken);
        if (s_SlotsTaken.compare_exchange_weak(taken, taken | (uint64_t(1) << free), std::memory_order_acquire,
                                               std::memory_order_relaxed))
        {
            slot = free;
            break;
        }
    }
    t_Slot = slot;
    // The releaser's first use registers its destructor for this thread.
    t_SlotRelease.armed = true;
    return slot;
}
}
