#pragma once

// System.Type arguments of internal calls and the component searches by type.

#include <mono/metadata/object-forward.h>

#include "Runtime/Core/dynamic_array.h"

typedef struct _MonoArray MonoArray;
class Object;
namespace Ardyn
{
class Component;
class GameObject;
}

// The managed class a System.Type describes; null for a null Type.
MonoClass* GetScriptingTypeForObject(MonoObject* systemType);

// Whether the class is one of the engine's own (then classID is its class ID).
bool IsEngineScriptingClass(MonoClass* klass, int& classID);

// The first matching component: for an engine class the first of exactly
// that class, or (except Transform, Animation and Camera) of a derived one;
// for a script class the first script behaviour whose instance is of the
// class or a subclass. Null when none.
Ardyn::Component* FindComponentOfScriptingClass(Ardyn::GameObject& gameObject, MonoClass* klass);

// Every match on the game object, then (recursive) its descendants depth
// first or (towardsParents) each ancestor; inactive game objects contribute
// only with includeInactive.
void FindComponentsOfScriptingClass(Ardyn::GameObject& gameObject, MonoClass* klass, bool recursive,
                                    bool includeInactive, bool towardsParents,
                                    dynamic_array<Ardyn::Component*>& result);

// A new managed array of the element class holding the wrappers of the
// objects (objects without a wrapper are left out).
MonoArray* CreateScriptingObjectArray(MonoClass* elementClass, const dynamic_array<Object*>& objects);
