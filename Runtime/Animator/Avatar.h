#pragma once

#include <cstdint>

#include "Runtime/Animator/movanta/AvatarConstant.h"
#include "Runtime/Animator/movanta/TOS.h"
#include "Runtime/Animator/movanta/memory.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/ObjectLinkList.h"

// The skeleton an animator drives: one avatar constant read into the
// avatar's own allocator, with the texts of its hashes. Users (animators)
// link themselves and hear "OnDidModifyAvatar" when it loads or goes away.
class Avatar : public NamedObject
{
    DECLARE_OBJECT_CLASS(Avatar, NamedObject)

public:
    Avatar(MemoryLabel label, ObjectCreationMode mode);

    // Tells the users the avatar changed.
    void OnLoaded(int mode) override;
    // Adds the human-to-avatar index map when the stored one does not cover
    // every human skeleton node.
    void CheckConsistency() override;

    const movanta::animation::AvatarConstant* GetAvatarConstant() const { return m_Avatar; }
    // Whether the constant holds a human with at least one skeleton node.
    bool IsHuman() const;
    const movanta::TOSVector& GetTOS() const { return m_TOS; }
    ObjectLinkList& GetUsers() { return m_Users; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    ~Avatar() override;

private:
    // Frees the constant and everything read into the allocator.
    void DropConstant();

    movanta::memory::ChainedAllocator m_Allocator;
    movanta::animation::AvatarConstant* m_Avatar;
    movanta::TOSVector m_TOS;
    uint32_t m_AvatarSize;
    ObjectLinkList m_Users;
};
