#pragma once

// A small number for each live thread, under which the heap allocators keep
// that thread's share of their statistics: a share written by one thread
// only needs no atomic read-modify-write and stays in that thread's cache.
// Slots are taken on a thread's first allocation and given back when it
// ends; a thread beyond the slots, or one still allocating after its slot
// was given back at its exit, gets kSharedAllocatorThreadSlot, whose share
// every such thread updates with atomic adds.
enum
{
    kAllocatorThreadSlots = 64,
    kSharedAllocatorThreadSlot = kAllocatorThreadSlots
};

namespace AllocatorThreadSlotDetail
{
extern constinit thread_local int t_Slot;
int TakeSlot();
}

inline int GetAllocatorThreadSlot()
{
    int slot = AllocatorThreadSlotDetail::t_Slot;
    return slot >= 0 ? slot : AllocatorThreadSlotDetail::TakeSlot();
}
