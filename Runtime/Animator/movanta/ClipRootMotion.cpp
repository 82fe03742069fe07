/*
 * Works out the motion frame a clip has now and the step it made since the previous evaluation.
 * EvaluateClipRootMotion turns the input times into clip times, samples a frame at both, and has
 * BakeRootFrames reduce these and the clip's start and stop frames to yaw and position.
 * RootMotionDelta must come after the bake, because it measures between baked frames, and
 * FinishYawDelta then trims its result. EvaluateHumanClipPrevious is a separate path that samples
 * body and feet without a bake.
 */
#include "Runtime/Animator/movanta/ClipRootMotion.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Animator/movanta/xform.h"

namespace movanta
{
namespace animation
{
using namespace math;

float4 RotationYaw(const float4& q)
{
    const float4 u = Rotate(q, float4(0, 1, 0, 0));
    // r is the unnormalized shortest turn from the up axis to u, so its conjugate takes the tilt
    // out of q and leaves a turn about y. For a pure yaw r is (0, 0, 0, 2) and p is 2q, which
    // normalizes back to q.
    const float4 r{u.z, 0, -u.x, u.y + Length3(u)};
    const float4 p = QuatMul(Conjugate(r), q);
    return Normalize(float4(0, p.y, 0, p.w));
}

float4 OrientationOffsetRotation(float degrees)
{
    const float a = degrees * 0.017453292f;
    const float halfPi = 1.5707964f;
    // Rounded through the half-pi offset in single precision.
    const float shifted = std::fabs(a) * 0.5f + halfPi;
    float h = a == 0 ? 0.0f : std::copysign(shifted - halfPi, a);
    // Keeps the half angle short of a quarter turn, so its tangent stays finite with the right
    // sign. For 90 degrees h is about 0.785, the tangent 1 and the result (0, 0.707, 0, 0.707).
    h = std::clamp(h, -1.5707954f, 1.5707954f);
    return Normalize(float4(0, std::tan(h), 0, 1));
}

ClipTimes ComputeClipTimes(const ClipMuscleConstant& constant, const ClipMuscleInput& input)
{
    ClipTimes times;
    const float offset = constant.m_CycleOffset + input.m_CycleOffset;
    float whole = 0;
    times.previousTime = ComputeClipTime(input.m_PreviousTime, constant.m_StartTime, constant.m_StopTime, offset,
                                         constant.m_LoopTime, input.m_Reverse, times.previousPosition, whole);
    times.time = ComputeClipTime(input.m_Time, constant.m_StartTime, constant.m_StopTime, offset,
                                 constant.m_LoopTime, input.m_Reverse, times.position, whole);
    return times;
}

void BakeRootFrames(const ClipMuscleConstant& constant, xform& previous, xform& current, xform& start, xform& stop)
{
    // start is among the frames rewritten below, so its yaw and position are copied first; stop,
    // handled after it, would otherwise be measured from a changed start.
    const float4 startYaw = RotationYaw(start.q);
    const float4 offset = OrientationOffsetRotation(constant.m_OrientationOffsetY);
    const float4 startT = start.t;
    xform* frames[4] = {&previous, &current, &start, &stop};
    for (xform* frame : frames)
    {
        float4 q = RotationYaw(frame->q);
        if (constant.m_KeepOriginalOrientation)
            q = QuatMul(Conjugate(startYaw), q);
        frame->q = Normalize(QuatMul(q, offset));
        if (constant.m_KeepOriginalPositionY)
            frame->t.y -= startT.y;
        if (constant.m_KeepOriginalPositionXZ)
        {
            frame->t.x -= startT.x;
            frame->t.z -= startT.z;
        }
        frame->t.y += constant.m_Level;
    }
    // Copied after the first pass, so pinned components include the offset and level. A component
    // shared by all four frames adds no motion between them.
    const xform baked = start;
    for (xform* frame : frames)
    {
        if (constant.m_LoopBlendOrientation)
            frame->q = baked.q;
        if (constant.m_LoopBlendPositionY)
            frame->t.y = baked.t.y;
        if (constant.m_LoopBlendPositionXZ)
        {
            frame->t.x = baked.t.x;
            frame->t.z = baked.t.z;
        }
    }
}

xform RootMotionDelta(const ClipMuscleConstant& constant, const ClipTimes& times, const ClipMuscleInput& input,
                      const xform& previous, const xform& current, const xform& start, const xform& stop)
{
    const float uP = times.previousPosition, uC = times.position;
    if (constant.m_LoopTime)
    {
        // A larger jump counts as a wrap. From 0.9 to 0.1 the step runs previous to stop, then
        // start to current; from 0.1 to 0.9, previous to start, then stop to current.
        if (std::fabs(uC - uP) <= 0.5f)
            return uC == uP ? xform() : InverseMultiply(previous, current);
        // Forward past the end and restarted, or backward past the start.
        if (uC < uP)
            return Multiply(InverseMultiply(previous, stop), InverseMultiply(start, current));
        return Multiply(InverseMultiply(previous, start), InverseMultiply(stop, current));
    }
    return input.m_PreviousTime == input.m_Time ? xform() : InverseMultiply(previous, current);
}

void FinishYawDelta(const ClipMuscleConstant& constant, xform& delta)
{
    // y / w is the tangent of half the yaw, so q and -q agree: y 0.6, w 0.8 and their negatives
    // both give 0.75. Replacing a zero w keeps the division finite.
    const float w = delta.q.w != 0 ? delta.q.w : 1e-6f;
    delta.q = constant.m_LoopBlendOrientation ? float4(0, 0, 0, 1) : Normalize(float4(0, delta.q.y / w, 0, 1));
    if (constant.m_LoopBlendPositionY)
        delta.t.y = 0;
    if (constant.m_LoopBlendPositionXZ)
    {
        delta.t.x = 0;
        delta.t.z = 0;
    }
    delta.s = float4(1, 1, 1, 1);
}

void EvaluateClipRootMotion(const ClipMuscleConstant& constant, const ClipMuscleInput& input, MotionOutput& motion,
                            ClipMemory& clipMemory)
{
    motion.m_DX = xform();
    motion.m_MotionX = xform();
    // With no motion channel bound, m_MotionStartX and m_MotionStopX keep what they held.
    if (constant.m_IndexArray[kMotionChannelStart] == -1)
        return;
    const ClipTimes times = ComputeClipTimes(constant, input);
    xform previous, current;
    GetMotionX(previous, constant, clipMemory, times.previousTime);
    GetMotionX(current, constant, clipMemory, times.time);
    xform start = constant.m_MotionStartX, stop = constant.m_MotionStopX;
    BakeRootFrames(constant, previous, current, start, stop);
    current.s = float4(1, 1, 1, 1);
    previous.s = float4(1, 1, 1, 1);
    motion.m_MotionX = current;
    motion.m_MotionStartX = start;
    motion.m_MotionStopX = stop;
    motion.m_DX = RootMotionDelta(constant, times, input, previous, current, start, stop);
    FinishYawDelta(constant, motion.m_DX);
}

void EvaluateHumanClipPrevious(const ClipMuscleConstant& constant, const ClipMuscleInput& input,
                               MotionOutput& motion, ClipMemory& clipMemory)
{
    const ClipTimes times = ComputeClipTimes(constant, input);
    GetRootX(motion.m_PrevRootX, constant, clipMemory, times.previousTime);
    GetGoalX(motion.m_PrevLeftFootX, constant, clipMemory, times.previousTime, 0);
    GetGoalX(motion.m_PrevRightFootX, constant, clipMemory, times.previousTime, 1);
}
} // namespace animation
} // namespace movanta
