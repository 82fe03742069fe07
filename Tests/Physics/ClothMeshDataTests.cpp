/*
 * Checks how ClothMeshData turns a render mesh into the arrays a cloth simulation works on, and
 * back into something drawable. Setup welds vertices that share a position, keeps a remap from
 * render to simulated vertices where the mesh needs one, and leaves room for torn vertices by a
 * reserve factor. Some tests then play the part of the kit: they write simulated positions,
 * parents and reported counts by hand and let ProcessForRenderer carry them to the render side.
 * The last ones look at the buffers described to the kit and at the meshes it cooks from them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Physics/ClothMeshData.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Tests/Physics/PhysicsTestEnvironment.h"
#include "Tests/Support/EngineLogCapture.h"

namespace PhysicsTests
{
namespace
{
class ClothMeshDataTest : public PhysicsTest
{
protected:
    Mesh& NewMesh()
    {
        // Reset and OnLoaded bring the bare object to its loaded state before a test fills it. Own
        // hands it to the fixture, so callers keep a plain reference and do not destroy it
        // themselves.
        Object* object = Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault);
        object->Reset();
        object->OnLoaded(kOnLoadedCreatedOrCloned);
        Own(*object);
        return *static_cast<Mesh*>(object);
    }
    // A unit quad of four distinct vertices, then (with seam) a fifth at
    // vertex 1's position used by the second triangle, with the given UV0.
    Mesh& Quad(bool seam, const Vector2f& seamUV, bool normals = true)
    {
        Mesh& mesh = NewMesh();
        std::vector<Vector3f> positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
        std::vector<Vector2f> uvs = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        std::vector<ColorRGBA32> colors(4, ColorRGBA32(10, 20, 30, 40));
        std::vector<uint32_t> triangles = {0, 1, 2, 1, 3, 2};
        if (seam)
        {
            positions.push_back(Vector3f(1, 0, 0));
            uvs.push_back(seamUV);
            // The duplicate gets the same colour as vertex 1, and the same normal below, so UV0
            // alone decides whether the two can be merged for drawing.
            colors.push_back(ColorRGBA32(10, 20, 30, 40));
            // The second triangle names vertex 4 where the plain quad names vertex 1. Once 4 is
            // welded onto 1, both layouts simulate the same six indices: 0, 1, 2, 1, 3, 2.
            triangles = {0, 1, 2, 4, 3, 2};
        }
        mesh.SetVertices(positions.data(), uint32_t(positions.size()));
        if (normals)
        {
            std::vector<Vector3f> n(positions.size(), Vector3f(0, 0, 1));
            mesh.SetNormals(n.data(), uint32_t(n.size()));
        }
        mesh.SetUV(0, uvs.data(), uint32_t(uvs.size()));
        mesh.SetColors32(colors.data(), uint32_t(colors.size()));
        mesh.SetIndices(triangles.data(), uint32_t(triangles.size()), 0, kPrimitiveTriangles);
        return mesh;
    }
};

TEST_F(ClothMeshDataTest, DistinctPositionsGiveNoRemapAndRenderTheSimulatedArrays)
{
    ClothMeshData data;
    // The last argument is the tear reserve. At 1 the arrays have exactly the mesh's size, and no
    // parent indices are made.
    ASSERT_TRUE(data.Setup(Quad(false, Vector2f()), false, 1));
    EXPECT_FALSE(data.HasRemap());
    EXPECT_EQ(data.m_SimulatedVertexCount, 4u);
    EXPECT_EQ(data.m_SimulatedIndexCount, 6u);
    EXPECT_EQ(data.m_RenderVertexCount, 4u);
    EXPECT_EQ(data.m_RenderIndexCount, 6u);
    // Comparing addresses shows that the getters return the simulated arrays themselves. Without a
    // remap there is no second copy to keep in step.
    EXPECT_EQ(&data.GetRenderPositions(), &data.m_SimulatedPositions);
    EXPECT_EQ(&data.GetRenderIndices(), &data.m_SimulatedIndices);
    EXPECT_TRUE(data.m_ParentIndices.empty());
    ASSERT_EQ(data.m_UV0.size(), 4u);
    EXPECT_EQ(data.m_UV0[3].x, 1.0f);
    ASSERT_EQ(data.m_Colors.size(), 4u);
    EXPECT_EQ(data.m_Colors[0], ColorRGBA32(10, 20, 30, 40).GetUInt32());
    EXPECT_TRUE(data.m_UV1.empty());
    EXPECT_TRUE(data.m_Tangents.empty());
    EXPECT_EQ(data.m_SimulatedNormals[2], Vector3f(0, 0, 1));
}

TEST_F(ClothMeshDataTest, SeamDuplicatesWithOtherUVsKeepTheRemapAndRenderTheMeshsOwnTriangles)
{
    ClothMeshData data;
    // UV0 (0.5, 0.5) differs from vertex 1's (1, 0), so drawing needs both vertices although the
    // simulation has one: five render vertices on four simulated ones.
    ASSERT_TRUE(data.Setup(Quad(true, Vector2f(0.5f, 0.5f)), false, 1));
    ASSERT_TRUE(data.HasRemap());
    EXPECT_EQ(data.m_SimulatedVertexCount, 4u);
    EXPECT_EQ(data.m_RenderVertexCount, 5u);
    EXPECT_EQ(data.m_RenderIndexCount, 6u);
    EXPECT_EQ(&data.GetRenderPositions(), &data.m_SeparatePositions);
    const std::vector<uint16_t> own = {0, 1, 2, 4, 3, 2};
    // The render side keeps the mesh's own numbering, with vertex 4 in the second triangle. The
    // simulated index in the same place has become 1, as the next check shows.
    EXPECT_EQ(std::vector<uint16_t>(data.GetRenderIndices().begin(), data.GetRenderIndices().begin() + 6), own);
    EXPECT_EQ(data.m_SimulatedIndices[3], 1);
    EXPECT_EQ(data.m_VertexRemap[4], 1);
    // The kit moved the simulated vertices; the render mesh shows them.
    data.m_SimulatedPositions[1] = Vector3f(2, 3, 4);
    data.ProcessForRenderer();
    // Render vertices 1 and 4 both map to simulated vertex 1, so one moved position has to appear
    // twice, or the sheet would open along the seam. Vertex 3 was not moved and stays at (1, 1,
    // 0).
    EXPECT_EQ(data.GetRenderPositions()[1], Vector3f(2, 3, 4));
    EXPECT_EQ(data.GetRenderPositions()[4], Vector3f(2, 3, 4));
    EXPECT_EQ(data.GetRenderPositions()[3], Vector3f(1, 1, 0));
    ASSERT_EQ(data.m_UV0.size(), 5u);
    EXPECT_EQ(data.m_UV0[4].x, 0.5f);
}

TEST_F(ClothMeshDataTest, IdenticalAttributesOnTheDuplicatesFreeTheRemap)
{
    ClothMeshData data;
    // Now the duplicate's UV0 is (1, 0), the same as vertex 1's. Nothing tells the two apart, so
    // the fifth render vertex is dropped and the simulated arrays can be drawn directly.
    ASSERT_TRUE(data.Setup(Quad(true, Vector2f(1, 0)), false, 1));
    EXPECT_FALSE(data.HasRemap());
    EXPECT_EQ(data.m_RenderVertexCount, 4u);
    EXPECT_EQ(&data.GetRenderIndices(), &data.m_SimulatedIndices);
    EXPECT_TRUE(data.m_SeparatePositions.empty());
    // A skinned cloth keeps its remap whatever the attributes.
    ClothMeshData external;
    // With the second argument true the remap survives even for identical attributes. UV0 is not
    // copied, and the render positions are the simulated ones, so whoever draws this cloth needs
    // the remap to reach its own vertices.
    ASSERT_TRUE(external.Setup(Quad(true, Vector2f(1, 0)), true, 1));
    EXPECT_TRUE(external.HasRemap());
    EXPECT_EQ(&external.GetRenderPositions(), &external.m_SimulatedPositions);
    EXPECT_TRUE(external.m_UV0.empty());
}

TEST_F(ClothMeshDataTest, AMeshWithoutNormalsWarnsOncePerBuildAndSimulatesWithZeroNormals)
{
    Mesh& mesh = Quad(false, Vector2f(), false);
    ClothMeshData data;
    EngineLogCapture log;
    ASSERT_TRUE(data.Setup(mesh, false, 2));
    EXPECT_EQ(log.Count("Cloth simulation requires normals!"), 1);
    // The loop covers the whole array of eight, including the four entries reserved for tearing,
    // not just the live vertices.
    for (const Vector3f& n : data.m_SimulatedNormals)
        EXPECT_EQ(n, Vector3f(0, 0, 0));
    ASSERT_TRUE(data.Setup(mesh, false, 2));
    // The capture spans both builds, so the count runs on: a warning given once per mesh would
    // leave it at 1.
    EXPECT_EQ(log.Count("Cloth simulation requires normals!"), 2);
}

TEST_F(ClothMeshDataTest, TearReserveTwoDoublesTheSimulatedArraysAndMakesTheParentIndices)
{
    ClothMeshData data;
    ASSERT_TRUE(data.Setup(Quad(false, Vector2f()), false, 2));
    // Reserve 2 gives 4 * 2 = 8 vertices and 6 * 2 = 12 indices. The live vertex count stays at 4
    // until a tear is reported.
    EXPECT_EQ(data.m_SimulatedPositions.size(), 8u);
    EXPECT_EQ(data.m_SimulatedNormals.size(), 8u);
    ASSERT_EQ(data.m_SimulatedIndices.size(), 12u);
    // Unused index room is zero, so a spare triangle reads 0, 0, 0 and covers no area.
    for (size_t i = 6; i < 12; ++i)
        EXPECT_EQ(data.m_SimulatedIndices[i], 0);
    EXPECT_EQ(data.m_ParentIndices.size(), 8u);
    EXPECT_EQ(data.m_SimulatedVertexCount, 4u);
}

TEST_F(ClothMeshDataTest, TornVerticesAddRemapAndAttributeEntriesFromTheirParents)
{
    ClothMeshData data;
    // Starting state: four simulated vertices with room for eight, and five render vertices, the
    // fifth being the seam duplicate of vertex 1.
    ASSERT_TRUE(data.Setup(Quad(true, Vector2f(0.5f, 0.5f)), false, 2));
    ASSERT_TRUE(data.HasRemap());
    // The kit tore vertex 2 off into vertex 4 and vertex 3 into vertex 5.
    data.m_ParentIndices[4] = 2;
    data.m_ParentIndices[5] = 3;
    data.m_SimulatedPositions[4] = Vector3f(7, 7, 7);
    // The reported counts are the signal for ProcessForRenderer. Raising the vertices from 4 to 6
    // and the indices from 6 to 9 announces two new vertices and one new triangle, 0, 1, 4 in
    // simulated numbering.
    data.m_ReportedVertexCount = 6;
    data.m_SimulatedIndices[6] = 0;
    data.m_SimulatedIndices[7] = 1;
    data.m_SimulatedIndices[8] = 4;
    data.m_ReportedIndexCount = 9;
    data.ProcessForRenderer();
    EXPECT_EQ(data.m_SimulatedVertexCount, 6u);
    // The two torn vertices are appended after the five existing render vertices, as 5 and 6.
    // Their remap entries are the new simulated vertices 4 and 5.
    EXPECT_EQ(data.m_RenderVertexCount, 7u);
    ASSERT_EQ(data.m_VertexRemap.size(), 7u);
    EXPECT_EQ(data.m_VertexRemap[5], 4);
    EXPECT_EQ(data.m_VertexRemap[6], 5);
    // The kit supplies no UVs for a torn vertex. Render vertex 5 shows simulated vertex 4, whose
    // parent is 2, so it takes vertex 2's UV0; render vertex 6 takes vertex 3's in the same way.
    EXPECT_EQ(data.m_UV0[5].y, data.m_UV0[2].y);
    EXPECT_EQ(data.m_UV0[6].x, data.m_UV0[3].x);
    EXPECT_EQ(data.GetRenderPositions()[5], Vector3f(7, 7, 7));
    // The new triangle is drawn on render vertices that show its vertices.
    EXPECT_EQ(data.m_RenderIndexCount, 9u);
    EXPECT_EQ(data.m_SimulatedIndexCount, 9u);
    // The two numberings part here: simulated vertex 4 is drawn as render vertex 5, because render
    // vertex 4 is already the seam duplicate. Copying the simulated index unchanged would draw the
    // triangle to the wrong corner.
    EXPECT_EQ(data.GetRenderIndices()[8], 5);
    // A count past the room is taken as the room.
    data.m_ReportedVertexCount = 1000;
    data.ProcessForRenderer();
    // Room is 4 * 2 = 8, so a report of 1000 is cut to 8 and nothing past the arrays is touched.
    EXPECT_EQ(data.m_SimulatedVertexCount, 8u);
}

TEST_F(ClothMeshDataTest, WorldSpacePutsThePositionsAndNormalsThroughTheTransform)
{
    Matrix4x4f world, turn;
    // The quaternion is a quarter turn about z. Vertex 1 at (1, 0, 0) is scaled to (2, 0, 0),
    // turned to (0, 2, 0) and moved to (0, 7, 0).
    world.SetTRS(Vector3f(0, 5, 0), Quaternionf(0, 0, 0.70710677f, 0.70710677f), Vector3f(2, 2, 2));
    turn.SetTR(Vector3f(0, 5, 0), Quaternionf(0, 0, 0.70710677f, 0.70710677f));
    ClothMeshData data;
    ASSERT_TRUE(data.Setup(Quad(false, Vector2f()), false, 1, &world, &turn));
    EXPECT_NEAR(data.m_SimulatedPositions[1].x, 0.0f, 1e-5f);
    EXPECT_NEAR(data.m_SimulatedPositions[1].y, 7.0f, 1e-5f);
    // The second matrix carries no scale. Put through the first one as it stands, this normal
    // would come out with z 2 instead of 1.
    EXPECT_NEAR(data.m_SimulatedNormals[1].z, 1.0f, 1e-5f);
    EXPECT_EQ(data.m_ReportedVertexCount, 4u);
}

TEST_F(ClothMeshDataTest, AMeshWithoutVerticesGivesNoDataAndKeepsTheOld)
{
    ClothMeshData data;
    ASSERT_TRUE(data.Setup(Quad(false, Vector2f()), false, 1));
    // The failed Setup must leave the earlier build intact, so the four vertices are still there
    // afterwards.
    EXPECT_FALSE(data.Setup(NewMesh(), false, 1));
    EXPECT_EQ(data.m_SimulatedVertexCount, 4u);
}
TEST_F(ClothMeshDataTest, TheReceiveBuffersPointIntoTheSimulatedArrays)
{
    ClothMeshData data;
    ASSERT_TRUE(data.Setup(Quad(false, Vector2f()), false, 2));
    NxMeshData kit;
    data.FillMeshData(kit);
    // The kit receives raw pointers into the vectors. The data therefore has to outlive a cloth
    // using them, and a reallocation would leave the kit writing to freed memory.
    EXPECT_EQ(kit.verticesPosBegin, data.m_SimulatedPositions.data());
    EXPECT_EQ(kit.verticesNormalBegin, data.m_SimulatedNormals.data());
    EXPECT_EQ(kit.verticesPosByteStride, 12u);
    // The maximum is the reserved size of 8, not the 4 live vertices, since the kit needs the
    // spare room when it tears.
    EXPECT_EQ(kit.maxVertices, 8u);
    EXPECT_EQ(kit.numVerticesPtr, &data.m_ReportedVertexCount);
    EXPECT_EQ(kit.indicesBegin, data.m_SimulatedIndices.data());
    // Two bytes per index has to agree with the 16-bit flag checked below, or the kit would read
    // the indices at the wrong width.
    EXPECT_EQ(kit.indicesByteStride, 2u);
    EXPECT_EQ(kit.maxIndices, 12u);
    EXPECT_EQ(kit.numIndicesPtr, &data.m_ReportedIndexCount);
    EXPECT_EQ(kit.flags, NxU32(NX_MDF_16_BIT_INDICES));
    EXPECT_EQ(kit.parentIndicesBegin, data.m_ParentIndices.data());
    EXPECT_EQ(kit.maxParentIndices, 8u);
    EXPECT_EQ(kit.numParentIndicesPtr, &data.m_ReportedParentCount);
    ClothMeshData untearable;
    ASSERT_TRUE(untearable.Setup(Quad(false, Vector2f()), false, 1));
    NxMeshData plain;
    untearable.FillMeshData(plain);
    // Reserve 1 makes no parent array, so the kit is given a null pointer with a maximum of 0.
    EXPECT_EQ(plain.parentIndicesBegin, nullptr);
    EXPECT_EQ(plain.maxParentIndices, 0u);
}

TEST_F(ClothMeshDataTest, TheWeldedMeshCooksIntoAKitClothMesh)
{
    ClothMeshData data;
    ASSERT_TRUE(data.Setup(Quad(true, Vector2f(0.5f, 0.5f)), false, 2));
    NxClothMesh* mesh = data.CookClothMesh(true);
    ASSERT_NE(mesh, nullptr);
    // Cooking uses the welded arrays: four vertices rather than the mesh's five, and two
    // triangles, without the reserved empty ones.
    EXPECT_EQ(mesh->getVertexCount(), 4u);
    EXPECT_EQ(mesh->getTriangleCount(), 2u);
    EXPECT_TRUE(mesh->isTearable());
    // The caller owns a cooked mesh and returns it through the SDK. The data itself is not used
    // up, so it can be cooked again below with another tear setting.
    GetPhysicsSDK()->releaseClothMesh(*mesh);
    NxClothMesh* plain = data.CookClothMesh(false);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->isTearable());
    GetPhysicsSDK()->releaseClothMesh(*plain);
}

TEST_F(ClothMeshDataTest, AMeshThatWeldsToFewerThanThreeVerticesCooksToNothing)
{
    Mesh& mesh = NewMesh();
    const Vector3f positions[3] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    const Vector3f normals[3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    const uint32_t triangle[3] = {0, 1, 2};
    mesh.SetVertices(positions, 3);
    mesh.SetNormals(normals, 3);
    mesh.SetIndices(triangle, 3, 0, kPrimitiveTriangles);
    ClothMeshData data;
    // Three coincident vertices weld into one. Setup accepts that; it is cooking that refuses,
    // returning null and logging two messages.
    ASSERT_TRUE(data.Setup(mesh, false, 1));
    EXPECT_EQ(data.m_SimulatedVertexCount, 1u);
    EngineLogCapture log;
    EXPECT_EQ(data.CookClothMesh(false), nullptr);
    EXPECT_EQ(log.Count("Failed cooking cloth"), 1);
    EXPECT_EQ(log.Count("Cooking a cloth mesh needs at least three points and a triangle"), 1);
}
} // namespace
} // namespace PhysicsTests
