// The kit's capsule controllers over Bullet: the manager, the move's passes
// and flags, the hit report, groups, and what a move refuses.
#include <cmath>
#include <vector>

#include "Runtime/Physics/PhysicsKitController.h"
#include "Tests/PhysicsKit/PhysicsKitFixture.h"

namespace
{
// Keeps a copy of each shape hit for later checks and only counts meetings with other controllers.
// Keeping the two apart lets a test show which kind of report a move produced.
struct Hits : NxUserControllerHitReport
{
    std::vector<NxControllerShapeHit> shapes;
    int controllers = 0;
    NxControllerAction onShapeHit(const NxControllerShapeHit& hit) override
    {
        shapes.push_back(hit);
        return NX_ACTION_NONE;
    }
    NxControllerAction onControllerHit(const NxControllersHit&) override
    {
        ++controllers;
        return NX_ACTION_NONE;
    }
};

class ControllerTest : public PhysicsKitTest
{
protected:
    void SetUp() override
    {
        PhysicsKitTest::SetUp();
        manager = NxCreateControllerManager(&allocator);
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override
    {
        // The manager goes first, while the SDK and the scene that holds the controllers' actors
        // still exist. The base TearDown then releases the SDK.
        NxReleaseControllerManager(manager);
        PhysicsKitTest::TearDown();
    }
    // From centre to tip the capsule measures 1.4 / 2 + 0.3 = 1.0. With the skin of 0.08 it rests
    // with its centre 1.08 above the ground, the height several tests expect. Each capsule reports
    // to the same hits member.
    NxCapsuleController* Capsule(double x, double y, double z)
    {
        NxCapsuleControllerDesc desc;
        desc.position = NxExtendedVec3(x, y, z);
        desc.radius = 0.3f;
        desc.height = 1.4f;
        desc.skinWidth = 0.08f;
        desc.stepOffset = 0.3f;
        desc.slopeLimit = 0.70710677f;
        desc.callback = &hits;
        desc.climbingMode = CLIMB_CONSTRAINED;
        return static_cast<NxCapsuleController*>(manager->createController(scene, desc));
    }
    NxControllerManager* manager = nullptr;
    Hits hits;
};

TEST_F(ControllerTest, TheManagerMakesAKinematicActorOfOneCapsuleAndReleasesIt)
{
    NxCapsuleController* controller = Capsule(1, 2, 3);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(manager->getNbControllers(), 1u);
    NxActor* actor = controller->getActor();
    ASSERT_NE(actor, nullptr);
    EXPECT_TRUE(actor->readBodyFlag(NX_BF_KINEMATIC));
    ASSERT_EQ(actor->getNbShapes(), 1u);
    NxCapsuleShape* capsule = actor->getShapes()[0]->isCapsule();
    ASSERT_NE(capsule, nullptr);
    EXPECT_FLOAT_EQ(capsule->getRadius(), 0.3f);
    EXPECT_FLOAT_EQ(capsule->getHeight(), 1.4f);
    EXPECT_EQ(actor->getGlobalPosition(), NxVec3(1, 2, 3));
    controller->setRadius(0.5f);
    EXPECT_FLOAT_EQ(capsule->getRadius(), 0.5f);
    // Counted while the controller is alive, so the later check shows that its actor leaves the
    // scene along with it.
    const NxU32 actors = scene->getNbActors();
    manager->releaseController(*controller);
    EXPECT_EQ(manager->getNbControllers(), 0u);
    EXPECT_EQ(scene->getNbActors(), actors - 1);
}

TEST_F(ControllerTest, AnInvalidDescriptionMakesNoController)
{
    NxCapsuleControllerDesc desc;
    desc.radius = 0;
    desc.height = 1;
    log.Clear();
    EXPECT_EQ(manager->createController(scene, desc), nullptr);
    // The radius is made valid again, so the second refusal can only come from the skin width. The
    // log is cleared once, hence two messages in total.
    desc.radius = 0.5f;
    desc.skinWidth = NAN;
    EXPECT_EQ(manager->createController(scene, desc), nullptr);
    EXPECT_EQ(log.Count("Controller description is not valid"), 2);
    EXPECT_EQ(manager->getNbControllers(), 0u);
}

TEST_F(ControllerTest, ANonFiniteMoveIsRefusedMovesNothingAndReportsNoHit)
{
    StaticBox(NxVec3(10, 0.5f, 10), At(0, -0.5f, 0));
    NxCapsuleController* controller = Capsule(0, 1.08, 0);
    log.Clear();
    // A value the move would not produce, so reading 0 afterwards proves that even a refused move
    // writes its flags.
    NxU32 flags = 99;
    controller->move(NxVec3(NAN, -1, 0), 0xffffffff, 0, flags);
    EXPECT_EQ(flags, 0u);
    EXPECT_EQ(log.Count("Controller move must be finite"), 1);
    EXPECT_DOUBLE_EQ(controller->getPosition().y, 1.08);
    EXPECT_TRUE(hits.shapes.empty());
}

TEST_F(ControllerTest, ALandingReportsTheGroundOnceWithTheMove)
{
    // Half height 0.5 around y = -0.5 puts the top of the ground at y = 0.
    NxActor* ground = StaticBox(NxVec3(10, 0.5f, 10), At(0, -0.5f, 0));
    NxCapsuleController* controller = Capsule(0, 3, 0);
    NxU32 flags = 0;
    controller->move(NxVec3(0, -5, 0), 0xffffffff, 0, flags);
    EXPECT_EQ(flags, NxU32(NXCC_COLLISION_DOWN));
    EXPECT_NEAR(controller->getPosition().y, 1.08, 1e-3);
    EXPECT_NEAR(controller->getFilteredPosition().y, 1.08, 1e-3);
    // The controller keeps its position in double precision while the actor's pose is in floats,
    // so the comparison narrows first.
    EXPECT_EQ(controller->getActor()->getGlobalPosition().y, float(controller->getPosition().y));
    ASSERT_EQ(hits.shapes.size(), 1u);
    const NxControllerShapeHit& hit = hits.shapes[0];
    EXPECT_EQ(hit.controller, controller);
    EXPECT_EQ(hit.shape, ground->getShapes()[0]);
    EXPECT_NEAR(hit.worldPos.y, 0.0, 1e-3);
    EXPECT_NEAR(hit.worldNormal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.dir.y, -1.0f, 1e-6f);
    // The reported length is that of the requested move, 5, not the 1.92 travelled from y = 3 down
    // to 1.08.
    EXPECT_FLOAT_EQ(hit.length, 5.0f);
}

TEST_F(ControllerTest, GroupsLeftOutOfTheMoveAndTriggersArePassedThrough)
{
    StaticBox(NxVec3(0.1f, 5, 5), At(1, 0, 0), 3);
    NxBoxShapeDesc trigger;
    trigger.dimensions = NxVec3(0.1f, 5, 5);
    trigger.shapeFlags = NX_TRIGGER_ENABLE;
    Static(trigger, At(2, 0, 0));
    NxCapsuleController* controller = Capsule(0, 0, 0);
    NxU32 flags = 0;
    // The mask has each bit set but bit 3, the wall's group, so the capsule crosses the wall at x
    // = 1 and then the trigger at x = 2.
    controller->move(NxVec3(3, 0, 0), ~(1u << 3), 0, flags);
    EXPECT_EQ(flags, 0u);
    EXPECT_NEAR(controller->getPosition().x, 3.0, 1e-5);
    controller->move(NxVec3(-3, 0, 0), 0xffffffff, 0, flags);
    EXPECT_EQ(flags, NxU32(NXCC_COLLISION_SIDES));
    // On the way back the full mask includes the wall, while the trigger is still passed. The
    // capsule stops at the wall's +x face, 1.1, plus its radius and skin: 1.48.
    EXPECT_NEAR(controller->getPosition().x, 1.1 + 0.3 + 0.08, 1e-3);
}

TEST_F(ControllerTest, ACapsuleStartingInsideABoxIsPushedOutAlongTheShallowestWay)
{
    StaticBox(NxVec3(0.5f, 0.5f, 0.5f), At(0, 5, 0));
    // The box ends at x = 0.5 and the capsule reaches from 0.3 to 0.9, so they overlap by 0.2.
    // Moving the centre to 0.5 + 0.3 = 0.8 frees it, far less than a way out along y would take.
    NxCapsuleController* controller = Capsule(0.6, 5, 0);
    NxU32 flags = 0;
    // The move itself goes only along z, so a change in x can only come from the push out of the
    // box.
    controller->move(NxVec3(0, 0, 0.01f), 0xffffffff, 0, flags);
    EXPECT_GT(controller->getPosition().x, 0.8 - 1e-3);
    EXPECT_NEAR(controller->getPosition().y, 5.0, 1e-3);
}

TEST_F(ControllerTest, ControllersMeetAsControllersAndWithCollisionOffPassThroughEverything)
{
    NxCapsuleController* first = Capsule(0, 0, 0);
    ASSERT_NE(Capsule(2, 0, 0), nullptr);
    NxU32 flags = 0;
    first->move(NxVec3(2, 0, 0), 0xffffffff, 0, flags);
    EXPECT_EQ(flags, NxU32(NXCC_COLLISION_SIDES));
    EXPECT_EQ(hits.controllers, 1);
    EXPECT_TRUE(hits.shapes.empty());
    // Two radii of 0.3 keep the centres at least 0.6 apart, so the first stops short of x = 1.4.
    EXPECT_LT(first->getPosition().x, 2 - 0.6 + 1e-3);
    first->setCollision(false);
    const double before = first->getPosition().x;
    first->move(NxVec3(4, 0, 0), 0xffffffff, 0, flags);
    EXPECT_EQ(flags, 0u);
    EXPECT_NEAR(first->getPosition().x, before + 4, 1e-5);
    // Still the one meeting from before: with collision off, passing through the second controller
    // reports nothing.
    EXPECT_EQ(hits.controllers, 1);
}
} // namespace
