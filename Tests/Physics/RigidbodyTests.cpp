/*
 * Builds small scenes of bodies, colliders and constant forces, steps the simulation and compares
 * component, transform and kit actor with values worked out by hand. In the usual test, Make
 * creates an object from a list of component names ended by nullptr, Get fetches a component, a
 * setter or force changes it, and Step advances the physics before anything is read back. Expected
 * values are computed from the fixed step, so they follow the configured step length. Gravity and
 * time live in global managers, so setting them affects every body a test has made so far and
 * those it makes later.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Player/ModuleInterfaces/RootMotionData.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/ConstantForce.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/Physics/PhysicsTestEnvironment.h"
#include "Tests/Support/EngineLogCapture.h"

namespace PhysicsTests
{
namespace
{
// Compares axis by axis, so the tolerance bounds each component and not the length of the
// difference. These are EXPECT checks: a failure on one axis still reports the others, and the
// calling test goes on.
void ExpectNear(const Vector3f& actual, const Vector3f& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

float FixedStep()
{
    return GetTimeManager().GetFixedDeltaTime();
}

using RigidbodyTest = PhysicsTest;

// The object is made without a collider, so these checks also show that a body gets its kit actor
// and its place in the main scene without a shape.
TEST_F(RigidbodyTest, ABodyStartsWithTheStoredDefaultsAndAnActorInTheMainScene)
{
    Rigidbody& body = Get<Rigidbody>(Make("body", Vector3f(1, 2, 3), "Rigidbody", nullptr));
    EXPECT_EQ(body.GetMass(), 1.0f);
    EXPECT_EQ(body.GetDrag(), 0.0f);
    EXPECT_FLOAT_EQ(body.GetAngularDrag(), 0.05f);
    EXPECT_TRUE(body.GetUseGravity());
    EXPECT_FALSE(body.GetIsKinematic());
    EXPECT_EQ(body.GetConstraints(), 0);
    ASSERT_NE(body.GetActor(), nullptr);
    EXPECT_TRUE(body.IsInMainScene());
    ExpectNear(body.GetPosition(), Vector3f(1, 2, 3), 1e-5f);
}

TEST_F(RigidbodyTest, AFreeBodyFallsUnderTheManagersGravityAndItsTransformFollows)
{
    Ardyn::GameObject& object = Make("body", Vector3f(0, 10, 0), "SphereCollider", "Rigidbody", nullptr);
    Rigidbody& body = Get<Rigidbody>(object);
    const int steps = 50;
    Step(steps);
    const float dt = FixedStep();
    const float t = dt * steps;
    // Semi-implicit Euler: the velocity first, then the position by it.
    EXPECT_NEAR(body.GetVelocity().y, -9.81f * t, 1e-3f);
    const float y = TransformOf(object).GetPosition().y;
    // After step k the speed is 9.81·k·dt, so the drops add up to 9.81·dt²·n(n+1)/2. For 50 steps
    // the factor is 1275, where the continuous ½·t² would give 1250; at a step of 0.02 s that is
    // 5.003 against 4.905, far outside the tolerance. The formula therefore has to follow the
    // integrator.
    EXPECT_NEAR(y, 10 - 9.81f * dt * dt * steps * (steps + 1) / 2, 1e-3f);
    EXPECT_NEAR(y, body.GetPosition().y, 1e-4f);

    // The velocity is cleared together with the change of gravity. What is measured afterwards
    // comes from the new gravity alone, and a y component that stays at 0 shows that nothing of
    // the old one is left.
    GetPhysicsManager()->SetGravity(Vector3f(2, 0, 0));
    body.SetVelocity(Vector3f(0, 0, 0));
    Step(steps);
    ExpectNear(body.GetVelocity(), Vector3f(2 * t, 0, 0), 0.01f);
}

TEST_F(RigidbodyTest, KinematicFrozenAndWeightlessBodiesStayWhereGravityWouldMoveThem)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing. Each one
        // gets the new body before its first step.
        void (*configure)(Rigidbody&);
        bool falls;
    };
    // The constraint bits as these cases use them: 2, 4 and 8 freeze the position along X, Y and
    // Z, and 16, 32 and 64 freeze the rotations. Only bit 4 can stop a fall, so freezing 2 | 8 or
    // all the rotations leaves the body falling.
    const Case cases[] = {
        {"free", [](Rigidbody&) {}, true},
        {"kinematic", [](Rigidbody& b) { b.SetIsKinematic(true); }, false},
        {"without gravity", [](Rigidbody& b) { b.SetUseGravity(false); }, false},
        {"vertical position frozen", [](Rigidbody& b) { b.SetConstraints(4); }, false},
        {"sideways positions frozen", [](Rigidbody& b) { b.SetConstraints(2 | 8); }, true},
        {"rotations frozen", [](Rigidbody& b) { b.SetConstraints(16 | 32 | 64); }, true},
    };
    // Far apart, so the bodies never touch.
    float z = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Ardyn::GameObject& object =
            Make(c.name, Vector3f(0, 0, z += 10), "BoxCollider", "Rigidbody", nullptr);
        c.configure(Get<Rigidbody>(object));
        Step(10);
        // Ten steps of 0.02 s drop a free body by 9.81 · 0.0004 · 55, about 0.22. The threshold of
        // 0.01 lies well between that and the 0 of a body that stays, so a single comparison
        // serves both outcomes.
        EXPECT_EQ(TransformOf(object).GetPosition().y < -0.01f, c.falls);
    }
}

TEST_F(RigidbodyTest, EachForceModeChangesTheVelocityByItsOwnRule)
{
    struct Case
    {
        const char* name;
        int mode;
        // The velocity change of a force (4, 0, 0) on a body of mass 2 in one step of dt.
        float (*change)(float dt);
    };
    // Two questions separate the modes: whether the mass divides the push and whether the step
    // length scales it. With a push of 4 and a mass of 2, force gives 4 / 2 · dt, impulse 4 / 2,
    // velocity change 4 and acceleration 4 · dt. No two results agree, so a mix-up of modes shows.
    const Case cases[] = {
        {"force", NX_FORCE, [](float dt) { return 2 * dt; }},
        {"impulse", NX_IMPULSE, [](float) { return 2.0f; }},
        {"velocity change", NX_VELOCITY_CHANGE, [](float) { return 4.0f; }},
        {"acceleration", NX_ACCELERATION, [](float dt) { return 4 * dt; }},
    };
    float z = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Rigidbody& body =
            Get<Rigidbody>(Make(c.name, Vector3f(0, 0, z += 10), "SphereCollider", "Rigidbody", nullptr));
        body.SetUseGravity(false);
        body.SetMass(2);
        body.AddForce(Vector3f(4, 0, 0), c.mode);
        Step();
        EXPECT_NEAR(body.GetVelocity().x, c.change(FixedStep()), 1e-4f);
    }
}

TEST_F(RigidbodyTest, MassAndInertiaComeFromSolidShapesUntilTheCentreIsSet)
{
    Ardyn::GameObject& object = Make("body", Vector3f(0, 0, 0), "Rigidbody", nullptr);
    Rigidbody& body = Get<Rigidbody>(object);
    // Without shapes there is nothing to compute an inertia from, and the actor is expected to
    // have a unit tensor.
    const NxVec3 bare = body.GetActor()->getMassSpaceInertiaTensor();
    EXPECT_FLOAT_EQ(bare.x, 1);
    EXPECT_FLOAT_EQ(bare.y, 1);
    EXPECT_FLOAT_EQ(bare.z, 1);
    // A trigger changes neither mass nor centre.
    Ardyn::GameObject& sensor = Make("sensor", Vector3f(5, 0, 0), "SphereCollider", nullptr);
    // The sphere joins the body while it is still solid and becomes a trigger only on the next
    // line. The centre checked below must therefore be back at x 0 after the switch, not merely
    // untouched by a collider that was a trigger from the start.
    TransformOf(sensor).SetParent(&TransformOf(object));
    Get<SphereCollider>(sensor).SetIsTrigger(true);
    EXPECT_EQ(body.GetMass(), 1.0f);
    EXPECT_NEAR(body.GetCenterOfMass().x, 0, 1e-5f);

    body.SetCenterOfMass(Vector3f(0, 2, 0));
    // Read after the centre has been set, because moving the centre may itself change the tensor.
    // The comparison below then covers only the effect of the added box.
    const NxVec3 before = body.GetActor()->getMassSpaceInertiaTensor();
    Ardyn::GameObject& part = Make("part", Vector3f(3, 0, 0), "BoxCollider", nullptr);
    TransformOf(part).SetParent(&TransformOf(object));
    // Without this assertion the checks that follow would also pass for a box that never reached
    // the body. Being attached at x 3, it would pull a computed centre away from x 0.
    ASSERT_EQ(Get<BoxCollider>(part).GetAttachedRigidbody(), &body);
    EXPECT_NEAR(body.GetCenterOfMass().y, 2, 1e-5f);
    EXPECT_NEAR(body.GetCenterOfMass().x, 0, 1e-5f);
    const NxVec3 after = body.GetActor()->getMassSpaceInertiaTensor();
    EXPECT_FLOAT_EQ(after.x, before.x);
    EXPECT_FLOAT_EQ(after.y, before.y);
}

TEST_F(RigidbodyTest, ConstraintsKeepTheirSixBitsAndFreeingOneWakesTheBody)
{
    Rigidbody& body = Get<Rigidbody>(Make("body", Vector3f(0, 0, 0), "SphereCollider", "Rigidbody", nullptr));
    // 0x7F has seven bits set, but only 2 to 64 are constraints. Bit 1 is dropped, which leaves
    // 0x7E with all six axes frozen.
    body.SetConstraints(0x7F);
    EXPECT_EQ(body.GetConstraints(), 0x7E);
    body.GetActor()->putToSleep();
    // Storing the mask the body already has must not wake it. Going on to 0x7C clears bit 2 and so
    // frees movement along X, and that does wake it.
    body.SetConstraints(0x7E);
    EXPECT_TRUE(body.IsSleeping());
    body.SetConstraints(0x7C);
    EXPECT_FALSE(body.IsSleeping());
}

TEST_F(RigidbodyTest, AnInactiveBodyKeepsItsVelocityInTheInactiveScene)
{
    Ardyn::GameObject& object = Make("body", Vector3f(0, 10, 0), "SphereCollider", "Rigidbody", nullptr);
    Rigidbody& body = Get<Rigidbody>(object);
    Step(10);
    const Vector3f falling = body.GetVelocity();
    // Makes sure there is a velocity worth keeping: ten steps of 0.02 s give about -1.96. A body
    // at rest would pass the comparison after reactivation without proving anything.
    ASSERT_LT(falling.y, -1.0f);
    object.SetActive(false);
    ASSERT_NE(body.GetActor(), nullptr);
    EXPECT_FALSE(body.IsInMainScene());
    EXPECT_EQ(&body.GetActor()->getScene(), GetInactivePhysicsScene());
    const float y = TransformOf(object).GetPosition().y;
    Step(5);
    // Compared exactly, since a body outside the main scene gets no pose written to its transform,
    // not even a slightly different one.
    EXPECT_EQ(TransformOf(object).GetPosition().y, y);
    object.SetActive(true);
    EXPECT_TRUE(body.IsInMainScene());
    // No step runs between the reactivation and this check, so gravity has added nothing and the
    // old velocity has to come back as it was.
    EXPECT_NEAR(body.GetVelocity().y, falling.y, 1e-4f);
    // Its collider came back onto it.
    ASSERT_NE(Get<SphereCollider>(object).GetShape(), nullptr);
    EXPECT_EQ(&Get<SphereCollider>(object).GetShape()->getActor(), body.GetActor());
}

TEST_F(RigidbodyTest, AKinematicBodyIsNotWrittenBackAndPushesNothingItself)
{
    Ardyn::GameObject& object = Make("mover", Vector3f(0, 0, 0), "BoxCollider", "Rigidbody", nullptr);
    Rigidbody& body = Get<Rigidbody>(object);
    body.SetIsKinematic(true);
    TransformOf(object).SetPosition(Vector3f(2, 0, 0));
    Step();
    // A kinematic body takes its pose from the transform: the position set above reaches the actor
    // with the step, the reverse of what happens for a dynamic body.
    EXPECT_NEAR(body.GetPosition().x, 2, 1e-4f);
    // A script moving the transform between steps stays where it put it.
    TransformOf(object).SetPosition(Vector3f(3, 0, 0));
    Step();
    EXPECT_NEAR(TransformOf(object).GetPosition().x, 3, 1e-5f);
    // A velocity change ignores the mass and would show as a speed of 100 if it reached the body.
    // The expected velocity is zero on all axes.
    body.AddForce(Vector3f(100, 0, 0), NX_VELOCITY_CHANGE);
    Step();
    ExpectNear(body.GetVelocity(), Vector3f(0, 0, 0), 1e-5f);
}

TEST_F(RigidbodyTest, CollidersAttachToTheNearestActiveBodyUpTheirHierarchy)
{
    Ardyn::GameObject& root = Make("root", Vector3f(0, 0, 0), "Rigidbody", nullptr);
    Ardyn::GameObject& middle = MakeEmpty("middle", Vector3f(0, 0, 0));
    // The middle object has no body yet, so the search from the leaf has to pass it and go on to
    // the root.
    TransformOf(middle).SetParent(&TransformOf(root));
    Ardyn::GameObject& leaf = Make("leaf", Vector3f(0, 1, 0), "BoxCollider", nullptr);
    TransformOf(leaf).SetParent(&TransformOf(middle));
    BoxCollider& box = Get<BoxCollider>(leaf);
    EXPECT_EQ(box.GetAttachedRigidbody(), &Get<Rigidbody>(root));

    // A body added in between takes the shapes below it.
    Rigidbody& inner = *static_cast<Rigidbody*>(AddComponentFromScript(middle, "Rigidbody"));
    EXPECT_EQ(box.GetAttachedRigidbody(), &inner);
    // The shape moves and is not copied: one on the inner actor and none left on the root's. All
    // of this happens when the component is added, without a step.
    EXPECT_EQ(inner.GetActor()->getNbShapes(), 1u);
    EXPECT_EQ(Get<Rigidbody>(root).GetActor()->getNbShapes(), 0u);

    // Without a body anywhere up, the collider is a static actor.
    Ardyn::GameObject& lone = Make("lone", Vector3f(0, 0, 0), "SphereCollider", nullptr);
    ASSERT_NE(Get<SphereCollider>(lone).GetShape(), nullptr);
    EXPECT_EQ(Get<SphereCollider>(lone).GetAttachedRigidbody(), nullptr);
    EXPECT_FALSE(Get<SphereCollider>(lone).GetShape()->getActor().isDynamic());
}

TEST_F(RigidbodyTest, NestedBodiesAreWrittenBackParentsFirstAndDeepOnesJoinTheLastList)
{
    // A falling parent body with a falling child body: after the step the
    // child's world pose is its own actor's, written after the parent moved it.
    Ardyn::GameObject& parent = Make("parent", Vector3f(0, 10, 0), "SphereCollider", "Rigidbody", nullptr);
    Ardyn::GameObject& child = MakeEmpty("child", Vector3f(5, 10, 0));
    TransformOf(child).SetParent(&TransformOf(parent));
    AddComponentFromScript(child, "SphereCollider");
    Rigidbody& childBody = *static_cast<Rigidbody*>(AddComponentFromScript(child, "Rigidbody"));
    // Parent and child have to move differently, or a wrong write order would go unnoticed. In the
    // fifth step of 0.02 s the parent still rises by about 0.08; a child written before its parent
    // would be carried along by that much, against a tolerance of 0.0001.
    Get<Rigidbody>(parent).SetVelocity(Vector3f(0, 5, 0));
    Step(5);
    EXPECT_NEAR(TransformOf(child).GetPosition().y, childBody.GetPosition().y, 1e-4f);
    EXPECT_NEAR(TransformOf(parent).GetPosition().y, Get<Rigidbody>(parent).GetPosition().y, 1e-4f);

    // 70 ancestors: ordered with the depth-63 bodies, with the error each
    // time it joins its list (adding it loads it more than once), and never
    // while it steps.
    Ardyn::GameObject* top = &MakeEmpty("level", Vector3f(20, 0, 0));
    // Despite its name, top moves down with each pass and ends at the deepest object, which has 70
    // ancestors. The capture starts after the chain is built, so it sees only what adding the body
    // logs.
    for (int i = 0; i < 70; ++i)
    {
        Ardyn::GameObject& next = MakeEmpty("level", Vector3f(20, 0, 0));
        TransformOf(next).SetParent(&TransformOf(*top));
        top = &next;
    }
    EngineLogCapture log;
    AddComponentFromScript(*top, "Rigidbody");
    const char* tooDeep = "Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange";
    const int joins = log.Count(tooDeep);
    EXPECT_GE(joins, 1);
    Step(3);
    EXPECT_EQ(log.Count(tooDeep), joins);
}

TEST_F(RigidbodyTest, InterpolationShowsPosesBetweenStepsAndATeleportUntilTheNextStep)
{
    TimeManager& time = GetTimeManager();
    // Uses up the fixed steps that are already due. The times set below can then be measured from
    // a settled fixed time.
    while (time.StepFixedTime())
    {
    }
    const float dt = FixedStep();
    struct Case
    {
        const char* name;
        int interpolation;
        // Where the transform shows the body half a step after the last
        // step, for a body moving at 10 along X from x 0.
        float shownX;
    };
    // At a step of 0.02 s the body has reached x 0.2 when it is shown. Interpolation puts it half
    // way from 0 to there, at 0.1, and extrapolation half a step further, at 0.3. Mode 1 thus lags
    // behind the simulation and mode 2 runs ahead of it.
    const Case cases[] = {
        {"interpolated: half way back to the last pose", 1, 10 * dt * 0.5f},
        {"extrapolated: half a step ahead", 2, 10 * dt * 1.5f},
    };
    float z = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Ardyn::GameObject& object = Make(c.name, Vector3f(0, 0, z += 10), "SphereCollider", "Rigidbody", nullptr);
        Rigidbody& body = Get<Rigidbody>(object);
        body.SetUseGravity(false);
        body.SetInterpolation(c.interpolation);
        body.SetVelocity(Vector3f(10, 0, 0));
        Step();
        ASSERT_NEAR(body.GetPosition().x, 10 * dt, 1e-4f);
        // Places the shown time half way between two fixed steps. Interpolate is then called by
        // hand, in place of a running frame loop.
        time.SetTime(time.GetFixedTime() + dt * 0.5);
        GetPhysicsManager()->Interpolate();
        EXPECT_NEAR(TransformOf(object).GetPosition().x, c.shownX, 1e-3f);
        // Extrapolation without angular velocity keeps the orientation.
        EXPECT_NEAR(std::fabs(TransformOf(object).GetRotation().w), 1, 1e-5f);
        // A teleported body is not interpolated until the next step, which
        // writes it back from its new place.
        body.SetPosition(Vector3f(-5, 0, z));
        GetPhysicsManager()->Interpolate();
        EXPECT_NEAR(TransformOf(object).GetPosition().x, c.shownX, 1e-3f);
        time.SetTime(time.GetFixedTime());
        Step();
        // The velocity survives the teleport, so the step carries the body from -5 to -4.8 at 0.02
        // s. Any blend with the old place would show as a value nearer to 0.
        EXPECT_NEAR(TransformOf(object).GetPosition().x, -5 + 10 * dt, 1e-3f);
    }
}

TEST_F(RigidbodyTest, RootMotionMovesKinematicBodiesAndSteersDynamicOnes)
{
    TimeManager& time = GetTimeManager();
    Rigidbody& moved = Get<Rigidbody>(Make("kinematic", Vector3f(0, 0, 0), "SphereCollider", "Rigidbody", nullptr));
    moved.SetIsKinematic(true);
    Quaternionf turn;
    EulerToQuaternion(Vector3f(0, 1.5707964f, 0), turn);
    RootMotionData motion{Vector3f(1, 0, 0), turn, 1, false};
    // The kinematic body moves at once, without a step. The call also sets the handled flag in the
    // data, which is why a second call with the same data must leave x at 1 and not move it to 2.
    moved.OnAnimatorMoveBuiltin(motion);
    EXPECT_TRUE(motion.handled);
    ExpectNear(moved.GetPosition(), Vector3f(1, 0, 0), 1e-5f);
    // Handled already: the next body leaves it.
    moved.OnAnimatorMoveBuiltin(motion);
    ExpectNear(moved.GetPosition(), Vector3f(1, 0, 0), 1e-5f);

    // A dynamic body takes the motion as its velocity over the frame; with
    // gravity weight 1 it keeps its own vertical velocity.
    Rigidbody& steered = Get<Rigidbody>(Make("dynamic", Vector3f(0, 0, 10), "SphereCollider", "Rigidbody", nullptr));
    steered.SetVelocity(Vector3f(0, -3, 0));
    // A frame of 0.05 s.
    time.SetTime(time.GetCurTime() + 0.05);
    // The motion of (0, 0.25, 0.1) over 0.05 s amounts to a velocity of (0, 5, 2). Gravity weight
    // 1 replaces the 5 with the body's own -3, which gives the expected (0, -3, 2).
    RootMotionData walk{Vector3f(0, 5, 2) * 0.05f, Quaternionf(0, 0, 0, 1), 1, false};
    steered.OnAnimatorMoveBuiltin(walk);
    EXPECT_TRUE(walk.handled);
    ExpectNear(steered.GetVelocity(), Vector3f(0, -3, 2), 1e-3f);
}

TEST_F(RigidbodyTest, FrozenAxesTakeNoVelocityFromPushes)
{
    Rigidbody& body = Get<Rigidbody>(Make("body", Vector3f(0, 0, 0), "BoxCollider", "Rigidbody", nullptr));
    body.SetUseGravity(false);
    body.SetConstraints(2 | 16);
    // Each push acts on a frozen and a free axis at once. The X parts must vanish while the Y
    // parts get through, so the constraint is shown to work per axis and not to refuse the whole
    // push. The angular speed is checked only loosely, as angular drag may take something off it.
    body.AddForce(Vector3f(3, 4, 0), NX_VELOCITY_CHANGE);
    body.AddTorque(Vector3f(1, 1, 0), NX_VELOCITY_CHANGE);
    Step();
    ExpectNear(body.GetVelocity(), Vector3f(0, 4, 0), 1e-4f);
    EXPECT_NEAR(body.GetAngularVelocity().x, 0, 1e-6f);
    EXPECT_GT(body.GetAngularVelocity().y, 0.5f);
    // Released, the axis moves again.
    body.SetConstraints(0);
    // The result is 3 and not 6: the push that met the frozen axis was dropped, not stored until
    // the release.
    body.AddForce(Vector3f(3, 0, 0), NX_VELOCITY_CHANGE);
    Step();
    EXPECT_NEAR(body.GetVelocity().x, 3, 1e-4f);
}

TEST_F(RigidbodyTest, NotFiniteValuesAreRefusedAndTheBodyKeepsItsState)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Rigidbody& body = Get<Rigidbody>(Make("body", Vector3f(0, 0, 0), "SphereCollider", "Rigidbody", nullptr));
    body.SetUseGravity(false);
    EngineLogCapture log;
    // One bad component is enough for the whole vector to be refused. Force and torque log one
    // message each, and both contain the text counted below.
    body.AddForce(Vector3f(nan, 0, 0), NX_IMPULSE);
    body.AddTorque(Vector3f(0, std::numeric_limits<float>::infinity(), 0), NX_IMPULSE);
    EXPECT_EQ(log.Count("is not finite and was ignored"), 2);
    GetPhysicsManager()->SetGravity(Vector3f(0, nan, 0));
    EXPECT_EQ(log.Count("the gravity is not finite"), 1);
    EXPECT_EQ(GetPhysicsManager()->GetGravity().y, -9.81f);
    // The step would spread a NaN that had reached the kit into the velocities. A NaN fails every
    // EXPECT_NEAR, so the two checks below would catch it.
    Step();
    ExpectNear(body.GetVelocity(), Vector3f(0, 0, 0), 1e-6f);
    ExpectNear(body.GetAngularVelocity(), Vector3f(0, 0, 0), 1e-6f);
}

TEST_F(RigidbodyTest, ChangingGravityWakesSleepingBodies)
{
    Rigidbody& body = Get<Rigidbody>(Make("body", Vector3f(0, 0, 0), "SphereCollider", "Rigidbody", nullptr));
    body.GetActor()->putToSleep();
    ASSERT_TRUE(body.IsSleeping());
    // The same gravity again changes nothing.
    GetPhysicsManager()->SetGravity(GetPhysicsManager()->GetGravity());
    EXPECT_TRUE(body.IsSleeping());
    GetPhysicsManager()->SetGravity(Vector3f(0, -3, 0));
    EXPECT_FALSE(body.IsSleeping());
}

TEST_F(RigidbodyTest, CollidersOnTheBodyAndItsChildrenBecomeShapesOfOneActor)
{
    Ardyn::GameObject& root = Make("root", Vector3f(0, 0, 0), "BoxCollider", "Rigidbody", nullptr);
    Ardyn::GameObject& child = Make("child", Vector3f(3, 0, 0), "SphereCollider", nullptr);
    // Parenting alone attaches the sphere to the root's body. The actor then owns two shapes, and
    // the child has no actor of its own.
    TransformOf(child).SetParent(&TransformOf(root));
    Rigidbody& body = Get<Rigidbody>(root);
    SphereCollider& sphere = Get<SphereCollider>(child);
    ASSERT_NE(sphere.GetShape(), nullptr);
    EXPECT_EQ(&sphere.GetShape()->getActor(), body.GetActor());
    EXPECT_EQ(sphere.GetAttachedRigidbody(), &body);
    EXPECT_EQ(Get<BoxCollider>(root).GetAttachedRigidbody(), &body);
    EXPECT_EQ(body.GetActor()->getNbShapes(), 2u);
    // The centre of mass lies between the two shapes.
    const Vector3f centre = body.GetCenterOfMass();
    EXPECT_GT(centre.x, 0.0f);
    EXPECT_LT(centre.x, 3.0f);
}
} // namespace
} // namespace PhysicsTests

namespace PhysicsTests
{
namespace
{
using ConstantForceTest = PhysicsTest;

TEST_F(ConstantForceTest, ItPushesItsBodyEveryStepInWorldAndBodySpace)
{
    Ardyn::GameObject& object = Make("pushed", Vector3f(0, 0, 0), "SphereCollider", "Rigidbody", "ConstantForce",
                                     static_cast<const char*>(nullptr));
    Rigidbody& body = Get<Rigidbody>(object);
    body.SetUseGravity(false);
    Quaternionf turn;
    EulerToQuaternion(Vector3f(0, 1.5707964f, 0), turn);
    body.SetRotation(turn);
    ConstantForce& force = Get<ConstantForce>(object);
    force.m_RelativeForce = Vector3f(1, 0, 0);
    for (int i = 0; i < 10; ++i)
    {
        // Called by hand before each step, so every step integrates one push of 1. Ten of them add
        // up to a speed of 10 · dt / mass, which is 0.2 at a step of 0.02 s and mass 1. Drag is 0
        // by default and takes nothing off.
        force.FixedUpdate();
        Step();
    }
    // Turned a quarter about Y, the body's X is the world's -Z.
    const Vector3f velocity = body.GetVelocity();
    EXPECT_NEAR(velocity.x, 0, 1e-4f);
    EXPECT_NEAR(velocity.z, -10 * FixedStep() / body.GetMass(), 1e-4f);
}

TEST_F(ConstantForceTest, WithoutABodyEveryStepComplains)
{
    // The component is created by its class ID and never added to a game object, so it has no body
    // to push. The complaint is expected once per call and is not limited to the first.
    Object* object = Object::CreateObjectByClassID(ConstantForce::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    Own(*object);
    EngineLogCapture log;
    static_cast<ConstantForce*>(object)->FixedUpdate();
    static_cast<ConstantForce*>(object)->FixedUpdate();
    EXPECT_EQ(log.Count("ConstantForce requires a Rigidbody component, but non is present."), 2);
}
} // namespace
} // namespace PhysicsTests
