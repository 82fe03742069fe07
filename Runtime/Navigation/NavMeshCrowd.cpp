/*
 * Simulates a crowd of agents walking over a Detour navigation mesh. Update gathers the active
 * agents, repairs broken corridors, feeds queued path searches from a fixed budget, and then runs
 * phases that find neighbours and corners, choose a wanted velocity, avoid and integrate, and
 * slide the result back onto the mesh. The phases can run in slices on worker threads, each slice
 * with its own queries, while link traversal, collisions and path requests run serially because
 * they touch state the agents share. Agents and obstacles are addressed by handles from free
 * lists. AttachToMesh has to come before agents are added or updated.
 */
#include "Runtime/Navigation/NavMeshCrowd.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourProximityGrid.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/JobScheduler.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Navigation/CrowdProfiler.h"
#include "Runtime/Navigation/HeightQuery.h"
#include "Runtime/Navigation/NavMeshPathSearch.h"
#include "Runtime/Navigation/NavMeshSet.h"
#include "Runtime/Navigation/NavMeshTileFormat.h"

namespace
{
// The queued path searches get the large node pool, since a route may span the whole mesh. The
// small one serves the topology search and the crowd's own nearest-polygon query.
const int kPathQueueNodes = 4096;
const int kCrowdQueryNodes = 512;
// The per-slice queries only straighten paths and read heights, which take
// no search nodes; the local queries beside them walk the mesh.
const int kSliceQueryNodes = 1;
const float kTopologyOptimizationInterval = 0.5f;
const int kTopologySearchIterations = 32;
const int kTopologySearchPath = 32;
const int kCollisionIterations = 4;
const float kCollisionResolveFactor = 0.7f;
const int kProfilerPathRequests = 6;
const int kProfilerProximityGrid = 4;
// The proximity grid takes its item ids as unsigned short, which cannot go beyond this.
const int kMaxGridItems = 65535;

// Polygons one move of the corridor's ends may cross, and that a ray of
// the visibility shortcut may gather.
const int kMaxMoveVisited = 16;
const int kMaxVisibilityPath = 32;
// Corners nearer than this to the agent are passed.
const float kMinCornerDistance = 0.01f;

// One table for the whole process, not one per crowd: AttachToMesh binds the entries to its mesh
// and Clear frees them, so they serve the mesh attached last.
dtNavMeshQuery* gSliceQueries[kCrowdMaxSlices];

// The corridor is the library's store of the path; its moves go through the
// engine's local query so that the agent's own filter decides where they
// may go. The library's corridor keeps its path to itself, so a move copies
// it out, changes it and stores it back.
int CopyPath(const dtPathCorridor& corridor, dtPolyRef* path)
{
    const int count = corridor.getPathCount();
    std::memcpy(path, corridor.getPath(), sizeof(dtPolyRef) * size_t(count));
    return count;
}

// Slides the corridor's start to npos over the surface: the polygons crossed
// join the path's start and the position stays on the mesh.
bool MoveCorridorPosition(dtPathCorridor& corridor, const float* npos, NavMeshLocalQuery& local,
                          const dtNavMeshQuery& query, const NavMeshQueryFilter& filter)
{
    float result[3];
    dtPolyRef visited[kMaxMoveVisited];
    int visitedCount = 0;
    // On an empty corridor or a failed slide nothing has been changed yet, so the caller still has
    // the former position and path.
    if (corridor.getPathCount() == 0 ||
        dtStatusFailed(local.MoveAlongSurface(corridor.getFirstPoly(), corridor.getPos(), npos, filter, result,
                                              visited, &visitedCount, kMaxMoveVisited)))
        return false;
    dtPolyRef path[kCrowdMaxPath];
    int count = CopyPath(corridor, path);
    // The merge puts the visited polygons, newest first, in front of the furthest polygon both
    // lists share. With the path A B C, visiting A B gives B C, and stepping aside over A D gives
    // D A B C.
    count = dtMergeCorridorStartMoved(path, count, kCrowdMaxPath, visited, visitedCount);
    // getPolyHeight leaves the value alone when it fails, so the former height is the fallback.
    float height = corridor.getPos()[1];
    query.getPolyHeight(path[0], result, &height);
    result[1] = height;
    // reset also sets the corridor's target to the new position, so the target is saved first and
    // handed back together with the merged path.
    float target[3];
    dtVcopy(target, corridor.getTarget());
    corridor.reset(path[0], result);
    corridor.setCorridor(target, path, count);
    return true;
}

// Slides the corridor's target to npos over the surface from its last
// polygon.
bool MoveCorridorTarget(dtPathCorridor& corridor, const float* npos, NavMeshLocalQuery& local,
                        const NavMeshQueryFilter& filter)
{
    float result[3];
    dtPolyRef visited[kMaxMoveVisited];
    int visitedCount = 0;
    if (corridor.getPathCount() == 0 ||
        dtStatusFailed(local.MoveAlongSurface(corridor.getLastPoly(), corridor.getTarget(), npos, filter, result,
                                              visited, &visitedCount, kMaxMoveVisited)))
        return false;
    dtPolyRef path[kCrowdMaxPath];
    int count = CopyPath(corridor, path);
    // The same merge at the other end: with the path A B C, visiting C D gives A B C D, and
    // visiting C B gives A B.
    count = dtMergeCorridorEndMoved(path, count, kCrowdMaxPath, visited, visitedCount);
    float pos[3];
    dtVcopy(pos, corridor.getPos());
    corridor.reset(path[0], pos);
    corridor.setCorridor(result, path, count);
    return true;
}

// Shortens the path's start when the point `next` (a little beyond, within
// range) can be seen straight over the surface.
void OptimizeCorridorVisibility(dtPathCorridor& corridor, const float* next, float range,
                                const NavMeshLocalQuery& local, const NavMeshQueryFilter& filter)
{
    const float* pos = corridor.getPos();
    float distance = dtVdist2D(pos, next);
    if (distance < 0.01f || corridor.getPathCount() == 0)
        return;
    // Overshooting a little opens up fields split into tiles.
    distance = dtMin(distance + 0.01f, range);
    float delta[3], goal[3];
    dtVsub(delta, next, pos);
    // Stretches the ray to about the full range: for a corner 3 away and a range of 15 the factor
    // is 15 / 3.01 and the goal lies about 14.95 away. A corner beyond the range gets the factor
    // 1, and the ray ends at the corner itself. The early return for near points keeps this
    // division well away from zero.
    dtVmad(goal, pos, delta, range / distance);
    dtPolyRef visible[kMaxVisibilityPath];
    int visibleCount = 0;
    float t = 0.0f;
    local.Raycast(corridor.getFirstPoly(), pos, goal, filter, &t, visible, &visibleCount, kMaxVisibilityPath);
    // A ray that stayed in one polygon offers no shortcut, and one that stopped before 0.99 of its
    // length met something that blocks the straight way.
    if (visibleCount <= 1 || t <= 0.99f)
        return;
    dtPolyRef path[kCrowdMaxPath];
    int count = CopyPath(corridor, path);
    count = dtMergeCorridorStartShortcut(path, count, kCrowdMaxPath, visible, visibleCount);
    float target[3];
    dtVcopy(target, corridor.getTarget());
    corridor.setCorridor(target, path, count);
}

// The first polygons of the path still there and walkable for the agent.
bool IsCorridorValid(const dtPathCorridor& corridor, int lookAhead, const NavMeshLocalQuery& local,
                     const NavMeshQueryFilter& filter)
{
    // Only the first lookAhead polygons are tested, so damage further along is noticed when the
    // agent comes nearer. An empty corridor has nothing to test and passes.
    const int count = dtMin(corridor.getPathCount(), lookAhead);
    for (int i = 0; i < count; ++i)
    {
        if (!local.IsUsable(corridor.getPath()[i], filter))
            return false;
    }
    return true;
}

// The straight path's next corners along the corridor, from the first one
// not at the agent's feet up to an off-mesh connection's start.
int FindCorridorCorners(const dtPathCorridor& corridor, float* vertices, unsigned char* flags, dtPolyRef* polygons,
                        int maxCorners, const dtNavMeshQuery& query)
{
    int count = 0;
    query.findStraightPath(corridor.getPos(), corridor.getTarget(), corridor.getPath(), corridor.getPathCount(),
                           vertices, flags, polygons, &count, maxCorners);
    // findStraightPath reports the start point itself as its first vertex, and an agent that kept
    // it would steer at its own feet. The start of a link is kept however near it is, because
    // StartOffMeshTraversals needs that corner to begin the crossing.
    int first = 0;
    while (first < count && (flags[first] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) == 0 &&
           dtVdist2DSqr(&vertices[first * 3], corridor.getPos()) <= dtSqr(kMinCornerDistance))
        ++first;
    count -= first;
    if (first > 0 && count > 0)
    {
        // The source and target ranges overlap, so memmove is required here rather than memcpy.
        std::memmove(flags, flags + first, sizeof(unsigned char) * size_t(count));
        std::memmove(polygons, polygons + first, sizeof(dtPolyRef) * size_t(count));
        std::memmove(vertices, vertices + first * 3, sizeof(float) * 3 * size_t(count));
    }
    for (int i = 0; i < count; ++i)
    {
        // What follows a link's start lies beyond the link and cannot be steered to directly.
        // Cutting here makes the link the last corner, which is the one place
        // StartOffMeshTraversals looks for it.
        if ((flags[i] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) != 0)
        {
            count = i + 1;
            break;
        }
    }
    return count;
}

// Timer labels the profiler is handed; its timers do nothing but are called
// where the crowd's stages begin and end.
void StartTimer(dtContext* profiler, int label)
{
    if (profiler != nullptr && profiler->AreTimersEnabled())
        profiler->StartTimer(label);
}

void StopTimer(dtContext* profiler, int label)
{
    if (profiler != nullptr && profiler->AreTimersEnabled())
        profiler->StopTimer(label);
}

float Distance2DSquared(const float* a, const float* b)
{
    const float dx = b[0] - a[0], dz = b[2] - a[2];
    return dx * dx + dz * dz;
}

// The weight with which an agent avoids a neighbour: half each between equal
// priorities, all of it toward a more important neighbour, none toward a
// less important one.
float AvoidanceWeight(int priority, int neighbourPriority)
{
    if (priority == neighbourPriority)
        return 0.5f;
    // Lower numbers after 99 - avoidancePriority are less important.
    return neighbourPriority > priority ? 1.0f : 0.0f;
}

// The argument of one slice. The scheduler gets a pointer to it, so the array in RunPhaseAll has
// to outlive the jobs.
struct SliceJob
{
    NavMeshCrowd* crowd;
    NavMeshCrowd::Phase phase;
    int slice;
    int begin;
    int end;
    float dt;
};

uintptr_t RunSliceJob(void* data)
{
    SliceJob& job = *static_cast<SliceJob*>(data);
    job.crowd->RunPhase(job.phase, job.slice, job.begin, job.end, job.dt);
    return 0;
}

// Every avoidance configuration starts with these values and keeps them until
// SetObstacleAvoidanceParams replaces them.
const CrowdAvoidanceParams kDefaultAvoidance = {0.7f, 0.2f, 0.1f, 0.8f, 1.0f, 0.0f, 2.0f, 0, 7, 3, 3};
} // namespace

// Gives null for a slice out of range and for any slice before AttachToMesh has filled the table.
dtNavMeshQuery* GetCrowdSliceQuery(int slice)
{
    return slice >= 0 && slice < kCrowdMaxSlices ? gSliceQueries[slice] : nullptr;
}

NavMeshCrowd::NavMeshCrowd()
    : m_NavMesh(nullptr), m_HeightQuery(nullptr), m_NavMeshQuery(nullptr), m_PathSearch(nullptr), m_SearchingHandle(-1),
      m_PathRequests(kMemNavigation), m_TopologySearch(nullptr), m_ConnectionCosts(nullptr), m_Grid(nullptr),
      m_GridCapacity(0), m_MaxAgentRadius(0.0f), m_PathIterations(0), m_ChangeCounter(0), m_LastSliceCount(0),
      m_Agents(kMemNavigation), m_FreeAgents(kMemNavigation), m_Obstacles(kMemNavigation),
      m_ObstacleActive(kMemNavigation), m_FreeObstacles(kMemNavigation), m_Active(kMemNavigation),
      m_ActiveObstacles(kMemNavigation), m_BusyConnections(kMemNavigation)
{
    m_QueryExtents[0] = m_QueryExtents[1] = m_QueryExtents[2] = 0.0f;
    for (CrowdAvoidanceParams& params : m_AvoidanceParams)
        params = kDefaultAvoidance;
    for (dtObstacleAvoidanceQuery*& query : m_SliceAvoidance)
        query = nullptr;
}

NavMeshCrowd::~NavMeshCrowd()
{
    Clear();
}

// Takes the crowd back to the unattached state, in which AddAgent returns -1 and Update returns at
// once until AttachToMesh runs again. All handles given out before become invalid. The avoidance
// configurations, the iteration budget and the connection cost pointer are kept.
void NavMeshCrowd::Clear()
{
    for (CrowdAgent* agent : m_Agents)
        ARDYN_DELETE(agent, kMemNavigation);
    m_Agents.clear();
    m_FreeAgents.clear();
    m_Obstacles.clear();
    m_ObstacleActive.clear();
    m_FreeObstacles.clear();
    m_BusyConnections.clear();
    if (m_PathSearch != nullptr)
        ARDYN_DELETE(m_PathSearch, kMemNavigation);
    m_PathSearch = nullptr;
    if (m_TopologySearch != nullptr)
        ARDYN_DELETE(m_TopologySearch, kMemNavigation);
    m_TopologySearch = nullptr;
    m_PathRequests.clear();
    m_SearchingHandle = -1;
    dtFreeNavMeshQuery(m_NavMeshQuery);
    m_NavMeshQuery = nullptr;
    dtFreeProximityGrid(m_Grid);
    m_Grid = nullptr;
    m_GridCapacity = 0;
    for (dtObstacleAvoidanceQuery*& query : m_SliceAvoidance)
    {
        dtFreeObstacleAvoidanceQuery(query);
        query = nullptr;
    }
    // The slice queries are shared, so a crowd that was never attached leaves them alone.
    if (m_NavMesh != nullptr)
    {
        for (dtNavMeshQuery*& query : gSliceQueries)
        {
            dtFreeNavMeshQuery(query);
            query = nullptr;
        }
    }
    m_NavMesh = nullptr;
}

// Creates the stores and free lists; a negative capacity counts as zero, and AddAgent and
// AddObstacle grow the stores later. Free handles are pushed from the highest down and taken from
// the back, so a capacity of 3 pushes 2, 1, 0 and the first agent gets handle 0.
bool NavMeshCrowd::Init(int capacity, int pathIterations)
{
    NavMeshSet::InstallAllocator();
    m_PathIterations = pathIterations;
    const int count = std::max(capacity, 0);
    m_Agents.reserve(size_t(count));
    m_Obstacles.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
    {
        CrowdAgent* agent = ARDYN_NEW(CrowdAgent, kMemNavigation)();
        agent->active = false;
        if (!agent->corridor.init(kCrowdMaxPath))
        {
            ARDYN_DELETE(agent, kMemNavigation);
            return false;
        }
        m_Agents.push_back(agent);
        m_FreeAgents.push_back(count - 1 - i);
    }
    for (int i = 0; i < count; ++i)
    {
        m_Obstacles.push_back(CrowdObstacle());
        m_ObstacleActive.push_back(0);
        m_FreeObstacles.push_back(count - 1 - i);
    }
    return true;
}

// May be called again with another mesh: queries kept from before are initialised anew rather than
// allocated. m_NavMesh changes only at the very end, after every query was set up for the new
// mesh.
bool NavMeshCrowd::AttachToMesh(const dtNavMesh* mesh, float maxAgentRadius)
{
    if (mesh == nullptr)
        return false;
    NavMeshSet::InstallAllocator();
    m_MaxAgentRadius = maxAgentRadius;
    // Half sizes of the box in which a nearest polygon is looked for: a radius of 0.5 gives 1.0,
    // 0.75 and 1.0. A point with no usable polygon in that box counts as off the mesh, and
    // AddAgent and MoveAgent then fail.
    m_QueryExtents[0] = 2.0f * maxAgentRadius;
    m_QueryExtents[1] = 1.5f * maxAgentRadius;
    m_QueryExtents[2] = 2.0f * maxAgentRadius;

    if (m_PathSearch == nullptr)
        m_PathSearch = ARDYN_NEW(NavMeshPathSearch, kMemNavigation)();
    if (m_TopologySearch == nullptr)
        m_TopologySearch = ARDYN_NEW(NavMeshPathSearch, kMemNavigation)();
    // Searches of the old mesh end; their agents ask again.
    for (int handle : m_PathRequests)
    {
        if (CrowdAgent* agent = Agent(handle))
            agent->targetState = kCrowdTargetRequesting;
    }
    m_PathRequests.clear();
    m_SearchingHandle = -1;
    if (!m_PathSearch->Init(mesh, kPathQueueNodes) || !m_TopologySearch->Init(mesh, kCrowdQueryNodes))
        return false;
    if (m_NavMeshQuery == nullptr)
        m_NavMeshQuery = dtAllocNavMeshQuery();
    if (m_NavMeshQuery == nullptr || dtStatusFailed(m_NavMeshQuery->init(mesh, kCrowdQueryNodes)))
        return false;
    for (dtNavMeshQuery*& query : gSliceQueries)
    {
        if (query == nullptr)
            query = dtAllocNavMeshQuery();
        if (query == nullptr || dtStatusFailed(query->init(mesh, kSliceQueryNodes)))
            return false;
    }
    if (!m_LocalQuery.Init(mesh))
        return false;
    for (NavMeshLocalQuery& local : m_SliceLocalQueries)
    {
        if (!local.Init(mesh))
            return false;
    }
    for (dtObstacleAvoidanceQuery*& query : m_SliceAvoidance)
    {
        if (query == nullptr)
        {
            // Room for a full list of neighbouring agents plus a full list of obstacles, so
            // kPhaseAvoidance can add every circle it has. These queries do not depend on the mesh
            // and are therefore made only once.
            query = dtAllocObstacleAvoidanceQuery();
            if (query == nullptr || !query->init(kCrowdMaxNeighbours + kCrowdMaxObstacleNeighbours, 8))
                return false;
        }
    }
    m_NavMesh = mesh;
    // Paths found earlier no longer match the counter, so IsAgentPathStale reports them until
    // FinishPathRequest stamps the agent with the new value.
    ++m_ChangeCounter;
    return true;
}

// Reading clamps the index, so an agent with the type -1 is steered by configuration 0; the setter
// instead ignores an index out of range, so that it cannot overwrite a neighbouring configuration.
const CrowdAvoidanceParams& NavMeshCrowd::GetObstacleAvoidanceParams(int index) const
{
    return m_AvoidanceParams[std::clamp(index, 0, kCrowdAvoidanceConfigCount - 1)];
}

void NavMeshCrowd::SetObstacleAvoidanceParams(int index, const CrowdAvoidanceParams& params)
{
    if (index >= 0 && index < kCrowdAvoidanceConfigCount)
        m_AvoidanceParams[index] = params;
}

// The gate for handles coming from callers: a handle is an index into m_Agents, and one that is
// out of range or belongs to a removed agent gives null. It cannot tell an old handle from a new
// agent that was given the same slot.
CrowdAgent* NavMeshCrowd::Agent(int handle)
{
    if (handle < 0 || handle >= int(m_Agents.size()) || !m_Agents[size_t(handle)]->active)
        return nullptr;
    return m_Agents[size_t(handle)];
}

const CrowdAgent* NavMeshCrowd::GetAgent(int handle) const
{
    return const_cast<NavMeshCrowd*>(this)->Agent(handle);
}

// Walks all slots, free ones included, and pairs the costs with the mesh attached at this moment.
// AddAgent repeats this for a slot it hands out, because it replaces the slot's filter.
void NavMeshCrowd::SetConnectionCosts(const NavMeshDynamicConnections* connections)
{
    m_ConnectionCosts = connections;
    for (CrowdAgent* agent : m_Agents)
        agent->filter.SetConnectionCosts(m_NavMesh, connections);
}

const NavMeshQueryFilter* NavMeshCrowd::GetAgentFilter(int handle) const
{
    const CrowdAgent* agent = GetAgent(handle);
    return agent != nullptr ? &agent->filter : nullptr;
}

int NavMeshCrowd::GetActiveAgentCount() const
{
    int count = 0;
    for (const CrowdAgent* agent : m_Agents)
        count += agent->active ? 1 : 0;
    return count;
}

// Stored parameters and filter have to change together: with only params written, searches and
// corridor checks would go on using the former walkable mask.
void NavMeshCrowd::ApplyParams(CrowdAgent& agent, const CrowdAgentParams& params)
{
    agent.params = params;
    agent.filter.SetWalkableMask(params.walkableMask);
}

// Replaces pos[1] by the height query's answer. Without a height query or a polygon, or when a
// lookup fails, pos keeps the height it came with. The query argument serves only to reach the
// mesh, so a slice can pass its own.
void NavMeshCrowd::ApplyHeight(dtNavMeshQuery& query, dtPolyRef ref, float* pos) const
{
    if (m_HeightQuery == nullptr || ref == 0)
        return;
    const dtMeshTile* tile = nullptr;
    const dtPoly* polygon = nullptr;
    if (dtStatusFailed(query.getAttachedNavMesh()->getTileAndPolyByRef(ref, &tile, &polygon)))
        return;
    float height;
    if (dtStatusSucceed(m_HeightQuery->GetHeight(tile, polygon, pos, &height)))
        pos[1] = height;
}

int NavMeshCrowd::AddAgent(const float* pos, const CrowdAgentParams& params)
{
    if (m_NavMeshQuery == nullptr)
        return -1;
    NavMeshQueryFilter filter;
    filter.SetWalkableMask(params.walkableMask);
    float nearest[3];
    dtPolyRef ref = 0;
    // The mesh is searched before a slot is taken, so a start point off the mesh uses up no
    // handle. The temporary filter carries the mask, because the agent that would own one does not
    // exist yet.
    if (!FindNearest(pos, filter, &ref, nearest))
        return -1;

    if (m_FreeAgents.empty())
    {
        // The store doubles (from 1 when empty); handles stay valid.
        const size_t oldSize = m_Agents.size();
        const size_t newSize = oldSize == 0 ? 1 : oldSize * 2;
        for (size_t i = oldSize; i < newSize; ++i)
        {
            CrowdAgent* agent = ARDYN_NEW(CrowdAgent, kMemNavigation)();
            agent->active = false;
            if (!agent->corridor.init(kCrowdMaxPath))
            {
                ARDYN_DELETE(agent, kMemNavigation);
                return -1;
            }
            m_Agents.push_back(agent);
        }
        // Pushed from the top down, as in Init: growing from 4 to 8 slots pushes 7, 6, 5, 4, and
        // handle 4 is given out next.
        for (size_t i = newSize; i > oldSize; --i)
            m_FreeAgents.push_back(int(i - 1));
    }
    const int handle = m_FreeAgents.back();
    m_FreeAgents.pop_back();
    CrowdAgent& agent = *m_Agents[size_t(handle)];
    // The slot may have served another agent. A new filter drops the area costs that agent was
    // given through SetAgentAreaCosts.
    agent.filter = NavMeshQueryFilter();
    agent.filter.SetConnectionCosts(m_NavMesh, m_ConnectionCosts);
    ApplyParams(agent, params);
    // The height is refined before the corridor and the position take the point, so both start
    // from the same value.
    ApplyHeight(*m_NavMeshQuery, ref, nearest);
    agent.corridor.reset(ref, nearest);
    agent.boundary.Reset();
    agent.partial = false;
    agent.braking = false;
    agent.topologyOptimizationTime = 0.0f;
    agent.neighbourCount = 0;
    agent.obstacleNeighbourCount = 0;
    agent.desiredSpeed = 0.0f;
    dtVcopy(agent.position, nearest);
    dtVset(agent.displacement, 0, 0, 0);
    dtVset(agent.desiredVelocity, 0, 0, 0);
    dtVset(agent.plannedVelocity, 0, 0, 0);
    dtVset(agent.velocity, 0, 0, 0);
    agent.cornerCount = 0;
    agent.targetState = kCrowdTargetNone;
    agent.targetRef = 0;
    dtVcopy(agent.targetPosition, nearest);
    agent.pathChangeCounter = m_ChangeCounter;
    agent.offMeshRef = 0;
    agent.offMeshEndPolygon = 0;
    agent.offMeshTime = agent.offMeshStartDuration = agent.offMeshDuration = 0.0f;
    agent.state = kCrowdAgentStateIdle;
    agent.active = true;
    return handle;
}

void NavMeshCrowd::RemoveAgent(int handle)
{
    CrowdAgent* agent = Agent(handle);
    if (agent == nullptr)
        return;
    // The link it crossed is free for others.
    if (agent->offMeshRef != 0)
        FinishOffMesh(*agent);
    // The handle goes back to the free list and the next AddAgent takes it. A request left in the
    // queue would then search a path for, and deliver it to, the wrong agent.
    CancelPathRequest(handle);
    agent->active = false;
    m_FreeAgents.push_back(handle);
}

void NavMeshCrowd::UpdateAgentParameters(int handle, const CrowdAgentParams& params)
{
    CrowdAgent* agent = Agent(handle);
    if (agent == nullptr)
        return;
    // One behind the current counter makes the path count as stale. That alone starts no new
    // search; CheckPathValidity asks for one only if a polygon near the start of the path, or the
    // target's, fails the new mask.
    if (params.walkableMask != agent->params.walkableMask)
        agent->pathChangeCounter = m_ChangeCounter - 1;
    ApplyParams(*agent, params);
}

// costs must hold kCrowdAreaCount values. The path in use is neither marked stale nor searched
// again; the new costs take effect in searches begun afterwards.
void NavMeshCrowd::SetAgentAreaCosts(int handle, const float* costs)
{
    CrowdAgent* agent = Agent(handle);
    if (agent == nullptr)
        return;
    for (int i = 0; i < kCrowdAreaCount; ++i)
        agent->filter.SetAreaCost(i, costs[i]);
}

// Only records the wish; the search starts in a later UpdateMoveRequests. Until the path is there
// the target state is not valid, so kPhaseDesiredVelocity gives a zero velocity and the agent
// slows down. Cancelling the earlier request sends the agent to the end of the queue.
bool NavMeshCrowd::RequestMoveTarget(int handle, dtPolyRef ref, const float* pos)
{
    CrowdAgent* agent = Agent(handle);
    if (agent == nullptr || ref == 0)
        return false;
    agent->targetRef = ref;
    dtVcopy(agent->targetPosition, pos);
    CancelPathRequest(handle);
    agent->targetState = kCrowdTargetRequesting;
    return true;
}

// For small changes of the target: a valid path is kept and only its end slides over the surface,
// without a search. For a request still waiting in the queue it is enough to store the target,
// since the search reads it when it begins.
bool NavMeshCrowd::AdjustMoveTarget(int handle, dtPolyRef ref, const float* pos)
{
    CrowdAgent* agent = Agent(handle);
    if (agent == nullptr || ref == 0)
        return false;
    agent->targetRef = ref;
    dtVcopy(agent->targetPosition, pos);
    if (agent->targetState == kCrowdTargetValid)
        MoveCorridorTarget(agent->corridor, pos, m_LocalQuery, agent->filter);
    else if (agent->targetState == kCrowdTargetNone || agent->targetState == kCrowdTargetFailed)
        // Without a path there is nothing to adjust: the target is searched.
        agent->targetState = kCrowdTargetRequesting;
    return true;
}

bool NavMeshCrowd::MoveAgent(int handle, const float* pos)
{
    CrowdAgent* agent = Agent(handle);
    if (agent == nullptr)
        return false;
    float nearest[3];
    dtPolyRef ref = 0;
    // Checked before anything is touched, so a failed move leaves the agent as it was.
    if (!FindNearest(pos, agent->filter, &ref, nearest))
        return false;
    if (agent->offMeshRef != 0)
        FinishOffMesh(*agent);
    ApplyHeight(*m_NavMeshQuery, ref, nearest);
    agent->corridor.reset(ref, agent->targetState == kCrowdTargetNone ? nearest : pos);
    dtVcopy(agent->position, agent->corridor.getPos());
    agent->boundary.Reset();
    // A walking agent plans again from where it was put.
    if (agent->targetState != kCrowdTargetNone && agent->targetState != kCrowdTargetFailed)
        agent->targetState = kCrowdTargetRequesting;
    return true;
}

// Puts the agent on the nearest polygon to where it already stands and drops its target, so the
// caller has to request one again. When no polygon is near, the agent is removed and its handle is
// dead after the false return.
bool NavMeshCrowd::ReplaceAgent(int handle)
{
    CrowdAgent* agent = Agent(handle);
    if (agent == nullptr)
        return false;
    float nearest[3];
    dtPolyRef ref = 0;
    if (!FindNearest(agent->position, agent->filter, &ref, nearest))
    {
        RemoveAgent(handle);
        return false;
    }
    agent->corridor.reset(ref, nearest);
    dtVcopy(agent->position, nearest);
    agent->boundary.Reset();
    agent->targetState = kCrowdTargetNone;
    agent->state = agent->offMeshRef != 0 ? agent->state : uint8_t(kCrowdAgentStateIdle);
    agent->cornerCount = 0;
    return true;
}

void NavMeshCrowd::SetAgentBraking(int handle, bool braking)
{
    if (CrowdAgent* agent = Agent(handle))
        agent->braking = braking;
}

bool NavMeshCrowd::IsAgentPathStale(int handle) const
{
    const CrowdAgent* agent = GetAgent(handle);
    return agent != nullptr && agent->pathChangeCounter != m_ChangeCounter;
}

// FLT_MAX means there is no such agent; infinity means the distance is not known, either because
// the agent is on a link or because the known corners stop short of the target. Otherwise the legs
// are summed: from (0,0,0) over (3,0,0) to an end at (3,0,4) it is 3 + 4 = 7.
float NavMeshCrowd::GetAgentRemainingDistance(int handle) const
{
    const CrowdAgent* agent = GetAgent(handle);
    if (agent == nullptr)
        return FLT_MAX;
    if (agent->state == kCrowdAgentStateOffMesh)
        return INFINITY;
    if (agent->cornerCount > 0)
    {
        if ((agent->cornerFlags[agent->cornerCount - 1] & DT_STRAIGHTPATH_END) == 0)
            return INFINITY;
        float length = 0.0f;
        const float* previous = agent->position;
        for (int i = 0; i < agent->cornerCount; ++i)
        {
            length += dtVdist(previous, &agent->cornerVertices[i * 3]);
            previous = &agent->cornerVertices[i * 3];
        }
        return length;
    }
    // No corners, but a single polygon: agent and target share it, so the straight line is the
    // way.
    if (agent->corridor.getPathCount() == 1)
        return dtVdist(agent->position, agent->corridor.getTarget());
    return INFINITY;
}

dtPolyRef NavMeshCrowd::GetAgentCurrentOffMeshConnection(int handle) const
{
    const CrowdAgent* agent = GetAgent(handle);
    return agent != nullptr ? agent->offMeshRef : 0;
}

void NavMeshCrowd::SetAgentCurrentOffMeshConnection(int handle, dtPolyRef ref)
{
    CrowdAgent* agent = Agent(handle);
    if (agent == nullptr)
        return;
    // The busy entry is renamed along with the agent's field, because FinishOffMesh finds the
    // entry by offMeshRef. If only the field changed, the old link would stay busy after the agent
    // had left it.
    for (dtPolyRef& busy : m_BusyConnections)
    {
        if (busy == agent->offMeshRef)
            busy = ref;
    }
    agent->offMeshRef = ref;
}

// Obstacles are stored by value, so growing the store can move them, and a pointer from
// GetObstacle must not be kept across this call. The index stays good.
int NavMeshCrowd::AddObstacle()
{
    if (m_FreeObstacles.empty())
    {
        const size_t oldSize = m_Obstacles.size();
        const size_t newSize = oldSize == 0 ? 1 : oldSize * 2;
        m_Obstacles.resize(newSize);
        m_ObstacleActive.resize(newSize, 0);
        for (size_t i = newSize; i > oldSize; --i)
            m_FreeObstacles.push_back(int(i - 1));
    }
    const int index = m_FreeObstacles.back();
    m_FreeObstacles.pop_back();
    // Clears what an earlier obstacle left in the slot; the caller fills in position, radius and
    // velocity through GetObstacle.
    memset(&m_Obstacles[size_t(index)], 0, sizeof(CrowdObstacle));
    m_ObstacleActive[size_t(index)] = 1;
    return index;
}

void NavMeshCrowd::RemoveObstacle(int index)
{
    // An index already freed stops here. Pushed twice, it would later be given to two obstacles.
    if (GetObstacle(index) == nullptr)
        return;
    m_ObstacleActive[size_t(index)] = 0;
    m_FreeObstacles.push_back(index);
}

CrowdObstacle* NavMeshCrowd::GetObstacle(int index)
{
    if (index < 0 || index >= int(m_Obstacles.size()) || m_ObstacleActive[size_t(index)] == 0)
        return nullptr;
    return &m_Obstacles[size_t(index)];
}

// Few agents or no workers give one slice, which runs on the calling thread. Otherwise 2 workers
// allow up to 2 * 4 + 4 = 12 slices, limited by kCrowdMaxSlices and by the rule that a slice holds
// at least kCrowdAgentsPerSlice agents.
int NavMeshCrowd::ComputeSliceCount(int activeAgents, int workerCount)
{
    if (workerCount <= 0 || activeAgents < kCrowdAgentsPerSlice)
        return 1;
    const int byWorkers = std::min(workerCount * 4 + 4, int(kCrowdMaxSlices));
    return std::max(1, std::min(byWorkers, activeAgents / kCrowdAgentsPerSlice));
}

void NavMeshCrowd::CheckPathValidity(float)
{
    for (CrowdAgent* agent : m_Active)
    {
        // Agents on a link or waiting for one are passed over; AdvanceOffMeshTraversals checks the
        // landing polygon when a crossing ends.
        if (agent->state != kCrowdAgentStateWalking && agent->state != kCrowdAgentStateIdle)
            continue;
        // An agent whose polygon went (a rebuilt tile) is put back on the
        // mesh where it stands.
        if (!IsValidPolygon(agent->corridor.getFirstPoly(), agent->filter))
        {
            float nearest[3];
            dtPolyRef ref = 0;
            if (!FindNearest(agent->position, agent->filter, &ref, nearest))
            {
                // The zero polygon marks an agent without ground: kPhaseMoveCorridors skips it,
                // and since zero is not a valid polygon, the next update looks for the mesh again.
                agent->corridor.reset(0, agent->position);
                agent->targetState = kCrowdTargetNone;
                agent->state = kCrowdAgentStateIdle;
                continue;
            }
            // fixPathStart exchanges the start and breaks the chain after it, so the rest of the
            // corridor cannot be followed and a new path is requested below.
            agent->corridor.fixPathStart(ref, nearest);
            dtVcopy(agent->position, nearest);
            agent->boundary.Reset();
            if (agent->targetState != kCrowdTargetNone && agent->targetState != kCrowdTargetFailed)
                agent->targetState = kCrowdTargetRequesting;
        }
        // A target polygon that has gone makes the whole path useless; otherwise a broken polygon
        // among the next 10 is reason enough to search again.
        if (agent->targetState == kCrowdTargetValid &&
            (!IsValidPolygon(agent->targetRef, agent->filter) ||
             !IsCorridorValid(agent->corridor, 10, m_LocalQuery, agent->filter)))
            agent->targetState = kCrowdTargetRequesting;
    }
}

// Uses the crowd's own query, which the slices do not share, so this is for the serial steps and
// not for RunPhase.
bool NavMeshCrowd::FindNearest(const float* pos, const NavMeshQueryFilter& filter, dtPolyRef* ref, float* nearest) const
{
    return NavMeshPathSearch::FindNearestPolygon(*m_NavMeshQuery, pos, m_QueryExtents, filter, ref, nearest);
}

// Detour references carry the salt of their tile, so one made before the tile was removed fails
// the lookup even if the slot is in use again.
bool NavMeshCrowd::IsValidPolygon(dtPolyRef ref, const NavMeshQueryFilter& filter) const
{
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    return ref != 0 && dtStatusSucceed(m_NavMesh->getTileAndPolyByRef(ref, &tile, &poly)) &&
           filter.PassFilter(ref, tile, poly);
}

// Forgets the search in progress as well as the queued entry. The search object is not stopped;
// the next Begin overwrites it. A handle is queued at most once, because UpdateMoveRequests
// cancels before it pushes, so the loop can stop at the first hit.
void NavMeshCrowd::CancelPathRequest(int handle)
{
    if (m_SearchingHandle == handle)
        m_SearchingHandle = -1;
    for (size_t i = 0; i < m_PathRequests.size(); ++i)
    {
        if (m_PathRequests[i] == handle)
        {
            m_PathRequests.erase(m_PathRequests.begin() + i);
            break;
        }
    }
}

void NavMeshCrowd::FinishPathRequest(CrowdAgent& agent)
{
    dtPolyRef path[kCrowdMaxPath];
    const int count = dtStatusSucceed(m_PathSearch->GetStatus()) ? m_PathSearch->GetPath(path, kCrowdMaxPath) : 0;
    if (count == 0)
    {
        // A failed search leaves the agent on its polygon with no path and no corners. It is not
        // retried by itself; a new target request is needed.
        agent.targetState = kCrowdTargetFailed;
        agent.partial = false;
        agent.cornerCount = 0;
        agent.corridor.reset(agent.corridor.getFirstPoly(), agent.position);
        return;
    }
    // The path was searched from the polygon the agent stood on when it
    // asked; it starts where the agent is now.
    path[0] = agent.corridor.getFirstPoly();
    float target[3];
    dtVcopy(target, agent.targetPosition);
    // A path that ends in another polygon than the target's is partial. Its end is then moved to
    // the point of the last polygon closest to the target, so the agent walks as near as the path
    // allows.
    agent.partial = path[count - 1] != agent.targetRef;
    if (agent.partial)
        m_NavMeshQuery->closestPointOnPoly(path[count - 1], agent.targetPosition, target, nullptr);
    agent.corridor.setCorridor(target, path, count);
    agent.boundary.Reset();
    agent.targetState = kCrowdTargetValid;
    agent.pathChangeCounter = m_ChangeCounter;
    agent.state = kCrowdAgentStateWalking;
}

void NavMeshCrowd::UpdateMoveRequests()
{
    for (CrowdAgent* agent : m_Active)
    {
        // An agent on a link keeps its request until it has landed, since the corridor a search
        // would start from has already been moved to the far side.
        if (agent->targetState != kCrowdTargetRequesting || agent->offMeshRef != 0)
            continue;
        const int handle = int(std::find(m_Agents.begin(), m_Agents.end(), agent) - m_Agents.begin());
        CancelPathRequest(handle);
        agent->targetState = kCrowdTargetWaitingForPath;
        m_PathRequests.push_back(handle);
    }

    // One search at a time, each taking what is left of the update's
    // expansions; a search that is not done goes on in the next update.
    int budget = m_PathIterations;
    while (budget > 0)
    {
        if (m_SearchingHandle < 0)
        {
            if (m_PathRequests.empty())
                break;
            m_SearchingHandle = m_PathRequests.front();
            m_PathRequests.erase(m_PathRequests.begin(), m_PathRequests.begin() + 1);
            CrowdAgent* agent = Agent(m_SearchingHandle);
            // The agent behind a queued handle is gone; the search slot is freed and the next
            // request taken.
            if (agent == nullptr)
            {
                m_SearchingHandle = -1;
                continue;
            }
            m_PathSearch->Begin(agent->corridor.getFirstPoly(), agent->targetRef, agent->position,
                                agent->targetPosition, agent->filter);
        }
        int done = 0;
        if (m_PathSearch->IsSearching())
            m_PathSearch->Update(budget, &done);
        // A search that expanded nothing, such as one whose Begin failed, still costs 1, so the
        // loop ends even with a long queue of them.
        budget -= std::max(done, 1);
        if (m_PathSearch->IsSearching())
            break;
        if (CrowdAgent* agent = Agent(m_SearchingHandle))
            FinishPathRequest(*agent);
        m_SearchingHandle = -1;
    }
}

void NavMeshCrowd::OptimizeTopology(float dt)
{
    CrowdAgent* oldest = nullptr;
    for (CrowdAgent* agent : m_Active)
    {
        if (agent->state != kCrowdAgentStateWalking || agent->targetState != kCrowdTargetValid)
            continue;
        // Time counts only while the agent follows a valid path. With agents at 0.6 and 0.9
        // seconds, the second is served now; the first keeps its time and gets a turn in a later
        // update.
        agent->topologyOptimizationTime += dt;
        if (agent->topologyOptimizationTime >= kTopologyOptimizationInterval &&
            (oldest == nullptr || agent->topologyOptimizationTime > oldest->topologyOptimizationTime))
            oldest = agent;
    }
    // One agent per update, the one that waited longest: a short search
    // toward the corridor's end, with the agent's own costs, that replaces
    // the corridor's start when it found a better way to a later polygon.
    if (oldest == nullptr)
        return;
    // Set back before the early returns, so an agent whose path is short or whose search finds
    // nothing does not keep the turn from the others.
    oldest->topologyOptimizationTime = 0.0f;
    const dtPathCorridor& corridor = oldest->corridor;
    const int count = corridor.getPathCount();
    // Below three polygons there is nothing between start and end to improve.
    if (count < 3)
        return;
    const dtPolyRef* path = corridor.getPath();
    if (dtStatusFailed(
            m_TopologySearch->Begin(path[0], path[count - 1], corridor.getPos(), corridor.getTarget(), oldest->filter)))
        return;
    m_TopologySearch->Update(kTopologySearchIterations);
    dtPolyRef found[kTopologySearchPath];
    const int foundCount = m_TopologySearch->GetPathToFurthestOf(path, count, found, kTopologySearchPath);
    if (foundCount == 0)
        return;
    // The corridor lends its path only as const and the merge works in place, so the merge gets a
    // copy.
    dtPolyRef merged[kCrowdMaxPath];
    memcpy(merged, path, sizeof(dtPolyRef) * size_t(count));
    const int mergedCount = dtMergeCorridorStartShortcut(merged, count, kCrowdMaxPath, found, foundCount);
    float target[3];
    dtVcopy(target, corridor.getTarget());
    oldest->corridor.setCorridor(target, merged, mergedCount);
}

void NavMeshCrowd::BuildProximityGrid()
{
    // A snapshot for kPhaseAvoidance, which moves agents while other slices read their neighbours.
    // Reading these copies makes the result independent of which slice runs first.
    for (CrowdAgent* agent : m_Active)
    {
        dtVcopy(agent->lastPosition, agent->position);
        dtVcopy(agent->lastVelocity, agent->velocity);
    }
    m_ActiveObstacles.clear();
    for (size_t i = 0; i < m_Obstacles.size(); ++i)
    {
        if (m_ObstacleActive[i] != 0)
            m_ActiveObstacles.push_back(int(i));
    }
    // Agents are entered first, so if the limit is reached it is obstacles that are left out of
    // the grid.
    const int items = std::min(int(m_Active.size() + m_ActiveObstacles.size()), kMaxGridItems);
    float cellSize = 0.0f;
    for (const CrowdAgent* agent : m_Active)
        cellSize = std::max(cellSize, agent->params.radius);
    for (int index : m_ActiveObstacles)
        cellSize = std::max(cellSize, m_Obstacles[size_t(index)].radius);
    // The grid divides by the cell size; the floor keeps it above zero when every radius is zero.
    cellSize = std::max(cellSize, 0.01f);
    // Item capacity and cell size are fixed when the grid is made, so more items or another
    // largest radius require a new one; otherwise clearing it is enough.
    if (m_Grid == nullptr || items > m_GridCapacity || m_Grid->getCellSize() != cellSize)
    {
        dtFreeProximityGrid(m_Grid);
        m_Grid = dtAllocProximityGrid();
        m_GridCapacity = std::max(items, 16);
        if (m_Grid == nullptr || !m_Grid->init(m_GridCapacity * 4, cellSize))
        {
            // Without a grid the crowd still runs: kPhaseNeighbours finds no neighbours, and
            // avoidance sees only the mesh borders.
            dtFreeProximityGrid(m_Grid);
            m_Grid = nullptr;
            m_GridCapacity = 0;
            return;
        }
    }
    m_Grid->clear();
    int added = 0;
    for (size_t i = 0; i < m_Active.size() && added < items; ++i, ++added)
    {
        const CrowdAgent& agent = *m_Active[i];
        const float* p = agent.position;
        const float r = agent.params.radius;
        m_Grid->addItem((unsigned short)i, p[0] - r, p[2] - r, p[0] + r, p[2] + r);
    }
    for (size_t j = 0; j < m_ActiveObstacles.size() && added < items; ++j, ++added)
    {
        const CrowdObstacle& obstacle = m_Obstacles[size_t(m_ActiveObstacles[j])];
        const float* p = obstacle.position;
        const float r = obstacle.radius;
        // Obstacle ids follow the agent ids: with 10 active agents, the third active obstacle is
        // item 12. kPhaseNeighbours undoes this by comparing the id with the agent count.
        m_Grid->addItem((unsigned short)(m_Active.size() + j), p[0] - r, p[2] - r, p[0] + r, p[2] + r);
    }
}

// Runs one phase for the agents from begin up to, but not including, end. Several slices may do
// this at once, which works because each one uses its own queries, writes only agents in its
// range, and reads from other agents only fields that the running phase leaves alone. A change to
// a phase has to keep that rule.
void NavMeshCrowd::RunPhase(Phase phase, int slice, int begin, int end, float dt)
{
    dtNavMeshQuery* query = GetCrowdSliceQuery(slice);
    ARDYN_ASSERT(query != nullptr);
    dtObstacleAvoidanceQuery* avoidance = m_SliceAvoidance[slice];
    NavMeshLocalQuery& local = m_SliceLocalQueries[slice];
    for (int i = begin; i < end; ++i)
    {
        CrowdAgent& agent = *m_Active[size_t(i)];
        switch (phase)
        {
        case kPhaseNeighbours:
        {
            agent.neighbourCount = 0;
            agent.obstacleNeighbourCount = 0;
            if (agent.state == kCrowdAgentStateOffMesh)
                break;
            const float range = agent.params.radius * 12.0f;
            // The border segments are reused until the agent has moved a quarter of the range or
            // one of their polygons is no longer usable. With a radius of 0.5 the range is 6, and
            // they are collected again after 1.5 units.
            if (dtVdist2DSqr(agent.position, agent.boundary.GetCenter()) > dtSqr(range * 0.25f) ||
                !agent.boundary.IsValid(local, agent.filter))
                agent.boundary.Update(agent.corridor.getFirstPoly(), agent.position, range, local, agent.filter);
            // At most 32 grid items are looked at, before any sorting by distance, so in a dense
            // crowd some may be missed.
            unsigned short ids[32];
            const int found = m_Grid == nullptr
                                  ? 0
                                  : m_Grid->queryItems(agent.position[0] - range, agent.position[2] - range,
                                                       agent.position[0] + range, agent.position[2] + range, ids, 32);
            float distances[kCrowdMaxNeighbours];
            float obstacleDistances[kCrowdMaxObstacleNeighbours];
            for (int k = 0; k < found; ++k)
            {
                const int id = ids[k];
                const float* other;
                if (id < int(m_Active.size()))
                {
                    if (m_Active[size_t(id)] == &agent)
                        continue;
                    other = m_Active[size_t(id)]->position;
                }
                else
                {
                    other = m_Obstacles[size_t(m_ActiveObstacles[size_t(id - int(m_Active.size()))])].position;
                }
                const float dy = std::fabs(other[1] - agent.position[1]);
                // Drops those on another floor: for a height of 2 the limit is 2.01 * 0.5 + 2 =
                // 3.005 units up or down. The check is needed because the grid knows only x and z.
                if (dy >= (agent.params.height + 0.01f) * 0.5f + agent.params.height)
                    continue;
                const float d = Distance2DSquared(agent.position, other);
                if (d > dtSqr(range))
                    continue;
                // Sorted insertion into the nearest few.
                const bool isAgent = id < int(m_Active.size());
                int* list = isAgent ? agent.neighbours : agent.obstacleNeighbours;
                float* dist = isAgent ? distances : obstacleDistances;
                int& count = isAgent ? agent.neighbourCount : agent.obstacleNeighbourCount;
                const int capacity = isAgent ? kCrowdMaxNeighbours : kCrowdMaxObstacleNeighbours;
                // Agents are listed by their index in m_Active and obstacles by their index in
                // m_Obstacles. The first kind is good for this update only, since Update rebuilds
                // m_Active.
                const int value = isAgent ? id : m_ActiveObstacles[size_t(id - int(m_Active.size()))];
                int at = count;
                while (at > 0 && dist[at - 1] > d)
                    --at;
                if (at >= capacity)
                    continue;
                // With the distances 1, 4, 9 and a new 5, at becomes 2. If there is room, 9 moves
                // up and the list is 1, 4, 5, 9; if three is the capacity, 9 is overwritten and
                // the list is 1, 4, 5.
                const int last = std::min(count, capacity - 1);
                for (int m = last; m > at; --m)
                {
                    list[m] = list[m - 1];
                    dist[m] = dist[m - 1];
                }
                list[at] = value;
                dist[at] = d;
                count = std::min(count + 1, capacity);
            }
            // Corners of the straight path, shortened past what is visible.
            agent.cornerCount = 0;
            if (agent.state == kCrowdAgentStateWalking && agent.targetState == kCrowdTargetValid)
            {
                agent.cornerCount = FindCorridorCorners(agent.corridor, agent.cornerVertices, agent.cornerFlags,
                                                        agent.cornerPolygons, kCrowdMaxCorners, *query);
                if (agent.cornerCount > 0)
                {
                    // Looks at the second corner when there is one, since seeing past the first is
                    // what lets the path be cut. The corners already found stay in use for this
                    // update; the shorter corridor shows in the next one.
                    const float* target = &agent.cornerVertices[dtMin(1, agent.cornerCount - 1) * 3];
                    OptimizeCorridorVisibility(agent.corridor, target, agent.params.radius * 30.0f, local,
                                               agent.filter);
                }
            }
            break;
        }
        case kPhaseDesiredVelocity:
        {
            // Zero first, so that each case which leaves early means standing still.
            dtVset(agent.desiredVelocity, 0, 0, 0);
            if (agent.state != kCrowdAgentStateWalking || agent.targetState != kCrowdTargetValid ||
                agent.cornerCount == 0 || agent.braking)
            {
                agent.desiredSpeed = 0.0f;
                break;
            }
            float direction[3];
            dtVsub(direction, &agent.cornerVertices[0], agent.position);
            direction[1] = 0.0f;
            dtVnormalize(direction);
            float speedScale = 1.0f;
            // Braking applies only when the last known corner is the end of the path, so a list
            // that was cut short does not slow the agent down.
            if ((agent.params.updateFlags & kCrowdUpdateAutoBraking) != 0 &&
                (agent.cornerFlags[agent.cornerCount - 1] & DT_STRAIGHTPATH_END) != 0)
            {
                float length = 0.0f;
                const float* previous = agent.position;
                for (int c = 0; c < agent.cornerCount; ++c)
                {
                    length += dtVdist2D(previous, &agent.cornerVertices[c * 3]);
                    previous = &agent.cornerVertices[c * 3];
                }
                const float slowDownRadius = agent.params.radius * 2.0f;
                // Speed falls in proportion within two radii of the end: with a radius of 0.5 and
                // 0.4 units to go, the scale is 0.4, and a maximum speed of 3.5 becomes 1.4.
                speedScale = dtClamp(length / slowDownRadius, 0.0f, 1.0f);
            }
            // Kept at the full speed even while braking; avoidance takes it as the upper limit for
            // the velocities it tries.
            agent.desiredSpeed = agent.params.maxSpeed;
            dtVscale(agent.desiredVelocity, direction, agent.desiredSpeed * speedScale);
            break;
        }
        case kPhaseAvoidance:
        {
            if (agent.state == kCrowdAgentStateOffMesh)
                break;
            // Without avoidance the wanted velocity is the plan; with it, the sampler writes over
            // this value.
            dtVcopy(agent.plannedVelocity, agent.desiredVelocity);
            if ((agent.params.updateFlags & kCrowdUpdateAvoidance) != 0 && avoidance != nullptr)
            {
                avoidance->reset();
                for (int k = 0; k < agent.neighbourCount; ++k)
                {
                    const CrowdAgent& other = *m_Active[size_t(agent.neighbours[k])];
                    const float weight = AvoidanceWeight(agent.params.priority, other.params.priority);
                    if (weight <= 0.0f)
                        continue;
                    // The sampler shares the avoidance half and half; a
                    // neighbour that keeps its way is handed a velocity that
                    // leaves the whole of it to this agent.
                    float velocity[3];
                    // Equal priorities give share 0 and the neighbour's real velocity. Weight 1
                    // gives share 1 and twice the neighbour's velocity minus the agent's own. The
                    // sampler subtracts both velocities from twice the candidate, so the agent's
                    // own cancels out: with own 1, neighbour 0 and candidate 2, the circle gets -1
                    // and 4 - 1 + 1 = 4 remains, twice the full relative velocity.
                    const float share = 2.0f * weight - 1.0f;
                    for (int c = 0; c < 3; ++c)
                        velocity[c] = other.lastVelocity[c] + (other.lastVelocity[c] - agent.velocity[c]) * share;
                    avoidance->addCircle(other.lastPosition, other.params.radius, velocity, other.desiredVelocity);
                }
                for (int k = 0; k < agent.obstacleNeighbourCount; ++k)
                {
                    const CrowdObstacle& obstacle = m_Obstacles[size_t(agent.obstacleNeighbours[k])];
                    float velocity[3];
                    // The same formula with share 1, because an obstacle never gives way.
                    for (int c = 0; c < 3; ++c)
                        velocity[c] = 2.0f * obstacle.velocity[c] - agent.velocity[c];
                    avoidance->addCircle(obstacle.position, obstacle.radius, velocity, obstacle.velocity);
                }
                for (int s = 0; s < agent.boundary.GetSegmentCount(); ++s)
                {
                    const float* segment = agent.boundary.GetSegment(s);
                    // Segments seen from behind cannot stop the agent and are left out.
                    if (dtTriArea2D(agent.position, segment, segment + 3) < 0.0f)
                        continue;
                    avoidance->addSegment(segment, segment + 3);
                }
                const CrowdAvoidanceParams& config = GetObstacleAvoidanceParams(agent.params.obstacleAvoidanceType);
                dtObstacleAvoidanceParams params;
                params.velBias = config.velocityBias;
                params.weightDesVel = config.weightDesiredVelocity;
                params.weightCurVel = config.weightCurrentVelocity;
                params.weightSide = config.weightSide;
                params.weightToi = config.weightTimeOfImpact;
                params.horizTime = config.horizonTime;
                params.gridSize = 33;
                params.adaptiveDivs = config.adaptiveDivisions;
                params.adaptiveRings = config.adaptiveRings;
                params.adaptiveDepth = config.adaptiveDepth;
                avoidance->sampleVelocityAdaptive(agent.position, agent.params.radius, agent.desiredSpeed,
                                                  agent.velocity, agent.desiredVelocity, agent.plannedVelocity,
                                                  &params);
            }
            // Integration: the velocity turns toward the planned one at the
            // agent's acceleration.
            float change[3];
            dtVsub(change, agent.plannedVelocity, agent.velocity);
            const float length = dtVlen(change);
            // For an acceleration of 8 and a step of 0.05 the velocity may change by 0.4, so a
            // wanted change of length 2 is scaled by 0.2.
            const float maxChange = agent.params.maxAcceleration * dt;
            if (length > maxChange && length > 0.0f)
                dtVscale(change, change, maxChange / length);
            dtVadd(agent.velocity, agent.velocity, change);
            // Creeping speeds are set to zero, so a stopped agent does not drift.
            if (dtVlen(agent.velocity) > 0.0001f)
                dtVmad(agent.position, agent.position, agent.velocity, dt);
            else
                dtVset(agent.velocity, 0, 0, 0);
            break;
        }
        case kPhaseMoveCorridors:
        {
            if (agent.state == kCrowdAgentStateOffMesh || agent.corridor.getFirstPoly() == 0)
                break;
            // The position so far comes from integration and collision pushes and may be off the
            // mesh. The slide stops it at borders; if the slide fails, the corridor keeps its last
            // position and the agent is put back there.
            MoveCorridorPosition(agent.corridor, agent.position, local, *query, agent.filter);
            dtVcopy(agent.position, agent.corridor.getPos());
            ApplyHeight(*query, agent.corridor.getFirstPoly(), agent.position);
            // Without a target the corridor is only where the agent stands.
            if (agent.targetState == kCrowdTargetNone || agent.targetState == kCrowdTargetFailed)
                agent.corridor.reset(agent.corridor.getFirstPoly(), agent.position);
            break;
        }
        }
    }
}

// Serial, because agents compete for the entries of m_BusyConnections: the first in m_Active order
// gets a free link.
void NavMeshCrowd::StartOffMeshTraversals()
{
    for (CrowdAgent* agent : m_Active)
    {
        // kPhaseNeighbours gave a waiting agent no corners, so it only turns to walking here. The
        // next update finds the corners again and tests the link once more.
        if (agent->state == kCrowdAgentStateWaitingForOffMesh)
            agent->state = kCrowdAgentStateWalking;
        if (agent->state != kCrowdAgentStateWalking || agent->cornerCount == 0 ||
            (agent->cornerFlags[agent->cornerCount - 1] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) == 0)
            continue;
        const float* linkStart = &agent->cornerVertices[(agent->cornerCount - 1) * 3];
        const float triggerRadius = agent->params.radius * 2.25f;
        // The link has to be the very next corner and its start within 2.25 radii, which is 1.125
        // units for a radius of 0.5.
        if (agent->cornerCount != 1 || dtVdist2DSqr(agent->position, linkStart) > dtSqr(triggerRadius))
            continue;
        const dtPolyRef connection = agent->cornerPolygons[agent->cornerCount - 1];
        if (std::find(m_BusyConnections.begin(), m_BusyConnections.end(), connection) != m_BusyConnections.end())
        {
            // Another agent uses the link: wait at its start.
            agent->state = kCrowdAgentStateWaitingForOffMesh;
            dtVset(agent->desiredVelocity, 0, 0, 0);
            continue;
        }
        dtPolyRef refs[2];
        float start[3], end[3];
        if (!agent->corridor.moveOverOffmeshConnection(connection, refs, start, end, m_NavMeshQuery))
            continue;
        agent->offMeshRef = connection;
        // The corridor now starts past the link (refs[1] is the link itself):
        // the polygon the agent lands on.
        agent->offMeshEndPolygon = agent->corridor.getFirstPoly();
        dtVcopy(agent->offMeshInitPosition, agent->position);
        dtVcopy(agent->offMeshStartPosition, start);
        dtVcopy(agent->offMeshEndPosition, end);
        // Twice the maximum speed, first to the link start over at most
        // 2.25 radii or 0.15 of the link, then along it.
        const float speed = std::max(agent->params.maxSpeed * 2.0f, 0.0001f);
        const float linkLength = dtVdist(start, end);
        const float approach = std::min(dtVdist(agent->position, start), std::min(triggerRadius, 0.15f * linkLength));
        agent->offMeshStartDuration = approach / speed;
        agent->offMeshDuration = agent->offMeshStartDuration + linkLength / speed;
        agent->offMeshTime = 0.0f;
        agent->state = kCrowdAgentStateOffMesh;
        agent->cornerCount = 0;
        dtVset(agent->velocity, 0, 0, 0);
        dtVset(agent->desiredVelocity, 0, 0, 0);
        m_BusyConnections.push_back(connection);
    }
}

// Pushes overlapping agents apart in a few rounds, using the neighbour lists of this update. Each
// round computes every displacement before applying any, so the order of agents does not matter.
// Positions may leave the mesh here; kPhaseMoveCorridors brings them back.
void NavMeshCrowd::HandleCollisions()
{
    for (int iteration = 0; iteration < kCollisionIterations; ++iteration)
    {
        for (CrowdAgent* agent : m_Active)
        {
            dtVset(agent->displacement, 0, 0, 0);
            if (agent->state == kCrowdAgentStateOffMesh)
                continue;
            float weight = 0.0f;
            for (int k = 0; k < agent->neighbourCount; ++k)
            {
                const CrowdAgent& other = *m_Active[size_t(agent->neighbours[k])];
                float difference[3];
                dtVsub(difference, agent->position, other.position);
                difference[1] = 0.0f;
                const float distanceSquared = dtVlenSqr(difference);
                const float reach = agent->params.radius + other.params.radius;
                if (distanceSquared > dtSqr(reach))
                    continue;
                float distance = std::sqrt(distanceSquared);
                float penetration = reach - distance;
                if (distance < 0.0001f)
                {
                    // Exactly on top of each other: part sideways, by handle
                    // order so that the two go different ways.
                    const float side = agent < &other ? 1.0f : -1.0f;
                    dtVset(difference, -agent->desiredVelocity[2] * side, 0, agent->desiredVelocity[0] * side);
                    // Without a wanted velocity there is no sideways direction, so the x axis
                    // serves instead.
                    if (dtVlenSqr(difference) < 1e-8f)
                        dtVset(difference, side, 0, 0);
                    distance = 1.0f;
                    penetration = 0.01f;
                }
                else
                {
                    // The division by distance makes the difference a unit vector. Two agents of
                    // radius 0.5 at distance 0.8 overlap by 0.2, and each moves 0.2 * 0.5 * 0.7 =
                    // 0.07, so 0.06 of overlap is left for the next round.
                    penetration = (1.0f / distance) * (penetration * 0.5f) * kCollisionResolveFactor;
                }
                dtVmad(agent->displacement, agent->displacement, difference, penetration);
                weight += 1.0f;
            }
            // The average of the pushes, not their sum, so an agent in a tight group is not thrown
            // far.
            if (weight > 0.0001f)
                dtVscale(agent->displacement, agent->displacement, 1.0f / weight);
        }
        for (CrowdAgent* agent : m_Active)
        {
            if (agent->state != kCrowdAgentStateOffMesh)
                dtVadd(agent->position, agent->position, agent->displacement);
        }
    }
}

// Frees the link for other agents and touches neither the agent's state nor its position; those
// are up to the caller. An agent whose link has no busy entry is accepted.
void NavMeshCrowd::FinishOffMesh(CrowdAgent& agent)
{
    auto busy = std::find(m_BusyConnections.begin(), m_BusyConnections.end(), agent.offMeshRef);
    if (busy != m_BusyConnections.end())
        m_BusyConnections.erase(busy, busy + 1);
    agent.offMeshRef = 0;
}

void NavMeshCrowd::AdvanceOffMeshTraversals(float dt)
{
    for (CrowdAgent* agent : m_Active)
    {
        if (agent->state != kCrowdAgentStateOffMesh)
            continue;
        // Without automatic traversal, or while braking, the agent stays.
        if ((agent->params.updateFlags & kCrowdUpdateAutoTraverseOffMeshLink) == 0 || agent->braking)
            continue;
        agent->offMeshTime += dt;
        if (agent->offMeshTime >= agent->offMeshDuration)
        {
            dtVcopy(agent->position, agent->offMeshEndPosition);
            // Crossing moved the corridor past the link already; a corridor
            // reset meanwhile (the mesh changed) starts again at the end.
            if (agent->corridor.getFirstPoly() != agent->offMeshEndPolygon ||
                !IsValidPolygon(agent->offMeshEndPolygon, agent->filter))
            {
                dtPolyRef ref = 0;
                float nearest[3];
                if (FindNearest(agent->offMeshEndPosition, agent->filter, &ref, nearest))
                {
                    agent->corridor.reset(ref, nearest);
                    dtVcopy(agent->position, nearest);
                }
                // The new corridor holds only the landing polygon, so the path to the target has
                // to be searched again. The request is picked up in the next update, when
                // offMeshRef is zero again.
                if (agent->targetState == kCrowdTargetValid)
                    agent->targetState = kCrowdTargetRequesting;
            }
            FinishOffMesh(*agent);
            agent->state = kCrowdAgentStateWalking;
            agent->boundary.Reset();
            continue;
        }
        // This branch is entered only when the start duration is above the elapsed time, so the
        // division below cannot be by zero.
        if (agent->offMeshTime < agent->offMeshStartDuration)
        {
            dtVlerp(agent->position, agent->offMeshInitPosition, agent->offMeshStartPosition,
                    agent->offMeshTime / agent->offMeshStartDuration);
        }
        else
        {
            const float along = agent->offMeshDuration - agent->offMeshStartDuration;
            // With a start duration of 0.125 and a total of 1.125, the time 0.625 gives u = 0.5,
            // halfway along the link. A link without length goes straight to its end.
            const float u = along > 0.0f ? (agent->offMeshTime - agent->offMeshStartDuration) / along : 1.0f;
            dtVlerp(agent->position, agent->offMeshStartPosition, agent->offMeshEndPosition, u);
        }
        dtVset(agent->velocity, 0, 0, 0);
    }
}

// Runs one phase over all active agents and returns only when every slice is done, so the next
// phase can read what this one wrote.
void NavMeshCrowd::RunPhaseAll(Phase phase, float dt, int sliceCount, JobScheduler* scheduler)
{
    const int total = int(m_Active.size());
    if (sliceCount <= 1 || scheduler == nullptr)
    {
        RunPhase(phase, 0, 0, total, dt);
        return;
    }
    SliceJob jobs[kCrowdMaxSlices];
    const JobScheduler::JobGroupID group = scheduler->BeginGroup(sliceCount);
    int given = 0;
    for (int k = 0; k < sliceCount; ++k)
    {
        // Dividing what is left by the slices left spreads the remainder: 10 agents in 3 slices
        // make 3, 3 and 4.
        const int count = (total - given) / (sliceCount - k);
        jobs[k] = SliceJob{this, phase, k, given, given + count, dt};
        given += count;
        // If the scheduler gave no group, the slices run here one after another with the same
        // ranges and the same result.
        if (group < 0)
            RunSliceJob(&jobs[k]);
        else
            scheduler->SubmitJob(group, &RunSliceJob, &jobs[k], nullptr);
    }
    // The jobs point into the array on this stack frame, so leaving before they finish would pull
    // their arguments away.
    if (group >= 0)
        scheduler->WaitForGroup(group);
}

// Advances the crowd by dt. The order matters: validity checks come before requests so that a
// broken path is queued in the same update, the grid is built before the neighbour search that
// reads it, collisions use the neighbour lists, and the corridors move last to take in
// integration, pushes and finished links.
void NavMeshCrowd::Update(float dt, dtContext* profiler, JobScheduler* scheduler)
{
    if (m_NavMeshQuery == nullptr || m_PathSearch == nullptr)
        return;
    // Rebuilt for each update, so agents added or removed since the last one are accounted for and
    // indices into it stay fixed until the end of this call.
    m_Active.clear();
    for (CrowdAgent* agent : m_Agents)
    {
        if (agent->active)
            m_Active.push_back(agent);
    }

    CheckPathValidity(dt);
    StartTimer(profiler, kProfilerPathRequests);
    UpdateMoveRequests();
    StopTimer(profiler, kProfilerPathRequests);
    OptimizeTopology(dt);
    StartTimer(profiler, kProfilerProximityGrid);
    BuildProximityGrid();
    StopTimer(profiler, kProfilerProximityGrid);

    const int sliceCount =
        ComputeSliceCount(int(m_Active.size()), scheduler != nullptr ? scheduler->GetWorkerCount() : 0);
    m_LastSliceCount = sliceCount;
    RunPhaseAll(kPhaseNeighbours, dt, sliceCount, scheduler);
    StartOffMeshTraversals();
    RunPhaseAll(kPhaseDesiredVelocity, dt, sliceCount, scheduler);
    RunPhaseAll(kPhaseAvoidance, dt, sliceCount, scheduler);
    HandleCollisions();
    AdvanceOffMeshTraversals(dt);
    RunPhaseAll(kPhaseMoveCorridors, dt, sliceCount, scheduler);
}
