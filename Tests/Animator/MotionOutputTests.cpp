/*
 * Checks how MotionOutput records are combined: a weighted blend of several motions, then the
 * override and additive blends of one layer over another. MotionOutputOf() fills a record's
 * transforms alike, so an output field shows whether it was blended, left cleared or skipped by
 * the mask. The two flags before the mask choose the case: the first is set for root-motion bones,
 * the second for humanoids.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Runtime/Animator/movanta/MotionOutput.h"
#include "Runtime/Animator/movanta/xform.h"

using namespace movanta;
using namespace movanta::animation;
using namespace movanta::math;

namespace
{
void ExpectNear(const float4& expected, const float4& actual, float tolerance, const char* what)
{
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(expected[c], actual[c], tolerance) << what << " lane " << c;
}

human::HumanPoseMask FullMask()
{
    human::HumanPoseMask mask;
    human::HumanPoseMaskFill(mask);
    return mask;
}

// Gives all seven transforms the same translation and rotation and leaves their scale at its
// default.
MotionOutput MotionOutputOf(float tx, const float4& q, float gravity)
{
    MotionOutput m;
    for (xform* x : {&m.m_DX, &m.m_MotionX, &m.m_MotionStartX, &m.m_MotionStopX, &m.m_PrevRootX, &m.m_PrevLeftFootX,
                     &m.m_PrevRightFootX})
    {
        x->t = float4(tx, 0, 0, 0);
        x->q = q;
    }
    m.m_GravityWeight = gravity;
    return m;
}

// A 45 degree turn about y, written as the sine and cosine of 22.5 degrees.
const float4 kTurn = Normalize(float4(0, 0.38268343f, 0, 0.92387953f));
} // namespace

TEST(MotionOutput, LeafBlendFillsMissingWeightWithTheIdentity)
{
    const MotionOutput a = MotionOutputOf(2, kTurn, 1);
    const MotionOutput* motions[] = {&a};
    const float weights[] = {0.25f};
    MotionOutput out;
    MotionOutputBlend(out, motions, weights, 1, true, false, FullMask());
    // A quarter of the translation 2. The missing 0.75 adds nothing to a translation, but adds
    // 0.75 of (0, 0, 0, 1) to a rotation.
    EXPECT_FLOAT_EQ(0.5f, out.m_DX.t.x);
    ExpectNear(Normalize(kTurn * 0.25f + float4(0, 0, 0, 0.75f)), out.m_DX.q, 1e-6f, "delta");
    ExpectNear(Normalize(kTurn * 0.25f + float4(0, 0, 0, 0.75f)), out.m_MotionStopX.q, 1e-6f, "stop");
    // Gravity is averaged over the weight present, 0.25 * 1 / 0.25, so a missing weight doesn't
    // lower it.
    EXPECT_FLOAT_EQ(1.0f, out.m_GravityWeight);
    // Previous frames belong to humanoids: left cleared.
    ExpectNear(float4(0, 0, 0, 0), out.m_PrevRootX.q, 0, "previous");

    // Weights summing to 1 mix in no identity; q and -q blend to q.
    const MotionOutput b = MotionOutputOf(0, kTurn * -1.0f, 0);
    const MotionOutput* pair[] = {&a, &b};
    const float halves[] = {0.5f, 0.5f};
    MotionOutputBlend(out, pair, halves, 2, true, false, FullMask());
    ExpectNear(kTurn, out.m_DX.q, 1e-6f, "opposite hemispheres");
    EXPECT_FLOAT_EQ(1.0f, out.m_DX.t.x);
    EXPECT_FLOAT_EQ(0.5f, out.m_GravityWeight);

    const float zeros[] = {0, 0};
    // out still holds the last result, so this also shows that a blend with no weight overwrites
    // old values. The weight sum is 0 here, and gravity must come out as 0 rather than as a
    // division by it.
    MotionOutputBlend(out, pair, zeros, 2, true, false, FullMask());
    EXPECT_EQ(0.0f, out.m_GravityWeight);
    ExpectNear(float4(0, 0, 0, 1), out.m_DX.q, 0, "no weight");
    ExpectNear(float4(0, 0, 0, 1), out.m_MotionX.q, 0, "no weight");
}

TEST(MotionOutput, HumanoidMasksSelectTheDeltaAndThePreviousFeet)
{
    const MotionOutput a = MotionOutputOf(1, kTurn, 1);
    const MotionOutput* motions[] = {&a};
    const float weights[] = {0.5f};
    struct Case
    {
        int clearedBit;
        bool delta;
        bool previous;
    };
    // Clearing the root bit drops the delta and gravity but keeps the previous feet; clearing the
    // chosen degree of freedom does the reverse. A bit of -1 clears nothing.
    const Case cases[] = {{-1, true, true},
                          {human::kMaskRootIndex, false, true},
                          {human::kMaskDoFStartIndex + 25, true, false}};
    for (const Case& c : cases)
    {
        human::HumanPoseMask mask = FullMask();
        if (c.clearedBit >= 0)
            mask.Set(c.clearedBit, false);
        MotionOutput out;
        MotionOutputBlend(out, motions, weights, 1, false, true, mask);
        EXPECT_EQ(c.delta ? 0.5f : 0.0f, out.m_DX.t.x) << c.clearedBit;
        EXPECT_EQ(c.delta ? 1.0f : 0.0f, out.m_GravityWeight) << c.clearedBit;
        // A blended rotation has a positive w here, and a cleared one has w = 0, which tells a
        // skipped field from an identity.
        EXPECT_EQ(c.delta, out.m_DX.q.w != 0.0f) << c.clearedBit;
        EXPECT_EQ(c.previous ? 0.5f : 0.0f, out.m_PrevLeftFootX.t.x) << c.clearedBit;
        // Motion frames are for root-motion bones only.
        EXPECT_EQ(0.0f, out.m_MotionX.q.w) << c.clearedBit;
    }
}

TEST(MotionOutput, OverrideAndAdditiveLayerBlends)
{
    MotionOutput destination = MotionOutputOf(1, float4(0, 0, 0, 1), 0.2f);
    // The signs differ in both x and y, so the blends below show which side a scale's sign comes
    // from.
    destination.m_DX.s = float4(-2, 1, 1, 1);
    MotionOutput source = MotionOutputOf(3, kTurn, 0.6f);
    source.m_DX.s = float4(4, -1, 1, 1);

    MotionOutput out = destination;
    // A weight above 1 acts as 1, and the delta must then be the source's bit for bit.
    MotionOutputOverrideBlend(out, source, 1.5f, true, false, FullMask());
    EXPECT_EQ(0, std::memcmp(&out.m_DX, &source.m_DX, sizeof(xform)));
    EXPECT_EQ(0.6f, out.m_GravityWeight);

    struct Case
    {
        float weight;
        float signX, signY;
    };
    for (const Case& c : {Case{0.5f, -1, 1}, Case{0.51f, 1, -1}})
    {
        out = destination;
        MotionOutputOverrideBlend(out, source, c.weight, true, false, FullMask());
        // Scale sizes blend geometrically: at 0.5, sqrt(2) * sqrt(4) is about 2.83. The sign isn't
        // blended: it is the destination's up to 0.5 and the source's above it, which is why the
        // cases are 0.5 and 0.51.
        EXPECT_FLOAT_EQ(c.signX * std::pow(2.0f, 1 - c.weight) * std::pow(4.0f, c.weight), out.m_DX.s.x) << c.weight;
        EXPECT_FLOAT_EQ(c.signY, out.m_DX.s.y) << c.weight;
        EXPECT_FLOAT_EQ(1 + 2 * c.weight, out.m_DX.t.x) << c.weight;
        EXPECT_NEAR(0.2f + 0.4f * c.weight, out.m_GravityWeight, 1e-6f) << c.weight;
    }

    out = destination;
    MotionOutputAddBlend(out, source, 1.0f, true, false, FullMask());
    // At full weight the additive blend is the product with the destination on the left; the order
    // matters because the source is rotated and scaled by it.
    const xform product = Multiply(destination.m_DX, source.m_DX);
    ExpectNear(product.t, out.m_DX.t, 1e-6f, "t");
    ExpectNear(product.q, out.m_DX.q, 1e-6f, "q");
    ExpectNear(product.s, out.m_DX.s, 1e-6f, "s");
    ExpectNear(Multiply(destination.m_MotionX, source.m_MotionX).t, out.m_MotionX.t, 1e-6f, "motion");
    // Gravity weights add up, 0.2 + 0.6.
    EXPECT_FLOAT_EQ(0.8f, out.m_GravityWeight);
}
