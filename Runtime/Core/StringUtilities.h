#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Runtime/Core/EngineString.h"

// The text begins with the prefix (bytes compared over the prefix's length).
bool StartsWith(std::string_view text, std::string_view prefix);
// Byte-wise comparison after folding A-Z to lower case: the difference of the
// first differing characters (as signed bytes), 0 when equal.
int CompareIgnoreCase(const char* a, const char* b);
inline int CompareIgnoreCase(const std::string& a, const std::string& b)
{
    return CompareIgnoreCase(a.c_str(), b.c_str());
}
// The same without folding.
int CompareStrings(const char* a, const char* b);
inline int CompareStrings(const std::string& a, const std::string& b) { return CompareStrings(a.c_str(), b.c_str()); }

// Text that is not a number gives 0.
int StringToInt(const char* text);
inline int StringToInt(const std::string& text) { return StringToInt(text.c_str()); }
std::string IntToString(int value);
// Sign, digits and an optional fraction; no exponent, no leading blanks.
// consumed (when given) receives the number of characters read.
float StringToFloat(const char* text, int* consumed = nullptr);

// printf-style formatting; results longer than 10,239 characters are cut.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatStringV(const char* format, va_list args);
TempString FormatTempString(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string ConcatStrings(const char* a, const char* b);
std::string AppendToString(const std::string& text, const char* suffix);

// Reads count bytes from 2 * count hex digits, high digit first, in either
// case. Returns false when the text is shorter or holds a character that is
// no hex digit; such digits read as 0 and nothing past the text is read.
bool HexToBytes(const char* hex, size_t count, void* bytes);
// 2 * count lower-case hex digits.
std::string BytesToHex(const void* bytes, size_t count);

// This platform's strings are already UTF-8: copies the text (empty for null).
std::string CFStringToString(const char* text);

// "4.5.2f1" -> 0x04528001: one nibble per decimal digit of major (two),
// minor, fix and the three-digit build, with the release letter in bits
// 13-15 (d 1, a 2, b 3, f or r 4), so releases order above alphas and betas.
uint32_t VersionStringToNumber(const char* text);
