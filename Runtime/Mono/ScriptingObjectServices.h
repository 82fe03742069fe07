#pragma once

// What scripts ask of engine objects through the engine API, done here so
// that engine classes and script classes are treated alike: objects found by
// managed type, components of a game object by type or by name, named
// messages to a game object and its relatives, destruction and unloading.
// A managed type is first resolved to an engine class ID (when it is exactly
// an engine type's class) or to a script class.

#include "Runtime/Mono/ScriptingTypes.h"

class Object;
namespace Ardyn
{
class GameObject;
}

// Mode 1 (scripts' FindObjectsOfType): only objects of the scene that are
// active; mode 2 also hidden ones. Null after logging a bad type.
MonoArray* FindAllObjectsOfType(MonoObject* type, int mode);
// A null type raises ArgumentException "Type cannot be null.".
MonoObject* GetComponentOfType(Ardyn::GameObject& gameObject, MonoObject* type);
// The element class is the type's class when typed, else Component.
MonoArray* GetComponentsOfType(Ardyn::GameObject& gameObject, MonoObject* type, bool typed, bool recursive,
                               bool includeInactive, bool searchParents);
MonoObject* GetComponentByName(Ardyn::GameObject& gameObject, const char* name);

// Each answers whether some script behaviour had a method of that name.
bool ScriptingSendMessage(Ardyn::GameObject& gameObject, const char* name, MonoObject* argument);
bool ScriptingSendMessageUpwards(Ardyn::GameObject& gameObject, const char* name, MonoObject* argument);
bool ScriptingBroadcastMessage(Ardyn::GameObject& gameObject, const char* name, MonoObject* argument);

// With no delay a behaviour, or a game object's and its direct children's
// behaviours, stop at once; the object goes when the scheduled call runs.
void DestroyObjectFromScripting(Object* object, float delay);
void DestroyObjectImmediateFromScripting(Object* object, bool allowDestroyingAssets);
// Removes an asset from memory at once; refuses game objects and the
// components of game objects with an error.
void UnloadAssetFromScripting(Object* object);
