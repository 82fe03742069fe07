#include "Runtime/Mono/ScriptingMethod.h"

#include <atomic>
#include <cstring>

#include <mono/metadata/class.h>
#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Log.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingRuntime.h"

namespace
{
bool SignaturePassesFlags(bool isInstance, int parameterCount, int flags)
{
    if ((flags & kScriptingMethodStaticOnly) != 0 && isInstance)
        return false;
    if ((flags & kScriptingMethodInstanceOnly) != 0 && !isInstance)
        return false;
    if ((flags & kScriptingMethodWithoutParameters) != 0 && parameterCount != 0)
        return false;
    return true;
}

// The compiled entry returns in one register: void, a reference or a bool.
// Value-type receivers and wider results go through the runtime's invoke.
// An open generic method (or a method of an open generic class) has no
// compiled code of its own; its name carries the type parameters.
bool IsOpenGeneric(MonoMethod* method)
{
    char* name = mono_method_full_name(method, false);
    const bool open = name != nullptr && std::strchr(name, '<') != nullptr;
    mono_free(name);
    return open;
}

bool SuitsDirectEntry(MonoMethod* method, MonoMethodSignature* signature)
{
    if (mono_class_is_valuetype(mono_method_get_class(method)) || IsOpenGeneric(method))
        return false;
    switch (mono_type_get_type(mono_signature_get_return_type(signature)))
    {
    case MONO_TYPE_VOID:
    case MONO_TYPE_BOOLEAN:
    case MONO_TYPE_STRING:
    case MONO_TYPE_CLASS:
    case MONO_TYPE_OBJECT:
    case MONO_TYPE_SZARRAY:
    case MONO_TYPE_ARRAY:
        return true;
    default:
        return false;
    }
}
} // namespace

bool ScriptingMethodPassesFlags(const ScriptingMethod& method, int flags)
{
    return SignaturePassesFlags(method.isInstance, method.parameterCount, flags);
}

ScriptingMethod* ScriptingMethodFactory_Mono::FindMethod(MonoClass* klass, const char* name, int flags)
{
    void* iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
    {
        if (std::strcmp(mono_method_get_name(method), name) != 0)
            continue;
        MonoMethodSignature* signature = mono_method_signature(method);
        if (signature == nullptr)
            continue;
        if (SignaturePassesFlags(mono_signature_is_instance(signature) != 0,
                                 int(mono_signature_get_param_count(signature)), flags))
            return CreateMethod(method);
    }
    return nullptr;
}

ScriptingMethod* ScriptingMethodFactory_Mono::CreateMethod(MonoMethod* method)
{
    MonoMethodSignature* signature = mono_method_signature(method);
    if (signature == nullptr)
    {
        LogMessageFormat("", 0, kLogModeError,
                         "Method %s of class %s could not be loaded by the scripting runtime",
                         mono_method_get_name(method), mono_class_get_name(mono_method_get_class(method)));
        return nullptr;
    }
    ScriptingMethod* handle = new ScriptingMethod();
    handle->method = method;
    handle->isInstance = mono_signature_is_instance(signature) != 0;
    handle->parameterCount = int(mono_signature_get_param_count(signature));
    handle->directEntry = nullptr;
    // The compiled entry takes the object and an exception slot, which is
    // exactly a parameterless instance method's shape.
    handle->takesDirectEntry = handle->isInstance && handle->parameterCount == 0 &&
                               AreScriptingDirectCallsEnabled() && SuitsDirectEntry(method, signature);
    MonoType* returned = mono_signature_get_return_type(signature);
    handle->entryDelayed =
        handle->takesDirectEntry && returned != nullptr && mono_type_get_type(returned) == MONO_TYPE_VOID;
    handle->callsBeforeEntry = 0;
    return handle;
}

ScriptingDirectEntry GetScriptingDirectEntry(ScriptingMethod& method)
{
    if (!method.takesDirectEntry)
        return nullptr;
    // Two threads making the entry at once get the same one from the runtime.
    std::atomic_ref<ScriptingDirectEntry> entry(method.directEntry);
    ScriptingDirectEntry made = entry.load(std::memory_order_acquire);
    if (made == nullptr)
    {
        made = reinterpret_cast<ScriptingDirectEntry>(mono_method_get_unmanaged_thunk(method.method));
        entry.store(made, std::memory_order_release);
    }
    return made;
}

void ScriptingMethodFactory_Mono::ReleaseMethod(ScriptingMethod* method)
{
    delete method;
}

const char* GetScriptingMethodName(const ScriptingMethod& method)
{
    return mono_method_get_name(method.method);
}

int GetScriptingMethodParameterCount(const ScriptingMethod& method)
{
    return method.parameterCount;
}

bool IsScriptingMethodStatic(const ScriptingMethod& method)
{
    return !method.isInstance;
}

MonoClass* GetScriptingMethodReturnClass(const ScriptingMethod& method)
{
    MonoMethodSignature* signature = mono_method_signature(method.method);
    MonoType* type = signature != nullptr ? mono_signature_get_return_type(signature) : nullptr;
    if (type == nullptr || mono_type_get_type(type) == MONO_TYPE_VOID)
        return nullptr;
    return mono_class_from_mono_type(type);
}

MonoClass* GetScriptingMethodFirstParameterType(const ScriptingMethod& method)
{
    MonoMethodSignature* signature = mono_method_signature(method.method);
    if (signature == nullptr || mono_signature_get_param_count(signature) == 0)
        return nullptr;
    void* iterator = nullptr;
    return mono_class_from_mono_type(mono_signature_get_params(signature, &iterator));
}

void GetScriptingMethodsOfClass(MonoClass* klass, std::vector<ScriptingMethod*>& methods)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (klass == nullptr || manager == nullptr)
        return;
    void* iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
    {
        if (ScriptingMethod* record = manager->GetMethodRegistry().GetMethod(method))
            methods.push_back(record);
    }
}

ScriptingMethod* GetScriptingVirtualMethod(MonoObject* object, const ScriptingMethod& method)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (object == nullptr || manager == nullptr)
        return nullptr;
    MonoMethod* implementation = mono_object_get_virtual_method(object, method.method);
    return implementation != nullptr ? manager->GetMethodRegistry().GetMethod(implementation) : nullptr;
}
