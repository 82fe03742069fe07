/*
 * Answers local movement, ray and wall questions by walking from polygon to polygon over the links
 * of a Detour mesh. MoveAlongSurface and FindLocalNeighbourhood walk breadth first and mark
 * polygons as closed in the shared node pool, which each of them clears first, so their results
 * never depend on an earlier query. Raycast follows a single chain of polygons and GetWallSegments
 * looks at one polygon, so neither needs the pool. Init has to come before the queries, since it
 * sets the mesh and creates the pool.
 */
#include "Runtime/Navigation/NavMeshLocalQuery.h"

#include <DetourCommon.h>
#include <DetourNode.h>

#include <cfloat>
#include <cstring>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Navigation/NavMeshQueryFilter.h"

namespace
{
// Polygons waiting in a breadth-first walk; the walks are local, a few
// polygons about an agent.
const int kMaxStack = 48;
// Ground polygons an edge of a polygon may lead to (several along a tile
// border).
const int kMaxEdgeNeighbours = 8;
// Detour stores the open part of a border edge as two bytes, bmin and bmax; this turns them into
// fractions of the edge, so 51 becomes 0.2 and 255 becomes 1.
const float kPortalScale = 1.0f / 255.0f;

// The lookup does not validate the reference, so it must come from the mesh itself, as the links
// and neighbour indices used here do. Off-mesh connections are refused whatever the filter says,
// which keeps the walks on the ground.
bool Passes(const dtNavMesh& mesh, dtPolyRef ref, const NavMeshQueryFilter& filter)
{
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    mesh.getTileAndPolyByRefUnsafe(ref, &tile, &poly);
    return poly->getType() != DT_POLYTYPE_OFFMESH_CONNECTION && filter.PassFilter(ref, tile, poly);
}

// The ground polygons the filter lets through behind edge `edge` of the
// polygon: its neighbour inside the tile, or the polygons linked to it
// across the tile's border.
int PassableNeighbours(const dtNavMesh& mesh, const dtMeshTile* tile, const dtPoly* poly, int edge,
                       const NavMeshQueryFilter& filter, dtPolyRef* refs)
{
    int count = 0;
    // The flag marks an edge on the tile's border, whose neighbours are found only through links.
    // The caller's array must hold kMaxEdgeNeighbours references; further neighbours are left out.
    if ((poly->neis[edge] & DT_EXT_LINK) != 0)
    {
        for (unsigned k = poly->firstLink; k != DT_NULL_LINK; k = tile->links[k].next)
        {
            const dtLink& link = tile->links[k];
            if (link.edge == edge && link.ref != 0 && count < kMaxEdgeNeighbours &&
                Passes(mesh, link.ref, filter))
                refs[count++] = link.ref;
        }
    }
    else if (poly->neis[edge] != 0)
    {
        // Inside a tile the neighbour is stored as its index plus one, with 0 for none: a value of
        // 5 means polygon 4, whose index is combined with the tile's base reference.
        const dtPolyRef ref = mesh.getPolyRefBase(tile) | dtPolyRef(poly->neis[edge] - 1);
        if (Passes(mesh, ref, filter))
            refs[count++] = ref;
    }
    return count;
}

// Copies the corners into one packed array, as Detour's 2D polygon tests expect, and returns their
// number. The array needs room for DT_VERTS_PER_POLYGON points.
int CopyVertices(const dtMeshTile* tile, const dtPoly* poly, float* verts)
{
    for (int i = 0; i < poly->vertCount; ++i)
        dtVcopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
    return poly->vertCount;
}

// Null means that the two polygons are not directly connected; FindLocalNeighbourhood relies on
// that answer as well as on the link itself.
const dtLink* FindLink(const dtMeshTile* tile, const dtPoly* poly, dtPolyRef to)
{
    for (unsigned k = poly->firstLink; k != DT_NULL_LINK; k = tile->links[k].next)
    {
        if (tile->links[k].ref == to)
            return &tile->links[k];
    }
    return nullptr;
}

// The ends of the portal from one ground polygon into a neighbour it links
// to: the shared edge, or its part along a tile border.
bool PortalPoints(const dtMeshTile* tile, const dtPoly* poly, dtPolyRef to, float* left, float* right)
{
    const dtLink* link = FindLink(tile, poly, to);
    // A link to an off-mesh connection carries no real edge number, so it fails the range test and
    // has no portal.
    if (link == nullptr || link->edge >= poly->vertCount)
        return false;
    const float* v0 = &tile->verts[poly->verts[link->edge] * 3];
    const float* v1 = &tile->verts[poly->verts[(link->edge + 1) % poly->vertCount] * 3];
    dtVcopy(left, v0);
    dtVcopy(right, v1);
    // Side 0xFF marks a link inside the tile, where the whole edge is shared. A border link with
    // bmin 51 and bmax 204 keeps only the stretch from 0.2 to 0.8 of the edge.
    if (link->side != 0xFF && (link->bmin != 0 || link->bmax != 255))
    {
        dtVlerp(left, v0, v1, link->bmin * kPortalScale);
        dtVlerp(right, v0, v1, link->bmax * kPortalScale);
    }
    return true;
}

// A part of an edge (0..255 along it) that leads into a neighbour.
struct EdgeInterval
{
    short tmin, tmax;
};

// Inserts by position so that the intervals stay in order along the edge, which the gap search in
// GetWallSegments needs. With 0..100 and 200..255 stored, 100..200 stops at the second entry,
// because 200 is not greater than its start, and goes between the two.
void InsertInterval(EdgeInterval* intervals, int& count, int maxCount, short tmin, short tmax)
{
    if (count + 1 > maxCount)
        return;
    int index = 0;
    while (index < count && tmax > intervals[index].tmin)
        ++index;
    std::memmove(intervals + index + 1, intervals + index, sizeof(EdgeInterval) * size_t(count - index));
    intervals[index].tmin = tmin;
    intervals[index].tmax = tmax;
    ++count;
}
} // namespace

NavMeshLocalQuery::NavMeshLocalQuery() : m_Mesh(nullptr), m_NodePool(nullptr) {}

NavMeshLocalQuery::~NavMeshLocalQuery()
{
    if (m_NodePool != nullptr)
        ARDYN_DELETE(m_NodePool, kMemNavigation);
}

bool NavMeshLocalQuery::Init(const dtNavMesh* mesh)
{
    m_Mesh = mesh;
    // The pool is created on the first call and kept when Init is called again for another mesh.
    // The second argument is the number of hash buckets, which Detour requires to be a power of
    // two.
    if (m_NodePool == nullptr)
        m_NodePool = ARDYN_NEW(dtNodePool, kMemNavigation)(kMaxNodes, kMaxNodes / 2);
    m_NodePool->clear();
    // A null mesh is stored too; IsUsable then refuses every reference, and the queries fail
    // before they touch the mesh.
    return mesh != nullptr;
}

bool NavMeshLocalQuery::IsUsable(dtPolyRef ref, const NavMeshQueryFilter& filter) const
{
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    // This lookup checks the reference, unlike the one in Passes, so a polygon whose tile was
    // removed or replaced is reported as unusable. The queries test their start here and can then
    // use the unchecked lookup for what they reach through links.
    return m_Mesh != nullptr && ref != 0 && dtStatusSucceed(m_Mesh->getTileAndPolyByRef(ref, &tile, &poly)) &&
           filter.PassFilter(ref, tile, poly);
}

dtStatus NavMeshLocalQuery::MoveAlongSurface(dtPolyRef startRef, const float* startPos, const float* endPos,
                                             const NavMeshQueryFilter& filter, float* resultPos,
                                             dtPolyRef* visited, int* visitedCount, int maxVisited)
{
    *visitedCount = 0;
    if (!IsUsable(startRef, filter) || visited == nullptr || maxVisited <= 0)
        return DT_FAILURE | DT_INVALID_PARAM;
    dtStatus status = DT_SUCCESS;
    m_NodePool->clear();
    dtNode* start = m_NodePool->getNode(startRef);
    // Node indices start at 1 in Detour's pool, so parent 0 means no parent and ends the walk back
    // from the best polygon.
    start->pidx = 0;
    start->cost = 0.0f;
    start->total = 0.0f;
    start->id = startRef;
    // Closed from the outset, so that no neighbour can put the start into the queue again.
    start->flags = DT_NODE_CLOSED;
    dtNode* stack[kMaxStack];
    int stackCount = 0;
    stack[stackCount++] = start;

    float bestPos[3];
    dtVcopy(bestPos, startPos);
    float bestDistance = FLT_MAX;
    dtNode* bestNode = nullptr;
    // Only polygons that touch the circle around the move are walked.
    float searchPos[3];
    dtVlerp(searchPos, startPos, endPos, 0.5f);
    // The circle has the move as its diameter, plus a small margin. For a move of length 4 the
    // radius is 2.001, so an edge that passes exactly through either end is still accepted in
    // spite of rounding.
    const float searchRadiusSquared = dtSqr(dtVdist(startPos, endPos) / 2.0f + 0.001f);

    float verts[DT_VERTS_PER_POLYGON * 3];
    while (stackCount > 0)
    {
        dtNode* current = stack[0];
        // Taking the first entry and closing the gap makes the array a queue, so polygons fewer
        // steps from the start are handled first.
        std::memmove(stack, stack + 1, sizeof(dtNode*) * size_t(--stackCount));
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        m_Mesh->getTileAndPolyByRefUnsafe(current->id, &tile, &poly);
        const int vertCount = CopyVertices(tile, poly, verts);
        // The goal lies over this polygon in the xz plane, so nothing can be nearer and the search
        // ends. The height of endPos is taken over as it is.
        if (dtPointInPolygon(endPos, verts, vertCount))
        {
            bestNode = current;
            dtVcopy(bestPos, endPos);
            break;
        }
        // Edge j runs from vertex j to vertex i.
        for (int i = 0, j = vertCount - 1; i < vertCount; j = i++)
        {
            dtPolyRef neighbours[kMaxEdgeNeighbours];
            const int neighbourCount = PassableNeighbours(*m_Mesh, tile, poly, j, filter, neighbours);
            const float* vj = &verts[j * 3];
            const float* vi = &verts[i * 3];
            float t;
            // No passable neighbour means a wall, whether the edge has nothing behind it or the
            // filter refuses what is there. Walls are measured without the circle test below,
            // which limits only the polygons to be entered.
            if (neighbourCount == 0)
            {
                // A wall: the move may end at its point nearest the goal.
                const float distance = dtDistancePtSegSqr2D(endPos, vj, vi, t);
                if (distance < bestDistance)
                {
                    // The distance call has set t to the nearest point's place on the edge,
                    // limited to 0..1, so the result stays between the two corners. The height is
                    // interpolated along with it.
                    dtVlerp(bestPos, vj, vi, t);
                    bestDistance = distance;
                    bestNode = current;
                }
                continue;
            }
            if (dtDistancePtSegSqr2D(searchPos, vj, vi, t) > searchRadiusSquared)
                continue;
            for (int k = 0; k < neighbourCount; ++k)
            {
                dtNode* neighbour = m_NodePool->getNode(neighbours[k]);
                // The pool returns null once its 64 nodes are used up. That, a polygon already
                // reached or a full queue just leaves this neighbour out, and the walk goes on
                // with the rest.
                if (neighbour == nullptr || (neighbour->flags & DT_NODE_CLOSED) != 0 ||
                    stackCount >= kMaxStack)
                    continue;
                // The parent is the polygon it was first reached from; the list of visited
                // polygons is rebuilt from these indices.
                neighbour->pidx = m_NodePool->getNodeIdx(current);
                neighbour->flags |= DT_NODE_CLOSED;
                stack[stackCount++] = neighbour;
            }
        }
    }

    int count = 0;
    // When neither the goal nor a wall was found there is no best polygon: visited stays empty and
    // the result is startPos.
    if (bestNode != nullptr)
    {
        // The walk back from the best polygon, written start first.
        int length = 0;
        for (const dtNode* n = bestNode; n != nullptr; n = m_NodePool->getNodeAtIdx(n->pidx))
            ++length;
        const dtNode* node = bestNode;
        // Nodes are dropped from the far end: with 20 polygons and room for 16, the last 4 are
        // skipped and visited begins with the start polygon.
        while (length > maxVisited)
        {
            // A walk longer than the buffer keeps its start.
            node = m_NodePool->getNodeAtIdx(node->pidx);
            --length;
            status |= DT_BUFFER_TOO_SMALL;
        }
        count = length;
        // The parents lead from the end to the start, so the array is filled from its last place
        // backwards.
        for (int k = length - 1; k >= 0; --k)
        {
            visited[k] = node->id;
            node = m_NodePool->getNodeAtIdx(node->pidx);
        }
    }
    dtVcopy(resultPos, bestPos);
    *visitedCount = count;
    return status;
}

dtStatus NavMeshLocalQuery::Raycast(dtPolyRef startRef, const float* startPos, const float* endPos,
                                    const NavMeshQueryFilter& filter, float* t, dtPolyRef* path,
                                    int* pathCount, int maxPath) const
{
    *t = 0.0f;
    *pathCount = 0;
    if (!IsUsable(startRef, filter))
        return DT_FAILURE | DT_INVALID_PARAM;
    dtStatus status = DT_SUCCESS;
    float verts[DT_VERTS_PER_POLYGON * 3];
    int count = 0;
    dtPolyRef currentRef = startRef;
    while (currentRef != 0)
    {
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        m_Mesh->getTileAndPolyByRefUnsafe(currentRef, &tile, &poly);
        const int vertCount = CopyVertices(tile, poly, verts);
        float tmin, tmax;
        int segmentMin, segmentMax;
        // tmax is the fraction of the whole segment at which it leaves this polygon, and
        // segmentMax the edge it leaves by, or -1 when it ends inside. If the segment misses the
        // polygon, the ray stops with the fraction reached so far.
        if (!dtIntersectSegmentPoly2D(startPos, endPos, verts, vertCount, tmin, tmax, segmentMin, segmentMax))
            break;
        // The fraction only grows. A segment of length 10 that meets a wall after 4 units ends
        // with t at 0.4.
        if (tmax > *t)
            *t = tmax;
        // A full path does not stop the ray: t is still followed to the end, and the status tells
        // that the list is cut short.
        if (count < maxPath)
            path[count++] = currentRef;
        else
            status |= DT_BUFFER_TOO_SMALL;
        if (segmentMax == -1)
        {
            // The segment ends inside this polygon.
            *t = FLT_MAX;
            break;
        }
        // Leave through the edge the segment exits by, where that edge (or
        // the part of a tile border the segment crosses) leads on.
        dtPolyRef nextRef = 0;
        for (unsigned k = poly->firstLink; k != DT_NULL_LINK && nextRef == 0; k = tile->links[k].next)
        {
            const dtLink& link = tile->links[k];
            if (int(link.edge) != segmentMax || link.ref == 0 || !Passes(*m_Mesh, link.ref, filter))
                continue;
            // The whole edge is shared with this neighbour, so the crossing point need not be
            // checked.
            if (link.side == 0xFF || (link.bmin == 0 && link.bmax == 255))
            {
                nextRef = link.ref;
                break;
            }
            const float* left = &tile->verts[poly->verts[link.edge] * 3];
            const float* right = &tile->verts[poly->verts[(link.edge + 1) % poly->vertCount] * 3];
            // Tile borders run along x (sides 0 and 4) or z (sides 2 and 6).
            const int axis = (link.side == 0 || link.side == 4) ? 2 : 0;
            // The open part is compared along z for sides 0 and 4 and along x for the others. On
            // an edge from 0 to 10 with bmin 51 and bmax 204, it reaches from 2 to 8: a ray
            // leaving at 5 goes on through this link, one leaving at 9 does not.
            float lmin = left[axis] + (right[axis] - left[axis]) * (link.bmin * kPortalScale);
            float lmax = left[axis] + (right[axis] - left[axis]) * (link.bmax * kPortalScale);
            // The edge may run toward smaller coordinates, which would turn the range around.
            if (lmin > lmax)
                dtSwap(lmin, lmax);
            const float at = startPos[axis] + (endPos[axis] - startPos[axis]) * tmax;
            if (at >= lmin && at <= lmax)
                nextRef = link.ref;
        }
        // Without a passable link this is 0, which ends the loop at the wall and leaves t at the
        // exit point.
        currentRef = nextRef;
    }
    *pathCount = count;
    return status;
}

dtStatus NavMeshLocalQuery::FindLocalNeighbourhood(dtPolyRef startRef, const float* center, float radius,
                                                   const NavMeshQueryFilter& filter, dtPolyRef* result,
                                                   int* resultCount, int maxResult)
{
    *resultCount = 0;
    if (!IsUsable(startRef, filter) || maxResult <= 0)
        return DT_FAILURE | DT_INVALID_PARAM;
    dtStatus status = DT_SUCCESS;
    m_NodePool->clear();
    dtNode* start = m_NodePool->getNode(startRef);
    start->pidx = 0;
    start->id = startRef;
    start->flags = DT_NODE_CLOSED;
    dtNode* stack[kMaxStack];
    int stackCount = 0;
    stack[stackCount++] = start;
    int count = 0;
    // The start polygon is in the result whatever its distance, so a successful call returns at
    // least one polygon.
    result[count++] = startRef;
    const float radiusSquared = dtSqr(radius);
    float neighbourVerts[DT_VERTS_PER_POLYGON * 3];
    float pastVerts[DT_VERTS_PER_POLYGON * 3];

    while (stackCount > 0)
    {
        dtNode* current = stack[0];
        std::memmove(stack, stack + 1, sizeof(dtNode*) * size_t(--stackCount));
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        m_Mesh->getTileAndPolyByRefUnsafe(current->id, &tile, &poly);
        for (unsigned k = poly->firstLink; k != DT_NULL_LINK; k = tile->links[k].next)
        {
            const dtPolyRef neighbourRef = tile->links[k].ref;
            if (neighbourRef == 0)
                continue;
            // Looking up a node also claims one from the pool, even if the neighbour is refused
            // below. Once the pool is full, polygons not met before are skipped.
            dtNode* neighbour = m_NodePool->getNode(neighbourRef);
            if (neighbour == nullptr || (neighbour->flags & DT_NODE_CLOSED) != 0)
                continue;
            const dtMeshTile* neighbourTile = nullptr;
            const dtPoly* neighbourPoly = nullptr;
            m_Mesh->getTileAndPolyByRefUnsafe(neighbourRef, &neighbourTile, &neighbourPoly);
            if (neighbourPoly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION ||
                !filter.PassFilter(neighbourRef, neighbourTile, neighbourPoly))
                continue;
            float left[3], right[3], t;
            // The distance is taken to the portal and not to the polygon. A neighbour refused here
            // is not closed, so another polygon with a nearer portal to it can still bring it in.
            if (!PortalPoints(tile, poly, neighbourRef, left, right) ||
                dtDistancePtSegSqr2D(center, left, right, t) > radiusSquared)
                continue;
            // Marked before the overlap test, so that a refused polygon is
            // not tried again from another side.
            neighbour->flags |= DT_NODE_CLOSED;
            neighbour->pidx = m_NodePool->getNodeIdx(current);

            // Polygons of another level above or below (overlapping in the
            // plan) are left out; polygons linked to this one never overlap.
            const int neighbourVertCount = CopyVertices(neighbourTile, neighbourPoly, neighbourVerts);
            bool overlap = false;
            for (int j = 0; j < count && !overlap; ++j)
            {
                // Polygons linked to the current one, through which the neighbour was reached, are
                // left out of the overlap test.
                if (FindLink(tile, poly, result[j]) != nullptr)
                    continue;
                const dtMeshTile* pastTile = nullptr;
                const dtPoly* pastPoly = nullptr;
                m_Mesh->getTileAndPolyByRefUnsafe(result[j], &pastTile, &pastPoly);
                const int pastVertCount = CopyVertices(pastTile, pastPoly, pastVerts);
                overlap = dtOverlapPolyPoly2D(neighbourVerts, neighbourVertCount, pastVerts, pastVertCount);
            }
            // An overlapping polygon is neither listed nor queued, so the walk does not continue
            // through it onto the other level.
            if (overlap)
                continue;
            if (count < maxResult)
                result[count++] = neighbourRef;
            else
                status |= DT_BUFFER_TOO_SMALL;
            // With the queue full the polygon stays in the result, but its own neighbours are not
            // explored.
            if (stackCount < kMaxStack)
                stack[stackCount++] = neighbour;
        }
    }
    *resultCount = count;
    return status;
}

dtStatus NavMeshLocalQuery::GetWallSegments(dtPolyRef ref, const NavMeshQueryFilter& filter, float* segments,
                                            int* segmentCount, int maxSegments) const
{
    *segmentCount = 0;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    // The reference is checked but not passed to the filter; the filter decides only about the
    // neighbours.
    if (m_Mesh == nullptr || dtStatusFailed(m_Mesh->getTileAndPolyByRef(ref, &tile, &poly)))
        return DT_FAILURE | DT_INVALID_PARAM;
    dtStatus status = DT_SUCCESS;
    int count = 0;
    const int kMaxIntervals = 16;
    EdgeInterval intervals[kMaxIntervals];
    for (int i = 0, j = int(poly->vertCount) - 1; i < int(poly->vertCount); j = i++)
    {
        const float* vj = &tile->verts[poly->verts[j] * 3];
        const float* vi = &tile->verts[poly->verts[i] * 3];
        int intervalCount = 0;
        if ((poly->neis[j] & DT_EXT_LINK) != 0)
        {
            // Along a tile border only the parts linked to a polygon the
            // filter lets through are open.
            for (unsigned k = poly->firstLink; k != DT_NULL_LINK; k = tile->links[k].next)
            {
                const dtLink& link = tile->links[k];
                if (link.edge == j && link.ref != 0 && Passes(*m_Mesh, link.ref, filter))
                    InsertInterval(intervals, intervalCount, kMaxIntervals, link.bmin, link.bmax);
            }
        }
        else
        {
            dtPolyRef neighbours[kMaxEdgeNeighbours];
            // Inside a tile an edge is either open or closed over its full length, so only the
            // number of neighbours matters, and a closed edge becomes one segment.
            if (PassableNeighbours(*m_Mesh, tile, poly, j, filter, neighbours) != 0)
                continue;
            if (count < maxSegments)
            {
                dtVcopy(&segments[count * 6], vj);
                dtVcopy(&segments[count * 6 + 3], vi);
                ++count;
            }
            else
            {
                status |= DT_BUFFER_TOO_SMALL;
            }
            continue;
        }
        // Sentinels before and after the edge; the gaps between the open
        // parts are walls.
        InsertInterval(intervals, intervalCount, kMaxIntervals, -1, 0);
        InsertInterval(intervals, intervalCount, kMaxIntervals, 255, 256);
        for (int k = 1; k < intervalCount; ++k)
        {
            const int from = intervals[k - 1].tmax;
            const int to = intervals[k].tmin;
            // Parts that meet leave no gap, and neither does one that starts at 0 or ends at 255,
            // so no segment of zero length is written.
            if (from == to)
                continue;
            if (count < maxSegments)
            {
                dtVlerp(&segments[count * 6], vj, vi, from * kPortalScale);
                dtVlerp(&segments[count * 6 + 3], vj, vi, to * kPortalScale);
                ++count;
            }
            else
            {
                status |= DT_BUFFER_TOO_SMALL;
            }
        }
    }
    *segmentCount = count;
    return status;
}
