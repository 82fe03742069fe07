#pragma once

#include "Runtime/Animation/Motion.h"

// An animation clip as controllers see it: a named motion whose users hear
// "OnDidModifyMotion" when its content changes. Curves, events and the muscle
// clip arrive with clip sampling; until then a clip holds only its name.
class AnimationClip : public Motion
{
    DECLARE_OBJECT_CLASS(AnimationClip, Motion)

public:
    AnimationClip(MemoryLabel label, ObjectCreationMode mode);

    // Tells the users the clip changed.
    void NotifyModified();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    ~AnimationClip() override;
};
