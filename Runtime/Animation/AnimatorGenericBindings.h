#pragma once

// One animator's clip set bound to the scene below its root transform:
// transform members, fields and properties as targets, the default values
// read from the scene, the writers that put evaluated values back, and the
// change notices after them. Transform writes run on job workers; the rest
// on the main thread.

#include <cstdint>

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/ClipSetBindings.h"
#include "Runtime/Animator/movanta/AvatarConstant.h"

class Transform;

struct TransformBindingTarget
{
    // 1 position, 2 rotation, 3 scale.
    int32_t attribute = 0;
    Transform* transform = nullptr;
};

struct SkeletonValueIndices
{
    int32_t position = -1;
    int32_t rotation = -1;
    int32_t scale = -1;
};

// What the layer pass reads of one controller on one animator.
struct AnimatorValueBindings
{
    movanta::ValueArrayConstant* valueConstant = nullptr;
    movanta::ValueArray* defaultValues = nullptr;
    uint32_t skeletonNodeCount = 0;
    SkeletonValueIndices* skeletonIndices = nullptr;
    uint8_t* rootMotionFlags = nullptr;
    const movanta::animation::AvatarConstant* avatar = nullptr;
    const movanta::animation::ControllerConstant* controller = nullptr;
    const movanta::animation::AnimationSet* animationSet = nullptr;
};

struct AnimatorGenericBindings
{
    uint32_t transformTargetCount = 0;
    TransformBindingTarget* transformTargets = nullptr;
    uint32_t floatTargetCount = 0;
    GenericBindingTarget* floatTargets = nullptr;
    uint32_t objectTargetCount = 0;
    GenericBindingTarget* objectTargets = nullptr;
    int32_t changeMask = 0;
    AnimatorValueBindings values;
    bool constantPose = false;
    // Asks the clip memories for the leading bound curves only.
    uint8_t useBoundCurveCount = 0;
    int32_t rootPositionIndex = -1;
    int32_t rootRotationIndex = -1;
    int32_t rootScaleIndex = -1;
    movanta::memory::Allocator* allocator = nullptr;
};

// The leading transform bindings that need targets: the varying ones, and
// the constant ones up to the last whose scene value differs by 1e-5 or more.
uint32_t CountTransformBindingsToBind(const ClipSetBindings& bindings, Transform* const* transforms);

AnimatorGenericBindings* CreateAnimatorGenericBindings(const ClipSetBindings& clipSet, Transform& root,
                                                       const movanta::animation::AvatarConstant* avatar,
                                                       const movanta::animation::ControllerConstant& controller,
                                                       movanta::memory::Allocator& allocator);
void DestroyAnimatorGenericBindings(AnimatorGenericBindings* bindings, movanta::memory::Allocator& allocator);

// Without notification; skip (may be null) is left alone.
void WriteTransformValues(const AnimatorGenericBindings& bindings, const movanta::ValueArray& values,
                          const Transform* skip);
bool IsRootTransformBound(const AnimatorGenericBindings& bindings);
void WriteRootTransformValues(const AnimatorGenericBindings& bindings, const movanta::ValueArray& values,
                              Transform& root);
void WriteFloatValues(const AnimatorGenericBindings& bindings, const movanta::ValueArray& values);
void WriteObjectReferenceValues(const AnimatorGenericBindings& bindings, const movanta::ValueArray& values);
// mode 1 sends the change to every child of the root, mode 0 to the root.
void NotifyBoundTransformsChanged(Transform& root, const AnimatorGenericBindings& bindings, int mode);
// The distinct transforms the bindings write, for finding animators whose
// hierarchies overlap.
void CollectBoundTransforms(const AnimatorGenericBindings& bindings, dynamic_array<Transform*>& out);
