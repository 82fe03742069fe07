/*
 * Turns managed wrappers into native engine objects, by cached pointer or by instance ID.
 */
#include "Runtime/Bindings/ScriptingObjectUnwrap.h"

#include "Runtime/Bindings/ScriptingExceptions.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/Object.h"

namespace
{
Object* ResolveInstanceID(int instanceID)
{
    Object* object = FindObjectForInstanceID(instanceID);
    // Only positive IDs are loaded on demand; a negative one that is not found in memory stays
    // null.
    if (object == nullptr && instanceID > 0)
        object = LoadObjectForInstanceID(instanceID);
    return object;
}
}

Object* ScriptingObjectToObject(MonoObject* object, int classID)
{
    if (object == nullptr)
        return nullptr;
    int instanceID = GetInstanceIDFromScriptingObject(object);
    // Tested before the cached pointer, so a wrapper with ID 0 gives null whatever its pointer
    // holds.
    if (instanceID == 0)
        return nullptr;
    if (void* cached = GetCachedPtrFromScriptingObject(object))
        return static_cast<Object*>(cached);
    Object* resolved = ResolveInstanceID(instanceID);
    if (resolved == nullptr || !IsDerivedFrom(resolved->GetStoredClassID(), classID))
        return nullptr;
    return resolved;
}

Object* ScriptingObjectToObjectOrRaise(MonoObject* object, int classID)
{
    Object* native = ScriptingObjectToObject(object, classID);
    // Null arguments, failed lookups and wrong classes all raise the same exception.
    if (native == nullptr)
        RaiseNullExceptionForObject();
    return native;
}

int ScriptingObjectToPPtr(MonoObject* object)
{
    return GetInstanceIDFromScriptingObject(object);
}
