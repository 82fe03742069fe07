/*
 * Turns a time step into a particle count: a rate part plus, in time mode, the bursts that fall
 * inside the step. Emit hands the module's settings to ComputeEmission, which keeps its memory
 * between steps in the caller's accumulator. Successive steps of one emitter must therefore pass
 * the same accumulator, or fractions are lost.
 */
#include "Runtime/Particles/EmissionModule.h"

#include <cmath>

EmissionModule::EmissionModule() : ParticleSystemModule(true), m_Type(kTypeTime), m_BurstCount(0)
{
    for (int i = 0; i < kMaxBursts; ++i)
    {
        burstTimes[i] = 0.0f;
        burstCounts[i] = 30;
    }
}

EmissionCount EmissionModule::Emit(EmissionAccumulator& pair, const Vector3f& emitterVelocity, float t0, float t1,
                                   float dt, float length, uint32_t room) const
{
    if (!enabled)
        return EmissionCount();
    return ComputeEmission(m_Type, rate, burstTimes, burstCounts, m_BurstCount, pair, emitterVelocity, t0, t1, dt,
                           length, room);
}

EmissionCount ComputeEmission(int type, const MinMaxCurve& rate, const float* burstTimes, const uint16_t* burstCounts,
                              int burstCount, EmissionAccumulator& pair, const Vector3f& emitterVelocity, float t0,
                              float t1, float dt, float length, uint32_t room)
{
    float amount;
    const float a = std::max(0.0f, t0);
    const float b = std::max(0.0f, t1);
    // An end before the start means the cycle restarted inside the step. With length 5, a = 4.9
    // and b = 0.1, the last 0.1 s uses the rate at the cycle's end and the first 0.1 s the rate at
    // b.
    const bool wrapped = b < a;
    if (type != EmissionModule::kTypeTime)
        amount = Magnitude(emitterVelocity) * std::max(0.0f, rate.Evaluate(t1 / length, 1.0f)) * dt;
    else if (wrapped)
        amount = b * std::max(0.0f, rate.Evaluate(b / length, 1.0f)) + (length - a) * std::max(0.0f, rate.Evaluate(1.0f, 1.0f));
    else
        amount = (b - a) * std::max(0.0f, rate.Evaluate(b / length, 1.0f));

    // Spacing as a fraction of the step: 4 particles give 0.25. Tiny amounts use 1 to avoid
    // dividing by almost zero.
    pair.interval = amount >= 0.0001f ? 1.0f / amount : 1.0f;
    const float total = amount + pair.carry;
    EmissionCount count;
    // A total no count can hold (a huge or NaN rate) is limited to the room
    // left, with nothing carried.
    if (!(total < 4294967296.0f))
    {
        count.rateCount = room;
        pair.carry = 0.0f;
    }
    else
    {
        // An amount of 2.5 with a carry of 0.75 gives 3 particles and leaves 0.25.
        count.rateCount = uint32_t(total);
        pair.carry = total - float(count.rateCount);
    }
    count.total = count.rateCount;
    if (type == EmissionModule::kTypeTime)
    {
        for (int i = 0; i < burstCount; ++i)
        {
            const float time = burstTimes[i];
            // The end is exclusive, so a burst on the boundary of two steps fires once. The small
            // margin lets a burst at 5 in a cycle of length 5 fire on the wrap.
            const bool inWindow =
                wrapped ? (time >= 0.0f && time < b) || (time >= a && time < length + 0.0001f) : (time >= a && time < b);
            if (inWindow)
                count.total += burstCounts[i];
        }
    }
    return count;
}
