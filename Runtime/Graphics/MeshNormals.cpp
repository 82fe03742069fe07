/*
 * Computes smooth vertex normals in three passes: clear, accumulate, normalize. Positions are read
 * while normals are being written, so the two must not share storage.
 */
#include "Runtime/Graphics/MeshNormals.h"

#include <cmath>

void RecalculateNormals(StrideIterator<Vector3f> positions, const uint32_t* indices, uint32_t vertexCount,
                        uint32_t triangleCount, StrideIterator<Vector3f> normals)
{
    for (uint32_t v = 0; v < vertexCount; ++v)
        normals[v] = Vector3f(0.0f, 0.0f, 0.0f);
    for (uint32_t t = 0; t < triangleCount; ++t)
    {
        const uint32_t i0 = indices[3 * t], i1 = indices[3 * t + 1], i2 = indices[3 * t + 2];
        if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount)
            continue;
        const Vector3f a = positions[i1] - positions[i0];
        const Vector3f b = positions[i2] - positions[i0];
        // The cross product of two edges, as long as twice the triangle's area: edges (1, 0, 0)
        // and (0, 1, 0) give (0, 0, 1).
        const Vector3f n(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
        normals[i0] += n;
        normals[i1] += n;
        normals[i2] += n;
    }
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        Vector3f& n = normals[v];
        const float squared = n.x * n.x + n.y * n.y + n.z * n.z;
        // Unused vertices and cancelled sums would otherwise divide by zero.
        if (squared != 0.0f)
            n *= 1.0f / std::sqrt(squared);
    }
}
