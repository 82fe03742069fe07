#pragma once

// Joint rotations as muscle degrees of freedom: a jointed node's three
// values (x the twist, y and z the swings, normally in [-1, 1]) turn into
// its local rotation within the joint's limits, and back.

#include "Runtime/Animator/movanta/Skeleton.h"

namespace movanta
{
namespace skeleton
{
// The angle a value reaches between the limits (value -1 at min, +1 at
// max), and its inverse.
float MuscleToAngle(float value, float min, float max);
float AngleToMuscle(float angle, float min, float max);
// The rational tangent of a half angle clamped short of a quarter turn.
float TangentApproximation(float halfAngle);

// Writes the node's rotation in the pose; translation and scale stay.
void NodeDoFToRotation(const Skeleton& skeleton, SkeletonPose& pose, const float4& dof, int node);
// The node's rotation in the pose as three values (w 0).
void NodeRotationToDoF(float4& dof, const Skeleton& skeleton, const SkeletonPose& pose, int node);
// The node's axes, or null for a node without.
const Axes* NodeAxes(const Skeleton& skeleton, int node);
} // namespace skeleton
} // namespace movanta
