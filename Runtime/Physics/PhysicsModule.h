#pragma once

#include "Runtime/Objects/IPhysics.h"

// The 3D physics module: its classes' registration, and IPhysics, through
// which the core, meshes, audio and the scripting host reach 3D physics.
class PhysicsModule : public IPhysics
{
public:
    // Hands the module's classes to the class registry, before the engine
    // runs class registration.
    static void RegisterClasses();

    void SetRigidbodyState(Rigidbody& body, const RigidbodyState& state) override;
    void GetRigidbodyState(Rigidbody& body, RigidbodyState& state) override;
    Vector3f GetRigidbodyVelocity(Rigidbody& body) override;
    Vector3f GetGravity() override;
    void* CreateMeshFromStream(int convex, MemoryStream& stream) override;
    void ReleaseTriangleMesh(void* mesh) override;
    void ReleaseConvexMesh(void* mesh) override;
    void SetCapsuleHeight(Component& collider, float height) override;
    MonoObject* ConvertCollisionToScript(Collision& collision) override;
    PPtr<PhysicMaterial> GetColliderMaterial(Collider& collider) override;
    PPtr<Mesh> GetMeshColliderMesh(MeshCollider& collider) override;
    bool CookMesh(Mesh& mesh, int convex, const Matrix4x4f& transform, int flags, MemoryStream& stream) override;
    void* CookAndCreateMesh(Mesh& mesh, int convex, const Matrix4x4f& transform, int flags) override;
    MemoryStream* CookMeshToNewStream(Mesh& mesh, int convex) override;
    void DeleteStream(MemoryStream* stream) override;
    void ReleaseHeightField(void* heightField) override;
    void* CreateHeightField(const void* description) override;
    void SetUpSkinnedCloth(Object& cloth, void* positions, void* normals, void* tangents, size_t stride) override;
};
