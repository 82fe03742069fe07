#pragma once

// The legacy animation module's network-state provider, installed at the
// module's initialisation and cleared at its clean-up. The core of the engine
// calls none of its operations; the animation module declares them.

class IAnimationStateNetworkProvider
{
public:
    virtual ~IAnimationStateNetworkProvider() {}
};

IAnimationStateNetworkProvider* GetIAnimationStateNetworkProvider();
void SetIAnimationStateNetworkProvider(IAnimationStateNetworkProvider* provider);
