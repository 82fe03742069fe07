#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Animation/ClipSetBindings.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/ObjectLinkList.h"

namespace movanta
{
namespace animation
{
struct ControllerConstant;
}
} // namespace movanta

// What an animator plays: a controller constant, the clips its clip indices
// name, their bindings to the controller's values, and the texts behind the
// constant's hashes. Users (animators, override controllers) link to it and
// hear "OnDidModifyAnimatorController"; it links to its clips, which tell it
// when they change.
class RuntimeAnimatorController : public NamedObject
{
    DECLARE_OBJECT_CLASS(RuntimeAnimatorController, NamedObject)

public:
    RuntimeAnimatorController(MemoryLabel label, ObjectCreationMode mode);

    virtual const movanta::animation::ControllerConstant* GetControllerConstant() = 0;
    virtual ClipSetBindings* GetClipSet() = 0;
    // The clips evaluation uses, in clip-index order.
    virtual AnimationClipVector CollectClips() = 0;
    // The text the hash was made from; "" when unknown.
    virtual std::string PathFromHash(uint32_t hash) = 0;
    // Links the clips list to every clip CollectLinkedClips names, anew.
    virtual void RelinkClips();
    // The clips this controller depends on, whether or not they still exist.
    virtual AnimationClipVector CollectLinkedClips() = 0;

    ObjectLinkList& GetUsers() { return m_Users; }
    ObjectLinkList& GetClipLinks() { return m_Clips; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    ~RuntimeAnimatorController() override;

    ObjectLinkList m_Users;
    ObjectLinkList m_Clips;
};

// The clip a reference names when it is still alive. Stored references are
// resolved through a copy, so they keep their instance IDs and a destroyed
// clip reads as missing rather than as a stale pointer.
AnimationClip* ResolveLiveClip(PPtr<AnimationClip> clip);
