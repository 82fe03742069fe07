/*
 * Tests a hash table that remembers a plane and two integers for a position and direction.
 * Positions are quantised to cells and directions to six classes, so nearby queries share one
 * entry. The key tests pin down that quantisation, and the others insert and find through it,
 * including across table growth. Lookups must use the same cell size as the inserts.
 */
#include "Runtime/Core/Utilities/PlaneCache.h"

#include "Runtime/Core/Hash.h"

#include <gtest/gtest.h>

namespace
{
// Cells are therefore 0.5 wide in x and z and 2.0 tall in y.
const float kCell = 0.5f;
const Vector3f kPlusX(1, 0, 0), kMinusX(-1, 0, 0);

TEST(PlaneCache, KeysCombineTheCellAndTheDirection)
{
    // Same cell, same direction.
    EXPECT_EQ(PlaneCache::MakeKey(Vector3f(0.1f, 0, 0.2f), kPlusX, kCell),
              PlaneCache::MakeKey(Vector3f(0.4f, 1.9f, 0.3f), Vector3f(2, 1, -1), kCell));
    // The pair above shares a key because y = 1.9 is still below 2.0 and x is the largest part of
    // (2, 1, -1). Here only the sign of x differs, which is enough for another key.
    EXPECT_NE(PlaneCache::MakeKey(Vector3f(0.1f, 0, 0), kPlusX, kCell),
              PlaneCache::MakeKey(Vector3f(0.1f, 0, 0), kMinusX, kCell));

    // Cells are four times as tall as they are wide.
    const Vector3f origin(0, 0, 0);
    // 3.9 * 0.5 = 1.95 stays in the bottom cell; 4 * 0.5 = 2.0 already starts the next one.
    EXPECT_EQ(PlaneCache::MakeKey(origin, kPlusX, kCell), PlaneCache::MakeKey(Vector3f(0, 3.9f * kCell, 0), kPlusX, kCell));
    EXPECT_NE(PlaneCache::MakeKey(origin, kPlusX, kCell), PlaneCache::MakeKey(Vector3f(0, 4 * kCell, 0), kPlusX, kCell));
    // Coordinates round down, not towards zero, so -0.1 falls in cell -1 rather than sharing cell
    // 0.
    EXPECT_NE(PlaneCache::MakeKey(origin, kPlusX, kCell), PlaneCache::MakeKey(Vector3f(-0.1f, 0, 0), kPlusX, kCell));

    // The hash of the 12 cell bytes, the direction class in the low bits.
    const int32_t cell[3] = {3, -1, 2};
    const uint64_t hash = MurmurHash64A(cell, sizeof(cell), 0xdeadbeef186726feULL);
    // x: 1.6 / 0.5 = 3.2 gives 3; y: -0.5 / 2 = -0.25 gives -1; z: 1.2 / 0.5 = 2.4 gives 2.
    const Vector3f p(1.6f, -0.5f, 1.2f);
    struct Case
    {
        Vector3f direction;
        uint64_t directionClass;
    };
    const Case cases[] = {
        {Vector3f(1, 1, 1), 0},     // |x| wins ties
        {Vector3f(-1, 0.5f, 0), 1},
        {Vector3f(0, 0, 0), 1},     // zero counts as negative
        {Vector3f(0, 2, 2), 2},     // |y| wins ties over z
        {Vector3f(0.1f, -2, 1), 3},
        {Vector3f(0, 0, 3), 4},
        {Vector3f(0.5f, 0, -3), 5},
    };
    // The classes 0 to 5 change at most the lowest three bits of the hash.
    for (const Case& c : cases)
        EXPECT_EQ(hash ^ c.directionClass, PlaneCache::MakeKey(p, c.direction, kCell));
}

TEST(PlaneCache, InsertOverwritesAnExistingKey)
{
    PlaneCache cache;
    Vector4f plane;
    int first = 0, second = 0;
    EXPECT_FALSE(cache.Find(Vector3f(0, 0, 0), kPlusX, plane, first, second, kCell));

    EXPECT_TRUE(cache.Insert(Vector3f(0.1f, 0, 0), kPlusX, Vector4f(0, 1, 0, 2), 7, 8, kCell));
    EXPECT_TRUE(cache.Insert(Vector3f(0.2f, 0, 0), kPlusX, Vector4f(1, 0, 0, 3), 9, 10, kCell));
    // x = 0.1 and 0.2 lie in one cell, so the second insert replaced the plane and both integers
    // instead of adding an entry.
    EXPECT_EQ(1u, cache.GetCount());
    ASSERT_TRUE(cache.Find(Vector3f(0.3f, 0.1f, 0.1f), kPlusX, plane, first, second, kCell));
    EXPECT_EQ(Vector4f(1, 0, 0, 3), plane);
    EXPECT_EQ(9, first);
    EXPECT_EQ(10, second);
    EXPECT_FALSE(cache.Find(Vector3f(0.1f, 0, 0), kMinusX, plane, first, second, kCell));
}

TEST(PlaneCache, GrowsFromThirtyTwoToSixtyFourSlotsAtTheSeventeenthInsert)
{
    PlaneCache cache;
    EXPECT_EQ(32u, cache.GetSlotCount());
    // Multiples of 0.5 are exact in a float, so each i lands in a cell of its own.
    for (int i = 0; i < 16; ++i)
        cache.Insert(Vector3f(i * kCell, 0, 0), kPlusX, Vector4f(0, 0, 1, (float)i), i, -i, kCell);
    EXPECT_EQ(32u, cache.GetSlotCount());
    EXPECT_EQ(16u, cache.GetCount());
    // 16 entries fill half of the 32 slots; one more doubles the table.
    cache.Insert(Vector3f(16 * kCell, 0, 0), kPlusX, Vector4f(0, 0, 1, 16), 16, -16, kCell);
    EXPECT_EQ(64u, cache.GetSlotCount());

    // Everything survives the rebuild, and many more inserts after it.
    for (int i = 17; i < 1000; ++i)
        cache.Insert(Vector3f((i % 40) * kCell, (i / 40) * 4 * kCell, 0), i % 2 ? kPlusX : kMinusX,
                     Vector4f(0, 0, 1, (float)i), i, -i, kCell);
    // All 1000 keys differ. 1024 slots take 512 entries before growing, so 1000 entries need 2048.
    EXPECT_EQ(2048u, cache.GetSlotCount());
    for (int i = 0; i < 1000; ++i)
    {
        // Position and direction must repeat the insert formulas: the first 17 entries all face
        // +x, while later ones alternate with the parity of i.
        const Vector3f p = i < 17 ? Vector3f(i * kCell, 0, 0) : Vector3f((i % 40) * kCell, (i / 40) * 4 * kCell, 0);
        const Vector3f d = i < 17 || i % 2 ? kPlusX : kMinusX;
        Vector4f plane;
        int first = 0, second = 0;
        ASSERT_TRUE(cache.Find(p, d, plane, first, second, kCell)) << i;
        EXPECT_EQ(i, first);
        EXPECT_EQ(-i, second);
        EXPECT_EQ((float)i, plane.w);
    }
}
} // namespace
