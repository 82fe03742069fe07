#pragma once

// The baked navigation-mesh set a NavMesh asset stores: a 40-byte header
// (magic 0x4D534554, version 1, tile count, origin, tile width and height,
// maximum tiles, maximum polygons per tile) and then one record per tile
// (tile reference, data size, stored tile data).

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/dynamic_array.h"

class dtNavMesh;

namespace NavMeshSet
{
enum
{
    kMagic = 0x4D534554,
    kVersion = 1,
    kHeaderSize = 40,
    kMinSaltBits = 10
};

enum Result
{
    kCreated,
    // A set of no tiles: no mesh, and nothing to report.
    kEmpty,
    kFailed
};

// Builds the live mesh from the set: the header checked, every record
// bounded by the bytes left and every tile checked before it is added (the
// library owns its converted copy). On kFailed nothing is kept.
Result Create(const uint8_t* data, size_t size, dtNavMesh*& mesh);

// Puts tile slot `slot` back to its baked state: the slot's tile goes and
// the set's record of that index is added again under the same reference.
// False when the set has no such record or its tile does not load.
bool RestoreTile(dtNavMesh& mesh, const uint8_t* data, size_t size, int slot);

// The stored header flags of the tile in each slot of mesh (0 where the
// slot is empty), as the set's records give them.
void ReadTileFlags(const uint8_t* data, size_t size, const dtNavMesh& mesh, dynamic_array<uint32_t>& flags);

// Installs the engine's allocator as the library's (once per process).
void InstallAllocator();
} // namespace NavMeshSet
