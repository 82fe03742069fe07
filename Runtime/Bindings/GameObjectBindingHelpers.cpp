#include "Runtime/Bindings/GameObjectBindingHelpers.h"

#include <mono/metadata/image.h>
#include <mono/metadata/class.h>

#include "Runtime/Bindings/ScriptingExceptions.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Bindings/ScriptingObjectUnwrap.h"
#include "Runtime/Bindings/ScriptingTypes.h"
#include "Runtime/Bindings/ScriptingWrappers.h"
#include "Runtime/Mono/ScriptingObjectServices.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TagManager.h"

MonoObject* GetComponentByScriptingType(Ardyn::GameObject& gameObject, MonoObject* type)
{
    return GetComponentOfType(gameObject, type);
}

MonoArray* GetComponentsByScriptingType(Ardyn::GameObject& gameObject, MonoObject* type, bool elementTypeFromType,
                                        bool recursive, bool includeInactive, bool towardsParents)
{
    if (type == nullptr)
    {
        RaiseNullReferenceException("(null)");
        return nullptr;
    }
    return GetComponentsOfType(gameObject, type, elementTypeFromType, recursive, includeInactive, towardsParents);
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
