#pragma once

// Bounds-checked reading of the web archive's big-endian values and texts.
// Every read fails, without moving the cursor, when the bytes are not all before end.

#include <cstdint>
#include <cstring>

inline bool ReadBigEndian32(const uint8_t*& cursor, const uint8_t* end, uint32_t& value)
{
    if (end - cursor < 4)
        return false;
    value = (uint32_t(cursor[0]) << 24) | (uint32_t(cursor[1]) << 16) | (uint32_t(cursor[2]) << 8) | cursor[3];
    cursor += 4;
    return true;
}

// A NUL-terminated text; text points at it inside the data.
inline bool ReadCString(const uint8_t*& cursor, const uint8_t* end, const char*& text)
{
    if (cursor >= end)
        return false;
    const void* nul = std::memchr(cursor, 0, size_t(end - cursor));
    if (nul == nullptr)
        return false;
    text = reinterpret_cast<const char*>(cursor);
    cursor = static_cast<const uint8_t*>(nul) + 1;
    return true;
}

inline uint32_t ReadLittleEndian32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24);
}
