#include <cmath>

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingExceptions.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Bindings/ScriptingObjectUnwrap.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Objects/Transform.h"

namespace
{
// Below this squared length an axis or direction counts as zero.
constexpr float kAxisEpsilon = 9.9999997e-06f;
}

#define ARDYN_THIS_TRANSFORM(self)                                          \
    Transform* transform = ScriptingObjectToObjectOrRaise<Transform>(self); \
    if (transform == nullptr)                                               \
        return

void Transform_INTERNAL_get_position(MonoObject* self, Vector3f* value)
{
    ARDYN_THIS_TRANSFORM(self);
    *value = transform->GetPosition();
}

void Transform_INTERNAL_set_position(MonoObject* self, const Vector3f* value)
{
    ARDYN_THIS_TRANSFORM(self);
    transform->SetPosition(*value);
}

void Transform_INTERNAL_get_localPosition(MonoObject* self, Vector3f* value)
{
    ARDYN_THIS_TRANSFORM(self);
    *value = transform->GetLocalPosition();
}

void Transform_INTERNAL_set_localPosition(MonoObject* self, const Vector3f* value)
{
    ARDYN_THIS_TRANSFORM(self);
    transform->SetLocalPosition(*value);
}

// Degrees, from the normalised local rotation (a zero quaternion reads as no rotation).
void Transform_INTERNAL_get_localEulerAngles(MonoObject* self, Vector3f* value)
{
    ARDYN_THIS_TRANSFORM(self);
    *value = transform->GetLocalEulerAngles();
}

void Transform_INTERNAL_set_localEulerAngles(MonoObject* self, const Vector3f* degrees)
{
    ARDYN_THIS_TRANSFORM(self);
    transform->SetLocalEulerAngles(*degrees);
}

void Transform_INTERNAL_get_rotation(MonoObject* self, Quaternionf* value)
{
    ARDYN_THIS_TRANSFORM(self);
    *value = transform->GetRotation();
}

void Transform_INTERNAL_set_rotation(MonoObject* self, const Quaternionf* value)
{
    ARDYN_THIS_TRANSFORM(self);
    transform->SetRotation(*value);
}

void Transform_INTERNAL_get_localRotation(MonoObject* self, Quaternionf* value)
{
    ARDYN_THIS_TRANSFORM(self);
    *value = transform->GetLocalRotation();
}

// Stored normalised; a quaternion too short to normalise becomes no rotation.
void Transform_INTERNAL_set_localRotation(MonoObject* self, const Quaternionf* value)
{
    ARDYN_THIS_TRANSFORM(self);
    transform->SetLocalRotation(*value);
}

void Transform_INTERNAL_get_localScale(MonoObject* self, Vector3f* value)
{
    ARDYN_THIS_TRANSFORM(self);
    *value = transform->GetLocalScale();
}

void Transform_INTERNAL_set_localScale(MonoObject* self, const Vector3f* value)
{
    ARDYN_THIS_TRANSFORM(self);
    transform->SetLocalScale(*value);
}

MonoObject* Transform_get_parent(MonoObject* self)
{
    Transform* transform = ScriptingObjectToObjectOrRaise<Transform>(self);
    if (transform == nullptr)
        return nullptr;
    return ObjectToScriptingObject(transform->GetParent());
}

// A null or destroyed parent detaches; the world pose stays either way.
void Transform_set_parent(MonoObject* self, MonoObject* parent)
{
    ARDYN_THIS_TRANSFORM(self);
    transform->SetParent(ScriptingObjectToObject<Transform>(parent), Transform::kWorldPositionStays);
}

void Transform_INTERNAL_get_worldToLocalMatrix(MonoObject* self, Matrix4x4f* value)
{
    ARDYN_THIS_TRANSFORM(self);
    *value = transform->GetWorldToLocalMatrix();
}

void Transform_INTERNAL_get_localToWorldMatrix(MonoObject* self, Matrix4x4f* value)
{
    ARDYN_THIS_TRANSFORM(self);
    *value = transform->GetLocalToWorldMatrix();
}

// Radians about a world axis; a zero axis changes nothing.
void Transform_INTERNAL_CALL_RotateAroundInternal(MonoObject* self, const Vector3f* worldAxis, float angle)
{
    ARDYN_THIS_TRANSFORM(self);
    transform->RotateAround(*worldAxis, angle);
}

void Transform_INTERNAL_CALL_LookAt(MonoObject* self, const Vector3f* worldPosition, const Vector3f* worldUp)
{
    ARDYN_THIS_TRANSFORM(self);
    Vector3f direction = *worldPosition - transform->GetPosition();
    Quaternionf rotation;
    if (LookRotationToQuaternion(direction, *worldUp, rotation))
    {
        transform->SetRotation(rotation);
        return;
    }
    // Up parallel to the direction: turn the forward axis onto it, ignoring up.
    float length = Magnitude(direction);
    if (length > kAxisEpsilon)
    {
        FromToQuaternion(rotation, Vector3f(0.0f, 0.0f, 1.0f), direction / length);
        transform->SetRotation(rotation);
    }
}

void Transform_INTERNAL_CALL_TransformDirection(MonoObject* self, const Vector3f* direction, Vector3f* value)
{
    ARDYN_THIS_TRANSFORM(self);
    *value = transform->TransformDirection(*direction);
}

void Transform_INTERNAL_CALL_InverseTransformDirection(MonoObject* self, const Vector3f* direction, Vector3f* value)
{
    ARDYN_THIS_TRANSFORM(self);
    *value = transform->InverseTransformDirection(*direction);
}

void Transform_INTERNAL_CALL_TransformPoint(MonoObject* self, const Vector3f* point, Vector3f* value)
{
    ARDYN_THIS_TRANSFORM(self);
    *value = transform->TransformPoint(*point);
}

void Transform_INTERNAL_CALL_InverseTransformPoint(MonoObject* self, const Vector3f* point, Vector3f* value)
{
    ARDYN_THIS_TRANSFORM(self);
    *value = transform->InverseTransformPoint(*point);
}

MonoObject* Transform_get_root(MonoObject* self)
{
    Transform* transform = ScriptingObjectToObjectOrRaise<Transform>(self);
    if (transform == nullptr)
        return nullptr;
    return ObjectToScriptingObject(transform->GetRoot());
}

int Transform_get_childCount(MonoObject* self)
{
    Transform* transform = ScriptingObjectToObjectOrRaise<Transform>(self);
    return transform != nullptr ? transform->GetChildrenCount() : 0;
}

void Transform_DetachChildren(MonoObject* self)
{
    ARDYN_THIS_TRANSFORM(self);
    transform->DetachChildren();
}

void Transform_SetAsFirstSibling(MonoObject* self)
{
    ARDYN_THIS_TRANSFORM(self);
    transform->SetAsFirstSibling();
}

void Transform_SetAsLastSibling(MonoObject* self)
{
    ARDYN_THIS_TRANSFORM(self);
    transform->SetAsLastSibling();
}

void Transform_SetSiblingIndex(MonoObject* self, int index)
{
    ARDYN_THIS_TRANSFORM(self);
    transform->SetSiblingIndex(index);
}

int Transform_GetSiblingIndex(MonoObject* self)
{
    Transform* transform = ScriptingObjectToObjectOrRaise<Transform>(self);
    return transform != nullptr ? transform->GetSiblingIndex() : 0;
}

MonoObject* Transform_Find(MonoObject* self, MonoString* path)
{
    Transform* transform = ScriptingObjectToObjectOrRaise<Transform>(self);
    if (transform == nullptr)
        return nullptr;
    return ObjectToScriptingObject(transform->FindByPath(ScriptingStringToStdString(path).c_str()));
}

void Transform_INTERNAL_get_lossyScale(MonoObject* self, Vector3f* value)
{
    ARDYN_THIS_TRANSFORM(self);
    *value = transform->GetWorldScaleLossy();
}

ScriptingBool Transform_IsChildOf(MonoObject* self, MonoObject* parent)
{
    Transform* transform = ScriptingObjectToObjectOrRaise<Transform>(self);
    if (transform == nullptr)
        return 0;
    Transform* ancestor = ScriptingObjectToObjectOrRaise<Transform>(parent);
    if (ancestor == nullptr)
        return 0;
    return BoolToScriptingBool(transform->IsChildOf(ancestor));
}

ScriptingBool Transform_get_hasChanged(MonoObject* self)
{
    Transform* transform = ScriptingObjectToObjectOrRaise<Transform>(self);
    return transform != nullptr ? BoolToScriptingBool(transform->GetHasChanged()) : 0;
}

void Transform_set_hasChanged(MonoObject* self, ScriptingBool value)
{
    ARDYN_THIS_TRANSFORM(self);
    transform->SetHasChanged(ScriptingBoolToBool(value));
}

void Transform_INTERNAL_CALL_RotateAround(MonoObject* self, const Vector3f* worldAxis, float angle)
{
    ARDYN_THIS_TRANSFORM(self);
    transform->RotateAround(*worldAxis, angle);
}

void Transform_INTERNAL_CALL_RotateAroundLocal(MonoObject* self, const Vector3f* localAxis, float angle)
{
    ARDYN_THIS_TRANSFORM(self);
    transform->RotateAroundLocal(*localAxis, angle);
}

MonoObject* Transform_GetChild(MonoObject* self, int index)
{
    Transform* transform = ScriptingObjectToObjectOrRaise<Transform>(self);
    if (transform == nullptr)
        return nullptr;
    if (index < 0 || index >= transform->GetChildrenCount())
    {
        RaiseArdynException("Transform child out of bounds");
        return nullptr;
    }
    return ObjectToScriptingObject(transform->GetChild(index));
}

int Transform_GetChildCount(MonoObject* self)
{
    Transform* transform = ScriptingObjectToObjectOrRaise<Transform>(self);
    return transform != nullptr ? transform->GetChildrenCount() : 0;
}

#undef ARDYN_THIS_TRANSFORM

ARDYN_REGISTER_INTERNAL_CALL(Transform_INTERNAL_get_position, "ArdynEngine.Transform::INTERNAL_get_position")
ARDYN_REGISTER_INTERNAL_CALL(Transform_INTERNAL_set_position, "ArdynEngine.Transform::INTERNAL_set_position")
ARDYN_REGISTER_INTERNAL_CALL(Transform_INTERNAL_get_localPosition, "ArdynEngine.Transform::INTERNAL_get_localPosition")
ARDYN_REGISTER_INTERNAL_CALL(Transform_INTERNAL_set_localPosition, "ArdynEngine.Transform::INTERNAL_set_localPosition")
ARDYN_REGISTER_INTERNAL_CALL(Transform_INTERNAL_get_localEulerAngles, "ArdynEngine.Transform::INTERNAL_get_localEulerAngles")
ARDYN_REGISTER_INTERNAL_CALL(Transform_INTERNAL_set_localEulerAngles, "ArdynEngine.Transform::INTERNAL_set_localEulerAngles")
ARDYN_REGISTER_INTERNAL_CALL(Transform_INTERNAL_get_rotation, "ArdynEngine.Transform::INTERNAL_get_rotation")
ARDYN_REGISTER_INTERNAL_CALL(Transform_INTERNAL_set_rotation, "ArdynEngine.Transform::INTERNAL_set_rotation")
ARDYN_REGISTER_INTERNAL_CALL(Transform_INTERNAL_get_localRotation, "ArdynEngine.Transform::INTERNAL_get_localRotation")
ARDYN_REGISTER_INTERNAL_CALL(Transform_INTERNAL_set_localRotation, "ArdynEngine.Transform::INTERNAL_set_localRotation")
ARDYN_REGISTER_INTERNAL_CALL(Transform_INTERNAL_get_localScale, "ArdynEngine.Transform::INTERNAL_get_localScale")
ARDYN_REGISTER_INTERNAL_CALL(Transform_INTERNAL_set_localScale, "ArdynEngine.Transform::INTERNAL_set_localScale")
ARDYN_REGISTER_INTERNAL_CALL(Transform_get_parent, "ArdynEngine.Transform::get_parent")
ARDYN_REGISTER_INTERNAL_CALL(Transform_set_parent, "ArdynEngine.Transform::set_parent")
ARDYN_REGISTER_INTERNAL_CALL(Transform_INTERNAL_get_worldToLocalMatrix, "ArdynEngine.Transform::INTERNAL_get_worldToLocalMatrix")
ARDYN_REGISTER_INTERNAL_CALL(Transform_INTERNAL_get_localToWorldMatrix, "ArdynEngine.Transform::INTERNAL_get_localToWorldMatrix")
ARDYN_REGISTER_INTERNAL_CALL(Transform_INTERNAL_CALL_RotateAroundInternal, "ArdynEngine.Transform::INTERNAL_CALL_RotateAroundInternal")
ARDYN_REGISTER_INTERNAL_CALL(Transform_INTERNAL_CALL_LookAt, "ArdynEngine.Transform::INTERNAL_CALL_LookAt")
ARDYN_REGISTER_INTERNAL_CALL(Transform_INTERNAL_CALL_TransformDirection, "ArdynEngine.Transform::INTERNAL_CALL_TransformDirection")
ARDYN_REGISTER_INTERNAL_CALL(Transform_INTERNAL_CALL_InverseTransformDirection, "ArdynEngine.Transform::INTERNAL_CALL_InverseTransformDirection")
ARDYN_REGISTER_INTERNAL_CALL(Transform_INTERNAL_CALL_TransformPoint, "ArdynEngine.Transform::INTERNAL_CALL_TransformPoint")
ARDYN_REGISTER_INTERNAL_CALL(Transform_INTERNAL_CALL_InverseTransformPoint, "ArdynEngine.Transform::INTERNAL_CALL_InverseTransformPoint")
ARDYN_REGISTER_INTERNAL_CALL(Transform_get_root, "ArdynEngine.Transform::get_root")
ARDYN_REGISTER_INTERNAL_CALL(Transform_get_childCount, "ArdynEngine.Transform::get_childCount")
ARDYN_REGISTER_INTERNAL_CALL(Transform_DetachChildren, "ArdynEngine.Transform::DetachChildren")
ARDYN_REGISTER_INTERNAL_CALL(Transform_SetAsFirstSibling, "ArdynEngine.Transform::SetAsFirstSibling")
ARDYN_REGISTER_INTERNAL_CALL(Transform_SetAsLastSibling, "ArdynEngine.Transform::SetAsLastSibling")
ARDYN_REGISTER_INTERNAL_CALL(Transform_SetSiblingIndex, "ArdynEngine.Transform::SetSiblingIndex")
ARDYN_REGISTER_INTERNAL_CALL(Transform_GetSiblingIndex, "ArdynEngine.Transform::GetSiblingIndex")
ARDYN_REGISTER_INTERNAL_CALL(Transform_Find, "ArdynEngine.Transform::Find")
ARDYN_REGISTER_INTERNAL_CALL(Transform_INTERNAL_get_lossyScale, "ArdynEngine.Transform::INTERNAL_get_lossyScale")
ARDYN_REGISTER_INTERNAL_CALL(Transform_IsChildOf, "ArdynEngine.Transform::IsChildOf")
ARDYN_REGISTER_INTERNAL_CALL(Transform_get_hasChanged, "ArdynEngine.Transform::get_hasChanged")
ARDYN_REGISTER_INTERNAL_CALL(Transform_set_hasChanged, "ArdynEngine.Transform::set_hasChanged")
ARDYN_REGISTER_INTERNAL_CALL(Transform_INTERNAL_CALL_RotateAround, "ArdynEngine.Transform::INTERNAL_CALL_RotateAround")
ARDYN_REGISTER_INTERNAL_CALL(Transform_INTERNAL_CALL_RotateAroundLocal, "ArdynEngine.Transform::INTERNAL_CALL_RotateAroundLocal")
ARDYN_REGISTER_INTERNAL_CALL(Transform_GetChild, "ArdynEngine.Transform::GetChild")
ARDYN_REGISTER_INTERNAL_CALL(Transform_GetChildCount, "ArdynEngine.Transform::GetChildCount")
