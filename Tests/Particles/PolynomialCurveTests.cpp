/*
 * Checks the integrals of curves held as polynomial segments, and the cubic solver. Build turns
 * keys into segments scaled by its second argument; IntegrateOnce and IntegrateTwice then change
 * the curve in place, so a test that needs both integrates copies. Each has its own evaluation
 * function. Most curves here are flat, so a value v must integrate to v × t and then to v × t² /
 * 2.
 */
#include <gtest/gtest.h>

#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/PolynomialCurve.h"
#include "Tests/Particles/ParticleTestSupport.h"

using namespace ParticleTests;

namespace
{
// Spreads the keys from 0 to 1 with both ends included. The count must be at least 2, since a
// single key would divide zero by zero.
AnimationCurve EvenKeys(int count, float value)
{
    AnimationCurve curve;
    for (int i = 0; i < count; ++i)
        curve.AddKey(Keyframe(float(i) / float(count - 1), value));
    return curve;
}
} // namespace

TEST(PolynomialCurve, SegmentsFollowTheKeysWithConstantEnds)
{
    const struct
    {
        const char* name;
        AnimationCurve keys;
        // Keys at 0.2 and 0.8 need a segment between them and a constant one on either side, hence
        // 3. One key or none leaves a single constant.
        int segments;
    } cases[] = {
        {"keys at 0 and 1", Points({{0, 1}, {1, 2}}), 1},
        {"keys at 0.2 and 0.8", Points({{0.2f, 1}, {0.8f, 2}}), 3},
        {"one key", Points({{0.5f, 3}}), 1},
        {"no key", AnimationCurve(), 1},
        {"nine keys", EvenKeys(9, 1.0f), 8},
    };
    for (const auto& c : cases)
    {
        PolynomialCurve curve;
        curve.Build(c.keys, 1.0f);
        EXPECT_EQ(c.segments, curve.segmentCount) << c.name;
        // The last segment ends a little past 1, so that a time of exactly 1 still falls inside
        // it.
        EXPECT_FLOAT_EQ(1.01f, curve.segmentEnd[curve.segmentCount - 1]) << c.name;
    }
    EXPECT_TRUE(PolynomialCurve::Qualifies(EvenKeys(9, 1.0f)));
    // The limit is eight segments, not a number of keys: nine even keys need eight, ten need nine.
    EXPECT_FALSE(PolynomialCurve::Qualifies(EvenKeys(10, 1.0f)));
    EXPECT_TRUE(PolynomialCurve::Qualifies(AnimationCurve()));
    // Eight keys inside (0, 1): seven segments plus both constant ends.
    AnimationCurve inner;
    for (int i = 1; i <= 8; ++i)
        inner.AddKey(Keyframe(float(i) / 9.0f, 0.0f));
    EXPECT_FALSE(PolynomialCurve::Qualifies(inner));
}

TEST(PolynomialCurve, ConstantIntegralsAndTheirEnds)
{
    PolynomialCurve once, twice;
    once.Build(Points({{0, 2}, {1, 2}}), 1.0f);
    // Copied before either is integrated, because integrating overwrites the segments.
    twice = once;
    once.IntegrateOnce();
    twice.IntegrateTwice();
    EXPECT_FLOAT_EQ(1.0f, once.EvaluateIntegral(0.5f));
    EXPECT_FLOAT_EQ(0.25f, twice.EvaluateDoubleIntegral(0.5f));
    // Past the last segment: the value at its end, not a fallback 1.
    EXPECT_FLOAT_EQ(once.EvaluateIntegral(1.01f), once.EvaluateIntegral(5.0f));
    // The curve stops at 1.01, so the integral stays at 2 × 1.01 = 2.02 from there on.
    EXPECT_FLOAT_EQ(2.02f, once.EvaluateIntegral(5.0f));

    // Constant ends before and after the keys integrate like the keys.
    PolynomialCurve ends;
    ends.Build(Points({{0.2f, 3}, {0.8f, 3}}), 2.0f);
    ends.IntegrateOnce();
    // The scale makes the value 3 × 2 = 6. Each segment must start from the area before it: at 0.9
    // that is 1.2 + 3.6 + 0.6 = 5.4.
    EXPECT_NEAR(6.0f * 0.5f, ends.EvaluateIntegral(0.5f), 1e-5f);
    EXPECT_NEAR(6.0f * 0.9f, ends.EvaluateIntegral(0.9f), 1e-5f);
}

TEST(PolynomialCurve, RangesOfTheIntegrals)
{
    PolynomialCurve curve;
    curve.Build(Points({{0, 2}, {1, 2}}), 1.0f);
    PolynomialCurve once = curve, twice = curve;
    once.IntegrateOnce();
    twice.IntegrateTwice();
    // The pair is the lowest and the highest value. The integral only rises here, so these lie at
    // 0 and at 1.01.
    const std::pair<float, float> integral = once.IntegralRange();
    EXPECT_FLOAT_EQ(0.0f, integral.first);
    EXPECT_NEAR(2.02f, integral.second, 1e-5f);
    // The second integral is sampled from 0.05 on, never at 0.
    const std::pair<float, float> doubleIntegral = twice.DoubleIntegralRange();
    EXPECT_FLOAT_EQ(0.05f * 0.05f, doubleIntegral.first);
    // Sampling stops at 1, not at the segment's end, where the value would be 1.0201.
    EXPECT_FLOAT_EQ(1.0f, doubleIntegral.second);

    // The same through a parameter, optimized (two-segment form) or not.
    MinMaxCurve optimized;
    optimized.SetCurves(MinMaxCurve::kStateCurve, 2.0f, Points({{0, 1}, {1, 1}}), AnimationCurve());
    ASSERT_TRUE(optimized.isOptimized);
    // The two-segment form ends at 1 and gives 2. The five-key curve below is not optimized, so
    // its range runs on to 1.01 and gives 2.02.
    EXPECT_FLOAT_EQ(2.0f, IntegralRange(optimized).second);
    EXPECT_FLOAT_EQ(1.0f, DoubleIntegralRange(optimized).second);
    MinMaxCurve searched;
    searched.SetCurves(MinMaxCurve::kStateCurve, 2.0f, EvenKeys(5, 1.0f), AnimationCurve());
    ASSERT_FALSE(searched.isOptimized);
    EXPECT_NEAR(2.02f, IntegralRange(searched).second, 1e-5f);
}

TEST(PolynomialCurve, TwoSegmentFormsIntegrateAcrossTheSplit)
{
    MinMaxCurve curve;
    curve.SetCurves(MinMaxCurve::kStateCurve, 1.0f, Points({{0, 2}, {0.5f, 2}, {1, 2}}), AnimationCurve());
    ASSERT_TRUE(curve.isOptimized);
    // These return new polynomials and leave the curve as it was, so both can start from it.
    const TwoSegmentPolynomial once = curve.maxPolynomial.IntegratedOnce();
    const TwoSegmentPolynomial twice = curve.maxPolynomial.IntegratedTwice();
    // Past the split the second segment must carry on from the first. At 0.75 the first integral
    // is 1 + 0.5 = 1.5, and the second is 0.25 + 0.25 + 0.0625 = 0.5625.
    for (float t : {0.25f, 0.5f, 0.75f, 1.0f})
    {
        EXPECT_NEAR(2.0f * t, once.EvaluateIntegral(t), 1e-5f) << t;
        EXPECT_NEAR(t * t, twice.EvaluateDoubleIntegral(t), 1e-5f) << t;
    }
}

TEST(SolveCubic, RootsOfCubicsAndNearlyQuadratics)
{
    float roots[3];
    // (x - 1)(x - 2)(x - 3)
    int count = SolveCubic(1.0f, -6.0f, 11.0f, -6.0f, roots);
    // The count is asserted before sorting, since only that many roots are sure to be written.
    // Sorting keeps the test independent of the solver's order.
    ASSERT_EQ(3, count);
    std::sort(roots, roots + 3);
    EXPECT_NEAR(1.0f, roots[0], 1e-4f);
    EXPECT_NEAR(2.0f, roots[1], 1e-4f);
    EXPECT_NEAR(3.0f, roots[2], 1e-4f);

    // a = 0.00005 is a quadratic: (x - 1)(x + 2) has two roots, not three.
    count = SolveCubic(0.00005f, 1.0f, 1.0f, -2.0f, roots);
    // The small cubic term is dropped, not just its far root near -20000: keeping it would shift
    // the root at -2 by about 0.0001, more than the tolerance.
    ASSERT_EQ(2, count);
    std::sort(roots, roots + 2);
    EXPECT_NEAR(-2.0f, roots[0], 1e-5f);
    EXPECT_NEAR(1.0f, roots[1], 1e-5f);

    // One real root: x^3 + x + 1.
    count = SolveCubic(1.0f, 0.0f, 1.0f, 1.0f, roots);
    ASSERT_EQ(1, count);
    // This root has no simple value, so it is put back into the equation instead.
    EXPECT_NEAR(0.0f, roots[0] * roots[0] * roots[0] + roots[0] + 1.0f, 1e-4f);
    // Linear and degenerate forms.
    EXPECT_EQ(1, SolveCubic(0.0f, 0.0f, 2.0f, -4.0f, roots));
    EXPECT_FLOAT_EQ(2.0f, roots[0]);
    // 1 = 0 has no solution, so nothing in roots may be read.
    EXPECT_EQ(0, SolveCubic(0.0f, 0.0f, 0.0f, 1.0f, roots));
}
