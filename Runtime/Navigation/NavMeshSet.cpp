/*
 * Turns the stored bytes of a baked set into a live library mesh, and can later put one tile back
 * from the same bytes. Each entry point that reads the set checks the header first and then walks
 * the records through one bounded loop with its own visitor. Tiles are added under their stored
 * references, so slots and salts match what was baked. The bit widths worked out from the header
 * must therefore be the same in creation and restoring.
 */
#include "Runtime/Navigation/NavMeshSet.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <cmath>
#include <cstring>
#include <mutex>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Navigation/NavMeshTileFormat.h"

namespace NavMeshSet
{
namespace
{
// Ten four-byte fields in stored order, copied straight over the first bytes of the set; moving or
// widening one would misread every baked set.
struct Header
{
    uint32_t magic;
    uint32_t version;
    int32_t tileCount;
    float origin[3];
    float tileWidth;
    float tileHeight;
    int32_t maxTiles;
    int32_t maxPolygons;
};
static_assert(sizeof(Header) == kHeaderSize, "the set header is 40 bytes");

// The library's blocks come from the Navigation label, 16-byte aligned; a
// failed request answers null, which the library reports as a failure.
void* Allocate(size_t size, dtAllocHint)
{
    return MallocWithLabel(size, 16, kMemNavigation, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
}

void Free(void* block)
{
    if (block != nullptr)
        FreeWithLabel(block, kMemNavigation);
}

bool ReadHeader(const uint8_t* data, size_t size, Header& header)
{
    if (data == nullptr || size < size_t(kHeaderSize))
        return false;
    memcpy(&header, data, sizeof(header));
    if (header.magic != uint32_t(kMagic) || header.version != uint32_t(kVersion) || header.tileCount < 0)
        return false;
    // The library finds a position's tile by dividing its offset from the
    // origin by the tile size.
    auto inRange = [](float v) { return std::isfinite(v) && std::fabs(v) <= NavMeshTileFormat::kMaxCoordinate; };
    return inRange(header.origin[0]) && inRange(header.origin[1]) && inRange(header.origin[2]) &&
           inRange(header.tileWidth) && inRange(header.tileHeight) && header.tileWidth > 0.0f &&
           header.tileHeight > 0.0f;
}

// The bits needed to number count items, with the count rounded up to a power of two: 5 becomes 8
// and gives 3 bits, 1 gives 0.
unsigned BitsFor(int32_t count)
{
    return dtIlog2(dtNextPow2(unsigned(count)));
}

// Walks the tile records in order; visit(reference, data, size) answers
// false to stop. False when a record reaches past the end of the set.
template <class Visit> bool ForEachRecord(const uint8_t* data, size_t size, const Header& header, Visit visit)
{
    size_t offset = kHeaderSize;
    for (int32_t i = 0; i < header.tileCount; ++i)
    {
        // The subtraction cannot wrap: offset starts at 40, which ReadHeader has checked against
        // size, and moves only after a bounds test. In a set of 60 bytes the first record's 8-byte
        // head leaves 12, so a dataSize of 13 is refused.
        if (size - offset < 8)
            return false;
        uint32_t reference;
        int32_t dataSize;
        memcpy(&reference, data + offset, 4);
        memcpy(&dataSize, data + offset + 4, 4);
        offset += 8;
        if (dataSize < 0 || size_t(dataSize) > size - offset)
            return false;
        // Records without a reference or data are stepped over, not treated as errors. A visitor
        // that stops the walk still yields true, so a visitor's own failure has to be carried out
        // in a captured variable.
        if (reference != 0 && dataSize != 0 && !visit(reference, data + offset, size_t(dataSize)))
            return true;
        offset += size_t(dataSize);
    }
    return true;
}

bool AddStoredTile(dtNavMesh& mesh, unsigned polygonBits, const uint8_t* tile, size_t tileSize, uint32_t reference)
{
    unsigned char* libraryData = nullptr;
    int librarySize = 0;
    if (!NavMeshTileFormat::ToLibraryTile(tile, tileSize, polygonBits, libraryData, librarySize))
        return false;
    // On success the mesh owns the buffer because of DT_TILE_FREE_DATA; on failure it has not
    // taken it, so it is freed here. Passing the reference makes the library use that slot and
    // salt rather than pick a free slot.
    const dtStatus status = mesh.addTile(libraryData, librarySize, DT_TILE_FREE_DATA, reference, nullptr);
    if (dtStatusFailed(status))
    {
        dtFree(libraryData);
        return false;
    }
    return true;
}
} // namespace

void InstallAllocator()
{
    static std::once_flag installed;
    // Create calls this before its first library allocation, because a block must be freed by the
    // same pair of functions that allocated it.
    std::call_once(installed, [] { dtAllocSetCustom(&Allocate, &Free); });
}

Result Create(const uint8_t* data, size_t size, dtNavMesh*& mesh)
{
    InstallAllocator();
    // Cleared before any check, so every result but kCreated leaves the caller with null.
    mesh = nullptr;
    Header header;
    if (!ReadHeader(data, size, header) || header.maxTiles <= 0 || header.maxPolygons <= 0)
        return kFailed;
    const unsigned tileBits = BitsFor(header.maxTiles), polygonBits = BitsFor(header.maxPolygons);
    // Tile and polygon bits may take 22 of a reference's 32, leaving at least 10 for the salt.
    // 1024 tiles with 4096 polygons is 10 + 12 and just fits; 4097 polygons need 13 bits and fail.
    // An empty set has to pass this as well before it counts as kEmpty.
    if (tileBits + polygonBits > 32 - kMinSaltBits)
        return kFailed;
    if (header.tileCount == 0)
        return kEmpty;
    // More records than slot numbers cannot all be placed: a maximum of 5 tiles gives 3 bits, so
    // nine records are refused before anything is allocated.
    if (uint64_t(header.tileCount) > (uint64_t(1) << tileBits))
        return kFailed;

    // The library derives its reference bits from its capacity, so the
    // capacity is the set's maximum tile count: stored references (tiles,
    // baked links) then decode as they were baked.
    dtNavMeshParams params;
    dtVcopy(params.orig, header.origin);
    params.tileWidth = header.tileWidth;
    params.tileHeight = header.tileHeight;
    params.maxTiles = header.maxTiles;
    params.maxPolys = header.maxPolygons;
    dtNavMesh* created = dtAllocNavMesh();
    if (created == nullptr)
        return kFailed;
    if (dtStatusFailed(created->init(&params)))
    {
        dtFreeNavMesh(created);
        return kFailed;
    }
    bool added = true;
    const bool complete = ForEachRecord(data, size, header, [&](uint32_t reference, const uint8_t* tile, size_t tileSize) {
        added = AddStoredTile(*created, polygonBits, tile, tileSize, reference);
        return added;
    });
    if (!complete || !added)
    {
        dtFreeNavMesh(created);
        return kFailed;
    }
    mesh = created;
    return kCreated;
}

void ReadTileFlags(const uint8_t* data, size_t size, const dtNavMesh& mesh, dynamic_array<uint32_t>& flags)
{
    flags.clear();
    flags.resize(size_t(mesh.getMaxTiles()), 0u);
    Header header;
    if (!ReadHeader(data, size, header))
        return;
    ForEachRecord(data, size, header, [&](uint32_t reference, const uint8_t* tile, size_t tileSize) {
        const unsigned slot = mesh.decodePolyIdTile(reference);
        // The size test keeps the header word inside the record. If two records name one slot, the
        // later one wins.
        if (slot < flags.size() && tileSize >= size_t(NavMeshTileFormat::kHeaderSize))
            flags[slot] = NavMeshTileFormat::ReadHeaderWord(tile, NavMeshTileFormat::kWordFlags);
        return true;
    });
}

bool RestoreTile(dtNavMesh& mesh, const uint8_t* data, size_t size, int slot)
{
    Header header;
    if (!ReadHeader(data, size, header) || header.maxPolygons <= 0)
        return false;
    const unsigned polygonBits = BitsFor(header.maxPolygons);
    bool restored = false;
    ForEachRecord(data, size, header, [&](uint32_t reference, const uint8_t* tile, size_t tileSize) {
        if (int(mesh.decodePolyIdTile(reference)) != slot)
            return true;
        // The cast selects the const getTile, the one the library makes public.
        const dtMeshTile* present = static_cast<const dtNavMesh&>(mesh).getTile(slot);
        // The old tile has to go first, as the library refuses to add a tile where one already
        // stands. Removal changes the slot's salt, and adding under the stored reference sets the
        // baked salt again, so baked references resolve once more. If the add then fails, the slot
        // stays empty.
        if (present != nullptr && present->header != nullptr)
            mesh.removeTile(mesh.getTileRef(present), nullptr, nullptr);
        restored = AddStoredTile(mesh, polygonBits, tile, tileSize, reference);
        // Ends the walk at the first record for the slot, whether or not its tile loaded.
        return false;
    });
    return restored;
}
} // namespace NavMeshSet
