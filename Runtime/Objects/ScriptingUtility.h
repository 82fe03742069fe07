#pragma once

// The layer through which engine code touches managed values: class queries,
// string conversion and managed exceptions. The scripting layer installs the
// implementations when the managed runtime starts; before that there are no
// managed classes or strings, and an exception has nowhere to be raised, so
// it is logged as an error and the caller carries on.

#include <string>

#include "Runtime/Core/EngineString.h"

// Declared as the runtime's headers declare them.
typedef struct _MonoClass MonoClass;
typedef struct _MonoString MonoString;

const char* GetScriptingClassName(MonoClass* klass);
const char* GetScriptingClassNamespace(MonoClass* klass);
// klass is parent, derives from it or implements it.
bool IsScriptingSubclassOf(MonoClass* klass, MonoClass* parent);

// Null gives the empty string.
TempString ScriptingStringToTempString(MonoString* string);

// Raises ArdynEngine.ArdynException with the formatted message.
void RaiseArdynException(const char* format, ...) __attribute__((format(printf, 1, 2)));

// What the scripting layer installs. A raised exception is left pending for
// the running internal call, which returns at once.
struct ScriptingUtilityHooks
{
    const char* (*getClassName)(MonoClass* klass);
    const char* (*getClassNamespace)(MonoClass* klass);
    bool (*isSubclassOf)(MonoClass* klass, MonoClass* parent);
    // UTF-8; null gives the empty string.
    std::string (*stringToUTF8)(MonoString* string);
    void (*raiseArdynException)(const char* message);
};
// Null uninstalls.
void SetScriptingUtilityHooks(const ScriptingUtilityHooks* hooks);
