#include "Runtime/Core/Checksums/Crc32.h"

#include <cstdlib>

static const uint32_t kPolynomial = 0x04C11DB7u;

static uint32_t Reflect(uint32_t value, int bits)
{
    uint32_t result = 0;
    for (int i = 0; i < bits; ++i)
    {
        if (value & (1u << i))
            result |= 1u << (bits - 1 - i);
    }
    return result;
}

static uint32_t* BuildTable()
{
    uint32_t* table = static_cast<uint32_t*>(std::malloc(256 * sizeof(uint32_t)));
    if (table == nullptr)
        std::abort();
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t value = Reflect(i, 8) << 24;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 0x80000000u) ? (value << 1) ^ kPolynomial : value << 1;
        table[i] = Reflect(value, 32);
    }
    return table;
}

static const uint32_t* GetTable()
{
    // A function-local static is initialised exactly once even when several
    // threads compute their first CRC at the same time.
    static const uint32_t* const table = BuildTable();
    return table;
}

uint32_t Crc32Update(uint32_t state, const void* bytes, size_t length)
{
    const uint32_t* table = GetTable();
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < length; ++i)
        state = table[(state ^ p[i]) & 0xFF] ^ (state >> 8);
    return state;
}
