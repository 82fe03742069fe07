#pragma once

// Managed wrappers of engine objects: made on the first request from the
// class's prepared vtable (no constructor runs), bound one per engine object
// under the object-table lock, alive while the object lives. Script
// behaviours are the exception: their managed object is the script instance.

#include "Runtime/Mono/ScriptingTypes.h"

class Object;

MonoObject* ObjectToScriptingObject(Object* object);
// Binds a new wrapper unless another thread bound one first (answered then).
MonoObject* BindScriptingObject(MonoObject* wrapper, Object& object);
MonoObject* ScriptingWrapperForInstanceID(int instanceID);

// Whether a managed engine object still has its engine object (loading it
// by its instance ID when it was unloaded).
bool IsNativeObjectAlive(MonoObject* object);
// The managed == of engine objects: a null reference and a destroyed object
// are equal.
bool CompareBaseObjects(MonoObject* a, MonoObject* b);
// The engine class ID a managed class stands for, or -1.
int ClassIDFromScriptingClass(MonoClass* klass);
