#include "Runtime/Camera/RenderObjects.h"

#include <algorithm>
#include <cmath>

namespace
{
// -1 when a goes first, 1 when b does, 0 to look at the next row.
template <class T> int Ascending(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}
template <class T> int Descending(T a, T b)
{
    return -Ascending(a, b);
}

int CompareLayerOrderQueue(const RenderObjectData& a, const RenderObjectData& b)
{
    if (int c = Ascending(SortingLayerOf(a.sortingKey), SortingLayerOf(b.sortingKey)))
        return c;
    if (int c = Ascending(SortingOrderOf(a.sortingKey), SortingOrderOf(b.sortingKey)))
        return c;
    return Ascending(a.queue, b.queue);
}

int CompareFlagSetFirst(uint32_t a, uint32_t b, uint32_t flag)
{
    return Descending(a & flag, b & flag);
}

// Lightmap, static batch (descending on forward, ascending on vertex-lit),
// and the material index of objects outside static batches.
int CompareBatchState(const RenderObjectData& a, const RenderObjectData& b, bool staticBatchDescending)
{
    if (int c = Ascending(a.lightmapIndex, b.lightmapIndex))
        return c;
    if (int c = staticBatchDescending ? Descending(a.staticBatchIndex, b.staticBatchIndex)
                                      : Ascending(a.staticBatchIndex, b.staticBatchIndex))
        return c;
    if (a.staticBatchIndex == 0 && b.staticBatchIndex == 0)
        return Ascending(a.materialIndex, b.materialIndex);
    return 0;
}

int ComparePass(uint32_t a, uint32_t b)
{
    return Ascending(a & kPassIndexMask, b & kPassIndexMask);
}

// What differs between the forward and vertex-lit orders, opaque and
// transparent: transparent entries sort far first right after the queue,
// opaque ones near first just before the object index.
struct PassOrder
{
    uint32_t firstPassFlag;
    bool staticBatchDescending;
    bool compareShader;
    bool transparent;
};

bool ComparePasses(const RenderObjectData* objects, const RenderPassData& pa, const RenderPassData& pb,
                   const PassOrder& order)
{
    const RenderObjectData& a = objects[pa.roIndex];
    const RenderObjectData& b = objects[pb.roIndex];
    int c = CompareLayerOrderQueue(a, b);
    if (c == 0 && order.transparent)
        c = Ascending(a.distance, b.distance);
    if (c == 0)
        c = CompareFlagSetFirst(pa.data, pb.data, order.firstPassFlag);
    if (c == 0)
        c = CompareBatchState(a, b, order.staticBatchDescending);
    if (c == 0 && order.compareShader)
        c = Ascending(a.shaderInstanceID, b.shaderInstanceID);
    if (c == 0)
        c = Ascending(a.materialInstanceID, b.materialInstanceID);
    if (c == 0)
        c = ComparePass(pa.data, pb.data);
    if (c == 0 && !order.transparent)
        c = Descending(a.distance, b.distance);
    if (c == 0)
        c = Ascending(pa.roIndex, pb.roIndex);
    return c < 0;
}
} // namespace

bool ForwardOpaqueSort::operator()(const RenderPassData& a, const RenderPassData& b) const
{
    return ComparePasses(objects, a, b, PassOrder{kForwardFirstPassFlag, true, true, false});
}

bool ForwardTransparentSort::operator()(const RenderPassData& a, const RenderPassData& b) const
{
    return ComparePasses(objects, a, b, PassOrder{kForwardFirstPassFlag, true, true, true});
}

bool VertexLitOpaqueSort::operator()(const RenderPassData& a, const RenderPassData& b) const
{
    return ComparePasses(objects, a, b, PassOrder{kVertexLitFirstPassFlag, false, false, false});
}

bool VertexLitTransparentSort::operator()(const RenderPassData& a, const RenderPassData& b) const
{
    return ComparePasses(objects, a, b, PassOrder{kVertexLitFirstPassFlag, false, false, true});
}

bool DeferredBaseSort(const RenderObjectData& a, const RenderObjectData& b)
{
    int c = CompareLayerOrderQueue(a, b);
    if (c == 0)
        c = Ascending(a.lightmapIndex, b.lightmapIndex);
    if (c == 0)
        c = Descending(a.staticBatchIndex, b.staticBatchIndex);
    if (c == 0)
        c = Ascending(a.materialInstanceID, b.materialInstanceID);
    if (c == 0)
        c = Descending(a.distance, b.distance);
    return c < 0;
}

void SortForwardPasses(const RenderObjectDataContainer& objects, RenderPassQueue& passes, bool opaque)
{
    if (opaque)
        std::sort(passes.begin(), passes.end(), ForwardOpaqueSort{objects.data()});
    else
        std::sort(passes.begin(), passes.end(), ForwardTransparentSort{objects.data()});
}

void SortVertexLitPasses(const RenderObjectDataContainer& objects, RenderPassQueue& passes, bool opaque)
{
    if (opaque)
        std::sort(passes.begin(), passes.end(), VertexLitOpaqueSort{objects.data()});
    else
        std::sort(passes.begin(), passes.end(), VertexLitTransparentSort{objects.data()});
}

uint32_t MakeShadowCollectorKey(uint32_t meshSortKey, int transformType, float clipDepth)
{
    uint32_t depth = 0;
    if (!(clipDepth >= 0.0f)) // negative or not a number
        depth = 0;
    else if (clipDepth > 1.0f)
        depth = 0x3FFF;
    else
        depth = uint32_t(clipDepth * 16383.0f);
    return (meshSortKey & 0xFFFFu) << 16 | (uint32_t(transformType) & 3u) << 14 | depth;
}

bool ShadowCollectorSort(const ShadowCollectorItem& a, const ShadowCollectorItem& b)
{
    if (a.materialStateKey != b.materialStateKey)
        return a.materialStateKey < b.materialStateKey;
    return a.key < b.key;
}
