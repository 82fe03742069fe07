/*
 * Drives a Mesh through its editing calls and reads back vertex counts, channel masks, index data,
 * sub-mesh ranges, bounds and logged messages. The fixture creates a mesh before a test body runs
 * and deletes it afterwards, with a recording device alive around both steps. Many positions come
 * from one deterministic generator, so a later read can be compared with what was set. Positions
 * are set before the other channels and the indices, because channel arrays must match the vertex
 * count and indices must stay below it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Graphics/Mesh.h"
#include "Tests/Graphics/MeshTestSupport.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Support/RecordingGfxDevice.h"

namespace
{
using MeshTests::CreateMesh;

// Bits of the mask that GetAvailableChannels returns and ReformatVertices takes. A mesh with
// positions and normals reports kV | kN.
const uint32_t kV = 1u << kShaderChannelVertex;
const uint32_t kN = 1u << kShaderChannelNormal;
const uint32_t kC = 1u << kShaderChannelColor;
const uint32_t kT0 = 1u << kShaderChannelTexCoord0;
const uint32_t kT1 = 1u << kShaderChannelTexCoord1;

// A position depends on its index alone, so a longer array begins with the same values as a
// shorter one. Index 8 gives (8 % 7, 8 % 5 - 2, 8 * 0.25) = (1, 1, 2). The z term keeps growing,
// so no two vertices coincide and a misplaced vertex shows up in a comparison.
std::vector<Vector3f> Positions(uint32_t count)
{
    std::vector<Vector3f> positions(count);
    for (uint32_t i = 0; i < count; ++i)
        positions[i] = Vector3f(float(i % 7), float(i % 5) - 2.0f, float(i) * 0.25f);
    return positions;
}

// Copies the engine array into a standard vector, which the test macros can compare with an
// expected list and print on failure.
std::vector<uint32_t> ToVector(const dynamic_array<uint32_t>& values)
{
    return std::vector<uint32_t>(values.begin(), values.end());
}

class MeshEditing : public testing::Test
{
protected:
    void SetUp() override { mesh = CreateMesh(); }
    void TearDown() override { DeleteObject(mesh); }

    // Replaces the whole position array. Calling it again with a larger count grows the mesh while
    // the earlier vertices keep their positions.
    void SetPositions(uint32_t count)
    {
        const std::vector<Vector3f> positions = Positions(count);
        mesh->SetVertices(positions.data(), count);
    }
    // Returns indices as numbers into the whole vertex array, not relative to the sub-mesh's
    // firstVertex: a sub-mesh that starts at vertex 7 still reads back as 7, 8, 9.
    std::vector<uint32_t> Indices(uint32_t submesh) const
    {
        dynamic_array<uint32_t> indices(kMemTempAllocId);
        mesh->GetIndices(submesh, indices);
        return ToVector(indices);
    }

    // Constructed with the fixture, before SetUp creates the mesh, and destroyed after TearDown
    // has deleted it, so a device exists for the whole life of the mesh.
    RecordingGfxDevice device;
    Mesh* mesh = nullptr;
};

TEST_F(MeshEditing, ANewMeshHasOneEmptyTriangleSubMesh)
{
    EXPECT_EQ(mesh->GetVertexCount(), 0u);
    EXPECT_EQ(mesh->GetAvailableChannels(), 0u);
    ASSERT_EQ(mesh->GetSubMeshCount(), 1);
    EXPECT_EQ(mesh->GetSubMesh(0).indexCount, 0u);
    EXPECT_EQ(mesh->GetSubMesh(0).topology, kPrimitiveTriangles);
    EXPECT_TRUE(mesh->IsReadable());
    // Both dirty flags are set from the start, before anything has been edited.
    EXPECT_TRUE(mesh->AreVerticesDirty());
    EXPECT_TRUE(mesh->AreIndicesDirty());
    EXPECT_EQ(mesh->GetTotalIndexCount(), 0u);
    // A sub-mesh without indices gives a null pointer rather than a pointer to an empty range, so
    // callers must check before reading through it.
    EXPECT_EQ(mesh->GetSubMeshIndices(0), nullptr);
    EXPECT_NE(mesh->GetMeshID(), 0u);
}

// Each case edits a mesh of 4 vertices with the triangles (0, 1, 2) and
// (0, 2, 3) and says what it must log and leave.
struct EditCase
{
    const char* name;
    std::function<void(Mesh&)> edit;
    // Null means that the edit must log nothing. Otherwise this text must be logged once and be
    // the sole entry.
    const char* message;
    // The count expected after the edit. A value of 4 also makes the test compare the positions
    // with the starting ones.
    uint32_t vertexCount;
    uint32_t channels;
    uint32_t indexCount;
};

// Runs each case on a mesh of its own, so one edit can't influence the next. A refused edit must
// leave the vertex count, channel mask, index count and positions as they were before the call.
TEST_F(MeshEditing, EditsAreCheckedAndRefusalsChangeNothing)
{
    // Serves two cases on either side of the limit: the first passes 65535 of these positions and
    // is accepted, the second passes the full 65536 and is refused.
    const std::vector<Vector3f> big = Positions(65536);
    // Too short for the starting triangles, whose highest index is 3 and which therefore need four
    // vertices.
    const std::vector<Vector3f> three = Positions(3);
    const std::vector<Vector3f> normals(4, Vector3f(0, 0, 1));
    const std::vector<Vector3f> fewNormals(3, Vector3f(0, 0, 1));
    // Five entries against four vertices: here the array is too long, where the normals, tangents
    // and colours are too short. A mismatch in either direction is refused.
    const std::vector<Vector2f> fewUVs(5, Vector2f(0, 0));
    const std::vector<Vector4f> fewTangents(2, Vector4f(1, 0, 0, 1));
    const std::vector<ColorRGBA32> fewColors(1, ColorRGBA32(1, 2, 3, 4));
    // Seven is not a multiple of 3, so triangles refuse it, while the line case takes it. The
    // first three entries form a valid triangle, so the case that passes them to sub-mesh 1 can
    // fail on the sub-mesh number alone.
    const std::vector<uint32_t> seven = {0, 1, 2, 0, 2, 3, 1};
    // Index 4 is the first one out of range for four vertices.
    const std::vector<uint32_t> outOfBounds = {0, 1, 4};
    const EditCase cases[] = {
        {"65535 vertices", [&](Mesh& m) { m.SetVertices(big.data(), 65535); }, nullptr, 65535, kV, 6},
        {"65536 vertices", [&](Mesh& m) { m.SetVertices(big.data(), 65536); },
         "Mesh.vertices is too large. A mesh may not have more than 65000 vertices.", 4, kV, 6},
        {"fewer vertices than an index needs", [&](Mesh& m) { m.SetVertices(three.data(), 3); },
         "Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by the "
         "triangles array.",
         4, kV, 6},
        {"normals of the vertex count", [&](Mesh& m) { m.SetNormals(normals.data(), 4); }, nullptr, 4, kV | kN, 6},
        {"normals of another length", [&](Mesh& m) { m.SetNormals(fewNormals.data(), 3); },
         "Mesh.normals is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.",
         4, kV, 6},
        {"uvs of another length", [&](Mesh& m) { m.SetUV(0, fewUVs.data(), 5); },
         "Mesh.uv is out of bounds.", 4, kV, 6},
        {"second uvs of another length", [&](Mesh& m) { m.SetUV(1, fewUVs.data(), 5); },
         "Mesh.uv2 is out of bounds.", 4, kV, 6},
        {"tangents of another length", [&](Mesh& m) { m.SetTangents(fewTangents.data(), 2); },
         "Mesh.tangents is out of bounds.", 4, kV, 6},
        {"colours of another length", [&](Mesh& m) { m.SetColors32(fewColors.data(), 1); },
         "Mesh.colors is out of bounds.", 4, kV, 6},
        {"seven triangle indices", [&](Mesh& m) { m.SetIndices(seven.data(), 7, 0, kPrimitiveTriangles); },
         "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.", 4, kV, 6},
        {"seven line indices", [&](Mesh& m) { m.SetIndices(seven.data(), 7, 0, kPrimitiveLines); }, nullptr, 4, kV,
         7},
        {"an index at the vertex count", [&](Mesh& m) { m.SetIndices(outOfBounds.data(), 3, 0, kPrimitiveTriangles); },
         "Failed setting triangles. Some indices are referencing out of bounds vertices.", 4, kV, 6},
        {"a submesh that does not exist", [&](Mesh& m) { m.SetIndices(seven.data(), 3, 1, kPrimitiveTriangles); },
         "Failed setting triangles. Submesh index is out of bounds.", 4, kV, 6},
        {"no indices but a count", [&](Mesh& m) { m.SetIndices(nullptr, 3, 0, kPrimitiveTriangles); },
         "failed setting triangles. triangles is NULL", 4, kV, 6},
        {"a stream-compressed mesh takes no positions",
         [&](Mesh& m) {
             // With stream compression on, both setters below do nothing and log nothing. Three
             // positions would otherwise bring the "too small" message, and four normals would add
             // kN to the mask. The level goes back to 0 before the common checks run.
             m.SetStreamCompression(1);
             m.SetVertices(three.data(), 3);
             m.SetNormals(normals.data(), 4);
             m.SetStreamCompression(0);
         },
         nullptr, 4, kV, 6},
    };
    for (const EditCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Mesh* m = CreateMesh();
        const std::vector<Vector3f> positions = Positions(4);
        m->SetVertices(positions.data(), 4);
        const uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
        ASSERT_TRUE(m->SetIndices(quad, 6, 0, kPrimitiveTriangles));

        // Capturing starts after the mesh is set up, so the entry count covers the edit alone.
        EngineLogCapture log;
        c.edit(*m);
        if (c.message != nullptr)
        {
            EXPECT_EQ(log.Count(c.message), 1);
            EXPECT_EQ(log.EntryCount(), 1);
        }
        else
            EXPECT_EQ(log.EntryCount(), 0);
        EXPECT_EQ(m->GetVertexCount(), c.vertexCount);
        EXPECT_EQ(m->GetAvailableChannels(), c.channels);
        EXPECT_EQ(m->GetTotalIndexCount(), c.indexCount);
        // GetVertices receives a pointer without a length, so the buffer must have room for the
        // whole mesh. Four entries would not hold the case with 65535 vertices, which is left out
        // here.
        if (c.vertexCount == 4)
        {
            std::vector<Vector3f> kept(4);
            m->GetVertices(kept.data());
            EXPECT_EQ(kept, positions);
        }
        DeleteObject(m);
    }
}

TEST_F(MeshEditing, AnEmptyArrayRemovesAChannelAndAddedVerticesGetDefaults)
{
    SetPositions(2);
    const Vector3f normals[2] = {{0, 1, 0}, {1, 0, 0}};
    mesh->SetNormals(normals, 2);
    const Vector2f uvs[2] = {{0.5f, 0.25f}, {1, 1}};
    mesh->SetUV(0, uvs, 2);
    const ColorRGBA32 colors[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    mesh->SetColors32(colors, 2);
    EXPECT_EQ(mesh->GetAvailableChannels(), kV | kN | kT0 | kC);

    // A null array with count 0 removes the channel. It isn't treated as an array of the wrong
    // length, which would be logged and refused.
    mesh->SetNormals(nullptr, 0);
    EXPECT_EQ(mesh->GetAvailableChannels(), kV | kT0 | kC);

    // Growing the positions: the new vertices get white colours and zero
    // uvs, the old ones keep theirs.
    SetPositions(4);
    // Vertices 0 and 1 existed before the growth, 2 and 3 are new. One of each kind is checked for
    // colours and for uvs.
    std::vector<ColorRGBA32> readColors(4);
    mesh->GetColors32(readColors.data());
    EXPECT_EQ(readColors[1], colors[1]);
    EXPECT_EQ(readColors[3], ColorRGBA32(255, 255, 255, 255));
    std::vector<Vector2f> readUVs(4);
    mesh->GetUV(0, readUVs.data());
    EXPECT_EQ(readUVs[0], uvs[0]);
    EXPECT_EQ(readUVs[2], Vector2f(0, 0));
}

TEST_F(MeshEditing, FloatColoursRoundToBytes)
{
    SetPositions(4);
    // Values are clamped to 0..1, scaled by 255 and rounded to nearest: 1.5 gives 255, -0.2 gives
    // 0, 0.5 gives 127.5 and so 128, 0.25 gives 63.75 and so 64, 0.999 gives 254.745 and so 255.
    // NaN ends as 0.
    const ColorRGBAf colors[4] = {{1.5f, -0.2f, 0.5f, NAN}, {0, 1, 0.25f, 0.999f}, {1, 1, 1, 1}, {0, 0, 0, 0}};
    mesh->SetColors(colors, 4);
    ColorRGBA32 stored[4];
    mesh->GetColors32(stored);
    EXPECT_EQ(stored[0], ColorRGBA32(255, 0, 128, 0));
    EXPECT_EQ(stored[1], ColorRGBA32(0, 255, 64, 255));
    ColorRGBAf back[4];
    mesh->GetColors(back);
    // The float getter divides the stored byte by 255, so 0.5 comes back as about 0.502. Setting
    // and getting float colours is not exact.
    EXPECT_FLOAT_EQ(back[0].b, 128.0f / 255.0f);
}

TEST_F(MeshEditing, IndicesOfOneSubMeshMoveTheOnesAfterIt)
{
    SetPositions(10);
    mesh->SetSubMeshCount(2);
    const uint32_t first[6] = {0, 1, 2, 0, 2, 3};
    const uint32_t second[3] = {7, 8, 9};
    ASSERT_TRUE(mesh->SetIndices(first, 6, 0, kPrimitiveTriangles));
    ASSERT_TRUE(mesh->SetIndices(second, 3, 1, kPrimitiveTriangles));
    // Indices take two bytes, so the six of sub-mesh 0 push sub-mesh 1 to byte 12.
    EXPECT_EQ(mesh->GetSubMesh(1).firstByte, 12u);
    // The vertex range spans the lowest to the highest index used: 7 to 9 gives firstVertex 7 and
    // a count of 9 - 7 + 1 = 3.
    EXPECT_EQ(mesh->GetSubMesh(1).firstVertex, 7u);
    EXPECT_EQ(mesh->GetSubMesh(1).vertexCount, 3u);

    // Twelve indices take 24 bytes, so sub-mesh 1 must move from byte 12 to 24 with its contents
    // intact. The highest index here is 6, which makes the vertex count of sub-mesh 0 seven.
    const uint32_t more[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 5};
    ASSERT_TRUE(mesh->SetIndices(more, 12, 0, kPrimitiveTriangles));
    EXPECT_EQ(mesh->GetSubMesh(0).firstByte, 0u);
    EXPECT_EQ(mesh->GetSubMesh(1).firstByte, 24u);
    EXPECT_EQ(Indices(1), (std::vector<uint32_t>{7, 8, 9}));
    EXPECT_EQ(mesh->GetSubMesh(0).vertexCount, 7u);

    // Shrinking moves them back.
    ASSERT_TRUE(mesh->SetIndices(second, 3, 0, kPrimitiveTriangles));
    // Three indices at two bytes each. The total falls to 3 + 3 = 6.
    EXPECT_EQ(mesh->GetSubMesh(1).firstByte, 6u);
    EXPECT_EQ(Indices(1), (std::vector<uint32_t>{7, 8, 9}));
    EXPECT_EQ(mesh->GetTotalIndexCount(), 6u);
}

TEST_F(MeshEditing, TrianglesOfQuadsAndStripsAreConverted)
{
    SetPositions(10);
    mesh->SetSubMeshCount(3);
    const uint32_t triangles[6] = {0, 1, 2, 2, 1, 3};
    const uint32_t quads[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    const uint32_t strip[5] = {5, 6, 7, 8, 9};
    ASSERT_TRUE(mesh->SetIndices(triangles, 6, 0, kPrimitiveTriangles));
    ASSERT_TRUE(mesh->SetIndices(quads, 8, 1, kPrimitiveQuads));
    ASSERT_TRUE(mesh->SetIndices(strip, 5, 2, kPrimitiveTriangleStripDeprecated));

    dynamic_array<uint32_t> all(kMemTempAllocId);
    mesh->GetTriangles(all);
    // A quad (a, b, c, d) becomes (a, b, c) and (a, c, d). In a strip, every second triangle has
    // its first two indices swapped to keep the winding: 5, 6, 7, 8, 9 gives (5, 6, 7), (7, 6, 8),
    // (7, 8, 9).
    EXPECT_EQ(ToVector(all), (std::vector<uint32_t>{0, 1, 2, 2, 1, 3, 0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 5, 6, 7, 7,
                                                    6, 8, 7, 8, 9}));
    dynamic_array<uint32_t> one(kMemTempAllocId);
    mesh->GetSubMeshTriangles(2, one);
    EXPECT_EQ(ToVector(one), (std::vector<uint32_t>{5, 6, 7, 7, 6, 8, 7, 8, 9}));
    EXPECT_EQ(Indices(1), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Quads count as two triangles apiece: 2 from the list, 4 from two quads, and 5 - 2 = 3 from
    // the strip.
    EXPECT_EQ(mesh->GetPrimitiveCount(), 2 + 4 + 3);

    // Lines have no triangles; a failing submesh is skipped among the rest.
    const uint32_t lines[4] = {0, 1, 1, 2};
    ASSERT_TRUE(mesh->SetIndices(lines, 4, 1, kPrimitiveLines));
    EngineLogCapture log;
    mesh->GetTriangles(all);
    // The array held 27 indices from the earlier call, so a size of 15 also shows that
    // GetTriangles replaces the contents instead of appending.
    EXPECT_EQ(all.size(), 6u + 9u);
    mesh->GetSubMeshTriangles(1, one);
    // A failed call empties the output, which still held the strip's triangles.
    EXPECT_TRUE(one.empty());
    mesh->GetSubMeshTriangles(3, one);
    mesh->GetIndices(3, one);
    // One entry comes from GetTriangles passing over the line sub-mesh, the other from asking for
    // that sub-mesh directly.
    EXPECT_EQ(log.Count("Failed getting triangles. Submesh topology is lines or points."), 2);
    EXPECT_EQ(log.Count("Failed getting triangles. Submesh index is out of bounds."), 1);
    EXPECT_EQ(log.Count("Failed getting indices. Submesh index is out of bounds."), 1);
}

TEST_F(MeshEditing, SubMeshCountGrowsAtTheEndAndShrinksTheBuffer)
{
    SetPositions(6);
    const uint32_t triangles[6] = {0, 1, 2, 3, 4, 5};
    ASSERT_TRUE(mesh->SetIndices(triangles, 6, 0, kPrimitiveTriangles));
    mesh->SetSubMeshCount(3);
    ASSERT_EQ(mesh->GetSubMeshCount(), 3);
    for (int s = 1; s < 3; ++s)
    {
        // New sub-meshes start empty at the end of the buffer, behind six indices of two bytes, so
        // both share byte 12.
        EXPECT_EQ(mesh->GetSubMesh(s).firstByte, 12u);
        EXPECT_EQ(mesh->GetSubMesh(s).indexCount, 0u);
        EXPECT_EQ(mesh->GetSubMeshIndices(s), nullptr);
    }
    // Raises the total to nine indices, so that dropping sub-mesh 1 has something to cut from the
    // buffer.
    ASSERT_TRUE(mesh->SetIndices(triangles, 3, 1, kPrimitiveTriangles));
    mesh->SetSubMeshCount(1);
    EXPECT_EQ(mesh->GetTotalIndexCount(), 6u);
    mesh->SetSubMeshCount(0);
    EXPECT_EQ(mesh->GetSubMeshCount(), 0);
    EXPECT_EQ(mesh->GetTotalIndexCount(), 0u);
}

TEST_F(MeshEditing, BoundsCoverThePositionsAndEachSubMeshItsOwn)
{
    const Vector3f positions[4] = {{-1, 0, 0}, {3, 2, 0}, {0, -4, 1}, {10, 10, 10}};
    mesh->SetVertices(positions, 4);
    // The x values run from -1 to 10: centre (-1 + 10) / 2 = 4.5, extent (10 + 1) / 2 = 5.5. The
    // bounds follow the positions even before there are indices.
    EXPECT_EQ(mesh->GetBounds().m_Center, Vector3f(4.5f, 3, 5));
    EXPECT_EQ(mesh->GetBounds().m_Extent, Vector3f(5.5f, 7, 5));
    const uint32_t triangle[3] = {0, 1, 2};
    ASSERT_TRUE(mesh->SetIndices(triangle, 3, 0, kPrimitiveTriangles));
    // The triangle leaves out vertex 3 at (10, 10, 10), so x runs from -1 to 3 here: centre 1,
    // extent 2.
    EXPECT_EQ(mesh->GetSubMesh(0).localAABB.m_Center, Vector3f(1, -1, 0.5f));
    EXPECT_EQ(mesh->GetSubMesh(0).localAABB.m_Extent, Vector3f(2, 3, 0.5f));

    // The whole-mesh option takes the mesh's range and bounds.
    ASSERT_TRUE(mesh->SetIndicesChecked(triangle, 3, 0, kPrimitiveTriangles, Mesh::kSubMeshIsWholeMesh));
    // Four vertices although the indices reach no further than vertex 2. Without the option the
    // count would be three.
    EXPECT_EQ(mesh->GetSubMesh(0).vertexCount, 4u);
    EXPECT_EQ(mesh->GetSubMesh(0).localAABB.m_Extent, Vector3f(5.5f, 7, 5));
}

TEST_F(MeshEditing, ClearKeepsOrDropsTheVertexLayout)
{
    // Both passes use the same mesh, so the second also shows that a mesh cleared with its layout
    // kept can be filled again.
    for (bool keep : {true, false})
    {
        SCOPED_TRACE(keep);
        SetPositions(3);
        const Vector2f uvs[3] = {};
        mesh->SetUV(0, uvs, 3);
        const uint32_t triangle[3] = {0, 1, 2};
        mesh->SetSubMeshCount(2);
        ASSERT_TRUE(mesh->SetIndices(triangle, 3, 1, kPrimitiveTriangles));
        mesh->Clear(keep);
        EXPECT_EQ(mesh->GetVertexCount(), 0u);
        EXPECT_EQ(mesh->GetAvailableChannels(), keep ? kV | kT0 : 0u);
        EXPECT_EQ(mesh->GetSubMeshCount(), 1);
        EXPECT_EQ(mesh->GetTotalIndexCount(), 0u);
    }
}

TEST_F(MeshEditing, LayoutFollowsTheStreamCompressionWhereHalfAttributesExist)
{
    const struct
    {
        // Whether the device reports half-precision vertex attributes. The second and last cases
        // differ in this alone, and the last falls back to float.
        bool half;
        uint8_t compression;
        int normalFormat;
    } cases[] = {{true, 0, kChannelFormatFloat},
                 {true, 1, kChannelFormatFloat16},
                 {true, 2, kChannelFormatByte},
                 {false, 1, kChannelFormatFloat}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.half << " " << int(c.compression));
        RecordingCaps caps;
        caps.halfVertexAttributes = c.half;
        // Created after the capabilities are set and before the mesh is laid out, because the
        // format chosen for the normals depends on the device.
        RecordingGfxDevice capsDevice(caps);
        Mesh* m = CreateMesh();
        m->SetStreamCompression(c.compression);
        m->ReformatVertices(3, kV | kN | kT0);
        EXPECT_EQ(m->GetVertexData().GetChannel(kShaderChannelNormal).format, c.normalFormat);
        EXPECT_TRUE(IsStreamLayoutCompatible(m->GetVertexData(), StreamLayoutSingle));
        DeleteObject(m);
    }
}

TEST_F(MeshEditing, RecalculateNormalsAddsTheChannelFromTheTriangles)
{
    // The triangles share the edge from 0 to 1 and stand at a right angle: (0, 1, 2) faces +z and
    // (0, 3, 1) faces +y. Vertices 2 and 3 belong to one triangle each and take its normal
    // unchanged.
    const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    mesh->SetVertices(positions, 4);
    const uint32_t triangles[6] = {0, 1, 2, 0, 3, 1};
    ASSERT_TRUE(mesh->SetIndices(triangles, 6, 0, kPrimitiveTriangles));
    mesh->RecalculateNormals();
    ASSERT_EQ(mesh->GetAvailableChannels(), kV | kN);
    StrideIterator<Vector3f> normals = mesh->GetVertexData().GetChannelIterator<Vector3f>(kShaderChannelNormal);
    EXPECT_EQ(normals[2], Vector3f(0, 0, 1));
    EXPECT_EQ(normals[3], Vector3f(0, 1, 0));
    // Vertices on the shared edge sum both normals to (0, 1, 1), and normalising that gives 1 /
    // sqrt(2), about 0.707, in y and z.
    const float s = 1.0f / std::sqrt(2.0f);
    EXPECT_NEAR(normals[0].y, s, 1e-6f);
    EXPECT_NEAR(normals[0].z, s, 1e-6f);
}

TEST_F(MeshEditing, CopyTransformedMovesPositionsAndTurnsNormals)
{
    Mesh* source = CreateMesh();
    const Vector3f positions[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    source->SetVertices(positions, 3);
    const Vector3f normals[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    source->SetNormals(normals, 3);
    const ColorRGBA32 colors[3] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
    source->SetColors32(colors, 3);
    const uint32_t triangle[3] = {0, 1, 2};
    ASSERT_TRUE(source->SetIndices(triangle, 3, 0, kPrimitiveTriangles));

    Matrix4x4f matrix;
    // Scale applies before translation: (1, 0, 0) becomes (2, 0, 0) and then (3, 2, 3). The scale
    // is uneven on purpose of the normal check below, where (0, 1, 0) must stay at unit length and
    // ignore the translation.
    matrix.SetTRS(Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 1), Vector3f(2, 4, 8));
    mesh->CopyTransformed(*source, matrix);
    EXPECT_EQ(mesh->GetAvailableChannels(), kV | kN | kC);
    std::vector<Vector3f> moved(3);
    mesh->GetVertices(moved.data());
    EXPECT_EQ(moved, (std::vector<Vector3f>{{3, 2, 3}, {1, 6, 3}, {1, 2, 11}}));
    StrideIterator<Vector3f> turned = mesh->GetVertexData().GetChannelIterator<Vector3f>(kShaderChannelNormal);
    EXPECT_EQ(turned[1], Vector3f(0, 1, 0));
    ColorRGBA32 copied[3];
    mesh->GetColors32(copied);
    EXPECT_EQ(copied[2], colors[2]);
    dynamic_array<uint32_t> indices(kMemTempAllocId);
    mesh->GetTriangles(indices);
    EXPECT_EQ(ToVector(indices), (std::vector<uint32_t>{0, 1, 2}));
    // The bounds are carried over from the source as they are, not computed from the moved
    // positions.
    EXPECT_EQ(mesh->GetBounds(), source->GetBounds());
    DeleteObject(source);
}
} // namespace
