#pragma once

// The legacy animation module's network-state provider, installed at the
// module's initialisation and cleared at its clean-up: a network layer reads
// and writes the playback state of an Animation component's states through
// it. Nothing in the engine calls it yet.

class Animation;

// One state's playback state.
struct NetworkAnimationStateRecord
{
    bool enabled;
    float weight;
    // The state's time, rounded to float.
    float time;
};

class IAnimationStateNetworkProvider
{
public:
    virtual ~IAnimationStateNetworkProvider() {}
    // Builds the states when missing; their number.
    virtual int GetNetworkStateCount(Animation& animation) = 0;
    // count is at most GetNetworkStateCount's answer.
    virtual void GetNetworkStates(Animation& animation, NetworkAnimationStateRecord* records, int count) = 0;
    virtual void SetNetworkStates(Animation& animation, const NetworkAnimationStateRecord* records, int count) = 0;
};

IAnimationStateNetworkProvider* GetIAnimationStateNetworkProvider();
void SetIAnimationStateNetworkProvider(IAnimationStateNetworkProvider* provider);
