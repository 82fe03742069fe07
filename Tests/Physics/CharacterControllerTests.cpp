/*
 * Tests the character controller against a real physics scene: how its settings reach the kit's
 * capsule, how moves collide with floors, steps, ramps and walls, and how it answers root motion,
 * teleports and bad input. Each test builds its scene from scaled boxes and a controller brought
 * to its reset values, then moves it directly or through a message. Two positions matter
 * throughout, the object's transform and the kit controller's own, and many checks exist to show
 * that they stay in step. Tests that compare two outcomes place them in lanes ten units apart
 * along z, so that neither disturbs the other.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Player/ModuleInterfaces/RootMotionData.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/Physics/PhysicsTestEnvironment.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Support/ScriptedClock.h"

namespace PhysicsTests
{
namespace
{
// The reset capsule (radius 0.3, height 2) rests on ground at y = 0 with its
// centre at 1 plus the skin width.
const float kRestingY = 1.08f;

class CharacterControllerTest : public PhysicsTest
{
protected:
    // Added as a script adds it (fitted to the object's bounds, which an
    // object that draws nothing does not have), then reset and re-created.
    CharacterController& MakeController(const Vector3f& position)
    {
        Ardyn::GameObject& object = Make("Character", position, "CharacterController", nullptr);
        CharacterController& controller = Get<CharacterController>(object);
        // Reset alone changes the settings; re-creating builds a kit controller from them. A kit
        // pointer taken before a re-creation must be fetched again after it.
        controller.Reset();
        controller.OnForceRecreate();
        return controller;
    }
    // A box collider of the size (through scale) whose centre is at position,
    // turned about Z by degrees.
    Ardyn::GameObject& MakeBox(const Vector3f& position, const Vector3f& size, float degreesAboutZ = 0)
    {
        Ardyn::GameObject& box = Make("Box", position, "BoxCollider", nullptr);
        TransformOf(box).SetLocalScale(size);
        // A quaternion takes half the angle, hence 360 and not 180: a turn of 40 degrees gives 20
        // degrees, about 0.349 radians.
        const float half = degreesAboutZ * 3.14159265f / 360.0f;
        TransformOf(box).SetRotation(Quaternionf(0, 0, std::sin(half), std::cos(half)));
        return box;
    }
    // One unit thick and centred at -0.5, so the top surface lies at y = 0, the ground level that
    // the resting height assumes.
    void MakeFloor() { MakeBox(Vector3f(0, -0.5f, 0), Vector3f(40, 1, 40)); }
    // Moves of step length along x, count times; the flags of the last.
    int Walk(CharacterController& controller, const Vector3f& step, int count)
    {
        int flags = 0;
        for (int i = 0; i < count; ++i)
            flags = controller.Move(step);
        return flags;
    }
    Vector3f PositionOf(CharacterController& controller) { return TransformOf(*controller.GetGameObject()).GetPosition(); }
    float DeltaTime()
    {
        // The time manager sees only the scripted clock. Callers compute with the returned delta
        // and do not assume it equals the step.
        TestSupport::ScriptedClock::Advance(0.02);
        GetTimeManager().Update();
        return GetTimeManager().GetDeltaTime();
    }
    void SendRootMotion(CharacterController& controller, RootMotionData& motion)
    {
        // The message carries a pointer to the caller's struct, and the receiver writes its
        // handled flag there, so the caller can read the answer after the send.
        MessageData data;
        data.SetPointer(&motion, MessageData::kMessageDataRootMotion);
        controller.GetGameObject()->SendMessage(kAnimatorMoveBuiltin, data);
    }
};

TEST_F(CharacterControllerTest, ResetValuesReachTheKitControllerAtTheCentre)
{
    CharacterController& controller = MakeController(Vector3f(1, 5, 2));
    NxCapsuleController* kit = controller.GetKitController();
    ASSERT_NE(kit, nullptr);
    EXPECT_FLOAT_EQ(kit->getRadius(), 0.3f);
    // The kit counts only the straight part between the two caps: 2 - 2 * 0.3 = 1.4. The slope
    // limit is passed as a cosine, and 0.7071 is that of 45 degrees.
    EXPECT_FLOAT_EQ(kit->getHeight(), 1.4f);
    EXPECT_FLOAT_EQ(kit->getSlopeLimit(), 0.70710677f);
    EXPECT_FLOAT_EQ(kit->getSkinWidth(), 0.08f);
    EXPECT_FLOAT_EQ(kit->getStepOffset(), 0.3f);
    EXPECT_DOUBLE_EQ(kit->getPosition().x, 1.0);
    EXPECT_DOUBLE_EQ(kit->getPosition().y, 5.0);
    EXPECT_DOUBLE_EQ(kit->getPosition().z, 2.0);
    // The back pointers lead from a kit controller or a shape to the component, which is how code
    // that receives a kit object finds its owner.
    EXPECT_EQ(kit->getUserData(), &controller);
    ASSERT_NE(controller.GetShape(), nullptr);
    EXPECT_EQ(controller.GetShape()->userData, &controller);
    EXPECT_EQ(&controller.GetShape()->getActor(), kit->getActor());
    EXPECT_EQ(controller.GetAttachedRigidbody(), nullptr);
    const AABB bounds = controller.GetBounds();
    EXPECT_FLOAT_EQ(bounds.m_Extent.x, 0.3f);
    // Bounds cover the whole capsule with its caps: (1.4 + 2 * 0.3) / 2 = 1.0.
    EXPECT_FLOAT_EQ(bounds.m_Extent.y, 1.0f);
    EXPECT_FLOAT_EQ(bounds.m_Center.y, 5.0f);
}

TEST_F(CharacterControllerTest, AControllerAddedToAnObjectThatDrawsNothingTakesTheFittingDefaults)
{
    Ardyn::GameObject& object = Make("Character", Vector3f(0, 5, 0), "CharacterController", nullptr);
    NxCapsuleController* kit = Get<CharacterController>(object).GetKitController();
    ASSERT_NE(kit, nullptr);
    // No Reset follows here, so the fitted values remain: a straight part of 1.0 and two caps of
    // 0.5, again 2 in total.
    EXPECT_FLOAT_EQ(kit->getRadius(), 0.5f);
    EXPECT_FLOAT_EQ(kit->getHeight(), 1.0f);
}

TEST_F(CharacterControllerTest, ScaleRadiusHeightAndSlopeLimitFollowTheirRules)
{
    CharacterController& controller = MakeController(Vector3f(0, 5, 0));
    Transform& transform = TransformOf(*controller.GetGameObject());
    // The radius follows the larger of the x and z scales, 0.3 * 3 = 0.9, and the height follows
    // y: 2 * 1 - 2 * 0.9 leaves 0.2 for the straight part.
    transform.SetLocalScale(Vector3f(2, 1, 3));
    NxCapsuleController* kit = controller.GetKitController();
    EXPECT_FLOAT_EQ(kit->getRadius(), 0.9f);
    EXPECT_NEAR(kit->getHeight(), 0.2f, 1e-6f);
    // Only the size of a scale counts; mirrored axes must not give a negative radius or height.
    transform.SetLocalScale(Vector3f(-2, -1, -3));
    EXPECT_FLOAT_EQ(kit->getRadius(), 0.9f);
    EXPECT_NEAR(kit->getHeight(), 0.2f, 1e-6f);
    transform.SetLocalScale(Vector3f(1, 1, 1));
    // A height of 0.5 is less than the two caps, 0.5 - 0.6 = -0.1, so the straight part is held at
    // a tiny positive length.
    controller.SetHeight(0.5f);
    EXPECT_FLOAT_EQ(kit->getRadius(), 0.3f);
    EXPECT_FLOAT_EQ(kit->getHeight(), 1e-5f);

    // Past 90 degrees the cosine turns negative, -0.5 for 120, and it is held at 0. The limit is
    // read after a re-creation, through a freshly fetched pointer.
    controller.SetSlopeLimit(90);
    controller.OnForceRecreate();
    ASSERT_NE(controller.GetKitController(), nullptr);
    EXPECT_FLOAT_EQ(controller.GetKitController()->getSlopeLimit(), 0.0f);
    controller.SetSlopeLimit(120);
    controller.OnForceRecreate();
    EXPECT_FLOAT_EQ(controller.GetKitController()->getSlopeLimit(), 0.0f);
    // Two re-creations have taken place, and a count of one shows that each released the
    // controller it replaced.
    EXPECT_EQ(GetControllerManager()->getNbControllers(), 1u);
}

TEST_F(CharacterControllerTest, AControllerIsNeverATrigger)
{
    CharacterController& controller = MakeController(Vector3f(0, 5, 0));
    EngineLogCapture log;
    // The request is logged and dropped, leaving both the component's setting and the shape's flag
    // unchanged.
    controller.SetIsTrigger(true);
    EXPECT_EQ(log.Count("A Character Controller cannot be a trigger."), 1);
    EXPECT_FALSE(controller.GetIsTrigger());
    EXPECT_FALSE(controller.GetShape()->getFlag(NX_TRIGGER_ENABLE));
}

TEST_F(CharacterControllerTest, DisablingAndDeactivatingReleaseTheKitControllerAndEnablingMakesOne)
{
    CharacterController& controller = MakeController(Vector3f(0, 5, 0));
    NxControllerManager* manager = GetControllerManager();
    ASSERT_NE(manager, nullptr);
    // Counted with the controller already present, so losing it gives one less and making it again
    // returns to this number.
    const NxU32 before = manager->getNbControllers();
    controller.SetEnabled(false);
    EXPECT_EQ(controller.GetKitController(), nullptr);
    EXPECT_EQ(controller.GetShape(), nullptr);
    EXPECT_EQ(manager->getNbControllers(), before - 1);
    // With no kit controller a move does nothing and reports no collisions.
    EXPECT_EQ(controller.Move(Vector3f(1, 0, 0)), 0);
    controller.SetEnabled(true);
    EXPECT_NE(controller.GetKitController(), nullptr);
    controller.GetGameObject()->Deactivate(0);
    EXPECT_EQ(controller.GetKitController(), nullptr);
    EXPECT_EQ(manager->getNbControllers(), before - 1);
    controller.GetGameObject()->Activate();
    EXPECT_NE(controller.GetKitController(), nullptr);
    EXPECT_EQ(manager->getNbControllers(), before);
}

TEST_F(CharacterControllerTest, AStepUpToTheOffsetIsClimbedAndAHigherOneStopsTheCapsule)
{
    MakeFloor();
    // The tops lie at 0.25 and 0.35, on either side of the step offset of 0.3. Both boxes start at
    // x = 2.
    MakeBox(Vector3f(3, 0.125f, 0), Vector3f(2, 0.25f, 4));
    MakeBox(Vector3f(3, 0.175f, 10), Vector3f(2, 0.35f, 4));
    CharacterController& low = MakeController(Vector3f(0, kRestingY, 0));
    CharacterController& high = MakeController(Vector3f(0, kRestingY, 10));
    // Sixty steps of 0.05 can cover 3 units, enough to end on top of the low box. The high one
    // must stop the capsule a radius before its face, below x = 1.7.
    Walk(low, Vector3f(0.05f, 0, 0), 60);
    Walk(high, Vector3f(0.05f, 0, 0), 60);
    EXPECT_GT(PositionOf(low).x, 2.5f);
    EXPECT_NEAR(PositionOf(low).y, kRestingY + 0.25f, 0.01f);
    EXPECT_LT(PositionOf(high).x, 2.0f - 0.3f);
    EXPECT_NEAR(PositionOf(high).y, kRestingY, 0.01f);
}

TEST_F(CharacterControllerTest, ARampSteeperThanTheLimitStopsTheCapsuleAndAGentlerOneIsClimbed)
{
    MakeFloor();
    // Ramps rising along +x from x = 2.
    const float gentle = 40, steep = 50;
    const auto ramp = [&](float degrees, float z) {
        const float r = degrees * 3.14159265f / 180.0f;
        // A slab 8 long and 0.2 thick whose top surface starts at ground
        // level at x = 2.
        const Vector3f along(std::cos(r), std::sin(r), 0), normal(-std::sin(r), std::cos(r), 0);
        // From the foot of the slope, half the length up along it and half the thickness down into
        // it. At 40 degrees this puts the centre near x = 5.13, y = 2.49.
        const Vector3f centre = Vector3f(2, 0, z) + along * 4.0f - normal * 0.1f;
        MakeBox(centre, Vector3f(8, 0.2f, 4), degrees);
    };
    ramp(gentle, 0);
    ramp(steep, 10);
    CharacterController& climber = MakeController(Vector3f(0, kRestingY, 0));
    CharacterController& stopped = MakeController(Vector3f(0, kRestingY, 10));
    // The two angles lie on either side of the 45 degree limit. Eighty steps allow 4 units of
    // travel, well beyond the foot at x = 2.
    Walk(climber, Vector3f(0.05f, 0, 0), 80);
    Walk(stopped, Vector3f(0.05f, 0, 0), 80);
    EXPECT_GT(PositionOf(climber).y, kRestingY + 1.0f);
    EXPECT_GT(PositionOf(climber).x, 3.0f);
    // The bound leaves room for the capsule to be lifted by a step offset of 0.3 at the foot of
    // the ramp without having climbed it.
    EXPECT_LT(PositionOf(stopped).y, kRestingY + 0.35f);
    EXPECT_LT(PositionOf(stopped).x, 2.2f);
}

TEST_F(CharacterControllerTest, AMoveIntoAWallSlidesAlongItAndKeepsTheVerticalSpeed)
{
    // The near face is at x = 0.9, so the capsule's centre must stay below 0.6, give or take the
    // small tolerance.
    MakeBox(Vector3f(1, 5, 0), Vector3f(0.2f, 10, 40));
    CharacterController& controller = MakeController(Vector3f(0, 5, 0));
    controller.SetVerticalSpeed(-1);
    int flags = 0;
    for (int i = 0; i < 10; ++i)
        flags |= controller.Move(Vector3f(0.2f, 0, 0.2f));
    EXPECT_EQ(flags, int(NXCC_COLLISION_SIDES));
    const Vector3f p = PositionOf(controller);
    EXPECT_LT(p.x, 0.9f - 0.3f + 1e-3f);
    EXPECT_GT(p.x, 0.5f);
    EXPECT_NEAR(p.z, 2.0f, 0.05f);
    // A move applies only the displacement it is given. The stored speed of -1 neither lowers the
    // capsule nor is lost by touching a wall.
    EXPECT_NEAR(p.y, 5.0f, 1e-3f);
    EXPECT_FLOAT_EQ(controller.GetVerticalSpeed(), -1.0f);
}

TEST_F(CharacterControllerTest, LandingWhileFallingZeroesTheVerticalSpeed)
{
    MakeFloor();
    CharacterController& controller = MakeController(Vector3f(0, 1.5f, 0));
    controller.SetVerticalSpeed(-3);
    // Only 0.42 of the downward unit is free before the resting height of 1.08, so the move ends
    // on the floor, and landing clears the falling speed.
    const int flags = controller.Move(Vector3f(0, -1, 0));
    EXPECT_EQ(flags, int(NXCC_COLLISION_DOWN));
    EXPECT_FLOAT_EQ(controller.GetVerticalSpeed(), 0.0f);
    EXPECT_NEAR(PositionOf(controller).y, kRestingY, 1e-3f);
    EXPECT_NEAR(controller.GetKitController()->getPosition().y, kRestingY, 1e-3);
}

TEST_F(CharacterControllerTest, RootMotionAddsGravityByTheClampedWeightAndTurnsTheObject)
{
    const Vector3f gravity = GetPhysicsManager()->GetGravity();
    struct Case
    {
        float weight;
        float effective;
    };
    // Weights outside 0 to 1 are clamped, so 2 acts as 1 and -1 as 0.
    for (const Case c : {Case{2, 1}, Case{1, 1}, Case{-1, 0}, Case{0, 0}})
    {
        CharacterController& controller = MakeController(Vector3f(0, 20, 0));
        const float dt = DeltaTime();
        ASSERT_GT(dt, 0.0f);
        // The quaternion is a quarter turn about y; 0.7071 is both the sine and the cosine of 45
        // degrees.
        RootMotionData motion{Vector3f(0.1f, 0.5f, 0), Quaternionf(0, 0.70710677f, 0, 0.70710677f), c.weight, false};
        SendRootMotion(controller, motion);
        EXPECT_TRUE(motion.handled);
        const float speed = gravity.y * dt;
        // The speed gains the full gravity step at any weight. The weight decides only how much of
        // it moves the object.
        EXPECT_FLOAT_EQ(controller.GetVerticalSpeed(), speed) << c.weight;
        const Vector3f p = PositionOf(controller);
        EXPECT_NEAR(p.x, 0.1f, 1e-4f);
        // At full weight the object falls by dt * speed and the animation's rise of 0.5 is
        // ignored. At zero weight it rises by the whole 0.5 to 20.5.
        EXPECT_NEAR(p.y, 20 + dt * speed * c.effective + 0.5f * (1 - c.effective), 1e-4f) << c.weight;
        const Quaternionf q = TransformOf(*controller.GetGameObject()).GetRotation();
        EXPECT_NEAR(q.y, 0.70710677f, 1e-5f);
        // The rotation moved nothing in the kit.
        EXPECT_NEAR(controller.GetKitController()->getPosition().y, p.y, 1e-4);
        EXPECT_FLOAT_EQ(controller.GetVerticalSpeed(), speed);
        // The next case puts its controller at the same start position, so this one has to be out
        // of the scene by then.
        controller.GetGameObject()->Deactivate(0);
    }
}

TEST_F(CharacterControllerTest, ADisabledControllerLeavesRootMotionUnhandled)
{
    CharacterController& controller = MakeController(Vector3f(0, 20, 0));
    controller.SetEnabled(false);
    RootMotionData motion{Vector3f(1, 0, 0), Quaternionf(0, 0, 0, 1), 1, false};
    SendRootMotion(controller, motion);
    // The flag keeps its initial false, which tells the sender that nobody applied the motion; the
    // object has not moved either.
    EXPECT_FALSE(motion.handled);
    EXPECT_FLOAT_EQ(PositionOf(controller).x, 0.0f);
}

TEST_F(CharacterControllerTest, AColliderOnALayerTheMatrixExcludesIsPassedThrough)
{
    PhysicsManager& manager = *GetPhysicsManager();
    // The matrix holds each pair twice, as bit 8 of row 0 and bit 0 of row 8. Both are cleared,
    // and the edit is then applied to the physics scene.
    manager.GetLayerCollisionMatrixForEdit()[0] &= ~(1u << 8);
    manager.GetLayerCollisionMatrixForEdit()[8] &= ~1u;
    manager.ApplyLayerCollisionMatrix();
    MakeBox(Vector3f(1, 5, 0), Vector3f(0.2f, 10, 4)).SetLayer(8);
    MakeBox(Vector3f(1, 5, 10), Vector3f(0.2f, 10, 4));
    CharacterController& through = MakeController(Vector3f(0, 5, 0));
    CharacterController& blocked = MakeController(Vector3f(0, 5, 10));
    // Ten steps of 0.2 reach x = 2.0 when nothing is in the way. In the other lane the wall face
    // at 0.9 less the radius of 0.3 stops the capsule near 0.6.
    EXPECT_EQ(Walk(through, Vector3f(0.2f, 0, 0), 10), 0);
    EXPECT_NE(Walk(blocked, Vector3f(0.2f, 0, 0), 10) & NXCC_COLLISION_SIDES, 0);
    EXPECT_NEAR(PositionOf(through).x, 2.0f, 1e-3f);
    EXPECT_LT(PositionOf(blocked).x, 0.61f);
}

TEST_F(CharacterControllerTest, ATeleportMovesTheKitControllerAndZeroesTheSpeedARotationChangesNothing)
{
    CharacterController& controller = MakeController(Vector3f(0, 5, 0));
    // An offset centre separates the two positions: the object's origin and the capsule's middle
    // now differ by 0.5 in y.
    controller.SetCenter(Vector3f(0, 0.5f, 0));
    Transform& transform = TransformOf(*controller.GetGameObject());
    controller.SetVerticalSpeed(-4);
    transform.SetRotation(Quaternionf(0, 0, 0.38268343f, 0.92387953f));
    NxCapsuleController* kit = controller.GetKitController();
    // Neither the new centre nor the turn has moved the kit controller, and the speed is kept. The
    // offset shows once the object is placed: 7 + 0.5 = 7.5.
    EXPECT_DOUBLE_EQ(kit->getPosition().y, 5.0);
    EXPECT_FLOAT_EQ(controller.GetVerticalSpeed(), -4.0f);
    transform.SetRotation(Quaternionf(0, 0, 0, 1));
    transform.SetPosition(Vector3f(3, 7, -2));
    EXPECT_NEAR(kit->getPosition().x, 3.0, 1e-6);
    EXPECT_NEAR(kit->getPosition().y, 7.5, 1e-6);
    EXPECT_NEAR(kit->getPosition().z, -2.0, 1e-6);
    EXPECT_FLOAT_EQ(controller.GetVerticalSpeed(), 0.0f);
    // The controller's own move is no teleport.
    controller.SetVerticalSpeed(-4);
    // A move also writes the transform. If that were taken for a teleport, every move would clear
    // the falling speed. The object's y stays at 7, so the centre offset is taken off again on the
    // way back.
    controller.Move(Vector3f(0.5f, 0, 0));
    EXPECT_FLOAT_EQ(controller.GetVerticalSpeed(), -4.0f);
    EXPECT_NEAR(transform.GetPosition().x, 3.5f, 1e-5f);
    EXPECT_NEAR(transform.GetPosition().y, 7.0f, 1e-5f);
}

TEST_F(CharacterControllerTest, ANonFiniteMoveIsRefusedAndMovesNothing)
{
    CharacterController& controller = MakeController(Vector3f(0, 5, 0));
    EngineLogCapture log;
    // A NaN or infinite displacement is refused before it can reach either position. Each refused
    // call logs once and returns no flags.
    EXPECT_EQ(controller.Move(Vector3f(NAN, 0, 0)), 0);
    EXPECT_EQ(controller.Move(Vector3f(0, INFINITY, 0)), 0);
    EXPECT_EQ(log.Count("CharacterController.Move: the displacement is not finite and was ignored."), 2);
    EXPECT_FLOAT_EQ(PositionOf(controller).x, 0.0f);
    EXPECT_FLOAT_EQ(PositionOf(controller).y, 5.0f);
    EXPECT_DOUBLE_EQ(controller.GetKitController()->getPosition().y, 5.0);
}

TEST_F(CharacterControllerTest, HitsOfAControllerWhoseObjectHasNoHandlerMakeNoRecords)
{
    MakeFloor();
    CharacterController& controller = MakeController(Vector3f(0, 1.5f, 0));
    // The hit is filled in by hand to call the report directly. The move further down then makes a
    // real contact, and neither may leave a record for an object without a handler.
    NxControllerShapeHit hit;
    hit.controller = controller.GetKitController();
    hit.shape = controller.GetShape();
    hit.dir = NxVec3(0, -1, 0);
    hit.length = 1;
    EXPECT_EQ(GetControllerHitReport().onShapeHit(hit), NX_ACTION_NONE);
    EXPECT_EQ(GetControllerHitRecordCount(), 0u);
    EXPECT_EQ(controller.Move(Vector3f(0, -1, 0)), int(NXCC_COLLISION_DOWN));
    EXPECT_EQ(GetControllerHitRecordCount(), 0u);
}

TEST_F(CharacterControllerTest, TheCapsuleStartingInsideABoxIsPushedOutBeforeItMoves)
{
    // The box face is at x = 0.5 and the capsule reaches back to 0.6 - 0.3 = 0.3, an overlap of
    // 0.2.
    MakeBox(Vector3f(0, 5, 0), Vector3f(1, 1, 1));
    CharacterController& controller = MakeController(Vector3f(0.6f, 5, 0));
    // The move is along z only, so the gain in x, to about 0.8, can come only from being pushed
    // out of the box.
    controller.Move(Vector3f(0, 0, 0.01f));
    EXPECT_GT(PositionOf(controller).x, 0.5f + 0.3f - 1e-3f);
}
} // namespace
} // namespace PhysicsTests
