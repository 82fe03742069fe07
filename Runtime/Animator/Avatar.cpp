/*
 * Holds an avatar constant whose memory all comes from the avatar's own allocator, so it is
 * dropped as a whole. Transfer reads the constant and drops it if a check finds it damaged,
 * CheckConsistency completes the human-to-avatar index map, and OnLoaded tells the linked users.
 */
#include "Runtime/Animator/Avatar.h"

#include <string>

#include "Runtime/Animator/ConstantBlock.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/MessageIdentifier.h"

using namespace movanta;
using namespace movanta::animation;

Avatar::Avatar(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Allocator(memory::ChainedAllocator::kDefaultBlockSize), m_Avatar(nullptr), m_AvatarSize(0),
      m_Users(this)
{
}

Avatar::~Avatar()
{
    // Users hear of the change while the constant still exists; only then are they unlinked and
    // the memory freed.
    m_Users.SendMessageToLinked(kDidModifyAvatar);
    m_Users.UnlinkAll();
    m_TOS.clear();
    DropConstant();
}

void Avatar::DropConstant()
{
    m_Avatar = nullptr;
    m_Allocator.Reset();
}

void Avatar::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    m_Users.SendMessageToLinked(kDidModifyAvatar);
}

bool Avatar::IsHuman() const
{
    return m_Avatar != nullptr && !m_Avatar->m_Human.IsNull() && !m_Avatar->m_Human->m_Skeleton.IsNull() &&
           m_Avatar->m_Human->m_Skeleton->m_Count > 0;
}

void Avatar::CheckConsistency()
{
    Super::CheckConsistency();
    if (!IsHuman())
        return;
    const skeleton::Skeleton& humanSkeleton = *m_Avatar->m_Human->m_Skeleton;
    if (m_Avatar->m_HumanSkeletonIndexCount == humanSkeleton.m_Count)
        return;
    int32_t* indices = static_cast<int32_t*>(m_Allocator.Allocate(sizeof(int32_t) * humanSkeleton.m_Count, 4));
    const skeleton::Skeleton* avatarSkeleton = m_Avatar->m_AvatarSkeleton.Get();
    // Entry i is the avatar node with the same ID as human node i: if human node 2 matches avatar
    // node 5, indices[2] is 5. Without an avatar skeleton every entry is -1.
    for (uint32_t i = 0; i < humanSkeleton.m_Count; ++i)
        indices[i] = avatarSkeleton != nullptr ? skeleton::FindValueIndex(*avatarSkeleton, humanSkeleton.m_ID[i]) : -1;
    m_Avatar->m_HumanSkeletonIndexArray.Set(indices);
    m_Avatar->m_HumanSkeletonIndexCount = humanSkeleton.m_Count;
}

template <class TransferFunction>
void Avatar::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The constant holds no object references.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_AvatarSize, "m_AvatarSize");
    if (m_Avatar == nullptr)
    {
        ReserveConstantBlock(transfer, m_Allocator, m_AvatarSize);
        m_Avatar = memory::NewBlob<AvatarConstant>(m_Allocator);
    }
    memory::Allocator* previous = transfer.GetAllocator();
    // Arrays inside the constant must land in m_Allocator to live as long as it does; the previous
    // allocator is put back before m_TOS.
    transfer.SetAllocator(&m_Allocator);
    transfer.Transfer(*m_Avatar, "m_Avatar");
    transfer.SetAllocator(previous);
    transfer.Transfer(m_TOS, "m_TOS");

    if constexpr (TransferFunction::IsReading())
    {
        std::string field;
        if (!CheckAvatarConstant(*m_Avatar, &field))
        {
            ErrorString(std::string("Avatar '") + GetName() + "' holds a damaged constant (" + field +
                        " is out of range); it is not used.");
            // From here GetAvatarConstant returns null and IsHuman false, while the hash texts
            // stay.
            DropConstant();
        }
    }
}

IMPLEMENT_OBJECT_CLASS(Avatar)
