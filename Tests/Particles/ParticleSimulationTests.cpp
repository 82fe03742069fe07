/*
 * Plays particle systems by hand and checks what the updates leave in their state and particles:
 * gravity, seeding, step cutting, emission limits, bounds and the analytic path. Each test takes a
 * system from the fixture, sets its modules, advances it with Update or UpdateImmediate, or calls
 * a single stage directly, and then reads the results. Rates, lifetimes and frame times are picked
 * so that the expected counts can be worked out by hand. Physics is shared by the whole process,
 * so a test that removes it does so through WithoutPhysics, which puts it back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Objects/IPhysics.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Tests/Particles/ParticleSimulationSupport.h"
#include "Tests/Support/EngineLogCapture.h"

using namespace ParticleTests;

namespace
{
// A plain emitter: rate per second, lifetime, speed, no shape.
void Plain(ParticleSystem& system, float rate, float lifetime = 5.0f, float speed = 1.0f)
{
    system.GetEmissionModule().rate.SetScalar(rate);
    system.GetInitialModule().startLifetime.SetScalar(lifetime);
    system.GetInitialModule().startSpeed.SetScalar(speed);
    // Without a shape nothing scatters the start positions, so a test can read the emitter's own
    // path from them.
    system.GetShapeModule().enabled = false;
}

// Installs no 3D physics for its lifetime.
struct WithoutPhysics
{
    // The current physics is saved before it is replaced, because member initializers run ahead of
    // the constructor body. The destructor restores it even when a failed ASSERT leaves the test
    // early.
    WithoutPhysics() : saved(GetIPhysics()) { SetIPhysics(nullptr); }
    ~WithoutPhysics() { SetIPhysics(saved); }
    IPhysics* saved;
};
} // namespace

TEST_F(ParticleSimulation, GravityIsThePhysicsGravityTimesTheModifierInSimulationSpace)
{
    ASSERT_NE(nullptr, GetIPhysics());
    const Vector3f physics = GetIPhysics()->GetGravity();
    ASSERT_FLOAT_EQ(-9.81f, physics.y);
    ParticleSystem& system = System();
    InitialModule& initial = system.GetInitialModule();
    initial.gravityModifier = 1.0f;
    ParticleSystemParticles particles;
    particles.Resize(3);
    // PrepareForUpdate works out the gravity and stores it in the state, from where Step is given
    // it. It has to run again after each change to the transform, the space or the physics.
    system.PrepareForUpdate(0.02f, false);
    initial.Step(system.GetState().gravity, particles, 0, 3, 0.02f);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(0.0f, particles.velocity[i].x);
        // One step adds -9.81 * 0.02 = -0.1962.
        EXPECT_FLOAT_EQ(-0.1962f, particles.velocity[i].y);
    }

    // Upside down and moving with the transform: local +y.
    TransformOf(*system.GetGameObject()).SetRotation(Quaternionf(0.0f, 0.0f, 1.0f, 0.0f));
    system.PrepareForUpdate(0.02f, false);
    EXPECT_NEAR(9.81f, system.GetState().gravity.y, 1e-5f);
    system.GetReadOnlyState().moveWithTransform = false;
    system.PrepareForUpdate(0.02f, false);
    EXPECT_NEAR(-9.81f, system.GetState().gravity.y, 1e-5f);

    // A change shorter than 0.0001 leaves velocities alone; animated
    // velocity is cleared whatever the gravity.
    particles.animatedVelocity[0] = Vector3f(1, 1, 1);
    const Vector3f before = particles.velocity[1];
    // -0.009 * 0.01 is a change of 0.00009, just under the limit.
    initial.Step(Vector3f(0.0f, -0.009f, 0.0f), particles, 0, 3, 0.01f);
    EXPECT_EQ(before, particles.velocity[1]);
    EXPECT_EQ(Vector3f(0, 0, 0), particles.animatedVelocity[0]);

    WithoutPhysics none;
    system.PrepareForUpdate(0.02f, false);
    EXPECT_EQ(Vector3f(0, 0, 0), system.GetState().gravity);
}

TEST_F(ParticleSimulation, SystemsWithOneSeedStartAlikeAndSeedZeroDiffers)
{
    // Flattens size, position x, velocity y and seed of each particle into one list, so two runs
    // can be compared as a whole.
    auto startOf = [this](uint32_t seed) {
        ParticleSystem& system = System(seed);
        system.GetReadOnlyState().randomSeed = seed;
        system.GetInitialModule().startSize.SetRandomConstants(0.5f, 2.0f);
        system.GetInitialModule().Seed(seed);
        system.GetShapeModule().Seed(seed);
        system.GetShapeModule().type = ShapeModule::kSphere;
        system.GetEmissionModule().rate.SetScalar(100.0f);
        system.UpdateImmediate(0.1f, false, false, 0);
        std::vector<float> values;
        const ParticleSystemParticles& p = system.GetParticles();
        for (size_t i = 0; i < p.GetParticleCount(); ++i)
            values.insert(values.end(), {p.size[i], p.position[i].x, p.velocity[i].y, float(p.randomSeed[i])});
        return values;
    };
    const std::vector<float> a = startOf(42), b = startOf(42);
    // Two empty lists would be equal and prove nothing. The comparison after it is exact, since
    // equal seeds must repeat the same values and not merely close ones.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(startOf(0), startOf(0));
}

TEST_F(ParticleSimulation, AFrameIsCutIntoEqualStepsOfAtMostThirtyMilliseconds)
{
    ParticleSystem& system = System();
    Plain(system, 1000.0f);
    // The analytic path keeps one record per emitting step.
    system.Update(system.GetParticles(), 0.1f, false, true, 0);
    const auto& records = system.GetState().emissionRecords;
    // 0.1 / 0.03 is 3.33, rounded up to four steps of 0.025 s, each emitting 1000 * 0.025 = 25
    // particles. The first record is three steps old at the end, hence its age of 0.075.
    ASSERT_EQ(4u, records.size());
    EXPECT_NEAR(0.075f, records[0].age, 1e-6f);
    EXPECT_NEAR(0.0f, records[3].age, 1e-6f);
    EXPECT_NEAR(0.025f, records[0].time, 1e-6f);
    EXPECT_NEAR(0.1f, records[3].time, 1e-6f);
    EXPECT_NEAR(0.1f, system.GetState().time, 1e-6f);
    for (const ProceduralEmissionRecord& record : records)
        EXPECT_EQ(25u, record.count);
}

TEST_F(ParticleSimulation, AHugeSpeedCutsTheUpdateShortAndLogs)
{
    ParticleSystem& system = System();
    Plain(system, 10.0f);
    // 0.1 s at this speed is 1e29 s of simulation, far beyond what 65536 steps of 0.03 s can
    // cover.
    system.GetReadOnlyState().speed = 1e30f;
    EngineLogCapture log;
    // Fixed steps of 0.02 s and free steps of at most 0.03 s.
    for (bool fixedStep : {true, false})
        system.Update(system.GetParticles(), 0.1f, fixedStep, false, 0);
    // Said once for the system, not by every update it cuts.
    EXPECT_EQ(1, log.Count("Particle system update cut to 65536 steps - 'Simulation Speed' is likely a too large "
                           "value."));
    // The time that was cut off must be dropped; if it were carried over, the next update would
    // start with the same backlog.
    EXPECT_LT(system.GetState().accumulatedTime, 0.03f);
}

TEST_F(ParticleSimulation, TheEmissionEstimateOfAHugeSpeedEndsAtTheUpdatesStepLimit)
{
    // No particles and no emission: nothing ends the estimate's steps early,
    // and frames past 0.03 s step 0.03 s or the fixed 0.02 s at a time.
    ParticleSystem& system = System();
    Plain(system, 0.0f);
    system.GetReadOnlyState().speed = 1e30f;
    // Both step kinds and both frame lengths must give the same estimate. The streamed values name
    // the combination that fails.
    for (bool fixedStep : {true, false})
        for (float dt : {0.04f, 0.5f})
            EXPECT_EQ(5u, system.EstimateEmissionCount(dt, fixedStep)) << fixedStep << " " << dt;
}

TEST_F(ParticleSimulation, SpeedZeroDoesNothingNotEvenTheBounds)
{
    ParticleSystem& system = System();
    Plain(system, 100.0f);
    system.GetReadOnlyState().speed = 0.0f;
    // A marker value: an update that ran would replace it, since a system without particles gets
    // bounds of zero.
    system.GetState().boundsMin = Vector3f(7, 7, 7);
    system.Update(system.GetParticles(), 0.1f, false, false, 0);
    EXPECT_EQ(0u, system.GetParticles().GetParticleCount());
    EXPECT_EQ(0.0f, system.GetState().time);
    EXPECT_EQ(Vector3f(7, 7, 7), system.GetState().boundsMin);
}

TEST_F(ParticleSimulation, ANonLoopingCycleStopsInTheStepThatReachesItsEnd)
{
    ParticleSystem& system = System();
    Plain(system, 10.0f);
    system.GetReadOnlyState().looping = false;
    system.GetReadOnlyState().lengthInSec = 2.0f;
    // Quarter-second frames add up exactly.
    for (int frame = 0; frame < 7; ++frame)
        system.UpdateImmediate(0.25f, false, false, 0);
    EXPECT_FALSE(system.GetState().stopEmitting);
    system.UpdateImmediate(0.25f, false, false, 0);
    EXPECT_TRUE(system.GetState().stopped);
    EXPECT_TRUE(system.GetState().stopEmitting);
    EXPECT_FLOAT_EQ(2.0f, system.GetState().time);
    const size_t count = system.GetParticles().GetParticleCount();
    // The lifetime of 5 s outlasts the whole test, so an unchanged count here means that nothing
    // was emitted, not that births and deaths balanced.
    system.UpdateImmediate(0.5f, false, false, 0);
    EXPECT_FLOAT_EQ(2.0f, system.GetState().time);
    EXPECT_EQ(count, system.GetParticles().GetParticleCount());
}

TEST_F(ParticleSimulation, TheCapStopsEmissionAndALowerCapDropsTheRest)
{
    ParticleSystem& system = System();
    Plain(system, 1000.0f);
    system.GetInitialModule().maxNumParticles = 10;
    // The rate asks for 20 particles in 0.02 s, so the cap of 10 is hit within the first update.
    // None dies during the test, so the later fall to 5 comes from the lowered cap alone.
    system.UpdateImmediate(0.02f, false, false, 0);
    ASSERT_EQ(10u, system.GetParticles().GetParticleCount());
    system.UpdateImmediate(0.02f, false, false, 0);
    EXPECT_EQ(10u, system.GetParticles().GetParticleCount());
    system.GetInitialModule().maxNumParticles = 5;
    system.UpdateImmediate(0.02f, false, false, 0);
    EXPECT_EQ(5u, system.GetParticles().GetParticleCount());
}

TEST_F(ParticleSimulation, ParticlesOlderThanTheirLifetimeAtBirthAreNeverKept)
{
    ParticleSystem& system = System();
    Plain(system, 100.0f);
    // A lifetime curve may go below the scalar's lower limit.
    system.GetInitialModule().startLifetime.SetCurves(MinMaxCurve::kStateCurve, 1.0f,
                                                      Points({{0, 0.001f}, {1, 0.001f}}), AnimationCurve());
    system.UpdateImmediate(0.03f, false, false, 0);
    // Three in the step at sub-step ages 0, 0.01 and 0.02: one survives.
    const ParticleSystemParticles& particles = system.GetParticles();
    // With a lifetime of 0.001 s, the particle of age 0 has time left, while the other two would
    // start at about -0.009 and -0.019.
    ASSERT_EQ(1u, particles.GetParticleCount());
    EXPECT_LE(0.0f, particles.lifetime[0]);
}

TEST_F(ParticleSimulation, AWorldSpaceEmitterLeavesItsNewParticlesAlongItsPath)
{
    ParticleSystem& system = System();
    Plain(system, 1000.0f, 5.0f, 0.0f);
    system.GetReadOnlyState().moveWithTransform = false;
    Transform& transform = TransformOf(*system.GetGameObject());
    // Gives the path its start at x = 0. At 1000 per second this update is too short for even one
    // particle.
    system.UpdateImmediate(0.0001f, false, false, 0);
    transform.SetPosition(Vector3f(1.0f, 0.0f, 0.0f));
    system.UpdateImmediate(0.1f, false, false, 0);
    const ParticleSystemParticles& particles = system.GetParticles();
    // 100 particles over one unit of travel lie about 0.01 apart, so the tolerance of 0.02 at both
    // ends is two gaps. The start speed of 0 keeps them where they were born.
    ASSERT_EQ(100u, particles.GetParticleCount());
    float low = 1e9f, high = -1e9f;
    for (size_t i = 0; i < particles.GetParticleCount(); ++i)
    {
        low = std::min(low, particles.position[i].x);
        high = std::max(high, particles.position[i].x);
    }
    EXPECT_NEAR(0.0f, low, 0.02f);
    EXPECT_NEAR(1.0f, high, 0.02f);
}

TEST_F(ParticleSimulation, BoundsHoldEveryParticleTheSizeMarginAndStretchedTails)
{
    ParticleSystem& system = System();
    Plain(system, 0.0f);
    system.UpdateImmediate(0.02f, false, false, 0);
    EXPECT_EQ(Vector3f(0, 0, 0), system.GetState().boundsMin);
    EXPECT_EQ(Vector3f(0, 0, 0), system.GetState().boundsMax);

    ParticleSystemParticles& particles = system.GetParticles();
    particles.Resize(2);
    particles.position[0] = Vector3f(1, 2, 3);
    particles.position[1] = Vector3f(-1, 0, 5);
    // Has no effect on the first bounds; it matters only once the billboards are stretched.
    particles.velocity[0] = Vector3f(0, 0, 2);
    particles.size[0] = 1.0f;
    system.UpdateBounds(particles);
    // The same margin is expected on sides set by different particles: the lowest x comes from the
    // second one, the lowest z from the first.
    const float margin = 0.71f;
    EXPECT_FLOAT_EQ(-1.0f - margin, system.GetState().boundsMin.x);
    EXPECT_FLOAT_EQ(3.0f - margin, system.GetState().boundsMin.z);
    EXPECT_FLOAT_EQ(5.0f + margin, system.GetState().boundsMax.z);

    // Stretched billboards: the tail of a moving particle, velocity scale
    // 0.5 plus length scale 2 times size over speed.
    ParticleSystemRenderer& renderer = *RendererOf(system);
    renderer.GetDataForEditing().renderMode = ParticleSystemRenderer::kStretched;
    renderer.GetDataForEditing().velocityScale = 0.5f;
    // Called between the change of the renderer's data and UpdateBounds; keep this order.
    system.PrepareForUpdate(0.02f, false);
    system.UpdateBounds(particles);
    // The tail factor is 0.5 + 2 * 1 / 2 = 1.5, times the speed 2 gives a tail of 3 behind the
    // particle. It reaches from z = 3 back to 0, and the margin takes the bound to -0.71.
    EXPECT_FLOAT_EQ(3.0f - 2.0f * (0.5f + 2.0f * 1.0f / 2.0f) - margin, system.GetState().boundsMin.z);
}

TEST_F(ParticleSimulation, TheAnalyticPathGivesTheSteppedParticles)
{
    // The return type is spelled out because a plain auto lambda would return a copy of the system
    // instead of the one the fixture keeps.
    auto make = [this]() -> ParticleSystem& {
        ParticleSystem& system = System(99);
        Plain(system, 50.0f, 2.0f, 3.0f);
        system.GetInitialModule().startSize.SetRandomConstants(0.5f, 1.0f);
        system.GetShapeModule().enabled = true;
        system.GetShapeModule().type = ShapeModule::kSphere;
        system.GetEmissionModule().m_BurstCount = 1;
        system.GetEmissionModule().burstCounts[0] = 4;
        return system;
    };
    WithoutPhysics none;
    ParticleSystem& stepped = make();
    stepped.UpdateImmediate(0.3f, false, false, 0);
    ParticleSystem& analytic = make();
    analytic.UpdateImmediate(0.3f, false, true, 0);
    const ParticleSystemParticles& a = stepped.GetParticles();
    const ParticleSystemParticles& b = analytic.GetParticles();
    ASSERT_EQ(a.GetParticleCount(), b.GetParticleCount());
    // Makes sure that there is enough to compare: the rate alone gives 50 * 0.3 = 15 particles,
    // and with a 2 s lifetime none has died.
    ASSERT_GT(a.GetParticleCount(), 10u);
    for (size_t i = 0; i < a.GetParticleCount(); ++i)
    {
        // Particles are paired by index, so both paths must also keep the same order. Start
        // lifetimes and seeds must match exactly, while lifetimes and positions get a tolerance
        // because stepping adds up rounding that a direct calculation does not.
        EXPECT_NEAR(a.lifetime[i], b.lifetime[i], 1e-4f) << i;
        EXPECT_EQ(a.startLifetime[i], b.startLifetime[i]) << i;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(a.position[i][k], b.position[i][k], 1e-4f) << i;
        EXPECT_EQ(a.randomSeed[i], b.randomSeed[i]) << i;
    }
}
