#pragma once

// What an agent's searches may walk and what it costs: the walkable mask
// keeps one bit for each of the 32 area types, each area has its cost, and
// an off-mesh connection with a cost of its own is priced by that cost in
// place of its area's. The packaged navigation library keeps 16 bits of
// polygon flags and a filter that cannot be derived from, so the engine's
// own searches and local queries run this filter. Its folded 16-bit form
// (areas 15 to 31 share a bit there) only narrows the library's polygon
// queries before this filter decides.

#include <DetourNavMeshQuery.h>

#include <cstdint>

class NavMeshDynamicConnections;

class NavMeshQueryFilter
{
public:
    enum
    {
        kAreaCount = 32
    };

    NavMeshQueryFilter();

    void SetWalkableMask(uint32_t mask);
    uint32_t GetWalkableMask() const { return m_WalkableMask; }
    void SetAreaCost(int area, float cost);
    float GetAreaCost(int area) const;
    // Where the costs of off-mesh connections are kept; without it every
    // connection costs as its area.
    void SetConnectionCosts(const dtNavMesh* mesh, const NavMeshDynamicConnections* connections);

    // A polygon that is switched on (its library flags are not 0) on an
    // area of the walkable mask.
    bool PassFilter(dtPolyRef ref, const dtMeshTile* tile, const dtPoly* poly) const;
    // The cost of the segment pa-pb inside the polygon.
    float GetCost(const float* pa, const float* pb, dtPolyRef ref, const dtPoly* poly) const;

    const dtQueryFilter& GetLibraryFilter() const { return m_LibraryFilter; }

private:
    uint32_t m_WalkableMask;
    float m_AreaCosts[kAreaCount];
    const dtNavMesh* m_Mesh;
    const NavMeshDynamicConnections* m_Connections;
    dtQueryFilter m_LibraryFilter;
};
