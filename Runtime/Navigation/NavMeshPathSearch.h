#pragma once

// The engine's path search over the navigation mesh: an A* over polygons,
// run in slices of a few expansions, with the agent's own filter for what
// may be walked and what it costs (NavMeshQueryFilter). It takes the place
// of the library's search, whose filter keeps only 16 bits of flags and
// knows no cost of a single connection. The nearest-polygon search beside
// it uses the same filter.

#include <DetourNavMesh.h>
#include <DetourStatus.h>

class dtNavMeshQuery;
class dtNodePool;
class dtNodeQueue;
struct dtNode;
class NavMeshQueryFilter;

class NavMeshPathSearch
{
public:
    NavMeshPathSearch();
    ~NavMeshPathSearch();
    NavMeshPathSearch(const NavMeshPathSearch&) = delete;
    NavMeshPathSearch& operator=(const NavMeshPathSearch&) = delete;

    // Searches on the mesh with at most maxNodes polygons open or closed.
    bool Init(const dtNavMesh* mesh, int maxNodes);

    // Starts a search from startPos on startRef to endPos on endRef; a
    // failure status when either polygon is not valid or the filter refuses
    // it. The filter must live until the search ends.
    dtStatus Begin(dtPolyRef startRef, dtPolyRef endRef, const float* startPos, const float* endPos,
                   const NavMeshQueryFilter& filter);
    // Expands up to maxIterations polygons: in progress, or success (with
    // DT_PARTIAL_RESULT when the end was not reached: the search ran out
    // of polygons or nodes).
    dtStatus Update(int maxIterations, int* doneIterations = nullptr);
    bool IsSearching() const { return dtStatusInProgress(m_Status); }
    dtStatus GetStatus() const { return m_Status; }

    // The polygons from the start to the end, or to the explored polygon
    // nearest the end; the count written.
    int GetPath(dtPolyRef* path, int maxPath) const;
    // The polygons from the start to the last polygon of `existing` that the
    // search reached (to the nearest explored one when it reached none).
    int GetPathToFurthestOf(const dtPolyRef* existing, int existingCount, dtPolyRef* path, int maxPath) const;

    // The polygon nearest center within the extents that the filter lets
    // through, and the nearest point on it; false when there is none.
    static bool FindNearestPolygon(const dtNavMeshQuery& query, const float* center, const float* extents,
                                   const NavMeshQueryFilter& filter, dtPolyRef* ref, float* nearest);

private:
    int PathTo(const dtNode* node, dtPolyRef* path, int maxPath) const;

    const dtNavMesh* m_Mesh;
    dtNodePool* m_NodePool;
    dtNodeQueue* m_OpenList;
    const NavMeshQueryFilter* m_Filter;
    dtPolyRef m_StartRef, m_EndRef;
    float m_StartPos[3], m_EndPos[3];
    dtNode* m_LastBest;
    float m_LastBestCost;
    dtStatus m_Status;
};
