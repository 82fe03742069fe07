/*
 * Compares, parses, formats, joins and encodes plain byte strings with no state kept between
 * calls. Each call works only on its arguments, local buffers and constant tables. IntToString and
 * FormatString pass through FormatStringV, while FormatTempString formats on its own. The two
 * comparisons share the signed-byte rule, and the hex and version parsers turn unexpected
 * characters into 0 digits instead of stopping.
 */
#include "Runtime/Core/StringUtilities.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
const size_t kFormatBufferSize = 10240;

// Only ASCII letters fold, whatever the locale. Taking an unsigned char keeps bytes from 0x80 up
// positive, so they pass through unchanged.
inline int FoldCase(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// Maps 0..255 to -128..127, so 0xE9 becomes -23 and non-ASCII bytes order before ASCII ones.
inline int SignedByte(int c) { return (int)(signed char)(unsigned char)c; }

inline bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// Where a digit is expected, anything else counts as 0 so that it cannot
// spill into the neighbouring fields of a version number.
inline uint32_t DigitValue(char c) { return IsDecimalDigit(c) ? uint32_t(c - '0') : 0; }

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

bool StartsWith(std::string_view text, std::string_view prefix)
{
    // The size test must come first, or memcmp could read past a shorter text.
    return text.size() >= prefix.size() && memcmp(text.data(), prefix.data(), prefix.size()) == 0;
}

int CompareIgnoreCase(const char* a, const char* b)
{
    const unsigned char* pa = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* pb = reinterpret_cast<const unsigned char*>(b);
    for (;; ++pa, ++pb)
    {
        int ca = FoldCase(*pa);
        int cb = FoldCase(*pb);
        // Testing for a difference before the terminator also ends the loop for unequal lengths:
        // "ab" against "abc" gives 0 - 99 = -99.
        if (ca != cb)
            return SignedByte(ca) - SignedByte(cb);
        if (ca == 0)
            return 0;
    }
}

int CompareStrings(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        if (*a != *b)
            return SignedByte(*a) - SignedByte(*b);
        if (*a == 0)
            return 0;
    }
}

// atol skips leading blanks and stops at the first character that is no digit, so "12px" gives 12.
int StringToInt(const char* text) { return text ? (int)atol(text) : 0; }

std::string IntToString(int value) { return FormatString("%i", value); }

float StringToFloat(const char* text, int* consumed)
{
    const char* p = text ? text : "";
    bool negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = *p == '-';
        ++p;
    }
    // Summing in double leaves a single rounding to float for the return. "-2.5x" builds 2, then
    // 2.5, negates it and reports 4 characters consumed.
    double value = 0.0;
    while (IsDecimalDigit(*p))
        value = value * 10.0 + (*p++ - '0');
    if (*p == '.')
    {
        ++p;
        double weight = 0.1;
        while (IsDecimalDigit(*p))
        {
            value += (*p++ - '0') * weight;
            weight *= 0.1;
        }
    }
    if (negative)
        value = -value;
    // For null text p points into the empty literal, so subtracting text would be meaningless and
    // 0 is reported.
    if (consumed != nullptr)
        *consumed = text ? int(p - text) : 0;
    return float(value);
}

// The call uses up args. A caller that needs the list again has to va_copy it beforehand.
std::string FormatStringV(const char* format, va_list args)
{
    char buffer[kFormatBufferSize];
    // A negative result is a formatting error and gives an empty string. A cut result returns the
    // full length instead, so it passes this test and stays terminated.
    if (vsnprintf(buffer, sizeof(buffer), format, args) < 0)
        buffer[0] = 0;
    return std::string(buffer);
}

std::string FormatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string result = FormatStringV(format, args);
    va_end(args);
    return result;
}

TempString FormatTempString(const char* format, ...)
{
    // Same buffer and error handling as FormatStringV, but without a std::string in between.
    char buffer[kFormatBufferSize];
    va_list args;
    va_start(args, format);
    if (vsnprintf(buffer, sizeof(buffer), format, args) < 0)
        buffer[0] = 0;
    va_end(args);
    return TempString(buffer);
}

std::string ConcatStrings(const char* a, const char* b)
{
    // Neither argument may be null. Measuring both first lets one reservation cover the two
    // appends.
    size_t lengthA = strlen(a);
    size_t lengthB = strlen(b);
    std::string result;
    result.reserve(lengthA + lengthB);
    result.append(a, lengthA);
    result.append(b, lengthB);
    return result;
}

std::string AppendToString(const std::string& text, const char* suffix)
{
    size_t suffixLength = strlen(suffix);
    std::string result;
    result.reserve(text.size() + suffixLength);
    result.append(text);
    result.append(suffix, suffixLength);
    return result;
}

bool HexToBytes(const char* hex, size_t count, void* bytes)
{
    unsigned char* out = static_cast<unsigned char*>(bytes);
    bool valid = hex != nullptr;
    const char* p = hex ? hex : "";
    for (size_t i = 0; i < count; ++i)
    {
        int digits[2];
        for (int& digit : digits)
        {
            // At the terminator p stays put, so the remaining digits become 0 and all count bytes
            // are still written. "A1f" with count 2 stores A1 F0 and returns false. Characters
            // past 2 * count are not looked at.
            digit = *p ? HexDigitValue(*p++) : -1;
            if (digit < 0)
            {
                valid = false;
                digit = 0;
            }
        }
        out[i] = (unsigned char)(digits[0] * 16 + digits[1]);
    }
    return valid;
}

std::string BytesToHex(const void* bytes, size_t count)
{
    static const char kDigits[] = "0123456789abcdef";
    const unsigned char* in = static_cast<const unsigned char*>(bytes);
    std::string result(count * 2, '\0');
    for (size_t i = 0; i < count; ++i)
    {
        // High nibble first, the order HexToBytes reads: 0x3C becomes "3c".
        result[i * 2] = kDigits[in[i] >> 4];
        result[i * 2 + 1] = kDigits[in[i] & 15];
    }
    return result;
}

std::string CFStringToString(const char* text) { return text ? std::string(text) : std::string(); }

uint32_t VersionStringToNumber(const char* text)
{
    if (text == nullptr || text[0] == 0)
        return 0;
    const char* p = text;
    uint32_t major = DigitValue(*p++);
    if (IsDecimalDigit(*p))
        major = major * 10 + DigitValue(*p++);
    uint32_t minor = 0, fix = 0;
    // The dot is taken only when a character follows it, so p += 2 cannot step over the
    // terminator.
    if (p[0] == '.' && p[1] != 0)
    {
        minor = DigitValue(p[1]);
        p += 2;
        if (p[0] == '.' && p[1] != 0)
        {
            fix = DigitValue(p[1]);
            p += 2;
        }
    }
    // Text that ends after the numbers counts as a release with build 0: "4.5" gives 0x04508000,
    // just below "4.5.0f1".
    char release = 'r';
    uint32_t build = 0;
    if (*p != 0)
    {
        release = *p++;
        for (int i = 0; i < 3 && *p != 0; ++i)
            build = build * 10 + DigitValue(*p++);
    }
    uint32_t releaseBits = 0;
    // Another letter leaves the bits at 0, which orders it below every listed one.
    switch (release)
    {
    case 'd':
    case 'D':
        releaseBits = 0x2000;
        break;
    case 'a':
    case 'A':
        releaseBits = 0x4000;
        break;
    case 'b':
    case 'B':
        releaseBits = 0x6000;
        break;
    case 'f':
    case 'F':
    case 'r':
    case 'R':
        releaseBits = 0x8000;
        break;
    }
    // Each % 10 keeps a digit inside its own nibble, so results compare as plain integers.
    // "4.5.2b12" packs to 0x04526012.
    return ((major / 10) % 10) << 28 | (major % 10) << 24 | (minor % 10) << 20 | (fix % 10) << 16 | releaseBits |
           ((build / 100) % 10) << 8 | ((build / 10) % 10) << 4 | (build % 10);
}
