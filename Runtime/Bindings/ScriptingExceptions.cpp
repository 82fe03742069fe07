/*
 * Raises managed exceptions from native code and supplies the scripting utilities with their
 * class, string and exception helpers. The raising functions meet in RaisePending, which leaves
 * the exception with the runtime and returns normally, so native code after a raise still runs
 * until its function returns.
 */
#include "Runtime/Bindings/ScriptingExceptions.h"

#include <cstdarg>
#include <cstdio>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/exception.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Core/Log.h"

namespace
{
void RaisePending(MonoImage* image, const char* nameSpace, const char* className, const char* message)
{
    // Without an image or a current domain no exception object can be made. The message is logged
    // instead, and the caller goes on with nothing pending.
    if (image == nullptr || mono_domain_get() == nullptr)
    {
        LogMessageFormat(__FILE__, __LINE__, kLogModeError, "%s.%s raised without a managed runtime: %s", nameSpace,
                         className, message);
        return;
    }
    MonoException* exception = mono_exception_from_name_msg(image, nameSpace, className, message);
    mono_runtime_set_pending_exception(exception, true);
}

void RaiseFormatted(MonoImage* image, const char* nameSpace, const char* className, const char* format, va_list args)
{
    char buffer[kScriptingExceptionBufferSize];
    // vsnprintf cuts at the buffer's end and always terminates.
    vsnprintf(buffer, sizeof(buffer), format, args);
    RaisePending(image, nameSpace, className, buffer);
}

MonoImage* CorlibImage()
{
    return mono_get_corlib();
}

MonoImage* EngineImage()
{
    return mono_image_loaded("ArdynEngine");
}
}

void RaiseNullExceptionForObject()
{
    RaisePending(CorlibImage(), "System", "NullReferenceException", "");
}

// A macro because va_start has to run inside the variadic function itself. It needs the last named
// parameter to be called format, and it declares args, so it can be used only once per scope.
#define ARDYN_RAISE_FORMATTED(image, nameSpace, className) \
    va_list args;                                          \
    va_start(args, format);                                \
    RaiseFormatted(image, nameSpace, className, format, args); \
    va_end(args)

void RaiseNullReferenceException(const char* format, ...)
{
    ARDYN_RAISE_FORMATTED(CorlibImage(), "System", "NullReferenceException");
}

void RaiseArgumentException(const char* format, ...)
{
    ARDYN_RAISE_FORMATTED(CorlibImage(), "System", "ArgumentException");
}

void RaiseIndexOutOfRangeException(const char* format, ...)
{
    ARDYN_RAISE_FORMATTED(CorlibImage(), "System", "IndexOutOfRangeException");
}

void RaiseSecurityException(const char* format, ...)
{
    ARDYN_RAISE_FORMATTED(CorlibImage(), "System.Security", "SecurityException");
}

namespace
{
// Cut to the buffer of the other helpers, so no message is longer.
void RaiseArdynExceptionMessage(const char* message)
{
    char buffer[kScriptingExceptionBufferSize];
    // The message is passed as an argument, not as the format, so a percent sign in it is kept as
    // text.
    snprintf(buffer, sizeof(buffer), "%s", message);
    RaisePending(EngineImage(), "ArdynEngine", "ArdynException", buffer);
}

const char* ClassName(MonoClass* klass)
{
    return mono_class_get_name(klass);
}

const char* ClassNamespace(MonoClass* klass)
{
    return mono_class_get_namespace(klass);
}

// The last argument makes implemented interfaces count as parents too.
bool IsSubclassOf(MonoClass* klass, MonoClass* parent)
{
    return mono_class_is_subclass_of(klass, parent, true) != 0;
}

// The entries are matched by position, so their order must follow the members of
// ScriptingUtilityHooks. The table has static lifetime, so the pointer handed over below stays
// valid.
const ScriptingUtilityHooks kUtilityHooks = { ClassName, ClassNamespace, IsSubclassOf, ScriptingStringToStdString,
                                              RaiseArdynExceptionMessage };
}

void InstallScriptingUtilityHooks()
{
    SetScriptingUtilityHooks(&kUtilityHooks);
}
