#pragma once

// Root motion of one playing clip between the previous and the current
// evaluation: the motion frames of generic clips (from their motion
// channels) or the previous body and feet of humanoid clips, the bake that
// keeps only the yaw of a root frame, and the delta that stays continuous
// when a looping clip wraps.

#include "Runtime/Animator/movanta/MuscleClip.h"
#include "Runtime/Animator/movanta/Workspaces.h"

namespace movanta
{
namespace animation
{
// The turn of q about the vertical axis; the identity when q turns the up
// axis exactly upside down, where no yaw is defined.
float4 RotationYaw(const float4& q);
// The turn by "m_OrientationOffsetY" degrees about y, just short of a half
// turn at ±180.
float4 OrientationOffsetRotation(float degrees);

struct ClipTimes
{
    float previousPosition = 0, position = 0;
    float previousTime = 0, time = 0;
};
ClipTimes ComputeClipTimes(const ClipMuscleConstant& constant, const ClipMuscleInput& input);

// P, X, A, B in place.
void BakeRootFrames(const ClipMuscleConstant& constant, xform& previous, xform& current, xform& start, xform& stop);
// Unfinished: the caller keeps the yaw (FinishYawDelta) or the whole turn.
xform RootMotionDelta(const ClipMuscleConstant& constant, const ClipTimes& times, const ClipMuscleInput& input,
                      const xform& previous, const xform& current, const xform& start, const xform& stop);
// The yaw of the delta's turn alone, scale 1, and the loop-blend flags'
// components cleared.
void FinishYawDelta(const ClipMuscleConstant& constant, xform& delta);

void EvaluateClipRootMotion(const ClipMuscleConstant& constant, const ClipMuscleInput& input, MotionOutput& motion,
                            ClipMemory& clipMemory);
void EvaluateHumanClipPrevious(const ClipMuscleConstant& constant, const ClipMuscleInput& input,
                               MotionOutput& motion, ClipMemory& clipMemory);
} // namespace animation
} // namespace movanta
