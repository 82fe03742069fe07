#pragma once

// The level's light probes as the light selection reads them. Light probes
// are not built yet: the installed source is the null one, which has no
// probes, so objects get no probe lighting (their SH holds ambient and
// lights only).

#include "Runtime/Core/Math/Vector3.h"

class BaseRenderer;

enum
{
    kLightProbeCoefficientCount = 27
};

class LightProbesSource
{
public:
    virtual ~LightProbesSource() {}
    // Whether the level has probes with at least one cell.
    virtual bool HasProbes() const = 0;
    // The 27 SH coefficients (3 per basis function, red, green, blue) at the
    // position, starting the search from the renderer's cached cell.
    virtual void GetInterpolatedLightProbe(const Vector3f& position, BaseRenderer* renderer,
                                           float out[kLightProbeCoefficientCount]) = 0;
};

LightProbesSource& GetLightProbesSource();
// Null restores the null source.
void SetLightProbesSource(LightProbesSource* source);
