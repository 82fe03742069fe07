#include "Runtime/Objects/ScriptingUtility.h"

#include <cstdarg>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtilities.h"

const char* GetScriptingClassName(MonoClass* klass)
{
    return "";
}

const char* GetScriptingClassNamespace(MonoClass* klass)
{
    return "";
}

bool IsScriptingSubclassOf(MonoClass* klass, MonoClass* parent)
{
    return false;
}

TempString ScriptingStringToTempString(MonoString* string)
{
    return TempString();
}

void RaiseArdynException(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string message = FormatStringV(format, args);
    va_end(args);
    ErrorString(message.c_str());
}
