/*
 * Builds a kit collision shape from a mesh and keeps it in step with the mesh, flags and scale it
 * was made from. CreateShape does the main work: it picks the mesh's shared cooked data or a
 * privately cooked copy, links the collider into the mesh's user list and passes the kit mesh to
 * CreateMeshShape. The setters, the load step and scale changes return to CreateShape, while
 * RecreateShape keeps the kit mesh and replaces just the shape. m_SharedCooked records who owns
 * the kit mesh, so it must describe the live shape until DestroyShape has read it.
 */
#include "Runtime/Physics/MeshCollider.h"

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Objects/DataOnlyComponents.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/MeshCooking.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace
{
// Drops the shape when the mesh announces that its data is going. m_Mesh stays set, so a later
// CreateShape can build from the same mesh again.
void HandleMeshDelete(Object* receiver, int, MessageData&)
{
    static_cast<MeshCollider*>(receiver)->DestroyShape();
}

uint32_t TriangleIndexCount(const Mesh& mesh)
{
    uint32_t count = 0;
    for (int i = 0; i < mesh.GetSubMeshCount(); ++i)
        count += mesh.GetSubMesh(i).indexCount;
    return count;
}
} // namespace

MeshCollider::MeshCollider(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_SmoothSphereCollisions(false), m_Convex(false), m_SharedCooked(false),
      m_BuiltFromMesh(0), m_MeshUser(this)
{
}

MeshCollider::~MeshCollider()
{
    // The list node is a member of this object, so it has to leave the mesh's user list before the
    // object dies, or the list would point into freed memory.
    MeshCollider::DestroyShape();
    m_MeshUser.RemoveFromList();
}

void MeshCollider::InitializeClass()
{
    RegisterClassMessage(kClassID, kDidModifyMeshDelete, HandleMeshDelete, 0);
}

template <class TransferFunction> void MeshCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_SmoothSphereCollisions, "m_SmoothSphereCollisions");
    transfer.Transfer(m_Convex, "m_Convex");
    // Part of the stored layout: the padding follows the two bools and precedes the mesh
    // reference, so moving a field changes how existing data is read.
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh");
}

void MeshCollider::CreateShape(Rigidbody* ignore)
{
    // The old shape goes first because DestroyShape reads m_SharedCooked to decide whether to
    // release the kit mesh, and the code below overwrites that flag.
    if (m_Shape != nullptr)
        DestroyShape();
    Mesh* mesh = m_Mesh.Resolve();
    if (mesh == nullptr)
    {
        // Zero means built from nothing, which lets SetSharedMesh accept the next mesh whatever
        // its id.
        m_BuiltFromMesh = 0;
        return;
    }
    m_BuiltFromMesh = mesh->GetInstanceID();
    // A mesh without vertices or indices gives no shape and no user link, though its id is already
    // recorded.
    if (mesh->GetVertexCount() == 0 || TriangleIndexCount(*mesh) == 0)
        return;
    Transform* transform = GetOwnTransform();
    Matrix4x4f scale;
    scale.SetIdentity();
    const int scaleType = transform != nullptr ? transform->GetWorldScaleMatrix(scale) : 0;
    void* kitMesh = nullptr;
    MeshCollisionData& shared = mesh->GetCollisionData();
    // The shared meshes carry no scale, so they serve only when the scale type is 0 and the shared
    // data is not dirty. Otherwise this collider cooks and owns its own mesh.
    if (scaleType != 0 || shared.IsDirty())
    {
        m_SharedCooked = false;
        kitMesh = CookAndCreateMesh(*mesh, m_Convex ? 1 : 0, scale, scaleType);
    }
    else
    {
        m_SharedCooked = true;
        kitMesh = m_Convex ? shared.GetSharedConvexMesh(*mesh) : shared.GetSharedTriangleMesh(*mesh);
    }
    if (kitMesh == nullptr)
        return;
    // Linked only once a kit mesh exists, so that the mesh can reach this collider when its data
    // goes. DestroyShape takes the link out again.
    mesh->GetUsers().push_back(m_MeshUser);
    CreateMeshShape(kitMesh, ignore);
    // A private mesh that found no shape goes at once.
    if (m_Shape == nullptr && !m_SharedCooked)
    {
        if (NxPhysicsSDK* sdk = GetPhysicsSDK())
        {
            if (m_Convex)
                sdk->releaseConvexMesh(*static_cast<NxConvexMesh*>(kitMesh));
            else
                sdk->releaseTriangleMesh(*static_cast<NxTriangleMesh*>(kitMesh));
        }
    }
}

void MeshCollider::CreateMeshShape(void* kitMesh, Rigidbody* ignore)
{
    if (kitMesh == nullptr)
        return;
    const NxU32 flags = m_SmoothSphereCollisions ? NX_MESH_SMOOTH_SPHERE_COLLISIONS : 0;
    // The void pointer carries no type, so the kit mesh must be of the kind m_Convex names: a
    // convex mesh when true, a triangle mesh when false.
    if (m_Convex)
    {
        NxConvexShapeDesc desc;
        desc.meshData = static_cast<NxConvexMesh*>(kitMesh);
        desc.meshFlags = flags;
        FinishCreateShape(desc, true, ignore);
    }
    else
    {
        NxTriangleMeshShapeDesc desc;
        desc.meshData = static_cast<NxTriangleMesh*>(kitMesh);
        desc.meshFlags = flags;
        FinishCreateShape(desc, true, ignore);
    }
}

void MeshCollider::DestroyShape()
{
    // Unlinked before the null check, because CreateShape can link the collider and still end up
    // without a shape.
    m_MeshUser.RemoveFromList();
    if (m_Shape == nullptr)
        return;
    // The shape itself is asked for its kind, since SetConvex has already changed m_Convex when it
    // gets here. The kit meshes are fetched now because the shape that leads to them is gone after
    // the base call.
    NxConvexShape* convex = m_Shape->isConvexMesh();
    NxTriangleMeshShape* triangles = m_Shape->isTriangleMesh();
    NxConvexMesh* convexMesh = convex != nullptr ? &convex->getConvexMesh() : nullptr;
    NxTriangleMesh* triangleMesh = triangles != nullptr ? &triangles->getTriangleMesh() : nullptr;
    Collider::DestroyShape();
    // Shared kit meshes belong to the mesh's collision data and may serve other colliders, so only
    // a private one is released below.
    if (m_SharedCooked)
        return;
    // The kit frees a released mesh when its last shape goes.
    if (NxPhysicsSDK* sdk = GetPhysicsSDK())
    {
        if (convexMesh != nullptr)
            sdk->releaseConvexMesh(*convexMesh);
        if (triangleMesh != nullptr)
            sdk->releaseTriangleMesh(*triangleMesh);
    }
}

// Replaces the shape around the same kit mesh, which spares a new cook. m_SharedCooked and
// m_BuiltFromMesh therefore stay valid as they are.
void MeshCollider::RecreateShape()
{
    if (m_Shape == nullptr)
        return;
    NxConvexMesh* convexMesh = nullptr;
    NxTriangleMesh* triangleMesh = nullptr;
    if (NxConvexShape* convex = m_Shape->isConvexMesh())
        convexMesh = &convex->getConvexMesh();
    else if (NxTriangleMeshShape* triangles = m_Shape->isTriangleMesh())
        triangleMesh = &triangles->getTriangleMesh();
    // The base release keeps the kit mesh and the user link.
    Collider::DestroyShape();
    CreateMeshShape(convexMesh != nullptr ? static_cast<void*>(convexMesh) : triangleMesh, nullptr);
    // The new body may take no such shape (a triangle mesh on a dynamic
    // body): a private mesh that found no shape goes at once, as in
    // CreateShape.
    if (m_Shape == nullptr && !m_SharedCooked)
        if (NxPhysicsSDK* sdk = GetPhysicsSDK())
        {
            if (convexMesh != nullptr)
                sdk->releaseConvexMesh(*convexMesh);
            if (triangleMesh != nullptr)
                sdk->releaseTriangleMesh(*triangleMesh);
        }
}

void MeshCollider::OnScaleChanged()
{
    // A private mesh has the scale baked into its vertices, so a new scale needs a full build,
    // which may also switch between shared and private data.
    CreateShape(nullptr);
}

void MeshCollider::OnTransformChanged(int mask)
{
    Collider::OnTransformChanged(mask);
    // With no shape there is nothing to move, so an active collider tries a full build instead,
    // which already uses the current transform.
    if (m_Shape == nullptr)
    {
        if (IsActiveAndEnabled())
            CreateShape(nullptr);
        return;
    }
    FollowTransformChange(mask);
}

void MeshCollider::SetSharedMesh(PPtr<Mesh> mesh)
{
    // Compares with the mesh last built from, not with m_Mesh, so OnLoaded can pass m_Mesh itself
    // and still have a changed reference noticed.
    if (mesh.GetInstanceID() == m_BuiltFromMesh && m_BuiltFromMesh != 0)
        return;
    m_Mesh = mesh;
    if (IsActiveAndEnabled())
        CreateShape(nullptr);
}

void MeshCollider::SetConvex(bool convex)
{
    // The flag selects a different kind of kit mesh and shape, so a live shape is rebuilt from the
    // mesh; without one the value is just kept for the next build.
    m_Convex = convex;
    if (m_Shape != nullptr)
        CreateShape(nullptr);
}

void MeshCollider::SetSmoothSphereCollisions(bool smooth)
{
    m_SmoothSphereCollisions = smooth;
    if (m_Shape != nullptr)
        CreateShape(nullptr);
}

void MeshCollider::OnLoaded(int mode)
{
    if (m_Shape != nullptr)
    {
        // Loading may have changed the fields under a live shape, so each setting is compared with
        // what the shape was really built with.
        if (m_Convex != (m_Shape->isConvexMesh() != nullptr))
            CreateShape(nullptr);
        if (m_Shape != nullptr)
        {
            NxU32 flags = 0;
            if (NxConvexShape* convex = m_Shape->isConvexMesh())
                flags = convex->getMeshFlags();
            else if (NxTriangleMeshShape* triangles = m_Shape->isTriangleMesh())
                flags = triangles->getMeshFlags();
            // The mask is turned into a bool before the comparison, because the raw flag bit need
            // not equal 1.
            if (((flags & NX_MESH_SMOOTH_SPHERE_COLLISIONS) != 0) != m_SmoothSphereCollisions)
                CreateShape(nullptr);
        }
        // Comes last because a rebuild above already records the current mesh's id, in which case
        // this call finds a match and does not build again.
        SetSharedMesh(m_Mesh);
    }
    Super::OnLoaded(mode);
}

void MeshCollider::Reset()
{
    Super::Reset();
    Ardyn::GameObject* gameObject = GetGameObject();
    auto* filter = gameObject != nullptr ? static_cast<MeshFilter*>(gameObject->GetComponentOfClass(ClassID::MeshFilter))
                                         : nullptr;
    // Only an empty reference is filled from the filter; a mesh already assigned survives the
    // reset.
    if (filter != nullptr && m_Mesh.GetInstanceID() == 0)
    {
        const PPtr<Mesh> mesh = filter->GetSharedMesh();
        if (mesh.GetInstanceID() != m_Mesh.GetInstanceID())
        {
            m_Mesh = mesh;
            if (IsActiveAndEnabled())
                CreateShape(nullptr);
        }
    }
    m_SmoothSphereCollisions = false;
    m_Convex = false;
}

IMPLEMENT_OBJECT_CLASS(MeshCollider, &MeshCollider::InitializeClass)
