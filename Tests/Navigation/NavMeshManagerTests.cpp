/*
 * Drives the navigation manager and the crowd by stepping frames by hand and reading back agent
 * state and transforms. The first tests go through the engine's manager: an agent is made on a
 * walled floor, given a destination, and its crowd record is compared with its game object. The
 * later ones bypass the manager and run a crowd of their own on a job scheduler, checking both how
 * many slices an update uses and that the agents still arrive.
 */
#include <DetourNavMesh.h>

#include <cmath>
#include <memory>

#include "Runtime/Core/JobScheduler.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshCrowd.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/Navigation/NavigationTestEnvironment.h"
#include "Tests/Support/EngineLogCapture.h"

namespace NavigationTests
{
namespace
{
// The floor has its wall, and the mesh is loaded before a test makes an agent, so a crowd is
// already there when the agent is added. The assertion in SetUp is fatal, so GoogleTest skips the
// test body if the crowd did not start.
class NavMeshManagerTest : public NavigationTest
{
protected:
    void SetUp() override
    {
        m_NavMesh = &MakeNavMesh(BakeFloor(true));
        LoadScene(m_NavMesh);
        ASSERT_NE(GetNavMeshManager()->GetCrowd(), nullptr);
    }
    NavMeshAgent& AgentOf(Ardyn::GameObject& gameObject) { return *gameObject.QueryComponent<NavMeshAgent>(); }

    NavMesh* m_NavMesh = nullptr;
};

TEST_F(NavMeshManagerTest, RemovingTheFirstOfThreeAgentsMovesTheThirdIntoItsPlace)
{
    NavMeshAgent& first = AgentOf(MakeAgent(Vector3f(2, 0, 2)));
    NavMeshAgent& second = AgentOf(MakeAgent(Vector3f(4, 0, 2)));
    NavMeshAgent& third = AgentOf(MakeAgent(Vector3f(6, 0, 2)));
    // Indexes follow the order of creation: 0, 1 and 2. Removing index 0 fills the hole with the
    // last agent instead of shifting the rest, so the third goes from 2 to 0 and the second stays
    // at 1.
    ASSERT_EQ(third.GetManagerIndex(), 2);
    first.SetEnabled(false);
    const dynamic_array<NavMeshAgent*>& agents = GetNavMeshManager()->GetAgents();
    ASSERT_EQ(agents.size(), 2u);
    EXPECT_EQ(agents[0], &third);
    EXPECT_EQ(third.GetManagerIndex(), 0);
    EXPECT_EQ(agents[1], &second);
    EXPECT_EQ(first.GetManagerIndex(), -1);
    EXPECT_FALSE(first.InCrowd());
}

TEST_F(NavMeshManagerTest, AFrameOfZeroDeltaTimeUpdatesNoCrowdAndWritesNothingBack)
{
    Ardyn::GameObject& gameObject = MakeAgent(Vector3f(2, 0, 2));
    NavMeshAgent& agent = AgentOf(gameObject);
    GetTimeManager().SetTimeScale(0.0f);
    // The time manager's first frames after the change still have time.
    for (int i = 0; i < 3 && GetTimeManager().GetDeltaTime() != 0.0f; ++i)
        Frame(0.1f);
    // The delta must be zero before the destination is set. A frame with time left in it could let
    // the crowd take up the request and spoil the check on the target state below.
    ASSERT_EQ(GetTimeManager().GetDeltaTime(), 0.0f);
    ASSERT_TRUE(agent.SetDestination(Vector3f(8, 0, 2)));
    for (int i = 0; i < 10; ++i)
        Frame(0.1f);
    const CrowdAgent* crowdAgent = GetNavMeshManager()->GetCrowd()->GetAgent(agent.GetCrowdHandle());
    // The request is still waiting in its first state after ten frames, which shows that no crowd
    // update consumed it.
    EXPECT_EQ(crowdAgent->targetState, kCrowdTargetRequesting);
    EXPECT_NEAR(crowdAgent->position[0], 2.0f, 1e-4f);
    EXPECT_NEAR(gameObject.GetTransform()->GetPosition().x, 2.0f, 1e-6f);
    // The same frames with time move it.
    GetTimeManager().SetTimeScale(1.0f);
    // Ten frames of 0.1 make one second, and the same request now carries the agent at least half
    // a unit, without a new SetDestination.
    for (int i = 0; i < 10; ++i)
        Frame(0.1f);
    EXPECT_GT(gameObject.GetTransform()->GetPosition().x, 2.5f);
}

TEST_F(NavMeshManagerTest, AnAgentWalksAroundTheWallToItsDestinationAndFacesItsWay)
{
    Ardyn::GameObject& gameObject = MakeAgent(Vector3f(5, 0, 5));
    NavMeshAgent& agent = AgentOf(gameObject);
    ASSERT_TRUE(agent.InCrowd());
    ASSERT_TRUE(agent.SetDestination(Vector3f(15, 0, 5)));
    float travelled = 0.0f;
    Vector3f previous = gameObject.GetTransform()->GetPosition();
    bool passedBehindTheWall = false;
    // The remaining distance is not consulted for the first ten frames, so a small value reported
    // before the path is worked out cannot end the walk. The limit of 600 frames is 20 seconds.
    for (int i = 0; i < 600 && (i < 10 || agent.GetRemainingDistance() > 0.1f); ++i)
    {
        Frame(1.0f / 30.0f);
        const Vector3f position = gameObject.GetTransform()->GetPosition();
        // Adds up the horizontal length of each step; height is left out.
        travelled += std::sqrt((position.x - previous.x) * (position.x - previous.x) +
                               (position.z - previous.z) * (position.z - previous.z));
        previous = position;
        // The wall fills x from 9.5 to 10.5 and ends at z = 14, so this holds only while the agent
        // is level with the wall and beyond its end.
        passedBehindTheWall |= position.x > 9.0f && position.x < 11.0f && position.z > 14.0f;
    }
    const Vector3f end = gameObject.GetTransform()->GetPosition();
    EXPECT_NEAR(end.x, 15.0f, 0.3f);
    EXPECT_NEAR(end.z, 5.0f, 0.3f);
    // Around the wall's end at z = 14, not through it.
    EXPECT_TRUE(passedBehindTheWall);
    // The shortest way bends at about (10, 14), which is 5 across and 9 along from either end:
    // twice sqrt(106) is about 20.6, less 1 for cut corners and the stopping distance. A straight
    // line through the wall would be only 10.
    EXPECT_GT(travelled, 2.0f * std::sqrt(25.0f + 81.0f) - 1.0f);
}

TEST(NavMeshCrowdSlicesTest, SliceCountsFollowTheActiveAgentsAndWorkers)
{
    struct Case
    {
        int agents;
        int workers;
        int slices;
    };
    // Both numbers limit the result. A hundred agents give two slices with one worker but a single
    // one with none, and 120 agents stay at two even with seven workers. With 2000 agents, going
    // from one worker to seven raises the count from 8 to 16.
    const Case cases[] = {{49, 7, 1}, {100, 1, 2}, {100, 0, 1}, {2000, 1, 8}, {2000, 7, 16}, {120, 7, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(NavMeshCrowd::ComputeSliceCount(c.agents, c.workers), c.slices) << c.agents << " " << c.workers;
}

// Agents crossing the floor on a real scheduler: the update runs in slices
// and every agent still gets where it was sent.
class NavMeshCrowdJobsTest : public NavigationTest
{
protected:
    // Sends every agent to the opposite side of the floor, so that their ways cross, then checks
    // the slice count of the last update and how many arrived. Returns void because the fatal
    // assertions need it.
    void Run(int agentCount, int workers, int expectedSlices, int frames)
    {
        NavMesh& navMesh = MakeNavMesh(BakeFloor(false, 10.0f));
        NavMeshCrowd crowd;
        ASSERT_TRUE(crowd.Init(4, 100));
        ASSERT_TRUE(crowd.AttachToMesh(navMesh.GetNavMesh(), 4.0f));
        JobScheduler scheduler(workers);
        std::vector<int> handles;
        std::vector<Vector3f> targets;
        const int perRow = 20;
        for (int i = 0; i < agentCount; ++i)
        {
            // Agents stand on a grid of 20 columns, 0.9 apart: i = 25 is column 5 of row 1, at x =
            // 5.5 and z = 1.4. The row wraps after 20, so more than 400 agents would share
            // starting points.
            const float x = 1.0f + 0.9f * float(i % perRow), z = 0.5f + 0.9f * float(i / perRow % 20);
            const float start[3] = {x, 0, z};
            CrowdAgentParams params = {0.3f, 2.0f, 8.0f, 3.5f, 49, 1 | 4, 4, 0xFFFFFFFFu};
            const int handle = crowd.AddAgent(start, params);
            ASSERT_GE(handle, 0) << i;
            handles.push_back(handle);
            // The start is mirrored through the middle of the grid: (1, 0.5) is sent to (19, 19).
            const Vector3f target(19.0f - x + 1.0f, 0.0f, 19.5f - z);
            const float* queryExtents = crowd.GetQueryExtents();
            dtPolyRef ref = 0;
            float nearest[3];
            // The target is snapped onto the mesh with the agent's own filter. The snapped point
            // is both requested and kept, so arrival is measured against what the crowd was really
            // asked for.
            crowd.GetNavMeshQuery()->findNearestPoly(&target.x, queryExtents,
                                                     &crowd.GetAgentFilter(handle)->GetLibraryFilter(), &ref, nearest);
            ASSERT_NE(ref, 0u);
            ASSERT_TRUE(crowd.RequestMoveTarget(handle, ref, nearest));
            targets.push_back(Vector3f(nearest[0], nearest[1], nearest[2]));
        }
        for (int f = 0; f < frames; ++f)
            crowd.Update(1.0f / 30.0f, nullptr, &scheduler);
        EXPECT_EQ(crowd.GetLastSliceCount(), expectedSlices);
        int arrived = 0;
        for (size_t i = 0; i < handles.size(); ++i)
        {
            const CrowdAgent* agent = crowd.GetAgent(handles[i]);
            ASSERT_NE(agent, nullptr);
            EXPECT_TRUE(std::isfinite(agent->position[0]) && std::isfinite(agent->position[2]));
            // The comparison adds 1 or 0 to the count. The tolerance is wide because agents with
            // neighbouring targets keep each other off the exact point.
            arrived += std::hypot(agent->position[0] - targets[i].x, agent->position[2] - targets[i].z) < 1.5f;
        }
        // Crowds jostle where they cross; most get there in the time given.
        EXPECT_GE(arrived, agentCount * 3 / 4);
    }
};

TEST_F(NavMeshCrowdJobsTest, FortyNineAgentsRunInlineEvenWithWorkers)
{
    // One agent short of fifty stays in a single slice although three workers are free. The 400
    // frames are a little over 13 seconds.
    Run(49, 3, 1, 400);
}

TEST_F(NavMeshCrowdJobsTest, AHundredAgentsWithOneWorkerRunInTwoSlices)
{
    Run(100, 1, 2, 400);
}

TEST_F(NavMeshCrowdJobsTest, FourHundredAgentsCrossTheMeshInSlices)
{
    // Four hundred agents fill all 20 rows of the grid, so this run gets 600 frames, or 20
    // seconds, to untangle.
    Run(400, 3, 8, 600);
}
} // namespace
} // namespace NavigationTests
