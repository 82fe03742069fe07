#pragma once

#include "Runtime/Objects/ListNode.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Physics/Collider.h"

class Mesh;

// A collider shaped by a mesh: a kit triangle mesh, or its convex hull. An
// unscaled collider uses the mesh's shared cooked meshes; a scaled one cooks
// a private copy with the scale baked in and releases it with its shape. The
// collider is a user of its mesh, which tells it when its data goes.
class MeshCollider : public Collider
{
    DECLARE_OBJECT_CLASS(MeshCollider, Collider)
public:
    MeshCollider(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();
    void OnLoaded(int mode) override;
    // Takes the mesh of the game object's mesh filter.
    void Reset() override;
    void CreateShape(Rigidbody* ignore) override;
    void OnScaleChanged() override;
    void DestroyShape() override;
    void RecreateShape() override;
    void OnTransformChanged(int mask) override;

    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    // Nothing when the mesh is the one the shape was built from.
    void SetSharedMesh(PPtr<Mesh> mesh);
    bool GetConvex() const { return m_Convex; }
    void SetConvex(bool convex);
    bool GetSmoothSphereCollisions() const { return m_SmoothSphereCollisions; }
    void SetSmoothSphereCollisions(bool smooth);
    // Whether the shape uses the mesh's shared cooked data.
    bool UsesSharedMesh() const { return m_SharedCooked; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~MeshCollider() override;

private:
    void CreateMeshShape(void* kitMesh, Rigidbody* ignore);

    bool m_SmoothSphereCollisions;
    bool m_Convex;
    bool m_SharedCooked;
    PPtr<Mesh> m_Mesh;
    int m_BuiltFromMesh;
    ListNode<Object> m_MeshUser;
};
