/*
 * Copies the enabled flag, weight and time between an Animation's states and plain records matched
 * by index, and installs the object that does this behind a global interface pointer. Each call
 * builds the states first, so counts and indices refer to the built list. Records carry no name,
 * so both ends need the same state order.
 */
#include "Runtime/Animation/AnimationStateNetworkProvider.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Core/MemoryManager.h"

int AnimationStateNetworkProvider::GetNetworkStateCount(Animation& animation)
{
    animation.BuildAnimationStates();
    return animation.GetStateCount();
}

void AnimationStateNetworkProvider::GetNetworkStates(Animation& animation, NetworkAnimationStateRecord* records,
                                                     int count)
{
    animation.BuildAnimationStates();
    for (int i = 0; i < count && i < animation.GetStateCount(); ++i)
    {
        const AnimationState& state = *animation.GetStateAtIndex(i);
        records[i].enabled = state.IsEnabled();
        records[i].weight = state.GetWeight();
        // The state keeps its time as a double; the record gets it narrowed to float.
        records[i].time = float(state.GetTime());
    }
}

void AnimationStateNetworkProvider::SetNetworkStates(Animation& animation, const NetworkAnimationStateRecord* records,
                                                     int count)
{
    animation.BuildAnimationStates();
    for (int i = 0; i < count && i < animation.GetStateCount(); ++i)
    {
        AnimationState& state = *animation.GetStateAtIndex(i);
        state.SetEnabled(records[i].enabled);
        state.SetWeight(records[i].weight);
        state.SetTime(records[i].time);
    }
}

void CreateAnimationStateNetworkProvider()
{
    if (GetIAnimationStateNetworkProvider() == nullptr)
        SetIAnimationStateNetworkProvider(ARDYN_NEW(AnimationStateNetworkProvider, kMemAnimationId)());
}

void DestroyAnimationStateNetworkProvider()
{
    // The interface is cleared before the object is freed, so it does not point at freed memory in
    // between.
    IAnimationStateNetworkProvider* provider = GetIAnimationStateNetworkProvider();
    SetIAnimationStateNetworkProvider(nullptr);
    if (provider != nullptr)
        ARDYN_DELETE(static_cast<AnimationStateNetworkProvider*>(provider), kMemAnimationId);
}
