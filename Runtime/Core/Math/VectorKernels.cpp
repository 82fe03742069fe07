/*
 * Runs the bulk matrix and vertex work: copying, transposing and multiplying 4x4 matrices,
 * skinning vertices by one, two or four bones, and transforming interleaved or sprite vertices
 * into packed output. Matrices are column-major, with the translation in elements 12 to 14. The
 * vertex loops are templates whose layout is fixed at compile time; thin public functions or the
 * kernel table pick an instance. Callers pass a start and an end pointer, and strides, bone
 * indices and buffer sizes are taken as given, without checks.
 */
#include "Runtime/Core/Math/VectorKernels.h"

#include <cstring>

// Portable forms of the vector-unit kernels. Loops are written so the
// compiler keeps the matrix in registers and vectorises the column sums; the
// results equal the reference arithmetic within single-precision rounding.

namespace
{
// Column j of the result is the sum of the lhs columns weighted by column j of rhs, so rhs is
// applied first. Element 12, for example, is lhs[0] * rhs[12] + lhs[4] * rhs[13] + lhs[8] *
// rhs[14] + lhs[12] * rhs[15]. The product is gathered in a local array, which lets out be the
// same matrix as lhs or rhs.
inline void Multiply4x4(const float* lhs, const float* rhs, float* out)
{
    float result[16];
    for (int j = 0; j < 4; ++j)
    {
        const float r0 = rhs[4 * j + 0], r1 = rhs[4 * j + 1], r2 = rhs[4 * j + 2], r3 = rhs[4 * j + 3];
        for (int i = 0; i < 4; ++i)
            result[4 * j + i] = lhs[i] * r0 + lhs[4 + i] * r1 + lhs[8 + i] * r2 + lhs[12 + i] * r3;
    }
    std::memcpy(out, result, sizeof(result));
}

// Only a hint: it changes no result, and the builtin does not fault when the address lies beyond
// the end of the vertex buffer, as it does for the last vertices.
inline void Prefetch(const void* address)
{
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}
}

void CopyMatrix4x4(const Matrix4x4f& src, Matrix4x4f& dst)
{
    // memmove rather than memcpy, so src and dst may be the same matrix.
    std::memmove(dst.m_Data, src.m_Data, sizeof(src.m_Data));
}

void TransposeMatrix4x4(const Matrix4x4f& src, Matrix4x4f& dst)
{
    // The local copy allows transposing in place; writing directly would overwrite elements still
    // to be read, such as element 4 when element 1 is stored.
    float result[16];
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            result[4 * row + column] = src.m_Data[4 * column + row];
    std::memcpy(dst.m_Data, result, sizeof(result));
}

void MultiplyMatrices4x4Kernel(const Matrix4x4f& lhs, const Matrix4x4f& rhs, Matrix4x4f& out)
{
    Multiply4x4(lhs.m_Data, rhs.m_Data, out.m_Data);
}

void MultiplyMatrixArray4x4(const Matrix4x4f* lhs, const Matrix4x4f* rhs, Matrix4x4f* out, size_t count)
{
    // Pairs are finished one at a time, so out may be the same array as lhs or rhs. An out shifted
    // against an input would overwrite pairs not yet read. A count of 0 does nothing.
    for (size_t i = 0; i < count; ++i)
        Multiply4x4(lhs[i].m_Data, rhs[i].m_Data, out[i].m_Data);
}

// Computes base * (lhs[i] * rhs[i]). base is read again for each i, so it must not be one of the
// matrices in out.
void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f& base, const Matrix4x4f* lhs, const Matrix4x4f* rhs, Matrix4x4f* out, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        float product[16];
        Multiply4x4(lhs[i].m_Data, rhs[i].m_Data, product);
        Multiply4x4(base.m_Data, product, out[i].m_Data);
    }
}

namespace
{
// The blended bone matrix, all 16 elements: whole columns blend as four-wide
// multiply-adds, cheaper than picking out rows 0..2.
struct BlendedBone
{
    // Elements 3, 7, 11 and 15 are blended along with the rest, but Point and Direction do not
    // read them.
    float m[16];

    void Set(const float* bone)
    {
        for (int i = 0; i < 16; ++i)
            m[i] = bone[i];
    }

    // Overwrites m, which starts uninitialised, so it has to come before the first AddWeighted.
    void SetWeighted(const float* bone, float weight)
    {
        for (int i = 0; i < 16; ++i)
            m[i] = bone[i] * weight;
    }

    void AddWeighted(const float* bone, float weight)
    {
        for (int i = 0; i < 16; ++i)
            m[i] += bone[i] * weight;
    }

    // Treats the input as having w = 1, so the translation is added and there is no perspective
    // divide.
    void Point(const float* in, float* out) const
    {
        const float x = in[0], y = in[1], z = in[2];
        out[0] = m[0] * x + m[4] * y + m[8] * z + m[12];
        out[1] = m[1] * x + m[5] * y + m[9] * z + m[13];
        out[2] = m[2] * x + m[6] * y + m[10] * z + m[14];
    }

    // Leaves out the translation, since moving a bone must not turn a normal. The result is not
    // renormalised, so a scaling bone changes its length.
    void Direction(const float* in, float* out) const
    {
        const float x = in[0], y = in[1], z = in[2];
        out[0] = m[0] * x + m[4] * y + m[8] * z;
        out[1] = m[1] * x + m[5] * y + m[9] * z;
        out[2] = m[2] * x + m[6] * y + m[10] * z;
    }
};

// One loop serves all nine skinning functions, with the branches on its template arguments
// resolved at compile time. kTangent requires kNormal, because the tangent is read at the fixed
// float offset 6, behind position and normal.
template<int kBones, bool kNormal, bool kTangent>
inline void SkinVerticesImpl(const Matrix4x4f* bones, const void* srcVertex, const void* srcVertexEnd, const void* influences, void* dstVertex)
{
    // Vertex size in floats: 3 for position alone, 6 with the normal, 10 (40 bytes) with the
    // tangent. Source and destination share this layout.
    constexpr size_t kVertexFloats = 3 + (kNormal ? 3 : 0) + (kTangent ? 4 : 0);
    // One bone needs just an index, 4 bytes per vertex. Otherwise there is a weight and an index
    // for each bone: 16 bytes for two bones, 32 for four.
    constexpr size_t kInfluenceWords = kBones == 1 ? 1 : 2 * kBones;

    const float* src = static_cast<const float*>(srcVertex);
    const float* end = static_cast<const float*>(srcVertexEnd);
    const char* influence = static_cast<const char*>(influences);
    float* dst = static_cast<float*>(dstVertex);

    // The three pointers advance together, one vertex and one influence record per pass. The range
    // must hold whole vertices, as a partial last one would still be processed in full. An empty
    // range writes nothing.
    for (; src < end; src += kVertexFloats, influence += kInfluenceWords * 4, dst += kVertexFloats)
    {
        Prefetch(reinterpret_cast<const char*>(src) + 256);

        BlendedBone blended;
        if constexpr (kBones == 1)
        {
            int32_t index;
            // memcpy reads the words without asking anything of the alignment of the influence
            // data.
            std::memcpy(&index, influence, 4);
            blended.Set(bones[index].m_Data);
        }
        else
        {
            float weights[kBones];
            int32_t indices[kBones];
            // All weights come first, then all indices. The weights are used as they are and
            // should add up to 1, or positions get scaled. With weights 0.75 and 0.25 and bone
            // translations of 0 and 4 along x, the blended translation is 1.
            std::memcpy(weights, influence, sizeof(weights));
            std::memcpy(indices, influence + sizeof(weights), sizeof(indices));
            blended.SetWeighted(bones[indices[0]].m_Data, weights[0]);
            for (int b = 1; b < kBones; ++b)
                blended.AddWeighted(bones[indices[b]].m_Data, weights[b]);
        }

        // Read the whole record before writing so in-place skinning is safe.
        float position[3] = { src[0], src[1], src[2] };
        // Left unset when the matching flag is off; the reads below sit under the same conditions.
        float normal[3], tangent[4];
        if constexpr (kNormal)
        {
            normal[0] = src[3]; normal[1] = src[4]; normal[2] = src[5];
        }
        if constexpr (kTangent)
        {
            tangent[0] = src[6]; tangent[1] = src[7]; tangent[2] = src[8]; tangent[3] = src[9];
        }
        blended.Point(position, dst);
        if constexpr (kNormal)
            blended.Direction(normal, dst + 3);
        if constexpr (kTangent)
        {
            blended.Direction(tangent, dst + 6);
            // The fourth tangent component is not part of the direction and passes through
            // unchanged.
            dst[9] = tangent[3];
        }
    }
}
}

// This and the following eight functions only fix the template arguments. src, influences and dst
// must match the layout that the name spells out, here 12-byte vertices and 4-byte influences.
void SkinVertices1BonePosition(const Matrix4x4f* bones, const void* src, const void* end, const void* influences, void* dst)
{
    SkinVerticesImpl<1, false, false>(bones, src, end, influences, dst);
}

void SkinVertices1BonePositionNormal(const Matrix4x4f* bones, const void* src, const void* end, const void* influences, void* dst)
{
    SkinVerticesImpl<1, true, false>(bones, src, end, influences, dst);
}

void SkinVertices1BonePositionNormalTangent(const Matrix4x4f* bones, const void* src, const void* end, const void* influences, void* dst)
{
    SkinVerticesImpl<1, true, true>(bones, src, end, influences, dst);
}

// Two bones: each influence is two float weights followed by two 32-bit indices.
void SkinVertices2BonesPosition(const Matrix4x4f* bones, const void* src, const void* end, const void* influences, void* dst)
{
    SkinVerticesImpl<2, false, false>(bones, src, end, influences, dst);
}

void SkinVertices2BonesPositionNormal(const Matrix4x4f* bones, const void* src, const void* end, const void* influences, void* dst)
{
    SkinVerticesImpl<2, true, false>(bones, src, end, influences, dst);
}

void SkinVertices2BonesPositionNormalTangent(const Matrix4x4f* bones, const void* src, const void* end, const void* influences, void* dst)
{
    SkinVerticesImpl<2, true, true>(bones, src, end, influences, dst);
}

void SkinVertices4BonesPosition(const Matrix4x4f* bones, const void* src, const void* end, const void* influences, void* dst)
{
    SkinVerticesImpl<4, false, false>(bones, src, end, influences, dst);
}

void SkinVertices4BonesPositionNormal(const Matrix4x4f* bones, const void* src, const void* end, const void* influences, void* dst)
{
    SkinVerticesImpl<4, true, false>(bones, src, end, influences, dst);
}

// The largest case: 40 bytes per vertex and 32 bytes per influence.
void SkinVertices4BonesPositionNormalTangent(const Matrix4x4f* bones, const void* src, const void* end, const void* influences, void* dst)
{
    SkinVerticesImpl<4, true, true>(bones, src, end, influences, dst);
}

namespace
{
// Keeps the twelve elements that matter for an affine transform, named by their index in the
// column-major matrix. Being a local copy, it can't change through writes to the output, so the
// compiler need not reload it for each vertex.
struct AffineMatrix
{
    float m0, m1, m2, m4, m5, m6, m8, m9, m10, m12, m13, m14;

    explicit AffineMatrix(const Matrix4x4f& matrix)
        : m0(matrix[0]), m1(matrix[1]), m2(matrix[2]),
          m4(matrix[4]), m5(matrix[5]), m6(matrix[6]),
          m8(matrix[8]), m9(matrix[9]), m10(matrix[10]),
          m12(matrix[12]), m13(matrix[13]), m14(matrix[14]) {}

    void Point(const float* in, float* out) const
    {
        const float x = in[0], y = in[1], z = in[2];
        out[0] = m0 * x + m4 * y + m8 * z + m12;
        out[1] = m1 * x + m5 * y + m9 * z + m13;
        out[2] = m2 * x + m6 * y + m10 * z + m14;
    }

    void Direction(const float* in, float* out) const
    {
        const float x = in[0], y = in[1], z = in[2];
        out[0] = m0 * x + m4 * y + m8 * z;
        out[1] = m1 * x + m5 * y + m9 * z;
        out[2] = m2 * x + m6 * y + m10 * z;
    }
};

// kGroup selects what is transformed: 0 the position, 1 also the normal, 2 also the tangent.
// kCopyBytes is the size of the block passed through untouched and must be a multiple of 4.
template<int kGroup, int kCopyBytes>
void TransformVerticesStrided(const void* position, const void* positionEnd, const void* copyChannels,
                              const Matrix4x4f& matrix, void* dstVertex, int stride, const void* tangent)
{
    constexpr bool kNormal = kGroup >= 1;
    constexpr bool kTangent = kGroup >= 2;
    // The output is packed as position, normal, copied block, tangent. Group 2 with 8 copied bytes
    // takes 12 + 12 + 8 + 16 = 48 bytes per vertex.
    constexpr size_t kOutputBytes = 12 + (kNormal ? 12 : 0) + kCopyBytes + (kTangent ? 16 : 0);

    const AffineMatrix m(matrix);
    const char* src = static_cast<const char*>(position);
    const char* end = static_cast<const char*>(positionEnd);
    const char* copy = static_cast<const char*>(copyChannels);
    const char* tangentSrc = static_cast<const char*>(tangent);
    char* dst = static_cast<char*>(dstVertex);

    // stride is the byte distance between source vertices and has to be positive, or the loop
    // would not end. The copied block and the tangent advance by the same stride, while the output
    // advances by its packed size.
    for (; src < end; src += stride, dst += kOutputBytes)
    {
        Prefetch(src + 512);

        // Everything is read before anything is written, and each vertex
        // touches only its own input and output records. All fields are
        // 4-byte words, which the callers align to 4 bytes.
        const float* in = reinterpret_cast<const float*>(src);
        const float px = in[0], py = in[1], pz = in[2];
        float nx = 0.0f, ny = 0.0f, nz = 0.0f;
        if constexpr (kNormal)
        {
            // The normal must directly follow the position in the source; the copied block and the
            // tangent have pointers of their own.
            nx = in[3]; ny = in[4]; nz = in[5];
        }
        constexpr int kCopyWords = kCopyBytes / 4;
        // A zero-length array is not allowed, so one unused word stands in when nothing is copied.
        uint32_t copied[kCopyWords > 0 ? kCopyWords : 1];
        const uint32_t* copyWords = reinterpret_cast<const uint32_t*>(copy);
        for (int w = 0; w < kCopyWords; ++w)
            copied[w] = copyWords[w];
        float tx = 0.0f, ty = 0.0f, tz = 0.0f, tw = 0.0f;
        if constexpr (kTangent)
        {
            // tangent is dereferenced only in group 2.
            const float* t = reinterpret_cast<const float*>(tangentSrc);
            tx = t[0]; ty = t[1]; tz = t[2]; tw = t[3];
            tangentSrc += stride;
        }
        copy += stride;

        float* out = reinterpret_cast<float*>(dst);
        out[0] = m.m0 * px + m.m4 * py + m.m8 * pz + m.m12;
        out[1] = m.m1 * px + m.m5 * py + m.m9 * pz + m.m13;
        out[2] = m.m2 * px + m.m6 * py + m.m10 * pz + m.m14;
        // out walks through the record, so later fields land correctly whichever optional ones are
        // present. With a normal, the copied block starts at float 6, without one at float 3.
        out += 3;
        if constexpr (kNormal)
        {
            out[0] = m.m0 * nx + m.m4 * ny + m.m8 * nz;
            out[1] = m.m1 * nx + m.m5 * ny + m.m9 * nz;
            out[2] = m.m2 * nx + m.m6 * ny + m.m10 * nz;
            out += 3;
        }
        // Copied as integers, so the bit patterns arrive unchanged whatever type the channels
        // hold.
        uint32_t* outWords = reinterpret_cast<uint32_t*>(out);
        for (int w = 0; w < kCopyWords; ++w)
            outWords[w] = copied[w];
        out += kCopyWords;
        if constexpr (kTangent)
        {
            out[0] = m.m0 * tx + m.m4 * ty + m.m8 * tz;
            out[1] = m.m1 * tx + m.m5 * ty + m.m9 * tz;
            out[2] = m.m2 * tx + m.m6 * ty + m.m10 * tz;
            out[3] = tw;
        }
    }
}

// Source vertices are 20 bytes: a position and two more floats. Each output vertex holds the
// position, the optional normal, the colour, those two floats and the optional tangent.
template<bool kNormal, bool kTangent>
void TransformSpriteVerticesImpl(const void* srcVertex, const void* srcEnd, const Matrix4x4f& matrix, void* dstVertex, uint32_t color)
{
    constexpr size_t kSourceBytes = 20;
    // The fixed part is 12 bytes of position, 4 of colour and 8 for the two floats: 24 in all, 36
    // with the normal and 52 with the tangent too.
    constexpr size_t kOutputBytes = 24 + (kNormal ? 12 : 0) + (kTangent ? 16 : 0);

    const AffineMatrix m(matrix);
    // A sprite is flat, so one normal and one tangent serve all its vertices. They are the
    // transformed local -Z and +X axes, read straight from matrix columns and not normalised.
    const float normal[3] = { -matrix[8], -matrix[9], -matrix[10] };
    const float tangent[4] = { matrix[0], matrix[1], matrix[2], -1.0f };

    const char* src = static_cast<const char*>(srcVertex);
    const char* end = static_cast<const char*>(srcEnd);
    char* dst = static_cast<char*>(dstVertex);
    // Output records are larger than source records, so the buffers must not overlap: the first 24
    // bytes written would already reach into the second source vertex at byte 20.
    for (; src < end; src += kSourceBytes, dst += kOutputBytes)
    {
        float in[5];
        std::memcpy(in, src, sizeof(in));
        char out[kOutputBytes];
        float position[3];
        m.Point(in, position);
        std::memcpy(out, position, 12);
        size_t offset = 12;
        if constexpr (kNormal)
        {
            std::memcpy(out + offset, normal, 12);
            offset += 12;
        }
        std::memcpy(out + offset, &color, 4);
        // Skips the 4 colour bytes just written; the step of 12 below covers colour and floats
        // together.
        std::memcpy(out + offset + 4, in + 3, 8);
        offset += 12;
        if constexpr (kTangent)
            std::memcpy(out + offset, tangent, 16);
        std::memcpy(dst, out, kOutputBytes);
    }
}
}

// The position in the table is group * 6 + copied bytes / 4, so the order of entries must not
// change. Group 2 with 8 copied bytes is entry 2 * 6 + 2 = 14.
const VertexTransformKernel VertexTransformKernelTable[kVertexTransformKernelCount] = {
    TransformVerticesStrided<0, 0>, TransformVerticesStrided<0, 4>, TransformVerticesStrided<0, 8>,
    TransformVerticesStrided<0, 12>, TransformVerticesStrided<0, 16>, TransformVerticesStrided<0, 20>,
    TransformVerticesStrided<1, 0>, TransformVerticesStrided<1, 4>, TransformVerticesStrided<1, 8>,
    TransformVerticesStrided<1, 12>, TransformVerticesStrided<1, 16>, TransformVerticesStrided<1, 20>,
    TransformVerticesStrided<2, 0>, TransformVerticesStrided<2, 4>, TransformVerticesStrided<2, 8>,
    TransformVerticesStrided<2, 12>, TransformVerticesStrided<2, 16>, TransformVerticesStrided<2, 20>,
};

// Writes 24 bytes per vertex; dst needs room for that many times the number of 20-byte source
// vertices.
void TransformSpriteVertices(const void* src, const void* srcEnd, const Matrix4x4f& matrix, void* dst, uint32_t color)
{
    TransformSpriteVerticesImpl<false, false>(src, srcEnd, matrix, dst, color);
}

void TransformSpriteVerticesNormal(const void* src, const void* srcEnd, const Matrix4x4f& matrix, void* dst, uint32_t color)
{
    TransformSpriteVerticesImpl<true, false>(src, srcEnd, matrix, dst, color);
}

// Writes 52 bytes per vertex, with the tangent at byte 36.
void TransformSpriteVerticesNormalTangent(const void* src, const void* srcEnd, const Matrix4x4f& matrix, void* dst, uint32_t color)
{
    TransformSpriteVerticesImpl<true, true>(src, srcEnd, matrix, dst, color);
}
