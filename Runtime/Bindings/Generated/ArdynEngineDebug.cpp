#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Core/Log.h"

namespace
{
// Script messages carry the script-log bit beside their kind.
constexpr unsigned kScriptLogMode = 0x4400;
constexpr unsigned kScriptWarningMode = 0x4200;
constexpr unsigned kScriptErrorMode = 0x4100;
}

// Level 0 log, 1 warning, anything else error. The context's instance ID is
// read without a liveness test, so a destroyed context is still named.
void Debug_Internal_Log(int level, MonoString* message, MonoObject* context)
{
    unsigned mode = level == 0 ? kScriptLogMode : level == 1 ? kScriptWarningMode : kScriptErrorMode;
    std::string text = ScriptingStringToStdString(message);
    LogMessage(text.c_str(), 0, "Generated/ArdynEngineDebug", 49, mode, GetInstanceIDFromScriptingObject(context));
}

ARDYN_REGISTER_INTERNAL_CALL(Debug_Internal_Log, "ArdynEngine.Debug::Internal_Log")
