#include "Runtime/Physics2D/ContactPairTable2D.h"

#include <cstring>

#include "Runtime/Core/Assert.h"

namespace
{
const int kMinimumSlots = 32;

// The ordered pair of instance IDs spread over the slots.
uint64_t Mix(uint64_t key)
{
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdull;
    key ^= key >> 33;
    key *= 0xc4ceb9fe1a85ec53ull;
    key ^= key >> 33;
    return key;
}
} // namespace

ContactPairTable2D::ContactPairTable2D() : m_EntryCount(0), m_ErasedCount(0)
{
    m_Slots.resize(kMinimumSlots);
    for (Slot& slot : m_Slots)
        slot.state = kEmpty;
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
    return slot >= 0 ? &m_Slots[slot].record : nullptr;
}

const ContactRecord2D* ContactPairTable2D::Find(uint64_t key) const
{
    const int slot = FindSlot(key);
    return slot >= 0 ? &m_Slots[slot].record : nullptr;
}

ContactRecord2D& ContactPairTable2D::FindOrInsert(uint64_t key, bool& inserted)
{
    const int found = FindSlot(key);
    inserted = found < 0;
    if (!inserted)
        return m_Slots[found].record;
    // Erased markers count as used: a probe must always end at an empty slot.
    if (2 * (m_EntryCount + m_ErasedCount + 1) > int(m_Slots.size()))
        Rehash(2 * (m_EntryCount + 1) > int(m_Slots.size()) ? int(m_Slots.size()) * 2 : int(m_Slots.size()));
    const size_t mask = m_Slots.size() - 1;
    size_t i = Mix(key) & mask;
    while (m_Slots[i].state == kEntry)
        i = (i + 1) & mask;
    Slot& slot = m_Slots[i];
    if (slot.state == kErased)
        --m_ErasedCount;
    slot.key = key;
    slot.state = kEntry;
    std::memset(&slot.record, 0, sizeof(slot.record));
    ++m_EntryCount;
    return slot.record;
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
    ARDYN_ASSERT(m_Slots[slot].state == kEntry);
    m_Slots[slot].state = kErased;
    --m_EntryCount;
    ++m_ErasedCount;
}

void ContactPairTable2D::ShrinkIfSparse()
{
    int slots = int(m_Slots.size());
    while (slots > kMinimumSlots && 5 * m_EntryCount < slots)
        slots /= 2;
    if (slots != int(m_Slots.size()))
        Rehash(slots);
}

void ContactPairTable2D::Rehash(int slotCount)
{
    m_Spare.swap(m_Slots);
    // Only the states need clearing: a record is written whole when its
    // slot is taken.
    if (m_Slots.size() != size_t(slotCount))
        m_Slots.resize(size_t(slotCount));
    for (Slot& slot : m_Slots)
        slot.state = kEmpty;
    const size_t mask = m_Slots.size() - 1;
    for (const Slot& slot : m_Spare)
    {
        if (slot.state != kEntry)
            continue;
        size_t i = Mix(slot.key) & mask;
        while (m_Slots[i].state != kEmpty)
            i = (i + 1) & mask;
        m_Slots[i] = slot;
    }
    m_ErasedCount = 0;
}
