#pragma once

// Stored navigation tiles and their conversion into the navigation library's
// own tiles. A stored tile is the engine's tile format 13: a 104-byte header
// with a flags word, 36-byte polygons with 32-bit flags, detail meshes with
// 16-bit counts, 8-byte detail triangles and 40-byte off-mesh connections
// with a cost. The packaged library reads its own older layout, so every
// stored tile is checked and rewritten before the library sees it.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/dynamic_array.h"

namespace NavMeshTileFormat
{
enum
{
    kMagic = 0x444E4156,
    kVersion = 13,
    kHeaderSize = 104,
    kVertexSize = 12,
    kPolygonSize = 36,
    kLinkSize = 12,
    kDetailMeshSize = 12,
    kDetailVertexSize = 12,
    kDetailTriangleSize = 8,
    kBVNodeSize = 16,
    kOffMeshConnectionSize = 40,
    kMaxVerticesPerPolygon = 6
};

// Words of the stored header.
enum HeaderWord
{
    kWordMagic = 0,
    kWordVersion = 1,
    kWordX = 2,
    kWordY = 3,
    kWordLayer = 4,
    kWordUserID = 5,
    kWordPolygonCount = 6,
    kWordVertexCount = 7,
    kWordMaxLinkCount = 8,
    kWordDetailMeshCount = 9,
    kWordDetailVertexCount = 10,
    kWordDetailTriangleCount = 11,
    kWordBVNodeCount = 12,
    kWordOffMeshConnectionCount = 13,
    kWordOffMeshBase = 14,
    kWordFlags = 15,
    kWordWalkableHeight = 16,
    kWordWalkableRadius = 17,
    kWordWalkableClimb = 18,
    kWordBoundsMin = 19,
    kWordBoundsMax = 22,
    kWordBVQuantFactor = 25
};

// The largest vertex coordinate a tile may hold.
const float kMaxCoordinate = 1e15f;

// Header flag: the detail meshes form a separate height mesh.
const uint32_t kFlagHeightMesh = 1u;

// The library keeps 16 bits of polygon flags: areas 0 to 14 keep their bit,
// the bits of areas 15 to 31 share the top bit, and flags that are 0 (a
// switched-off polygon) stay 0. The engine's filter reads only whether they
// are 0 and takes the bit from the area; the library's own local moves get
// walkable masks folded the same way, so a mask that names an area always
// accepts its polygons there.
uint16_t ToLibraryFlags(uint32_t flags);

// Rewrites a stored tile as a library tile in a buffer from the library's
// allocator (the caller hands it to the mesh, or frees it with dtFree).
// False, with nothing allocated, when the magic or version is wrong or any
// count, index or offset of the header does not fit the data: polygons with
// more than 1 << polygonBits entries, vertex, neighbour, detail or
// connection indices past their arrays, sections past the data size,
// bounds, vertices or connection ends and radii that are not finite or
// beyond kMaxCoordinate.
bool ToLibraryTile(const uint8_t* data, size_t size, unsigned polygonBits, unsigned char*& libraryData,
                   int& librarySize);

// The stored form of a tile in the library's layout, with the header flags
// word; false when the library data is too short for its own header.
bool FromLibraryTile(const unsigned char* libraryData, int librarySize, uint32_t flags, dynamic_array<uint8_t>& out);

// A header word of a stored tile, which must hold at least a header.
uint32_t ReadHeaderWord(const uint8_t* data, int word);
float ReadHeaderFloat(const uint8_t* data, int word);
} // namespace NavMeshTileFormat
