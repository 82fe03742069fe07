/*
 * Checks the life of whole particle systems over time: play, delay, prewarm, simulate, culling,
 * sub-emitter chains, the ray budget and membership of the active list. Most tests bring a system
 * into a known stopped state with Stopped, start it, and then advance it with UpdateImmediate or,
 * through the shared clock, with PlaybackFrame. Time and the active list are global, so the
 * helpers move the clock relative to its present value and tests add systems to the list or take
 * them off explicitly. Expected particle counts are rate times time, with a tolerance of one where
 * an emission can fall on either side of a step.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/Particles/ParticleSimulationSupport.h"
#include "Tests/Support/EngineLogCapture.h"

using namespace ParticleTests;

namespace
{
// The clock is the engine's own manager, shared by the whole process. Setting its time here is
// what BeginUpdateAll and BecameVisible see.
TimeManager& PlaybackTime()
{
    return *static_cast<TimeManager*>(GetManagerPtrByIndex(kTimeManagerSlot));
}

// One frame of dt as the player loop runs it.
void PlaybackFrame(float dt)
{
    // The clock moves first, because the update pair takes no time step and has to get it from the
    // time manager. EndUpdateAll must follow, or jobs begun by the first call could still be
    // running when a test reads the particles.
    PlaybackTime().SetTime(PlaybackTime().GetCurTime() + double(dt));
    ParticleSystem::BeginUpdateAll();
    ParticleSystem::EndUpdateAll();
}

// A stopped emitter of rate per second with the cycle's settings, as loaded.
ParticleSystem& Stopped(ParticleSystem& system, float rate, float lifetime = 5.0f)
{
    system.GetEmissionModule().rate.SetScalar(rate);
    system.GetInitialModule().startLifetime.SetScalar(lifetime);
    system.GetShapeModule().enabled = false;
    // The flags are set by hand and the system is taken off the active list, so the next Play
    // starts it from rest instead of continuing a system that was already playing.
    ParticleSystemState& state = system.GetState();
    system.Clear(false);
    state.playing = false;
    state.stopped = true;
    system.RemoveFromActiveList();
    return system;
}

// Age is the start lifetime minus what is left. An empty system gives 0.
float OldestAge(ParticleSystem& system)
{
    const ParticleSystemParticles& particles = system.GetParticles();
    float age = 0.0f;
    for (size_t i = 0; i < particles.GetParticleCount(); ++i)
        age = std::max(age, particles.startLifetime[i] - particles.lifetime[i]);
    return age;
}
} // namespace

TEST_F(ParticleSimulation, AStartDelayHoldsTheFirstEmissionBackToItsFrame)
{
    ParticleSystem& system = Stopped(System(), 100.0f);
    system.GetReadOnlyState().startDelay = 1.0f;
    system.Play(true);
    ASSERT_FLOAT_EQ(1.0f, system.GetState().delayRemaining);
    // Four frames of 0.25 use up the delay of 1 exactly, and the frame that brings it to zero
    // still emits nothing. The fifth is the first to emit.
    for (int frame = 1; frame <= 4; ++frame)
    {
        system.UpdateImmediate(0.25f, false, false, 0);
        EXPECT_EQ(0u, system.GetParticles().GetParticleCount()) << "frame " << frame;
    }
    system.UpdateImmediate(0.25f, false, false, 0);
    EXPECT_GT(system.GetParticles().GetParticleCount(), 0u);
}

TEST_F(ParticleSimulation, APrewarmedSystemStartsAsIfItHadBeenRunning)
{
    // The age tolerance of 0.021 below is one fixed step plus a little, so it only makes sense
    // with this step length.
    ASSERT_FLOAT_EQ(0.02f, PlaybackTime().GetFixedDeltaTime());
    ParticleSystem& system = Stopped(System(), 10.0f, 5.0f);
    system.GetReadOnlyState().prewarm = true;
    // Set so that the test can show prewarming skips the delay instead of waiting for it.
    system.GetReadOnlyState().startDelay = 3.0f;
    system.Play(true);
    const ParticleSystemState& state = system.GetState();
    // Five seconds of fixed steps: a full lifetime of particles, one every
    // 0.1 s, the oldest 4.9 s old, the cycle back at its start and no delay.
    EXPECT_NEAR(50.0f, float(system.GetParticles().GetParticleCount()), 1.0f);
    EXPECT_NEAR(4.9f, OldestAge(system), 0.021f);
    EXPECT_FLOAT_EQ(0.0f, state.time);
    EXPECT_FLOAT_EQ(0.0f, state.delayRemaining);
    EXPECT_TRUE(state.playing);
    EXPECT_GE(system.GetActiveListIndex(), 0);
    const float before = OldestAge(system);
    // A short frame must age the oldest particle by just its own length; time left over from
    // prewarming would show up here. At about 4.91 s the particle is still within its lifetime of
    // 5.
    system.UpdateImmediate(0.01f, false, false, 0);
    EXPECT_NEAR(before + 0.01f, OldestAge(system), 1e-4f);
}

TEST_F(ParticleSimulation, ARestartInsideTheStartDelayOnlyShortensIt)
{
    ParticleSystem& system = Stopped(System(), 100.0f);
    system.GetReadOnlyState().startDelay = 1.0f;
    // The restart sets the delay back to 1 and the 0.4 s simulated are taken from it, leaving 0.6.
    // Nothing is emitted, and the system ends paused and off the active list.
    system.Simulate(0.4f, true);
    EXPECT_NEAR(0.6f, system.GetState().delayRemaining, 1e-6f);
    EXPECT_EQ(0u, system.GetParticles().GetParticleCount());
    EXPECT_FALSE(system.GetState().playing);
    EXPECT_EQ(-1, system.GetActiveListIndex());
}

TEST_F(ParticleSimulation, ASimulateWithoutRestartAdvancesAndPauses)
{
    ParticleSystem& system = Stopped(System(), 100.0f);
    system.Play(false);
    system.Simulate(0.5f, false);
    // Fixed steps of 0.02: the last may be left for the next frame.
    EXPECT_NEAR(49.0f, float(system.GetParticles().GetParticleCount()), 1.0f);
    EXPECT_FALSE(system.GetState().playing);
    // Paused is neither playing nor stopped: both flags are false.
    EXPECT_FALSE(system.GetState().stopped);
    EXPECT_EQ(-1, system.GetActiveListIndex());
}

TEST_F(ParticleSimulation, CullingEmptiesAllowedSystemsAndVisibilityFastForwardsThem)
{
    // culls is the expected answer. The other two rows each change one setting from the first, so
    // a failure points at that setting.
    struct Case
    {
        const char* name;
        int renderMode;
        bool collision;
        bool culls;
    };
    const Case cases[] = {
        {"billboards", ParticleSystemRenderer::kBillboard, false, true},
        {"stretched billboards", ParticleSystemRenderer::kStretched, false, false},
        {"collision", ParticleSystemRenderer::kBillboard, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ParticleSystem& system = Stopped(System(), 10.0f, 2.0f);
        system.GetCollisionModule().enabled = c.collision;
        ParticleSystemRenderer* renderer = RendererOf(system);
        ASSERT_NE(nullptr, renderer);
        renderer->GetDataForEditing().renderMode = c.renderMode;
        renderer->UpdateSceneRegistration();
        ASSERT_TRUE(renderer->IsInScene());
        // Follows the render mode and collision settings so that the flag is computed from the
        // set-up under test.
        system.GetState().supportsProcedural = system.ComputeProceduralSupport();
        system.Play(true);
        system.UpdateImmediate(1.0f, false, false, 0);
        // Culling is recognised below by an empty store, so the store has to hold something first.
        ASSERT_GT(system.GetParticles().GetParticleCount(), 0u);
        system.BecameInvisible();
        EXPECT_EQ(c.culls, system.GetState().culled);
        EXPECT_EQ(c.culls, system.GetParticles().IsEmpty());
        EXPECT_EQ(c.culls, system.GetActiveListIndex() < 0);
        // A system that refused culling kept its particles and its place in the list, so there is
        // nothing to bring back.
        if (!c.culls)
            continue;
        // Visible 0.5 s later, the system has the particles of 0.5 s more play.
        const float played = system.GetState().time + 0.5f;
        // Moves the moment of culling back by half a second instead of moving the clock forward.
        // Only the difference between the two matters to BecameVisible.
        system.GetState().cullTime = PlaybackTime().GetCurTime() - 0.5;
        system.BecameVisible();
        EXPECT_FALSE(system.GetState().culled);
        EXPECT_TRUE(system.GetState().playing);
        // About 1.5 s of play at 10 per second is 15 particles; with a lifetime of 2 none of them
        // has died yet.
        EXPECT_NEAR(played * 10.0f, float(system.GetParticles().GetParticleCount()), 1.0f);
        EXPECT_NEAR(played, system.GetState().time, 0.021f);
        EXPECT_GE(system.GetActiveListIndex(), 0);
    }
}

TEST_F(ParticleSimulation, AFinishedCycleIsNotFastForwardedAndPlaysAgainFromItsStart)
{
    ParticleSystem& system = Stopped(System(), 10.0f, 5.0f);
    system.GetReadOnlyState().looping = false;
    system.GetReadOnlyState().lengthInSec = 2.0f;
    system.GetState().supportsProcedural = system.ComputeProceduralSupport();
    system.Play(true);
    system.UpdateImmediate(0.5f, false, false, 0);
    system.Cull();
    ASSERT_TRUE(system.GetState().culled);
    // 100 s is far more than the cycle of 2 s plus the last particle's lifetime of 5 s, so nothing
    // could be left to show. The system starts over at time 0 instead of being simulated through
    // the gap.
    system.GetState().cullTime = PlaybackTime().GetCurTime() - 100.0;
    system.BecameVisible();
    EXPECT_EQ(0u, system.GetParticles().GetParticleCount());
    EXPECT_FLOAT_EQ(0.0f, system.GetState().time);
    EXPECT_TRUE(system.GetState().playing);
    // An ordinary frame afterwards shows that the system really runs again: its time goes from 0
    // to 0.5 and it emits.
    system.UpdateImmediate(0.5f, false, false, 0);
    EXPECT_NEAR(0.5f, system.GetState().time, 1e-5f);
    EXPECT_GT(system.GetParticles().GetParticleCount(), 0u);
}

TEST_F(ParticleSimulation, APrewarmLostInFloatPrecisionLogsAndStaysCleared)
{
    ParticleSystem& system = Stopped(System(), 10.0f);
    system.GetReadOnlyState().prewarm = true;
    // The start lifetime reaches 1e6. Floats near that value are 0.0625 apart, so adding a fixed
    // step of 0.02 to one leaves it unchanged.
    system.GetInitialModule().startLifetime.SetCurves(MinMaxCurve::kStateCurve, 1.0f,
                                                      Points({{0, 1.0f}, {1, 1e6f}}), AnimationCurve());
    // Begins capturing just before Play, so the counts below hold only what Play logs.
    EngineLogCapture log;
    system.Play(true);
    EXPECT_EQ(1, log.Count("Precision issue while prewarming particle system - 'Duration' or 'Start Lifetime' is "
                           "likely a too large value."));
    // Must hold before the first entry is read, and it also rules out any second message.
    ASSERT_EQ(1, log.EntryCount());
    EXPECT_EQ(system.GetInstanceID(), log.GetEntries()[0].contextInstanceID);
    EXPECT_EQ(0u, system.GetParticles().GetParticleCount());
}

TEST_F(ParticleSimulation, SubEmitterLifetimesFollowChainsAndCutLoops)
{
    ParticleSystem& a = System(1);
    ParticleSystem& b = System(2);
    ParticleSystem& c = System(3);
    a.GetInitialModule().startLifetime.SetScalar(1.0f);
    b.GetInitialModule().startLifetime.SetScalar(2.0f);
    c.GetInitialModule().startLifetime.SetScalar(4.0f);
    // Builds the chain a to b to c out of different kinds and slots, since the walk has to follow
    // them all. The argument is a starting sum and a's own lifetime is not part of the result: 0 +
    // 2 + 4 = 6.
    a.GetSubModule().GetReference(SubModule::kKindBirth, 0) = PPtr<ParticleSystem>(&b);
    b.GetSubModule().GetReference(SubModule::kKindDeath, 1) = PPtr<ParticleSystem>(&c);
    EXPECT_FLOAT_EQ(0.0f + 2.0f + 4.0f, a.MaxSubEmitterLifetime(0.0f));
    // c → a closes a loop: a is already on the chain.
    c.GetSubModule().GetReference(SubModule::kKindCollision, 0) = PPtr<ParticleSystem>(&a);
    EXPECT_FLOAT_EQ(6.0f, a.MaxSubEmitterLifetime(0.0f));
    // A reference to the system itself counts for nothing.
    b.GetSubModule().GetReference(SubModule::kKindBirth, 0) = PPtr<ParticleSystem>(&b);
    // From b the chain runs over c and then a, 1 + 4 + 1 = 6. It stops there because a leads back
    // to b, which is already on it.
    EXPECT_FLOAT_EQ(1.0f + 4.0f + 1.0f, b.MaxSubEmitterLifetime(1.0f));
}

TEST_F(ParticleSimulation, ATinyFrameUpdatesNothingAndLeavesNothingToSync)
{
    ParticleSystem& system = Stopped(System(), 100.0f);
    system.Play(false);
    ASSERT_GE(system.GetActiveListIndex(), 0);
    // A step of 0.00005 s is too short to be worth updating, so no jobs may be started for it.
    PlaybackTime().SetTime(PlaybackTime().GetCurTime() + 0.00005);
    ParticleSystem::BeginUpdateAll();
    EXPECT_FALSE(ParticleSystem::JobsInFlight());
    EXPECT_EQ(0u, system.GetParticles().GetParticleCount());
    // With no jobs in flight the sync has nothing to wait for and must leave the empty store as it
    // is.
    ParticleSystem::SyncJobs();
    EXPECT_EQ(0u, system.GetParticles().GetParticleCount());
    // The system was only skipped, not dropped: a normal frame of 0.1 s emits 100 * 0.1 = 10
    // particles.
    PlaybackFrame(0.1f);
    EXPECT_FALSE(ParticleSystem::JobsInFlight());
    EXPECT_NEAR(10.0f, float(system.GetParticles().GetParticleCount()), 1.0f);
}

TEST_F(ParticleSimulation, TheRayBudgetGoesToHighQualityInFullAndIsSharedByTheRest)
{
    // budget is the number of rays the system should be granted when 100 are handed out.
    struct Setup
    {
        int quality;
        size_t particles;
        int budget;
    };
    // Quality 0 gets a ray for each of its 500 particles, even though that exceeds 100, and takes
    // nothing from the others. The two systems of quality 1 want 80 + 10 = 90, which fits, so both
    // are served in full. Quality 0 comes last in the list to show that order does not decide.
    const Setup setups[] = {{1, 80, 80}, {1, 10, 10}, {0, 500, 500}};
    std::vector<ParticleSystem*> systems;
    for (const Setup& setup : setups)
    {
        ParticleSystem& system = System();
        system.GetCollisionModule().enabled = true;
        system.GetCollisionModule().type = CollisionModule::kTypeWorld;
        system.GetCollisionModule().quality = setup.quality;
        system.GetParticles().Resize(setup.particles);
        // The budget is handed out over the active list, so a system that is not on it would get
        // nothing.
        system.AddToActiveList();
        systems.push_back(&system);
    }
    ParticleSystem::DistributeRaycastBudget(100);
    for (size_t i = 0; i < systems.size(); ++i)
        EXPECT_EQ(setups[i].budget, systems[i]->GetRayBudget()) << "system " << i;
}

TEST_F(ParticleSimulation, ALowQualitySystemCastsRaysInOneFrameOfFive)
{
    ParticleSystem& system = System();
    system.GetCollisionModule().enabled = true;
    system.GetCollisionModule().type = CollisionModule::kTypeWorld;
    system.GetCollisionModule().quality = 2;
    system.GetParticles().Resize(20);
    system.AddToActiveList();
    std::vector<int> casting;
    // Each call of DistributeRaycastBudget counts as one frame; the clock is not involved. Over 15
    // frames the system gets its turn three times, five frames apart. Its 20 particles are well
    // within the 100 rays, so the budget is not what holds it back.
    for (int frame = 0; frame < 15; ++frame)
    {
        ParticleSystem::DistributeRaycastBudget(100);
        if (system.GetRayBudget() > 0)
            casting.push_back(frame);
    }
    EXPECT_EQ((std::vector<int>{4, 9, 14}), casting);
}

TEST_F(ParticleSimulation, InactiveAndEndedSystemsLeaveTheList)
{
    ParticleSystem& a = Stopped(System(), 10.0f);
    ParticleSystem& b = Stopped(System(), 10.0f);
    ParticleSystem& kept = Stopped(System(), 10.0f);
    for (ParticleSystem* system : {&a, &b, &kept})
        system->Play(false);
    // Deactivation takes a system off the list at once.
    a.GetGameObject()->SetActive(false);
    b.GetGameObject()->SetActive(false);
    EXPECT_EQ(-1, a.GetActiveListIndex());
    EXPECT_EQ(-1, b.GetActiveListIndex());
    // Neighbours in the list that are inactive all leave in one frame.
    kept.RemoveFromActiveList();
    // Put back by hand although inactive, in this order, so that a and b are neighbours with an
    // active system behind them. A loop that removes entries while walking the list could skip the
    // second one.
    a.AddToActiveList();
    b.AddToActiveList();
    kept.AddToActiveList();
    ASSERT_EQ(a.GetActiveListIndex() + 1, b.GetActiveListIndex());

    PlaybackFrame(0.1f);
    EXPECT_EQ(-1, a.GetActiveListIndex());
    EXPECT_EQ(-1, b.GetActiveListIndex());
    // The active system behind the removed pair must still have been updated in that frame.
    ASSERT_GT(kept.GetParticles().GetParticleCount(), 0u);
    // An ended system (stopping, no particles) leaves at the end of its frame.
    kept.GetState().stopEmitting = true;
    kept.Clear(false);
    // playing and the list entry are set again after Clear, so the system enters the frame as a
    // running member that has nothing left to do.
    kept.GetState().playing = true;
    kept.AddToActiveList();
    PlaybackFrame(0.1f);
    EXPECT_EQ(-1, kept.GetActiveListIndex());
    EXPECT_FALSE(kept.GetState().playing);
    // A further frame must not bring the system back.
    PlaybackFrame(0.1f);
    EXPECT_EQ(-1, kept.GetActiveListIndex());
}
