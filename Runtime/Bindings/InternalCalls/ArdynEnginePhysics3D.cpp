// The 3D physics as scripts reach it: gravity, scene and collider ray casts,
// collider bounds, materials and bodies, box and mesh collider settings and
// the centre of mass of bodies.
#include <cmath>

#include <mono/metadata/object.h>

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Bindings/ScriptingObjectUnwrap.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"

// A declaration is enough here, since the code below uses Mesh only as the type argument of PPtr
// and reads none of its members.
class Mesh;

namespace
{
// The managed RaycastHit: the collider word is a managed reference.
struct ScriptingRaycastHit
{
    // Hits are written straight into the script's struct, so the order and size of these fields
    // must stay equal to the managed ones.
    Vector3f point;
    Vector3f normal;
    uint32_t faceID;
    float distance;
    // Two of the three barycentric weights of the hit point. The third follows from them: u 0.2
    // and v 0.3 leave 0.5.
    float u, v;
    // The garbage collector may follow this word, so only a managed object or null may be stored
    // in it.
    MonoObject* collider;
};

// Copied field by field because the native hit holds a native collider pointer, which must not
// reach the managed struct. The caller supplies the managed collider, as the two ray casts below
// obtain it in different ways.
void CopyHit(const RaycastHit& hit, ScriptingRaycastHit& out, MonoObject* collider)
{
    out.point = hit.point;
    out.normal = hit.normal;
    out.faceID = hit.faceID;
    out.distance = hit.distance;
    out.u = hit.barycentricU;
    out.v = hit.barycentricV;
    out.collider = collider;
}

// The normalised direction, or false for one of length 1e-5 or less (NaN too).
bool NormalisedRay(const Vector3f& origin, const Vector3f& direction, Ray3D& ray)
{
    const float length = Magnitude(direction);
    // Written as "not greater" so that a NaN length is refused too; a test for length <= 0.00001f
    // would be false for NaN and let it through.
    if (!(length > 0.00001f))
        return false;
    // The ray is filled only on success, so callers must not use it after false. A direction of
    // (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8).
    ray.origin = origin;
    ray.direction = direction / length;
    return true;
}
} // namespace

// Physics

void Physics_INTERNAL_get_gravity(Vector3f* value)
{
    // Without a manager the script reads (0, -9.81, 0), while the 2D counterpart reports zero.
    PhysicsManager* manager = GetPhysicsManager();
    *value = manager != nullptr ? manager->GetGravity() : Vector3f(0, -9.81f, 0);
}

// With no manager the value is lost: after setting (0, -20, 0) a read still gives -9.81 for y.
void Physics_INTERNAL_set_gravity(const Vector3f* value)
{
    if (PhysicsManager* manager = GetPhysicsManager())
        manager->SetGravity(*value);
}

bool Physics_INTERNAL_CALL_Internal_Raycast(const Vector3f* origin, const Vector3f* direction,
                                            ScriptingRaycastHit* hitInfo, float distance, int layerMask)
{
    // Cleared before anything can fail, so no old collider is left after a miss. The other fields
    // are not reset and mean something only when the result is true.
    hitInfo->collider = nullptr;
    Ray3D ray;
    PhysicsManager* manager = GetPhysicsManager();
    // A direction too short to normalise counts as a miss and raises nothing.
    if (manager == nullptr || !NormalisedRay(*origin, *direction, ray))
        return false;
    RaycastHit hit;
    // The cast keeps the bits of the mask, so -1 from a script becomes 0xFFFFFFFF with every layer
    // bit set.
    if (!manager->Raycast(ray, distance, hit, uint32_t(layerMask)))
        return false;
    // The scene query reports a native collider, which has to be turned into its managed object
    // before it is stored.
    CopyHit(hit, *hitInfo, ObjectToScriptingObject(hit.collider));
    return true;
}

// Answers only whether something is hit. It refuses the same rays as the cast above but has no hit
// struct to fill or convert.
bool Physics_INTERNAL_CALL_Internal_RaycastTest(const Vector3f* origin, const Vector3f* direction, float distance,
                                                int layerMask)
{
    Ray3D ray;
    PhysicsManager* manager = GetPhysicsManager();
    if (manager == nullptr || !NormalisedRay(*origin, *direction, ray))
        return false;
    return manager->RaycastAny(ray, distance, uint32_t(layerMask));
}

// Collider

MonoObject* Collider_get_attachedRigidbody(MonoObject* self)
{
    Collider* collider = ScriptingObjectToObjectOrRaise<Collider>(self);
    // Null is returned after a failed unwrap, since the raise does not end this function by
    // itself.
    return collider != nullptr ? ObjectToScriptingObject(collider->GetAttachedRigidbody()) : nullptr;
}

void Collider_set_sharedMaterial(MonoObject* self, MonoObject* material)
{
    // The material travels as an instance ID wrapped in a PPtr, so this call needs no pointer to
    // the native material.
    if (Collider* collider = ScriptingObjectToObjectOrRaise<Collider>(self))
        collider->SetMaterial(PPtr<PhysicMaterial>::FromInstanceID(ScriptingObjectToPPtr(material)));
}

// Leaves *value untouched when the unwrap fails, like the other getters below that write through a
// pointer.
void Collider_INTERNAL_get_bounds(MonoObject* self, AABB* value)
{
    if (Collider* collider = ScriptingObjectToObjectOrRaise<Collider>(self))
        *value = collider->GetBounds();
}

// Tests one collider only, so it needs neither the manager nor a layer mask. The script's ray is
// read in place and not normalised here, so its direction reaches the collider with the length it
// came with.
bool Collider_INTERNAL_CALL_Internal_Raycast(MonoObject* colliderObject, const Ray3D* ray,
                                             ScriptingRaycastHit* hitInfo, float distance)
{
    // Done before the unwrap, so the reference is null even when that raises.
    hitInfo->collider = nullptr;
    Collider* collider = ScriptingObjectToObjectOrRaise<Collider>(colliderObject);
    if (collider == nullptr)
        return false;
    RaycastHit hit;
    if (!collider->Raycast(*ray, distance, hit))
        return false;
    // The hit can only be on the collider that was asked, so its managed object is reused and no
    // conversion is needed.
    CopyHit(hit, *hitInfo, colliderObject);
    return true;
}

// BoxCollider

void BoxCollider_INTERNAL_get_center(MonoObject* self, Vector3f* value)
{
    if (BoxCollider* collider = ScriptingObjectToObjectOrRaise<BoxCollider>(self))
        *value = collider->GetCenter();
}

void BoxCollider_INTERNAL_set_center(MonoObject* self, const Vector3f* value)
{
    // Nothing is written to a box whose unwrap failed; the exception is the only effect.
    if (BoxCollider* collider = ScriptingObjectToObjectOrRaise<BoxCollider>(self))
        collider->SetCenter(*value);
}

void BoxCollider_INTERNAL_get_size(MonoObject* self, Vector3f* value)
{
    if (BoxCollider* collider = ScriptingObjectToObjectOrRaise<BoxCollider>(self))
        *value = collider->GetSize();
}

// The size is not checked or clamped at this level.
void BoxCollider_INTERNAL_set_size(MonoObject* self, const Vector3f* value)
{
    if (BoxCollider* collider = ScriptingObjectToObjectOrRaise<BoxCollider>(self))
        collider->SetSize(*value);
}

// MeshCollider

MonoObject* MeshCollider_get_sharedMesh(MonoObject* self)
{
    MeshCollider* collider = ScriptingObjectToObjectOrRaise<MeshCollider>(self);
    // The collider keeps a PPtr to its mesh, which is resolved to an object at each read before it
    // is converted for the script.
    return collider != nullptr ? ObjectToScriptingObject(collider->GetSharedMesh().Resolve()) : nullptr;
}

// The reverse of the getter: only the mesh's instance ID is handed over, and the mesh is not
// resolved here.
void MeshCollider_set_sharedMesh(MonoObject* self, MonoObject* value)
{
    if (MeshCollider* collider = ScriptingObjectToObjectOrRaise<MeshCollider>(self))
        collider->SetSharedMesh(PPtr<Mesh>::FromInstanceID(ScriptingObjectToPPtr(value)));
}

bool MeshCollider_get_convex(MonoObject* self)
{
    MeshCollider* collider = ScriptingObjectToObjectOrRaise<MeshCollider>(self);
    // The && keeps GetConvex from being called on null and makes a failed unwrap read as false.
    return collider != nullptr && collider->GetConvex();
}

// Flags in this code cross as plain bool, without the ScriptingBool conversion that the 2D
// bindings use.
void MeshCollider_set_convex(MonoObject* self, bool value)
{
    if (MeshCollider* collider = ScriptingObjectToObjectOrRaise<MeshCollider>(self))
        collider->SetConvex(value);
}

bool MeshCollider_get_smoothSphereCollisions(MonoObject* self)
{
    MeshCollider* collider = ScriptingObjectToObjectOrRaise<MeshCollider>(self);
    // False can mean either that the setting is off or that the unwrap failed; only the exception
    // tells them apart.
    return collider != nullptr && collider->GetSmoothSphereCollisions();
}

void MeshCollider_set_smoothSphereCollisions(MonoObject* self, bool value)
{
    if (MeshCollider* collider = ScriptingObjectToObjectOrRaise<MeshCollider>(self))
        collider->SetSmoothSphereCollisions(value);
}

// Rigidbody

void Rigidbody_INTERNAL_get_centerOfMass(MonoObject* self, Vector3f* value)
{
    // A failed unwrap does not write a zero vector here, unlike the 2D version of this getter.
    if (Rigidbody* body = ScriptingObjectToObjectOrRaise<Rigidbody>(self))
        *value = body->GetCenterOfMass();
}

void Rigidbody_INTERNAL_set_centerOfMass(MonoObject* self, const Vector3f* value)
{
    if (Rigidbody* body = ScriptingObjectToObjectOrRaise<Rigidbody>(self))
        body->SetCenterOfMass(*value);
}

// Each string has to name the managed method exactly, with namespace and class, or Mono will not
// find the function when a script calls it.
ARDYN_REGISTER_INTERNAL_CALL(Physics_INTERNAL_get_gravity, "ArdynEngine.Physics::INTERNAL_get_gravity")
ARDYN_REGISTER_INTERNAL_CALL(Physics_INTERNAL_set_gravity, "ArdynEngine.Physics::INTERNAL_set_gravity")
ARDYN_REGISTER_INTERNAL_CALL(Physics_INTERNAL_CALL_Internal_Raycast, "ArdynEngine.Physics::INTERNAL_CALL_Internal_Raycast")
ARDYN_REGISTER_INTERNAL_CALL(Physics_INTERNAL_CALL_Internal_RaycastTest, "ArdynEngine.Physics::INTERNAL_CALL_Internal_RaycastTest")
ARDYN_REGISTER_INTERNAL_CALL(Collider_get_attachedRigidbody, "ArdynEngine.Collider::get_attachedRigidbody")
ARDYN_REGISTER_INTERNAL_CALL(Collider_set_sharedMaterial, "ArdynEngine.Collider::set_sharedMaterial")
ARDYN_REGISTER_INTERNAL_CALL(Collider_INTERNAL_get_bounds, "ArdynEngine.Collider::INTERNAL_get_bounds")
ARDYN_REGISTER_INTERNAL_CALL(Collider_INTERNAL_CALL_Internal_Raycast, "ArdynEngine.Collider::INTERNAL_CALL_Internal_Raycast")
ARDYN_REGISTER_INTERNAL_CALL(BoxCollider_INTERNAL_get_center, "ArdynEngine.BoxCollider::INTERNAL_get_center")
ARDYN_REGISTER_INTERNAL_CALL(BoxCollider_INTERNAL_set_center, "ArdynEngine.BoxCollider::INTERNAL_set_center")
ARDYN_REGISTER_INTERNAL_CALL(BoxCollider_INTERNAL_get_size, "ArdynEngine.BoxCollider::INTERNAL_get_size")
ARDYN_REGISTER_INTERNAL_CALL(BoxCollider_INTERNAL_set_size, "ArdynEngine.BoxCollider::INTERNAL_set_size")
ARDYN_REGISTER_INTERNAL_CALL(MeshCollider_get_sharedMesh, "ArdynEngine.MeshCollider::get_sharedMesh")
ARDYN_REGISTER_INTERNAL_CALL(MeshCollider_set_sharedMesh, "ArdynEngine.MeshCollider::set_sharedMesh")
ARDYN_REGISTER_INTERNAL_CALL(MeshCollider_get_convex, "ArdynEngine.MeshCollider::get_convex")
ARDYN_REGISTER_INTERNAL_CALL(MeshCollider_set_convex, "ArdynEngine.MeshCollider::set_convex")
ARDYN_REGISTER_INTERNAL_CALL(MeshCollider_get_smoothSphereCollisions, "ArdynEngine.MeshCollider::get_smoothSphereCollisions")
ARDYN_REGISTER_INTERNAL_CALL(MeshCollider_set_smoothSphereCollisions, "ArdynEngine.MeshCollider::set_smoothSphereCollisions")
ARDYN_REGISTER_INTERNAL_CALL(Rigidbody_INTERNAL_get_centerOfMass, "ArdynEngine.Rigidbody::INTERNAL_get_centerOfMass")
ARDYN_REGISTER_INTERNAL_CALL(Rigidbody_INTERNAL_set_centerOfMass, "ArdynEngine.Rigidbody::INTERNAL_set_centerOfMass")
