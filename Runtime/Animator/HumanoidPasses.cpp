/*
 * Blends human poses from clips into layers and from layers into a base and a final pose, then
 * poses the human skeleton from them and copies it into the avatar's skeleton. The skeleton pass
 * fills the workspace's local pose, goal IK corrects it and the write step reads it, so the three
 * depend on that order. Foot placement compares the new foot goals with the foot transforms that
 * goal IK left in memory on an earlier evaluation.
 */
#include "Runtime/Animator/HumanoidPasses.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Animator/RootMotion.h"
#include "Runtime/Animator/movanta/LookAtIK.h"
#include "Runtime/Animator/movanta/MuscleClip.h"
#include "Runtime/Animator/movanta/Retarget.h"
#include "Runtime/Animator/movanta/Twist.h"
#include "Runtime/Animator/movanta/xform.h"

namespace movanta
{
namespace animation
{
using namespace math;

namespace
{
bool HasHumanSkeleton(const AvatarConstant& avatar)
{
    const human::Human* human = avatar.m_Human.Get();
    // An empty skeleton counts as none, because later passes write node 0 without a further check.
    return human != nullptr && !human->m_Skeleton.IsNull() && human->m_Skeleton->m_Count > 0 &&
           !human->m_SkeletonPose.IsNull();
}

// The angle vector (2 atan(x / w), 2 atan(y / w), 2 atan(z / w)).
float4 AngleVector(const float4& q)
{
    // With w = 0 a zero component would become 0 / 0, which is NaN; the tiny divisor makes it 0.
    const float w = q.w != 0 ? q.w : 1e-6f;
    return float4(2.0f * std::atan(q.x / w), 2.0f * std::atan(q.y / w), 2.0f * std::atan(q.z / w), 0);
}

// Undoes AngleVector: the tangent of half of each angle is x / w, y / w or z / w again, and
// normalising restores unit length. For 90 degrees about x the angle is 1.5708, tan(0.7854) is 1,
// and (1, 0, 0, 1) becomes (0.7071, 0, 0, 0.7071).
float4 AngleVectorToRotation(const float4& v)
{
    auto half = [](float a) { return std::tan(std::clamp(a * 0.5f, -1.5707954f, 1.5707973f)); };
    return Normalize(float4(half(v.x), half(v.y), half(v.z), 1));
}
} // namespace

void BlendLeafHumanPoses(const human::HumanPose* const* poses, const float* weights, uint32_t count,
                         human::HumanPose& layerPose, human::HumanPose* blending)
{
    if (count == 0)
        return;
    // A lone pose is copied only at full weight; at 0.5 it still goes through the blend, so that
    // its weight counts.
    if (count == 1 && std::fabs(weights[0] - 1.0f) <= 1e-6f)
        human::HumanPoseCopy(layerPose, *poses[0]);
    else
        human::HumanPoseBlend(layerPose, poses, weights, count);
    if (blending != nullptr)
        human::HumanPoseCopy(*blending, layerPose);
}

// Layer 0 replaces both poses within the mask whatever its weight, and later layers build on that
// result, so layer 0 has to come first.
void BlendLayerHumanPose(const human::Human& human, const human::HumanPose& layerPose,
                         const human::HumanPoseMask& bodyMask, uint32_t layerIndex, float weight, bool additive,
                         human::HumanPose& basePose, human::HumanPose& finalPose)
{
    if (layerIndex == 0)
    {
        human::HumanPoseCopyMasked(finalPose, layerPose, bodyMask);
        human::HumanPoseCopyMasked(basePose, layerPose, bodyMask);
        return;
    }
    // The negated test also turns away a NaN weight, which a plain weight <= 0 would let through.
    if (!(weight > 0.0f))
        return;
    human::HumanPoseMask mask = bodyMask;
    if (!human.m_HasLeftHand)
        mask.Set(human::kMaskLeftHand, false);
    if (!human.m_HasRightHand)
        mask.Set(human::kMaskRightHand, false);
    // A mask without the root changes the base pose alone, which is how the base and final poses
    // come to differ.
    const bool final = mask.Test(human::kMaskRootIndex);
    if (additive)
    {
        human::HumanPoseBlendAdditive(basePose, layerPose, weight, mask);
        if (final)
            human::HumanPoseBlendAdditive(finalPose, layerPose, weight, mask);
    }
    else
    {
        human::HumanPoseBlendOverride(basePose, layerPose, weight, mask);
        if (final)
            human::HumanPoseBlendOverride(finalPose, layerPose, weight, mask);
    }
}

void MakeHumanPoseAdditive(const ClipMuscleConstant& clip, const MotionOutput& motion, human::HumanPose& pose,
                           human::HumanPose& reference)
{
    // Goals are made relative while m_RootX still holds the untouched root; the next step
    // overwrites it.
    for (int g = 0; g < human::kLastGoal; ++g)
        pose.m_GoalArray[g].m_X = InverseMultiply(pose.m_RootX, pose.m_GoalArray[g].m_X);
    pose.m_RootX = InverseMultiply(motion.m_MotionX, pose.m_RootX);
    DeltaValuesToHumanPose(clip, clip.m_ValueArrayDelta.Get(), reference);
    human::HumanPoseSub(pose, pose, reference);
}

void EvaluateHumanSkeletonPass(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                               AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant* controller)
{
    if (controller == nullptr || !HasHumanSkeleton(avatar) || output.m_BaseHumanPose == nullptr ||
        output.m_FinalHumanPose == nullptr || workspace.m_HumanLocalPose == nullptr)
        return;
    const xform avatarX = memory.m_AvatarX;
    human::HumanPose second;
    const human::HumanPose* poseB = nullptr;
    // Base and final are made equal here, so no second pose is passed. Otherwise the final pose is
    // copied, because the retarget call is also handed m_FinalHumanPose itself. With one layer
    // poseB stays null, as layer 0 writes the same values to both poses.
    if (input.m_BaseTakesFinal != 0)
        human::HumanPoseCopy(*output.m_BaseHumanPose, *output.m_FinalHumanPose);
    else if (controller->m_LayerCount >= 2)
    {
        human::HumanPoseCopy(second, *output.m_FinalHumanPose);
        poseB = &second;
    }
    human::HumanPoseToSkeletonPose(*avatar.m_Human, *output.m_BaseHumanPose, poseB, avatarX, *output.m_FinalHumanPose,
                                   *workspace.m_HumanLocalPose, *workspace.m_HumanWorkingPose);
    if (workspace.m_IKOnFeet)
    {
        AdjustFootPlacement(1, avatar, input, memory, workspace, output);
        AdjustFootPlacement(0, avatar, input, memory, workspace, output);
    }
}

// Sets both IK weights to 1, which makes EvaluateGoalsIK solve, and limits how far the goal may
// move from the stored foot in one step.
void AdjustFootPlacement(int side, const AvatarConstant& avatar, const AvatarInput& input, AvatarMemory& memory,
                         const AvatarWorkspace& workspace, AvatarOutput& output)
{
    if (output.m_FinalHumanPose == nullptr || !HasHuman(avatar))
        return;
    const human::Human& human = *avatar.m_Human;
    human::HumanGoal& goal = output.m_FinalHumanPose->m_GoalArray[side == 1 ? 0 : 1];
    xform& stored = side == 1 ? memory.m_LeftFootX : memory.m_RightFootX;
    goal.m_WeightT = 1;
    goal.m_WeightR = 1;
    const float dt = input.m_DeltaTime;
    // The limit needs a foot stored by an earlier evaluation and a nonzero step to divide by;
    // without them the goal is taken as it is.
    if (input.m_StabilizeFeet && !memory.m_FirstEval && dt != 0)
    {
        // AccumulateFeetSpeeds stores left linear, left angular, right linear, right angular,
        // hence lanes 0 and 1 or 2 and 3.
        const int lane = side == 1 ? 0 : 2;
        // The allowed speed is the avatar's plus the foot's; slow feet are held still and fast
        // ones get double room. An avatar moving 0.03 in a step of 0.02 has speed 1.5, a foot
        // speed of 0.5 makes it 2, doubled to 4, so the foot may travel 0.08.
        float linear = Length3(workspace.m_AvatarX.t - memory.m_AvatarX.t) / std::fabs(dt) + workspace.m_FeetSpeeds[lane];
        if (linear <= 0.1f)
            linear = 0;
        else if (linear > 1)
            linear *= 2;
        const float4 toGoal = goal.m_X.t - stored.t;
        const float distance = Length3(toGoal);
        const float step = linear * std::fabs(dt);
        xform placed = goal.m_X;
        // With a step of 0.08 and a distance of 0.2 the foot covers 0.4 of the way; within reach
        // it lands exactly on the goal.
        placed.t = distance > step && distance > 0 ? stored.t + toGoal * (step / distance) : goal.m_X.t;

        const float4 turn = QuatMul(Conjugate(Normalize(memory.m_AvatarX.q)), Normalize(workspace.m_AvatarX.q));
        float angular = RotationAngleMeasure(turn) / std::fabs(dt) + workspace.m_FeetSpeeds[lane + 1];
        if (angular <= 0.17453292f)
            angular = 0;
        else if (angular > 1.7453293f)
            angular *= 2;
        float4 r = QuatMul(Conjugate(stored.q), goal.m_X.q);
        if (r.w < 0)
            r = r * -1.0f;
        float4 v = AngleVector(r);
        const float length = Length3(v), limit = angular * std::fabs(dt);
        // The turn is shortened by scaling its angle vector: a length of 0.6 against a limit of
        // 0.15 is multiplied by 0.25.
        if (length > limit)
            v = length > 0 ? v * (limit / length) : v;
        placed.q = Normalize(QuatMul(stored.q, AngleVectorToRotation(v)));
        goal.m_X = placed;
        stored = placed;
    }
    // The feet are spread along their own z axis in opposite directions, even when the limit was
    // skipped. Scale 1.1 and spacing 0.1 give -0.11 for the left foot and 0.11 for the right.
    const float s = side == 1 ? -1.0f : 1.0f;
    goal.m_X.t = goal.m_X.t + Rotate(goal.m_X.q, float4(0, 0, s * human.m_Scale * human.m_FeetSpacing, 0));
}

void EvaluateGoalsIK(const AvatarConstant& avatar, AvatarOutput& output, AvatarMemory& memory,
                     AvatarWorkspace& workspace, const ControllerConstant* controller)
{
    if (controller == nullptr || !HasHumanSkeleton(avatar) || output.m_FinalHumanPose == nullptr ||
        workspace.m_HumanLocalPose == nullptr)
        return;
    human::HumanPose& pose = *output.m_FinalHumanPose;
    bool needed = pose.m_LookAtWeight.x > 0 || pose.m_LookAtWeight.y > 0 || pose.m_LookAtWeight.z > 0 ||
                  pose.m_LookAtWeight.w > 0;
    for (const human::HumanGoal& goal : pose.m_GoalArray)
        needed = needed || goal.m_WeightT > 0 || goal.m_WeightR > 0;
    // Set even when nothing needs solving, because the write step copies this local pose. For a
    // solve it must precede the conversion, so that the globals build on the new root.
    workspace.m_HumanLocalPose->m_X[0] = pose.m_RootX;
    if (needed)
    {
        skeleton::SkeletonLocalToGlobal(*avatar.m_Human->m_Skeleton, *workspace.m_HumanLocalPose,
                                        *workspace.m_HumanWorkingPose);
        human::HumanLookAtAndGoals(*avatar.m_Human, pose, *workspace.m_HumanLocalPose, *workspace.m_HumanWorkingPose,
                                   *workspace.m_HumanScratchPose);
    }
    // AdjustFootPlacement measures its next step from these transforms.
    memory.m_LeftFootX = pose.m_GoalArray[0].m_X;
    memory.m_RightFootX = pose.m_GoalArray[1].m_X;
    pose.m_LookAtWeight = float4(0, 0, 0, 0);
    for (human::HumanGoal& goal : pose.m_GoalArray)
        goal.m_WeightT = goal.m_WeightR = 0;
}

void WriteHumanSkeletonToAvatarPose(const AvatarConstant& avatar, AvatarOutput& output, const AvatarMemory& memory,
                                    AvatarWorkspace& workspace)
{
    if (!HasHumanSkeleton(avatar) || output.m_SkeletonPose == nullptr || workspace.m_HumanLocalPose == nullptr ||
        avatar.m_AvatarSkeleton.IsNull() || avatar.m_AvatarSkeletonPose.IsNull() ||
        avatar.m_HumanSkeletonIndexCount == 0)
        return;
    const human::Human& human = *avatar.m_Human;
    const skeleton::Skeleton& humanSkeleton = *human.m_Skeleton;
    const skeleton::Skeleton& avatarSkeleton = *avatar.m_AvatarSkeleton;
    skeleton::SkeletonPose& second = *workspace.m_HumanWorkingPose;
    skeleton::SkeletonPose& pose = *output.m_SkeletonPose;
    // Twist is solved on a copy, so the local pose keeps the IK result.
    skeleton::CopySkeletonPose(*workspace.m_HumanLocalPose, second);
    human::HumanTwistSolve(human, second, *workspace.m_HumanScratchPose);
    // Avatar nodes that the human map does not reach keep these default values.
    skeleton::CopySkeletonPose(*avatar.m_AvatarSkeletonPose, pose);
    if (pose.m_Count == 0)
        return;
    pose.m_X[0] = memory.m_AvatarX;
    const int r = avatar.m_HumanSkeletonIndexArray[0];
    if (r >= 0 && humanSkeleton.m_Count > 1)
    {
        // Human node 0 takes the place of avatar node r, while node 1 keeps its global transform.
        // Both chains go global, node 0 receives r's global value as the new parent, and after the
        // return to local space it receives r's local value, which the mapped copy needs.
        skeleton::SkeletonLocalToGlobalChain(avatarSkeleton, pose, pose, r, 0);
        skeleton::SkeletonLocalToGlobalChain(humanSkeleton, second, second, 1, 1);
        second.m_X[0] = pose.m_X[r];
        skeleton::SkeletonGlobalToLocalChain(avatarSkeleton, pose, pose, r, 0);
        skeleton::SkeletonGlobalToLocalChain(humanSkeleton, second, second, 1, 1);
        second.m_X[0] = pose.m_X[r];
    }
    // The smaller count keeps the copy inside both the index array and the human pose.
    skeleton::CopySkeletonPoseByMap(second, pose, std::min(avatar.m_HumanSkeletonIndexCount, second.m_Count),
                                    avatar.m_HumanSkeletonIndexArray.Get());
}
} // namespace animation
} // namespace movanta
