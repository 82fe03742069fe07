/*
 * Turns a parsed pass state into its runtime form and applies it, with the pass's programs, for
 * each draw. ConvertParsedRenderState copies the values and makes the device states for key 0;
 * CollectStateProperties then tells which properties those states depend on. Values baked into
 * device state objects are cached in m_DeviceStates by key, while fog, material colours and the
 * alpha and stencil references are resolved anew in Apply. Apply sets fog first, then programs,
 * lighting and colours, and last the device states found by key. When m_PerDrawKey is set, it
 * replaces the caller's key with a hash of the current property values.
 */
#include "Runtime/Shaders/PassRenderState.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Camera/SceneRenderSwitches.h"
#include "Runtime/Core/Hash.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceProperties.h"
#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ParserRecords.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/PropertyValues.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace Quorvane
{
namespace
{
const uint32_t kValuesHashSeed = 0x9747b28c;

// Not -1 and not a tagged built-in ID.
bool IsPlainProperty(int id)
{
    // An ID of 5 passes, while 0x40000005 or 0x80000005 is refused because one of the top two bits
    // is set.
    return id != -1 && (uint32_t(id) & 0xC0000000u) == 0;
}

// Keeps the order of first appearance. ComputePropertyValuesHash reads the values in list order,
// so a reordered list would give other keys for the same values.
void AppendOnce(dynamic_array<int>& list, int id)
{
    if (std::find(list.begin(), list.end(), id) == list.end())
        list.push_back(id);
}

int Clamped(const StateValue& value, const PropertySheet& sheet, int maxValue)
{
    // The fraction is dropped before the limits apply: with a maximum of 8, 7.9 gives 7, 12 gives
    // 8 and -3 gives 0.
    const int truncated = int(value.Resolve(sheet));
    return std::max(0, std::min(truncated, maxValue));
}

StateValue Converted(const ParserValue& parsed)
{
    StateValue value;
    value.ref = parsed.ref;
    // A reference carries no literal of its own, so whatever number was parsed beside it is
    // dropped.
    value.val = parsed.ref == -1 ? parsed.val : 0.0f;
    return value;
}

StateColor Converted(const ParserColor& parsed)
{
    StateColor color;
    color.ref = parsed.ref;
    if (parsed.ref == -1)
    {
        color.r = Converted(parsed.r);
        color.g = Converted(parsed.g);
        color.b = Converted(parsed.b);
        color.a = Converted(parsed.a);
    }
    else
    {
        // The alpha of a StateColor starts as literal 1, so it has to be reset for all four
        // components to be literal zeros beside a whole-colour reference.
        color.r = color.g = color.b = color.a = StateValue();
    }
    return color;
}

StencilFaceState Converted(const ParserStencilFace& parsed)
{
    StencilFaceState face;
    face.comp = Converted(parsed.comp);
    face.pass = Converted(parsed.pass);
    face.fail = Converted(parsed.fail);
    face.zFail = Converted(parsed.zFail);
    return face;
}

// The list and the pass's set are deduplicated separately: a property already listed by another
// pass still adds its bytes to this one. Within a pass it counts once, so one float property used
// for both fogStart and fogEnd adds 4 bytes, not 8.
void Account(int id, int bytes, dynamic_array<int>& subShaderProperties,
             GpuProgramParameters::PropertyUsage& passProperties)
{
    if (!IsPlainProperty(id))
        return;
    AppendOnce(subShaderProperties, id);
    if (passProperties.ids.insert(id).second)
        passProperties.byteCount += bytes;
}

void AccountColor(const StateColor& color, dynamic_array<int>& subShaderProperties,
                  GpuProgramParameters::PropertyUsage& passProperties)
{
    // With a whole-colour reference the components hold -1 and add nothing below, which leaves 16
    // bytes. Four different component properties also come to 16, as four times 4.
    Account(color.ref, 16, subShaderProperties, passProperties);
    for (const StateValue* component : {&color.r, &color.g, &color.b, &color.a})
        Account(component->ref, 4, subShaderProperties, passProperties);
}

FloatVal Literal(float value)
{
    FloatVal literal;
    literal.val = value;
    return literal;
}

VectorVal Literal(const StateColor& color, const PropertySheet& sheet)
{
    VectorVal literal;
    color.Resolve(sheet, literal.val);
    return literal;
}

void FillFace(const StencilFaceState& face, const PropertySheet& sheet, int& comp, int& pass, int& fail,
              int& zFail)
{
    // Comparisons run from 0 to 8 but the operations only to 7, hence the two limits.
    comp = Clamped(face.comp, sheet, 8);
    pass = Clamped(face.pass, sheet, 7);
    fail = Clamped(face.fail, sheet, 7);
    zFail = Clamped(face.zFail, sheet, 7);
}
} // namespace

float StateValue::Resolve(const PropertySheet& sheet) const
{
    if (ref == -1)
        return val;
    ValueSource source;
    // Counts on the lookup yielding a value for whatever name the pass refers to; the reported
    // source is not needed here.
    return *FindFloatValue(sheet, FastPropertyName(ref), source);
}

void StateColor::Resolve(const PropertySheet& sheet, float out[4]) const
{
    // The whole-colour reference wins over the components. It is read as four consecutive floats.
    if (ref != -1)
    {
        ValueSource source;
        std::memcpy(out, FindVectorValue(sheet, FastPropertyName(ref), source), sizeof(float) * 4);
        return;
    }
    out[0] = r.Resolve(sheet);
    out[1] = g.Resolve(sheet);
    out[2] = b.Resolve(sheet);
    out[3] = a.Resolve(sheet);
}

bool StencilFaceState::IsUnset() const
{
    // A reference counts as set whatever it would resolve to, since no sheet is at hand here.
    // Literals 8, 0, 0, 0 are unset; changing the pass operation to 2 makes the face set.
    for (const StateValue* value : {&comp, &pass, &fail, &zFail})
        if (value->ref != -1)
            return false;
    return comp.val == 8.0f && pass.val == 0.0f && fail.val == 0.0f && zFail.val == 0.0f;
}

uint32_t ComputePropertyValuesHash(const dynamic_array<int>& properties, const PropertySheet& sheet)
{
    // Zero is also the key ConvertParsedRenderState uses, so a state without properties shares
    // that entry.
    if (properties.size() == 0)
        return 0;
    dynamic_array<float> values(properties.size(), kMemTempAlloc);
    for (size_t i = 0; i < properties.size(); ++i)
    {
        ValueSource source;
        values[i] = *FindFloatValue(sheet, FastPropertyName(properties[i]), source);
    }
    // Hashes the raw bytes, 12 for three properties. Equality is therefore bitwise: 0.0 and -0.0
    // give different keys although they compare equal.
    return MurmurHash2A(values.data(), values.size() * sizeof(float), kValuesHashSeed);
}

PassRenderState::PassRenderState() : m_DeviceStates(kMemDynamicArray), m_StateProperties(kMemDynamicArray)
{
    constantColor.a.val = 1.0f;
    // StateColor gives alpha 1 by default; among the colours here only the fog colour starts with
    // 0.
    fogColor.a.val = 0.0f;
}

PassRenderState::~PassRenderState()
{
    ReleasePrograms();
}

void PassRenderState::ReleasePrograms()
{
    for (Program*& program : m_Programs)
        if (program != nullptr)
        {
            program->Release();
            // Clearing the slot makes a second call harmless, such as the destructor's after an
            // explicit release.
            program = nullptr;
        }
}

int PassRenderState::SetProgram(int slot, Program* program)
{
    if (program == nullptr)
        return 0;
    if (!program->IsUsable())
    {
        // The slot keeps the program it had. The mark outlasts ReleasePrograms, so IsSupported
        // answers false from here on.
        m_ProgramsUnusable = true;
        return 0;
    }
    // The new reference is taken before the old one is released, so setting the program a slot
    // already holds cannot destroy it in between.
    program->AddRef();
    if (m_Programs[slot] != nullptr)
        m_Programs[slot]->Release();
    m_Programs[slot] = program;
    return program->GetOptionFlags();
}

void PassRenderState::CollectStateProperties(const PropertySheet& shaderDefaults,
                                             dynamic_array<int>& shaderReferenced)
{
    // Starts over, so the result reflects only the current values and defaults, however often this
    // is called.
    m_StateProperties.clear();
    m_PerDrawKey = false;
    // This list must match what CreateDeviceStates reads. A value read there but missing here
    // would not change the per-draw key, and draws with different values would share one cached
    // entry. The alpha and stencil references are left out because Apply passes them separately.
    const StateValue* visited[] = {
        &alphaTest,
        &srcBlend,
        &dstBlend,
        &srcBlendAlpha,
        &dstBlendAlpha,
        &colorMask,
        &alphaToMask,
        &blendOp,
        &blendOpAlpha,
        &zWrite,
        &zTest,
        &cull,
        &depthBias,
        &slopeDepthBias,
        &stencilReadMask,
        &stencilWriteMask,
        &stencilBoth.comp,
        &stencilBoth.pass,
        &stencilBoth.fail,
        &stencilBoth.zFail,
        &stencilFront.comp,
        &stencilFront.pass,
        &stencilFront.fail,
        &stencilFront.zFail,
        &stencilBack.comp,
        &stencilBack.pass,
        &stencilBack.fail,
        &stencilBack.zFail,
    };
    for (const StateValue* value : visited)
    {
        if (!IsPlainProperty(value->ref))
            continue;
        AppendOnce(m_StateProperties, value->ref);
        // A property outside the shader's defaults makes Apply work out the key itself at each
        // draw instead of using the one it is given.
        if (shaderDefaults.FindFloat(FastPropertyName(value->ref)) == nullptr)
            m_PerDrawKey = true;
    }
    for (int id : m_StateProperties)
        AppendOnce(shaderReferenced, id);
}

void PassRenderState::CreateDeviceStates(uint32_t key, const PropertySheet& sheet)
{
    // An existing key returns before the sheet is looked at, so the key has to stand for the
    // values: other values under the same key would leave the first states in place.
    for (const DeviceStateSet& existing : m_DeviceStates)
        if (existing.key == key)
            return;

    GfxBlendState blend;
    blend.srcBlend = Clamped(srcBlend, sheet, 10);
    blend.dstBlend = Clamped(dstBlend, sheet, 10);
    blend.srcBlendAlpha = Clamped(srcBlendAlpha, sheet, 10);
    blend.dstBlendAlpha = Clamped(dstBlendAlpha, sheet, 10);
    blend.blendOp = Clamped(blendOp, sheet, 20);
    blend.blendOpAlpha = Clamped(blendOpAlpha, sheet, 20);
    blend.renderTargetWriteMask = Clamped(colorMask, sheet, 15);
    blend.alphaTest = Clamped(alphaTest, sheet, 8);
    // The reserved field carries the alpha-to-mask switch, as 0 or 1.
    blend.reserved = alphaToMask.Resolve(sheet) != 0.0f ? 1 : 0;

    GfxDepthState depth;
    depth.depthWrite = zWrite.Resolve(sheet) != 0.0f ? 1 : 0;
    depth.depthFunc = Clamped(zTest, sheet, 8);

    GfxRasterState raster;
    raster.cullMode = Clamped(cull, sheet, 2);
    // The constant bias is cut to a whole number, 1.7 becoming 1, while the slope bias below stays
    // a float.
    raster.depthBias = int(depthBias.Resolve(sheet));
    raster.slopeScaledDepthBias = slopeDepthBias.Resolve(sheet);

    GfxStencilState stencil;
    stencil.stencilEnable = 0;
    // The masks keep their low eight bits instead of being clamped: 255 stays 255, 256 becomes 0
    // and 511 becomes 255.
    stencil.readMask = uint8_t(int(stencilReadMask.Resolve(sheet)) & 0xFF);
    stencil.writeMask = uint8_t(int(stencilWriteMask.Resolve(sheet)) & 0xFF);
    const StencilFaceState* front = &stencilFront;
    const StencilFaceState* back = &stencilBack;
    // The shared face stands in for one side only, chosen by the culling mode: the back when front
    // faces are culled, otherwise the front. It overrides that side's own face, and the other side
    // keeps its own. The raster state has to be filled before this point, as the resolved cull
    // mode decides.
    if (!stencilBoth.IsUnset())
    {
        if (raster.cullMode == kCullFront)
            back = &stencilBoth;
        else
            front = &stencilBoth;
    }
    // A side that is unset keeps the defaults of GfxStencilState. With both sides unset the
    // stencil stays disabled, whatever the masks say.
    if (!front->IsUnset())
    {
        FillFace(*front, sheet, stencil.stencilFuncFront, stencil.stencilPassOpFront,
                 stencil.stencilFailOpFront, stencil.stencilZFailOpFront);
        stencil.stencilEnable = 1;
    }
    if (!back->IsUnset())
    {
        FillFace(*back, sheet, stencil.stencilFuncBack, stencil.stencilPassOpBack, stencil.stencilFailOpBack,
                 stencil.stencilZFailOpBack);
        stencil.stencilEnable = 1;
    }

    GfxDevice& device = GetGfxDevice();
    DeviceStateSet entry;
    entry.key = key;
    entry.blend = device.CreateBlendState(blend);
    entry.depth = device.CreateDepthState(depth);
    entry.raster = device.CreateRasterState(raster);
    entry.stencil = device.CreateStencilState(stencil);
    // Growing the array may move its entries, so a reference from FindDeviceStates must not be
    // held across this call.
    m_DeviceStates.push_back(entry);
}

bool PassRenderState::IsSupported() const
{
    if (m_ProgramsUnusable)
        return false;
    // Without device states there is no resolved blend description to check, and the state passes.
    if (m_DeviceStates.size() == 0)
        return true;
    // The first entry is judged; after ConvertParsedRenderState that is the one for key 0,
    // resolved from the global sheet. Its source state holds the numbers after clamping.
    const GfxBlendState& blend = m_DeviceStates[0].blend->sourceState;
    const GpuCaps& caps = GetGpuCaps();
    // Only a factor that multiplies a colour by itself needs the capability: source by source
    // colour, or destination by destination colour. A source factor of destination colour does not
    // count.
    const bool colorFactors = blend.srcBlend == kBlendSrcColor || blend.srcBlend == kBlendOneMinusSrcColor ||
                              blend.dstBlend == kBlendDstColor || blend.dstBlend == kBlendOneMinusDstColor;
    if (colorFactors && !caps.hasBlendSrcColor)
        return false;
    // Compares resolved numbers, so alpha values written as separate properties still pass when
    // they equal the colour ones.
    if (!caps.hasSeparateAlphaBlend &&
        (blend.srcBlendAlpha != blend.srcBlend || blend.dstBlendAlpha != blend.dstBlend ||
         blend.blendOpAlpha != blend.blendOp))
        return false;
    for (int op : {blend.blendOp, blend.blendOpAlpha})
    {
        if ((op == kBlendOpSub || op == kBlendOpRevSub) && !caps.hasBlendSub)
            return false;
        if ((op == kBlendOpMin || op == kBlendOpMax) && !caps.hasBlendMinMax)
            return false;
    }
    // Clamping lets operations reach 20, and those from 5 upward need logic operation support.
    if (blend.blendOp >= 5 && !caps.hasBlendLogicOps)
        return false;
    return true;
}

void PassRenderState::SelectSubPrograms(SubProgram* out[kPassProgramSlots], Shader* shader) const
{
    for (int slot = 0; slot < kPassProgramSlots; ++slot)
        out[slot] =
            m_Programs[slot] != nullptr ? m_Programs[slot]->GetSubProgram(GlobalShaderKeywords) : nullptr;
    // The choice stands if there is a vertex variant, if there is no fragment variant either, or
    // if the fragment program is not a GpuProgramGL. What remains is a GLSL fragment variant
    // without its vertex partner.
    if (out[1] != nullptr || out[2] == nullptr || dynamic_cast<GpuProgramGL*>(out[2]->GetGpuProgram()) == nullptr)
        return;

    // No vertex variant for these keywords: this draw takes the error
    // shader's programs, and the shader is replaced at the frame's end.
    for (int slot = 0; slot < kPassProgramSlots; ++slot)
        out[slot] = nullptr;
    // The slots are already empty, so if the error shader, its subshader or its first pass is
    // lacking, the draw simply gets no programs.
    RuntimeShader* error = Shader::GetErrorShaderRuntime();
    if (error != nullptr && error->GetSubShaderCount() > 0)
    {
        const SubShader& active = error->GetSubShader(error->GetFirstSubShaderWithinLOD());
        if (active.GetPassCount() > 0)
        {
            const PassRenderState& errorState = active.GetPass(0)->GetState();
            for (int slot = 0; slot < kPassProgramSlots; ++slot)
            {
                Program* program = errorState.m_Programs[slot];
                // Takes the first variant regardless of keywords, so the replacement does not
                // hinge on the keyword set that just failed to match.
                out[slot] = program != nullptr && program->GetSubProgramCount() > 0 ? program->GetSubProgramAt(0)
                                                                                     : nullptr;
            }
        }
    }
    Shader::QueueForUnload(shader);
}

void PassRenderState::SetGpuPrograms(GfxDevice& device, SubProgram* const subPrograms[kPassProgramSlots],
                                     const PropertySheet& sheet)
{
    // A device that is not threadable (the null device) takes the
    // sub-programs as they are; the GLES devices take them by stage, the
    // vertex stage first.
    if (!device.IsThreadable())
    {
        device.SetShadersMainThread(subPrograms, &sheet);
        return;
    }
    const int renderer = device.GetRenderer();
    // Parameters are picked by fog mode only for the renderer numbers tested below; the others use
    // index 0. The mode is read back from the device, which is why Apply settles fog before
    // programs.
    int fogIndex = 0;
    if (renderer == 0 || renderer == 8 || renderer == 10 || renderer == 11)
        fogIndex = std::max(0, std::min(device.GetFogParams().mode, kFogModeCount - 1));

    GpuProgram* programs[kPassProgramSlots] = {};
    GpuProgramParameters* params[kPassProgramSlots] = {};
    uint8_t* buffers[kPassProgramSlots] = {};
    for (int slot = 1; slot < kPassProgramSlots; ++slot)
    {
        SubProgram* subProgram = subPrograms[slot];
        if (subProgram == nullptr)
            continue;
        // Slots count from 1 but stages from 0: vertex slot 1 goes to stage 0, domain slot 5 to
        // stage 4, and the last array entry stays null.
        const int stage = slot - 1;
        programs[stage] = subProgram->GetGpuProgram();
        params[stage] = subProgram->GetParams(fogIndex);
        // The program itself is still handed over, with null parameters and no buffer.
        if (params[stage] == nullptr)
            continue;
        params[stage]->MakeReady();
        const int size = params[stage]->GetValuesSize();
        // A program without values leaves its buffer null, which the loop that frees the buffers
        // skips.
        if (size > 0)
        {
            buffers[stage] = static_cast<uint8_t*>(ARDYN_MALLOC_ALIGNED(kMemTempAlloc, size_t(size), 16));
            params[stage]->WriteValues(&sheet, buffers[stage]);
        }
    }
    // The cast rests on the IsThreadable test at the top. The buffers are freed right after the
    // call, so the device must be done with them by the time it returns.
    static_cast<GfxThreadableDevice&>(device).SetProgramUniformData(programs, params, buffers);
    for (uint8_t* buffer : buffers)
        if (buffer != nullptr)
            ARDYN_FREE(kMemTempAlloc, buffer);
}

const DeviceStateSet& PassRenderState::FindDeviceStates(uint32_t key) const
{
    for (const DeviceStateSet& entry : m_DeviceStates)
        if (entry.key == key)
            return entry;
    // An unknown key gets the first entry, so the list must not be empty; Apply makes sure of that
    // before calling.
    return m_DeviceStates[0];
}

const ChannelBindings* PassRenderState::Apply(uint32_t key, const PropertySheet& sheet, Shader* shader)
{
    GfxDevice& device = GetGfxDevice();

    // A pass value of -1 defers to the scene, and either source may still answer 0, which turns
    // fog off.
    const int mode = fogMode == -1 ? GetSceneFogMode() : fogMode;
    if (mode != 0)
    {
        SetFogFromProperties(mode, Literal(fogStart.Resolve(sheet)), Literal(fogEnd.Resolve(sheet)),
                             Literal(fogDensity.Resolve(sheet)), Literal(fogColor, sheet), &sheet);
    }
    else
    {
        device.DisableFog();
    }

    SubProgram* subPrograms[kPassProgramSlots];
    SelectSubPrograms(subPrograms, shader);
    SetGpuPrograms(device, subPrograms, sheet);

    device.SetLightingMode(lighting, separateSpecular, colorMaterial);
    // Material colours are also set without lighting when the pass has a vertex program. The test
    // looks at the slot itself, not at the variant selected for this draw.
    if (lighting || m_Programs[1] != nullptr)
    {
        SetMaterialColorsFromProperties(Literal(ambient, sheet), Literal(diffuse, sheet),
                                        Literal(specular, sheet), Literal(emission, sheet),
                                        Literal(shininess.Resolve(sheet)), &sheet);
    }
    SetConstantColorFromProperties(Literal(constantColor, sheet), &sheet);

    // The given key is replaced, since it may not reflect the values of properties outside the
    // shader's defaults. A combination not met before adds an entry to the cache here, and later
    // draws with the same values reuse it.
    if (m_PerDrawKey)
    {
        key = ComputePropertyValuesHash(m_StateProperties, sheet);
        CreateDeviceStates(key, sheet);
    }
    // Covers a state that was never converted. If other entries exist but not this key, nothing is
    // made and the lookup falls back to the first, so callers must create the states for their own
    // keys beforehand.
    if (m_DeviceStates.size() == 0)
        CreateDeviceStates(key, sheet);
    const DeviceStateSet& states = FindDeviceStates(key);
    // The alpha reference travels beside the blend state, so materials differing only in it can
    // share one cached entry. The stencil reference below works the same way.
    SetBlendStateFromProperties(states.blend, Literal(alphaRef.Resolve(sheet)), &sheet);
    device.SetDepthState(states.depth);
    device.SetRasterState(states.raster);
    // When the pass may not set stencil, the device keeps the stencil state it already has.
    if (IsPassStencilAllowed())
        device.SetStencilState(states.stencil, int(stencilRef.Resolve(sheet)));

    // Reads the selected variant, so after a fallback these are the error shader's channels,
    // matching the programs actually set.
    return subPrograms[1] != nullptr ? &subPrograms[1]->GetChannels() : nullptr;
}

bool PassRenderState::HasShadowPrograms() const
{
    for (Program* program : m_Programs)
        if (program != nullptr && program->GetUsesShadowKeywordsFlag())
            return true;
    return false;
}

void ConvertParsedRenderState(PassRenderState& state, const ParserRenderState& parsed,
                              dynamic_array<int>& subShaderProperties,
                              GpuProgramParameters::PropertyUsage& passProperties)
{
    // The values in this first group are resolved at each draw, and those naming properties are
    // accounted for further down. The second group, from srcBlend on, goes into the device states,
    // and its properties are gathered by CollectStateProperties instead.
    state.alphaRef = Converted(parsed.alphaRef);
    state.shininess = Converted(parsed.shininess);
    state.constantColor = Converted(parsed.color);
    state.diffuse = Converted(parsed.diffuse);
    state.ambient = Converted(parsed.ambient);
    state.specular = Converted(parsed.specular);
    state.emission = Converted(parsed.emission);
    state.stencilRef = Converted(parsed.stencilRef);
    state.lighting = parsed.lighting;
    state.separateSpecular = parsed.separateSpecular;
    state.fogStart = Converted(parsed.fogStart);
    state.fogEnd = Converted(parsed.fogEnd);
    state.fogDensity = Converted(parsed.fogDensity);
    state.fogColor = Converted(parsed.fogColor);
    state.fogMode = parsed.fogMode;
    state.colorMaterial = parsed.colorMaterial;

    state.srcBlend = Converted(parsed.srcBlend);
    state.dstBlend = Converted(parsed.destBlend);
    state.srcBlendAlpha = Converted(parsed.srcBlendAlpha);
    state.dstBlendAlpha = Converted(parsed.destBlendAlpha);
    state.blendOp = Converted(parsed.blendOp);
    state.blendOpAlpha = Converted(parsed.blendOpAlpha);
    state.colorMask = Converted(parsed.colorMask);
    state.alphaTest = Converted(parsed.alphaTest);
    state.alphaToMask = Converted(parsed.alphaToMask);
    state.zWrite = Converted(parsed.zWrite);
    state.zTest = Converted(parsed.zTest);
    state.cull = Converted(parsed.cull);
    // "Offset factor, units": the factor scales with the slope.
    state.slopeDepthBias = Converted(parsed.offsetFactor);
    state.depthBias = Converted(parsed.offsetUnits);
    state.stencilReadMask = Converted(parsed.stencilReadMask);
    state.stencilWriteMask = Converted(parsed.stencilWriteMask);
    state.stencilBoth = Converted(parsed.stencilBoth);
    state.stencilFront = Converted(parsed.stencilFront);
    state.stencilBack = Converted(parsed.stencilBack);

    for (const StateValue* value : {&state.shininess, &state.fogStart, &state.fogEnd, &state.fogDensity,
                                    &state.alphaRef, &state.stencilRef})
        Account(value->ref, 4, subShaderProperties, passProperties);
    for (const StateColor* color : {&state.constantColor, &state.diffuse, &state.ambient, &state.specular,
                                    &state.emission, &state.fogColor})
        AccountColor(*color, subShaderProperties, passProperties);

    // Gives IsSupported an entry to judge and FindDeviceStates its fallback before any material is
    // involved. Converting into a state that already has key 0 would keep the old device states.
    state.CreateDeviceStates(0, *GetGlobalProperties());
}
} // namespace Quorvane
