#pragma once

// One mesh built from many (mesh, submesh, matrix) instances: their vertices
// one after another, their submeshes' triangles merged into one submesh or
// kept one per instance.

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/dynamic_array.h"

class Mesh;

struct CombineInstance
{
    Mesh* mesh = nullptr;
    int subMeshIndex = 0;
    Matrix4x4f transform;
    // Applied to the second texture coordinates: scale x, scale y, offset x,
    // offset y.
    float lightmapScaleOffset[4] = {1.0f, 1.0f, 0.0f, 0.0f};
    int vertexOffset = 0;
};

// Refuses (with an error, the target unchanged) an unreadable target, an
// unreadable instance mesh and the target among the instances; null meshes
// and invalid submesh indices are passed over with a warning.
void CombineMeshes(const dynamic_array<CombineInstance>& instances, Mesh& target, bool mergeSubMeshes,
                   bool useMatrices);
