/*
 * Checks the conversion of strips to triangles, the building of strips from triangles, and the
 * radix sorter. A strip forms a triangle from each index and the two before it, with every second
 * one flipped to keep the winding, and triangles that repeat an index are dropped. The Stripify
 * tests turn its output back into triangles, because a strip may start anywhere and only the
 * triangles can be compared with the input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "Runtime/Graphics/RadixSorter.h"
#include "Runtime/Graphics/TriangleStrips.h"

namespace
{
std::vector<uint32_t> ToVector(const dynamic_array<uint32_t>& values)
{
    return std::vector<uint32_t>(values.begin(), values.end());
}

std::vector<uint32_t> Triangles32(const std::vector<uint32_t>& strip)
{
    dynamic_array<uint32_t> triangles(kMemTempAllocId);
    AppendStripAsTriangles32(strip.data(), int(strip.size()), triangles);
    return ToVector(triangles);
}

TEST(TriangleStrips, StripsConvertToTrianglesSkippingDegenerateOnes)
{
    const struct
    {
        // Place 0 of {0, 1, 2, 3} gives 0, 1, 2, and the odd place 1 turns 1, 2, 3 into 2, 1, 3.
        // Strips of fewer than three indices give nothing.
        std::vector<uint16_t> strip;
        std::vector<uint32_t> triangles;
    } cases[] = {
        {{0, 1, 2, 3}, {0, 1, 2, 2, 1, 3}},
        // The triangle of 2, 3, 4 sits at an odd place (3) and runs the other
        // way round.
        {{0, 1, 2, 2, 3, 4}, {0, 1, 2, 3, 2, 4}},
        {{0, 1, 2, 3, 4}, {0, 1, 2, 2, 1, 3, 2, 3, 4}},
        {{5, 6}, {}},
        {{}, {}},
        {{1, 1, 1, 1}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.strip));
        const int count = int(c.strip.size());
        EXPECT_EQ(CountStripTriangles(c.strip.data(), count), int(c.triangles.size() / 3));

        // The spare element keeps the buffer from being empty in the cases without triangles, and
        // end() - 1 below leaves it out of the comparison.
        std::vector<uint16_t> out16(c.triangles.size() + 1, 0xffff);
        EXPECT_EQ(ConvertStripToTriangles(c.strip.data(), count, out16.data()), out16.data() + c.triangles.size());
        EXPECT_EQ(std::vector<uint32_t>(out16.begin(), out16.end() - 1), c.triangles);

        std::vector<uint32_t> out32(c.triangles.size());
        ConvertStripToTriangles16To32(c.strip.data(), count, out32.data());
        EXPECT_EQ(out32, c.triangles);

        const std::vector<uint32_t> strip32(c.strip.begin(), c.strip.end());
        EXPECT_EQ(CountStripTriangles32(strip32.data(), count), int(c.triangles.size() / 3));
        std::vector<uint32_t> converted32(c.triangles.size());
        ConvertStripToTriangles32(strip32.data(), count, converted32.data());
        EXPECT_EQ(converted32, c.triangles);

        // Appending keeps what the array held.
        dynamic_array<uint32_t> appended(kMemTempAllocId);
        appended.push_back(77);
        AppendStripAsTriangles(c.strip.data(), count, appended);
        std::vector<uint32_t> expected = {77};
        expected.insert(expected.end(), c.triangles.begin(), c.triangles.end());
        EXPECT_EQ(ToVector(appended), expected);
    }
}

TEST(TriangleStrips, StripifyBuildsOneStrip)
{
    const struct
    {
        const char* name;
        std::vector<uint32_t> triangles;
        std::vector<uint32_t> strip;
        // In the second case the triangles join through repeated indices, which convert to
        // nothing. The third 5 puts 5, 3, 4 at the even place 6; at an odd place it would come out
        // with its winding reversed.
        std::vector<uint32_t> backToTriangles;
    } cases[] = {
        {"two neighbours", {0, 1, 2, 2, 1, 3}, {3, 2, 1, 0}, {3, 2, 1, 1, 2, 0}},
        {"two lone triangles", {0, 1, 2, 3, 4, 5}, {2, 0, 1, 1, 5, 5, 5, 3, 4}, {2, 0, 1, 5, 3, 4}},
        {"a remainder is ignored", {0, 1, 2, 2, 1, 3, 9}, {3, 2, 1, 0}, {3, 2, 1, 1, 2, 0}},
        {"one triangle keeps its winding", {4, 5, 6}, {6, 4, 5}, {6, 4, 5}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        dynamic_array<uint32_t> strip(kMemTempAllocId);
        ASSERT_TRUE(Stripify(c.triangles.data(), uint32_t(c.triangles.size()), strip));
        EXPECT_EQ(ToVector(strip), c.strip);
        // The output is trimmed to its size and keeps the memory label it was made with.
        EXPECT_EQ(strip.capacity(), strip.size());
        EXPECT_EQ(strip.get_label(), MemoryLabel(kMemTempAllocId));
        EXPECT_EQ(Triangles32(c.strip), c.backToTriangles);
    }
}

TEST(TriangleStrips, StripifyFailsWithAnEmptyOutput)
{
    const struct
    {
        const char* name;
        std::vector<uint32_t> triangles;
    } cases[] = {
        {"no indices", {}},
        {"fewer than three", {0, 1}},
        {"an edge shared by three triangles", {0, 1, 2, 1, 0, 3, 0, 1, 4}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        dynamic_array<uint32_t> strip(kMemTempAllocId);
        // The array starts with content to show that a failing Stripify clears it rather than
        // leaving old indices.
        strip.push_back(1);
        strip.push_back(2);
        EXPECT_FALSE(Stripify(c.triangles.data(), uint32_t(c.triangles.size()), strip));
        EXPECT_TRUE(strip.empty());
    }
}

// A triangle with its smallest index first, cyclic order (the winding) kept.
std::array<uint32_t, 3> Canonical(uint32_t a, uint32_t b, uint32_t c)
{
    // Rotates and never swaps two indices, so opposite windings stay different: 3, 2, 1 and 2, 1,
    // 3 both give 1, 3, 2, while 1, 2, 3 stays as it is.
    if (b < a && b < c)
        return {b, c, a};
    if (c < a && c < b)
        return {c, a, b};
    return {a, b, c};
}

std::vector<std::array<uint32_t, 3>> CanonicalSet(const std::vector<uint32_t>& triangles)
{
    std::vector<std::array<uint32_t, 3>> set;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
        set.push_back(Canonical(triangles[i], triangles[i + 1], triangles[i + 2]));
    // Sorting removes the order of the triangles, which Stripify may change, while duplicates
    // still count.
    std::sort(set.begin(), set.end());
    return set;
}

TEST(TriangleStrips, GridStripifiesAndConvertsBackToTheSameTrianglesWithTheSameWinding)
{
    const uint32_t size = 20;
    std::vector<uint32_t> triangles;
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x)
        {
            // Numbers the 21 by 21 grid points row by row; the two triangles of a cell share its
            // diagonal from a to d. Cell 0 gives 0, 1, 22 and 0, 22, 21.
            const uint32_t a = y * (size + 1) + x, b = a + 1, c = a + size + 1, d = c + 1;
            triangles.insert(triangles.end(), {a, b, d, a, d, c});
        }
    dynamic_array<uint32_t> strip(kMemTempAllocId);
    ASSERT_TRUE(Stripify(triangles.data(), uint32_t(triangles.size()), strip));
    const std::vector<uint32_t> back = Triangles32(ToVector(strip));
    EXPECT_EQ(CanonicalSet(back), CanonicalSet(triangles));
    // Strips do better than three indices per triangle on a grid.
    EXPECT_LT(strip.size(), triangles.size());
}

TEST(RadixSorter, RanksAreStableAcrossSuccessiveKeys)
{
    // Sorted by the second key, then by the first: the result orders by the
    // last key and keeps the earlier order among its equal keys.
    const uint32_t first[6] = {3, 1, 2, 3, 1, 2};
    const uint32_t second[6] = {1, 1, 0, 0, 1, 0};
    RadixSorter sorter;
    // The second Sort starts from the ranks this one leaves, 2, 3, 5, 0, 1, 4. That is why index 3
    // comes ahead of index 0 in the result, though both have the key 3.
    sorter.Sort(second, 6);
    const uint32_t* ranks = sorter.Sort(first, 6).GetRanks();
    EXPECT_EQ(std::vector<uint32_t>(ranks, ranks + 6), (std::vector<uint32_t>{1, 4, 2, 5, 3, 0}));

    // The third argument asks for signed order; compared as unsigned, -1 and -70000 would come
    // after 300. A new sorter is used so that no earlier ranks carry over.
    const int32_t signedKeys[5] = {5, -1, 300, -70000, 0};
    RadixSorter signedSorter;
    const uint32_t* signedRanks =
        signedSorter.Sort(reinterpret_cast<const uint32_t*>(signedKeys), 5, true).GetRanks();
    std::vector<uint32_t> order(signedRanks, signedRanks + 5);
    EXPECT_EQ(order, (std::vector<uint32_t>{3, 1, 4, 0, 2}));
}
} // namespace
