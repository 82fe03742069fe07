/*
 * Checks that particle systems simulated in jobs give the same results for any tested worker
 * count, and that touching a system in the middle of a frame first waits for the running jobs. A
 * frame moves the time on, starts the jobs with BeginUpdateAll and finishes them with
 * EndUpdateAll; the mid-frame tests act between those two calls. WorkerCount swaps the
 * process-wide job scheduler, so it must outlive the frames played under it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/JobScheduler.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/Particles/ParticleSimulationSupport.h"

using namespace ParticleTests;

namespace
{
TimeManager& Time()
{
    return *static_cast<TimeManager*>(GetManagerPtrByIndex(kTimeManagerSlot));
}

void Frame(float dt)
{
    // The time has to move before BeginUpdateAll, so that the update sees a step of dt.
    Time().SetTime(Time().GetCurTime() + double(dt));
    ParticleSystem::BeginUpdateAll();
    ParticleSystem::EndUpdateAll();
}

// Replaces the process's scheduler by one with `workers` workers for its
// lifetime, then puts one like the old back.
class WorkerCount
{
public:
    // The old worker count is read before the scheduler is destroyed, with -1 standing for no
    // scheduler at all.
    explicit WorkerCount(int workers)
        : m_Old(GetJobScheduler() != nullptr ? GetJobScheduler()->GetWorkerCount() : -1)
    {
        DestroyJobScheduler();
        // CreateJobScheduler takes one more than the number of workers: 5 gives the 4 that
        // GetWorkerCount reports.
        CreateJobScheduler(workers + 1);
    }
    ~WorkerCount()
    {
        DestroyJobScheduler();
        // An old count of 0 still gets its scheduler back; only -1 leaves the process without one.
        if (m_Old >= 0)
            CreateJobScheduler(m_Old + 1);
    }

private:
    int m_Old;
};
} // namespace

class ParticleJobs : public ParticleSimulation
{
protected:
    // Twenty systems of different settings, some feeding others through
    // sub-emitters, played for 300 frames; every particle's values.
    std::vector<float> PlayTwentySystems()
    {
        std::vector<ParticleSystem*> systems;
        for (uint32_t k = 0; k < 20; ++k)
        {
            // Both runs pass the same number for the same k, so a difference in the results can
            // only come from the scheduling.
            ParticleSystem& system = System(k + 1);
            system.GetEmissionModule().rate.SetScalar(20.0f + 10.0f * float(k));
            system.GetInitialModule().startLifetime.SetScalar(1.0f + 0.1f * float(k));
            system.GetInitialModule().gravityModifier = k % 2 == 0 ? 1.0f : 0.0f;
            system.GetShapeModule().type = int(k % 6);
            system.GetReadOnlyState().moveWithTransform = k % 3 != 0;
            systems.push_back(&system);
        }
        // Systems 0, 8 and 16 feed the next one on birth, 4 and 12 on death. Each target gets a
        // burst of two at time 0, so that every trigger has something to emit.
        for (uint32_t k = 0; k + 1 < 20; k += 4)
        {
            systems[k]->GetSubModule().enabled = true;
            systems[k]->GetSubModule().GetReference(k % 8 == 0 ? SubModule::kKindBirth : SubModule::kKindDeath, 0) =
                PPtr<ParticleSystem>(systems[k + 1]);
            systems[k + 1]->GetEmissionModule().m_BurstCount = 1;
            systems[k + 1]->GetEmissionModule().burstTimes[0] = 0.0f;
            systems[k + 1]->GetEmissionModule().burstCounts[0] = 2;
        }
        // System 3 has moveWithTransform off, as 3 % 3 is 0, so its particles stay behind while
        // its emitter moves 0.01 a frame.
        for (int frame = 0; frame < 300; ++frame)
        {
            // Emitters that move in world space leave trails.
            TransformOf(*systems[3]->GetGameObject()).SetPosition(Vector3f(0.01f * float(frame), 0.0f, 0.0f));
            Frame(1.0f / 60.0f);
        }
        std::vector<float> values;
        for (ParticleSystem* system : systems)
        {
            const ParticleSystemParticles& p = system->GetParticles();
            // The count goes in front of each system's particles, so a missing particle shows up
            // even in an otherwise equal list.
            values.push_back(float(p.GetParticleCount()));
            for (size_t i = 0; i < p.GetParticleCount(); ++i)
                values.insert(values.end(), {p.position[i].x, p.position[i].y, p.position[i].z, p.lifetime[i],
                                             p.velocity[i].y, float(p.randomSeed[i])});
        }
        // The values are copied by now. Destroying the systems here keeps them out of the next run
        // and ends them before the caller's WorkerCount replaces the scheduler.
        DestroyKept();
        return values;
    }
};

TEST_F(ParticleJobs, TwentySystemsPlayAlikeOnNoWorkersAndOnFour)
{
    std::vector<float> alone, parallel;
    {
        WorkerCount none(0);
        alone = PlayTwentySystems();
    }
    {
        WorkerCount four(4);
        ASSERT_EQ(4, GetJobScheduler()->GetWorkerCount());
        parallel = PlayTwentySystems();
    }
    // Twenty empty systems would give just 20 values and compare equal, so this proves that
    // particles were really simulated.
    ASSERT_GT(alone.size(), 20u * 10u);
    // The floats are compared exactly: the order in which jobs run must not change even a
    // rounding.
    EXPECT_EQ(alone, parallel);
}

TEST_F(ParticleJobs, DestroyingASystemMidFrameWaitsForItsJob)
{
    WorkerCount four(4);
    ParticleSystem& doomed = System(5);
    ParticleSystem& other = System(6);
    for (ParticleSystem* system : {&doomed, &other})
    {
        // 5000 a second at 0.05 s a frame is 250 new particles a frame, 5000 over the 20 frames,
        // far below the maximum of 100000.
        system->GetEmissionModule().rate.SetScalar(5000.0f);
        system->GetInitialModule().maxNumParticles = 100000;
    }
    for (int frame = 0; frame < 20; ++frame)
    {
        Time().SetTime(Time().GetCurTime() + 0.05);
        ParticleSystem::BeginUpdateAll();
        if (frame == 10)
        {
            ASSERT_TRUE(ParticleSystem::JobsInFlight());
            Ardyn::GameObject* gameObject = doomed.GetGameObject();
            // The id leaves the fixture's list while the object can still be asked for it, so that
            // cleanup does not come across a destroyed object.
            m_GameObjects.erase(std::find(m_GameObjects.begin(), m_GameObjects.end(), gameObject->GetInstanceID()));
            DestroyObjectImmediate(gameObject);
            // The destroy call itself must have finished the jobs, since one of them was working
            // on this system's particles.
            EXPECT_FALSE(ParticleSystem::JobsInFlight());
        }
        ParticleSystem::EndUpdateAll();
    }
    EXPECT_GT(other.GetParticles().GetParticleCount(), 1000u);
}

// A prewarmed system started by a script while the frame's jobs run (as
// from LateUpdate) simulates on the spot; its sub-emitter is a system whose
// job is running, so the jobs finish first.
TEST_F(ParticleJobs, APrewarmedSystemStartedMidFrameWaitsForTheJobs)
{
    WorkerCount four(4);
    ParticleSystem& busy = System(5);
    busy.GetEmissionModule().rate.SetScalar(5000.0f);
    busy.GetInitialModule().maxNumParticles = 100000;
    ParticleSystem& prewarmed = System(6);
    // The system is put in the stopped state so that the Play at frame 3 is a real start and runs
    // the prewarm.
    prewarmed.GetState().playing = false;
    prewarmed.GetState().stopped = true;
    prewarmed.GetReadOnlyState().prewarm = true;
    prewarmed.GetReadOnlyState().looping = true;
    prewarmed.GetEmissionModule().rate.SetScalar(50.0f);
    SubModule& sub = prewarmed.GetSubModule();
    sub.enabled = true;
    sub.GetReference(SubModule::kKindBirth, 0) = PPtr<ParticleSystem>(&busy);
    for (int frame = 0; frame < 6; ++frame)
    {
        Time().SetTime(Time().GetCurTime() + 0.05);
        ParticleSystem::BeginUpdateAll();
        if (frame == 3)
        {
            ASSERT_TRUE(ParticleSystem::JobsInFlight());
            // Prewarming simulates on this thread, and each birth emits into busy, whose job may
            // be writing the same particles. Play therefore has to wait for the jobs before it
            // simulates.
            prewarmed.Play(true);
            EXPECT_FALSE(ParticleSystem::JobsInFlight());
        }
        ParticleSystem::EndUpdateAll();
    }
    EXPECT_GT(prewarmed.GetParticles().GetParticleCount(), 0u);
}
