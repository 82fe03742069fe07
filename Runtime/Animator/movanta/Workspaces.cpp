/*
 * Creates and destroys the objects an avatar and a controller are evaluated with: constants,
 * input, memory, workspaces and output. The avatar decides which buffers are made: HasHuman,
 * HasRootMotionBone and HasMotion are asked at creation, while the destroy functions go by the
 * pointers they find. Value arrays and masks for clips, layers and interrupted transitions are
 * laid out from the same bound values, so they can be copied and blended slot by slot. A destroy
 * function must get the allocator its object was created with, and it frees what an object owns
 * before the object itself.
 */
#include "Runtime/Animator/movanta/Workspaces.h"

#include <algorithm>

namespace movanta
{
namespace animation
{
namespace
{
// The map has one slot per node of from, indexed by that node's number, and a slot holds a node
// number in to. Swapping the two skeletons would change both the size and the meaning of the map.
void BuildIndexMap(OffsetPtr<int32_t>& array, uint32_t& count, const skeleton::Skeleton& from,
                   const skeleton::Skeleton& to, memory::Allocator& allocator)
{
    int32_t* map = memory::NewBlobArray<int32_t>(allocator, from.m_Count);
    if (map != nullptr)
        skeleton::BuildNodeIndexMap(map, from, to);
    array.Set(map);
    count = from.m_Count;
}

// Frees arrays of pointers whose elements have a destroy function of their own. The elements go
// first, because the array holds the only pointers used to reach them. A null array returns before
// count is used.
template <class T>
void FreeArray(T** array, uint32_t count, void (*destroy)(T*, memory::Allocator&), memory::Allocator& allocator)
{
    if (array == nullptr)
        return;
    for (uint32_t i = 0; i < count; ++i)
        destroy(array[i], allocator);
    allocator.Deallocate(array);
}

// Takes a void pointer, so no destructor runs and no nested pointer is followed. Anything the
// block owns has to be freed before this call.
void FreeBlob(void* blob, memory::Allocator& allocator)
{
    if (blob != nullptr)
        allocator.Deallocate(blob);
}

MotionOutput* NewMotionOutput(memory::Allocator& allocator)
{
    return memory::NewBlob<MotionOutput>(allocator);
}

// The null test covers arrays that were never made, such as the parameter values of a controller
// that has no parameters.
void FreeValues(ValueArray* values, memory::Allocator& allocator)
{
    if (values != nullptr)
        FreeValueArray(values, allocator);
}

void FreeMask(ValueArrayMask* mask, memory::Allocator& allocator)
{
    if (mask != nullptr)
        FreeValueMask(mask, allocator);
}

// One weight buffer serves the state machines in turn, so it is sized for the largest: motion set
// counts of 1, 3 and 2 give 3. With no state machines the result is 0.
uint32_t LargestMotionSetCount(const ControllerConstant& controller)
{
    uint32_t count = 0;
    for (uint32_t i = 0; i < controller.m_StateMachineCount; ++i)
        count = std::max(count, controller.m_StateMachineArray[i]->m_MotionSetCount);
    return count;
}
} // namespace

// A human without a skeleton, or with a skeleton of no nodes, counts as no human. The order of the
// tests matters, since each one guards the dereference in the next.
bool HasHuman(const AvatarConstant& avatar)
{
    const human::Human* human = avatar.m_Human.Get();
    return human != nullptr && !human->m_Skeleton.IsNull() && human->m_Skeleton->m_Count > 0;
}

// Checks the bone index and also the whole index map, so code that runs after a true result can
// dereference both skeletons and use the map's entries without testing them again.
bool HasRootMotionBone(const AvatarConstant& avatar)
{
    const skeleton::Skeleton* rootSkeleton = avatar.m_RootMotionSkeleton.Get();
    const skeleton::Skeleton* avatarSkeleton = avatar.m_AvatarSkeleton.Get();
    // The map must have exactly one entry per root motion node; the loop below takes its bound
    // from the skeleton and relies on that.
    if (avatar.m_RootMotionBoneIndex < 0 || rootSkeleton == nullptr || rootSkeleton->m_Count == 0 ||
        avatarSkeleton == nullptr || avatar.m_RootMotionSkeletonIndexCount != rootSkeleton->m_Count)
        return false;
    for (uint32_t i = 0; i < rootSkeleton->m_Count; ++i)
    {
        const int32_t node = avatar.m_RootMotionSkeletonIndexArray[i];
        // An entry of -1 is accepted as a node without a counterpart. With 50 avatar nodes, -1 to
        // 49 pass, while a single -2 or 50 rejects the whole map.
        if (node < -1 || node >= int32_t(avatarSkeleton->m_Count))
            return false;
    }
    return true;
}

// Either source is enough, so a human avatar gets motion buffers without having a root motion
// bone.
bool HasMotion(const AvatarConstant& avatar)
{
    return HasHuman(avatar) || HasRootMotionBone(avatar);
}

// The skeletons, poses and human are referenced, not copied, and DestroyAvatarConstant doesn't
// free them. They must outlive the constant, and whoever made them has to release them. What the
// constant owns is the index maps built here.
AvatarConstant* CreateAvatarConstant(skeleton::Skeleton* skeleton, skeleton::SkeletonPose* pose,
                                     skeleton::SkeletonPose* defaultPose, human::Human* human,
                                     skeleton::Skeleton* rootMotionSkeleton, int32_t rootMotionBoneIndex,
                                     const xform& rootMotionBoneX, memory::Allocator& allocator)
{
    AvatarConstant* constant = memory::NewBlob<AvatarConstant>(allocator);
    constant->m_AvatarSkeleton.Set(skeleton);
    constant->m_AvatarSkeletonPose.Set(pose);
    constant->m_DefaultPose.Set(defaultPose);
    constant->m_Human.Set(human);
    constant->m_RootMotionSkeleton.Set(rootMotionSkeleton);
    constant->m_RootMotionBoneIndex = rootMotionBoneIndex;
    constant->m_RootMotionBoneX = rootMotionBoneX;
    // A human takes precedence: the root motion map is built only when this branch is not taken,
    // even if a root motion bone was passed in as well.
    if (human != nullptr && !human->m_Skeleton.IsNull() && skeleton != nullptr)
    {
        const skeleton::Skeleton& humanSkeleton = *human->m_Skeleton;
        BuildIndexMap(constant->m_HumanSkeletonIndexArray, constant->m_HumanSkeletonIndexCount, humanSkeleton,
                      *skeleton, allocator);
        int32_t* reverse = memory::NewBlobArray<int32_t>(allocator, skeleton->m_Count);
        if (reverse != nullptr)
        {
            // Avatar nodes that no human node maps to must read as -1; a zero would point them at
            // human node 0.
            std::fill(reverse, reverse + skeleton->m_Count, -1);
            const int32_t* map = constant->m_HumanSkeletonIndexArray.Get();
            // Inverts the human map. With the map {0, 2} and four avatar nodes the reverse becomes
            // {0, -1, 1, -1}. Entries outside the avatar skeleton are skipped, and if two human
            // nodes share an avatar node the later one stays.
            for (uint32_t i = 0; map != nullptr && i < humanSkeleton.m_Count; ++i)
                if (map[i] >= 0 && uint32_t(map[i]) < skeleton->m_Count)
                    reverse[map[i]] = int32_t(i);
        }
        constant->m_HumanSkeletonReverseIndexArray.Set(reverse);
        constant->m_HumanSkeletonReverseIndexCount = skeleton->m_Count;
    }
    else if (rootMotionBoneIndex != -1 && rootMotionSkeleton != nullptr && skeleton != nullptr)
    {
        BuildIndexMap(constant->m_RootMotionSkeletonIndexArray, constant->m_RootMotionSkeletonIndexCount,
                      *rootMotionSkeleton, *skeleton, allocator);
    }
    return constant;
}

// Frees the maps and the constant, but none of the objects passed in at creation. A map that was
// never built is null and is skipped.
void DestroyAvatarConstant(AvatarConstant* constant, memory::Allocator& allocator)
{
    if (constant == nullptr)
        return;
    FreeBlob(constant->m_HumanSkeletonIndexArray.Get(), allocator);
    FreeBlob(constant->m_HumanSkeletonReverseIndexArray.Get(), allocator);
    FreeBlob(constant->m_RootMotionSkeletonIndexArray.Get(), allocator);
    allocator.Deallocate(constant);
}

// The layer names its state machine and motion set by index, and neither index is checked here.
// CreateControllerConstant tests them when it assigns the leaf offsets.
LayerConstant* CreateLayerConstant(uint32_t stateMachineIndex, uint32_t motionSetIndex, memory::Allocator& allocator)
{
    LayerConstant* layer = memory::NewBlob<LayerConstant>(allocator);
    layer->m_StateMachineIndex = stateMachineIndex;
    layer->m_StateMachineMotionSetIndex = motionSetIndex;
    // Mode 0 makes the layer override the ones below it; BlendLayerValues adds only for mode 1.
    layer->m_LayerBlendingMode = 0;
    layer->m_IKPass = true;
    layer->m_SyncedLayerAffectsTiming = false;
    return layer;
}

// Stores pointers to the layers, state machines and values, so these must outlive the controller.
// It also writes to the state machines it is given: the leaf offsets are set in their state
// constants.
ControllerConstant* CreateControllerConstant(uint32_t layerCount, LayerConstant* const* layers,
                                             uint32_t stateMachineCount,
                                             statemachine::StateMachineConstant* const* stateMachines,
                                             ValueArrayConstant* values, ValueArray* defaultValues,
                                             memory::Allocator& allocator)
{
    ControllerConstant* controller = memory::NewBlob<ControllerConstant>(allocator);
    OffsetPtr<LayerConstant>* layerArray = memory::NewBlobArray<OffsetPtr<LayerConstant>>(allocator, layerCount);
    for (uint32_t i = 0; i < layerCount; ++i)
        layerArray[i].Set(layers[i]);
    OffsetPtr<statemachine::StateMachineConstant>* machineArray =
        memory::NewBlobArray<OffsetPtr<statemachine::StateMachineConstant>>(allocator, stateMachineCount);
    for (uint32_t i = 0; i < stateMachineCount; ++i)
        machineArray[i].Set(stateMachines[i]);
    controller->m_LayerCount = layerCount;
    controller->m_LayerArray.Set(layerArray);
    controller->m_StateMachineCount = stateMachineCount;
    controller->m_StateMachineArray.Set(machineArray);
    controller->m_Values.Set(values);
    controller->m_DefaultValues.Set(defaultValues);
    // A running total gives the leaf infos consecutive ranges over the whole controller. Leaf
    // counts of 2, 3 and 1 get the offsets 0, 2 and 5. The order is layer first, then state, so
    // reordering either shifts the offsets that follow.
    uint32_t offset = 0;
    for (uint32_t l = 0; l < layerCount; ++l)
    {
        const LayerConstant& layer = *layers[l];
        // A layer without a valid state machine takes up no range, and the next layer continues at
        // the same offset.
        if (layer.m_StateMachineIndex >= stateMachineCount)
            continue;
        statemachine::StateMachineConstant& machine = *stateMachines[layer.m_StateMachineIndex];
        for (uint32_t s = 0; s < machine.m_StateConstantCount; ++s)
        {
            statemachine::StateConstant& state = *machine.m_StateConstantArray[s];
            // Not every state needs to have this layer's motion set; one that lacks it adds
            // nothing to the total.
            if (layer.m_StateMachineMotionSetIndex >= state.m_MotionSetCount)
                continue;
            statemachine::LeafInfoConstant& info = state.m_LeafInfoArray[layer.m_StateMachineMotionSetIndex];
            info.m_IndexOffset = offset;
            offset += info.m_Count;
        }
    }
    return controller;
}

AvatarInput* CreateAvatarInput(memory::Allocator& allocator)
{
    return memory::NewBlob<AvatarInput>(allocator);
}

// The input owns its request array, which has to come from the same allocator and is freed first,
// while the pointer to it can still be read.
void DestroyAvatarInput(AvatarInput* input, memory::Allocator& allocator)
{
    if (input == nullptr)
        return;
    FreeBlob(input->m_GotoStateRequestArray, allocator);
    allocator.Deallocate(input);
}

AvatarMemory* CreateAvatarMemory(memory::Allocator& allocator)
{
    return memory::NewBlob<AvatarMemory>(allocator);
}

// The memory is released as one block. A field that owns an allocation would need its own release
// before this.
void DestroyAvatarMemory(AvatarMemory* memory, memory::Allocator& allocator)
{
    FreeBlob(memory, allocator);
}

// Makes either the human poses or the root motion poses, never both. An avatar without an avatar
// skeleton gets neither, because HasRootMotionBone requires that skeleton too.
AvatarWorkspace* CreateAvatarWorkspace(const AvatarConstant& avatar, memory::Allocator& allocator)
{
    AvatarWorkspace* workspace = memory::NewBlob<AvatarWorkspace>(allocator);
    const human::Human* human = avatar.m_Human.Get();
    if (HasHuman(avatar) && !avatar.m_AvatarSkeleton.IsNull())
    {
        const skeleton::Skeleton& humanSkeleton = *human->m_Skeleton;
        workspace->m_HumanLocalPose = skeleton::MakeSkeletonPose(humanSkeleton, allocator);
        workspace->m_HumanWorkingPose = skeleton::MakeSkeletonPose(humanSkeleton, allocator);
        workspace->m_HumanScratchPose = skeleton::MakeSkeletonPose(humanSkeleton, allocator);
        workspace->m_ReferencePose = memory::NewBlob<human::HumanPose>(allocator);
    }
    else if (HasRootMotionBone(avatar))
    {
        // HasRootMotionBone has already ruled out a null root motion skeleton, so it can be
        // dereferenced here.
        workspace->m_RootMotionLocalPose = skeleton::MakeSkeletonPose(*avatar.m_RootMotionSkeleton, allocator);
        workspace->m_RootMotionGlobalPose = skeleton::MakeSkeletonPose(*avatar.m_RootMotionSkeleton, allocator);
    }
    return workspace;
}

void DestroyAvatarWorkspace(AvatarWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    // At least two of these are null, since creation fills one group or the other. A pose added to
    // the workspace has to be added to this list as well, or it leaks.
    for (skeleton::SkeletonPose* pose : {workspace->m_HumanLocalPose, workspace->m_HumanWorkingPose,
                                         workspace->m_HumanScratchPose, workspace->m_RootMotionLocalPose,
                                         workspace->m_RootMotionGlobalPose})
        if (pose != nullptr)
            skeleton::FreeSkeletonPose(pose, allocator);
    FreeBlob(workspace->m_ReferencePose, allocator);
    allocator.Deallocate(workspace);
}

AvatarOutput* CreateAvatarOutput(const AvatarConstant& avatar, bool hasTransformHierarchy,
                                 memory::Allocator& allocator)
{
    AvatarOutput* output = memory::NewBlob<AvatarOutput>(allocator);
    const bool human = HasHuman(avatar);
    const skeleton::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    // The one combination that goes without a pose despite a usable skeleton is a transform
    // hierarchy and no human. Readers of m_SkeletonPose must therefore expect null.
    if ((!hasTransformHierarchy || human) && skeleton != nullptr && skeleton->m_Count > 0)
        output->m_SkeletonPose = skeleton::MakeSkeletonPose(*skeleton, allocator);
    if (HasMotion(avatar))
        output->m_MotionOutput = NewMotionOutput(allocator);
    if (human)
    {
        output->m_BaseHumanPose = memory::NewBlob<human::HumanPose>(allocator);
        output->m_FinalHumanPose = memory::NewBlob<human::HumanPose>(allocator);
    }
    return output;
}

// Pointers are tested rather than the avatar, which may have no human, no motion or no skeleton
// pose.
void DestroyAvatarOutput(AvatarOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    // CreateAvatarOutput makes no dynamic values. An array stored here later becomes the output's
    // property and must come from the same allocator.
    FreeValues(output->m_DynamicValues, allocator);
    if (output->m_SkeletonPose != nullptr)
        skeleton::FreeSkeletonPose(output->m_SkeletonPose, allocator);
    FreeBlob(output->m_MotionOutput, allocator);
    FreeBlob(output->m_BaseHumanPose, allocator);
    FreeBlob(output->m_FinalHumanPose, allocator);
    allocator.Deallocate(output);
}

// Two layouts meet here: the blending buffers follow boundValues, the values the avatar animates,
// while m_Values follows the controller's own parameter list. An index into one means nothing in
// the other.
ControllerMemory* CreateControllerMemory(const ControllerConstant& controller, const AvatarConstant& avatar,
                                         const AnimationSet& set, const ValueArrayConstant& boundValues,
                                         memory::Allocator& allocator)
{
    ControllerMemory* memory = memory::NewBlob<ControllerMemory>(allocator);
    memory->m_StateMachineCount = controller.m_StateMachineCount;
    memory->m_StateMachineMemory =
        memory::NewBlobArray<statemachine::StateMachineMemory*>(allocator, controller.m_StateMachineCount);
    for (uint32_t i = 0; i < controller.m_StateMachineCount; ++i)
        memory->m_StateMachineMemory[i] =
            statemachine::CreateStateMachineMemory(*controller.m_StateMachineArray[i], allocator);
    memory->m_LayerCount = controller.m_LayerCount;
    memory->m_InteruptedTransitionsBlendingStateArray =
        memory::NewBlobArray<BlendingState>(allocator, controller.m_LayerCount);
    memory->m_LayerWeights = memory::NewBlobArray<float>(allocator, controller.m_LayerCount);
    for (uint32_t l = 0; l < controller.m_LayerCount; ++l)
    {
        // The constant supplies just the starting weight; the copy in memory can then change
        // without touching the shared controller.
        memory->m_LayerWeights[l] = controller.m_LayerArray[l]->m_DefaultWeight;
        // Layers don't share these buffers, so an interrupted transition in one layer can't
        // overwrite the blend held for another.
        BlendingState& blending = memory->m_InteruptedTransitionsBlendingStateArray[l];
        blending.m_DynamicValuesBlending = MakeValueArray(boundValues, allocator);
        blending.m_DynamicValuesBlendingMask = MakeValueMask(boundValues, allocator);
        if (HasMotion(avatar))
            blending.m_MotionBlending = NewMotionOutput(allocator);
        if (HasHuman(avatar))
            blending.m_HumanPoseBlending = memory::NewBlob<human::HumanPose>(allocator);
    }
    // A controller without parameters is valid; its memory is then returned without a parameter
    // array being made.
    const ValueArrayConstant* parameters = controller.m_Values.Get();
    if (parameters != nullptr)
    {
        memory->m_Values = MakeValueArray(*parameters, allocator);
        // The defaults are copied slot by slot, so they must have been laid out from the same
        // parameter constant. Copying keeps later parameter changes out of the controller's
        // defaults.
        if (!controller.m_DefaultValues.IsNull())
            CopyValues(*controller.m_DefaultValues, *memory->m_Values);
    }
    return memory;
}

void DestroyControllerMemory(ControllerMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    // The array is tested along with the count, because a count alone doesn't prove that the array
    // exists.
    for (uint32_t l = 0; memory->m_InteruptedTransitionsBlendingStateArray != nullptr && l < memory->m_LayerCount;
         ++l)
    {
        BlendingState& blending = memory->m_InteruptedTransitionsBlendingStateArray[l];
        FreeValues(blending.m_DynamicValuesBlending, allocator);
        FreeMask(blending.m_DynamicValuesBlendingMask, allocator);
        FreeBlob(blending.m_MotionBlending, allocator);
        FreeBlob(blending.m_HumanPoseBlending, allocator);
    }
    // The contents of the blending states were released above, and their array follows below.
    // Freeing that array first would lose the pointers to the buffers inside it.
    FreeArray(memory->m_StateMachineMemory, memory->m_StateMachineCount, statemachine::DestroyStateMachineMemory,
              allocator);
    FreeValues(memory->m_Values, allocator);
    FreeBlob(memory->m_InteruptedTransitionsBlendingStateArray, allocator);
    FreeBlob(memory->m_LayerWeights, allocator);
    // Comes last, since the counts and array pointers used above are read from this block.
    allocator.Deallocate(memory);
}

// Allocates the scratch buffers up front at their largest size, so evaluation can reuse them.
// Their contents are not tied to a particular layer or state machine unless the array has a slot
// for it.
ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant& controller, const AvatarConstant& avatar,
                                               const AnimationSet& set, const ValueArrayConstant& boundValues,
                                               memory::Allocator& allocator)
{
    ControllerWorkspace* workspace = memory::NewBlob<ControllerWorkspace>(allocator);
    const uint32_t machines = controller.m_StateMachineCount;
    // The same capacity goes to the state machine workspaces, their outputs and the leaf results,
    // so a leaf index that fits one fits the others. Changing it for one of them breaks that
    // match.
    const uint32_t capacity = set.m_LeafCapacity;
    workspace->m_StateMachineCount = machines;
    workspace->m_StateMachineWorkspace =
        memory::NewBlobArray<statemachine::StateMachineWorkspace*>(allocator, machines);
    workspace->m_StateMachineOutput = memory::NewBlobArray<statemachine::StateMachineOutput*>(allocator, machines);
    for (uint32_t i = 0; i < machines; ++i)
    {
        workspace->m_StateMachineWorkspace[i] =
            statemachine::CreateStateMachineWorkspace(*controller.m_StateMachineArray[i], capacity, allocator);
        workspace->m_StateMachineOutput[i] =
            statemachine::CreateStateMachineOutput(*controller.m_StateMachineArray[i], capacity, allocator);
    }
    workspace->m_MotionSetWeights = memory::NewBlobArray<float>(allocator, LargestMotionSetCount(controller));

    LeafResults* leaves = memory::NewBlob<LeafResults>(allocator);
    // DestroyControllerWorkspace frees this many leaves, so the count must stay equal to the
    // length of the arrays below.
    leaves->m_Count = capacity;
    leaves->m_Values = memory::NewBlobArray<ValueArray*>(allocator, capacity);
    leaves->m_Weights = memory::NewBlobArray<float>(allocator, capacity);
    // The pointer arrays double as flags: the loop below and the destroy function look at whether
    // m_Motions and m_Poses exist instead of asking the avatar again.
    if (HasMotion(avatar))
        leaves->m_Motions = memory::NewBlobArray<MotionOutput*>(allocator, capacity);
    if (HasHuman(avatar))
        leaves->m_Poses = memory::NewBlobArray<human::HumanPose*>(allocator, capacity);
    for (uint32_t i = 0; i < capacity; ++i)
    {
        leaves->m_Values[i] = MakeValueArray(boundValues, allocator);
        if (leaves->m_Motions != nullptr)
            leaves->m_Motions[i] = NewMotionOutput(allocator);
        if (leaves->m_Poses != nullptr)
            leaves->m_Poses[i] = memory::NewBlob<human::HumanPose>(allocator);
    }
    workspace->m_LeafResults = leaves;
    // There is one layer result, not one per layer, so a layer has to be blended into the output
    // before the next one is evaluated.
    workspace->m_LayerValues = MakeValueArray(boundValues, allocator);
    if (HasMotion(avatar))
        workspace->m_LayerMotion = NewMotionOutput(allocator);
    if (HasHuman(avatar))
        workspace->m_LayerPose = memory::NewBlob<human::HumanPose>(allocator);
    // Unlike the leaf results, clip infos have room for the leaves of all layers at once: 3 layers
    // with a capacity of 8 give 24 entries.
    workspace->m_LeafClipInfoCapacity = controller.m_LayerCount * capacity;
    workspace->m_LeafClipInfos = memory::NewBlobArray<LeafClipInfo>(allocator, workspace->m_LeafClipInfoCapacity);
    workspace->m_ClipStartValues = MakeValueArray(boundValues, allocator);
    workspace->m_ClipStopValues = MakeValueArray(boundValues, allocator);
    // The masks share the layout of the value arrays above, so a flag and the value it stands for
    // have the same kind and index.
    workspace->m_LeafMask = MakeValueMask(boundValues, allocator);
    workspace->m_LayerMask = MakeValueMask(boundValues, allocator);
    workspace->m_RemainingMask = MakeValueMask(boundValues, allocator);
    return workspace;
}

void DestroyControllerWorkspace(ControllerWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    // Outputs and workspaces were made in pairs, one per state machine, so the stored count is
    // right for both arrays.
    FreeArray(workspace->m_StateMachineOutput, workspace->m_StateMachineCount,
              statemachine::DestroyStateMachineOutput, allocator);
    FreeArray(workspace->m_StateMachineWorkspace, workspace->m_StateMachineCount,
              statemachine::DestroyStateMachineWorkspace, allocator);
    FreeBlob(workspace->m_MotionSetWeights, allocator);
    if (LeafResults* leaves = workspace->m_LeafResults)
    {
        // The leaf buffers have to go before the arrays that point to them, and the arrays before
        // the LeafResults block that holds their addresses and the count.
        for (uint32_t i = 0; i < leaves->m_Count; ++i)
        {
            FreeValues(leaves->m_Values[i], allocator);
            // The array is tested before it is indexed, as an avatar without motion has no such
            // array. The same holds for the poses below.
            if (leaves->m_Motions != nullptr)
                FreeBlob(leaves->m_Motions[i], allocator);
            if (leaves->m_Poses != nullptr)
                FreeBlob(leaves->m_Poses[i], allocator);
        }
        FreeBlob(leaves->m_Values, allocator);
        FreeBlob(leaves->m_Motions, allocator);
        FreeBlob(leaves->m_Poses, allocator);
        FreeBlob(leaves->m_Weights, allocator);
        allocator.Deallocate(leaves);
    }
    // These are single buffers, without an array around them, so their order among themselves
    // doesn't matter as long as the workspace block goes last.
    FreeValues(workspace->m_LayerValues, allocator);
    FreeBlob(workspace->m_LayerMotion, allocator);
    FreeBlob(workspace->m_LayerPose, allocator);
    FreeBlob(workspace->m_LeafClipInfos, allocator);
    FreeValues(workspace->m_ClipStartValues, allocator);
    FreeValues(workspace->m_ClipStopValues, allocator);
    FreeMask(workspace->m_LeafMask, allocator);
    FreeMask(workspace->m_LayerMask, allocator);
    FreeMask(workspace->m_RemainingMask, allocator);
    allocator.Deallocate(workspace);
}
} // namespace animation
} // namespace movanta
