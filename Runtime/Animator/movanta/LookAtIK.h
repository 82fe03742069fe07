#pragma once

// Look-at and goal IK on a retargeted human skeleton: the spine, chest,
// neck, head and eyes turn towards the pose's look-at position, then the
// hands and feet are pulled to their goal positions and turned to their
// goal rotations.

#include "Runtime/Animator/movanta/Human.h"
#include "Runtime/Animator/movanta/Skeleton.h"

namespace movanta
{
namespace human
{
// The rotation (to multiply a bone's global rotation from the left) that
// makes a ray from the pivot along the frame's aim axis pass through the
// target, its vector part scaled by the weight; the identity when the bone
// sits on the aim point or the target, or the two directions are opposite.
float4 AimBoneRotation(const xform& bone, const float4& pivot, const float4& frame, const float4& axis,
                       const float4& target, const float4& weight);
// A target more than (1 - clamp) x 180 degrees off the look direction,
// seen from the pivot, pulled towards it at its distance from the pivot.
float4 ClampLookAtTarget(const float4& target, const float4& pivot, const float4& look, float clamp);
// The global pose must be the global form of the local pose on entry.
void HumanLookAtAndGoals(const Human& human, const HumanPose& pose, skeleton::SkeletonPose& local,
                         skeleton::SkeletonPose& global, skeleton::SkeletonPose& scratch);
} // namespace human
} // namespace movanta
