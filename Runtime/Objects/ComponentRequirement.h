#pragma once

// The one way components are added to a game object. Three class-level rules
// hold: a component may require others (added first, automatically), some
// classes exclude each other, and most classes occur once per game object.
// Script components add the rules their managed classes declare. The same
// requirement data decides whether a component may be removed.
//
// Refusals are written into the caller's message (which may be null) and are
// not logged here; callers decide how to report them.

#include <cstdarg>
#include <string>
#include <vector>

#include "Runtime/Core/LabeledAllocator.h"

namespace Ardyn
{
class Component;
class GameObject;
} // namespace Ardyn
using Ardyn::Component;
using Ardyn::GameObject;
class Object;
typedef struct _MonoClass MonoClass;

typedef std::vector<int, LabeledStlAllocator<int, kMemBaseObjectId>> ComponentClassList;

// Sorted, unique class IDs; empty when the class has none. The tables are
// built on the first lookup, once every class is registered.
const ComponentClassList& GetRequiredComponentClasses(int classID);
const ComponentClassList& GetConflictingComponentClasses(int classID);
bool IsMultipleComponentAllowed(int classID);

// False when the game object already holds a component of the class (or a
// class derived from it) that may occur only once, or one it conflicts with.
bool CanAddComponentOfClass(GameObject& gameObject, int classID);

// Plans the addition of the class with everything it requires and creates
// the planned components, requirements first; returns the requested one.
// When planning fails nothing is created and the message says why.
Component* AddComponentWithRequirements(GameObject& gameObject, int classID, MonoClass* scriptClass,
                                        std::string* message);
// By class name (an "ArdynEngine." prefix is ignored) or script class name.
Component* AddComponentByName(GameObject& gameObject, const char* name, std::string* message);
// AddComponentByName for every name up to a null one; failures are logged
// as errors. A null first name adds nothing.
void AddComponentsByName(GameObject& gameObject, const char* firstName, ...);
void AddComponentsByNameV(GameObject& gameObject, const char* firstName, va_list furtherNames);

// Creates one component of the class on the game object, without looking at
// requirements. Null (with the message) when the class cannot be produced or
// binding its script destroyed it.
Component* ProduceComponent(GameObject& gameObject, int classID, MonoClass* scriptClass, Object* script,
                            std::string* message);

// Whether the component may be taken off its game object: a Transform never,
// others not while a component depends on them.
bool CanRemoveComponent(Component& component, std::string* message);

// "Name (Script)" for script components, otherwise the class name.
std::string GetComponentDisplayName(Component& component);
// The component's managed class is klass or derives from it.
bool ComponentMatchesScriptingClass(Component& component, MonoClass* klass);
