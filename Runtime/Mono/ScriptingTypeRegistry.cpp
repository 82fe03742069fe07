/*
 * Answers class lookups from two maps, one by name and one by class pointer, and asks the provider
 * only on a miss. Each operation holds the lock through its provider calls, so two threads cannot
 * resolve the same class at once.
 */
#include "Runtime/Mono/ScriptingTypeRegistry.h"

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>

MonoClass* ScriptingTypeRegistry::GetType(const char* assemblyName, const char* nameSpace,
                                          const char* className)
{
    // "Game" and "Door" give "Game.Door"; an empty namespace gives "Door", without a leading dot.
    std::string fullName =
        nameSpace[0] != '\0' ? std::string(nameSpace) + "." + className : std::string(className);
    Mutex::AutoLock lock(m_Mutex);
    auto key = std::make_pair(std::string(assemblyName), std::move(fullName));
    auto found = m_ByName.find(key);
    if (found != m_ByName.end())
        return found->second;
    MonoClass* klass = m_Provider.Provide(m_Provider.FindType(assemblyName, nameSpace, className));
    m_ByName.emplace(std::move(key), klass);
    // Clear releases only what this map holds, so a class found by name must be entered here too.
    if (klass != nullptr)
        m_ByClass[klass] = klass;
    return klass;
}

MonoClass* ScriptingTypeRegistry::GetType(MonoClass* klass)
{
    if (klass == nullptr)
        return nullptr;
    Mutex::AutoLock lock(m_Mutex);
    auto found = m_ByClass.find(klass);
    if (found != m_ByClass.end())
        return found->second;
    MonoClass* provided = m_Provider.Provide(klass);
    m_ByClass.emplace(klass, provided);
    return provided;
}

MonoClass* ScriptingTypeRegistry::GetType(MonoReflectionType* type)
{
    if (type == nullptr)
        return nullptr;
    // No lock is taken here, since the overload called takes it.
    return GetType(mono_class_from_mono_type(mono_reflection_type_get_type(type)));
}

void ScriptingTypeRegistry::Clear()
{
    Mutex::AutoLock lock(m_Mutex);
    for (auto& entry : m_ByClass)
        m_Provider.Release(entry.second);
    m_ByName.clear();
    m_ByClass.clear();
}
