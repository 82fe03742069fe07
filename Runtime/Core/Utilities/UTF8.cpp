/*
 * Decodes UTF-8 into UTF-16 units in a single forward pass. For each sequence the core loop checks
 * that it is complete, then that it is legal, and only then decodes it and writes one or two
 * units. The cursors are local copies that are written back once at the end, whatever the result.
 * The wrappers run the core in lenient mode with one unit of room per input byte, and the array
 * version trims the surplus afterwards.
 */
#include "Runtime/Core/Utilities/UTF8.h"

namespace
{
const uint32_t kReplacementCharacter = 0xFFFD;
const uint32_t kMaxBMP = 0xFFFF;
const uint32_t kMaxUTF16 = 0x10FFFF;
const uint32_t kSurrogateHighStart = 0xD800, kSurrogateLowStart = 0xDC00, kSurrogateLowEnd = 0xDFFF;

// Trailing bytes announced by a lead byte. 0x80..0xBF are not lead bytes; they
// get 0 here and are rejected by the legality check.
inline int TrailingBytes(uint8_t lead)
{
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    if (lead < 0xF8)
        return 3;
    // Five- and six-byte forms are still measured here. IsLegalUTF8 then refuses them by their
    // length.
    if (lead < 0xFC)
        return 4;
    return 5;
}

// What the six-bit accumulation leaves on top of the code point, by the number
// of trailing bytes: the lead-byte marks and the 10 of every trailing byte.
const uint32_t kOffsetsFromUTF8[6] = {0x00000000, 0x00003080, 0x000E2080, 0x03C82080, 0xFA082080, 0x82082080};

// Reads length bytes, so the caller must know they exist. The cases fall through from the last
// byte to the first, so a longer sequence also gets the checks of the shorter ones.
bool IsLegalUTF8(const uint8_t* source, int length)
{
    // Trailing bytes are 0x80..0xBF; the second byte has tighter bounds after
    // some lead bytes (overlong forms, surrogates, beyond U+10FFFF).
    switch (length)
    {
    default:
        return false;
    case 4:
        if (source[3] < 0x80 || source[3] > 0xBF)
            return false;
        [[fallthrough]];
    case 3:
        if (source[2] < 0x80 || source[2] > 0xBF)
            return false;
        [[fallthrough]];
    case 2:
    {
        // Every second byte is a trailing byte first; the leads below only
        // narrow its range further.
        const uint8_t second = source[1];
        if (second < 0x80 || second > 0xBF)
            return false;
        switch (source[0])
        {
        // E0 9F BF would spell U+07FF, which fits in two bytes.
        case 0xE0:
            if (second < 0xA0)
                return false;
            break;
        // ED A0 80 would spell U+D800, the first surrogate.
        case 0xED:
            if (second > 0x9F)
                return false;
            break;
        // F0 8F BF BF would spell U+FFFF, which fits in three bytes.
        case 0xF0:
            if (second < 0x90)
                return false;
            break;
        // F4 90 80 80 would spell 0x110000, one past the last code point.
        case 0xF4:
            if (second > 0x8F)
                return false;
            break;
        }
    }
        [[fallthrough]];
    case 1:
        // Refuses a stray trailing byte as lead, and also C0 and C1, which could only spell values
        // below 0x80.
        if (source[0] >= 0x80 && source[0] < 0xC2)
            return false;
    }
    return source[0] <= 0xF4;
}
} // namespace

int ConvertUTF8toUTF16Core(const uint8_t** sourceStart, const uint8_t* sourceEnd, uint16_t** targetStart,
                           uint16_t* targetEnd, bool lenient)
{
    int result = kUTFConversionOK;
    const uint8_t* source = *sourceStart;
    uint16_t* target = *targetStart;
    while (source < sourceEnd)
    {
        const int extra = TrailingBytes(*source);
        // Has to come before the legality check, which reads extra + 1 bytes. Equality already
        // means that the last trailing byte is absent.
        if (extra >= sourceEnd - source)
        {
            result = kUTFSourceExhausted;
            break;
        }
        if (!IsLegalUTF8(source, extra + 1))
        {
            result = kUTFSourceIllegal;
            break;
        }
        // Remembered so that a failure after decoding can put the cursor back to the start of the
        // sequence.
        const uint8_t* sequence = source;
        uint32_t ch = 0;
        for (int i = 0; i <= extra; ++i)
        {
            ch = (ch << 6) + *source++;
        }
        // For C3 A9 the sum is 0x30C0 + 0xA9 = 0x3169, and taking off 0x3080 leaves 0xE9.
        ch -= kOffsetsFromUTF8[extra];

        if (target >= targetEnd)
        {
            source = sequence;
            result = kUTFTargetExhausted;
            break;
        }
        if (ch <= kMaxBMP)
        {
            if (ch >= kSurrogateHighStart && ch <= kSurrogateLowEnd)
            {
                if (!lenient)
                {
                    source = sequence;
                    result = kUTFSourceIllegal;
                    break;
                }
                *target++ = (uint16_t)kReplacementCharacter;
            }
            else
                *target++ = (uint16_t)ch;
        }
        else if (ch > kMaxUTF16)
        {
            if (!lenient)
            {
                source = sequence;
                result = kUTFSourceIllegal;
                break;
            }
            *target++ = (uint16_t)kReplacementCharacter;
        }
        else
        {
            // A pair needs two free units. With only one left nothing is written, so the output
            // never ends in half a pair.
            if (target + 1 >= targetEnd)
            {
                source = sequence;
                result = kUTFTargetExhausted;
                break;
            }
            // U+1F600 becomes 0xF600, whose upper ten bits give 0xD83D and lower ten 0xDE00.
            ch -= 0x10000;
            *target++ = (uint16_t)((ch >> 10) + kSurrogateHighStart);
            *target++ = (uint16_t)((ch & 0x3FF) + kSurrogateLowStart);
        }
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

bool ConvertUTF8toUTF16(const char* bytes, int byteCount, uint16_t* target, int& unitCount)
{
    unitCount = 0;
    if (byteCount <= 0)
        return true;
    const uint8_t* source = reinterpret_cast<const uint8_t*>(bytes);
    uint16_t* cursor = target;
    // byteCount units are enough: sequences of one to three bytes give one unit and four bytes
    // give two.
    const int result = ConvertUTF8toUTF16Core(&source, source + byteCount, &cursor, target + byteCount, true);
    // Units converted before the illegal sequence remain in target, but the count of 0 disowns
    // them. A sequence cut off at the end passes as success.
    if (result == kUTFSourceIllegal)
        return false;
    unitCount = (int)(cursor - target);
    return true;
}

void ConvertUTF8StringToUTF16Array(const EngineString& text, dynamic_array<uint16_t>& units)
{
    units.resize_uninitialized(text.size());
    int count = 0;
    // The result can be ignored because a failure leaves count at 0, and the resize below then
    // empties the array.
    ConvertUTF8toUTF16(text.data(), (int)text.size(), units.data(), count);
    units.resize_uninitialized((size_t)count);
}
