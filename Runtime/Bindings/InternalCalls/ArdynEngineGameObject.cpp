/*
 * Serves the managed GameObject class. Nearly every instance call first unwraps self into the
 * native object and returns a neutral value if that raises, then hands the work to the object or
 * to a shared helper and wraps the result. Component properties go through two small lookup
 * helpers, and tag calls first turn the name into a number. Calls that can run script code, such
 * as messages and adding components, open a nested engine call first and stop if it is refused.
 * Static calls, such as the searches, have no object to unwrap.
 */
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/SampleAnimation.h"
#include "Runtime/Bindings/NestedEngineCalls.h"
#include "Runtime/Bindings/GameObjectBindingHelpers.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Mono/ScriptingObjectServices.h"
#include "Runtime/Bindings/ScriptingExceptions.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Bindings/ScriptingObjectUnwrap.h"
#include "Runtime/Bindings/ScriptingTypes.h"
#include "Runtime/Bindings/ScriptingWrappers.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"

namespace
{
// Declares gameObject and leaves the function if the unwrap failed. It ends in a bare return that
// the semicolon at the place of use completes, so it fits void functions only. As it expands to
// several statements, it must stand at the top level of the body and not under an unbraced if, and
// the name gameObject must still be free there.
#define ARDYN_THIS_GAMEOBJECT(self)                                                      \
    Ardyn::GameObject* gameObject = ScriptingObjectToObjectOrRaise<Ardyn::GameObject>(self); \
    if (gameObject == nullptr)                                                           \
    return

// Behind the properties whose component must be of precisely the given class. It gives null both
// after a raised exception and, without one, when the object has no such component.
MonoObject* ComponentOfExactClass(MonoObject* self, int classID)
{
    Ardyn::GameObject* gameObject = ScriptingObjectToObjectOrRaise<Ardyn::GameObject>(self);
    return gameObject != nullptr ? ObjectToScriptingObject(gameObject->GetComponentOfExactClass(classID)) : nullptr;
}

// The looser twin of ComponentOfExactClass: same null handling, but through the lookup that does
// not insist on the exact class. Swapping one for the other can change what a property finds.
MonoObject* ComponentOfClass(MonoObject* self, int classID)
{
    Ardyn::GameObject* gameObject = ScriptingObjectToObjectOrRaise<Ardyn::GameObject>(self);
    return gameObject != nullptr ? ObjectToScriptingObject(gameObject->GetComponentOfClass(classID)) : nullptr;
}

}

// Static on the managed side, so there is no self; the type number is passed on as it is.
MonoObject* GameObject_CreatePrimitive(int type)
{
    return ObjectToScriptingObject(CreatePrimitive(type));
}

MonoObject* GameObject_GetComponent(MonoObject* self, MonoObject* type)
{
    Ardyn::GameObject* gameObject = ScriptingObjectToObjectOrRaise<Ardyn::GameObject>(self);
    // The search works on the managed type object, which is handed over without being unwrapped
    // here.
    return gameObject != nullptr ? GetComponentByScriptingType(*gameObject, type) : nullptr;
}

MonoObject* GameObject_GetComponentByName(MonoObject* self, MonoString* monoName)
{
    Ardyn::GameObject* gameObject = ScriptingObjectToObjectOrRaise<Ardyn::GameObject>(self);
    if (gameObject == nullptr)
        return nullptr;
    // The converted string is a temporary that lives until the end of this statement, long enough
    // for the lookup to read its characters.
    return GetComponentByName(*gameObject, ScriptingStringToStdString(monoName).c_str());
}

ScriptingBool GameObject_get_isStatic(MonoObject*)
{
    // Always false here, whatever was set, because the setter below stores nothing.
    return 0;
}

// Accepts the assignment and ignores it, so that scripts which set the property still run.
void GameObject_set_isStatic(MonoObject*, ScriptingBool)
{
}

ScriptingBool GameObject_get_isStaticBatchable(MonoObject*)
{
    // Constant as well, in keeping with isStatic.
    return 0;
}

MonoArray* GameObject_GetComponentsInternal(MonoObject* self, MonoObject* type, ScriptingBool elementTypeFromType,
                                            ScriptingBool recursive, ScriptingBool includeInactive,
                                            ScriptingBool towardsParents)
{
    Ardyn::GameObject* gameObject = ScriptingObjectToObjectOrRaise<Ardyn::GameObject>(self);
    if (gameObject == nullptr)
        return nullptr;
    // The four flags are all managed bools and follow one another, so a swapped pair would compile
    // unnoticed; keep them in the order of the parameters.
    return GetComponentsByScriptingType(*gameObject, type, ScriptingBoolToBool(elementTypeFromType),
                                        ScriptingBoolToBool(recursive), ScriptingBoolToBool(includeInactive),
                                        ScriptingBoolToBool(towardsParents));
}

MonoObject* GameObject_get_transform(MonoObject* self)
{
    // Uses the exact lookup, as do camera, light and animation; the other component properties use
    // the looser one.
    return ComponentOfExactClass(self, ClassID::Transform);
}

MonoObject* GameObject_get_rigidbody(MonoObject* self)
{
    return ComponentOfClass(self, ClassID::Rigidbody);
}

MonoObject* GameObject_get_rigidbody2D(MonoObject* self)
{
    return ComponentOfClass(self, ClassID::Rigidbody2D);
}

MonoObject* GameObject_get_camera(MonoObject* self)
{
    return ComponentOfExactClass(self, ClassID::Camera);
}

MonoObject* GameObject_get_light(MonoObject* self)
{
    return ComponentOfExactClass(self, ClassID::Light);
}

MonoObject* GameObject_get_animation(MonoObject* self)
{
    return ComponentOfExactClass(self, ClassID::Animation);
}

MonoObject* GameObject_get_constantForce(MonoObject* self)
{
    return ComponentOfClass(self, ClassID::ConstantForce);
}

MonoObject* GameObject_get_renderer(MonoObject* self)
{
    // Goes through the looser lookup: an exact one would only accept a component whose class ID is
    // Renderer itself.
    return ComponentOfClass(self, ClassID::Renderer);
}

MonoObject* GameObject_get_audio(MonoObject* self)
{
    return ComponentOfClass(self, ClassID::AudioSource);
}

MonoObject* GameObject_get_guiText(MonoObject* self)
{
    return ComponentOfClass(self, ClassID::GUIText);
}

MonoObject* GameObject_get_networkView(MonoObject* self)
{
    return ComponentOfClass(self, ClassID::NetworkView);
}

MonoObject* GameObject_get_guiElement(MonoObject* self)
{
    // Can return the same component as guiText or guiTexture, if those classes derive from
    // GUIElement.
    return ComponentOfClass(self, ClassID::GUIElement);
}

MonoObject* GameObject_get_guiTexture(MonoObject* self)
{
    return ComponentOfClass(self, ClassID::GUITexture);
}

MonoObject* GameObject_get_collider(MonoObject* self)
{
    return ComponentOfClass(self, ClassID::Collider);
}

MonoObject* GameObject_get_collider2D(MonoObject* self)
{
    return ComponentOfClass(self, ClassID::Collider2D);
}

MonoObject* GameObject_get_hingeJoint(MonoObject* self)
{
    return ComponentOfClass(self, ClassID::HingeJoint);
}

MonoObject* GameObject_get_particleEmitter(MonoObject* self)
{
    return ComponentOfClass(self, ClassID::ParticleEmitter);
}

MonoObject* GameObject_get_particleSystem(MonoObject* self)
{
    return ComponentOfClass(self, ClassID::ParticleSystem);
}

int GameObject_get_layer(MonoObject* self)
{
    Ardyn::GameObject* gameObject = ScriptingObjectToObjectOrRaise<Ardyn::GameObject>(self);
    // 0 is also a valid layer, so only the raised exception marks the failure.
    return gameObject != nullptr ? int(gameObject->GetLayer()) : 0;
}

// Outside 0..31 the layer is kept and the range is logged.
void GameObject_set_layer(MonoObject* self, int layer)
{
    ARDYN_THIS_GAMEOBJECT(self);
    gameObject->SetLayer(layer);
}

ScriptingBool GameObject_get_active(MonoObject* self)
{
    Ardyn::GameObject* gameObject = ScriptingObjectToObjectOrRaise<Ardyn::GameObject>(self);
    // Asks IsActive, the same as activeInHierarchy, and not the object's own flag. After
    // set_active(true) this can therefore still read false, namely while a parent is inactive.
    return gameObject != nullptr ? BoolToScriptingBool(gameObject->IsActive()) : 0;
}

void GameObject_set_active(MonoObject* self, ScriptingBool value)
{
    ARDYN_THIS_GAMEOBJECT(self);
    gameObject->SetActive(ScriptingBoolToBool(value));
}

// Does the same as the active property's setter; both names are registered, so a change to one
// belongs in the other.
void GameObject_SetActive(MonoObject* self, ScriptingBool value)
{
    ARDYN_THIS_GAMEOBJECT(self);
    gameObject->SetActive(ScriptingBoolToBool(value));
}

ScriptingBool GameObject_get_activeSelf(MonoObject* self)
{
    Ardyn::GameObject* gameObject = ScriptingObjectToObjectOrRaise<Ardyn::GameObject>(self);
    // The object's own flag, without regard to its parents; compare activeInHierarchy below.
    return gameObject != nullptr ? BoolToScriptingBool(gameObject->IsSelfActive()) : 0;
}

ScriptingBool GameObject_get_activeInHierarchy(MonoObject* self)
{
    Ardyn::GameObject* gameObject = ScriptingObjectToObjectOrRaise<Ardyn::GameObject>(self);
    return gameObject != nullptr ? BoolToScriptingBool(gameObject->IsActive()) : 0;
}

void GameObject_SetActiveRecursively(MonoObject* self, ScriptingBool value)
{
    ARDYN_THIS_GAMEOBJECT(self);
    // Hands the whole job to the native object, which is a different call from the SetActive used
    // above.
    gameObject->SetActiveRecursively(ScriptingBoolToBool(value));
}

MonoString* GameObject_get_tag(MonoObject* self)
{
    Ardyn::GameObject* gameObject = ScriptingObjectToObjectOrRaise<Ardyn::GameObject>(self);
    // The tag is stored as a number, so the helper has to find its name, and it raises if it
    // cannot.
    return gameObject != nullptr ? TagNameOrRaise(*gameObject) : nullptr;
}

void GameObject_set_tag(MonoObject* self, MonoString* name)
{
    ARDYN_THIS_GAMEOBJECT(self);
    int tag = TagOfNameOrRaise(name);
    // -1 means that the name gave no tag, and the old tag is then kept. The test must come before
    // the cast, which would turn -1 into 4294967295.
    if (tag != -1)
        gameObject->SetTag(uint32_t(tag));
}

ScriptingBool GameObject_CompareTag(MonoObject* self, MonoString* name)
{
    Ardyn::GameObject* gameObject = ScriptingObjectToObjectOrRaise<Ardyn::GameObject>(self);
    if (gameObject == nullptr)
        return 0;
    int tag = TagOfNameOrRaise(name);
    // Compares numbers, not strings. Without the -1 test, a name that gave no tag would be
    // compared as 4294967295 instead of simply being unequal.
    return BoolToScriptingBool(tag != -1 && uint32_t(tag) == gameObject->GetTag());
}

// Only the tagged active list is searched, so the untagged tag finds nothing.
MonoObject* GameObject_FindGameObjectWithTag(MonoString* name)
{
    int tag = TagOfNameOrRaise(name);
    // Null can mean two things: the name gave no tag, or no object carries the tag.
    return tag != -1 ? ObjectToScriptingObject(FindGameObjectWithTag(uint32_t(tag))) : nullptr;
}

MonoArray* GameObject_FindGameObjectsWithTag(MonoString* name)
{
    // Null is returned only for a name that gave no tag. When the tag is known but unused, the
    // code below still runs and passes on an empty list.
    int tag = TagOfNameOrRaise(name);
    if (tag == -1)
        return nullptr;
    dynamic_array<Ardyn::GameObject*> gameObjects;
    FindGameObjectsWithTag(uint32_t(tag), gameObjects);
    // The array helper takes a list of Object pointers, and a list of GameObject pointers does not
    // convert to one, so the pointers are copied over one by one in the order found.
    dynamic_array<Object*> objects;
    for (Ardyn::GameObject* gameObject : gameObjects)
        objects.push_back(gameObject);
    // The element class is given explicitly, so the managed array has its type even when there are
    // no objects to take it from.
    return CreateScriptingObjectArray(GetIScripting().GetScriptingClassForClassID(ClassID::GameObject), objects);
}

// The options are not used: a message nobody receives is dropped silently.
void GameObject_SendMessageUpwards(MonoObject* self, MonoString* methodName, MonoObject* value, int)
{
    ARDYN_THIS_GAMEOBJECT(self);
    // Kept in a local because it is needed twice: in the label of the nested call and for the send
    // itself.
    const std::string name = ScriptingStringToStdString(methodName);
    // The guard must be a named local: it then lasts until the function returns and so spans the
    // send. An unnamed temporary would be gone before the message went out.
    NestedEngineCall call(("SendMessageUpwards '" + name + "'").c_str(), gameObject);
    if (!call.IsRefused())
        ScriptingSendMessageUpwards(*gameObject, name.c_str(), value);
}

// Follows the same steps as SendMessageUpwards and differs only in the label and the final call,
// so a change to the guard belongs in all three message functions.
void GameObject_SendMessage(MonoObject* self, MonoString* methodName, MonoObject* value, int)
{
    ARDYN_THIS_GAMEOBJECT(self);
    const std::string name = ScriptingStringToStdString(methodName);
    NestedEngineCall call(("SendMessage '" + name + "'").c_str(), gameObject);
    if (!call.IsRefused())
        ScriptingSendMessage(*gameObject, name.c_str(), value);
}

void GameObject_BroadcastMessage(MonoObject* self, MonoString* methodName, MonoObject* value, int)
{
    ARDYN_THIS_GAMEOBJECT(self);
    const std::string name = ScriptingStringToStdString(methodName);
    // The label joins the kind of call and the method name: for a method named Hit it reads
    // BroadcastMessage 'Hit'.
    NestedEngineCall call(("BroadcastMessage '" + name + "'").c_str(), gameObject);
    // A refused call drops the message; the script gets no return value that would show it.
    if (!call.IsRefused())
        ScriptingBroadcastMessage(*gameObject, name.c_str(), value);
}

MonoObject* GameObject_AddComponent(MonoObject* self, MonoString* className)
{
    Ardyn::GameObject* gameObject = ScriptingObjectToObjectOrRaise<Ardyn::GameObject>(self);
    if (gameObject == nullptr)
        return nullptr;
    // The new behaviour's Awake runs inside this call.
    NestedEngineCall call("AddComponent", gameObject);
    // A refusal leaves the object as it was: the test comes before anything is added.
    if (call.IsRefused())
        return nullptr;
    // The component is named by a string here; Internal_AddComponentWithType does the same job
    // from a managed type.
    return ObjectToScriptingObject(AddComponentFromScript(*gameObject, ScriptingStringToStdString(className).c_str()));
}

MonoObject* GameObject_Internal_AddComponentWithType(MonoObject* self, MonoObject* type)
{
    Ardyn::GameObject* gameObject = ScriptingObjectToObjectOrRaise<Ardyn::GameObject>(self);
    if (gameObject == nullptr)
        return nullptr;
    // Resolved before the nested call is opened, so a type that gives no class returns null
    // without entering one.
    MonoClass* klass = GetScriptingTypeForObject(type);
    if (klass == nullptr)
        return nullptr;
    // Has to be in place before the component is added, for the same reason as in AddComponent: a
    // new script's Awake can run inside.
    NestedEngineCall call("AddComponent", gameObject);
    if (call.IsRefused())
        return nullptr;
    Ardyn::Component* component = AddComponentWithTypeFromScript(*gameObject, klass);
    // Adding can fail, and the class ID below must not be read from a null component.
    if (component == nullptr)
        return nullptr;
    // A script component already has its managed instance, so that very object is returned. Other
    // components get theirs through the general wrapping call.
    if (component->GetStoredClassID() == ClassID::MonoBehaviour)
        return static_cast<MonoObject*>(component->GetCachedScriptingObject());
    return ObjectToScriptingObject(component);
}

// The managed object under construction becomes the new game object's wrapper.
void GameObject_Internal_CreateGameObject(MonoObject* self, MonoString* name)
{
    // Must stay a named local: the pointer taken from it in the next statement is valid only while
    // the string lives.
    std::string text = ScriptingStringToStdString(name);
    // Tells a null name from an empty one: null goes on as null, while "" goes on as a pointer to
    // an empty string.
    Ardyn::GameObject* gameObject = CreateGameObjectFromScript(name != nullptr ? text.c_str() : nullptr);
    // Binding needs both sides. With a null self the native object has still been created, only
    // without this wrapper.
    if (gameObject != nullptr && self != nullptr)
        BindScriptingObject(self, *gameObject);
}

void GameObject_PlayAnimation(MonoObject*, MonoObject*)
{
    LogMessage("gameObject.PlayAnimation(); is not supported anymore. Use animation.Stop();", 0, __FILE__, __LINE__,
               kLogModeError);
}

void GameObject_StopAnimation(MonoObject*)
{
    // Only logs an error and never touches the object. The place logged is this source line, not
    // the script that made the call.
    LogMessage("gameObject.StopAnimation(); is not supported anymore. Use animation.Stop();", 0, __FILE__, __LINE__,
               kLogModeError);
}

MonoObject* GameObject_Find(MonoString* path)
{
    // The search yields a transform, so a hit needs one more step to reach its game object.
    Transform* transform = FindActiveTransformByPath(ScriptingStringToStdString(path).c_str());
    // A path that matches nothing gives null without an exception.
    return transform != nullptr ? ObjectToScriptingObject(transform->GetGameObject()) : nullptr;
}

void GameObject_SampleAnimation(MonoObject* self, MonoObject* clip, float time)
{
    ARDYN_THIS_GAMEOBJECT(self);
    // The clip is unwrapped after the game object, so if both are missing, the exception is about
    // the game object and the clip is never looked at.
    AnimationClip* animationClip = ScriptingObjectToObjectOrRaise<AnimationClip>(clip);
    if (animationClip == nullptr)
        return;
    // The wrap mode comes from the clip itself; a script can choose the time but not how a time
    // beyond the clip's end is treated.
    SampleAnimation(*gameObject, *animationClip, time, animationClip->GetWrapMode());
}

#undef ARDYN_THIS_GAMEOBJECT

// Ties each function to its managed name. A function added above stays out of reach of scripts
// until it has a line here, and the order of the lines need not follow that of the functions.
ARDYN_REGISTER_INTERNAL_CALL(GameObject_CreatePrimitive, "ArdynEngine.GameObject::CreatePrimitive")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_GetComponent, "ArdynEngine.GameObject::GetComponent")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_GetComponentByName, "ArdynEngine.GameObject::GetComponentByName")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_get_isStatic, "ArdynEngine.GameObject::get_isStatic")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_set_isStatic, "ArdynEngine.GameObject::set_isStatic")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_get_isStaticBatchable, "ArdynEngine.GameObject::get_isStaticBatchable")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_GetComponentsInternal, "ArdynEngine.GameObject::GetComponentsInternal")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_get_transform, "ArdynEngine.GameObject::get_transform")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_SampleAnimation, "ArdynEngine.GameObject::SampleAnimation")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_get_rigidbody, "ArdynEngine.GameObject::get_rigidbody")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_get_rigidbody2D, "ArdynEngine.GameObject::get_rigidbody2D")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_get_camera, "ArdynEngine.GameObject::get_camera")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_get_light, "ArdynEngine.GameObject::get_light")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_get_animation, "ArdynEngine.GameObject::get_animation")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_get_constantForce, "ArdynEngine.GameObject::get_constantForce")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_get_renderer, "ArdynEngine.GameObject::get_renderer")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_get_audio, "ArdynEngine.GameObject::get_audio")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_get_guiText, "ArdynEngine.GameObject::get_guiText")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_get_networkView, "ArdynEngine.GameObject::get_networkView")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_get_guiElement, "ArdynEngine.GameObject::get_guiElement")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_get_guiTexture, "ArdynEngine.GameObject::get_guiTexture")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_get_collider, "ArdynEngine.GameObject::get_collider")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_get_collider2D, "ArdynEngine.GameObject::get_collider2D")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_get_hingeJoint, "ArdynEngine.GameObject::get_hingeJoint")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_get_particleEmitter, "ArdynEngine.GameObject::get_particleEmitter")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_get_particleSystem, "ArdynEngine.GameObject::get_particleSystem")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_get_layer, "ArdynEngine.GameObject::get_layer")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_set_layer, "ArdynEngine.GameObject::set_layer")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_get_active, "ArdynEngine.GameObject::get_active")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_set_active, "ArdynEngine.GameObject::set_active")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_SetActive, "ArdynEngine.GameObject::SetActive")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_get_activeSelf, "ArdynEngine.GameObject::get_activeSelf")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_get_activeInHierarchy, "ArdynEngine.GameObject::get_activeInHierarchy")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_SetActiveRecursively, "ArdynEngine.GameObject::SetActiveRecursively")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_get_tag, "ArdynEngine.GameObject::get_tag")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_set_tag, "ArdynEngine.GameObject::set_tag")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_CompareTag, "ArdynEngine.GameObject::CompareTag")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_FindGameObjectWithTag, "ArdynEngine.GameObject::FindGameObjectWithTag")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_FindGameObjectsWithTag, "ArdynEngine.GameObject::FindGameObjectsWithTag")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_SendMessageUpwards, "ArdynEngine.GameObject::SendMessageUpwards")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_SendMessage, "ArdynEngine.GameObject::SendMessage")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_BroadcastMessage, "ArdynEngine.GameObject::BroadcastMessage")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_AddComponent, "ArdynEngine.GameObject::AddComponent")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_Internal_AddComponentWithType, "ArdynEngine.GameObject::Internal_AddComponentWithType")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_Internal_CreateGameObject, "ArdynEngine.GameObject::Internal_CreateGameObject")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_PlayAnimation, "ArdynEngine.GameObject::PlayAnimation")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_StopAnimation, "ArdynEngine.GameObject::StopAnimation")
ARDYN_REGISTER_INTERNAL_CALL(GameObject_Find, "ArdynEngine.GameObject::Find")
