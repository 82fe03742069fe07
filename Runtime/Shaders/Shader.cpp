/*
 * Turns a shader asset's text into its runtime form and manages how long that form lives. A
 * shader's m_Shader is a form of its own, the error shader's form shared by those that have none,
 * or null, as when a parse is still due. Parse replaces the form, resolving fallbacks through
 * FindShaderForDependency, which may parse other shaders on the way; FindShadowPasses has to
 * follow it to fill the shadow pass pointers again. The static methods at the end unload, reparse
 * or rebuild the forms of many shaders at once.
 */
#include "Runtime/Shaders/Shader.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>

#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Serialize/BuiltinResources.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ParserRecords.h"
#include "Runtime/Shaders/Quorvane.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderConversion.h"
#include "Runtime/Shaders/ShaderParseErrors.h"
#include "Runtime/Shaders/ShaderParser.h"
#include "Runtime/Shaders/ShaderTags.h"

using Quorvane::Pass;
using Quorvane::RuntimeShader;

namespace
{
Shader* gErrorShader = nullptr;
// Comparing m_Shader with this pointer is the ownership test, so it must change together with the
// shaders that point to the form.
RuntimeShader* gErrorShaderRuntime = nullptr;
// Instance IDs rather than pointers, so a shader destroyed while it waits in the queue is not
// touched later.
dynamic_array<int>* gPendingUnload = nullptr;
// The shaders whose parse is running, innermost last: a lookup of one of
// them is a fallback cycle.
std::vector<const Shader*> gParsing;

void FreePendingUnloadQueue()
{
    if (gPendingUnload != nullptr)
        ARDYN_DELETE(gPendingUnload, kMemShader);
    gPendingUnload = nullptr;
}

RegisterInitAndCleanup gPendingUnloadCleanup(nullptr, FreePendingUnloadQueue);

// The first pass, subshaders in order and passes in order, whose LIGHTMODE
// is the mode.
Pass* FindPassWithLightModeName(const RuntimeShader& shader, const char* mode)
{
    // Searches all subshaders, not just the active one, and compares names without case, so a tag
    // spelled "ShadowCaster" matches "SHADOWCASTER".
    const ShaderTagID lightMode = GetShaderTagID("LIGHTMODE");
    for (int s = 0; s < shader.GetSubShaderCount(); ++s)
    {
        const Quorvane::SubShader& subShader = shader.GetSubShader(s);
        for (int p = 0; p < subShader.GetPassCount(); ++p)
        {
            Pass* pass = subShader.GetPass(p);
            const auto found = pass->GetTags().find(lightMode);
            if (found != pass->GetTags().end() && strcasecmp(GetShaderTagName(found->second), mode) == 0)
                return pass;
        }
    }
    return nullptr;
}

void ForEachShader(void (*visit)(Shader&))
{
    // The list is complete before the first visit, so shaders created by a visit are not visited
    // themselves.
    std::vector<Object*> objects;
    Object::FindAllDerivedObjectPointers(ClassID::Shader, &objects, true);
    for (Object* object : objects)
        visit(*static_cast<Shader*>(object));
}
} // namespace

Shader* ResolveShaderID(int instanceID)
{
    Object* object = DereferencePPtr(instanceID);
    // An ID that belongs to an object of another class gives null instead of a wrong cast.
    return IsDerivedFrom<Shader>(object) ? static_cast<Shader*>(object) : nullptr;
}

Shader::Shader(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode)
{
    if (gErrorShaderRuntime == nullptr)
        InitQuorvane();
    m_Shader = gErrorShaderRuntime;
    // FindShadowPasses runs SelectSubShaders on the form, which here is the one shared with other
    // shaders, so it is left out off the main thread.
    if (mode != kCreateObjectFromNonMainThread)
        FindShadowPasses();
}

Shader::~Shader()
{
    DestroyOwnedRuntimeShader();
    // The error form itself is not destroyed with its asset, since other shaders may still draw
    // with it; ReleaseErrorShader deletes it.
    if (gErrorShader == this)
        gErrorShader = nullptr;
}

template <class TransferFunction> void Shader::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Dependencies, "m_Dependencies");
    if constexpr (TransferFunction::IsWriting())
    {
        // Written shaders answer their lookups from their dependencies.
        bool baked = true;
        // A local value is written so that saving leaves this shader's own flag, and with it its
        // way of looking up names, unchanged.
        transfer.Transfer(baked, "m_ShaderIsBaked");
    }
    else
    {
        transfer.Transfer(m_ShaderIsBaked, "m_ShaderIsBaked");
    }
    transfer.Align();
}

bool Shader::OwnsRuntimeShader() const
{
    // Before the error form is known the global is null, and a form that was built then counts as
    // owned.
    return m_Shader != nullptr && m_Shader != gErrorShaderRuntime;
}

void Shader::DestroyOwnedRuntimeShader()
{
    // Has to be taken before m_Shader is overwritten, because the ownership test reads m_Shader.
    RuntimeShader* owned = OwnsRuntimeShader() ? m_Shader : nullptr;
    // Nothing may read the old form while it is destroyed: the shader draws
    // with the error shader's from here on.
    m_Shader = gErrorShaderRuntime;
    // These point into the form without holding a reference, so they must not outlive it.
    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
    if (owned != nullptr)
        ARDYN_DELETE(owned, kMemShader);
}

bool Shader::ReleaseNativeResources()
{
    // The shared error form is skipped here, as it does not belong to this shader.
    if (OwnsRuntimeShader())
        m_Shader->InvalidateDeviceState();
    return true;
}

void Shader::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    Parse(m_Script);
    FindShadowPasses();
}

void Shader::ThreadAwake()
{
    // Trades the borrowed error form for a pending parse: ParseIfNeeded then builds the real form
    // when a lookup first needs it. A shader that already has its own form is left as it is.
    if (m_Shader == gErrorShaderRuntime)
    {
        m_Shader = nullptr;
        m_ShadowCasterPass = nullptr;
        m_ShadowCollectorPass = nullptr;
        m_NeedsParsing = true;
    }
}

bool Shader::SetScript(const std::string& text)
{
    m_Script = text;
    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
    Parse(m_Script);
    FindShadowPasses();
    return m_Shader != gErrorShaderRuntime;
}

bool Shader::Parse(const std::string& text)
{
    // Cleared before the build, so that a dependency leading back here finds nothing left to do in
    // ParseIfNeeded instead of starting this parse again without end.
    m_NeedsParsing = false;
    DestroyOwnedRuntimeShader();

    // For an unbaked shader the list is a result, collected anew by the lookups below. For a baked
    // one it is their source and has to survive.
    if (!m_ShaderIsBaked)
        m_Dependencies.clear();
    // Must stay paired with the pop after the build. If A falls back to B and B to A, B's lookup
    // finds A in this list and gets the error form.
    gParsing.push_back(this);
    const Quorvane::ShaderLookup lookup = [this](const std::string& name) -> RuntimeShader* {
        Shader* found = FindShaderForDependency(name, m_Dependencies, m_ShaderIsBaked);
        if (found == nullptr)
            return nullptr;
        if (std::find(gParsing.begin(), gParsing.end(), found) != gParsing.end())
        {
            ErrorStringMsg("Shader '%s' is reached again through '%s' while it parses: the fallback cycle ends "
                           "with the error shader",
                           found->GetName(), name.c_str());
            return gErrorShaderRuntime;
        }
        // A dependency that failed to build hands over the error form here, so the fallback still
        // has something to draw.
        return found->m_Shader;
    };
    Quorvane::ParserShader* tree = nullptr;
    ShaderParseErrors errors;
    RuntimeShader* built =
        BuildRuntimeShader(text.data(), text.size(), lookup, tree, errors, GetGfxDevice().GetRenderer());
    gParsing.pop_back();
    if (tree != nullptr)
        DestroyParserShader(tree);

    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
    // This is the right name after nested parses only because FindShaderForDependency and
    // ParseIfNeeded put the global back.
    m_ParsedName = Quorvane::GetParserGlobals().currentShaderName;
    m_Shader = built;

    if (!GetGpuCaps().noDefaultPassInsertion && m_Shader != nullptr && gErrorShaderRuntime != nullptr &&
        m_Shader->GetSubShaderCount() > 0)
    {
        // The choice returned by GetFirstSubShaderWithinLOD is made here, so this has to come
        // first. The error shader's own first parse skips the block, as there is no error form to
        // borrow from yet.
        m_Shader->SelectSubShaders();
        Quorvane::SubShader& active = m_Shader->GetSubShader(m_Shader->GetFirstSubShaderWithinLOD());
        RuntimeShader& error = *gErrorShaderRuntime;
        if (active.NeedsDefaultPass() && error.GetSubShaderCount() > 0)
        {
            const Quorvane::SubShader& errorActive = error.GetSubShader(error.GetFirstSubShaderWithinLOD());
            if (errorActive.GetPassCount() > 0)
            {
                PrintToConsole("WARNING: Shader ");
                PrintToConsole("Unsupported: '%s' - Inserting default pass.\n", m_ParsedName.c_str());
                Pass* pass = errorActive.GetPass(0);
                // The pass stays in the error shader's subshader as well, so this subshader needs
                // a reference of its own. Inserting at the front moves the other passes up by one:
                // old index 0 becomes 1.
                pass->Retain();
                active.InsertPassAtFront(pass);
            }
        }
    }
    // Null means the build was refused; a form without subshaders is handled separately below,
    // because it exists and has to be deleted.
    if (m_Shader == nullptr)
    {
        PrintToConsole("WARNING: Shader ");
        PrintToConsole("Unsupported: '%s' - Setting to default shader.\n", m_ParsedName.c_str());
        // Why it was refused: the parser's errors, each with its line.
        for (const ShaderParseError& error : errors.GetErrors())
        {
            if (!error.warning)
                ErrorStringWithContext(FormatString("Shader error in '%s': %s at line %d", m_ParsedName.c_str(),
                                                    error.message.c_str(), error.line)
                                           .c_str(),
                                       GetInstanceID());
        }
        m_Shader = gErrorShaderRuntime;
    }
    else if (m_Shader->GetSubShaderCount() == 0)
    {
        // The null device (runs without graphics) compiles no program, so no
        // shader keeps a sub-shader there; that is no fault of the shader.
        if (GetGfxDevice().GetRenderer() != 0)
        {
            PrintToConsole("ERROR: Shader ");
            PrintToConsole("%s - Has No SubShaders - Setting to default shader.\n", m_ParsedName.c_str());
            char message[256];
            // A long name is cut so that the message fits in 255 characters and its terminator.
            std::snprintf(message, sizeof(message), "No valid subshaders in '%s'.shader", m_ParsedName.c_str());
            ErrorStringWithContext(message, GetInstanceID());
        }
        ARDYN_DELETE(m_Shader, kMemShader);
        m_Shader = gErrorShaderRuntime;
    }
    // Also false when a build fails before there is an error form, since both pointers are then
    // null.
    return m_Shader != gErrorShaderRuntime;
}

void Shader::ParseIfNeeded()
{
    if (!m_NeedsParsing)
        return;
    // A copy, because the parse overwrites the global while an outer parse may still need its own
    // name there.
    const std::string parsing = Quorvane::GetParserGlobals().currentShaderName;
    Parse(m_Script);
    FindShadowPasses();
    Quorvane::GetParserGlobals().currentShaderName = parsing;
}

void Shader::FindShadowPasses()
{
    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
    if (m_Shader == nullptr)
        return;
    // Selecting again takes in a default pass that Parse may have inserted after its own
    // selection.
    m_Shader->SelectSubShaders();
    m_ShadowCasterPass = FindPassWithLightModeName(*m_Shader, "SHADOWCASTER");
    m_ShadowCollectorPass = FindPassWithLightModeName(*m_Shader, "SHADOWCOLLECTOR");
}

bool Shader::IsSupported() const
{
    return m_Shader != gErrorShaderRuntime;
}

int Shader::FindSubShaderWithTag(int tag, int value) const
{
    if (m_Shader == nullptr)
        return -1;
    // The LOD limit plays no part: the first match in list order wins, even if it is not the
    // active subshader.
    for (int i = 0; i < m_Shader->GetSubShaderCount(); ++i)
    {
        const Quorvane::TagMap& tags = m_Shader->GetSubShader(i).GetTags();
        const auto found = tags.find(tag);
        if (found != tags.end() && found->second == value)
            return i;
    }
    return -1;
}

int Shader::GetActiveSubShaderIndex() const
{
    return m_Shader != nullptr ? m_Shader->GetFirstSubShaderWithinLOD() : 0;
}

const ChannelBindings* Shader::ApplyPass(int subShader, int pass, uint32_t stateHash,
                                         const Quorvane::PropertySheet& sheet)
{
    if (m_Shader == nullptr || subShader < 0 || subShader >= m_Shader->GetSubShaderCount())
        return nullptr;
    Quorvane::SubShader& chosen = m_Shader->GetSubShader(subShader);
    if (pass < 0 || pass >= chosen.GetPassCount())
        return nullptr;
    // Passes are shared through fallbacks and cannot tell which shader is drawing, so the shader
    // is passed along.
    return chosen.GetPass(pass)->ApplyPass(stateHash, sheet, this);
}

Pass* Shader::GetShadowCasterPass(int subShader) const
{
    if (m_Shader == nullptr || subShader < 0 || subShader >= m_Shader->GetSubShaderCount())
        return nullptr;
    const Quorvane::SubShader& chosen = m_Shader->GetSubShader(subShader);
    // A subshader that casts no shadows gets no fallback either.
    if (!chosen.CastsShadows())
        return nullptr;
    const int index = chosen.GetShadowCasterPass();
    // Index 0 is a valid pass and -1 means none. Without a caster of its own, the subshader
    // borrows the first one found anywhere in the shader.
    return index >= 0 ? chosen.GetPass(index) : m_ShadowCasterPass;
}

Pass* Shader::GetShadowCollectorPass(int subShader) const
{
    if (m_Shader == nullptr || subShader < 0 || subShader >= m_Shader->GetSubShaderCount())
        return nullptr;
    const Quorvane::SubShader& chosen = m_Shader->GetSubShader(subShader);
    const int index = chosen.GetShadowCollectorPass();
    return index >= 0 ? chosen.GetPass(index) : m_ShadowCollectorPass;
}

Shader* Shader::GetDependency(const std::string& name)
{
    if (m_Shader == nullptr)
        return nullptr;
    const std::string* shaderName = m_Shader->FindDependency(name);
    // An empty shader name counts as no dependency.
    if (shaderName == nullptr || shaderName->empty())
        return nullptr;
    return FindShaderForDependency(*shaderName, m_Dependencies, m_ShaderIsBaked);
}

Shader* Shader::FindShaderForDependency(const std::string& name, Dependencies& list, bool baked)
{
    const std::string parsing = Quorvane::GetParserGlobals().currentShaderName;
    Shader* result = nullptr;
    if (baked)
    {
        // The first entry that fits either name wins here, whereas ScriptMapper tries the exact
        // name on all its shaders before the replacement.
        const char* alternative = FindAlternativeShaderName(name);
        for (const PPtr<Shader>& entry : list)
        {
            Shader* shader = ResolveShaderID(entry.GetInstanceID());
            if (shader == nullptr)
                continue;
            // An entry's parsed name is known only after its parse, so entries are parsed one by
            // one until a match is found.
            shader->ParseIfNeeded();
            if (shader->m_ParsedName == name || (alternative != nullptr && shader->m_ParsedName == alternative))
            {
                result = shader;
                break;
            }
        }
    }
    else if (ScriptMapper* mapper = GetScriptMapperPtr())
    {
        result = mapper->FindShader(name);
    }
    Quorvane::GetParserGlobals().currentShaderName = parsing;
    if (result != nullptr)
    {
        result->ParseIfNeeded();
        Quorvane::GetParserGlobals().currentShaderName = parsing;
        // Recording each found shader once by ID builds the list from which a written shader later
        // answers its lookups.
        if (!baked && std::none_of(list.begin(), list.end(), [result](const PPtr<Shader>& entry) {
                return entry.GetInstanceID() == result->GetInstanceID();
            }))
            list.push_back(PPtr<Shader>::FromInstanceID(result->GetInstanceID()));
    }
    return result;
}

Shader* Shader::GetErrorShader()
{
    if (gErrorShader != nullptr)
        return gErrorShader;
    Object* found = GetBuiltinResources().Get(ClassID::Shader, "Internal-ErrorShader.shader");
    if (!IsDerivedFrom<Shader>(found))
        return nullptr;
    gErrorShader = static_cast<Shader*>(found);
    // From here on the form is the shared one and OwnsRuntimeShader is false for the error shader
    // too, so its destructor and Parse leave the form alone.
    gErrorShaderRuntime = gErrorShader->m_Shader;
    return gErrorShader;
}

RuntimeShader* Shader::GetErrorShaderRuntime()
{
    return gErrorShaderRuntime;
}

void Shader::ReleaseErrorShader()
{
    // Kept in a local so the pointers to the form are cleared before it is deleted. The delete
    // also runs when the asset is already gone, because its destructor leaves the form behind.
    RuntimeShader* runtime = gErrorShaderRuntime;
    gErrorShaderRuntime = nullptr;
    if (gErrorShader != nullptr && gErrorShader->m_Shader == runtime)
    {
        gErrorShader->m_Shader = nullptr;
        gErrorShader->m_ShadowCasterPass = nullptr;
        gErrorShader->m_ShadowCollectorPass = nullptr;
    }
    gErrorShader = nullptr;
    if (runtime != nullptr)
        ARDYN_DELETE(runtime, kMemShader);
}

void Shader::QueueForUnload(Shader* shader)
{
    if (shader == nullptr)
        return;
    if (gPendingUnload == nullptr)
        gPendingUnload = ARDYN_NEW(dynamic_array<int>, kMemShader)(kMemShader);
    // Destroying the form at once could free the very pass that is being applied, so the work
    // waits for UnloadPendingShaders.
    gPendingUnload->push_back(shader->GetInstanceID());
}

size_t Shader::GetPendingUnloadCount()
{
    return gPendingUnload != nullptr ? gPendingUnload->size() : 0;
}

void Shader::UnloadPendingShaders()
{
    if (gPendingUnload == nullptr || gPendingUnload->size() == 0)
        return;
    for (int instanceID : *gPendingUnload)
    {
        Shader* shader = ResolveShaderID(instanceID);
        // A shader queued twice is destroyed once: the first time leaves it on the error form,
        // which it does not own. No parse is scheduled, so it keeps drawing with that form until
        // it is parsed again.
        if (shader != nullptr && shader->OwnsRuntimeShader())
            shader->DestroyOwnedRuntimeShader();
    }
    FreePendingUnloadQueue();
    Material::ReleaseAllPerPassCaches();
}

void Shader::UnloadAllShaders()
{
    ForEachShader([](Shader& shader) {
        if (!shader.OwnsRuntimeShader())
            return;
        shader.DestroyOwnedRuntimeShader();
        // Replaces the error form left by the destroy with null, which together with the flag lets
        // a lookup rebuild this shader on demand.
        shader.m_Shader = nullptr;
        shader.m_NeedsParsing = true;
    });
    Material::ReleaseAllPerPassCaches();
}

void Shader::ReparseAllShaders()
{
    ForEachShader([](Shader& shader) {
        // Parsing the error shader here would give it a new form while the others still point to
        // the old one; RebuildErrorShader handles that exchange.
        if (&shader == gErrorShader)
            return;
        shader.Parse(shader.m_Script);
        shader.FindShadowPasses();
    });
    Material::UpdateAllStateHashes();
}

void Shader::RebuildErrorShader()
{
    RuntimeShader* old = gErrorShaderRuntime;
    if (gErrorShader == nullptr || old == nullptr || gErrorShader->m_Shader != old || gErrorShader->m_Script.empty())
        return;
    // Parsed while the old form is still everyone's fallback; a text that
    // no longer builds keeps the old form.
    gErrorShader->Parse(gErrorShader->m_Script);
    RuntimeShader* built = gErrorShader->m_Shader;
    // A failed parse falls back to the shared form, which is still the old one, so equal pointers
    // mean that nothing was replaced.
    if (built == old)
        return;
    // The visitor captures nothing and recognises the old form by the global, so the global may
    // change only after this loop, and the old form may be deleted only after both.
    ForEachShader([](Shader& shader) {
        if (shader.m_Shader == gErrorShaderRuntime)
            shader.m_Shader = gErrorShader->m_Shader;
    });
    gErrorShaderRuntime = built;
    ARDYN_DELETE(old, kMemShader);
    gErrorShader->FindShadowPasses();
}

void Shader::ReloadAllShaders()
{
    UnloadAllShaders();
    // The error shader's programs belong to the old context too, and a new
    // context hands their names out again: its form is made again before
    // the others, which fall back to it and borrow its pass.
    RebuildErrorShader();
    // Parsing again also renews the shadow passes of the other shaders, as RebuildErrorShader
    // looks up just the error shader's own.
    ReparseAllShaders();
}

IMPLEMENT_OBJECT_CLASS(Shader)
