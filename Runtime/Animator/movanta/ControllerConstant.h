/*
 * Describes the controller constant as nested structures whose Transfer templates pass their
 * fields, one by one, to whatever transfer object they are given. Arrays go through
 * TransferBlobArray together with their count, and single nested structures through
 * TransferOffsetPtr, so one call on ControllerConstant reaches the whole tree. Structures refer to
 * each other by index within sibling arrays, and those indices are plain numbers until
 * CheckControllerConstant has tested them. After reading, AcceptLoadedControllerConstant comes
 * first, and the constant is to be dropped when it answers false.
 */
#pragma once

// The blob an animator controller stores and every animator playing it
// evaluates: layers, state machines with their states, transitions,
// conditions and blend trees, and the parameters with their default values.
// Each structure's fields are listed in the order the stream holds them.

#include <cstdint>
#include <string>

#include "Runtime/Animator/movanta/Human.h"
#include "Runtime/Animator/movanta/ValueArray.h"

namespace movanta
{

namespace skeleton
{
// Ties a weight to a transform path by the path's hash, not by a position in some skeleton, so the
// order of elements carries no index.
struct SkeletonMaskElement
{
    uint32_t m_PathHash = 0;
    float m_Weight = 0;

    static const char* GetTypeString() { return "SkeletonMaskElement"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_PathHash, "m_PathHash");
        transfer.Transfer(m_Weight, "m_Weight");
    }
};

// m_Count is the length of m_Data and the two are transferred in one call, so whoever fills the
// array by hand has to set both.
struct SkeletonMask
{
    uint32_t m_Count = 0;
    OffsetPtr<SkeletonMaskElement> m_Data;

    static const char* GetTypeString() { return "SkeletonMask"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_Count, m_Data, "m_Data");
    }
};
} // namespace skeleton

namespace statemachine
{
// All four fields are transferred whatever m_ConditionMode holds, so the record has the same shape
// for every mode.
struct ConditionConstant
{
    uint32_t m_ConditionMode = 1;
    uint32_t m_EventID = 0;
    float m_EventThreshold = 0;
    float m_ExitTime = 0;

    static const char* GetTypeString() { return "ConditionConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ConditionMode, "m_ConditionMode");
        transfer.Transfer(m_EventID, "m_EventID");
        transfer.Transfer(m_EventThreshold, "m_EventThreshold");
        transfer.Transfer(m_ExitTime, "m_ExitTime");
    }
};

// Used in two places: in a state's own list, and in the any-state list of a state machine. In
// both, the destination indexes the state array of the machine that holds the transition.
struct TransitionConstant
{
    // May be 0, which the check accepts. The entries that do exist must not be null.
    uint32_t m_ConditionConstantCount = 0;
    OffsetPtr<OffsetPtr<ConditionConstant>> m_ConditionConstantArray;
    // Has to be below the machine's m_StateConstantCount. The default of 0 is therefore valid as
    // soon as the machine has one state.
    uint32_t m_DestinationState = 0;
    uint32_t m_ID = 0;
    uint32_t m_UserID = 0;
    float m_TransitionDuration = 0;
    float m_TransitionOffset = 0;
    bool m_Atomic = true;
    bool m_CanTransitionToSelf = false;

    static const char* GetTypeString() { return "TransitionConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_ConditionConstantCount, m_ConditionConstantArray, "m_ConditionConstantArray");
        transfer.Transfer(m_DestinationState, "m_DestinationState");
        transfer.Transfer(m_ID, "m_ID");
        transfer.Transfer(m_UserID, "m_UserID");
        transfer.Transfer(m_TransitionDuration, "m_TransitionDuration");
        transfer.Transfer(m_TransitionOffset, "m_TransitionOffset");
        transfer.Transfer(m_Atomic, "m_Atomic");
        transfer.Transfer(m_CanTransitionToSelf, "m_CanTransitionToSelf");
        // The bools can leave the stream off its boundary, and this brings it back before the next
        // structure. Without it, everything that follows would be read from the wrong place. A
        // bool added later belongs above this call.
        transfer.Align();
    }
};

// A state keeps one of these per motion set, at the same position as that set's blend tree index.
// m_IndexOffset is one number for the whole record, not one per ID.
struct LeafInfoConstant
{
    uint32_t m_Count = 0;
    OffsetPtr<uint32_t> m_IDArray;
    uint32_t m_IndexOffset = 0;

    static const char* GetTypeString() { return "LeafInfoConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_Count, m_IDArray, "m_IDArray");
        transfer.Transfer(m_IndexOffset, "m_IndexOffset");
    }
};
} // namespace statemachine

namespace animation
{
// Serves both as a child's position and as the vector of a pair of children. x is transferred
// before y, and swapping them would exchange the two in stored data.
struct Vector2f
{
    float x = 0;
    float y = 0;

    static const char* GetTypeString() { return "Vector2f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
    }
};

// The neighbours of one child, given as positions in the parent's child list and so below the
// parent's m_ChildCount. They are not indices into the tree's node array.
struct MotionNeighborList
{
    uint32_t m_Count = 0;
    OffsetPtr<uint32_t> m_NeighborArray;

    static const char* GetTypeString() { return "MotionNeighborList"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_Count, m_NeighborArray, "m_NeighborArray");
    }
};

// The one-dimensional blend data. Files name its type as the
// two-dimensional data's.
struct Blend1dDataConstant
{
    // Must equal the m_ChildCount of the node that owns this data. It is stored a second time here
    // because the threshold array is transferred with its own count.
    uint32_t m_ChildCount = 0;
    OffsetPtr<float> m_ChildThresholdArray;

    static const char* GetTypeString() { return "Blend2dDataConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_ChildCount, m_ChildThresholdArray, "m_ChildThresholdArray");
    }
};

// Each array has its own count because the kind of blend decides which ones must be filled. For 3
// children, kind 1 needs 3 positions. Kind 3 also needs 9 pair vectors, 9 pair magnitudes and 3
// neighbour lists, and kind 2 needs 3 magnitudes on top of that.
struct Blend2dDataConstant
{
    uint32_t m_ChildPositionCount = 0;
    OffsetPtr<Vector2f> m_ChildPositionArray;
    uint32_t m_ChildMagnitudeCount = 0;
    OffsetPtr<float> m_ChildMagnitudeArray;
    // The number of ordered pairs, a child with itself included, so 4 children give 16. The count
    // below must be the same.
    uint32_t m_ChildPairVectorCount = 0;
    OffsetPtr<Vector2f> m_ChildPairVectorArray;
    uint32_t m_ChildPairAvgMagInvCount = 0;
    OffsetPtr<float> m_ChildPairAvgMagInvArray;
    uint32_t m_ChildNeighborListCount = 0;
    OffsetPtr<MotionNeighborList> m_ChildNeighborListArray;

    static const char* GetTypeString() { return "Blend2dDataConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_ChildPositionCount, m_ChildPositionArray, "m_ChildPositionArray", false,
                          0x200000);
        TransferBlobArray(transfer, m_ChildMagnitudeCount, m_ChildMagnitudeArray, "m_ChildMagnitudeArray");
        TransferBlobArray(transfer, m_ChildPairVectorCount, m_ChildPairVectorArray, "m_ChildPairVectorArray");
        TransferBlobArray(transfer, m_ChildPairAvgMagInvCount, m_ChildPairAvgMagInvArray, "m_ChildPairAvgMagInvArray");
        TransferBlobArray(transfer, m_ChildNeighborListCount, m_ChildNeighborListArray, "m_ChildNeighborListArray");
    }
};

// One node of a blend tree, either blending its children or naming a clip. m_BlendType selects the
// data to read: 0 takes m_Blend1dData, while 1 to 3 take m_Blend2dData. Both pointers are
// transferred in either case, and the one not selected may be null.
struct BlendTreeNodeConstant
{
    uint32_t m_BlendType = 0;
    uint32_t m_BlendEventID = 0xFFFFFFFFu;
    uint32_t m_BlendEventYID = 0xFFFFFFFFu;
    // The length of m_ChildIndices and also the number that the blend data's counts are measured
    // against, so changing it means resizing those arrays too.
    uint32_t m_ChildCount = 0;
    // Indices into the owning tree's m_NodeArray, each larger than this node's own index. Node 0
    // of a tree of 5 can hold {1, 2}, and node 2 can then hold {3, 4}.
    OffsetPtr<uint32_t> m_ChildIndices;
    OffsetPtr<Blend1dDataConstant> m_Blend1dData;
    OffsetPtr<Blend2dDataConstant> m_Blend2dData;
    uint32_t m_ClipID = 0xFFFFFFFFu;
    // Position in the controller's clip list, where 0xFFFFFFFF means no clip. The largest one used
    // decides the list length that CountReferencedClips returns.
    uint32_t m_ClipIndex = 0xFFFFFFFFu;
    float m_Duration = 0;
    float m_CycleOffset = 0;
    bool m_Mirror = false;

    static const char* GetTypeString() { return "BlendTreeNodeConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Given ahead of the fields, so that the transfer object knows the version before the
        // first of them reaches it.
        transfer.SetVersion(2);
        transfer.Transfer(m_BlendType, "m_BlendType");
        transfer.Transfer(m_BlendEventID, "m_BlendEventID");
        transfer.Transfer(m_BlendEventYID, "m_BlendEventYID");
        TransferBlobArray(transfer, m_ChildCount, m_ChildIndices, "m_ChildIndices");
        TransferOffsetPtr(transfer, m_Blend1dData, "m_Blend1dData");
        TransferOffsetPtr(transfer, m_Blend2dData, "m_Blend2dData");
        transfer.Transfer(m_ClipID, "m_ClipID");
        transfer.Transfer(m_ClipIndex, "m_ClipIndex");
        transfer.Transfer(m_Duration, "m_Duration");
        transfer.Transfer(m_CycleOffset, "m_CycleOffset");
        transfer.Transfer(m_Mirror, "m_Mirror");
        transfer.Align();
    }
};

// A tree flattened into one array, with links held as indices. Since children come after their
// parents, going through the array backwards meets each child before the node that blends it.
struct BlendTreeConstant
{
    uint32_t m_NodeCount = 0;
    OffsetPtr<OffsetPtr<BlendTreeNodeConstant>> m_NodeArray;

    static const char* GetTypeString() { return "BlendTreeConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_NodeCount, m_NodeArray, "m_NodeArray");
    }
};
} // namespace animation

namespace statemachine
{
// Separates motion sets from blend trees: a motion set picks its tree through
// m_BlendTreeConstantIndexArray, so several sets can share a tree or have none. With 3 sets and 1
// tree, {0, -1, 0} gives the first and last set tree 0 and the middle one nothing.
struct StateConstant
{
    uint32_t m_TransitionConstantCount = 0;
    OffsetPtr<OffsetPtr<TransitionConstant>> m_TransitionConstantArray;
    // One entry per motion set in each of the next two arrays.
    uint32_t m_MotionSetCount = 0;
    // Each entry is -1 or an index below m_BlendTreeCount. It is signed so that -1 can stand for
    // no tree.
    OffsetPtr<int32_t> m_BlendTreeConstantIndexArray;
    OffsetPtr<LeafInfoConstant> m_LeafInfoArray;
    // Independent of m_MotionSetCount, as it counts the trees stored and not the sets that use
    // them.
    uint32_t m_BlendTreeCount = 0;
    OffsetPtr<OffsetPtr<animation::BlendTreeConstant>> m_BlendTreeConstantArray;
    uint32_t m_NameID = 0;
    uint32_t m_PathID = 0;
    uint32_t m_TagID = 0;
    float m_Speed = 1;
    float m_CycleOffset = 0;
    bool m_IKOnFeet = true;
    bool m_Loop = false;
    bool m_Mirror = false;

    static const char* GetTypeString() { return "StateConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_TransitionConstantCount, m_TransitionConstantArray, "m_TransitionConstantArray");
        TransferBlobArray(transfer, m_MotionSetCount, m_BlendTreeConstantIndexArray, "m_BlendTreeConstantIndexArray");
        // Takes the same m_MotionSetCount as the index array, so the two cannot differ in length
        // and have to be resized together.
        TransferBlobArray(transfer, m_MotionSetCount, m_LeafInfoArray, "m_LeafInfoArray", true);
        TransferBlobArray(transfer, m_BlendTreeCount, m_BlendTreeConstantArray, "m_BlendTreeConstantArray");
        transfer.Transfer(m_NameID, "m_NameID");
        transfer.Transfer(m_PathID, "m_PathID");
        transfer.Transfer(m_TagID, "m_TagID");
        transfer.Transfer(m_Speed, "m_Speed");
        transfer.Transfer(m_CycleOffset, "m_CycleOffset");
        transfer.Transfer(m_IKOnFeet, "m_IKOnFeet");
        transfer.Transfer(m_Loop, "m_Loop");
        transfer.Transfer(m_Mirror, "m_Mirror");
        transfer.Align();
    }
};

// Owns its states and the transitions that do not belong to a single state. Destinations and the
// default state are positions in m_StateConstantArray, so removing or reordering states means
// renumbering all of them.
struct StateMachineConstant
{
    uint32_t m_StateConstantCount = 0;
    OffsetPtr<OffsetPtr<StateConstant>> m_StateConstantArray;
    uint32_t m_AnyStateTransitionConstantCount = 0;
    OffsetPtr<OffsetPtr<TransitionConstant>> m_AnyStateTransitionConstantArray;
    // Has to be below m_StateConstantCount, except in a machine without states, where it is not
    // looked at.
    uint32_t m_DefaultState = 0;
    uint32_t m_MotionSetCount = 0;

    static const char* GetTypeString() { return "StateMachineConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_StateConstantCount, m_StateConstantArray, "m_StateConstantArray");
        TransferBlobArray(transfer, m_AnyStateTransitionConstantCount, m_AnyStateTransitionConstantArray,
                          "m_AnyStateTransitionConstantArray");
        transfer.Transfer(m_DefaultState, "m_DefaultState");
        transfer.Transfer(m_MotionSetCount, "m_MotionSetCount");
    }
};
} // namespace statemachine

namespace animation
{
// Pairs a state machine with one motion set of it. Two layers can name the same machine with
// different motion sets, and so share its states and transitions while playing different blend
// trees.
struct LayerConstant
{
    // Index into the controller's m_StateMachineArray. The default, 0xFFFFFFFF, means the layer
    // has none.
    uint32_t m_StateMachineIndex = 0xFFFFFFFFu;
    // Has to be below the m_MotionSetCount of each state in the chosen machine, not just of the
    // default state, because it is applied to whichever state is active.
    uint32_t m_StateMachineMotionSetIndex = 0;
    human::HumanPoseMask m_BodyMask;
    OffsetPtr<skeleton::SkeletonMask> m_SkeletonMask;
    uint32_t m_Binding = 0;
    int32_t m_LayerBlendingMode = 0;
    float m_DefaultWeight = 0;
    bool m_IKPass = true;
    bool m_SyncedLayerAffectsTiming = false;

    static const char* GetTypeString() { return "LayerConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_StateMachineIndex, "m_StateMachineIndex");
        transfer.Transfer(m_StateMachineMotionSetIndex, "m_StateMachineMotionSetIndex");
        transfer.Transfer(m_BodyMask, "m_BodyMask");
        TransferOffsetPtr(transfer, m_SkeletonMask, "m_SkeletonMask");
        transfer.Transfer(m_Binding, "m_Binding");
        // The cast is part of the name handed to the transfer object. Tidying the string would
        // give the field another name, so it has to stay as written.
        transfer.Transfer(m_LayerBlendingMode, "(int&)m_LayerBlendingMode");
        transfer.Transfer(m_DefaultWeight, "m_DefaultWeight");
        transfer.Transfer(m_IKPass, "m_IKPass");
        transfer.Transfer(m_SyncedLayerAffectsTiming, "m_SyncedLayerAffectsTiming");
        transfer.Align();
    }
};

// The root of the blob. Layers point into m_StateMachineArray by index, and the entries of
// m_Values point into the arrays of m_DefaultValues, choosing the array by their type.
struct ControllerConstant
{
    uint32_t m_LayerCount = 0;
    OffsetPtr<OffsetPtr<LayerConstant>> m_LayerArray;
    uint32_t m_StateMachineCount = 0;
    OffsetPtr<OffsetPtr<statemachine::StateMachineConstant>> m_StateMachineArray;
    // May be null for a controller without parameters, and is then not checked.
    OffsetPtr<ValueArrayConstant> m_Values;
    // May be null only as long as no parameter has a type that indexes one of its arrays.
    OffsetPtr<ValueArray> m_DefaultValues;

    static const char* GetTypeString() { return "ControllerConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_LayerCount, m_LayerArray, "m_LayerArray");
        TransferBlobArray(transfer, m_StateMachineCount, m_StateMachineArray, "m_StateMachineArray");
        TransferOffsetPtr(transfer, m_Values, "m_Values");
        TransferOffsetPtr(transfer, m_DefaultValues, "m_DefaultValues");
    }
};

// Whether every index inside the constant stays inside the array it indexes:
// state machines of layers and motion sets, default and destination states,
// blend-tree indices of states, children of blend-tree nodes (each after its
// parent), the per-child blend data, and the parameters' value indices. On
// failure field names the first field found out of range.
bool CheckControllerConstant(const ControllerConstant& constant, std::string* field);
} // namespace animation
} // namespace movanta

namespace movanta
{
namespace animation
{
// The check a controller runs on the constant it has just read: logs which
// field is out of range and answers false, so the constant is not used.
bool AcceptLoadedControllerConstant(const ControllerConstant& constant, const char* controllerName);
// How long the clip list must be for every blend tree leaf's clip index: the
// largest index plus one (leaves without a clip do not count).
uint32_t CountReferencedClips(const ControllerConstant& constant);
} // namespace animation
} // namespace movanta
