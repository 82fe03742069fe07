#pragma once

// The occlusion kit stand-in. It has no visibility algorithm of its own:
// its data holds the object and portal counts and their user indices in a
// small bounds-checked byte format, its static-object query answers "every
// object visible", and its box and sphere tests keep what lies inside the
// query's frustum. It keeps the work sizes the engine reserves for the kit.
//
// Byte format, little-endian 32-bit words: the tag 'O','C','C','D', the
// format version (2; version 1 is the deprecated format), the object count,
// the portal count, then one user index per object and one per portal.

#include <cstdint>
#include <vector>

#include "Runtime/Camera/OcclusionKitInterface.h"

namespace OcclusionKit
{
enum
{
    kFormatVersion = 2,
    kDeprecatedFormatVersion = 1
};

// The stand-in, for the host to install.
IOcclusionKit& GetStandInKit();

// The bytes of data with these user indices, as a bake writes them.
std::vector<uint8_t> WriteData(const std::vector<uint32_t>& objectUserIndices,
                               const std::vector<uint32_t>& portalUserIndices,
                               uint32_t version = kFormatVersion);

// Tests: makes every static-object query fail with kQueryError.
void SetForceQueryError(bool force);
// Tests: the data objects alive now, and how many were alive when the last
// one was made.
int GetLiveDataCount();
int GetLiveDataCountAtLastCreate();
} // namespace OcclusionKit
