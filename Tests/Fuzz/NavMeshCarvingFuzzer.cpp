// Fuzzes carving: a navigation-mesh set from arbitrary m_MeshData, and
// arbitrary obstacle boxes cut into every tile that loads, placed around
// each tile's center. Whatever the library accepts is then asked for
// nearest polygons and paths. Never a crash, a read past the data or a
// tile written with wrapped indices.
//
// Input: u16 set size, the set bytes, then records of 10 floats per box
// (offset from the tile center, extents, rotation quaternion).
// ARDYN_FUZZ_WRITE_CORPUS=<folder> writes corpus files (baked floors with a wall in
// one and in four tiles, with boxes across the wall) and exits.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Navigation/NavMeshSet.h"
#include "Runtime/Navigation/NavMeshTileCarving.h"
#include "Tools/NavMeshBaker/NavMeshBaker.h"

namespace
{
// A record is three offset floats, three extents and four quaternion parts, 40 bytes in all.
const size_t kBoxFloats = 10;
// Sizes the fixed arrays for boxes and shapes below, so the count taken from the input has to be
// capped to it.
const size_t kMaxBoxes = 8;

// The length goes out low byte first, as the fuzz entry reads it: 700 bytes (0x02BC) become BC 02.
// Higher bits are dropped, so the set may hold at most 65535 bytes.
void WriteCorpusFile(const std::string& path, const std::vector<uint8_t>& set, const std::vector<float>& boxes)
{
    std::vector<uint8_t> bytes;
    bytes.push_back(uint8_t(set.size() & 0xFF));
    bytes.push_back(uint8_t(set.size() >> 8));
    bytes.insert(bytes.end(), set.begin(), set.end());
    const uint8_t* b = reinterpret_cast<const uint8_t*>(boxes.data());
    bytes.insert(bytes.end(), b, b + boxes.size() * sizeof(float));
    if (FILE* file = std::fopen(path.c_str(), "wb"))
    {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

void WriteCorpus(const std::string& folder)
{
    NavMeshBaker::Geometry geometry;
    geometry.AddBox(Vector3f(0, -1, 0), Vector3f(12, 0, 12));
    geometry.AddBox(Vector3f(5.5f, -1, 0), Vector3f(6.5f, 3, 8));
    // Two records. The first is a unit-extent box at the tile center with no rotation. The second
    // is shifted by (1.5, 0, -2) and turned about 45 degrees around Y; its quaternion is only
    // roughly unit length, which the reader normalizes.
    const std::vector<float> boxes = {0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1.5f, 0, -2, 0.5f, 1, 2, 0, 0.38f, 0, 0.92f};
    // Size 0 bakes the floor as one tile; size 6 splits its 12 units into two by two.
    for (float tileSize : {0.0f, 6.0f})
    {
        NavMeshBaker::Settings settings;
        settings.tileSize = tileSize;
        settings.cellSize = 0.3f;
        settings.tileFlags = tileSize > 0.0f ? 1u : 0u;
        settings.links.push_back({Vector3f(1, 0, 10), Vector3f(10, 0, 10), 0.5f, true, 0, 7});
        const std::vector<uint8_t> set = NavMeshBaker::Bake(geometry, settings);
        // A larger set would not fit the two-byte length: 65536 would be stored as 0.
        if (set.empty() || set.size() > 0xFFFF)
            continue;
        WriteCorpusFile(folder + "/floor-" + std::to_string(int(tileSize)), set, boxes);
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (const char* folder = std::getenv("ARDYN_FUZZ_WRITE_CORPUS"))
    {
        WriteCorpus(folder);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t setSize = size_t(data[0] | (data[1] << 8));
    // The subtraction cannot wrap, because size is at least 2 here. A length past the end rejects
    // the input instead of being shortened.
    if (setSize > size - 2)
        return 0;
    const uint8_t* set = data + 2;
    const size_t boxBytes = size - 2 - setSize;
    // Only whole records count: 95 bytes give two boxes and 15 ignored bytes, and 400 bytes give
    // the cap of 8. With zero boxes the tiles are still rebuilt.
    const size_t boxCount = std::min(boxBytes / (kBoxFloats * sizeof(float)), kMaxBoxes);
    float boxes[kMaxBoxes * kBoxFloats];
    // Copied because the records start at any byte offset, where reading floats in place could be
    // misaligned.
    memcpy(boxes, set + setSize, boxCount * kBoxFloats * sizeof(float));

    dtNavMesh* mesh = nullptr;
    if (NavMeshSet::Create(set, setSize, mesh) != NavMeshSet::kCreated)
        return 0;
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    // If the query cannot be set up, carving still runs and only the lookups are skipped.
    const bool queries = query != nullptr && dtStatusSucceed(query->init(mesh, 256));
    // Detour's public getTile by index is the const overload, hence the const reference.
    const dtNavMesh& constMesh = *mesh;
    for (int slot = 0; slot < constMesh.getMaxTiles() && slot < 16; ++slot)
    {
        const dtMeshTile* tile = constMesh.getTile(slot);
        if (tile == nullptr || tile->header == nullptr)
            continue;
        // Copied: rebuilding the tile frees the header they come from.
        float lo[3], hi[3];
        memcpy(lo, tile->header->bmin, sizeof(lo));
        memcpy(hi, tile->header->bmax, sizeof(hi));
        const Vector3f center((lo[0] + hi[0]) * 0.5f, (lo[1] + hi[1]) * 0.5f, (lo[2] + hi[2]) * 0.5f);
        NavMeshTileCarving::Shape shapes[kMaxBoxes];
        for (size_t i = 0; i < boxCount; ++i)
        {
            const float* b = boxes + i * kBoxFloats;
            Quaternionf rotation(b[6], b[7], b[8], b[9]);
            const float length = std::sqrt(Dot(rotation, rotation));
            // Zero, NaN and overflowing lengths fail this test and fall back to no rotation; (0,
            // 0, 0, 2) becomes (0, 0, 0, 1).
            rotation = length > 1e-6f && std::isfinite(length)
                           ? Quaternionf(b[6] / length, b[7] / length, b[8] / length, b[9] / length)
                           : Quaternionf(0, 0, 0, 1);
            NavMeshTileCarving::Shape& shape = shapes[i];
            shape.matrix.SetTRS(center + Vector3f(b[0], b[1], b[2]), rotation, Vector3f(1, 1, 1));
            shape.extents = Vector3f(b[3], b[4], b[5]);
            // The box center is a safe seed for the bounds: it lies within the corners, so it
            // never widens them.
            shape.boundsMin = shape.boundsMax = shape.matrix.MultiplyPoint3(Vector3f(0, 0, 0));
            for (int corner = 0; corner < 8; ++corner)
            {
                // Each bit of the corner number picks a sign: corner 5 (binary 101) is +x, -y, +z.
                // A negative extent only swaps corners, so the bounds stay the same.
                const Vector3f p = shape.matrix.MultiplyPoint3(Vector3f((corner & 1) ? b[3] : -b[3],
                                                                        (corner & 2) ? b[4] : -b[4],
                                                                        (corner & 4) ? b[5] : -b[5]));
                // fmin and fmax return the other operand when one is NaN, so a NaN corner does not
                // replace a numeric bound.
                shape.boundsMin = Vector3f(std::fmin(shape.boundsMin.x, p.x), std::fmin(shape.boundsMin.y, p.y),
                                           std::fmin(shape.boundsMin.z, p.z));
                shape.boundsMax = Vector3f(std::fmax(shape.boundsMax.x, p.x), std::fmax(shape.boundsMax.y, p.y),
                                           std::fmax(shape.boundsMax.z, p.z));
            }
        }
        NavMeshTileCarving::RebuildTile(*mesh, set, setSize, slot, 0, shapes, int(boxCount));
        // Fetched again because the rebuild may have replaced the tile's data or left the slot
        // empty.
        tile = constMesh.getTile(slot);
        if (!queries || tile == nullptr || tile->header == nullptr)
            continue;
        // The search reaches the full tile size plus one to each side, so a lookup from one corner
        // covers the whole tile: 6 units wide gives 7. The added unit keeps flat tiles from giving
        // zero.
        const float extents[3] = {std::fabs(hi[0] - lo[0]) + 1.0f, std::fabs(hi[1] - lo[1]) + 1.0f,
                                  std::fabs(hi[2] - lo[2]) + 1.0f};
        // One infinite or NaN term makes the whole sum non-finite, so a single test covers all
        // six.
        if (!std::isfinite(extents[0] + extents[1] + extents[2] + center.x + center.y + center.z))
            continue;
        // The library's query visits every tile cell its box covers: a
        // damaged tile's bounds can cover billions, which only times the loop.
        const dtNavMeshParams* params = constMesh.getParams();
        // Written as a negation so that a NaN tile size also skips the tile. The limit lets the
        // box span up to 128 tiles per axis.
        if (!(extents[0] <= 64 * params->tileWidth && extents[2] <= 64 * params->tileHeight))
            continue;
        dtQueryFilter filter;
        // Opposite corners at mid height, so that the path has to cross the tile and whatever was
        // cut from it.
        const float a[3] = {lo[0], center.y, lo[2]};
        const float b[3] = {hi[0], center.y, hi[2]};
        dtPolyRef start = 0, end = 0;
        float startPoint[3], endPoint[3];
        query->findNearestPoly(a, extents, &filter, &start, startPoint);
        query->findNearestPoly(b, extents, &filter, &end, endPoint);
        // A zero reference means that no polygon was found near that corner.
        if (start == 0 || end == 0)
            continue;
        dtPolyRef path[64];
        int count = 0;
        query->findPath(start, end, startPoint, endPoint, &filter, path, &count, 64);
        // Room for 64 points of three floats, matching the limit passed to findStraightPath.
        float straight[64 * 3];
        int straightCount = 0;
        if (count > 0)
            query->findStraightPath(startPoint, endPoint, path, count, straight, nullptr, nullptr, &straightCount, 64);
        float height = 0.0f;
        query->getPolyHeight(start, startPoint, &height);
    }
    // The query refers to the mesh, so it is freed first.
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    return 0;
}
