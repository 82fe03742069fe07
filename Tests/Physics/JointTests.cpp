/*
 * Checks that joint components pass their settings to the physics kit correctly and that the
 * simulated joints hold their limits and break. Most tests set values on a component, call Create
 * and read the kit joint back with Saved, so they see what the kit holds and not what the
 * component remembers. Where a new frame is wanted, some call ReleaseKitJoint before Create. The
 * last tests step the simulation and measure angles, break messages and movement.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CharacterJoint.h"
#include "Runtime/Physics/ConfigurableJoint.h"
#include "Runtime/Physics/FixedJoint.h"
#include "Runtime/Physics/HingeJoint.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SpringJoint.h"
#include "Tests/Physics/PhysicsTestEnvironment.h"
#include "Tests/Physics/PhysicsTestReceiver.h"
#include "Tests/Support/EngineLogCapture.h"

namespace PhysicsTests
{
namespace
{
const float kPi = 3.14159265f;
// Multiply by it to turn degrees into radians, divide by it for the reverse.
const float kRad = kPi / 180.0f;

void ExpectNear(const NxVec3& actual, const Vector3f& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
void ExpectNear(const Vector3f& actual, const Vector3f& expected, float tolerance = 1e-5f)
{
    ExpectNear(NxVec3(actual.x, actual.y, actual.z), expected, tolerance);
}

// Reads the settings back from the live kit joint. Desc has to match the kind of joint, because
// the result of the isXJoint calls is used unchecked; any type other than the first two is treated
// as a distance joint. The function returns a value, so it can't use ASSERT: without a kit joint
// it records a failure and hands back a default description.
template <class Desc> Desc Saved(Ardyn::Joint& joint)
{
    Desc desc;
    NxJoint* kit = joint.GetKitJoint();
    EXPECT_NE(kit, nullptr);
    if (kit == nullptr)
        return desc;
    // Decided at compile time, so that for each Desc just the matching saveToDesc call is
    // compiled.
    if constexpr (std::is_same_v<Desc, NxRevoluteJointDesc>)
        kit->isRevoluteJoint()->saveToDesc(desc);
    else if constexpr (std::is_same_v<Desc, NxD6JointDesc>)
        kit->isD6Joint()->saveToDesc(desc);
    else
        kit->isDistanceJoint()->saveToDesc(desc);
    return desc;
}

// Joints need a Rigidbody on their object, so MakeJoint names it before the joint's class.
class JointTest : public PhysicsTest
{
protected:
    // A box body with the joint; a second box body when connected is set.
    template <class T> T& MakeJoint(const char* className, const Vector3f& at = Vector3f(0, 0, 0))
    {
        Ardyn::GameObject& object = Make("Jointed", at, "BoxCollider", "Rigidbody", className, nullptr);
        return Get<T>(object);
    }
    Rigidbody& MakeBody(const char* name, const Vector3f& at)
    {
        return Get<Rigidbody>(Make(name, at, "BoxCollider", "Rigidbody", nullptr));
    }
};

// The normal is axis cross anchor when that gives a direction: (0, 0, 1) x (1, 0, 0) = (0, 1, 0).
// If the axis is zero it becomes X, and if the anchor is zero or lies along the axis the normal
// falls back to Y.
TEST_F(JointTest, TheBaseFrameFallsBackToTheXAxisAndItsNormal)
{
    struct Case
    {
        Vector3f axis, anchor;
        Vector3f expectedAxis, expectedNormal;
    };
    const Case cases[] = {
        {Vector3f(0, 0, 0), Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)},
        {Vector3f(1, 0, 0), Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)},
        // An anchor along the axis gives no normal of its own.
        {Vector3f(1, 0, 0), Vector3f(2, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)},
        {Vector3f(0, 0, 3), Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, 1, 0)},
    };
    // One hinge serves all cases; both inputs are set on each pass, so nothing carries over.
    Ardyn::HingeJoint& hinge = MakeJoint<Ardyn::HingeJoint>("HingeJoint");
    for (const Case& c : cases)
    {
        hinge.SetAxis(c.axis);
        hinge.SetAnchor(c.anchor);
        Vector3f anchor, axis, normal;
        hinge.CalculateWorldFrame(anchor, axis, normal);
        ExpectNear(axis, c.expectedAxis);
        ExpectNear(normal, c.expectedNormal);
    }
}

// The object stands at (1, 2, 3) with scale 2, which tells apart the three spaces involved: the
// component's, the kit actor's and the world.
TEST_F(JointTest, AnchorsReachTheKitRotatedButNotScaledAndTheConnectedAnchorIsConfigured)
{
    Ardyn::GameObject& object = MakeEmpty("Scaled", Vector3f(1, 2, 3));
    TransformOf(object).SetLocalScale(Vector3f(2, 2, 2));
    AddComponentFromScript(object, "BoxCollider");
    AddComponentFromScript(object, "Rigidbody");
    auto& hinge = *static_cast<Ardyn::HingeJoint*>(AddComponentFromScript(object, "HingeJoint"));
    hinge.SetAnchor(Vector3f(1, 0, 0));
    // Drops the joint made when the component was added, so that Create works out the frame from
    // the new anchor.
    hinge.ReleaseKitJoint();
    hinge.Create();
    NxRevoluteJointDesc desc = Saved<NxRevoluteJointDesc>(hinge);
    // The anchor (1, 0, 0) arrives as (2, 0, 0): the transform's scale is already multiplied in.
    ExpectNear(desc.localAnchor[0], Vector3f(2, 0, 0));
    // Without a connected body the connected anchor is the world position.
    ExpectNear(hinge.GetConnectedAnchor(), Vector3f(3, 2, 3));
    ExpectNear(desc.localAnchor[1], Vector3f(3, 2, 3));
    EXPECT_EQ(desc.actor[1], nullptr);

    // With one it is the anchor in that body's space.
    Rigidbody& other = MakeBody("Other", Vector3f(3, 0, 3));
    // The world anchor is (1, 2, 3) + (2, 0, 0) = (3, 2, 3). Seen from the other body at (3, 0, 3)
    // that is (0, 2, 0).
    hinge.SetConnectedBody(&other);
    hinge.Create();
    ExpectNear(hinge.GetConnectedAnchor(), Vector3f(0, 2, 0));
    desc = Saved<NxRevoluteJointDesc>(hinge);
    EXPECT_EQ(desc.actor[1], other.GetActor());
    ExpectNear(desc.localAnchor[1], Vector3f(0, 2, 0));
}

TEST_F(JointTest, ConnectingTheOwnBodyIsUndoneAndInfiniteBreakLimitsBecomeTheLargestFloat)
{
    Ardyn::HingeJoint& hinge = MakeJoint<Ardyn::HingeJoint>("HingeJoint");
    hinge.SetConnectedBody(hinge.GetGameObject()->QueryComponent<Rigidbody>());
    // The setter accepts the joint's own body; it is this check that clears it, leaving the joint
    // connected to the world.
    hinge.CheckConsistency();
    EXPECT_EQ(hinge.GetConnectedBody().Resolve(), nullptr);

    hinge.Create();
    NxRevoluteJointDesc desc = Saved<NxRevoluteJointDesc>(hinge);
    EXPECT_EQ(desc.maxForce, 3.4028235e38f);
    EXPECT_EQ(desc.maxTorque, 3.4028235e38f);
    // The kit joint points back at its component.
    EXPECT_EQ(desc.userData, &hinge);
    hinge.SetBreakForce(12.5f);
    hinge.SetBreakTorque(7);
    hinge.Create();
    desc = Saved<NxRevoluteJointDesc>(hinge);
    EXPECT_EQ(desc.maxForce, 12.5f);
    EXPECT_EQ(desc.maxTorque, 7.0f);
}

// The limits are given the wrong way round, and each bounce has to travel with its own angle: 30
// with 0.25 ends up high, -30 with 0.75 low.
TEST_F(JointTest, HingeSettingsReachTheKitInRadiansWithOrderedLimits)
{
    Ardyn::HingeJoint& hinge = MakeJoint<Ardyn::HingeJoint>("HingeJoint");
    JointLimits limits;
    limits.min = 30;
    limits.minBounce = 0.25f;
    limits.max = -30;
    limits.maxBounce = 0.75f;
    hinge.SetLimits(limits);
    hinge.SetUseLimits(true);
    // Motor and spring get values, but their switches stay off. The values still reach the kit,
    // 180 as pi and 90 as pi / 2, while the flags below show the limit alone.
    hinge.SetMotor(JointMotor{180, 5, 0});
    hinge.SetSpring(JointSpring{3, 1, 90});
    hinge.Create();
    NxRevoluteJointDesc desc = Saved<NxRevoluteJointDesc>(hinge);
    EXPECT_FLOAT_EQ(desc.limit.low.value, -30 * kRad);
    EXPECT_FLOAT_EQ(desc.limit.low.restitution, 0.75f);
    EXPECT_FLOAT_EQ(desc.limit.high.value, 30 * kRad);
    EXPECT_FLOAT_EQ(desc.limit.high.restitution, 0.25f);
    EXPECT_FLOAT_EQ(desc.motor.velTarget, kPi);
    EXPECT_FLOAT_EQ(desc.spring.targetValue, kPi / 2);
    EXPECT_EQ(desc.flags, NxU32(NX_RJF_LIMIT_ENABLED));
    // The component keeps its own values.
    EXPECT_EQ(hinge.GetLimits().min, 30.0f);

    // Whatever the kit held, the flags are exactly what the switches say.
    hinge.SetUseLimits(false);
    // Swaps one switch for another on a joint that already has flags, so a stale limit flag would
    // be caught.
    hinge.SetUseMotor(true);
    hinge.Create();
    EXPECT_EQ(Saved<NxRevoluteJointDesc>(hinge).flags, NxU32(NX_RJF_MOTOR_ENABLED));
}

// -400 is clamped to -360 degrees, which is -2 pi for the kit.
TEST_F(JointTest, HingeLimitsBeyond360DegreesAreClampedWithOneErrorPerCreation)
{
    Ardyn::HingeJoint& hinge = MakeJoint<Ardyn::HingeJoint>("HingeJoint");
    JointLimits limits;
    limits.min = -400;
    limits.max = 20;
    hinge.SetLimits(limits);
    const char* message =
        "Joint limits for hinge joint out of bounds. Limits need to be between -360 and 360 degrees.";
    // The second pass changes no setting, so the error has to come again from the stored limits,
    // which must still be out of range.
    for (int creation = 1; creation <= 2; ++creation)
    {
        // A fresh capture for each pass, so that the count covers a single Create.
        EngineLogCapture log;
        hinge.Create();
        EXPECT_EQ(log.Count(message), 1);
        EXPECT_FLOAT_EQ(Saved<NxRevoluteJointDesc>(hinge).limit.low.value, -2 * kPi);
    }
}

// First reads the values a new joint starts with, then gives a minimum of 3 and a maximum of 1,
// which reach the kit as 1 and 3.
TEST_F(JointTest, SpringJointsOrderTheirDistancesAndKeepTheirResetSpring)
{
    Ardyn::SpringJoint& spring = MakeJoint<Ardyn::SpringJoint>("SpringJoint");
    NxDistanceJointDesc desc = Saved<NxDistanceJointDesc>(spring);
    EXPECT_EQ(desc.minDistance, 0.0f);
    EXPECT_EQ(desc.maxDistance, 0.5f);
    EXPECT_EQ(desc.spring.spring, 2.0f);
    EXPECT_FLOAT_EQ(desc.spring.damper, 0.2f);
    const NxU32 all = NX_DJF_MAX_DISTANCE_ENABLED | NX_DJF_MIN_DISTANCE_ENABLED | NX_DJF_SPRING_ENABLED;
    // Masks the flags, so other bits may be set without failing the check.
    EXPECT_EQ(desc.flags & all, all);

    spring.SetMinDistance(3);
    spring.SetMaxDistance(1);
    spring.Create();
    desc = Saved<NxDistanceJointDesc>(spring);
    EXPECT_EQ(desc.minDistance, 1.0f);
    EXPECT_EQ(desc.maxDistance, 3.0f);
}

// The fixed joint is a six-axis kit joint with each of its three linear and three angular motions
// locked.
TEST_F(JointTest, AFixedJointLocksAllSixMotions)
{
    Ardyn::FixedJoint& fixed = MakeJoint<Ardyn::FixedJoint>("FixedJoint");
    const NxD6JointDesc desc = Saved<NxD6JointDesc>(fixed);
    for (NxD6JointMotion motion :
         {desc.xMotion, desc.yMotion, desc.zMotion, desc.swing1Motion, desc.swing2Motion, desc.twistMotion})
        EXPECT_EQ(motion, NX_D6JOINT_MOTION_LOCKED);
    ExpectNear(fixed.GetAxis(), Vector3f(1, 0, 0));
}

// A drive type of 0 means that nothing is driven, although the slerp flag, spring, damping and
// force limit are already filled in. The second swing is limited to 0 and not locked.
TEST_F(JointTest, ANewCharacterJointIsALimitedBallJointWithItsDrivePreparedButOff)
{
    Ardyn::CharacterJoint& joint = MakeJoint<Ardyn::CharacterJoint>("CharacterJoint");
    const NxD6JointDesc desc = Saved<NxD6JointDesc>(joint);
    EXPECT_FLOAT_EQ(desc.twistLimit.low.value, -20 * kRad);
    EXPECT_FLOAT_EQ(desc.twistLimit.high.value, 70 * kRad);
    EXPECT_FLOAT_EQ(desc.swing1Limit.value, 40 * kRad);
    EXPECT_EQ(desc.swing2Limit.value, 0.0f);
    for (NxD6JointMotion motion : {desc.xMotion, desc.yMotion, desc.zMotion})
        EXPECT_EQ(motion, NX_D6JOINT_MOTION_LOCKED);
    for (NxD6JointMotion motion : {desc.swing1Motion, desc.swing2Motion, desc.twistMotion})
        EXPECT_EQ(motion, NX_D6JOINT_MOTION_LIMITED);
    EXPECT_EQ(desc.flags, NxU32(NX_D6JOINT_SLERP_DRIVE));
    EXPECT_EQ(desc.slerpDrive.driveType, 0u);
    EXPECT_EQ(desc.slerpDrive.spring, 50.0f);
    EXPECT_EQ(desc.slerpDrive.damping, 5.0f);
    EXPECT_EQ(desc.slerpDrive.forceLimit, 20.0f);
}

// Twist limits are swapped as whole records: the high limit of -10 becomes the low one and brings
// its bounce 0.4, spring 5 and damping 6 along.
TEST_F(JointTest, CharacterTwistLimitsSwapWholeAndSwingLimitsAreCheckedIntoRange)
{
    Ardyn::CharacterJoint& joint = MakeJoint<Ardyn::CharacterJoint>("CharacterJoint");
    joint.SetLowTwistLimit(SoftJointLimit{50, 0.1f, 2, 3});
    joint.SetHighTwistLimit(SoftJointLimit{-10, 0.4f, 5, 6});
    joint.Create();
    const NxD6JointDesc desc = Saved<NxD6JointDesc>(joint);
    EXPECT_FLOAT_EQ(desc.twistLimit.low.value, -10 * kRad);
    EXPECT_FLOAT_EQ(desc.twistLimit.low.restitution, 0.4f);
    EXPECT_EQ(desc.twistLimit.low.spring, 5.0f);
    EXPECT_EQ(desc.twistLimit.low.damping, 6.0f);
    EXPECT_FLOAT_EQ(desc.twistLimit.high.value, 50 * kRad);
    EXPECT_FLOAT_EQ(desc.twistLimit.high.restitution, 0.1f);

    struct Case
    {
        float swing, checked;
    };
    // Swing is held between 0 and 180, so 200 becomes 180, -5 becomes 0 and 90 stays. The low
    // twist of -250 is set anew on each pass and must come back as -180.
    for (const Case& c : {Case{200, 180}, Case{-5, 0}, Case{90, 90}})
    {
        joint.SetSwing1Limit(SoftJointLimit{c.swing, 0, 0, 0});
        joint.SetLowTwistLimit(SoftJointLimit{-250, 0, 0, 0});
        joint.CheckConsistency();
        EXPECT_EQ(joint.GetSwing1Limit().limit, c.checked) << c.swing;
        EXPECT_EQ(joint.GetLowTwistLimit().limit, -180.0f);
    }
}

// Starts from the defaults: all motions free, no projection, no drive active and no cap on the
// drives' force.
TEST_F(JointTest, ANewConfigurableJointIsFreeAndItsDriveModeChoosesTheSlerpFlag)
{
    Ardyn::ConfigurableJoint& joint = MakeJoint<Ardyn::ConfigurableJoint>("ConfigurableJoint");
    NxD6JointDesc desc = Saved<NxD6JointDesc>(joint);
    for (NxD6JointMotion motion :
         {desc.xMotion, desc.yMotion, desc.zMotion, desc.swing1Motion, desc.swing2Motion, desc.twistMotion})
        EXPECT_EQ(motion, NX_D6JOINT_MOTION_FREE);
    EXPECT_EQ(desc.projectionMode, NX_JPM_NONE);
    EXPECT_FLOAT_EQ(desc.projectionDistance, 0.1f);
    // This is 5 degrees in radians.
    EXPECT_NEAR(desc.projectionAngle, 0.0872665f, 1e-6f);
    EXPECT_EQ(desc.flags, 0u);
    for (const NxJointDriveDesc* drive :
         {&desc.xDrive, &desc.yDrive, &desc.zDrive, &desc.swingDrive, &desc.twistDrive, &desc.slerpDrive})
    {
        EXPECT_EQ(drive->driveType, 0u);
        EXPECT_EQ(drive->forceLimit, FLT_MAX);
    }
    // Mode 0 stands between two other modes, so the flag has to be cleared and then set again on
    // the same component.
    for (int mode : {1, 0, 3})
    {
        joint.SetRotationDriveMode(mode);
        joint.Create();
        EXPECT_EQ(Saved<NxD6JointDesc>(joint).flags, mode != 0 ? 1u : 0u) << mode;
    }
}

// The body is turned a quarter about Y, so its own axes and the world's differ and a mix-up of the
// two would show.
TEST_F(JointTest, WorldSpaceFramesUseTheAxisItselfSeenFromEachBody)
{
    Ardyn::ConfigurableJoint& joint = MakeJoint<Ardyn::ConfigurableJoint>("ConfigurableJoint");
    Transform& transform = TransformOf(*joint.GetGameObject());
    Quaternionf turn;
    EulerToQuaternion(Vector3f(0, kPi / 2, 0), turn);
    transform.SetRotation(turn);
    // Length 2 on purpose: the kit is expected to get the axis at unit length.
    joint.SetAxis(Vector3f(0, 0, 2));
    joint.SetConfiguredInWorldSpace(true);
    joint.ReleaseKitJoint();
    joint.Create();
    const NxD6JointDesc desc = Saved<NxD6JointDesc>(joint);
    // The world axis (0, 0, 1) as the turned body sees it.
    ExpectNear(desc.localAxis[0], transform.InverseTransformDirection(Vector3f(0, 0, 1)));
    ExpectNear(desc.localAxis[1], Vector3f(0, 0, 1));

    // Same axis, now read as the body's own, so it reaches the actor's slot unchanged despite the
    // turn.
    joint.SetConfiguredInWorldSpace(false);
    joint.ReleaseKitJoint();
    joint.Create();
    ExpectNear(Saved<NxD6JointDesc>(joint).localAxis[0], Vector3f(0, 0, 1));
}

// The anchor lies at (0.5, 5, 0) in the world. From the body at (0, 5, 0) that is 0.5 along x,
// from the other at (2, 5, 0) it is -1.5. Swapping has to move each anchor together with its
// actor.
TEST_F(JointTest, SwappedBodiesExchangeTheActorSlotsAndTheirFrames)
{
    Ardyn::ConfigurableJoint& joint = MakeJoint<Ardyn::ConfigurableJoint>("ConfigurableJoint", Vector3f(0, 5, 0));
    Rigidbody& own = *joint.GetGameObject()->QueryComponent<Rigidbody>();
    Rigidbody& other = MakeBody("Other", Vector3f(2, 5, 0));
    joint.SetConnectedBody(&other);
    joint.SetAnchor(Vector3f(0.5f, 0, 0));
    joint.Create();
    const NxD6JointDesc straight = Saved<NxD6JointDesc>(joint);
    EXPECT_EQ(straight.actor[0], own.GetActor());
    EXPECT_EQ(straight.actor[1], other.GetActor());

    joint.SetSwapBodies(true);
    joint.Create();
    const NxD6JointDesc swapped = Saved<NxD6JointDesc>(joint);
    EXPECT_EQ(swapped.actor[0], other.GetActor());
    EXPECT_EQ(swapped.actor[1], own.GetActor());
    ExpectNear(swapped.localAnchor[0], Vector3f(-1.5f, 0, 0));
    ExpectNear(swapped.localAnchor[1], Vector3f(0.5f, 0, 0));

    // Swapped to the world: slot 0 is the world.
    joint.SetConnectedBody(PPtr<Rigidbody>());
    // The world is written as a null actor, and the swap puts it in slot 0 instead of slot 1.
    joint.Create();
    const NxD6JointDesc world = Saved<NxD6JointDesc>(joint);
    EXPECT_EQ(world.actor[0], nullptr);
    EXPECT_EQ(world.actor[1], own.GetActor());
}

TEST_F(JointTest, NonFiniteFramesAreRefusedAndTheKitJointStays)
{
    Ardyn::HingeJoint& hinge = MakeJoint<Ardyn::HingeJoint>("HingeJoint");
    // Gives the joint a known finite frame that the refused calls below must leave in place.
    hinge.SetAnchor(Vector3f(0, 1, 0));
    NxJoint* kit = hinge.GetKitJoint();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EngineLogCapture log;
    // Each refused setter logs one error and changes neither the component nor the kit joint.
    hinge.SetAnchor(Vector3f(nan, 0, 0));
    hinge.SetAxis(Vector3f(0, std::numeric_limits<float>::infinity(), 0));
    EXPECT_EQ(log.Count("is not finite"), 2);
    EXPECT_EQ(hinge.GetKitJoint(), kit);
    ExpectNear(hinge.GetAnchor(), Vector3f(0, 1, 0));
    ExpectNear(Saved<NxRevoluteJointDesc>(hinge).localAnchor[0], Vector3f(0, 1, 0));

    // A limit that is not finite never reaches the kit: it keeps its settings.
    JointLimits limits;
    limits.min = nan;
    hinge.SetLimits(limits);
    hinge.SetUseLimits(true);
    // Unlike a bad anchor, the NaN limit gets into the component; it is Create that holds it back.
    // The flags stay 0 even though limits are switched on, because none of the new settings were
    // passed on.
    hinge.Create();
    EXPECT_EQ(hinge.GetKitJoint(), kit);
    EXPECT_EQ(Saved<NxRevoluteJointDesc>(hinge).flags, 0u);
}

TEST_F(JointTest, ReleasingABodysActorReleasesItsJointsWhichComeBackWithFreshFrames)
{
    Ardyn::HingeJoint& hinge = MakeJoint<Ardyn::HingeJoint>("HingeJoint");
    Rigidbody& other = MakeBody("Other", Vector3f(0, -2, 0));
    hinge.SetConnectedBody(&other);
    hinge.Create();
    ASSERT_NE(hinge.GetKitJoint(), nullptr);
    // A baseline for the whole scene, so that the check below sees the kit joint really leave it
    // and not just the component's pointer being cleared.
    const int joints = int(GetPhysicsScene()->getNbJoints());

    // Deactivating a body releases its actor, and a kit joint can't outlive an actor it is tied
    // to.
    other.GetGameObject()->SetActive(false);
    EXPECT_EQ(hinge.GetKitJoint(), nullptr);
    EXPECT_EQ(int(GetPhysicsScene()->getNbJoints()), joints - 1);
    // The connected body counts as the world while it is inactive.
    hinge.Create();
    EXPECT_EQ(Saved<NxRevoluteJointDesc>(hinge).actor[1], nullptr);

    other.GetGameObject()->SetActive(true);
    // Moved before Create so that a frame left from the old position would show: the hinge point
    // at the origin is now 3 above the body instead of 2.
    TransformOf(*other.GetGameObject()).SetPosition(Vector3f(0, -3, 0));
    hinge.Create();
    const NxRevoluteJointDesc desc = Saved<NxRevoluteJointDesc>(hinge);
    EXPECT_EQ(desc.actor[1], other.GetActor());
    ExpectNear(desc.localAnchor[1], Vector3f(0, 3, 0));
    // Runs the remade joint in the simulation for a few steps.
    Step(5);
}

TEST_F(JointTest, APendulumOnAHingeLimitedTo30DegreesStaysWithinIt)
{
    // A bar hanging from the world on a hinge about Z, pushed sideways hard.
    Ardyn::GameObject& bar = Make("Bar", Vector3f(0, -1, 0), "BoxCollider", "Rigidbody", nullptr);
    // The bar is 2 long with its centre at y = -1, so the anchor at (0, 1, 0) is its top end and
    // falls on the world's origin.
    Get<BoxCollider>(bar).SetSize(Vector3f(0.2f, 2, 0.2f));
    auto& hinge = *static_cast<Ardyn::HingeJoint*>(AddComponentFromScript(bar, "HingeJoint"));
    hinge.SetAnchor(Vector3f(0, 1, 0));
    hinge.SetAxis(Vector3f(0, 0, 1));
    JointLimits limits;
    limits.min = -30;
    limits.max = 30;
    hinge.SetLimits(limits);
    hinge.SetUseLimits(true);
    hinge.Create();
    Rigidbody& body = Get<Rigidbody>(bar);
    body.SetVelocity(Vector3f(6, 0, 0));
    float largest = 0;
    for (int i = 0; i < 150; ++i)
    {
        Step();
        const Vector3f down = TransformOf(bar).TransformDirection(Vector3f(0, -1, 0));
        // The angle between the bar and straight down, without its sign. At 30 degrees down is
        // about (0.5, -0.87), and atan2(0.5, 0.87) gives 30 again.
        largest = std::max(largest, std::atan2(std::fabs(down.x), -down.y) / kRad);
        // The top of the bar stays on the anchor.
        ExpectNear(TransformOf(bar).TransformPoint(Vector3f(0, 1, 0)), Vector3f(0, 0, 0), 0.05f);
    }
    // The lower bound shows that the push really reached the limit; without it a bar that hardly
    // moved would pass. The upper one leaves 2 degrees of give.
    EXPECT_GT(largest, 25.0f);
    EXPECT_LT(largest, 32.0f);
}

TEST_F(JointTest, CharacterSwingLimitsHoldUpTo180Degrees)
{
    // A bar standing upright on a character joint: twist about its length,
    // the first swing about Z, the second held at 0. Nudged, gravity pulls it
    // over about Z until the swing limit holds it; at 180 it hangs down.
    struct Case
    {
        float swing;
        float lowest, highest;
    };
    for (const Case& c : {Case{40, 30, 45}, Case{180, 150, 181}})
    {
        Ardyn::GameObject& bar = Make("Bar", Vector3f(0, 1, 0), "BoxCollider", "Rigidbody", nullptr);
        Get<BoxCollider>(bar).SetSize(Vector3f(0.2f, 2, 0.2f));
        auto& joint = *static_cast<Ardyn::CharacterJoint*>(AddComponentFromScript(bar, "CharacterJoint"));
        joint.SetAnchor(Vector3f(0, -1, 0));
        // The axis runs along the bar and is the twist axis; the swing axis then makes Z the first
        // swing, the direction in which the bar will fall.
        joint.SetAxis(Vector3f(0, 1, 0));
        joint.SetSwingAxis(Vector3f(0, 0, 1));
        joint.SetLowTwistLimit(SoftJointLimit{-5, 0, 0, 0});
        joint.SetHighTwistLimit(SoftJointLimit{5, 0, 0, 0});
        joint.SetSwing1Limit(SoftJointLimit{c.swing, 0, 0, 0});
        joint.SetSwing2Limit(SoftJointLimit{0, 0, 0, 0});
        // Anchor and axes were changed after the joint was added, so it is released and built
        // again with the new frame.
        joint.ReleaseKitJoint();
        joint.Create();
        // Upright, the bar is balanced; this small turn decides that it falls, and to which side.
        Get<Rigidbody>(bar).SetAngularVelocity(Vector3f(0, 0, -0.5f));
        float largest = 0;
        for (int i = 0; i < 200; ++i)
        {
            Step();
            const Vector3f up = TransformOf(bar).TransformDirection(Vector3f(0, 1, 0));
            // Rounding can push up.y slightly past 1, where acos gives NaN. std::max would keep
            // the old value and hide that step, hence the clamp.
            largest = std::max(largest, std::acos(std::clamp(up.y, -1.0f, 1.0f)) / kRad);
        }
        EXPECT_GT(largest, c.lowest) << c.swing;
        EXPECT_LT(largest, c.highest) << c.swing;
        // The next case puts its bar in the same place, so this one must be gone first.
        DestroyObjectImmediate(&bar);
    }
}

// Sees the messages sent to the scripts and keeps the force carried by each joint break, so the
// test can count breaks as well as read their strength.
class BreakRecorder : public MonoBehaviour::Observer
{
public:
    void Received(MonoBehaviour& receiver, int messageID, MessageData& data) override
    {
        if (messageID == kJointBreak.messageID)
            forces.push_back(data.GetFloat());
    }
    std::vector<float> forces;
};

// Pulls a body fixed to the world with 5 and then 20 against a break force of 10, and afterwards
// checks the message, the component and the body.
TEST_F(JointTest, AJointPulledPastItsBreakForceSendsOnJointBreakOnceAndIsGone)
{
    Ardyn::GameObject& weight =
        Make("Weight", Vector3f(0, 0, 0), "BoxCollider", "Rigidbody", "MonoBehaviour", nullptr);
    auto& joint = *static_cast<Ardyn::FixedJoint*>(AddComponentFromScript(weight, "FixedJoint"));
    joint.SetBreakForce(10);
    joint.Create();
    // Breaking destroys the joint component, so the reference must not be used after that; the ID
    // can still be looked up and then gives null.
    const int id = joint.GetInstanceID();
    Rigidbody& body = Get<Rigidbody>(weight);
    // Gravity would load the joint too, and the pull would no longer be the whole force on it.
    GetPhysicsManager()->SetGravity(Vector3f(0, 0, 0));
    BreakRecorder recorder;
    // The observer is a local object, so it has to be unset before the function ends.
    MonoBehaviour::SetObserver(&recorder);
    // 5 N holds; 20 N breaks it.
    for (float pull : {5.0f, 20.0f})
    {
        // Stops as soon as the joint is gone; otherwise the force is applied anew before each of
        // up to three steps.
        for (int i = 0; i < 3 && FindObjectForInstanceID(id) != nullptr; ++i)
        {
            body.AddForce(Vector3f(pull, 0, 0), 0);
            Step();
        }
        if (pull < 10)
        {
            EXPECT_TRUE(recorder.forces.empty());
            EXPECT_NE(FindObjectForInstanceID(id), nullptr);
        }
    }
    // Placed before the ASSERT below, which can leave the function early and would otherwise leave
    // a dangling observer behind.
    MonoBehaviour::SetObserver(nullptr);
    ASSERT_EQ(recorder.forces.size(), 1u);
    EXPECT_GT(recorder.forces[0], 10.0f);
    EXPECT_EQ(FindObjectForInstanceID(id), nullptr);
    EXPECT_EQ(weight.QueryComponent<Ardyn::FixedJoint>(), nullptr);
    // The body is free now.
    const float x = TransformOf(weight).GetPosition().x;
    // The same pull that broke the joint now has to move the body along x.
    body.AddForce(Vector3f(20, 0, 0), 0);
    Step(3);
    EXPECT_GT(TransformOf(weight).GetPosition().x, x);
}
} // namespace
} // namespace PhysicsTests
