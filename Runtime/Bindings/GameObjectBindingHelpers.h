#pragma once

// What the Component and GameObject calls share: component searches by
// System.Type, tag names and messages to scripts.

#include <mono/metadata/object-forward.h>

typedef struct _MonoArray MonoArray;
typedef struct _MonoString MonoString;
namespace Ardyn
{
class GameObject;
}

// A null Type raises ArgumentException "Type cannot be null.".
MonoObject* GetComponentByScriptingType(Ardyn::GameObject& gameObject, MonoObject* type);
// The array's element class is the Type's class with elementTypeFromType,
// else Component.
MonoArray* GetComponentsByScriptingType(Ardyn::GameObject& gameObject, MonoObject* type, bool elementTypeFromType,
                                        bool recursive, bool includeInactive, bool towardsParents);
// Raises ArdynException "GameObject has undefined tag!" for a tag without name.
MonoString* TagNameOrRaise(Ardyn::GameObject& gameObject);
// The tag of a name; raises ArdynException "Tag: %s is not defined!" (-1 then).
int TagOfNameOrRaise(MonoString* name);
