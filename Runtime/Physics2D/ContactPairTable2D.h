#pragma once

// The contact listener's table of collider pairs: open addressing with
// linear probing over a power-of-two number of slots (at least 32), grown
// when the entries pass half of the slots and shrunk when they fall below a
// fifth. Erasing while walking the slots leaves a marker and never moves an
// entry to another slot, so a walk by slot index stays valid; the walk's
// owner shrinks the table afterwards.
//
// A slot holds only the pair's key and where its record is: the records
// live apart, packed in one array sized by the pairs alive, so that probing
// and clearing the markers touch a few small slots instead of whole records.

#include <cstdint>
#include <vector>

#include "Runtime/Core/LabeledAllocator.h"
#include "Runtime/Physics2D/ContactRecord2D.h"

class ContactPairTable2D
{
public:
    ContactPairTable2D();

    // Null when the pair has no entry. Inserting or erasing an entry may
    // move the others' records: a record is read through the table again
    // after either.
    ContactRecord2D* Find(uint64_t key);
    const ContactRecord2D* Find(uint64_t key) const;
    // The pair's entry, made zeroed when it had none (inserted says which).
    ContactRecord2D& FindOrInsert(uint64_t key, bool& inserted);
    // The slot of the pair's entry, or -1.
    int FindEntrySlot(uint64_t key) const { return FindSlot(key); }
    // Erases the pair's entry and shrinks the table when it has become sparse.
    void Erase(uint64_t key);

    int GetEntryCount() const { return int(m_Records.size()); }

    // Walks by slot: the entries in table order, with erasing allowed.
    int GetSlotCount() const { return int(m_Slots.size()); }
    bool IsEntry(int slot) const { return m_Slots[size_t(slot)].state == kEntry; }
    ContactRecord2D& GetEntry(int slot) { return m_Records[size_t(m_Slots[size_t(slot)].record)]; }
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
        // The index of the entry's record and of its slot in m_RecordSlots.
        int32_t record;
        SlotState state;
    };
    typedef std::vector<Slot, LabeledStlAllocator<Slot, kMemPhysicsId>> SlotArray;

    int FindSlot(uint64_t key) const;
    void Rehash(int slotCount);

    SlotArray m_Slots;
    // The slots of the table before the last rehash (stale), kept so that
    // clearing the erased markers (a rehash to the same size, as often as
    // pairs come and go) reuses their memory instead of allocating it.
    SlotArray m_Spare;
    std::vector<ContactRecord2D, LabeledStlAllocator<ContactRecord2D, kMemPhysicsId>> m_Records;
    // The slot of each record, so that the last record can fill the place
    // of an erased one.
    std::vector<int32_t, LabeledStlAllocator<int32_t, kMemPhysicsId>> m_RecordSlots;
    int m_ErasedCount;
};
