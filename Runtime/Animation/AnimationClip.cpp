#include "Runtime/Animation/AnimationClip.h"

#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/MessageIdentifier.h"

AnimationClip::AnimationClip(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

AnimationClip::~AnimationClip() {}

void AnimationClip::NotifyModified()
{
    NotifyUsers(kDidModifyMotion);
}

template <class TransferFunction>
void AnimationClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

IMPLEMENT_OBJECT_CLASS(AnimationClip)
