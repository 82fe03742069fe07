/*
 * Keeps shader names and shader references in two maps that mirror each other, and turns a name
 * into a live shader. The reference-to-name map is the one stored; the name index is rebuilt from
 * it after a read and changed together with it by AddShader and RemoveShader. A lookup takes the
 * exact name first and then, for an old name, its replacement from a fixed table. Instance IDs are
 * resolved at lookup time, so an entry whose shader is gone is passed over.
 */
#include "Runtime/Shaders/ScriptMapper.h"

#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
struct AlternativeName
{
    const char* oldName;
    const char* searchedName;
};

// Names of shaders that were renamed; the leading blanks are part of the
// old names.
const AlternativeName kAlternativeNames[] = {
    {" VertexLit", "VertexLit"},
    {" Diffuse", "Diffuse"},
    {" Glossy", "Specular"},
    {" Bumped", "Bumped Diffuse"},
    {" BumpedSpecular", "Bumped Specular"},
    {"ParallaxBump/Diffuse", "Parallax Diffuse"},
    {"ParallaxBump/Specular", "Parallax Specular"},
    {"Alpha/VertexLit", "Transparent/VertexLit"},
    {"Alpha/Diffuse", "Transparent/Diffuse"},
    {"Alpha/Glossy", "Transparent/Specular"},
    {"Alpha/Bumped", "Transparent/Bumped Diffuse"},
    {"Alpha/BumpedSpecular", "Transparent/Bumped Specular"},
    {"ParallaxBump/AlphaDiffuse", "Transparent/Parallax Diffuse"},
    {"ParallaxBump/AlphaSpecular", "Transparent/Parallax Specular"},
    {"Reflective/Glossy", "Reflective/Specular"},
    {"Reflective/Bumped", "Reflective/Bumped Diffuse"},
    {"Reflective/BumpedSpecular", "Reflective/Bumped Specular"},
    {"ParallaxBump/ReflectDiffuse", "Reflective/Parallax Diffuse"},
    {"ParallaxBump/ReflectSpecular", "Reflective/Parallax Specular"},
    {"Lightmapped/Glossy", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/BumpedSpecular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Lightmapped/VertexLit", "Legacy Shaders/Lightmapped/VertexLit"},
    {"Lightmapped/Diffuse", "Legacy Shaders/Lightmapped/Diffuse"},
    {"Lightmapped/Specular", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped Diffuse", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/Bumped Specular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Diffuse Fast", "Legacy Shaders/Diffuse Fast"},
    {"Self-Illumin/Glossy", "Self-Illumin/Specular"},
    {"Self-Illumin/Bumped", "Self-Illumin/Bumped Diffuse"},
    {"Self-Illumin/BumpedSpecular", "Self-Illumin/Bumped Specular"},
    {"ParallaxBump/IlluminDiffuse", "Self-Illumin/Parallax Diffuse"},
    {"ParallaxBump/IlluminSpecular", "Self-Illumin/Parallax Specular"},
    {" DiffuseDetail", "Diffuse Detail"},
    {" Diffuse (fast)", "Legacy Shaders/Diffuse Fast"},
    {" Decal", "Decal"},
    {"Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", "Nature/Terrain/Diffuse"},
};

// Hide flags 1, 4 and 8 all set: a hidden object that is not saved.
const int kHiddenNotSaved = 13;
} // namespace

const char* FindAlternativeShaderName(const std::string& name)
{
    // The whole name must match, case and leading blanks included: " Diffuse" gives "Diffuse",
    // while "Diffuse" itself gives null.
    for (const AlternativeName& entry : kAlternativeNames)
        if (name == entry.oldName)
            return entry.searchedName;
    return nullptr;
}

template <class TransferFunction> void NameToObjectMap::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_ObjectToName, "m_ObjectToName");
    // The index is not stored, so a read has to rebuild it before names can be looked up.
    if constexpr (TransferFunction::IsReading())
        RebuildNameToObject();
}

void NameToObjectMap::RebuildNameToObject()
{
    // A multimap keeps duplicates, so without the clear a second read would list the shaders
    // twice. The source map is ordered by instance ID, so equal names end up in ascending ID
    // order.
    m_NameToObject.clear();
    for (const auto& entry : m_ObjectToName)
        m_NameToObject.emplace(entry.second, PPtr<Shader>::FromInstanceID(entry.first.GetInstanceID()));
}

ScriptMapper::ScriptMapper(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

ScriptMapper::~ScriptMapper() = default;

template <class TransferFunction> void ScriptMapper::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Shaders, "m_Shaders");
}

void ScriptMapper::AddShader(Shader& shader)
{
    AddShader(shader.GetInstanceID(), shader.GetName());
}

void ScriptMapper::AddShader(int instanceID, const std::string& name)
{
    // Shader 7 registered as "A" and then as "B" would otherwise still be found under "A": the
    // assignment below replaces its name in one map, but the emplace just adds to the other.
    RemoveShader(instanceID);
    m_Shaders.m_ObjectToName[PPtr<Shader>::FromInstanceID(instanceID)] = name;
    m_Shaders.m_NameToObject.emplace(name, PPtr<Shader>::FromInstanceID(instanceID));
}

void ScriptMapper::RemoveShader(int instanceID)
{
    if (m_Shaders.m_ObjectToName.erase(PPtr<Shader>::FromInstanceID(instanceID)) == 0)
        return;
    // The index is keyed by name, so finding an ID takes a full scan; erase returns the next
    // iterator, which keeps the loop valid.
    for (auto it = m_Shaders.m_NameToObject.begin(); it != m_Shaders.m_NameToObject.end();)
        it = it->second.GetInstanceID() == instanceID ? m_Shaders.m_NameToObject.erase(it) : std::next(it);
}

Shader* ScriptMapper::FindShaderNamedExactly(const std::string& name)
{
    // Of two ordinary shaders the last wins, of two hidden, unsaved ones the first, and in a mixed
    // pair the ordinary one, whatever the order.
    Shader* result = nullptr;
    const auto range = m_Shaders.m_NameToObject.equal_range(name);
    for (auto it = range.first; it != range.second; ++it)
    {
        Shader* shader = ResolveShaderID(it->second.GetInstanceID());
        if (shader == nullptr)
            continue;
        // A later entry wins unless it is a hidden, unsaved one and an
        // earlier one was found.
        if (result == nullptr || (shader->GetHideFlags() & kHiddenNotSaved) != kHiddenNotSaved)
            result = shader;
    }
    return result;
}

Shader* ScriptMapper::FindShader(const std::string& name)
{
    // A shader really registered under an old name takes precedence over the replacement.
    if (Shader* shader = FindShaderNamedExactly(name))
        return shader;
    // The replacement is looked up exactly, so the table is followed for one step and cannot loop.
    if (const char* alternative = FindAlternativeShaderName(name))
        return FindShaderNamedExactly(alternative);
    return nullptr;
}

IMPLEMENT_OBJECT_CLASS(ScriptMapper)
