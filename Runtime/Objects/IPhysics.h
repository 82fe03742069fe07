#pragma once

// The 3D physics module's face towards the engine core, installed at the
// module's initialisation and cleared at its clean-up. It is declared with
// the object model because primitive creation sizes capsules through it;
// every other module interface is the player's (Player/ModuleInterfaces).

class CapsuleCollider;
class Mesh;
struct Matrix4x4f;
struct Collision;
typedef struct _MonoObject MonoObject;

class IPhysics
{
public:
    IPhysics() = default;
    IPhysics(const IPhysics&) = delete;
    IPhysics& operator=(const IPhysics&) = delete;
    virtual ~IPhysics() {}

    // Primitive creation sizes a capsule collider through this.
    virtual void SetCapsuleHeight(CapsuleCollider& collider, float height) = 0;
    // The scripting host turns a 3D collision record into its managed form
    // for collision messages.
    virtual MonoObject* CreateScriptCollision(Collision& collision) = 0;

    // Collision meshes of a mesh asset (kind 0 a triangle mesh, 1 a convex
    // mesh). Physics meshes and cooked streams are the module's own handles.
    // Cooks the mesh's positions (moved by the matrix when flags is not 0)
    // and its triangles into a physics mesh; null when it cannot.
    virtual void* CreateCollisionMesh(Mesh& mesh, int kind, const Matrix4x4f& matrix, int flags) = 0;
    // The same cooking into a stream without creating the physics mesh; safe
    // on the loading thread.
    virtual void* CookCollisionMesh(Mesh& mesh, int kind) = 0;
    virtual void* CreateMeshFromCooked(int kind, void* cookedStream) = 0;
    virtual void ReleaseCookedMesh(void* cookedStream) = 0;
    virtual void ReleaseTriangleMesh(void* mesh) = 0;
    virtual void ReleaseConvexMesh(void* mesh) = 0;
    // Every other operation is declared by the physics module.
};

IPhysics* GetIPhysics();
void SetIPhysics(IPhysics* physics);
