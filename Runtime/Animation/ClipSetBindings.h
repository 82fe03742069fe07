#pragma once

// The clips of a controller bound to one value layout: every distinct
// property any clip animates gets one slot, each clip gets tables of where
// each slot's curves start, and transform properties that are the same
// constant in every clip are set aside so that evaluation need not sample
// them. Built once per controller and clip list.

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/movanta/AnimationSet.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Objects/PPtr.h"

struct ClipSetTransformBinding
{
    uint32_t path;
    // 1 position, 2 rotation, 3 scale.
    uint32_t attribute;
};

struct ClipSetBindings
{
    uint32_t floatBindingCount = 0;
    GenericBinding* floatBindings = nullptr;
    uint32_t objectBindingCount = 0;
    GenericBinding* objectBindings = nullptr;
    // The varying transform bindings come first.
    uint32_t varyingTransformCount = 0;
    uint32_t transformBindingCount = 0;
    ClipSetTransformBinding* transformBindings = nullptr;
    uint32_t constantValueCount = 0;
    float* constantValues = nullptr;
    movanta::animation::AnimationSet* animationSet = nullptr;
};

typedef dynamic_array<PPtr<AnimationClip>> AnimationClipVector;

// Values per binding: 3 for a position or scale, 4 for a rotation, else 1.
int GetTransformBindingValueCount(const GenericBinding& binding);

// The bindings of the clips (in the controller's leaf order) to one value
// layout, from allocator; null for a null constant.
ClipSetBindings* CreateClipSetBindings(const movanta::animation::ControllerConstant* controller,
                                       const AnimationClipVector& clips, movanta::memory::Allocator& allocator);
// Frees a set made with allocator, with its animation set; null is ignored.
void DestroyClipSetBindings(ClipSetBindings* bindings, movanta::memory::Allocator& allocator);
