/*
 * Turns triangle soups into serialized navigation-mesh sets. Boxes and height grids append to a
 * shared vertex and index list; Bake measures its bounds, splits them into a grid on x and z, and
 * runs the whole geometry through Recast and Detour once per cell. Cells that yield bytes become
 * tile records with a Detour-style reference, and MakeSet writes them behind a fixed header that
 * ReadTiles can walk again. A cell that fails at some stage looks the same as one with nothing
 * walkable: both give empty bytes and are skipped.
 */
#include "Tools/NavMeshBaker/NavMeshBaker.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Navigation/NavMeshSet.h"
#include "Runtime/Navigation/NavMeshTileFormat.h"

namespace NavMeshBaker
{
// The box may join geometry that is already there, since its indices are offset by the vertices
// present. The corner number encodes the position: bit 0 picks max x, bit 1 max y, bit 2 max z, so
// corner 6 is (min.x, max.y, max.z) and the top face is 2, 6, 7, 3.
void Geometry::AddBox(const Vector3f& min, const Vector3f& max, int area)
{
    // Triangles added without an area, as AddHeightGrid does, leave areas shorter than the
    // triangle list. Filling the gap with -1 first keeps the second resize below from giving them
    // this box's area.
    areas.resize(triangles.size() / 3, -1);
    const int base = int(vertices.size() / 3);
    for (int i = 0; i < 8; ++i)
    {
        vertices.push_back((i & 1) ? max.x : min.x);
        vertices.push_back((i & 2) ? max.y : min.y);
        vertices.push_back((i & 4) ? max.z : min.z);
    }
    // Faces wound so that their normals point outward (Recast's walkable
    // test wants the top counter-clockwise seen from above).
    static const int faces[12][3] = {{2, 6, 7}, {2, 7, 3}, {0, 1, 5}, {0, 5, 4}, {0, 4, 6}, {0, 6, 2},
                                     {1, 3, 7}, {1, 7, 5}, {0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}};
    for (const auto& face : faces)
        for (int k : face)
            triangles.push_back(base + k);
    areas.resize(triangles.size() / 3, area);
}

// Needs at least width * depth heights. With width or depth below 2 the vertices are added but no
// triangles. No areas are written, so these triangles bake to the settings' area unless a caller
// fills them in.
void Geometry::AddHeightGrid(const Vector3f& origin, int width, int depth, float spacing,
                             const std::vector<float>& heights)
{
    const int base = int(vertices.size() / 3);
    for (int x = 0; x < width; ++x)
    {
        for (int z = 0; z < depth; ++z)
        {
            vertices.push_back(origin.x + x * spacing);
            vertices.push_back(origin.y + heights[size_t(x * depth + z)]);
            vertices.push_back(origin.z + z * spacing);
        }
    }
    for (int x = 0; x + 1 < width; ++x)
    {
        for (int z = 0; z + 1 < depth; ++z)
        {
            // Vertices run along z first, so the next x is depth entries away. With depth 3, base
            // 0, x 1 and z 0 this gives a 3, b 4, c 6, d 7. The orders a-b-d and a-d-c make both
            // normals point up, which the slope test depends on.
            const int a = base + x * depth + z, b = a + 1, c = a + depth, d = c + 1;
            triangles.insert(triangles.end(), {a, b, d, a, d, c});
        }
    }
}

namespace
{
// Number of bits needed to index value items, rounded up to a power of two: 4096 gives 12, 6 gives
// 3, and 1 gives 0. Detour splits its references by the same calculation.
unsigned Bits(int value)
{
    return dtIlog2(dtNextPow2(unsigned(value)));
}

// Copies the value's bytes in the machine's own byte order, without padding. Callers name T
// explicitly so that the field width doesn't depend on the argument's type.
template <class T> void Append(std::vector<uint8_t>& out, T value)
{
    const size_t at = out.size();
    out.resize(at + sizeof(T));
    memcpy(out.data() + at, &value, sizeof(T));
}

// One tile of the geometry through Recast; an empty result when nothing
// walkable lies in it.
std::vector<uint8_t> BakeTile(const Geometry& geometry, const Settings& settings, const float* tileMin,
                              const float* tileMax, int tileX, int tileY, bool tiled)
{
    rcContext context(false);
    rcConfig config;
    memset(&config, 0, sizeof(config));
    config.cs = settings.cellSize;
    config.ch = settings.cellHeight;
    config.walkableSlopeAngle = settings.maxSlope;
    // World units become whole cells, rounded against the agent: height and radius go up, climb
    // goes down, so rounding doesn't open places the agent can't use. A radius of 0.4 with 0.2
    // cells gives 2.
    config.walkableHeight = int(std::ceil(settings.agentHeight / config.ch));
    config.walkableClimb = int(std::floor(settings.agentClimb / config.ch));
    config.walkableRadius = int(std::ceil(settings.agentRadius / config.cs));
    config.maxEdgeLen = int(12.0f / config.cs);
    config.maxSimplificationError = 1.3f;
    config.minRegionArea = 8 * 8;
    config.mergeRegionArea = 20 * 20;
    // Detour's own limit on vertices per polygon; dtCreateNavMeshData refuses a mesh with more.
    config.maxVertsPerPoly = 6;
    config.detailSampleDist = config.cs * 6.0f;
    config.detailSampleMaxError = config.ch;
    // A tile also rasterises a margin of its neighbours' geometry, so that erosion by the agent's
    // radius doesn't treat the tile edge as a wall. A radius of 2 cells gives a border of 5, or
    // 1.0 unit with 0.2 cells. The grid size must be computed after the bounds have grown.
    config.borderSize = tiled ? config.walkableRadius + 3 : 0;
    rcVcopy(config.bmin, tileMin);
    rcVcopy(config.bmax, tileMax);
    config.bmin[0] -= config.borderSize * config.cs;
    config.bmin[2] -= config.borderSize * config.cs;
    config.bmax[0] += config.borderSize * config.cs;
    config.bmax[2] += config.borderSize * config.cs;
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
    // Recast rasterises out of bounds into a grid without cells (geometry
    // with no extent across or along): there is nothing to walk on then.
    if (config.width <= 0 || config.height <= 0)
        return {};

    const int vertexCount = int(geometry.vertices.size() / 3);
    const int triangleCount = int(geometry.triangles.size() / 3);
    std::vector<uint8_t> out;
    rcHeightfield* heightfield = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* mesh = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    std::vector<unsigned char> areas(size_t(triangleCount), 0);
    bool ok = rcCreateHeightfield(&context, *heightfield, config.width, config.height, config.bmin, config.bmax,
                                  config.cs, config.ch);
    if (ok)
    {
        rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, geometry.vertices.data(), vertexCount,
                                geometry.triangles.data(), triangleCount, areas.data());
        for (size_t t = 0; t < areas.size() && t < geometry.areas.size(); ++t)
        {
            // Triangles too steep stay at 0 and can't be made walkable by an area of their own.
            // Those with -1 or 0 keep RC_WALKABLE_AREA as a marker, which is swapped for the
            // settings' area once the polygons exist. The loop bound allows for an areas list
            // shorter than the triangles.
            if (areas[t] == RC_WALKABLE_AREA && geometry.areas[t] > 0)
                areas[t] = (unsigned char)geometry.areas[t];
        }
        ok = rcRasterizeTriangles(&context, geometry.vertices.data(), vertexCount, geometry.triangles.data(),
                                  areas.data(), triangleCount, *heightfield, config.walkableClimb);
    }
    if (ok)
    {
        // This filter can turn spans walkable, such as low kerbs within the climb height, while
        // the next two only take walkability away. It therefore has to run first.
        rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *heightfield);
        rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *heightfield);
        rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *heightfield);
        // Each stage consumes what the previous one produced, and the chain stops at the first
        // failure. Erosion must come before the distance field, and the regions are grown from
        // that field.
        ok = rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *heightfield, *compact) &&
             rcErodeWalkableArea(&context, config.walkableRadius, *compact) && rcBuildDistanceField(&context, *compact) &&
             rcBuildRegions(&context, *compact, config.borderSize, config.minRegionArea, config.mergeRegionArea) &&
             rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours) &&
             rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *mesh) &&
             rcBuildPolyMeshDetail(&context, *mesh, *compact, config.detailSampleDist, config.detailSampleMaxError,
                                   *detail);
    }
    if (ok && mesh->npolys > 0)
    {
        std::vector<unsigned short> flags(size_t(mesh->npolys));
        for (int i = 0; i < mesh->npolys; ++i)
        {
            // The area is settled before the next line derives the flag bit from it. With
            // settings.area 3, an unmarked polygon gets area 3 and passes 1 << 3, or 8, to
            // ToLibraryFlags.
            mesh->areas[i] = mesh->areas[i] == RC_WALKABLE_AREA ? (unsigned char)settings.area : mesh->areas[i];
            flags[size_t(i)] = (unsigned short)NavMeshTileFormat::ToLibraryFlags(1u << mesh->areas[i]);
        }
        std::vector<float> linkVertices;
        std::vector<float> linkRadii;
        std::vector<unsigned char> linkDirections, linkAreas;
        std::vector<unsigned short> linkFlags;
        std::vector<unsigned int> linkIDs;
        // Every tile is offered all the links; Detour stores a link only in the tile that contains
        // its start point. The arrays run in parallel, with six floats per link in linkVertices
        // and one entry in each of the others.
        for (const OffMeshLink& link : settings.links)
        {
            linkVertices.insert(linkVertices.end(),
                                {link.start.x, link.start.y, link.start.z, link.end.x, link.end.y, link.end.z});
            linkRadii.push_back(link.radius);
            linkDirections.push_back(link.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
            linkAreas.push_back((unsigned char)link.area);
            linkFlags.push_back(NavMeshTileFormat::ToLibraryFlags(1u << link.area));
            linkIDs.push_back(link.userID);
        }
        dtNavMeshCreateParams params;
        memset(&params, 0, sizeof(params));
        params.verts = mesh->verts;
        params.vertCount = mesh->nverts;
        params.polys = mesh->polys;
        params.polyAreas = mesh->areas;
        params.polyFlags = flags.data();
        params.polyCount = mesh->npolys;
        params.nvp = mesh->nvp;
        params.detailMeshes = detail->meshes;
        params.detailVerts = detail->verts;
        params.detailVertsCount = detail->nverts;
        params.detailTris = detail->tris;
        params.detailTriCount = detail->ntris;
        params.offMeshConVerts = linkVertices.data();
        params.offMeshConRad = linkRadii.data();
        params.offMeshConDir = linkDirections.data();
        params.offMeshConAreas = linkAreas.data();
        params.offMeshConFlags = linkFlags.data();
        params.offMeshConUserID = linkIDs.data();
        params.offMeshConCount = int(settings.links.size());
        // These three are in world units, unlike the cell counts in config.
        params.walkableHeight = settings.agentHeight;
        params.walkableRadius = settings.agentRadius;
        params.walkableClimb = settings.agentClimb;
        params.tileX = tileX;
        params.tileY = tileY;
        params.tileLayer = 0;
        // The mesh's bounds are used because Recast has already taken the border off them;
        // config's bounds still include it and would make neighbouring tiles overlap.
        rcVcopy(params.bmin, mesh->bmin);
        rcVcopy(params.bmax, mesh->bmax);
        params.cs = config.cs;
        params.ch = config.ch;
        params.buildBvTree = true;
        unsigned char* data = nullptr;
        int size = 0;
        if (dtCreateNavMeshData(&params, &data, &size))
        {
            dynamic_array<uint8_t> stored;
            // A failed conversion leaves out empty. The bytes are copied into out before the
            // Detour block is released, and dtFree matches the allocator that dtCreateNavMeshData
            // uses.
            if (NavMeshTileFormat::FromLibraryTile(data, size, settings.tileFlags, stored))
                out.assign(stored.begin(), stored.end());
            dtFree(data);
        }
    }
    rcFreeHeightField(heightfield);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(mesh);
    rcFreePolyMeshDetail(detail);
    return out;
}
} // namespace

// The header is ten four-byte fields, 40 bytes, with the tile count at offset 8. Each record adds
// 8 bytes before its data: tiles of 100 and 60 bytes start at 40 and 148, and the set ends at 216.
// ReadTiles relies on this order, so the two must change together.
std::vector<uint8_t> MakeSet(const std::vector<TileRecord>& tiles, int maxTiles, int maxPolygons,
                             const Vector3f& origin, float tileWidth, float tileHeight)
{
    std::vector<uint8_t> out;
    Append<uint32_t>(out, NavMeshSet::kMagic);
    Append<uint32_t>(out, NavMeshSet::kVersion);
    Append<int32_t>(out, int32_t(tiles.size()));
    Append<float>(out, origin.x);
    Append<float>(out, origin.y);
    Append<float>(out, origin.z);
    Append<float>(out, tileWidth);
    Append<float>(out, tileHeight);
    Append<int32_t>(out, maxTiles);
    Append<int32_t>(out, maxPolygons);
    for (const TileRecord& tile : tiles)
    {
        Append<uint32_t>(out, tile.reference);
        Append<int32_t>(out, int32_t(tile.data.size()));
        out.insert(out.end(), tile.data.begin(), tile.data.end());
    }
    return out;
}

// Takes only the count from the header. A set shorter than the header gives no tiles, and the walk
// ends early when fewer than 8 bytes remain for a record's reference and size.
std::vector<TileRecord> ReadTiles(const std::vector<uint8_t>& set)
{
    std::vector<TileRecord> tiles;
    if (set.size() < size_t(NavMeshSet::kHeaderSize))
        return tiles;
    int32_t count;
    memcpy(&count, set.data() + 8, 4);
    size_t offset = NavMeshSet::kHeaderSize;
    for (int32_t i = 0; i < count && offset + 8 <= set.size(); ++i)
    {
        TileRecord record;
        int32_t size;
        memcpy(&record.reference, set.data() + offset, 4);
        memcpy(&size, set.data() + offset + 4, 4);
        offset += 8;
        record.data.assign(set.begin() + long(offset), set.begin() + long(offset + size_t(size)));
        offset += size_t(size);
        tiles.push_back(std::move(record));
    }
    return tiles;
}

// The geometry must hold at least one vertex, because rcCalcBounds starts from the first.
std::vector<uint8_t> Bake(const Geometry& geometry, const Settings& settings)
{
    float min[3], max[3];
    rcCalcBounds(geometry.vertices.data(), int(geometry.vertices.size() / 3), min, max);
    const bool tiled = settings.tileSize > 0.0f;
    // Rounding up covers the remainder: an extent of 25 with tiles of 10 gives 3 columns, the last
    // reaching 5 past the geometry. The minimum of 1 keeps a grid when the extent is zero.
    const int columns = tiled ? std::max(1, int(std::ceil((max[0] - min[0]) / settings.tileSize))) : 1;
    const int rows = tiled ? std::max(1, int(std::ceil((max[2] - min[2]) / settings.tileSize))) : 1;
    const float tileWidth = tiled ? settings.tileSize : max[0] - min[0];
    const float tileDepth = tiled ? settings.tileSize : max[2] - min[2];
    // Counts grid cells, not stored tiles, so it is an upper bound when cells are skipped. It also
    // sets how many bits the references reserve for the tile index.
    const int maxTiles = columns * rows;
    const int maxPolygons = 1 << 12;
    std::vector<TileRecord> tiles;
    for (int y = 0; y < rows; ++y)
    {
        for (int x = 0; x < columns; ++x)
        {
            // A tile's max and its neighbour's min come from the same expression, so shared edges
            // match exactly. Vertically each tile spans the whole geometry.
            const float tileMin[3] = {min[0] + x * tileWidth, min[1], min[2] + y * tileDepth};
            const float tileMax[3] = {min[0] + (x + 1) * tileWidth, max[1], min[2] + (y + 1) * tileDepth};
            std::vector<uint8_t> data = BakeTile(geometry, settings, tileMin, tileMax, x, y, tiled);
            if (data.empty())
                continue;
            // Salt 1, the tile's index, polygon 0: what a fresh mesh hands out.
            const unsigned index = unsigned(tiles.size());
            // The index counts stored tiles, so skipped cells leave no gaps; the grid position
            // travels in the tile's own data. With maxTiles 6, the polygon takes 12 bits and the
            // tile 3, so index 2 gives (1 << 15) | (2 << 12), or 40960.
            const uint32_t reference = (1u << (Bits(maxPolygons) + Bits(maxTiles))) | (index << Bits(maxPolygons));
            tiles.push_back(TileRecord{reference, std::move(data)});
        }
    }
    if (tiles.empty())
        return {};
    return MakeSet(tiles, maxTiles, maxPolygons, Vector3f(min[0], min[1], min[2]), tileWidth, tileDepth);
}
} // namespace NavMeshBaker
