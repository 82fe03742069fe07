/*
 * Converts navigation tiles between the stored format and the memory layout that Detour reads.
 * ToLibraryTile first checks the stored header, section sizes, coordinates and the indices Detour
 * follows, allocates only after these checks have passed, and then copies section by section.
 * FromLibraryTile goes the other way and checks just the buffer and its size. Both keep the
 * sections in one order and take their sizes from the same counts, so a change to a section has to
 * be made in the size functions and in both converters.
 */
#include "Runtime/Navigation/NavMeshTileFormat.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include <cmath>
#include <cstring>

namespace NavMeshTileFormat
{
namespace
{
// Section sizes of the two layouts, in the order both keep.
struct Counts
{
    // The converters fill this by position: vertices come before polygons here, while the header
    // stores the polygon count first.
    uint64_t vertices, polygons, links, detailMeshes, detailVertices, detailTriangles, bvNodes, connections;
};

// Computed in 64 bits, so that counts up to 2^31 - 1 cannot overflow the sum.
uint64_t StoredSize(const Counts& c)
{
    return uint64_t(kHeaderSize) + c.vertices * kVertexSize + c.polygons * kPolygonSize + c.links * kLinkSize +
           c.detailMeshes * kDetailMeshSize + c.detailVertices * kDetailVertexSize +
           c.detailTriangles * kDetailTriangleSize + c.bvNodes * kBVNodeSize + c.connections * kOffMeshConnectionSize;
}

// Detour aligns each section to 4 bytes. The element sizes here are all multiples of 4, so no
// padding has to be added.
uint64_t LibrarySize(const Counts& c)
{
    return sizeof(dtMeshHeader) + c.vertices * 12 + c.polygons * sizeof(dtPoly) + c.links * sizeof(dtLink) +
           c.detailMeshes * sizeof(dtPolyDetail) + c.detailVertices * 12 + c.detailTriangles * 4 +
           c.bvNodes * sizeof(dtBVNode) + c.connections * sizeof(dtOffMeshConnection);
}

// Copies the bytes out, since p need not be aligned for T.
template <class T> T Read(const uint8_t* p)
{
    T value;
    memcpy(&value, p, sizeof(T));
    return value;
}

template <class T> void Write(uint8_t* p, T value)
{
    memcpy(p, &value, sizeof(T));
}

// The stored polygon's fields.
struct StoredPolygon
{
    uint16_t verts[kMaxVerticesPerPolygon];
    uint16_t neis[kMaxVerticesPerPolygon];
    uint32_t flags;
    uint8_t vertCount;
    uint8_t areaAndType;
};

// Reads all six vertex and neighbour slots whatever vertCount says. The first 4 bytes of the
// record are skipped.
StoredPolygon ReadPolygon(const uint8_t* p)
{
    StoredPolygon polygon;
    for (int i = 0; i < kMaxVerticesPerPolygon; ++i)
    {
        polygon.verts[i] = Read<uint16_t>(p + 4 + 2 * i);
        polygon.neis[i] = Read<uint16_t>(p + 16 + 2 * i);
    }
    polygon.flags = Read<uint32_t>(p + 28);
    polygon.vertCount = p[32];
    polygon.areaAndType = p[33];
    return polygon;
}
} // namespace

// Detour has 16 flag bits. Bits 0 to 14 stay, and the higher ones share bit 15: 0x8 stays 0x8,
// while 0x100000 becomes 0x8000. Single-bit flags from bit 15 up can therefore not be told apart
// afterwards.
uint16_t ToLibraryFlags(uint32_t flags)
{
    return uint16_t((flags & 0x7FFFu) | ((flags & 0xFFFF8000u) != 0 ? 0x8000u : 0u));
}

// Does no size check: data must hold at least 4 * word + 4 bytes.
uint32_t ReadHeaderWord(const uint8_t* data, int word)
{
    return Read<uint32_t>(data + 4 * word);
}

float ReadHeaderFloat(const uint8_t* data, int word)
{
    return Read<float>(data + 4 * word);
}

// The library's boundary flag (1) for each of a detail triangle's three
// edges, two bits per edge.
const uint8_t kAnyBoundaryEdge = 0x15;

// On success the caller owns the buffer and either frees it with dtFree or hands it to the mesh.
// On failure libraryData is null, librarySize is 0 and nothing stays allocated. Extra bytes after
// the stored tile are accepted.
bool ToLibraryTile(const uint8_t* data, size_t size, unsigned polygonBits, unsigned char*& libraryData,
                   int& librarySize)
{
    libraryData = nullptr;
    librarySize = 0;
    if (data == nullptr || size < size_t(kHeaderSize))
        return false;
    if (ReadHeaderWord(data, kWordMagic) != uint32_t(kMagic) || ReadHeaderWord(data, kWordVersion) != uint32_t(kVersion))
        return false;
    // Filled only from the polygon count on. The entries before it stay unset, which is why
    // position, layer and user id are read from data again further down.
    int32_t words[kWordFlags];
    for (int i = kWordPolygonCount; i < kWordFlags; ++i)
    {
        words[i] = int32_t(ReadHeaderWord(data, i));
        // With negative values refused here, the conversions to unsigned below are exact.
        if (words[i] < 0)
            return false;
    }
    const Counts counts = {uint64_t(words[kWordVertexCount]),       uint64_t(words[kWordPolygonCount]),
                           uint64_t(words[kWordMaxLinkCount]),      uint64_t(words[kWordDetailMeshCount]),
                           uint64_t(words[kWordDetailVertexCount]), uint64_t(words[kWordDetailTriangleCount]),
                           uint64_t(words[kWordBVNodeCount]),       uint64_t(words[kWordOffMeshConnectionCount])};
    // Has to pass before a section is read, as it shows that the section pointers below stay
    // inside data. The second limit comes from librarySize being an int.
    if (StoredSize(counts) > size || LibrarySize(counts) > uint64_t(INT32_MAX))
        return false;
    // A polygon number must fit its bits in a reference: with 10 bits, 1024 polygons pass and 1025
    // fail. From 31 bits on, no count that got this far can be too large.
    if (polygonBits < 31 && counts.polygons > (uint64_t(1) << polygonBits))
        return false;
    // The library writes the end of its link free list and indexes vertices
    // and polygons with 16 bits.
    if (counts.polygons > 0 && counts.links == 0)
        return false;
    if (counts.vertices > 0xFFFF || counts.polygons > 0xFFFF)
        return false;
    // The connections' polygons are the run from the off-mesh base, in the
    // connections' order: the library finds a connection from its polygon
    // that way, unchecked.
    const uint64_t offMeshBase = uint64_t(words[kWordOffMeshBase]);
    if (offMeshBase + counts.connections > counts.polygons)
        return false;

    const uint8_t* vertices = data + kHeaderSize;
    // The library's nearest-point search dereferences nothing when every
    // distance is infinite or not a number: coordinates stay finite and
    // far below the square root of the largest float.
    auto inRange = [](float v) { return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate; };
    // Six words in a row: the minimum's three coordinates, then the maximum's.
    for (int k = 0; k < 6; ++k)
    {
        if (!inRange(ReadHeaderFloat(data, kWordBoundsMin + k)))
            return false;
    }
    // Each section starts where the one before it ends. The stored links are stepped over and not
    // read.
    const uint8_t* polygons = vertices + counts.vertices * kVertexSize;
    const uint8_t* detailMeshes = polygons + counts.polygons * kPolygonSize + counts.links * kLinkSize;
    const uint8_t* detailVertices = detailMeshes + counts.detailMeshes * kDetailMeshSize;
    const uint8_t* detailTriangles = detailVertices + counts.detailVertices * kDetailVertexSize;
    const uint8_t* bvNodes = detailTriangles + counts.detailTriangles * kDetailTriangleSize;
    const uint8_t* connections = bvNodes + counts.bvNodes * kBVNodeSize;

    for (uint64_t i = 0; i < counts.vertices * 3; ++i)
    {
        if (!inRange(Read<float>(vertices + 4 * i)))
            return false;
    }
    for (uint64_t i = 0; i < counts.detailVertices * 3; ++i)
    {
        if (!inRange(Read<float>(detailVertices + 4 * i)))
            return false;
    }

    // Every index the library follows without a check of its own.
    for (uint64_t i = 0; i < counts.polygons; ++i)
    {
        const StoredPolygon polygon = ReadPolygon(polygons + i * kPolygonSize);
        // The library knows two kinds and reads every polygon that is not a
        // connection as ground (its detail mesh included).
        const int type = polygon.areaAndType >> 6;
        if (type != DT_POLYTYPE_GROUND && type != DT_POLYTYPE_OFFMESH_CONNECTION)
            return false;
        // Polygon i must be a connection exactly when i lies in the run; a mismatch in either
        // direction fails.
        if ((type == DT_POLYTYPE_OFFMESH_CONNECTION) != (i >= offMeshBase && i < offMeshBase + counts.connections))
            return false;
        if (type == DT_POLYTYPE_OFFMESH_CONNECTION ? polygon.vertCount != 2
                                                    : (polygon.vertCount < 3 || polygon.vertCount > 6))
            return false;
        for (int k = 0; k < polygon.vertCount; ++k)
        {
            if (polygon.verts[k] >= counts.vertices)
                return false;
            // 0 means no neighbour, and 0x8000 marks a link to another tile. Other values are a
            // polygon number plus one, so 5 needs at least five polygons.
            const uint16_t nei = polygon.neis[k];
            if ((nei & 0x8000u) == 0 && nei != 0 && uint64_t(nei - 1) >= counts.polygons)
                return false;
        }
        if (type != DT_POLYTYPE_GROUND)
            continue;
        // Detail meshes are matched to polygons by index, so a ground polygon's number must be
        // below their count.
        if (i >= counts.detailMeshes)
            return false;
        const uint8_t* detail = detailMeshes + i * kDetailMeshSize;
        // The bases are held in 64 bits, so that base plus count cannot wrap around before it is
        // compared.
        const uint64_t vertBase = Read<uint32_t>(detail), triBase = Read<uint32_t>(detail + 4);
        const uint16_t vertCount = Read<uint16_t>(detail + 8), triCount = Read<uint16_t>(detail + 10);
        // The library's nearest point on a polygon reads its first detail
        // triangle's edges unchecked: a ground polygon needs one.
        if (triCount == 0 || vertCount > 255 || triCount > 255 || vertBase + vertCount > counts.detailVertices ||
            triBase + triCount > counts.detailTriangles)
            return false;
        for (uint64_t t = triBase; t < triBase + triCount; ++t)
        {
            for (int k = 0; k < 4; ++k)
            {
                // The three corners index the polygon's vertices first and its detail vertices
                // after them: with 4 and 2 of these, 0 to 5 are valid. The fourth value holds the
                // edge flags and just has to fit the library's byte.
                const uint16_t value = Read<uint16_t>(detailTriangles + t * kDetailTriangleSize + 2 * k);
                if (value > 255 || (k < 3 && value >= polygon.vertCount + vertCount))
                    return false;
            }
        }
    }
    for (uint64_t i = 0; i < counts.bvNodes; ++i)
    {
        // A leaf names a polygon; an inner node the count of nodes to skip
        // when its box is missed, which must stay inside the tree.
        const int32_t index = Read<int32_t>(bvNodes + i * kBVNodeSize + 12);
        // At node 5 an index of -3 leads to node 8, which needs at least eight nodes, as the
        // position just past the end is allowed. INT32_MIN is refused because its negation does
        // not fit an int.
        if (index >= 0 ? uint64_t(index) >= counts.polygons
                       : index == INT32_MIN || i + uint64_t(-int64_t(index)) > counts.bvNodes)
            return false;
    }
    for (uint64_t i = 0; i < counts.connections; ++i)
    {
        const uint8_t* connection = connections + i * kOffMeshConnectionSize;
        const uint16_t polygonIndex = Read<uint16_t>(connection + 32);
        if (polygonIndex != offMeshBase + i)
            return false;
        // Adding a tile searches the neighbours for the polygon nearest to
        // each connection's end, within its radius: the same search as above.
        for (int k = 0; k < 7; ++k)
        {
            // Seven floats: the two end points, then the radius.
            if (!inRange(Read<float>(connection + 4 * k)))
                return false;
        }
    }

    const uint64_t outSize = LibrarySize(counts);
    // Comes from Detour's allocator, because a mesh that owns the tile data releases it with
    // dtFree. No step after this one can fail, so there is no clean-up path.
    uint8_t* out = static_cast<uint8_t*>(dtAlloc(size_t(outSize), DT_ALLOC_PERM));
    if (out == nullptr)
        return false;
    memset(out, 0, size_t(outSize));

    // Structures are filled in local variables and copied over as bytes, so the alignment of the
    // two buffers plays no part.
    dtMeshHeader header;
    header.magic = DT_NAVMESH_MAGIC;
    header.version = DT_NAVMESH_VERSION;
    header.x = int32_t(ReadHeaderWord(data, kWordX));
    header.y = int32_t(ReadHeaderWord(data, kWordY));
    header.layer = int32_t(ReadHeaderWord(data, kWordLayer));
    header.userId = ReadHeaderWord(data, kWordUserID);
    header.polyCount = words[kWordPolygonCount];
    header.vertCount = words[kWordVertexCount];
    header.maxLinkCount = words[kWordMaxLinkCount];
    header.detailMeshCount = words[kWordDetailMeshCount];
    header.detailVertCount = words[kWordDetailVertexCount];
    header.detailTriCount = words[kWordDetailTriangleCount];
    header.bvNodeCount = words[kWordBVNodeCount];
    header.offMeshConCount = words[kWordOffMeshConnectionCount];
    header.offMeshBase = words[kWordOffMeshBase];
    header.walkableHeight = ReadHeaderFloat(data, kWordWalkableHeight);
    header.walkableRadius = ReadHeaderFloat(data, kWordWalkableRadius);
    header.walkableClimb = ReadHeaderFloat(data, kWordWalkableClimb);
    for (int k = 0; k < 3; ++k)
    {
        header.bmin[k] = ReadHeaderFloat(data, kWordBoundsMin + k);
        header.bmax[k] = ReadHeaderFloat(data, kWordBoundsMax + k);
    }
    header.bvQuantFactor = ReadHeaderFloat(data, kWordBVQuantFactor);
    memcpy(out, &header, sizeof(header));

    uint8_t* cursor = out + sizeof(dtMeshHeader);
    memcpy(cursor, vertices, size_t(counts.vertices * 12));
    cursor += counts.vertices * 12;
    for (uint64_t i = 0; i < counts.polygons; ++i)
    {
        const StoredPolygon stored = ReadPolygon(polygons + i * kPolygonSize);
        dtPoly polygon;
        memset(&polygon, 0, sizeof(polygon));
        memcpy(polygon.verts, stored.verts, sizeof(polygon.verts));
        memcpy(polygon.neis, stored.neis, sizeof(polygon.neis));
        polygon.flags = ToLibraryFlags(stored.flags);
        polygon.vertCount = stored.vertCount;
        polygon.areaAndtype = stored.areaAndType;
        memcpy(cursor, &polygon, sizeof(polygon));
        cursor += sizeof(dtPoly);
    }
    // Links stay zero: the library fills them when the tile is added.
    cursor += counts.links * sizeof(dtLink);
    for (uint64_t i = 0; i < counts.detailMeshes; ++i)
    {
        const uint8_t* stored = detailMeshes + i * kDetailMeshSize;
        dtPolyDetail detail;
        memset(&detail, 0, sizeof(detail));
        detail.vertBase = Read<uint32_t>(stored);
        detail.triBase = Read<uint32_t>(stored + 4);
        // The narrowing loses nothing for ground polygons, whose counts were checked against 255.
        detail.vertCount = uint8_t(Read<uint16_t>(stored + 8));
        detail.triCount = uint8_t(Read<uint16_t>(stored + 10));
        memcpy(cursor, &detail, sizeof(detail));
        cursor += sizeof(dtPolyDetail);
    }
    memcpy(cursor, detailVertices, size_t(counts.detailVertices * 12));
    cursor += counts.detailVertices * 12;
    uint8_t* libraryTriangles = cursor;
    for (uint64_t i = 0; i < counts.detailTriangles; ++i)
    {
        for (int k = 0; k < 4; ++k)
            cursor[k] = uint8_t(Read<uint16_t>(detailTriangles + i * kDetailTriangleSize + 2 * k));
        cursor += 4;
    }
    // For a point beside a polygon the library walks only the detail edges
    // flagged as the polygon's boundary, and follows a null pointer when
    // there are none (a height mesh stores no flags). Flagging every edge of
    // such a polygon's triangles gives the same nearest point: the edges
    // inside the polygon are never nearer to a point outside it.
    for (uint64_t i = 0; i < counts.polygons; ++i)
    {
        if ((polygons[i * kPolygonSize + 33] >> 6) != DT_POLYTYPE_GROUND)
            continue;
        const uint8_t* detail = detailMeshes + i * kDetailMeshSize;
        // By the checks above, a ground polygon has a detail mesh with at least one triangle
        // inside the section, so this points at existing triangles.
        uint8_t* first = libraryTriangles + uint64_t(Read<uint32_t>(detail + 4)) * 4;
        const uint16_t triCount = Read<uint16_t>(detail + 10);
        bool flagged = false;
        // One flagged edge is enough to leave the polygon's flags alone. Otherwise the second loop
        // marks all three edges of its triangles: a stored 0 becomes 0x15.
        for (uint16_t t = 0; t < triCount && !flagged; ++t)
            flagged = (first[t * 4 + 3] & kAnyBoundaryEdge) != 0;
        for (uint16_t t = 0; t < triCount && !flagged; ++t)
            first[t * 4 + 3] |= kAnyBoundaryEdge;
    }
    // Copied as raw bytes, so a stored node must match dtBVNode field for field.
    memcpy(cursor, bvNodes, size_t(counts.bvNodes * kBVNodeSize));
    cursor += counts.bvNodes * sizeof(dtBVNode);
    for (uint64_t i = 0; i < counts.connections; ++i)
    {
        const uint8_t* stored = connections + i * kOffMeshConnectionSize;
        dtOffMeshConnection connection;
        memset(&connection, 0, sizeof(connection));
        memcpy(connection.pos, stored, sizeof(connection.pos));
        // The float at byte 28 of the record is not carried over, as dtOffMeshConnection has no
        // field for it.
        connection.rad = Read<float>(stored + 24);
        connection.poly = Read<uint16_t>(stored + 32);
        connection.flags = stored[34];
        connection.side = stored[35];
        connection.userId = Read<uint32_t>(stored + 36);
        memcpy(cursor, &connection, sizeof(connection));
        cursor += sizeof(dtOffMeshConnection);
    }
    libraryData = out;
    librarySize = int(outSize);
    return true;
}

// Only sizes are checked; the indices are copied as they are. out is replaced on success and left
// untouched when the result is false.
bool FromLibraryTile(const unsigned char* libraryData, int librarySize, uint32_t flags, dynamic_array<uint8_t>& out)
{
    if (libraryData == nullptr || librarySize < int(sizeof(dtMeshHeader)))
        return false;
    dtMeshHeader header;
    memcpy(&header, libraryData, sizeof(header));
    const Counts counts = {uint64_t(header.vertCount),       uint64_t(header.polyCount),
                           uint64_t(header.maxLinkCount),    uint64_t(header.detailMeshCount),
                           uint64_t(header.detailVertCount), uint64_t(header.detailTriCount),
                           uint64_t(header.bvNodeCount),     uint64_t(header.offMeshConCount)};
    if (LibrarySize(counts) > uint64_t(librarySize))
        return false;
    out.resize_uninitialized(size_t(StoredSize(counts)));
    // The zeros remain in the link section and in the record bytes that are not written below.
    memset(out.data(), 0, out.size());
    uint8_t* p = out.data();
    // The header words before the flags, in stored order, with the polygon count ahead of the
    // vertex count.
    const int32_t headerWords[kWordFlags] = {int32_t(kMagic),        int32_t(kVersion),      header.x,
                                             header.y,               header.layer,           int32_t(header.userId),
                                             header.polyCount,       header.vertCount,       header.maxLinkCount,
                                             header.detailMeshCount, header.detailVertCount, header.detailTriCount,
                                             header.bvNodeCount,     header.offMeshConCount, header.offMeshBase};
    memcpy(p, headerWords, sizeof(headerWords));
    // Comes from the caller, because the library's header has no field for it.
    Write<uint32_t>(p + 4 * kWordFlags, flags);
    Write<float>(p + 4 * kWordWalkableHeight, header.walkableHeight);
    Write<float>(p + 4 * kWordWalkableRadius, header.walkableRadius);
    Write<float>(p + 4 * kWordWalkableClimb, header.walkableClimb);
    memcpy(p + 4 * kWordBoundsMin, header.bmin, 12);
    memcpy(p + 4 * kWordBoundsMax, header.bmax, 12);
    Write<float>(p + 4 * kWordBVQuantFactor, header.bvQuantFactor);

    // in and p move through the two layouts in step, each by its own record size.
    const unsigned char* in = libraryData + sizeof(dtMeshHeader);
    p += kHeaderSize;
    memcpy(p, in, size_t(counts.vertices * 12));
    in += counts.vertices * 12;
    p += counts.vertices * kVertexSize;
    for (uint64_t i = 0; i < counts.polygons; ++i)
    {
        dtPoly polygon;
        memcpy(&polygon, in, sizeof(polygon));
        // firstLink is left out, and bytes 0 to 3 stay zero: it refers to the links, which Detour
        // builds when a tile is added.
        memcpy(p + 4, polygon.verts, sizeof(polygon.verts));
        memcpy(p + 16, polygon.neis, sizeof(polygon.neis));
        // The stored flags are the area's bit, as the engine writes them.
        const unsigned area = polygon.getArea();
        // Rebuilt from the area and not from the library's flags, whose bit 15 can stand for
        // several areas. Area 20 gives 0x100000 again, where ToLibraryFlags had made 0x8000 of it.
        // A polygon with flags 0 keeps 0.
        Write<uint32_t>(p + 28, polygon.flags == 0 ? 0u : (area < 32 ? 1u << area : 0u));
        p[32] = polygon.vertCount;
        p[33] = polygon.areaAndtype;
        in += sizeof(dtPoly);
        p += kPolygonSize;
    }
    in += counts.links * sizeof(dtLink);
    // Room for the links is kept, but their contents are not copied.
    p += counts.links * kLinkSize;
    for (uint64_t i = 0; i < counts.detailMeshes; ++i)
    {
        dtPolyDetail detail;
        memcpy(&detail, in, sizeof(detail));
        Write<uint32_t>(p, detail.vertBase);
        Write<uint32_t>(p + 4, detail.triBase);
        Write<uint16_t>(p + 8, detail.vertCount);
        Write<uint16_t>(p + 10, detail.triCount);
        in += sizeof(dtPolyDetail);
        p += kDetailMeshSize;
    }
    memcpy(p, in, size_t(counts.detailVertices * 12));
    in += counts.detailVertices * 12;
    p += counts.detailVertices * kDetailVertexSize;
    for (uint64_t i = 0; i < counts.detailTriangles; ++i)
    {
        // Widens each byte to 16 bits. The fourth value goes along, so boundary flags that
        // ToLibraryTile added to a polygon without them are stored too.
        for (int k = 0; k < 4; ++k)
            Write<uint16_t>(p + 2 * k, in[k]);
        in += 4;
        p += kDetailTriangleSize;
    }
    memcpy(p, in, size_t(counts.bvNodes * sizeof(dtBVNode)));
    in += counts.bvNodes * sizeof(dtBVNode);
    p += counts.bvNodes * kBVNodeSize;
    for (uint64_t i = 0; i < counts.connections; ++i)
    {
        dtOffMeshConnection connection;
        memcpy(&connection, in, sizeof(connection));
        memcpy(p, connection.pos, sizeof(connection.pos));
        Write<float>(p + 24, connection.rad);
        // A fixed value, the same one WriteTile puts here, since the library's connection has
        // nothing to copy from.
        Write<float>(p + 28, -1.0f);
        Write<uint16_t>(p + 32, connection.poly);
        p[34] = connection.flags;
        p[35] = connection.side;
        Write<uint32_t>(p + 36, connection.userId);
        in += sizeof(dtOffMeshConnection);
        p += kOffMeshConnectionSize;
    }
    return true;
}
} // namespace NavMeshTileFormat
