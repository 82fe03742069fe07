/*
 * Checks the path from raw points and indices through cooking into a byte stream and back into
 * triangle, convex and cloth meshes. Damaged streams and bad descriptions must yield no mesh and
 * log exactly one matching message. Further tests cover installing the kit, how long a mesh lives
 * while shapes use it, what the error stream logs, and whether memory taken through the SDK's
 * allocator is all returned. Most tests use the shared fixture, while those that need their own
 * SDK or allocator set them up by hand.
 */
#include <cstring>

#include "Tests/PhysicsKit/PhysicsKitFixture.h"

namespace
{
// Gives the tests a well-formed stream to damage. The bytes are returned by value, so they stay
// valid after the local stream and arrays are gone.
std::vector<unsigned char> CookedOneTriangle(NxCookingInterface& cooking)
{
    const float points[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const NxU32 triangle[] = {0, 1, 2};
    NxTriangleMeshDesc desc;
    desc.numVertices = 3;
    desc.numTriangles = 1;
    desc.points = points;
    desc.triangles = triangle;
    ByteTestStream stream;
    EXPECT_TRUE(cooking.NxCookTriangleMesh(desc, stream));
    return stream.m_Bytes;
}

// Overwrites four bytes in the machine's own byte order. The caller must make sure that offset + 4
// lies within the buffer.
void PutU32(std::vector<unsigned char>& bytes, size_t offset, NxU32 value)
{
    std::memcpy(bytes.data() + offset, &value, 4);
}
}

TEST(PhysicsKitInstall, WithNoKitInstalledTheSDKAndCookingAreNone)
{
    InstallPhysicsKit(nullptr);
    NovodexAllocator allocator;
    ErrorStream errors;
    EXPECT_EQ(NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &allocator, &errors), nullptr);
    EXPECT_EQ(NxGetCookingLib(NX_PHYSICS_SDK_VERSION), nullptr);
    // Puts the platform's kit back, because the installed kit is global state. With it in place,
    // the next null result can only come from the version number.
    InstallPlatformPhysicsKit();
    EXPECT_EQ(NxCreatePhysicsSDK(0x02070000, &allocator, &errors), nullptr);
    NxPhysicsSDK* sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &allocator, &errors);
    ASSERT_NE(sdk, nullptr);
    sdk->release();
}

TEST_F(PhysicsKitTest, CookingWeldsPositionsAndKeepsTriangleOrder)
{
    // Two triangles given with six corners, four of them distinct.
    NxTriangleMesh* mesh = CookTriangles({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {0, 1, 2, 3, 4, 5});
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getVertexCount(), 4u);
    EXPECT_EQ(mesh->getTriangleCount(), 2u);
    NxTriangleMeshShapeDesc shape;
    shape.meshData = mesh;
    Static(shape);
    NxRaycastHit hit;
    // The first triangle covers x + y <= 1. At (0.9, 0.8) the sum is 1.7, so the ray meets the
    // second triangle, and face 1 shows that cooking kept the order.
    ASSERT_NE(scene->raycastClosestShape(NxRay(NxVec3(0.9f, 0.8f, 1), NxVec3(0, 0, -1)), NX_ALL_SHAPES, hit), nullptr);
    EXPECT_EQ(hit.faceID, 1u);
}

TEST_F(PhysicsKitTest, CookedStreamsThatPassTheirBytesOrVerticesMakeNoMesh)
{
    const std::vector<unsigned char> good = CookedOneTriangle(*cooking);
    // A header of 16 bytes, three vertices of three floats (36), and three indices of two bytes
    // each (6). The offsets used below depend on this layout.
    ASSERT_EQ(good.size(), 16u + 36u + 6u);
    struct Case
    {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* message;
    };
    std::vector<Case> cases;
    cases.push_back({"cut short", std::vector<unsigned char>(good.begin(), good.end() - 1), "ends before"});
    std::vector<unsigned char> manyTriangles = good;
    // The triangle count is at offset 12. The stream holds data for one triangle, so the count
    // must be checked against the bytes that are there.
    PutU32(manyTriangles, 12, 0x7fffffff);
    cases.push_back({"triangle count past the bytes", manyTriangles, "ends before"});
    std::vector<unsigned char> badIndex = good;
    // The low byte of the third index. With three vertices the valid indices are 0 to 2, so 3 is
    // the first bad one.
    badIndex[16 + 36 + 4] = 3;
    cases.push_back({"index past the vertices", badIndex, "passes the vertices"});
    std::vector<unsigned char> noVertices = good;
    PutU32(noVertices, 8, 0);
    cases.push_back({"no vertices", noVertices, "invalid vertex"});
    cases.push_back({"empty", {}, "not a cooked"});
    std::vector<unsigned char> far = good;
    const float huge = 1e30f;
    // The y of the first vertex, four bytes past the header. The value is finite, so only a range
    // check can reject it.
    std::memcpy(far.data() + 16 + 4, &huge, 4);
    cases.push_back({"vertex out of range", far, "out of range"});
    for (const Case& c : cases)
    {
        log.Clear();
        ByteTestStream stream(c.bytes);
        EXPECT_EQ(sdk->createTriangleMesh(stream), nullptr) << c.name;
        EXPECT_EQ(log.Count(c.message), 1) << c.name;
        // Failing is not enough: the reader must not have run past the end of the stream on its
        // way to the error.
        EXPECT_LE(stream.m_Read, c.bytes.size()) << c.name;
    }
    // The undamaged bytes still make a mesh, so the refusals above come from the damage alone.
    ByteTestStream stream(good);
    EXPECT_NE(sdk->createTriangleMesh(stream), nullptr);
}

TEST_F(PhysicsKitTest, ConvexCookingKeepsTheHullOfThePoints)
{
    // A cube's corners and its centre: the centre is not on the hull.
    NxConvexMesh* hull = CookHull({-1, -1, -1, 1, -1, -1, -1, 1, -1, 1, 1, -1, -1, -1, 1, 1, -1, 1, -1, 1, 1, 1, 1, 1,
                                   0, 0, 0});
    ASSERT_NE(hull, nullptr);
    EXPECT_EQ(hull->getVertexCount(), 8u);
    EXPECT_EQ(CookHull({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}), nullptr); // flat: no volume
    NxConvexShapeDesc shape;
    shape.meshData = hull;
    NxActor* actor = Dynamic(shape, At(0, 0, 0), NX_BF_DISABLE_GRAVITY);
    ASSERT_NE(actor, nullptr);
    // The cube's sides are 2, so its volume is 8. A mass of 8 shows that it is worked out from the
    // hull's volume at a density of 1.
    EXPECT_NEAR(actor->getMass(), 8, 1e-3);
}

TEST_F(PhysicsKitTest, AMeshUsedByShapesLivesUntilItsLastShapeGoes)
{
    NxTriangleMesh* mesh = CookTriangles({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2});
    ASSERT_NE(mesh, nullptr);
    NxTriangleMeshShapeDesc shape;
    shape.meshData = mesh;
    NxActor* first = Static(shape);
    NxActor* second = Static(shape, At(5, 0, 0));
    EXPECT_EQ(mesh->getReferenceCount(), 2u);
    // Released while two shapes still use it. The mesh stays alive for them, which is why its
    // count can still be read below.
    sdk->releaseTriangleMesh(*mesh);
    scene->releaseActor(*first);
    EXPECT_EQ(mesh->getReferenceCount(), 1u);
    NxRaycastHit hit;
    // Aimed at the second actor, whose triangle starts at x = 5, to show that its data is still
    // usable after the release.
    EXPECT_NE(scene->raycastClosestShape(NxRay(NxVec3(5.2f, 0.2f, 1), NxVec3(0, 0, -1)), NX_ALL_SHAPES, hit), nullptr);
    // The last user goes here, so mesh must not be touched after this line.
    scene->releaseActor(*second);
}

TEST_F(PhysicsKitTest, ErrorStreamLogsErrorsAssertsAndPrintsButNotDatabaseWarnings)
{
    log.Clear();
    errors.reportError(NXE_DB_WARNING, "database warning", "kit.cpp", 1);
    errors.reportError(NXE_INVALID_PARAMETER, "kit error", "kit.cpp", 2);
    EXPECT_EQ(errors.reportAssertViolation("kit assert", "kit.cpp", 3), NX_AR_CONTINUE);
    errors.print("kit print");
    EXPECT_EQ(log.Count("database warning"), 0);
    EXPECT_EQ(log.Count("kit error"), 1);
    EXPECT_EQ(log.Count("kit assert"), 1);
    EXPECT_EQ(log.Count("kit print"), 1);
}

namespace
{
// The engine's allocator, counting what passes through it.
class CountingAllocator : public NovodexAllocator
{
public:
    void* malloc(size_t size) override
    {
        ++allocations;
        ++live;
        return NovodexAllocator::malloc(size);
    }
    void free(void* memory) override
    {
        // Freeing null matches no allocation, so counting it would push live below the true
        // number.
        if (memory != nullptr)
            --live;
        NovodexAllocator::free(memory);
    }
    int allocations = 0, live = 0;
};
}

TEST(PhysicsKitAllocator, BulletAllocatesThroughTheSDKsAllocatorAndGivesItAllBack)
{
    InstallPlatformPhysicsKit();
    // Declared before the SDK is made and destroyed after it is released, since the SDK allocates
    // and frees through it.
    CountingAllocator allocator;
    ErrorStream errors;
    NxPhysicsSDK* sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &allocator, &errors);
    ASSERT_NE(sdk, nullptr);
    NxScene* scene = sdk->createScene(NxSceneDesc());
    NxBoxShapeDesc box;
    box.dimensions = NxVec3(1, 1, 1);
    NxActorDesc desc;
    desc.shapes.push_back(&box);
    scene->createActor(desc);
    scene->simulate(0.02f);
    // Guards the final check: if nothing had come through this allocator, live would be zero
    // without proving anything.
    EXPECT_GT(allocator.allocations, 0);
    // The scene and its actor are not released separately, so the zero below also shows that the
    // SDK takes them down with it.
    sdk->release();
    EXPECT_EQ(allocator.live, 0);
}

namespace
{
// The description points into the caller's vectors, which must live until cooking is done. Both
// strides are 12 bytes: three floats per point and three 32-bit indices per triangle.
NxClothMeshDesc ClothDesc(const std::vector<float>& points, const std::vector<NxU32>& triangles)
{
    NxClothMeshDesc desc;
    desc.numVertices = NxU32(points.size() / 3);
    desc.numTriangles = NxU32(triangles.size() / 3);
    desc.pointStrideBytes = 12;
    desc.triangleStrideBytes = 12;
    desc.points = points.data();
    desc.triangles = triangles.data();
    return desc;
}
} // namespace

TEST_F(PhysicsKitTest, ClothMeshesKeepTheirVerticesAndTheTearableFlag)
{
    // Four corners, one of them given twice: a cloth mesh welds nothing.
    const std::vector<float> points = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0};
    // The second triangle uses point 4, the copy of point 1. Welding would leave four vertices
    // instead of the five expected.
    const std::vector<NxU32> triangles = {0, 1, 2, 4, 3, 2};
    NxClothMeshDesc desc = ClothDesc(points, triangles);
    desc.flags = NX_CLOTH_MESH_TEARABLE;
    ByteTestStream stream;
    ASSERT_TRUE(cooking->NxCookClothMesh(desc, stream));
    NxClothMesh* mesh = sdk->createClothMesh(stream);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getVertexCount(), 5u);
    EXPECT_EQ(mesh->getTriangleCount(), 2u);
    EXPECT_TRUE(mesh->isTearable());
    sdk->releaseClothMesh(*mesh);
    // A triangle mesh stream is no cloth mesh stream.
    ByteTestStream other(CookedOneTriangle(*cooking));
    log.Clear();
    EXPECT_EQ(sdk->createClothMesh(other), nullptr);
    EXPECT_EQ(log.Count("not a cooked cloth mesh"), 1);
}

TEST_F(PhysicsKitTest, ClothCookingRefusesTooFewPointsStrayIndicesAndPointsOutOfRange)
{
    const std::vector<float> points = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    struct Case
    {
        const char* name;
        std::vector<float> points;
        std::vector<NxU32> triangles;
        const char* message;
    };
    // Each entry breaks one rule. In the stray index case, three points allow indices 0 to 2, so 3
    // is just past the end.
    const std::vector<Case> cases = {
        {"two points", {0, 0, 0, 1, 0, 0}, {0, 1, 1}, "at least three points"},
        {"no triangle", points, {}, "at least three points"},
        {"stray index", points, {0, 1, 3}, "passes the vertices"},
        {"not finite", {0, 0, 0, NAN, 0, 0, 0, 1, 0}, {0, 1, 2}, "not finite"},
    };
    for (const Case& c : cases)
    {
        log.Clear();
        ByteTestStream stream;
        EXPECT_FALSE(cooking->NxCookClothMesh(ClothDesc(c.points, c.triangles), stream)) << c.name;
        EXPECT_EQ(log.Count(c.message), 1) << c.name;
    }
}
