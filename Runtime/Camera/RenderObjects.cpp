/*
 * Decides the draw order of pass entries, deferred render objects and shadow-collector items. The
 * comparators walk two objects' fields row by row, and a later row counts only when all earlier
 * ones tie. SortForwardPasses does not call them: it packs the same rows into integer keys and
 * sorts those, so a change to the forward order has to be made in both ComparePasses and
 * MakeForwardKey. Vertex-lit passes are sorted with the comparators directly.
 */
#include "Runtime/Camera/RenderObjects.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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
    // Each masked value is either 0 or the flag itself, so descending order puts the entry with
    // the flag set first.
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
    // The batch indices are equal by now, so either both objects are outside static batches or
    // neither is. Inside a batch the material index is left out, so it cannot split the batch.
    if (a.staticBatchIndex == 0 && b.staticBatchIndex == 0)
        return Ascending(a.materialIndex, b.materialIndex);
    return 0;
}

int ComparePass(uint32_t a, uint32_t b)
{
    // Only the low 8 bits take part; the light mode and flags above them would otherwise outweigh
    // the pass index.
    return Ascending(a & kPassIndexMask, b & kPassIndexMask);
}

// What differs between the forward and vertex-lit orders, opaque and
// transparent: transparent entries sort far first right after the queue,
// opaque ones near first just before the object index.
struct PassOrder
{
    // Must match the kind of queue being sorted: bit 24 for forward entries, bit 16 for vertex-lit
    // ones.
    uint32_t firstPassFlag;
    bool staticBatchDescending;
    bool compareShader;
    bool transparent;
};

// Sorting layer, sorting order and queue come first in every variant, so state batching never
// moves an object across them.
bool ComparePasses(const RenderObjectData* objects, const RenderPassData& pa, const RenderPassData& pb,
                   const PassOrder& order)
{
    const RenderObjectData& a = objects[pa.roIndex];
    const RenderObjectData& b = objects[pb.roIndex];
    int c = CompareLayerOrderQueue(a, b);
    // Larger is nearer, so ascending puts -100 before -25 and the farther object is drawn first.
    // Placing this ahead of the batching rows keeps blending right at the price of more state
    // changes.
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
    // False for equal entries, as std::sort requires of a comparison.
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

// Has no pass rows, since it orders whole objects, and no index row, so objects that tie on
// everything count as equal.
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

namespace
{
// The forward orders as five words compared in turn: the same rows as the
// comparators, packed once per entry, so the sort compares keys in a flat
// array instead of walking two render objects' fields.
struct KeyedPass
{
    // key[0] is the most significant word. Within a word, higher bits hold the rows that are
    // compared earlier.
    uint64_t key[5];
    RenderPassData pass;
};

uint64_t Ascending16(int16_t value)
{
    // Flipping the sign bit makes signed order match unsigned order: -1 becomes 0x7FFF, 0 becomes
    // 0x8000 and 1 becomes 0x8001.
    return uint64_t(uint16_t(value) ^ 0x8000u);
}

uint64_t Ascending32(int32_t value)
{
    return uint64_t(uint32_t(value) ^ 0x80000000u);
}

// Keeps the float order in unsigned order (0 and -0 alike).
uint64_t AscendingFloat(float value)
{
    // -0 compares equal to 0 and is replaced by it; their bit patterns differ and would otherwise
    // give two different keys.
    if (value == 0.0f)
        value = 0.0f;
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    // Negative floats have larger bits the farther they are from zero, so all bits are inverted;
    // the others only get the top bit set. -100 gives 0x3D37FFFF and -25 gives 0x3E37FFFF, so -100
    // sorts first.
    return uint64_t((bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u);
}

uint64_t Descending32(uint64_t ascending)
{
    // Inverting reverses the order; the mask clears the upper 32 bits, which the inversion sets.
    return ~ascending & 0xFFFFFFFFu;
}

KeyedPass MakeForwardKey(const RenderObjectData& object, const RenderPassData& pass, bool opaque)
{
    // Layer takes bits 48 to 63, order 32 to 47 and queue 16 to 31. The low 16 bits stay free for
    // the opaque key's first-pass bit and lightmap.
    const uint64_t layerOrderQueue = Ascending16(SortingLayerOf(object.sortingKey)) << 48 |
                                     Ascending16(SortingOrderOf(object.sortingKey)) << 32 |
                                     Ascending16(object.queue) << 16;
    // 0 for a first pass, so that it sorts ahead, as CompareFlagSetFirst does.
    const uint64_t notFirst = (pass.data & kForwardFirstPassFlag) != 0 ? 0 : 1;
    // Lightmap indices come from a byte.
    const uint64_t lightmap = std::min<uint64_t>(object.lightmapIndex, 0x7FFF);
    // Higher batch indices come first, so batch 3 precedes the unbatched 0. The material index is
    // packed as 0 inside a batch to keep it out of the comparison.
    const uint64_t batch = Descending32(Ascending32(object.staticBatchIndex)) << 32 |
                           uint64_t(object.staticBatchIndex == 0 ? object.materialIndex : 0) << 16;
    const uint64_t shaderMaterial =
        Ascending32(object.shaderInstanceID) << 32 | Ascending32(object.materialInstanceID);
    const uint64_t passIndex = pass.data & kPassIndexMask;
    const uint64_t index = uint32_t(pass.roIndex);
    KeyedPass keyed;
    keyed.pass = pass;
    if (opaque)
    {
        keyed.key[0] = layerOrderQueue | notFirst << 15 | lightmap;
        keyed.key[1] = batch;
        keyed.key[2] = shaderMaterial;
        keyed.key[3] = passIndex;
        // Inverted so that the nearest object comes first; the object index below it settles the
        // remaining ties.
        keyed.key[4] = Descending32(AscendingFloat(object.distance)) << 32 | index;
    }
    else
    {
        keyed.key[0] = layerOrderQueue;
        // Distance fills the upper half, ahead of every state row, which gives the far-first order
        // of the transparent comparator.
        keyed.key[1] = AscendingFloat(object.distance) << 32 | notFirst << 31 | lightmap << 16;
        keyed.key[2] = batch;
        keyed.key[3] = shaderMaterial;
        keyed.key[4] = passIndex << 32 | index;
    }
    return keyed;
}

bool KeyedBefore(const KeyedPass& a, const KeyedPass& b)
{
    for (int i = 0; i < 5; ++i)
        if (a.key[i] != b.key[i])
            return a.key[i] < b.key[i];
    return false;
}
} // namespace

void SortForwardPasses(const RenderObjectDataContainer& objects, RenderPassQueue& passes, bool opaque)
{
    std::vector<KeyedPass, LabeledStlAllocator<KeyedPass, kMemTempAllocId>> keyed;
    keyed.reserve(passes.size());
    // Each entry's roIndex must be a valid index into objects.
    for (const RenderPassData& pass : passes)
        keyed.push_back(MakeForwardKey(objects[size_t(pass.roIndex)], pass, opaque));
    std::sort(keyed.begin(), keyed.end(), KeyedBefore);
    // The entries are written back in place; the queue keeps its size.
    for (size_t i = 0; i < keyed.size(); ++i)
        passes[i] = keyed[i].pass;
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
    // Written as a negated test because every comparison with NaN is false. NaN thus ends up as 0
    // instead of reaching the integer conversion, where its result would be undefined.
    if (!(clipDepth >= 0.0f)) // negative or not a number
        depth = 0;
    else if (clipDepth > 1.0f)
        depth = 0x3FFF;
    else
        depth = uint32_t(clipDepth * 16383.0f);
    // Mesh key 0x12345, transform type 1 and depth 0.5 give 0x2345 << 16, 1 << 14 and 8191
    // (0x1FFF), together 0x23455FFF.
    return (meshSortKey & 0xFFFFu) << 16 | (uint32_t(transformType) & 3u) << 14 | depth;
}

bool ShadowCollectorSort(const ShadowCollectorItem& a, const ShadowCollectorItem& b)
{
    // Items sharing a material state stay together; mesh, transform type and depth only order
    // items within that group.
    if (a.materialStateKey != b.materialStateKey)
        return a.materialStateKey < b.materialStateKey;
    return a.key < b.key;
}
