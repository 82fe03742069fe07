/*
 * Groups an animator's evaluation state into plain records joined by pointers, where the avatar's
 * memory holds the controller's memory and the avatar's workspace holds the controller's
 * workspace. BlendingState, LeafResults and the layer fields repeat one trio of results, namely
 * values, motion and human pose, at the levels of an interrupted transition, a leaf and a layer.
 * Create functions build the records with an allocator, and a Destroy function takes a record back
 * with an allocator. The layer and controller constants have no Destroy function here.
 */
#pragma once

// The records an animator evaluates with, made once when it binds and
// sized from its avatar and controller constants: input written before each
// evaluation, memory kept between frames, workspaces of one evaluation, and
// the output. Also the in-memory builders of avatar, layer and controller
// constants.

#include <cstdint>

#include "Runtime/Animator/movanta/AvatarConstant.h"
#include "Runtime/Animator/movanta/StateMachine.h"

namespace movanta
{
namespace animation
{
// The defaults describe an input nobody has filled in yet: no time passes, no request array is
// set, and the target index is -1 because 0 is a valid index.
struct AvatarInput
{
    statemachine::GotoStateRequest* m_GotoStateRequestArray = nullptr;
    float m_DeltaTime = 0;
    int32_t m_TargetIndex = -1;
    float m_TargetTime = 1;
    float m_FeetPivotWeight = 1;
    bool m_StabilizeFeet = false;
    bool m_Unused = false;
    uint32_t m_UnusedWord = 0;
    uint32_t m_BaseTakesFinal = 0;
};

// The 16-byte alignment is part of the type, so raw memory for it must be requested with alignof,
// as memory::NewBlob and NewBlobArray do, and not with the size alone.
struct alignas(16) MotionOutput
{
    xform m_DX;
    xform m_MotionX;
    xform m_MotionStartX;
    xform m_MotionStopX;
    xform m_PrevRootX;
    xform m_PrevLeftFootX;
    xform m_PrevRightFootX;
    xform m_TargetX;
    float m_GravityWeight = 0;
};

struct ControllerMemory;

struct alignas(16) AvatarMemory
{
    ControllerMemory* m_ControllerMemory = nullptr;
    xform m_AvatarX;
    xform m_LeftFootX;
    xform m_RightFootX;
    float4 m_Pivot{0, 0, 0, 0};
    float m_PivotWeight = 0.5f;
    // Starts true because the transforms of a new record are still the defaults and not the result
    // of an earlier frame.
    bool m_FirstEval = true;
    bool m_SkeletonPoseOutputReady = false;
};

struct ControllerWorkspace;

struct alignas(16) AvatarWorkspace
{
    skeleton::SkeletonPose* m_HumanLocalPose = nullptr;
    skeleton::SkeletonPose* m_HumanWorkingPose = nullptr;
    skeleton::SkeletonPose* m_HumanScratchPose = nullptr;
    skeleton::SkeletonPose* m_RootMotionLocalPose = nullptr;
    skeleton::SkeletonPose* m_RootMotionGlobalPose = nullptr;
    human::HumanPose* m_ReferencePose = nullptr;
    ControllerWorkspace* m_ControllerWorkspace = nullptr;
    xform m_AvatarX;
    float4 m_FeetSpeeds{0, 0, 0, 0};
    bool m_IKOnFeet = false;
};

struct AvatarOutput
{
    ValueArray* m_DynamicValues = nullptr;
    skeleton::SkeletonPose* m_SkeletonPose = nullptr;
    MotionOutput* m_MotionOutput = nullptr;
    human::HumanPose* m_BaseHumanPose = nullptr;
    human::HumanPose* m_FinalHumanPose = nullptr;
};

// Reached through ControllerMemory and not through the workspace, so what is stored here outlasts
// a single evaluation.
struct BlendingState
{
    ValueArray* m_DynamicValuesBlending = nullptr;
    ValueArrayMask* m_DynamicValuesBlendingMask = nullptr;
    MotionOutput* m_MotionBlending = nullptr;
    human::HumanPose* m_HumanPoseBlending = nullptr;
    float m_BlendFactor = 0;
};

// Keeps two counts because a layer names its state machine by index, so layers can share one.
// Three layers over two machines need two entries in m_StateMachineMemory but three layer weights.
struct ControllerMemory
{
    uint32_t m_StateMachineCount = 0;
    statemachine::StateMachineMemory** m_StateMachineMemory = nullptr;
    uint32_t m_LayerCount = 0;
    BlendingState* m_InteruptedTransitionsBlendingStateArray = nullptr;
    float* m_LayerWeights = nullptr;
    ValueArray* m_Values = nullptr;
};

// The arrays run in parallel: entry i of the values, motions, poses and weights belongs to the
// same leaf, and i stays below m_Count. A reordering has to touch them together.
struct LeafResults
{
    ValueArray** m_Values = nullptr;
    MotionOutput** m_Motions = nullptr;
    human::HumanPose** m_Poses = nullptr;
    float* m_Weights = nullptr;
    uint32_t m_Count = 0;
};

// Both indices start at -1 because 0 is a valid clip and layer index.
struct LeafClipInfo
{
    int32_t m_ClipIndex = -1;
    int32_t m_LayerIndex = -1;
    float m_Weight = 0;
    float m_PreviousTime = 0;
    float m_Time = 0;
    uint8_t m_Reverse = 0;
};

struct ControllerWorkspace
{
    statemachine::StateMachineWorkspace** m_StateMachineWorkspace = nullptr;
    statemachine::StateMachineOutput** m_StateMachineOutput = nullptr;
    uint32_t m_StateMachineCount = 0;
    float* m_MotionSetWeights = nullptr;
    LeafResults* m_LeafResults = nullptr;
    ValueArray* m_LayerValues = nullptr;
    MotionOutput* m_LayerMotion = nullptr;
    human::HumanPose* m_LayerPose = nullptr;
    // Counts the entries in use, while m_LeafClipInfoCapacity is the room in m_LeafClipInfos, so
    // the count must not pass the capacity.
    uint32_t m_LeafClipInfoCount = 0;
    LeafClipInfo* m_LeafClipInfos = nullptr;
    uint32_t m_LeafClipInfoCapacity = 0;
    ValueArray* m_ClipStartValues = nullptr;
    ValueArray* m_ClipStopValues = nullptr;
    ValueArrayMask* m_LeafMask = nullptr;
    ValueArrayMask* m_LayerMask = nullptr;
    ValueArrayMask* m_RemainingMask = nullptr;
    // Steer the second half of the update.
    bool m_IKPending = false;
    bool m_WritePending = false;
};

// Whether evaluation carries motion (a human or a root-motion bone) and
// human poses (a human).
bool HasMotion(const AvatarConstant& avatar);
// Narrower than HasMotion: an avatar with a root-motion bone and no human has motion but answers
// false here.
bool HasHuman(const AvatarConstant& avatar);
// A root-motion bone with a root-motion skeleton whose index map fits the
// avatar skeleton.
bool HasRootMotionBone(const AvatarConstant& avatar);

AvatarConstant* CreateAvatarConstant(skeleton::Skeleton* skeleton, skeleton::SkeletonPose* pose,
                                     skeleton::SkeletonPose* defaultPose, human::Human* human,
                                     skeleton::Skeleton* rootMotionSkeleton, int32_t rootMotionBoneIndex,
                                     const xform& rootMotionBoneX, memory::Allocator& allocator);
// Pass the allocator the constant was made from. With an InPlaceAllocator or ChainedAllocator,
// Deallocate does nothing, so the memory goes back with the arena or at Reset.
void DestroyAvatarConstant(AvatarConstant* constant, memory::Allocator& allocator);
LayerConstant* CreateLayerConstant(uint32_t stateMachineIndex, uint32_t motionSetIndex, memory::Allocator& allocator);
// Numbers the leaves: each state's leaf info of its layer's motion set
// starts where the previous one (over all layers) ended.
ControllerConstant* CreateControllerConstant(uint32_t layerCount, LayerConstant* const* layers,
                                             uint32_t stateMachineCount,
                                             statemachine::StateMachineConstant* const* stateMachines,
                                             ValueArrayConstant* values, ValueArray* defaultValues,
                                             memory::Allocator& allocator);

AvatarInput* CreateAvatarInput(memory::Allocator& allocator);
void DestroyAvatarInput(AvatarInput* input, memory::Allocator& allocator);
AvatarMemory* CreateAvatarMemory(memory::Allocator& allocator);
void DestroyAvatarMemory(AvatarMemory* memory, memory::Allocator& allocator);
AvatarWorkspace* CreateAvatarWorkspace(const AvatarConstant& avatar, memory::Allocator& allocator);
void DestroyAvatarWorkspace(AvatarWorkspace* workspace, memory::Allocator& allocator);
AvatarOutput* CreateAvatarOutput(const AvatarConstant& avatar, bool hasTransformHierarchy,
                                 memory::Allocator& allocator);
void DestroyAvatarOutput(AvatarOutput* output, memory::Allocator& allocator);

// Takes the same four sources as CreateControllerWorkspace; pass both the same ones, since an
// evaluation uses the memory and the workspace side by side and their counts must agree.
ControllerMemory* CreateControllerMemory(const ControllerConstant& controller, const AvatarConstant& avatar,
                                         const AnimationSet& set, const ValueArrayConstant& boundValues,
                                         memory::Allocator& allocator);
void DestroyControllerMemory(ControllerMemory* memory, memory::Allocator& allocator);
ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant& controller, const AvatarConstant& avatar,
                                               const AnimationSet& set, const ValueArrayConstant& boundValues,
                                               memory::Allocator& allocator);
void DestroyControllerWorkspace(ControllerWorkspace* workspace, memory::Allocator& allocator);
} // namespace animation
} // namespace movanta
