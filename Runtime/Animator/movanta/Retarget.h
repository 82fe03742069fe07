#pragma once

// A human pose retargeted onto an avatar's human skeleton: muscles become
// local bone rotations (optional bones the avatar lacks hand theirs on),
// and the hips are placed so that the skeleton's centre of mass and body
// orientation meet the pose's body transform.

#include "Runtime/Animator/movanta/Human.h"

namespace movanta
{
namespace human
{
void ApplyBoneMuscles(const Human& human, const HumanPose& pose, skeleton::SkeletonPose& out, int bone);
void ApplyFingerMuscles(const Hand& hand, const skeleton::Skeleton& skeleton, const HandPose& pose,
                        skeleton::SkeletonPose& out);
void ApplyMusclesToSkeleton(const Human& human, const HumanPose& pose, skeleton::SkeletonPose& out);
void FoldMissingBoneMuscles(const Human& human, HumanPose& pose);
float4 HumanBoneCenter(const Human& human, const skeleton::SkeletonPose& global, int bone);
// At the hips when no mapped bone has mass.
float4 HumanMassCenter(const Human& human, const skeleton::SkeletonPose& global);
// The identity when the legs or the arms coincide.
float4 HumanBodyRotation(const Human& human, const skeleton::SkeletonPose& global);
// poseB (may be null) gives the goals and the final muscles; poseA the body
// and the muscles that place it. The global pose is left as computed before
// the hips were placed.
void HumanPoseToSkeletonPose(const Human& human, const HumanPose& poseA, const HumanPose* poseB,
                             const xform& placement, HumanPose& out, skeleton::SkeletonPose& local,
                             skeleton::SkeletonPose& global);
} // namespace human
} // namespace movanta
