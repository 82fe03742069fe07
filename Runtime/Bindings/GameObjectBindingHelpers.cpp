#include "Runtime/Bindings/GameObjectBindingHelpers.h"

#include <mono/metadata/image.h>
#include <mono/metadata/class.h>

#include "Runtime/Bindings/ScriptingExceptions.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Bindings/ScriptingObjectUnwrap.h"
#include "Runtime/Bindings/ScriptingTypes.h"
#include "Runtime/Bindings/ScriptingWrappers.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TagManager.h"

MonoObject* GetComponentByScriptingType(Ardyn::GameObject& gameObject, MonoObject* type)
{
    MonoClass* klass = GetScriptingTypeForObject(type);
    if (klass == nullptr)
    {
        RaiseArgumentException("Type cannot be null.");
        return nullptr;
    }
    return ObjectToScriptingObject(FindComponentOfScriptingClass(gameObject, klass));
}

MonoArray* GetComponentsByScriptingType(Ardyn::GameObject& gameObject, MonoObject* type, bool elementTypeFromType,
                                        bool recursive, bool includeInactive, bool towardsParents)
{
    MonoClass* klass = GetScriptingTypeForObject(type);
    if (klass == nullptr)
    {
        RaiseNullReferenceException("(null)");
        return nullptr;
    }
    dynamic_array<Ardyn::Component*> components;
    FindComponentsOfScriptingClass(gameObject, klass, recursive, includeInactive, towardsParents, components);
    dynamic_array<Object*> objects;
    for (Ardyn::Component* component : components)
        objects.push_back(component);
    MonoClass* elementClass = elementTypeFromType ? klass : GetIScripting().GetScriptingClassForClassID(ClassID::Component);
    return CreateScriptingObjectArray(elementClass, objects);
}

MonoString* TagNameOrRaise(Ardyn::GameObject& gameObject)
{
    const TagName& name = TagToString(gameObject.GetTag());
    if (name.empty())
    {
        RaiseArdynException("GameObject has undefined tag!");
        return nullptr;
    }
    return CStringToScriptingString(name.c_str());
}

int TagOfNameOrRaise(MonoString* monoName)
{
    std::string name = ScriptingStringToStdString(monoName);
    int tag = StringToTag(name);
    if (tag == -1)
        RaiseArdynException("Tag: %s is not defined!", name.c_str());
    return tag;
}
