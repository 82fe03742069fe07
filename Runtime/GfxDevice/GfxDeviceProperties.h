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

// One texture stage of a fixed-function pass as the shader system describes
// it: the property of its texture, its colour and alpha combiner codes, and
// its constant colour, read from a colour property when it names one, else
// component by component.
struct TextureStageCombiners
{
    int textureProperty = -1;
    // The stage's own texture matrix ("Matrix [_Prop]"); -1 keeps the
    // texture environment's.
    int matrixProperty = -1;
    uint32_t colorCombiner = 0;
    uint32_t alphaCombiner = 0;
    int colorProperty = -1;
    FloatVal color[4];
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
// The constant colour of a texture stage from the sheet.
void ResolveStageColor(const TextureStageCombiners& stage, const ShaderPropertySource* sheet, float out[4]);
// Binds a stage's texture and, for units 0-7, its texture matrix.
void ApplyTextureBinding(int unit, int sampler, const TextureBinding& binding);
