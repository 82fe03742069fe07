/*
 * Checks TransformVertices and TransformSpriteVertices by writing into byte buffers and reading
 * the packed vertices back. Vertices builds a source mesh and hands its channel iterators over;
 * the last argument of its Transform picks the generic path when true, and when false lets a
 * vectorized kernel run for the channel sets that have one. The tests pin where the two paths
 * agree, to the bit or within a tolerance, and where they differ, which is the length of normals
 * under scale. Output vertices are packed as position, normal, colour, texture coordinates,
 * tangent.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Graphics/TransformVertices.h"
#include "Runtime/Graphics/VertexData.h"

namespace
{
const uint32_t kV = 1u << kShaderChannelVertex;
const uint32_t kN = 1u << kShaderChannelNormal;
const uint32_t kC = 1u << kShaderChannelColor;
const uint32_t kT0 = 1u << kShaderChannelTexCoord0;
const uint32_t kT1 = 1u << kShaderChannelTexCoord1;
const uint32_t kTan = 1u << kShaderChannelTangent;

// A one-stream float mesh of the mask, every byte of it set from its
// position, with unit normals and tangents.
struct Vertices
{
    VertexData data;

    Vertices(uint32_t mask, uint32_t count)
    {
        data.Resize(count, mask, StreamLayoutSingle, ChannelLayoutFloat);
        // The pattern gives colours and texture coordinates arbitrary bits, which the tests
        // compare as raw bytes only. The loop below then overwrites positions, normals and
        // tangents, whose values take part in arithmetic, so it has to run second.
        for (uint32_t i = 0; i < data.GetDataSize(); ++i)
            data.GetDataPtr()[i] = uint8_t(i * 7 + 3);
        for (uint32_t v = 0; v < count; ++v)
        {
            if (mask & kV)
                data.GetChannelIterator<Vector3f>(kShaderChannelVertex)[v] = Vector3f(float(v), 1.0f - v, 0.5f * v);
            if (mask & kN)
                data.GetChannelIterator<Vector3f>(kShaderChannelNormal)[v] = Vector3f(0.6f, 0.0f, 0.8f);
            if (mask & kTan)
                data.GetChannelIterator<Vector4f>(kShaderChannelTangent)[v] = Vector4f(0.0f, 1.0f, 0.0f, -1.0f);
        }
    }

    // Channels outside the mask go in as null iterators. The result points just past the last byte
    // written, so a test can check the output stride from it: 4 vertices of position and normal
    // end at out + 96.
    uint8_t* Transform(uint8_t* out, const Matrix4x4f& matrix, bool multipleStreams) const
    {
        return TransformVertices(data.GetChannelIterator<Vector3f>(kShaderChannelVertex),
                                 data.GetChannelIterator<Vector3f>(kShaderChannelNormal),
                                 data.GetChannelIterator<ColorRGBA32>(kShaderChannelColor),
                                 data.GetChannelIterator<Vector2f>(kShaderChannelTexCoord0),
                                 data.GetChannelIterator<Vector2f>(kShaderChannelTexCoord1),
                                 data.GetChannelIterator<Vector4f>(kShaderChannelTangent), out, matrix,
                                 data.GetVertexCount(), multipleStreams);
    }
};

Vector3f ReadVector3(const uint8_t* p)
{
    Vector3f v;
    // Copies the bytes because a packed vertex need not start at an address aligned for Vector3f.
    std::memcpy(&v, p, 12);
    return v;
}

float Length(const Vector3f& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// Has no scale, so unit normals keep their length on both paths.
Matrix4x4f RotationTranslation()
{
    Quaternionf q;
    EulerToQuaternion(Vector3f(0.3f, -1.1f, 0.7f), q);
    Matrix4x4f m;
    m.SetTR(Vector3f(4.0f, -2.0f, 9.0f), q);
    return m;
}

TEST(TransformVertices, GenericPathKeepsNormalLengthsAtUniformScaleAndKernelsDoNot)
{
    Matrix4x4f m;
    m.SetTRS(Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 1), Vector3f(2, 2, 2));
    Vertices vertices(kV | kN, 4);
    std::vector<uint8_t> generic(4 * 24), vectorized(4 * 24);
    EXPECT_EQ(vertices.Transform(generic.data(), m, true), generic.data() + 96);
    EXPECT_EQ(vertices.Transform(vectorized.data(), m, false), vectorized.data() + 96);
    for (int v = 0; v < 4; ++v)
    {
        SCOPED_TRACE(v);
        // Scale 2, then the translation: vertex 1 at (1, 0, 0.5) lands on (3, 2, 4).
        const Vector3f expected(1.0f + 2.0f * v, 2.0f + 2.0f * (1.0f - v), 3.0f + v);
        EXPECT_EQ(ReadVector3(&generic[24 * v]), expected);
        EXPECT_EQ(ReadVector3(&vectorized[24 * v]), expected);
        EXPECT_FLOAT_EQ(Length(ReadVector3(&generic[24 * v + 12])), 1.0f);
        EXPECT_FLOAT_EQ(Length(ReadVector3(&vectorized[24 * v + 12])), 2.0f);
    }
}

TEST(TransformVertices, DegenerateFirstColumnUsesTheThreeByThreePartUnscaled)
{
    // All three values count as too short to take a scale from, so the normal (0, 1, 1) comes out
    // as (0, 3, 5), neither normalized nor divided. Its x is 0 so that the tiny factor cannot show
    // in the result.
    for (float tiny : {1e-6f, 1e-7f, 0.0f})
    {
        SCOPED_TRACE(tiny);
        Matrix4x4f m;
        m.SetScale(Vector3f(tiny, 3.0f, 5.0f));
        Vertices vertices(kV | kN, 1);
        vertices.data.GetChannelIterator<Vector3f>(kShaderChannelNormal)[0] = Vector3f(0.0f, 1.0f, 1.0f);
        uint8_t out[24];
        vertices.Transform(out, m, true);
        EXPECT_EQ(ReadVector3(out + 12), Vector3f(0.0f, 3.0f, 5.0f));
    }
}

TEST(TransformVertices, ColourAndSecondUvWithoutFirstUvTakeTheGenericPath)
{
    Matrix4x4f m;
    m.SetScale(Vector3f(2, 2, 2));
    Vertices vertices(kV | kN | kC | kT1, 3);
    // A vertex takes 12 + 12 + 4 + 8 = 36 bytes. The spare bytes hold 0xee, and the first one
    // after the last vertex must still hold it at the end.
    std::vector<uint8_t> out(3 * 36 + 4, 0xee);
    EXPECT_EQ(vertices.Transform(out.data(), m, false), out.data() + 3 * 36);
    const VertexData& data = vertices.data;
    for (int v = 0; v < 3; ++v)
    {
        SCOPED_TRACE(v);
        // Only the generic path keeps the unit length at scale 2.
        EXPECT_FLOAT_EQ(Length(ReadVector3(&out[36 * v + 12])), 1.0f);
        EXPECT_EQ(std::memcmp(&out[36 * v + 24], &data.GetChannelIterator<uint8_t>(kShaderChannelColor)[v], 4), 0);
        EXPECT_EQ(std::memcmp(&out[36 * v + 28], &data.GetChannelIterator<uint8_t>(kShaderChannelTexCoord1)[v], 8),
                  0);
    }
    EXPECT_EQ(out[3 * 36], 0xee);
}

TEST(TransformVertices, KernelsAndGenericPathAgreeAtUnitScaleForEveryChannelSet)
{
    // Kernel index k = (colour) + 2 * (texture coordinate sets): 0..5.
    const uint32_t copies[6] = {0, kC, kT0, kC | kT0, kT0 | kT1, kC | kT0 | kT1};
    const uint32_t groups[3] = {0, kN, kN | kTan};
    const Matrix4x4f m = RotationTranslation();
    for (uint32_t group : groups)
        for (int k = 0; k < 6; ++k)
        {
            const uint32_t mask = kV | group | copies[k];
            SCOPED_TRACE(testing::Message() << "mask " << mask);
            // The index also gives the size of the copied part, 4 * k bytes: colour with one
            // coordinate set is k = 3 and 4 + 8 = 12 bytes. With normals and tangents that stride
            // is 12 + 12 + 12 + 16 = 52.
            const size_t stride = size_t(12 + (group & kN ? 12 : 0) + 4 * k + (group & kTan ? 16 : 0));
            Vertices vertices(mask, 5);
            std::vector<uint8_t> generic(5 * stride + 8, 0xcd), vectorized(5 * stride + 8, 0xcd);
            EXPECT_EQ(vertices.Transform(generic.data(), m, true), generic.data() + 5 * stride);
            EXPECT_EQ(vertices.Transform(vectorized.data(), m, false), vectorized.data() + 5 * stride);
            for (int v = 0; v < 5; ++v)
            {
                const uint8_t* a = &generic[v * stride];
                const uint8_t* b = &vectorized[v * stride];
                // Positions must match to the bit; normals and tangents get a tolerance, as the
                // two paths may round them differently.
                EXPECT_EQ(std::memcmp(a, b, 12), 0) << "position of vertex " << v;
                const Vector3f p = vertices.data.GetChannelIterator<Vector3f>(kShaderChannelVertex)[v];
                EXPECT_EQ(ReadVector3(a), m.MultiplyPoint3(p));
                size_t offset = 12;
                if (group & kN)
                {
                    for (int i = 0; i < 3; ++i)
                        EXPECT_NEAR(ReadVector3(a + 12)[i], ReadVector3(b + 12)[i], 1e-6f);
                    offset += 12;
                }
                EXPECT_EQ(std::memcmp(a + offset, b + offset, 4 * k), 0) << "copied channels of vertex " << v;
                if (group & kTan)
                {
                    offset += 4 * k;
                    for (int i = 0; i < 4; ++i)
                    {
                        float ta, tb;
                        std::memcpy(&ta, a + offset + 4 * i, 4);
                        std::memcpy(&tb, b + offset + 4 * i, 4);
                        EXPECT_NEAR(ta, tb, 1e-6f);
                    }
                }
            }
            EXPECT_EQ(generic[5 * stride], 0xcd);
            EXPECT_EQ(vectorized[5 * stride], 0xcd);
        }
}

TEST(TransformVertices, SpriteVerticesExpandToTheirBatchForms)
{
    // Each source vertex is five floats, position then texture coordinate, and sizeof(source)
    // passes the total of 40 bytes, not a vertex count.
    const float source[2][5] = {{1, 2, 3, 0.25f, 0.75f}, {-1, 0, 2, 1, 0}};
    const Matrix4x4f m = RotationTranslation();
    const uint32_t color = 0x80402010u;
    const struct
    {
        bool normal, tangent;
        // Position 12, colour 4 and coordinate 8 make 24 bytes; a normal adds 12 and a tangent 16.
        // A tangent asked for without a normal is not written, so that case stays at 24.
        size_t bytes;
    } cases[] = {{false, false, 24}, {true, false, 36}, {true, true, 52}, {false, true, 24}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        std::vector<uint8_t> out(2 * c.bytes + 4, 0x5a);
        TransformSpriteVertices(out.data(), m, sizeof(source), source, color, c.normal, c.tangent);
        EXPECT_NE(out[2 * c.bytes - 1], 0x5a);
        EXPECT_EQ(out[2 * c.bytes], 0x5a);
        for (int v = 0; v < 2; ++v)
        {
            const uint8_t* vertex = &out[v * c.bytes];
            EXPECT_EQ(ReadVector3(vertex), m.MultiplyPoint3(Vector3f(source[v][0], source[v][1], source[v][2])));
            size_t offset = 12;
            if (c.normal)
            {
                // The expected normal is elements 8 to 10 of the matrix, negated, the same for
                // both vertices.
                EXPECT_EQ(ReadVector3(vertex + 12), Vector3f(-m[8], -m[9], -m[10]));
                offset += 12;
            }
            uint32_t written;
            std::memcpy(&written, vertex + offset, 4);
            EXPECT_EQ(written, color);
            EXPECT_EQ(std::memcmp(vertex + offset + 4, &source[v][3], 8), 0);
        }
    }
}
} // namespace
