#pragma once

// The crowd: agents that follow path corridors over the navigation mesh,
// avoid each other and the obstacle records, and cross off-mesh links. It is
// the engine's own, over the library's path corridor (as a store of the
// path), obstacle avoidance and proximity grid, with the engine's path
// search, local queries (moves along the surface, rays, walls) and query
// filter (32 areas, connection costs), growable stores
// reached by handles, per-agent area costs and walkable masks, avoidance
// priorities, a braking flag, stale-path detection and the per-agent phases
// of its update split into jobs.

#include <DetourNavMeshQuery.h>
#include <DetourObstacleAvoidance.h>
#include <DetourPathCorridor.h>

#include <cstdint>

#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Navigation/NavMeshLocalBoundary.h"
#include "Runtime/Navigation/NavMeshLocalQuery.h"
#include "Runtime/Navigation/NavMeshQueryFilter.h"

class dtContext;
class dtHeightQuery;
class dtNavMesh;
class NavMeshDynamicConnections;
class NavMeshPathSearch;
class dtProximityGrid;
class JobScheduler;

enum
{
    kCrowdAreaCount = 32,
    kCrowdMaxNeighbours = 6,
    kCrowdMaxObstacleNeighbours = 8,
    kCrowdMaxCorners = 4,
    kCrowdAvoidanceConfigCount = 5,
    kCrowdMaxSlices = 16,
    kCrowdAgentsPerSlice = 50,
    kCrowdMaxPath = 256
};

// Update flags of an agent.
enum
{
    kCrowdUpdateAvoidance = 1,
    kCrowdUpdateAutoTraverseOffMeshLink = 2,
    kCrowdUpdateAutoBraking = 4
};

enum NavMeshCrowdAgentState
{
    kCrowdAgentStateIdle = 0,
    kCrowdAgentStateWalking = 1,
    kCrowdAgentStateOffMesh = 2,
    kCrowdAgentStateWaitingForOffMesh = 3
};

struct CrowdAgentParams
{
    float radius;
    float height;
    float maxAcceleration;
    float maxSpeed;
    // 0 is the most important.
    int priority;
    uint8_t updateFlags;
    uint8_t obstacleAvoidanceType;
    uint32_t walkableMask;
};

// One avoidance configuration (32 bytes as the engine keeps it): the sampling
// weights, a flag byte and the adaptive sampling's divisions, rings and depth.
struct CrowdAvoidanceParams
{
    float velocityBias;
    float weightDesiredVelocity;
    float weightCurrentVelocity;
    float weightSide;
    float weightTimeOfImpact;
    float minimumTime;
    float horizonTime;
    uint8_t flags;
    uint8_t adaptiveDivisions;
    uint8_t adaptiveRings;
    uint8_t adaptiveDepth;
};
static_assert(sizeof(CrowdAvoidanceParams) == 32, "an avoidance configuration is 32 bytes");

struct CrowdObstacle
{
    float position[3];
    float velocity[3];
    float radius;
    float height;
};

// A move request's progress.
enum CrowdTargetState
{
    kCrowdTargetNone,
    kCrowdTargetFailed,
    kCrowdTargetValid,
    kCrowdTargetRequesting,
    kCrowdTargetWaitingForPath
};

struct CrowdAgent
{
    bool active;
    uint8_t state;
    bool partial;
    bool braking;
    dtPathCorridor corridor;
    NavMeshLocalBoundary boundary;
    float topologyOptimizationTime;
    int neighbours[kCrowdMaxNeighbours];
    int neighbourCount;
    int obstacleNeighbours[kCrowdMaxObstacleNeighbours];
    int obstacleNeighbourCount;
    float desiredSpeed;
    float position[3];
    float displacement[3];
    float desiredVelocity[3];
    float plannedVelocity[3];
    float velocity[3];
    // Position and velocity when this update began: what neighbours read
    // while the slices integrate.
    float lastPosition[3];
    float lastVelocity[3];
    CrowdAgentParams params;
    NavMeshQueryFilter filter;
    float cornerVertices[kCrowdMaxCorners * 3];
    unsigned char cornerFlags[kCrowdMaxCorners];
    dtPolyRef cornerPolygons[kCrowdMaxCorners];
    int cornerCount;
    uint8_t targetState;
    dtPolyRef targetRef;
    float targetPosition[3];
    // The mesh's change counter when the path was built.
    unsigned pathChangeCounter;
    // Off-mesh link traversal.
    dtPolyRef offMeshRef;
    float offMeshInitPosition[3];
    float offMeshStartPosition[3];
    float offMeshEndPosition[3];
    dtPolyRef offMeshEndPolygon;
    float offMeshTime;
    float offMeshStartDuration;
    float offMeshDuration;
};

class NavMeshCrowd
{
public:
    NavMeshCrowd();
    ~NavMeshCrowd();
    NavMeshCrowd(const NavMeshCrowd&) = delete;
    NavMeshCrowd& operator=(const NavMeshCrowd&) = delete;

    // Initial agent and obstacle capacity (the stores double when full) and
    // the path queue's iterations per update.
    bool Init(int capacity, int pathIterations);
    // Binds the crowd to the mesh; false when the path queue or a query
    // cannot be set up. Agents and obstacles stay as they are.
    bool AttachToMesh(const dtNavMesh* mesh, float maxAgentRadius);
    const dtNavMesh* GetNavMesh() const { return m_NavMesh; }
    void SetHeightQuery(const dtHeightQuery* heightQuery) { m_HeightQuery = heightQuery; }
    const dtHeightQuery* GetHeightQuery() const { return m_HeightQuery; }
    // Null until attached.
    const dtNavMeshQuery* GetNavMeshQuery() const { return m_NavMeshQuery; }
    const float* GetQueryExtents() const { return m_QueryExtents; }

    const CrowdAvoidanceParams& GetObstacleAvoidanceParams(int index) const;
    void SetObstacleAvoidanceParams(int index, const CrowdAvoidanceParams& params);

    // A handle, or -1 when no polygon lies within the query extents of pos.
    int AddAgent(const float* pos, const CrowdAgentParams& params);
    void RemoveAgent(int handle);
    // Null for a handle that is not an active agent.
    const CrowdAgent* GetAgent(int handle) const;
    int GetAgentCapacity() const { return int(m_Agents.size()); }
    // A changed walkable mask marks the agent's path stale.
    void UpdateAgentParameters(int handle, const CrowdAgentParams& params);
    void SetAgentAreaCosts(int handle, const float* costs);
    const NavMeshQueryFilter* GetAgentFilter(int handle) const;
    // Where the costs of off-mesh connections are kept (the mesh asset's
    // connections); every agent's filter prices connections by them.
    void SetConnectionCosts(const NavMeshDynamicConnections* connections);
    // Queues a path to the point on the polygon.
    bool RequestMoveTarget(int handle, dtPolyRef ref, const float* pos);
    // Moves the target within its polygon without a new search.
    bool AdjustMoveTarget(int handle, dtPolyRef ref, const float* pos);
    // Teleports the agent; an agent without a move target is re-projected
    // onto the mesh.
    bool MoveAgent(int handle, const float* pos);
    // After the mesh changed: false (and the agent removed) when no polygon
    // lies within the query extents of its position.
    bool ReplaceAgent(int handle);
    void SetAgentBraking(int handle, bool braking);
    bool IsAgentPathStale(int handle) const;
    float GetAgentRemainingDistance(int handle) const;
    dtPolyRef GetAgentCurrentOffMeshConnection(int handle) const;
    void SetAgentCurrentOffMeshConnection(int handle, dtPolyRef ref);
    int GetActiveAgentCount() const;

    int AddObstacle();
    void RemoveObstacle(int index);
    // Null for an index that is not an active obstacle.
    CrowdObstacle* GetObstacle(int index);

    // Counts changes of the mesh's tiles and connections; paths built before
    // the last change are stale.
    void BumpChangeCounter() { ++m_ChangeCounter; }

    void Update(float dt, dtContext* profiler, JobScheduler* scheduler);
    // Slices the last update ran in (1 when it ran inline).
    int GetLastSliceCount() const { return m_LastSliceCount; }

    // Slices for activeAgents agents with the scheduler's worker count.
    static int ComputeSliceCount(int activeAgents, int workerCount);

    // The phases of the per-agent update, for the job slices.
    enum Phase
    {
        kPhaseNeighbours,
        kPhaseDesiredVelocity,
        kPhaseAvoidance,
        kPhaseMoveCorridors
    };
    void RunPhase(Phase phase, int slice, int begin, int end, float dt);

private:
    void Clear();
    CrowdAgent* Agent(int handle);
    bool NeedsGrow(int capacityNeeded) const;
    void ApplyParams(CrowdAgent& agent, const CrowdAgentParams& params);
    void ApplyHeight(dtNavMeshQuery& query, dtPolyRef ref, float* pos) const;
    void CheckPathValidity(float dt);
    bool FindNearest(const float* pos, const NavMeshQueryFilter& filter, dtPolyRef* ref, float* nearest) const;
    bool IsValidPolygon(dtPolyRef ref, const NavMeshQueryFilter& filter) const;
    void CancelPathRequest(int handle);
    void FinishPathRequest(CrowdAgent& agent);
    void UpdateMoveRequests();
    void OptimizeTopology(float dt);
    void BuildProximityGrid();
    void StartOffMeshTraversals();
    void HandleCollisions();
    void AdvanceOffMeshTraversals(float dt);
    void FinishOffMesh(CrowdAgent& agent);
    void RunPhaseAll(Phase phase, float dt, int sliceCount, JobScheduler* scheduler);
    void EnsureSliceResources();

    const dtNavMesh* m_NavMesh;
    const dtHeightQuery* m_HeightQuery;
    dtNavMeshQuery* m_NavMeshQuery;
    // Path requests are searched one after the other, a few expansions per
    // update; the queue holds the handles still waiting.
    NavMeshPathSearch* m_PathSearch;
    int m_SearchingHandle;
    dynamic_array<int> m_PathRequests;
    NavMeshPathSearch* m_TopologySearch;
    const NavMeshDynamicConnections* m_ConnectionCosts;
    dtProximityGrid* m_Grid;
    int m_GridCapacity;
    float m_MaxAgentRadius;
    float m_QueryExtents[3];
    int m_PathIterations;
    unsigned m_ChangeCounter;
    int m_LastSliceCount;
    CrowdAvoidanceParams m_AvoidanceParams[kCrowdAvoidanceConfigCount];

    dynamic_array<CrowdAgent*> m_Agents;
    dynamic_array<int> m_FreeAgents;
    dynamic_array<CrowdObstacle> m_Obstacles;
    dynamic_array<uint8_t> m_ObstacleActive;
    dynamic_array<int> m_FreeObstacles;
    // The active agents of the current update, in handle order.
    dynamic_array<CrowdAgent*> m_Active;
    dynamic_array<int> m_ActiveObstacles;
    // Connections an agent crosses now: one agent per link.
    dynamic_array<dtPolyRef> m_BusyConnections;
    dtObstacleAvoidanceQuery* m_SliceAvoidance[kCrowdMaxSlices];
    // Local queries keep a node pool each: one for the calling thread, one
    // per job slice.
    NavMeshLocalQuery m_LocalQuery;
    NavMeshLocalQuery m_SliceLocalQueries[kCrowdMaxSlices];
};

// The 16 per-slice queries live in one process-wide table, bound to the mesh
// of the one crowd attached last; slice k uses query k.
dtNavMeshQuery* GetCrowdSliceQuery(int slice);
