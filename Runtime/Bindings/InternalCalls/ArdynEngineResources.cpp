/*
 * Finds assets by path for scripts and unloads single ones. Loading turns the path into a range of
 * resource manager entries and walks it in order, bringing objects into memory where needed, until
 * a wrapper or a component fits the requested type. Unloading just unwraps its argument and hands
 * it on.
 */
#include <mono/metadata/object.h>

#include "Runtime/Bindings/GameObjectBindingHelpers.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingExceptions.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Bindings/ScriptingObjectUnwrap.h"
#include "Runtime/Bindings/ScriptingTypes.h"
#include "Runtime/Bindings/ScriptingWrappers.h"
#include "Runtime/Mono/ScriptingObjectServices.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/AsciiCase.h"
#include "Runtime/Serialize/ResourceManager.h"

// The first asset at the path (matched in lower case) whose wrapper is of
// the type; a game object there answers its component of the type.
MonoObject* Resources_Load(MonoString* monoPath, MonoObject* type)
{
    MonoClass* klass = GetScriptingTypeForObject(type);
    // A type that gives no class raises before the resource manager is asked.
    if (klass == nullptr)
    {
        RaiseNullReferenceException("(null)");
        return nullptr;
    }
    ResourceManager* resources = GetResourceManager();
    if (resources == nullptr)
        return nullptr;
    std::string path = LowerCaseAscii(ScriptingStringToStdString(monoPath));
    ResourceManager::Range range = resources->GetPathRange(path);
    for (auto it = range.first; it != range.second; ++it)
    {
        int instanceID = it->second.GetInstanceID();
        Object* object = FindObjectForInstanceID(instanceID);
        // Only positive IDs are loaded on demand; an object with any other ID is used only if it
        // is found already.
        if (object == nullptr && instanceID > 0)
            object = LoadObjectForInstanceID(instanceID);
        // Skipped rather than ending the search, so a later entry at the same path can still
        // match.
        if (object == nullptr)
            continue;
        // Runs before the type test, so even an entry that turns out not to fit has had its
        // dependencies preloaded.
        resources->PreloadDependencies(instanceID);
        MonoObject* wrapper = ObjectToScriptingObject(object);
        // mono_object_isinst accepts derived classes too, so asking for a base type can return an
        // instance of a subclass.
        if (wrapper != nullptr && mono_object_isinst(wrapper, klass) != nullptr)
            return wrapper;
        // Reached only when the game object's own wrapper did not fit, so a request for the game
        // object type gets the object itself.
        if (object->GetStoredClassID() == ClassID::GameObject)
        {
            if (MonoObject* component = GetComponentByScriptingType(*static_cast<Ardyn::GameObject*>(object), type))
                return component;
        }
    }
    return nullptr;
}

// Unloaded at once; a null or destroyed object does nothing, and a scene
// object is refused.
void Resources_UnloadAsset(MonoObject* asset)
{
    UnloadAssetFromScripting(ScriptingObjectToObject(asset, ClassID::Object));
}

ARDYN_REGISTER_INTERNAL_CALL(Resources_Load, "ArdynEngine.Resources::Load")
ARDYN_REGISTER_INTERNAL_CALL(Resources_UnloadAsset, "ArdynEngine.Resources::UnloadAsset")
