#pragma once

// The walls near an agent, nearest first, which its obstacle avoidance
// steers clear of: gathered from the polygons about it with its own filter,
// so that a polygon of an area it may not walk is a wall to it.

#include <DetourNavMesh.h>

class NavMeshLocalQuery;
class NavMeshQueryFilter;

class NavMeshLocalBoundary
{
public:
    enum
    {
        kMaxSegments = 8,
        kMaxPolygons = 16
    };

    NavMeshLocalBoundary();

    void Reset();
    // Gathers the walls within range of pos around the polygon ref.
    void Update(dtPolyRef ref, const float* pos, float range, NavMeshLocalQuery& query,
                const NavMeshQueryFilter& filter);
    // False when a polygon the walls came from is gone or no longer passes
    // the filter.
    bool IsValid(const NavMeshLocalQuery& query, const NavMeshQueryFilter& filter) const;

    const float* GetCenter() const { return m_Center; }
    int GetSegmentCount() const { return m_SegmentCount; }
    const float* GetSegment(int i) const { return m_Segments[i].points; }

private:
    void AddSegment(float distanceSquared, const float* points);

    struct Segment
    {
        float points[6];
        float distanceSquared;
    };
    float m_Center[3];
    Segment m_Segments[kMaxSegments];
    int m_SegmentCount;
    dtPolyRef m_Polygons[kMaxPolygons];
    int m_PolygonCount;
};
