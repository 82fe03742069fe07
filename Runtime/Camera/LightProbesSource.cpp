/*
 * Keeps the probe source in use behind a pointer that falls back to a null object, so callers get
 * a usable reference without testing for null.
 */
#include "Runtime/Camera/LightProbesSource.h"

namespace
{
class NullLightProbesSource : public LightProbesSource
{
public:
    bool HasProbes() const override { return false; }
    void GetInterpolatedLightProbe(const Vector3f&, BaseRenderer*, float out[kLightProbeCoefficientCount]) override
    {
        // Written even without probes, so the caller's array is not left unset.
        for (int i = 0; i < kLightProbeCoefficientCount; ++i)
            out[i] = 0.0f;
    }
};

NullLightProbesSource gNullSource;
LightProbesSource* gSource = &gNullSource;
} // namespace

LightProbesSource& GetLightProbesSource()
{
    return *gSource;
}

void SetLightProbesSource(LightProbesSource* source)
{
    gSource = source != nullptr ? source : &gNullSource;
}
