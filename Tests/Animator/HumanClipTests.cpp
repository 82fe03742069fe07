/*
 * Evaluates small two-frame humanoid clips and checks the motion frame, its delta and the pose.
 * The fixture packs body, feet, one muscle and optional motion curves into a dense clip and maps
 * its curves to channels. Tests then change settings directly on the clip's constant, often
 * between two evaluations, to compare results with and without a setting. An evaluation handles
 * the previous time first, then samples the curves and evaluates the current time, with one
 * ClipMemory and one MotionOutput handed along.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Animator/movanta/HumanClip.h"
#include "Runtime/Animator/movanta/xform.h"
#include "Tests/Animator/AnimatorRuntimeSupport.h"

using namespace AnimatorRuntimeTests;
using namespace movanta::math;

namespace
{
// Quaternion of a turn about the y axis, built from half the angle: 0.6 radians gives y = sin 0.3,
// about 0.296, and w = cos 0.3, about 0.955.
float4 HumanYaw(float radians)
{
    return float4(0, std::sin(radians / 2), 0, std::cos(radians / 2));
}

xform XformAt(float x, float y, float z, const float4& q = float4(0, 0, 0, 1))
{
    xform r;
    r.t = float4(x, y, z, 0);
    r.q = q;
    return r;
}

// The frames of a humanoid clip at 0 and 1 s: body, both feet (relative to
// the body) and one muscle; optionally motion channels.
struct Frame
{
    xform body, left, right;
    float muscle = 0;
    xform motion;
};

// Adds 7 floats, the translation's x, y, z and then the rotation's x, y, z, w, and drops the
// scale. The curve numbers in the HumanClip constructor depend on this order and width.
void Append(std::vector<float>& samples, const xform& x)
{
    samples.insert(samples.end(), {x.t.x, x.t.y, x.t.z, x.q.x, x.q.y, x.q.z, x.q.w});
}

// The constant and the memory are built in the allocator member, so they must not be used after
// this object is gone.
struct HumanClip
{
    memory::ChainedAllocator allocator;
    ClipMuscleConstant* constant;
    ClipMemory* memory;
    uint32_t curves;

    HumanClip(const Frame& a, const Frame& b, bool loop, bool motionCurves = false)
    {
        constant = NewMuscleClip(allocator, 0, 1, loop);
        constant->m_KeepOriginalPositionY = false;
        std::vector<float> samples;
        for (const Frame* f : {&a, &b})
        {
            Append(samples, f->body);
            Append(samples, f->left);
            Append(samples, f->right);
            samples.push_back(f->muscle);
            if (motionCurves)
                Append(samples, f->motion);
        }
        // A frame adds 3 * 7 + 1 = 22 values, or 29 with the 7 of the motion transform. This count
        // must match what the loop above appended, or values would land in the wrong curve.
        curves = motionCurves ? 29 : 22;
        SetDense(allocator, *constant->m_Clip, curves, 1, 0, samples);
        // Curves follow the order of appending: body 0 to 6, left foot 7 to 13, right foot 14 to
        // 20, then the muscle at 21 and motion at 22 to 28.
        for (int c = 0; c < 21; ++c)
            constant->m_IndexArray[kRootChannelStart + c] = c;
        constant->m_IndexArray[kBodyMuscleChannelStart + 3] = 21;
        // Without motion curves the condition fails at once, so no channel is pointed at a curve
        // past 21.
        for (int c = 0; motionCurves && c < 7; ++c)
            constant->m_IndexArray[kMotionChannelStart + c] = 22 + c;
        constant->m_StartX = a.body;
        // Frame holds the feet relative to the body, so the body's transform is applied first. A
        // body at height 1 with a foot at -0.9 gives a start height of 0.1.
        constant->m_LeftFootStartX = Multiply(a.body, a.left);
        constant->m_RightFootStartX = Multiply(a.body, a.right);
        constant->m_MotionStartX = a.motion;
        constant->m_MotionStopX = b.motion;
        // Comes after SetDense because the memory is created from the filled clip.
        memory = CreateClipMemory(*constant->m_Clip, int32_t(curves), allocator);
    }

    struct Result
    {
        MotionOutput motion;
        human::HumanPose pose;
    };

    // The constant is read afresh on each call, which is why a test can switch a setting and
    // evaluate again. The curves are sampled at the time from ComputeClipTimes and not at the raw
    // input time, since looping and reversing can make the two differ.
    Result Evaluate(float previous, float time, bool mirror = false, bool reverse = false)
    {
        ClipMuscleInput input;
        input.m_PreviousTime = previous;
        input.m_Time = time;
        input.m_Mirror = mirror;
        input.m_Reverse = reverse;
        Result result;
        EvaluateHumanClipPrevious(*constant, input, result.motion, *memory);
        const ClipTimes times = ComputeClipTimes(*constant, input);
        std::vector<float> values(curves);
        EvaluateClip(*constant->m_Clip, times.time, *memory, values.data());
        EvaluateHumanClip(*constant, input, values.data(), result.motion, result.pose, *memory);
        return result;
    }
};

// q and -q are the same rotation, so b's quaternion is negated when the dot product is below 0.
// Scale is not compared, and a tolerance of 0 demands equal values.
void ExpectSameX(const xform& a, const xform& b, float tolerance, const char* what)
{
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(a.t[c], b.t[c], tolerance) << what << " t" << c;
    const float sign = Dot4(a.q, b.q) < 0 ? -1.0f : 1.0f;
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(a.q[c], sign * b.q[c], tolerance) << what << " q" << c;
}
} // namespace

TEST(HumanClip, WithoutMotionCurvesTheFrameIsTheBodysYawAndPosition)
{
    const float4 tilt = Normalize(QuatMul(HumanYaw(0.5f), float4(0.2f, 0, 0, 1)));
    Frame a, b;
    a.body = XformAt(0, 1, 0, tilt);
    b.body = XformAt(2, 1, 0, tilt);
    HumanClip clip(a, b, true);
    clip.constant->m_Level = 0.25f;
    // Halfway through, the body is at x = 1. The level of 0.25 lifts the frame to 1 + 0.25 = 1.25,
    // and the body's height relative to it becomes 1 - 1.25 = -0.25, so its height in the world is
    // kept.
    const HumanClip::Result r = clip.Evaluate(0.25f, 0.5f);
    ExpectSameX(XformAt(1, 1.25f, 0, HumanYaw(0.5f)), r.motion.m_MotionX, 1e-5f, "frame");
    // The body keeps its tilt and its height relative to the frame.
    ExpectSameX(XformAt(0, -0.25f, 0, Normalize(float4(0.2f, 0, 0, 1))), r.pose.m_RootX, 1e-5f, "body");
    // The body moves 2 units in a second, so the step from 0.25 to 0.5 s covers 0.5.
    EXPECT_NEAR(0.5f, Length3(r.motion.m_DX.t), 1e-5f);
}

TEST(HumanClip, HeightFromFeetBakesTheLowerFoot)
{
    Frame a;
    a.body = XformAt(0, 1, 0);
    a.left = XformAt(0, -0.9f, 0);
    a.right = XformAt(0, -0.7f, 0);
    HumanClip clip(a, a, true);
    clip.constant->m_HeightFromFeet = true;
    // The feet are at 1 - 0.9 = 0.1 and 1 - 0.7 = 0.3, and the lower one gives the height. With
    // the setting off it is the body's 1.
    EXPECT_NEAR(0.1f, clip.Evaluate(0.2f, 0.4f).motion.m_MotionX.t.y, 1e-6f);
    clip.constant->m_HeightFromFeet = false;
    EXPECT_NEAR(1.0f, clip.Evaluate(0.2f, 0.4f).motion.m_MotionX.t.y, 1e-6f);
}

TEST(HumanClip, LoopPoseCorrectionGrowsWithTheCyclePosition)
{
    Frame a;
    a.body = XformAt(0, 1, 0);
    a.muscle = 0.2f;
    // Both frames are the same, so any difference between the evaluations below comes from the
    // correction alone.
    HumanClip clip(a, a, true);
    clip.constant->m_LoopBlend = true;
    clip.constant->m_LoopBlendPositionY = true;
    // The stop body sits 0.2 above the start; the frame's height is frozen.
    clip.constant->m_DeltaPose.m_RootX = XformAt(0, -0.2f, 0);
    clip.constant->m_DeltaPose.m_DoFArray[3] = 0.5f;
    clip.constant->m_DeltaPose.m_GoalArray[0].m_X = XformAt(0.1f, 0, 0);

    const HumanClip::Result start = clip.Evaluate(0, 0);
    // Switched off to get an uncorrected pose for comparison; at cycle position 0 the two must
    // agree.
    clip.constant->m_LoopBlend = false;
    const HumanClip::Result plain = clip.Evaluate(0, 0);
    ExpectSameX(plain.pose.m_RootX, start.pose.m_RootX, 1e-6f, "u 0");
    EXPECT_FLOAT_EQ(plain.pose.m_DoFArray[3], start.pose.m_DoFArray[3]);

    // Reversed at time 0 the cycle position is 1.
    const HumanClip::Result plainEnd = clip.Evaluate(0, 0, false, true);
    clip.constant->m_LoopBlend = true;
    const HumanClip::Result end = clip.Evaluate(0, 0, false, true);
    EXPECT_NEAR(plainEnd.pose.m_RootX.t.y - 0.2f, end.pose.m_RootX.t.y, 1e-5f);
    // At position 1 the whole delta applies: 0.2 from the curve plus 0.5 makes 0.7.
    EXPECT_FLOAT_EQ(0.7f, end.pose.m_DoFArray[3]);
    EXPECT_NEAR(plainEnd.pose.m_GoalArray[0].m_X.t.x + 0.1f, end.pose.m_GoalArray[0].m_X.t.x, 1e-5f);

    // A clip that does not loop gets no correction.
    clip.constant->m_LoopTime = false;
    EXPECT_FLOAT_EQ(0.2f, clip.Evaluate(0.9f, 1.0f).pose.m_DoFArray[3]);
}

// Half of the motion curve's rise of 0.5 is 0.25, and the level of 3 or any other bake setting
// must not shift it. The tilt about x must also survive in the delta, where a frame reduced to yaw
// would have x = 0.
TEST(HumanClip, MotionCurvesKeepTheirWholeTurnAndIgnoreTheBake)
{
    const float4 tilt(std::sin(0.1f), 0, 0, std::cos(0.1f));
    Frame a, b;
    a.body = XformAt(0, 1, 0);
    b.body = XformAt(1, 1, 0);
    b.motion = XformAt(1, 0.5f, 0, tilt);
    HumanClip clip(a, b, true, true);
    clip.constant->m_Level = 3;
    clip.constant->m_OrientationOffsetY = 90;
    clip.constant->m_LoopBlendOrientation = true;
    clip.constant->m_LoopBlendPositionY = true;
    clip.constant->m_HeightFromFeet = true;
    const HumanClip::Result r = clip.Evaluate(0, 0.5f);
    EXPECT_NEAR(0.25f, r.motion.m_MotionX.t.y, 1e-5f);
    EXPECT_NEAR(0.25f, r.motion.m_DX.t.y, 1e-5f);
    EXPECT_GT(r.motion.m_DX.q.x, 0.01f);
}

// Mirroring flips the delta's x and its yaw but not its z, and swaps left with right, so the right
// foot's x turns up negated on the left. The frame itself must stay equal to the last bit, hence
// the tolerance of 0.
TEST(HumanClip, MirroringTheDeltaNotTheFrame)
{
    Frame a, b;
    a.body = XformAt(0, 1, 0);
    b.body = XformAt(1, 1, 0.5f, HumanYaw(0.6f));
    a.left = b.left = XformAt(0.2f, -1, 0);
    a.right = b.right = XformAt(-0.2f, -1, 0);
    HumanClip clip(a, b, true);
    const HumanClip::Result plain = clip.Evaluate(0.2f, 0.6f);
    const HumanClip::Result mirrored = clip.Evaluate(0.2f, 0.6f, true);
    ExpectSameX(plain.motion.m_MotionX, mirrored.motion.m_MotionX, 0, "frame");
    EXPECT_FLOAT_EQ(-plain.motion.m_DX.t.x, mirrored.motion.m_DX.t.x);
    EXPECT_FLOAT_EQ(plain.motion.m_DX.t.z, mirrored.motion.m_DX.t.z);
    EXPECT_FLOAT_EQ(-plain.motion.m_DX.q.y, mirrored.motion.m_DX.q.y);
    EXPECT_FLOAT_EQ(-plain.motion.m_PrevRightFootX.t.x, mirrored.motion.m_PrevLeftFootX.t.x);
    EXPECT_FLOAT_EQ(-plain.pose.m_GoalArray[1].m_X.t.x, mirrored.pose.m_GoalArray[0].m_X.t.x);

    // A mirrored leaf of a clip stored mirrored is not mirrored.
    clip.constant->m_Mirror = true;
    const HumanClip::Result twice = clip.Evaluate(0.2f, 0.6f, true);
    ExpectSameX(plain.motion.m_DX, twice.motion.m_DX, 0, "delta");
    ExpectSameX(plain.pose.m_RootX, twice.pose.m_RootX, 0, "body");
    ExpectSameX(plain.pose.m_GoalArray[0].m_X, twice.pose.m_GoalArray[0].m_X, 0, "goal");
}
