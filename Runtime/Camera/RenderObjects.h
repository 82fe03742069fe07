#pragma once

// The records the render loops draw from: one render object per visible
// renderer and material, the pass entries the forward and vertex-lit loops
// build over them, and the comparators that order both. The order decides
// what batches together and how overlapping transparent objects look.

#include <cstdint>
#include <vector>

#include "Runtime/Core/LabeledAllocator.h"

class Shader;
struct VisibleNode;
class Material;

namespace Quorvane
{
class RuntimeShader;
}

struct RenderObjectData
{
    Material* material = nullptr;
    int16_t queue = 0;
    uint16_t subsetIndex = 0;
    // The replacement shader's matching subshader; -1 without replacement.
    int16_t subShaderIndex = -1;
    uint16_t materialIndex = 0;
    uint16_t lightmapIndex = 0;
    int32_t staticBatchIndex = 0;
    // Larger is nearer (see RunRenderLoop), less the renderer's bias.
    float distance = 0.0f;
    // Positive in front of the camera.
    float distanceAlongView = 0.0f;
    VisibleNode* visibleNode = nullptr;
    Shader* shader = nullptr;
    uint32_t sortingKey = 0;
    // What the comparators and pass selection read of the material and the
    // shader, taken once when the object is made.
    int materialInstanceID = 0;
    int shaderInstanceID = 0;
    Quorvane::RuntimeShader* shaderForm = nullptr;
};

// Render-object lists keep their memory between frames.
typedef std::vector<RenderObjectData, LabeledStlAllocator<RenderObjectData, kMemDynamicArrayId>>
    RenderObjectDataContainer;

// The sorting key's low half is the sorting-layer value, the high half the
// sorting order; both compare signed.
inline int16_t SortingLayerOf(uint32_t sortingKey)
{
    return int16_t(sortingKey & 0xFFFFu);
}
inline int16_t SortingOrderOf(uint32_t sortingKey)
{
    return int16_t(sortingKey >> 16);
}

// A forward or vertex-lit pass entry: the object and its pass info.
struct RenderPassData
{
    int roIndex = 0;
    uint32_t data = 0;
};

enum
{
    kPassIndexMask = 0xFF,
    kForwardLightModeShift = 8,
    kForwardFirstPassFlag = 1u << 24,
    kForwardMultiPassFlag = 1u << 25,
    kVertexLitFirstPassFlag = 1u << 16,
    kVertexLitMultiPassFlag = 1u << 17
};

typedef std::vector<RenderPassData, LabeledStlAllocator<RenderPassData, kMemTempAllocId>> RenderPassQueue;

// Answer whether entry a goes before entry b; every one ends on the object
// index, so any sort algorithm gives one order.
struct ForwardOpaqueSort
{
    const RenderObjectData* objects;
    bool operator()(const RenderPassData& a, const RenderPassData& b) const;
};
struct ForwardTransparentSort
{
    const RenderObjectData* objects;
    bool operator()(const RenderPassData& a, const RenderPassData& b) const;
};
struct VertexLitOpaqueSort
{
    const RenderObjectData* objects;
    bool operator()(const RenderPassData& a, const RenderPassData& b) const;
};
struct VertexLitTransparentSort
{
    const RenderObjectData* objects;
    bool operator()(const RenderPassData& a, const RenderPassData& b) const;
};
// The deferred base pass sorts the render objects themselves.
bool DeferredBaseSort(const RenderObjectData& a, const RenderObjectData& b);

void SortForwardPasses(const RenderObjectDataContainer& objects, RenderPassQueue& passes, bool opaque);
void SortVertexLitPasses(const RenderObjectDataContainer& objects, RenderPassQueue& passes, bool opaque);

// A shadow-collector item of the forward loop.
struct ShadowCollectorItem
{
    uint32_t key = 0;
    uint32_t materialStateKey = 0;
    int roIndex = 0;
};
// (mesh key low half) << 16 | (transform type & 3) << 14 | depth in 14 bits,
// from the clip-space z / w of the bounds centre.
uint32_t MakeShadowCollectorKey(uint32_t meshSortKey, int transformType, float clipDepth);
bool ShadowCollectorSort(const ShadowCollectorItem& a, const ShadowCollectorItem& b);
