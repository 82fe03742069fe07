/*
 * Compares the batch kernels for matrix products, skinning and vertex transforms with plain scalar
 * loops over the same data. The larger tests fill their inputs from a seeded generator, run a
 * kernel, recompute the result from the definition and compare floats with a tolerance that grows
 * with the value, while copied bytes must match exactly. Output space filled with a marker value
 * reveals writes past the end or for an empty range. Two skinning tests use small hand-made
 * numbers instead. Counts such as 33, 101 and 257 are odd, so a kernel working in even groups
 * meets a remainder.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Core/Math/VectorKernels.h"

namespace
{
// Straightforward scalar forms of each kernel, written from the definitions.

void ReferencePoint(const Matrix4x4f& m, const float* in, float* out)
{
    // Row 1 reads in[0] after out[0] has been written, so in and out must not overlap. The
    // matrix's fourth row is not used and nothing is divided by w.
    for (int r = 0; r < 3; ++r)
        out[r] = m.Get(r, 0) * in[0] + m.Get(r, 1) * in[1] + m.Get(r, 2) * in[2] + m.Get(r, 3);
}

// Leaves out the translation column. Normals go through the same plain matrix as tangents, with no
// inverse transpose and no renormalising.
void ReferenceDirection(const Matrix4x4f& m, const float* in, float* out)
{
    for (int r = 0; r < 3; ++r)
        out[r] = m.Get(r, 0) * in[0] + m.Get(r, 1) * in[1] + m.Get(r, 2) * in[2];
}

Matrix4x4f ReferenceProduct(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.Get(r, k) * b.Get(k, c);
            out.Get(r, c) = sum;
        }
    return out;
}

// One engine feeds all draws, so a test's data depends on the seed and on the order of calls: an
// added draw shifts the later ones.
class Random
{
public:
    explicit Random(unsigned seed) : m_Engine(seed) {}
    float Float(float lo = -10.0f, float hi = 10.0f) { return std::uniform_real_distribution<float>(lo, hi)(m_Engine); }
    // Both ends are included, unlike the upper end of Float.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_Engine); }
    // Fills the bottom row as well, so these matrices are not affine and a product must handle all
    // 16 elements.
    Matrix4x4f Matrix()
    {
        Matrix4x4f m;
        for (float& e : m.m_Data)
            e = Float(-2.0f, 2.0f);
        return m;
    }
private:
    std::mt19937 m_Engine;
};

void ExpectNearFloats(const float* actual, const float* expected, size_t count, float tolerance)
{
    for (size_t i = 0; i < count; ++i)
    {
        // Relative above 1 and absolute below: an expected 200 with tolerance 1e-5 allows 0.002.
        // The ASSERT leaves only this helper, not the calling test.
        float scale = std::max(1.0f, std::fabs(expected[i]));
        ASSERT_NEAR(actual[i], expected[i], tolerance * scale) << "float " << i;
    }
}

// Exact in float and far beyond the results possible here. Four weights up to 1, inputs up to 10
// and matrix elements up to 2 stay within 4 * 62 = 248.
const float kSentinel = -12345.0f;
}

TEST(MathVectorKernels, MatrixKernelsMatchScalarProducts)
{
    Random random(7);
    const size_t count = 33;
    std::vector<Matrix4x4f> lhs(count), rhs(count), out(count), withBase(count);
    for (size_t i = 0; i < count; ++i)
    {
        lhs[i] = random.Matrix();
        rhs[i] = random.Matrix();
    }
    Matrix4x4f base = random.Matrix();

    MultiplyMatrixArray4x4(lhs.data(), rhs.data(), out.data(), count);
    MultiplyMatrixArrayWithBase4x4(base, lhs.data(), rhs.data(), withBase.data(), count);
    for (size_t i = 0; i < count; ++i)
    {
        Matrix4x4f expected = ReferenceProduct(lhs[i], rhs[i]);
        ExpectNearFloats(out[i].m_Data, expected.m_Data, 16, 1e-6f);
        // The base multiplies from the left: base * (lhs * rhs). Two rounded products in a row get
        // the looser tolerance.
        Matrix4x4f expectedWithBase = ReferenceProduct(base, expected);
        ExpectNearFloats(withBase[i].m_Data, expectedWithBase.m_Data, 16, 1e-5f);
    }

    // In place on the lhs array, as the skinned-mesh code uses it.
    std::vector<Matrix4x4f> inPlace = lhs;
    MultiplyMatrixArrayWithBase4x4(base, inPlace.data(), rhs.data(), inPlace.data(), count);
    // Compared bit for bit, 16 floats of 4 bytes: writing over lhs may not change the result at
    // all.
    for (size_t i = 0; i < count; ++i)
        EXPECT_EQ(std::memcmp(inPlace[i].m_Data, withBase[i].m_Data, 64), 0) << i;

    // Output aliasing either input of a single product.
    Matrix4x4f a = lhs[0], b = rhs[0];
    Matrix4x4f expected = ReferenceProduct(a, b);
    MultiplyMatrices4x4Kernel(a, b, a);
    ExpectNearFloats(a.m_Data, expected.m_Data, 16, 1e-6f);
    // The call above overwrote a, so it is loaded again; b is still intact.
    a = lhs[0];
    MultiplyMatrices4x4Kernel(a, b, b);
    ExpectNearFloats(b.m_Data, expected.m_Data, 16, 1e-6f);

    Matrix4x4f sentinel;
    for (float& e : sentinel.m_Data)
        e = kSentinel;
    MultiplyMatrixArray4x4(lhs.data(), rhs.data(), &sentinel, 0);
    MultiplyMatrixArrayWithBase4x4(base, lhs.data(), rhs.data(), &sentinel, 0);
    for (float e : sentinel.m_Data)
        EXPECT_EQ(e, kSentinel);
}

TEST(MathVectorKernels, TransposeAndCopyInPlace)
{
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m[i] = float(i);
    // Before the call Get(r, c) is 4 * c + r, afterwards it must be 4 * r + c. Source and
    // destination are the same, so a one-way copy would lose half of the off-diagonal elements.
    TransposeMatrix4x4(m, m);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(m.Get(r, c), float(4 * r + c));
    Matrix4x4f copy;
    CopyMatrix4x4(m, copy);
    EXPECT_EQ(std::memcmp(copy.m_Data, m.m_Data, 64), 0);
}

namespace
{
// Ties a kernel to its data layout. bones and vertexFloats size the buffers and records below, so
// a wrong entry could send the kernel out of bounds. Ten floats are position 3, normal 3 and
// tangent 4.
struct SkinCase
{
    const char* name;
    SkinVerticesKernel kernel;
    int bones;
    int vertexFloats;   // 3, 6 or 10
};

const SkinCase kSkinCases[] = {
    { "1 bone position", SkinVertices1BonePosition, 1, 3 },
    { "1 bone normal", SkinVertices1BonePositionNormal, 1, 6 },
    { "1 bone tangent", SkinVertices1BonePositionNormalTangent, 1, 10 },
    { "2 bones position", SkinVertices2BonesPosition, 2, 3 },
    { "2 bones normal", SkinVertices2BonesPositionNormal, 2, 6 },
    { "2 bones tangent", SkinVertices2BonesPositionNormalTangent, 2, 10 },
    { "4 bones position", SkinVertices4BonesPosition, 4, 3 },
    { "4 bones normal", SkinVertices4BonesPositionNormal, 4, 6 },
    { "4 bones tangent", SkinVertices4BonesPositionNormalTangent, 4, 10 },
};

// Influence records as raw 32-bit words: weights (floats) then indices.
std::vector<uint32_t> MakeInfluences(Random& random, int bones, int boneCount, size_t vertexCount)
{
    // A one-bone record is just an index, with no weight. Otherwise the weights are followed by as
    // many indices: 4 words for two bones, 8 for four. The weights are random and need not add up
    // to 1.
    std::vector<uint32_t> words;
    for (size_t v = 0; v < vertexCount; ++v)
    {
        if (bones > 1)
        {
            for (int b = 0; b < bones; ++b)
            {
                float w = random.Float(0.0f, 1.0f);
                uint32_t bits;
                std::memcpy(&bits, &w, 4);
                words.push_back(bits);
            }
        }
        for (int b = 0; b < bones; ++b)
            words.push_back(uint32_t(random.Int(0, boneCount - 1)));
    }
    return words;
}

// Here boneCount means influences per vertex, not the size of the bones array. The weighted
// matrices are summed first, and the vertex is then transformed by the blend.
void ReferenceSkin(const Matrix4x4f* bones, const float* src, size_t vertexCount, const uint32_t* influence,
                   int boneCount, int vertexFloats, float* dst)
{
    for (size_t v = 0; v < vertexCount; ++v, src += vertexFloats, dst += vertexFloats)
    {
        Matrix4x4f blended;
        if (boneCount == 1)
        {
            blended = bones[influence[0]];
            influence += 1;
        }
        else
        {
            for (float& e : blended.m_Data)
                e = 0.0f;
            for (int b = 0; b < boneCount; ++b)
            {
                float w;
                std::memcpy(&w, &influence[b], 4);
                // Indices follow the weights: with two influences, weight 1 pairs with word 3.
                const Matrix4x4f& bone = bones[influence[boneCount + b]];
                for (int i = 0; i < 16; ++i)
                    blended[i] += w * bone[i];
            }
            influence += 2 * boneCount;
        }
        ReferencePoint(blended, src, dst);
        if (vertexFloats >= 6)
            ReferenceDirection(blended, src + 3, dst + 3);
        if (vertexFloats == 10)
        {
            ReferenceDirection(blended, src + 6, dst + 6);
            // The tangent's w is copied from the source, neither transformed nor weighted.
            dst[9] = src[9];
        }
    }
}
}

TEST(MathVectorKernels, SkinningKernelsMatchScalarLoop)
{
    Random random(42);
    const int boneCount = 12;
    const size_t vertexCount = 257;
    std::vector<Matrix4x4f> bones(boneCount);
    for (Matrix4x4f& bone : bones)
        bone = random.Matrix();

    for (const SkinCase& c : kSkinCases)
    {
        SCOPED_TRACE(c.name);
        std::vector<float> src(vertexCount * c.vertexFloats);
        for (float& f : src)
            f = random.Float();
        // w alternates between -1 and 1, so a value taken from the neighbouring vertex is noticed.
        if (c.vertexFloats == 10)
            for (size_t v = 0; v < vertexCount; ++v)
                src[v * 10 + 9] = (v & 1) ? 1.0f : -1.0f;
        std::vector<uint32_t> influences = MakeInfluences(random, c.bones, boneCount, vertexCount);

        // One extra record after the output must stay untouched.
        std::vector<float> dst((vertexCount + 1) * c.vertexFloats, kSentinel);
        std::vector<float> expected(vertexCount * c.vertexFloats);
        c.kernel(bones.data(), src.data(), src.data() + src.size(), influences.data(), dst.data());
        ReferenceSkin(bones.data(), src.data(), vertexCount, influences.data(), c.bones, c.vertexFloats, expected.data());
        ExpectNearFloats(dst.data(), expected.data(), expected.size(), 1e-5f);
        for (size_t i = expected.size(); i < dst.size(); ++i)
            ASSERT_EQ(dst[i], kSentinel);
        if (c.vertexFloats == 10)
        {
            for (size_t v = 0; v < vertexCount; ++v)
                ASSERT_EQ(dst[v * 10 + 9], src[v * 10 + 9]);
        }

        // An empty range writes nothing.
        std::vector<float> untouched(c.vertexFloats, kSentinel);
        c.kernel(bones.data(), src.data(), src.data(), influences.data(), untouched.data());
        for (float f : untouched)
            ASSERT_EQ(f, kSentinel);
    }
}

TEST(MathVectorKernels, TwoBoneSkinBlendsTranslations)
{
    Matrix4x4f bones[2];
    bones[0].SetTranslate(Vector3f(0, 0, 0));
    bones[1].SetTranslate(Vector3f(4, 0, 0));
    // Two floats, then two 32-bit integers: the record layout that MakeInfluences builds as raw
    // words.
    struct { float weight[2]; int32_t index[2]; } influence = { { 0.25f, 0.75f }, { 0, 1 } };
    const float src[6] = { 1, 2, 3, 0, 1, 0 };
    float dst[6];
    SkinVertices2BonesPositionNormal(bones, src, src + 6, &influence, dst);
    // x is 1 + 0.75 * 4 = 4. The normal ignores translation and stays (0, 1, 0).
    EXPECT_EQ(dst[0], 4.0f);
    EXPECT_EQ(dst[1], 2.0f);
    EXPECT_EQ(dst[2], 3.0f);
    EXPECT_EQ(dst[3], 0.0f);
    EXPECT_EQ(dst[4], 1.0f);
    EXPECT_EQ(dst[5], 0.0f);
}

TEST(MathVectorKernels, FourBoneWeightsAreNotNormalised)
{
    Matrix4x4f bones[4];
    for (Matrix4x4f& bone : bones)
        bone.SetIdentity();
    // The weights add up to 2, so position, normal and tangent direction come out doubled, while
    // the tangent's w stays -1.
    struct { float weight[4]; int32_t index[4]; } influence = { { 0.5f, 0.5f, 0.5f, 0.5f }, { 0, 1, 2, 3 } };
    const float src[10] = { 1, 2, 3, 0, 0, 1, 1, 0, 0, -1 };
    float dst[10];
    SkinVertices4BonesPositionNormalTangent(bones, src, src + 10, &influence, dst);
    const float expected[10] = { 2, 4, 6, 0, 0, 2, 2, 0, 0, -1 };
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(dst[i], expected[i]) << i;
}

TEST(MathVectorKernels, InterleavedTransformsMatchScalarLoop)
{
    Random random(99);
    Matrix4x4f matrix;
    Quaternionf q;
    EulerToQuaternion(Vector3f(0.3f, 1.1f, -0.4f), q);
    matrix.SetTRS(Vector3f(1, -2, 3), q, Vector3f(2, 1, 0.5f));

    const size_t vertexCount = 101;
    // The block copied unchanged is 4 * k bytes, and the kernel table is indexed by 6 * group + k.
    // Group 2 with k = 2 is entry 14: input stride 12 + 12 + 8 + 16 + 4 = 52, output record 48.
    const int copySizes[6] = { 0, 4, 8, 12, 16, 20 };
    for (int group = 0; group < 3; ++group)
    {
        for (int k = 0; k < 6; ++k)
        {
            SCOPED_TRACE(testing::Message() << "group " << group << " copy " << copySizes[k]);
            int copyBytes = copySizes[k];
            // Input vertex: position, [normal], copied block, [tangent], 4 spare bytes.
            int normalBytes = group >= 1 ? 12 : 0;
            int tangentBytes = group == 2 ? 16 : 0;
            // The spare bytes make the input stride differ from the output record, so mixing up
            // the two shows.
            int stride = 12 + normalBytes + copyBytes + tangentBytes + 4;
            int outBytes = 12 + normalBytes + copyBytes + tangentBytes;
            std::vector<uint8_t> src(vertexCount * stride);
            // The stride is a multiple of 4, so the floats fill the buffer completely, copied
            // block and spare bytes included.
            for (size_t i = 0; i + 4 <= src.size(); i += 4)
            {
                float f = random.Float();
                std::memcpy(&src[i], &f, 4);
            }
            std::vector<uint8_t> dst((vertexCount + 1) * outBytes, 0xCD);
            std::vector<uint8_t> expected(vertexCount * outBytes);

            const uint8_t* copyStart = src.data() + 12 + normalBytes;
            const uint8_t* tangentStart = copyStart + copyBytes;
            VertexTransformKernelTable[6 * group + k](src.data(), src.data() + vertexCount * stride, copyStart,
                                                      matrix, dst.data(), stride, tangentStart);

            for (size_t v = 0; v < vertexCount; ++v)
            {
                const uint8_t* in = src.data() + v * stride;
                uint8_t* out = expected.data() + v * outBytes;
                float vin[10], vout[10];
                // Loads the position and, from group 1 on, the normal behind it: at most 6 of the
                // 10 floats.
                std::memcpy(vin, in, 12 + normalBytes);
                ReferencePoint(matrix, vin, vout);
                std::memcpy(out, vout, 12);
                if (group >= 1)
                {
                    ReferenceDirection(matrix, vin + 3, vout);
                    std::memcpy(out + 12, vout, 12);
                }
                std::memcpy(out + 12 + normalBytes, in + 12 + normalBytes, copyBytes);
                if (group == 2)
                {
                    float t[4];
                    std::memcpy(t, in + 12 + normalBytes + copyBytes, 16);
                    ReferenceDirection(matrix, t, vout);
                    vout[3] = t[3];
                    std::memcpy(out + 12 + normalBytes + copyBytes, vout, 16);
                }
            }
            // Floats compared with a tolerance, copied bytes exactly.
            for (size_t v = 0; v < vertexCount; ++v)
            {
                const uint8_t* a = dst.data() + v * outBytes;
                const uint8_t* e = expected.data() + v * outBytes;
                float af[6], ef[6];
                std::memcpy(af, a, 12 + normalBytes);
                std::memcpy(ef, e, 12 + normalBytes);
                ExpectNearFloats(af, ef, (12 + normalBytes) / 4, 1e-6f);
                ASSERT_EQ(std::memcmp(a + 12 + normalBytes, e + 12 + normalBytes, copyBytes), 0) << v;
                if (group == 2)
                {
                    float at[4], et[4];
                    std::memcpy(at, a + 12 + normalBytes + copyBytes, 16);
                    std::memcpy(et, e + 12 + normalBytes + copyBytes, 16);
                    ExpectNearFloats(at, et, 4, 1e-6f);
                    // w is carried over, not computed, hence the exact comparison.
                    ASSERT_EQ(at[3], et[3]);
                }
            }
            for (size_t i = expected.size(); i < dst.size(); ++i)
                ASSERT_EQ(dst[i], 0xCD) << "wrote past the last output record";
        }
    }
}

TEST(MathVectorKernels, SpriteVerticesExpandWithMatrixNormalAndTangent)
{
    Random random(5);
    Matrix4x4f matrix;
    Quaternionf q;
    EulerToQuaternion(Vector3f(0.2f, 0.7f, 1.3f), q);
    matrix.SetTRS(Vector3f(3, 2, 1), q, Vector3f(1, 2, 3));
    const uint32_t color = 0x80402010u;

    const size_t vertexCount = 17;
    // Input is 5 floats per vertex, a position and two that pass through. Normal and tangent are
    // not in the input; they come from the matrix.
    std::vector<float> src(vertexCount * 5);
    for (float& f : src)
        f = random.Float();

    struct Member { void (*kernel)(const void*, const void*, const Matrix4x4f&, void*, uint32_t); bool normal; bool tangent; };
    const Member members[] = {
        { TransformSpriteVertices, false, false },
        { TransformSpriteVerticesNormal, true, false },
        { TransformSpriteVerticesNormalTangent, true, true },
    };
    for (const Member& member : members)
    {
        // Position 12, colour 4 and 8 copied bytes make 24, so the three records are 24, 36 and 52
        // bytes.
        size_t outBytes = 24 + (member.normal ? 12 : 0) + (member.tangent ? 16 : 0);
        std::vector<uint8_t> dst((vertexCount + 1) * outBytes, 0xCD);
        member.kernel(src.data(), src.data() + src.size(), matrix, dst.data(), color);
        for (size_t v = 0; v < vertexCount; ++v)
        {
            const uint8_t* out = dst.data() + v * outBytes;
            const float* in = &src[v * 5];
            float position[3], expectedPosition[3];
            std::memcpy(position, out, 12);
            ReferencePoint(matrix, in, expectedPosition);
            ExpectNearFloats(position, expectedPosition, 3, 1e-6f);
            size_t offset = 12;
            if (member.normal)
            {
                float normal[3];
                std::memcpy(normal, out + offset, 12);
                // The normal is the negated third column, which is (0, 0, -1) carried through the
                // matrix. It is not renormalised: with a z scale of 3 its length is 3.
                EXPECT_EQ(normal[0], -matrix[8]);
                EXPECT_EQ(normal[1], -matrix[9]);
                EXPECT_EQ(normal[2], -matrix[10]);
                offset += 12;
            }
            uint32_t c;
            std::memcpy(&c, out + offset, 4);
            EXPECT_EQ(c, color);
            EXPECT_EQ(std::memcmp(out + offset + 4, in + 3, 8), 0);
            // Steps over the colour and the 8 copied bytes; the tangent comes last.
            offset += 12;
            if (member.tangent)
            {
                float tangent[4];
                std::memcpy(tangent, out + offset, 16);
                // The tangent is the first column, the transformed +X axis, with a constant w of
                // -1.
                EXPECT_EQ(tangent[0], matrix[0]);
                EXPECT_EQ(tangent[1], matrix[1]);
                EXPECT_EQ(tangent[2], matrix[2]);
                EXPECT_EQ(tangent[3], -1.0f);
            }
        }
        for (size_t i = vertexCount * outBytes; i < dst.size(); ++i)
            ASSERT_EQ(dst[i], 0xCD);
    }
}
