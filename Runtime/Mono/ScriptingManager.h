#pragma once

// The engine side of the scripting host's global manager: the known scripts,
// the common scripting classes, the maps between engine class IDs and
// managed classes, and the registries that cache class and method lookups.
// The object in the manager table is always its MonoManager subclass.

#include <set>
#include <utility>
#include <vector>

#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ManagerContext.h"

class IScriptingMethodFactory;
class IScriptingTypeProvider;
class ScriptingMethodRegistry;
class ScriptingTypeRegistry;

class ScriptingManager : public GlobalGameManager
{
public:
    // Takes ownership of the factory; the provider outlives the manager.
    ScriptingManager(MemoryLabel label, ObjectCreationMode mode, IScriptingTypeProvider& provider,
                     IScriptingMethodFactory* factory);

    // The managed class of a registered class ID (the nearest engine base
    // with a managed counterpart); null before the maps are built.
    MonoClass* GetScriptingClassForClassID(int classID) const;
    // -1 unless the class is exactly an engine class's managed counterpart.
    int GetClassIDForScriptingClass(MonoClass* klass) const;
    virtual void RebuildClassIDToScriptingClass();
    // No meaning is attached to this slot yet; it answers false.
    virtual bool ReservedScriptingSlot() { return false; }

    // A new managed object of the class without running a constructor.
    MonoObject* NewObjectOfClass(MonoClass* klass);

    CommonScriptingClasses& GetCommonClasses() { return m_CommonClasses; }
    ScriptingTypeRegistry& GetTypeRegistry() { return *m_TypeRegistry; }
    ScriptingMethodRegistry& GetMethodRegistry() { return *m_MethodRegistry; }

    // The instance IDs of the known scripts.
    const std::set<int>& GetScriptInstanceIDs() const { return m_Scripts; }
    void AddScript(int instanceID) { m_Scripts.insert(instanceID); }
    void RemoveScript(int instanceID) { m_Scripts.erase(instanceID); }

protected:
    ~ScriptingManager() override;
    void ClearClassMaps();

    std::set<int> m_Scripts;
    CommonScriptingClasses m_CommonClasses;
    std::vector<MonoClass*> m_ClassOfClassID;
    // Sorted by class handle.
    std::vector<std::pair<MonoClass*, int>> m_ClassIDOfClass;
    ScriptingTypeRegistry* m_TypeRegistry;
    ScriptingMethodRegistry* m_MethodRegistry;
    IScriptingTypeProvider& m_TypeProvider;
    IScriptingMethodFactory* m_MethodFactory;
};

inline ScriptingManager& GetScriptingManager()
{
    return static_cast<ScriptingManager&>(GetManagerByIndex(kMonoManagerSlot));
}
inline ScriptingManager* GetScriptingManagerPtr()
{
    return static_cast<ScriptingManager*>(GetManagerPtrByIndex(kMonoManagerSlot));
}

// A new managed object of the class ID's managed class, through its vtable
// (no constructor runs); null when the class has none.
MonoObject* CreateScriptingObjectForClassID(int classID);
