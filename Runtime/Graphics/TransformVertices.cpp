#include "Runtime/Graphics/TransformVertices.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/Math/VectorKernels.h"

namespace
{
const uint8_t* Address(const void* pointer)
{
    return static_cast<const uint8_t*>(pointer);
}

// Whether the channels lie as the vector kernels read them: one stride, the
// normal right after the position, colour and texture coordinates as one
// block without a gap.
bool FitsVectorKernels(StrideIterator<Vector3f> positions, StrideIterator<Vector3f> normals,
                       StrideIterator<ColorRGBA32> colors, StrideIterator<Vector2f> texCoords0,
                       StrideIterator<Vector2f> texCoords1, StrideIterator<Vector4f> tangents)
{
    if (positions.IsNull() || (!tangents.IsNull() && normals.IsNull()))
        return false;
    if (!colors.IsNull() && !texCoords1.IsNull() && texCoords0.IsNull())
        return false;
    const int stride = positions.GetStride();
    const uint8_t* base = Address(positions.GetPointer());
    if (!normals.IsNull() && (normals.GetStride() != stride || Address(normals.GetPointer()) != base + 12))
        return false;
    if (!tangents.IsNull() && tangents.GetStride() != stride)
        return false;
    const uint8_t* next = nullptr;
    const struct
    {
        const void* pointer;
        int stride;
        int size;
    } extras[3] = {{colors.GetPointer(), colors.GetStride(), 4},
                   {texCoords0.GetPointer(), texCoords0.GetStride(), 8},
                   {texCoords1.GetPointer(), texCoords1.GetStride(), 8}};
    for (const auto& extra : extras)
    {
        if (extra.pointer == nullptr)
            continue;
        if (extra.stride != stride || (next != nullptr && Address(extra.pointer) != next))
            return false;
        next = Address(extra.pointer) + extra.size;
    }
    return true;
}

void TransformDirection(const Matrix4x4f& m, float scale, const float* in, float* out)
{
    out[0] = (m[0] * in[0] + m[4] * in[1] + m[8] * in[2]) * scale;
    out[1] = (m[1] * in[0] + m[5] * in[1] + m[9] * in[2]) * scale;
    out[2] = (m[2] * in[0] + m[6] * in[1] + m[10] * in[2]) * scale;
}
} // namespace

uint8_t* TransformVertices(StrideIterator<Vector3f> positions, StrideIterator<Vector3f> normals,
                           StrideIterator<ColorRGBA32> colors, StrideIterator<Vector2f> texCoords0,
                           StrideIterator<Vector2f> texCoords1, StrideIterator<Vector4f> tangents,
                           uint8_t* destination, const Matrix4x4f& matrix, uint32_t vertexCount,
                           bool multipleStreams)
{
    if (vertexCount == 0)
        return destination;

    if (!multipleStreams && FitsVectorKernels(positions, normals, colors, texCoords0, texCoords1, tangents))
    {
        const int group = tangents.IsNull() ? (normals.IsNull() ? 0 : 1) : 2;
        const int copyIndex = (colors.IsNull() ? 0 : 1) + 2 * ((texCoords0.IsNull() ? 0 : 1) + (texCoords1.IsNull() ? 0 : 1));
        const void* copy = !colors.IsNull() ? colors.GetPointer()
                           : !texCoords0.IsNull() ? texCoords0.GetPointer()
                           : !texCoords1.IsNull() ? texCoords1.GetPointer()
                                                  : positions.GetPointer();
        const int stride = positions.GetStride();
        const uint8_t* begin = Address(positions.GetPointer());
        VertexTransformKernelTable[kVertexTransformCopySizeCount * group + copyIndex](
            begin, begin + size_t(vertexCount) * stride, copy, matrix, destination, stride, tangents.GetPointer());
        const size_t outputBytes = 12 + (group >= 1 ? 12 : 0) + 4 * size_t(copyIndex) + (group >= 2 ? 16 : 0);
        return destination + outputBytes * vertexCount;
    }

    // Directions keep their length under a uniform scale; a degenerate first
    // column leaves the 3x3 part as it is.
    const float columnLength = std::sqrt(matrix[0] * matrix[0] + matrix[1] * matrix[1] + matrix[2] * matrix[2]);
    const float directionScale = columnLength > 1e-6f ? 1.0f / columnLength : 1.0f;
    uint8_t* out = destination;
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        if (!positions.IsNull())
        {
            const Vector3f p = matrix.MultiplyPoint3(positions[v]);
            std::memcpy(out, &p, 12);
            out += 12;
        }
        if (!normals.IsNull())
        {
            float n[3];
            TransformDirection(matrix, directionScale, &normals[v].x, n);
            std::memcpy(out, n, 12);
            out += 12;
        }
        if (!colors.IsNull())
        {
            std::memcpy(out, &colors[v], 4);
            out += 4;
        }
        if (!texCoords0.IsNull())
        {
            std::memcpy(out, &texCoords0[v], 8);
            out += 8;
        }
        if (!texCoords1.IsNull())
        {
            std::memcpy(out, &texCoords1[v], 8);
            out += 8;
        }
        if (!tangents.IsNull())
        {
            const Vector4f& t = tangents[v];
            float result[4];
            TransformDirection(matrix, directionScale, &t.x, result);
            result[3] = t.w;
            std::memcpy(out, result, 16);
            out += 16;
        }
    }
    return out;
}

void TransformSpriteVertices(uint8_t* destination, const Matrix4x4f& matrix, size_t sourceByteCount,
                             const void* source, uint32_t color, bool withNormal, bool withTangent)
{
    const void* end = Address(source) + sourceByteCount;
    if (!withNormal)
        TransformSpriteVertices(source, end, matrix, destination, color);
    else if (!withTangent)
        TransformSpriteVerticesNormal(source, end, matrix, destination, color);
    else
        TransformSpriteVerticesNormalTangent(source, end, matrix, destination, color);
}
