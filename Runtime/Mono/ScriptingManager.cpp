#include "Runtime/Mono/ScriptingManager.h"

#include <algorithm>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ScriptingUtility.h"

namespace
{
bool LessByClass(const std::pair<MonoClass*, int>& entry, MonoClass* klass)
{
    return entry.first < klass;
}
} // namespace

ScriptingManager::ScriptingManager(MemoryLabel label, ObjectCreationMode mode,
                                   IScriptingTypeProvider& provider, IScriptingMethodFactory* factory)
    : GlobalGameManager(label, mode), m_TypeProvider(provider), m_MethodFactory(factory)
{
    m_TypeRegistry = ARDYN_NEW(ScriptingTypeRegistry, kMemManagerId)(provider);
    m_MethodRegistry = ARDYN_NEW(ScriptingMethodRegistry, kMemManagerId)(*factory, *m_TypeRegistry);
    SetManagerByIndex(kMonoManagerSlot, this);
}

ScriptingManager::~ScriptingManager()
{
    m_TypeRegistry->Clear();
    ARDYN_DELETE(m_TypeRegistry, kMemManagerId);
    m_MethodRegistry->Clear();
    ARDYN_DELETE(m_MethodRegistry, kMemManagerId);
    ARDYN_DELETE(m_MethodFactory, kMemManagerId);
    if (GetManagerPtrByIndex(kMonoManagerSlot) == this)
        SetManagerByIndex(kMonoManagerSlot, nullptr);
}

MonoClass* ScriptingManager::GetScriptingClassForClassID(int classID) const
{
    if (classID < 0 || size_t(classID) >= m_ClassOfClassID.size())
        return nullptr;
    return m_ClassOfClassID[classID];
}

int ScriptingManager::GetClassIDForScriptingClass(MonoClass* klass) const
{
    auto found = std::lower_bound(m_ClassIDOfClass.begin(), m_ClassIDOfClass.end(), klass, LessByClass);
    if (found == m_ClassIDOfClass.end() || found->first != klass)
        return -1;
    return found->second;
}

void ScriptingManager::ClearClassMaps()
{
    m_ClassOfClassID.clear();
    m_ClassIDOfClass.clear();
}

void ScriptingManager::RebuildClassIDToScriptingClass()
{
    std::vector<int> classIDs;
    CollectDerivedClassIDs(ClassID::Object, classIDs, false);
    int size = 1;
    for (int classID : classIDs)
        size = std::max(size, classID + 1);
    m_ClassOfClassID.assign(size_t(size), nullptr);
    m_ClassIDOfClass.clear();

    MonoClass* managedBase = m_TypeRegistry->GetType("ArdynEngine.dll", "ArdynEngine", "Object");
    const auto accepted = [&](MonoClass* klass)
    {
        return klass != nullptr && managedBase != nullptr &&
               mono_class_is_subclass_of(klass, managedBase, false);
    };

    for (int classID : classIDs)
    {
        MonoClass* found = nullptr;
        int candidate = classID;
        for (;;)
        {
            MonoClass* klass =
                m_TypeRegistry->GetType("ArdynEngine.dll", "ArdynEngine", ClassIDToName(candidate));
            if (accepted(klass))
            {
                found = klass;
                break;
            }
            if (candidate == ClassID::Object)
                break;
            candidate = GetSuperClassID(candidate);
        }
        m_ClassOfClassID[classID] = found;
        if (found != nullptr && candidate == classID)
        {
            auto at = std::lower_bound(m_ClassIDOfClass.begin(), m_ClassIDOfClass.end(), found, LessByClass);
            if (at != m_ClassIDOfClass.end() && at->first == found)
                at->second = classID;
            else
                m_ClassIDOfClass.insert(at, std::make_pair(found, classID));
        }
    }
}

MonoObject* ScriptingManager::NewObjectOfClass(MonoClass* klass)
{
    return NewScriptingObject(klass);
}
