#pragma once

// What the render loops ask of the render settings and the lights: the
// ambient colour and the skybox material of the render settings, each
// forward-drawn object's light set (spherical-harmonics ambient, main light,
// additive and vertex lights), and putting a set's lights on the device.
//
// Render settings and lights are not built yet: the ambient is black and
// reaches the device as such, there is no skybox material, every object's
// set holds zero ambient and no light, and the light set-ups put nothing
// on the device. The lights issue fills these functions.

#include <vector>

#include "Runtime/Core/LabeledAllocator.h"
#include "Runtime/Core/Math/Color.h"

struct CulledLight;
struct CulledLightSet;

struct ObjectLightSet
{
    // Nine RGB spherical-harmonics coefficients of the ambient.
    float sh[27] = {};
    const CulledLight* mainLight = nullptr;
    int additiveCount = 0;
    int vertexCount = 0;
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
    bool lightmapped = false;
    bool dualLightmaps = false;
    bool usesVertexLitSubShader = false;
    int pixelLightCount = 0;
    bool lacksAdditivePass = false;
    // The render settings' ambient, linear when the colour space is.
    ColorRGBAf ambient;
};

// Appends the object's set, chosen among its visible lights (indices into
// the camera's culled lights), to the stream.
void SelectForwardLights(const int* lightIndices, int lightCount, const CulledLightSet* lights,
                         const ForwardLightRequest& request, ForwardLightStream& stream);
// The additive light i of a set.
const CulledLight* GetAdditiveLight(const ForwardLightStream& stream, const ObjectLightSet& set, int i);

// The set's main light, vertex lights and spherical harmonics.
void SetupForwardBaseLights(const ForwardLightStream& stream, const ObjectLightSet& set);
// One additive light's shader values, with its fade.
void SetupForwardAddLight(const CulledLight& light, float fade);
// The set's vertex lights as the device's fixed-function lights.
void SetupVertexLights(const ForwardLightStream& stream, const ObjectLightSet& set);
void SetSHConstants(const float sh[27]);

// The render settings' ambient colour (as stored) and its hand-over to the
// device.
ColorRGBAf GetRenderSettingsAmbient();
void ApplyRenderSettingsAmbient();
// The render settings' skybox material by instance ID; 0 for none.
int GetRenderSettingsSkyboxMaterialID();

struct Vector4f;
// The lightmap keywords and the object's lightmap textures and
// scale-offset; false when the object has no lightmap.
bool BindObjectLightmaps(int lightmapIndex, const Vector4f& tilingOffset, bool withMatrix);
