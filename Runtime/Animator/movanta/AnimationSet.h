#pragma once

// The per-controller record the clip binding code fills: one clip record
// per leaf of the controller's leaf numbering (the clip, its index in the
// controller's clip list, and where each bound value lies in its curves),
// the bound values, a mask per layer, and the leaf capacity every
// evaluation record is sized for. Also the clip memories built from it.

#include <cstdint>

#include "Runtime/Animator/movanta/ClipRuntime.h"
#include "Runtime/Animator/movanta/ControllerConstant.h"

namespace movanta
{
namespace animation
{
struct AnimationSetClip
{
    const ClipMuscleConstant* m_Clip = nullptr;
    int32_t m_ClipIndex = -1;
    // How many leading curves evaluation needs.
    uint32_t m_BoundCurveCount = 0;
    // Per bound value of each kind, the first curve of the value in the
    // clip, -1 where the clip does not animate it.
    int16_t* m_PositionBindings = nullptr;
    int16_t* m_QuaternionBindings = nullptr;
    int16_t* m_ScaleBindings = nullptr;
    int16_t* m_FloatBindings = nullptr;
    int16_t* m_IntBindings = nullptr;
    // The values of int curves (object references of the clip).
    int32_t* m_IntegerTable = nullptr;
    uint32_t m_IntegerTableCount = 0;
};

struct AnimationSet
{
    uint32_t m_LeafCapacity = 2;
    uint32_t m_LayerCount = 0;
    uint32_t m_ClipCount = 0;
    AnimationSetClip* m_Clips = nullptr;
    uint32_t m_ParameterCount = 0;
    int32_t* m_ParameterMap = nullptr;
    ValueArrayConstant* m_ValuesConstant = nullptr;
    ValueArrayMask** m_LayerMasks = nullptr;
    int32_t m_GravityWeightIndex = -1;
    int32_t m_IntegerStride = -1;
};

struct AnimationSetClipMemories
{
    uint32_t m_ClipCount = 0;
    ClipMemory** m_Memories = nullptr;
    ClipOutput* m_Output = nullptr;
};

AnimationSet* CreateAnimationSet(const ControllerConstant& controller, uint32_t clipCount,
                                 memory::Allocator& allocator);
void DestroyAnimationSet(AnimationSet* set, memory::Allocator& allocator);

// useBoundCount: each memory evaluates the record's bound curve count
// instead of all curves of the clip.
AnimationSetClipMemories* CreateAnimationSetClipMemories(const AnimationSet& set, bool useBoundCount,
                                                         memory::Allocator& allocator);
void DestroyAnimationSetClipMemories(AnimationSetClipMemories* memories, memory::Allocator& allocator);
} // namespace animation
} // namespace movanta
