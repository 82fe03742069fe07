/*
 * Adds, removes and prices off-mesh connections at run time by rebuilding the mesh tile that holds
 * each one's start. A slot record keeps, per touched tile, the counts the tile had before the
 * first addition plus the list of added connections, which are appended after the baked ones. Add
 * and Remove edit that list and Rebuild then writes a new data block and swaps it in under the
 * same tile reference. FindSlot ties a record to its tile by the data pointer, so a tile swapped
 * by other code drops out of the lookups. Costs sit beside the mesh: in the list for added
 * connections, in a separate table for baked ones.
 */
#include "Runtime/Navigation/NavMeshDynamicConnections.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <cstring>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Navigation/NavMeshTileFormat.h"

namespace
{
// Links a connection may take: to and from both ends.
const int kLinksPerConnection = 4;

// The neighbour side of a point outside the tile's bounds (0xFF inside).
unsigned char ClassifySide(const float* p, const float* bmin, const float* bmax)
{
    // The upper bounds count as outside and the lower ones as inside, so a point exactly on
    // bmax[0] belongs to the neighbour in +x.
    const int xp = p[0] >= bmax[0], zp = p[2] >= bmax[2], xm = p[0] < bmin[0], zm = p[2] < bmin[2];
    // One bit per crossed edge: +x 1, +z 2, -x 4, -z 8. A point past +x and below -z gives 1 | 8 =
    // 9, which is side 7, the diagonal neighbour.
    const int code = xp | (zp << 1) | (xm << 2) | (zm << 3);
    switch (code)
    {
    case 1: return 0;
    case 3: return 1;
    case 2: return 2;
    case 6: return 3;
    case 4: return 4;
    case 12: return 5;
    case 8: return 6;
    case 9: return 7;
    default: return 0xFF;
    }
}

// Turns a side from ClassifySide into a step in tile coordinates; 0xFF gives (0, 0), the tile
// itself. The tables must keep the order of the sides: side 3 is (-1, 1), past -x and +z.
void SideOffset(unsigned char side, int& dx, int& dy)
{
    static const int kX[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    static const int kY[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    dx = side < 8 ? kX[side] : 0;
    dy = side < 8 ? kY[side] : 0;
}

// The nearest polygon within (radius, climb, radius) whose nearest point is
// within radius across and climb up or down.
dtPolyRef NearestWithin(const dtNavMeshQuery& query, const float* p, float radius, float climb)
{
    const float extents[3] = {radius, climb, radius};
    dtQueryFilter filter;
    // A polygon needs at least one flag bit to pass, so polygons with flags 0 are not found.
    filter.setIncludeFlags(0xFFFF);
    dtPolyRef ref = 0;
    float nearest[3];
    // The query also succeeds when nothing is near, with the reference left at 0, so both are
    // tested.
    if (dtStatusFailed(query.findNearestPoly(p, extents, &filter, &ref, nearest)) || ref == 0)
        return 0;
    // The query works with a box, so its result can lie beyond the radius. With radius 0.5, a
    // nearest point off by 0.4 in x and z gives 0.32 > 0.25 and is refused. The library applies
    // the same limits when it links a connection's ends, so a point refused here would get no link
    // there.
    const float dx = nearest[0] - p[0], dz = nearest[2] - p[2];
    if (dx * dx + dz * dz > radius * radius || std::fabs(nearest[1] - p[1]) > climb)
        return 0;
    return ref;
}
} // namespace

NavMeshDynamicConnections::NavMeshDynamicConnections() : m_Slots(kMemNavigation), m_BakedCosts(kMemNavigation) {}

// Keeps one entry per reference: a second call for the same reference overwrites the cost. The
// search is linear.
void NavMeshDynamicConnections::SetBakedCost(dtPolyRef reference, float cost)
{
    for (BakedCost& entry : m_BakedCosts)
    {
        if (entry.reference == reference)
        {
            entry.cost = cost;
            return;
        }
    }
    m_BakedCosts.push_back(BakedCost{reference, cost});
}

float NavMeshDynamicConnections::GetBakedCost(dtPolyRef reference) const
{
    for (const BakedCost& entry : m_BakedCosts)
    {
        if (entry.reference == reference)
            return entry.cost;
    }
    return -1.0f;
}

// An index at or above the slot's basePolygons is an added connection, priced from its record; a
// lower one falls through to the baked table. The result is -1 when no cost is recorded, the
// connection is dead or the tile index is out of range.
float NavMeshDynamicConnections::GetConnectionCost(const dtNavMesh& mesh, dtPolyRef reference) const
{
    const int slot = int(mesh.decodePolyIdTile(reference));
    if (slot >= mesh.getMaxTiles())
        return -1.0f;
    if (const Slot* state = FindSlot(mesh, slot))
    {
        const int entry = int(mesh.decodePolyIdPoly(reference)) - state->basePolygons;
        if (entry >= 0 && size_t(entry) < state->connections.size())
            return state->connections[size_t(entry)].live ? state->connections[size_t(entry)].cost : -1.0f;
    }
    return GetBakedCost(reference);
}

NavMeshDynamicConnections::~NavMeshDynamicConnections()
{
    Forget();
}

// Frees the records without touching the mesh: connections already written into tiles stay there.
// RemoveAll is the call that takes them out first.
void NavMeshDynamicConnections::Forget()
{
    for (Slot* slot : m_Slots)
        ARDYN_DELETE(slot, kMemNavigation);
    m_Slots.clear();
    m_BakedCosts.clear();
}

NavMeshDynamicConnections::Slot* NavMeshDynamicConnections::FindSlot(const dtNavMesh& mesh, int slot)
{
    return const_cast<Slot*>(static_cast<const NavMeshDynamicConnections*>(this)->FindSlot(mesh, slot));
}

const NavMeshDynamicConnections::Slot* NavMeshDynamicConnections::FindSlot(const dtNavMesh& mesh, int slot) const
{
    const dtMeshTile* tile = mesh.getTile(slot);
    for (Slot* state : m_Slots)
    {
        if (state->slot != slot)
            continue;
        // A tile replaced since (carving, restores) has none of ours.
        if (tile == nullptr || tile->data != state->data)
            return nullptr;
        return state;
    }
    return nullptr;
}

// Writes the tile anew as its base content plus the record's connections, then swaps it in. On
// success the mesh owns the new block. The caller must pass a record that still matches its tile,
// since the base counts decide how much is copied from it.
bool NavMeshDynamicConnections::Rebuild(dtNavMesh& mesh, Slot& state)
{
    const dtMeshTile* tile = static_cast<const dtNavMesh&>(mesh).getTile(state.slot);
    if (tile == nullptr || tile->header == nullptr)
        return false;
    // Only dead entries at the end are dropped. A dead one in the middle keeps its place, because
    // an entry's polygon index is basePolygons plus its position, and closing the gap would change
    // the references of the later ones.
    while (!state.connections.empty() && !state.connections.back().live)
        state.connections.pop_back();
    const dtMeshHeader& old = *tile->header;
    const int extra = int(state.connections.size());
    dtMeshHeader header = old;
    // With 100 base polygons, 220 base vertices and 3 entries, the tile gets 103 polygons, 226
    // vertices and room for 12 more links. The detail mesh and bounding tree counts stay, as
    // off-mesh connections have no part in either.
    header.polyCount = state.basePolygons + extra;
    header.vertCount = state.baseVertices + 2 * extra;
    header.maxLinkCount = state.baseLinks + kLinksPerConnection * extra;
    header.offMeshConCount = state.baseConnections + extra;

    // The sections must have the sizes and order in which addTile walks the block: header,
    // vertices, polygons, links, detail meshes, detail vertices, detail triangles, tree,
    // connections.
    const size_t vertsSize = sizeof(float) * 3 * size_t(header.vertCount);
    const size_t polysSize = sizeof(dtPoly) * size_t(header.polyCount);
    const size_t linksSize = sizeof(dtLink) * size_t(header.maxLinkCount);
    const size_t detailMeshesSize = sizeof(dtPolyDetail) * size_t(old.detailMeshCount);
    const size_t detailVertsSize = sizeof(float) * 3 * size_t(old.detailVertCount);
    const size_t detailTrisSize = 4 * size_t(old.detailTriCount);
    const size_t bvSize = sizeof(dtBVNode) * size_t(old.bvNodeCount);
    const size_t connectionsSize = sizeof(dtOffMeshConnection) * size_t(header.offMeshConCount);
    const size_t size = sizeof(dtMeshHeader) + vertsSize + polysSize + linksSize + detailMeshesSize +
                        detailVertsSize + detailTrisSize + bvSize + connectionsSize;
    unsigned char* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    if (data == nullptr)
        return false;
    memset(data, 0, size);
    unsigned char* p = data;
    memcpy(p, &header, sizeof(header));
    p += sizeof(dtMeshHeader);

    float* verts = reinterpret_cast<float*>(p);
    memcpy(verts, tile->verts, sizeof(float) * 3 * size_t(state.baseVertices));
    for (int e = 0; e < extra; ++e)
    {
        memcpy(verts + 3 * (state.baseVertices + 2 * e), state.connections[size_t(e)].start, 12);
        memcpy(verts + 3 * (state.baseVertices + 2 * e + 1), state.connections[size_t(e)].end, 12);
    }
    p += vertsSize;

    dtPoly* polys = reinterpret_cast<dtPoly*>(p);
    memcpy(polys, tile->polys, sizeof(dtPoly) * size_t(state.basePolygons));
    for (int e = 0; e < extra; ++e)
    {
        const Connection& connection = state.connections[size_t(e)];
        dtPoly& poly = polys[state.basePolygons + e];
        poly.verts[0] = uint16_t(state.baseVertices + 2 * e);
        poly.verts[1] = uint16_t(state.baseVertices + 2 * e + 1);
        // A dead entry gets no flags, so a filter that asks for a matching include flag does not
        // pass it.
        poly.flags = connection.live ? NavMeshTileFormat::ToLibraryFlags(1u << connection.area) : 0;
        poly.vertCount = 2;
        poly.setArea(connection.area);
        poly.setType(DT_POLYTYPE_OFFMESH_CONNECTION);
    }
    // The link section is skipped and stays zero; addTile builds the links itself.
    p += polysSize + linksSize;
    memcpy(p, tile->detailMeshes, detailMeshesSize);
    p += detailMeshesSize;
    memcpy(p, tile->detailVerts, detailVertsSize);
    p += detailVertsSize;
    memcpy(p, tile->detailTris, detailTrisSize);
    p += detailTrisSize;
    memcpy(p, tile->bvTree, bvSize);
    p += bvSize;
    dtOffMeshConnection* connections = reinterpret_cast<dtOffMeshConnection*>(p);
    memcpy(connections, tile->offMeshCons, sizeof(dtOffMeshConnection) * size_t(state.baseConnections));
    for (int e = 0; e < extra; ++e)
    {
        const Connection& source = state.connections[size_t(e)];
        dtOffMeshConnection& connection = connections[state.baseConnections + e];
        memcpy(connection.pos, source.start, 12);
        memcpy(connection.pos + 3, source.end, 12);
        connection.rad = source.radius;
        connection.poly = uint16_t(state.basePolygons + e);
        connection.flags = source.bidirectional ? DT_OFFMESH_CON_BIDIR : 0;
        // The library uses the side to decide which tile to search for the end, 0xFF being this
        // same tile.
        connection.side = ClassifySide(source.end, old.bmin, old.bmax);
        connection.userId = source.live ? source.userID : 0;
    }

    // The old tile stays whole until the new one is in.
    const int oldSize = tile->dataSize;
    // removeTile frees the data of a tile that was added with DT_TILE_FREE_DATA, so a copy is
    // needed to put the old tile back if the new one is refused. The header reference taken above
    // points into that data too and must not be read after the removal.
    unsigned char* oldCopy = static_cast<unsigned char*>(dtAlloc(size_t(oldSize), DT_ALLOC_PERM));
    if (oldCopy == nullptr)
    {
        dtFree(data);
        return false;
    }
    memcpy(oldCopy, tile->data, size_t(oldSize));
    const dtTileRef reference = mesh.getTileRef(tile);
    mesh.removeTile(reference, nullptr, nullptr);
    // Passing the old reference restores the tile's index and salt, so polygon references into
    // this tile held elsewhere stay valid. On failure the block still belongs to this function.
    if (dtStatusFailed(mesh.addTile(data, int(size), DT_TILE_FREE_DATA, reference, nullptr)))
    {
        dtFree(data);
        if (dtStatusFailed(mesh.addTile(oldCopy, oldSize, DT_TILE_FREE_DATA, reference, nullptr)))
            dtFree(oldCopy);
        state.data = nullptr;
        return false;
    }
    dtFree(oldCopy);
    // FindSlot compares this pointer; without the update the record would look like one for a
    // replaced tile.
    state.data = data;
    return true;
}

// Returns the new connection's polygon reference, or 0 when an end is off the mesh, the end's tile
// cannot be linked, the index space is full or the rebuild fails. The connection is stored in the
// tile under its start.
dtPolyRef NavMeshDynamicConnections::Add(dtNavMesh& mesh, const dtNavMeshQuery& query, const float* start,
                                         const float* end, uint32_t userID, bool bidirectional, unsigned area)
{
    // No walkable mask holds an area of 32 or more (its polygon's flags are 0).
    if (area >= 32)
        return 0;
    int tx = 0, ty = 0;
    mesh.calcTileLoc(start, &tx, &ty);
    const dtMeshTile* tile = static_cast<const dtNavMesh&>(mesh).getTileAt(tx, ty, 0);
    if (tile == nullptr || tile->header == nullptr)
        return 0;
    const float radius = tile->header->walkableRadius, climb = tile->header->walkableClimb;
    const dtPolyRef startRef = NearestWithin(query, start, radius, climb);
    const dtPolyRef endRef = NearestWithin(query, end, radius, climb);
    // The start must snap to a polygon of its own tile, since the connection is stored there. A
    // start near the border whose nearest polygon is in the neighbour is refused.
    if (startRef == 0 || endRef == 0 || mesh.decodePolyIdTile(startRef) != mesh.decodePolyIdTile(mesh.getTileRef(tile)))
        return 0;
    // The library links an end only in the start tile or the neighbour
    // on the side the end lies.
    const unsigned char side = ClassifySide(end, tile->header->bmin, tile->header->bmax);
    const dtMeshTile* endTile = nullptr;
    const dtPoly* endPoly = nullptr;
    mesh.getTileAndPolyByRefUnsafe(endRef, &endTile, &endPoly);
    int dx = 0, dy = 0;
    SideOffset(side, dx, dy);
    // An end past +x gives side 0 and must have its polygon in tile (tx + 1, ty). An end two tiles
    // over gives side 0 as well, but its tile is tx + 2, so it is refused.
    if (endTile->header->x != tx + dx || endTile->header->y != ty + dy)
        return 0;

    const int slotIndex = int(mesh.decodePolyIdTile(mesh.getTileRef(tile)));
    Slot* state = FindSlot(mesh, slotIndex);
    if (state == nullptr)
    {
        // A record for this index that FindSlot rejected describes replaced data, so its base
        // counts no longer hold. It is deleted and a new one takes the current tile as its base.
        for (size_t i = 0; i < m_Slots.size(); ++i)
        {
            if (m_Slots[i]->slot == slotIndex)
            {
                ARDYN_DELETE(m_Slots[i], kMemNavigation);
                m_Slots.erase(m_Slots.begin() + i);
                break;
            }
        }
        state = ARDYN_NEW(Slot, kMemNavigation)();
        state->slot = slotIndex;
        state->data = tile->data;
        state->basePolygons = tile->header->polyCount;
        state->baseVertices = tile->header->vertCount;
        state->baseConnections = tile->header->offMeshConCount;
        state->baseLinks = tile->header->maxLinkCount;
        state->connections = dynamic_array<Connection>(kMemNavigation);
        m_Slots.push_back(state);
    }
    // Takes the first dead entry, or one past the end. A reused entry has the same polygon index,
    // so its reference can equal that of a connection removed earlier.
    size_t entry = 0;
    while (entry < state->connections.size() && state->connections[entry].live)
        ++entry;
    // The polygon index must fit its bits in a reference, and vertex indices must fit 16 bits.
    // With maxPolys 1000 there are 10 bits, so at most 1024 polygons: with a base of 1020, entry 3
    // fits and entry 4 is refused.
    const unsigned polygonBits = dtIlog2(dtNextPow2(unsigned(mesh.getParams()->maxPolys)));
    if (uint64_t(state->basePolygons) + entry + 1 > (uint64_t(1) << polygonBits) ||
        state->baseVertices + 2 * (entry + 1) > 0xFFFF)
        return 0;
    Connection connection;
    dtVcopy(connection.start, start);
    dtVcopy(connection.end, end);
    connection.radius = radius;
    connection.cost = -1.0f;
    connection.userID = userID;
    connection.area = uint8_t(area);
    connection.bidirectional = bidirectional;
    connection.live = true;
    if (entry == state->connections.size())
        state->connections.push_back(connection);
    else
        state->connections[entry] = connection;
    if (!Rebuild(mesh, *state))
    {
        // Frees the entry for a later Add.
        state->connections[entry].live = false;
        return 0;
    }
    const dtMeshTile* rebuilt = static_cast<const dtNavMesh&>(mesh).getTile(slotIndex);
    return mesh.getPolyRefBase(rebuilt) | dtPolyRef(state->basePolygons + int(entry));
}

// Null for baked connections, ground polygons, dead entries and stale references. The pointer
// leads into the slot's array, so a later Add or Remove may invalidate it. A cost changed through
// it counts at once, while area, flags and user id reach the tile only through Rebuild.
NavMeshDynamicConnections::Connection* NavMeshDynamicConnections::Get(const dtNavMesh& mesh, dtPolyRef reference)
{
    if (reference == 0 || !mesh.isValidPolyRef(reference))
        return nullptr;
    Slot* state = FindSlot(mesh, int(mesh.decodePolyIdTile(reference)));
    if (state == nullptr)
        return nullptr;
    const int entry = int(mesh.decodePolyIdPoly(reference)) - state->basePolygons;
    if (entry < 0 || size_t(entry) >= state->connections.size() || !state->connections[size_t(entry)].live)
        return nullptr;
    return &state->connections[size_t(entry)];
}

void NavMeshDynamicConnections::Remove(dtNavMesh& mesh, dtPolyRef reference)
{
    Connection* connection = Get(mesh, reference);
    if (connection == nullptr)
        return;
    // Marked dead before the rebuild, which then trims the entry or writes it with no flags and
    // user id 0.
    connection->live = false;
    Rebuild(mesh, *FindSlot(mesh, int(mesh.decodePolyIdTile(reference))));
}

void NavMeshDynamicConnections::RemoveAll(dtNavMesh& mesh)
{
    for (Slot* state : m_Slots)
    {
        // Records of replaced tiles are skipped, as their base counts do not describe the data now
        // in place.
        if (FindSlot(mesh, state->slot) != state)
            continue;
        // With no live entry left, Rebuild trims the whole list and the tile returns to its base
        // counts.
        for (Connection& connection : state->connections)
            connection.live = false;
        Rebuild(mesh, *state);
    }
    Forget();
}

// Works for baked and added connections alike. 0 is also the result for a null reference, a
// polygon that is not an off-mesh connection and a removed connection.
uint32_t NavMeshDynamicConnections::GetUserID(const dtNavMesh& mesh, dtPolyRef reference)
{
    const dtOffMeshConnection* connection = reference != 0 ? mesh.getOffMeshConnectionByRef(reference) : nullptr;
    return connection != nullptr ? connection->userId : 0u;
}

// Once connections were added, the header's count includes them, so the record's base count is
// used. The slot must be a valid tile index.
int NavMeshDynamicConnections::GetBakedConnectionCount(const dtNavMesh& mesh, int slot) const
{
    const dtMeshTile* tile = mesh.getTile(slot);
    if (tile == nullptr || tile->header == nullptr)
        return 0;
    const Slot* state = FindSlot(mesh, slot);
    return state != nullptr ? state->baseConnections : tile->header->offMeshConCount;
}

int NavMeshDynamicConnections::GetBakedIndex(const dtNavMesh& mesh, dtPolyRef reference) const
{
    if (reference == 0 || !mesh.isValidPolyRef(reference))
        return -1;
    const int slot = int(mesh.decodePolyIdTile(reference));
    const dtMeshTile* tile = mesh.getTile(slot);
    // Baked connections start at offMeshBase and added ones follow them. With offMeshBase 90 and
    // 10 baked, polygon 93 is index 3, while polygon 100, the first added one, gives 10 and so -1.
    // Ground polygons come out negative.
    const int index = int(mesh.decodePolyIdPoly(reference)) - tile->header->offMeshBase;
    return index >= 0 && index < GetBakedConnectionCount(mesh, slot) ? index : -1;
}

// The inverse of GetBakedIndex. Slot and index are range-checked, with 0 for anything outside.
dtPolyRef NavMeshDynamicConnections::GetBakedReference(const dtNavMesh& mesh, int slot, int index) const
{
    const dtMeshTile* tile = slot >= 0 && slot < mesh.getMaxTiles() ? mesh.getTile(slot) : nullptr;
    if (tile == nullptr || tile->header == nullptr || index < 0 || index >= GetBakedConnectionCount(mesh, slot))
        return 0;
    return mesh.getPolyRefBase(tile) | dtPolyRef(tile->header->offMeshBase + index);
}
