/*
 * Sorts 32-bit keys by computing ranks, the key indices in ascending order, and leaves the keys
 * where they are: 5, 3, 9 gives 1, 0, 2. Ranks from the previous call are the starting order when
 * the count is unchanged, so keys still in order cost one scan, and equal keys keep their previous
 * relative order.
 */
#include "Runtime/Graphics/RadixSorter.h"

#include <cstring>
#include <utility>

RadixSorter::RadixSorter() : m_Ranks(kMemTempAllocId), m_Scratch(kMemTempAllocId) {}

RadixSorter& RadixSorter::Sort(const uint32_t* keys, uint32_t count, bool signedKeys)
{
    // Ranks of another length cannot order these keys: start from the
    // identity.
    if (count != m_Count)
    {
        m_Ranks.resize_uninitialized(count);
        m_Scratch.resize_uninitialized(count);
        m_Count = count;
        m_RanksValid = false;
    }
    if (count == 0)
        return *this;

    // One count serves all four passes, since reordering does not change how often a byte value
    // occurs.
    uint32_t histograms[4][256];
    std::memset(histograms, 0, sizeof(histograms));
    bool sorted = true;
    uint32_t previous = keys[m_RanksValid ? m_Ranks[0] : 0];
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t key = keys[m_RanksValid ? m_Ranks[i] : i];
        if (signedKeys ? int32_t(key) < int32_t(previous) : key < previous)
            sorted = false;
        previous = key;
        ++histograms[0][key & 0xff];
        ++histograms[1][(key >> 8) & 0xff];
        ++histograms[2][(key >> 16) & 0xff];
        ++histograms[3][key >> 24];
    }
    if (sorted)
    {
        if (!m_RanksValid)
        {
            for (uint32_t i = 0; i < count; ++i)
                m_Ranks[i] = i;
            m_RanksValid = true;
        }
        return *this;
    }

    for (int pass = 0; pass < 4; ++pass)
    {
        const uint32_t* histogram = histograms[pass];
        const int shift = pass * 8;
        // All keys share this byte, so the pass would move nothing; keys below 65536 skip the
        // upper two.
        if (histogram[(keys[0] >> shift) & 0xff] == count)
            continue;

        uint32_t offsets[256];
        if (signedKeys && pass == 3)
        {
            // Negative keys (top byte 128..255) come first.
            uint32_t offset = 0;
            for (int b = 128; b < 256; ++b)
                offsets[b] = offset, offset += histogram[b];
            for (int b = 0; b < 128; ++b)
                offsets[b] = offset, offset += histogram[b];
        }
        else
        {
            uint32_t offset = 0;
            for (int b = 0; b < 256; ++b)
                offsets[b] = offset, offset += histogram[b];
        }

        for (uint32_t i = 0; i < count; ++i)
        {
            const uint32_t index = m_RanksValid ? m_Ranks[i] : i;
            // Reading in current rank order keeps ties as earlier passes left them, which sorting
            // from the lowest byte up depends on.
            m_Scratch[offsets[(keys[index] >> shift) & 0xff]++] = index;
        }
        // The order just written becomes the next pass's input.
        std::swap(m_Ranks, m_Scratch);
        m_RanksValid = true;
    }
    return *this;
}
