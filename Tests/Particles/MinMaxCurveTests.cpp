/*
 * These tests check how particle curves and gradients turn a time and a random value into a number
 * or a colour. Curves are built in one step from a state, a scalar and key lists, and that step
 * also decides whether a polynomial or a key search answers later calls. The expected values cover
 * both routes, the borders between segments and the range a curve can reach. The gradient tests
 * pin down the integer rounding of blends and the handling of times outside 0 to 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Particles/MinMaxCurve.h"
#include "Tests/Particles/ParticleTestSupport.h"

using namespace ParticleTests;

namespace
{
const float kInfinity = std::numeric_limits<float>::infinity();

// The upper curve comes before the lower one, and the lower may be left out for states that use a
// single curve. No further call follows SetCurves, so the optimized flag the tests read must be
// settled by it.
MinMaxCurve CurveOf(int state, float scalar, const AnimationCurve& max, const AnimationCurve& min = AnimationCurve())
{
    MinMaxCurve curve;
    curve.SetCurves(state, scalar, max, min);
    return curve;
}
} // namespace

TEST(MinMaxCurve, RandomBetweenConstantsBlendsTheFirstKeysTimesTheScalar)
{
    MinMaxCurve curve = CurveOf(MinMaxCurve::kStateRandomBetweenScalars, 3.0f, Points({{0, 2}, {1, 2}}),
                                Points({{0, 1}, {1, 1}}));
    // The random value blends from the lower to the upper key before scaling: (1 + 0.25 * (2 - 1))
    // * 3 = 3.75. At 0 the lower key alone counts, 1 * 3 = 3.
    EXPECT_FLOAT_EQ(3.75f, curve.Evaluate(0.7f, 0.25f));
    EXPECT_FLOAT_EQ(3.0f, curve.Evaluate(0.0f, 0.0f));
}

TEST(MinMaxCurve, ThreeKeysSplitThePolynomialAtTheMiddleKey)
{
    // A first segment held at 0 (stepped), then 1 from the middle key on.
    Keyframe first(0.0f, 0.0f);
    // An infinite slope makes the segment stepped: it holds its first value until the next key.
    first.outSlope = kInfinity;
    AnimationCurve keys;
    keys.AddKey(first);
    keys.AddKey(Keyframe(0.5f, 1.0f));
    keys.AddKey(Keyframe(1.0f, 1.0f));
    MinMaxCurve curve = CurveOf(MinMaxCurve::kStateCurve, 2.0f, keys);
    // Asserted first, because the split time belongs to the polynomial form that an optimized
    // curve uses.
    ASSERT_TRUE(curve.isOptimized);
    EXPECT_FLOAT_EQ(0.5f, curve.maxPolynomial.splitTime);
    // The split time itself still belongs to the first segment, so 0.5 gives 0 and the jump to 1 *
    // 2 shows just after it.
    EXPECT_FLOAT_EQ(0.0f, curve.Evaluate(0.5f, 0.3f));
    EXPECT_FLOAT_EQ(2.0f, curve.Evaluate(0.5001f, 0.3f));
    EXPECT_FLOAT_EQ(2.0f, curve.Evaluate(1.0f, 0.3f));
}

// The polynomial form holds two segments and needs the last key at 1. A curve that ends at 0.99 or
// has four keys falls back to the key search, which has to match the animation curve times the
// scalar.
TEST(MinMaxCurve, CurvesThatDoNotSpanZeroToOneWithThreeKeysAreSearched)
{
    const struct
    {
        const char* name;
        AnimationCurve keys;
    } cases[] = {
        {"last key at 0.99", Points({{0, 0}, {0.99f, 1}})},
        {"four keys", Points({{0, 0}, {0.3f, 2}, {0.6f, 1}, {1, 3}})},
    };
    for (const auto& c : cases)
    {
        MinMaxCurve curve = CurveOf(MinMaxCurve::kStateCurve, 2.0f, c.keys);
        EXPECT_FALSE(curve.isOptimized) << c.name;
        // The last time, 0.995, lies beyond the final key of the first case and so covers
        // evaluation past the end.
        for (float t : {0.1f, 0.45f, 0.995f})
            EXPECT_FLOAT_EQ(2.0f * c.keys.Evaluate(t), curve.Evaluate(t, 0.5f)) << c.name << " at " << t;
    }
    // Random between two such curves blends them by r.
    MinMaxCurve two = CurveOf(MinMaxCurve::kStateRandomBetweenCurves, 1.0f, Points({{0, 4}, {0.99f, 4}}),
                              Points({{0, 2}, {0.99f, 2}}));
    // The random value weights the upper curve: 0.25 * 4 + 0.75 * 2 = 2.5.
    EXPECT_FLOAT_EQ(0.25f * 4.0f + 0.75f * 2.0f, two.Evaluate(0.5f, 0.25f));
}

TEST(MinMaxCurve, NoKeysEvaluateToZeroWithAnEmptyRange)
{
    MinMaxCurve curve = CurveOf(MinMaxCurve::kStateCurve, 1.0f, AnimationCurve());
    EXPECT_TRUE(curve.isOptimized);
    EXPECT_EQ(0.0f, curve.Evaluate(0.5f, 0.5f));
    const std::pair<float, float> range = curve.GetRange();
    // The empty range is inverted, low at plus infinity and high at minus infinity, so merging it
    // with another range by minimum and maximum leaves the other unchanged.
    EXPECT_EQ(kInfinity, range.first);
    EXPECT_EQ(-kInfinity, range.second);
}

TEST(MinMaxCurve, RangesCoverKeysAndSegmentExtremes)
{
    const struct
    {
        const char* name;
        MinMaxCurve curve;
        float low, high;
    } cases[] = {
        // Mode 0 keeps the default curve's keys: (scalar, scalar).
        {"constant", [] { MinMaxCurve c; c.SetScalar(2.5f); return c; }(), 2.5f, 2.5f},
        {"negative scalar swaps", CurveOf(1, -2.0f, Points({{0, 0}, {1, 1}})), -2.0f, 0.0f},
        {"random curves union", CurveOf(2, 1.0f, Points({{0, 1}, {1, 3}}), Points({{0, -1}, {1, 0}})), -1.0f, 3.0f},
        // Zero slopes at both keys: the segment's extremes are its ends.
        {"flat keys", CurveOf(1, 1.0f, Points({{0, 0}, {0.5f, 4}, {1, 1}})), 0.0f, 4.0f},
    };
    for (const auto& c : cases)
    {
        const std::pair<float, float> range = c.curve.GetRange();
        EXPECT_FLOAT_EQ(c.low, range.first) << c.name;
        EXPECT_FLOAT_EQ(c.high, range.second) << c.name;
    }
    // A bump between two keys: the derivative's root inside the segment
    // counts, beyond both key values.
    Keyframe a(0.0f, 0.0f), b(1.0f, 0.0f);
    // With slopes 4 and -4 the segment is 4t(1 - t), which peaks at 1 for t = 0.5 while both keys
    // are 0.
    a.outSlope = 4.0f;
    b.inSlope = -4.0f;
    AnimationCurve bump;
    bump.AddKey(a);
    bump.AddKey(b);
    const std::pair<float, float> range = CurveOf(1, 1.0f, bump).GetRange();
    EXPECT_FLOAT_EQ(0.0f, range.first);
    EXPECT_NEAR(1.0f, range.second, 1e-5f);
}

TEST(MinMaxGradient, BlendsByTheRandomByteWithoutQuiteReachingTheUpperColour)
{
    MinMaxGradient gradient;
    gradient.minMaxState = MinMaxGradient::kStateRandomBetweenColors;
    gradient.minColor = ColorRGBA32(0, 0, 0, 0);
    gradient.maxColor = ColorRGBA32(255, 255, 255, 255);
    // The byte acts as a fraction of 256, so 255 gives 255 * 255 / 256, about 254.004, which is
    // cut to 254.
    EXPECT_EQ(ColorRGBA32(254, 254, 254, 254), gradient.Evaluate(0.3f, 255));
    EXPECT_EQ(ColorRGBA32(0, 0, 0, 0), gradient.Evaluate(0.3f, 0));
    // A downward blend rounds toward minus infinity.
    EXPECT_EQ(ColorRGBA32(254, 254, 254, 254), BlendColors(ColorRGBA32(255, 255, 255, 255), ColorRGBA32(0, 0, 0, 0), 1));

    gradient.minMaxState = MinMaxGradient::kStateColor;
    gradient.maxColor = ColorRGBA32(10, 20, 30, 40);
    // A single colour comes back unchanged whatever the time and the random byte are.
    EXPECT_EQ(ColorRGBA32(10, 20, 30, 40), gradient.Evaluate(0.9f, 77));
}

TEST(MinMaxGradient, TheLookupOfBlackToWhiteIsHalfGreyAtHalfTime)
{
    GradientNEW gradient;
    const GradientColorKey colors[] = {{ColorRGBAf(0, 0, 0, 1), 0.0f}, {ColorRGBAf(1, 1, 1, 1), 1.0f}};
    const GradientAlphaKey alphas[] = {{1.0f, 0.0f}, {1.0f, 1.0f}};
    gradient.SetKeys(colors, 2, alphas, 2);
    GradientLookup lookup;
    BuildGradientLookup(gradient, lookup);
    // Half of 255 is 127.5, and the fraction is dropped, not rounded up.
    EXPECT_EQ(ColorRGBA32(127, 127, 127, 255), EvaluateGradientLookup(lookup, 0.5f));
    EXPECT_EQ(ColorRGBA32(0, 0, 0, 255), EvaluateGradientLookup(lookup, -1.0f));
    // Times outside the range clamp to the nearer end, and NaN gives the colour at the start.
    EXPECT_EQ(ColorRGBA32(0, 0, 0, 255), EvaluateGradientLookup(lookup, std::nanf("")));
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), EvaluateGradientLookup(lookup, 2.0f));
}
