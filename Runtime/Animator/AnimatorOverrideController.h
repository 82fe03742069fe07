#pragma once

#include "Runtime/Animator/RuntimeAnimatorController.h"
#include "Runtime/Animator/movanta/memory.h"
#include "Runtime/Objects/PPtr.h"

// One clip of the base controller and the clip that replaces it.
struct AnimationClipOverride
{
    PPtr<AnimationClip> m_OriginalClip;
    PPtr<AnimationClip> m_OverrideClip;

    static const char* GetTypeString() { return "AnimationClipOverride"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_OriginalClip, "m_OriginalClip");
        transfer.Transfer(m_OverrideClip, "m_OverrideClip");
    }
};

// A controller that plays another controller's constant with some of its
// clips replaced. Its clip set is built on first use and dropped whenever the
// base controller or one of the clips changes.
class AnimatorOverrideController : public RuntimeAnimatorController
{
    DECLARE_OBJECT_CLASS(AnimatorOverrideController, RuntimeAnimatorController)

public:
    AnimatorOverrideController(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();
    static void CleanupClass() {}

    // Joins the base controller's users, then tells its own users.
    void OnLoaded(int mode) override;

    const movanta::animation::ControllerConstant* GetControllerConstant() override;
    ClipSetBindings* GetClipSet() override;
    AnimationClipVector CollectClips() override;
    std::string PathFromHash(uint32_t hash) override;
    AnimationClipVector CollectLinkedClips() override;

    virtual void BuildClipSet();
    virtual void ClearClipSet();

    RuntimeAnimatorController* GetBaseController() { return ResolveBase(); }
    // References are kept by instance ID.
    void SetBaseController(int instanceID) { m_Controller.SetInstanceID(instanceID); }
    dynamic_array<AnimationClipOverride>& GetOverrides() { return m_Clips; }
    const ObjectSingleLink& GetBaseLink() const { return m_BaseLink; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    ~AnimatorOverrideController() override;

private:
    RuntimeAnimatorController* ResolveBase();
    // The base controller's list with each overridden entry replaced; only
    // by live override clips when liveOnly.
    AnimationClipVector Override(bool liveOnly);

    PPtr<RuntimeAnimatorController> m_Controller;
    dynamic_array<AnimationClipOverride> m_Clips;
    ClipSetBindings* m_ClipSet;
    movanta::memory::MovantaAllocator m_Allocator;
    ObjectSingleLink m_BaseLink;
};
