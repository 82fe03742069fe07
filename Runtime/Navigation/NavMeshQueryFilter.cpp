/*
 * Answers for a single polygon whether a search may enter it and what crossing it costs, using all
 * 32 area bits. The setters copy the mask and area costs into the library's filter too, so both
 * narrow the same way; the costs of single connections stay here.
 */
#include "Runtime/Navigation/NavMeshQueryFilter.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include "Runtime/Navigation/NavMeshDynamicConnections.h"
#include "Runtime/Navigation/NavMeshTileFormat.h"

NavMeshQueryFilter::NavMeshQueryFilter() : m_WalkableMask(0xFFFFFFFFu), m_Mesh(nullptr), m_Connections(nullptr)
{
    for (float& cost : m_AreaCosts)
        cost = 1.0f;
    // Going through the setter gives the library's filter its flags from the start; its area costs
    // already begin at 1.
    SetWalkableMask(m_WalkableMask);
}

void NavMeshQueryFilter::SetWalkableMask(uint32_t mask)
{
    m_WalkableMask = mask;
    m_LibraryFilter.setIncludeFlags(NavMeshTileFormat::ToLibraryFlags(mask));
    m_LibraryFilter.setExcludeFlags(0);
}

void NavMeshQueryFilter::SetAreaCost(int area, float cost)
{
    if (area < 0 || area >= kAreaCount)
        return;
    m_AreaCosts[area] = cost;
    m_LibraryFilter.setAreaCost(area, cost);
}

float NavMeshQueryFilter::GetAreaCost(int area) const
{
    return area >= 0 && area < kAreaCount ? m_AreaCosts[area] : 0.0f;
}

void NavMeshQueryFilter::SetConnectionCosts(const dtNavMesh* mesh, const NavMeshDynamicConnections* connections)
{
    m_Mesh = mesh;
    m_Connections = connections;
}

bool NavMeshQueryFilter::PassFilter(dtPolyRef, const dtMeshTile*, const dtPoly* poly) const
{
    // A stored polygon's flags are its area's bit, or 0 when switched off;
    // the library keeps only whether they are 0, the area keeps the bit.
    const unsigned area = poly->getArea();
    // The range test must come before the shift, since shifting by 32 or more is undefined. With
    // mask 0x5, area 2 passes and area 1 does not.
    return poly->flags != 0 && area < unsigned(kAreaCount) && (m_WalkableMask & (1u << area)) != 0;
}

float NavMeshQueryFilter::GetCost(const float* pa, const float* pb, dtPolyRef ref, const dtPoly* poly) const
{
    const unsigned area = poly->getArea();
    float cost = area < unsigned(kAreaCount) ? m_AreaCosts[area] : 1.0f;
    if (poly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION && m_Connections != nullptr && m_Mesh != nullptr)
    {
        const float own = m_Connections->GetConnectionCost(*m_Mesh, ref);
        // A negative answer means no cost of its own; 0 is a real price and makes the segment
        // free.
        if (own >= 0.0f)
            cost = own;
    }
    return dtVdist(pa, pb) * cost;
}
