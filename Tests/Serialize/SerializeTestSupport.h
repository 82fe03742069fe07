/*
 * Helpers for comparing stored bytes in tests: one builds a byte array from literals, the other
 * turns an array into hex text, so that a mismatch is readable.
 */
#pragma once

#include <cstdio>
#include <string>

#include "Runtime/Core/dynamic_array.h"

namespace SerializeTests
{
// "01000000 02000000 ...": the bytes in hex, a blank after every fourth.
inline std::string HexWords(const dynamic_array<unsigned char>& data)
{
    std::string text;
    for (size_t i = 0; i < data.size(); ++i)
    {
        // Two hex digits and the terminating zero.
        char digits[3];
        std::snprintf(digits, sizeof(digits), "%02x", data[i]);
        if (i != 0 && i % 4 == 0)
            text += ' ';
        text += digits;
    }
    return text;
}

inline dynamic_array<unsigned char> BytesOf(std::initializer_list<unsigned char> bytes)
{
    dynamic_array<unsigned char> data(kMemTempAllocId);
    for (unsigned char byte : bytes)
        data.push_back(byte);
    return data;
}
} // namespace SerializeTests
