#pragma once

// Shadows of the forward loop: while the pass list is built the objects
// that receive shadows are gathered with the lights that need a shadow map;
// the maps are rendered before drawing; each pass that samples a light's
// map gets the light's receiver values; the maps go back to the pool after
// the loop. Transparent lists never have shadows. A device that collects
// shadows on the screen gets the main directional light's map collected
// into a screen-size texture through the objects' collector passes, which
// the receivers then sample; neither OpenGL ES device does, so there every
// shadowed light, the main light included, is sampled from its own map.

#include <vector>

#include "Runtime/Camera/ShadowMapRendering.h"
#include "Runtime/Core/LabeledAllocator.h"

#include "Runtime/Camera/RenderObjects.h"

struct RenderLoop;
struct ObjectLightSet;
struct ForwardLightStream;
class RenderTexture;
namespace Quorvane
{
class SubShader;
}

struct ShadowedLight
{
    const CulledLight* light = nullptr;
    RenderTexture* texture = nullptr;
    // False for a texture the caller handed in (released by the caller).
    bool ownsTexture = true;
    // The texture holds the shadows collected on the screen, not a map.
    bool screenSpace = false;
    ShadowMapResult result;
    MinMaxAABB receiverBounds;
};

struct ForwardShadows
{
    template <class T> using Array = std::vector<T, LabeledStlAllocator<T, kMemTempAllocId>>;

    bool on = false;
    bool hasMain = false;
    ShadowedLight main;
    Array<ShadowedLight> additional;
    // Render-object indices, in list order, of the objects in the shadow
    // receiver volume.
    Array<int> collectors;
};

// The device draws shadows, the quality level has shadows and a shadow
// distance, and the list is opaque.
bool AreForwardShadowsOn(const RenderLoop& loop, bool opaque);

// Gathers one object (its light set built): the collector list, the main
// shadowed light and the receiver bounds of every shadowed light.
void GatherForwardShadows(ForwardShadows& shadows, const RenderLoop& loop, int objectIndex,
                          const RenderObjectData& object, const Quorvane::SubShader& subShader,
                          const ForwardLightStream& stream, const ObjectLightSet& lights);
// Renders the gathered lights' maps; true when any map was rendered (the
// camera is then applied again and the shadow keywords reset).
// collectedTextureID: a screen-space texture of the main light handed in
// by the caller (used only on devices that collect shadows on the screen).
// clear: the loop clears the camera's target (else the collection keeps its
// depth).
bool RenderForwardShadowMaps(ForwardShadows& shadows, RenderLoop& loop, const RenderObjectDataContainer& objects,
                             bool clear, int collectedTextureID);
// The gathered light's record when its map was rendered, else null.
const ShadowedLight* FindShadowedLight(const ForwardShadows& shadows, const CulledLight* light);
// The shadow keywords of the light and its receiver values: world-to-shadow
// matrices, "_ShadowMapTexture", position and range, fade values and the
// four sampling offsets.
void ForwardSetupShadowReceiver(const ShadowedLight& light, RenderLoop& loop);
// Returns the maps this loop rendered to the pool.
void ReleaseForwardShadows(ForwardShadows& shadows);
