/*
 * Checks the counts and indices inside an avatar constant against each other, so that later code
 * can index with them. CheckAvatarConstant passes each part to a small checker and stops at the
 * first failure, whose member name goes to the caller. Poses and index maps are measured against
 * the node count of the skeleton they refer to. A missing skeleton counts as one with no nodes,
 * which leaves room only for empty poses and for indices of -1.
 */
#include "Runtime/Animator/movanta/AvatarConstant.h"

namespace movanta
{
namespace animation
{
namespace
{
struct Checker
{
    std::string* field;

    // Returns false in every case, so a check can record the name and leave in one statement. A
    // null field means the caller wants just the verdict.
    bool Fail(const char* name)
    {
        if (field != nullptr)
            *field = name;
        return false;
    }

    bool CheckSkeleton(const skeleton::Skeleton* skeleton, const char* name)
    {
        if (skeleton == nullptr)
            return true;
        for (uint32_t i = 0; i < skeleton->m_Count; ++i)
        {
            const skeleton::Node& node = skeleton->m_Node[i];
            // Node 3 may have parent 0, 1 or 2; parent 3 or 5 fails, and so does a second -1. This
            // order rules out cycles and lets a single forward pass meet parents before their
            // children.
            const bool rootFirst = i == 0 ? node.m_ParentId == -1 : node.m_ParentId >= 0 && uint32_t(node.m_ParentId) < i;
            if (!rootFirst)
                return Fail(name);
            // With 2 axes, -1, 0 and 1 pass while 2 and -2 fail. The name reported is the node's
            // member, not that of the skeleton being checked.
            if (node.m_AxesId != -1 && (node.m_AxesId < 0 || uint32_t(node.m_AxesId) >= skeleton->m_AxesCount))
                return Fail("m_AxesId");
        }
        return true;
    }

    bool CheckPose(const skeleton::SkeletonPose* pose, const skeleton::Skeleton* skeleton, const char* name)
    {
        // A null pose passes; any other must match the node count exactly, so without a skeleton
        // it has to be empty.
        const uint32_t nodes = skeleton != nullptr ? skeleton->m_Count : 0;
        if (pose != nullptr && pose->m_Count != nodes)
            return Fail(name);
        return true;
    }

    // Each entry -1 or a node of the skeleton.
    bool CheckIndices(const int32_t* indices, uint32_t count, const skeleton::Skeleton* skeleton, const char* name)
    {
        const uint32_t nodes = skeleton != nullptr ? skeleton->m_Count : 0;
        for (uint32_t i = 0; i < count; ++i)
        {
            // For a skeleton of 10 nodes, -1 to 9 pass. The sign is tested before the cast to
            // unsigned.
            if (indices[i] != -1 && (indices[i] < 0 || uint32_t(indices[i]) >= nodes))
                return Fail(name);
        }
        return true;
    }
};
} // namespace

bool CheckAvatarConstant(const AvatarConstant& constant, std::string* field)
{
    Checker checker{field};
    const skeleton::Skeleton* avatarSkeleton = constant.m_AvatarSkeleton.Get();
    if (!checker.CheckSkeleton(avatarSkeleton, "m_AvatarSkeleton") ||
        !checker.CheckPose(constant.m_AvatarSkeletonPose.Get(), avatarSkeleton, "m_AvatarSkeletonPose") ||
        !checker.CheckPose(constant.m_DefaultPose.Get(), avatarSkeleton, "m_DefaultPose"))
        return false;

    const human::Human* human = constant.m_Human.Get();
    // Stays null without a human, in which case the reverse index map below may hold nothing but
    // -1.
    const skeleton::Skeleton* humanSkeleton = human != nullptr ? human->m_Skeleton.Get() : nullptr;
    if (human != nullptr)
    {
        if (!checker.CheckSkeleton(humanSkeleton, "m_Skeleton") ||
            !checker.CheckPose(human->m_SkeletonPose.Get(), humanSkeleton, "m_SkeletonPose") ||
            !checker.CheckIndices(&human->m_HumanBoneIndex[0], human::kLastBone, humanSkeleton, "m_HumanBoneIndex"))
            return false;
        // Hand bones are nodes of the human skeleton, like the body bones above, not of the
        // avatar's.
        for (const human::Hand* hand : {human->m_LeftHand.Get(), human->m_RightHand.Get()})
        {
            if (hand != nullptr &&
                !checker.CheckIndices(&hand->m_HandBoneIndex[0], human::kHandBoneCount, humanSkeleton, "m_HandBoneIndex"))
                return false;
        }
    }
    // Human to avatar and avatar to human.
    if (!checker.CheckIndices(constant.m_HumanSkeletonIndexArray.Get(), constant.m_HumanSkeletonIndexCount,
                              avatarSkeleton, "m_HumanSkeletonIndexArray") ||
        !checker.CheckIndices(constant.m_HumanSkeletonReverseIndexArray.Get(),
                              constant.m_HumanSkeletonReverseIndexCount, humanSkeleton,
                              "m_HumanSkeletonReverseIndexArray"))
        return false;
    if (constant.m_RootMotionBoneIndex != -1 &&
        !checker.CheckIndices(&constant.m_RootMotionBoneIndex, 1, avatarSkeleton, "m_RootMotionBoneIndex"))
        return false;
    const skeleton::Skeleton* rootSkeleton = constant.m_RootMotionSkeleton.Get();
    // The skeleton and its pose are checked against each other, but the entries of the index map
    // are nodes of the avatar skeleton.
    return checker.CheckSkeleton(rootSkeleton, "m_RootMotionSkeleton") &&
           checker.CheckPose(constant.m_RootMotionSkeletonPose.Get(), rootSkeleton, "m_RootMotionSkeletonPose") &&
           checker.CheckIndices(constant.m_RootMotionSkeletonIndexArray.Get(), constant.m_RootMotionSkeletonIndexCount,
                                avatarSkeleton, "m_RootMotionSkeletonIndexArray");
}
} // namespace animation
} // namespace movanta
