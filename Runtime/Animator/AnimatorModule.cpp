/*
 * Makes the five animator asset classes known to the object system, then sets up the field renames
 * that apply when their constants are read.
 */
#include "Runtime/Animator/AnimatorModule.h"

#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorOverrideController.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Serialize/RenameTables.h"

void RegisterAnimatorClasses()
{
    Avatar::RegisterKeptClass();
    RuntimeAnimatorController::RegisterKeptClass();
    AnimatorController::RegisterKeptClass();
    AnimatorOverrideController::RegisterKeptClass();
    Animator::RegisterKeptClass();

    // The last name is the one the code uses now, as in AvatarConstant::m_AvatarSkeleton. A rename
    // is tied to the type it names.
    RegisterFieldRename("AvatarConstant", "m_Skeleton", "m_AvatarSkeleton");
    RegisterFieldRename("AvatarConstant", "m_SkeletonPose", "m_AvatarSkeletonPose");
    RegisterFieldRename("ControllerConstant", "m_HumanLayerCount", "m_LayerCount");
    RegisterFieldRename("ControllerConstant", "m_HumanLayerArray", "m_LayerArray");
    RegisterFieldRename("StateConstant", "m_ID", "m_PathID");
}
