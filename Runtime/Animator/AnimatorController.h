#pragma once

#include "Runtime/Animator/RuntimeAnimatorController.h"
#include "Runtime/Animator/movanta/TOS.h"
#include "Runtime/Animator/movanta/memory.h"

// A controller that owns its constant, read into its own allocator together
// with the clip set built from it on load.
class AnimatorController : public RuntimeAnimatorController
{
    DECLARE_OBJECT_CLASS(AnimatorController, RuntimeAnimatorController)

public:
    AnimatorController(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();
    static void CleanupClass() {}

    // Links to the clips and builds the clip set, once.
    void OnLoaded(int mode) override;

    const movanta::animation::ControllerConstant* GetControllerConstant() override { return m_Controller; }
    ClipSetBindings* GetClipSet() override { return m_ClipSet; }
    AnimationClipVector CollectClips() override { return m_AnimationClips; }
    std::string PathFromHash(uint32_t hash) override;
    AnimationClipVector CollectLinkedClips() override { return m_AnimationClips; }

    const AnimationClipVector& GetAnimationClips() const { return m_AnimationClips; }
    const movanta::TOSVector& GetTOS() const { return m_TOS; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    ~AnimatorController() override;

private:
    void DropConstant();

    AnimationClipVector m_AnimationClips;
    movanta::memory::ChainedAllocator m_Allocator;
    movanta::animation::ControllerConstant* m_Controller;
    uint32_t m_ControllerSize;
    ClipSetBindings* m_ClipSet;
    movanta::TOSVector m_TOS;
};
