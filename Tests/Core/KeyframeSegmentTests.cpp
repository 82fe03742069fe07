/*
 * Checks the helpers that turn the segment between two keyframes into a step, holding the left
 * key's value when a slope facing the segment is positive infinity. Each helper gets an already
 * computed value, slope or coefficient set and either overwrites it or leaves it alone, so the
 * tests start from recognisable numbers and look for changes. Floats and vectors are decided per
 * component, while quaternion values and coefficients switch as a whole.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Core/Math/KeyframeSegments.h"

namespace
{
// Only this sign marks a step; negative infinity and NaN are ordinary slopes to the helpers.
const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

Keyframe FloatKey(float time, float value, float inSlope, float outSlope)
{
    Keyframe key(time, value);
    key.inSlope = inSlope;
    key.outSlope = outSlope;
    return key;
}
}

TEST(KeyframeSegments, FloatSegmentIsSteppedOnlyByPositiveInfinity)
{
    // Holds the two slopes that face the segment: the left key's outgoing and the right key's
    // incoming one.
    struct Case { float lhsOut; float rhsIn; bool stepped; };
    const Case cases[] = {
        { kInf, 0.0f, true },
        { 0.0f, kInf, true },
        { kInf, kInf, true },
        { 1.0f, 2.0f, false },
        { -kInf, 0.0f, false },
        { 0.0f, -kInf, false },
        { kNaN, kNaN, false },
    };
    for (const Case& c : cases)
    {
        Keyframe lhs = FloatKey(0, 3.0f, 0, c.lhsOut);
        Keyframe rhs = FloatKey(1, 7.0f, c.rhsIn, 0);

        float value = 5.5f;
        ApplySteppedValue(lhs, rhs, value);
        EXPECT_EQ(value, c.stepped ? 3.0f : 5.5f) << c.lhsOut << " " << c.rhsIn;

        float slope = 0.25f;
        ApplySteppedSlope(lhs, rhs, slope);
        EXPECT_EQ(slope, c.stepped ? kInf : 0.25f);

        float coefficients[4] = { 1, 2, 3, 4 };
        // A stepped segment becomes a constant curve: three zero coefficients and the left value,
        // 3, in the last.
        ApplySteppedCoefficients(lhs, rhs, coefficients);
        if (c.stepped)
        {
            EXPECT_EQ(coefficients[0], 0.0f);
            EXPECT_EQ(coefficients[1], 0.0f);
            EXPECT_EQ(coefficients[2], 0.0f);
            EXPECT_EQ(coefficients[3], 3.0f);
        }
        else
        {
            EXPECT_EQ(coefficients[3], 4.0f);
        }
    }
}

TEST(KeyframeSegments, VectorSegmentIsSteppedPerComponent)
{
    KeyframeTpl<Vector3f> lhs(0.0f, Vector3f(1, 2, 3));
    KeyframeTpl<Vector3f> rhs(1.0f, Vector3f(4, 5, 6));
    // Only y is stepped, so y takes 2 from lhs while x and z keep what was passed in.
    rhs.inSlope = Vector3f(0, kInf, 0);

    Vector3f coefficients[4] = { Vector3f(1, 1, 1), Vector3f(2, 2, 2), Vector3f(3, 3, 3), Vector3f(4, 4, 4) };
    ApplySteppedCoefficients(lhs, rhs, coefficients);
    EXPECT_EQ(coefficients[0], Vector3f(1, 0, 1));
    EXPECT_EQ(coefficients[1], Vector3f(2, 0, 2));
    EXPECT_EQ(coefficients[2], Vector3f(3, 0, 3));
    EXPECT_EQ(coefficients[3], Vector3f(4, 2, 4));

    Vector3f value(9, 9, 9);
    ApplySteppedValue(lhs, rhs, value);
    EXPECT_EQ(value, Vector3f(9, 2, 9));

    Vector3f slope(0.5f, 0.5f, 0.5f);
    ApplySteppedSlope(lhs, rhs, slope);
    EXPECT_EQ(slope, Vector3f(0.5f, kInf, 0.5f));
}

TEST(KeyframeSegments, QuaternionSegmentIsSteppedAsAWhole)
{
    KeyframeTpl<Quaternionf> lhs(0.0f, Quaternionf(0.1f, 0.2f, 0.3f, 0.9f));
    KeyframeTpl<Quaternionf> rhs(1.0f, Quaternionf(0.5f, 0.5f, 0.5f, 0.5f));
    // One infinite component, z, is enough to replace all four components of the value.
    lhs.outSlope = Quaternionf(0, 0, kInf, 0);

    Quaternionf value(0, 0, 0, 1);
    ApplySteppedValue(lhs, rhs, value);
    EXPECT_EQ(value, lhs.value);

    Quaternionf coefficients[4] = { Quaternionf(1, 1, 1, 1), Quaternionf(2, 2, 2, 2), Quaternionf(3, 3, 3, 3), Quaternionf(4, 4, 4, 4) };
    ApplySteppedCoefficients(lhs, rhs, coefficients);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(coefficients[i], Quaternionf(0, 0, 0, 0));
    EXPECT_EQ(coefficients[3], lhs.value);

    // The slope rule stays per component.
    Quaternionf slope(1, 1, 1, 1);
    ApplySteppedSlope(lhs, rhs, slope);
    EXPECT_EQ(slope, Quaternionf(1, 1, kInf, 1));

    // Without a stepped component nothing changes.
    lhs.outSlope = Quaternionf(-kInf, 0, 0, 0);
    value = Quaternionf(0, 0, 0, 1);
    ApplySteppedValue(lhs, rhs, value);
    EXPECT_EQ(value, Quaternionf(0, 0, 0, 1));
}
