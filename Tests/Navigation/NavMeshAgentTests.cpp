#include <cmath>

#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshCrowd.h"
#include "Runtime/Navigation/NavMeshManager.h"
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
    NavMeshAgent& AgentOf(Ardyn::GameObject& gameObject) { return *gameObject.QueryComponent<NavMeshAgent>(); }
};

TEST_F(NavMeshAgentTest, AvoidancePriorityIsClampedAndInvertedForTheCrowd)
{
    LoadScene(&MakeNavMesh(BakeFloor()));
    NavMeshAgent& agent = AgentOf(MakeAgent(Vector3f(5, 0, 5)));
    const struct
    {
        int set, stored, crowd;
    } cases[] = {{150, 99, 0}, {-3, 0, 99}, {50, 50, 49}};
    for (const auto& c : cases)
    {
        agent.SetAvoidancePriority(c.set);
        EXPECT_EQ(agent.GetAvoidancePriority(), c.stored) << c.set;
        EXPECT_EQ(agent.GetCrowdParams().priority, c.crowd) << c.set;
        EXPECT_EQ(GetNavMeshManager()->GetCrowd()->GetAgent(agent.GetCrowdHandle())->params.priority, c.crowd);
    }
}

TEST_F(NavMeshAgentTest, TheTransformsScaleSizesTheCrowdAgent)
{
    LoadScene(&MakeNavMesh(BakeFloor()));
    Ardyn::GameObject& gameObject = MakeAgent(Vector3f(5, 0, 5));
    NavMeshAgent& agent = AgentOf(gameObject);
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
        EXPECT_TRUE(std::isinf(agent.GetRemainingDistance()));
        EXPECT_EQ(log.Count("\"GetRemainingDistance\" can only be called"), 1);
    }
    LoadScene(&MakeNavMesh(BakeFloor()));
    EngineLogCapture log;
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
} // namespace
} // namespace NavigationTests
