#pragma once

// The base of every particle module: one stored switch, "enabled", which
// opens each module's stored form, followed by realignment. Modules make
// their settings consistent right after their own fields in every transfer
// kind, so a value out of range (or NaN) never reaches the simulation.

class ParticleSystemModule
{
public:
    explicit ParticleSystemModule(bool isEnabled) : enabled(isEnabled) {}
    virtual ~ParticleSystemModule() {}

    bool GetEnabled() const { return enabled; }
    void SetEnabled(bool value) { enabled = value; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
    }

    bool enabled;
};

// Clamps whose NaN goes to the lower bound.
inline float ClampAtLeast(float value, float low)
{
    return value >= low ? value : low;
}

inline float ClampBetween(float value, float low, float high)
{
    if (!(value >= low))
        return low;
    return value > high ? high : value;
}

// An upper limit whose NaN takes the limit.
inline float ClampAtMost(float value, float high)
{
    return value <= high ? value : high;
}
