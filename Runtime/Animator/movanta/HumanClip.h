#pragma once

// A humanoid leaf clip at the current time: its human pose with the body
// and goals in the clip's motion frame, the frame's delta across loops, the
// previous feet for the feet pivot, the loop pose correction and mirroring.

#include "Runtime/Animator/movanta/ClipRootMotion.h"

namespace movanta
{
namespace animation
{
// values: the clip output at the current clip time, indexed by curve.
void EvaluateHumanClip(const ClipMuscleConstant& constant, const ClipMuscleInput& input, const float* values,
                       MotionOutput& motion, human::HumanPose& pose, ClipMemory& clipMemory);
} // namespace animation
} // namespace movanta
