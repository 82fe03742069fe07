/*
 * Gives code outside physics one class of entry points, mostly thin forwards to bodies, colliders,
 * the manager and the mesh cooking functions. The functions keep nothing between calls: the kit's
 * SDK and the manager are looked up each time, and a null lookup leads to a fallback value, a null
 * result or no action. Kit meshes and height fields cross this boundary as void pointers, so the
 * caller must remember which kind it holds and hand it to the matching release function.
 */
#include "Runtime/Physics/PhysicsModule.h"

#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/ConstantForce.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/MeshCooking.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SkinnedCloth.h"
#include "Runtime/Physics/SphereCollider.h"

void PhysicsModule::RegisterClasses()
{
    // The build keeps these; the joints, cloth, controller, wheel, ray and
    // terrain colliders and the constant force are outside it (their tests
    // register what they use).
    Rigidbody::RegisterKeptClass();
    PhysicsManager::RegisterKeptClass();
    // Abstract, but it carries the colliders' message handlers.
    Collider::RegisterKeptClass();
    MeshCollider::RegisterKeptClass();
    BoxCollider::RegisterKeptClass();
    PhysicMaterial::RegisterKeptClass();
    SphereCollider::RegisterKeptClass();
}

// Writes the same four values that GetRigidbodyState reads, so a saved state can be put back or
// copied to another body. A field added to one must be added to the other.
void PhysicsModule::SetRigidbodyState(Rigidbody& body, const RigidbodyState& state)
{
    body.SetPosition(state.position);
    body.SetRotation(state.rotation);
    body.SetVelocity(state.velocity);
    body.SetAngularVelocity(state.angularVelocity);
}

void PhysicsModule::GetRigidbodyState(Rigidbody& body, RigidbodyState& state)
{
    state.position = body.GetPosition();
    state.rotation = body.GetRotation();
    state.velocity = body.GetVelocity();
    state.angularVelocity = body.GetAngularVelocity();
}

Vector3f PhysicsModule::GetRigidbodyVelocity(Rigidbody& body)
{
    return body.GetVelocity();
}

Vector3f PhysicsModule::GetGravity()
{
    PhysicsManager* manager = GetPhysicsManager();
    // Before the global managers are loaded there is no manager, and callers get 9.81 downwards
    // along y instead.
    return manager != nullptr ? manager->GetGravity() : Vector3f(0, -9.81f, 0);
}

void* PhysicsModule::CreateMeshFromStream(int convex, MemoryStream& stream)
{
    // The leading :: is needed: without it the name finds this member first and the call recurses
    // forever.
    return ::CreateMeshFromStream(convex, stream);
}

void PhysicsModule::ReleaseTriangleMesh(void* mesh)
{
    // The cast from void is unchecked, so a convex mesh must go to ReleaseConvexMesh instead. A
    // null mesh or an absent kit makes this a no-op.
    if (NxPhysicsSDK* sdk = GetPhysicsSDK(); sdk != nullptr && mesh != nullptr)
        sdk->releaseTriangleMesh(*static_cast<NxTriangleMesh*>(mesh));
}

void PhysicsModule::ReleaseConvexMesh(void* mesh)
{
    if (NxPhysicsSDK* sdk = GetPhysicsSDK(); sdk != nullptr && mesh != nullptr)
        sdk->releaseConvexMesh(*static_cast<NxConvexMesh*>(mesh));
}

void PhysicsModule::SetCapsuleHeight(Component& collider, float height)
{
    // The test makes the downcast valid; a collider of another class is left unchanged, with no
    // error.
    if (collider.GetClassID() == ClassID::CapsuleCollider)
        static_cast<CapsuleCollider&>(collider).SetHeight(height);
}

MonoObject* PhysicsModule::ConvertCollisionToScript(Collision& collision)
{
    return ::ConvertCollisionToScript(collision);
}

PPtr<PhysicMaterial> PhysicsModule::GetColliderMaterial(Collider& collider)
{
    return collider.GetMaterial();
}

PPtr<Mesh> PhysicsModule::GetMeshColliderMesh(MeshCollider& collider)
{
    return collider.GetSharedMesh();
}

bool PhysicsModule::CookMesh(Mesh& mesh, int convex, const Matrix4x4f& transform, int flags, MemoryStream& stream)
{
    return ::CookMesh(mesh, convex, transform, flags, stream);
}

void* PhysicsModule::CookAndCreateMesh(Mesh& mesh, int convex, const Matrix4x4f& transform, int flags)
{
    return ::CookAndCreateMesh(mesh, convex, transform, flags);
}

MemoryStream* PhysicsModule::CookMeshToNewStream(Mesh& mesh, int convex)
{
    return ::CookMeshToNewStream(mesh, convex);
}

void PhysicsModule::DeleteStream(MemoryStream* stream)
{
    // The label has to match the one the stream was allocated with. The caller's pointer dangles
    // afterwards.
    if (stream != nullptr)
        ARDYN_DELETE(stream, kMemPhysics);
}

void PhysicsModule::ReleaseHeightField(void* heightField)
{
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    if (sdk != nullptr && heightField != nullptr)
        sdk->releaseHeightField(*static_cast<NxHeightField*>(heightField));
}

void* PhysicsModule::CreateHeightField(const void* description)
{
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    // Callers must expect null when the kit is absent.
    if (sdk == nullptr || description == nullptr)
        return nullptr;
    return sdk->createHeightField(*static_cast<const NxHeightFieldDesc*>(description));
}

// One stride serves all three arrays. The buffers count only for the cloth update in which they
// are handed over, so they must be passed again for each one.
void PhysicsModule::SetUpSkinnedCloth(Object& cloth, void* positions, void* normals, void* tangents, size_t stride)
{
    if (cloth.GetClassID() == ClassID::SkinnedCloth)
        static_cast<Ardyn::SkinnedCloth&>(cloth).SetUpSkinnedBuffers(positions, normals, tangents, stride);
}
