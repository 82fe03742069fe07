/*
 * Manages the links between a controller, its users and its clips, rebuilding the clip links on
 * request and undoing both lists on destruction.
 */
#include "Runtime/Animator/RuntimeAnimatorController.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/MessageIdentifier.h"

AnimationClip* ResolveLiveClip(PPtr<AnimationClip> clip)
{
    return clip.Resolve();
}

RuntimeAnimatorController::RuntimeAnimatorController(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Users(this), m_Clips(this)
{
}

RuntimeAnimatorController::~RuntimeAnimatorController()
{
    // Sent before the lists are unlinked, while the users can still be reached.
    m_Users.SendMessageToLinked(kDidModifyAnimatorController);
    m_Clips.UnlinkAll();
    m_Users.UnlinkAll();
}

void RuntimeAnimatorController::RelinkClips()
{
    AnimationClipVector clips = CollectLinkedClips();
    m_Clips.UnlinkAll();
    m_Clips.Reserve(int(clips.size()));
    for (const PPtr<AnimationClip>& reference : clips)
    {
        // A destroyed clip resolves to null and is skipped, so fewer links than reserved may
        // result.
        if (AnimationClip* clip = ResolveLiveClip(reference))
            clip->AddUser(m_Clips);
    }
}

template <class TransferFunction>
void RuntimeAnimatorController::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

IMPLEMENT_ABSTRACT_OBJECT_CLASS(RuntimeAnimatorController)
