#pragma once

// Bakes navigation-mesh sets for the content builder, tests and benchmarks:
// triangles (meshes, boxes, heightmap grids) through the packaged Recast
// into tiles, each written in the engine's stored tile format with the
// header flags asked for. Nothing baked is committed; every mesh is baked
// when the build or a test needs it.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/Vector3.h"

namespace NavMeshBaker
{
struct OffMeshLink
{
    Vector3f start;
    Vector3f end;
    float radius;
    bool bidirectional;
    int area;
    uint32_t userID;
};

struct Geometry
{
    std::vector<float> vertices;
    std::vector<int> triangles;
    // Per triangle: the area its walkable part bakes to (1 to 62), or -1 for
    // the settings' area.
    std::vector<int> areas;

    // A solid axis-aligned box: its top is walkable (with area, when not -1).
    void AddBox(const Vector3f& min, const Vector3f& max, int area = -1);
    // A grid of width x depth samples spaced `spacing` apart from origin, with
    // the heights sample by sample (x-major: heights[x * depth + z]).
    void AddHeightGrid(const Vector3f& origin, int width, int depth, float spacing, const std::vector<float>& heights);
};

struct Settings
{
    // Tile edge in world units; 0 bakes one tile over the whole geometry.
    float tileSize = 0.0f;
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    float agentHeight = 2.0f;
    float agentRadius = 0.4f;
    float agentClimb = 0.5f;
    float maxSlope = 45.0f;
    // The header flags word of every tile (bit 0: separate height mesh).
    uint32_t tileFlags = 0;
    // The polygons' area (their flags are 1 << area).
    int area = 0;
    std::vector<OffMeshLink> links;
};

// The set bytes, empty when nothing walkable was found.
std::vector<uint8_t> Bake(const Geometry& geometry, const Settings& settings);

// A hand-made set header followed by the given tile records.
struct TileRecord
{
    uint32_t reference;
    std::vector<uint8_t> data;
};
std::vector<uint8_t> MakeSet(const std::vector<TileRecord>& tiles, int maxTiles, int maxPolygons,
                             const Vector3f& origin = Vector3f(0, 0, 0), float tileWidth = 10.0f,
                             float tileHeight = 10.0f);
// The tile records of a set (for tests that take a set apart).
std::vector<TileRecord> ReadTiles(const std::vector<uint8_t>& set);
} // namespace NavMeshBaker
