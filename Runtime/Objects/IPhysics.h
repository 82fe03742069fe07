#pragma once

// The 3D physics module's face towards the engine core, installed at the
// module's initialisation and cleared at its clean-up. It is declared with
// the object model because primitive creation sizes capsules through it;
// every other module interface is the player's (Player/ModuleInterfaces).
// Physics meshes, height fields and cooked streams are the module's own
// handles: the core keeps them without looking inside.

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/PPtr.h"

class Collider;
class Mesh;
class MemoryStream;
class MeshCollider;
class PhysicMaterial;
class Rigidbody;
struct Matrix4x4f;
struct Collision;
typedef struct _MonoObject MonoObject;

class IPhysics
{
public:
    // A body's pose and velocities, as the state operations read and write it.
    struct RigidbodyState
    {
        Vector3f position;
        Quaternionf rotation;
        Vector3f velocity;
        Vector3f angularVelocity;
    };

    IPhysics() = default;
    IPhysics(const IPhysics&) = delete;
    IPhysics& operator=(const IPhysics&) = delete;
    virtual ~IPhysics() {}

    virtual void SetRigidbodyState(Rigidbody& body, const RigidbodyState& state) = 0;
    virtual void GetRigidbodyState(Rigidbody& body, RigidbodyState& state) = 0;
    // Audio reads the velocity of a source's body for its Doppler shift.
    virtual Vector3f GetRigidbodyVelocity(Rigidbody& body) = 0;
    virtual Vector3f GetGravity() = 0;
    // A physics mesh (kind 1 convex, else triangle) from cooked data; null
    // when the data is refused.
    virtual void* CreateMeshFromStream(int convex, MemoryStream& stream) = 0;
    virtual void ReleaseTriangleMesh(void* mesh) = 0;
    virtual void ReleaseConvexMesh(void* mesh) = 0;
    // Primitive creation sizes a capsule collider through this; other
    // components are left alone.
    virtual void SetCapsuleHeight(Component& collider, float height) = 0;
    // The scripting host turns a 3D collision record into its managed form
    // for collision messages.
    virtual MonoObject* ConvertCollisionToScript(Collision& collision) = 0;
    virtual PPtr<PhysicMaterial> GetColliderMaterial(Collider& collider) = 0;
    virtual PPtr<Mesh> GetMeshColliderMesh(MeshCollider& collider) = 0;
    // Cooks the mesh's positions (turned by the matrix when flags is not 0;
    // flag 4 mirrors the winding) into the stream.
    virtual bool CookMesh(Mesh& mesh, int convex, const Matrix4x4f& transform, int flags, MemoryStream& stream) = 0;
    // Cooks and creates the physics mesh; null when either fails.
    virtual void* CookAndCreateMesh(Mesh& mesh, int convex, const Matrix4x4f& transform, int flags) = 0;
    // Cooks into a new stream (empty when cooking failed) without creating
    // the physics mesh; safe on the loading thread. DeleteStream frees it.
    virtual MemoryStream* CookMeshToNewStream(Mesh& mesh, int convex) = 0;
    virtual void DeleteStream(MemoryStream* stream) = 0;
    // A kit height field (NxHeightField) from its description
    // (NxHeightFieldDesc); null when the kit refuses it. The kit keeps a
    // released field while a shape still uses it.
    virtual void ReleaseHeightField(void* heightField) = 0;
    virtual void* CreateHeightField(const void* description) = 0;
    // Skinned cloth has no physics behind it yet: the module does nothing.
    virtual void SetUpSkinnedCloth(Object& cloth, void* positions, void* normals, void* tangents, size_t stride) = 0;
};

IPhysics* GetIPhysics();
void SetIPhysics(IPhysics* physics);
