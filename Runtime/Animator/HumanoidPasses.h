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

// The final and base poses retargeted onto the human skeleton (local pose
// into the first workspace pose, globals into the second), with the feet
// placed when the state asks for foot IK.
void EvaluateHumanSkeletonPass(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                               AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant* controller);
// side 1 the left foot, 0 the right foot.
void AdjustFootPlacement(int side, const AvatarConstant& avatar, const AvatarInput& input, AvatarMemory& memory,
                         const AvatarWorkspace& workspace, AvatarOutput& output);
// Look-at and goal IK on the retargeted skeleton; the feet goals are kept
// and every IK weight of the final pose cleared.
void EvaluateGoalsIK(const AvatarConstant& avatar, AvatarOutput& output, AvatarMemory& memory,
                     AvatarWorkspace& workspace, const ControllerConstant* controller);
// The human skeleton, twist solved, into the output avatar pose, its root
// node under the avatar transform.
void WriteHumanSkeletonToAvatarPose(const AvatarConstant& avatar, AvatarOutput& output, const AvatarMemory& memory,
                                    AvatarWorkspace& workspace);
} // namespace animation
} // namespace movanta
