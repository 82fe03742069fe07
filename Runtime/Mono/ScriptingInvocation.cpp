#include "Runtime/Mono/ScriptingInvocation.h"

#include <atomic>
#include <cstring>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Log.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ScriptingUtility.h"

namespace
{
std::string ToUTF8(MonoString* string)
{
    if (string == nullptr)
        return std::string();
    char* text = mono_string_to_utf8(string);
    std::string result = text != nullptr ? text : "";
    mono_free(text);
    return result;
}

const char* MethodName(const ScriptingMethod& method)
{
    return mono_method_get_name(method.method);
}

int ContextID(const Object* context)
{
    return context != nullptr ? context->GetInstanceID() : 0;
}

} // namespace

ScriptingArguments::ScriptingArguments()
{
    std::memset(m_Values, 0, sizeof(m_Values));
    std::memset(m_Arguments, 0, sizeof(m_Arguments));
    std::memset(m_Kinds, 0, sizeof(m_Kinds));
    m_Count = 0;
}

bool ScriptingArguments::Add(Kind kind)
{
    // No caller passes more than ten; an eleventh is refused loudly.
    if (m_Count >= kMaxArguments)
    {
        LogMessage("A scripting call takes at most 10 arguments", 0, "", 0, kLogModeError);
        return false;
    }
    m_Kinds[m_Count] = kind;
    return true;
}

void ScriptingArguments::AddBoolean(bool value)
{
    if (!Add(kBoolean))
        return;
    m_Values[m_Count].asBool = value ? 1 : 0;
    m_Arguments[m_Count] = &m_Values[m_Count];
    ++m_Count;
}

void ScriptingArguments::AddInt(int value)
{
    if (!Add(kInt))
        return;
    m_Values[m_Count].asInt = value;
    m_Arguments[m_Count] = &m_Values[m_Count];
    ++m_Count;
}

void ScriptingArguments::AddFloat(float value)
{
    if (!Add(kFloat))
        return;
    m_Values[m_Count].asFloat = value;
    m_Arguments[m_Count] = &m_Values[m_Count];
    ++m_Count;
}

void ScriptingArguments::AddString(const char* text)
{
    if (!Add(kString))
        return;
    m_Arguments[m_Count] = CreateScriptingString(text);
    ++m_Count;
}

void ScriptingArguments::AddObject(MonoObject* object)
{
    if (!Add(kObject))
        return;
    m_Arguments[m_Count] = object;
    ++m_Count;
}

void ScriptingArguments::AddArray(MonoArray* array)
{
    if (!Add(kArray))
        return;
    m_Arguments[m_Count] = array;
    ++m_Count;
}

bool ScriptingArguments::Matches(MonoMethod* method) const
{
    MonoMethodSignature* signature = mono_method_signature(method);
    if (signature == nullptr || int(mono_signature_get_param_count(signature)) != m_Count)
        return false;
    void* iterator = nullptr;
    for (int i = 0; i < m_Count; ++i)
    {
        MonoType* parameter = mono_signature_get_params(signature, &iterator);
        if (m_Kinds[i] != kObject || m_Arguments[i] == nullptr)
            continue;
        MonoClass* argumentClass = mono_object_get_class(static_cast<MonoObject*>(m_Arguments[i]));
        MonoClass* parameterClass = mono_class_from_mono_type(parameter);
        if (!mono_class_is_subclass_of(argumentClass, parameterClass, false))
            return false;
    }
    return true;
}

MonoObject* InvokeScriptingMethod(ScriptingMethod& method, MonoObject* object, void** arguments,
                                  MonoException** exception)
{
    // Racing calls may take either path: both run the same method, and the
    // result of a method whose entry waits is not read.
    const bool throughEntry =
        !method.entryDelayed ||
        std::atomic_ref<ScriptingDirectEntry>(method.directEntry).load(std::memory_order_acquire) != nullptr ||
        std::atomic_ref<int>(method.callsBeforeEntry).fetch_add(1, std::memory_order_relaxed) + 1 >=
            kCallsBeforeDirectEntry;
    if (ScriptingDirectEntry entry = throughEntry ? GetScriptingDirectEntry(method) : nullptr)
        return entry(object, exception);
    MonoObject* thrown = nullptr;
    MonoObject* result = mono_runtime_invoke(method.method, object, arguments, &thrown);
    *exception = reinterpret_cast<MonoException*>(thrown);
    return result;
}

bool ScriptingInvocationNoArgs::Check()
{
    if (method == nullptr)
    {
        LogMessage("Failed to call function because it was null", 0, "", 0, kLogModeError);
        return false;
    }
    if (method->isInstance && object == nullptr)
    {
        LogMessageFormat("", 0, kLogModeError,
                         "Failed to call instance function %s because the no object was provided",
                         MethodName(*method));
        return false;
    }
    if (!method->isInstance && object != nullptr)
    {
        LogMessageFormat("", 0, kLogModeError,
                         "Failed to call static function %s because an object was provided",
                         MethodName(*method));
        return false;
    }
    return true;
}

MonoObject* ScriptingInvocationNoArgs::InvokeWithArguments(void** arguments, MonoException** exceptionOut)
{
    *exceptionOut = nullptr;
    // The script may destroy the context object; only its ID is kept.
    const int contextID = ContextID(logContext);
    MonoObject* result = InvokeScriptingMethod(*method, object, arguments, exceptionOut);
    if (*exceptionOut == nullptr)
        return result;
    exception = *exceptionOut;
    if (logException)
        LogScriptingExceptionWithContextID(reinterpret_cast<MonoObject*>(exception), contextID);
    return nullptr;
}

MonoObject* ScriptingInvocationNoArgs::Invoke(MonoException** exceptionOut)
{
    return InvokeWithArguments(nullptr, exceptionOut);
}

MonoObject* ScriptingInvocationNoArgs::InvokeChecked()
{
    if (!Check())
        return nullptr;
    return InvokeScriptingInvocation(*this);
}

ScriptingInvocation::ScriptingInvocation(MonoClass* klass, const char* methodName)
{
    if (ScriptingManager* manager = GetScriptingManagerPtr())
        method = manager->GetMethodRegistry().GetMethod(klass, methodName, 0);
}

MonoObject* ScriptingInvocation::Invoke(MonoException** exceptionOut)
{
    return InvokeWithArguments(m_Arguments.GetArguments(), exceptionOut);
}

bool ScriptingInvocation::Check()
{
    return ScriptingInvocationNoArgs::Check() && m_Arguments.Matches(method->method);
}

void ScriptingInvocation::AdjustArgumentCount()
{
    if (method != nullptr && method->parameterCount < m_Arguments.GetCount())
        m_Arguments.SetCount(method->parameterCount);
}

MonoObject* InvokeScriptingInvocation(ScriptingInvocationNoArgs& invocation)
{
    MonoException* exception = nullptr;
    return invocation.Invoke(&exception);
}

bool InvokeBooleanScriptingInvocation(ScriptingInvocationNoArgs& invocation, MonoException** exception)
{
    MonoObject* result = invocation.Invoke(exception);
    if (*exception != nullptr)
        return false;
    // The compiled entry returns the bool in the result register's low byte;
    // the runtime's invoke returns it boxed. The call made the entry, if the
    // method takes one.
    if (invocation.method->directEntry != nullptr)
        return (reinterpret_cast<uintptr_t>(result) & 0xFF) != 0;
    return result != nullptr && *static_cast<uint8_t*>(mono_object_unbox(result)) != 0;
}

MonoObject* InvokeStaticScriptingMethod(MonoMethod* method, void** arguments, MonoException** exception)
{
    *exception = nullptr;
    if (!CheckCurrentThreadAttachedToScripting())
        return nullptr;
    MonoObject* thrown = nullptr;
    MonoObject* result = mono_runtime_invoke(method, nullptr, arguments, &thrown);
    if (thrown != nullptr)
    {
        *exception = reinterpret_cast<MonoException*>(thrown);
        LogScriptingException(thrown, nullptr);
        return nullptr;
    }
    return result;
}

MonoObject* CallScriptingMethodByName(MonoClass* klass, const char* methodName, void** arguments)
{
    // Even the lookup is a call into the runtime.
    if (!CheckCurrentThreadAttachedToScripting())
        return nullptr;
    MonoMethod* method = mono_class_get_method_from_name(klass, methodName, -1);
    if (method == nullptr)
    {
        LogMessageFormat("", 0, kLogModeError, "Couldn't call method %s in class %s because it wasn't found.",
                         methodName, mono_class_get_name(klass));
        return nullptr;
    }
    MonoException* exception = nullptr;
    return InvokeStaticScriptingMethod(method, arguments, &exception);
}

MonoObject* CallStaticScriptingMethod(const char* className, const char* methodName, void** arguments)
{
    if (!CheckCurrentThreadAttachedToScripting())
        return nullptr;
    MonoMethod* method = FindStaticEngineMethod(className, methodName);
    if (method == nullptr)
    {
        LogMessageFormat("", 0, kLogModeError,
                         "Couldn't call method %s because the class %s or method couldn't be found.",
                         methodName, className);
        return nullptr;
    }
    MonoException* exception = nullptr;
    return InvokeStaticScriptingMethod(method, arguments, &exception);
}

void PostprocessScriptStackTrace(const char* text, std::string& processed)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (manager == nullptr)
        return;
    ScriptingMethod* postprocess = manager->GetCommonClasses().GetMethod(kCommonPostprocessStacktrace);
    if (postprocess == nullptr || !CheckCurrentThreadAttachedToScripting())
        return;
    uint8_t strip = 1;
    void* arguments[2] = {CreateScriptingString(text), &strip};
    MonoObject* thrown = nullptr;
    MonoObject* result = mono_runtime_invoke(postprocess->method, nullptr, arguments, &thrown);
    if (thrown != nullptr)
    {
        PrintToConsole("Failed to postprocess stacktrace\n");
        return;
    }
    processed = ToUTF8(reinterpret_cast<MonoString*>(result));
}

bool ExtractExceptionInfo(MonoObject* exception, ScriptingExceptionInfo& info)
{
    info = ScriptingExceptionInfo();
    ScriptingManager* manager = GetScriptingManagerPtr();
    ScriptingMethod* extract =
        manager != nullptr ? manager->GetCommonClasses().GetMethod(kCommonExtractStringFromExceptionInternal)
                           : nullptr;
    if (extract == nullptr || !CheckCurrentThreadAttachedToScripting())
    {
        // Without the engine's helper the runtime's own text stands in.
        MonoObject* thrown = nullptr;
        info.message = ToUTF8(mono_object_to_string(exception, &thrown));
        return true;
    }

    MonoString* message = nullptr;
    MonoString* stackTrace = nullptr;
    void* arguments[3] = {exception, &message, &stackTrace};
    MonoObject* thrown = nullptr;
    mono_runtime_invoke(extract->method, nullptr, arguments, &thrown);
    if (thrown != nullptr)
    {
        const std::string text =
            std::string("Couldn't extract exception string from exception (another exception of class '") +
            mono_class_get_name(mono_object_get_class(thrown)) +
            "' was thrown while processing the stack trace)";
        LogMessage(text, 0, "", 0, kLogModeError);
        return false;
    }
    info.message = ToUTF8(message);
    info.stackTrace = ToUTF8(stackTrace);
    info.processedStackTrace = info.stackTrace;
    if (!info.stackTrace.empty())
        PostprocessScriptStackTrace(info.stackTrace.c_str(), info.processedStackTrace);
    ExtractFileAndLineFromStackTrace(info.processedStackTrace, info.line, info.file);
    return true;
}

void LogScriptingException(MonoObject* exception, Object* context, const char* prefix)
{
    LogScriptingExceptionWithContextID(exception, ContextID(context), prefix);
}

void LogScriptingExceptionWithContextID(MonoObject* exception, int contextInstanceID, const char* prefix)
{
    ScriptingExceptionInfo info;
    if (!ExtractExceptionInfo(exception, info))
        return;
    if (prefix != nullptr && prefix[0] != '\0')
        info.message = prefix + info.message;
    LogMessageCore(info.message.c_str(), info.processedStackTrace.c_str(), info.stackTrace.c_str(), 0,
                   info.file.c_str(), info.line, 0x20104, contextInstanceID, 0);
}
