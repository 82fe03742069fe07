#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Graphics/VertexData.h"

// Normals from positions and triangles: each triangle adds its unnormalized
// face normal (larger faces weigh more) to its three vertices, then every
// sum is normalized; a zero sum stays zero. Triangles that name a vertex at
// or past vertexCount are skipped.
void RecalculateNormals(StrideIterator<Vector3f> positions, const uint32_t* indices, uint32_t vertexCount,
                        uint32_t triangleCount, StrideIterator<Vector3f> normals);
