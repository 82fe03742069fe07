#pragma once

// The forward path's loop over one render-object list: each object's
// lights and passes chosen by light mode, the pass entries sorted, and the
// entries drawn in order with dynamic batching of runs whose state is
// equal. The dispatch calls it for the opaque and the transparent list.

#include <vector>

#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/OpaqueCover.h"
#include "Runtime/Camera/RenderObjects.h"

struct RenderLoop;

// One per render object, in list order.
struct ForwardObjectEntry
{
    float lodFade[2] = {0.0f, 0.0f};
    // The object's set in the light stream; -1 when it has no passes.
    int lightSet = -1;
    int subShaderIndex = -1;
    bool usesVertexLitSubShader = false;
};

struct ForwardPassList
{
    std::vector<ForwardObjectEntry, LabeledStlAllocator<ForwardObjectEntry, kMemTempAllocId>> objects;
    RenderPassQueue passes;
    ForwardLightStream lights;
};

// The visible lights culling stored for the object's node (indices into
// the camera's culled lights).
void NodeLights(const RenderLoop& loop, const RenderObjectData& object, const int*& indices, int& count);

// The passes every object draws, with their lights, sorted for drawing.
void BuildForwardPasses(RenderLoop& loop, const RenderObjectDataContainer& objects, bool opaque,
                        const CulledLightSet* lights, bool linear, ForwardPassList& out);

// coversAfter: the pixels covering quads paint over after the whole list
// is drawn (FindOpaqueQuadCovers of the next list), or null. built: the
// list's passes as BuildForwardPasses made them with the same arguments,
// or null to make them here.
void ForwardLitLoop(RenderLoop& loop, RenderObjectDataContainer& objects, bool opaque, bool noBatch,
                    int shadowTextureID, const CulledLightSet* lights, bool linear, bool clear,
                    const std::vector<ViewPixelRect>* coversAfter, ForwardPassList* built = nullptr);
