#pragma once

// What the serialized-file fuzzer runs on every avatar it reads: one
// generic root-motion evaluation of its root-motion bone and one humanoid
// pass (feet pivot and commit) on records made for it, so that a damaged
// avatar the load check let through drives no read or write outside its
// arrays. A human avatar also has a pose with every muscle at an end of
// its range retargeted onto its skeleton, its limbs solved towards goals and
// its twist bones solved, and the humanoid passes run with every look-at
// and goal weight at 1. Every avatar is also bound, as a skinned mesh binds
// its bones, to an animator without bone transforms: every node's ID and one
// that is none, then the bone matrices of those nodes.

#include <cmath>
#include <vector>

#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/MovantaAnimation.h"
#include "Runtime/Animator/HumanoidPasses.h"
#include "Runtime/Animator/RootMotion.h"
#include "Runtime/Animator/movanta/LimbIK.h"
#include "Runtime/Animator/movanta/Retarget.h"
#include "Runtime/Animator/movanta/Twist.h"
#include "Runtime/Core/MemoryLabels.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"

namespace FuzzFixtures
{
// True when the solved pose is finite (a fuzzed human need not give one).
inline bool RetargetHuman(const movanta::human::Human& human, movanta::memory::Allocator& allocator)
{
    using namespace movanta;
    using namespace movanta::human;
    const skeleton::Skeleton* skeleton = human.m_Skeleton.Get();
    if (skeleton == nullptr || human.m_SkeletonPose.IsNull() || skeleton->m_Count == 0)
        return true;
    skeleton::SkeletonPose* local = skeleton::MakeSkeletonPose(*skeleton, allocator);
    skeleton::SkeletonPose* global = skeleton::MakeSkeletonPose(*skeleton, allocator);
    skeleton::SkeletonPose* scratch = skeleton::MakeSkeletonPose(*skeleton, allocator);
    HumanPose pose;
    HumanPose out;
    for (int i = 0; i < kLastDoF; ++i)
        pose.m_DoFArray[i] = (i & 1) != 0 ? 1.0f : -1.0f;
    for (int i = 0; i < kHandDoFCount; ++i)
    {
        pose.m_LeftHandPose.m_DoFArray[i] = (i & 1) != 0 ? -1.0f : 1.0f;
        pose.m_RightHandPose.m_DoFArray[i] = (i & 1) != 0 ? 1.0f : -1.0f;
    }
    HumanPoseToSkeletonPose(human, pose, &pose, xform(), out, *local, *global);
    for (int goal = 0; goal < kLastGoal; ++goal)
    {
        const int upper = human.m_HumanBoneIndex[GoalLimbBone(goal, 0)];
        const int middle = human.m_HumanBoneIndex[GoalLimbBone(goal, 1)];
        const int end = human.m_HumanBoneIndex[GoalLimbBone(goal, 2)];
        if (upper < 0 || middle < 0 || end < 0)
            continue;
        skeleton::SkeletonLocalToGlobal(*skeleton, *local, *global);
        skeleton::SolveTwoBoneIK(*skeleton, upper, middle, end, float4(0.3f, 1.0f, 0.2f, 0), 1.0f, *local, *global);
    }
    HumanTwistSolve(human, *local, *scratch);
    bool finite = true;
    for (uint32_t i = 0; i < local->m_Count; ++i)
    {
        for (int c = 0; c < 4; ++c)
            finite = finite && std::isfinite(local->m_X[i].t[c]) && std::isfinite(local->m_X[i].q[c]);
    }
    skeleton::FreeSkeletonPose(scratch, allocator);
    skeleton::FreeSkeletonPose(global, allocator);
    skeleton::FreeSkeletonPose(local, allocator);
    return finite;
}

// The number of bones that found their node (the missing one stops the bind).
inline int BindBonesToAvatar(Avatar& avatar)
{
    const movanta::animation::AvatarConstant* constant = avatar.GetAvatarConstant();
    if (constant == nullptr || constant->m_AvatarSkeleton.IsNull())
        return 0;
    const movanta::skeleton::Skeleton& skeleton = *constant->m_AvatarSkeleton;
    std::vector<uint32_t> hashes;
    for (uint32_t i = 0; i < skeleton.m_Count && i < 64; ++i)
        hashes.push_back(skeleton.m_ID[i]);
    hashes.push_back(0x5eed0001u);
    Ardyn::GameObject* object = CreateGameObject("Bound", "Transform", "Animator", nullptr);
    Animator* animator =
        object != nullptr ? static_cast<Animator*>(object->GetComponentOfExactClass(ClassID::Animator)) : nullptr;
    int bound = 0;
    if (animator != nullptr)
    {
        animator->SetHasTransformHierarchy(false);
        animator->SetAvatar(&avatar);
        MovantaAnimation animation;
        std::vector<uint16_t> indices(hashes.size(), 0xFFFF);
        animation.BindBonesToAvatar(*animator, hashes.data(), int(hashes.size()), indices.data());
        std::vector<Matrix4x4f> matrices(indices.size());
        animation.CalculateBoneMatrices(*animator, indices.data(), int(indices.size()), matrices.data());
        for (uint16_t index : indices)
            bound += index != 0xFFFF ? 1 : 0;
    }
    if (object != nullptr)
        DestroyObjectImmediate(object);
    return bound;
}

inline void EvaluateAvatar(Avatar& avatar)
{
    using namespace movanta;
    using namespace movanta::animation;
    const AvatarConstant* constant = avatar.GetAvatarConstant();
    if (constant == nullptr)
        return;
    memory::MovantaAllocator allocator(kMemAnimationId);
    AvatarInput* input = CreateAvatarInput(allocator);
    AvatarMemory* avatarMemory = CreateAvatarMemory(allocator);
    AvatarWorkspace* workspace = CreateAvatarWorkspace(*constant, allocator);
    AvatarOutput* output = CreateAvatarOutput(*constant, true, allocator);
    input->m_DeltaTime = 0.02f;

    AnimatorValueBindings bindings;
    bindings.avatar = constant;
    ValueArrayConstant* values = MakeValueArrayConstant(nullptr, 0, allocator);
    ValueArray* current = MakeValueArray(*values, allocator);
    ControllerWorkspace controller;
    controller.m_ClipStartValues = MakeValueArray(*values, allocator);
    controller.m_ClipStopValues = MakeValueArray(*values, allocator);
    workspace->m_ControllerWorkspace = &controller;
    MotionOutput motion;
    motion.m_MotionX.t = float4(1, 0, 2, 0);
    RootMotionFromBone(bindings, motion, *current, *workspace);
    workspace->m_ControllerWorkspace = nullptr;

    if (output->m_MotionOutput != nullptr)
    {
        output->m_MotionOutput->m_DX.t = float4(0.1f, 0, 0, 0);
        if (output->m_FinalHumanPose != nullptr)
        {
            avatarMemory->m_FirstEval = false;
            ApplyFeetPivot(*constant, *input, *output, *avatarMemory, *workspace);
        }
        CommitRootMotion(*constant, *input, *output, *avatarMemory);
    }
    if (constant->m_Human.Get() != nullptr)
    {
        RetargetHuman(*constant->m_Human.Get(), allocator);
        if (output->m_BaseHumanPose != nullptr && output->m_FinalHumanPose != nullptr)
        {
            ControllerConstant controller;
            controller.m_LayerCount = 2;
            human::HumanPose& pose = *output->m_FinalHumanPose;
            for (int i = 0; i < human::kLastDoF; ++i)
                pose.m_DoFArray[i] = (i & 1) != 0 ? 1.0f : -1.0f;
            pose.m_RootX.t = float4(0, 1, 0, 0);
            human::HumanPoseCopy(*output->m_BaseHumanPose, pose);
            workspace->m_IKOnFeet = true;
            input->m_StabilizeFeet = true;
            EvaluateHumanSkeletonPass(*constant, *input, *output, *avatarMemory, *workspace, &controller);
            pose.m_LookAtPosition = float4(0.5f, 1.5f, 2, 0);
            pose.m_LookAtWeight = float4(1, 1, 1, 1);
            for (int g = 0; g < human::kLastGoal; ++g)
            {
                pose.m_GoalArray[g].m_X.t = float4(0.2f * float(g), 0.5f, 0.3f, 0);
                pose.m_GoalArray[g].m_WeightT = pose.m_GoalArray[g].m_WeightR = 1;
            }
            EvaluateGoalsIK(*constant, *output, *avatarMemory, *workspace, &controller);
            WriteHumanSkeletonToAvatarPose(*constant, *output, *avatarMemory, *workspace);
        }
    }
    FreeValueArray(controller.m_ClipStartValues, allocator);
    FreeValueArray(controller.m_ClipStopValues, allocator);
    FreeValueArray(current, allocator);
    FreeValueArrayConstant(values, allocator);
    DestroyAvatarOutput(output, allocator);
    DestroyAvatarWorkspace(workspace, allocator);
    DestroyAvatarMemory(avatarMemory, allocator);
    DestroyAvatarInput(input, allocator);
    BindBonesToAvatar(avatar);
}
} // namespace FuzzFixtures
