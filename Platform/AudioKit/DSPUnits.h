#pragma once

// The built-in effect units, processing interleaved float blocks in place.

#include "Runtime/Audio/AudioKit.h"

namespace AudioKit
{
enum
{
    kMaxUnitParameters = 16
};

class UnitProcessor
{
public:
    virtual ~UnitProcessor() = default;
    virtual void Process(float* buffer, unsigned frames, int channels, const float* parameters) = 0;
};

struct UnitParameterRange
{
    float minimum;
    float maximum;
    float initial;
};

// The parameter table of a built-in type (count 0 for an unknown type).
int UnitParameterCount(int type);
const UnitParameterRange* UnitParameterRanges(int type);
// Null for an unknown type.
UnitProcessor* CreateUnitProcessor(int type, int rate);
void DestroyUnitProcessor(UnitProcessor* processor);

// Millibels to a linear gain.
float MillibelsToGain(float millibels);
// The reverb unit's 14 parameters from a property record.
void ReverbParametersFromProperties(const ReverbProperties& properties, float dryLevel, float* parameters);
} // namespace AudioKit
