#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/EngineString.h"
#include "Runtime/Core/dynamic_array.h"

// Results of ConvertUTF8toUTF16Core.
enum UTFConversionResult
{
    kUTFConversionOK = 0,
    kUTFSourceExhausted = 1, // the source ends inside a multi-byte sequence
    kUTFTargetExhausted = 2,
    kUTFSourceIllegal = 3,
};

// Converts UTF-8 bytes to UTF-16 units. Both cursors are advanced past what was
// converted; on a failure the source cursor stays at the start of the sequence
// that could not be converted. Lenient mode writes 0xFFFD for code points that
// UTF-16 cannot hold instead of failing.
int ConvertUTF8toUTF16Core(const uint8_t** sourceStart, const uint8_t* sourceEnd, uint16_t** targetStart,
                           uint16_t* targetEnd, bool lenient);

// Converts byteCount bytes into target (room for at least byteCount units).
// False with unitCount 0 when the input holds an illegal sequence; a sequence
// cut off at the end is left out.
bool ConvertUTF8toUTF16(const char* bytes, int byteCount, uint16_t* target, int& unitCount);

// Sizes units to the converted text (empty when the text is not valid UTF-8).
void ConvertUTF8StringToUTF16Array(const EngineString& text, dynamic_array<uint16_t>& units);
