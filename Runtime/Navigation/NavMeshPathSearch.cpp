/*
 * Runs an A* search over the polygons of a Detour mesh in slices, with the engine's own filter
 * deciding what may be entered and what it costs. Init sizes the node pool and open list, Begin
 * seeds them with the start polygon, and Update expands nodes until the search ends or its
 * iteration budget is spent. The path getters then follow the parent links back from a node, so
 * they must run before the next Begin or Init clears the pool. Begin keeps only a pointer to the
 * filter, which has to outlive the updates.
 */
#include "Runtime/Navigation/NavMeshPathSearch.h"

#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>
#include <DetourNode.h>

#include <cfloat>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Navigation/NavMeshQueryFilter.h"

namespace
{
// The heuristic is kept just below the straight distance, so that it never
// overestimates a path whose costs are all 1.
const float kHeuristicScale = 0.999f;

const dtLink* FindPathLink(const dtMeshTile* tile, const dtPoly* poly, dtPolyRef to)
{
    for (unsigned i = poly->firstLink; i != DT_NULL_LINK; i = tile->links[i].next)
    {
        if (tile->links[i].ref == to)
            return &tile->links[i];
    }
    return nullptr;
}

// The middle of the portal that link leads through from the polygon `from`
// to `to`: a connection's end vertex, or the shared edge (its part along a
// tile border).
bool PortalMidpoint(const dtMeshTile* fromTile, const dtPoly* fromPoly, const dtLink& link, dtPolyRef fromRef,
                    const dtMeshTile* toTile, const dtPoly* toPoly, float* mid)
{
    // On a connection, the link's edge number is the index of the end vertex it leaves from.
    if (fromPoly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION)
    {
        dtVcopy(mid, &fromTile->verts[fromPoly->verts[link.edge] * 3]);
        return true;
    }
    if (toPoly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION)
    {
        // The link back tells which end of the connection lies at `from`; without one the
        // neighbour cannot be placed and Update passes over it.
        const dtLink* back = FindPathLink(toTile, toPoly, fromRef);
        if (back == nullptr)
            return false;
        dtVcopy(mid, &toTile->verts[toPoly->verts[back->edge] * 3]);
        return true;
    }
    const float* v0 = &fromTile->verts[fromPoly->verts[link.edge] * 3];
    const float* v1 = &fromTile->verts[fromPoly->verts[(link.edge + 1) % fromPoly->vertCount] * 3];
    float left[3], right[3];
    dtVcopy(left, v0);
    dtVcopy(right, v1);
    // Side 0xFF marks a link inside the tile, where the whole edge is shared. Across a border bmin
    // and bmax are 255ths of the edge: 0 and 51 leave its first fifth, with the middle at one
    // tenth.
    if (link.side != 0xFF && (link.bmin != 0 || link.bmax != 255))
    {
        const float scale = 1.0f / 255.0f;
        dtVlerp(left, v0, v1, link.bmin * scale);
        dtVlerp(right, v0, v1, link.bmax * scale);
    }
    dtVlerp(mid, left, right, 0.5f);
    return true;
}

// Collects the nearest polygon the engine's filter lets through.
class NearestPolygonQuery : public dtPolyQuery
{
public:
    NearestPolygonQuery(const dtNavMeshQuery& query, const NavMeshQueryFilter& filter, const float* center)
        : m_Query(query), m_Filter(filter), m_Center(center), m_NearestDistanceSquared(FLT_MAX), m_NearestRef(0)
    {
        dtVcopy(m_NearestPoint, center);
    }

    void process(const dtMeshTile* tile, dtPoly** polys, dtPolyRef* refs, int count) override
    {
        for (int i = 0; i < count; ++i)
        {
            if (!m_Filter.PassFilter(refs[i], tile, polys[i]))
                continue;
            float closest[3];
            bool overPolygon = false;
            m_Query.closestPointOnPoly(refs[i], m_Center, closest, &overPolygon);
            // Standing over a polygon, a height difference within the climb
            // counts as on it.
            float diff[3];
            dtVsub(diff, m_Center, closest);
            float distanceSquared;
            if (overPolygon)
            {
                // With a climb of 0.4, a height difference of 0.3 counts as 0 and one of 1.0 as
                // 0.6 squared, 0.36.
                const float d = dtAbs(diff[1]) - tile->header->walkableClimb;
                distanceSquared = d > 0.0f ? d * d : 0.0f;
            }
            else
            {
                distanceSquared = dtVlenSqr(diff);
            }
            if (distanceSquared < m_NearestDistanceSquared)
            {
                dtVcopy(m_NearestPoint, closest);
                m_NearestDistanceSquared = distanceSquared;
                m_NearestRef = refs[i];
            }
        }
    }

    dtPolyRef NearestRef() const { return m_NearestRef; }
    const float* NearestPoint() const { return m_NearestPoint; }

private:
    const dtNavMeshQuery& m_Query;
    const NavMeshQueryFilter& m_Filter;
    const float* m_Center;
    float m_NearestDistanceSquared;
    dtPolyRef m_NearestRef;
    float m_NearestPoint[3];
};
} // namespace

NavMeshPathSearch::NavMeshPathSearch()
    : m_Mesh(nullptr), m_NodePool(nullptr), m_OpenList(nullptr), m_Filter(nullptr), m_StartRef(0), m_EndRef(0),
      m_LastBest(nullptr), m_LastBestCost(0.0f), m_Status(DT_FAILURE)
{
    dtVset(m_StartPos, 0, 0, 0);
    dtVset(m_EndPos, 0, 0, 0);
}

NavMeshPathSearch::~NavMeshPathSearch()
{
    if (m_NodePool != nullptr)
        ARDYN_DELETE(m_NodePool, kMemNavigation);
    if (m_OpenList != nullptr)
        ARDYN_DELETE(m_OpenList, kMemNavigation);
}

bool NavMeshPathSearch::Init(const dtNavMesh* mesh, int maxNodes)
{
    m_Mesh = mesh;
    m_Status = DT_FAILURE;
    // DT_NULL_IDX is the index that stands for no node, so the pool must not hold more than that.
    if (mesh == nullptr || maxNodes <= 0 || maxNodes > int(DT_NULL_IDX))
        return false;
    // The pool only grows: a later Init with fewer nodes keeps the larger one.
    if (m_NodePool == nullptr || m_NodePool->getMaxNodes() < maxNodes)
    {
        if (m_NodePool != nullptr)
            ARDYN_DELETE(m_NodePool, kMemNavigation);
        if (m_OpenList != nullptr)
            ARDYN_DELETE(m_OpenList, kMemNavigation);
        // dtNodePool needs a power of two for its hash size: 1000 nodes give 251, then 256. The +
        // 1 keeps it from being 0 for fewer than 4 nodes.
        m_NodePool = ARDYN_NEW(dtNodePool, kMemNavigation)(maxNodes, int(dtNextPow2(unsigned(maxNodes / 4) + 1)));
        m_OpenList = ARDYN_NEW(dtNodeQueue, kMemNavigation)(maxNodes);
    }
    m_NodePool->clear();
    m_OpenList->clear();
    return true;
}

dtStatus NavMeshPathSearch::Begin(dtPolyRef startRef, dtPolyRef endRef, const float* startPos, const float* endPos,
                                  const NavMeshQueryFilter& filter)
{
    // Failed until the checks are passed, and the old nodes are dropped before the references are
    // tested: a refused Begin leaves neither a running search nor an earlier path.
    m_Status = DT_FAILURE;
    m_LastBest = nullptr;
    if (m_Mesh == nullptr || m_NodePool == nullptr)
        return m_Status;
    m_NodePool->clear();
    m_OpenList->clear();
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (!m_Mesh->isValidPolyRef(startRef) || !m_Mesh->isValidPolyRef(endRef))
        return m_Status | DT_INVALID_PARAM;
    m_Mesh->getTileAndPolyByRefUnsafe(startRef, &tile, &poly);
    if (!filter.PassFilter(startRef, tile, poly))
        return m_Status | DT_INVALID_PARAM;
    m_Mesh->getTileAndPolyByRefUnsafe(endRef, &tile, &poly);
    if (!filter.PassFilter(endRef, tile, poly))
        return m_Status | DT_INVALID_PARAM;

    m_Filter = &filter;
    m_StartRef = startRef;
    m_EndRef = endRef;
    dtVcopy(m_StartPos, startPos);
    dtVcopy(m_EndPos, endPos);
    dtNode* start = m_NodePool->getNode(startRef);
    dtVcopy(start->pos, startPos);
    // Index 0 means no parent, as the pool counts its nodes from 1; the walks in PathTo end there.
    start->pidx = 0;
    start->cost = 0.0f;
    start->total = dtVdist(startPos, endPos) * kHeuristicScale;
    start->id = startRef;
    start->flags = DT_NODE_OPEN;
    m_OpenList->push(start);
    m_LastBest = start;
    m_LastBestCost = start->total;
    // For start equal to end no step is needed: GetPath then returns the single start polygon.
    m_Status = startRef == endRef ? DT_SUCCESS : DT_IN_PROGRESS;
    return m_Status;
}

dtStatus NavMeshPathSearch::Update(int maxIterations, int* doneIterations)
{
    int iterations = 0;
    bool outOfNodes = false;
    while (dtStatusInProgress(m_Status) && iterations < maxIterations)
    {
        if (m_OpenList->empty())
        {
            // The end was not reached: the path leads to the polygon whose heuristic was lowest.
            m_Status = DT_SUCCESS | (m_LastBest->id != m_EndRef ? DT_PARTIAL_RESULT : 0);
            break;
        }
        ++iterations;
        dtNode* best = m_OpenList->pop();
        best->flags &= ~DT_NODE_OPEN;
        best->flags |= DT_NODE_CLOSED;
        // Done only when the end is taken from the list, not when first reached, since a cheaper
        // way to it may still turn up.
        if (best->id == m_EndRef)
        {
            m_LastBest = best;
            m_Status = DT_SUCCESS;
            break;
        }
        const dtMeshTile* bestTile = nullptr;
        const dtPoly* bestPoly = nullptr;
        // A polygon removed since it was opened (a rebuilt tile) ends the
        // search with what it has.
        if (dtStatusFailed(m_Mesh->getTileAndPolyByRef(best->id, &bestTile, &bestPoly)))
        {
            // GetPath returns 0 for a failed search, so the nodes found so far yield no path.
            m_Status = DT_FAILURE;
            break;
        }
        const dtNode* parent = m_NodePool->getNodeAtIdx(best->pidx);
        const dtPolyRef parentRef = parent != nullptr ? parent->id : 0;
        for (unsigned i = bestPoly->firstLink; i != DT_NULL_LINK; i = bestTile->links[i].next)
        {
            const dtLink& link = bestTile->links[i];
            const dtPolyRef neighbourRef = link.ref;
            if (neighbourRef == 0 || neighbourRef == parentRef)
                continue;
            const dtMeshTile* neighbourTile = nullptr;
            const dtPoly* neighbourPoly = nullptr;
            m_Mesh->getTileAndPolyByRefUnsafe(neighbourRef, &neighbourTile, &neighbourPoly);
            if (!m_Filter->PassFilter(neighbourRef, neighbourTile, neighbourPoly))
                continue;
            dtNode* neighbour = m_NodePool->getNode(neighbourRef);
            if (neighbour == nullptr)
            {
                outOfNodes = true;
                continue;
            }
            // Flags of 0 mark a node never opened. Its position is set by the first edge it is
            // reached through and then kept, so later ways to it are compared at the same point.
            if (neighbour->flags == 0 &&
                !PortalMidpoint(bestTile, bestPoly, link, best->id, neighbourTile, neighbourPoly, neighbour->pos))
                continue;

            // The cost of a polygon is paid for the way across it.
            float cost, heuristic;
            if (neighbourRef == m_EndRef)
            {
                // Adds the last leg to the end position: 10 so far, 3 across the current polygon
                // and 2 within the end one make 15.
                cost = best->cost + m_Filter->GetCost(best->pos, neighbour->pos, best->id, bestPoly) +
                       m_Filter->GetCost(neighbour->pos, m_EndPos, neighbourRef, neighbourPoly);
                heuristic = 0.0f;
            }
            else
            {
                cost = best->cost + m_Filter->GetCost(best->pos, neighbour->pos, best->id, bestPoly);
                heuristic = dtVdist(neighbour->pos, m_EndPos) * kHeuristicScale;
            }
            const float total = cost + heuristic;
            // A node's heuristic does not change, so comparing totals compares costs; an equally
            // dear way is dropped too.
            if ((neighbour->flags & (DT_NODE_OPEN | DT_NODE_CLOSED)) != 0 && total >= neighbour->total)
                continue;
            neighbour->pidx = m_NodePool->getNodeIdx(best);
            neighbour->id = neighbourRef;
            neighbour->flags &= ~DT_NODE_CLOSED;
            neighbour->cost = cost;
            neighbour->total = total;
            if ((neighbour->flags & DT_NODE_OPEN) != 0)
            {
                // It is in the queue already: its cheaper total moves it to a new place, where a
                // second push would list it twice.
                m_OpenList->modify(neighbour);
            }
            else
            {
                neighbour->flags |= DT_NODE_OPEN;
                m_OpenList->push(neighbour);
            }
            // The heuristic alone decides, so a partial result points at the polygon nearest the
            // end in a straight line, however dear the way there.
            if (heuristic < m_LastBestCost)
            {
                m_LastBestCost = heuristic;
                m_LastBest = neighbour;
            }
        }
    }
    if (outOfNodes && dtStatusSucceed(m_Status))
        m_Status |= DT_OUT_OF_NODES;
    if (doneIterations != nullptr)
        *doneIterations = iterations;
    return m_Status;
}

// Parent links run from the end to the start, so the length is counted first and the array filled
// from the back. A chain of 5 with room for 3 drops its last 2 nodes and returns 3.
int NavMeshPathSearch::PathTo(const dtNode* node, dtPolyRef* path, int maxPath) const
{
    int length = 0;
    for (const dtNode* n = node; n != nullptr; n = m_NodePool->getNodeAtIdx(n->pidx))
        ++length;
    // A path longer than the buffer keeps its start.
    while (length > maxPath)
    {
        node = m_NodePool->getNodeAtIdx(node->pidx);
        --length;
    }
    for (int i = length - 1; i >= 0; --i)
    {
        path[i] = node->id;
        node = m_NodePool->getNodeAtIdx(node->pidx);
    }
    return length;
}

int NavMeshPathSearch::GetPath(dtPolyRef* path, int maxPath) const
{
    if (m_LastBest == nullptr || dtStatusFailed(m_Status) || maxPath <= 0)
        return 0;
    return PathTo(m_LastBest, path, maxPath);
}

int NavMeshPathSearch::GetPathToFurthestOf(const dtPolyRef* existing, int existingCount, dtPolyRef* path,
                                           int maxPath) const
{
    if (m_LastBest == nullptr || dtStatusFailed(m_Status) || maxPath <= 0)
        return 0;
    const dtNode* node = nullptr;
    // Walks the existing path back from its end to the first polygon the search knows: for A, B,
    // C, D with only A and B in the pool, the result leads to B. findNode looks up without adding
    // a node.
    for (int i = existingCount - 1; i >= 0 && node == nullptr; --i)
        node = m_NodePool->findNode(existing[i], 0);
    return PathTo(node != nullptr ? node : m_LastBest, path, maxPath);
}

// Uses none of the search's state. When nothing in the box passes, ref is 0 and nearest is not
// written.
bool NavMeshPathSearch::FindNearestPolygon(const dtNavMeshQuery& query, const float* center, const float* extents,
                                           const NavMeshQueryFilter& filter, dtPolyRef* ref, float* nearest)
{
    *ref = 0;
    NearestPolygonQuery collector(query, filter, center);
    // The library's own test folds areas 15 to 31 into one bit: it only
    // narrows the polygons the engine's filter looks at.
    if (dtStatusFailed(query.queryPolygons(center, extents, &filter.GetLibraryFilter(), &collector)) ||
        collector.NearestRef() == 0)
        return false;
    *ref = collector.NearestRef();
    if (nearest != nullptr)
        dtVcopy(nearest, collector.NearestPoint());
    return true;
}
