/*
 * Draws 16 random bytes from libuuid for an identifier, and writes four 32-bit words as text.
 */
#include "Runtime/Shaders/Guid.h"

#include <cstring>
#include <uuid/uuid.h>

void CreateGUID(uint8_t outBytes[16])
{
    uuid_t uuid;
    uuid_generate_random(uuid);
    std::memcpy(outBytes, uuid, 16);
}

std::string GUIDToString(const uint32_t words[4])
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text(32, '0');
    // The word 0x12345678 comes out as "87654321".
    for (int word = 0; word < 4; ++word)
        for (int digit = 0; digit < 8; ++digit)
            text[size_t(word * 8 + digit)] = kDigits[(words[word] >> (4 * digit)) & 0xF];
    return text;
}
