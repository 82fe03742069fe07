/*
 * Writes meshes to memory and reads them back, comparing the bytes and fields with the source mesh
 * or with stored fixture blobs. Write and Read wrap the engine's memory transfer, and the fixture
 * supplies a source mesh and a second one to read into. Stored blobs pin the format in both
 * directions, for the plain and the packed form, and a text dump pins the type tree. The later
 * tests overwrite chosen fields of a blob and check what the reader refuses, what it keeps, and
 * what state the mesh is left in.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Graphics/MeshTestSupport.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Support/RecordingGfxDevice.h"

namespace
{
#include "Tests/Graphics/Fixtures/MeshBlobs.inc"

using MeshTests::CreateMesh;
using Bytes = std::vector<unsigned char>;

// Goes through an engine array, then returns a standard vector so that two results can be compared
// with one equality check.
Bytes Write(Mesh& mesh)
{
    dynamic_array<unsigned char> data(kMemTempAllocId);
    WriteObjectToMemory(mesh, data, 0);
    return Bytes(data.begin(), data.end());
}

// Reads into an existing mesh and replaces what it held, which lets a test reuse one target for
// several reads.
void Read(Mesh& mesh, const Bytes& bytes)
{
    dynamic_array<unsigned char> data(kMemTempAllocId);
    data.assign(bytes.begin(), bytes.end());
    ReadObjectFromMemory(mesh, data, 0);
}

// The length comes from the array type, so no separate size constant has to follow the fixture.
template <size_t N>

Bytes BlobBytes(const unsigned char (&blob)[N])
{
    return Bytes(blob, blob + N);
}

// Overwrites four bytes in place, in the machine's byte order, without changing the length. The
// caller must make sure that offset + 4 stays within the array.
void PutU32(Bytes& bytes, size_t offset, uint32_t value)
{
    std::memcpy(&bytes[offset], &value, 4);
}

// Takes the vertex buffer as stored, across its streams, so a comparison also notices a different
// layout and not just different values.
Bytes VertexBytes(const Mesh& mesh)
{
    const VertexData& data = mesh.GetVertexData();
    return Bytes(data.GetDataPtr(), data.GetDataPtr() + data.GetDataSize());
}

// Starts at sub-mesh 0 and runs over the whole index count at two bytes per index. Sub-mesh 0 must
// have indices and lie at the start of the buffer, since an empty one gives a null pointer.
Bytes IndexBytes(const Mesh& mesh)
{
    const uint8_t* first = reinterpret_cast<const uint8_t*>(mesh.GetSubMeshIndices(0));
    return Bytes(first, first + mesh.GetTotalIndexCount() * 2);
}

// One node a line, as the fixture script writes them.
void DumpTypeTree(const TypeTree& node, int depth, std::string& out)
{
    // A line holds the indentation, type, field name, byte size and version, followed by optional
    // flags. The result is compared as text with the fixture's tree, so a change of format here
    // must be made in the fixture script as well.
    out += std::string(size_t(depth) * 2, ' ') + node.m_TypeName.c_str() + " " + node.m_FieldName.c_str() + " " +
           std::to_string(node.m_ByteSize) + " " + std::to_string(node.m_Version);
    if (node.m_IsArray)
        out += " array";
    if (node.m_MetaFlags & kMetaAligned)
        out += " aligned";
    out += "\n";
    // Children follow their parent directly and in order, so the dump also fixes the sequence of
    // fields.
    for (const TypeTree& child : node.m_Children)
        DumpTypeTree(child, depth + 1, out);
}

class MeshSerialization : public testing::Test
{
protected:
    void SetUp() override
    {
        mesh = CreateMesh();
        copy = CreateMesh();
    }
    void TearDown() override
    {
        DeleteObject(mesh);
        DeleteObject(copy);
    }

    // Four vertices with every channel, two submeshes, two bones (none when
    // not skinned).
    void BuildSkinnedQuad(bool skinned = true)
    {
        const Vector3f positions[4] = {Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(2, 1, 0),
                                       Vector3f(0, 1, 0.5f)};
        mesh->SetVertices(positions, 4);
        const Vector3f normals[4] = {Vector3f(0, 0, 1), Vector3f(0, 1, 0), Vector3f(1, 0, 0),
                                     Vector3f(0, 0, -1)};
        mesh->SetNormals(normals, 4);
        const Vector4f tangents[4] = {Vector4f(1, 0, 0, 1), Vector4f(0, 1, 0, -1), Vector4f(0, 0, 1, 1),
                                      Vector4f(1, 0, 0, -1)};
        mesh->SetTangents(tangents, 4);
        const Vector2f uvs[4] = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1)};
        mesh->SetUV(0, uvs, 4);
        mesh->SetUV(1, uvs, 4);
        mesh->SetColors32(kColors, 4);
        mesh->SetSubMeshCount(2);
        const uint32_t first[3] = {0, 1, 2};
        const uint32_t second[3] = {0, 2, 3};
        ASSERT_TRUE(mesh->SetIndices(first, 3, 0, kPrimitiveTriangles));
        ASSERT_TRUE(mesh->SetIndices(second, 3, 1, kPrimitiveTriangles));
        // Everything above is shared by both variants. Without skin, the mesh gets neither weights
        // nor bind poses.
        if (!skinned)
            return;
        // A row holds four weights and then the four bone indices they belong to. Vertex 1 is half
        // on bone 0 and half on bone 1. Vertex 2 names bones 1 and 0 twice with a quarter each.
        // The weights in a row add up to 1.
        const BoneInfluence weights[4] = {
            {{1, 0, 0, 0}, {0, 0, 0, 0}},
            {{0.5f, 0.5f, 0, 0}, {0, 1, 0, 0}},
            {{0.25f, 0.25f, 0.25f, 0.25f}, {1, 0, 1, 0}},
            {{0, 1, 0, 0}, {0, 1, 0, 0}},
        };
        ASSERT_TRUE(mesh->SetBoneWeights(weights, 4));
        Matrix4x4f poses[2];
        poses[0].SetIdentity();
        // The three offsets differ, so a transposed or shifted matrix shows up when elements (0,
        // 3) and (2, 3) are read back as -1 and -3.
        poses[1].SetTranslate(Vector3f(-1, -2, -3));
        mesh->SetBindposes(poses, 2);
    }

    // Red, blue and alpha vary between the vertices, so colours written in another component order
    // do not compare equal.
    const ColorRGBA32 kColors[4] = {ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 255, 0, 200),
                                    ColorRGBA32(0, 0, 255, 100), ColorRGBA32(10, 20, 30, 40)};
    RecordingGfxDevice device;
    Mesh* mesh = nullptr;
    Mesh* copy = nullptr;
};

TEST_F(MeshSerialization, UncompressedMeshesComeBackByteForByte)
{
    BuildSkinnedQuad();
    // Once the device took the colours, the file still holds red, green,
    // blue, alpha.
    for (bool uploaded : {false, true})
    {
        SCOPED_TRACE(uploaded);
        if (uploaded)
            mesh->UploadMeshData(false);
        const Bytes written = Write(*mesh);
        Read(*copy, written);
        EXPECT_EQ(IndexBytes(*copy), IndexBytes(*mesh));
        ASSERT_EQ(copy->GetBoneWeights().size(), 4u);
        // Compares the raw bytes: uncompressed weights must come back bit for bit, with no
        // tolerance.
        EXPECT_EQ(std::memcmp(copy->GetBoneWeights().data(), mesh->GetBoneWeights().data(),
                              4 * sizeof(BoneInfluence)),
                  0);
        EXPECT_EQ(VertexBytes(*copy), VertexBytes(*mesh));
        ASSERT_EQ(copy->GetSubMeshCount(), 2);
        // Sub-mesh 0 has three indices of two bytes each.
        EXPECT_EQ(copy->GetSubMesh(1).firstByte, 6u);
        EXPECT_EQ(copy->GetBindposes().size(), 2u);
        EXPECT_EQ(copy->GetBindposes()[1].Get(0, 3), -1.0f);
        EXPECT_EQ(copy->GetBindposes()[1].Get(2, 3), -3.0f);
        ColorRGBA32 colors[4];
        copy->GetColors32(colors);
        for (int v = 0; v < 4; ++v)
            EXPECT_EQ(colors[v], kColors[v]) << v;
        // Reads the stored bytes through the channel iterator instead of GetColors32, to show that
        // the buffer itself holds the colour in this order after a read.
        const ColorRGBA32 stored =
            copy->GetVertexData().GetChannelIterator<ColorRGBA32>(kShaderChannelColor)[1];
        EXPECT_EQ(stored.r, 0);
        EXPECT_EQ(stored.g, 255);
        EXPECT_EQ(stored.a, 200);
        // Writing what was read gives the same bytes.
        EXPECT_EQ(Write(*copy), written);
    }
}

TEST_F(MeshSerialization, TheUncompressedGoldenBlobReadsAndWritesBack)
{
    Read(*mesh, BlobBytes(kUncompressedTriangleBlob));
    EXPECT_STREQ(mesh->GetName(), "Tri");
    ASSERT_EQ(mesh->GetVertexCount(), 3u);
    Vector3f positions[3];
    mesh->GetVertices(positions);
    EXPECT_EQ(positions[1], Vector3f(1, 0, 0));
    EXPECT_EQ(positions[2], Vector3f(0, 1, 0));
    ColorRGBA32 colors[3];
    mesh->GetColors32(colors);
    EXPECT_EQ(colors[2], ColorRGBA32(0, 0, 255, 128));
    EXPECT_EQ(mesh->GetTotalIndexCount(), 3u);
    ASSERT_EQ(mesh->GetBoneWeights().size(), 3u);
    EXPECT_EQ(mesh->GetBoneWeights()[2].weight[0], 1.0f);
    EXPECT_EQ(mesh->GetBoneNameHashes().size(), 1u);
    EXPECT_EQ(mesh->GetBoneNameHashes()[0], 0x1111u);
    EXPECT_EQ(mesh->GetRootBoneNameHash(), 0x2222u);
    const BlendShapeData& shapes = mesh->GetBlendShapeData();
    ASSERT_EQ(shapes.channels.size(), 1u);
    EXPECT_STREQ(shapes.channels[0].name.GetText(), "Lift");
    EXPECT_EQ(shapes.channels[0].nameHash, 0xCAFEu);
    ASSERT_EQ(shapes.vertices.size(), 1u);
    // The shape moves vertex 2, the last of the three, by one unit along z.
    EXPECT_EQ(shapes.vertices[0].index, 2u);
    EXPECT_EQ(shapes.vertices[0].vertex, Vector3f(0, 0, 1));
    // The positions are flat in z, so the extent of 0.5 there comes from the blend shape, which
    // lifts vertex 2 from z 0 to 1.
    EXPECT_EQ(mesh->GetBounds().m_Extent, Vector3f(0.5f, 0.5f, 0.5f));
    // Skinned: positions have a stream of their own.
    EXPECT_EQ(mesh->GetVertexData().GetStream(0).channelMask, 1u << kShaderChannelVertex);

    // Byte equality also covers the fields that are not checked one by one above, and ties the
    // writer to the same format as the reader.
    EXPECT_EQ(Write(*mesh), BlobBytes(kUncompressedTriangleBlob));
}

TEST_F(MeshSerialization, TheSameTriangleBuiltThroughTheEditorWritesTheGoldenBlob)
{
    mesh->SetName("Tri");
    const Vector3f positions[3] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)};
    mesh->SetVertices(positions, 3);
    const ColorRGBA32 colors[3] = {ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 255, 0, 255),
                                   ColorRGBA32(0, 0, 255, 128)};
    mesh->SetColors32(colors, 3);
    const uint32_t triangle[3] = {0, 1, 2};
    ASSERT_TRUE(mesh->SetIndices(triangle, 3, 0, kPrimitiveTriangles));
    const BoneInfluence weights[3] = {
        {{1, 0, 0, 0}, {0, 0, 0, 0}}, {{1, 0, 0, 0}, {0, 0, 0, 0}}, {{1, 0, 0, 0}, {0, 0, 0, 0}}};
    ASSERT_TRUE(mesh->SetBoneWeights(weights, 3));
    Matrix4x4f identity;
    identity.SetIdentity();
    mesh->SetBindposes(&identity, 1);
    // Bone name hashes arrive only from files: take them from the blob.
    Read(*copy, BlobBytes(kUncompressedTriangleBlob));
    BlendShapeData& shapes = mesh->GetWriteBlendShapeData();
    // Takes the shape data over whole, including the name hash, so this part of the output matches
    // the blob.
    shapes = copy->GetBlendShapeData();
    // The blob keeps skinned positions in a stream of their own, so the streams must be settled
    // after the weights are set and before writing.
    mesh->RefreshVertexLayout();
    // Must come after the shapes are assigned: the stored bounds reach z 1 through the blend
    // shape, while the positions alone stay at z 0.
    mesh->RecalculateBounds();

    Bytes written = Write(*mesh);
    Bytes golden = BlobBytes(kUncompressedTriangleBlob);
    // All but the bone name hashes, which stay 0 here.
    const uint32_t hashes[2] = {0x1111, 0x2222};
    // Carries the search forward. The bone hash array precedes the root hash in the file, so the
    // second search goes on from where the first one ended and can't match earlier bytes.
    size_t at = 0;
    for (uint32_t hash : hashes)
    {
        at = size_t(std::search(golden.begin() + at, golden.end(),
                                reinterpret_cast<const unsigned char*>(&hash),
                                reinterpret_cast<const unsigned char*>(&hash) + 4) -
                    golden.begin());
        // A hash that isn't found leaves the offset at the end of the data, where the edits below
        // would write out of range.
        ASSERT_LT(at, golden.size());
        if (hash == 0x1111)
        {
            // A one-element array here, none in the built mesh.
            golden.erase(golden.begin() + at, golden.begin() + at + 4);
            // The four bytes before the first element hold the array's length. Once the element is
            // erased, the length must become 0 too, or the expected bytes would announce an
            // element that isn't there.
            PutU32(golden, at - 4, 0);
        }
        else
            PutU32(golden, at, 0);
    }
    EXPECT_EQ(written, golden);
}

TEST_F(MeshSerialization, CompressedMeshesWriteOnlyThePackedForm)
{
    Read(*mesh, BlobBytes(kCompressedTriangleBlob));
    EXPECT_EQ(mesh->GetMeshCompression(), 1);
    ASSERT_EQ(mesh->GetVertexCount(), 3u);
    Vector3f positions[3];
    mesh->GetVertices(positions);
    EXPECT_EQ(positions[0], Vector3f(0, 0, 0));
    EXPECT_EQ(positions[1], Vector3f(1, 0, 0));
    EXPECT_EQ(positions[2], Vector3f(0, 1, 0));
    dynamic_array<uint32_t> indices(kMemTempAllocId);
    mesh->GetTriangles(indices);
    EXPECT_EQ(std::vector<uint32_t>(indices.begin(), indices.end()), (std::vector<uint32_t>{0, 1, 2}));
    // The packed blob must also survive a read and a write unchanged, although the mesh was
    // decoded in between.
    EXPECT_EQ(Write(*mesh), BlobBytes(kCompressedTriangleBlob));

    // A mesh built in memory at level 1 reads back decoded.
    BuildSkinnedQuad();
    mesh->SetMeshCompression(1);
    const Bytes packed = Write(*mesh);
    // Level 1 was needed just for the write above. Back at 0, the same mesh writes its plain form,
    // against which the packed size is compared.
    mesh->SetMeshCompression(0);
    EXPECT_LT(packed.size(), Write(*mesh).size());
    Read(*copy, packed);
    ASSERT_EQ(copy->GetVertexCount(), 4u);
    Vector3f quad[4], back[4];
    mesh->GetVertices(quad);
    copy->GetVertices(back);
    for (int v = 0; v < 4; ++v)
    {
        // Packed positions are quantised, so they are compared with a tolerance. The index bytes
        // further down must match exactly.
        EXPECT_NEAR(back[v].x, quad[v].x, 1e-5f) << v;
        EXPECT_NEAR(back[v].y, quad[v].y, 1e-5f) << v;
        EXPECT_NEAR(back[v].z, quad[v].z, 1e-5f) << v;
    }
    EXPECT_EQ(IndexBytes(*copy), IndexBytes(*mesh));
    ASSERT_EQ(copy->GetBoneWeights().size(), 4u);
    // Weights are packed in steps of 1/31: 0.5 * 31 = 15.5 rounds to 16, and 16 / 31 is about
    // 0.516.
    EXPECT_FLOAT_EQ(copy->GetBoneWeights()[1].weight[1], 16 / 31.0f);
    EXPECT_TRUE(copy->GetAvailableChannels() & (1u << kShaderChannelTexCoord1));
    // Bind poses are not in the packed form but in their own field.
    EXPECT_EQ(copy->GetBindposes().size(), 2u);
}

// Skinned meshes keep float channels whatever their stream compression (the
// skinning tests hold that); a mesh without bones takes the compact layout.
TEST_F(MeshSerialization, ACompressedMeshWithStreamCompressionKeepsItsChannelsInTheHalfOrByteLayout)
{
    BuildSkinnedQuad(false);
    Vector3f normals[4];
    Vector4f tangents[4];
    Vector2f uvs[4];
    // The reference values are taken before compression is switched on, so they are the floats
    // that were set.
    mesh->GetNormals(normals);
    mesh->GetTangents(tangents);
    mesh->GetUV(0, uvs);
    mesh->SetMeshCompression(1);
    const struct
    {
        uint8_t streamCompression;
        int normalFormat;
        // Allowed error for normals and tangents. It is wider for the byte format, whose steps are
        // coarser, and has to cover the loss from packing as well.
        float tolerance;
    } cases[] = {{1, kChannelFormatFloat16, 0.01f}, {2, kChannelFormatByte, 0.02f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(int(c.streamCompression));
        mesh->SetStreamCompression(c.streamCompression);
        Read(*copy, Write(*mesh));
        // Capturing starts after the read, so the count below concerns the upload.
        EngineLogCapture log;
        copy->UploadMeshData(false);
        EXPECT_EQ(0, log.Count("Unsupported conversion of vertex formats"));
        EXPECT_EQ(copy->GetVertexData().GetChannel(kShaderChannelNormal).format, c.normalFormat);
        Vector3f n[4];
        Vector4f t[4];
        Vector2f uv[4];
        // The getters return floats whatever the stored format is, so one comparison serves both
        // cases.
        copy->GetNormals(n);
        copy->GetTangents(t);
        copy->GetUV(0, uv);
        for (int v = 0; v < 4; ++v)
        {
            EXPECT_NEAR(n[v].x, normals[v].x, c.tolerance) << v;
            EXPECT_NEAR(n[v].y, normals[v].y, c.tolerance) << v;
            EXPECT_NEAR(n[v].z, normals[v].z, c.tolerance) << v;
            EXPECT_NEAR(t[v].x, tangents[v].x, c.tolerance) << v;
            // The w component of these tangents is 1 or -1, so this check catches a lost or
            // flipped sign.
            EXPECT_NEAR(t[v].w, tangents[v].w, c.tolerance) << v;
            EXPECT_NEAR(uv[v].x, uvs[v].x, 0.01f) << v;
            EXPECT_NEAR(uv[v].y, uvs[v].y, 0.01f) << v;
        }
    }
}

TEST_F(MeshSerialization, BlendShapeChannelsKeepTheirFramesNamesAndFullWeights)
{
    const Vector3f positions[3] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)};
    mesh->SetVertices(positions, 3);
    BlendShapeData& shapes = mesh->GetWriteBlendShapeData();
    for (uint32_t s = 0; s < 3; ++s)
    {
        // Frame s moves vertex s along z by s + 1, so the frames can be told apart after reading:
        // the last one holds (0, 0, 3) for vertex 2.
        BlendShapeVertex delta = {Vector3f(0, 0, float(s + 1)), Vector3f(0, 0, 0), Vector3f(0, 0, 0), s};
        shapes.vertices.push_back(delta);
        MeshBlendShape frame;
        frame.firstVertex = s;
        frame.vertexCount = 1;
        // Set for the middle frame alone, so a flag that shifts to a neighbour is noticed.
        frame.hasNormals = s == 1;
        shapes.shapes.push_back(frame);
        shapes.fullWeights.push_back(50.0f * float(s + 1));
    }
    // Channels refer to runs of frames in one shared list: the first owns frames 0 and 1, the
    // second starts at 0 + 2 = 2 and owns one. The full weights 50, 100 and 150 run parallel to
    // that list.
    MeshBlendShapeChannel open, blink;
    open.name.Set("Open", kMemDynamicArrayId);
    open.nameHash = 11;
    open.frameIndex = 0;
    open.frameCount = 2;
    blink.name.Set("Blink", kMemDynamicArrayId);
    blink.nameHash = 22;
    blink.frameIndex = 2;
    blink.frameCount = 1;
    shapes.channels.push_back(open);
    shapes.channels.push_back(blink);

    Read(*copy, Write(*mesh));
    const BlendShapeData& back = copy->GetBlendShapeData();
    EXPECT_EQ(copy->GetBlendShapeChannelCount(), 2);
    ASSERT_EQ(back.channels.size(), 2u);
    EXPECT_STREQ(back.channels[0].name.GetText(), "Open");
    EXPECT_EQ(back.channels[0].frameIndex, 0);
    EXPECT_EQ(back.channels[0].frameCount, 2);
    EXPECT_STREQ(back.channels[1].name.GetText(), "Blink");
    EXPECT_EQ(back.channels[1].nameHash, 22u);
    EXPECT_EQ(back.channels[1].frameIndex, 2);
    EXPECT_EQ(back.channels[1].frameCount, 1);
    EXPECT_EQ(std::vector<float>(back.fullWeights.begin(), back.fullWeights.end()),
              (std::vector<float>{50, 100, 150}));
    ASSERT_EQ(back.shapes.size(), 3u);
    EXPECT_TRUE(back.shapes[1].hasNormals);
    EXPECT_FALSE(back.shapes[2].hasNormals);
    EXPECT_EQ(back.vertices[2].vertex, Vector3f(0, 0, 3));
}

TEST_F(MeshSerialization, TheTypeTreeFollowsTheFieldList)
{
    TypeTree tree;
    GenerateTypeTree(*mesh, tree, 0);
    EXPECT_EQ(tree.m_Version, 8);
    std::vector<std::string> fields;
    for (const TypeTree& node : tree.m_Children)
        fields.push_back(std::string(node.m_FieldName.c_str()) + " " + node.m_TypeName.c_str());
    // The sequence is checked as well as the names, since the fields are written one after another
    // in this order.
    EXPECT_EQ(fields,
              (std::vector<std::string>{
                  "m_Name string", "m_SubMeshes vector", "m_Shapes BlendShapeData", "m_BindPose vector",
                  "m_BoneNameHashes vector", "m_RootBoneNameHash unsigned int", "m_MeshCompression UInt8",
                  "m_StreamCompression UInt8", "m_IsReadable bool", "m_KeepVertices bool",
                  "m_KeepIndices bool", "m_IndexBuffer vector", "m_Skin vector", "m_VertexData VertexData",
                  "m_CompressedMesh CompressedMesh", "m_LocalAABB AABB", "m_MeshUsageFlags int"}));
    // This flag closes a run of five one-byte fields, so that the index buffer after them starts
    // at an aligned offset.
    EXPECT_TRUE(TypeTree::FindByPath(tree, "m_KeepIndices")->m_MetaFlags & kMetaAligned);

    const TypeTree* shapes = TypeTree::FindByPath(tree, "m_Shapes.shapes.Array.data");
    ASSERT_NE(shapes, nullptr);
    EXPECT_EQ(std::string(shapes->m_TypeName.c_str()), "MeshBlendShape");
    std::vector<int> sizes;
    for (const TypeTree& node : shapes->m_Children)
        sizes.push_back(node.m_ByteSize);
    // Two four-byte fields and two one-byte flags. They add up to 10 bytes, and the alignment flag
    // on the last one pads the element before the next begins.
    EXPECT_EQ(sizes, (std::vector<int>{4, 4, 1, 1}));
    EXPECT_TRUE(shapes->m_Children.back().m_MetaFlags & kMetaAligned);

    const TypeTree* pose = TypeTree::FindByPath(tree, "m_BindPose.Array.data");
    ASSERT_NE(pose, nullptr);
    EXPECT_EQ(std::string(pose->m_TypeName.c_str()), "Matrix4x4f");
    ASSERT_EQ(pose->m_Children.size(), 16u);
    // The first two names and the last one fix the order of the matrix elements, with the second
    // digit running fastest.
    EXPECT_EQ(std::string(pose->m_Children.front().m_FieldName.c_str()), "e00");
    EXPECT_EQ(std::string(std::next(pose->m_Children.begin())->m_FieldName.c_str()), "e01");
    EXPECT_EQ(std::string(pose->m_Children.back().m_FieldName.c_str()), "e33");

    const TypeTree* weights = TypeTree::FindByPath(tree, "m_Skin.Array.data");
    ASSERT_NE(weights, nullptr);
    EXPECT_EQ(std::string(weights->m_Children.front().m_FieldName.c_str()), "weight[0]");
    EXPECT_EQ(std::string(weights->m_Children.back().m_FieldName.c_str()), "boneIndex[3]");
    EXPECT_NE(TypeTree::FindByPath(tree, "m_CompressedMesh.m_Colors.m_BitSize"), nullptr);
    // Packed colours have a bit size but no range, while packed uvs have a range, so the two
    // packed types must not be merged into one.
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_CompressedMesh.m_Colors.m_Range"), nullptr);
    EXPECT_NE(TypeTree::FindByPath(tree, "m_CompressedMesh.m_UV.m_Range"), nullptr);
    EXPECT_NE(TypeTree::FindByPath(tree, "m_Shapes.channels.Array.data.nameHash"), nullptr);

    // The whole tree against the one the fixture script builds.
    std::string dump;
    DumpTypeTree(tree, 0, dump);
    EXPECT_EQ(dump, kMeshTypeTree);
    // Comes last because shapes, pose and weights point to nodes inside the tree and can't be used
    // after this.
    tree.DestroyChildren();
}

TEST_F(MeshSerialization, BadBlobsAreRefusedAndLeaveTheMeshEmpty)
{
    struct Case
    {
        const char* name;
        // Changes a copy of the valid blob. As a plain function pointer it takes lambdas that
        // capture nothing, so a case depends on its argument and constants alone.
        void (*spoil)(Bytes&);
        const char* message;
    };
    const Case cases[] = {
        {"a submesh beyond the index buffer",
         [](Bytes& b) { PutU32(b, kUncompressedTriangleBlobIndexCount, 5); },
         "reaches past its index buffer"},
        {"a data size below the layout",
         [](Bytes& b)
         {
             // Lowers the stored size from 60 to 36 and cuts the 24 bytes that no longer belong to
             // the array. The data starts after the four-byte size, at at + 4. Without the cut,
             // the reader would take leftover vertex data for the next fields and fail for another
             // reason.
             const size_t at = kUncompressedTriangleBlobDataSize;
             PutU32(b, at, 36);
             b.erase(b.begin() + at + 4 + 36, b.begin() + at + 4 + 60);
         },
         "but its layout needs 60"},
        {"positions of two floats",
         [](Bytes& b) { PutU32(b, kUncompressedTriangleBlobPositionDimension, 2); },
         "have another number of components"},
        {"a negative bone index",
         [](Bytes& b) { PutU32(b, kUncompressedTriangleBlobLastVertexBoneIndex, ~0u); },
         "negative bone index"},
        {"a blend-shape vertex past the vertices",
         [](Bytes& b) { PutU32(b, kUncompressedTriangleBlobShapeVertexIndex, 3); }, "blend-shape vertex"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starts again from the intact blob, so a case contains its own damage and nothing from
        // the one before.
        Bytes blob = BlobBytes(kUncompressedTriangleBlob);
        c.spoil(blob);
        EngineLogCapture log;
        Read(*mesh, blob);
        EXPECT_EQ(log.Count(c.message), 1);
        // The message can name the mesh because its name is kept even though the contents are
        // refused.
        EXPECT_EQ(log.Count("Mesh 'Tri' is refused and left empty"), 1);
        EXPECT_EQ(mesh->GetVertexCount(), 0u);
        EXPECT_EQ(mesh->GetTotalIndexCount(), 0u);
        EXPECT_TRUE(mesh->GetBoneWeights().empty());
        EXPECT_EQ(mesh->GetBlendShapeChannelCount(), 0);
        // The refused mesh has the shape of a new one: a single sub-mesh without indices, not zero
        // sub-meshes.
        ASSERT_EQ(mesh->GetSubMeshCount(), 1);
        EXPECT_EQ(mesh->GetSubMesh(0).indexCount, 0u);
        // Nothing past the data reaches the device.
        mesh->UploadMeshData(false);
        // The upload after a refusal must leave no vertex channel in the buffer.
        EXPECT_EQ(mesh->GetChannelsInVBO(), 0u);
    }

    // A packed form whose triangles hold fewer bytes than their items.
    Bytes packed = BlobBytes(kCompressedTriangleBlob);
    EngineLogCapture log;
    const uint32_t manyTriangles = 300;
    // m_Triangles.m_NumItems follows four empty integer vectors.
    const Bytes three = {3, 0, 0, 0, 1, 0, 0, 0, 0x24};
    const size_t at =
        size_t(std::search(packed.begin(), packed.end(), three.begin(), three.end()) - packed.begin());
    ASSERT_LT(at, packed.size());
    PutU32(packed, at, manyTriangles);
    Read(*mesh, packed);
    EXPECT_EQ(log.Count("Compressed mesh 'Packed' is refused and left empty"), 1);
    EXPECT_EQ(mesh->GetVertexCount(), 0u);
    EXPECT_EQ(mesh->GetTotalIndexCount(), 0u);
}
} // namespace

namespace
{
// Clearing one stream's channel mask is not an error: the mesh keeps its three vertices and its
// colours, and the code that needs positions has to cope without them.
TEST_F(MeshSerialization, VerticesWithoutPositionsAreKeptButNotTrusted)
{
    // Stream 0 (positions) emptied: the colours alone remain, over the same
    // three vertices.
    Bytes blob = BlobBytes(kUncompressedTriangleBlob);
    PutU32(blob, kUncompressedTriangleBlobFirstStreamMask, 0);
    Read(*mesh, blob);
    ASSERT_EQ(mesh->GetVertexCount(), 3u);
    EXPECT_EQ(mesh->GetAvailableChannels(), 1u << kShaderChannelColor);

    EngineLogCapture log;
    mesh->RecalculateNormals();
    EXPECT_EQ(log.Count("Mesh 'Tri' has no float vertex positions to recalculate normals from."), 1);
    // The call gives up before adding a normal channel, so the mask is the same as before.
    EXPECT_EQ(mesh->GetAvailableChannels(), 1u << kShaderChannelColor);
    mesh->RecalculateBounds();
    // Recalculating replaces the stored extent of 0.5 with zero, as there are no positions to
    // measure.
    EXPECT_EQ(mesh->GetBounds().m_Extent, Vector3f(0, 0, 0));
    // One entry for the single bone. No vertex has widened it, so its minimum is still at positive
    // infinity, the starting value of an empty box, and code that reads it must expect that.
    EXPECT_EQ(mesh->GetCachedBonesBounds().size(), 1u);
    EXPECT_EQ(mesh->GetCachedBonesBounds()[0].m_Min.x, std::numeric_limits<float>::infinity());
}
} // namespace
