/*
 * Plays a base controller's constant while swapping some of its clips. GetClipSet builds the clip
 * set on first use: BuildClipSet takes the constant and the clip list from the base, Override puts
 * the replacements into that list, and the result is bound into m_ClipSet. Modification messages
 * for a controller or a motion only drop the set, so the next GetClipSet builds it again. OnLoaded
 * joins the base's users and passes the change on to this controller's own users.
 */
#include "Runtime/Animator/AnimatorOverrideController.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifier.h"

namespace
{
void OnSourceModified(Object* receiver, int, MessageData&)
{
    static_cast<AnimatorOverrideController*>(receiver)->ClearClipSet();
}
} // namespace

AnimatorOverrideController::AnimatorOverrideController(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Clips(kMemDynamicArrayId), m_ClipSet(nullptr), m_Allocator(label), m_BaseLink(this)
{
}

AnimatorOverrideController::~AnimatorOverrideController()
{
    // The bindings were made from m_Allocator, so they go here in the body, before the members are
    // destroyed.
    DestroyClipSetBindings(m_ClipSet, m_Allocator);
    m_ClipSet = nullptr;
    m_BaseLink.Unlink();
    m_Clips.ClearAndFree();
}

void AnimatorOverrideController::InitializeClass()
{
    RegisterClassMessage(kClassID, kDidModifyAnimatorController, OnSourceModified, 0);
    RegisterClassMessage(kClassID, kDidModifyMotion, OnSourceModified, 0);
}

RuntimeAnimatorController* AnimatorOverrideController::ResolveBase()
{
    // A copy: the stored reference keeps its instance ID, so a destroyed base
    // reads as missing.
    PPtr<RuntimeAnimatorController> base = m_Controller;
    return base.Resolve();
}

void AnimatorOverrideController::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    // Without a base the link is left as it is, but the users below are still told.
    if (RuntimeAnimatorController* base = ResolveBase())
        base->GetUsers().LinkSingle(m_BaseLink);
    m_Users.SendMessageToLinked(kDidModifyAnimatorController);
}

const movanta::animation::ControllerConstant* AnimatorOverrideController::GetControllerConstant()
{
    RuntimeAnimatorController* base = ResolveBase();
    return base != nullptr ? base->GetControllerConstant() : nullptr;
}

ClipSetBindings* AnimatorOverrideController::GetClipSet()
{
    // When a build yields nothing the pointer stays null, so the next call tries again.
    if (m_ClipSet == nullptr)
        BuildClipSet();
    return m_ClipSet;
}

AnimationClipVector AnimatorOverrideController::Override(bool liveOnly)
{
    RuntimeAnimatorController* base = ResolveBase();
    if (base == nullptr)
        return AnimationClipVector(kMemDynamicArrayId);
    // The call is virtual: if the base is itself an override controller, its replacements are
    // already in the list, and entries here must name those clips as originals.
    AnimationClipVector clips = base->CollectClips();
    // Entries are replaced in place, so the list keeps the base's length and order. With A
    // overridden by X, the list A, B, A becomes X, B, X.
    for (PPtr<AnimationClip>& clip : clips)
    {
        const int original = clip.GetInstanceID();
        for (const AnimationClipOverride& entry : m_Clips)
        {
            if (entry.m_OriginalClip.GetInstanceID() != original)
                continue;
            if (!liveOnly || ResolveLiveClip(entry.m_OverrideClip) != nullptr)
                clip = entry.m_OverrideClip;
            // The first entry for a clip decides, even when its override is not live; the original
            // then stays and later entries for it are not tried.
            break;
        }
    }
    return clips;
}

AnimationClipVector AnimatorOverrideController::CollectClips()
{
    return Override(true);
}

AnimationClipVector AnimatorOverrideController::CollectLinkedClips()
{
    return Override(false);
}

std::string AnimatorOverrideController::PathFromHash(uint32_t hash)
{
    RuntimeAnimatorController* base = ResolveBase();
    return base != nullptr ? base->PathFromHash(hash) : std::string();
}

void AnimatorOverrideController::BuildClipSet()
{
    ClearClipSet();
    RuntimeAnimatorController* base = ResolveBase();
    const movanta::animation::ControllerConstant* constant = base != nullptr ? base->GetControllerConstant() : nullptr;
    if (constant == nullptr)
    {
        m_Clips.ClearAndFree();
        return;
    }
    RelinkClips();
    // Uses live overrides only, so a clip whose replacement is gone plays as the base has it.
    const AnimationClipVector clips = CollectClips();
    m_ClipSet = CreateClipSetBindings(constant, clips, m_Allocator);
}

void AnimatorOverrideController::ClearClipSet()
{
    DestroyClipSetBindings(m_ClipSet, m_Allocator);
    // Null is what GetClipSet tests to decide on a rebuild.
    m_ClipSet = nullptr;
}

template <class TransferFunction>
void AnimatorOverrideController::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Controller, "m_Controller");
    transfer.Transfer(m_Clips, "m_Clips");
}

IMPLEMENT_OBJECT_CLASS(AnimatorOverrideController, &AnimatorOverrideController::InitializeClass, nullptr,
                       &AnimatorOverrideController::CleanupClass)
