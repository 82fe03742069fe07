#include "Runtime/Animator/HumanoidPasses.h"

#include <cmath>

#include "Runtime/Animator/movanta/MuscleClip.h"
#include "Runtime/Animator/movanta/xform.h"

namespace movanta
{
namespace animation
{
using namespace math;

void BlendLeafHumanPoses(const human::HumanPose* const* poses, const float* weights, uint32_t count,
                         human::HumanPose& layerPose, human::HumanPose* blending)
{
    if (count == 0)
        return;
    if (count == 1 && std::fabs(weights[0] - 1.0f) <= 1e-6f)
        human::HumanPoseCopy(layerPose, *poses[0]);
    else
        human::HumanPoseBlend(layerPose, poses, weights, count);
    if (blending != nullptr)
        human::HumanPoseCopy(*blending, layerPose);
}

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
    if (!(weight > 0.0f))
        return;
    human::HumanPoseMask mask = bodyMask;
    if (!human.m_HasLeftHand)
        mask.Set(human::kMaskLeftHand, false);
    if (!human.m_HasRightHand)
        mask.Set(human::kMaskRightHand, false);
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
    for (int g = 0; g < human::kLastGoal; ++g)
        pose.m_GoalArray[g].m_X = InverseMultiply(pose.m_RootX, pose.m_GoalArray[g].m_X);
    pose.m_RootX = InverseMultiply(motion.m_MotionX, pose.m_RootX);
    DeltaValuesToHumanPose(clip, clip.m_ValueArrayDelta.Get(), reference);
    human::HumanPoseSub(pose, pose, reference);
}
} // namespace animation
} // namespace movanta
