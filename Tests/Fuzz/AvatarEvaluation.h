#pragma once

// What the serialized-file fuzzer runs on every avatar it reads: one
// generic root-motion evaluation of its root-motion bone and one humanoid
// pass (feet pivot and commit) on records made for it, so that a damaged
// avatar the load check let through drives no read or write outside its
// arrays.

#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/RootMotion.h"
#include "Runtime/Core/MemoryLabels.h"

namespace FuzzFixtures
{
inline void EvaluateAvatar(const Avatar& avatar)
{
    using namespace movanta;
    using namespace movanta::animation;
    const AvatarConstant* constant = avatar.GetAvatarConstant();
    if (constant == nullptr)
        return;
    memory::MovantaAllocator allocator(kMemAnimationId);
    AvatarInput* input = CreateAvatarInput(allocator);
    AvatarMemory* avatarMemory = CreateAvatarMemory(allocator);
    AvatarWorkspace* workspace = CreateAvatarWorkspace(*constant, allocator);
    AvatarOutput* output = CreateAvatarOutput(*constant, true, allocator);
    input->m_DeltaTime = 0.02f;

    AnimatorValueBindings bindings;
    bindings.avatar = constant;
    ValueArrayConstant* values = MakeValueArrayConstant(nullptr, 0, allocator);
    ValueArray* current = MakeValueArray(*values, allocator);
    ControllerWorkspace controller;
    controller.m_ClipStartValues = MakeValueArray(*values, allocator);
    controller.m_ClipStopValues = MakeValueArray(*values, allocator);
    workspace->m_ControllerWorkspace = &controller;
    MotionOutput motion;
    motion.m_MotionX.t = float4(1, 0, 2, 0);
    RootMotionFromBone(bindings, motion, *current, *workspace);
    workspace->m_ControllerWorkspace = nullptr;

    if (output->m_MotionOutput != nullptr)
    {
        output->m_MotionOutput->m_DX.t = float4(0.1f, 0, 0, 0);
        if (output->m_FinalHumanPose != nullptr)
        {
            avatarMemory->m_FirstEval = false;
            ApplyFeetPivot(*constant, *input, *output, *avatarMemory, *workspace);
        }
        CommitRootMotion(*constant, *input, *output, *avatarMemory);
    }
    FreeValueArray(controller.m_ClipStartValues, allocator);
    FreeValueArray(controller.m_ClipStopValues, allocator);
    FreeValueArray(current, allocator);
    FreeValueArrayConstant(values, allocator);
    DestroyAvatarOutput(output, allocator);
    DestroyAvatarWorkspace(workspace, allocator);
    DestroyAvatarMemory(avatarMemory, allocator);
    DestroyAvatarInput(input, allocator);
}
} // namespace FuzzFixtures
