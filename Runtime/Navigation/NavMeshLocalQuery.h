#pragma once

// The small queries an agent makes around where it stands: sliding a move
// along the surface, casting a ray across it, and gathering the polygons
// and walls about it. They walk the mesh's polygons and links with the
// agent's own filter (NavMeshQueryFilter), so that each of the 32 areas is
// walkable or not on its own, where the library's queries fold the areas
// above 15 into one flag. One object per thread: it keeps the node pool
// its walks mark polygons in.

#include <DetourNavMesh.h>
#include <DetourStatus.h>

class dtNodePool;
class NavMeshQueryFilter;

class NavMeshLocalQuery
{
public:
    enum
    {
        kMaxNodes = 64
    };

    NavMeshLocalQuery();
    ~NavMeshLocalQuery();
    NavMeshLocalQuery(const NavMeshLocalQuery&) = delete;
    NavMeshLocalQuery& operator=(const NavMeshLocalQuery&) = delete;

    bool Init(const dtNavMesh* mesh);
    const dtNavMesh* GetNavMesh() const { return m_Mesh; }

    // Moves from startPos on startRef toward endPos over polygons the filter
    // lets through: resultPos is endPos when it is reached, else the point
    // nearest it on the walls met; visited lists the polygons from the start
    // to the one resultPos lies on.
    dtStatus MoveAlongSurface(dtPolyRef startRef, const float* startPos, const float* endPos,
                              const NavMeshQueryFilter& filter, float* resultPos, dtPolyRef* visited,
                              int* visitedCount, int maxVisited);

    // Follows the segment startPos-endPos over the surface from startRef: t
    // is the fraction of the segment reached before a wall (FLT_MAX when
    // endPos is reached); path lists the polygons crossed.
    dtStatus Raycast(dtPolyRef startRef, const float* startPos, const float* endPos,
                     const NavMeshQueryFilter& filter, float* t, dtPolyRef* path, int* pathCount,
                     int maxPath) const;

    // The polygons connected to startRef whose portals lie within radius of
    // center, without two that overlap (the local surface an agent's walls
    // come from).
    dtStatus FindLocalNeighbourhood(dtPolyRef startRef, const float* center, float radius,
                                    const NavMeshQueryFilter& filter, dtPolyRef* result, int* resultCount,
                                    int maxResult);

    // The edges of the polygon, or the parts of them, that lead nowhere the
    // filter lets through; six floats per segment.
    dtStatus GetWallSegments(dtPolyRef ref, const NavMeshQueryFilter& filter, float* segments,
                             int* segmentCount, int maxSegments) const;

    // A polygon of the mesh that the filter lets through.
    bool IsUsable(dtPolyRef ref, const NavMeshQueryFilter& filter) const;

private:
    const dtNavMesh* m_Mesh;
    dtNodePool* m_NodePool;
};
