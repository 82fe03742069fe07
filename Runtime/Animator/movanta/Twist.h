#pragma once

// Limb twist kept on the bones that can carry it: part of a limb bone's
// twist about its own axis moves down to the next bone of the limb, and a
// hand or foot goal's end rotation hands the end bone's twist to the
// middle bone. The lower bone's global rotation never changes.

#include "Runtime/Animator/movanta/Human.h"

namespace movanta
{
namespace human
{
// b keeps factor × its twist value; c takes the rest.
void TwistBonePair(const Human& human, skeleton::SkeletonPose& local, skeleton::SkeletonPose& scratch, int b,
                   int c, const float4& factor);
void HumanTwistSolve(const Human& human, skeleton::SkeletonPose& local, skeleton::SkeletonPose& scratch);
void EndBoneTwistToParent(const Human& human, skeleton::SkeletonPose& local, skeleton::SkeletonPose& scratch,
                          int middle, int end);
void SetGoalEndRotation(const Human& human, const float4& rotation, int goal, skeleton::SkeletonPose& local,
                        const skeleton::SkeletonPose& global, skeleton::SkeletonPose& scratch);
} // namespace human
} // namespace movanta
