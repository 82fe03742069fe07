/*
 * Computes two non-cryptographic hashes of a byte range, 32 and 64 bits wide. Both consume whole
 * words first, then the leftover bytes, and finish with shifts and multiplications that spread the
 * last input over the result. No state outlives a call.
 */
#include "Runtime/Core/Hash.h"

#include <cstring>

namespace
{
// Unaligned little-endian reads; the published functions read words in place.
inline uint32_t ReadWord32(const unsigned char* p)
{
    uint32_t value;
    // The copy works at any address, where reading through a cast pointer would need alignment.
    memcpy(&value, p, sizeof(value));
    return value;
}

inline uint64_t ReadWord64(const unsigned char* p)
{
    uint64_t value;
    memcpy(&value, p, sizeof(value));
    return value;
}

inline void Mix2A(uint32_t& h, uint32_t k)
{
    const uint32_t m = 0x5bd1e995;
    k *= m;
    k ^= k >> 24;
    k *= m;
    h *= m;
    h ^= k;
}
} // namespace

uint32_t MurmurHash2A(const void* data, size_t length, uint32_t seed)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    uint32_t h = seed;
    size_t rest = length;
    while (rest >= 4)
    {
        Mix2A(h, ReadWord32(bytes));
        bytes += 4;
        rest -= 4;
    }
    // The tail is mixed in even when no bytes are left, as a zero word; skipping it would change
    // every hash whose length is a multiple of 4.
    uint32_t tail = 0;
    switch (rest)
    {
    case 3:
        tail ^= uint32_t(bytes[2]) << 16;
        [[fallthrough]];
    case 2:
        tail ^= uint32_t(bytes[1]) << 8;
        [[fallthrough]];
    case 1:
        tail ^= bytes[0];
    }
    Mix2A(h, tail);
    Mix2A(h, uint32_t(length));
    h ^= h >> 13;
    h *= 0x5bd1e995;
    h ^= h >> 15;
    return h;
}

uint64_t MurmurHash64A(const void* data, size_t length, uint64_t seed)
{
    const uint64_t m = 0xc6a4a7935bd1e995ULL;
    const int r = 47;
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    uint64_t h = seed ^ (uint64_t(length) * m);
    for (size_t words = length / 8; words > 0; --words, bytes += 8)
    {
        uint64_t k = ReadWord64(bytes);
        k *= m;
        k ^= k >> r;
        k *= m;
        h ^= k;
        h *= m;
    }
    // The cases fall through on purpose: with 3 bytes left, bytes 2, 1 and 0 are folded in, then
    // one multiplication follows. With none left, that multiplication is skipped too.
    switch (length & 7)
    {
    case 7:
        h ^= uint64_t(bytes[6]) << 48;
        [[fallthrough]];
    case 6:
        h ^= uint64_t(bytes[5]) << 40;
        [[fallthrough]];
    case 5:
        h ^= uint64_t(bytes[4]) << 32;
        [[fallthrough]];
    case 4:
        h ^= uint64_t(bytes[3]) << 24;
        [[fallthrough]];
    case 3:
        h ^= uint64_t(bytes[2]) << 16;
        [[fallthrough]];
    case 2:
        h ^= uint64_t(bytes[1]) << 8;
        [[fallthrough]];
    case 1:
        h ^= uint64_t(bytes[0]);
        h *= m;
    }
    h ^= h >> r;
    h *= m;
    h ^= h >> r;
    return h;
}
