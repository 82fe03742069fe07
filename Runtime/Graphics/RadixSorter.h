#pragma once

#include <cstdint>

#include "Runtime/Core/dynamic_array.h"

// Sorts 32-bit keys by producing ranks (indices in ascending key order) with
// four stable 8-bit passes. The ranks of the previous call are the order the
// next call starts from, so successive calls sort by several keys, the last
// call's key first. Passes over a byte that all keys share are skipped, and
// keys already ascending in rank order leave the ranks as they are.
class RadixSorter
{
public:
    RadixSorter();

    RadixSorter& Sort(const uint32_t* keys, uint32_t count, bool signedKeys = false);
    const uint32_t* GetRanks() const { return m_Ranks.data(); }

private:
    dynamic_array<uint32_t> m_Ranks;
    dynamic_array<uint32_t> m_Scratch;
    uint32_t m_Count = 0;
    // False while the ranks are to be read as the identity.
    bool m_RanksValid = false;
};
