#pragma once

// Off-mesh connections added while the game runs. The packaged navigation
// library only knows the connections baked into a tile, so a dynamic
// connection is written into its start tile as one more connection polygon:
// the tile is rebuilt from its live data (keeping every baked polygon, its
// flags and references) with the dynamic connections of that tile after
// the baked ones. A removed connection leaves a switched-off polygon behind
// until the connections after it go too, so the references of the others
// never change.

#include <DetourNavMesh.h>

#include <cstdint>

#include "Runtime/Core/dynamic_array.h"

class dtNavMeshQuery;

class NavMeshDynamicConnections
{
public:
    struct Connection
    {
        float start[3];
        float end[3];
        // The walkable radius of the start tile.
        float radius;
        // -1 for none.
        float cost;
        uint32_t userID;
        uint8_t area;
        bool bidirectional;
        bool live;
    };

    NavMeshDynamicConnections();
    ~NavMeshDynamicConnections();
    NavMeshDynamicConnections(const NavMeshDynamicConnections&) = delete;
    NavMeshDynamicConnections& operator=(const NavMeshDynamicConnections&) = delete;

    // The reference of a new connection from start to end, or 0 when start
    // lies in no tile, either point is farther than the start tile's
    // walkable radius (across) or climb (up or down) from the mesh, the end
    // lies beyond the start tile's neighbours, the tile has no room or the
    // area is not one of the 32.
    dtPolyRef Add(dtNavMesh& mesh, const dtNavMeshQuery& query, const float* start, const float* end,
                  uint32_t userID, bool bidirectional, unsigned area);
    void Remove(dtNavMesh& mesh, dtPolyRef reference);
    // Null unless the reference names a live dynamic connection.
    Connection* Get(const dtNavMesh& mesh, dtPolyRef reference);
    // Every dynamic connection leaves the mesh.
    void RemoveAll(dtNavMesh& mesh);
    // The mesh is freed or its tiles rebuilt: nothing of it is kept.
    void Forget();

    // The user identifier of a connection polygon, dynamic or baked; 0 for
    // other references.
    static uint32_t GetUserID(const dtNavMesh& mesh, dtPolyRef reference);
    // The index of a baked connection among its tile's, or -1.
    int GetBakedIndex(const dtNavMesh& mesh, dtPolyRef reference) const;
    // The reference of baked connection `index` of tile slot `slot`, or 0.
    dtPolyRef GetBakedReference(const dtNavMesh& mesh, int slot, int index) const;
    // The engine's cost of a baked connection (the library's tiles keep
    // none); -1 when none was set.
    void SetBakedCost(dtPolyRef reference, float cost);
    float GetBakedCost(dtPolyRef reference) const;
    // The cost set for a connection polygon, dynamic or baked, that takes the
    // place of its area's cost; -1 when none was set.
    float GetConnectionCost(const dtNavMesh& mesh, dtPolyRef reference) const;
    // The baked connections of a tile (its connections without the dynamic ones).
    int GetBakedConnectionCount(const dtNavMesh& mesh, int slot) const;

private:
    struct Slot
    {
        int slot;
        // The tile data this store wrote last; another pointer means the
        // tile was replaced since, without its dynamic connections.
        const unsigned char* data;
        int basePolygons, baseVertices, baseConnections, baseLinks;
        dynamic_array<Connection> connections;
    };

    Slot* FindSlot(const dtNavMesh& mesh, int slot);
    const Slot* FindSlot(const dtNavMesh& mesh, int slot) const;
    bool Rebuild(dtNavMesh& mesh, Slot& state);

    struct BakedCost
    {
        dtPolyRef reference;
        float cost;
    };

    dynamic_array<Slot*> m_Slots;
    dynamic_array<BakedCost> m_BakedCosts;
};
