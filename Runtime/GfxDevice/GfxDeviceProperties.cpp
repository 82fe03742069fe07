/*
 * Turns the values of a shader pass into plain numbers and hands them to the graphics device. A
 * FloatVal or VectorVal is a literal or, when its name is not -1, a lookup through
 * FindPropertyValue with the given sheet. The two Resolve overloads make that choice for the
 * setters, so the device receives finished floats. Nothing is kept here between calls.
 */
#include "Runtime/GfxDevice/GfxDeviceProperties.h"

namespace
{
float Resolve(const FloatVal& value, const ShaderPropertySource* sheet)
{
    if (value.name == -1)
        return value.val;
    // The lookup works on four floats even for a scalar, of which the first is the answer.
    float out[4] = {0, 0, 0, 0};
    FindPropertyValue(value.name, sheet, out, 4);
    return out[0];
}

void Resolve(const VectorVal& value, const ShaderPropertySource* sheet, float out[4])
{
    if (value.name == -1)
    {
        for (int i = 0; i < 4; ++i)
            out[i] = value.val[i];
        return;
    }
    out[0] = out[1] = out[2] = out[3] = 0.0f;
    FindPropertyValue(value.name, sheet, out, 4);
}
} // namespace

void ClearRenderTarget(unsigned clearFlags, const float color[4], float depth, int stencil)
{
    GetGfxDevice().Clear(clearFlags, color, depth, stencil);
}

void SetBlendStateFromProperties(const DeviceBlendState* state, const FloatVal& alphaRef,
                                 const ShaderPropertySource* sheet)
{
    GetGfxDevice().SetBlendState(state, Resolve(alphaRef, sheet));
}

void SetMaterialColorsFromProperties(const VectorVal& ambient, const VectorVal& diffuse,
                                     const VectorVal& specular, const VectorVal& emissive,
                                     const FloatVal& shininess, const ShaderPropertySource* sheet)
{
    float a[4], d[4], s[4], e[4];
    Resolve(ambient, sheet, a);
    Resolve(diffuse, sheet, d);
    Resolve(specular, sheet, s);
    Resolve(emissive, sheet, e);
    GetGfxDevice().SetMaterialColors(a, d, s, e, Resolve(shininess, sheet));
}

void SetConstantColorFromProperties(const VectorVal& color, const ShaderPropertySource* sheet)
{
    float c[4];
    Resolve(color, sheet, c);
    GetGfxDevice().SetConstantColor(c);
}

void SetFogFromProperties(int mode, const FloatVal& start, const FloatVal& end, const FloatVal& density,
                          const VectorVal& color, const ShaderPropertySource* sheet)
{
    GfxFogParams fog;
    fog.mode = mode;
    Resolve(color, sheet, fog.color);
    fog.start = Resolve(start, sheet);
    fog.end = Resolve(end, sheet);
    fog.density = Resolve(density, sheet);
    GetGfxDevice().SetFog(fog);
}

void ResolveStageColor(const TextureStageCombiners& stage, const ShaderPropertySource* sheet, float out[4])
{
    // A colour property replaces all four components at once; otherwise each component may be a
    // literal or name its own property, of which Resolve takes the first float.
    if (stage.colorProperty != -1)
    {
        out[0] = out[1] = out[2] = out[3] = 0.0f;
        FindPropertyValue(stage.colorProperty, sheet, out, 4);
        return;
    }
    for (int i = 0; i < 4; ++i)
        out[i] = Resolve(stage.color[i], sheet);
}

void ApplyTextureBinding(int unit, int sampler, const TextureBinding& binding)
{
    GfxDevice& device = GetRealGfxDevice();
    // The flags pack the dimension in bits 0-3, a second field in bits 4-7 and a switch in bit 8:
    // 0x112 gives dimension 2, field 1 and true.
    const int dimension = binding.flags & 15;
    device.SetTexture(2, unit, sampler, binding.texID, dimension, binding.mipBias);
    if (unit < 8)
        device.SetTextureMatrix(unit, dimension, (binding.flags >> 4) & 15, (binding.flags & 0x100) != 0,
                                binding.matrix.GetPtr());
}
