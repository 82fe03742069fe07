#include "Runtime/Objects/ScriptingUtility.h"

#include <cstdarg>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtilities.h"

namespace
{
const ScriptingUtilityHooks* gHooks = nullptr;
}

void SetScriptingUtilityHooks(const ScriptingUtilityHooks* hooks)
{
    gHooks = hooks;
}

const char* GetScriptingClassName(MonoClass* klass)
{
    return gHooks != nullptr && klass != nullptr ? gHooks->getClassName(klass) : "";
}

const char* GetScriptingClassNamespace(MonoClass* klass)
{
    return gHooks != nullptr && klass != nullptr ? gHooks->getClassNamespace(klass) : "";
}

bool IsScriptingSubclassOf(MonoClass* klass, MonoClass* parent)
{
    return gHooks != nullptr && klass != nullptr && parent != nullptr && gHooks->isSubclassOf(klass, parent);
}

TempString ScriptingStringToTempString(MonoString* string)
{
    if (gHooks == nullptr || string == nullptr)
        return TempString();
    return TempString(gHooks->stringToUTF8(string).c_str());
}

void RaiseArdynException(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string message = FormatStringV(format, args);
    va_end(args);
    if (gHooks != nullptr)
        gHooks->raiseArdynException(message.c_str());
    else
        ErrorString(message.c_str());
}
