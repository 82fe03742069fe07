#pragma once

// How many particles a step emits: at a rate per second (time mode) or per
// unit of distance the emitter travels (distance mode), plus up to four
// bursts at cycle times. Fractions carry over from step to step.

#include <algorithm>
#include <cstdint>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleSystemModule.h"

// The carry of fractional particles and the spacing of the last batch.
struct EmissionAccumulator
{
    float interval = 0.0f;
    float carry = 0.0f;
};

struct EmissionCount
{
    // Bursts included.
    uint32_t total = 0;
    uint32_t rateCount = 0;
};

// The emission computation over the step [t0, t1) of length dt, times
// normalized by length; a huge or NaN amount is first limited to room, so no
// out-of-range float becomes a count. Shared with sub-emitters.
EmissionCount ComputeEmission(int type, const MinMaxCurve& rate, const float* burstTimes, const uint16_t* burstCounts,
                              int burstCount, EmissionAccumulator& pair, const Vector3f& emitterVelocity, float t0,
                              float t1, float dt, float length, uint32_t room);

class EmissionModule : public ParticleSystemModule
{
public:
    enum
    {
        kMaxBursts = 4,
        kTypeTime = 0,
        kTypeDistance = 1
    };

    EmissionModule();

    // Nothing, and the pair untouched, when disabled.
    EmissionCount Emit(EmissionAccumulator& pair, const Vector3f& emitterVelocity, float t0, float t1, float dt,
                       float length, uint32_t room) const;

    static const char* GetTypeString() { return "EmissionModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_Type, "m_Type");
        transfer.Transfer(rate, "rate");
        transfer.Transfer(burstCounts[0], "cnt0");
        transfer.Transfer(burstCounts[1], "cnt1");
        transfer.Transfer(burstCounts[2], "cnt2");
        transfer.Transfer(burstCounts[3], "cnt3");
        transfer.Transfer(burstTimes[0], "time0");
        transfer.Transfer(burstTimes[1], "time1");
        transfer.Transfer(burstTimes[2], "time2");
        transfer.Transfer(burstTimes[3], "time3");
        transfer.Transfer(m_BurstCount, "m_BurstCount");
        transfer.Align();
        CheckConsistency();
    }
    void CheckConsistency()
    {
        rate.BuildOptimized(ClampAtLeast(rate.scalar, 0.0f), rate.minMaxState);
        m_BurstCount = std::min<uint8_t>(m_BurstCount, kMaxBursts);
        for (int i = 0; i < m_BurstCount; ++i)
            burstTimes[i] = ClampAtLeast(burstTimes[i], 0.0f);
    }

    int m_Type;
    MinMaxCurve rate;
    float burstTimes[kMaxBursts];
    uint16_t burstCounts[kMaxBursts];
    uint8_t m_BurstCount;
};
