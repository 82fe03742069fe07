#pragma once

// The humanoid passes of an animator: leaf and layer blends of human poses,
// additive humanoid leaves, the skeleton pass with feet placement, goal and
// look-at IK, and the human skeleton written into the avatar pose.

#include "Runtime/Animation/AnimatorGenericBindings.h"
#include "Runtime/Animator/movanta/Workspaces.h"

namespace movanta
{
namespace animation
{
void BlendLeafHumanPoses(const human::HumanPose* const* poses, const float* weights, uint32_t count,
                         human::HumanPose& layerPose, human::HumanPose* blending);
void BlendLayerHumanPose(const human::Human& human, const human::HumanPose& layerPose,
                         const human::HumanPoseMask& bodyMask, uint32_t layerIndex, float weight, bool additive,
                         human::HumanPose& basePose, human::HumanPose& finalPose);
// The slot pose of an additive layer made relative: goals to the root, the
// root to the motion frame, then the clip's reference pose subtracted.
void MakeHumanPoseAdditive(const ClipMuscleConstant& clip, const MotionOutput& motion, human::HumanPose& pose,
                           human::HumanPose& reference);
} // namespace animation
} // namespace movanta
