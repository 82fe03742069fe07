/*
 * Answers script queries on a component by going through the game object it belongs to. Most calls
 * start at OwnerOrRaise, which gives the owner or raises, then look up a sibling component by
 * class ID or managed type, or read the tag. When the owner is missing they return null after the
 * exception is raised, so no lookup runs on a null owner.
 */
#include <mono/metadata/object.h>

#include "Runtime/Bindings/GameObjectBindingHelpers.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingExceptions.h"
#include "Runtime/Bindings/ScriptingObjectUnwrap.h"
#include "Runtime/Bindings/ScriptingTypes.h"
#include "Runtime/Bindings/ScriptingWrappers.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"

namespace
{
// The component's game object; raises ArdynException when it has none.
Ardyn::GameObject* OwnerOrRaise(MonoObject* self)
{
    // Two failures are told apart: a null or destroyed component raises in the unwrap, while a
    // live one without a game object raises the message below. Both return null, which the callers
    // must test for.
    Ardyn::Component* component = ScriptingObjectToObjectOrRaise<Ardyn::Component>(self);
    if (component == nullptr)
        return nullptr;
    Ardyn::GameObject* owner = component->GetGameObject();
    if (owner == nullptr)
        RaiseArdynException("The component is not attached to any game object!");
    return owner;
}
}

MonoObject* Component_get_transform(MonoObject* self)
{
    Ardyn::GameObject* owner = OwnerOrRaise(self);
    // Looks for exactly the Transform class; a component of a derived class would not be returned
    // here.
    return owner != nullptr ? ObjectToScriptingObject(owner->GetComponentOfExactClass(ClassID::Transform)) : nullptr;
}

namespace
{
// The owner's first component of the class or a derived one, or null.
MonoObject* OwnersComponentOfClass(MonoObject* self, int classID)
{
    // The shared path of the shortcuts that accept derived classes. Asking for a base class such
    // as Collider or Renderer thus finds whichever concrete kind the object carries.
    Ardyn::GameObject* owner = OwnerOrRaise(self);
    return owner != nullptr ? ObjectToScriptingObject(owner->GetComponentOfClass(classID)) : nullptr;
}
}

MonoObject* Component_get_rigidbody(MonoObject* self)
{
    return OwnersComponentOfClass(self, ClassID::Rigidbody);
}

MonoObject* Component_get_rigidbody2D(MonoObject* self)
{
    return OwnersComponentOfClass(self, ClassID::Rigidbody2D);
}

MonoObject* Component_get_camera(MonoObject* self)
{
    Ardyn::GameObject* owner = OwnerOrRaise(self);
    // Matches the exact class, unlike the neighbouring shortcuts, so it does not go through
    // OwnersComponentOfClass.
    return owner != nullptr ? ObjectToScriptingObject(owner->GetComponentOfExactClass(ClassID::Camera)) : nullptr;
}

MonoObject* Component_get_renderer(MonoObject* self)
{
    // Renderer is a base class, so a mesh renderer, for example, is found as well.
    return OwnersComponentOfClass(self, ClassID::Renderer);
}

MonoObject* Component_get_audio(MonoObject* self)
{
    return OwnersComponentOfClass(self, ClassID::AudioSource);
}

MonoObject* Component_get_collider(MonoObject* self)
{
    return OwnersComponentOfClass(self, ClassID::Collider);
}

MonoObject* Component_get_collider2D(MonoObject* self)
{
    return OwnersComponentOfClass(self, ClassID::Collider2D);
}

// Null, without raising, when there is no game object.
MonoObject* Component_get_gameObject(MonoObject* self)
{
    // Skips OwnerOrRaise on purpose of its result: a missing owner is a valid answer here, and
    // only a null or destroyed component raises.
    Ardyn::Component* component = ScriptingObjectToObjectOrRaise<Ardyn::Component>(self);
    return component != nullptr ? ObjectToScriptingObject(component->GetGameObject()) : nullptr;
}

MonoObject* Component_GetComponent(MonoObject* self, MonoObject* type)
{
    Ardyn::GameObject* owner = OwnerOrRaise(self);
    return owner != nullptr ? GetComponentByScriptingType(*owner, type) : nullptr;
}

MonoArray* Component_GetComponentsWithCorrectReturnType(MonoObject* self, MonoObject* type)
{
    Ardyn::GameObject* owner = OwnerOrRaise(self);
    // Without an owner the script gets a null array, not an empty one.
    return owner != nullptr ? GetComponentsByScriptingType(*owner, type, true, false, true, false) : nullptr;
}

MonoString* Component_get_tag(MonoObject* self)
{
    Ardyn::GameObject* owner = OwnerOrRaise(self);
    // The tag lookup can raise on its own account, in addition to the owner check.
    return owner != nullptr ? TagNameOrRaise(*owner) : nullptr;
}

// The registered names carry the managed class Component, so they also serve scripts that call
// these members on a derived component.
ARDYN_REGISTER_INTERNAL_CALL(Component_get_transform, "ArdynEngine.Component::get_transform")
ARDYN_REGISTER_INTERNAL_CALL(Component_get_rigidbody, "ArdynEngine.Component::get_rigidbody")
ARDYN_REGISTER_INTERNAL_CALL(Component_get_rigidbody2D, "ArdynEngine.Component::get_rigidbody2D")
ARDYN_REGISTER_INTERNAL_CALL(Component_get_camera, "ArdynEngine.Component::get_camera")
ARDYN_REGISTER_INTERNAL_CALL(Component_get_renderer, "ArdynEngine.Component::get_renderer")
ARDYN_REGISTER_INTERNAL_CALL(Component_get_audio, "ArdynEngine.Component::get_audio")
ARDYN_REGISTER_INTERNAL_CALL(Component_get_collider, "ArdynEngine.Component::get_collider")
ARDYN_REGISTER_INTERNAL_CALL(Component_get_collider2D, "ArdynEngine.Component::get_collider2D")
ARDYN_REGISTER_INTERNAL_CALL(Component_get_gameObject, "ArdynEngine.Component::get_gameObject")
ARDYN_REGISTER_INTERNAL_CALL(Component_GetComponent, "ArdynEngine.Component::GetComponent")
ARDYN_REGISTER_INTERNAL_CALL(Component_GetComponentsWithCorrectReturnType, "ArdynEngine.Component::GetComponentsWithCorrectReturnType")
ARDYN_REGISTER_INTERNAL_CALL(Component_get_tag, "ArdynEngine.Component::get_tag")
