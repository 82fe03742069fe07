#pragma once

// Caches method lookups per (class, name), misses included, and keeps one
// handle per runtime method. Guarded by its own lock: the loading thread
// builds script method caches while the main thread calls scripts.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/Mutex.h"
#include "Runtime/Mono/ScriptingMethod.h"

class ScriptingTypeRegistry;

class ScriptingMethodRegistry
{
public:
    ScriptingMethodRegistry(IScriptingMethodFactory& factory, ScriptingTypeRegistry& types)
        : m_Factory(factory), m_Types(types)
    {
    }
    ~ScriptingMethodRegistry() { Clear(); }

    ScriptingMethod* GetMethod(const char* assemblyName, const char* nameSpace, const char* className,
                               const char* methodName, int flags = 0);
    // Searches the base classes too unless the flags hold 0x8.
    ScriptingMethod* GetMethod(MonoClass* klass, const char* methodName, int flags = 0);
    ScriptingMethod* GetMethod(MonoMethod* method);
    // The class's methods that pass the flags, most derived class first.
    void AllMethods(MonoClass* klass, std::vector<ScriptingMethod*>& methods, int flags = 0);
    // Releases every handle once.
    void Clear();

private:
    Mutex m_Mutex;
    IScriptingMethodFactory& m_Factory;
    ScriptingTypeRegistry& m_Types;
    // A null entry records a failed lookup.
    std::map<MonoClass*, std::map<std::string, std::vector<ScriptingMethod*>>> m_ByClassAndName;
    std::map<MonoMethod*, ScriptingMethod*> m_ByMethod;
    // AllMethods' answers, by class and flags.
    std::map<std::pair<MonoClass*, int>, std::vector<ScriptingMethod*>> m_AllByClass;
};
