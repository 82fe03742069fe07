/*
 * Maps a pair key to its record by open addressing with linear probing. The slots hold the keys
 * and an index into the densely packed m_Records, and m_RecordSlots leads back from a record to
 * its slot, so both must change together. Inserting can reallocate the records and erasing can
 * move the last one, so do not hold a pointer or reference to a record across either.
 */
#include "Runtime/Physics2D/ContactPairTable2D.h"

#include <cstring>

#include "Runtime/Core/Assert.h"

namespace
{
const int kMinimumSlots = 32;

// The ordered pair of instance IDs spread over the slots.
uint64_t Mix(uint64_t key)
{
    // The probe start is taken from the low bits, which without mixing would come from the second
    // ID alone: pairs (1, 7) and (2, 7) would both begin at slot 7.
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdull;
    key ^= key >> 33;
    key *= 0xc4ceb9fe1a85ec53ull;
    key ^= key >> 33;
    return key;
}
} // namespace

ContactPairTable2D::ContactPairTable2D() : m_ErasedCount(0)
{
    m_Slots.resize(kMinimumSlots, Slot{0, -1, kEmpty});
}

int ContactPairTable2D::FindSlot(uint64_t key) const
{
    const size_t mask = m_Slots.size() - 1;
    for (size_t i = Mix(key) & mask;; i = (i + 1) & mask)
    {
        const Slot& slot = m_Slots[i];
        if (slot.state == kEmpty)
            return -1;
        if (slot.state == kEntry && slot.key == key)
            return int(i);
    }
}

ContactRecord2D* ContactPairTable2D::Find(uint64_t key)
{
    const int slot = FindSlot(key);
    return slot >= 0 ? &GetEntry(slot) : nullptr;
}

const ContactRecord2D* ContactPairTable2D::Find(uint64_t key) const
{
    const int slot = FindSlot(key);
    return slot >= 0 ? &m_Records[size_t(m_Slots[size_t(slot)].record)] : nullptr;
}

ContactRecord2D& ContactPairTable2D::FindOrInsert(uint64_t key, bool& inserted)
{
    const int found = FindSlot(key);
    inserted = found < 0;
    if (!inserted)
        return GetEntry(found);
    // With 32 slots, 10 entries and 6 erased markers, 2 * 17 passes 32 but 2 * 11 does not, so the
    // table is rebuilt at the same size to clear the markers. With 16 entries it doubles to 64.
    const int entryCount = GetEntryCount();
    // Erased markers count as used: a probe must always end at an empty slot.
    if (2 * (entryCount + m_ErasedCount + 1) > GetSlotCount())
        Rehash(2 * (entryCount + 1) > GetSlotCount() ? GetSlotCount() * 2 : GetSlotCount());
    const size_t mask = m_Slots.size() - 1;
    size_t i = Mix(key) & mask;
    while (m_Slots[i].state == kEntry)
        i = (i + 1) & mask;
    Slot& slot = m_Slots[i];
    if (slot.state == kErased)
        --m_ErasedCount;
    slot.key = key;
    slot.state = kEntry;
    slot.record = int32_t(entryCount);
    m_RecordSlots.push_back(int32_t(i));
    m_Records.emplace_back();
    ContactRecord2D& record = m_Records.back();
    std::memset(&record, 0, sizeof(record));
    return record;
}

void ContactPairTable2D::Erase(uint64_t key)
{
    const int slot = FindSlot(key);
    if (slot < 0)
        return;
    EraseAt(slot);
    ShrinkIfSparse();
}

void ContactPairTable2D::EraseAt(int slot)
{
    Slot& erased = m_Slots[size_t(slot)];
    ARDYN_ASSERT(erased.state == kEntry);
    // The last record fills the erased one's place; its slot stays where it
    // is and learns the new place.
    const size_t hole = size_t(erased.record);
    const size_t last = m_Records.size() - 1;
    if (hole != last)
    {
        m_Records[hole] = m_Records[last];
        m_RecordSlots[hole] = m_RecordSlots[last];
        m_Slots[size_t(m_RecordSlots[hole])].record = int32_t(hole);
    }
    m_Records.pop_back();
    m_RecordSlots.pop_back();
    // Marked erased and not empty, because an empty slot would cut short the probe for a key
    // placed beyond it.
    erased.state = kErased;
    erased.record = -1;
    ++m_ErasedCount;
}

void ContactPairTable2D::ShrinkIfSparse()
{
    int slots = GetSlotCount();
    // Sparse means under a fifth full: 20 entries in 256 slots end at 64, since 100 is below 256
    // and 128 but not below 64.
    while (slots > kMinimumSlots && 5 * GetEntryCount() < slots)
        slots /= 2;
    if (slots != GetSlotCount())
        Rehash(slots);
}

void ContactPairTable2D::Rehash(int slotCount)
{
    // The entries are placed again in the order of their old slots, and only
    // the slots move: the records stay where they are.
    m_Spare.swap(m_Slots);
    m_Slots.assign(size_t(slotCount), Slot{0, -1, kEmpty});
    const size_t mask = m_Slots.size() - 1;
    for (const Slot& slot : m_Spare)
    {
        if (slot.state != kEntry)
            continue;
        size_t i = Mix(slot.key) & mask;
        while (m_Slots[i].state != kEmpty)
            i = (i + 1) & mask;
        m_Slots[i] = slot;
        m_RecordSlots[size_t(slot.record)] = int32_t(i);
    }
    m_ErasedCount = 0;
}
