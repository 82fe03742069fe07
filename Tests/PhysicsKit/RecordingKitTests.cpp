/*
 * Takes one SDK from creation to release against a kit that records what it receives, then
 * compares the record with the values handed in. Descriptions are found in the kit's vectors and
 * fields, while calls such as wakeUp become lines of text that Count looks up.
 */
#include "Runtime/Physics/ErrorStream.h"
#include "Runtime/Physics/NovodexAllocator.h"
#include "Tests/Support/ByteTestStream.h"
#include "Tests/Support/RecordingPhysicsKit.h"

#include <gtest/gtest.h>

TEST(RecordingPhysicsKit, KeepsEveryValueHandedToIt)
{
    RecordingPhysicsKit kit;
    kit.Install();
    NovodexAllocator allocator;
    ErrorStream errors;
    NxPhysicsSDK* sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &allocator, &errors);
    ASSERT_NE(sdk, nullptr);
    EXPECT_EQ(kit.sdkVersion, 0x02080300u);
    EXPECT_EQ(kit.sdkDesc.hwPageSize, 65536u);
    EXPECT_EQ(kit.sdkDesc.meshCacheSize, 0xFFFFFFFFu);
    EXPECT_EQ(kit.allocator, &allocator);
    EXPECT_EQ(kit.outputStream, &errors);
    sdk->setParameter(NX_SKIN_WIDTH, 0.01f);
    EXPECT_EQ(sdk->getParameter(NX_SKIN_WIDTH), 0.01f);

    NxSceneDesc sceneDesc;
    sceneDesc.maxIter = 8;
    sceneDesc.flags = NX_SF_SIMULATE_SEPARATE_THREAD;
    NxScene* scene = sdk->createScene(sceneDesc);
    ASSERT_EQ(kit.sceneDescs.size(), 1u);
    // The flag is compared as a bare number, so a changed enum value fails here too.
    EXPECT_EQ(kit.sceneDescs[0].flags, 64u);

    NxCapsuleShapeDesc capsule;
    capsule.radius = 0.25f;
    capsule.height = 3;
    capsule.group = 9;
    NxBodyDesc body;
    body.mass = 2;
    NxActorDesc actorDesc;
    actorDesc.shapes.push_back(&capsule);
    actorDesc.body = &body;
    NxActor* actor = scene->createActor(actorDesc);
    ASSERT_EQ(kit.actors.size(), 1u);
    // The body is handed over as a pointer, so its presence is recorded apart from its contents.
    EXPECT_TRUE(kit.actors[0].hasBody);
    EXPECT_EQ(kit.actors[0].body.mass, 2);
    ASSERT_EQ(kit.actors[0].shapes.size(), 1u);
    EXPECT_EQ(kit.actors[0].shapes[0].height, 3);
    EXPECT_EQ(kit.actors[0].shapes[0].group, 9);
    actor->wakeUp(0.4f);
    scene->simulate(0.02f);
    NxRaycastHit hit;
    EXPECT_EQ(scene->raycastClosestShape(NxRay(NxVec3(), NxVec3(1, 0, 0)), NX_ALL_SHAPES, hit, 0x5), nullptr);

    NxCookingInterface* cooking = NxGetCookingLib(NX_PHYSICS_SDK_VERSION);
    ASSERT_NE(cooking, nullptr);
    NxTriangleMeshDesc meshDesc;
    meshDesc.numVertices = 3;
    meshDesc.flags = NX_MF_FLIPNORMALS;
    ByteTestStream stream;
    EXPECT_TRUE(cooking->NxCookTriangleMesh(meshDesc, stream));
    ASSERT_EQ(kit.cookedTriangleMeshes.size(), 1u);
    sdk->release();

    EXPECT_EQ(kit.Count("actor wakeUp 0.4"), 1);
    EXPECT_EQ(kit.simulateSteps, std::vector<float>{0.02f});
    EXPECT_EQ(kit.Count("scene raycastClosestShape 3 0x5"), 1);
    // The text starts with the vertex count 3 and ends with the flags in hex, where
    // NX_MF_FLIPNORMALS is 0x1.
    EXPECT_EQ(kit.Count("NxCookTriangleMesh 3 0 0x1"), 1);
    // Release must be the last entry, so a kit call added between sdk->release() and this check
    // would break it.
    EXPECT_EQ(kit.calls.back(), "release");
}
