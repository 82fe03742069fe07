// The crowd update of 500 agents crossing a baked 60 x 60 floor in tiles,
// through the engine's crowd with its job split on the process's workers,
// against the packaged library's own dtCrowd::update on the same mesh and
// agents; and 10,000 height queries on the mesh's polygons through the
// engine's HeightMeshQuery (detail triangles, no terrains) against the
// library's getPolyHeight of the same points; and destinations for 200
// agents set through the crowd (the nearest polygon, the move request, the
// crowd's path queue until every path is found) against findPath and
// findStraightPath of the same queries on the bare query.

#include <benchmark/benchmark.h>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <thread>
#include <vector>

#include "Benchmarks/BenchmarkRatios.h"
#include "Runtime/Core/JobScheduler.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Navigation/HeightMeshQuery.h"
#include "Runtime/Navigation/NavMeshCrowd.h"
#include "Runtime/Navigation/NavMeshSet.h"
#include "Tools/NavMeshBaker/NavMeshBaker.h"

namespace
{
const int kAgents = 500;
const int kHeightQueries = 10000;
const float kSize = 60.0f;

// Bakes at the first call and keeps the mesh for the rest of the process. All the benchmarks share
// it, and the height points hold pointers into it, so nothing here may free it.
dtNavMesh* BakedMesh()
{
    static dtNavMesh* mesh = [] {
        InitializeThreadMemory();
        NavMeshBaker::Geometry geometry;
        // The box reaches from y = -1 to y = 0, so its top is the floor at height 0, where the
        // agents' starts and targets are placed.
        geometry.AddBox(Vector3f(0, -1, 0), Vector3f(kSize, 0, kSize));
        NavMeshBaker::Settings settings;
        // 60 / 15 gives 4 tiles to a side, 16 in all, so the long paths cross tile borders.
        settings.tileSize = 15.0f;
        const std::vector<uint8_t> set = NavMeshBaker::Bake(geometry, settings);
        dtNavMesh* created = nullptr;
        NavMeshSet::Create(set.data(), set.size(), created);
        return created;
    }();
    return mesh;
}

// Agent i starts on a grid and is sent to the mirrored point.
void AgentStartAndTarget(int i, float* start, float* target)
{
    // Rows of 40: agent 85 is column 5 of row 2 and starts at (8, 0, 4.4), with its target at (52,
    // 0, 55.6). The 500 agents fill 12 rows and half of a 13th, all well inside the floor.
    const float x = 2.0f + 1.2f * float(i % 40), z = 2.0f + 1.2f * float(i / 40);
    start[0] = x;
    start[1] = 0;
    start[2] = z;
    target[0] = kSize - x;
    target[1] = 0;
    target[2] = kSize - z;
}

JobScheduler& Scheduler()
{
    // One thread fewer than the hardware has, leaving room for the calling thread: 8 give 7
    // workers and 1 gives none. The call may return 0 when the number is unknown, and the max
    // keeps that from becoming -1.
    static JobScheduler scheduler(int(std::max(1u, std::thread::hardware_concurrency()) - 1));
    return scheduler;
}

void BM_EngineCrowdUpdate(benchmark::State& state)
{
    dtNavMesh* mesh = BakedMesh();
    NavMeshCrowd crowd;
    crowd.Init(4, 100);
    crowd.AttachToMesh(mesh, 4.0f);
    for (int i = 0; i < kAgents; ++i)
    {
        float start[3], target[3], nearest[3];
        AgentStartAndTarget(i, start, target);
        // The first four numbers are the ones the library benchmark sets as radius, height,
        // acceleration and speed. A change on one side has to be made on the other, or the ratio
        // compares different crowds.
        const CrowdAgentParams params = {0.4f, 2.0f, 8.0f, 3.5f, 49, 1 | 4, 3, 0xFFFFFFFFu};
        const int handle = crowd.AddAgent(start, params);
        // Starts at 0, the reference that stands for no polygon.
        dtPolyRef ref = 0;
        crowd.GetNavMeshQuery()->findNearestPoly(target, crowd.GetQueryExtents(),
                                                 &crowd.GetAgentFilter(handle)->GetLibraryFilter(), &ref, nearest);
        crowd.RequestMoveTarget(handle, ref, nearest);
    }
    // The paths are searched before timing starts, as the baseline's are.
    crowd.Update(0.0001f, nullptr, &Scheduler());
    // The crowd is not reset between iterations: each one moves the agents on by a thirtieth of a
    // second, so the run covers successive stages of the crossing. The library's loop does the
    // same.
    for (auto _ : state)
        crowd.Update(1.0f / 30.0f, nullptr, &Scheduler());
    // The count from the last update, not an average over the run.
    state.counters["slices"] = crowd.GetLastSliceCount();
}

void BM_LibraryCrowdUpdate(benchmark::State& state)
{
    dtNavMesh* mesh = BakedMesh();
    dtCrowd* crowd = dtAllocCrowd();
    // The capacity equals the number of agents, so each addAgent below finds a free slot.
    crowd->init(kAgents, 4.0f, mesh);
    // Copies preset 0, changes the sampling and stores the result in slot 3, which the agents
    // choose below through obstacleAvoidanceType. With 7 divisions and 2 rings, the adaptive
    // sampler tries up to 7 * 2 + 1 = 15 velocities in each of its 3 passes.
    dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
    avoidance.adaptiveDivs = 7;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 3;
    crowd->setObstacleAvoidanceParams(3, &avoidance);
    for (int i = 0; i < kAgents; ++i)
    {
        float start[3], target[3], nearest[3];
        AgentStartAndTarget(i, start, target);
        dtCrowdAgentParams params = {};
        params.radius = 0.4f;
        params.height = 2.0f;
        params.maxAcceleration = 8.0f;
        params.maxSpeed = 3.5f;
        // Both ranges follow from the radius: 0.4 * 12 = 4.8 for collisions and 0.4 * 30 = 12 for
        // path optimisation.
        params.collisionQueryRange = params.radius * 12.0f;
        params.pathOptimizationRange = params.radius * 30.0f;
        // Separation is left out of the flags, so neighbours affect an agent through obstacle
        // avoidance and the crowd's collision handling.
        params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS |
                             DT_CROWD_OPTIMIZE_TOPO;
        params.obstacleAvoidanceType = 3;
        const int index = crowd->addAgent(start, &params);
        dtPolyRef ref = 0;
        crowd->getNavMeshQuery()->findNearestPoly(target, crowd->getQueryHalfExtents(), crowd->getFilter(0), &ref,
                                                  nearest);
        crowd->requestMoveTarget(index, ref, nearest);
    }
    // A step of almost no time: it lets the crowd start on the move requests before the timing
    // while the agents stay practically where they are.
    crowd->update(0.0001f, nullptr);
    for (auto _ : state)
        crowd->update(1.0f / 30.0f, nullptr);
    dtFreeCrowd(crowd);
}

// Holds what either side needs to ask for a height: the library takes the reference, the engine
// the tile and polygon. Resolving them in advance keeps that lookup out of both loops.
struct HeightPoint
{
    dtPolyRef ref;
    const dtMeshTile* tile;
    const dtPoly* polygon;
    float pos[3];
};

// The first call fills the list with the query it is given; later calls return the same list and
// do not use their argument. That is how both height benchmarks get identical points.
const std::vector<HeightPoint>& HeightPoints(dtNavMeshQuery& query)
{
    static std::vector<HeightPoint> points = [&] {
        std::vector<HeightPoint> made;
        dtQueryFilter filter;
        const float extents[3] = {1, 2, 1};
        uint32_t seed = 12345u;
        while (int(made.size()) < kHeightQueries)
        {
            // A linear congruential step that wraps at 32 bits; the fixed seed gives the same
            // points in every run. Dropping the low 8 bits, the least random ones, leaves 24 bits,
            // which a float holds exactly. A fraction of 0.5 gives 1 + 0.5 * 58 = 30, and the
            // results keep 1 unit away from the floor's edges.
            seed = seed * 1664525u + 1013904223u;
            const float x = 1.0f + float(seed >> 8) / float(1u << 24) * (kSize - 2.0f);
            seed = seed * 1664525u + 1013904223u;
            const float z = 1.0f + float(seed >> 8) / float(1u << 24) * (kSize - 2.0f);
            HeightPoint point;
            const float centre[3] = {x, 0.5f, z};
            float nearest[3];
            query.findNearestPoly(centre, extents, &filter, &point.ref, nearest);
            // No polygon was within reach. The sample is dropped and another drawn, so the list
            // still ends with exactly kHeightQueries points.
            if (point.ref == 0)
                continue;
            query.getAttachedNavMesh()->getTileAndPolyByRef(point.ref, &point.tile, &point.polygon);
            point.pos[0] = nearest[0];
            // Lifted 0.1 off the surface, so the height asked for is not simply the y that is
            // passed in.
            point.pos[1] = nearest[1] + 0.1f;
            point.pos[2] = nearest[2];
            made.push_back(point);
        }
        return made;
    }();
    return points;
}

// Created at the first call and kept for the process, like the mesh it is attached to.
dtNavMeshQuery& MeshQuery()
{
    static dtNavMeshQuery* query = [] {
        dtNavMeshQuery* made = dtAllocNavMeshQuery();
        made->init(BakedMesh(), 2048);
        return made;
    }();
    return *query;
}

void BM_HeightMeshQuery(benchmark::State& state)
{
    const std::vector<HeightPoint>& points = HeightPoints(MeshQuery());
    HeightMeshQuery heights;
    heights.Init(nullptr, 0.5f);
    for (auto _ : state)
    {
        // The sum goes to DoNotOptimize below, which keeps the compiler from discarding the
        // queries as unused.
        float sum = 0.0f;
        for (const HeightPoint& point : points)
        {
            float height;
            heights.GetHeight(point.tile, point.polygon, point.pos, &height);
            sum += height;
        }
        benchmark::DoNotOptimize(sum);
    }
    // Items are single height queries, 10,000 to an iteration.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(points.size()));
}

void BM_LibraryPolyHeight(benchmark::State& state)
{
    dtNavMeshQuery& query = MeshQuery();
    const std::vector<HeightPoint>& points = HeightPoints(query);
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (const HeightPoint& point : points)
        {
            float height;
            query.getPolyHeight(point.ref, point.pos, &height);
            sum += height;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(points.size()));
}
const int kDestinationAgents = 200;

// Agent i's two destinations, swapped every round so every request searches.
void Destination(int i, int round, float* point)
{
    // Rows of 20: agent 45 is column 5 of row 2, so x = 9 and z = 4.8. Odd rounds give (9, 0, 4.8)
    // and even rounds the mirrored (51, 0, 55.2).
    const float x = 2.0f + 1.4f * float(i % 20), z = 2.0f + 1.4f * float(i / 20);
    const bool mirrored = (round & 1) != 0;
    point[0] = mirrored ? x : kSize - x;
    point[1] = 0;
    point[2] = mirrored ? z : kSize - z;
}

void BM_CrowdSetDestination(benchmark::State& state)
{
    dtNavMesh* mesh = BakedMesh();
    NavMeshCrowd crowd;
    crowd.Init(4, 100);
    crowd.AttachToMesh(mesh, 4.0f);
    std::vector<int> handles;
    for (int i = 0; i < kDestinationAgents; ++i)
    {
        float start[3];
        // Round 1 gives the unmirrored point, so the agents start opposite their first
        // destinations, those of round 0.
        Destination(i, 1, start);
        // No avoidance: the work measured is the path search.
        const CrowdAgentParams params = {0.4f, 2.0f, 8.0f, 3.5f, 49, 0, 0, 0xFFFFFFFFu};
        handles.push_back(crowd.AddAgent(start, params));
    }
    int round = 0;
    int64_t updates = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < kDestinationAgents; ++i)
        {
            float target[3], nearest[3];
            Destination(i, round, target);
            dtPolyRef ref = 0;
            crowd.GetNavMeshQuery()->findNearestPoly(target, crowd.GetQueryExtents(),
                                                     &crowd.GetAgentFilter(handles[size_t(i)])->GetLibraryFilter(),
                                                     &ref, nearest);
            crowd.RequestMoveTarget(handles[size_t(i)], ref, nearest);
        }
        // Frames without time: the queue searches, nobody moves.
        bool waiting = true;
        // One update need not finish all the searches, so the loop repeats until no agent is still
        // requesting or waiting for a path. An iteration therefore covers the complete search for
        // all 200 agents.
        while (waiting)
        {
            crowd.Update(1e-6f, nullptr, nullptr);
            ++updates;
            waiting = false;
            for (int handle : handles)
            {
                const uint8_t target = crowd.GetAgent(handle)->targetState;
                waiting = waiting || target == kCrowdTargetRequesting || target == kCrowdTargetWaitingForPath;
            }
        }
        ++round;
    }
    // Updates needed per round of destinations. The max keeps the division valid if no iteration
    // was run.
    state.counters["updates"] = benchmark::Counter(double(updates) / double(std::max<int64_t>(1, state.iterations())));
}

void BM_LibraryFindPath(benchmark::State& state)
{
    dtNavMesh* mesh = BakedMesh();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    query->init(mesh, 4096);
    dtQueryFilter filter;
    const float extents[3] = {8, 6, 8};
    std::vector<dtPolyRef> startRefs(kDestinationAgents);
    // Three floats to an agent, so the position of agent i begins at 3 * i. The starts are
    // resolved once, before the loop, because nobody moves in this benchmark.
    std::vector<float> starts(3 * kDestinationAgents);
    for (int i = 0; i < kDestinationAgents; ++i)
    {
        float start[3];
        Destination(i, 1, start);
        query->findNearestPoly(start, extents, &filter, &startRefs[size_t(i)], &starts[3 * size_t(i)]);
    }
    int round = 0;
    // Room for 256 polygons and 256 corner points of three floats. The limits passed to the two
    // calls below must match these sizes.
    dtPolyRef path[256];
    float straight[256 * 3];
    for (auto _ : state)
    {
        for (int i = 0; i < kDestinationAgents; ++i)
        {
            float target[3], nearest[3];
            Destination(i, round, target);
            dtPolyRef ref = 0;
            query->findNearestPoly(target, extents, &filter, &ref, nearest);
            int count = 0, straightCount = 0;
            // The polygons found here and their count are the corridor that findStraightPath then
            // pulls into corner points, so the order of the two calls is fixed.
            query->findPath(startRefs[size_t(i)], ref, &starts[3 * size_t(i)], nearest, &filter, path, &count, 256);
            // The two null arguments are the optional outputs for corner flags and polygon
            // references, which are not needed here.
            query->findStraightPath(&starts[3 * size_t(i)], nearest, path, count, straight, nullptr, nullptr,
                                    &straightCount, 256);
            benchmark::DoNotOptimize(straightCount);
        }
        ++round;
    }
    dtFreeNavMeshQuery(query);
}
} // namespace

BENCHMARK(BM_CrowdSetDestination)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibraryFindPath)->Unit(benchmark::kMicrosecond);
// The engine's crowd spreads its work over worker threads, whose time the calling thread's CPU
// clock would miss. Both crowd benchmarks are therefore timed by the wall clock, and their pair in
// main compares real time.
BENCHMARK(BM_EngineCrowdUpdate)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_LibraryCrowdUpdate)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_HeightMeshQuery)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibraryPolyHeight)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // The first name of each pair is the engine's benchmark and the second its library baseline.
    return BenchmarkRatios::Run(argc, argv,
                                {{"BM_EngineCrowdUpdate", "BM_LibraryCrowdUpdate", BenchmarkRatios::kRealTime},
                                 {"BM_HeightMeshQuery", "BM_LibraryPolyHeight", BenchmarkRatios::kCpuTime},
                                 {"BM_CrowdSetDestination", "BM_LibraryFindPath", BenchmarkRatios::kCpuTime}});
}
