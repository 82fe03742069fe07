/*
 * Drives wheel colliders through the engine's components and then reads the outcome from the
 * physics kit's own wheel shape or from the car's motion. The first three tests check the kit
 * values, the attachment and the waking of the body straight after a call, with no simulation
 * step. The last two build a four-wheel car over a static box, let Step run the simulation and
 * judge where the car ends up and how fast it moves. A wheel needs a Rigidbody on its own object
 * or on a parent before it has a shape to inspect.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/WheelCollider.h"
#include "Tests/Physics/PhysicsTestEnvironment.h"
#include "Tests/Support/EngineLogCapture.h"

namespace PhysicsTests
{
namespace
{
using WheelColliderTest = PhysicsTest;

// Gives null both for a collider without a shape and for a shape that is not a wheel, so a caller
// that dereferences the result must know the body is already there.
NxWheelShape* KitWheel(WheelCollider& wheel)
{
    return wheel.GetShape() != nullptr ? wheel.GetShape()->isWheel() : nullptr;
}

TEST_F(WheelColliderTest, AWheelWithoutABodySaysSoAndABodyAddedAboveGivesItItsShape)
{
    Ardyn::GameObject& car = MakeEmpty("Car", Vector3f(0, 2, 0));
    Ardyn::GameObject& wheelObject = MakeEmpty("Wheel", Vector3f(1, 2, 0));
    // Parented before the collider exists, so the Rigidbody added to the car later is found above
    // the wheel.
    TransformOf(wheelObject).SetParent(&TransformOf(car));
    WheelCollider* wheel;
    {
        // The capture covers just the creation of the collider. Its message may come more than
        // once, hence the lower bound of 1.
        EngineLogCapture log;
        wheel = static_cast<WheelCollider*>(AddComponentFromScript(wheelObject, "WheelCollider"));
        EXPECT_GE(log.Count("WheelCollider requires an attached Rigidbody to function."), 1);
    }
    EXPECT_EQ(wheel->GetShape(), nullptr);
    AddComponentFromScript(car, "Rigidbody");
    // Asserted rather than expected, because the lines below dereference the shape.
    ASSERT_NE(KitWheel(*wheel), nullptr);
    EXPECT_EQ(wheel->GetAttachedRigidbody(), car.QueryComponent<Rigidbody>());
    EXPECT_EQ(wheel->GetShape()->getMaterial(), 2);
    EXPECT_EQ(KitWheel(*wheel)->getWheelFlags(), 6u);
    EXPECT_FALSE(wheel->GetIsTrigger());
}

TEST_F(WheelColliderTest, SettingsReachTheKitScaledByYAndWithTheMassFloor)
{
    Ardyn::GameObject& car = Make("Car", Vector3f(0, 2, 0), "Rigidbody", nullptr);
    TransformOf(car).SetLocalScale(Vector3f(2, 4, 2));
    WheelCollider& wheel = *static_cast<WheelCollider*>(AddComponentFromScript(car, "WheelCollider"));
    wheel.SetRadius(0.5f);
    wheel.SetSuspensionDistance(0.25f);
    NxWheelShape& kit = *KitWheel(wheel);
    // The y scale of 4 counts, not the x or z scale of 2: radius 0.5 x 4 = 2 and travel 0.25 x 4 =
    // 1.
    EXPECT_FLOAT_EQ(kit.getRadius(), 2.0f);
    EXPECT_FLOAT_EQ(kit.getSuspensionTravel(), 1.0f);
    // A negative scale counts by its size, 0.5 x |-1| = 0.5. The kit reference from before is read
    // again, so the shape has to be updated in place when the scale changes.
    TransformOf(car).SetLocalScale(Vector3f(1, -1, 1));
    EXPECT_FLOAT_EQ(kit.getRadius(), 0.5f);

    // A mass of 0 would have no finite inverse; it is raised to 1e-5, and 1 / 1e-5 = 100000
    // reaches the kit.
    wheel.SetMass(0);
    EXPECT_FLOAT_EQ(wheel.GetMass(), 1e-5f);
    EXPECT_FLOAT_EQ(kit.getInverseWheelMass(), 100000.0f);

    wheel.SetSuspensionSpring(JointSpring{200, 20, 0.5f});
    EXPECT_EQ(kit.getSuspension().spring, 200.0f);
    EXPECT_EQ(kit.getSuspension().targetValue, 0.5f);
    WheelFrictionCurve curve{0.5f, 3000, 1, 1500, 2};
    wheel.SetSidewaysFriction(curve);
    EXPECT_EQ(kit.getLateralTireForceFunction().extremumValue, 3000.0f);
    EXPECT_EQ(kit.getLateralTireForceFunction().stiffnessFactor, 2.0f);
}

TEST_F(WheelColliderTest, EveryChangeWakesTheBodyEvenWhenTheCurveIsTheSame)
{
    Ardyn::GameObject& car = Make("Car", Vector3f(0, 2, 0), "Rigidbody", "WheelCollider", nullptr);
    WheelCollider& wheel = Get<WheelCollider>(car);
    Rigidbody& body = Get<Rigidbody>(car);
    for (int change = 0; change < 3; ++change)
    {
        // The change of the round before woke the body, so it is put to sleep again. The assert
        // makes sure the final check sees a real waking.
        body.GetActor()->putToSleep();
        ASSERT_TRUE(body.IsSleeping());
        // Writes back the very curve it read, so the waking cannot depend on a difference in
        // values.
        if (change == 0)
            wheel.SetForwardFriction(wheel.GetForwardFriction());
        else if (change == 1)
            wheel.SetCenter(Vector3f(0, -0.1f, 0));
        else
            TransformOf(car).SetPosition(Vector3f(0, 3, 0));
        EXPECT_FALSE(body.IsSleeping()) << change;
    }
}

TEST_F(WheelColliderTest, AFourWheelBodyRestsOnThePlaneOnItsSuspension)
{
    // One unit thick and centred at -0.5, so its top face lies at y = 0, the height the contact
    // points are checked against.
    Ardyn::GameObject& ground = Make("Ground", Vector3f(0, -0.5f, 0), "BoxCollider", nullptr);
    Get<BoxCollider>(ground).SetSize(Vector3f(40, 1, 40));
    Ardyn::GameObject& car = Make("Car", Vector3f(0, 1.2f, 0), "BoxCollider", "Rigidbody", nullptr);
    Get<BoxCollider>(car).SetSize(Vector3f(2, 0.5f, 4));
    Rigidbody& body = Get<Rigidbody>(car);
    body.SetMass(100);
    const float x[4] = {-1, 1, -1, 1}, z[4] = {-1.5f, -1.5f, 1.5f, 1.5f};
    std::vector<WheelCollider*> wheels;
    for (int i = 0; i < 4; ++i)
    {
        Ardyn::GameObject& wheelObject = MakeEmpty("Wheel", Vector3f(x[i], 0.9f, z[i]));
        TransformOf(wheelObject).SetParent(&TransformOf(car));
        auto* wheel = static_cast<WheelCollider*>(AddComponentFromScript(wheelObject, "WheelCollider"));
        wheel->SetRadius(0.4f);
        wheel->SetSuspensionDistance(0.3f);
        // Holds a quarter of the car at mid travel: 100 x 9.81 / 4 / 0.15.
        wheel->SetSuspensionSpring(JointSpring{1635, 150, 0});
        wheels.push_back(wheel);
    }
    // The car starts at 1.2 and rests near 0.85, so it needs time to drop and for the springs to
    // damp out.
    Step(300);
    // Wheel centres hang 0.9 - 1.2 = -0.3 below the car's centre; at rest
    // the wheels carry it half way up their travel, 0.4 + 0.15 above ground.
    const float y = TransformOf(car).GetPosition().y;
    EXPECT_NEAR(y, 0.3f + 0.4f + 0.15f, 0.03f);
    // Squared so that the sign does not matter: the vertical speed must be below 0.01.
    EXPECT_LT(body.GetVelocity().y * body.GetVelocity().y, 1e-4f);
    // Level and still: no wheel pushes it over or along.
    EXPECT_NEAR(TransformOf(car).TransformDirection(Vector3f(0, 1, 0)).y, 1.0f, 1e-3f);
    EXPECT_NEAR(TransformOf(car).GetPosition().x, 0.0f, 0.05f);
    EXPECT_NEAR(TransformOf(car).GetPosition().z, 0.0f, 0.05f);
    for (WheelCollider* wheel : wheels)
    {
        NxVec3 point, normal;
        // The contact has to exist for the point to mean anything, since the call fills it in.
        EXPECT_TRUE(wheel->GetShape()->isWheel()->getContact(point, normal));
        EXPECT_NEAR(point.y, 0.0f, 1e-3f);
    }
}

TEST_F(WheelColliderTest, TheSidewaysCurveStopsASlidingCar)
{
    Ardyn::GameObject& ground = Make("Ground", Vector3f(0, -0.5f, 0), "BoxCollider", nullptr);
    Get<BoxCollider>(ground).SetSize(Vector3f(400, 1, 400));
    // Starts at the rest height of the test above, 0.3 + 0.4 + 0.15 = 0.85, with the wheels 0.3
    // lower at 0.55, so there is hardly any drop to settle.
    Ardyn::GameObject& car = Make("Car", Vector3f(0, 0.85f, 0), "BoxCollider", "Rigidbody", nullptr);
    Get<BoxCollider>(car).SetSize(Vector3f(2, 0.5f, 4));
    Rigidbody& body = Get<Rigidbody>(car);
    body.SetMass(100);
    for (int i = 0; i < 4; ++i)
    {
        // The lowest bit of i picks the side and i < 2 the end: 0 gives (-1, -1.5) and 3 gives (1,
        // 1.5).
        Ardyn::GameObject& wheelObject = MakeEmpty("Wheel", Vector3f(i % 2 ? 1.0f : -1.0f, 0.55f, i < 2 ? -1.5f : 1.5f));
        TransformOf(wheelObject).SetParent(&TransformOf(car));
        auto* wheel = static_cast<WheelCollider*>(AddComponentFromScript(wheelObject, "WheelCollider"));
        wheel->SetRadius(0.4f);
        wheel->SetSuspensionDistance(0.3f);
        wheel->SetSuspensionSpring(JointSpring{1635, 150, 0});
    }
    // Lets the springs take up the load first, so the tyres press on the ground when the push
    // comes.
    Step(50);
    // Sideways it slides to a stop; along its wheels it rolls on.
    body.SetVelocity(Vector3f(5, 0, 5));
    Step(50);
    // Of the 5 given in each direction, less than a tenth may remain sideways and more than four
    // fifths must remain forwards.
    EXPECT_LT(std::fabs(body.GetVelocity().x), 0.5f);
    EXPECT_GT(body.GetVelocity().z, 4.0f);
}
} // namespace
} // namespace PhysicsTests
