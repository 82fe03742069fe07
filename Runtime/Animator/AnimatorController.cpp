/*
 * Reads a controller's constant into the object's own allocator and builds from it the clip set
 * that animators play. Transfer has to come first: when reading, it checks the constant and drops
 * one it can't accept. OnLoaded then links to the clips and builds the set from what is left.
 * Users are notified when a linked clip changes and when the controller is destroyed, as they may
 * hold pointers into its memory.
 */
#include "Runtime/Animator/AnimatorController.h"

#include <string>

#include "Runtime/Animator/ConstantBlock.h"
#include "Runtime/Animator/movanta/ControllerConstant.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifier.h"

using namespace movanta;
using namespace movanta::animation;

namespace
{
// A clip this controller links to changed: its users rebuild what they made
// of the controller; the controller's own clip set stays.
void OnClipModified(Object* receiver, int, MessageData&)
{
    static_cast<AnimatorController*>(receiver)->GetUsers().SendMessageToLinked(kDidModifyAnimatorController);
}
} // namespace

AnimatorController::AnimatorController(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_AnimationClips(kMemDynamicArrayId),
      m_Allocator(memory::ChainedAllocator::kDefaultBlockSize), m_Controller(nullptr), m_ControllerSize(0),
      m_ClipSet(nullptr)
{
}

AnimatorController::~AnimatorController()
{
    // Sent while the constant and the clip set still exist, so users can let go of them before
    // DropConstant resets the allocator beneath them.
    m_Users.SendMessageToLinked(kDidModifyAnimatorController);
    m_TOS.clear();
    DropConstant();
}

void AnimatorController::InitializeClass()
{
    RegisterClassMessage(kClassID, kDidModifyMotion, OnClipModified, 0);
}

void AnimatorController::DropConstant()
{
    // The clip set was made from m_Allocator, so it is destroyed before Reset. With both pointers
    // null, a later OnLoaded returns early instead of building on a dropped constant.
    DestroyClipSetBindings(m_ClipSet, m_Allocator);
    m_ClipSet = nullptr;
    m_Controller = nullptr;
    m_Allocator.Reset();
}

void AnimatorController::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    if (m_ClipSet != nullptr || m_Controller == nullptr)
        return;
    RelinkClips();
    const AnimationClipVector clips = CollectClips();
    m_ClipSet = CreateClipSetBindings(m_Controller, clips, m_Allocator);
}

std::string AnimatorController::PathFromHash(uint32_t hash)
{
    const TOSVector::const_iterator found = m_TOS.find(hash);
    return found != m_TOS.end() ? found->second : std::string();
}

template <class TransferFunction>
void AnimatorController::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    Super::Transfer(transfer);
    // Only the clip list holds object references.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
    {
        transfer.Transfer(m_AnimationClips, "m_AnimationClips");
        return;
    }
    transfer.Transfer(m_ControllerSize, "m_ControllerSize");
    if (m_Controller == nullptr)
    {
        ReserveConstantBlock(transfer, m_Allocator, m_ControllerSize);
        m_Controller = memory::NewBlob<ControllerConstant>(m_Allocator);
    }
    // The constant's inner arrays must live as long as m_Controller, so they come from m_Allocator
    // for this one call; the previous allocator is back before the other members are transferred.
    memory::Allocator* previous = transfer.GetAllocator();
    transfer.SetAllocator(&m_Allocator);
    transfer.Transfer(*m_Controller, "m_Controller");
    transfer.SetAllocator(previous);
    transfer.Transfer(m_TOS, "m_TOS");
    transfer.Transfer(m_AnimationClips, "m_AnimationClips");
    transfer.Align();

    if constexpr (TransferFunction::IsReading())
    {
        if (!AcceptLoadedControllerConstant(*m_Controller, GetName()))
        {
            DropConstant();
            return;
        }
        // The highest clip index played, plus one. With 5 needed and 3 listed, the message names
        // clip 4 and the constant is dropped, so no clip set is built on indices beyond the list.
        const uint32_t needed = CountReferencedClips(*m_Controller);
        if (needed > m_AnimationClips.size())
        {
            ErrorString(std::string("Animator controller '") + GetName() + "' plays clip " +
                        std::to_string(needed - 1) + " but lists only " + std::to_string(m_AnimationClips.size()) +
                        " clips; its constant is not used.");
            DropConstant();
        }
    }
}

IMPLEMENT_OBJECT_CLASS(AnimatorController, &AnimatorController::InitializeClass, nullptr,
                       &AnimatorController::CleanupClass)
