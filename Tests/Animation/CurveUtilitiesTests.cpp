/*
 * Checks the curve helpers on small curves whose slopes can be worked out by hand. Most cases
 * build a curve from points, apply one helper and compare key times, values or slopes. They cover
 * smoothing, adding and moving keys, interpolation, merging component curves, quaternion signs,
 * cropping and slopes across a loop seam. Refused operations are checked as well, since a helper
 * that declines must leave the curve as it was.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/CurveUtilities.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Tests/Animation/AnimationTestSupport.h"

using namespace AnimationTests;

namespace
{
AnimationCurve Parabola()
{
    // The values are the squares of the times, so the two segments have slopes 1 and 3, which the
    // tests below build on.
    return Points({{0, 0}, {1, 1}, {2, 4}});
}

std::vector<float> Times(const AnimationCurve& curve)
{
    std::vector<float> times;
    for (const Keyframe& key : curve.GetKeys())
        times.push_back(key.time);
    return times;
}
} // namespace

TEST(CurveUtilities, SplineSlopeLeansOnTheSideTheBiasNames)
{
    // Bias 0 averages the two sides: (1 + 3) / 2 = 2. Bias 1 takes the left segment's slope of 1,
    // and bias -1 the right one's 3.
    const struct
    {
        float bias;
        float slope;
    } cases[] = {{0.0f, 2.0f}, {1.0f, 1.0f}, {-1.0f, 3.0f}};
    for (const auto& c : cases)
    {
        AnimationCurve curve = Parabola();
        RecalculateSplineSlope(curve, 1, c.bias);
        EXPECT_FLOAT_EQ(c.slope, curve.GetKey(1).inSlope) << c.bias;
        EXPECT_FLOAT_EQ(c.slope, curve.GetKey(1).outSlope) << c.bias;
    }
    // The ends take the slope of their one segment.
    AnimationCurve curve = Parabola();
    RecalculateSplineSlope(curve, 0, 0.0f);
    RecalculateSplineSlope(curve, 2, 0.0f);
    EXPECT_FLOAT_EQ(1.0f, curve.GetKey(0).outSlope);
    EXPECT_FLOAT_EQ(3.0f, curve.GetKey(2).inSlope);
}

TEST(CurveUtilities, AddedKeysAreSmoothedAndRefuseATakenTime)
{
    AnimationCurve curve;
    // A lone key has no neighbours to take a slope from, so it stays flat.
    EXPECT_EQ(0, AddCurveKeySmoothTangents(curve, 1.0f, 5.0f));
    EXPECT_EQ(0.0f, curve.GetKey(0).inSlope);
    EXPECT_EQ(0.0f, curve.GetKey(0).outSlope);

    curve = Points({{0, 0}, {2, 4}});
    // The new key completes the same parabola, and its neighbours are smoothed too: the slopes
    // become 1, 2 and 3.
    EXPECT_EQ(1, AddCurveKeySmoothTangents(curve, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(2.0f, curve.GetKey(1).outSlope);
    EXPECT_FLOAT_EQ(1.0f, curve.GetKey(0).outSlope);
    EXPECT_FLOAT_EQ(3.0f, curve.GetKey(2).inSlope);
    // The time 1 is taken, so the result is -1 and the value there stays 1 rather than becoming 9.
    EXPECT_EQ(-1, AddCurveKeySmoothTangents(curve, 1.0f, 9.0f));
    EXPECT_EQ(1.0f, curve.GetKey(1).value);
}

TEST(CurveUtilities, MovedKeysKeepTheirTimeNextToANeighbour)
{
    AnimationCurve curve = Points({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
    // Within 0.00001 of the key at 2: the old time stays, the value moves.
    EXPECT_EQ(1, MoveCurveKey(curve, 1, Keyframe(2.000005f, 7.0f)));
    EXPECT_EQ((std::vector<float>{0, 1, 2, 3}), Times(curve));
    EXPECT_EQ(7.0f, curve.GetKey(1).value);
    // Far from every key: it moves.
    EXPECT_EQ(2, MoveCurveKey(curve, 1, Keyframe(2.5f, 8.0f)));
    // The key passes its neighbour at 2 and ends up at index 2. Callers must go on with the
    // returned index, not the old one.
    EXPECT_EQ((std::vector<float>{0, 2, 2.5f, 3}), Times(curve));
    // Onto the exact time of the last key: refused, the curve as it was.
    EXPECT_EQ(-1, MoveCurveKey(curve, 2, Keyframe(3.0f, 9.0f)));
    EXPECT_EQ((std::vector<float>{0, 2, 2.5f, 3}), Times(curve));
    EXPECT_EQ(8.0f, curve.GetKey(2).value);
}

TEST(CurveUtilities, InterpolatedKeysFollowTheSegmentAndHoldOutsideIt)
{
    const AnimationCurve line = Line(0, 0, 2, 4);
    Keyframe at0 = InterpolateKeyframe(line.GetKey(0), line.GetKey(1), 0.0f);
    EXPECT_FLOAT_EQ(0.0f, at0.value);
    EXPECT_FLOAT_EQ(2.0f, at0.inSlope);
    EXPECT_FLOAT_EQ(2.0f, at0.outSlope);
    Keyframe middle = InterpolateKeyframe(line.GetKey(0), line.GetKey(1), 1.0f);
    EXPECT_FLOAT_EQ(2.0f, middle.value);
    // Past the segment the key keeps the time asked for, 3, but holds the right key's value of 4
    // with a flat slope.
    Keyframe beyond = InterpolateKeyframe(line.GetKey(0), line.GetKey(1), 3.0f);
    EXPECT_EQ(3.0f, beyond.time);
    EXPECT_EQ(4.0f, beyond.value);
    EXPECT_EQ(0.0f, beyond.inSlope);
    // A stepped segment holds the left value.
    Keyframe left(0, 1), right(1, 5);
    // An infinite slope marks the segment as a step, so halfway along the value is still 1 and not
    // a blend towards 5.
    left.outSlope = std::numeric_limits<float>::infinity();
    EXPECT_EQ(1.0f, InterpolateKeyframe(left, right, 0.5f).value);
}

TEST(CurveUtilities, ComponentCurvesMergeTheirKeyTimes)
{
    AnimationCurveVec3 position;
    SetVector3CurveComponent(Line(0, 0, 1, 2), 0, position);
    ASSERT_EQ(2, position.GetKeyCount());
    EXPECT_EQ(Vector3f(2, 0, 0), position.GetKey(1).value);

    // The single key at 0.5 adds a third time to the keys at 0 and 1, and each merged key needs
    // all three components.
    SetVector3CurveComponent(Points({{0.5f, 7}}), 1, position);
    ASSERT_EQ(3, position.GetKeyCount());
    EXPECT_EQ(0.5f, position.GetKey(1).time);
    // The x line from 0 to 2 is sampled at the new time: 2 * 0.5 = 1.
    EXPECT_FLOAT_EQ(1.0f, position.GetKey(1).value.x);
    EXPECT_EQ(7.0f, position.GetKey(1).value.y);
    // A curve with one key holds its value everywhere, so y is 7 at time 0 as well.
    EXPECT_EQ(7.0f, position.GetKey(0).value.y);
    EXPECT_EQ(0.0f, position.GetKey(2).value.z);
}

TEST(CurveUtilities, QuaternionContinuityEndsInTheLastKeysHemisphere)
{
    AnimationCurveQuat curve;
    // A unit quaternion, as 0.36 + 0.64 = 1. q and -q stand for the same rotation, so flipping
    // signs changes the path between keys but no pose.
    const Quaternionf q(0, 0, 0.6f, 0.8f);
    curve.AddKey(KeyframeTpl<Quaternionf>(0, q));
    curve.AddKey(KeyframeTpl<Quaternionf>(1, -q));
    curve.AddKey(KeyframeTpl<Quaternionf>(2, q));
    curve.AddKey(KeyframeTpl<Quaternionf>(3, -q));
    EnsureQuaternionContinuityAndRecalculateSlope(curve);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(-q, curve.GetKey(i).value) << i;
    // All four keys hold the same value by now, so the slope is zero.
    EXPECT_EQ(Quaternionf(0, 0, 0, 0), curve.GetKey(1).outSlope);
}

TEST(CurveUtilities, CroppingMovesTheWindowToTimeZero)
{
    const AnimationCurve source = Points({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
    // The window [0.5, 2] moves the keys at 1 and 2 to 0.5 and 1.5 and gains a key at its start.
    // The window [-1, 1] moves the keys at 0 and 1 to 1 and 2, with no key added at 0. A window of
    // 0.0005 seconds is too short to keep.
    const struct
    {
        float start, end;
        std::vector<float> times;
    } cases[] = {
        {0.5f, 2.0f, {0.0f, 0.5f, 1.5f}},
        {-1.0f, 1.0f, {1.0f, 2.0f}},
        {1.0f, 1.0005f, {}},
    };
    for (const auto& c : cases)
    {
        // The lone key at 9 is a marker: a successful crop must replace it, and a refused one must
        // leave it in place.
        AnimationCurve cropped = Points({{9, 9}});
        const bool kept = CropCurve(source, cropped, c.start, c.end);
        EXPECT_EQ(!c.times.empty(), kept) << c.start;
        if (kept)
            EXPECT_EQ(c.times, Times(cropped)) << c.start;
        else
            EXPECT_EQ(std::vector<float>{9}, Times(cropped));
    }
}

TEST(CurveUtilities, CroppedClipsGetALoopFrameOneSampleAfterTheEnd)
{
    AnimationClip* source = NewObject<AnimationClip>();
    AnimationClip* destination = NewObject<AnimationClip>();
    source->SetSampleRate(30.0f);
    const AnimationCurve x = Points({{0, 3}, {1, 5}});
    const AnimationCurve single = Points({{0, 1}});
    source->SetCurve("Arm", ClassID::Transform, PPtr<MonoScript>(), "m_LocalPosition.x", &x);
    source->SetCurve("", ClassID::MeshRenderer, PPtr<MonoScript>(), "m_Enabled", &single);
    CropAnimationClip(*source, *destination, 1.0f, 0.0f, true);

    ASSERT_EQ(1u, destination->GetPositionCurves().size());
    // The curve with a single key is not carried over to the destination.
    EXPECT_TRUE(destination->GetFloatCurves().empty());
    const AnimationCurveVec3& curve = destination->GetPositionCurves()[0].curve;
    ASSERT_EQ(3, curve.GetKeyCount());
    // At 30 samples per second the added key comes 1/30 of a second after the end.
    EXPECT_FLOAT_EQ(1.0f + 1.0f / 30.0f, curve.GetKey(2).time);
    // The added key repeats the starting value, 3, and not the 5 at the end, so the clip runs back
    // to its first pose.
    EXPECT_EQ(3.0f, curve.GetKey(2).value.x);
    EXPECT_EQ("Arm", destination->GetPositionCurves()[0].path);
    DestroyObjectImmediate(source);
    DestroyObjectImmediate(destination);
}

TEST(CurveUtilities, LoopSlopesAcrossTheSeamUseTheSeamsSegments)
{
    // 0 -> 2 -> 0 over [0, 2]: the seam joins the falling end to the rising
    // start, so its slope is the average of -2 and 2.
    AnimationCurve curve = Points({{0, 0}, {1, 2}, {2, 0}});
    // Without the seam these two ends would take the slopes of their own segments, 2 and -2.
    RecalculateSplineSlopeLoop(curve, 0, 0.0f);
    RecalculateSplineSlopeLoop(curve, 2, 0.0f);
    EXPECT_FLOAT_EQ(0.0f, curve.GetKey(0).outSlope);
    EXPECT_FLOAT_EQ(0.0f, curve.GetKey(2).inSlope);
    // A rising line keeps rising through the seam.
    AnimationCurve ramp = Points({{0, 0}, {1, 1}, {2, 0}, {3, 0}});
    RecalculateSplineSlopeLoop(ramp, 3, 0.0f);
    // The last segment is flat and the first rises by 1, so the average across the seam is (0 + 1)
    // / 2 = 0.5.
    EXPECT_FLOAT_EQ(0.5f, ramp.GetKey(3).outSlope);
}
