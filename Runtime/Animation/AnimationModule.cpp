#include "Runtime/Animation/AnimationModule.h"

#include "Runtime/Animation/AnimationClip.h"

void RegisterAnimationClasses()
{
    Motion::RegisterKeptClass();
    AnimationClip::RegisterKeptClass();
}
