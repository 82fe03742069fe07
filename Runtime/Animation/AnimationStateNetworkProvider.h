#pragma once

// The animation module's IAnimationStateNetworkProvider: reads and writes
// enabled flag, weight and time of an Animation component's states, by
// index.

#include "Runtime/Player/ModuleInterfaces/IAnimationStateNetworkProvider.h"

class AnimationStateNetworkProvider : public IAnimationStateNetworkProvider
{
public:
    int GetNetworkStateCount(Animation& animation) override;
    void GetNetworkStates(Animation& animation, NetworkAnimationStateRecord* records, int count) override;
    void SetNetworkStates(Animation& animation, const NetworkAnimationStateRecord* records, int count) override;
};

// Allocate and install the provider; free it and install null.
void CreateAnimationStateNetworkProvider();
void DestroyAnimationStateNetworkProvider();
