#pragma once

// The asset that names a script class (class name, namespace, assembly).
// Behaviours point to one; it resolves the class through the script
// assemblies and shares one method cache with every script of that class.

#include <functional>
#include <string>

#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Objects/TextAsset.h"

class MonoScript : public TextAsset
{
    DECLARE_OBJECT_CLASS(MonoScript, TextAsset)

public:
    MonoScript(MemoryLabel label, ObjectCreationMode mode);

    // Rebuilds the cache unless the object was already rebuilt on the
    // loading thread (mode bit 0x2).
    void OnLoaded(int mode) override;
    void ThreadAwake() override;
    bool IsReferenceLeaf() const override { return true; }
    std::string GetScriptClassName() const override { return m_ClassName; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    void Init(const std::string& scriptText, const std::string& className, const std::string& nameSpace,
              const std::string& assemblyName, bool isEditorScript);
    void InitFromClass(MonoClass* klass);
    void Rebuild();
    void RebuildFromClass(MonoClass* klass);

    std::string GetScriptFullClassName() const;
    MonoClass* GetScriptClass() const { return m_ScriptCache != nullptr ? m_ScriptCache->klass : nullptr; }
    int GetScriptType() const
    {
        return m_ScriptCache != nullptr ? m_ScriptCache->scriptType : kScriptTypeNotInitialized;
    }
    MonoScriptCache* GetScriptCache() const { return m_ScriptCache; }
    const std::string& GetNameSpace() const { return m_Namespace; }
    const std::string& GetAssemblyName() const { return m_AssemblyName; }
    bool IsEditorScript() const { return m_IsEditorScript; }
    int GetExecutionOrder() const { return m_ExecutionOrder; }
    void SetExecutionOrder(int order) { m_ExecutionOrder = order; }

protected:
    ~MonoScript() override;

private:
    int m_ExecutionOrder;
    uint32_t m_PropertiesHash;
    MonoScriptCache* m_ScriptCache;
    std::string m_ClassName;
    std::string m_Namespace;
    std::string m_AssemblyName;
    bool m_IsEditorScript;
};

// A new script object for a managed class no known script names.
MonoScript* CreateMonoScriptForClass(MonoClass* klass);
// The first known script that accept takes, or null; scripts that no longer
// exist leave the manager's set on the way.
MonoScript* FindKnownMonoScript(const std::function<bool(const MonoScript&)>& accept);
// The known script whose class is klass, as above. Null for null.
MonoScript* FindMonoScriptForClass(MonoClass* klass);
