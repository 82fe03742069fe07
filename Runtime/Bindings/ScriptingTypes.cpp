/*
 * Finds components by managed class and builds the managed arrays that carry results back to
 * scripts. A search first asks IsEngineScriptingClass which of two tests applies: engine classes
 * are compared by class ID, script classes by the managed instance a script behaviour carries.
 * That answer is worked out once per search and handed down unchanged through the collecting
 * helpers. Matches are appended in component order, and the caller's result array is not emptied
 * first.
 */
#include "Runtime/Bindings/ScriptingTypes.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>

#include "Runtime/Bindings/ScriptingObjectUnwrap.h"
#include "Runtime/Bindings/ScriptingWrappers.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

MonoClass* GetScriptingTypeForObject(MonoObject* systemType)
{
    if (systemType == nullptr)
        return nullptr;
    MonoType* type = mono_reflection_type_get_type(reinterpret_cast<MonoReflectionType*>(systemType));
    return type != nullptr ? mono_class_from_mono_type(type) : nullptr;
}

// A false result sends the search down the script path. MonoBehaviour itself goes that way
// although it lives in the engine assembly, because only the instance test can tell one script
// class from another. A null class, or one from another assembly, leaves classID at -1.
bool IsEngineScriptingClass(MonoClass* klass, int& classID)
{
    classID = -1;
    MonoImage* engine = mono_image_loaded("ArdynEngine");
    if (klass == nullptr || mono_class_get_image(klass) != engine)
        return false;
    classID = ClassIDFromScriptingClass(klass);
    return classID >= 0 && classID != ClassID::MonoBehaviour;
}

namespace
{
bool MatchesEngineClass(int componentClassID, int classID)
{
    if (componentClassID == classID)
        return true;
    // These searches take the exact class only.
    if (classID == ClassID::Transform || classID == ClassID::Animation || classID == ClassID::Camera)
        return false;
    return IsDerivedFrom(componentClassID, classID);
}

// A behaviour without a managed instance cannot match, since its script class is judged from that
// instance alone.
bool MatchesScriptClass(Ardyn::Component* component, MonoClass* klass)
{
    MonoObject* instance = static_cast<MonoObject*>(component->GetCachedScriptingObject());
    return instance != nullptr && mono_object_isinst(instance, klass) != nullptr;
}

bool Matches(Ardyn::GameObject& gameObject, int index, MonoClass* klass, bool engineClass, int classID)
{
    int componentClassID = gameObject.GetComponentClassIDAtIndex(index);
    if (engineClass)
        return MatchesEngineClass(componentClassID, classID);
    // The class ID is checked before the component is fetched, so a cached object is treated as a
    // script instance only for script behaviours.
    if (componentClassID != ClassID::MonoBehaviour)
        return false;
    Ardyn::Component* component = gameObject.GetComponentAtIndex(index);
    return component != nullptr && MatchesScriptClass(component, klass);
}

void CollectOwn(Ardyn::GameObject& gameObject, MonoClass* klass, bool engineClass, int classID, bool includeInactive,
                dynamic_array<Ardyn::Component*>& result)
{
    if (!includeInactive && !gameObject.IsActive())
        return;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (Matches(gameObject, i, klass, engineClass, classID))
        {
            // For an engine class Matches looks at the ID alone, so the pointer can still be null
            // here and is checked before it is stored.
            if (Ardyn::Component* component = gameObject.GetComponentAtIndex(i))
                result.push_back(component);
        }
    }
}

void CollectRecursive(Ardyn::GameObject& gameObject, MonoClass* klass, bool engineClass, int classID,
                      bool includeInactive, dynamic_array<Ardyn::Component*>& result)
{
    // An inactive game object does not end the descent: CollectOwn skips it, and its children are
    // then judged by their own IsActive.
    CollectOwn(gameObject, klass, engineClass, classID, includeInactive, result);
    Transform* transform = gameObject.GetTransform();
    if (transform == nullptr)
        return;
    for (int i = 0; i < transform->GetChildrenCount(); ++i)
    {
        Transform* child = transform->GetChild(i);
        if (child != nullptr && child->GetGameObject() != nullptr)
            CollectRecursive(*child->GetGameObject(), klass, engineClass, classID, includeInactive, result);
    }
}
}

Ardyn::Component* FindComponentOfScriptingClass(Ardyn::GameObject& gameObject, MonoClass* klass)
{
    int classID;
    bool engineClass = IsEngineScriptingClass(klass, classID);
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        // The active state plays no part here, unlike in the collecting search.
        if (Matches(gameObject, i, klass, engineClass, classID))
            return gameObject.GetComponentAtIndex(i);
    }
    return nullptr;
}

void FindComponentsOfScriptingClass(Ardyn::GameObject& gameObject, MonoClass* klass, bool recursive,
                                    bool includeInactive, bool towardsParents,
                                    dynamic_array<Ardyn::Component*>& result)
{
    int classID;
    bool engineClass = IsEngineScriptingClass(klass, classID);
    if (!recursive)
    {
        CollectOwn(gameObject, klass, engineClass, classID, includeInactive, result);
        return;
    }
    if (!towardsParents)
    {
        CollectRecursive(gameObject, klass, engineClass, classID, includeInactive, result);
        return;
    }
    // The walk starts at the game object itself, so its own matches come before those of its
    // ancestors.
    for (Transform* t = gameObject.GetTransform(); t != nullptr; t = t->GetParent())
    {
        if (t->GetGameObject() != nullptr)
            CollectOwn(*t->GetGameObject(), klass, engineClass, classID, includeInactive, result);
    }
}

MonoArray* CreateScriptingObjectArray(MonoClass* elementClass, const dynamic_array<Object*>& objects)
{
    dynamic_array<MonoObject*> wrappers;
    for (Object* object : objects)
    {
        if (MonoObject* wrapper = ObjectToScriptingObject(object))
            wrappers.push_back(wrapper);
    }
    // A managed array has a fixed length, so the wrappers are gathered and counted first: three
    // objects of which one has no wrapper give an array of two, with no null gap.
    MonoArray* array = mono_array_new(mono_domain_get(), elementClass, wrappers.size());
    for (size_t i = 0; i < wrappers.size(); ++i)
        mono_array_setref(array, i, wrappers[i]);
    return array;
}
