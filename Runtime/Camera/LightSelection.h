#pragma once

// Which lights light one forward- or vertex-lit object, and how: one main
// directional light, up to the quality level's pixel light count of
// additive per-pixel lights, up to four vertex lights, and the rest folded
// with ambient light and light probes into nine spherical-harmonics (SH)
// coefficients; and the shader values of a forward base and additive pass.

#include <cstdint>
#include <vector>

#include "Runtime/Camera/CulledLights.h"
#include "Runtime/Core/LabeledAllocator.h"
#include "Runtime/Core/Math/Color.h"

struct VisibleNode;
class BuiltinShaderParamValues;

// One object's lights, followed in its stream by additiveCount +
// vertexCount pointers to culled lights (the additive lights in selection
// order, then the vertex lights).
struct ObjectLightSet
{
    float sh[9][3];
    const CulledLight* mainLight;
    int32_t additiveCount;
    int32_t vertexCount;
    // Blend weights of the last additive and the last vertex light.
    float additiveFade;
    float vertexFade;

    const CulledLight* const* GetLights() const { return reinterpret_cast<const CulledLight* const*>(this + 1); }
    const CulledLight* const* GetAdditiveLights() const { return GetLights(); }
    const CulledLight* const* GetVertexLights() const { return GetLights() + additiveCount; }
};

// The per-camera stream of light blocks: words, so every block and pointer
// is aligned. Blocks are reached by their word offset, which stays valid as
// the stream grows.
typedef std::vector<uintptr_t, LabeledStlAllocator<uintptr_t, kMemRendererId>> LightStream;

inline const ObjectLightSet& GetObjectLightSet(const LightStream& stream, size_t offset)
{
    return *reinterpret_cast<const ObjectLightSet*>(stream.data() + offset);
}

struct LightImportance
{
    int index;
    float importance;
};

// The lights by importance for an object centred at center, largest first.
void SortLightsByImportance(std::vector<LightImportance>& out, const int* lightIndices, int count,
                            const CulledLightSet& lights, const Vector3f& center);

struct ForwardLightOptions
{
    // The renderer uses lightmaps.
    bool lightmapped = false;
    // The lightmaps mode is dual.
    bool dualLightmaps = false;
    // The shader has no forward base pass: every light is a vertex light.
    bool allVertex = false;
    int pixelLightCount = 4;
    // The chosen pass has no additive companion.
    bool noAdditive = false;
    // The render settings' ambient light in the active colour space.
    ColorRGBAf ambient = ColorRGBAf(0, 0, 0, 0);
};

// Appends the object's block and returns its offset.
size_t SelectForwardLights(LightStream& stream, const int* lightIndices, int count, const CulledLightSet& lights,
                           const VisibleNode& node, const ForwardLightOptions& options);
// Appends a count n = min(count, device maximum, 8) and the n most
// important lights; returns the offset of the count.
size_t SelectVertexLitLights(LightStream& stream, const int* lightIndices, int count, const CulledLightSet& lights,
                             const VisibleNode& node);

void AddLightToSH(const VisibleNode& node, const CulledLight& light, ObjectLightSet& set, float weight);
void SetSHConstants(const float sh[9][3], BuiltinShaderParamValues& values);
// SH, vertex lights, "VERTEXLIGHT_ON" and the main light.
void SetupForwardBaseLights(const ObjectLightSet& set);
// The main light's values of a base pass, or a zero _LightColor0 without one.
void SetupForwardBaseMainLight(const CulledLight* mainLight);
void SetupForwardAddLight(const CulledLight& light, float fade);
