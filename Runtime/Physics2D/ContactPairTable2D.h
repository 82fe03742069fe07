#pragma once

// The contact listener's table of collider pairs: open addressing with
// linear probing over a power-of-two number of slots (at least 32), grown
// when the entries pass half of the slots and shrunk when they fall below a
// fifth. Erasing while walking the slots leaves a marker and never moves an
// entry, so a walk by slot index stays valid; the walk's owner shrinks the
// table afterwards.

#include <cstdint>
#include <vector>

#include "Runtime/Core/LabeledAllocator.h"
#include "Runtime/Physics2D/ContactRecord2D.h"

class ContactPairTable2D
{
public:
    ContactPairTable2D();

    // Null when the pair has no entry.
    ContactRecord2D* Find(uint64_t key);
    const ContactRecord2D* Find(uint64_t key) const;
    // The pair's entry, made zeroed when it had none (inserted says which).
    ContactRecord2D& FindOrInsert(uint64_t key, bool& inserted);
    // The slot of the pair's entry, or -1.
    int FindEntrySlot(uint64_t key) const { return FindSlot(key); }
    // Erases the pair's entry and shrinks the table when it has become sparse.
    void Erase(uint64_t key);

    int GetEntryCount() const { return m_EntryCount; }

    // Walks by slot: the entries in table order, with erasing allowed.
    int GetSlotCount() const { return int(m_Slots.size()); }
    bool IsEntry(int slot) const { return m_Slots[slot].state == kEntry; }
    ContactRecord2D& GetEntry(int slot) { return m_Slots[slot].record; }
    void EraseAt(int slot);
    void ShrinkIfSparse();

private:
    enum SlotState : uint8_t
    {
        kEmpty = 0,
        kEntry = 1,
        kErased = 2
    };
    struct Slot
    {
        uint64_t key;
        SlotState state;
        ContactRecord2D record;
    };

    int FindSlot(uint64_t key) const;
    void Rehash(int slotCount);

    std::vector<Slot, LabeledStlAllocator<Slot, kMemPhysicsId>> m_Slots;
    // The slots of the table before the last rehash (stale), kept so that
    // clearing the erased markers (a rehash to the same size, as often as
    // pairs come and go) reuses their memory instead of allocating it.
    std::vector<Slot, LabeledStlAllocator<Slot, kMemPhysicsId>> m_Spare;
    int m_EntryCount;
    int m_ErasedCount;
};
