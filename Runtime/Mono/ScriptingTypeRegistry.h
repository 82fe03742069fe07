#pragma once

// Caches class lookups by (assembly, full name), misses included, so the
// runtime's by-name lookup runs once per class until the next assembly
// reload. The loading thread builds script caches too: every operation takes
// the registry's lock.

#include <map>
#include <string>
#include <utility>

#include "Runtime/Core/Mutex.h"
#include "Runtime/Mono/ScriptingTypes.h"

class IScriptingTypeProvider
{
public:
    virtual ~IScriptingTypeProvider() = default;
    virtual MonoClass* FindType(const char* assemblyName, const char* nameSpace, const char* className) = 0;
    virtual MonoClass* Provide(MonoClass* klass) = 0;
    virtual void Release(MonoClass* klass) = 0;
};

class ScriptingTypeRegistry
{
public:
    explicit ScriptingTypeRegistry(IScriptingTypeProvider& provider) : m_Provider(provider) {}

    // Null when no such class exists (and remembered so).
    MonoClass* GetType(const char* assemblyName, const char* nameSpace, const char* className);
    MonoClass* GetType(MonoClass* klass);
    // The class a System.Type object stands for; null for null.
    MonoClass* GetType(MonoReflectionType* type);
    void Clear();

private:
    Mutex m_Mutex;
    IScriptingTypeProvider& m_Provider;
    std::map<std::pair<std::string, std::string>, MonoClass*> m_ByName;
    std::map<MonoClass*, MonoClass*> m_ByClass;
};
