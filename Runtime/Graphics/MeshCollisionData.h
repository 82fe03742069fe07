#pragma once

// The physics meshes 3D physics derives from a mesh, shared by every mesh
// collider without scaling. While a mesh loads on the loading thread the two
// fields hold cooked streams, which integration turns into physics meshes.

#include <cstdint>

class Mesh;

class MeshCollisionData
{
public:
    // The stored physics mesh of that kind, built from the mesh (identity
    // matrix, no scaling) and stored when there is none; null without 3D
    // physics or when the mesh cannot be cooked.
    void* GetSharedTriangleMesh(Mesh& mesh);
    void* GetSharedConvexMesh(Mesh& mesh);
    // Positions or indices changed: the stored meshes no longer fit.
    void MarkDirty();
    // Releases both physics meshes; the dirty mark stays.
    void Release();

    bool IsDirty() const { return m_Dirty != 0; }
    bool HasAny() const { return m_ConvexMesh != nullptr || m_TriangleMesh != nullptr; }

    void* m_ConvexMesh = nullptr;
    void* m_TriangleMesh = nullptr;
    uint8_t m_Dirty = 0;
};
