/*
 * Checks how links between separate pieces of a mesh are added, closed, priced and crossed. The
 * scenes are two floors with a gap no agent can walk over, so reaching the far side proves that a
 * link was used and staying behind proves that it was closed. Links come in two kinds: baked into
 * the mesh as a polygon, or added at run time as a dynamic connection that appears with the next
 * frame. Tests therefore step a frame after making or changing a run-time link before they read
 * its connection.
 */
#include <DetourNavMesh.h>

#include <algorithm>
#include <cmath>

#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshCrowd.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Navigation/OffMeshLink.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/Navigation/NavigationTestEnvironment.h"
#include "Tests/Support/EngineLogCapture.h"

namespace NavigationTests
{
namespace
{
// Holds the gap scene and the last link's end points. LoadGap has to come first, since the other
// helpers read the mesh it stores.
class OffMeshLinkTest : public NavigationTest
{
protected:
    // Two 8 x 20 floors with a 4-wide gap between x = 8 and x = 12,
    // optionally with a baked link across it at z = 10.
    void LoadGap(bool bakedLink = false)
    {
        NavMeshBaker::Geometry geometry;
        geometry.AddBox(Vector3f(0, -1, 0), Vector3f(8, 0, 20));
        geometry.AddBox(Vector3f(12, -1, 0), Vector3f(20, 0, 20));
        NavMeshBaker::Settings settings;
        // The baked link's ends lie half a unit inside each floor, at the same points most tests
        // give their OffMeshLink component.
        if (bakedLink)
            settings.links.push_back({Vector3f(7.5f, 0, 10), Vector3f(12.5f, 0, 10), 0.5f, true, 0, 0});
        m_NavMesh = &MakeNavMesh(NavMeshBaker::Bake(geometry, settings));
        LoadScene(m_NavMesh);
        ASSERT_NE(GetNavMeshManager()->GetCrowd(), nullptr);
    }

    // Makes three objects: two bare transforms for the ends and the link itself. The end pointers
    // are overwritten by each call, so after two links they refer to the second one's ends.
    OffMeshLink& MakeLink(const Vector3f& start, const Vector3f& end, bool activated = true, uint32_t layer = 0)
    {
        m_StartPoint = MakeObject("Start", nullptr, start).GetTransform();
        m_EndPoint = MakeObject("End", nullptr, end).GetTransform();
        Ardyn::GameObject& gameObject = MakeObject("Link", "OffMeshLink", Vector3f(0, 0, 0));
        OffMeshLink& link = *gameObject.QueryComponent<OffMeshLink>();
        link.SetActivated(activated);
        link.SetNavMeshLayer(layer);
        link.SetStart(m_StartPoint);
        link.SetEnd(m_EndPoint);
        return link;
    }

    // Builds the polygon reference from the tile's base reference and the index of its first
    // off-mesh polygon, so it gives the first baked link of tile 0. Call it again after a tile has
    // been replaced, as the reference can change with the tile.
    dtPolyRef BakedConnection() const
    {
        // The cast selects the const overload of getTile, which is the public one.
        const dtMeshTile* tile = static_cast<const dtNavMesh*>(m_NavMesh->GetNavMesh())->getTile(0);
        return m_NavMesh->GetNavMesh()->getPolyRefBase(tile) | dtPolyRef(tile->header->offMeshBase);
    }

    unsigned short FlagsOf(dtPolyRef reference) const
    {
        // The value stays 0xFFFF if Detour rejects the reference, so a stale reference is not
        // mistaken for a polygon whose flags were cleared to 0.
        unsigned short flags = 0xFFFF;
        m_NavMesh->GetNavMesh()->getPolyFlags(reference, &flags);
        return flags;
    }

    // Frames until the agent stops or the time runs out; true when it got within 0.5 of the point.
    bool Walk(NavMeshAgent& agent, const Vector3f& to, int frames = 300)
    {
        // A refused destination counts as not arriving, without stepping a frame.
        if (!agent.SetDestination(to))
            return false;
        // All the frames are run even if the agent arrives early; 300 of them are 15 seconds. Only
        // the position at the end decides the result.
        for (int i = 0; i < frames; ++i)
            Frame(0.05f);
        const Vector3f p = agent.GetGameObject()->GetTransform()->GetPosition();
        return std::hypot(p.x - to.x, p.z - to.z) < 0.5f;
    }

    // The mesh of the latest LoadGap; BakedConnection and FlagsOf read it.
    NavMesh* m_NavMesh = nullptr;
    Transform* m_StartPoint = nullptr;
    Transform* m_EndPoint = nullptr;
};

TEST_F(OffMeshLinkTest, ARunTimeLinkIsAddedOnlyWhenActivatedOnAWalkableLayerAndWithinClimb)
{
    LoadGap();
    // Each refused case differs from the first in one value: not activated, a layer that is not
    // walkable, an end 2 above the floor, or a layer past the range. Layer 31 is the last that
    // connects, and 32 the first that is reported in the log.
    const struct
    {
        bool activated;
        uint32_t layer;
        float endHeight;
        bool connected;
    } cases[] = {{true, 0, 0.0f, true},  {false, 0, 0.0f, false}, {true, 1, 0.0f, false}, {true, 0, 2.0f, false},
                 {true, 3, 0.0f, true},  {true, 31, 0.0f, true},  {true, 32, 0.0f, false}, {true, 40, 0.0f, false}};
    for (const auto& c : cases)
    {
        // A fresh capture for each case keeps a message from an earlier layer out of this count.
        EngineLogCapture log;
        OffMeshLink& link = MakeLink(Vector3f(7.5f, 0, 10), Vector3f(12.5f, c.endHeight, 10), c.activated, c.layer);
        Frame(0.05f);
        EXPECT_EQ(log.Count("does not exist (the layers are 0 to 31)") > 0, c.layer >= 32) << c.layer;
        EXPECT_EQ(link.GetRuntimeConnection() != 0, c.connected)
            << c.activated << " layer " << c.layer << " end " << c.endHeight;
        // Disabling drops the connection at once, without a frame, and leaves the gap unlinked for
        // the next case.
        link.SetEnabled(false);
        EXPECT_EQ(link.GetRuntimeConnection(), 0u);
    }
}

TEST_F(OffMeshLinkTest, AnEndAboveTheClimbIsRetriedOnceMarkedAgain)
{
    LoadGap();
    OffMeshLink& link = MakeLink(Vector3f(7.5f, 0, 10), Vector3f(12.5f, 2.0f, 10));
    Frame(0.05f);
    EXPECT_EQ(link.GetRuntimeConnection(), 0u);
    // Lowering the end makes the link possible, but the failed attempt is not repeated by itself
    // while automatic updating is off.
    m_EndPoint->SetPosition(Vector3f(12.5f, 0, 10));
    Frame(0.05f);
    EXPECT_EQ(link.GetRuntimeConnection(), 0u) << "not marked, not following its ends";
    // The mark only asks for a rebuild; the connection is made in the next frame.
    link.MarkForRebuild();
    Frame(0.05f);
    EXPECT_NE(link.GetRuntimeConnection(), 0u);
}

TEST_F(OffMeshLinkTest, AnAutoUpdatingLinkRebuildsOnlyWhenAnEndMovesByTheRadius)
{
    LoadGap();
    OffMeshLink& link = MakeLink(Vector3f(7.5f, 0, 10), Vector3f(12.5f, 0, 10));
    link.SetAutoUpdatePositions(true);
    Frame(0.05f);
    NavMeshSettings& settings = *GetNavMeshSettings();
    const NavMeshDynamicConnections::Connection* connection = settings.GetOffMeshConnection(link.GetRuntimeConnection());
    ASSERT_NE(connection, nullptr);
    const float radius = connection->radius;
    ASSERT_GT(radius, 0.0f);
    // Just under the radius: the connection keeps its old end at z = 10.
    m_EndPoint->SetPosition(Vector3f(12.5f, 0, 10 + 0.9f * radius));
    Frame(0.05f);
    // The connection is looked up again after each frame, because a rebuild may replace both the
    // reference and the record behind it.
    connection = settings.GetOffMeshConnection(link.GetRuntimeConnection());
    ASSERT_NE(connection, nullptr);
    EXPECT_FLOAT_EQ(connection->end[2], 10.0f);
    // This step is only 0.15 of the radius from the last position but 1.05 from the end the
    // connection was built with. The rebuild shows that small moves add up against the built end.
    m_EndPoint->SetPosition(Vector3f(12.5f, 0, 10 + 1.05f * radius));
    Frame(0.05f);
    connection = settings.GetOffMeshConnection(link.GetRuntimeConnection());
    ASSERT_NE(connection, nullptr);
    EXPECT_FLOAT_EQ(connection->end[2], 10 + 1.05f * radius);
}

TEST_F(OffMeshLinkTest, CostOverridesStoreNegativesAsMinusOne)
{
    LoadGap();
    OffMeshLink& link = MakeLink(Vector3f(7.5f, 0, 10), Vector3f(12.5f, 0, 10));
    Frame(0.05f);
    ASSERT_NE(link.GetRuntimeConnection(), 0u);
    // Any negative value is stored as -1, while zero is kept as a cost in its own right.
    const struct
    {
        float set, stored;
    } cases[] = {{-5.0f, -1.0f}, {2.5f, 2.5f}, {0.0f, 0.0f}};
    for (const auto& c : cases)
    {
        link.SetCostOverride(c.set);
        EXPECT_EQ(link.GetCostOverride(), c.stored);
        // The new cost reaches the live connection immediately, with no rebuild or frame between.
        EXPECT_EQ(GetNavMeshSettings()->GetOffMeshLinkCost(link.GetRuntimeConnection()), c.stored);
    }
}

TEST_F(OffMeshLinkTest, ACostOverrideTakesThePlaceOfTheAreasCostWhenThePathIsPlanned)
{
    // From (4, 5) to (16, 5) the link at z = 4 is the short way; the one at
    // z = 16 costs some 23 more metres of floor.
    const struct
    {
        // The choices fit a cost charged per metre of link. Each link is 5 long, and the floor on
        // both sides adds about 7 for the near way and 23 for the far one. At 10 the near way
        // comes to about 57 against 28, so the far one wins; with the far link at 20 it loses
        // again at about 123. Even a free far link costs 23 against 12.
        float nearCost, farCost;
        bool takesFar;
    } cases[] = {{-1.0f, -1.0f, false}, {10.0f, -1.0f, true}, {10.0f, 20.0f, false}, {-1.0f, 0.0f, false}};
    LoadGap();
    for (const auto& c : cases)
    {
        OffMeshLink& nearLink = MakeLink(Vector3f(7.5f, 0, 4), Vector3f(12.5f, 0, 4));
        OffMeshLink& farLink = MakeLink(Vector3f(7.5f, 0, 16), Vector3f(12.5f, 0, 16));
        nearLink.SetCostOverride(c.nearCost);
        farLink.SetCostOverride(c.farCost);
        Frame(0.05f);
        ASSERT_NE(nearLink.GetRuntimeConnection(), 0u);
        ASSERT_NE(farLink.GetRuntimeConnection(), 0u);
        Ardyn::GameObject& agentObject = MakeAgent(Vector3f(4, 0, 5));
        NavMeshAgent& agent = *agentObject.QueryComponent<NavMeshAgent>();
        ASSERT_TRUE(agent.SetDestination(Vector3f(16, 0, 5)));
        // Keeps the first link the agent steps on; later frames do not overwrite it.
        uint32_t crossed = 0;
        for (int i = 0; i < 400; ++i)
        {
            Frame(0.05f);
            if (crossed == 0 && agent.IsOnOffMeshLink())
                crossed = agent.GetCurrentOffMeshLink();
        }
        EXPECT_EQ(crossed, c.takesFar ? farLink.GetRuntimeConnection() : nearLink.GetRuntimeConnection())
            << c.nearCost << " / " << c.farCost;
        const Vector3f end = agentObject.GetTransform()->GetPosition();
        EXPECT_LT(std::hypot(end.x - 16.0f, end.z - 5.0f), 0.5f) << c.nearCost << " / " << c.farCost;
        // The agent and both links go before the next case, so its path can only choose between
        // its own two links. The frame that follows lets navigation step without them.
        DestroyObjectImmediate(&agentObject);
        DestroyObjectImmediate(nearLink.GetGameObject());
        DestroyObjectImmediate(farLink.GetGameObject());
        Frame(0.05f);
    }
}

TEST_F(OffMeshLinkTest, ADeactivatedBakedLinkHasNoFlagsAndIsNotCrossed)
{
    LoadGap(true);
    const dtPolyRef baked = BakedConnection();
    Ardyn::GameObject& agentObject = MakeAgent(Vector3f(4, 0, 10));
    NavMeshAgent& agent = *agentObject.QueryComponent<NavMeshAgent>();

    OffMeshLink& link = MakeLink(Vector3f(7.5f, 0, 10), Vector3f(12.5f, 0, 10));
    // The link is switched off while its baked polygon and activation are set, so that enabling it
    // applies both together.
    link.SetEnabled(false);
    link.SetBakedPolygon(baked);
    link.SetActivated(false);
    link.SetEnabled(true);
    // Closing takes effect on enabling, before any frame has run.
    EXPECT_EQ(FlagsOf(baked), 0);
    EXPECT_FALSE(Walk(agent, Vector3f(16, 0, 10)));
    // The near floor ends at x = 8, so the agent is still on its own side.
    EXPECT_LT(agentObject.GetTransform()->GetPosition().x, 8.5f);

    link.SetActivated(true);
    // Activating restores the polygon's flags at once, and the same agent can now plan across.
    EXPECT_EQ(FlagsOf(baked), 1);
    EXPECT_TRUE(Walk(agent, Vector3f(16, 0, 10)));
}

TEST_F(OffMeshLinkTest, ABakedLinkFollowingItsEndsIsReplacedByADynamicOne)
{
    LoadGap(true);
    const dtPolyRef baked = BakedConnection();
    OffMeshLink& link = MakeLink(Vector3f(7.5f, 0, 10), Vector3f(12.5f, 0, 10));
    link.SetBakedPolygon(baked);
    link.SetAutoUpdatePositions(true);
    // Nothing is added until a frame runs.
    EXPECT_EQ(link.GetRuntimeConnection(), 0u);
    Frame(0.05f);
    // The baked polygon is closed when the dynamic connection takes over, so paths do not find two
    // links in the same place.
    EXPECT_EQ(FlagsOf(baked), 0);
    EXPECT_NE(link.GetRuntimeConnection(), 0u);
    EXPECT_NE(link.GetRuntimeConnection(), baked);
}

TEST_F(OffMeshLinkTest, AnAgentCrossesARunTimeLinkAcrossTheGap)
{
    LoadGap();
    Ardyn::GameObject& agentObject = MakeAgent(Vector3f(4, 0, 10));
    NavMeshAgent& agent = *agentObject.QueryComponent<NavMeshAgent>();
    // Without a link five seconds do not bring the agent over, which makes the later crossing the
    // link's doing.
    EXPECT_FALSE(Walk(agent, Vector3f(16, 0, 10), 100));
    MakeLink(Vector3f(7.5f, 0, 10), Vector3f(12.5f, 0, 10));
    Frame(0.05f);
    bool crossed = false;
    // The destination is set again so that the path is planned with the link in place.
    ASSERT_TRUE(agent.SetDestination(Vector3f(16, 0, 10)));
    for (int i = 0; i < 300; ++i)
    {
        Frame(0.05f);
        crossed = crossed || agent.IsOnOffMeshLink();
    }
    EXPECT_TRUE(crossed);
    EXPECT_GT(agentObject.GetTransform()->GetPosition().x, 15.0f);
}

TEST_F(OffMeshLinkTest, AnAgentKeepsItsPathToTheDestinationWhenItLeavesALink)
{
    LoadGap();
    MakeLink(Vector3f(7.5f, 0, 10), Vector3f(12.5f, 0, 10));
    Frame(0.05f);
    Ardyn::GameObject& agentObject = MakeAgent(Vector3f(4, 0, 10));
    NavMeshAgent& agent = *agentObject.QueryComponent<NavMeshAgent>();
    const CrowdAgent* crowdAgent = GetNavMeshManager()->GetCrowd()->GetAgent(agent.GetCrowdHandle());
    ASSERT_TRUE(agent.SetDestination(Vector3f(18, 0, 4)));
    bool wasOnLink = false, left = false;
    // Stops at the first frame off the link, so the checks inside see the state right after
    // leaving, before a later search could hide a lost path.
    for (int i = 0; i < 300 && !left; ++i)
    {
        Frame(0.05f);
        if (agent.IsOnOffMeshLink())
        {
            wasOnLink = true;
        }
        else if (wasOnLink)
        {
            left = true;
            // The rest of the path is still there: no new search, and the
            // destination still some 8 away.
            EXPECT_EQ(crowdAgent->targetState, kCrowdTargetValid);
            EXPECT_GT(agent.GetRemainingDistance(), 5.0f);
        }
    }
    // Fails if the agent never got on or off a link, in which case the checks in the loop would
    // not have run.
    EXPECT_TRUE(left);
}

TEST_F(OffMeshLinkTest, ALinkRemovedWhileCrossedLetsTheAgentFinishAtItsStoredEnd)
{
    LoadGap();
    OffMeshLink& link = MakeLink(Vector3f(7.5f, 0, 10), Vector3f(12.5f, 0, 10));
    Frame(0.05f);
    Ardyn::GameObject& agentObject = MakeAgent(Vector3f(6, 0, 10));
    NavMeshAgent& agent = *agentObject.QueryComponent<NavMeshAgent>();
    ASSERT_TRUE(agent.SetDestination(Vector3f(16, 0, 10)));
    int frames = 0;
    // Short frames catch the agent early in its crossing, with most of the link still ahead of it.
    while (!agent.IsOnOffMeshLink() && frames++ < 200)
        Frame(0.02f);
    ASSERT_TRUE(agent.IsOnOffMeshLink());
    const CrowdAgent* crowdAgent = GetNavMeshManager()->GetCrowd()->GetAgent(agent.GetCrowdHandle());
    // The end is read before the link is removed, to compare with where the agent finishes.
    const float endX = crowdAgent->offMeshEndPosition[0];
    link.SetEnabled(false);
    ASSERT_EQ(link.GetRuntimeConnection(), 0u);
    float largestX = 0.0f;
    for (int i = 0; i < 200 && agent.IsOnOffMeshLink(); ++i)
    {
        Frame(0.02f);
        largestX = std::max(largestX, crowdAgent->position[0]);
    }
    EXPECT_FALSE(agent.IsOnOffMeshLink());
    // The agent does not overshoot the stored end, counting the frame in which it steps off; the
    // small margin is for rounding.
    EXPECT_LE(largestX, endX + 1e-4f);
    EXPECT_NEAR(crowdAgent->position[0], endX, 0.2f);
    // On the far side it walks on without the link.
    for (int i = 0; i < 100; ++i)
        Frame(0.05f);
    EXPECT_GT(agentObject.GetTransform()->GetPosition().x, 15.0f);
}

TEST_F(OffMeshLinkTest, AnAgentCrossingABakedLinkKeepsCrossingAfterItsTileIsCarvedThatFrame)
{
    LoadGap(true);
    Ardyn::GameObject& agentObject = MakeAgent(Vector3f(6, 0, 10));
    NavMeshAgent& agent = *agentObject.QueryComponent<NavMeshAgent>();
    ASSERT_TRUE(agent.SetDestination(Vector3f(16, 0, 10)));
    int frames = 0;
    while (!agent.IsOnOffMeshLink() && frames++ < 200)
        Frame(0.02f);
    ASSERT_TRUE(agent.IsOnOffMeshLink());
    // The obstacle stands well away from the link and the agent. What matters is that carving
    // replaces the tile that holds the connection while the agent is on it.
    Ardyn::GameObject& box = MakeObject("Obstacle", "NavMeshObstacle", Vector3f(3, 0, 3));
    box.QueryComponent<NavMeshObstacle>()->SetCarving(true);
    Frame(0.02f);
    EXPECT_TRUE(agent.IsOnOffMeshLink());
    // The agent must hold a reference valid in the new tile, so it is compared with one computed
    // after the carve and not with one saved before.
    const dtPolyRef now = agent.GetCurrentOffMeshLink();
    EXPECT_NE(now, 0u);
    EXPECT_TRUE(m_NavMesh->GetNavMesh()->isValidPolyRef(now));
    EXPECT_EQ(now, BakedConnection()) << "the connection's reference after the carve";
    for (int i = 0; i < 200; ++i)
        Frame(0.05f);
    EXPECT_GT(agentObject.GetTransform()->GetPosition().x, 15.0f);
}
// The area a removed carving obstacle left to restore belongs to the mesh it
// cut: a mesh loaded after it is baked everywhere, and its deactivated link
// stays closed.
TEST_F(OffMeshLinkTest, AnAreaLeftToRestoreInTheLastMeshDoesNotReopenALinkOfTheNext)
{
    LoadGap(true);
    // The box stands next to the link's start at x = 7.5, so the area it cuts lies around the
    // link.
    Ardyn::GameObject& box = MakeObject("Obstacle", "NavMeshObstacle", Vector3f(7, 0, 10));
    box.QueryComponent<NavMeshObstacle>()->SetCarving(true);
    Frame(0.02f);
    // No frame follows, so restoring the area is still pending when the next mesh is loaded.
    DestroyObjectImmediate(&box);

    LoadGap(true);
    // Taken from the second mesh, which LoadGap has just stored in place of the first.
    const dtPolyRef baked = BakedConnection();
    OffMeshLink& link = MakeLink(Vector3f(7.5f, 0, 10), Vector3f(12.5f, 0, 10));
    link.SetEnabled(false);
    link.SetBakedPolygon(baked);
    link.SetActivated(false);
    link.SetEnabled(true);
    Ardyn::GameObject& agentObject = MakeAgent(Vector3f(4, 0, 10));
    EXPECT_FALSE(Walk(*agentObject.QueryComponent<NavMeshAgent>(), Vector3f(16, 0, 10)));
    EXPECT_LT(agentObject.GetTransform()->GetPosition().x, 8.5f);
    // Checked after the walk, whose frames give a leftover restore its chance to reopen the link.
    EXPECT_EQ(FlagsOf(baked), 0);
}
} // namespace
} // namespace NavigationTests
