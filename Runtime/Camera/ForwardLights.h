#pragma once

// Which lights light one forward- or vertex-lit object, and how: one main
// directional light, up to the quality level's pixel light count of
// additive per-pixel lights, up to four vertex lights, and the rest folded
// with ambient light and light probes into nine spherical-harmonics (SH)
// coefficients; the shader values of a forward base and additive pass; and
// what the loops read of the render settings (ambient, skybox material).

#include <vector>

#include "Runtime/Core/LabeledAllocator.h"
#include "Runtime/Core/Math/Color.h"

struct CulledLight;
struct CulledLightSet;
struct VisibleNode;

struct ObjectLightSet
{
    // Nine RGB spherical-harmonics coefficients: coefficient k of channel c
    // at 3k + c.
    float sh[27] = {};
    const CulledLight* mainLight = nullptr;
    int additiveCount = 0;
    int vertexCount = 0;
    // Blend weights of the last additive and the last vertex light.
    float lastAdditiveFade = 1.0f;
    float lastVertexFade = 1.0f;
    // The additive lights, then the vertex lights, in the stream's list.
    int firstLight = 0;
};

// Every object's set, in the order the objects were offered, and the lights
// the sets point into.
struct ForwardLightStream
{
    std::vector<ObjectLightSet, LabeledStlAllocator<ObjectLightSet, kMemTempAllocId>> sets;
    std::vector<const CulledLight*, LabeledStlAllocator<const CulledLight*, kMemTempAllocId>> lights;
};

struct ForwardLightRequest
{
    // The object's visible node (bounds, matrix, renderer); none gives an
    // ambient-only set.
    const VisibleNode* node = nullptr;
    // The renderer uses lightmaps.
    bool lightmapped = false;
    // The lightmaps mode is dual.
    bool dualLightmaps = false;
    // The shader has no forward base pass: every light is a vertex light.
    bool usesVertexLitSubShader = false;
    int pixelLightCount = 0;
    // The chosen sub-shader has no additive pass.
    bool lacksAdditivePass = false;
    // The render settings' ambient, linear when the colour space is.
    ColorRGBAf ambient = ColorRGBAf(0, 0, 0, 0);
};

struct LightImportance
{
    int index;
    float importance;
};

// The lights by importance for an object centred at center, largest first.
struct Vector3f;
void SortLightsByImportance(std::vector<LightImportance>& out, const int* lightIndices, int count,
                            const CulledLightSet& lights, const Vector3f& center);

// Appends the object's set, chosen among its visible lights (indices into
// the camera's culled lights), to the stream.
void SelectForwardLights(const int* lightIndices, int lightCount, const CulledLightSet* lights,
                         const ForwardLightRequest& request, ForwardLightStream& stream);
// The vertex-lit loop's lights: the min(count, device maximum, 8) most
// important, appended to out; their number.
int SelectVertexLitLights(const int* lightIndices, int lightCount, const CulledLightSet& lights,
                          const VisibleNode& node,
                          std::vector<const CulledLight*, LabeledStlAllocator<const CulledLight*, kMemTempAllocId>>& out);
// The additive light i of a set.
const CulledLight* GetAdditiveLight(const ForwardLightStream& stream, const ObjectLightSet& set, int i);
// The vertex light i of a set.
const CulledLight* GetVertexLight(const ForwardLightStream& stream, const ObjectLightSet& set, int i);

// Adds the light to the set's SH with the weight.
void AddLightToSH(const VisibleNode& node, const CulledLight& light, ObjectLightSet& set, float weight);
// The set's SH, vertex lights ("VERTEXLIGHT_ON" with the four-light values)
// and main light.
void SetupForwardBaseLights(const ForwardLightStream& stream, const ObjectLightSet& set);
// The main light's values of a base pass; without one a zero _LightColor0.
void SetupForwardBaseMainLight(const CulledLight* mainLight);
// One additive light's shader values, with its fade.
void SetupForwardAddLight(const CulledLight& light, float fade);
// The set's vertex lights as the device's fixed-function lights.
void SetupVertexLights(const ForwardLightStream& stream, const ObjectLightSet& set);
void SetSHConstants(const float sh[27]);

// The render settings' ambient colour (as stored; black without render
// settings) and its hand-over to the device.
ColorRGBAf GetRenderSettingsAmbient();
void ApplyRenderSettingsAmbient();
// The render settings' skybox material by instance ID; 0 for none.
int GetRenderSettingsSkyboxMaterialID();
