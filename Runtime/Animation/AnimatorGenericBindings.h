#pragma once

// One animator's clip set bound to the scene below its root transform:
// transform members, fields and properties as targets, the default values
// read from the scene, the writers that put evaluated values back, and the
// change notices after them. Transform writes run on job workers; the rest
// on the main thread.

#include <cstdint>

#include "Runtime/Player/ModuleInterfaces/AnimationBinding.h"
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

struct ExposedTransform
{
    Transform* transform = nullptr;
    int32_t skeletonIndex = -1;
    int32_t drivingIndex = -1;
};

// The avatar skeleton's nodes bound to transforms: with a hierarchy the
// human bones and the chain above the first of them; flattened, the exposed
// transforms directly below the root.
struct AvatarTransformBindings
{
    uint32_t nodeCount = 0;
    Transform** transforms = nullptr;
    int32_t changeMask = 0;
    uint32_t exposedCount = 0;
    ExposedTransform* exposed = nullptr;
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

AvatarTransformBindings* CreateAvatarTransformBindings(Transform& root,
                                                       const movanta::animation::AvatarConstant& avatar,
                                                       movanta::memory::Allocator& allocator);
AvatarTransformBindings* CreateExposedTransformBindings(Transform& root,
                                                        const movanta::animation::AvatarConstant& avatar,
                                                        movanta::memory::Allocator& allocator);
void DestroyAvatarTransformBindings(AvatarTransformBindings* bindings, movanta::memory::Allocator& allocator);
// The flattened variant: no transform targets; constants compared with the
// avatar's skeleton pose, fields found through the skeleton's nodes.
AnimatorGenericBindings* CreateFlattenedGenericBindings(const ClipSetBindings& clipSet, Transform& root,
                                                        const movanta::animation::AvatarConstant* avatar,
                                                        const movanta::animation::ControllerConstant& controller,
                                                        movanta::memory::Allocator& allocator);

// Local position and normalised rotation of every bound node but node 0.
void WriteSkeletonPoseToTransforms(const AvatarTransformBindings& bindings,
                                   const movanta::skeleton::SkeletonPose& localPose);
// World position and rotation of each exposed transform from its driving node.
void WriteExposedTransforms(const AvatarTransformBindings& bindings,
                            const movanta::skeleton::SkeletonPose& globalPose);
void NotifyAvatarTransformsChanged(Transform& root, const AvatarTransformBindings& bindings, int mode, int mask);

// The skeleton pose of bound nodes from the values, from node first up,
// skipping nodes whose filter entry (filter may be null) is not -1; unbound
// components come from the default pose. And back: the bound components of
// every node into the values.
void SkeletonPoseFromValues(const movanta::skeleton::Skeleton& skeleton,
                            const movanta::skeleton::SkeletonPose& defaultPose, const movanta::ValueArray& values,
                            const SkeletonValueIndices* indices, movanta::skeleton::SkeletonPose& out,
                            const int32_t* filter, uint32_t first);
void SkeletonPoseToValues(const movanta::skeleton::Skeleton& skeleton, const movanta::skeleton::SkeletonPose& pose,
                          const SkeletonValueIndices* indices, movanta::ValueArray& values);

// Without notification; skip (may be null) is left alone.
void WriteTransformValues(const AnimatorGenericBindings& bindings, const movanta::ValueArray& values,
                          const Transform* skip);
bool IsRootTransformBound(const AnimatorGenericBindings& bindings);
void WriteRootTransformValues(const AnimatorGenericBindings& bindings, const movanta::ValueArray& values,
                              Transform& root);
void WriteFloatValues(const AnimatorGenericBindings& bindings, const movanta::ValueArray& values);
void WriteObjectReferenceValues(const AnimatorGenericBindings& bindings, const movanta::ValueArray& values);
// mode 1 sends the change to every child of the root, mode 0 to the root.
void NotifyBoundTransformsChanged(Transform& root, const AnimatorGenericBindings& bindings,
                                  const AvatarTransformBindings* avatar, int mode);
