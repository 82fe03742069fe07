/*
 * Collects the walls around a position into a short sorted list and can tell later whether that
 * list still holds. Update gathers the nearby polygons, asks for the walls of each and passes
 * those in range to AddSegment; IsValid then tests the same stored polygons again.
 */
#include "Runtime/Navigation/NavMeshLocalBoundary.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cfloat>
#include <cstring>

#include "Runtime/Navigation/NavMeshLocalQuery.h"

NavMeshLocalBoundary::NavMeshLocalBoundary()
{
    Reset();
}

void NavMeshLocalBoundary::Reset()
{
    // No real position lies near this centre, which marks the boundary as empty.
    dtVset(m_Center, FLT_MAX, FLT_MAX, FLT_MAX);
    m_SegmentCount = 0;
    m_PolygonCount = 0;
}

void NavMeshLocalBoundary::Update(dtPolyRef ref, const float* pos, float range, NavMeshLocalQuery& query,
                                  const NavMeshQueryFilter& filter)
{
    Reset();
    if (ref == 0)
        return;
    dtVcopy(m_Center, pos);
    query.FindLocalNeighbourhood(ref, pos, range, filter, m_Polygons, &m_PolygonCount, kMaxPolygons);
    const int kMaxSegmentsPerPolygon = DT_VERTS_PER_POLYGON * 3;
    float segments[kMaxSegmentsPerPolygon * 6];
    for (int p = 0; p < m_PolygonCount; ++p)
    {
        int count = 0;
        query.GetWallSegments(m_Polygons[p], filter, segments, &count, kMaxSegmentsPerPolygon);
        for (int s = 0; s < count; ++s)
        {
            const float* segment = &segments[s * 6];
            float t;
            // A polygon can be near while some of its edges are not, so each wall is measured by
            // itself, in the xz plane.
            const float distanceSquared = dtDistancePtSegSqr2D(pos, segment, segment + 3, t);
            if (distanceSquared <= dtSqr(range))
                AddSegment(distanceSquared, segment);
        }
    }
}

void NavMeshLocalBoundary::AddSegment(float distanceSquared, const float* points)
{
    // Kept sorted by distance; the furthest falls off a full list.
    int index = 0;
    while (index < m_SegmentCount && distanceSquared > m_Segments[index].distanceSquared)
        ++index;
    if (index >= kMaxSegments)
        return;
    // In a full list of 8 with index 3, min(5, 4) moves entries 3 to 6 up by one, and the old
    // entry 7 is overwritten.
    const int moved = std::min(m_SegmentCount - index, kMaxSegments - index - 1);
    if (moved > 0)
        std::memmove(&m_Segments[index + 1], &m_Segments[index], sizeof(Segment) * size_t(moved));
    std::memcpy(m_Segments[index].points, points, sizeof(float) * 6);
    m_Segments[index].distanceSquared = distanceSquared;
    if (m_SegmentCount < kMaxSegments)
        ++m_SegmentCount;
}

bool NavMeshLocalBoundary::IsValid(const NavMeshLocalQuery& query, const NavMeshQueryFilter& filter) const
{
    if (m_PolygonCount == 0)
        return false;
    for (int p = 0; p < m_PolygonCount; ++p)
    {
        if (!query.IsUsable(m_Polygons[p], filter))
            return false;
    }
    return true;
}
