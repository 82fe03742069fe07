#pragma once

// The global manager that owns the player's script assemblies. Read from
// "mainData" with the assembly file names and the known scripts; once loaded
// it brings the assemblies from the data folder's "Managed" folder into the
// runtime, builds the class maps and fills the common scripting classes.

#include <string>
#include <vector>

#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"

struct ScriptingMethod;

class MonoManager : public ScriptingManager, public IScriptingTypeProvider
{
    DECLARE_OBJECT_CLASS(MonoManager, GlobalGameManager)

public:
    MonoManager(MemoryLabel label, ObjectCreationMode mode);

    // Loads the engine assembly, then the others, and builds the maps.
    void OnLoaded(int mode) override;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    enum
    {
        kReloadSucceeded = 0,
        kReloadFailed = 2
    };
    // The answer of the last OnLoaded: 0, or 2 when the engine assembly
    // failed; 1 when it loaded but another requested assembly failed.
    int GetLoadResult() const { return m_LoadResult; }

    // Bit i requests assembly i.
    typedef std::vector<bool> AssemblyMask;
    int ReloadAssembly(std::vector<int>& reloadedBehaviours, double& startTime);
    // 1 when a requested assembly failed, else 0.
    int LoadAssemblies(const AssemblyMask& mask);
    int EndReloadAssembly(const AssemblyMask& mask, double startTime);
    virtual void RebuildCommonScriptingClasses();
    void RebuildClassIDToScriptingClass() override;

    // Class lookups.
    MonoClass* GetEngineClass(const char* className, bool optional = false);
    MonoClass* FindClassInAllImages(const char* nameSpace, const char* className);
    MonoClass* FindClassInAssembly(const char* className, const char* nameSpace, const char* assemblyName);

    // IScriptingTypeProvider: the assembly name is not consulted.
    MonoClass* FindType(const char* assemblyName, const char* nameSpace, const char* className) override;
    MonoClass* Provide(MonoClass* klass) override { return klass; }
    void Release(MonoClass* klass) override {}

    const std::vector<std::string>& GetAssemblyNames() const { return m_AssemblyNames; }
    void SetAssemblyNames(const std::vector<std::string>& names) { m_AssemblyNames = names; }
    MonoImage* GetImage(int index) const
    {
        return index >= 0 && size_t(index) < m_Images.size() ? m_Images[index] : nullptr;
    }
    // The vtable of a class ID's managed class, or null.
    MonoVTable* GetClassVTable(int classID) const
    {
        return classID >= 0 && size_t(classID) < m_ClassVTables.size() ? m_ClassVTables[classID] : nullptr;
    }

protected:
    ~MonoManager() override;

private:
    MonoImage* LoadAssemblyImage(const std::string& name);
    bool MeasureEngineObjectLayout();
    void ClearImages();

    std::vector<MonoImage*> m_Images;
    std::vector<std::string> m_AssemblyNames;
    std::vector<MonoVTable*> m_ClassVTables;
    int m_LoadResult;
};

// Lets go of the managed instances of the behaviours, in the execution order
// of their scripts (0 without one), ties by ascending instance ID, so that no
// managed object points back at its behaviour any more; the assembly reload
// does so for every behaviour before the classes go. The IDs released, in
// that order (those that no longer resolve are left out).
std::vector<int> ReleaseScriptInstancesInExecutionOrder(const std::vector<int>& behaviourIDs);

inline MonoManager& GetMonoManager()
{
    return static_cast<MonoManager&>(GetManagerByIndex(kMonoManagerSlot));
}
inline MonoManager* GetMonoManagerPtr()
{
    return static_cast<MonoManager*>(GetManagerPtrByIndex(kMonoManagerSlot));
}

// A static method of the engine's namespaces ("ArdynEngine", then
// "ArdynEditor", "ArdynEditorInternal") with any parameter count; null when
// there is none.
MonoMethod* FindStaticEngineMethod(const char* className, const char* methodName);

// Whether an assembly path lies directly in one of the runtime's folders.
bool IsPlatformAssembly(const char* assemblyPath);

// Registers the scripting host's engine classes (one call, before the class
// registry is built).
void RegisterScriptingClasses();
// The same without the script behaviour: the scripting manager and the
// script assets only, for programs that supply their own behaviour class.
void RegisterScriptAssetClasses();
