/*
 * Gives each test a fresh SDK, cooking library and scene, and shortens the making of actors and
 * meshes to one call. SetUp installs the kit, then creates the SDK, the cooking library and the
 * scene in that order, and TearDown undoes it. The mesh helpers cook into a memory stream and load
 * the result from that same stream, so tests exercise both halves.
 */
#pragma once

// A real kit SDK over Bullet with the engine's allocator and output stream,
// one scene without gravity, and helpers that make actors of one shape.

#include <gtest/gtest.h>

#include "Platform/PhysicsKit/PlatformPhysicsKit.h"
#include "Runtime/Physics/ErrorStream.h"
#include "Runtime/Physics/NovodexAllocator.h"
#include "Tests/Support/ByteTestStream.h"
#include "Tests/Support/CapturedLog.h"

inline NxMat34 At(float x, float y, float z)
{
    return NxMat34(NxMat33(), NxVec3(x, y, z));
}

class PhysicsKitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallPlatformPhysicsKit();
        // The allocator and error stream are members of the fixture, so they outlive the SDK that
        // keeps using them until TearDown.
        sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &allocator, &errors);
        ASSERT_NE(sdk, nullptr);
        cooking = NxGetCookingLib(NX_PHYSICS_SDK_VERSION);
        ASSERT_NE(cooking, nullptr);
        cooking->NxInitCooking(nullptr, &errors);
        NxSceneDesc desc;
        // Equal to the step of 1/60 that many tests simulate, so such a call fits in a single
        // substep.
        desc.maxTimestep = 1.0f / 60;
        desc.maxIter = 8;
        desc.flags = NX_SF_SIMULATE_SEPARATE_THREAD;
        scene = sdk->createScene(desc);
        ASSERT_NE(scene, nullptr);
    }
    void TearDown() override
    {
        cooking->NxCloseCooking();
        sdk->release();
    }

    // No body is set in the description, and that is what makes the actor static.
    NxActor* Static(NxShapeDesc& shape, const NxMat34& pose = NxMat34())
    {
        NxActorDesc desc;
        desc.shapes.push_back(&shape);
        desc.globalPose = pose;
        return scene->createActor(desc);
    }
    NxActor* Dynamic(NxShapeDesc& shape, const NxMat34& pose, NxU32 bodyFlags = 0)
    {
        NxBodyDesc body;
        body.flags = bodyFlags;
        NxActorDesc desc;
        desc.shapes.push_back(&shape);
        // The description holds only pointers to the body and the shape, so both must stay alive
        // until createActor returns.
        desc.body = &body;
        desc.globalPose = pose;
        return scene->createActor(desc);
    }
    NxActor* StaticBox(const NxVec3& half, const NxMat34& pose, NxU16 group = 0)
    {
        NxBoxShapeDesc box;
        // Box dimensions are half extents: a value of 1 makes a box 2 units wide.
        box.dimensions = half;
        box.group = group;
        return Static(box, pose);
    }
    // Points are flat x, y, z triples and triangles are index triples. Returns null when cooking
    // refuses the input, so callers check the result before using it.
    NxTriangleMesh* CookTriangles(const std::vector<float>& points, const std::vector<NxU32>& triangles,
                                  NxU32 flags = 0)
    {
        NxTriangleMeshDesc desc;
        desc.numVertices = NxU32(points.size() / 3);
        desc.numTriangles = NxU32(triangles.size() / 3);
        desc.points = points.data();
        desc.triangles = triangles.data();
        desc.flags = flags;
        ByteTestStream stream;
        if (!cooking->NxCookTriangleMesh(desc, stream))
            return nullptr;
        return sdk->createTriangleMesh(stream);
    }
    NxConvexMesh* CookHull(const std::vector<float>& points)
    {
        NxConvexMeshDesc desc;
        desc.numVertices = NxU32(points.size() / 3);
        desc.points = points.data();
        // Only points are supplied, so the kit is asked to work out the hull's faces itself.
        desc.flags = NX_CF_COMPUTE_CONVEX;
        ByteTestStream stream;
        if (!cooking->NxCookConvexMesh(desc, stream))
            return nullptr;
        return sdk->createConvexMesh(stream);
    }

    CapturedLog log;
    NovodexAllocator allocator;
    ErrorStream errors;
    NxPhysicsSDK* sdk = nullptr;
    NxCookingInterface* cooking = nullptr;
    NxScene* scene = nullptr;
};
