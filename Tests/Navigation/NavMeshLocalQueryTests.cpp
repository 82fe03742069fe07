/*
 * Bakes a floor crossed by a strip of another area and checks that the strip acts as a wall
 * exactly when the filter's mask leaves that area out. Each row builds its own mesh and filter and
 * puts the same question to three users of NavMeshLocalQuery: a move along the surface, a ray and
 * the local boundary. FindNearestPolygon supplies the polygon and on-mesh point that each of them
 * starts from.
 */
#include <DetourNavMeshQuery.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshLocalBoundary.h"
#include "Runtime/Navigation/NavMeshLocalQuery.h"
#include "Runtime/Navigation/NavMeshPathSearch.h"
#include "Runtime/Navigation/NavMeshQueryFilter.h"
#include "Tests/Navigation/NavigationTestEnvironment.h"

namespace NavigationTests
{
namespace
{
class NavMeshLocalQueryTest : public NavigationTest
{
};

TEST_F(NavMeshLocalQueryTest, MovesRaysAndWallsTreatAnAreaTheMaskExcludesAsAWall)
{
    // Floor of area 16 (or 0) west of x = 8 and east of x = 12, a strip of
    // another area between.
    const struct
    {
        int floorArea;
        int stripArea;
        uint32_t mask;
        // True when the mask has the strip's bit. ~(1u << 20) clears bit 20 and closes strip 20
        // while floor 16 stays usable. The row with area 31 sets bit 30 instead, so a shift that
        // is off by one would wrongly open it.
        bool open;
    } cases[] = {
        {16, 20, 1u << 16, false},
        {16, 20, ~(1u << 20), false},
        {17, 31, (1u << 17) | (1u << 30), false},
        {16, 20, 0xFFFFFFFFu, true},
        {16, 20, (1u << 16) | (1u << 20), true},
        {0, 5, ~(1u << 5), false},
    };
    for (const auto& c : cases)
    {
        NavMeshBaker::Geometry geometry;
        geometry.AddBox(Vector3f(0, -1, 0), Vector3f(8, 0, 10), c.floorArea);
        geometry.AddBox(Vector3f(8, -1, 0), Vector3f(12, 0, 10), c.stripArea);
        geometry.AddBox(Vector3f(12, -1, 0), Vector3f(20, 0, 10), c.floorArea);
        NavMesh& navMesh = MakeNavMesh(NavMeshBaker::Bake(geometry, NavMeshBaker::Settings()));
        ASSERT_NE(navMesh.GetNavMesh(), nullptr);
        NavMeshQueryFilter filter;
        filter.SetWalkableMask(c.mask);
        NavMeshLocalQuery local;
        ASSERT_TRUE(local.Init(navMesh.GetNavMesh()));
        const float start[3] = {4, 0, 5}, extents[3] = {1, 1, 1};
        dtPolyRef startRef = 0;
        float onMesh[3];
        ASSERT_TRUE(NavMeshPathSearch::FindNearestPolygon(*navMesh.GetNavMeshQuery(), start, extents, filter,
                                                          &startRef, onMesh));
        const std::string row = "strip area " + std::to_string(c.stripArea) + ", mask " + std::to_string(c.mask);

        // A move into the middle of the strip.
        const float goal[3] = {10, onMesh[1], 5};
        float result[3];
        dtPolyRef visited[16];
        int visitedCount = 0;
        ASSERT_TRUE(dtStatusSucceed(
            local.MoveAlongSurface(startRef, onMesh, goal, filter, result, visited, &visitedCount, 16)))
            << row;
        if (c.open)
            EXPECT_NEAR(result[0], 10.0f, 1e-3f) << row;
        else
            EXPECT_LT(result[0], 8.2f) << row;
        ASSERT_GT(visitedCount, 0) << row;
        // The start polygon comes first even when the move is stopped at the wall.
        EXPECT_EQ(visited[0], startRef) << row;

        // A ray across the strip to the east floor.
        const float end[3] = {16, onMesh[1], 5};
        float t = 0.0f;
        dtPolyRef crossed[32];
        int crossedCount = 0;
        local.Raycast(startRef, onMesh, end, filter, &t, crossed, &crossedCount, 32);
        // FLT_MAX means the ray met no wall. Otherwise t is a fraction of the way: from 4 to 16, a
        // wall at 8 gives t = 1/3, and the limit of 8.2 leaves 0.2 for the baked edge.
        if (c.open)
            EXPECT_EQ(t, FLT_MAX) << row;
        else
            EXPECT_LT(onMesh[0] + t * (end[0] - onMesh[0]), 8.2f) << row;
        // The polygon behind the wall must not be reported, as the filter excludes it.
        for (int i = 0; i < crossedCount; ++i)
            EXPECT_TRUE(local.IsUsable(crossed[i], filter)) << row;

        // The walls an agent at (7, 5) steers clear of: one along x = 8
        // exactly when the strip is closed.
        const float nearStrip[3] = {7, onMesh[1], 5};
        float at[3];
        dtPolyRef nearRef = 0;
        ASSERT_TRUE(NavMeshPathSearch::FindNearestPolygon(*navMesh.GetNavMeshQuery(), nearStrip, extents, filter,
                                                          &nearRef, at));
        NavMeshLocalBoundary boundary;
        // A radius of 3 around x = 7 reaches to 10, so an edge at x = 8 is well within it.
        boundary.Update(nearRef, at, 3.0f, local, filter);
        EXPECT_TRUE(boundary.IsValid(local, filter)) << row;
        bool wallAlongStrip = false;
        for (int s = 0; s < boundary.GetSegmentCount(); ++s)
        {
            const float* segment = boundary.GetSegment(s);
            // A segment is two points, with x at 0 and 3 and z at 2 and 5. Both ends must be near
            // x = 8 and more than 0.5 apart in z, so a short stub does not count as the wall.
            const bool alongX8 = std::fabs(segment[0] - 8.0f) < 0.2f && std::fabs(segment[3] - 8.0f) < 0.2f;
            wallAlongStrip = wallAlongStrip || (alongX8 && std::fabs(segment[2] - segment[5]) > 0.5f);
        }
        EXPECT_EQ(wallAlongStrip, !c.open) << row;
    }
}
} // namespace
} // namespace NavigationTests
