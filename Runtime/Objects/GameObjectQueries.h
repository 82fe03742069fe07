#pragma once

// Searches over game objects and their hierarchy (by tag, the main camera,
// components in parents and children), a message to every active game
// object, and the conversions of script values to tags, shader property IDs
// and display texts.

#include <cstdint>
#include <string>

#include "Runtime/Core/dynamic_array.h"

class Behaviour;
class MessageIdentifier;
class Object;
struct MessageData;
typedef struct _MonoString MonoString;
namespace Ardyn
{
class Component;
class GameObject;
} // namespace Ardyn

// The first active game object with the tag, in the order of the list of
// active tagged game objects; never an untagged one.
Ardyn::GameObject* FindGameObjectWithTag(uint32_t tag);
void FindGameObjectsWithTag(uint32_t tag, dynamic_array<Ardyn::GameObject*>& result);
// The enabled camera of the first game object tagged "MainCamera" that has
// one, as the behaviour it is (cameras are built above the object model).
Behaviour* FindMainCamera();

// The first component of the class (or derived); for script components
// (MonoBehaviour) the first whose script class is script's or derives from it.
Ardyn::Component* GetComponentOfClassOrScript(Ardyn::GameObject& gameObject, int classID, Object* script);
// The first such component on the game object or, nearest first, on an ancestor.
Ardyn::Component* GetComponentInParent(Ardyn::GameObject& gameObject, int classID);
Ardyn::Component* GetComponentOfExactClassInParent(Ardyn::GameObject& gameObject, int classID);
// Appends the components of the class (or derived) of the game object and
// then of its descendants, depth first in sibling order, active or not.
void GetComponentsInChildren(Ardyn::GameObject& gameObject, int classID,
                             dynamic_array<Ardyn::Component*>& result);
// The same walk; without includeInactive only game objects active in the
// hierarchy contribute.
void GetActiveComponentsInChildren(Ardyn::GameObject& gameObject, bool includeInactive, int classID,
                                   dynamic_array<Ardyn::Component*>& result);

// Delivers the message to every game object active in the hierarchy, in
// instance-ID order. Receivers may destroy or deactivate other game objects:
// those are skipped.
void SendMessageToAllActiveGameObjects(const MessageIdentifier& message, MessageData& data);

// The tag of a name; an unknown name raises ArdynException.
int ScriptingStringToTag(MonoString* name);
// -1 for a null string.
int ScriptingStringToPropertyID(MonoString* name);
// "Name (Type)" with the engine type "ArdynEngine.ClassName" or a script's
// managed type; "null" for no object.
std::string ObjectToString(Object* object);
