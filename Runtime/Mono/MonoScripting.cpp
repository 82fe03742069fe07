#include "Runtime/Mono/MonoScripting.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/reflection.h>

#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"
#include "Runtime/Objects/ScriptingUtility.h"
#include "Runtime/Mono/ScriptingRuntime.h"

MonoClass* MonoScripting::GetScriptingClassForClassID(int classID)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? manager->GetScriptingClassForClassID(classID) : nullptr;
}

void MonoScripting::InvokeSendMouseEvents(int guiUsedEvent, int mode)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (manager == nullptr || !IsScriptingRuntimeStarted())
        return;
    ScriptingMethod* send = manager->GetCommonClasses().GetMethod(kCommonDoSendMouseEvents);
    if (send == nullptr)
        return;
    ScriptingInvocation invocation(send);
    invocation.Arguments().AddInt(guiUsedEvent);
    invocation.Arguments().AddInt(mode);
    invocation.InvokeChecked();
}

void MonoScripting::CollectManagedGarbage()
{
    ::CollectManagedGarbage();
}

void MonoScripting::CleanupMono()
{
    ShutdownScriptingRuntime();
}

bool MonoScripting::ScriptAssembliesFailedToLoad()
{
    MonoManager* manager = GetMonoManagerPtr();
    return IsScriptingRuntimeStarted() && manager != nullptr &&
           manager->GetLoadResult() != MonoManager::kReloadSucceeded;
}

MonoClass* MonoScripting::GetEngineClass(const char* className)
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr ? manager->GetEngineClass(className, true) : nullptr;
}

void MonoScripting::LogException(MonoObject* exception, Object* context)
{
    LogScriptingException(exception, context);
}

MonoObject* MonoScripting::ObjectToScriptingObject(Object* object)
{
    return ::ObjectToScriptingObject(object);
}

Object* MonoScripting::FindMonoScriptForClass(MonoClass* klass)
{
    return ::FindMonoScriptForClass(klass);
}

Object* MonoScripting::CreateMonoScriptForClass(MonoClass* klass)
{
    return ::CreateMonoScriptForClass(klass);
}

int MonoScripting::CheckScriptClass(Object& script)
{
    if (!IsDerivedFrom(script.GetStoredClassID(), ClassID::MonoScript))
        return kScriptTypeNotDerived;
    const int type = static_cast<MonoScript&>(script).GetScriptType();
    if (type == kScriptTypeMonoBehaviour)
        return 0;
    // A scriptable object cannot be attached to a game object.
    return type == kScriptTypeScriptableObject ? kScriptTypeNotDerived : type;
}

MonoClass* MonoScripting::GetScriptClassOfScript(Object& script)
{
    if (!IsDerivedFrom(script.GetStoredClassID(), ClassID::MonoScript))
        return nullptr;
    return static_cast<MonoScript&>(script).GetScriptClass();
}

namespace
{
// One of the engine's attribute helpers, called with the class's type
// object; null when the helper or the class is missing.
MonoObject* CallAttributeHelper(int slot, MonoClass* klass)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (manager == nullptr || klass == nullptr || !IsScriptingRuntimeStarted())
        return nullptr;
    ScriptingMethod* helper = manager->GetCommonClasses().GetMethod(slot);
    if (helper == nullptr)
        return nullptr;
    ScriptingInvocation invocation(helper);
    invocation.Arguments().AddObject(
        reinterpret_cast<MonoObject*>(mono_type_get_object(mono_domain_get(), mono_class_get_type(klass))));
    return invocation.InvokeChecked();
}
} // namespace

bool MonoScripting::IsEditorScript(Object& script)
{
    return IsScriptingBooleanTrue(
        CallAttributeHelper(kCommonCheckIsEditorScript, GetScriptClassOfScript(script)));
}

std::vector<MonoClass*> MonoScripting::GetRequiredComponentTypesOfClass(MonoClass* klass)
{
    std::vector<MonoClass*> required;
    MonoArray* types = reinterpret_cast<MonoArray*>(CallAttributeHelper(kCommonGetRequiredComponents, klass));
    ScriptingManager* manager = GetScriptingManagerPtr();
    for (int i = 0; i < GetScriptingArrayLength(types); ++i)
    {
        MonoObject* type = GetScriptingArrayObject(types, i);
        required.push_back(manager->GetTypeRegistry().GetType(reinterpret_cast<MonoReflectionType*>(type)));
    }
    return required;
}

MonoClass* MonoScripting::GetParentTypeDisallowingMultipleInclusion(MonoClass* klass)
{
    MonoObject* type = CallAttributeHelper(kCommonGetParentTypeDisallowingMultipleInclusion, klass);
    ScriptingManager* manager = GetScriptingManagerPtr();
    return type != nullptr ? manager->GetTypeRegistry().GetType(reinterpret_cast<MonoReflectionType*>(type))
                           : nullptr;
}

MonoScripting& GetMonoScripting()
{
    static MonoScripting scripting;
    return scripting;
}
