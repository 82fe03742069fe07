#pragma once

// How an avatar moves as a whole: the root-motion bone's chain made
// relative to each leaf's motion frame, the leaf and layer blends of the
// motions, the feet speeds and feet pivot of humanoids, and the commit that
// advances the avatar transform.

#include "Runtime/Animation/AnimatorGenericBindings.h"
#include "Runtime/Animator/movanta/MotionOutput.h"

namespace movanta
{
namespace animation
{
// Rewrites the chain of the root-motion bone in values so that the bone
// keeps its transform while the root moves to frame.
void ComputeRootMotionBoneX(const AnimatorValueBindings& bindings, const xform& frame, ValueArray& values,
                            skeleton::SkeletonPose& local, skeleton::SkeletonPose& global);
void RootMotionFromBone(const AnimatorValueBindings& bindings, MotionOutput& motion, ValueArray& values,
                        AvatarWorkspace& workspace);
void BlendLeafMotions(const MotionOutput* const* motions, const float* weights, uint32_t count,
                      MotionOutput& layerMotion, MotionOutput* blending, bool rootMotion, bool humanoid,
                      const human::HumanPoseMask& mask);
void BlendLayerMotion(const MotionOutput& layerMotion, uint32_t layerIndex, float weight, bool additive,
                      MotionOutput& output, bool rootMotionInMask, bool humanoid, const human::HumanPoseMask& mask);
// Keeps in the workspace's feet speeds the largest foot speeds of the slot.
void AccumulateFeetSpeeds(const MotionOutput& motion, const human::HumanPose& pose, float deltaTime,
                          AvatarWorkspace& workspace);
// The length of (2 atan(x / w), 2 atan(y / w), 2 atan(z / w)).
float RotationAngleMeasure(const float4& q);
// The feet pivot correction of the output delta and the predicted avatar
// transform, at the end of a humanoid layer pass.
void ApplyFeetPivot(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                    AvatarMemory& memory, AvatarWorkspace& workspace);
void CommitRootMotion(const AvatarConstant& avatar, const AvatarInput& input, const AvatarOutput& output,
                      AvatarMemory& memory);
} // namespace animation
} // namespace movanta
