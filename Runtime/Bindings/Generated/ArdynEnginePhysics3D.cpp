// The 3D colliders and rigid body as scripts size them: the values are kept
// by the engine's 3D physics stand-ins (Runtime/Objects/DataOnlyComponents.h)
// and read back; nothing simulates them.
#include <mono/metadata/object.h>

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Bindings/ScriptingObjectUnwrap.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/DataOnlyComponents.h"

// Only named here, as the type argument of PPtr; no member of it is used in this file.
class Mesh;

// BoxCollider

void BoxCollider_INTERNAL_get_center(MonoObject* self, Vector3f* value)
{
    // When the unwrap gives null nothing is written, so value keeps whatever the caller had put
    // there.
    if (BoxCollider* collider = ScriptingObjectToObjectOrRaise<BoxCollider>(self))
        *value = collider->GetCenter();
}

void BoxCollider_INTERNAL_set_center(MonoObject* self, const Vector3f* value)
{
    // The pointer is read only after self has been unwrapped; a failed unwrap drops the new centre
    // and changes nothing.
    if (BoxCollider* collider = ScriptingObjectToObjectOrRaise<BoxCollider>(self))
        collider->SetCenter(*value);
}

// Vectors cross the managed boundary by pointer in both directions, so the getter has no return
// value and writes its answer through value.
void BoxCollider_INTERNAL_get_size(MonoObject* self, Vector3f* value)
{
    if (BoxCollider* collider = ScriptingObjectToObjectOrRaise<BoxCollider>(self))
        *value = collider->GetSize();
}

void BoxCollider_INTERNAL_set_size(MonoObject* self, const Vector3f* value)
{
    if (BoxCollider* collider = ScriptingObjectToObjectOrRaise<BoxCollider>(self))
        collider->SetSize(*value);
}

// MeshCollider

MonoObject* MeshCollider_get_sharedMesh(MonoObject* self)
{
    MeshCollider* collider = ScriptingObjectToObjectOrRaise<MeshCollider>(self);
    // The collider keeps a PPtr and not a raw pointer, so the mesh is resolved again on each read
    // and then turned into its managed object. A failed unwrap of self gives the script null.
    return collider != nullptr ? ObjectToScriptingObject(collider->GetSharedMesh().Resolve()) : nullptr;
}

void MeshCollider_set_sharedMesh(MonoObject* self, MonoObject* value)
{
    // The mesh is stored by instance ID. Unlike self, value does not go through the raising
    // unwrap, so the assignment does not need the mesh itself to be at hand.
    if (MeshCollider* collider = ScriptingObjectToObjectOrRaise<MeshCollider>(self))
        collider->SetSharedMesh(PPtr<Mesh>::FromInstanceID(ScriptingObjectToPPtr(value)));
}

bool MeshCollider_get_convex(MonoObject* self)
{
    MeshCollider* collider = ScriptingObjectToObjectOrRaise<MeshCollider>(self);
    // The null test comes first and stops the call on a missing collider. The script reads false
    // then, just as it does for a collider that is not convex.
    return collider != nullptr && collider->GetConvex();
}

void MeshCollider_set_convex(MonoObject* self, bool value)
{
    if (MeshCollider* collider = ScriptingObjectToObjectOrRaise<MeshCollider>(self))
        collider->SetConvex(value);
}

bool MeshCollider_get_smoothSphereCollisions(MonoObject* self)
{
    MeshCollider* collider = ScriptingObjectToObjectOrRaise<MeshCollider>(self);
    // As with convex, false stands both for the flag being off and for a failed unwrap.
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
    // Same contract as the box getters: value is written only when the body was found.
    if (Rigidbody* body = ScriptingObjectToObjectOrRaise<Rigidbody>(self))
        *value = body->GetCenterOfMass();
}

void Rigidbody_INTERNAL_set_centerOfMass(MonoObject* self, const Vector3f* value)
{
    if (Rigidbody* body = ScriptingObjectToObjectOrRaise<Rigidbody>(self))
        body->SetCenterOfMass(*value);
}

// These lines register nothing by themselves. Each defines a function, such as
// Register_BoxCollider_INTERNAL_get_center, that performs the registration when it is called. The
// string has to match the managed class and method name, INTERNAL_ prefix included, because Mono
// looks the native function up by that name.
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
