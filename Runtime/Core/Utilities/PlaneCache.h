#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/dynamic_array.h"

// Remembers a collision plane and two integers per cell of space and coarse
// direction of travel, so that nearby particles moving the same way can reuse
// a plane instead of casting again. Open addressing with quadratic probing;
// entries are never removed one by one.
class PlaneCache
{
public:
    PlaneCache();

    // Stores under the key of (position, direction); an existing key has its
    // values overwritten. False only for the one key that the table reserves
    // as its empty marker (a cell at the far end of the integer range).
    bool Insert(const Vector3f& position, const Vector3f& direction, const Vector4f& plane, int first, int second,
                float cellSize);
    bool Find(const Vector3f& position, const Vector3f& direction, Vector4f& plane, int& first, int& second,
              float cellSize) const;

    size_t GetSlotCount() const { return m_Entries.size(); }
    size_t GetCount() const { return m_Count; }

    // The cell (cells are four times as tall as they are wide) hashed, with the
    // direction class in the low bits.
    static uint64_t MakeKey(const Vector3f& position, const Vector3f& direction, float cellSize);

private:
    struct Entry
    {
        uint64_t key;
        Vector4f plane;
        int32_t first;
        int32_t second;
    };

    size_t FindSlot(uint64_t key) const;
    void Rebuild(size_t slotCount);

    dynamic_array<Entry> m_Entries;
    size_t m_Count;
    uint64_t m_EmptyKey;
};
