#pragma once

// Skeleton-level solvers of the human evaluation: turning a node so that
// its bone points along another rotation's bone, stretching a two-bone limb
// toward a target out of reach, and the two-bone IK that bends and aims a
// limb so that its end reaches a target, blended by a weight. Degenerate
// limbs (bones of length 0, no reach, opposite axes) are left as they were.

#include "Runtime/Animator/movanta/Skeleton.h"

namespace movanta
{
namespace skeleton
{
void AlignNodeAxis(const Skeleton& skeleton, const float4& target, float4& rotation, int node);
void StretchLimb(int upper, int middle, int end, const float4& target, float stretch, SkeletonPose& local,
                 const SkeletonPose& global);
void SolveTwoBoneIK(const Skeleton& skeleton, int upper, int middle, int end, const float4& target, float weight,
                    SkeletonPose& local, SkeletonPose& global);
// normalize(a × b, a·b + |a||b|); the identity when there is none.
float4 ShortestArc(const float4& a, const float4& b);
} // namespace skeleton
} // namespace movanta
