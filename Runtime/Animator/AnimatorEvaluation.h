#pragma once

// One animator's evaluation: the state-machine pass advances every state
// machine, and the layer pass evaluates the leaf clips of each layer,
// blends them into the layer's values and the layers into the output. An
// avatar with a human or a root-motion bone also gets each leaf's root
// motion blended into the output motion, and a human its two output poses.

#include "Runtime/Animation/AnimatorGenericBindings.h"
#include "Runtime/Animator/movanta/Workspaces.h"

namespace movanta
{
namespace animation
{
void EvaluateStateMachines(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                           AvatarMemory& avatarMemory, AvatarWorkspace& workspace,
                           const ControllerConstant* controller, const AnimationSet& set);
void EvaluateLayers(const AnimatorValueBindings& bindings, const AvatarInput& input, AvatarOutput& output,
                    AvatarMemory& avatarMemory, AvatarWorkspace& workspace, AnimationSetClipMemories& clipMemories);
// The bound values of a clip's output into destination; the leaf mask marks
// the values the clip animates.
void BindClipValues(const ValueArray& defaults, const AnimationSetClip& record, const float* clipOutput,
                    uint32_t evaluatedCurves, int32_t integerStride, ValueArray& destination, ValueArrayMask& leafMask);
void ReadClipStartStopValues(const ClipMuscleConstant& clip, const AnimationSetClip& record,
                             const ValueArrayMask& leafMask, ValueArray& start, ValueArray& stop);
} // namespace animation
} // namespace movanta
