/*
 * Decides which passes and subshaders of a shader the device can run, picks a subshader for each
 * render path and applies passes at draw time. Passes are reference counted, because a subshader
 * cloned from a fallback shader shares them; subshaders belong to one shader. Fallback subshaders
 * have to be added before CheckDependenciesAndPrune, which tests only what is in the list by then.
 * SelectSubShaders stores indices into that list, so it has to run after pruning and again when a
 * LOD limit changes.
 */
#include "Runtime/Shaders/RuntimeShader.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "Runtime/Core/Hash.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/GfxDevice/VertexLayout.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ParserRecords.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/PropertyValues.h"
#include "Runtime/Shaders/Quorvane.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderParser.h"

namespace Quorvane
{
namespace
{
// The position in this table is the light mode itself: ParseLightModeTags stores the index it
// finds and Prepare compares it with the kLightMode constants, so the two orders have to match.
const char* const kLightModeNames[kLightModeCount] = {
    "ALWAYS",     "VERTEX",      "VERTEXLM",     "VERTEXLMRGBM", "FORWARDBASE",
    "FORWARDADD", "PREPASSBASE", "PREPASSFINAL", "SHADOWCASTER", "SHADOWCOLLECTOR"};

const uint32_t kStateHashSeed = 0x9747b28c;
const size_t kStateHashStackBytes = 1984;

bool EqualsIgnoringCase(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b)))
            return false;
    // At least one string has ended here, so this holds only when both have: "VERTEX" against
    // "VERTEXLM" compares the terminator with 'L' and fails.
    return *a == *b;
}

// The value string of a tag, or null when the map lacks it.
const char* TagValue(const TagMap& tags, const char* tag)
{
    const auto found = tags.find(GetShaderTagID(tag));
    return found != tags.end() ? GetShaderTagName(found->second) : nullptr;
}

} // namespace

const char* GetLightModeName(int lightMode)
{
    return lightMode >= 0 && lightMode < kLightModeCount ? kLightModeNames[lightMode] : "";
}

// Pass

Pass::Pass(int kind) : m_Kind(kind), m_Stages(kMemShader) {}

Pass::~Pass()
{
    if (m_DeviceState != nullptr)
        GetGfxDevice().DeleteCombinerSetup(m_DeviceState);
}

// Drops one reference; the last one deletes the pass, so a caller must not touch its pointer
// afterwards.
void Pass::Release()
{
    if (--m_RefCount == 0)
        ARDYN_DELETE(this, kMemShader);
}

// Works out the light mode from the tag, or from the lighting state when there is no tag: a lit
// pass then counts as VERTEX, an unlit one as ALWAYS. An unknown name is reported and treated as
// ALWAYS.
int Pass::ParseLightModeTags()
{
    int lightMode = kLightModeAlways;
    if (const char* value = TagValue(m_Tags, "LIGHTMODE"))
    {
        int found = -1;
        for (int i = 0; i < kLightModeCount && found == -1; ++i)
            if (EqualsIgnoringCase(value, kLightModeNames[i]))
                found = i;
        if (found == -1)
        {
            ErrorString((std::string("Invalid lightMode: ") + value).c_str());
            found = kLightModeAlways;
        }
        lightMode = found;
    }
    else
    {
        lightMode = m_State.lighting ? kLightModeVertex : kLightModeAlways;
    }
    int options = 0;
    if (const char* value = TagValue(m_Tags, "REQUIREOPTIONS"))
    {
        std::string upper(value);
        for (char& c : upper)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        if (upper.find("SOFTVEGETATION") != std::string::npos)
            options = 1;
    }
    // The mode sits above bit 16 and the options below it: the tag value "Vertex" is index 1, and
    // with SOFTVEGETATION the word is 65536 + 1 = 65537.
    m_LightModeAndOptions = (lightMode << 16) | options;
    return lightMode;
}

// Besides answering, creates the combiner setup that ApplyPass uses later. Use passes never count
// as supported, and grab passes are judged by the device's capabilities alone, before any state is
// looked at.
bool Pass::IsSupported(const PropertySheet& sheet)
{
    const GpuCaps& caps = GetGpuCaps();
    if (m_Kind == kPassKindUse)
        return false;
    if (m_Kind == kPassKindGrab)
        return caps.hasRenderToTexture && caps.maxMRTs >= 1 && caps.hasGrabPass;

    const std::string& shaderName = GetCurrentShaderName();
    // Without fixed-function hardware nothing can stand in for a missing stage, so both the vertex
    // program (slot 1) and the fragment program (slot 2) have to exist.
    if (!caps.hasFixedFunction && (m_State.GetProgram(1) == nullptr || m_State.GetProgram(2) == nullptr))
    {
        PrintToConsole("WARNING: Shader ");
        PrintToConsole(
            "Unsupported: '%s' - Pass '%s' has no shader programs (Fixed-Function not supported)\n",
            shaderName.c_str(), m_Name.c_str());
        return false;
    }
    if (!m_State.IsSupported())
    {
        PrintToConsole("WARNING: Shader ");
        PrintToConsole("Unsupported: '%s' - Pass '%s' shader state not supported\n", shaderName.c_str(),
                       m_Name.c_str());
        return false;
    }
    // A pass shared by several subshaders can be checked more than once. Keeping the first setup
    // matters because m_DeviceState is the one handle through which it is deleted.
    if (m_DeviceState != nullptr)
        return true;
    // Only the stages: the sheet, the fixed-function vertex flag and the
    // specular flag are not handed over, because the GLES devices read the
    // sheet when the pass is applied and generate their programs per draw;
    // flags given at creation would have no reader.
    m_DeviceState = GetGfxDevice().CreateCombinerSetup(int(m_Stages.size()), m_Stages.data());
    if (m_DeviceState == nullptr)
    {
        PrintToConsole("WARNING: Shader ");
        PrintToConsole("Unsupported: '%s' - Invalid texture combiner\n", shaderName.c_str());
        return false;
    }
    return true;
}

// Works out which vertex channels the pass reads. A pass with no bindings gets them from its state
// and textures; one that already has some only has its generic texture coordinate resolved. The
// result also carries the option flags, and UpdateChannelMask merges it over the passes.
uint32_t Pass::ComputeChannelBindings(const PropertySheet& sheet)
{
    const bool vertexProgram = m_State.GetProgram(1) != nullptr;
    const bool vertexColors = m_State.colorMaterial != 0;
    if (m_Channels.GetTargetMap() == 0)
    {
        m_Channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        if (m_State.lighting)
            m_Channels.Bind(kShaderChannelNormal, kVertexCompNormal);
        if (vertexColors)
            m_Channels.Bind(kShaderChannelColor, kVertexCompColor);
        auto bindForTexture = [&](int textureProperty, int unit) {
            int dimension = 0, texGen = 0;
            GetTexEnvDimensionAndTexGen(sheet, FastPropertyName(textureProperty), dimension, texGen);
            // Modes 1, 4 and 5 are fed by the normal; 0, 3 and -1, where no environment has the
            // property, take the first texture coordinate set for that unit. Other modes add no
            // channel.
            if (texGen == 1 || texGen == 4 || texGen == 5)
                m_Channels.Bind(kShaderChannelNormal, kVertexCompNormal);
            else if (texGen == 0 || texGen == 3 || texGen == -1)
                m_Channels.Bind(kShaderChannelTexCoord0, FirstUVInput(unit));
        };
        for (size_t i = 0; i < m_Stages.size(); ++i)
            bindForTexture(m_Stages[i].textureProperty, int(i));
        // A fragment program under fixed-function vertex processing reads its
        // textures' coordinates as the stages would.
        Program* fragment = m_State.GetProgram(2);
        if (!vertexProgram && fragment != nullptr)
            for (int s = 0; s < fragment->GetSubProgramCount(); ++s)
            {
                const GpuProgramParameters* params = fragment->GetSubProgramAt(s)->GetParams(0);
                if (params == nullptr)
                    continue;
                for (const GpuProgramParameters::TextureParameter& texture : params->GetTextureParams())
                    bindForTexture(texture.m_Name, texture.m_Index);
            }
    }
    else if (vertexProgram)
    {
        m_Channels.Unbind(kVertexCompTexCoord);
    }
    else
    {
        const int channel = m_Channels.GetSourceForTarget(kVertexCompTexCoord);
        // One source channel bound to the generic coordinate is spread over the units that read
        // mesh coordinates. With three stages whose texGen is 0, 1 and 0, the channel goes to the
        // inputs of units 0 and 2, and the generic target is then dropped.
        if (channel != -1)
        {
            for (size_t i = 0; i < m_Stages.size(); ++i)
            {
                int dimension = 0, texGen = 0;
                GetTexEnvDimensionAndTexGen(sheet, FastPropertyName(m_Stages[i].textureProperty), dimension,
                                            texGen);
                if (texGen <= 0)
                    m_Channels.Bind(channel, FirstUVInput(int(i)));
            }
            m_Channels.Unbind(kVertexCompTexCoord);
        }
        m_Channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    }
    return m_Channels.GetSourceMap() | uint32_t(m_OptionFlags);
}

// Returns the channels to draw with, or null for a pass that is not a normal one; a grab pass does
// its grab first. Bindings returned by the state take precedence over the pass's own.
const ChannelBindings* Pass::ApplyPass(uint32_t key, const PropertySheet& sheet, Shader* shader)
{
    if (m_Kind == kPassKindGrab)
        ApplyGrabPass();
    if (m_Kind != kPassKindNormal)
        return nullptr;
    const ChannelBindings* bindings = m_State.Apply(key, sheet, shader);
    GfxDevice& device = GetGfxDevice();
    // Has to follow m_State.Apply, which settles whether a program is active: the combiner setup
    // is for draws without one. It is null when IsSupported has not created it.
    if (!device.HasActiveProgram() && m_DeviceState != nullptr)
        device.ApplyCombinerSetup(*m_DeviceState, &sheet);
    return bindings != nullptr ? bindings : &m_Channels;
}

void Pass::InvalidateDeviceState()
{
    m_State.ReleasePrograms();
    if (m_DeviceState != nullptr)
        GetGfxDevice().DeleteCombinerSetup(m_DeviceState);
    // Null makes the next IsSupported create the setup again and keeps the destructor from
    // deleting it a second time.
    m_DeviceState = nullptr;
}

// Hashes the pass's identity, the caller's two words and the current parameter values of the
// selected programs, so draws that agree in all of these get equal hashes.
uint32_t Pass::ComputeStateHash(uint32_t word0, uint32_t word1, const PropertySheet& sheet)
{
    SubProgram* subPrograms[kPassProgramSlots];
    m_State.SelectSubPrograms(subPrograms);
    // Starts with the 12 bytes of the three leading words. The test in this loop has to match the
    // one in the writing loop below, or the buffer could be too small for what WriteValues puts
    // there.
    size_t size = 12;
    for (SubProgram* subProgram : subPrograms)
        if (subProgram != nullptr && subProgram->GetParams(0) != nullptr)
            size += size_t(subProgram->GetParams(0)->GetValuesSize());

    uint8_t stackBuffer[kStateHashStackBytes];
    dynamic_array<uint8_t> heapBuffer(kMemTempAlloc);
    uint8_t* buffer = stackBuffer;
    // Most of the cost of a heap buffer is avoided for small sizes: values of 64 and 1000 bytes
    // make 1076 and stay on the stack, while 4096 bytes make 4108 and do not fit.
    if (size > kStateHashStackBytes)
    {
        heapBuffer.resize(size);
        buffer = heapBuffer.data();
    }
    // The pass's address (its low four bytes) and the caller's two words.
    const uint32_t self = uint32_t(reinterpret_cast<uintptr_t>(this));
    std::memcpy(buffer, &self, 4);
    std::memcpy(buffer + 4, &word0, 4);
    std::memcpy(buffer + 8, &word1, 4);
    uint8_t* end = buffer + 12;
    for (SubProgram* subProgram : subPrograms)
        if (subProgram != nullptr && subProgram->GetParams(0) != nullptr)
            end = subProgram->GetParams(0)->WriteValues(&sheet, end);
    // Hashes up to end, not size, so bytes that were reserved but not written cannot change the
    // result.
    return MurmurHash2A(buffer, size_t(end - buffer), kStateHashSeed);
}

bool IsShadowPass(const Pass& pass)
{
    const auto found = pass.GetTags().find(GetShaderTagID("LIGHTMODE"));
    if (found == pass.GetTags().end())
        return false;
    return found->second == GetShaderTagID("SHADOWCASTER") ||
           found->second == GetShaderTagID("SHADOWCOLLECTOR");
}

// SubShader

SubShader::SubShader() : m_Passes(kMemDynamicArray), m_Properties(kMemDynamicArray) {}

// The list holds one reference to each pass; passes shared with another subshader live on.
SubShader::~SubShader()
{
    for (Pass* pass : m_Passes)
        pass->Release();
}

// Shares the passes but gives the clone its own list, so pruning the clone leaves the source's
// list whole. The render path mask and the queue are not copied, as Prepare works them out again.
SubShader* SubShader::Clone(const SubShader& other)
{
    SubShader* clone = ARDYN_NEW(SubShader, kMemShader)();
    for (Pass* pass : other.m_Passes)
    {
        pass->Retain();
        clone->m_Passes.push_back(pass);
    }
    clone->m_CountedPasses = int(clone->m_Passes.size());
    clone->m_Tags = other.m_Tags;
    clone->m_ChannelMask = other.m_ChannelMask;
    clone->m_LOD = other.m_LOD;
    clone->m_CastsShadows = other.m_CastsShadows;
    clone->m_ShadowCasterPass = other.m_ShadowCasterPass;
    clone->m_ShadowCollectorPass = other.m_ShadowCollectorPass;
    return clone;
}

// Takes over the caller's reference, unlike InsertPassAtFront, which adds one of its own and
// leaves the caller's in place.
void SubShader::AddPass(Pass* pass)
{
    m_Passes.push_back(pass);
    ++m_CountedPasses;
}

void SubShader::InsertPassAtFront(Pass* pass)
{
    pass->Retain();
    // Moves the other passes up by one. The shadow caster and collector passes are stored as
    // indices, so Prepare has to run again before they are used.
    m_Passes.insert(m_Passes.begin(), pass);
    ++m_CountedPasses;
}

// Appends each pass of that name, as names need not be unique, and does not clear out first. Each
// result carries a reference that the caller has to release.
void SubShader::FindPassesByName(const std::string& name, dynamic_array<Pass*>& out) const
{
    for (Pass* pass : m_Passes)
        if (pass->GetName() == name)
        {
            pass->Retain();
            out.push_back(pass);
        }
}

void SubShader::InvalidateDeviceState()
{
    for (Pass* pass : m_Passes)
        pass->InvalidateDeviceState();
}

void SubShader::UpdateChannelMask(const PropertySheet& sheet)
{
    m_ChannelMask = 0;
    for (Pass* pass : m_Passes)
        m_ChannelMask |= pass->ComputeChannelBindings(sheet);
}

// Drops the passes the device cannot run and tells whether the subshader is still usable; on
// false, CheckDependenciesAndPrune deletes it. A subshader with no passes to begin with is
// accepted, whereas one that loses them all is not.
bool SubShader::CheckSupported(const PropertySheet& sheet)
{
    if (m_Passes.size() == 0)
        return true;
    const std::string& shaderName = GetCurrentShaderName();
    bool removedWithMessage = false;
    for (size_t i = 0; i < m_Passes.size();)
    {
        Pass* pass = m_Passes[i];
        if (pass->IsSupported(sheet))
        {
            ++i;
            continue;
        }
        if (IsShadowPass(*pass))
        {
            // An unsupported shadow pass stays in the list, so the indices of the others hold, but
            // leaves the count: of four passes with one such, the list keeps 4 and the count is 3.
            --m_CountedPasses;
            ++i;
            continue;
        }
        // A device that takes no default passes drops a lightmapped vertex
        // pass it cannot run without a word and gives up on the subshader
        // for any other.
        if (GetGpuCaps().noDefaultPassInsertion)
        {
            const auto lightMode = pass->GetTags().find(GetShaderTagID("LIGHTMODE"));
            if (lightMode == pass->GetTags().end() || lightMode->second != GetShaderTagID("VertexLMRGBM"))
                return false;
            pass->Release();
            // The next pass moves into slot i, so the loop continues without advancing.
            m_Passes.erase(m_Passes.begin() + i);
            --m_CountedPasses;
            continue;
        }
        PrintToConsole("WARNING: Shader ");
        PrintToConsole("Unsupported: '%s' - Pass '%s' removed.\n", shaderName.c_str(),
                       pass->GetName().c_str());
        pass->Release();
        m_Passes.erase(m_Passes.begin() + i);
        --m_CountedPasses;
        removedWithMessage = true;
    }
    if (m_Passes.size() == 0)
    {
        PrintToConsole("WARNING: Shader ");
        PrintToConsole("Unsupported: '%s' - All passes removed\n", shaderName.c_str());
        return false;
    }
    // Passes dropped without a message do not count against the subshader.
    if (!removedWithMessage)
        return true;
    // After a reported removal, a surviving ordinary pass would draw only part of the effect, so
    // the subshader is given up. With only shadow passes left it is kept and marked as needing a
    // default pass.
    for (Pass* pass : m_Passes)
        if (!IsShadowPass(*pass))
        {
            PrintToConsole("WARNING: Shader ");
            PrintToConsole("Unsupported: '%s' - Has unsupported passes\n", shaderName.c_str());
            return false;
        }
    m_NeedsDefaultPass = true;
    return true;
}

// Derives from the tags what SelectSubShaders and the render loops ask for. It has to run after
// the pass list is final, since it stores pass indices.
void SubShader::Prepare()
{
    m_RenderPathMask = 0;
    m_ForwardAddShadows = false;
    bool always = false;
    for (Pass* pass : m_Passes)
    {
        switch (pass->ParseLightModeTags())
        {
        case kLightModeVertex:
            m_RenderPathMask |= 1 << kRenderPathVertexLit;
            break;
        case kLightModeVertexLM:
        case kLightModeVertexLMRGBM:
            m_RenderPathMask |= 1 << kRenderPathLightmappedVertexLit;
            break;
        case kLightModeForwardBase:
            m_RenderPathMask |= 1 << kRenderPathForward;
            break;
        case kLightModePrepassBase:
        case kLightModePrepassFinal:
            m_RenderPathMask |= 1 << kRenderPathDeferredLighting;
            break;
        case kLightModeForwardAdd:
            // Sets no render path bit: additive passes alone do not make a subshader eligible for
            // the forward path.
            m_HasForwardAdd = true;
            if (pass->GetState().HasShadowPrograms() ||
                pass->GetTags().count(GetShaderTagID("SHADOWSUPPORT")) != 0)
                m_ForwardAddShadows = true;
            break;
        case kLightModeAlways:
            always = true;
            break;
        default:
            break;
        }
    }
    // ALWAYS passes open the vertex-lit and forward paths only when no other pass named a path.
    // Together with a FORWARDBASE pass, the mask stays at the forward bit alone.
    if (m_RenderPathMask == 0 && always)
        m_RenderPathMask = (1 << kRenderPathVertexLit) | (1 << kRenderPathForward);
    m_ShadowCasterPass = FindPassWithLightMode(kLightModeShadowCaster);
    m_ShadowCollectorPass = FindPassWithLightMode(kLightModeShadowCollector);
    const auto noShadows = m_Tags.find(GetShaderTagID("ForceNoShadowCasting"));
    if (noShadows != m_Tags.end() && noShadows->second == GetShaderTagID("true"))
        m_CastsShadows = false;
    // -1 means no queue of its own, also after an undefined name; GetSubShaderQueue then answers
    // with the shader's queue.
    m_Queue = -1;
    if (const char* queue = TagValue(m_Tags, "QUEUE"))
    {
        int parsed = 0;
        if (ParseRenderQueue(queue, parsed))
            m_Queue = parsed;
        else
            ErrorString((std::string("Undefined Queue: '") + queue + "'").c_str());
    }
}

// Looks at the tag itself, not at the parsed mode, so an untagged pass is never found even though
// ParseLightModeTags gives it a mode. The first match wins.
int SubShader::FindPassWithLightMode(int lightMode) const
{
    for (size_t i = 0; i < m_Passes.size(); ++i)
        if (const char* value = TagValue(m_Passes[i]->GetTags(), "LIGHTMODE"))
            if (EqualsIgnoringCase(value, GetLightModeName(lightMode)))
                return int(i);
    return -1;
}

// RuntimeShader

RuntimeShader::RuntimeShader()
    : m_StateProperties(kMemDynamicArray), m_DefaultSheet(ARDYN_NEW(PropertySheet, kMemShader)())
{
    std::fill(m_PathSubShaders, m_PathSubShaders + kRenderPathCount, -1);
}

RuntimeShader::~RuntimeShader()
{
    m_DefaultSheet->Release();
    for (SubShader* subShader : m_SubShaders)
        ARDYN_DELETE(subShader, kMemShader);
}

void RuntimeShader::SelectSubShaders()
{
    // Has to come first: the path masks read below are set here.
    for (SubShader* subShader : m_SubShaders)
        subShader->Prepare();
    // A shader limit of -1 defers to the global one.
    const int limit = m_MaximumLOD == -1 ? GetGlobalMaximumLOD() : m_MaximumLOD;
    m_FirstWithinLOD = -1;
    for (int path = 0; path < kRenderPathCount; ++path)
    {
        m_PathSubShaders[path] = -1;
        for (size_t i = 0; i < m_SubShaders.size(); ++i)
        {
            if (m_SubShaders[i]->GetLOD() > limit)
                continue;
            // Remembers the first subshader within the limit whatever its paths. With LODs 600,
            // 300 and 200 and a limit of 300 this is index 1.
            if (m_FirstWithinLOD == -1)
                m_FirstWithinLOD = int(i);
            if (m_SubShaders[i]->GetRenderPathMask() & (1 << path))
            {
                m_PathSubShaders[path] = int(i);
                break;
            }
        }
    }
    // A later path does not take a subshader after the one an earlier path
    // chose; the lightmapped path keeps its own.
    for (int path : {kRenderPathVertexLit, kRenderPathForward, kRenderPathDeferredLighting})
    {
        if (m_PathSubShaders[path] == -1)
            continue;
        // If a lower-numbered path chose subshader 0 and this one chose 2, this one is reset to
        // -1; choosing the same subshader is allowed.
        for (int earlier = 0; earlier < path; ++earlier)
            if (m_PathSubShaders[earlier] != -1 && m_PathSubShaders[earlier] < m_PathSubShaders[path])
            {
                m_PathSubShaders[path] = -1;
                break;
            }
    }
    // When every subshader exceeds the limit, the queue and the tags still come from the first
    // one.
    if (m_FirstWithinLOD == -1)
        m_FirstWithinLOD = 0;

    m_Queue = kGeometryQueue;
    m_IgnoreProjector = false;
    // Leaves the defaults in place, as index 0 would be out of range for an empty list.
    if (m_SubShaders.empty())
        return;
    const TagMap& tags = m_SubShaders[size_t(m_FirstWithinLOD)]->GetTags();
    if (const char* queue = TagValue(tags, "QUEUE"))
    {
        int parsed = 0;
        if (ParseRenderQueue(queue, parsed))
            m_Queue = parsed;
        else
            ErrorString((std::string("Undefined Queue: '") + queue + "'").c_str());
    }
    const auto projector = tags.find(GetShaderTagID("IGNOREPROJECTOR"));
    m_IgnoreProjector = projector != tags.end() && projector->second == GetShaderTagID("true");
}

int RuntimeShader::GetSubShaderQueue(int subShader) const
{
    const int own = m_SubShaders[size_t(subShader)]->GetQueue();
    return own != -1 ? own : m_Queue;
}

// With firstWithinLimit, only the subshader chosen by SelectSubShaders is asked, even if a later
// one has the tag; otherwise the first subshader that has it answers. -1 means the tag was not
// found.
int RuntimeShader::GetShaderTagValue(ShaderTagID tag, bool firstWithinLimit) const
{
    if (firstWithinLimit)
    {
        if (m_SubShaders.empty())
            return -1;
        const TagMap& tags = m_SubShaders[size_t(m_FirstWithinLOD)]->GetTags();
        const auto found = tags.find(tag);
        return found != tags.end() ? found->second : -1;
    }
    for (const SubShader* subShader : m_SubShaders)
    {
        const auto found = subShader->GetTags().find(tag);
        if (found != subShader->GetTags().end())
            return found->second;
    }
    return -1;
}

const std::string* RuntimeShader::FindDependency(const std::string& name) const
{
    for (const auto& dependency : m_Dependencies)
        if (dependency.first == name)
            return &dependency.second;
    return nullptr;
}

PropertySheet* RuntimeShader::CreateDefaultSheet() const
{
    return ARDYN_NEW(PropertySheet, kMemShader)(*m_DefaultSheet);
}

// Appends the fallback's subshaders after the shader's own, so path selection reaches them last. A
// missing fallback is only reported, and the shader goes on with what it has.
void RuntimeShader::AddFallbackSubShaders(const ShaderLookup& lookup)
{
    if (m_FallbackName.empty())
        return;
    RuntimeShader* fallback = lookup ? lookup(m_FallbackName) : nullptr;
    if (fallback == nullptr)
    {
        PrintToConsole("Shader '%s': fallback shader '%s' not found\n", GetCurrentShaderName().c_str(),
                       m_FallbackName.c_str());
        return;
    }
    m_SubShaders.reserve(m_SubShaders.size() + fallback->m_SubShaders.size());
    for (const SubShader* subShader : fallback->m_SubShaders)
        m_SubShaders.push_back(SubShader::Clone(*subShader));
}

namespace
{
// While false, pruning keeps each subshader untested.
bool gPassesCheckedAgainstDevice = true;
}

void SetShaderPassesCheckedAgainstDevice(bool checked)
{
    gPassesCheckedAgainstDevice = checked;
}

void RuntimeShader::CheckDependenciesAndPrune(const ShaderLookup& lookup)
{
    // A missing dependency is printed and nothing more; it does not affect which subshaders are
    // kept.
    for (const auto& dependency : m_Dependencies)
        if (!lookup || lookup(dependency.second) == nullptr)
            PrintToConsole("Shader '%s': dependency '%s' shader '%s' not found\n",
                           GetCurrentShaderName().c_str(), dependency.first.c_str(),
                           dependency.second.c_str());
    // Runs from the back so that an erase moves only entries already visited: with three
    // subshaders i is 2, 1, 0. The flag is tested before i is decremented.
    for (size_t i = m_SubShaders.size(); gPassesCheckedAgainstDevice && i-- > 0;)
        if (!m_SubShaders[i]->CheckSupported(*m_DefaultSheet))
        {
            ARDYN_DELETE(m_SubShaders[i], kMemShader);
            m_SubShaders.erase(m_SubShaders.begin() + long(i));
        }
    // Comes after pruning, so the channel masks and the state properties cover only subshaders
    // that remain.
    for (SubShader* subShader : m_SubShaders)
    {
        subShader->UpdateChannelMask(*m_DefaultSheet);
        for (int i = 0; i < subShader->GetPassCount(); ++i)
            subShader->GetPass(i)->GetState().CollectStateProperties(*m_DefaultSheet, m_StateProperties);
    }
}

// Covers the passes of all subshaders, not just the selected ones, so a later change of LOD limit
// finds their states created for this sheet.
void RuntimeShader::PrepareForSheet(uint32_t key, const PropertySheet& sheet)
{
    for (SubShader* subShader : m_SubShaders)
        for (int i = 0; i < subShader->GetPassCount(); ++i)
            subShader->GetPass(i)->GetState().CreateDeviceStates(key, sheet);
}

// Also reaches passes shared with a fallback shader, since both lists point to the same objects.
void RuntimeShader::InvalidateDeviceState()
{
    for (SubShader* subShader : m_SubShaders)
        subShader->InvalidateDeviceState();
}
} // namespace Quorvane
