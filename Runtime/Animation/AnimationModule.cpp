#include "Runtime/Animation/AnimationModule.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Objects/ClassRegistry.h"

namespace
{
void RegisterNoInternalCalls() {}
} // namespace

void RegisterAnimationModule()
{
    // The module list runs only the internal-call half of its records, so the
    // classes are registered here as well; the record is added once.
    static bool listed = false;
    if (!listed)
    {
        GetModuleInitList().Register({&RegisterAnimationModuleClasses, &RegisterNoInternalCalls});
        listed = true;
    }
    RegisterAnimationModuleClasses();
}

void RegisterAnimationModuleClasses()
{
    Animation::RegisterKeptClass();
    AnimationClip::RegisterKeptClass();
    // RuntimeAnimatorController, AnimatorController, Animator and Avatar
    // register with the animator module.
    Motion::RegisterKeptClass();
    // AnimatorOverrideController registers with the animator module.
}
