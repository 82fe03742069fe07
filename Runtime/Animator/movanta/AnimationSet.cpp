/*
 * Allocates and frees the record set of a controller and the clip memories built from it.
 * CreateAnimationSet sizes the arrays and leaves the clip records, layer masks and bound values at
 * their defaults, to be filled afterwards. CreateAnimationSetClipMemories reads the clip records,
 * so it has to run once they are filled. The destroy functions accept null and release nested
 * arrays before the record that points to them.
 */
#include "Runtime/Animator/movanta/AnimationSet.h"

#include <algorithm>

#include "Runtime/Animator/movanta/BlendTree.h"

namespace movanta
{
namespace animation
{
namespace
{
// Takes the maximum over the blend trees of all states that the layers reach, or 0 when there are
// none.
uint32_t LargestLeafCount(const ControllerConstant& controller)
{
    uint32_t largest = 0;
    for (uint32_t l = 0; l < controller.m_LayerCount; ++l)
    {
        // A layer with an index out of range adds nothing. Layers that share a machine scan it
        // again, which cannot change a maximum.
        const uint32_t machineIndex = controller.m_LayerArray[l]->m_StateMachineIndex;
        if (machineIndex >= controller.m_StateMachineCount)
            continue;
        const statemachine::StateMachineConstant& machine = *controller.m_StateMachineArray[machineIndex];
        for (uint32_t s = 0; s < machine.m_StateConstantCount; ++s)
        {
            const statemachine::StateConstant& state = *machine.m_StateConstantArray[s];
            for (uint32_t t = 0; t < state.m_BlendTreeCount; ++t)
                largest = std::max(largest, GetMaxWeightedLeafCount(*state.m_BlendTreeConstantArray[t]));
        }
    }
    return largest;
}

void Free(void* pointer, memory::Allocator& allocator)
{
    if (pointer != nullptr)
        allocator.Deallocate(pointer);
}
} // namespace

AnimationSet* CreateAnimationSet(const ControllerConstant& controller, uint32_t clipCount,
                                 memory::Allocator& allocator)
{
    AnimationSet* set = memory::NewBlob<AnimationSet>(allocator);
    const uint32_t largest = LargestLeafCount(controller);
    // A largest tree of 3 leaves gives a capacity of 6; without any leaves it is still 2, never 0.
    set->m_LeafCapacity = largest == 0 ? 2 : 2 * largest;
    set->m_LayerCount = controller.m_LayerCount;
    set->m_ClipCount = clipCount;
    set->m_Clips = memory::NewBlobArray<AnimationSetClip>(allocator, clipCount);
    const ValueArrayConstant* parameters = controller.m_Values.Get();
    set->m_ParameterCount = parameters != nullptr ? parameters->m_Count : 0;
    set->m_ParameterMap = memory::NewBlobArray<int32_t>(allocator, set->m_ParameterCount);
    // Entries start at -1 because a zero would read as a reference to index 0.
    for (uint32_t i = 0; i < set->m_ParameterCount; ++i)
        set->m_ParameterMap[i] = -1;
    set->m_LayerMasks = memory::NewBlobArray<ValueArrayMask*>(allocator, controller.m_LayerCount);
    set->m_GravityWeightIndex = -1;
    set->m_IntegerStride = -1;
    return set;
}

void DestroyAnimationSet(AnimationSet* set, memory::Allocator& allocator)
{
    if (set == nullptr)
        return;
    // Testing the array inside the loop condition lets a set without masks or clips pass through.
    // The masks must go before the array that holds their pointers.
    for (uint32_t l = 0; set->m_LayerMasks != nullptr && l < set->m_LayerCount; ++l)
        if (set->m_LayerMasks[l] != nullptr)
            FreeValueMask(set->m_LayerMasks[l], allocator);
    for (uint32_t c = 0; set->m_Clips != nullptr && c < set->m_ClipCount; ++c)
    {
        // The record owns its binding arrays and integer table; m_Clip is left alone, as the set
        // merely refers to it.
        AnimationSetClip& clip = set->m_Clips[c];
        Free(clip.m_PositionBindings, allocator);
        Free(clip.m_QuaternionBindings, allocator);
        Free(clip.m_ScaleBindings, allocator);
        Free(clip.m_FloatBindings, allocator);
        Free(clip.m_IntBindings, allocator);
        Free(clip.m_IntegerTable, allocator);
    }
    Free(set->m_Clips, allocator);
    Free(set->m_ParameterMap, allocator);
    Free(set->m_LayerMasks, allocator);
    if (set->m_ValuesConstant != nullptr)
        FreeValueArrayConstant(set->m_ValuesConstant, allocator);
    allocator.Deallocate(set);
}

AnimationSetClipMemories* CreateAnimationSetClipMemories(const AnimationSet& set, bool useBoundCount,
                                                         memory::Allocator& allocator)
{
    AnimationSetClipMemories* memories = memory::NewBlob<AnimationSetClipMemories>(allocator);
    memories->m_ClipCount = set.m_ClipCount;
    memories->m_Memories = memory::NewBlobArray<ClipMemory*>(allocator, set.m_ClipCount);
    uint32_t largest = 0;
    for (uint32_t c = 0; c < set.m_ClipCount; ++c)
    {
        const AnimationSetClip& record = set.m_Clips[c];
        // A record without a clip is skipped rather than closed up, so m_Memories[c] keeps
        // belonging to m_Clips[c].
        if (record.m_Clip == nullptr || record.m_Clip->m_Clip.IsNull())
            continue;
        const Clip& clip = *record.m_Clip->m_Clip;
        // With 5 bound curves, 8 streamed and 4 dense ones, the memory is created for 5 curves,
        // but the output must have room for 12.
        uint32_t count = useBoundCount ? record.m_BoundCurveCount : GetClipCurveCount(clip);
        // The output must hold every streamed and dense value the clip writes.
        const uint32_t written = std::max(count, clip.m_StreamedClip.curveCount + clip.m_DenseClip.m_CurveCount);
        memories->m_Memories[c] = CreateClipMemory(clip, int32_t(count), allocator);
        largest = std::max(largest, written);
    }
    // One output serves all the clips, so it is sized for the most demanding of them.
    memories->m_Output = CreateClipOutput(largest, allocator);
    return memories;
}

void DestroyAnimationSetClipMemories(AnimationSetClipMemories* memories, memory::Allocator& allocator)
{
    if (memories == nullptr)
        return;
    for (uint32_t c = 0; memories->m_Memories != nullptr && c < memories->m_ClipCount; ++c)
        DestroyClipMemory(memories->m_Memories[c], allocator);
    Free(memories->m_Memories, allocator);
    DestroyClipOutput(memories->m_Output, allocator);
    allocator.Deallocate(memories);
}
} // namespace animation
} // namespace movanta
