#pragma once

#include <cstdint>

#include "Runtime/Core/dynamic_array.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Shaders/GpuPrograms.h"

class GfxDevice;
class Shader;
class ChannelBindings;
struct DeviceBlendState;
struct DeviceDepthState;
struct DeviceRasterState;
struct DeviceStencilState;
struct ParserRenderState;

enum
{
    // Slot 0 stays empty; 1 vertex, 2 fragment, 3 geometry, 4 hull, 5 domain.
    kPassProgramSlots = 6
};

namespace Quorvane
{
class PropertySheet;

// A literal, or the float property ref names (ref -1: the literal).
struct StateValue
{
    float val = 0.0f;
    int ref = -1;
    float Resolve(const PropertySheet& sheet) const;
};

// Four components, or the vector property of the whole colour (then the
// components are literal zeros).
struct StateColor
{
    StateValue r, g, b, a{1.0f, -1};
    int ref = -1;
    void Resolve(const PropertySheet& sheet, float out[4]) const;
};

// Comparison, pass, fail and depth-fail; unset while all four are literal
// with comparison 8 (always) and operations 0 (keep).
struct StencilFaceState
{
    StateValue comp{8.0f, -1}, pass, fail, zFail;
    bool IsUnset() const;
};

// The device's state objects made from one set of property values; they
// belong to the device's caches.
struct DeviceStateSet
{
    uint32_t key;
    DeviceBlendState* blend;
    DeviceDepthState* depth;
    DeviceRasterState* raster;
    DeviceStencilState* stencil;
};

// The hash of the float values of the listed properties in the sheet; 0 for
// no properties.
uint32_t ComputePropertyValuesHash(const dynamic_array<int>& properties, const PropertySheet& sheet);

// The fixed-function and output-merger state of one pass and its programs.
// Any value may name a float property, so each material may resolve it
// differently: the device states are made once per distinct key.
class PassRenderState
{
public:
    PassRenderState();
    ~PassRenderState();
    PassRenderState(const PassRenderState&) = delete;
    PassRenderState& operator=(const PassRenderState&) = delete;

    // Takes a reference to a usable program and answers its option flags;
    // an unusable one makes the state unsupported. Null does nothing.
    int SetProgram(int slot, Program* program);
    Program* GetProgram(int slot) const { return m_Programs[slot]; }
    // Empties the six slots, releasing their references.
    void ReleasePrograms();

    // Lists the plain properties the device states read, marks the state
    // per-draw when one is not a float of the shader's defaults, and adds
    // them to the shader's referenced properties.
    void CollectStateProperties(const PropertySheet& shaderDefaults, dynamic_array<int>& shaderReferenced);
    // Makes the device states for the key from the sheet's values, unless
    // the cache has them already.
    void CreateDeviceStates(uint32_t key, const PropertySheet& sheet);
    bool IsSupported() const;
    // The variant of each slot's program for the global keywords. A GLSL
    // pass without a vertex variant for them draws with the error shader's
    // programs, and the shader drawn (when given) is queued for unloading.
    void SelectSubPrograms(SubProgram* out[kPassProgramSlots], Shader* shader = nullptr) const;
    void SetGpuPrograms(GfxDevice& device, SubProgram* const subPrograms[kPassProgramSlots],
                        const PropertySheet& sheet);
    // Applies everything for a draw; the channel bindings of the vertex
    // program's variant, or null.
    const ChannelBindings* Apply(uint32_t key, const PropertySheet& sheet, Shader* shader = nullptr);
    bool HasShadowPrograms() const;

    const dynamic_array<DeviceStateSet>& GetDeviceStates() const { return m_DeviceStates; }
    const dynamic_array<int>& GetStateProperties() const { return m_StateProperties; }
    bool NeedsPerDrawKey() const { return m_PerDrawKey; }
    bool ProgramsUnusable() const { return m_ProgramsUnusable; }

    // The state as written in the pass; ConvertParsedRenderState fills it.
    StateValue alphaRef;
    StateValue shininess;
    StateColor constantColor;
    StateColor diffuse, ambient, specular, emission;
    StateValue stencilRef;
    bool lighting = false;
    bool separateSpecular = false;
    StateValue fogStart, fogEnd{1.0f, -1}, fogDensity{1.0f, -1};
    StateColor fogColor;
    // -1: the scene's fog mode; 0: no fog.
    int fogMode = 0;
    int colorMaterial = 0;

    StateValue srcBlend, dstBlend, srcBlendAlpha, dstBlendAlpha, blendOp, blendOpAlpha, colorMask, alphaTest,
        alphaToMask;
    StateValue zWrite, zTest;
    StateValue cull, depthBias, slopeDepthBias;
    StateValue stencilReadMask{255.0f, -1}, stencilWriteMask{255.0f, -1};
    StencilFaceState stencilBoth, stencilFront, stencilBack;

private:
    const DeviceStateSet& FindDeviceStates(uint32_t key) const;

    dynamic_array<DeviceStateSet> m_DeviceStates;
    Program* m_Programs[kPassProgramSlots] = {};
    bool m_ProgramsUnusable = false;
    dynamic_array<int> m_StateProperties;
    bool m_PerDrawKey = false;
};

// Copies a parsed pass state into the runtime record, lists its plain value
// properties in the subshader's list and the pass's accounting (4 bytes a
// float, 16 a colour), and makes the device states for key 0 from the
// global sheet.
void ConvertParsedRenderState(PassRenderState& state, const ParserRenderState& parsed,
                              dynamic_array<int>& subShaderProperties,
                              GpuProgramParameters::PropertyUsage& passProperties);
} // namespace Quorvane
