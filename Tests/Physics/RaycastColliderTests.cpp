/*
 * Checks how the capsule that the physics kit holds for a raycast collider follows the component.
 * Each test adds the collider with AddRay, changes it or its transform, and reads the result from
 * the kit's shape or actor. Length, centre and position reach the shape at once, while the radius
 * for a trigger and the body it belongs to change only with OnForceRecreate; the tests hold both
 * behaviours in place.
 */
#include <gtest/gtest.h>

#include "Runtime/Camera/LocalBounds.h"
#include "Runtime/Camera/RendererBounds.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/RaycastCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Tests/Physics/PhysicsTestEnvironment.h"

namespace PhysicsTests
{
namespace
{
using RaycastColliderTest = PhysicsTest;

// Gives the collider's present shape as a capsule. Tests ask again after OnForceRecreate, since a
// reference taken earlier may belong to the shape that was replaced.
NxCapsuleShape& KitCapsule(RaycastCollider& collider)
{
    NxCapsuleShape* capsule = collider.GetShape() != nullptr ? collider.GetShape()->isCapsule() : nullptr;
    EXPECT_NE(capsule, nullptr);
    return *capsule;
}

// The cast is unchecked and relies on the class name in the call matching the type.
RaycastCollider& AddRay(Ardyn::GameObject& object)
{
    auto* ray = static_cast<RaycastCollider*>(AddComponentFromScript(object, "RaycastCollider"));
    EXPECT_NE(ray, nullptr);
    return *ray;
}

TEST_F(RaycastColliderTest, TheSegmentIsAThinSweptCapsuleAsLongAsTheScaledLength)
{
    Ardyn::GameObject& object = MakeEmpty("Ray", Vector3f(0, 5, 0));
    // The negative scale shows that only its size counts: length 2 times 3 gives a height of 6.
    TransformOf(object).SetLocalScale(Vector3f(1, -3, 1));
    RaycastCollider& ray = AddRay(object);
    ray.SetLength(2);
    NxCapsuleShape& capsule = KitCapsule(ray);
    EXPECT_FLOAT_EQ(capsule.getHeight(), 6.0f);
    EXPECT_FLOAT_EQ(capsule.getRadius(), 1e-5f);
    EXPECT_EQ(capsule.getCapsuleFlags(), NxU32(NX_SWEPT_SHAPE));
    // A zero length becomes a tiny height instead of zero. The capsule reference from before is
    // used again, so the shape is changed in place.
    ray.SetLength(0);
    EXPECT_FLOAT_EQ(capsule.getHeight(), 1e-5f);
}

TEST_F(RaycastColliderTest, TheSegmentHangsBelowTheCentre)
{
    Ardyn::GameObject& object = MakeEmpty("Ray", Vector3f(1, 5, 0));
    RaycastCollider& ray = AddRay(object);
    ray.SetLength(2);
    // The centre is the segment's upper end: 5 + 1 = 6, and half the length of 2 below that puts
    // the capsule's middle at y = 5. With the object moved to 8 the same sum gives 8.
    ray.SetCenter(Vector3f(0, 1, 0));
    const NxMat34 pose = ray.GetShape()->getGlobalPose();
    EXPECT_NEAR(pose.t.x, 1.0f, 1e-5f);
    EXPECT_NEAR(pose.t.y, 5.0f, 1e-5f);
    // Half a turn about X: the kit's Y axis points down.
    const NxVec3 up = pose.M * NxVec3(0, 1, 0);
    EXPECT_NEAR(up.y, -1.0f, 1e-5f);
    TransformOf(object).SetPosition(Vector3f(1, 8, 0));
    EXPECT_NEAR(ray.GetShape()->getGlobalPose().t.y, 8.0f, 1e-5f);
}

TEST_F(RaycastColliderTest, ATriggerIsMadeWiderAndTheRadiusStaysWhenTheFlagChanges)
{
    Ardyn::GameObject& object = MakeEmpty("Ray", Vector3f(0, 5, 0));
    RaycastCollider& ray = AddRay(object);
    // The radius is picked when the shape is made, 0.05 for a trigger and 1e-5 otherwise, so
    // switching the flag alone leaves the old one in both directions.
    ray.SetIsTrigger(true);
    EXPECT_FLOAT_EQ(KitCapsule(ray).getRadius(), 1e-5f);
    ray.OnForceRecreate();
    EXPECT_FLOAT_EQ(KitCapsule(ray).getRadius(), 0.05f);
    ray.SetIsTrigger(false);
    EXPECT_FLOAT_EQ(KitCapsule(ray).getRadius(), 0.05f);
    ray.OnForceRecreate();
    EXPECT_FLOAT_EQ(KitCapsule(ray).getRadius(), 1e-5f);
}

TEST_F(RaycastColliderTest, ItNeverChangesTheMassOfItsBody)
{
    Ardyn::GameObject& car = Make("Car", Vector3f(0, 5, 0), "BoxCollider", "Rigidbody", nullptr);
    Rigidbody& body = Get<Rigidbody>(car);
    body.SetMass(3);
    // Taken after SetMass, as the baseline for what the collider might alter. The probe sits 2
    // units to the side, where a shape that counted towards the mass would change the inertia.
    const NxVec3 inertia = body.GetActor()->getMassSpaceInertiaTensor();
    Ardyn::GameObject& probe = MakeEmpty("Probe", Vector3f(2, 5, 0));
    // Parented before the collider is added, so that the new shape finds the car's body.
    TransformOf(probe).SetParent(&TransformOf(car));
    RaycastCollider& ray = AddRay(probe);
    EXPECT_EQ(ray.GetAttachedRigidbody(), &body);
    ray.SetLength(4);
    ray.SetIsTrigger(true);
    TransformOf(probe).SetLocalScale(Vector3f(1, 3, 1));
    ray.OnForceRecreate();
    EXPECT_FLOAT_EQ(body.GetActor()->getMass(), 3.0f);
    const NxVec3 after = body.GetActor()->getMassSpaceInertiaTensor();
    EXPECT_FLOAT_EQ(after.x, inertia.x);
    EXPECT_FLOAT_EQ(after.y, inertia.y);
    EXPECT_FLOAT_EQ(after.z, inertia.z);
}

TEST_F(RaycastColliderTest, UnderANewBodyTheShapeStaysOnTheOldActorUntilItIsRecreated)
{
    Ardyn::GameObject& first = Make("First", Vector3f(0, 5, 0), "Rigidbody", nullptr);
    Ardyn::GameObject& second = Make("Second", Vector3f(5, 5, 0), "Rigidbody", nullptr);
    Ardyn::GameObject& probe = MakeEmpty("Probe", Vector3f(0, 4, 0));
    TransformOf(probe).SetParent(&TransformOf(first));
    RaycastCollider& ray = AddRay(probe);
    EXPECT_EQ(ray.GetAttachedRigidbody(), &Get<Rigidbody>(first));
    TransformOf(probe).SetParent(&TransformOf(second));
    // A new parent alone does not move the shape: the collider still reports the first body.
    EXPECT_EQ(ray.GetAttachedRigidbody(), &Get<Rigidbody>(first));
    ray.OnForceRecreate();
    EXPECT_EQ(ray.GetAttachedRigidbody(), &Get<Rigidbody>(second));
}

// Centre 0.5 and half height 1, so the bounds run from -0.5 to 1.5.
bool TwoHighBounds(Ardyn::GameObject&, AABB& bounds)
{
    bounds = AABB(Vector3f(0, 0.5f, 0), Vector3f(0.5f, 1, 0.5f));
    return true;
}

TEST_F(RaycastColliderTest, ResetFromBoundsTwoHighGivesLengthOneAndTheirCentre)
{
    Ardyn::GameObject& object = MakeEmpty("Ray", Vector3f(0, 5, 0));
    // The calculator is global, and adding the component already reads it. It is put back straight
    // after AddRay, so the resets below and later tests use the engine's own.
    SetLocalBoundsCalculator(TwoHighBounds);
    RaycastCollider& ray = AddRay(object);
    SetLocalBoundsCalculator(CalculateLocalAABB);
    EXPECT_FLOAT_EQ(ray.GetLength(), 1.0f);
    EXPECT_FLOAT_EQ(ray.GetCenter().y, 0.5f);
    EXPECT_FLOAT_EQ(KitCapsule(ray).getHeight(), 1.0f);
    ray.ResetFromContext();
    EXPECT_FLOAT_EQ(ray.GetLength(), 1.0f);
    // The engine's own bounds for this empty object bring the centre back to 0.
    EXPECT_FLOAT_EQ(ray.GetCenter().y, 0.0f);
    ray.SetLength(3);
    ray.Reset();
    EXPECT_FLOAT_EQ(ray.GetLength(), 1.0f);
}
} // namespace
} // namespace PhysicsTests
