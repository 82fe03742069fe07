#include <mono/metadata/object.h>

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMethod.h"

namespace
{
// Script messages carry the script-log bit beside their kind.
constexpr unsigned kScriptLogMode = 0x4400;
constexpr unsigned kScriptWarningMode = 0x4200;
constexpr unsigned kScriptErrorMode = 0x4100;

// The calling script's frames, each with its file and line; false when the
// engine's stack-trace helper is not there.
bool GetScriptStackTrace(std::string& trace)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    ScriptingMethod* extract = manager != nullptr ? manager->GetCommonClasses().GetMethod(kCommonExtractStackTrace)
                                                  : nullptr;
    if (extract == nullptr)
        return false;
    MonoObject* thrown = nullptr;
    MonoObject* result = mono_runtime_invoke(extract->method, nullptr, nullptr, &thrown);
    if (thrown != nullptr || result == nullptr)
        return false;
    trace = ScriptingStringToStdString(reinterpret_cast<MonoString*>(result));
    // The trace starts at this internal call's own frame, which is no part
    // of the script.
    const char kOwnFrame[] = "ArdynEngine.Debug:Internal_Log(";
    if (trace.compare(0, sizeof(kOwnFrame) - 1, kOwnFrame) == 0)
    {
        const size_t end = trace.find('\n');
        trace.erase(0, end == std::string::npos ? trace.size() : end + 1);
    }
    return true;
}
} // namespace

// Level 0 log, 1 warning, anything else error. The context's instance ID is
// read without a liveness test, so a destroyed context is still named. The
// message carries the script's stack trace, so the log shows where in the
// script it was written.
// The log names the call's source as "Generated/ArdynEngineDebug", line 49,
// whatever folder this file lives in: log readers and tests match that name.
void Debug_Internal_Log(int level, MonoString* message, MonoObject* context)
{
    unsigned mode = level == 0 ? kScriptLogMode : level == 1 ? kScriptWarningMode : kScriptErrorMode;
    std::string text = ScriptingStringToStdString(message);
    const int contextID = GetInstanceIDFromScriptingObject(context);
    std::string trace;
    if (GetScriptStackTrace(trace))
        LogMessageCore(text.c_str(), trace.c_str(), trace.c_str(), 0, "Generated/ArdynEngineDebug", 49, mode,
                       contextID, 0);
    else
        LogMessage(text.c_str(), 0, "Generated/ArdynEngineDebug", 49, mode, contextID);
}

ARDYN_REGISTER_INTERNAL_CALL(Debug_Internal_Log, "ArdynEngine.Debug::Internal_Log")
