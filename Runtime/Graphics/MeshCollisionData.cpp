/*
 * Creates the two shared physics meshes on first request and hands back the stored pointer
 * afterwards; dirtiness is only recorded here, never acted on.
 */
#include "Runtime/Graphics/MeshCollisionData.h"

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Objects/IPhysics.h"

namespace
{
// Kind 0 is the triangle mesh and 1 the convex one. A null result leaves the field null, so the
// next request tries again.
void* GetShared(void*& stored, Mesh& mesh, int kind)
{
    if (stored != nullptr)
        return stored;
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr)
        return nullptr;
    Matrix4x4f identity;
    identity.SetIdentity();
    stored = physics->CookAndCreateMesh(mesh, kind, identity, 0);
    return stored;
}
} // namespace

void* MeshCollisionData::GetSharedTriangleMesh(Mesh& mesh)
{
    return GetShared(m_TriangleMesh, mesh, 0);
}

void* MeshCollisionData::GetSharedConvexMesh(Mesh& mesh)
{
    return GetShared(m_ConvexMesh, mesh, 1);
}

void MeshCollisionData::MarkDirty()
{
    if (HasAny())
        m_Dirty = 1;
}

void MeshCollisionData::Release()
{
    IPhysics* physics = GetIPhysics();
    if (m_TriangleMesh != nullptr && physics != nullptr)
        physics->ReleaseTriangleMesh(m_TriangleMesh);
    // Clearing the field makes a second Release do nothing.
    m_TriangleMesh = nullptr;
    if (m_ConvexMesh != nullptr && physics != nullptr)
        physics->ReleaseConvexMesh(m_ConvexMesh);
    m_ConvexMesh = nullptr;
}
