#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/dynamic_array.h"
#include "Runtime/GfxDevice/ChannelBindings.h"
#include "Runtime/GfxDevice/GfxDeviceProperties.h"
#include "Runtime/Shaders/PassRenderState.h"
#include "Runtime/Shaders/ShaderTags.h"

struct CombinerSetup;
class Shader;

namespace Quorvane
{
class PropertySheet;
class RuntimeShader;

enum RenderPath
{
    kRenderPathVertexLit = 0,
    kRenderPathLightmappedVertexLit = 1,
    kRenderPathForward = 2,
    kRenderPathDeferredLighting = 3,
    kRenderPathCount = 4
};

// A pass's LIGHTMODE tag, in the order the names are matched.
enum LightMode
{
    kLightModeAlways = 0,
    kLightModeVertex,
    kLightModeVertexLM,
    kLightModeVertexLMRGBM,
    kLightModeForwardBase,
    kLightModeForwardAdd,
    kLightModePrepassBase,
    kLightModePrepassFinal,
    kLightModeShadowCaster,
    kLightModeShadowCollector,
    kLightModeCount
};
// "ALWAYS" ... "SHADOWCOLLECTOR".
const char* GetLightModeName(int lightMode);

typedef std::map<ShaderTagID, ShaderTagID> TagMap;

// One pass of a subshader: its render state and programs, the channels its
// inputs take and its texture stages. Shared by every subshader that uses it
// (fallbacks, UsePass), hence counted.
class Pass
{
public:
    // kPassKindNormal, kPassKindUse or kPassKindGrab.
    explicit Pass(int kind);
    // Passes are made with ARDYN_NEW under the Shader label and destroyed
    // by their last Release.
    ~Pass();
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    void Retain() { ++m_RefCount; }
    // The last release destroys the pass.
    void Release();
    int GetRefCount() const { return m_RefCount; }

    // Reads LIGHTMODE and REQUIREOPTIONS; logs an unknown light mode.
    int ParseLightModeTags();
    int GetLightMode() const { return m_LightModeAndOptions >> 16; }
    bool RequiresSoftVegetation() const { return (m_LightModeAndOptions & 1) != 0; }
    // Prints why a pass cannot run; makes the device's fixed-function state
    // on the way.
    bool IsSupported(const PropertySheet& sheet);
    // Binds the inputs the pass's state and stages need; the source-channel
    // mask with the programs' channels.
    uint32_t ComputeChannelBindings(const PropertySheet& sheet);
    // The channel bindings to draw with, or null. The shader drawn is the
    // one queued for unloading when the pass has no program for the keywords.
    const ChannelBindings* ApplyPass(uint32_t key, const PropertySheet& sheet, Shader* shader = nullptr);
    // Drops the program references and the device's fixed-function state.
    void InvalidateDeviceState();
    // A hash of the pass and the values its selected variants read.
    uint32_t ComputeStateHash(uint32_t word0, uint32_t word1, const PropertySheet& sheet);

    PassRenderState& GetState() { return m_State; }
    const PassRenderState& GetState() const { return m_State; }
    ChannelBindings& GetChannels() { return m_Channels; }
    int GetOptionFlags() const { return m_OptionFlags; }
    void SetOptionFlags(int flags) { m_OptionFlags = flags; }
    const std::string& GetName() const { return m_Name; }
    void SetName(const std::string& name) { m_Name = name; }
    int GetKind() const { return m_Kind; }
    dynamic_array<TextureStageCombiners>& GetTextureStages() { return m_Stages; }
    CombinerSetup* GetDeviceState() const { return m_DeviceState; }
    TagMap& GetTags() { return m_Tags; }
    const TagMap& GetTags() const { return m_Tags; }
    int GetGrabTextureName() const { return m_GrabTextureName; }
    void SetGrabTextureName(int id) { m_GrabTextureName = id; }
    // The plain properties the pass's values, stages and programs read, and
    // the bytes of their values.
    GpuProgramParameters::PropertyUsage& GetPropertyUsage() { return m_PropertyUsage; }

private:
    int FirstUVInput(int stage) const { return kVertexCompTexCoord0 + stage; }
    // Copies the current camera's pixels into the frame's grab texture of
    // the pass's name (once per camera for a named one) and makes it global.
    void ApplyGrabPass();

    PassRenderState m_State;
    ChannelBindings m_Channels;
    int m_OptionFlags = 0;
    std::string m_Name;
    int m_Kind;
    dynamic_array<TextureStageCombiners> m_Stages;
    CombinerSetup* m_DeviceState = nullptr;
    int m_RefCount = 1;
    int m_LightModeAndOptions = 0;
    TagMap m_Tags;
    int m_GrabTextureName = -1;
    GpuProgramParameters::PropertyUsage m_PropertyUsage;
};

// A LIGHTMODE of SHADOWCASTER or SHADOWCOLLECTOR.
bool IsShadowPass(const Pass& pass);
// Gives the grab textures of the camera that finished back to the pool.
void ReleaseGrabTextures();

// One alternative implementation of a shader.
class SubShader
{
public:
    SubShader();
    ~SubShader();
    SubShader(const SubShader&) = delete;
    SubShader& operator=(const SubShader&) = delete;
    // The same passes (one more reference each), tags, channel mask, LOD and
    // shadow facts; no path mask or queue of its own yet.
    static SubShader* Clone(const SubShader& other);

    // Takes the caller's reference.
    void AddPass(Pass* pass);
    void InsertPassAtFront(Pass* pass);
    void FindPassesByName(const std::string& name, dynamic_array<Pass*>& out) const;
    void InvalidateDeviceState();
    void UpdateChannelMask(const PropertySheet& sheet);
    bool CheckSupported(const PropertySheet& sheet);
    void Prepare();
    int FindPassWithLightMode(int lightMode) const;

    int GetPassCount() const { return int(m_Passes.size()); }
    Pass* GetPass(int index) const { return m_Passes[index]; }
    int GetCountedPasses() const { return m_CountedPasses; }
    TagMap& GetTags() { return m_Tags; }
    const TagMap& GetTags() const { return m_Tags; }
    uint32_t GetChannelMask() const { return m_ChannelMask; }
    dynamic_array<int>& GetPropertyList() { return m_Properties; }
    int GetLOD() const { return m_LOD; }
    void SetLOD(int lod) { m_LOD = lod; }
    int GetRenderPathMask() const { return m_RenderPathMask; }
    bool HasForwardAddPass() const { return m_HasForwardAdd; }
    bool ForwardAddSupportsShadows() const { return m_ForwardAddShadows; }
    bool NeedsDefaultPass() const { return m_NeedsDefaultPass; }
    bool CastsShadows() const { return m_CastsShadows; }
    int GetShadowCasterPass() const { return m_ShadowCasterPass; }
    int GetShadowCollectorPass() const { return m_ShadowCollectorPass; }
    int GetQueue() const { return m_Queue; }

private:
    dynamic_array<Pass*> m_Passes;
    int m_CountedPasses = 0;
    TagMap m_Tags;
    uint32_t m_ChannelMask = 0;
    dynamic_array<int> m_Properties;
    int m_LOD = 0;
    int m_RenderPathMask = 0;
    bool m_HasForwardAdd = false;
    bool m_ForwardAddShadows = false;
    bool m_NeedsDefaultPass = false;
    bool m_CastsShadows = true;
    int m_ShadowCasterPass = -1;
    int m_ShadowCollectorPass = -1;
    int m_Queue = -1;
};

// Finds another shader's runtime form by name, for fallbacks and
// dependencies; null when there is none.
typedef std::function<RuntimeShader*(const std::string& name)> ShaderLookup;

// The runtime form of one shader asset's text.
// A run without graphics has no device to check passes against: its shaders
// then keep every pass and report none unsupported. The host clears this for
// such runs before any shader loads.
void SetShaderPassesCheckedAgainstDevice(bool checked);

class RuntimeShader
{
public:
    RuntimeShader();
    ~RuntimeShader();
    RuntimeShader(const RuntimeShader&) = delete;
    RuntimeShader& operator=(const RuntimeShader&) = delete;

    // Prepares the subshaders and picks one per render path within the LOD
    // limit; the queue and projector flag come from the first within it.
    void SelectSubShaders();
    int GetSubShaderQueue(int subShader) const;
    // With firstWithinLimit only that subshader's tags; -1 when absent.
    int GetShaderTagValue(ShaderTagID tag, bool firstWithinLimit) const;
    const std::string* FindDependency(const std::string& name) const;
    PropertySheet* CreateDefaultSheet() const;
    void AddFallbackSubShaders(const ShaderLookup& lookup);
    void CheckDependenciesAndPrune(const ShaderLookup& lookup);
    void PrepareForSheet(uint32_t key, const PropertySheet& sheet);
    void InvalidateDeviceState();

    // Takes ownership.
    void AddSubShader(SubShader* subShader) { m_SubShaders.push_back(subShader); }
    int GetSubShaderCount() const { return int(m_SubShaders.size()); }
    SubShader& GetSubShader(int index) const { return *m_SubShaders[index]; }
    int GetSubShaderForPath(int path) const { return m_PathSubShaders[path]; }
    int GetFirstSubShaderWithinLOD() const { return m_FirstWithinLOD; }
    int GetQueue() const { return m_Queue; }
    int GetMaximumLOD() const { return m_MaximumLOD; }
    void SetMaximumLOD(int lod) { m_MaximumLOD = lod; }
    bool GetIgnoreProjector() const { return m_IgnoreProjector; }
    const dynamic_array<int>& GetStateProperties() const { return m_StateProperties; }
    PropertySheet& GetDefaultSheet() { return *m_DefaultSheet; }
    const PropertySheet& GetDefaultSheet() const { return *m_DefaultSheet; }
    std::string& GetCustomEditorName() { return m_CustomEditorName; }
    std::string& GetFallbackName() { return m_FallbackName; }
    const std::string& GetFallbackName() const { return m_FallbackName; }
    std::vector<std::pair<std::string, std::string>>& GetDependencies() { return m_Dependencies; }

private:
    std::vector<SubShader*> m_SubShaders;
    int m_PathSubShaders[kRenderPathCount];
    int m_FirstWithinLOD = 0;
    int m_Queue = kGeometryQueue;
    int m_MaximumLOD = -1;
    bool m_IgnoreProjector = false;
    dynamic_array<int> m_StateProperties;
    PropertySheet* m_DefaultSheet;
    std::string m_CustomEditorName;
    std::string m_FallbackName;
    std::vector<std::pair<std::string, std::string>> m_Dependencies;
};
} // namespace Quorvane
