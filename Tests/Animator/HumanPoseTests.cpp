/*
 * Checks the arithmetic on human poses: blending, weighting, mirroring, differences and masked
 * copies. Sample turns a seed into a repeatable pose, so tests can tell from a value which pose it
 * came from, and the helpers compare poses within a small tolerance. Operations that write into
 * their first argument are often given a pose already filled from another seed, which shows
 * whether old values are kept, mixed or cleared.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Animator/movanta/Human.h"
#include "Runtime/Animator/movanta/xform.h"

using namespace movanta;
using namespace movanta::math;
using namespace movanta::human;

namespace
{
// A pose with every value set and different from the defaults.
HumanPose Sample(float seed)
{
    HumanPose pose;
    pose.m_RootX.t = float4(seed, 2 * seed, -seed, 0);
    pose.m_RootX.q = Normalize(float4(0.1f * seed, 0.3f, -0.2f, 1));
    // Differs from the neutral scale of 1, so that a scale that was reset rather than carried over
    // shows up.
    pose.m_RootX.s = float4(1.5f, 1.5f, 1.5f, 1);
    for (int g = 0; g < kLastGoal; ++g)
    {
        pose.m_GoalArray[g].m_X.t = float4(seed + g, -g, 0.5f * g, 0);
        pose.m_GoalArray[g].m_X.q = Normalize(float4(0.2f * g, 0.1f * seed, 0.4f, 1));
    }
    for (int i = 0; i < kLastDoF; ++i)
        pose.m_DoFArray[i] = seed * 0.01f * float(i + 1);
    for (int i = 0; i < kHandDoFCount; ++i)
    {
        // The hands get different factors and opposite signs, so they cannot be mistaken for each
        // other: with seed 1, entry 7 is 0.14 on the left and -0.21 on the right.
        pose.m_LeftHandPose.m_DoFArray[i] = seed * 0.02f * float(i);
        pose.m_RightHandPose.m_DoFArray[i] = -seed * 0.03f * float(i);
    }
    return pose;
}

// Compares the components as they are. A quaternion and its negation count as different here,
// although they are the same rotation.
void ExpectNear(const float4& a, const float4& b, float tolerance = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
    EXPECT_NEAR(a.w, b.w, tolerance);
}

// Root scale is not compared, so a test that depends on it has to check m_RootX.s itself.
void ExpectSamePose(const HumanPose& a, const HumanPose& b)
{
    ExpectNear(a.m_RootX.t, b.m_RootX.t);
    ExpectNear(a.m_RootX.q, b.m_RootX.q);
    for (int g = 0; g < kLastGoal; ++g)
    {
        ExpectNear(a.m_GoalArray[g].m_X.t, b.m_GoalArray[g].m_X.t);
        ExpectNear(a.m_GoalArray[g].m_X.q, b.m_GoalArray[g].m_X.q);
    }
    for (int i = 0; i < kLastDoF; ++i)
        EXPECT_NEAR(a.m_DoFArray[i], b.m_DoFArray[i], 1e-6f) << i;
    for (int i = 0; i < kHandDoFCount; ++i)
        EXPECT_NEAR(a.m_LeftHandPose.m_DoFArray[i], b.m_LeftHandPose.m_DoFArray[i], 1e-6f) << i;
}

// A new mask selects nothing, so it has to be filled before it lets a whole pose through.
HumanPoseMask FullMask()
{
    HumanPoseMask mask;
    HumanPoseMaskFill(mask);
    return mask;
}
} // namespace

TEST(HumanPose, BlendingARotationWithItsNegationGivesTheRotation)
{
    HumanPose a = Sample(1);
    HumanPose b = a;
    // A plain weighted sum would cancel out, as 0.5q - 0.5q = 0, and leave nothing to normalize.
    // The blend has to bring both quaternions to the same sign first.
    b.m_RootX.q = a.m_RootX.q * -1.0f;
    const HumanPose* poses[] = {&a, &b};
    const float weights[] = {0.5f, 0.5f};
    HumanPose out;
    HumanPoseBlend(out, poses, weights, 2);
    ExpectNear(out.m_RootX.q, a.m_RootX.q);
    ExpectNear(out.m_RootX.t, a.m_RootX.t);
    ExpectNear(out.m_RootX.s, a.m_RootX.s);
    EXPECT_NEAR(out.m_DoFArray[10], a.m_DoFArray[10], 1e-6f);
}

TEST(HumanPose, OverrideWeightsAboveOneCopyAndZeroChangesNothing)
{
    const HumanPose source = Sample(2);
    HumanPose copied = Sample(5);
    // The weight must stop at 1 and not extrapolate: unclamped, entry 0 would be 0.05 + 1.5 *
    // (0.02 - 0.05) = 0.005 instead of the source's 0.02.
    HumanPoseBlendOverride(copied, source, 1.5f, FullMask());
    ExpectSamePose(copied, source);

    const HumanPose before = Sample(5);
    HumanPose unchanged = before;
    HumanPoseBlendOverride(unchanged, source, 0.0f, FullMask());
    ExpectSamePose(unchanged, before);

    HumanPose half = before;
    HumanPoseBlendOverride(half, source, 0.5f, FullMask());
    // Entry 3 is 0.2 in the target and 0.08 in the source, so half the weight gives 0.14.
    EXPECT_NEAR(half.m_DoFArray[3], 0.5f * (before.m_DoFArray[3] + source.m_DoFArray[3]), 1e-6f);
}

TEST(HumanPose, AnAdditiveBlendLeavesAMaskedOutGoal)
{
    const HumanPose base = Sample(1);
    HumanPose out = base;
    HumanPoseMask mask = FullMask();
    // Clears one goal only. Goal 1 and the muscle values must still change, which shows that the
    // mask works per goal and does not stop the whole blend.
    mask.Set(kMaskGoalStartIndex + 2, false);
    HumanPoseBlendAdditive(out, Sample(3), 1.0f, mask);
    ExpectNear(out.m_GoalArray[2].m_X.t, base.m_GoalArray[2].m_X.t);
    ExpectNear(out.m_GoalArray[2].m_X.q, base.m_GoalArray[2].m_X.q);
    EXPECT_NE(out.m_GoalArray[1].m_X.t.x, base.m_GoalArray[1].m_X.t.x);
    // Additive means a sum and not a mix: 0.01 + 0.03 = 0.04 for entry 0.
    EXPECT_NEAR(out.m_DoFArray[0], base.m_DoFArray[0] + Sample(3).m_DoFArray[0], 1e-6f);
}

// Neutral does not mean all zeros: the rotation must end as the identity and the scale as 1, while
// translations and muscle values go to 0.
TEST(HumanPose, WeightZeroGivesTheNeutralPose)
{
    HumanPose out;
    HumanPoseWeight(out, Sample(4), 0.0f);
    ExpectNear(out.m_RootX.t, float4(0, 0, 0, 0));
    ExpectNear(out.m_RootX.q, float4(0, 0, 0, 1));
    ExpectNear(out.m_RootX.s, float4(1, 1, 1, 1));
    ExpectNear(out.m_GoalArray[3].m_X.t, float4(0, 0, 0, 0));
    for (int i = 0; i < kLastDoF; ++i)
        EXPECT_EQ(out.m_DoFArray[i], 0.0f) << i;
    EXPECT_EQ(out.m_RightHandPose.m_DoFArray[7], 0.0f);
}

TEST(HumanPose, MirroringTwiceRestoresThePose)
{
    const HumanPose original = Sample(1.5f);
    HumanPose pose = original;
    HumanPoseMirror(pose);
    // Without these two checks, a mirror that did nothing would pass the comparison at the end.
    EXPECT_NE(pose.m_RootX.t.x, original.m_RootX.t.x);
    EXPECT_NE(pose.m_GoalArray[0].m_X.t.x, original.m_GoalArray[0].m_X.t.x);
    HumanPoseMirror(pose);
    ExpectSamePose(pose, original);
}

TEST(HumanPose, AddingADifferenceRestoresThePose)
{
    // Differences carry no scale, so the poses are of unit scale.
    HumanPose a = Sample(1);
    HumanPose b = Sample(2);
    a.m_RootX.s = b.m_RootX.s = float4(1, 1, 1, 1);
    HumanPose difference;
    // The difference is a minus b, so it has to be added to b to get a back. For entry 0 that is
    // 0.01 - 0.02 = -0.01, and 0.02 - 0.01 = 0.01.
    HumanPoseSub(difference, a, b);
    HumanPose back;
    HumanPoseAdd(back, b, difference);
    for (int i = 0; i < kLastDoF; ++i)
        EXPECT_NEAR(back.m_DoFArray[i], a.m_DoFArray[i], 1e-5f);
    ExpectNear(back.m_RootX.t, a.m_RootX.t, 1e-4f);
}

// Values outside the mask are reset to neutral and do not keep what the output held. Only entry 4
// is selected, and it takes the source's 2 * 0.01 * 5 = 0.1, while nothing of Sample(7) remains.
TEST(HumanPose, AMaskedCopyKeepsOnlyTheMaskedValues)
{
    HumanPoseMask mask;
    mask.Set(kMaskDoFStartIndex + 4, true);
    const HumanPose source = Sample(2);
    HumanPose out = Sample(7);
    HumanPoseCopyMasked(out, source, mask);
    for (int i = 0; i < kLastDoF; ++i)
        EXPECT_EQ(out.m_DoFArray[i], i == 4 ? source.m_DoFArray[4] : 0.0f) << i;
    ExpectNear(out.m_RootX.t, float4(0, 0, 0, 0));
    ExpectNear(out.m_RootX.q, float4(0, 0, 0, 1));
    ExpectNear(out.m_GoalArray[1].m_X.q, float4(0, 0, 0, 1));
    EXPECT_EQ(out.m_LeftHandPose.m_DoFArray[3], 0.0f);

    HumanPose all = Sample(7);
    HumanPoseCopyMasked(all, source, FullMask());
    ExpectSamePose(all, source);
}
