#include "Runtime/Mono/ScriptableObjectCreation.h"

#include <string>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Log.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"
#include "Runtime/Objects/ScriptingUtility.h"

namespace
{
MonoBehaviour* CreateAssetBehaviour()
{
    Object* object =
        Object::CreateObjectByClassID(ClassID::MonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault);
    return static_cast<MonoBehaviour*>(object);
}
} // namespace

MonoObject* CreateScriptableObjectFromType(MonoObject* type)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    MonoClass* klass = manager != nullptr && type != nullptr
                           ? manager->GetTypeRegistry().GetType(reinterpret_cast<MonoReflectionType*>(type))
                           : nullptr;
    if (klass == nullptr)
        return nullptr;
    MonoBehaviour* behaviour = CreateAssetBehaviour();
    if (behaviour == nullptr)
        return nullptr;
    const int instanceID = behaviour->GetInstanceID();
    behaviour->CreateInstanceForClass(klass, nullptr);
    behaviour->ResetAfterCreate();
    // The script's own Awake or OnEnable may have destroyed it.
    return FindObjectForInstanceID(instanceID) == behaviour ? behaviour->GetInstance() : nullptr;
}

void CreateScriptableObjectForInstance(MonoObject* instance)
{
    if (instance == nullptr || GetInstanceIDFromScriptingObject(instance) != 0)
        return;
    MonoClass* klass = mono_object_get_class(instance);
    const std::string nameSpace = mono_class_get_namespace(klass);
    const char* className = mono_class_get_name(klass);
    LogMessageFormat(__FILE__, __LINE__, kLogModeWarning,
                     "%s%s%s must be instantiated using the ScriptableObject.CreateInstance method instead of new %s.",
                     nameSpace.c_str(), nameSpace.empty() ? "" : ".", className, className);
    MonoBehaviour* behaviour = CreateAssetBehaviour();
    if (behaviour == nullptr)
        return;
    behaviour->CreateInstanceForClass(klass, instance);
    behaviour->ResetAfterCreate();
}
