#pragma once

// Vertex runs written into batch geometry: the mesh vertices of dynamic
// batching and the UI canvas, and sprite vertices.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Graphics/VertexData.h"

// Writes vertexCount vertices interleaved, present channels only: position
// (the matrix as an affine transform), normal, colour, texcoord0, texcoord1,
// tangent; a null iterator is an absent channel. Normals and tangent xyz take
// the matrix's 3x3 part divided by the length of its first column, so a
// uniform scale leaves their length. A run of one stream (multipleStreams
// false) whose colour and texture coordinates lie without a gap goes through
// the vector kernels instead, which skip that division. Returns the end of
// what was written.
uint8_t* TransformVertices(StrideIterator<Vector3f> positions, StrideIterator<Vector3f> normals,
                           StrideIterator<ColorRGBA32> colors, StrideIterator<Vector2f> texCoords0,
                           StrideIterator<Vector2f> texCoords1, StrideIterator<Vector4f> tangents,
                           uint8_t* destination, const Matrix4x4f& matrix, uint32_t vertexCount,
                           bool multipleStreams);

// Transforms 20-byte sprite vertices (position, uv) into batch vertices:
// position, [normal = -(third column)], colour, uv, [tangent]: 24, 36 or 52
// bytes each. A tangent without a normal is not a form: it writes 24 bytes.
void TransformSpriteVertices(uint8_t* destination, const Matrix4x4f& matrix, size_t sourceByteCount,
                             const void* source, uint32_t color, bool withNormal, bool withTangent);
