/*
 * Checks, by driving components and reading the physics kit back, that collider settings end up in
 * kit shapes: their sizes, flags, groups, continuous collision skeletons and cooked triangle
 * meshes. The tests build objects through the fixture, call setters, and then inspect the shape
 * that GetShape returns, mostly without a simulation step, so setters must take effect at once.
 * Several tests count entries in the kit's global skeleton or triangle mesh lists against a
 * baseline taken at their start, which exposes a piece that outlives its shape. Shapes can be
 * replaced by a setter, so most checks fetch them again instead of keeping a pointer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Platform/PhysicsKit/KitObjects.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Tests/Physics/PhysicsTestEnvironment.h"
#include "Tests/Support/EngineLogCapture.h"

namespace PhysicsTests
{
namespace
{
// Compares each component on its own with an absolute tolerance, so a failure names the axis that
// is off. Failures are reported from inside this helper; in the table loops the SCOPED_TRACE text
// tells which case was running.
void ExpectNear(const Vector3f& actual, const Vector3f& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Packs the size of any primitive kit shape into one vector so that a single table can hold boxes,
// spheres and capsules. Components a shape doesn't use are 0. Another kind of shape gives (-1, -1,
// -1), which can't match a table entry, since expected sizes are not negative.
Vector3f Dimensions(NxShape& shape)
{
    if (NxBoxShape* box = shape.isBox())
        return Vector3f(box->getDimensions().x, box->getDimensions().y, box->getDimensions().z);
    if (NxSphereShape* sphere = shape.isSphere())
        return Vector3f(sphere->getRadius(), 0, 0);
    if (NxCapsuleShape* capsule = shape.isCapsule())
        return Vector3f(capsule->getRadius(), capsule->getHeight(), 0);
    return Vector3f(-1, -1, -1);
}

using ColliderTest = PhysicsTest;

// Each case sets the scale, adds the collider, then changes its values. No step runs before the
// shape is read, so the resize has to happen inside the setters.
TEST_F(ColliderTest, EachPrimitiveSizesItsKitShapeFromItsValuesAndTheWorldScale)
{
    struct Case
    {
        const char* name;
        const char* className;
        Vector3f scale;
        // A plain function pointer, so the lambdas in the table can't capture anything. Each one
        // casts the collider to the class named in className; the two must agree, because
        // static_cast doesn't check.
        void (*configure)(Collider&);
        // Box half extents; sphere radius; capsule radius and height.
        Vector3f dimensions;
    };
    // Signs drop out of both size and scale. Box size (-2, 1, 1) under (1, 2, -3) gives half
    // extents 2/2, 2/2 and 3/2. A sphere of 0.25 under (1, -4, 2) takes the 4 and becomes 1. For
    // the capsule under (2, 3, 1) the radius is 0.5 * 2 = 1 and the full height 4 * 3 = 12; taking
    // off two caps of 1 leaves 10. With height 0.5 the caps alone need 1, so the straight part
    // falls to the 1e-5 floor.
    const Case cases[] = {
        {"unit box", "BoxCollider", {1, 1, 1}, [](Collider&) {}, {0.5f, 0.5f, 0.5f}},
        {"box with negative size under scale",
         "BoxCollider",
         {1, 2, -3},
         [](Collider& c) { static_cast<BoxCollider&>(c).SetSize(Vector3f(-2, 1, 1)); },
         {1, 1, 1.5f}},
        {"box (2, 4, 6) under scale (-1, 1, 0.5)", "BoxCollider", {-1, 1, 0.5f},
         [](Collider& c) { static_cast<BoxCollider&>(c).SetSize(Vector3f(2, 4, 6)); }, {1, 2, 1.5f}},
        {"unit sphere", "SphereCollider", {1, 1, 1}, [](Collider&) {}, {0.5f, 0, 0}},
        {"sphere of negative radius", "SphereCollider", {1, 1, 1},
         [](Collider& c) { static_cast<SphereCollider&>(c).SetRadius(-2); }, {2, 0, 0}},
        {"sphere takes the largest scale",
         "SphereCollider",
         {1, -4, 2},
         [](Collider& c) { static_cast<SphereCollider&>(c).SetRadius(0.25f); },
         {1, 0, 0}},
        {"zero sphere keeps a tiny radius",
         "SphereCollider",
         {1, 1, 1},
         [](Collider& c) { static_cast<SphereCollider&>(c).SetRadius(0); },
         {1e-5f, 0, 0}},
        // The kit's height is the straight part between the caps; the
        // default capsule is all caps.
        {"default capsule", "CapsuleCollider", {1, 1, 1}, [](Collider&) {}, {0.5f, 1e-5f, 0}},
        {"capsule of height two",
         "CapsuleCollider",
         {1, 1, 1},
         [](Collider& c) { static_cast<CapsuleCollider&>(c).SetHeight(2); },
         {0.5f, 1, 0}},
        {"capsule under scale",
         "CapsuleCollider",
         {2, 3, 1},
         [](Collider& c)
         {
             static_cast<CapsuleCollider&>(c).SetRadius(0.5f);
             static_cast<CapsuleCollider&>(c).SetHeight(4);
         },
         {1, 10, 0}},
        {"capsule shorter than its caps",
         "CapsuleCollider",
         {1, 1, 1},
         [](Collider& c) { static_cast<CapsuleCollider&>(c).SetHeight(0.5f); },
         {0.5f, 1e-5f, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Ardyn::GameObject& object = MakeEmpty(c.name, Vector3f(0, 0, 0));
        // The scale is in place before the collider exists, so the shape is first built under it
        // and then resized by configure.
        TransformOf(object).SetLocalScale(c.scale);
        Collider* collider = static_cast<Collider*>(AddComponentFromScript(object, c.className));
        ASSERT_NE(collider, nullptr);
        c.configure(*collider);
        // Fetched after configure and not before, since a setter is free to replace the shape.
        ASSERT_NE(collider->GetShape(), nullptr);
        ExpectNear(Dimensions(*collider->GetShape()), c.dimensions);
    }
}

// Walks each primitive through collision modes 1, 2 and 0 and checks that the skeleton appears,
// keeps up with a resize and is released again.
TEST_F(ColliderTest, ContinuousBodiesGiveTheirShapesSkeletonsOfHalfTheirSize)
{
    struct Case
    {
        const char* className;
        void (*configure)(Collider&);
        // Each skeleton is a closed triangle surface, so triangles = 2 * points - 4: 8 gives 12, 6
        // gives 8 and 10 gives 16.
        NxU32 points, triangles;
        // Pins the point order as well as the size: it is compared with entry 0 of the skeleton's
        // points.
        Vector3f firstPoint;
        float innerRadius;
    };
    // Box (2, 4, 6) has half extents (1, 2, 3), halved to (0.5, 1, 1.5); the smallest is the inner
    // radius. The sphere of 0.5 becomes an octahedron with corners at 0.25, whose faces lie 0.25 /
    // sqrt(3) from the centre. For the capsule just the radius is halved: the cap centres stay at
    // 1 and -1, so the lowest point is -(1 + 0.25). Its inner radius is the distance from the axis
    // to the side of a square with corners at 0.25.
    const Case cases[] = {
        {"BoxCollider", [](Collider& c) { static_cast<BoxCollider&>(c).SetSize(Vector3f(2, 4, 6)); }, 8, 12,
         {0.5f, -1, -1.5f}, 0.5f},
        {"SphereCollider", [](Collider&) {}, 6, 8, {0, -0.25f, 0}, 0.25f / std::sqrt(3.0f)},
        // Kit radius 0.5 and height 2 between the cap centres.
        {"CapsuleCollider", [](Collider& c) { static_cast<CapsuleCollider&>(c).SetHeight(3); }, 10, 16,
         {0, -1.25f, 0}, 0.25f / std::sqrt(2.0f)},
    };
    // The list belongs to the whole kit, so the checks compare with this count and not with zero.
    const size_t before = GetKitSDK()->m_Skeletons.size();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.className);
        Ardyn::GameObject& object = Make(c.className, Vector3f(0, 0, 0), "Rigidbody", nullptr);
        Rigidbody& body = Get<Rigidbody>(object);
        // Set while the body has no collider yet. The collider has to pick the mode up from its
        // body when it is added, and configure then has to rebuild the skeleton for the new size.
        body.SetCollisionDetectionMode(1);
        Collider* collider = static_cast<Collider*>(AddComponentFromScript(object, c.className));
        ASSERT_NE(collider, nullptr);
        c.configure(*collider);
        // Taken after configure, because a resize may put another skeleton in place of the first.
        const KitCCDSkeleton* skeleton = static_cast<KitCCDSkeleton*>(collider->GetShape()->getCCDSkeleton());
        ASSERT_NE(skeleton, nullptr);
        EXPECT_EQ(skeleton->getVertexCount(), c.points);
        EXPECT_EQ(skeleton->getTriangleCount(), c.triangles);
        ExpectNear(Vector3f(skeleton->m_Points[0].x(), skeleton->m_Points[0].y(), skeleton->m_Points[0].z()),
                   c.firstPoint);
        EXPECT_NEAR(skeleton->m_InnerRadius, c.innerRadius, 1e-5f);
        EXPECT_FALSE(collider->GetShape()->getFlag(NX_SF_DYNAMIC_DYNAMIC_CCD));
        // Only the mode against moving bodies sets the shape flag.
        body.SetCollisionDetectionMode(2);
        EXPECT_TRUE(collider->GetShape()->getFlag(NX_SF_DYNAMIC_DYNAMIC_CCD));
        EXPECT_NE(collider->GetShape()->getCCDSkeleton(), nullptr);
        // Back to discrete: the skeleton must leave both the shape and the kit's list. The earlier
        // bodies are not destroyed in this loop, so the list returns to the baseline on each pass
        // just because every pass ends in mode 0.
        body.SetCollisionDetectionMode(0);
        EXPECT_EQ(collider->GetShape()->getCCDSkeleton(), nullptr);
        EXPECT_EQ(GetKitSDK()->m_Skeletons.size(), before);
    }
    // A static collider and a discrete body have none.
    Ardyn::GameObject& fixed = Make("fixed", Vector3f(0, 0, 0), "BoxCollider", nullptr);
    EXPECT_EQ(Get<BoxCollider>(fixed).GetShape()->getCCDSkeleton(), nullptr);
}

// Resizes a continuous sphere twice, once by its radius and once by the transform's scale, and
// then takes its shape away.
TEST_F(ColliderTest, ASkeletonFollowsTheSizeAndGoesWithItsShape)
{
    const size_t before = GetKitSDK()->m_Skeletons.size();
    Ardyn::GameObject& object = Make("ball", Vector3f(0, 0, 0), "Rigidbody", nullptr);
    Get<Rigidbody>(object).SetCollisionDetectionMode(1);
    SphereCollider& sphere = *static_cast<SphereCollider*>(AddComponentFromScript(object, "SphereCollider"));
    sphere.SetRadius(2);
    TransformOf(object).SetLocalScale(Vector3f(1, 3, 1));
    // Read after the last resize; radius 2 under scale 3 makes a sphere of 6, so the skeleton's
    // top point, entry 5, sits at half of that, 3.
    const KitCCDSkeleton* skeleton = static_cast<KitCCDSkeleton*>(sphere.GetShape()->getCCDSkeleton());
    ASSERT_NE(skeleton, nullptr);
    EXPECT_NEAR(skeleton->m_Points[5].y(), 3.0f, 1e-5f);
    // One entry after two resizes: each rebuilt skeleton has to release the one it replaces, or
    // the count would be higher.
    EXPECT_EQ(GetKitSDK()->m_Skeletons.size(), before + 1);
    // Disabling removes the shape, and the skeleton has to go with it although the body is still
    // in mode 1.
    sphere.SetEnabled(false);
    EXPECT_EQ(GetKitSDK()->m_Skeletons.size(), before);
}

// Shoots the same ball at the same wall once per mode and compares which side it ends on.
TEST_F(ColliderTest, AFastContinuousBodyStopsAtAThinWall)
{
    Ardyn::GameObject& wall = Make("wall", Vector3f(5, 0, 0), "BoxCollider", nullptr);
    // The wall spans x from 4.98 to 5.02, far less than the ball travels in one step, so checking
    // positions at the ends of steps would miss it.
    Get<BoxCollider>(wall).SetSize(Vector3f(0.04f, 6, 6));
    // Without gravity the ball flies straight along x and nothing but the wall can change its
    // path.
    GetPhysicsManager()->SetGravity(Vector3f(0, 0, 0));
    const struct
    {
        int mode;
        bool stops;
    } cases[] = {{0, false}, {1, true}, {2, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        Ardyn::GameObject& ball = Make("ball", Vector3f(0, 0, 0), "Rigidbody", nullptr);
        Rigidbody& body = Get<Rigidbody>(ball);
        body.SetCollisionDetectionMode(c.mode);
        static_cast<SphereCollider*>(AddComponentFromScript(ball, "SphereCollider"))->SetRadius(0.25f);
        // Tens of units a fixed step.
        body.SetVelocity(Vector3f(2000, 0, 0));
        Step(2);
        // Compares two booleans, so mode 0 fails if the ball is stopped, just as modes 1 and 2
        // fail if it gets through.
        EXPECT_EQ(TransformOf(ball).GetPosition().x < 5, c.stops);
        // Takes the ball out of the scene; one that came to rest at the wall would otherwise be
        // hit by the next.
        ball.SetActive(false);
    }
}

// Covers the case in which the object has nothing to fit a collider to, so the plain defaults have
// to appear.
TEST_F(ColliderTest, WithoutRendererOrMeshTheCollidersTakeTheirResetValues)
{
    // Three colliders on one object. The null pointer ends the list of class names.
    Ardyn::GameObject& object = Make("plain", Vector3f(0, 0, 0), "BoxCollider", "SphereCollider", "CapsuleCollider",
                                     static_cast<const char*>(nullptr));
    EXPECT_EQ(Get<BoxCollider>(object).GetSize(), Vector3f(1, 1, 1));
    EXPECT_EQ(Get<SphereCollider>(object).GetRadius(), 0.5f);
    EXPECT_EQ(Get<CapsuleCollider>(object).GetRadius(), 0.5f);
    EXPECT_EQ(Get<CapsuleCollider>(object).GetHeight(), 1.0f);
    for (Collider* collider : {static_cast<Collider*>(&Get<BoxCollider>(object)),
                               static_cast<Collider*>(&Get<SphereCollider>(object))})
        EXPECT_EQ(collider->GetBounds().m_Extent == Vector3f(0, 0, 0), false);
}

// Follows one static box through enabling, its layer and the event masks of its scripts, reading
// the kit shape and actor after each change.
TEST_F(ColliderTest, EnablingLayersAndScriptInterestReachTheShape)
{
    Ardyn::GameObject& object = Make("box", Vector3f(0, 0, 0), "BoxCollider", nullptr);
    BoxCollider& box = Get<BoxCollider>(object);
    // Kept for comparing identity while the shape is known to live; after the toggle below the box
    // is asked for its shape again.
    NxShape* shape = box.GetShape();
    ASSERT_NE(shape, nullptr);
    // The same value again changes nothing; a toggle makes a new shape.
    box.SetEnabled(true);
    EXPECT_EQ(box.GetShape(), shape);
    box.SetEnabled(false);
    EXPECT_EQ(box.GetShape(), nullptr);
    // With no shape left, the bounds must still be answerable and have zero extent.
    AABB bounds = box.GetBounds();
    EXPECT_EQ(bounds.m_Extent, Vector3f(0, 0, 0));
    box.SetEnabled(true);
    ASSERT_NE(box.GetShape(), nullptr);

    // The layer lands in the shape's group while the actor's group stays 0. The two are separate
    // numbers: the actor's one carries the scripts' interest, as the checks below show.
    object.SetLayer(9);
    EXPECT_EQ(box.GetShape()->getGroup(), 9);
    EXPECT_EQ(box.GetShape()->getActor().getGroup(), 0);
    // A static collider's actor group follows its scripts' interest.
    box.OnEventMaskChanged(Ardyn::GameObject::kCollisionEnterExitEventMask);
    // The interest is coded as 1 for enter and exit, 2 for stay and 0 for none.
    EXPECT_EQ(box.GetShape()->getActor().getGroup(), 1);
    box.OnEventMaskChanged(Ardyn::GameObject::kCollisionStayEventMask);
    EXPECT_EQ(box.GetShape()->getActor().getGroup(), 2);
    box.OnEventMaskChanged(0);
    EXPECT_EQ(box.GetShape()->getActor().getGroup(), 0);
}

TEST_F(ColliderTest, ScaleChangesResizeTheShapeAndBoundsFollowIt)
{
    Ardyn::GameObject& object = Make("box", Vector3f(1, 2, 3), "BoxCollider", nullptr);
    BoxCollider& box = Get<BoxCollider>(object);
    box.SetCenter(Vector3f(0, 1, 0));
    AABB bounds = box.GetBounds();
    ExpectNear(bounds.m_Center, Vector3f(1, 3, 3));
    // The looser tolerance lets a box's bounds be slightly larger than the box; the sphere below
    // is held to the default.
    ExpectNear(bounds.m_Extent, Vector3f(0.5f, 0.5f, 0.5f), 0.05f);

    TransformOf(object).SetLocalScale(Vector3f(2, 2, 2));
    ExpectNear(Dimensions(*box.GetShape()), Vector3f(1, 1, 1));
    // The AABB is a value from before the scaling, so it has to be fetched again.
    bounds = box.GetBounds();
    ExpectNear(bounds.m_Center, Vector3f(1, 4, 3));
    ExpectNear(bounds.m_Extent, Vector3f(1, 1, 1), 0.05f);

    SphereCollider& sphere =
        Get<SphereCollider>(Make("sphere", Vector3f(0, 5, 0), "SphereCollider", nullptr));
    bounds = sphere.GetBounds();
    ExpectNear(bounds.m_Center, Vector3f(0, 5, 0));
    ExpectNear(bounds.m_Extent, Vector3f(0.5f, 0.5f, 0.5f));
}

// The unit box at z = 5 has its near face at 4.5. A reach of 4 therefore misses and 100 hits. The
// sphere at z = 2 lies across the same line and must not shorten the result.
TEST_F(ColliderTest, ARayHitsTheColliderItNamesAndOnlyWithinItsReach)
{
    Ardyn::GameObject& object = Make("box", Vector3f(0, 0, 5), "BoxCollider", nullptr);
    BoxCollider& box = Get<BoxCollider>(object);
    Make("other", Vector3f(0, 0, 2), "SphereCollider", nullptr);
    const float kInfinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        Vector3f origin, direction;
        float distance;
        bool hits;
        // Read for hits alone; the cases that miss hold a 0 that is not compared.
        float hitDistance;
    };
    // Distance counts in world units and not in multiples of the direction, so (0, 0, 10) also
    // gives 4.5. A zero or NaN direction has to answer false, as it can't be normalised.
    const Case cases[] = {
        // The sphere in front is not this collider's business.
        {"straight on", {0, 0, 0}, {0, 0, 1}, 100, true, 4.5f},
        {"unnormalised direction", {0, 0, 0}, {0, 0, 10}, 100, true, 4.5f},
        {"infinite reach", {0, 0, 0}, {0, 0, 1}, kInfinity, true, 4.5f},
        {"too short", {0, 0, 0}, {0, 0, 1}, 4, false, 0},
        {"away from it", {0, 0, 0}, {0, 0, -1}, 100, false, 0},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, 100, false, 0},
        {"not finite direction", {0, 0, 0}, {0, std::nanf(""), 1}, 100, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RaycastHit hit{};
        Ray3D ray{c.origin, c.direction};
        EXPECT_EQ(box.Raycast(ray, c.distance, hit), c.hits);
        if (!c.hits)
            continue;
        EXPECT_EQ(hit.collider, &box);
        EXPECT_NEAR(hit.distance, c.hitDistance, 1e-3f);
        // Point and normal need no column in the table, because each case that hits runs along the
        // same line to the same face.
        ExpectNear(hit.point, Vector3f(0, 0, 4.5f), 1e-3f);
        ExpectNear(hit.normal, Vector3f(0, 0, -1), 1e-3f);
    }
}

// Compares rays through the whole scene with rays against one collider. The mask ~1u used below
// has every bit except that of layer 0, where the box lies, so that ray finds nothing.
TEST_F(ColliderTest, SceneRaysSeeEnabledCollidersAndTriggersAsTheManagerSays)
{
    Ardyn::GameObject& object = Make("box", Vector3f(0, 0, 5), "BoxCollider", nullptr);
    BoxCollider& box = Get<BoxCollider>(object);
    PhysicsManager& manager = *GetPhysicsManager();
    const Ray3D ray{Vector3f(0, 0, 0), Vector3f(0, 0, 1)};
    RaycastHit hit{};
    ASSERT_TRUE(manager.Raycast(ray, 100, hit, 0xFFFFFFFFu));
    EXPECT_EQ(hit.collider, &box);

    box.SetIsTrigger(true);
    EXPECT_TRUE(manager.RaycastAny(ray, 100, 0xFFFFFFFFu));
    // The manager's choice is read when a collider becomes a trigger.
    manager.SetRaycastsHitTriggers(false);
    EXPECT_TRUE(manager.RaycastAny(ray, 100, 0xFFFFFFFFu));
    // Leaving and entering the trigger state makes the collider read the manager's new choice;
    // until then the old one holds, as the ray above shows.
    box.SetIsTrigger(false);
    box.SetIsTrigger(true);
    EXPECT_FALSE(manager.RaycastAny(ray, 100, 0xFFFFFFFFu));
    // A ray aimed at the collider itself still hits: the manager's choice covers scene rays, not
    // this call.
    EXPECT_TRUE(box.Raycast(ray, 100, hit));
    box.SetIsTrigger(false);
    EXPECT_TRUE(manager.RaycastAny(ray, 100, 0xFFFFFFFFu));

    // The layer mask filters by the game object's layer.
    EXPECT_FALSE(manager.RaycastAny(ray, 100, ~1u));
    box.SetEnabled(false);
    EXPECT_EQ(box.GetShape(), nullptr);
    EXPECT_FALSE(manager.RaycastAny(ray, 100, 0xFFFFFFFFu));
    box.SetEnabled(true);
    EXPECT_TRUE(manager.Raycast(ray, 100, hit, 0xFFFFFFFFu));
    EXPECT_EQ(hit.collider, &box);
}

// A scaled mesh collider cooks a triangle mesh of its own, which nothing else shares. Both halves
// of the test take the shape away by a less common path and check that this mesh leaves the kit's
// list too.
TEST_F(ColliderTest, AScaledMeshCollidersPrivateMeshGoesWhenItsShapeCannotBeRemadeOrLoadsDisabled)
{
    Object* meshObject = Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault);
    meshObject->Reset();
    meshObject->OnLoaded(kOnLoadedCreatedOrCloned);
    Own(*meshObject);
    Mesh& mesh = *static_cast<Mesh*>(meshObject);
    // A flat 2 by 2 square at y = 0, split into two triangles.
    const Vector3f positions[4] = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    const uint32_t indices[6] = {0, 2, 1, 0, 3, 2};
    mesh.SetVertices(positions, 4);
    mesh.SetIndices(indices, 6, 0, kPrimitiveTriangles);
    // Counted before a collider uses the mesh, so that each private mesh shows up as one more.
    const size_t before = GetKitSDK()->m_TriangleMeshes.size();
    // Builds a collider under scale (2, 1, 2), which rules out the shared mesh. It uses EXPECT
    // because gtest's ASSERT macros return without a value and so can't stand in a lambda that
    // returns a reference.
    const auto scaledCollider = [&](const char* name) -> MeshCollider& {
        Ardyn::GameObject& object = MakeEmpty(name, Vector3f(0, 0, 0));
        TransformOf(object).SetLocalScale(Vector3f(2, 1, 2));
        MeshCollider& collider = *static_cast<MeshCollider*>(AddComponentFromScript(object, "MeshCollider"));
        collider.SetSharedMesh(PPtr<Mesh>(&mesh));
        EXPECT_NE(collider.GetShape(), nullptr) << name;
        EXPECT_FALSE(collider.UsesSharedMesh()) << name;
        return collider;
    };

    // On a kinematic body that turns dynamic, which takes no triangle mesh:
    // the shape cannot be remade when the body's collision mode changes.
    Ardyn::GameObject& body = Make("body", Vector3f(0, 5, 0), "Rigidbody", nullptr);
    Rigidbody& rigidbody = Get<Rigidbody>(body);
    // Must come before the collider joins the body, while a triangle mesh is still acceptable to
    // it.
    rigidbody.SetIsKinematic(true);
    MeshCollider& moved = scaledCollider("moved");
    TransformOf(*moved.GetGameObject()).SetParent(&TransformOf(body));
    ASSERT_NE(moved.GetShape(), nullptr);
    EXPECT_EQ(moved.GetAttachedRigidbody(), &rigidbody);
    // Still one private mesh after the move to the body: if the shape was rebuilt on the way, the
    // earlier mesh must have been released.
    EXPECT_EQ(GetKitSDK()->m_TriangleMeshes.size(), before + 1);
    // The order matters: the body is dynamic first, and then the mode change asks for a new shape
    // that can't be made.
    rigidbody.SetIsKinematic(false);
    rigidbody.SetCollisionDetectionMode(1);
    EXPECT_EQ(moved.GetShape(), nullptr);
    EXPECT_EQ(GetKitSDK()->m_TriangleMeshes.size(), before);

    // Its own stored form read back disabled, then loaded.
    MeshCollider& reloaded = scaledCollider("reloaded");
    EXPECT_EQ(GetKitSDK()->m_TriangleMeshes.size(), before + 1);
    // Stores the disabled state and enables the collider again, so that a live shape and private
    // mesh exist when the stored state is read back.
    reloaded.SetEnabled(false);
    dynamic_array<unsigned char> disabled;
    WriteObjectToMemory(reloaded, disabled, 0);
    reloaded.SetEnabled(true);
    ASSERT_NE(reloaded.GetShape(), nullptr);
    ReadObjectFromMemory(reloaded, disabled, 0);
    // Reading the data does not pass through SetEnabled, so it is up to OnLoaded to notice that
    // the collider is now disabled and drop the shape.
    reloaded.OnLoaded(kOnLoadedReadFromFile);
    EXPECT_EQ(reloaded.GetShape(), nullptr);
    EXPECT_EQ(GetKitSDK()->m_TriangleMeshes.size(), before);
}

// Uses three colliders on one mesh: first and third unscaled, second scaled. Afterwards the first
// is taken through a convex mesh, no mesh and an empty mesh.
TEST_F(ColliderTest, MeshCollidersShareTheMeshesCookedShapeOnlyWithoutScale)
{
    Object* meshObject =
        Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault);
    meshObject->Reset();
    meshObject->OnLoaded(kOnLoadedCreatedOrCloned);
    Own(*meshObject);
    Mesh& mesh = *static_cast<Mesh*>(meshObject);
    const Vector3f positions[4] = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    // The winding makes both triangles face up, towards the rays cast down on them later.
    const uint32_t indices[6] = {0, 2, 1, 0, 3, 2};
    mesh.SetVertices(positions, 4);
    mesh.SetIndices(indices, 6, 0, kPrimitiveTriangles);

    Ardyn::GameObject& plain = Make("plain", Vector3f(0, 0, 0), "MeshCollider", nullptr);
    MeshCollider& first = Get<MeshCollider>(plain);
    first.SetSharedMesh(PPtr<Mesh>(&mesh));
    ASSERT_NE(first.GetShape(), nullptr);
    EXPECT_TRUE(first.UsesSharedMesh());
    Ardyn::GameObject& scaled = MakeEmpty("scaled", Vector3f(0, 0, 0));
    TransformOf(scaled).SetLocalScale(Vector3f(2, 1, 2));
    MeshCollider& second = *static_cast<MeshCollider*>(AddComponentFromScript(scaled, "MeshCollider"));
    second.SetSharedMesh(PPtr<Mesh>(&mesh));
    ASSERT_NE(second.GetShape(), nullptr);
    EXPECT_FALSE(second.UsesSharedMesh());
    ASSERT_TRUE(first.GetShape()->isTriangleMesh() != nullptr);
    // The unscaled ones share the mesh's kit mesh; it lives while a shape uses it.
    Ardyn::GameObject& twin = Make("twin", Vector3f(0, 0, 0), "MeshCollider", nullptr);
    MeshCollider& third = Get<MeshCollider>(twin);
    third.SetSharedMesh(PPtr<Mesh>(&mesh));
    ASSERT_NE(third.GetShape(), nullptr);
    NxTriangleMesh& shared = first.GetShape()->isTriangleMesh()->getTriangleMesh();
    EXPECT_EQ(&third.GetShape()->isTriangleMesh()->getTriangleMesh(), &shared);
    EXPECT_NE(&second.GetShape()->isTriangleMesh()->getTriangleMesh(), &shared);
    // The two users are first and third; the scaled collider has its own kit mesh and doesn't
    // count here.
    EXPECT_EQ(shared.getReferenceCount(), 2u);
    // Disabling one user gives back its reference, and the ray below checks that the remaining
    // collider still works with the shared mesh.
    third.SetEnabled(false);
    EXPECT_EQ(shared.getReferenceCount(), 1u);
    RaycastHit sharedHit{};
    EXPECT_TRUE(first.Raycast(Ray3D{Vector3f(0.5f, 1, 0), Vector3f(0, -1, 0)}, 10, sharedHit));

    // The scaled copy reaches twice as far.
    RaycastHit hit{};
    // x = 1.5 lies outside the plain square, which ends at 1, but inside the scaled one, which
    // ends at 2. The ray starts at y = 1, hence the hit distance of 1.
    EXPECT_FALSE(first.Raycast(Ray3D{Vector3f(1.5f, 1, 0), Vector3f(0, -1, 0)}, 10, hit));
    EXPECT_TRUE(second.Raycast(Ray3D{Vector3f(1.5f, 1, 0), Vector3f(0, -1, 0)}, 10, hit));
    EXPECT_NEAR(hit.distance, 1, 1e-3f);

    // A convex hull needs volume: a tetrahedron.
    Object* solidObject =
        Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault);
    solidObject->Reset();
    solidObject->OnLoaded(kOnLoadedCreatedOrCloned);
    Own(*solidObject);
    Mesh& solid = *static_cast<Mesh*>(solidObject);
    const Vector3f corners[4] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}};
    const uint32_t faces[12] = {0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2};
    solid.SetVertices(corners, 4);
    solid.SetIndices(faces, 12, 0, kPrimitiveTriangles);
    // The solid mesh goes in before convex is switched on; the other way round a hull would be
    // asked of the flat square.
    first.SetSharedMesh(PPtr<Mesh>(&solid));
    first.SetConvex(true);
    ASSERT_NE(first.GetShape(), nullptr);
    EXPECT_TRUE(first.GetShape()->isConvexMesh() != nullptr);
    first.SetSharedMesh(PPtr<Mesh>());
    EXPECT_EQ(first.GetShape(), nullptr);

    // An empty mesh gives no shape and no error.
    Object* emptyObject = Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault);
    emptyObject->Reset();
    emptyObject->OnLoaded(kOnLoadedCreatedOrCloned);
    Own(*emptyObject);
    // Starts capturing here so that just the calls below are judged for log entries.
    EngineLogCapture log;
    first.SetConvex(false);
    first.SetSharedMesh(PPtr<Mesh>(static_cast<Mesh*>(emptyObject)));
    EXPECT_EQ(first.GetShape(), nullptr);
    EXPECT_TRUE(log.GetEntries().empty());
}
} // namespace
} // namespace PhysicsTests
