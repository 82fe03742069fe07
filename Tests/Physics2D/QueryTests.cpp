/*
 * Runs the 2D physics manager's scene queries: rays that travel through depth, and point queries
 * and line casts within the plane. The fixture lays out named 2 x 2 boxes, a test queries them,
 * and the hits are turned back into names, so that one comparison covers both which colliders were
 * found and in what order. No test steps the world: a query must see a shape as soon as it is
 * made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Tests/Physics2D/Physics2DTestEnvironment.h"

namespace Physics2DTests
{
namespace
{
const int kAllLayers = -1;
const Vector3f kForward(0.0f, 0.0f, 1.0f);

class QueryTest : public Physics2DTest
{
protected:
    // A static 2 x 2 box around (x, y) at depth z.
    Ardyn::GameObject& Box(const char* name, float x, float y, float z)
    {
        Ardyn::GameObject& g = Make(name, Vector3f(x, y, z), "BoxCollider2D", nullptr);
        Get<BoxCollider2D>(g).SetSize(Vector2f(2.0f, 2.0f));
        return g;
    }
    Physics2DManager& Manager() { return *GetPhysics2DManager(); }
    static std::vector<std::string> Names(const dynamic_array<RaycastHit2D>& hits)
    {
        std::vector<std::string> names;
        for (const RaycastHit2D& hit : hits)
            names.push_back(hit.collider->GetGameObject()->GetName());
        return names;
    }
};

TEST_F(QueryTest, RayIntersectionsFindCollidersAtTheirDepthsAlongTheRay)
{
    Box("Near", 0, 0, 0);
    Box("Far", 0, 0, 3);
    Box("Aside", 10, 0, 1);
    // An infinite ray has its plain distance as fraction, 10 and 13 from z = -10; a finite one
    // divides by its length, 10 / 12. The slanted ray passes x = 4.5 at depth 0, 10 at depth 1 and
    // 21 at depth 3, so it meets Aside alone.
    const struct
    {
        const char* name;
        Vector3f origin, direction;
        float distance;
        std::vector<std::string> expected;
        std::vector<float> fractions;
    } cases[] = {
        {"a camera ray of infinite length", {0, 0, -10}, kForward, INFINITY, {"Near", "Far"}, {10, 13}},
        {"a ray of length 12 stops before depth 3", {0, 0, -10}, kForward, 12.0f, {"Near"}, {10.0f / 12.0f}},
        {"a ray towards decreasing depth meets the far one first",
         {0, 0, 10},
         {0, 0, -1},
         INFINITY,
         {"Far", "Near"},
         {7, 10}},
        {"a slanted ray reaches the aside box at its depth",
         {-1, 0, -1},
         {11, 0, 2},
         INFINITY,
         {"Aside"},
         {}},
        {"a ray along the plane finds nothing", {0, 0, 0}, {1, 0, 0}, INFINITY, {}, {}},
    };
    for (const auto& c : cases)
    {
        dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
        Manager().GetRayIntersection(c.origin, c.direction, c.distance, kAllLayers, hits);
        EXPECT_EQ(Names(hits), c.expected) << c.name;
        // A failed EXPECT_EQ does not stop the test, so both sizes bound the loop: a missing hit
        // must not be read.
        for (size_t i = 0; i < c.fractions.size() && i < hits.size(); ++i)
        {
            EXPECT_NEAR(hits[i].fraction, c.fractions[i], 1e-4f) << c.name;
            EXPECT_EQ(hits[i].distance, hits[i].fraction) << c.name;
        }
    }

    // Near and Far both lie on this ray, but the result counts what fits the buffer: the nearest
    // hit for a capacity of 1, none for 0.
    RaycastHit2D one[1];
    EXPECT_EQ(
        Manager().GetRayIntersectionNonAlloc(Vector3f(0, 0, -10), kForward, INFINITY, kAllLayers, one, 1), 1);
    EXPECT_EQ(std::string(one[0].collider->GetGameObject()->GetName()), "Near");
    EXPECT_EQ(
        Manager().GetRayIntersectionNonAlloc(Vector3f(0, 0, -10), kForward, INFINITY, kAllLayers, one, 0), 0);
}

TEST_F(QueryTest, PointQueriesOrderByDepthAndHonourLayersTriggersAndTheBand)
{
    // All three boxes contain the origin, so a count below 3 comes from a filter and not from the
    // geometry. Deep is made first, which tells depth order from creation order.
    Ardyn::GameObject& deep = Box("Deep", 0, 0, 5);
    Box("Shallow", 0.5f, 0, -2);
    Ardyn::GameObject& zone = Box("Zone", 0, 0.5f, 1);
    Get<BoxCollider2D>(zone).SetIsTrigger(true);
    deep.SetLayer(4);

    EXPECT_EQ(std::string(Manager()
                              .OverlapPoint(Vector2f(0, 0), kAllLayers, -INFINITY, INFINITY)
                              ->GetGameObject()
                              ->GetName()),
              "Shallow");
    dynamic_array<Collider2D*> all(kMemTempAlloc);
    EXPECT_EQ(Manager().OverlapPointAll(Vector2f(0, 0), kAllLayers, INFINITY, -INFINITY, all), 3)
        << "reversed bounds are swapped";
    EXPECT_EQ(std::string(all[2]->GetGameObject()->GetName()), "Deep");
    EXPECT_EQ(Manager().OverlapPointAll(Vector2f(0, 0), ~(1 << 4), -INFINITY, INFINITY, all), 2)
        << "layer 4 masked";
    // The band leaves out Shallow at -2 and Deep at 5.
    EXPECT_EQ(Manager().OverlapPointAll(Vector2f(0, 0), kAllLayers, 0.0f, 2.0f, all), 1);
    EXPECT_EQ(all[0], &Get<BoxCollider2D>(zone));
    EXPECT_EQ(Manager().OverlapPoint(Vector2f(50, 50), kAllLayers, -INFINITY, INFINITY), nullptr);

    GetPhysics2DSettings()->SetRaycastsHitTriggers(false);
    EXPECT_EQ(Manager().OverlapPointAll(Vector2f(0, 0), kAllLayers, -INFINITY, INFINITY, all), 2);
    dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
    // Shallow and Deep both have their top side at y = 1, a tie at fraction 0.4, and come out by
    // depth. Zone's top at y = 1.5 would put it first if triggers counted.
    Manager().Raycast(Vector2f(0, 5), Vector2f(0, -5), kAllLayers, -INFINITY, INFINITY, hits);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"Shallow", "Deep"})) << "triggers are never hit";
}

TEST_F(QueryTest, LineCastsGiveOneHitPerColliderByFractionStartingWithThoseUnderTheStart)
{
    Box("Start", -5, 0, 0);
    Box("Middle", 0, 0, 0);
    Ardyn::GameObject& zigzag = Make("Zigzag", Vector3f(4, 0, 0), "EdgeCollider2D", nullptr);
    const Vector2f points[] = {{-0.5f, -1}, {-0.25f, 1}, {0, -1}, {0.25f, 1}};
    Get<EdgeCollider2D>(zigzag).SetPoints(points, 4);
    // Each segment has its own fixture, and the cast along y = 0 crosses all three, at -0.375,
    // -0.125 and 0.125 from the collider's centre. Without merging them per collider the cast
    // would give five hits, not 3.
    ASSERT_EQ(Get<EdgeCollider2D>(zigzag).GetFixtureCount(), 3);

    dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
    EXPECT_EQ(Manager().Raycast(Vector2f(-5, 0), Vector2f(5, 0), kAllLayers, -INFINITY, INFINITY, hits), 3);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"Start", "Middle", "Zigzag"}));
    // Under the start: fraction 0, the normal against the ray.
    EXPECT_EQ(hits[0].fraction, 0.0f);
    EXPECT_EQ(hits[0].normal, Vector2f(1.0f, 0.0f) * -1.0f);
    // The middle box's left side at x = -1: fraction 0.4, normal facing back.
    EXPECT_NEAR(hits[1].fraction, 0.4f, 1e-4f);
    EXPECT_NEAR(hits[1].point.x, -1.0f, 1e-4f);
    EXPECT_NEAR(hits[1].normal.x, -1.0f, 1e-4f);
    // The zigzag's first segment is the nearest of its three crossings.
    EXPECT_NEAR(hits[2].point.x, 4.0f - 0.375f, 1e-3f);

    // A zero-length cast is a point query.
    EXPECT_EQ(Manager().Raycast(Vector2f(0, 0), Vector2f(0, 0), kAllLayers, -INFINITY, INFINITY, hits), 1);
    // A cast without a direction has nothing for the normal to oppose.
    EXPECT_EQ(hits[0].normal, Vector2f(0.0f, 0.0f));
}
} // namespace
} // namespace Physics2DTests
