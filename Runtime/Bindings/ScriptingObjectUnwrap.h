#pragma once

// Managed engine objects to native objects and back. An unwrap returns the
// wrapper's cached native pointer when it is set (without a class test), else
// resolves the instance ID (loading objects of files on demand) and tests the
// class; null when any step fails. The raising forms leave a
// NullReferenceException with an empty message pending for the caller, which
// returns at once.

#include <mono/metadata/object-forward.h>

#include "Runtime/Objects/ClassRegistry.h"

class Object;

Object* ScriptingObjectToObject(MonoObject* object, int classID);
Object* ScriptingObjectToObjectOrRaise(MonoObject* object, int classID);
// The wrapper's instance ID for calls that only pass the object on; 0 for a
// null wrapper or one that was never bound.
int ScriptingObjectToPPtr(MonoObject* object);

template <class T>
T* ScriptingObjectToObject(MonoObject* object)
{
    return static_cast<T*>(ScriptingObjectToObject(object, T::kClassID));
}

template <class T>
T* ScriptingObjectToObjectOrRaise(MonoObject* object)
{
    return static_cast<T*>(ScriptingObjectToObjectOrRaise(object, T::kClassID));
}

// Liveness, equality and the wrapper of a native object are the scripting
// host's (IsNativeObjectAlive, CompareBaseObjects, ObjectToScriptingObject).
#include "Runtime/Mono/ScriptingObjectWrapper.h"
