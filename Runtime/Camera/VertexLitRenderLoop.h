#pragma once

// The vertex-lit path's loop over one render-object list: every object is
// lit by per-vertex lights only (with lightmaps where it has them, no
// shadows). Each object's vertex-lit subshader passes are chosen by light
// mode, sorted, and drawn in order with dynamic batching of runs whose
// state is equal; objects of two or more passes never batch unless
// statically batched.

#include <vector>

#include "Runtime/Camera/RenderObjects.h"

struct CulledLight;
struct CulledLightSet;
struct RenderLoop;

struct VertexLitObjectEntry
{
    float lodFade[2] = {0.0f, 0.0f};
    // The object's run in the vertex-light buffer.
    int firstLight = 0;
    int lightCount = 0;
    // -1: the object has no entries.
    int subShaderIndex = -1;
    bool lightmapped = false;
};

struct VertexLitPassList
{
    std::vector<VertexLitObjectEntry, LabeledStlAllocator<VertexLitObjectEntry, kMemTempAllocId>> objects;
    RenderPassQueue passes;
    std::vector<const CulledLight*, LabeledStlAllocator<const CulledLight*, kMemTempAllocId>> lights;
};

// The passes every object draws, with its vertex lights, sorted for drawing.
void BuildVertexLitPasses(RenderLoop& loop, const RenderObjectDataContainer& objects, bool opaque,
                          const CulledLightSet* lights, VertexLitPassList& out);

void VertexLitLoop(RenderLoop& loop, RenderObjectDataContainer& objects, bool opaque, const CulledLightSet* lights,
                   bool linear, bool clear);
