/*
 * Checks the 2D joint components both through their own getters and through the Box2D joint behind
 * them. A joint component added to a body creates its Box2D joint at once if its bodies allow it,
 * and changing the connection, toggling the component or teleporting a body makes or drops that
 * joint again. The tests therefore look at the joint right after a setter, and step the world only
 * where motion is the point. Settings are in degrees on the component and in radians in Box2D.
 */
#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_revolute_joint.h>

#include <cmath>
#include <string>

#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/DistanceJoint2D.h"
#include "Runtime/Physics2D/HingeJoint2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/SliderJoint2D.h"
#include "Runtime/Physics2D/SpringJoint2D.h"
#include "Runtime/Physics2D/WheelJoint2D.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Physics2D/Physics2DTestEnvironment.h"

namespace Physics2DTests
{
namespace
{
// Radians in one degree, pi / 180.
const float kDegree = 0.017453292f;

class Joint2DTest : public Physics2DTest
{
protected:
    // The hinge must have a joint when this is called. The joint is looked up on each call because
    // a re-created hinge may have a different one, so a reference from before should not be kept.
    b2RevoluteJoint& Revolute(HingeJoint2D& hinge)
    {
        return *static_cast<b2RevoluteJoint*>(hinge.GetJoint());
    }
};

TEST_F(Joint2DTest, HingeMotorsAndLimitsAreClampedConvertedAndPassedUnsorted)
{
    Ardyn::GameObject& arm = Make("Arm", Vector3f(0, 0, 0), "Rigidbody2D", "CircleCollider2D", nullptr);
    HingeJoint2D& hinge = *static_cast<HingeJoint2D*>(AddComponentForTest(arm, "HingeJoint2D"));
    ASSERT_NE(hinge.GetJoint(), nullptr) << "a hinge without a connected body is pinned to the world";
    EXPECT_FALSE(Revolute(hinge).IsMotorEnabled());

    // The speed is clamped to plus or minus 1000000 and the force to 0 to 1000000. In the second
    // row 2000000 becomes 1000000 and -5 becomes 0.
    const struct
    {
        JointMotor2D given, stored;
    } motors[] = {
        {{180.0f, 50.0f}, {180.0f, 50.0f}},
        {{2000000.0f, -5.0f}, {1000000.0f, 0.0f}},
        {{-3000000.0f, 2000000.0f}, {-1000000.0f, 1000000.0f}},
    };
    for (const auto& m : motors)
    {
        hinge.SetMotor(m.given);
        EXPECT_EQ(hinge.GetMotor().motorSpeed, m.stored.motorSpeed);
        EXPECT_EQ(hinge.GetMotor().maximumMotorForce, m.stored.maximumMotorForce);
        // Nothing here turns the motor on by itself: giving it values does so, in the component
        // and in the running joint.
        EXPECT_TRUE(hinge.GetUseMotor());
        EXPECT_TRUE(Revolute(hinge).IsMotorEnabled());
        // Only the speed changes its unit, 180 degrees per second becoming about 3.14 radians. The
        // force is handed over as the torque unchanged.
        EXPECT_FLOAT_EQ(Revolute(hinge).GetMotorSpeed(), m.stored.motorSpeed * kDegree);
        EXPECT_FLOAT_EQ(Revolute(hinge).GetMaxMotorTorque(), m.stored.maximumMotorForce);
    }
    hinge.SetMotor(JointMotor2D{180.0f, 50.0f});
    EXPECT_NEAR(Revolute(hinge).GetMotorSpeed(), 3.1415927f, 1e-6f);

    // Unsorted limits reach the running joint as given, and it keeps stepping.
    hinge.SetLimits(JointAngleLimits2D{90.0f, -30.0f});
    EXPECT_EQ(hinge.GetLimits().lowerAngle, 90.0f);
    EXPECT_EQ(hinge.GetLimits().upperAngle, -30.0f);
    // Like the motor, the limits are switched on by being set.
    EXPECT_TRUE(Revolute(hinge).IsLimitEnabled());
    EXPECT_FLOAT_EQ(Revolute(hinge).GetLowerLimit(), 90.0f * kDegree);
    EXPECT_FLOAT_EQ(Revolute(hinge).GetUpperLimit(), -30.0f * kDegree);
    Step(20);
    // A solver upset by the crossed limits would show up as NaN or infinity in the rotation.
    EXPECT_TRUE(std::isfinite(Get<Rigidbody2D>(arm).GetRotation()));

    // A new joint sorts them.
    hinge.Recreate();
    EXPECT_FLOAT_EQ(Revolute(hinge).GetLowerLimit(), -30.0f * kDegree);
    EXPECT_FLOAT_EQ(Revolute(hinge).GetUpperLimit(), 90.0f * kDegree);

    // The limits are clamped one by one, each to plus or minus 1000000.
    hinge.SetLimits(JointAngleLimits2D{-2000000.0f, 3000000.0f});
    EXPECT_EQ(hinge.GetLimits().lowerAngle, -1000000.0f);
    EXPECT_EQ(hinge.GetLimits().upperAngle, 1000000.0f);
}

TEST_F(Joint2DTest, AMotorDrivesTheHingeAtItsSpeed)
{
    Ardyn::GameObject& wheel = Make("Wheel", Vector3f(0, 0, 0), "Rigidbody2D", "CircleCollider2D", nullptr);
    Get<Rigidbody2D>(wheel).SetGravityScale(0.0f);
    // With neither gravity nor drag, nothing works against the motor, so the body can reach the
    // exact speed.
    Get<Rigidbody2D>(wheel).SetAngularDrag(0.0f);
    HingeJoint2D& hinge = *static_cast<HingeJoint2D*>(AddComponentForTest(wheel, "HingeJoint2D"));
    // The torque is large for a single small wheel, so the ten steps suffice to get it up to
    // speed.
    hinge.SetMotor(JointMotor2D{90.0f, 10000.0f});
    Step(10);
    // The joint speed is body B's (the ground's) relative to the hinge's own
    // body, which therefore turns the other way.
    EXPECT_NEAR(hinge.GetJointSpeed(), 90.0f, 0.01f);
    EXPECT_NEAR(Get<Rigidbody2D>(wheel).GetAngularVelocity(), -90.0f, 0.01f);
}

TEST_F(Joint2DTest, ADistanceJointWithOnlyAMaximumNeverStretchesBeyondIt)
{
    Ardyn::GameObject& bob = Make("Bob", Vector3f(0, -1, 0), "Rigidbody2D", "CircleCollider2D", nullptr);
    DistanceJoint2D& rope = *static_cast<DistanceJoint2D*>(AddComponentForTest(bob, "DistanceJoint2D"));
    rope.SetMaxDistanceOnly(true);
    // The bob starts 1 away from the origin, to which the rope is tied, so a length of 2 leaves it
    // slack at first.
    rope.SetDistance(2.0f);
    Get<Rigidbody2D>(bob).SetVelocity(Vector2f(6.0f, 0.0f));
    float longest = 0.0f;
    // Starts above any length the rope allows, so that the first step replaces it.
    float shortest = 100.0f;
    for (int i = 0; i < 300; ++i)
    {
        Step();
        const Vector2f p = Get<Rigidbody2D>(bob).GetPosition();
        const float length = std::sqrt(p.x * p.x + p.y * p.y);
        longest = std::max(longest, length);
        shortest = std::min(shortest, length);
    }
    // The solver holds the limit only approximately, hence the small allowance.
    EXPECT_LE(longest, 2.0f + 0.01f);
    EXPECT_LT(shortest, 1.5f) << "it may come closer than the distance";

    // Without the flag the distance is held both ways.
    rope.SetMaxDistanceOnly(false);
    // The bob may be closer than 2 when the flag goes off, so the joint gets some steps to push it
    // out.
    Step(100);
    const Vector2f p = Get<Rigidbody2D>(bob).GetPosition();
    EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y), 2.0f, 0.02f);
}

TEST_F(Joint2DTest, ASliderKeepsItsBodyOnTheAxis)
{
    Ardyn::GameObject& cart = Make("Cart", Vector3f(0, 0, 0), "Rigidbody2D", "BoxCollider2D", nullptr);
    SliderJoint2D& slider = *static_cast<SliderJoint2D*>(AddComponentForTest(cart, "SliderJoint2D"));
    slider.SetAngle(30.0f);
    // The push is straight up and comes with a spin, so the slider has to take away both the part
    // across its axis and the rotation.
    Get<Rigidbody2D>(cart).AddForce(Vector2f(0.0f, 300.0f), Rigidbody2D::kImpulse);
    Get<Rigidbody2D>(cart).AddTorque(50.0f, Rigidbody2D::kImpulse);
    Step(100);
    const Vector2f p = Get<Rigidbody2D>(cart).GetPosition();
    // The cart started at the origin, so its distance from there is the way it has gone along the
    // axis.
    const float along = std::sqrt(p.x * p.x + p.y * p.y);
    // Near the origin the angle taken below would mean nothing, so the cart must have moved first.
    EXPECT_GT(along, 0.5f) << "it moved along the axis";
    EXPECT_NEAR(std::atan2(p.y, p.x), 30.0f * kDegree, 0.01f);
    EXPECT_NEAR(Get<Rigidbody2D>(cart).GetRotation(), 0.0f, 0.1f);
}

TEST_F(Joint2DTest, JointsAreMadeOnlyBetweenUsableDistinctBodies)
{
    Ardyn::GameObject& self = Make("Self", Vector3f(0, 0, 0), "Rigidbody2D", nullptr);
    HingeJoint2D& toItself = *static_cast<HingeJoint2D*>(AddComponentForTest(self, "HingeJoint2D"));
    {
        // The block limits the capture to this one call, so that the counts below are about it
        // alone.
        EngineLogCapture capture;
        toItself.SetConnectedBody(&Get<Rigidbody2D>(self));
        // The hinge had a joint to the world before. Connecting it to its own body drops that one
        // and puts none in its place.
        EXPECT_EQ(toItself.GetJoint(), nullptr);
        EXPECT_EQ(capture.Count("Cannot create 2D joint on 'Self' as it connects to itself.\n"), 1);
        ASSERT_EQ(capture.EntryCount(), 1);
        EXPECT_EQ(capture.GetEntries()[0].mode, unsigned(kLogModeWarning));
        // The warning points at the joint component, not at its game object or body.
        EXPECT_EQ(capture.GetEntries()[0].contextInstanceID, toItself.GetInstanceID());
        EXPECT_EQ(capture.GetEntries()[0].file, "Runtime/Physics2D/Joint2D.cpp");
    }

    Ardyn::GameObject& hidden = Make("Hidden", Vector3f(1, 0, 0), "Rigidbody2D", nullptr);
    hidden.SetActive(false);
    Ardyn::GameObject& a = Make("A", Vector3f(0, 0, 0), "Rigidbody2D", nullptr);
    SpringJoint2D& spring = *static_cast<SpringJoint2D*>(AddComponentForTest(a, "SpringJoint2D"));
    // Like the hinge, a spring without a connected body is tied to the world, so the null below is
    // due to the hidden body.
    EXPECT_NE(spring.GetJoint(), nullptr);
    spring.SetConnectedBody(&Get<Rigidbody2D>(hidden));
    EXPECT_EQ(spring.GetJoint(), nullptr) << "the connected body's game object is inactive";

    Ardyn::GameObject& car = Make("Car", Vector3f(0, 0, 0), "Rigidbody2D", nullptr);
    WheelJoint2D& wheel = *static_cast<WheelJoint2D*>(AddComponentForTest(car, "WheelJoint2D"));
    EXPECT_EQ(wheel.GetJoint(), nullptr) << "a wheel needs a connected body";
    Ardyn::GameObject& tyre = Make("Tyre", Vector3f(0, -1, 0), "Rigidbody2D", nullptr);
    wheel.SetConnectedBody(&Get<Rigidbody2D>(tyre));
    EXPECT_NE(wheel.GetJoint(), nullptr);
    // The connection stays set, but a disabled joint component keeps no Box2D joint.
    wheel.SetEnabled(false);
    EXPECT_EQ(wheel.GetJoint(), nullptr);
}

TEST_F(Joint2DTest, MovingAHingedBodyByScriptRecreatesTheHingeWithItsReferenceAngle)
{
    Ardyn::GameObject& upper = Make("Upper", Vector3f(0, 0, 0), "Rigidbody2D", nullptr);
    Ardyn::GameObject& lower = Make("Lower", Vector3f(0, -1, 0), "Rigidbody2D", nullptr);
    Get<Rigidbody2D>(lower).SetRotation(30.0f);
    HingeJoint2D& knee = *static_cast<HingeJoint2D*>(AddComponentForTest(upper, "HingeJoint2D"));
    // Until here the hinge pinned the upper body to the world, both at angle 0, and that rest
    // angle is the one carried over.
    knee.SetConnectedBody(&Get<Rigidbody2D>(lower));
    // Connecting keeps the first joint's rest angle; switching the hinge
    // off and on forgets it.
    EXPECT_NEAR(Revolute(knee).GetReferenceAngle(), 0.0f, 1e-5f);
    knee.SetEnabled(false);
    knee.SetEnabled(true);
    ASSERT_NE(knee.GetJoint(), nullptr);
    // The angle is taken afresh as that of body B less that of body A: 30 - 0 = 30 degrees.
    EXPECT_NEAR(Revolute(knee).GetReferenceAngle(), 30.0f * kDegree, 1e-5f);

    // The teleport re-creates the hinge at the new pose (anchor A on the
    // upper body's origin, anchor B the lower body's, now far apart).
    TransformOf(upper).SetPosition(Vector3f(5, 0, 0));
    // The hinge has to be there again straight after the move, without a step in between.
    ASSERT_NE(knee.GetJoint(), nullptr);
    EXPECT_NEAR(Revolute(knee).GetReferenceAngle(), 30.0f * kDegree, 1e-5f);
    // Disabling forgets the saved angle.
    knee.SetEnabled(false);
    // The lower body is turned while the hinge is off, so enabling it measures 0 - 0 = 0. A saved
    // angle would still give 30 degrees.
    Get<Rigidbody2D>(lower).SetRotation(0.0f);
    knee.SetEnabled(true);
    EXPECT_NEAR(Revolute(knee).GetReferenceAngle(), 0.0f, 1e-5f);
}

TEST_F(Joint2DTest, AnchorsBeyondTheValueRangeAreRefusedNamingTheJointsGameObject)
{
    Ardyn::GameObject& ground = Make("Ground", Vector3f(0, -1, 0), "BoxCollider2D", nullptr);
    Get<BoxCollider2D>(ground).SetSize(Vector2f(20, 1));
    // The ball rests against the leg, in the hinge's island.
    Ardyn::GameObject& ball = Make("Ball", Vector3f(0.95f, 1, 0), "Rigidbody2D", "CircleCollider2D", nullptr);
    Ardyn::GameObject& arm = Make("Arm", Vector3f(0, 2, 0), "Rigidbody2D", "CircleCollider2D", nullptr);
    // The leg's centre is 0.95 from the ball's, less than the two radii of 0.5 together, so they
    // touch from the start. A bad value in the hinge could then spread to the ball.
    Ardyn::GameObject& leg = Make("Leg", Vector3f(0, 1, 0), "Rigidbody2D", "CircleCollider2D", nullptr);
    HingeJoint2D& hinge = *static_cast<HingeJoint2D*>(AddComponentForTest(arm, "HingeJoint2D"));
    hinge.SetConnectedBody(&Get<Rigidbody2D>(leg));
    // One component out of range is enough to refuse the whole anchor, as the zero beside the
    // large value in the first two rows shows.
    const struct
    {
        Vector2f anchor;
        bool connected;
        const char* message;
    } refused[] = {
        {Vector2f(1e20f, 0), false, "HingeJoint2D on 'Arm': the anchor (1e+20, 0) is outside -1000000 to 1000000; "
                                    "it stays as it was"},
        {Vector2f(0, -2e6f), false, "HingeJoint2D on 'Arm': the anchor (0, -2e+06) is outside -1000000 to 1000000; "
                                    "it stays as it was"},
        {Vector2f(3e7f, 3e7f), true, "HingeJoint2D on 'Arm': the connected anchor (3e+07, 3e+07) is outside "
                                     "-1000000 to 1000000; it stays as it was"},
    };
    for (const auto& test : refused)
    {
        // A new capture for each row, so that the count of one entry is not spoiled by the rows
        // before.
        EngineLogCapture capture;
        if (test.connected)
            hinge.SetConnectedAnchor(test.anchor);
        else
            hinge.SetAnchor(test.anchor);
        EXPECT_EQ(capture.Count(test.message), 1) << test.message;
        ASSERT_EQ(capture.EntryCount(), 1);
        EXPECT_EQ(capture.GetEntries()[0].contextInstanceID, hinge.GetInstanceID());
    }
    // Both anchors are still at their initial values: a refused one is neither clamped nor stored
    // in part.
    EXPECT_EQ(hinge.GetAnchor(), Vector2f(0, 0));
    EXPECT_EQ(hinge.GetConnectedAnchor(), Vector2f(0, 0));
    // The largest anchor allowed is kept.
    hinge.SetAnchor(Vector2f(1e6f, -1e6f));
    // The bounds themselves are included, and negative values are treated alike.
    EXPECT_EQ(hinge.GetAnchor(), Vector2f(1e6f, -1e6f));
    // An anchor that far out would throw the arm about, so it is put back before the world runs.
    hinge.SetAnchor(Vector2f(0, 0));

    Step(10);
    // Nothing went non-finite: nobody was put back at the origin.
    EXPECT_NEAR(Get<Rigidbody2D>(ball).GetPosition().x, 0.95f, 0.5f);
    // The arm started at height 2, so a reset to the origin would be noticed here.
    EXPECT_GT(Get<Rigidbody2D>(arm).GetPosition().y, 0.5f);

}

} // namespace
} // namespace Physics2DTests
