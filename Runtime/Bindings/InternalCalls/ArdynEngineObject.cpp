#include <algorithm>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Bindings/NestedEngineCalls.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingExceptions.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Bindings/ScriptingObjectUnwrap.h"
#include "Runtime/Bindings/ScriptingTypes.h"
#include "Runtime/Bindings/ScriptingWrappers.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Mono/ScriptingObjectServices.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Instantiate.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/LevelLoading.h"

ScriptingBool Object_CompareBaseObjectsInternal(MonoObject* lhs, MonoObject* rhs)
{
    return BoolToScriptingBool(CompareBaseObjects(lhs, rhs));
}

MonoObject* Object_Internal_CloneSingle(MonoObject* data)
{
    Object* source = ScriptingObjectToObjectOrRaise(data, ClassID::Object);
    if (source == nullptr)
        return nullptr;
    // The copy's Awake runs inside this call.
    NestedEngineCall call("Instantiate", source);
    if (call.IsRefused())
        return nullptr;
    return ObjectToScriptingObject(Instantiate(*source));
}

MonoObject* Object_INTERNAL_CALL_Internal_InstantiateSingle(MonoObject* data, const Vector3f* position,
                                                             const Quaternionf* rotation)
{
    Object* source = ScriptingObjectToObjectOrRaise(data, ClassID::Object);
    if (source == nullptr)
        return nullptr;
    // The copy's Awake runs inside this call.
    NestedEngineCall call("Instantiate", source);
    if (call.IsRefused())
        return nullptr;
    return ObjectToScriptingObject(InstantiateWithPosition(*source, *position, *rotation));
}

// The object stays until the scheduled call runs, but with no delay its
// behaviours (and those of its children) stop at once.
void Object_Destroy(MonoObject* target, float delay)
{
    const int instanceID = ScriptingObjectToPPtr(target);
    Object* object = instanceID != 0 ? FindObjectForInstanceID(instanceID) : nullptr;
    // Destroying runs OnDisable (and without delay stops behaviours) inside this call.
    NestedEngineCall call("Destroy", object);
    if (!call.IsRefused())
        DestroyObjectFromScripting(object, delay);
}

void Object_DestroyImmediate(MonoObject* target, ScriptingBool allowDestroyingAssets)
{
    Object* object = ScriptingObjectToObject(target, ClassID::Object);
    // OnDestroy runs inside this call.
    NestedEngineCall call("DestroyImmediate", object);
    if (!call.IsRefused())
        DestroyObjectImmediateFromScripting(object, ScriptingBoolToBool(allowDestroyingAssets));
}

// Live objects of the class in ascending instance-ID order, leaving out
// hidden and loaded ones and those outside the active scene.
MonoArray* Object_FindObjectsOfType(MonoObject* type)
{
    return FindAllObjectsOfType(type, 1);
}

MonoString* Object_get_name(MonoObject* self)
{
    Object* object = ScriptingObjectToObjectOrRaise(self, ClassID::Object);
    return object != nullptr ? CStringToScriptingString(object->GetName()) : nullptr;
}

void Object_set_name(MonoObject* self, MonoString* name)
{
    Object* object = ScriptingObjectToObjectOrRaise(self, ClassID::Object);
    if (object != nullptr)
        object->SetName(ScriptingStringToStdString(name).c_str());
}

void Object_DontDestroyOnLoad(MonoObject* target)
{
    if (Object* object = ScriptingObjectToObject(target, ClassID::Object))
        DontDestroyOnLoad(object);
}

void Object_set_hideFlags(MonoObject* self, int flags)
{
    Object* object = ScriptingObjectToObjectOrRaise(self, ClassID::Object);
    if (object != nullptr)
        object->SetHideFlags(flags);
}

// "null" for a null or dead object.
MonoString* Object_ToString(MonoObject* self)
{
    Object* object = ScriptingObjectToObject(self, ClassID::Object);
    if (object == nullptr)
        return CStringToScriptingString("null");
    std::string type;
    if (object->GetStoredClassID() == ClassID::MonoBehaviour && self != nullptr)
        type = mono_class_get_name(mono_object_get_class(self));
    else
        type = std::string("ArdynEngine.") + ClassIDToName(object->GetStoredClassID());
    return StdStringToScriptingString(std::string(object->GetName()) + " (" + type + ")");
}

ARDYN_REGISTER_INTERNAL_CALL(Object_CompareBaseObjectsInternal, "ArdynEngine.Object::CompareBaseObjectsInternal")
ARDYN_REGISTER_INTERNAL_CALL(Object_Internal_CloneSingle, "ArdynEngine.Object::Internal_CloneSingle")
ARDYN_REGISTER_INTERNAL_CALL(Object_INTERNAL_CALL_Internal_InstantiateSingle, "ArdynEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle")
ARDYN_REGISTER_INTERNAL_CALL(Object_Destroy, "ArdynEngine.Object::Destroy")
ARDYN_REGISTER_INTERNAL_CALL(Object_DestroyImmediate, "ArdynEngine.Object::DestroyImmediate")
ARDYN_REGISTER_INTERNAL_CALL(Object_FindObjectsOfType, "ArdynEngine.Object::FindObjectsOfType")
ARDYN_REGISTER_INTERNAL_CALL(Object_get_name, "ArdynEngine.Object::get_name")
ARDYN_REGISTER_INTERNAL_CALL(Object_set_name, "ArdynEngine.Object::set_name")
ARDYN_REGISTER_INTERNAL_CALL(Object_DontDestroyOnLoad, "ArdynEngine.Object::DontDestroyOnLoad")
ARDYN_REGISTER_INTERNAL_CALL(Object_set_hideFlags, "ArdynEngine.Object::set_hideFlags")
ARDYN_REGISTER_INTERNAL_CALL(Object_ToString, "ArdynEngine.Object::ToString")
