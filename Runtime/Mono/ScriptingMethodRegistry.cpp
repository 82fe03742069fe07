/*
 * Answers method lookups from its maps and turns to the factory only on a miss. A lookup by name
 * tries the list kept for the class and name, then the class itself, then its parents by
 * recursion, and files the result under each class it passed through. Lookups by runtime method,
 * and the class listings built on them, share the handles in m_ByMethod, so different routes to
 * one method end at one handle. The registry owns the handles: a pointer it gave out must not be
 * used after Clear.
 */
#include "Runtime/Mono/ScriptingMethodRegistry.h"

#include <set>

#include <mono/metadata/class.h>

#include "Runtime/Mono/ScriptingTypeRegistry.h"

ScriptingMethod* ScriptingMethodRegistry::GetMethod(const char* assemblyName, const char* nameSpace,
                                                    const char* className, const char* methodName, int flags)
{
    return GetMethod(m_Types.GetType(assemblyName, nameSpace, className), methodName, flags);
}

// The lock is held through the factory call and the recursion into the parent, which takes it
// again, so m_Mutex has to be re-entrant.
ScriptingMethod* ScriptingMethodRegistry::GetMethod(MonoClass* klass, const char* methodName, int flags)
{
    if (klass == nullptr)
        return nullptr;
    Mutex::AutoLock lock(m_Mutex);
    std::vector<ScriptingMethod*>& cached = m_ByClassAndName[klass][methodName];
    for (ScriptingMethod* method : cached)
    {
        if (method == nullptr)
            return nullptr;
        if (ScriptingMethodPassesFlags(*method, flags))
            return method;
    }

    ScriptingMethod* found = m_Factory.FindMethod(klass, methodName, flags);
    if (found != nullptr)
    {
        // One handle per runtime method: a handle made earlier for the same
        // method (through another lookup) is kept, the new one released.
        auto existing = m_ByMethod.find(found->method);
        // A null record, left when CreateMethod failed for this method, is no handle to keep and
        // is overwritten below.
        if (existing != m_ByMethod.end() && existing->second != nullptr)
        {
            m_Factory.ReleaseMethod(found);
            found = existing->second;
        }
        else
            m_ByMethod[found->method] = found;
    }
    if (found == nullptr && (flags & kScriptingMethodDontSearchBaseClasses) == 0)
    {
        if (MonoClass* parent = mono_class_get_parent(klass))
            found = GetMethod(parent, methodName, flags);
    }
    // The reference is taken again: the recursion may have grown the maps.
    m_ByClassAndName[klass][methodName].push_back(found);
    return found;
}

ScriptingMethod* ScriptingMethodRegistry::GetMethod(MonoMethod* method)
{
    if (method == nullptr)
        return nullptr;
    Mutex::AutoLock lock(m_Mutex);
    auto found = m_ByMethod.find(method);
    // The stored value may be null: a method the factory could not load is not tried again.
    if (found != m_ByMethod.end())
        return found->second;
    ScriptingMethod* handle = m_Factory.CreateMethod(method);
    m_ByMethod.emplace(method, handle);
    return handle;
}

void ScriptingMethodRegistry::AllMethods(MonoClass* klass, std::vector<ScriptingMethod*>& methods, int flags)
{
    if (klass == nullptr)
        return;
    // A class's list is kept: every script class asks again for the methods
    // of the same engine base classes, which are most of each list.
    {
        Mutex::AutoLock lock(m_Mutex);
        auto found = m_AllByClass.find(std::make_pair(klass, flags));
        if (found != m_AllByClass.end())
        {
            methods.insert(methods.end(), found->second.begin(), found->second.end());
            return;
        }
    }
    std::vector<ScriptingMethod*> list;
    void* iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
    {
        ScriptingMethod* handle = GetMethod(method);
        if (handle != nullptr && ScriptingMethodPassesFlags(*handle, flags))
            list.push_back(handle);
    }
    // The bases go into list rather than straight into methods, so the stored answer covers the
    // whole chain. A null parent ends the recursion.
    if ((flags & kScriptingMethodDontSearchBaseClasses) == 0)
        AllMethods(mono_class_get_parent(klass), list, flags);
    methods.insert(methods.end(), list.begin(), list.end());
    Mutex::AutoLock lock(m_Mutex);
    // The lock was free during the walk, so another thread may have stored the same list
    // meanwhile; emplace then keeps that one.
    m_AllByClass.emplace(std::make_pair(klass, flags), std::move(list));
}

void ScriptingMethodRegistry::Clear()
{
    Mutex::AutoLock lock(m_Mutex);
    // One handle can sit in several lists, for example under a derived class and its base, and
    // must be released once.
    std::set<ScriptingMethod*> handles;
    for (auto& byName : m_ByClassAndName)
        for (auto& list : byName.second)
            for (ScriptingMethod* method : list.second)
                if (method != nullptr)
                    handles.insert(method);
    for (auto& entry : m_ByMethod)
        if (entry.second != nullptr)
            handles.insert(entry.second);
    for (ScriptingMethod* method : handles)
        m_Factory.ReleaseMethod(method);
    m_ByClassAndName.clear();
    m_ByMethod.clear();
    m_AllByClass.clear();
}
