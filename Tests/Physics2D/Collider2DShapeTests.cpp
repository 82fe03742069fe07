/*
 * Checks which Box2D fixtures the box, circle and edge colliders build from their size, scale and
 * parent, by reading the shapes back from the fixtures. Most tests run a table of cases: make an
 * object, set its scale, add the collider, set its size, then compare the geometry in the frame of
 * the body that owns the fixture. Colliders too small to make a shape must end with no fixture and
 * the invalid mark. Changing a size rebuilds the fixtures, and the material test relies on that to
 * bring in new values.
 */
#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Tests/Physics2D/Physics2DTestEnvironment.h"
#include "Tests/Support/EngineLogCapture.h"

namespace Physics2DTests
{
namespace
{
// Extents in the order minX, maxX, minY, maxY; the case tables fill it by position, so reordering
// the fields would silently change what they expect.
struct Box2
{
    float minX, maxX, minY, maxY;
};

// Starts inside out, so the first vertex replaces all four values; a polygon without vertices
// would come back inverted. Just the vertices count: the polygon's radius is left out, which is
// why the caller checks it separately.
Box2 BoundsOf(const b2PolygonShape& polygon)
{
    Box2 box = {1e30f, -1e30f, 1e30f, -1e30f};
    for (int i = 0; i < polygon.m_count; ++i)
    {
        box.minX = std::min(box.minX, polygon.m_vertices[i].x);
        box.maxX = std::max(box.maxX, polygon.m_vertices[i].x);
        box.minY = std::min(box.minY, polygon.m_vertices[i].y);
        box.maxY = std::max(box.maxY, polygon.m_vertices[i].y);
    }
    return box;
}

class Collider2DShapeTest : public Physics2DTest
{
};

TEST_F(Collider2DShapeTest, BoxesUnderScaleGiveThePolygonsOfTheirCornersInBodySpace)
{
    const struct
    {
        const char* name;
        Vector3f scale;
        // Both are given before scaling. In the mirrored case the centre 1 x -2 lands at -2 and
        // the half width is 0.5 x 2 = 1, hence -3 to -1.
        Vector2f size, centre;
        // With a body of its own the object's position of 5 drops out of the shape; without one it
        // stays in, so a width of 1 spans 4.5 to 5.5.
        bool ownBody;
        Box2 expected;
    } cases[] = {
        {"size 2 x 1, scale 3, own body", {3, 3, 1}, {2, 1}, {0, 0}, true, {-3, 3, -1.5f, 1.5f}},
        {"non-uniform scale", {2, 0.5f, 1}, {1, 1}, {0, 0}, true, {-1, 1, -0.25f, 0.25f}},
        {"negative scale mirrors the centre", {-2, 1, 1}, {1, 1}, {1, 0}, true, {-3, -1, -0.5f, 0.5f}},
        // On the ground body the shape is in world space, at the transform.
        {"no body: world space", {1, 2, 1}, {1, 1}, {0, 0}, false, {4.5f, 5.5f, -1, 1}},
    };
    for (const auto& c : cases)
    {
        Ardyn::GameObject& g = c.ownBody ? Make(c.name, Vector3f(5, 0, 0), "Rigidbody2D", nullptr)
                                         : MakeEmpty(c.name, Vector3f(5, 0, 0));
        TransformOf(g).SetLocalScale(c.scale);
        BoxCollider2D& box = *static_cast<BoxCollider2D*>(AddComponentForTest(g, "BoxCollider2D"));
        box.SetSize(c.size);
        box.SetCenter(c.centre);
        // Asserted, because reading fixture 0 below needs it to exist.
        ASSERT_EQ(box.GetFixtureCount(), 1) << c.name;
        const b2Shape* shape = box.GetFixture(0)->GetShape();
        ASSERT_EQ(shape->GetType(), b2Shape::e_polygon) << c.name;
        const b2PolygonShape& polygon = *static_cast<const b2PolygonShape*>(shape);
        // Equal bounds alone would also fit a polygon with more or fewer corners, so the count is
        // checked as well.
        EXPECT_EQ(polygon.m_count, 4) << c.name;
        EXPECT_FLOAT_EQ(polygon.m_radius, 0.01f) << c.name;
        const Box2 bounds = BoundsOf(polygon);
        EXPECT_NEAR(bounds.minX, c.expected.minX, 1e-5f) << c.name;
        EXPECT_NEAR(bounds.maxX, c.expected.maxX, 1e-5f) << c.name;
        EXPECT_NEAR(bounds.minY, c.expected.minY, 1e-5f) << c.name;
        EXPECT_NEAR(bounds.maxY, c.expected.maxY, 1e-5f) << c.name;
    }
}

TEST_F(Collider2DShapeTest, ABoxScaledBelowTheWeldDistanceGetsNoFixtureAndIsMarkedInvalid)
{
    Ardyn::GameObject& g = Make("Tiny", Vector3f(0, 0, 0), "BoxCollider2D", nullptr);
    BoxCollider2D& box = Get<BoxCollider2D>(g);
    // Each axis is raised to 0.0001, which is still so small that the corners weld together and no
    // polygon is left.
    box.SetSize(Vector2f(0.0f, 0.0f));
    EXPECT_EQ(box.GetSize(), Vector2f(0.0001f, 0.0001f));
    EXPECT_EQ(box.GetFixtureCount(), 0);
    EXPECT_TRUE(box.IsShapeInvalid());
    // The invalid mark is not permanent: a usable size builds the fixture and clears it.
    box.SetSize(Vector2f(1.0f, 1.0f));
    EXPECT_EQ(box.GetFixtureCount(), 1);
    EXPECT_FALSE(box.IsShapeInvalid());
}

TEST_F(Collider2DShapeTest, CollidersWithoutSizeMakeNoFixtureAndSaySoOnce)
{
    const struct
    {
        const char* name;
        const char* collider;
        Vector3f scale;
        Vector2f size; // a box's size, or a circle's radius in x
        // Matched as a part of the logged text. It quotes the stored size after the lower limit
        // but before scaling: -1 x 2 reads (0.0001, 2), while a box flattened by scale 0 still
        // reads (1, 1). The circle texts stop after the radius, so whatever follows it is not
        // compared.
        const char* message;
    } cases[] = {
        {"Flat", "BoxCollider2D", {1, 1, 1}, {0, 0}, "BoxCollider2D on 'Flat' has no size (0.0001, 0.0001)"},
        {"Inside out", "BoxCollider2D", {1, 1, 1}, {-1, 2}, "BoxCollider2D on 'Inside out' has no size (0.0001, 2)"},
        {"Squashed", "BoxCollider2D", {0, 0, 1}, {1, 1}, "BoxCollider2D on 'Squashed' has no size (1, 1)"},
        {"Dot", "CircleCollider2D", {1, 1, 1}, {0, 0}, "CircleCollider2D on 'Dot' has no size (radius 0.0001"},
        {"Negative", "CircleCollider2D", {1, 1, 1}, {-2, 0}, "CircleCollider2D on 'Negative' has no size (radius 0.0001"},
        {"Unscaled", "CircleCollider2D", {0, 0, 1}, {0.5f, 0}, "CircleCollider2D on 'Unscaled' has no size (radius 0.5"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Ardyn::GameObject& g = Make(c.name, Vector3f(0, 0, 0), "Rigidbody2D", nullptr);
        TransformOf(g).SetLocalScale(c.scale);
        // Opened before the collider is added, so creation, the size change, the move and the step
        // must together log exactly one entry.
        EngineLogCapture capture;
        Collider2D* collider = static_cast<Collider2D*>(AddComponentForTest(g, c.collider));
        // The table names just these two collider types, so one of the casts succeeds; the else
        // branch below dereferences the circle on that ground. A third type in the table would
        // need its own branch.
        BoxCollider2D* box = dynamic_cast<BoxCollider2D*>(collider);
        CircleCollider2D* circle = dynamic_cast<CircleCollider2D*>(collider);
        if (box != nullptr)
            box->SetSize(c.size);
        else
            circle->SetRadius(c.size.x);
        EXPECT_EQ(collider->GetFixtureCount(), 0);
        EXPECT_TRUE(collider->IsShapeInvalid());
        // Re-made without a size change: nothing more is said.
        TransformOf(g).SetPosition(Vector3f(1, 0, 0));
        Step(1);
        // Asserted, since the entry is read by index below.
        ASSERT_EQ(capture.EntryCount(), 1);
        EXPECT_NE(capture.GetEntries()[0].message.find(c.message), std::string::npos) << capture.GetEntries()[0].message;
        EXPECT_NE(capture.GetEntries()[0].message.find("it makes no fixture"), std::string::npos);
        // The entry points at the collider itself, not at its game object.
        EXPECT_EQ(capture.GetEntries()[0].contextInstanceID, collider->GetInstanceID());
    }
}

// A circle cannot be stretched, so the larger of the x and y scales by size sets the radius: scale
// 1 x 4 turns 0.5 into 2, and -3 x 1 turns it into 1.5. The centre keeps the sign, so 1 x -3 = -3.
TEST_F(Collider2DShapeTest, CirclesTakeTheLargerScaleAndTheirCentreThroughTheShapeMatrix)
{
    const struct
    {
        const char* name;
        Vector3f scale;
        float radius;
        Vector2f centre;
        float expectedRadius;
        b2Vec2 expectedCentre;
    } cases[] = {
        {"scale 1 x 4", {1, 4, 1}, 0.5f, {0, 0}, 2.0f, {0, 0}},
        {"negative scale", {-3, 1, 1}, 0.5f, {1, 0}, 1.5f, {-3, 0}},
    };
    for (const auto& c : cases)
    {
        Ardyn::GameObject& g = Make(c.name, Vector3f(0, 0, 0), "Rigidbody2D", nullptr);
        TransformOf(g).SetLocalScale(c.scale);
        CircleCollider2D& circle =
            *static_cast<CircleCollider2D*>(AddComponentForTest(g, "CircleCollider2D"));
        circle.SetRadius(c.radius);
        circle.SetCenter(c.centre);
        ASSERT_EQ(circle.GetFixtureCount(), 1) << c.name;
        const b2CircleShape& shape = *static_cast<const b2CircleShape*>(circle.GetFixture(0)->GetShape());
        EXPECT_NEAR(shape.m_radius, c.expectedRadius, 1e-6f) << c.name;
        EXPECT_NEAR(shape.m_p.x, c.expectedCentre.x, 1e-5f) << c.name;
        EXPECT_NEAR(shape.m_p.y, c.expectedCentre.y, 1e-5f) << c.name;
    }
}

TEST_F(Collider2DShapeTest, EdgesWeldClosePointsAndBecomeTwoSidedSegments)
{
    const struct
    {
        const char* name;
        std::vector<Vector2f> points;
        Vector3f scale;
        // The points left after scaling and welding, in order. Two neighbours make one segment, so
        // three points give two fixtures; an empty list stands for a collider with no shape.
        std::vector<b2Vec2> expected;
    } cases[] = {
        {"a point within the weld distance is dropped",
         {{0, 0}, {0.001f, 0}, {1, 0}},
         {1, 1, 1},
         {{0, 0}, {1, 0}}},
        {"non-uniform, negative scale", {{0, 1}, {1, 1}, {1, 2}}, {2, -1, 1}, {{0, -1}, {2, -1}, {2, -2}}},
        {"all points welded: no shape", {{0, 0}, {0.001f, 0}}, {1, 1, 1}, {}},
    };
    for (const auto& c : cases)
    {
        Ardyn::GameObject& g = Make(c.name, Vector3f(0, 0, 0), "Rigidbody2D", nullptr);
        TransformOf(g).SetLocalScale(c.scale);
        EdgeCollider2D& edge = *static_cast<EdgeCollider2D*>(AddComponentForTest(g, "EdgeCollider2D"));
        // Succeeds even for the two points that weld into one: the count given is what is accepted
        // here, and the missing shape shows up only in the fixtures.
        ASSERT_TRUE(edge.SetPoints(c.points.data(), int(c.points.size()))) << c.name;
        ASSERT_EQ(edge.GetFixtureCount(), c.expected.empty() ? 0 : int(c.expected.size()) - 1) << c.name;
        EXPECT_EQ(edge.IsShapeInvalid(), c.expected.empty()) << c.name;
        for (int i = 0; i < edge.GetFixtureCount(); ++i)
        {
            const b2EdgeShape& segment = *static_cast<const b2EdgeShape*>(edge.GetFixture(i)->GetShape());
            // A one-sided edge in Box2D collides from one side and uses ghost vertices; these
            // segments must collide from both.
            EXPECT_FALSE(segment.m_oneSided) << c.name;
            EXPECT_NEAR(segment.m_vertex1.x, c.expected[i].x, 1e-5f) << c.name;
            EXPECT_NEAR(segment.m_vertex1.y, c.expected[i].y, 1e-5f) << c.name;
            // The end of segment i is the start of segment i + 1, so the chain has no gaps.
            EXPECT_NEAR(segment.m_vertex2.x, c.expected[i + 1].x, 1e-5f) << c.name;
            EXPECT_NEAR(segment.m_vertex2.y, c.expected[i + 1].y, 1e-5f) << c.name;
        }
        // The stored points are the ones given.
        EXPECT_EQ(edge.GetPoints().size(), c.points.size()) << c.name;
    }
    Ardyn::GameObject& g = Make("One point", Vector3f(0, 0, 0), "EdgeCollider2D", nullptr);
    const Vector2f single(1.0f, 1.0f);
    // One point cannot make a segment: the call is refused and the collider still holds two
    // points, not the one offered.
    EXPECT_FALSE(Get<EdgeCollider2D>(g).SetPoints(&single, 1));
    EXPECT_EQ(Get<EdgeCollider2D>(g).GetPoints().size(), 2u);
}

TEST_F(Collider2DShapeTest, AColliderOnAChildAttachesToTheParentsBodyInItsFrame)
{
    Ardyn::GameObject& parent = Make("Parent", Vector3f(1, 0, 0), "Rigidbody2D", nullptr);
    Quaternionf quarterTurn;
    // The angle is in radians, a quarter turn about z.
    EulerToQuaternion(Vector3f(0.0f, 0.0f, 1.5707964f), quarterTurn);
    TransformOf(parent).SetRotation(quarterTurn);
    TransformOf(parent).SetLocalScale(Vector3f(2, 2, 1));
    Ardyn::GameObject& child = MakeEmpty("Child", Vector3f(1, 2, 0));
    TransformOf(child).SetParent(&TransformOf(parent));
    // The parent's scale of 2 then reaches the child.
    TransformOf(child).SetLocalScale(Vector3f(1, 1, 1));
    // Added last, so the fixture is built from the final parent, rotation and scale.
    BoxCollider2D& box = *static_cast<BoxCollider2D*>(AddComponentForTest(child, "BoxCollider2D"));
    ASSERT_EQ(box.GetFixtureCount(), 1);
    // The child has no body of its own, so its fixture must sit on the parent's.
    EXPECT_EQ(box.GetFixture(0)->GetBody(), Get<Rigidbody2D>(parent).GetBody());
    EXPECT_EQ(box.GetAttachedRigidbody(), &Get<Rigidbody2D>(parent));
    // World size 2 x 2 around (1, 2); in the parent's frame (origin (1, 0),
    // turned a quarter) the centre is at (2, 0).
    const Box2 bounds = BoundsOf(*static_cast<const b2PolygonShape*>(box.GetFixture(0)->GetShape()));
    // The offset from the parent is (1, 2) - (1, 0) = (0, 2), and turning it back a quarter gives
    // (2, 0). With a half size of 1 that spans 1 to 3 and -1 to 1; a square keeps these bounds
    // under a quarter turn.
    EXPECT_NEAR(bounds.minX, 1.0f, 1e-4f);
    EXPECT_NEAR(bounds.maxX, 3.0f, 1e-4f);
    EXPECT_NEAR(bounds.minY, -1.0f, 1e-4f);
    EXPECT_NEAR(bounds.maxY, 1.0f, 1e-4f);
}

TEST_F(Collider2DShapeTest, FixturesTakeTheMaterialWhenTheyAreBuiltAndTheTriggerFlag)
{
    Ardyn::GameObject& g = Make("Box", Vector3f(0, 0, 0), "BoxCollider2D", nullptr);
    BoxCollider2D& box = Get<BoxCollider2D>(g);
    // The values a collider without a material gets.
    EXPECT_FLOAT_EQ(box.GetFixture(0)->GetFriction(), 0.4f);
    EXPECT_FLOAT_EQ(box.GetFixture(0)->GetRestitution(), 0.0f);
    EXPECT_FALSE(box.GetFixture(0)->IsSensor());

    PhysicsMaterial2D* material = static_cast<PhysicsMaterial2D*>(
        Object::CreateObjectByClassID(ClassID::PhysicsMaterial2D, 0, kMemBaseObject, kCreateObjectDefault));
    // Reset comes before the setters, so it cannot overwrite the values they store.
    material->Reset();
    material->SetFriction(0.9f);
    material->SetBounciness(0.5f);
    box.SetMaterial(material);
    EXPECT_FLOAT_EQ(box.GetFixture(0)->GetFriction(), 0.4f) << "nothing changes until the next rebuild";
    // The new size is there to force a rebuild, which reads friction and bounciness from the
    // material.
    box.SetSize(Vector2f(2.0f, 2.0f));
    EXPECT_FLOAT_EQ(box.GetFixture(0)->GetFriction(), 0.9f);
    EXPECT_FLOAT_EQ(box.GetFixture(0)->GetRestitution(), 0.5f);
    // Unlike the material, the trigger flag shows on the fixture with no size change in between.
    box.SetIsTrigger(true);
    EXPECT_TRUE(box.GetFixture(0)->IsSensor());
    // Detached before the material is destroyed, so the collider does not keep a reference to a
    // dead object.
    box.SetMaterial(nullptr);
    DestroyObjectImmediate(material);
}
} // namespace
} // namespace Physics2DTests
