/*
 * Steps real scenes and checks where bodies end up, which values the setters refuse, and how
 * materials and memory are handled. Most tests take sdk, scene and log from the fixture and build
 * actors through its helpers; the expected positions follow from start pose, speed and number of
 * steps. The last test uses no fixture: it creates its own SDK on an allocator that counts bytes,
 * so that the memory a scene takes can be measured before and after its first actor.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Tests/PhysicsKit/PhysicsKitFixture.h"

namespace
{
// Dimensions are half extents, so this is a unit cube. With gravity off it keeps the given
// velocity until something touches it. The descriptions are locals that desc points to, so they
// only have to live until createActor returns.
NxActor* MovingBox(PhysicsKitTest& test, NxScene& scene, const NxMat34& pose, NxU16 group, const NxVec3& velocity)
{
    NxBoxShapeDesc box;
    box.dimensions = NxVec3(0.5f, 0.5f, 0.5f);
    box.group = group;
    NxBodyDesc body;
    body.linearVelocity = velocity;
    body.flags = NX_BF_DISABLE_GRAVITY;
    NxActorDesc desc;
    desc.shapes.push_back(&box);
    desc.body = &body;
    desc.globalPose = pose;
    return scene.createActor(desc);
}
}

TEST_F(PhysicsKitTest, BoxesOfGroupsWhosePairIsClearedPassThroughEachOther)
{
    // The colliding run is the control: without it, boxes that never collide at all would pass the
    // test.
    for (bool cleared : {false, true})
    {
        SCOPED_TRACE(cleared ? "pair cleared" : "pair colliding");
        NxSceneDesc desc;
        NxScene* own = sdk->createScene(desc);
        own->setGroupCollisionFlag(3, 5, !cleared);
        // The pair is set as (3, 5) and read as (5, 3), because the flag belongs to the pair in
        // either order.
        EXPECT_EQ(own->getGroupCollisionFlag(5, 3), !cleared);
        NxActor* left = MovingBox(*this, *own, At(-2, 0, 0), 3, NxVec3(4, 0, 0));
        NxActor* right = MovingBox(*this, *own, At(2, 0, 0), 5, NxVec3(-4, 0, 0));
        // Sixty steps make one second. At speed 4 a free box goes from -2 to 2, whereas colliding
        // boxes close a gap of 3 between their faces at speed 8 and touch after 0.375 s.
        for (int i = 0; i < 60; ++i)
            own->simulate(1.0f / 60);
        if (cleared)
        {
            EXPECT_NEAR(left->getGlobalPosition().x, 2, 1e-3);
            EXPECT_NEAR(right->getGlobalPosition().x, -2, 1e-3);
        }
        else
        {
            // After a collision the boxes keep their order, and the left one is still on its own
            // side of the origin.
            EXPECT_LT(left->getGlobalPosition().x, right->getGlobalPosition().x);
            EXPECT_LT(left->getGlobalPosition().x, 0);
        }
        sdk->releaseScene(*own);
    }
}

TEST_F(PhysicsKitTest, ADroppedBoxRestsOnAStaticBoxWithinTheMarginAndSleeps)
{
    scene->setGravity(NxVec3(0, -9.81f, 0));
    // With half height 0.5 and its centre at -0.5, the static box has its top face at y = 0, so a
    // unit cube rests with its centre at 0.5.
    StaticBox(NxVec3(5, 0.5f, 5), At(0, -0.5f, 0));
    NxBoxShapeDesc box;
    box.dimensions = NxVec3(0.5f, 0.5f, 0.5f);
    NxActor* falling = Dynamic(box, At(0, 2, 0));
    ASSERT_NE(falling, nullptr);
    // The fall of 1.5 units takes about 0.55 s, or 33 steps. The limit of 300 steps leaves the box
    // time to settle and ends the loop if it never sleeps.
    for (int i = 0; i < 300 && !falling->isSleeping(); ++i)
        scene->simulate(1.0f / 60);
    EXPECT_TRUE(falling->isSleeping());
    const float skin = sdk->getParameter(NX_SKIN_WIDTH);
    // The resting height may be off by a contact margin, so the tolerance follows the SDK's skin
    // width instead of a fixed number.
    EXPECT_NEAR(falling->getGlobalPosition().y, 0.5f, 2 * skin);
    EXPECT_NEAR(falling->getGlobalPosition().x, 0, 1e-3);

    // A step of no time detects and moves nothing, also for a body in flight.
    NxActor* flying = Dynamic(box, At(3, 4, 0));
    flying->setLinearVelocity(NxVec3(1, 2, 3));
    scene->simulate(0);
    EXPECT_EQ(flying->getGlobalPosition(), NxVec3(3, 4, 0));
    // The scene still has gravity, so an unchanged y velocity shows that a zero step applies none
    // of it.
    EXPECT_EQ(flying->getLinearVelocity(), NxVec3(1, 2, 3));
}

TEST_F(PhysicsKitTest, KinematicActorsReachTheirTargetInOneStep)
{
    NxBoxShapeDesc box;
    box.dimensions = NxVec3(0.5f, 0.5f, 0.5f);
    NxActor* kinematic = Dynamic(box, At(0, 0, 0), NX_BF_KINEMATIC);
    ASSERT_TRUE(kinematic->readBodyFlag(NX_BF_KINEMATIC));
    // This only sets a target; the pose is read after the next simulate, which has to cover the
    // whole distance in one step.
    kinematic->moveGlobalPose(At(3, 1, -2));
    scene->simulate(1.0f / 50);
    const NxVec3 reached = kinematic->getGlobalPosition();
    EXPECT_NEAR(reached.x, 3, 1e-5);
    EXPECT_NEAR(reached.y, 1, 1e-5);
    EXPECT_NEAR(reached.z, -2, 1e-5);
    // Getting there in 1/50 s amounts to a speed of 150 along x. If that speed were kept, this
    // second step would end near 6 instead of staying at 3.
    scene->simulate(1.0f / 50);
    EXPECT_NEAR(kinematic->getGlobalPosition().x, 3, 1e-5);
}

TEST_F(PhysicsKitTest, DynamicActorsKeepTheirFrameApartFromTheCentreOfMass)
{
    NxBoxShapeDesc heavy, light;
    heavy.dimensions = NxVec3(1, 1, 1);
    heavy.localPose = At(2, 0, 0);
    light.dimensions = NxVec3(1, 1, 1);
    light.localPose = At(-2, 0, 0);
    // Both boxes have the same size and weigh 8 each; apart from their places they differ only in
    // this skin width.
    light.skinWidth = 0.01f;
    NxBodyDesc body;
    body.flags = NX_BF_DISABLE_GRAVITY;
    NxActorDesc desc;
    desc.shapes = {&heavy, &light};
    desc.body = &body;
    desc.globalPose = At(10, 0, 0);
    NxActor* actor = scene->createActor(desc);
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->getGlobalPosition(), NxVec3(10, 0, 0));
    // Equal masses at local x 2 and -2 balance at 0, so the centre of mass starts out on the
    // actor's own position.
    EXPECT_NEAR(actor->getCMassGlobalPosition().x, 10, 1e-5);
    EXPECT_NEAR(actor->getMass(), 16, 1e-4); // two boxes of volume 8, density 1
    // Shapes keep the order of the description, so index 1 is the box at -2. With it gone, the
    // centre of mass moves to 10 + 2 = 12, while the actor's frame and the remaining shape must
    // stay where they were.
    actor->releaseShape(*actor->getShapes()[1]);
    EXPECT_EQ(actor->getNbShapes(), 1u);
    EXPECT_NEAR(actor->getCMassGlobalPosition().x, 12, 1e-5);
    EXPECT_NEAR(actor->getGlobalPosition().x, 10, 1e-5);
    EXPECT_NEAR(actor->getShapes()[0]->getGlobalPose().t.x, 12, 1e-5);
}

TEST_F(PhysicsKitTest, SettersRefuseNonFiniteValuesAndKeepTheOldOnes)
{
    NxBoxShapeDesc box;
    box.dimensions = NxVec3(0.5f, 0.5f, 0.5f);
    NxActor* actor = Dynamic(box, At(1, 2, 3), NX_BF_DISABLE_GRAVITY);
    // Cleared so that the counts below cover only the calls of this test.
    log.Clear();
    actor->setGlobalPosition(NxVec3(NAN, 0, 0));
    actor->setLinearVelocity(NxVec3(INFINITY, 0, 0));
    NxMat34 broken = At(0, 0, 0);
    // One bad entry in the rotation is enough to have the whole pose refused; its translation is
    // valid and must not be applied either.
    broken.M.m[1][1] = NAN;
    actor->setGlobalPose(broken);
    actor->getShapes()[0]->isBox()->setDimensions(NxVec3(1, NAN, 1));
    EXPECT_EQ(actor->getGlobalPosition(), NxVec3(1, 2, 3));
    EXPECT_EQ(actor->getLinearVelocity(), NxVec3(0, 0, 0));
    EXPECT_EQ(actor->getShapes()[0]->isBox()->getDimensions(), NxVec3(0.5f, 0.5f, 0.5f));
    // One message from each of the four setters above: position, velocity, pose and box
    // dimensions.
    EXPECT_EQ(log.Count("must be finite"), 4);
    scene->simulate(NAN);
    EXPECT_EQ(log.Count("Simulation time step"), 1);
}

TEST_F(PhysicsKitTest, GlobalParametersRefuseNonFiniteAndNegativeValues)
{
    // The cases run in order on one SDK, so an accepted value is the old value for the next case
    // of the same parameter: the refused -0.01 must leave the 0.01 set just before it. A negative
    // bounce threshold is valid, unlike a negative skin width.
    struct Case
    {
        NxParameter parameter;
        float value;
        bool accepted;
    } cases[] = {
        {NX_SKIN_WIDTH, 0.01f, true},          {NX_SKIN_WIDTH, -0.01f, false},
        {NX_DEFAULT_SLEEP_LIN_VEL_SQUARED, -1, false}, {NX_DEFAULT_SLEEP_ANG_VEL_SQUARED, NAN, false},
        {NX_BOUNCE_THRESHOLD, -2, true},       {NX_BOUNCE_THRESHOLD, INFINITY, false},
        {NX_MAX_ANGULAR_VELOCITY, -7, false},  {NX_MAX_ANGULAR_VELOCITY, 50, true},
        {NX_CONTINUOUS_CD, 1, true},           {NX_CCD_EPSILON, 0.02f, true},
        {NX_PARAMETER_98, 0, true},
    };
    for (const Case& c : cases)
    {
        // Read before the attempt, since a refused value must leave exactly this one in place.
        const float before = sdk->getParameter(c.parameter);
        EXPECT_EQ(sdk->setParameter(c.parameter, c.value), c.accepted) << c.parameter << " " << c.value;
        EXPECT_EQ(sdk->getParameter(c.parameter), c.accepted ? c.value : before) << c.parameter;
    }
    // One message for each row marked false.
    EXPECT_EQ(log.Count("Invalid value"), 5);
}

TEST_F(PhysicsKitTest, AngularVelocityIsClampedToTheGlobalMaximum)
{
    // The limit is set before the actor exists, and the speed is read only after a step, so the
    // test does not tie the clamping to the setter.
    ASSERT_TRUE(sdk->setParameter(NX_MAX_ANGULAR_VELOCITY, 3));
    NxSphereShapeDesc sphere;
    NxActor* actor = Dynamic(sphere, At(0, 0, 0), NX_BF_DISABLE_GRAVITY);
    actor->setAngularVelocity(NxVec3(0, 40, 0));
    scene->simulate(1.0f / 60);
    EXPECT_NEAR(actor->getAngularVelocity().magnitude(), 3, 1e-3);
}

TEST_F(PhysicsKitTest, MaterialsTakeFreeIndicesAndIndexZeroIsTheDefault)
{
    NxMaterial* fallback = scene->getMaterialFromIndex(0);
    ASSERT_NE(fallback, nullptr);
    NxMaterialDesc desc;
    desc.dynamicFriction = 0.2f;
    desc.restitution = 0.9f;
    desc.restitutionCombineMode = NX_CM_MAX;
    NxMaterial* bouncy = scene->createMaterial(desc);
    NxMaterial* other = scene->createMaterial(NxMaterialDesc());
    EXPECT_EQ(bouncy->getMaterialIndex(), 1);
    EXPECT_EQ(other->getMaterialIndex(), 2);
    // This frees index 1 while 2 stays in use. The next material must fill the gap and get 1, not
    // 3, and the old pointer must not be used any more.
    scene->releaseMaterial(*bouncy);
    EXPECT_EQ(scene->getMaterialFromIndex(1), nullptr);
    NxMaterial* again = scene->createMaterial(desc);
    EXPECT_EQ(again->getMaterialIndex(), 1);
    NxMaterialDesc read;
    again->saveToDesc(read);
    EXPECT_EQ(read.restitution, 0.9f);
    // Only the friction is invalid here, and the 0.2 loaded earlier must survive the refused
    // description.
    NxMaterialDesc broken = desc;
    broken.dynamicFriction = NAN;
    again->loadFromDesc(broken);
    again->saveToDesc(read);
    EXPECT_EQ(read.dynamicFriction, 0.2f);
}

TEST_F(PhysicsKitTest, ABouncyMaterialBouncesABoxThatADullOneStops)
{
    scene->setGravity(NxVec3(0, -10, 0));
    NxMaterialDesc bouncyDesc;
    bouncyDesc.restitution = 1;
    // The larger restitution of the two touching materials counts, so the floor's default material
    // cannot dampen the bounce.
    bouncyDesc.restitutionCombineMode = NX_CM_MAX;
    NxMaterial* bouncy = scene->createMaterial(bouncyDesc);
    StaticBox(NxVec3(50, 0.5f, 50), At(0, -0.5f, 0));
    float highest[2] = {0, 0};
    for (int material = 0; material < 2; ++material)
    {
        NxSphereShapeDesc ball;
        ball.radius = 0.5f;
        ball.materialIndex = material == 0 ? 0 : bouncy->getMaterialIndex();
        // The first ball stays in the scene during the second run, so the second is dropped 10
        // units away, still over the floor, which reaches to x = 50.
        NxActor* actor = Dynamic(ball, At(float(material) * 10, 3, 0));
        bool touched = false;
        for (int i = 0; i < 120; ++i)
        {
            scene->simulate(1.0f / 60);
            // A ball at rest has its centre at 0.5, so below 0.6 it has reached the floor. Heights
            // count only after that, or the starting height of 3 would be taken for a bounce. A
            // ball that never rises above 0.6 again leaves its entry at 0.
            if (actor->getGlobalPosition().y < 0.6f)
                touched = true;
            else if (touched)
                highest[material] = std::fmax(highest[material], actor->getGlobalPosition().y);
        }
    }
    EXPECT_LT(highest[0], 0.7f);
    EXPECT_GT(highest[1], 2.0f);
}

namespace
{
// The engine's allocator, counting the bytes it holds.
class ByteCountingAllocator : public NovodexAllocator
{
public:
    // Each block gets 16 extra bytes in front that hold its requested size, and callers receive
    // the address behind them. The qualified call reaches the base class instead of this override.
    void* malloc(size_t size) override { return Count(NovodexAllocator::malloc(size + 16), size); }
    // This overload and the debug ones go through the one above, so that their blocks carry the
    // size header which free relies on.
    void* malloc(size_t size, int) override { return malloc(size); }
    void* mallocDEBUG(size_t size, const char*, int) override { return malloc(size); }
    void* mallocDEBUG(size_t size, const char*, int, const char*, int) override { return malloc(size); }
    // Always moves the block. Null acts as a plain malloc, and when shrinking only the new size is
    // copied. Both blocks count towards held until the old one is freed.
    void* realloc(void* memory, size_t size) override
    {
        void* moved = malloc(size);
        if (memory != nullptr)
        {
            std::memcpy(moved, memory, std::min(size, SizeOf(memory)));
            free(memory);
        }
        return moved;
    }
    void free(void* memory) override
    {
        if (memory == nullptr)
            return;
        // The size lies inside the block, so it has to be read before the block is given back.
        held -= SizeOf(memory);
        NovodexAllocator::free(static_cast<char*>(memory) - 16);
    }
    // The sum of the requested sizes, without the 16 bytes of each header.
    size_t held = 0;

private:
    // Valid only for addresses handed out by Count, which stores the size 16 bytes in front of
    // them.
    static size_t SizeOf(void* memory) { return *reinterpret_cast<size_t*>(static_cast<char*>(memory) - 16); }
    void* Count(void* block, size_t size)
    {
        *static_cast<size_t*>(block) = size;
        held += size;
        return static_cast<char*>(block) + 16;
    }
};
} // namespace

// A scene nothing is put in (a 2D game's) holds no Bullet world: it steps,
// answers queries and keeps its settings without one; its first actor makes
// the world, which takes the settings given before.
TEST(PhysicsKitScene, AnEmptySceneHoldsNoWorldUntilItsFirstActorWhichTakesTheGravityGivenBefore)
{
    InstallPlatformPhysicsKit();
    ByteCountingAllocator allocator;
    ErrorStream errors;
    NxPhysicsSDK* sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &allocator, &errors);
    ASSERT_NE(sdk, nullptr);
    // The SDK's own memory is the baseline, so the differences below belong to the scene.
    const size_t withSDK = allocator.held;
    NxSceneDesc desc;
    desc.maxIter = 8;
    NxScene* scene = sdk->createScene(desc);
    ASSERT_NE(scene, nullptr);
    scene->setGravity(NxVec3(0, -4, 0));
    for (int i = 0; i < 10; ++i)
        scene->simulate(1.0f / 50);
    NxRaycastHit hit;
    EXPECT_EQ(scene->raycastClosestShape(NxRay(NxVec3(0, 5, 0), NxVec3(0, -1, 0)), NX_ALL_SHAPES, hit, 0xffffffff,
                                         10),
              nullptr);
    NxShape* found[4];
    EXPECT_EQ(scene->overlapAABBShapes(NxBounds3{NxVec3(-1, -1, -1), NxVec3(1, 1, 1)}, NX_ALL_SHAPES, 4, found,
                                       0xffffffff),
              0u);
    EXPECT_EQ(scene->getGravity(), NxVec3(0, -4, 0));
    // The scene's own records only: a world with its pools is hundreds of KB.
    EXPECT_LT(allocator.held - withSDK, size_t(16 * 1024));

    NxBoxShapeDesc box;
    box.dimensions = NxVec3(0.5f, 0.5f, 0.5f);
    NxBodyDesc body;
    NxActorDesc actor;
    actor.shapes.push_back(&box);
    actor.body = &body;
    actor.globalPose = At(0, 10, 0);
    NxActor* falling = scene->createActor(actor);
    ASSERT_NE(falling, nullptr);
    // The world is allocated through the same allocator, so its arrival shows in the count.
    EXPECT_GT(allocator.held - withSDK, size_t(64 * 1024));
    for (int i = 0; i < 10; ++i)
        scene->simulate(1.0f / 50);
    // Ten steps of 0.02 s at gravity -4 give -0.8. The ten steps taken while the scene was empty
    // add nothing.
    EXPECT_NEAR(falling->getLinearVelocity().y, -4 * 0.2f, 1e-4);
    EXPECT_EQ(scene->getGravity(), NxVec3(0, -4, 0));
    // The SDK holds the addresses of allocator and errors, so it is released before these locals
    // go out of scope.
    sdk->release();
}
