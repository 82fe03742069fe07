/*
 * Turns clip motion into movement of the whole avatar. The root-motion bone is first re-expressed
 * against the motion frames, then leaf motions blend into a layer's motion and layers into the
 * output, whose m_DX is the step to take. For humanoids, the feet speeds gathered in the workspace
 * choose a pivot between the feet that corrects m_DX. The commit multiplies m_DX into the avatar
 * transform in memory, so it has to come after that correction.
 */
#include "Runtime/Animator/RootMotion.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Animator/movanta/xform.h"

namespace movanta
{
namespace animation
{
using namespace math;

namespace
{
// A negative node, one past the table and a missing table all give null, so callers need one test
// for an unbound node.
const SkeletonValueIndices* NodeIndices(const AnimatorValueBindings& bindings, int32_t avatarNode)
{
    if (avatarNode < 0 || uint32_t(avatarNode) >= bindings.skeletonNodeCount || bindings.skeletonIndices == nullptr)
        return nullptr;
    return &bindings.skeletonIndices[avatarNode];
}

bool Fits(int32_t index, uint32_t count)
{
    return index >= 0 && uint32_t(index) < count;
}

// Multiplies the translation of m_DX on its way to the avatar transform: a step of 0.5 at scale
// 1.2 becomes 0.6. Without a human the step is unchanged.
float HumanScale(const AvatarConstant& avatar)
{
    return HasHuman(avatar) ? avatar.m_Human->m_Scale : 1.0f;
}
} // namespace

void ComputeRootMotionBoneX(const AnimatorValueBindings& bindings, const xform& frame, ValueArray& values,
                            skeleton::SkeletonPose& local, skeleton::SkeletonPose& global)
{
    const AvatarConstant& avatar = *bindings.avatar;
    const skeleton::Skeleton& rootSkeleton = *avatar.m_RootMotionSkeleton;
    // Unbound nodes keep the avatar's pose (the identity without one).
    const skeleton::SkeletonPose* defaults = avatar.m_AvatarSkeletonPose.Get();
    const int32_t* map = avatar.m_RootMotionSkeletonIndexArray.Get();
    // The root-motion bone is the last node of its skeleton, and the walk through its parents
    // stops before node 0, which is set separately.
    const int bone = int(rootSkeleton.m_Count) - 1;
    for (int node = bone; node > 0; node = rootSkeleton.m_Node[node].m_ParentId)
    {
        const int32_t avatarNode = map[node];
        xform x = defaults != nullptr && Fits(avatarNode, defaults->m_Count) ? defaults->m_X[avatarNode] : xform();
        if (const SkeletonValueIndices* indices = NodeIndices(bindings, avatarNode))
        {
            if (Fits(indices->position, values.m_PositionCount))
                x.t = values.m_PositionValues[indices->position];
            if (Fits(indices->rotation, values.m_QuaternionCount))
                x.q = values.m_QuaternionValues[indices->rotation];
            if (Fits(indices->scale, values.m_ScaleCount))
                x.s = values.m_ScaleValues[indices->scale];
        }
        local.m_X[node] = x;
    }
    skeleton::SkeletonLocalToGlobal(rootSkeleton, local, global);
    local.m_X[0] = frame;
    if (avatar.m_RootMotionBoneIndex >= 1 && bone >= 1)
    {
        // Global transforms above the bone are rebuilt from the new root, while the bone's own
        // entry keeps its old value. Its local transform is then derived from the two: with a
        // frame at x = 2 and a bone directly below it at x = 5, unrotated and unscaled, the local
        // x becomes 3.
        skeleton::SkeletonLocalToGlobalChain(rootSkeleton, local, global, bone - 1, 0);
        skeleton::SkeletonGlobalToLocalChain(rootSkeleton, global, local, bone, bone);
    }
    // Back to the identity, which is the root that the next call with this pose starts from.
    local.m_X[0] = xform();
    // Writes the chain back into the slots it was read from; a channel without a slot is skipped.
    for (int node = bone; node > 0; node = rootSkeleton.m_Node[node].m_ParentId)
    {
        const SkeletonValueIndices* indices = NodeIndices(bindings, map[node]);
        if (indices == nullptr)
            continue;
        const xform& x = local.m_X[node];
        if (Fits(indices->position, values.m_PositionCount))
            values.m_PositionValues[indices->position] = float4(x.t.x, x.t.y, x.t.z, 0);
        if (Fits(indices->rotation, values.m_QuaternionCount))
            values.m_QuaternionValues[indices->rotation] = x.q;
        if (Fits(indices->scale, values.m_ScaleCount))
            values.m_ScaleValues[indices->scale] = x.s;
    }
}

// Start, stop and current values are each re-expressed against their own frame. The calls share
// two scratch poses, so the results survive only in the value arrays.
void RootMotionFromBone(const AnimatorValueBindings& bindings, MotionOutput& motion, ValueArray& values,
                        AvatarWorkspace& workspace)
{
    ControllerWorkspace* controller = workspace.m_ControllerWorkspace;
    if (bindings.avatar == nullptr || !HasRootMotionBone(*bindings.avatar) || controller == nullptr ||
        workspace.m_RootMotionLocalPose == nullptr || workspace.m_RootMotionGlobalPose == nullptr)
        return;
    skeleton::SkeletonPose& local = *workspace.m_RootMotionLocalPose;
    skeleton::SkeletonPose& global = *workspace.m_RootMotionGlobalPose;
    ComputeRootMotionBoneX(bindings, motion.m_MotionStartX, *controller->m_ClipStartValues, local, global);
    ComputeRootMotionBoneX(bindings, motion.m_MotionStopX, *controller->m_ClipStopValues, local, global);
    ComputeRootMotionBoneX(bindings, motion.m_MotionX, values, local, global);
}

void BlendLeafMotions(const MotionOutput* const* motions, const float* weights, uint32_t count,
                      MotionOutput& layerMotion, MotionOutput* blending, bool rootMotion, bool humanoid,
                      const human::HumanPoseMask& mask)
{
    if (count == 0)
        return;
    // The tolerance admits a weight that rounding left just off 1; a lone motion with a smaller
    // weight is still blended.
    if (count == 1 && std::fabs(weights[0] - 1.0f) <= 1e-6f)
        MotionOutputCopy(layerMotion, *motions[0], rootMotion, humanoid, mask);
    else
        MotionOutputBlend(layerMotion, motions, weights, count, rootMotion, humanoid, mask);
    if (blending != nullptr)
        MotionOutputCopy(*blending, layerMotion, rootMotion, humanoid, mask);
}

void BlendLayerMotion(const MotionOutput& layerMotion, uint32_t layerIndex, float weight, bool additive,
                      MotionOutput& output, bool rootMotionInMask, bool humanoid, const human::HumanPoseMask& mask)
{
    // The first layer overwrites the whole output, ignoring weight and mask, so it must be applied
    // before the others.
    if (layerIndex == 0)
    {
        output = layerMotion;
        return;
    }
    if (!(weight > 0.0f))
        return;
    if (additive)
        MotionOutputAddBlend(output, layerMotion, weight, rootMotionInMask, humanoid, mask);
    else
        MotionOutputOverrideBlend(output, layerMotion, weight, rootMotionInMask, humanoid, mask);
}

// Equals the rotation angle for a turn about one coordinate axis and is only a measure for others:
// 90 degrees about x gives 1.5708, but about the diagonal of x and y 1.741. Only ratios to w
// enter, so q and -q give the same result.
float RotationAngleMeasure(const float4& q)
{
    const float w = q.w != 0 ? q.w : 1e-6f;
    const float x = 2.0f * std::atan(q.x / w), y = 2.0f * std::atan(q.y / w), z = 2.0f * std::atan(q.z / w);
    return std::sqrt(x * x + y * y + z * z);
}

void AccumulateFeetSpeeds(const MotionOutput& motion, const human::HumanPose& pose, float deltaTime,
                          AvatarWorkspace& workspace)
{
    if (deltaTime == 0)
        return;
    const xform* previous[2] = {&motion.m_PrevLeftFootX, &motion.m_PrevRightFootX};
    for (int foot = 0; foot < 2; ++foot)
    {
        const xform& p = *previous[foot];
        // Adding the body's step to the new goal cancels the backward slide of a planted foot.
        // With the previous foot at z = 0.4, a goal at 0.3 and a step of 0.1, the foot has moved 0
        // and its speed is 0.
        const xform moved = Multiply(motion.m_DX, pose.m_GoalArray[foot].m_X);
        const float4 offset = SafeDivide(Rotate(Conjugate(p.q), moved.t - p.t), p.s);
        const float linear = Length3(offset) / deltaTime;
        const float angular = RotationAngleMeasure(QuatMul(Conjugate(p.q), moved.q)) / deltaTime;
        float4& speeds = workspace.m_FeetSpeeds;
        // Keeps the maximum over calls; nothing here lowers a speed again.
        speeds[2 * foot] = std::max(speeds[2 * foot], linear);
        speeds[2 * foot + 1] = std::max(speeds[2 * foot + 1], angular);
    }
}

void ApplyFeetPivot(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                    AvatarMemory& memory, AvatarWorkspace& workspace)
{
    if (output.m_MotionOutput == nullptr || output.m_FinalHumanPose == nullptr)
        return;
    MotionOutput& motion = *output.m_MotionOutput;
    xform& delta = motion.m_DX;
    if (!memory.m_FirstEval)
    {
        // Uses the pivot weight of the earlier evaluation, since m_Pivot was computed with it. The
        // difference between the two points is the drift to take out, and clearing y leaves the
        // height alone.
        const float4 previousPivot =
            motion.m_PrevLeftFootX.t + (motion.m_PrevRightFootX.t - motion.m_PrevLeftFootX.t) * memory.m_PivotWeight;
        float4 offset = memory.m_Pivot - previousPivot;
        offset.y = 0;
        offset.w = 0;
        delta.t = delta.t + Rotate(delta.q, delta.s * (offset * input.m_FeetPivotWeight));
    }
    const float left = workspace.m_FeetSpeeds.x, right = workspace.m_FeetSpeeds.z;
    // Leans towards the slower foot, where 0 is the left and 1 the right: speeds of 0.25 and 1.25
    // give 0.5 / 2 = 0.25. Two still feet give 0.5, and the added constants keep the divisor from
    // being 0. It must follow the correction above, which needs the old weight.
    memory.m_PivotWeight = std::clamp((left + 0.25f) / (left + right + 0.5f), 0.0f, 1.0f);
    const human::HumanPose& pose = *output.m_FinalHumanPose;
    const float4& l = pose.m_GoalArray[0].m_X.t;
    const float4& r = pose.m_GoalArray[1].m_X.t;
    memory.m_Pivot = l + (r - l) * memory.m_PivotWeight;
    xform scaled = delta;
    scaled.t = scaled.t * HumanScale(avatar);
    // A prediction only, from which AdjustFootPlacement takes the avatar's speed; memory keeps the
    // old transform until CommitRootMotion applies the same scaled step.
    workspace.m_AvatarX = Multiply(memory.m_AvatarX, scaled);
}

void CommitRootMotion(const AvatarConstant& avatar, const AvatarInput&, const AvatarOutput& output,
                      AvatarMemory& memory)
{
    if (!HasMotion(avatar) || output.m_MotionOutput == nullptr)
        return;
    // Scaling a copy leaves the output's m_DX unscaled. Each call advances the avatar again, so
    // one evaluation should commit once.
    xform delta = output.m_MotionOutput->m_DX;
    delta.t = delta.t * HumanScale(avatar);
    memory.m_AvatarX = Multiply(memory.m_AvatarX, delta);
}
} // namespace animation
} // namespace movanta
