/*
 * Carries calls from managed scripts to the native 2D physics objects, one small function per
 * script member. A function with a receiver unwraps it first and touches the native object only if
 * that worked. Scene-wide calls have no receiver: they go to the physics settings or the manager
 * and fall back to zero, null or nothing when that is absent. In this code the INTERNAL_ functions
 * exchange vectors and structs through pointers, while the plain ones pass scalars, flags, arrays
 * and object references directly. The registrations at the end tie each function to the managed
 * name it serves.
 */
#include <mono/metadata/object.h>

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/Physics2DRecords.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Bindings/ScriptingObjectUnwrap.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/HingeJoint2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
// The managed Ray: origin, then direction.
struct ScriptingRay
{
    // Read in place through the pointer the script passes, so both fields must keep the order and
    // size they have on the managed side.
    Vector3f origin;
    Vector3f direction;
};

// Lends out the array's own storage instead of copying it, so the pointer must not be kept after
// the call that received the array. Three points give count 3 and the address of element 0.
const Vector2f* PointsOf(MonoArray* points, int& count)
{
    count = GetScriptingArrayLength(points);
    // An array without elements has no element 0 to address, so callers get null together with a
    // count of 0 and must pass both on. The cast relies on the elements being plain pairs of
    // floats, sizeof(Vector2f) apart.
    return count > 0 ? static_cast<const Vector2f*>(GetScriptingArrayElementAddress(points, 0, sizeof(Vector2f)))
                     : nullptr;
}
} // namespace

// Unwraps this as the class; a null or destroyed one raises and returns.
#define ARDYN_THIS(Class, name, self)                          \
    Class* name = ScriptingObjectToObjectOrRaise<Class>(self); \
    if (name == nullptr)                                       \
        return

// BoxCollider2D

void BoxCollider2D_INTERNAL_set_center(MonoObject* self, const Vector2f* value)
{
    // The macro declares the variable in this scope and can leave the function, so it must stand
    // as a statement of its own before the first use of the object.
    ARDYN_THIS(BoxCollider2D, collider, self);
    collider->SetCenter(*value);
}

// If the unwrap fails, *value is not written and keeps what the caller had in it.
void BoxCollider2D_INTERNAL_get_size(MonoObject* self, Vector2f* value)
{
    ARDYN_THIS(BoxCollider2D, collider, self);
    *value = collider->GetSize();
}

// Each side at least 0.0001; an unchanged size rebuilds nothing.
void BoxCollider2D_INTERNAL_set_size(MonoObject* self, const Vector2f* value)
{
    ARDYN_THIS(BoxCollider2D, collider, self);
    collider->SetSize(*value);
}

// Collider2D

MonoObject* Collider2D_get_attachedRigidbody(MonoObject* self)
{
    // Unwrapped by hand because ARDYN_THIS contains a bare return, which does not fit a function
    // with a result. The same holds for the other getters here that return their value.
    Collider2D* collider = ScriptingObjectToObjectOrRaise<Collider2D>(self);
    // Scripts must receive the managed object that stands for the body, not the native pointer.
    // The null test is needed because control comes back here after the raise.
    return collider != nullptr ? ObjectToScriptingObject(collider->GetAttachedRigidbody()) : nullptr;
}

MonoObject* Collider2D_get_sharedMaterial(MonoObject* self)
{
    // Works like the rigidbody getter: unwrap, ask the native collider, then convert the result
    // for the script.
    Collider2D* collider = ScriptingObjectToObjectOrRaise<Collider2D>(self);
    return collider != nullptr ? ObjectToScriptingObject(collider->GetMaterial()) : nullptr;
}

// Only the reference changes; the shapes take the material when rebuilt.
void Collider2D_set_sharedMaterial(MonoObject* self, MonoObject* material)
{
    ARDYN_THIS(Collider2D, collider, self);
    // The material crosses as an instance ID and not as a pointer. It also does not go through the
    // raising unwrap used for self.
    collider->SetMaterialInstanceID(ScriptingObjectToPPtr(material));
}

// EdgeCollider2D

void EdgeCollider2D_set_points(MonoObject* self, MonoArray* points)
{
    ARDYN_THIS(EdgeCollider2D, collider, self);
    int count = 0;
    // Must run before SetPoints, since it fills count as well as returning the pointer.
    const Vector2f* first = PointsOf(points, count);
    // A refusal only goes to the log and raises nothing, so the script carries on after the
    // assignment.
    if (!collider->SetPoints(first, count))
        LogMessage("Invalid points assigned to 2D edge collider.", 0, "", __LINE__, kLogModeError);
}

// HingeJoint2D

ScriptingBool HingeJoint2D_get_useMotor(MonoObject* self)
{
    HingeJoint2D* hinge = ScriptingObjectToObjectOrRaise<HingeJoint2D>(self);
    // The 0 is a false ScriptingBool, returned when there is no joint to ask.
    return hinge != nullptr ? BoolToScriptingBool(hinge->GetUseMotor()) : 0;
}

// Assigning a motor also turns it on, so a script that wants to store a motor but keep it off has
// to set this to false after the motor, not before.
void HingeJoint2D_set_useMotor(MonoObject* self, ScriptingBool value)
{
    ARDYN_THIS(HingeJoint2D, hinge, self);
    hinge->SetUseMotor(ScriptingBoolToBool(value));
}

// The script gets a copy. Changing a field of it does nothing to the joint until the whole struct
// is assigned back.
void HingeJoint2D_INTERNAL_get_motor(MonoObject* self, JointMotor2D* value)
{
    ARDYN_THIS(HingeJoint2D, hinge, self);
    *value = hinge->GetMotor();
}

// Clamps, turns the motor on and hands the speed to the joint in radians.
void HingeJoint2D_INTERNAL_set_motor(MonoObject* self, const JointMotor2D* value)
{
    ARDYN_THIS(HingeJoint2D, hinge, self);
    hinge->SetMotor(*value);
}

// Hands out a copy as well, so a changed angle takes effect only through the setter below.
void HingeJoint2D_INTERNAL_get_limits(MonoObject* self, JointAngleLimits2D* value)
{
    ARDYN_THIS(HingeJoint2D, hinge, self);
    *value = hinge->GetLimits();
}

// Clamps each angle and turns the limits on; the angles are not reordered.
void HingeJoint2D_INTERNAL_set_limits(MonoObject* self, const JointAngleLimits2D* value)
{
    ARDYN_THIS(HingeJoint2D, hinge, self);
    hinge->SetLimits(*value);
}

// Physics2D

void Physics2D_INTERNAL_get_gravity(Vector2f* value)
{
    // With no settings object the script reads zero gravity instead of getting an exception.
    Physics2DSettings* settings = GetPhysics2DSettings();
    *value = settings != nullptr ? settings->GetGravity() : Vector2f(0.0f, 0.0f);
}

// Without settings the value is dropped silently: setting (0, -5) and reading it back in that
// state gives (0, 0).
void Physics2D_INTERNAL_set_gravity(const Vector2f* value)
{
    if (Physics2DSettings* settings = GetPhysics2DSettings())
        settings->SetGravity(*value);
}

// The hits are gathered natively and copied in with their colliders' managed
// objects: a native pointer never sits in a managed reference slot.
int Physics2D_INTERNAL_CALL_GetRayIntersectionNonAlloc(const ScriptingRay* ray, MonoArray* results, float distance,
                                                       int layerMask)
{
    // The length of the script's array is the upper limit for the hits returned; the array is not
    // replaced or grown here.
    const int capacity = GetScriptingArrayLength(results);
    Physics2DManager* manager = GetPhysics2DManager();
    // The layout check has to come before the copy, because hits written with field offsets that
    // differ from the managed struct would corrupt the array. All three cases return 0, which a
    // script cannot tell from a ray that hit nothing.
    if (capacity == 0 || manager == nullptr || !VerifyPhysics2DRecordLayouts())
        return 0;
    dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
    // The query is not told the capacity, so it may collect more hits than fit. The direction goes
    // on as the script gave it, without being normalised here.
    manager->GetRayIntersection(ray->origin, ray->direction, distance, layerMask, hits);
    // Five hits for an array of three give 3, and two hits give 2. When hits are cut, the ones at
    // the front of the manager's list are kept.
    const int count = int(hits.size()) < capacity ? int(hits.size()) : capacity;
    CopyRaycastHit2DToScripting(hits.data(), count, results);
    // This is the number copied, not the number found, so a result equal to the array length may
    // mean that further hits were left out. Scripts should read no entry past it.
    return count;
}

MonoObject* Physics2D_INTERNAL_CALL_OverlapPoint(const Vector2f* point, int layerMask, float minDepth, float maxDepth)
{
    // There is no receiver to unwrap, so a missing manager gives null and raises nothing.
    Physics2DManager* manager = GetPhysics2DManager();
    return manager != nullptr ? ObjectToScriptingObject(manager->OverlapPoint(*point, layerMask, minDepth, maxDepth))
                              : nullptr;
}

// PolygonCollider2D

// One path of exactly the given points (none for a null array); degenerate
// outlines are refused when the shapes are built.
void PolygonCollider2D_set_points(MonoObject* self, MonoArray* points)
{
    ARDYN_THIS(PolygonCollider2D, collider, self);
    int count = 0;
    const Vector2f* first = PointsOf(points, count);
    // Unlike the edge collider, nothing is logged at this point, so a script sees no sign of a bad
    // outline from the assignment itself.
    collider->SetPoints(first, count);
}

// Rigidbody2D

void Rigidbody2D_INTERNAL_get_velocity(MonoObject* self, Vector2f* value)
{
    ARDYN_THIS(Rigidbody2D, body, self);
    *value = body->GetVelocity();
}

// The vector is passed on as it came; any limit on it is up to the body.
void Rigidbody2D_INTERNAL_set_velocity(MonoObject* self, const Vector2f* value)
{
    ARDYN_THIS(Rigidbody2D, body, self);
    body->SetVelocity(*value);
}

// A failed unwrap gives 0, so the raised exception, not the number, is what tells the script that
// something went wrong.
float Rigidbody2D_get_mass(MonoObject* self)
{
    Rigidbody2D* body = ScriptingObjectToObjectOrRaise<Rigidbody2D>(self);
    return body != nullptr ? body->GetMass() : 0.0f;
}

// The range is not checked here: zero or a negative mass reaches SetMass unchanged.
void Rigidbody2D_set_mass(MonoObject* self, float mass)
{
    ARDYN_THIS(Rigidbody2D, body, self);
    body->SetMass(mass);
}

// Differs from the velocity getter in that *value is written in both cases, with (0, 0) when the
// unwrap fails. That is why ARDYN_THIS, which would return early, is not used.
void Rigidbody2D_INTERNAL_get_centerOfMass(MonoObject* self, Vector2f* value)
{
    Rigidbody2D* body = ScriptingObjectToObjectOrRaise<Rigidbody2D>(self);
    *value = body != nullptr ? body->GetCenterOfMass() : Vector2f(0.0f, 0.0f);
}

void Rigidbody2D_INTERNAL_set_centerOfMass(MonoObject* self, const Vector2f* value)
{
    ARDYN_THIS(Rigidbody2D, body, self);
    body->SetCenterOfMass(*value);
}

// The native bool is converted explicitly because scripts exchange flags as ScriptingBool.
ScriptingBool Rigidbody2D_get_isKinematic(MonoObject* self)
{
    Rigidbody2D* body = ScriptingObjectToObjectOrRaise<Rigidbody2D>(self);
    return body != nullptr ? BoolToScriptingBool(body->GetIsKinematic()) : 0;
}

void Rigidbody2D_set_isKinematic(MonoObject* self, ScriptingBool value)
{
    ARDYN_THIS(Rigidbody2D, body, self);
    body->SetIsKinematic(ScriptingBoolToBool(value));
}

ScriptingBool Rigidbody2D_get_fixedAngle(MonoObject* self)
{
    Rigidbody2D* body = ScriptingObjectToObjectOrRaise<Rigidbody2D>(self);
    return body != nullptr ? BoolToScriptingBool(body->GetFixedAngle()) : 0;
}

void Rigidbody2D_set_fixedAngle(MonoObject* self, ScriptingBool value)
{
    ARDYN_THIS(Rigidbody2D, body, self);
    body->SetFixedAngle(ScriptingBoolToBool(value));
}

// The mode is a plain integer on this path and is handed on without a check, here and in
// AddTorque.
void Rigidbody2D_INTERNAL_CALL_AddForce(MonoObject* self, const Vector2f* force, int mode)
{
    ARDYN_THIS(Rigidbody2D, body, self);
    body->AddForce(*force, mode);
}

// In 2D the torque is a single number, so it is passed by value and needs no pointer as the force
// does.
void Rigidbody2D_AddTorque(MonoObject* self, float torque, int mode)
{
    ARDYN_THIS(Rigidbody2D, body, self);
    body->AddTorque(torque, mode);
}

#undef ARDYN_THIS

// Mono finds an internal call by this text, so it must match the managed namespace, class and
// method exactly. When a managed method is renamed its string has to change too.
ARDYN_REGISTER_INTERNAL_CALL(BoxCollider2D_INTERNAL_set_center, "ArdynEngine.BoxCollider2D::INTERNAL_set_center")
ARDYN_REGISTER_INTERNAL_CALL(BoxCollider2D_INTERNAL_get_size, "ArdynEngine.BoxCollider2D::INTERNAL_get_size")
ARDYN_REGISTER_INTERNAL_CALL(BoxCollider2D_INTERNAL_set_size, "ArdynEngine.BoxCollider2D::INTERNAL_set_size")
ARDYN_REGISTER_INTERNAL_CALL(Collider2D_get_attachedRigidbody, "ArdynEngine.Collider2D::get_attachedRigidbody")
ARDYN_REGISTER_INTERNAL_CALL(Collider2D_get_sharedMaterial, "ArdynEngine.Collider2D::get_sharedMaterial")
ARDYN_REGISTER_INTERNAL_CALL(Collider2D_set_sharedMaterial, "ArdynEngine.Collider2D::set_sharedMaterial")
ARDYN_REGISTER_INTERNAL_CALL(EdgeCollider2D_set_points, "ArdynEngine.EdgeCollider2D::set_points")
ARDYN_REGISTER_INTERNAL_CALL(HingeJoint2D_get_useMotor, "ArdynEngine.HingeJoint2D::get_useMotor")
ARDYN_REGISTER_INTERNAL_CALL(HingeJoint2D_set_useMotor, "ArdynEngine.HingeJoint2D::set_useMotor")
ARDYN_REGISTER_INTERNAL_CALL(HingeJoint2D_INTERNAL_get_motor, "ArdynEngine.HingeJoint2D::INTERNAL_get_motor")
ARDYN_REGISTER_INTERNAL_CALL(HingeJoint2D_INTERNAL_set_motor, "ArdynEngine.HingeJoint2D::INTERNAL_set_motor")
ARDYN_REGISTER_INTERNAL_CALL(HingeJoint2D_INTERNAL_get_limits, "ArdynEngine.HingeJoint2D::INTERNAL_get_limits")
ARDYN_REGISTER_INTERNAL_CALL(HingeJoint2D_INTERNAL_set_limits, "ArdynEngine.HingeJoint2D::INTERNAL_set_limits")
ARDYN_REGISTER_INTERNAL_CALL(Physics2D_INTERNAL_get_gravity, "ArdynEngine.Physics2D::INTERNAL_get_gravity")
ARDYN_REGISTER_INTERNAL_CALL(Physics2D_INTERNAL_set_gravity, "ArdynEngine.Physics2D::INTERNAL_set_gravity")
ARDYN_REGISTER_INTERNAL_CALL(Physics2D_INTERNAL_CALL_GetRayIntersectionNonAlloc,
                             "ArdynEngine.Physics2D::INTERNAL_CALL_GetRayIntersectionNonAlloc")
ARDYN_REGISTER_INTERNAL_CALL(Physics2D_INTERNAL_CALL_OverlapPoint, "ArdynEngine.Physics2D::INTERNAL_CALL_OverlapPoint")
ARDYN_REGISTER_INTERNAL_CALL(PolygonCollider2D_set_points, "ArdynEngine.PolygonCollider2D::set_points")
ARDYN_REGISTER_INTERNAL_CALL(Rigidbody2D_INTERNAL_get_velocity, "ArdynEngine.Rigidbody2D::INTERNAL_get_velocity")
ARDYN_REGISTER_INTERNAL_CALL(Rigidbody2D_INTERNAL_set_velocity, "ArdynEngine.Rigidbody2D::INTERNAL_set_velocity")
ARDYN_REGISTER_INTERNAL_CALL(Rigidbody2D_get_mass, "ArdynEngine.Rigidbody2D::get_mass")
ARDYN_REGISTER_INTERNAL_CALL(Rigidbody2D_INTERNAL_get_centerOfMass,
                             "ArdynEngine.Rigidbody2D::INTERNAL_get_centerOfMass")
ARDYN_REGISTER_INTERNAL_CALL(Rigidbody2D_set_mass, "ArdynEngine.Rigidbody2D::set_mass")
ARDYN_REGISTER_INTERNAL_CALL(Rigidbody2D_INTERNAL_set_centerOfMass,
                             "ArdynEngine.Rigidbody2D::INTERNAL_set_centerOfMass")
ARDYN_REGISTER_INTERNAL_CALL(Rigidbody2D_get_isKinematic, "ArdynEngine.Rigidbody2D::get_isKinematic")
ARDYN_REGISTER_INTERNAL_CALL(Rigidbody2D_set_isKinematic, "ArdynEngine.Rigidbody2D::set_isKinematic")
ARDYN_REGISTER_INTERNAL_CALL(Rigidbody2D_get_fixedAngle, "ArdynEngine.Rigidbody2D::get_fixedAngle")
ARDYN_REGISTER_INTERNAL_CALL(Rigidbody2D_set_fixedAngle, "ArdynEngine.Rigidbody2D::set_fixedAngle")
ARDYN_REGISTER_INTERNAL_CALL(Rigidbody2D_INTERNAL_CALL_AddForce, "ArdynEngine.Rigidbody2D::INTERNAL_CALL_AddForce")
ARDYN_REGISTER_INTERNAL_CALL(Rigidbody2D_AddTorque, "ArdynEngine.Rigidbody2D::AddTorque")
