#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Animator/movanta/ClipRootMotion.h"
#include "Runtime/Animator/movanta/xform.h"
#include "Tests/Animator/AnimatorRuntimeSupport.h"

using namespace AnimatorRuntimeTests;
using namespace movanta::math;

namespace
{
// Quaternion lanes compared up to sign.
void ExpectSameRotation(const float4& expected, const float4& actual, float tolerance, const std::string& what)
{
    const float sign = Dot4(expected, actual) < 0 ? -1.0f : 1.0f;
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(expected[c], sign * actual[c], tolerance) << what << " lane " << c;
}

float4 YawQ(float radians)
{
    return float4(0, std::sin(radians / 2), 0, std::cos(radians / 2));
}

// A clip from 0 to 1 s whose motion channels (dense curves 0..6) run
// linearly from the transform `from` at 0 to `to` at 1; the stored start
// and stop frames are those two.
struct MotionClip
{
    memory::ChainedAllocator allocator;
    ClipMuscleConstant* constant;
    ClipMemory* memory;

    MotionClip(const xform& from, const xform& to, bool loop)
    {
        constant = NewMuscleClip(allocator, 0, 1, loop);
        std::vector<float> samples;
        for (const xform* x : {&from, &to})
            samples.insert(samples.end(), {x->t.x, x->t.y, x->t.z, x->q.x, x->q.y, x->q.z, x->q.w});
        SetDense(allocator, *constant->m_Clip, 7, 1, 0, samples);
        for (int c = 0; c < 7; ++c)
            constant->m_IndexArray[c] = c;
        constant->m_MotionStartX = from;
        constant->m_MotionStopX = to;
        constant->m_KeepOriginalPositionY = false;
        memory = CreateClipMemory(*constant->m_Clip, 7, allocator);
    }

    MotionOutput Evaluate(float previous, float time, bool reverse = false)
    {
        ClipMuscleInput input;
        input.m_PreviousTime = previous;
        input.m_Time = time;
        input.m_Reverse = reverse;
        MotionOutput motion;
        EvaluateClipRootMotion(*constant, input, motion, *memory);
        return motion;
    }
};

xform At(float x, float y, float z, const float4& q = float4(0, 0, 0, 1))
{
    xform r;
    r.t = float4(x, y, z, 0);
    r.q = q;
    return r;
}
} // namespace

TEST(ClipRootMotion, DeltasFollowTheLoopAcrossItsEnds)
{
    // Two units of x over the clip.
    MotionClip looping(At(0, 0, 0), At(2, 0, 0), true);
    MotionClip once(At(0, 0, 0), At(2, 0, 0), false);
    struct Case
    {
        MotionClip* clip;
        float previous, time;
        float dx;
    };
    const Case cases[] = {
        {&looping, 0.9f, 1.1f, 0.4f},   // to the end, then from the start
        {&looping, 0.25f, 0.75f, 1.0f}, // a change of exactly 0.5 is direct
        {&looping, 0.25f, 0.8f, -0.9f}, // more than 0.5 forward reads as backward
        {&looping, 1.25f, 0.8f, -0.9f}, // backward past the start
        {&looping, 0.3f, 0.3f, 0.0f},
        {&once, 0.3f, 0.3f, 0.0f},
        {&once, 1.2f, 1.5f, 0.0f}, // held at its end
        {&once, 0.2f, 0.7f, 1.0f},
    };
    for (const Case& c : cases)
    {
        const MotionOutput m = c.clip->Evaluate(c.previous, c.time);
        EXPECT_NEAR(c.dx, m.m_DX.t.x, 1e-5f) << c.previous << " -> " << c.time;
        ExpectSameRotation(float4(0, 0, 0, 1), m.m_DX.q, 1e-6f, "turn");
    }
    // The motion frame is the clip's frame now.
    EXPECT_NEAR(1.6f, looping.Evaluate(0.2f, 0.8f).m_MotionX.t.x, 1e-5f);
}

TEST(ClipRootMotion, LoopBlendFlagsRemoveTheirComponentsFromTheDelta)
{
    MotionClip clip(At(0, 0, 0), At(1, 0.5f, 2, YawQ(1.0f)), true);
    const MotionOutput plain = clip.Evaluate(0.2f, 0.4f);
    EXPECT_GT(std::fabs(plain.m_DX.q.y), 0.05f);
    EXPECT_NE(0.0f, plain.m_DX.t.y);
    EXPECT_NE(0.0f, plain.m_DX.t.x);

    clip.constant->m_LoopBlendOrientation = true;
    MotionOutput m = clip.Evaluate(0.2f, 0.4f);
    ExpectSameRotation(float4(0, 0, 0, 1), m.m_DX.q, 0, "no turn");
    clip.constant->m_LoopBlendOrientation = false;

    clip.constant->m_LoopBlendPositionY = true;
    m = clip.Evaluate(0.2f, 0.4f);
    EXPECT_EQ(0.0f, m.m_DX.t.y);
    EXPECT_NE(0.0f, m.m_DX.t.x);
    clip.constant->m_LoopBlendPositionY = false;

    clip.constant->m_LoopBlendPositionXZ = true;
    m = clip.Evaluate(0.2f, 0.4f);
    EXPECT_EQ(0.0f, m.m_DX.t.x);
    EXPECT_EQ(0.0f, m.m_DX.t.z);
    EXPECT_NE(0.0f, m.m_DX.t.y);
}

TEST(ClipRootMotion, BakeKeepsOnlyTheYawTurnedByTheOffset)
{
    // The root tilts about x only: no yaw survives the bake.
    const float4 tilt(std::sin(0.3f), 0, 0, std::cos(0.3f));
    MotionClip tilting(At(0, 0, 0), At(0, 0, 0, tilt), true);
    ExpectSameRotation(float4(0, 0, 0, 1), tilting.Evaluate(0.1f, 0.6f).m_MotionX.q, 1e-6f, "tilt");
    ExpectSameRotation(float4(0, 0, 0, 1), tilting.Evaluate(0.1f, 0.6f).m_DX.q, 1e-6f, "tilt delta");

    MotionClip still(At(1, 0, 0), At(1, 0, 0), true);
    still.constant->m_OrientationOffsetY = 90;
    const MotionOutput turned = still.Evaluate(0.1f, 0.5f);
    ExpectSameRotation(YawQ(1.5707964f), turned.m_MotionX.q, 1e-6f, "offset 90");
    ExpectSameRotation(YawQ(1.5707964f), turned.m_MotionStartX.q, 1e-6f, "offset 90 start");
    // A half turn clamps the half angle just short of 90 degrees.
    const float4 half = OrientationOffsetRotation(180);
    ExpectSameRotation(Normalize(float4(0, std::tan(1.5707954f), 0, 1)), half, 0, "offset 180");
    EXPECT_GT(half.w, 0.0f);
    ExpectSameRotation(OrientationOffsetRotation(-180), Conjugate(half), 0, "offset -180");
}

TEST(ClipRootMotion, WithoutTheFirstMotionChannelNothingMoves)
{
    MotionClip clip(At(0, 0, 0), At(2, 0, 0), true);
    clip.constant->m_IndexArray[0] = -1;
    MotionOutput motion;
    motion.m_MotionStartX.t = float4(7, 0, 0, 0);
    motion.m_DX.t = float4(3, 0, 0, 0);
    ClipMuscleInput input;
    input.m_PreviousTime = 0.1f;
    input.m_Time = 0.5f;
    EvaluateClipRootMotion(*clip.constant, input, motion, *clip.memory);
    EXPECT_EQ(0.0f, motion.m_DX.t.x);
    EXPECT_EQ(0.0f, motion.m_MotionX.t.z);
    EXPECT_EQ(1.0f, motion.m_MotionX.q.w);
    EXPECT_EQ(7.0f, motion.m_MotionStartX.t.x);
}

TEST(ClipRootMotion, YawOfDegenerateAndHalfTurns)
{
    // Upside down: no yaw is defined, and none is invented.
    for (const float4& q : {float4(1, 0, 0, 0), float4(0, 0, 1, 0), float4(0, 0, 0, 1)})
    {
        const float4 yaw = RotationYaw(q);
        ExpectSameRotation(float4(0, 0, 0, 1), yaw, 0, "upside down");
    }
    // The yaw of a turn followed by a tilt is the turn.
    const float4 tilt(std::sin(0.2f), 0, 0, std::cos(0.2f));
    ExpectSameRotation(YawQ(0.7f), RotationYaw(QuatMul(YawQ(0.7f), tilt)), 1e-6f, "yaw then tilt");

    // A delta of a half turn keeps its yaw.
    ClipMuscleConstant constant;
    xform delta;
    delta.q = float4(0, 1, 0, 0);
    FinishYawDelta(constant, delta);
    EXPECT_NEAR(1.0f, delta.q.y, 1e-6f);
    EXPECT_NEAR(1e-6f, delta.q.w, 1e-9f);
}
