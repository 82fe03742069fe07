/*
 * Checks the draw order of render objects by building objects that differ in a few chosen fields
 * and asserting which one is drawn first. A pass does not hold its object: it carries an index
 * into an object array plus a data word of pass index and flags, so the pass comparators are given
 * the array as well. Single comparisons run from a table of pairs that share one base object, and
 * later tests sort whole queues. The last test sorts the same pseudo-random passes with the
 * forward sort and with std::sort on the comparators, and expects identical sequences.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Camera/RenderObjects.h"

namespace
{
// Both objects of a pair start from these values, so a field that a row leaves alone ties and only
// the changed fields and pass words can decide the order.
RenderObjectData Base()
{
    RenderObjectData object;
    object.queue = 2000;
    object.lightmapIndex = 255;
    object.materialInstanceID = 10;
    object.shaderInstanceID = 20;
    // Distances are negative in front of the viewer and grow towards it, so -1 is nearer than this
    // -4, and -9 is farther.
    object.distance = -4.0f;
    return object;
}

// Packs the order into the high half and the layer into the low half. The casts through uint16_t
// stop a negative layer from sign-extending over the order: Key(0, -1) is 0x0000FFFF. Key(-1, 0)
// is 0xFFFF0000, which is larger than Key(0, 0) as a plain unsigned number, yet the table expects
// it to sort first, so the halves must be compared as signed values.
uint32_t Key(int16_t order, int16_t layer)
{
    return uint32_t(uint16_t(order)) << 16 | uint16_t(layer);
}

enum Sorter
{
    kForwardOpaque,
    kForwardTransparent,
    kVertexLitOpaque,
    kVertexLitTransparent
};

// Builds the chosen comparator around the object array for a single comparison. The roIndex of
// both passes must be a valid index into objects.
bool Before(Sorter sorter, const RenderObjectData* objects, const RenderPassData& a, const RenderPassData& b)
{
    switch (sorter)
    {
    case kForwardOpaque:
        return ForwardOpaqueSort{objects}(a, b);
    case kForwardTransparent:
        return ForwardTransparentSort{objects}(a, b);
    case kVertexLitOpaque:
        return VertexLitOpaqueSort{objects}(a, b);
    default:
        return VertexLitTransparentSort{objects}(a, b);
    }
}

struct PairCase
{
    const char* name;
    Sorter sorter;
    // Edits the two base objects in place before they are compared; std::function lets rows with
    // different lambda types share one array.
    std::function<void(RenderObjectData& a, RenderObjectData& b)> change;
    uint32_t passA, passB;
    bool aFirst;
};
} // namespace

TEST(RenderObjectSort, PairsOrderByTheRowsOfEachComparator)
{
    // This word alone means pass index 0 with the first-pass flag set. A bare 1 in a row is
    // therefore pass index 1 without the flag, and first | 2 is pass index 2 with it.
    const uint32_t first = kForwardFirstPassFlag;
    const uint32_t vlFirst = kVertexLitFirstPassFlag;
    const PairCase cases[] = {
        {"opaque near before far", kForwardOpaque, [](auto& a, auto& b) { a.distance = -9; b.distance = -1; }, first,
         first, false},
        {"transparent far before near", kForwardTransparent,
         [](auto& a, auto& b) { a.queue = b.queue = 3000; a.distance = -9; b.distance = -1; }, first, first, true},
        {"vertex-lit opaque near first", kVertexLitOpaque, [](auto& a, auto& b) { a.distance = -1; b.distance = -9; },
         vlFirst, vlFirst, true},
        {"vertex-lit transparent far first", kVertexLitTransparent,
         [](auto& a, auto& b) { a.distance = -1; b.distance = -9; }, vlFirst, vlFirst, false},
        {"sorting order -1 before 0", kForwardOpaque, [](auto& a, auto& b) { a.sortingKey = Key(0, 0); b.sortingKey = Key(-1, 0); },
         first, first, false},
        {"sorting order compares signed in transparency too", kForwardTransparent,
         [](auto& a, auto& b) { a.sortingKey = Key(-1, 0); b.sortingKey = Key(1, 0); a.distance = -1; b.distance = -9; },
         first, first, true},
        {"a higher layer after a lower one whatever its queue and distance", kForwardTransparent,
         [](auto& a, auto& b) {
             // Order, queue and distance all favour a here (-5 against 5, 2501 against 4000, -100
             // against -1), so only layer 2 against layer 1 can put it last.
             a.sortingKey = Key(-5, 2);
             a.queue = 2501;
             a.distance = -100;
             b.sortingKey = Key(5, 1);
             b.queue = 4000;
             b.distance = -1;
         },
         first, first, false},
        {"the layer before the order", kForwardOpaque,
         [](auto& a, auto& b) { a.sortingKey = Key(-7, 1); b.sortingKey = Key(7, 0); }, first, first, false},
        {"queue before distance", kForwardTransparent,
         [](auto& a, auto& b) { a.queue = 3001; a.distance = -100; b.queue = 3000; b.distance = -1; }, first, first,
         false},
        {"a first pass before another object's second pass", kForwardOpaque,
         [](auto& a, auto& b) { a.materialInstanceID = 99; a.distance = -100; }, first, 1, true},
        {"a first pass before an equally far object's second pass",
         kForwardTransparent, [](auto& a, auto& b) { a.queue = b.queue = 3000; }, first | 0, 1, true},
        {"forward: larger static batch first", kForwardOpaque,
         [](auto& a, auto& b) { a.staticBatchIndex = 1; b.staticBatchIndex = 2; }, first, first, false},
        {"vertex-lit: smaller static batch first", kVertexLitOpaque,
         [](auto& a, auto& b) { a.staticBatchIndex = 1; b.staticBatchIndex = 2; }, vlFirst, vlFirst, true},
        {"material index only outside static batches", kForwardOpaque,
         [](auto& a, auto& b) {
             // With both objects in batch 3, a's higher material index must be ignored, and its
             // lower shader ID (1 against 20) puts it first. The next row makes the same changes
             // without the batch and expects the opposite.
             a.staticBatchIndex = b.staticBatchIndex = 3;
             a.materialIndex = 1;
             a.shaderInstanceID = 1;
         },
         first, first, true},
        {"material index among unbatched objects", kForwardOpaque,
         [](auto& a, auto& b) { a.materialIndex = 1; a.shaderInstanceID = 1; }, first, first, false},
        {"lightmap before material", kForwardOpaque,
         [](auto& a, auto& b) { a.lightmapIndex = 2; a.materialInstanceID = 1; b.lightmapIndex = 1; }, first, first,
         false},
        {"forward compares the shader", kForwardOpaque, [](auto& a, auto& b) { a.shaderInstanceID = 30; }, first,
         first, false},
        {"vertex-lit does not compare the shader", kVertexLitOpaque,
         [](auto& a, auto& b) { a.shaderInstanceID = 30; a.materialInstanceID = 1; }, vlFirst, vlFirst, true},
        {"pass index before distance", kForwardOpaque, [](auto& a, auto& b) { a.distance = -1; }, first | 2,
         first | 1, false},
    };
    for (const PairCase& c : cases)
    {
        RenderObjectData objects[2] = {Base(), Base()};
        c.change(objects[0], objects[1]);
        const RenderPassData a{0, c.passA};
        const RenderPassData b{1, c.passB};
        EXPECT_EQ(c.aFirst, Before(c.sorter, objects, a, b)) << c.name;
        // The swapped call must give the opposite answer, which catches a comparator that returns
        // the same result both ways and so breaks the strict ordering std::sort requires.
        EXPECT_EQ(!c.aFirst, Before(c.sorter, objects, b, a)) << c.name;
    }
}

TEST(RenderObjectSort, EqualObjectsEndOnTheObjectIndex)
{
    RenderObjectDataContainer objects(4, Base());
    RenderPassQueue passes;
    // The passes go in out of index order, so a sort that merely left ties where they were would
    // fail.
    for (int i : {3, 1, 2, 0})
        passes.push_back(RenderPassData{i, kForwardFirstPassFlag});
    SortForwardPasses(objects, passes, true);
    std::vector<int> order;
    for (const RenderPassData& pass : passes)
        order.push_back(pass.roIndex);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), order);
}

TEST(RenderObjectSort, OpaqueFirstPassesComeBeforeAnySecondPass)
{
    // Three two-pass objects at different distances in one queue.
    RenderObjectDataContainer objects(3, Base());
    objects[0].distance = -1;
    objects[1].distance = -5;
    objects[2].distance = -3;
    RenderPassQueue passes;
    for (int i = 0; i < 3; ++i)
    {
        passes.push_back(RenderPassData{i, 0u | kForwardFirstPassFlag | kForwardMultiPassFlag});
        passes.push_back(RenderPassData{i, 1u | kForwardMultiPassFlag});
    }
    SortForwardPasses(objects, passes, true);
    // Three objects give three first passes, which must fill slots 0 to 2 whatever their
    // distances.
    for (size_t i = 0; i < passes.size(); ++i)
        EXPECT_EQ(i < 3, (passes[i].data & kForwardFirstPassFlag) != 0) << i;
    // Transparent objects keep far before near above the pass order: each
    // object's two passes in turn, the farthest first.
    SortForwardPasses(objects, passes, false);
    std::vector<int> order;
    // Folds object and pass index into one number: 21 is object 2, pass 1. Distances -5, -3 and -1
    // then give the object order 1, 2, 0.
    for (const RenderPassData& pass : passes)
        order.push_back(pass.roIndex * 10 + int(pass.data & kPassIndexMask));
    EXPECT_EQ((std::vector<int>{10, 11, 20, 21, 0, 1}), order);
}

TEST(RenderObjectSort, DeferredBaseAndShadowCollectorOrders)
{
    RenderObjectData a = Base();
    RenderObjectData b = Base();
    a.distance = -1;
    b.distance = -2;
    EXPECT_TRUE(DeferredBaseSort(a, b));
    // The edits to b build up from here, each reversing or overriding the previous reason:
    // material 5 beats 10 although b is farther, then batch 4 wins although material 50 would
    // lose.
    b.materialInstanceID = 5;
    EXPECT_TRUE(DeferredBaseSort(b, a)) << "material before distance";
    b.staticBatchIndex = 4;
    b.materialInstanceID = 50;
    EXPECT_TRUE(DeferredBaseSort(b, a)) << "larger static batch first";

    // The expected keys hold the low 16 bits of the first argument on top (0xABCD is dropped), two
    // bits of the second from bit 14, and a 14-bit depth below. Depth is clamped to 0..1, so -0.5
    // gives 0 and 1.5 gives 0x3FFF.
    EXPECT_EQ(0x00054000u | 0u, MakeShadowCollectorKey(0xABCD0005u, 1, -0.5f));
    EXPECT_EQ(0x00058000u | 0x3FFFu, MakeShadowCollectorKey(0x5u, 2, 1.5f));
    // A second argument of 4 does not fit in two bits and leaves them zero instead of spilling
    // into the upper half. Depth 0.5 * 16383 is 8191.5, truncated to 8191.
    EXPECT_EQ(0x00050000u | 8191u, MakeShadowCollectorKey(0x5u, 4, 0.5f));
    // NaN must come out as depth 0, since converting it straight to an integer is undefined.
    EXPECT_EQ(0x00050000u, MakeShadowCollectorKey(0x5u, 0, std::numeric_limits<float>::quiet_NaN()));
    // The second member decides first, 1 against 2, although the first member, 9 against 1, points
    // the other way; the first member counts once the second ties.
    const ShadowCollectorItem low{9, 1, 0};
    const ShadowCollectorItem high{1, 2, 1};
    EXPECT_TRUE(ShadowCollectorSort(low, high)) << "material state key first";
    EXPECT_TRUE(ShadowCollectorSort(ShadowCollectorItem{1, 2, 0}, ShadowCollectorItem{9, 2, 0}));
}

TEST(RenderObjectSort, TheForwardSortGivesTheComparatorsOrder)
{
    // Objects whose every row takes few values, so that ties reach every
    // later row, sorted by the forward sort and by the comparators alone.
    uint32_t seed = 7;
    auto pick = [&seed](int count) {
        // Unsigned arithmetic wraps without undefined behaviour. The low bits of such a generator
        // repeat after short cycles, so the result is taken from bit 8 upwards.
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % uint32_t(count));
    };
    RenderObjectDataContainer objects(300);
    for (RenderObjectData& object : objects)
    {
        object.sortingKey = Key(int16_t(pick(3) - 1), int16_t(pick(3) - 1));
        object.queue = int16_t(2000 + pick(2) * 1000);
        object.lightmapIndex = uint16_t(pick(2) == 0 ? 3 : 255);
        object.staticBatchIndex = pick(3) - (pick(4) == 0 ? 1 : 0);
        object.materialIndex = uint16_t(pick(2));
        object.shaderInstanceID = pick(2) == 0 ? -4 : 6;
        object.materialInstanceID = pick(3) * 2 - 2;
        // 0.0f and -0.0f compare equal but differ in their bits, so a sort keyed on raw float bits
        // would have to treat them as one value to match.
        const float distances[] = {-9.5f, -1.0f, 0.0f, -0.0f, 3.0f};
        object.distance = distances[pick(5)];
    }
    RenderPassQueue passes;
    for (int i = 0; i < int(objects.size()); ++i)
    {
        const uint32_t mode = uint32_t(pick(6)) << kForwardLightModeShift;
        passes.push_back(RenderPassData{i, mode | kForwardFirstPassFlag | (pick(2) ? kForwardMultiPassFlag : 0)});
        // About half the objects get a second pass, with index 1 or 2 and the same mode bits as
        // their first.
        if (pick(2) == 0)
            passes.push_back(RenderPassData{i, mode | uint32_t(1 + pick(2)) | kForwardMultiPassFlag});
    }
    for (bool opaque : {true, false})
    {
        RenderPassQueue sorted = passes;
        SortForwardPasses(objects, sorted, opaque);
        RenderPassQueue expected = passes;
        // std::sort is not stable, so comparing element by element works only because no two
        // passes tie: the object index separates objects, and the passes of one object differ in
        // pass index.
        if (opaque)
            std::sort(expected.begin(), expected.end(), ForwardOpaqueSort{objects.data()});
        else
            std::sort(expected.begin(), expected.end(), ForwardTransparentSort{objects.data()});
        // A size mismatch ends the test here, before the loop could index past the end of
        // expected.
        ASSERT_EQ(expected.size(), sorted.size());
        for (size_t i = 0; i < sorted.size(); ++i)
        {
            EXPECT_EQ(expected[i].roIndex, sorted[i].roIndex) << (opaque ? "opaque " : "transparent ") << i;
            EXPECT_EQ(expected[i].data, sorted[i].data) << (opaque ? "opaque " : "transparent ") << i;
        }
    }
}
