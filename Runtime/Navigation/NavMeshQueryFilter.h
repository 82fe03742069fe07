#pragma once

// What an agent's searches may walk and what it costs: the walkable mask
// keeps one bit for each of the 32 area types and each area has its cost.
// The packaged navigation library keeps 16 bits of
// polygon flags and a filter that cannot be derived from, so the engine's
// own path and nearest-polygon searches run this filter; the library's
// local moves along a corridor get its folded 16-bit form (areas 15 to 31
// share a bit there).

#include <DetourNavMeshQuery.h>

#include <cstdint>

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

    // A polygon that is switched on (its library flags are not 0) on an
    // area of the walkable mask.
    bool PassFilter(dtPolyRef ref, const dtMeshTile* tile, const dtPoly* poly) const;
    // The cost of the segment pa-pb inside the polygon.
    float GetCost(const float* pa, const float* pb, dtPolyRef ref, const dtPoly* poly) const;

    const dtQueryFilter& GetLibraryFilter() const { return m_LibraryFilter; }

private:
    uint32_t m_WalkableMask;
    float m_AreaCosts[kAreaCount];
    dtQueryFilter m_LibraryFilter;
};
