#pragma once

// Cutting obstacle boxes out of one navigation tile. The tile's polygons
// become a polygon soup (vertices relative to the tile's center on a 0.01
// grid), every box becomes a hull of planes widened by the agents' radius and
// height, the parts of the polygons inside a hull are cut away and the rest
// is triangulated, merged into convex pieces and written back as a stored
// tile in format 13.

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/dynamic_array.h"

struct dtMeshTile;
class dtNavMesh;

namespace NavMeshTileCarving
{
// A carving box: centered on the matrix's origin, its half sizes along the
// matrix's columns, and the world box around its eight corners.
struct Shape
{
    Matrix4x4f matrix;
    Vector3f extents;
    Vector3f boundsMin;
    Vector3f boundsMax;
};

// A hull plane (a, b, c, d): inside when a x + b y + c z + d <= 0.
struct Plane
{
    float a, b, c, d;
};

struct SoupPolygon
{
    // Polygon number + 1 across each edge, 0 for none.
    uint16_t neighbours[6];
    uint16_t vertices[6];
    int vertexCount;
    // 1 for a piece produced by carving.
    int changed;
};

struct Soup
{
    dynamic_array<Vector3f> vertices;
    dynamic_array<SoupPolygon> polygons;
    // The tile polygon each soup polygon came from.
    dynamic_array<int> source;
    Soup();
};

// floor(x * 100 + 0.5) * 0.01: -0.005 gives 0, 0.005 gives 0.01.
float Snap(float x);

// At least one and at most 12 planes for the shape in a tile centered at
// center with the agents' radius and height; false for a degenerate shape
// (a column shorter than 1e-4, or a value that is not finite), which carves
// nothing.
bool BuildHull(const Shape& shape, const Vector3f& center, float radius, float height, dynamic_array<Plane>& planes);

// The tile's ground polygons as a soup, carved by the shapes in their order;
// false when no polygon was cut.
bool CarveSoup(const dtMeshTile& tile, const Shape* shapes, int shapeCount, Soup& soup);

// The stored tile (format 13) of a carved soup with the tile's off-mesh
// connections, detail meshes as the header flags call for; false when the
// soup holds more vertices or polygons than 16-bit indices reach.
bool WriteTile(const dtMeshTile& tile, uint32_t headerFlags, const Soup& soup, dynamic_array<uint8_t>& out);

// Tile slot `slot` put back to its baked state from the stored set and,
// when shapes reach it, carved by them and replaced under the same
// reference. Returns false when the slot could not be restored; a carved
// tile the mesh refuses is left out, its data freed.
bool RebuildTile(dtNavMesh& mesh, const uint8_t* set, size_t setSize, int slot, uint32_t headerFlags,
                 const Shape* shapes, int shapeCount);
} // namespace NavMeshTileCarving
