/*
 * Maps a hashed cell and direction class to a plane and two integers. Insert and Find build the
 * same key with MakeKey and let FindSlot return either its slot or the empty one where it would
 * go. Insert grows the table through Rebuild before it passes half full, which FindSlot relies on
 * to terminate. The cell size is not stored, so lookups must pass the one used for inserting.
 */
#include "Runtime/Core/Utilities/PlaneCache.h"

#include <cmath>

#include "Runtime/Core/Hash.h"

namespace
{
// Must be a power of two, since FindSlot masks with the size minus one. Growth by doubling keeps
// it so.
const size_t kMinSlots = 32;
const uint64_t kCellSeed = 0xdeadbeef186726feULL;

// floor() as a 32-bit integer. Out-of-range and not-a-number values take the
// integer minimum (what the processor's conversion gives) instead of being
// undefined.
inline int32_t CellCoordinate(float value)
{
    const float f = std::floor(value);
    // Written as a negated range because not-a-number fails both comparisons and must land here
    // too.
    if (!(f >= -2147483648.0f && f < 2147483648.0f))
        return INT32_MIN;
    return (int32_t)f;
}

inline uint64_t HashCell(int32_t x, int32_t y, int32_t z)
{
    const int32_t cell[3] = {x, y, z};
    return MurmurHash64A(cell, sizeof(cell), kCellSeed);
}

inline uint32_t DirectionClass(const Vector3f& d)
{
    const float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    // The longest axis decides, with ties going to x, then y. (0, -3, 1) is class 3, and a zero
    // vector is class 1.
    if (ax >= ay && ax >= az)
        return d.x > 0 ? 0 : 1;
    if (ay >= az)
        return d.y > 0 ? 2 : 3;
    return d.z > 0 ? 4 : 5;
}
} // namespace

// The empty key has to be set before the body runs, because Rebuild stamps it on every slot.
PlaneCache::PlaneCache() : m_Entries(kMemSTL), m_Count(0), m_EmptyKey(HashCell(0x7fffffff, 0x7fffffff, 0x7fffffff))
{
    Rebuild(kMinSlots);
}

uint64_t PlaneCache::MakeKey(const Vector3f& position, const Vector3f& direction, float cellSize)
{
    const uint64_t hash = HashCell(CellCoordinate(position.x / cellSize), CellCoordinate(position.y / (4 * cellSize)),
                                   CellCoordinate(position.z / cellSize));
    // Classes 0 to 5 change only the low three bits, so the six keys of a cell stay distinct.
    return hash ^ DirectionClass(direction);
}

size_t PlaneCache::FindSlot(uint64_t key) const
{
    // The high word picks the start, so the six directions of a cell probe
    // from the same slot. The table is never more than half full, so an empty
    // slot always ends the probe.
    const size_t mask = m_Entries.size() - 1;
    size_t slot = (size_t)(key >> 32) & mask;
    for (size_t distance = 1;; ++distance)
    {
        const uint64_t stored = m_Entries[slot].key;
        if (stored == key || stored == m_EmptyKey)
            return slot;
        // The steps grow by one each time: from slot 30 of 32 the probe goes to 31, 1, 4. With a
        // power-of-two size this reaches every slot.
        slot = (slot + distance) & mask;
    }
}

void PlaneCache::Rebuild(size_t slotCount)
{
    dynamic_array<Entry> old(kMemSTL);
    // After the swap the table is empty, so the resize marks all slots empty before the old
    // entries are placed by the new mask.
    old.swap(m_Entries);
    Entry empty = {};
    empty.key = m_EmptyKey;
    m_Entries.resize(slotCount, empty);
    for (const Entry& entry : old)
        if (entry.key != m_EmptyKey)
            m_Entries[FindSlot(entry.key)] = entry;
}

bool PlaneCache::Insert(const Vector3f& position, const Vector3f& direction, const Vector4f& plane, int first,
                        int second, float cellSize)
{
    const uint64_t key = MakeKey(position, direction, cellSize);
    if (key == m_EmptyKey)
        return false;
    // Growing must precede FindSlot, as it moves the entries. With 32 slots the 17th entry
    // triggers a rebuild to 64.
    if (m_Count + 1 > m_Entries.size() / 2)
    {
        size_t slots = kMinSlots;
        while (slots / 2 <= m_Count + 1)
            slots *= 2;
        Rebuild(slots);
    }
    Entry& entry = m_Entries[FindSlot(key)];
    if (entry.key != key)
    {
        entry.key = key;
        ++m_Count;
    }
    entry.plane = plane;
    entry.first = first;
    entry.second = second;
    return true;
}

bool PlaneCache::Find(const Vector3f& position, const Vector3f& direction, Vector4f& plane, int& first, int& second,
                      float cellSize) const
{
    const uint64_t key = MakeKey(position, direction, cellSize);
    if (key == m_EmptyKey)
        return false;
    const Entry& entry = m_Entries[FindSlot(key)];
    // The probe ended on an empty slot. The outputs are left untouched.
    if (entry.key != key)
        return false;
    plane = entry.plane;
    first = entry.first;
    second = entry.second;
    return true;
}
