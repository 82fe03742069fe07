/*
 * Turns the curve values of one humanoid clip into a pose and a step of root motion. The body
 * transform is split into a motion frame, taken from motion curves or baked from the body itself,
 * and the body's remainder relative to that frame. The previous time is split the same way, so
 * that the previous feet and the delta match the current pose. Loop correction acts on the
 * remainder, and mirroring comes last, on finished results. On entry motion must already hold the
 * previous root and feet.
 */
#include "Runtime/Animator/movanta/HumanClip.h"

#include <algorithm>

#include "Runtime/Animator/movanta/xform.h"

namespace movanta
{
namespace animation
{
namespace
{
using namespace math;

// Reflects in the plane x = 0: position (2, 1, 3) becomes (-2, 1, 3), and negating y and z of the
// rotation turns a left yaw into a right one.
xform Mirror(const xform& x)
{
    xform r = x;
    r.t.x = -x.t.x;
    r.q = float4(x.q.x, -x.q.y, -x.q.z, x.q.w);
    return r;
}

// The frame's height lowered to the lower foot, when that is lower.
void LowerToFeet(xform& frame, const xform& left, const xform& right)
{
    // Both feet are measured before the frame changes, since its height enters the product. With
    // the frame at 1 and the feet at 0.05 and 0.1, the height becomes 0.05.
    const float l = Multiply(frame, left).t.y;
    const float r = Multiply(frame, right).t.y;
    frame.t.y = std::min(frame.t.y, std::min(l, r));
}
} // namespace

void EvaluateHumanClip(const ClipMuscleConstant& constant, const ClipMuscleInput& input, const float* values,
                       MotionOutput& motion, human::HumanPose& pose, ClipMemory& clipMemory)
{
    const ClipTimes times = ComputeClipTimes(constant, input);
    const bool hasMotion = HasMotionCurves(constant);
    // A mirrored clip played with a mirrored input cancels out, hence the inequality.
    const bool mirrored = constant.m_Mirror != input.m_Mirror;
    xform stopBody;
    XformMulInverse(stopBody, constant.m_StartX, constant.m_DeltaPose.m_RootX);
    const bool loopBlend = constant.m_LoopTime && constant.m_LoopBlend;

    ValuesToHumanPose(constant, values, pose);
    // Kept aside because pose.m_RootX is replaced further down.
    const xform body = pose.m_RootX;

    xform previous, current, start, stop;
    if (hasMotion)
    {
        GetMotionX(previous, constant, clipMemory, times.previousTime);
        GetMotionX(current, constant, clipMemory, times.time);
        start = constant.m_MotionStartX;
        stop = constant.m_MotionStopX;
    }
    else
    {
        previous = motion.m_PrevRootX;
        current = body;
        start = constant.m_StartX;
        stop = stopBody;
        if (constant.m_HeightFromFeet)
        {
            const human::HumanPose& delta = constant.m_DeltaPose;
            xform stopLeft, stopRight;
            XformMulInverse(stopLeft, constant.m_LeftFootStartX, delta.m_GoalArray[0].m_X);
            XformMulInverse(stopRight, constant.m_RightFootStartX, delta.m_GoalArray[1].m_X);
            LowerToFeet(previous, motion.m_PrevLeftFootX, motion.m_PrevRightFootX);
            LowerToFeet(current, pose.m_GoalArray[0].m_X, pose.m_GoalArray[1].m_X);
            LowerToFeet(start, constant.m_LeftFootStartX, constant.m_RightFootStartX);
            LowerToFeet(stop, stopLeft, stopRight);
        }
        // All four frames are lowered and baked alike; otherwise the delta across a loop would mix
        // unlike frames.
        BakeRootFrames(constant, previous, current, start, stop);
    }
    motion.m_MotionX = current;

    // Body and goals relative to the motion frame.
    xform root = InverseMultiply(current, body);
    xform previousRoot = InverseMultiply(previous, motion.m_PrevRootX);
    xform leftFoot = motion.m_PrevLeftFootX, rightFoot = motion.m_PrevRightFootX;

    if (loopBlend)
    {
        const human::HumanPose& delta = constant.m_DeltaPose;
        // What the body lacks at the stop, in the motion frame, to meet the start.
        const xform lack = Multiply(Inverse(InverseMultiply(stop, stopBody)), InverseMultiply(start, constant.m_StartX));
        // At position 0 the weighted correction is the identity, and at position 1 it is the full
        // lack, so the body at the stop meets the start without a jump.
        root = Multiply(root, Weight(lack, times.position));
        previousRoot = Multiply(previousRoot, Weight(lack, times.previousPosition));
        human::HumanPose weighted;
        human::HumanPoseWeight(weighted, delta, times.position);
        human::HumanPoseAdd(pose, pose, weighted);
        leftFoot = Multiply(leftFoot, Weight(delta.m_GoalArray[0].m_X, times.previousPosition));
        rightFoot = Multiply(rightFoot, Weight(delta.m_GoalArray[1].m_X, times.previousPosition));
    }

    // Assigned after the loop correction, which works on the whole pose. The goals are relative to
    // the body until the loop below moves them into the motion frame.
    pose.m_RootX = root;
    for (int g = 0; g < human::kLastGoal; ++g)
        pose.m_GoalArray[g].m_X = Multiply(root, pose.m_GoalArray[g].m_X);
    motion.m_PrevLeftFootX = Multiply(previousRoot, leftFoot);
    motion.m_PrevRightFootX = Multiply(previousRoot, rightFoot);

    xform delta = RootMotionDelta(constant, times, input, previous, current, start, stop);
    if (hasMotion)
    {
        // Dividing by w makes the sign of w positive without changing the rotation: (0, -0.6, 0,
        // -0.8) gives (0, 0.75, 0, 1) and then (0, 0.6, 0, 0.8). The small value avoids a division
        // by 0 at a half turn.
        const float w = delta.q.w != 0 ? delta.q.w : 1e-6f;
        delta.q = Normalize(float4(delta.q.x / w, delta.q.y / w, delta.q.z / w, 1));
        delta.s = float4(1, 1, 1, 1);
    }
    else
        FinishYawDelta(constant, delta);
    motion.m_DX = delta;

    if (mirrored)
    {
        motion.m_DX = Mirror(motion.m_DX);
        // Saved first, because the left foot is overwritten with the mirrored right one. Each
        // swapped foot also gets a half turn about its own y axis.
        const xform oldLeft = motion.m_PrevLeftFootX;
        motion.m_PrevLeftFootX = Mirror(motion.m_PrevRightFootX);
        motion.m_PrevLeftFootX.q = QuatMul(motion.m_PrevLeftFootX.q, float4(0, 1, 0, 0));
        motion.m_PrevRightFootX = Mirror(oldLeft);
        motion.m_PrevRightFootX.q = QuatMul(motion.m_PrevRightFootX.q, float4(0, 1, 0, 0));
        human::HumanPoseMirror(pose);
    }
}
} // namespace animation
} // namespace movanta
