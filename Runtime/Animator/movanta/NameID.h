#pragma once

// Names in the animation runtime are compared as 32-bit IDs: the CRC-32 of
// the name's bytes (the value zlib gives).

#include <cstddef>
#include <cstdint>

namespace movanta
{
uint32_t NameToID(const char* name);
// Builds the CRC-32 lookup table every hash of the animation runtime and
// the binding cache shares; safe to call again.
void InitAnimationCrc32Table();
// Continues a CRC state with '/' (unless the state is the initial
// 0xFFFFFFFF) and the name; the path's hash is the complement.
uint32_t Crc32AppendPathComponent(uint32_t state, const char* name);
uint32_t NameToID(const char* bytes, size_t length);

// Well-known value names in a fixed order; index 43 is "GravityWeight".
enum
{
    kNameIDTableSize = 103,
    kGravityWeightNameIndex = 43
};

struct NameIDEntry
{
    uint32_t id;
    const char* name;
};

// The ID of entry index (below kNameIDTableSize) of the well-known names;
// the table is filled once, on the first call from any thread.
uint32_t NameTableID(int index);
const NameIDEntry& GetNameIDTableEntry(int index);
} // namespace movanta
