/*
 * Drives agents over small baked meshes and compares what an agent reports with what its entry in
 * the crowd holds. An agent tries to join the crowd when it is made, so the mesh is loaded first,
 * except where the lack of one is the point. SetDestination then files a request and Frame steps
 * the simulation by the given time. The last two tests build their own ground from boxes of
 * different areas and follow the agent's position frame by frame.
 */
#include <algorithm>
#include <cmath>

#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshCrowd.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/Navigation/NavigationTestEnvironment.h"
#include "Tests/Support/EngineLogCapture.h"

namespace NavigationTests
{
namespace
{
class NavMeshAgentTest : public NavigationTest
{
protected:
    // Dereferences the component without a check, so the object must carry a NavMeshAgent.
    NavMeshAgent& AgentOf(Ardyn::GameObject& gameObject) { return *gameObject.QueryComponent<NavMeshAgent>(); }
};

TEST_F(NavMeshAgentTest, AvoidancePriorityIsClampedAndInvertedForTheCrowd)
{
    LoadScene(&MakeNavMesh(BakeFloor()));
    NavMeshAgent& agent = AgentOf(MakeAgent(Vector3f(5, 0, 5)));
    const struct
    {
        // The stored value is clamped to 0..99 and the crowd gets 99 minus it: 150 is stored as 99
        // and becomes 0, -3 is stored as 0 and becomes 99, 50 becomes 49.
        int set, stored, crowd;
    } cases[] = {{150, 99, 0}, {-3, 0, 99}, {50, 50, 49}};
    for (const auto& c : cases)
    {
        agent.SetAvoidancePriority(c.set);
        EXPECT_EQ(agent.GetAvoidancePriority(), c.stored) << c.set;
        EXPECT_EQ(agent.GetCrowdParams().priority, c.crowd) << c.set;
        // The new priority must also reach the entry that is already in the crowd, not just the
        // parameters the agent hands out.
        EXPECT_EQ(GetNavMeshManager()->GetCrowd()->GetAgent(agent.GetCrowdHandle())->params.priority, c.crowd);
    }
}

TEST_F(NavMeshAgentTest, TheTransformsScaleSizesTheCrowdAgent)
{
    LoadScene(&MakeNavMesh(BakeFloor()));
    Ardyn::GameObject& gameObject = MakeAgent(Vector3f(5, 0, 5));
    NavMeshAgent& agent = AgentOf(gameObject);
    // The scale changes after the agent has joined, so the live entry has to follow. Three
    // different factors show which axis counts: y gives the height its 3, and the radius gets 2
    // rather than the 1 of z.
    gameObject.GetTransform()->SetLocalScale(Vector3f(2, 3, 1));
    const CrowdAgent* crowdAgent = GetNavMeshManager()->GetCrowd()->GetAgent(agent.GetCrowdHandle());
    ASSERT_NE(crowdAgent, nullptr);
    EXPECT_FLOAT_EQ(crowdAgent->params.radius, 2.0f * agent.GetRadius());
    EXPECT_FLOAT_EQ(crowdAgent->params.height, 3.0f * agent.GetHeight());
}

TEST_F(NavMeshAgentTest, AgentsThatCannotJoinWarnAndDestinationsOutsideTheCrowdFail)
{
    {
        // No scene mesh: no crowd.
        EngineLogCapture log;
        NavMeshAgent& agent = AgentOf(MakeAgent(Vector3f(5, 0, 5)));
        EXPECT_FALSE(agent.InCrowd());
        EXPECT_EQ(log.Count("Failed to create agent because there is no valid NavMesh"), 1);
        EXPECT_FALSE(agent.SetDestination(Vector3f(1, 0, 1)));
        EXPECT_EQ(log.Count("\"SetDestination\" can only be called on an active agent that has been placed on a "
                            "NavMesh."),
                  1);
        // Outside the crowd there is no path to measure, and infinity keeps a caller from taking
        // the answer for an arrival, as 0 would.
        EXPECT_TRUE(std::isinf(agent.GetRemainingDistance()));
        EXPECT_EQ(log.Count("\"GetRemainingDistance\" can only be called"), 1);
    }
    LoadScene(&MakeNavMesh(BakeFloor()));
    EngineLogCapture log;
    // A mesh is loaded by now, so it is the distance alone that keeps this agent out, with a
    // warning of its own.
    NavMeshAgent& far = AgentOf(MakeAgent(Vector3f(60, 30, 60)));
    EXPECT_FALSE(far.InCrowd());
    EXPECT_EQ(log.Count("Failed to create agent because it is not close enough to the NavMesh"), 1);
}

TEST_F(NavMeshAgentTest, ADestinationOffTheMeshFailsButIsRemembered)
{
    LoadScene(&MakeNavMesh(BakeFloor()));
    NavMeshAgent& agent = AgentOf(MakeAgent(Vector3f(5, 0, 5)));
    EXPECT_FALSE(agent.SetDestination(Vector3f(80, 40, 80)));
    EXPECT_EQ(agent.GetDestination().x, 80.0f);
    EXPECT_NE(agent.GetStateBits() & NavMeshAgent::kDestinationRequested, 0);
    // A non-finite point is refused and changes nothing.
    EngineLogCapture log;
    EXPECT_FALSE(agent.SetDestination(Vector3f(NAN, 0, 0)));
    EXPECT_EQ(agent.GetDestination().x, 80.0f);
    EXPECT_EQ(log.Count("not a finite point"), 1);
}
TEST_F(NavMeshAgentTest, HeadingStepsTurnTowardTheVelocityWithoutPassingIt)
{
    LoadScene(&MakeNavMesh(BakeFloor()));
    Ardyn::GameObject& gameObject = MakeAgent(Vector3f(2, 0, 5));
    NavMeshAgent& agent = AgentOf(gameObject);
    const CrowdAgent* crowdAgent = GetNavMeshManager()->GetCrowd()->GetAgent(agent.GetCrowdHandle());
    // Standing still: the heading stays.
    agent.SetHeading(1.0f);
    Frame(0.1f);
    EXPECT_FLOAT_EQ(agent.GetHeading(), 1.0f);

    // The way runs along +x, which keeps the heading near pi/2, far from the jump at +-pi that
    // would upset the plain differences below.
    ASSERT_TRUE(agent.SetDestination(Vector3f(18, 0, 5)));
    // These frames give the agent a velocity; without one there is no direction to turn to.
    for (int i = 0; i < 5; ++i)
        Frame(0.1f);
    const float kDegrees = 3.14159265f / 180.0f;
    const struct
    {
        // The offset is in radians from the velocity's heading, the angular speed in degrees per
        // second. The slow case turns 10 x 0.1 = 1 degree, about 0.0175 radians, so an offset of
        // -1 shrinks to about -0.9825.
        float offset, angularSpeed, dt;
        bool faces;
    } cases[] = {
        // dt x (speed + 1) >= 1 with a large angular speed: facing after one step, from either side.
        {-1.0f, 1e6f, 0.5f, true},
        {0.3f, 1e6f, 0.5f, true},
        // A slow turn moves by its angular speed only.
        {-1.0f, 10.0f, 0.1f, false},
    };
    for (const auto& c : cases)
    {
        // With x before z the angle is measured from +z toward +x, so a run along +x reads as
        // pi/2.
        const float before = std::atan2(crowdAgent->velocity[0], crowdAgent->velocity[2]);
        agent.SetHeading(before + c.offset);
        agent.SetAngularSpeed(c.angularSpeed);
        Frame(c.dt);
        // Read again because the frame may have changed the velocity, and the heading is held
        // against the new one.
        const float target = std::atan2(crowdAgent->velocity[0], crowdAgent->velocity[2]);
        // The last check flips its sign by the side the turn began on: from an offset of 0.3, a
        // heading that ends 0.1 below the target gives -0.1 x -1 = 0.1 and fails.
        if (c.faces)
            EXPECT_NEAR(agent.GetHeading(), target, 1e-5f) << c.offset;
        else
            EXPECT_NEAR(agent.GetHeading(), before + c.offset + c.dt * c.angularSpeed * kDegrees, 1e-5f);
        // Never past the velocity's direction.
        EXPECT_LE((agent.GetHeading() - target) * (c.offset < 0 ? 1.0f : -1.0f), 1e-5f) << c.offset;
    }
}

TEST_F(NavMeshAgentTest, TheSameDestinationPolygonAdjustsTheTargetUnlessThePathWentStale)
{
    LoadScene(&MakeNavMesh(BakeFloor()));
    NavMeshAgent& agent = AgentOf(MakeAgent(Vector3f(2, 0, 2)));
    NavMeshCrowd& crowd = *GetNavMeshManager()->GetCrowd();
    const CrowdAgent* crowdAgent = crowd.GetAgent(agent.GetCrowdHandle());
    ASSERT_TRUE(agent.SetDestination(Vector3f(15, 0, 15)));
    Frame(0.05f);
    ASSERT_EQ(crowdAgent->targetState, kCrowdTargetValid);
    // Kept to prove that the next point shares the polygon; in another polygon the target could
    // not simply be adjusted.
    const dtPolyRef polygon = crowdAgent->targetRef;
    ASSERT_TRUE(agent.SetDestination(Vector3f(15.2f, 0, 15.1f)));
    ASSERT_EQ(crowdAgent->targetRef, polygon) << "the fixture's second point lies in the same polygon";
    EXPECT_EQ(crowdAgent->targetState, kCrowdTargetValid) << "adjusted, no new search";
    EXPECT_NEAR(crowdAgent->targetPosition[0], 15.2f, 1e-4f);
    crowd.BumpChangeCounter();
    // No frame runs between this call and the check, so the state seen is the one SetDestination
    // itself left.
    ASSERT_TRUE(agent.SetDestination(Vector3f(15.1f, 0, 15.2f)));
    EXPECT_EQ(crowdAgent->targetState, kCrowdTargetRequesting) << "a stale path searches again";
}
TEST_F(NavMeshAgentTest, TheWalkableMaskKeepsEachOfThe32AreasApart)
{
    // A strip of one area across the straight way from (4, 5) to (16, 5),
    // with a way around it north of z = 14 on area 0.
    const struct
    {
        int stripArea;
        // Bit n admits area n: 1 | (1 << 16) admits 0 and 16, so a strip of 31 is walked round and
        // one of 16 is crossed. Bit 0 is set in each mask because the rest of the ground is area
        // 0.
        uint32_t mask;
        bool crosses;
    } cases[] = {
        {20, ~(1u << 20), false},
        {20, 0xFFFFFFFFu, true},
        {31, 1u | (1u << 16), false},
        {16, 1u | (1u << 16), true},
        {5, ~(1u << 5), false},
    };
    for (const auto& c : cases)
    {
        NavMeshBaker::Geometry geometry;
        geometry.AddBox(Vector3f(0, -1, 0), Vector3f(8, 0, 20));
        geometry.AddBox(Vector3f(8, -1, 0), Vector3f(12, 0, 14), c.stripArea);
        geometry.AddBox(Vector3f(8, -1, 14), Vector3f(12, 0, 20));
        geometry.AddBox(Vector3f(12, -1, 0), Vector3f(20, 0, 20));
        LoadScene(&MakeNavMesh(NavMeshBaker::Bake(geometry, NavMeshBaker::Settings())));
        Ardyn::GameObject& gameObject = MakeAgent(Vector3f(4, 0, 5));
        NavMeshAgent& agent = AgentOf(gameObject);
        agent.SetWalkableMask(c.mask);
        ASSERT_TRUE(agent.SetDestination(Vector3f(16, 0, 5))) << c.stripArea;
        bool crossed = false;
        // 300 steps of 0.05 make 15 seconds, for about 24 units on the way round against 12
        // straight across.
        for (int i = 0; i < 300; ++i)
        {
            Frame(0.05f);
            const Vector3f p = gameObject.GetTransform()->GetPosition();
            // The box lies 0.5 inside the strip's edges at x = 8, x = 12 and z = 14, so cutting
            // the corner closely does not count as crossing.
            crossed = crossed || (p.x > 8.5f && p.x < 11.5f && p.z < 13.5f);
        }
        const Vector3f end = gameObject.GetTransform()->GetPosition();
        EXPECT_EQ(crossed, c.crosses) << "strip area " << c.stripArea << ", mask " << std::hex << c.mask;
        EXPECT_LT(std::hypot(end.x - 16.0f, end.z - 5.0f), 0.5f) << "strip area " << c.stripArea;
        DestroyObjectImmediate(&gameObject);
    }
}

TEST_F(NavMeshAgentTest, AnAgentThatOvershootsATurnIsHeldOutOfTheAreasItsMaskExcludes)
{
    // A fast agent runs east along a lane and turns north into a corridor
    // whose east side is a strip of another area: its momentum carries it
    // past the turn, and only the walkable mask keeps its move along the
    // surface out of the strip.
    const struct
    {
        int laneArea;
        int stripArea;
        uint32_t mask;
        // The case that admits all areas is the control: it shows that momentum does carry the
        // agent over the border, without which the other cases would prove nothing about the mask.
        bool entersStrip;
    } cases[] = {
        {16, 20, 1u | (1u << 16), false},
        {17, 31, ~(1u << 31), false},
        {16, 20, 0xFFFFFFFFu, true},
        {0, 5, ~(1u << 5), false},
    };
    for (const auto& c : cases)
    {
        NavMeshBaker::Geometry geometry;
        geometry.AddBox(Vector3f(0, -1, 3), Vector3f(10, 0, 7), c.laneArea);
        geometry.AddBox(Vector3f(6, -1, 7), Vector3f(10, 0, 20), c.laneArea);
        geometry.AddBox(Vector3f(10, -1, 0), Vector3f(16, 0, 20), c.stripArea);
        LoadScene(&MakeNavMesh(NavMeshBaker::Bake(geometry, NavMeshBaker::Settings())));
        Ardyn::GameObject& gameObject = MakeAgent(Vector3f(1, 0, 5));
        NavMeshAgent& agent = AgentOf(gameObject);
        agent.SetWalkableMask(c.mask);
        agent.SetSpeed(12.0f);
        // At this rate a start from x = 1 reaches about 10.6 by x = 8, and stopping from there
        // takes some 7 units, while the strip is only 2 away.
        agent.SetAcceleration(8.0f);
        ASSERT_TRUE(agent.SetDestination(Vector3f(8, 0, 18))) << c.stripArea;
        // The strip begins at x = 10.
        float furthestEast = 0.0f;
        for (int i = 0; i < 300; ++i)
        {
            Frame(0.05f);
            // The maximum is kept because the agent comes back to x = 8 in the end, where its last
            // position would hide the overshoot.
            furthestEast = std::max(furthestEast, gameObject.GetTransform()->GetPosition().x);
        }
        const Vector3f end = gameObject.GetTransform()->GetPosition();
        EXPECT_EQ(furthestEast > 10.0f, c.entersStrip)
            << "strip area " << c.stripArea << ", mask " << std::hex << c.mask << std::dec
            << ", furthest east " << furthestEast;
        // Being held at the border must not leave the agent stuck there; it still has to arrive.
        EXPECT_LT(std::hypot(end.x - 8.0f, end.z - 18.0f), 0.5f) << "strip area " << c.stripArea;
        DestroyObjectImmediate(&gameObject);
    }
}
} // namespace
} // namespace NavigationTests
