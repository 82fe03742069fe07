#pragma once

// The global manager (slot 4) that maps shader names to shader assets; it
// answers Shader.Find and the fallback and dependency lookups shaders make
// while they parse.

#include <map>
#include <string>

#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/PPtr.h"

class Shader;

// Ordered by instance ID; the references are never resolved in place, so
// a destroyed shader leaves no dangling pointer behind.
struct ShaderReferenceLess
{
    bool operator()(const PPtr<Shader>& a, const PPtr<Shader>& b) const
    {
        return a.GetInstanceID() < b.GetInstanceID();
    }
};

// The stored references and their names, and the names' index rebuilt from
// them after every read (equal names in the order they were inserted).
struct NameToObjectMap
{
    typedef std::map<PPtr<Shader>, std::string, ShaderReferenceLess> ObjectToName;
    typedef std::multimap<std::string, PPtr<Shader>> NameToObject;

    ObjectToName m_ObjectToName;
    NameToObject m_NameToObject;

    static const char* GetTypeString() { return "NameToObjectMap"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    void RebuildNameToObject();
};

class ScriptMapper : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(ScriptMapper, GlobalGameManager)

public:
    ScriptMapper(MemoryLabel label, ObjectCreationMode mode);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    bool IsReferenceLeaf() const override { return true; }

    // Registers the shader under its parsed name (a shader registered
    // before takes the new name).
    void AddShader(Shader& shader);
    void AddShader(int instanceID, const std::string& name);
    void RemoveShader(int instanceID);
    // The shader registered under the name, or under its alternative (old)
    // name's replacement; null when none resolves.
    Shader* FindShader(const std::string& name);

    const NameToObjectMap& GetShaders() const { return m_Shaders; }

protected:
    ~ScriptMapper() override;

private:
    Shader* FindShaderNamedExactly(const std::string& name);

    NameToObjectMap m_Shaders;
};

// The name searched instead of an old shader name; null for other names.
const char* FindAlternativeShaderName(const std::string& name);

inline ScriptMapper* GetScriptMapperPtr()
{
    return static_cast<ScriptMapper*>(GetManagerPtrByIndex(kScriptMapperSlot));
}
