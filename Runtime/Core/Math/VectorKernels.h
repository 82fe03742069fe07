#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"

// The engine's batch geometry loops. Each has a fixed memory contract: the
// record layouts below, tightly packed, and exactly those records are read and
// written.
//
// Skin vertex records: position (12 bytes); position, normal (24 bytes);
// position, normal, tangent xyzw (40 bytes).
// Influence records: one bone: index (int32); two bones: weight0, weight1,
// index0, index1 (16 bytes); four bones: weight0..3, index0..3 (32 bytes).
// Sprite source vertex: position (3 floats), uv (2 floats).

// Matrix kernels. Inputs are read completely before the output is written, so
// dst or out may be an input.
void CopyMatrix4x4(const Matrix4x4f& src, Matrix4x4f& dst);
void TransposeMatrix4x4(const Matrix4x4f& src, Matrix4x4f& dst);
void MultiplyMatrices4x4Kernel(const Matrix4x4f& lhs, const Matrix4x4f& rhs, Matrix4x4f& out);
// out[i] = lhs[i] * rhs[i].
void MultiplyMatrixArray4x4(const Matrix4x4f* lhs, const Matrix4x4f* rhs, Matrix4x4f* out, size_t count);
// out[i] = base * (lhs[i] * rhs[i]); out may be lhs.
void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f& base, const Matrix4x4f* lhs, const Matrix4x4f* rhs, Matrix4x4f* out, size_t count);

// Skinning: each vertex is moved by the weighted sum of its bones' matrices.
// Weights are used as given; indices must be valid. Output records have the
// input layout; normals and tangents are not renormalised, tangent w passes.
typedef void (*SkinVerticesKernel)(const Matrix4x4f* bones, const void* srcVertex, const void* srcVertexEnd, const void* influences, void* dstVertex);

void SkinVertices1BonePosition(const Matrix4x4f* bones, const void* srcVertex, const void* srcVertexEnd, const void* influences, void* dstVertex);
void SkinVertices1BonePositionNormal(const Matrix4x4f* bones, const void* srcVertex, const void* srcVertexEnd, const void* influences, void* dstVertex);
void SkinVertices1BonePositionNormalTangent(const Matrix4x4f* bones, const void* srcVertex, const void* srcVertexEnd, const void* influences, void* dstVertex);
void SkinVertices2BonesPosition(const Matrix4x4f* bones, const void* srcVertex, const void* srcVertexEnd, const void* influences, void* dstVertex);
void SkinVertices2BonesPositionNormal(const Matrix4x4f* bones, const void* srcVertex, const void* srcVertexEnd, const void* influences, void* dstVertex);
void SkinVertices2BonesPositionNormalTangent(const Matrix4x4f* bones, const void* srcVertex, const void* srcVertexEnd, const void* influences, void* dstVertex);
void SkinVertices4BonesPosition(const Matrix4x4f* bones, const void* srcVertex, const void* srcVertexEnd, const void* influences, void* dstVertex);
void SkinVertices4BonesPositionNormal(const Matrix4x4f* bones, const void* srcVertex, const void* srcVertexEnd, const void* influences, void* dstVertex);
void SkinVertices4BonesPositionNormalTangent(const Matrix4x4f* bones, const void* srcVertex, const void* srcVertexEnd, const void* influences, void* dstVertex);

// Interleaved vertex transforms. The input is one stream of the given stride
// in which a normal directly follows the position; copyChannels points at a
// contiguous block of colour and texture coordinates that is moved unchanged.
// Output record: position, [normal], copied bytes, [tangent].
typedef void (*VertexTransformKernel)(const void* position, const void* positionEnd, const void* copyChannels,
                                      const Matrix4x4f& matrix, void* dst, int stride, const void* tangent);

enum
{
    kVertexTransformGroupCount = 3,
    kVertexTransformCopySizeCount = 6,
    kVertexTransformKernelCount = kVertexTransformGroupCount * kVertexTransformCopySizeCount
};

// Entry 6 * group + k: group 0 position, 1 position and normal, 2 position,
// normal and tangent; k copies 0, 4, 8, 12, 16 or 20 bytes, that is
// k = (colour present) + 2 * (first uv set present) + 2 * (second uv set present).
extern const VertexTransformKernel VertexTransformKernelTable[kVertexTransformKernelCount];

// Sprite expansion: position, [normal = -(third column)], colour, uv,
// [tangent = (first column, -1)]; 24, 36 or 52 output bytes per vertex.
void TransformSpriteVertices(const void* src, const void* srcEnd, const Matrix4x4f& matrix, void* dst, uint32_t color);
void TransformSpriteVerticesNormal(const void* src, const void* srcEnd, const Matrix4x4f& matrix, void* dst, uint32_t color);
void TransformSpriteVerticesNormalTangent(const void* src, const void* srcEnd, const Matrix4x4f& matrix, void* dst, uint32_t color);
