/*
 * Exercises the byte stream that carries cooked collision data, then the path that turns a Mesh
 * into a physics kit mesh. Vertices and indices go into a Mesh, cooking writes them to a
 * MemoryStream, and CreateMeshFromStream builds the kit object from that same stream. Kit meshes
 * go back through the SDK release call for their kind. Streams from CookMeshToNewStream belong to
 * the caller, which deletes them under kMemPhysics. The last test runs this cooking on two threads
 * at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/MeshCooking.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Tests/Physics/PhysicsTestEnvironment.h"
#include "Tests/Support/EngineLogCapture.h"

namespace PhysicsTests
{
namespace
{
TEST(MemoryStreamTest, StoresGrowAndReadsStayWithinTheStoredBytes)
{
    // A null buffer of size zero gives an empty stream that can still be written to; it holds no
    // memory until the first store.
    MemoryStream stream(nullptr, 0);
    EXPECT_EQ(stream.GetCapacity(), 0u);
    stream.storeByte(7);
    // A small store grows by a page, a large one by twice its size.
    EXPECT_EQ(stream.GetCapacity(), 4096u);
    std::vector<unsigned char> block(5000, 0xAB);
    stream.storeBuffer(block.data(), block.size());
    EXPECT_EQ(stream.GetWriteSize(), 5001u);
    // Storing 5000 bytes after the first one needs 5001, more than the 4096 held, so the capacity
    // rises by 2 * 5000 to 14096 and not just to the size needed.
    EXPECT_EQ(stream.GetCapacity(), 4096u + 10000u);
    stream.storeDword(0x01020304u).storeFloat(2.5f).storeWord(9).storeDouble(-1.25);

    // Reading has its own position, which still stands at the start after the stores, so no rewind
    // is needed. Values come back in the order and widths they were stored.
    EXPECT_EQ(stream.readByte(), 7);
    std::vector<unsigned char> back(5000);
    EXPECT_EQ(stream.readBuffer(back.data(), back.size()), 5000u);
    EXPECT_EQ(back, block);
    EXPECT_EQ(stream.readDword(), 0x01020304u);
    EXPECT_EQ(stream.readFloat(), 2.5f);
    EXPECT_EQ(stream.readWord(), 9);
    EXPECT_EQ(stream.readDouble(), -1.25);
    // Past the end nothing is read and the values read as zero.
    unsigned char tail[4] = {1, 1, 1, 1};
    EXPECT_EQ(stream.readBuffer(tail, sizeof(tail)), 0u);
    EXPECT_EQ(stream.readDword(), 0u);
    // Reads that fail leave the position at the end, here 5001 + 4 + 4 + 2 + 8 = 5019.
    EXPECT_EQ(stream.GetReadPosition(), stream.GetWriteSize());
}

TEST(MemoryStreamTest, AStreamOverGivenBytesReadsOnlyThoseBytes)
{
    const unsigned char bytes[6] = {1, 0, 0, 0, 2, 0};
    MemoryStream stream(bytes, sizeof(bytes));
    EXPECT_EQ(stream.readDword(), 1u);
    EXPECT_EQ(stream.readWord(), 2u);
    // The dword and the word used up all six bytes, so this zero comes from reading past the end.
    // After the rewind the same call gives the first byte, 1.
    EXPECT_EQ(stream.readByte(), 0u);
    stream.Rewind();
    EXPECT_EQ(stream.readByte(), 1u);
}

class MeshCookingTest : public PhysicsTest
{
protected:
    // Reset and then OnLoaded bring the bare object into a usable state before any test fills it.
    // The mesh is handed to the fixture through Own, so tests don't destroy it themselves.
    Mesh& NewMesh()
    {
        Object* object =
            Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault);
        object->Reset();
        object->OnLoaded(kOnLoadedCreatedOrCloned);
        Own(*object);
        return *static_cast<Mesh*>(object);
    }
    // The triangle count of the kit mesh the mesh cooks to, or -1.
    static int CookedTriangles(Mesh& mesh, int convex)
    {
        MemoryStream stream(nullptr, 0);
        Matrix4x4f identity;
        identity.SetIdentity();
        // Either stage can yield -1: the cooking itself, or the kit refusing the cooked bytes
        // further down.
        if (!CookMesh(mesh, convex, identity, 0, stream))
            return -1;
        void* kitMesh = CreateMeshFromStream(convex, stream);
        if (kitMesh == nullptr)
            return -1;
        int triangles = 0;
        if (convex == 0)
        {
            // The void pointer says nothing of its type, so the cast and the release must follow
            // the same convex flag that was used to create the mesh. The count is read before the
            // release.
            NxTriangleMesh* triangleMesh = static_cast<NxTriangleMesh*>(kitMesh);
            triangles = int(triangleMesh->getTriangleCount());
            GetPhysicsSDK()->releaseTriangleMesh(*triangleMesh);
        }
        else
        {
            NxConvexMesh* convexMesh = static_cast<NxConvexMesh*>(kitMesh);
            triangles = int(convexMesh->getVertexCount());
            GetPhysicsSDK()->releaseConvexMesh(*convexMesh);
        }
        return triangles;
    }
};

TEST_F(MeshCookingTest, TheCollisionDataFollowsTheTopologyOfEachSubmesh)
{
    const Vector3f quad[5] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 1, 0}};
    const uint32_t list[6] = {0, 1, 2, 0, 2, 3};
    // The strip gives triangle 1, 2, 0 and then, with the winding flipped as strips do on odd
    // triangles, 0, 2, 3: the same two as the list.
    const uint32_t strip[4] = {1, 2, 0, 3};
    const uint32_t triangle[3] = {0, 1, 2};
    const uint32_t lines[2] = {0, 1};
    struct Case
    {
        const char* name;
        const uint32_t* indices;
        uint32_t count;
        GfxPrimitiveType topology;
        int triangles;
    };
    const Case cases[] = {
        {"a list", list, 6, kPrimitiveTriangles, 2},
        {"a strip of the same quad", strip, 4, kPrimitiveTriangleStripDeprecated, 2},
        // The kit takes no single triangle; it is given twice.
        {"one triangle", triangle, 3, kPrimitiveTriangles, 2},
        {"lines", lines, 2, kPrimitiveLines, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Mesh& mesh = NewMesh();
        mesh.SetVertices(quad, 4);
        mesh.SetIndices(c.indices, c.count, 0, c.topology);
        EngineLogCapture log;
        EXPECT_EQ(CookedTriangles(mesh, 0), c.triangles);
        // A rejected topology must log exactly one message and an accepted one none; the capture
        // is made anew for each case, so counts don't add up across cases.
        EXPECT_EQ(log.Count("Failed to extract collision data: non-triangle mesh."), c.triangles < 0 ? 1 : 0);
    }
}

TEST_F(MeshCookingTest, CoincidentVerticesAreWeldedBeforeCooking)
{
    // Vertex 4 sits on vertex 2.
    const Vector3f positions[5] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 1, 0}};
    const uint32_t indices[6] = {0, 1, 2, 0, 4, 3};
    Mesh& mesh = NewMesh();
    mesh.SetVertices(positions, 5);
    mesh.SetIndices(indices, 6, 0, kPrimitiveTriangles);
    dynamic_array<Vector3f> vertices(kMemDynamicArrayId);
    dynamic_array<uint16_t> welded(kMemDynamicArrayId);
    dynamic_array<uint16_t> remap(kMemDynamicArrayId);
    // Five vertices go in and four come out. The remap table keeps one entry per original vertex,
    // while the welded list follows the index order, so its slots 2 and 4 are where the source
    // indices name vertices 2 and 4.
    ASSERT_TRUE(ExtractCollisionData(mesh, vertices, welded, remap));
    EXPECT_EQ(vertices.size(), 4u);
    ASSERT_EQ(remap.size(), 5u);
    // Compared with each other and not with a fixed number, so the test doesn't depend on the
    // order in which welded vertices are kept.
    EXPECT_EQ(remap[4], remap[2]);
    EXPECT_EQ(welded[4], welded[2]);
}

TEST_F(MeshCookingTest, AFreshStreamCarriesTheCookedBytesOrNothing)
{
    // A failed cooking still hands back a stream, an empty one.
    Mesh& empty = NewMesh();
    MemoryStream* nothing = CookMeshToNewStream(empty, 0);
    ASSERT_NE(nothing, nullptr);
    EXPECT_EQ(nothing->GetWriteSize(), 0u);
    // The empty stream is still the caller's to delete.
    ARDYN_DELETE(nothing, kMemPhysics);

    // The fourth point leaves the plane of the other three, and the four faces close the shape. A
    // flat set of points would have no volume for the convex case.
    const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}};
    const uint32_t indices[12] = {0, 1, 2, 0, 2, 3, 0, 3, 1, 1, 3, 2};
    Mesh& tetrahedron = NewMesh();
    tetrahedron.SetVertices(positions, 4);
    tetrahedron.SetIndices(indices, 12, 0, kPrimitiveTriangles);
    for (int convex : {0, 1})
    {
        SCOPED_TRACE(convex);
        MemoryStream* stream = CookMeshToNewStream(tetrahedron, convex);
        ASSERT_NE(stream, nullptr);
        // A non-null stream doesn't prove that cooking worked, as the empty mesh shows; the size
        // does.
        EXPECT_GT(stream->GetWriteSize(), 0u);
        void* kitMesh = CreateMeshFromStream(convex, *stream);
        ASSERT_NE(kitMesh, nullptr);
        if (convex == 0)
            GetPhysicsSDK()->releaseTriangleMesh(*static_cast<NxTriangleMesh*>(kitMesh));
        else
            GetPhysicsSDK()->releaseConvexMesh(*static_cast<NxConvexMesh*>(kitMesh));
        ARDYN_DELETE(stream, kMemPhysics);
    }
}

TEST_F(MeshCookingTest, MeshesCookOnTwoThreadsAtOnce)
{
    // As the loading thread cooks while the main thread does.
    std::vector<Vector3f> positions;
    std::vector<uint32_t> indices;
    for (int z = 0; z <= 10; ++z)
        for (int x = 0; x <= 10; ++x)
            positions.emplace_back(float(x), float((x * z) % 3) * 0.1f, float(z));
    for (uint32_t z = 0; z < 10; ++z)
        for (uint32_t x = 0; x < 10; ++x)
        {
            // Corners of one cell in a grid of 11 by 11 vertices: x = 3, z = 2 gives a = 25, b =
            // 26, c = 36, d = 37. The 100 cells make 200 triangles.
            const uint32_t a = z * 11 + x, b = a + 1, c = a + 11, d = c + 1;
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    // Each thread gets its own Mesh with equal contents, filled before the threads start, so what
    // they share is the cooking code and not the mesh.
    Mesh* meshes[2] = {&NewMesh(), &NewMesh()};
    for (Mesh* mesh : meshes)
    {
        mesh->SetVertices(positions.data(), uint32_t(positions.size()));
        mesh->SetIndices(indices.data(), uint32_t(indices.size()), 0, kPrimitiveTriangles);
    }
    std::atomic<int> failures(0);
    // Each thread appends only to its own vector, so no lock is needed; the failure count is
    // shared and therefore atomic.
    std::vector<uint32_t> sizes[2];
    std::vector<std::thread> threads;
    // The index is captured by copy because the loop changes it while earlier threads may already
    // be running.
    for (int t = 0; t < 2; ++t)
        threads.emplace_back(
            [&, t]
            {
                for (int round = 0; round < 20; ++round)
                {
                    // Even rounds cook a triangle mesh and odd ones a convex mesh, ten of each per
                    // thread, so both kinds can overlap.
                    MemoryStream* stream = CookMeshToNewStream(*meshes[t], round % 2);
                    if (stream == nullptr || stream->GetWriteSize() == 0)
                        ++failures;
                    else
                        sizes[t].push_back(stream->GetWriteSize());
                    ARDYN_DELETE(stream, kMemPhysics);
                }
            });
    // Both threads must be joined before the vectors are compared, and before the locals they
    // refer to go away.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    // Both threads cooked the same bytes' worth for the same mesh.
    EXPECT_EQ(sizes[0], sizes[1]);
}
} // namespace
} // namespace PhysicsTests
