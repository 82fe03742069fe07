/*
 * The first tests pack floats, integers and quaternions into bit streams, check the bit width,
 * byte count and sometimes the raw bytes, then unpack them and compare. The fixture tests build on
 * that: they compress a mesh into packed vectors, decompress it into the same or a new mesh and
 * compare the channels, with tolerances wide enough for the rounding. Data that contradicts itself
 * must be refused, both by the consistency check of a vector and by the decompression, which then
 * leaves the mesh empty.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Graphics/CompressedMesh.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Core/PackedBitVector.h"
#include "Tests/Graphics/MeshTestSupport.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Support/RecordingGfxDevice.h"

namespace
{
using MeshTests::CreateMesh;

// The output is sized from m_NumItems beforehand, as the unpacking writes through a bare pointer
// and cannot grow it.
std::vector<uint32_t> UnpackedInts(const PackedIntVector& vector)
{
    std::vector<uint32_t> values(vector.m_NumItems);
    UnpackInts32(vector, values.data());
    return values;
}

// One float per chunk and 4 bytes from chunk to chunk, which is a tightly packed array.
std::vector<float> UnpackedFloats(const PackedFloatVector& vector)
{
    std::vector<float> values(vector.m_NumItems);
    UnpackFloats(vector, values.data(), 1, 4);
    return values;
}

// With a range of 0 the stored bits carry no information, so the start value has to come back at
// any bit width.
TEST(PackedBitVector, EqualFloatsHaveRangeZeroAndReadBackAsTheStart)
{
    const float values[4] = {2.5f, 2.5f, 2.5f, 2.5f};
    for (int bits : {1, 8, 20, 32})
    {
        SCOPED_TRACE(bits);
        PackedFloatVector vector;
        PackFloats(vector, values, 1, 4, 4, bits, false);
        EXPECT_EQ(vector.m_Range, 0.0f);
        EXPECT_EQ(vector.m_Start, 2.5f);
        EXPECT_EQ(UnpackedFloats(vector), std::vector<float>(4, 2.5f));
    }
}

TEST(PackedBitVector, FloatsReadBackWithinOneQuantizationStep)
{
    // The smallest value is -3 and the largest 7.5, giving the start of -3 and the range of 10.5
    // expected below.
    const float values[6] = {-3.0f, 1.25f, 0.0f, 7.5f, -0.125f, 2.0f};
    struct Case
    {
        int bits;
        bool adjust;
        // Without adjustment this equals the requested width. With it, 6 + 4 gives 10, while 30 +
        // 4 would be 34 and stops at 32.
        int storedBits;
    };
    // Range 10.5: ceil(log2) adds 4.
    const Case cases[] = {{8, false, 8}, {16, false, 16}, {6, true, 10}, {30, true, 32}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bits);
        PackedFloatVector vector;
        PackFloats(vector, values, 1, 4, 6, c.bits, c.adjust);
        EXPECT_EQ(vector.m_BitSize, c.storedBits);
        EXPECT_EQ(vector.m_Start, -3.0f);
        EXPECT_EQ(vector.m_Range, 10.5f);
        // Bits are rounded up to whole bytes: 6 values of 10 bits are 60 bits, so 8 bytes.
        EXPECT_EQ(vector.m_Data.size(), (size_t(6) * c.storedBits + 7) / 8);
        const std::vector<float> back = UnpackedFloats(vector);
        // The width can be 32, and shifting a 32-bit one that far is undefined, hence the 64-bit
        // type. At 8 bits the step is 10.5 / 255, about 0.041.
        const float step = 10.5f / float((uint64_t(1) << c.storedBits) - 1);
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(back[i], values[i], step) << i;
        // The ends are exact.
        EXPECT_EQ(back[0], -3.0f);
        // The largest value is computed back from start and range, so a last-digit rounding is
        // allowed here but not for the start.
        EXPECT_FLOAT_EQ(back[3], 7.5f);
    }
}

TEST(PackedBitVector, StridedChunksPackAndUnpackInPlace)
{
    // Two floats of each 12-byte record; the third stays untouched.
    float records[3][3] = {{0.0f, 1.0f, 99.0f}, {2.0f, 3.0f, 99.0f}, {4.0f, 5.0f, 99.0f}};
    PackedFloatVector vector;
    // Two floats from each of three records, 12 bytes apart, make six items. The 99s are skipped;
    // packed, they would have stretched the range from 5 to 99.
    PackFloats(vector, &records[0][0], 2, 12, 3, 16, false);
    EXPECT_EQ(vector.m_NumItems, 6u);
    float out[3][3] = {{-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}};
    // The last two arguments are a first item and a number of chunks. Reading starts at item 2, so
    // items 2 to 5, the values 2, 3, 4 and 5, land in the first two rows.
    UnpackFloats(vector, &out[0][0], 2, 12, 2, 2);
    // The third float of a record lies between the chunks and must keep its -1, just as the whole
    // third row must.
    EXPECT_EQ(out[0][2], -1.0f);
    EXPECT_NEAR(out[0][0], 2.0f, 1e-3f);
    EXPECT_NEAR(out[0][1], 3.0f, 1e-3f);
    EXPECT_NEAR(out[1][0], 4.0f, 1e-3f);
    EXPECT_NEAR(out[1][1], 5.0f, 1e-3f);
    EXPECT_EQ(out[2][0], -1.0f);
}

// The width is that of the largest value: 255 fits in 8 bits and 256 needs 9. Bytes round up, so
// nine values of 3 bits are 27 bits in 4 bytes. Zeros alone take 0 bits and no bytes, and the item
// count is enough to restore them.
TEST(PackedBitVector, IntegersTakeTheBitsOfTheirLargestValue)
{
    struct Case
    {
        std::vector<uint32_t> values;
        int bits;
        size_t bytes;
    };
    const Case cases[] = {
        {{0, 0}, 0, 0},       {{5}, 3, 1},
        {{1, 0, 1, 1}, 1, 1}, {{255, 3, 128}, 8, 3},
        {{256, 0}, 9, 3},     {{0xFFFFFFFFu, 7}, 32, 8},
        {{}, 0, 0},           {{6, 1, 2, 3, 4, 5, 6, 7, 0}, 3, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.values));
        PackedIntVector vector;
        PackInts32(vector, c.values.data(), uint32_t(c.values.size()));
        EXPECT_EQ(vector.m_BitSize, c.bits);
        EXPECT_EQ(vector.m_Data.size(), c.bytes);
        EXPECT_EQ(vector.m_NumItems, c.values.size());
        EXPECT_TRUE(vector.IsConsistent());
        EXPECT_EQ(UnpackedInts(vector), c.values);
    }
}

TEST(PackedBitVector, BitsAreFilledLeastSignificantFirst)
{
    // Three values of 3 bits are 9 bits, so the last value crosses a byte boundary: its two low
    // bits end the first byte and its high bit starts the second.
    const uint32_t values[3] = {5, 2, 7};
    PackedIntVector vector;
    PackInts32(vector, values, 3);
    ASSERT_EQ(vector.m_BitSize, 3);
    ASSERT_EQ(vector.m_Data.size(), 2u);
    // 101 | 010 << 3 | 111 << 6 = 0b1_1101_0101.
    EXPECT_EQ(vector.m_Data[0], 0xD5);
    EXPECT_EQ(vector.m_Data[1], 0x01);

    // 65535 needs all 16 bits, so each value is stored at full width, including the 0.
    const uint16_t shorts[3] = {1000, 0, 65535};
    PackedIntVector packed16;
    PackInts16(packed16, shorts, 3);
    EXPECT_EQ(packed16.m_BitSize, 16);
    uint16_t back[3] = {};
    UnpackInts16(packed16, back);
    EXPECT_EQ(back[0], 1000);
    EXPECT_EQ(back[1], 0);
    EXPECT_EQ(back[2], 65535);
}

TEST(PackedBitVector, ShortDataIsInconsistentAndReadsZerosPastItsEnd)
{
    const uint32_t values[4] = {9, 10, 11, 12};
    PackedIntVector vector;
    PackInts32(vector, values, 4);
    // The largest value, 12, needs 4 bits, so four values fill 2 bytes. Cutting to one leaves room
    // for 9 and 10 only, and the last two values have to read as 0 without touching memory past
    // the end.
    vector.m_Data.resize_uninitialized(1);
    EXPECT_FALSE(vector.IsConsistent());
    std::vector<uint32_t> back = UnpackedInts(vector);
    EXPECT_EQ(back[0], 9u);
    EXPECT_EQ(back[2], 0u);
    EXPECT_EQ(back[3], 0u);

    PackedFloatVector floats;
    floats.m_NumItems = 3;
    // A width of 40 is more than a 32-bit value can have, and there is no data either. The output
    // starts at -1, so the zeros show that it was still written.
    floats.m_BitSize = 40;
    floats.m_Range = 1.0f;
    EXPECT_FALSE(floats.IsConsistent());
    float out[3] = {-1, -1, -1};
    UnpackFloats(floats, out, 1, 4);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[2], 0.0f);

    PackedQuatVector quats;
    quats.m_NumItems = 2;
    // Two quaternions need 8 bytes; 7 is one short.
    quats.m_Data.resize_uninitialized(7);
    EXPECT_FALSE(quats.IsConsistent());
}

TEST(PackedBitVector, QuaternionsTakeThirtyTwoBitsAndComeBackNearlyUnchanged)
{
    // The samples have the largest component in different places and with both signs, and one has
    // all four equal, where the choice of the largest is a tie.
    const Quaternionf rotations[] = {
        Quaternionf(0, 0, 0, 1),
        Quaternionf(0, 0, 0, -1),
        Quaternionf(1, 0, 0, 0),
        Quaternionf(0.5f, 0.5f, 0.5f, 0.5f),
        Quaternionf(-0.1f, 0.7f, -0.7f, 0.1f),
        Quaternionf(0.36f, -0.48f, 0.64f, -0.48f),
    };
    const uint32_t count = sizeof(rotations) / sizeof(rotations[0]);
    PackedQuatVector vector;
    PackQuaternions(vector, rotations, count);
    EXPECT_EQ(vector.m_NumItems, count);
    // Four bytes each, so the second rotation starts at byte 4, the byte whose low bits are
    // checked at the end.
    EXPECT_EQ(vector.m_Data.size(), size_t(count) * 4);
    Quaternionf back[count];
    UnpackQuaternions(vector, back);
    for (uint32_t i = 0; i < count; ++i)
    {
        SCOPED_TRACE(i);
        // 9 bits over [-1, 1] is a step of 2/511.
        EXPECT_NEAR(back[i].x, rotations[i].x, 4e-3f);
        EXPECT_NEAR(back[i].y, rotations[i].y, 4e-3f);
        EXPECT_NEAR(back[i].z, rotations[i].z, 4e-3f);
        EXPECT_NEAR(back[i].w, rotations[i].w, 4e-3f);
    }
    // The largest component keeps its sign: (0, 0, 0, -1) stays negative.
    EXPECT_LT(back[1].w, 0.0f);
    // Header: largest index 3 and negative is 3 + 4 in the low three bits.
    EXPECT_EQ(vector.m_Data[4] & 7, 7);
}

// Fixture with one mesh and a recording device that outlives it. TearDown deletes the mesh
// unconditionally, so a test must not delete it itself.
class MeshCompression : public testing::Test
{
protected:
    void SetUp() override { mesh = CreateMesh(); }
    void TearDown() override { DeleteObject(mesh); }

    // Gives each vertex its own position: vertex 3 lies at (3, 0, -1.5). Calling it with another
    // count changes the vertex count of the mesh, so other channels are set after it.
    void SetTriangleVertices(uint32_t count)
    {
        std::vector<Vector3f> positions(count);
        for (uint32_t v = 0; v < count; ++v)
            positions[v] = Vector3f(float(v), float(v % 3), -float(v) * 0.5f);
        mesh->SetVertices(positions.data(), count);
    }

    RecordingGfxDevice device;
    Mesh* mesh = nullptr;
};

// Weights become whole numbers that add up to 31 per vertex. Storing stops once the sum is reached
// or three are written; a fourth weight is whatever is missing.
TEST_F(MeshCompression, WeightsQuantizeToThirtyFirstsAndReadBack)
{
    struct Case
    {
        BoneInfluence weights;
        // For 0.4, 0.3, 0.2 and 0.1 the stored 12, 9 and 6 make 27, so the fourth weight reads
        // back as 4 / 31. For 0.5 and 0.5 the second becomes 16, since 31 is odd and the first
        // took 15.
        std::vector<uint32_t> stored;
        // The implied fourth weight still needs its bone, so that case stores four indices for
        // three weights. A vertex with the single weight 1 stores one of each.
        std::vector<uint32_t> storedIndices;
        float read[4];
    };
    const Case cases[] = {
        {{{0.5f, 0.5f, 0, 0}, {3, 4, 0, 0}}, {15, 16}, {3, 4}, {15 / 31.0f, 16 / 31.0f, 0, 0}},
        {{{1, 0, 0, 0}, {6, 0, 0, 0}}, {31}, {6}, {1, 0, 0, 0}},
        {{{0.4f, 0.3f, 0.2f, 0.1f}, {1, 2, 3, 4}},
         {12, 9, 6},
         {1, 2, 3, 4},
         {12 / 31.0f, 9 / 31.0f, 6 / 31.0f, 4 / 31.0f}},
        {{{0.7f, 0.3f, 0, 0}, {2, 5, 0, 0}}, {21, 10}, {2, 5}, {21 / 31.0f, 10 / 31.0f, 0, 0}},
        {{{0.2f, 0.2f, 0.6f, 0}, {0, 1, 2, 0}}, {6, 6, 19}, {0, 1, 2}, {6 / 31.0f, 6 / 31.0f, 19 / 31.0f, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.stored));
        // The mesh still holds the previous case's decompressed data, so the vertex is set again
        // before its weights.
        SetTriangleVertices(1);
        ASSERT_TRUE(mesh->SetBoneWeights(&c.weights, 1));
        CompressedMesh compressed;
        CompressMesh(compressed, *mesh, 1);
        EXPECT_EQ(UnpackedInts(compressed.m_Weights), c.stored);
        EXPECT_EQ(UnpackedInts(compressed.m_BoneIndices), c.storedIndices);

        ASSERT_TRUE(DecompressMesh(compressed, *mesh));
        ASSERT_EQ(mesh->GetBoneWeights().size(), 1u);
        const BoneInfluence& back = mesh->GetBoneWeights()[0];
        for (int b = 0; b < 4; ++b)
            EXPECT_FLOAT_EQ(back.weight[b], c.read[b]) << b;
        // Only the bones that were stored are compared; nothing is expected of the index in an
        // unused slot.
        for (size_t b = 0; b < c.storedIndices.size(); ++b)
            EXPECT_EQ(uint32_t(back.boneIndex[b]), c.storedIndices[b]) << b;
    }
}

TEST_F(MeshCompression, ANormalPastTheUnitCircleComesBackFlat)
{
    // The packed form is put together by hand, which allows an x and y pair that no unit normal
    // has.
    CompressedMesh compressed;
    const float position[3] = {1, 2, 3};
    PackFloats(compressed.m_Vertices, position, 3, 12, 1, 20, false);
    // The squares add up to 1.0121, more than 1, which leaves no real value for z. The pair is
    // scaled back to unit length and z becomes 0. Being the smallest and the largest value of
    // their range, both numbers survive the 8-bit packing almost exactly, hence the tight
    // tolerance.
    const float xy[2] = {0.8f, 0.61f};
    PackFloats(compressed.m_Normals, xy, 2, 8, 1, 8, false);
    const uint32_t sign = 1;
    PackInts32(compressed.m_NormalSigns, &sign, 1);

    ASSERT_TRUE(DecompressMesh(compressed, *mesh));
    ASSERT_EQ(mesh->GetVertexCount(), 1u);
    const Vector3f normal = mesh->GetVertexData().GetChannelIterator<Vector3f>(kShaderChannelNormal)[0];
    const float length = std::sqrt(0.8f * 0.8f + 0.61f * 0.61f);
    EXPECT_NEAR(normal.x, 0.8f / length, 1e-5f);
    EXPECT_NEAR(normal.y, 0.61f / length, 1e-5f);
    EXPECT_EQ(normal.z, 0.0f);
}

// Only x and y are stored as numbers; z is rebuilt from the unit length and takes its sign from a
// separate bit. The tangents' w is a sign too.
TEST_F(MeshCompression, NormalsAndTangentsKeepTheirSigns)
{
    SetTriangleVertices(2);
    const Vector3f normals[2] = {Vector3f(0.6f, 0.0f, -0.8f), Vector3f(0.0f, 0.6f, 0.8f)};
    mesh->SetNormals(normals, 2);
    // The signs of z and w are opposite within each tangent, so reading one in place of the other
    // would fail.
    const Vector4f tangents[2] = {Vector4f(0.0f, 0.8f, 0.6f, -1.0f), Vector4f(0.8f, 0.0f, -0.6f, 1.0f)};
    mesh->SetTangents(tangents, 2);
    CompressedMesh compressed;
    CompressMesh(compressed, *mesh, 1);
    ASSERT_TRUE(DecompressMesh(compressed, *mesh));
    for (int v = 0; v < 2; ++v)
    {
        SCOPED_TRACE(v);
        const Vector3f n = mesh->GetVertexData().GetChannelIterator<Vector3f>(kShaderChannelNormal)[v];
        const Vector4f t = mesh->GetVertexData().GetChannelIterator<Vector4f>(kShaderChannelTangent)[v];
        EXPECT_NEAR(n.x, normals[v].x, 1e-2f);
        EXPECT_NEAR(n.y, normals[v].y, 1e-2f);
        EXPECT_NEAR(n.z, normals[v].z, 1e-2f);
        EXPECT_NEAR(t.x, tangents[v].x, 1e-2f);
        EXPECT_NEAR(t.z, tangents[v].z, 1e-2f);
        // Compared exactly, because w is restored from a sign and not from a quantized number.
        EXPECT_EQ(t.w, tangents[v].w);
    }
}

TEST_F(MeshCompression, FourUVItemsPerVertexGiveTheSecondSet)
{
    const uint32_t n = 3;
    SetTriangleVertices(n);
    const Vector2f uv0[n] = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(0.5f, 1)};
    const Vector2f uv1[n] = {Vector2f(0.25f, 0.25f), Vector2f(0.75f, 0.25f), Vector2f(0.5f, 0.75f)};
    const uint32_t uv1Bit = 1u << kShaderChannelTexCoord1;
    struct Case
    {
        bool withUV1;
        // Two floats per vertex and set: three vertices give 6 items with one set and 12 with
        // both. The item count is what tells the reader that a second set follows.
        uint32_t items;
    };
    for (const Case& c : {Case{false, 2 * n}, Case{true, 4 * n}})
    {
        SCOPED_TRACE(c.items);
        // Starts each pass from an empty mesh, so channels from the previous decompression do not
        // carry over.
        mesh->Clear(false);
        SetTriangleVertices(n);
        mesh->SetUV(0, uv0, n);
        if (c.withUV1)
            mesh->SetUV(1, uv1, n);
        CompressedMesh compressed;
        CompressMesh(compressed, *mesh, 2);
        EXPECT_EQ(compressed.m_UV.m_NumItems, c.items);
        ASSERT_TRUE(DecompressMesh(compressed, *mesh));
        EXPECT_TRUE(mesh->GetAvailableChannels() & (1u << kShaderChannelTexCoord0));
        EXPECT_EQ((mesh->GetAvailableChannels() & uv1Bit) != 0, c.withUV1);
        Vector2f back[n];
        mesh->GetUV(0, back);
        for (uint32_t v = 0; v < n; ++v)
            EXPECT_NEAR(back[v].y, uv0[v].y, 1e-2f) << v;
        if (c.withUV1)
        {
            mesh->GetUV(1, back);
            for (uint32_t v = 0; v < n; ++v)
                EXPECT_NEAR(back[v].x, uv1[v].x, 1e-2f) << v;
        }
    }
}

TEST_F(MeshCompression, PositionsIndicesAndColoursSurviveEveryLevel)
{
    const uint32_t n = 4;
    SetTriangleVertices(n);
    const ColorRGBA32 colors[n] = {ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 255, 0, 128),
                                   ColorRGBA32(1, 2, 3, 4), ColorRGBA32(9, 8, 7, 6)};
    mesh->SetColors32(colors, n);
    const uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
    ASSERT_TRUE(mesh->SetIndices(quad, 6, 0, kPrimitiveTriangles));
    std::vector<Vector3f> positions(n);
    mesh->GetVertices(positions.data());

    struct Case
    {
        int level;
        // Position bits fall as the level rises. At level 3 the step is 3 / 1023, about 0.003.
        int bits;
    };
    for (const Case& c : {Case{1, 20}, Case{2, 16}, Case{3, 10}})
    {
        SCOPED_TRACE(c.level);
        CompressedMesh compressed;
        CompressMesh(compressed, *mesh, c.level);
        EXPECT_EQ(compressed.m_Vertices.m_BitSize, c.bits);
        // Decompressing into a new mesh keeps the source unchanged for the next level.
        Mesh* copy = CreateMesh();
        ASSERT_TRUE(DecompressMesh(compressed, *copy));
        ASSERT_EQ(copy->GetVertexCount(), n);
        std::vector<Vector3f> back(n);
        copy->GetVertices(back.data());
        // Positions span 3 units per axis at most.
        const float step = 3.0f / float((1u << c.bits) - 1);
        for (uint32_t v = 0; v < n; ++v)
        {
            EXPECT_NEAR(back[v].x, positions[v].x, step) << v;
            EXPECT_NEAR(back[v].z, positions[v].z, step) << v;
        }
        ColorRGBA32 backColors[n];
        // Unlike positions, colours are compared without tolerance at each level.
        copy->GetColors32(backColors);
        for (uint32_t v = 0; v < n; ++v)
            EXPECT_EQ(backColors[v], colors[v]) << v;
        // The submeshes are the mesh's own field, not in the packed form: the
        // index buffer alone comes back.
        ASSERT_EQ(copy->GetTotalIndexCount(), 6u);
        const uint16_t* indices = copy->GetSubMeshIndices(0);
        // The mesh returns 16-bit indices, so both sides are copied into 32-bit vectors to be
        // compared.
        EXPECT_EQ(std::vector<uint32_t>(indices, indices + 6), std::vector<uint32_t>(quad, quad + 6));
        DeleteObject(copy);
    }
}

TEST_F(MeshCompression, InconsistentFormsAreRefusedAndLeaveTheMeshEmpty)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*spoil)(CompressedMesh&);
    };
    const Case cases[] = {
        {"short vertex data", [](CompressedMesh& c) { c.m_Vertices.m_Data.resize_uninitialized(1); }},
        {"normals for another count", [](CompressedMesh& c) { c.m_NormalSigns.m_NumItems = 7; }},
        {"weights that end early",
         [](CompressedMesh& c)
         {
             // A single weight of 10 out of 31 leaves its vertex unfinished, with no further
             // weight to read.
             const uint32_t weight = 10;
             PackInts32(c.m_Weights, &weight, 1);
         }},
        {"more vertices than 16-bit indices address",
         [](CompressedMesh& c)
         {
             // Items of 0 bits take no bytes: the count alone asks for them.
             c = CompressedMesh();
             // Three floats per vertex, so this asks for 65536 vertices.
             c.m_Vertices.m_NumItems = 3 * 65536;
         }},
        {"more weights than three a vertex",
         [](CompressedMesh& c)
         {
             // Three vertices allow at most nine stored weights; ten is the first count over that
             // bound.
             c.m_Weights.m_NumItems = 10;
             // Enough indices for ten weights: only the bound refuses them.
             c.m_BoneIndices.m_NumItems = 12;
         }},
        {"bind poses past any bone count", [](CompressedMesh& c) { c.m_BindPoses.m_NumItems = 16 * 70000; }},
        {"indices past any mesh",
         [](CompressedMesh& c)
         {
             // At 0 bits per item an empty vector is consistent with any count, so the size of the
             // count itself has to be the reason for refusing.
             c.m_Triangles.m_NumItems = 1u << 30;
             c.m_Triangles.m_BitSize = 0;
             c.m_Triangles.m_Data.clear();
         }},
        {"colours for another count",
         [](CompressedMesh& c)
         {
             // One colour for three vertices.
             const uint32_t colour = 1;
             PackInts32(c.m_Colors, &colour, 1);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The case before left the mesh empty, so it is filled again. Each case then begins with a
        // valid compressed form and spoils one part of it.
        SetTriangleVertices(3);
        const Vector3f normals[3] = {Vector3f(0, 0, 1), Vector3f(0, 1, 0), Vector3f(1, 0, 0)};
        mesh->SetNormals(normals, 3);
        const uint32_t triangle[3] = {0, 1, 2};
        ASSERT_TRUE(mesh->SetIndices(triangle, 3, 0, kPrimitiveTriangles));
        CompressedMesh compressed;
        CompressMesh(compressed, *mesh, 1);
        c.spoil(compressed);

        // Created before the call so that it catches the message logged during the decompression.
        EngineLogCapture log;
        EXPECT_FALSE(DecompressMesh(compressed, *mesh));
        EXPECT_EQ(log.Count("is refused and left empty"), 1);
        // The mesh held three vertices and three indices before the call, so the zeros show that
        // its old contents are dropped as well.
        EXPECT_EQ(mesh->GetVertexCount(), 0u);
        EXPECT_EQ(mesh->GetTotalIndexCount(), 0u);
        EXPECT_TRUE(mesh->GetBoneWeights().empty());
    }
}
} // namespace
