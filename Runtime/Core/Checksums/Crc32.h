#pragma once

// The standard CRC-32 (IEEE 802.3, the value zlib's crc32 gives), computed in pieces:
// Crc32Finish(Crc32Update(...Crc32Update(Crc32Init(), a, n)..., b, m)).

#include <cstddef>
#include <cstdint>

inline uint32_t Crc32Init()
{
    return 0xFFFFFFFFu;
}
// Safe from any thread; the lookup table is built once, on first use.
uint32_t Crc32Update(uint32_t state, const void* bytes, size_t length);
inline uint32_t Crc32Finish(uint32_t state)
{
    return ~state;
}
