/*
 * Holds the random bindings to an independent copy of the generator, draw by draw. Seeding both
 * with the same number keeps them in step only while both use up the same number of values, so the
 * tests also pin down how many steps a call takes. The bindings draw from one shared generator,
 * which is why each test seeds it first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "Runtime/Bindings/InternalCalls/ArdynEngineRandom.h"
#include "Runtime/Bindings/ScriptingRandom.h"

namespace
{
// The generator as the engine defines it, written out independently.
struct ReferenceXorshift
{
    uint32_t s[4];
    explicit ReferenceXorshift(uint32_t seed)
    {
        s[0] = seed;
        // Multiplied in 64 bits and cut to 32, which is the product modulo 2^32.
        for (int i = 1; i < 4; ++i)
            s[i] = static_cast<uint32_t>(1812433253ull * s[i - 1] + 1ull);
    }
    uint32_t Next()
    {
        // Mixes the oldest word into the newest. The state moves down one place, and s[3] still
        // holds its old value when the last step reads it.
        uint32_t t = s[0] ^ (s[0] << 11);
        s[0] = s[1];
        s[1] = s[2];
        s[2] = s[3];
        s[3] = s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8);
        return s[3];
    }
};

float UnitOf(uint32_t w)
{
    // The bit pattern of the float just above 2^-23. With exactly 2^-23 the largest 23-bit value
    // would give slightly less than 1; this scale rounds it to 1.
    uint32_t bits = 0x34000001u;
    float scale;
    std::memcpy(&scale, &bits, sizeof(scale));
    return static_cast<float>(w & 0x7fffff) * scale;
}
}

TEST(RandomBindings, ASeededSequenceIsReproducibleAndFollowsTheGenerator)
{
    GetScriptingRandom().Seed(12345);
    ReferenceXorshift reference(12345);
    for (int i = 0; i < 50; ++i)
    {
        uint32_t w = reference.Next();
        float u = UnitOf(w);
        switch (i % 3)
        {
        case 0:
            EXPECT_EQ(Random_get_value(), u);
            break;
        case 1:
            // The unit value weights the first bound, so u = 0 gives 7 and u = 1 gives -3.
            EXPECT_EQ(Random_Range(-3.0f, 7.0f), -3.0f * u + 7.0f * (1.0f - u));
            break;
        default:
            EXPECT_EQ(Random_RandomRangeInt(10, 20), static_cast<int>(10 + w % 10));
            break;
        }
    }
}

TEST(RandomBindings, EqualIntegerBoundsReturnTheBoundWithoutAStep)
{
    GetScriptingRandom().Seed(7);
    ReferenceXorshift reference(7);
    EXPECT_EQ(Random_RandomRangeInt(5, 5), 5);
    EXPECT_EQ(Random_RandomRangeInt(-9, -9), -9);
    // The next draw is the generator's first value: nothing was consumed.
    EXPECT_EQ(Random_get_value(), UnitOf(reference.Next()));
}

TEST(RandomBindings, IntegerRangesExcludeMaxAndReversedRangesLieBetweenTheBounds)
{
    GetScriptingRandom().Seed(99);
    std::set<int> forward, reversed, unit;
    for (int i = 0; i < 400; ++i)
    {
        forward.insert(Random_RandomRangeInt(0, 4));
        // The first bound is included and the second left out in this order too: 3 minus 0, 1 or
        // 2.
        reversed.insert(Random_RandomRangeInt(3, 0));
        unit.insert(Random_RandomRangeInt(0, 1));
    }
    EXPECT_EQ(forward, (std::set<int>{ 0, 1, 2, 3 }));
    EXPECT_EQ(reversed, (std::set<int>{ 1, 2, 3 }));
    EXPECT_EQ(unit, (std::set<int>{ 0 }));
    // The full integer span does not overflow.
    for (int i = 0; i < 100; ++i)
    {
        // The span is 2^32 - 1, which does not fit a signed int.
        int v = Random_RandomRangeInt(-2147483647 - 1, 2147483647);
        EXPECT_LT(v, 2147483647);
    }
}

TEST(RandomBindings, FloatRangesIncludeBothBoundsInEitherOrder)
{
    GetScriptingRandom().Seed(3);
    for (int i = 0; i < 500; ++i)
    {
        float v = Random_Range(2.0f, 1.0f);
        EXPECT_GE(v, 1.0f);
        EXPECT_LE(v, 2.0f);
        float u = Random_get_value();
        EXPECT_GE(u, 0.0f);
        EXPECT_LE(u, 1.0f);
    }
    // The unit value's ends: low bits all clear gives 0, all set gives 1.
    EXPECT_EQ(UnitOf(0), 0.0f);
    EXPECT_FLOAT_EQ(UnitOf(0x7fffff), 1.0f);
    EXPECT_EQ(2.0f * UnitOf(0) + 1.0f * (1.0f - UnitOf(0)), 1.0f);
}
