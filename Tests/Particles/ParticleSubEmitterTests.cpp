/*
 * Runs a parent system whose particles trigger a second, target system at their birth or death,
 * and checks how many particles the target gets and where. The helpers set both up so that the
 * numbers can be worked out by hand: the parent's particles move at speed 1, so distance equals
 * age, and the target's stay where they were born. Most tests step the parent alone and then merge
 * the target's new particles before counting them. The last one goes through the global update
 * instead, where deaths are queued and capped per frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Runtime/Player/TimeManager.h"
#include "Tests/Particles/ParticleSimulationSupport.h"

using namespace ParticleTests;

namespace
{
// A parent that sends `count` particles along +z at speed 1 at its start,
// living `lifetime`, and emits nothing else.
void Parent(ParticleSystem& parent, int count, float lifetime)
{
    // The rate is zeroed so that the burst at time 0 is the only source and `count` is the exact
    // number of parents. The target slots are left alone; a test fills the one it needs
    // afterwards.
    EmissionModule& emission = parent.GetEmissionModule();
    emission.rate.SetScalar(0.0f);
    emission.m_BurstCount = 1;
    emission.burstTimes[0] = 0.0f;
    emission.burstCounts[0] = uint16_t(count);
    parent.GetInitialModule().startLifetime.SetScalar(lifetime);
    parent.GetInitialModule().startSpeed.SetScalar(1.0f);
    parent.GetShapeModule().enabled = false;
    parent.GetSubModule().enabled = true;
}

// A target that emits at rate and in one burst of burst at time 0, its
// particles still and long-lived.
void Target(ParticleSystem& target, float rate, int burst)
{
    EmissionModule& emission = target.GetEmissionModule();
    emission.rate.SetScalar(rate);
    // A burst of 0 switches the burst off altogether, which leaves a target driven by its rate
    // alone.
    emission.m_BurstCount = burst > 0 ? 1 : 0;
    emission.burstTimes[0] = 0.0f;
    // The clamp keeps a negative burst from wrapping in the 16-bit count, where -1 would turn into
    // 65535.
    emission.burstCounts[0] = uint16_t(std::max(burst, 0));
    // Far longer than the stepped tests run, so no target particle dies and the final count equals
    // the number emitted.
    target.GetInitialModule().startLifetime.SetScalar(100.0f);
    target.GetInitialModule().startSpeed.SetScalar(0.0f);
    target.GetShapeModule().enabled = false;
}

void Advance(ParticleSystem& system, float seconds, float frame = 0.02f)
{
    // The small margin absorbs rounding in the summed time: 1.2 seconds at 0.02 is meant to be 60
    // steps, and a sum just below 1.2 must not add another.
    for (float t = 0.0f; t < seconds - 1e-4f; t += frame)
        system.UpdateImmediate(frame, false, false, 0);
}
} // namespace

TEST_F(ParticleSimulation, BirthTargetsEmitAlongEachParticlesPathWithItsOwnCarry)
{
    ParticleSystem& parent = System(1);
    ParticleSystem& target = System(2);
    Parent(parent, 2, 1.0f);
    Target(target, 10.0f, 0);
    parent.GetSubModule().GetReference(SubModule::kKindBirth, 0) = PPtr<ParticleSystem>(&target);
    // Longer than the parents' lifetime of 1, so both have emitted over their whole lives: 2
    // particles times 10 a second times 1 second gives 20.
    Advance(parent, 1.2f);
    // Emitted on the main thread into the target's new particles, which
    // join its live ones at its next update.
    target.MergeNewParticles();
    // The test sets neither flag itself; updating the parent with the target in a birth slot must
    // have done so.
    EXPECT_TRUE(target.GetState().isSubEmitter);
    EXPECT_TRUE(target.GetState().stopEmitting);
    const ParticleSystemParticles& born = target.GetParticles();
    // Ten a second from each of the two particles.
    EXPECT_NEAR(20.0f, float(born.GetParticleCount()), 2.0f);
    for (size_t i = 0; i < born.GetParticleCount(); ++i)
    {
        ASSERT_NEAR(0.0f, born.position[i].x, 1e-4f);
        ASSERT_GE(born.position[i].z, -1e-4f);
        ASSERT_LE(born.position[i].z, 1.0f + 1e-4f);
    }
}

TEST_F(ParticleSimulation, BirthTargetsKeepTheirOwnDelayAndLength)
{
    struct Case
    {
        const char* name;
        float startDelay;
        bool looping;
        float length;
        // Distances along the parent particle's path between which the
        // target's particles appear.
        float from, to;
    };
    // The parent lives 2 seconds, so z runs from 0 to 2. A delay of 0.5 leaves 1.5 seconds, or 30
    // particles at 20 a second; a length of 1 without looping ends emission at 1.5, which leaves
    // 20.
    const Case cases[] = {
        {"a delay of 0.5", 0.5f, true, 5.0f, 0.5f, 2.0f},
        {"a delay of 0.5 and a length of 1", 0.5f, false, 1.0f, 0.5f, 1.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ParticleSystem& parent = System(1);
        ParticleSystem& target = System(2);
        Parent(parent, 1, 2.0f);
        Target(target, 20.0f, 0);
        target.GetReadOnlyState().startDelay = c.startDelay;
        target.GetReadOnlyState().looping = c.looping;
        target.GetReadOnlyState().lengthInSec = c.length;
        parent.GetSubModule().GetReference(SubModule::kKindBirth, 0) = PPtr<ParticleSystem>(&target);
        Advance(parent, 2.2f);
        target.MergeNewParticles();
        const ParticleSystemParticles& born = target.GetParticles();
        // Stops here when nothing was born, since `low` and `high` would otherwise keep their
        // starting values and give misleading failures below.
        ASSERT_GT(born.GetParticleCount(), 0u);
        float low = 1e9f, high = -1e9f;
        for (size_t i = 0; i < born.GetParticleCount(); ++i)
        {
            low = std::min(low, born.position[i].z);
            high = std::max(high, born.position[i].z);
        }
        // The first particle needs a twentieth of a second of emission.
        EXPECT_NEAR(c.from + 0.05f, low, 0.03f);
        EXPECT_NEAR(c.to, high, 0.05f);
        EXPECT_NEAR((c.to - c.from) * 20.0f, float(born.GetParticleCount()), 2.0f);
    }
}

TEST_F(ParticleSimulation, DeathTargetsEmitTheirBurstsAndNeverTheirRates)
{
    struct Case
    {
        const char* name;
        bool enabled;
        float rate;
        int burst;
        int maxParticles;
        size_t expected;
    };
    // Three parents die, so a burst of 5 gives 15 unless the target's own limit of 7 cuts it
    // short. A rate needs time to pass and a death is a single moment, so it yields nothing.
    const Case cases[] = {
        {"a burst of 5", true, 0.0f, 5, 1000, 3 * 5},
        {"a rate only", true, 50.0f, 0, 1000, 0},
        {"the sub-emitters disabled", false, 0.0f, 5, 1000, 0},
        {"a full target", true, 0.0f, 5, 7, 7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ParticleSystem& parent = System(1);
        ParticleSystem& target = System(2);
        Parent(parent, 3, 0.1f);
        // Has to follow Parent, which switches the sub-emitters on.
        parent.GetSubModule().enabled = c.enabled;
        Target(target, c.rate, c.burst);
        target.GetInitialModule().maxNumParticles = c.maxParticles;
        parent.GetSubModule().GetReference(SubModule::kKindDeath, 1) = PPtr<ParticleSystem>(&target);
        Advance(parent, 0.3f);
        target.MergeNewParticles();
        // All parents must be gone, or the target's count would not cover all three deaths.
        EXPECT_EQ(0u, parent.GetParticles().GetParticleCount());
        EXPECT_EQ(c.expected, target.GetParticles().GetParticleCount());
    }
}

TEST_F(ParticleSimulation, QueuedEventsWaitForTheMainThreadAndAreCapped)
{
    TimeManager& time = *static_cast<TimeManager*>(GetManagerPtrByIndex(kTimeManagerSlot));
    struct Case
    {
        int deaths;
        size_t expected;
    };
    // One event per death; a frame holds at most 1024.
    for (const Case& c : {Case{100, 100}, Case{3000, 1024}})
    {
        SCOPED_TRACE(c.deaths);
        ParticleSystem& parent = System(1);
        ParticleSystem& target = System(2);
        Parent(parent, 0, 0.01f);
        Target(target, 0.0f, 1);
        // Both limits are raised well above 3000 so that only the cap on queued events can hold
        // the count down.
        target.GetInitialModule().maxNumParticles = 100000;
        parent.GetInitialModule().maxNumParticles = 100000;
        parent.GetSubModule().GetReference(SubModule::kKindDeath, 0) = PPtr<ParticleSystem>(&target);
        // Particles that all die in the next frame.
        parent.GetEmissionModule().m_BurstCount = 0;
        parent.GetEmissionModule().rate.SetScalar(0.0f);
        ParticleSystemParticles& particles = parent.GetParticles();
        particles.SetCarryCount(0);
        // The parents are written straight into the store, which gives an exact number of deaths
        // in one frame without relying on emission.
        particles.Resize(size_t(c.deaths));
        for (size_t i = 0; i < particles.GetParticleCount(); ++i)
        {
            particles.position[i] = particles.velocity[i] = particles.animatedVelocity[i] = Vector3f(0, 0, 0);
            // Shorter than the 0.02 step below, so the first update kills them all.
            particles.lifetime[i] = 0.001f;
            particles.startLifetime[i] = 1.0f;
        }
        // BeginUpdateAll takes no step, so the clock is moved forward by one frame beforehand.
        time.SetTime(time.GetCurTime() + 0.02);
        ParticleSystem::BeginUpdateAll();
        ParticleSystem::SyncJobs();
        EXPECT_EQ(0u, parent.GetParticles().GetParticleCount());
        // With a burst of 1 the count equals the number of events handled: of 3000 deaths, 1976
        // add nothing in this frame. It is read before EndUpdateAll and needs no merge by hand.
        EXPECT_EQ(c.expected, target.GetParticles().GetParticleCount());
        ParticleSystem::EndUpdateAll();
    }
}
