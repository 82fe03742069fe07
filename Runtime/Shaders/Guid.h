#pragma once

#include <cstdint>
#include <string>

// Globally unique identifiers for the asset-bundle cache: 16 random bytes,
// printed as 32 lower-case hexadecimal digits.
void CreateGUID(uint8_t outBytes[16]);
// Each word's eight digits run from its lowest four bits to its highest.
std::string GUIDToString(const uint32_t words[4]);
