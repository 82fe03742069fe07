#include "Runtime/Core/Checksums/Crc32.h"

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

struct Crc32Table
{
    uint32_t entries[256];
};

static Crc32Table BuildTable()
{
    Crc32Table table;
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t value = Reflect(i, 8) << 24;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 0x80000000u) ? (value << 1) ^ kPolynomial : value << 1;
        table.entries[i] = Reflect(value, 32);
    }
    return table;
}

static const uint32_t* GetTable()
{
    // A function-local static is initialised exactly once even when several
    // threads compute their first CRC at the same time. It lives in static
    // storage: no heap block outside the memory labels, nothing to free.
    static const Crc32Table table = BuildTable();
    return table.entries;
}

uint32_t Crc32Update(uint32_t state, const void* bytes, size_t length)
{
    const uint32_t* table = GetTable();
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < length; ++i)
        state = table[(state ^ p[i]) & 0xFF] ^ (state >> 8);
    return state;
}
