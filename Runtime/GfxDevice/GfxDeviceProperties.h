#pragma once

#include "Runtime/GfxDevice/GfxDevice.h"

// A value of a shader pass: literal, or read from a property when it names
// one (name -1: the literal is used).
struct FloatVal
{
    float val = 0.0f;
    int name = -1;
};

struct VectorVal
{
    float val[4] = {0, 0, 0, 0};
    int name = -1;
};

// Resolving the pass's values (built-ins, then the sheet, then the global
// sheet, else zero) before the device call.
void ClearRenderTarget(unsigned clearFlags, const float color[4], float depth, int stencil);
void SetBlendStateFromProperties(const DeviceBlendState* state, const FloatVal& alphaRef,
                                 const ShaderPropertySource* sheet);
void SetMaterialColorsFromProperties(const VectorVal& ambient, const VectorVal& diffuse,
                                     const VectorVal& specular, const VectorVal& emissive,
                                     const FloatVal& shininess, const ShaderPropertySource* sheet);
void SetConstantColorFromProperties(const VectorVal& color, const ShaderPropertySource* sheet);
void SetFogFromProperties(int mode, const FloatVal& start, const FloatVal& end, const FloatVal& density,
                          const VectorVal& color, const ShaderPropertySource* sheet);
// Binds a stage's texture and, for units 0-7, its texture matrix.
void ApplyTextureBinding(int unit, int sampler, const TextureBinding& binding);
