#pragma once

// The deferred lighting path: a base pass writes every deferred object's
// normals and depth and marks its pixels' lighting class in the stencil
// buffer; every visible light is drawn into a light buffer restricted by
// those stencil values; a final pass draws the objects again reading the
// light buffer. Objects without a deferred subshader are handed back for
// the forward loop.

#include <cstdint>

#include "Runtime/Camera/RenderObjects.h"
#include "Runtime/Core/Math/Vector4.h"

struct RenderLoop;
struct CulledLight;
struct CulledLightSet;
class RenderTexture;

enum
{
    kDeferredStencilDrawn = 0x80,
    kDeferredStencilRealtimeOnly = 0x40,
    kDeferredStencilBeyondShadows = 0x20,
    kDeferredStencilLightVolume = 0x10
};

// The layers some light's culling mask excludes, each with its stencil bit
// (3, 2, 1, 0 in ascending layer order; -1 for a fifth and later layer).
struct DeferredLayerStencilTable
{
    uint32_t excludedMask = 0;
    int bits[32];
    int count = 0;
};

// From the AND of the culling masks of the lights.
void BuildDeferredLayerStencilTable(uint32_t combinedCullingMask, DeferredLayerStencilTable& out);
// The stencil bits of the layers the light's culling mask excludes.
uint32_t DeferredLightLayerBits(const DeferredLayerStencilTable& table, uint32_t cullingMask);
// The stencil value the base pass writes for an object of the layer.
uint32_t DeferredObjectStencil(const DeferredLayerStencilTable& table, int layer, bool realtimeOnly,
                               bool beyondShadows);

// How a light's shape is drawn: with front faces culled and depth test
// greater when the camera is inside the volume (it crosses the near plane
// and not the far one), else back faces and less-or-equal; quads on the
// near plane test no depth.
struct DeferredLightShapeState
{
    bool asQuad = false;
    bool cullFront = false;
    int depthFunc = 0;
    bool volumeStencilPass = false;
};
DeferredLightShapeState ChooseDeferredLightShapeState(const CulledLight& light, int lightClass);

struct DeferredOutputs
{
    RenderTexture* depthTexture = nullptr;
    RenderTexture* depthNormalsTexture = nullptr;
    // The main directional light's shadows collected on the screen.
    RenderTexture* screenShadows = nullptr;
    bool depthTextureMadeHere = false;
    // The light buffer the final pass read (a 16 x 16 texture when no light
    // drew).
    RenderTexture* lightBuffer = nullptr;
};

// Draws the opaque list on the deferred path; the objects without a
// deferred subshader are appended to forwardObjects.
void DeferredLightingLoop(RenderLoop& loop, RenderObjectDataContainer& objects,
                          RenderObjectDataContainer& forwardObjects, const CulledLightSet* lights, bool linear,
                          DeferredOutputs& out);

// Destroys the hidden lighting, collector and combine materials the loop
// made (they are otherwise kept for the process): their property sheets
// point into the graphics device they were first drawn with.
void ReleaseDeferredLightingMaterials();
