/*
 * Calls EmissionModule::Emit on a bare module, with no particle system, and checks how many
 * particles one time step gives. The caller owns an EmissionAccumulator, whose carry keeps the
 * fraction of a particle not yet emitted, so the same pair must go into successive steps. The
 * count comes from a rate over time, the bursts in the step's window or the emitter's speed, and
 * the room left caps it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Particles/EmissionModule.h"

namespace
{
EmissionCount Step(EmissionModule& module, EmissionAccumulator& pair, float t0, float t1, float dt, float length,
                   const Vector3f& velocity = Vector3f(0, 0, 0))
{
    // The room of 1000 is far above the counts expected through this helper, so the cap plays no
    // part.
    return module.Emit(pair, velocity, t0, t1, dt, length, 1000);
}
} // namespace

TEST(ParticleEmission, AQuarterParticleAStepCarriesAndEmitsEveryFourthStep)
{
    EmissionModule module;
    module.rate.SetScalar(16.0f);
    EmissionAccumulator pair;
    // 1/64 s is exact in a float and 16 * 1/64 is exactly 0.25, so four steps add up to 1 and the
    // carry returns to 0.
    const float dt = 0.015625f;
    const float carries[] = {0.25f, 0.5f, 0.75f, 0.0f, 0.25f, 0.5f, 0.75f, 0.0f};
    for (int step = 0; step < 8; ++step)
    {
        const EmissionCount count = Step(module, pair, step * dt, (step + 1) * dt, dt, 5.0f);
        EXPECT_EQ(step % 4 == 3 ? 1u : 0u, count.total) << step;
        EXPECT_EQ(count.total, count.rateCount) << step;
        EXPECT_FLOAT_EQ(carries[step], pair.carry) << step;
        // 1 / 0.25 = 4: the interval is in steps per particle, not in seconds.
        EXPECT_FLOAT_EQ(4.0f, pair.interval) << step;
    }
}

TEST(ParticleEmission, BurstsFireInTheirWindowAndAcrossTheCycleWrap)
{
    EmissionModule module;
    module.rate.SetScalar(0.0f);
    module.m_BurstCount = 2;
    module.burstTimes[0] = 0.0f;
    module.burstCounts[0] = 5;
    module.burstTimes[1] = 5.0f;
    module.burstCounts[1] = 7;
    // A t1 below t0 means the cycle wrapped within the step: 4.99 to 0.01 covers both bursts, 7 +
    // 5 = 12.
    const struct
    {
        const char* name;
        float t0, t1;
        uint32_t expected;
    } cases[] = {
        {"first step fires the burst at 0", 0.0f, 0.02f, 5},
        {"a middle step fires nothing", 2.0f, 2.02f, 0},
        // The step that wraps: the burst at 0 and the one at the length.
        {"the wrapping step", 4.99f, 0.01f, 12},
        // Not looping, the time stops at the length: never in [a, b).
        {"a step ending at the length", 4.98f, 5.0f, 0},
    };
    for (const auto& c : cases)
    {
        EmissionAccumulator pair;
        const EmissionCount count = Step(module, pair, c.t0, c.t1, 0.02f, 5.0f);
        EXPECT_EQ(c.expected, count.total) << c.name;
        EXPECT_EQ(0u, count.rateCount) << c.name;
    }
    // Bursts past the count in use are ignored.
    module.m_BurstCount = 0;
    // The burst at 0 is still in the arrays, and this same window gave 5 above; only the count in
    // use has changed.
    EmissionAccumulator pair;
    EXPECT_EQ(0u, Step(module, pair, 0.0f, 0.02f, 0.02f, 5.0f).total);
}

TEST(ParticleEmission, DistanceModeEmitsByEmitterSpeedAndKeepsTheCarryAtRest)
{
    EmissionModule module;
    module.m_Type = EmissionModule::kTypeDistance;
    module.rate.SetScalar(2.0f);
    module.m_BurstCount = 1;
    EmissionAccumulator pair{0.0f, 0.5f};
    EmissionCount count = Step(module, pair, 0.0f, 0.1f, 0.1f, 5.0f);
    EXPECT_EQ(0u, count.total);
    EXPECT_FLOAT_EQ(0.5f, pair.carry);
    // 10 units a second for 0.1 s at 2 a unit: 2 particles.
    count = Step(module, pair, 0.0f, 0.1f, 0.1f, 5.0f, Vector3f(0, 10, 0));
    EXPECT_EQ(2u, count.total);
    // 0.5 + 2 = 2.5: two are emitted and the half stays.
    EXPECT_FLOAT_EQ(0.5f, pair.carry);
}

TEST(ParticleEmission, AmountsNoCountCanHoldAreLimitedToTheRoomLeft)
{
    EmissionModule module;
    for (float rate : {1e30f, std::numeric_limits<float>::infinity()})
    {
        module.rate.SetScalar(rate);
        EmissionAccumulator pair;
        const EmissionCount count = module.Emit(pair, Vector3f(0, 0, 0), 0.0f, 0.02f, 0.02f, 5.0f, 40);
        EXPECT_EQ(40u, count.total) << rate;
        // The excess is dropped, not carried, or later steps would go on emitting it.
        EXPECT_EQ(0.0f, pair.carry) << rate;
    }
    // A NaN rate counts as no rate.
    module.rate.SetScalar(std::nanf(""));
    EmissionAccumulator still;
    EXPECT_EQ(0u, module.Emit(still, Vector3f(0, 0, 0), 0.0f, 0.02f, 0.02f, 5.0f, 40).total);
    // A disabled module emits nothing and leaves the pair alone.
    module.enabled = false;
    EmissionAccumulator pair{0.5f, 0.25f};
    EXPECT_EQ(0u, module.Emit(pair, Vector3f(0, 0, 0), 0.0f, 0.02f, 0.02f, 5.0f, 40).total);
    EXPECT_EQ(0.25f, pair.carry);
}
