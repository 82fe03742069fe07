// The frame update of all playing particle systems: a main-thread
// preparation, one job per system on the job workers, and a main-thread
// finish that emits queued sub-emitter particles, hands bounds to the
// renderers and retires ended systems.

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/GeometryUtilities.h"
#include "Runtime/Core/JobScheduler.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
const size_t kMaxSubEmitterEvents = 1024;

// The frame's jobs: whether any run, and the two groups (-1 when none).
struct FrameJobs
{
    bool inFlight = false;
    JobScheduler::JobGroupID rayCasting = -1;
    JobScheduler::JobGroupID others = -1;
};

FrameJobs& Jobs()
{
    static FrameJobs jobs;
    return jobs;
}

bool IsActiveSystem(const ParticleSystem& system)
{
    const Ardyn::GameObject* gameObject = system.GetGameObject();
    return gameObject != nullptr && gameObject->IsActive();
}

int RaycastBudgetOfQuality()
{
    QualitySettings* settings = GetQualitySettingsPtr();
    return settings != nullptr ? settings->GetCurrent().particleRaycastBudget : 256;
}
} // namespace

uintptr_t ParticleSystem::UpdateJob(void* userData)
{
    ParticleSystem& system = *static_cast<ParticleSystem*>(userData);
    system.Update(system.m_Particles, system.m_JobDeltaTime, false, false, system.m_RayBudget);
    return 0;
}

bool ParticleSystem::JobsInFlight()
{
    return Jobs().inFlight;
}

void ParticleSystem::BeginUpdateAll()
{
    TimeManager* time = static_cast<TimeManager*>(GetManagerPtrByIndex(kTimeManagerSlot));
    const float dt = time != nullptr ? time->GetDeltaTime() : 0.0f;
    if (!(dt >= 0.0001f))
        return;
    // A sync left over (a frame without its end) finishes first.
    SyncJobs();
    dynamic_array<ParticleSystem*>& list = ActiveListStorage();
    for (size_t i = 0; i < list.size();)
    {
        ParticleSystem& system = *list[i];
        if (!IsActiveSystem(system))
        {
            system.RemoveFromActiveList();
            continue;
        }
        system.m_State->deferSubEmitterEvents = true;
        system.PrepareForUpdate(dt, false);
        ++i;
    }
    FrameJobs& jobs = Jobs();
    jobs.inFlight = true;
    DistributeRaycastBudget(RaycastBudgetOfQuality());

    int rayCasting = 0;
    for (ParticleSystem* system : list)
    {
        system->m_JobDeltaTime = dt;
        rayCasting += system->m_RayBudget > 0 ? 1 : 0;
    }
    const int others = int(list.size()) - rayCasting;
    JobScheduler* scheduler = GetJobScheduler();
    jobs.rayCasting = scheduler != nullptr && rayCasting > 0 ? scheduler->BeginGroup(rayCasting) : -1;
    jobs.others = scheduler != nullptr && others > 0 ? scheduler->BeginGroup(others) : -1;
    for (ParticleSystem* system : list)
    {
        const JobScheduler::JobGroupID group = system->m_RayBudget > 0 ? jobs.rayCasting : jobs.others;
        // Without a group (all in use) the system updates here, with the
        // same result.
        if (group < 0 || !scheduler->SubmitJob(group, &UpdateJob, system, nullptr))
            UpdateJob(system);
    }
    // Ray-casting jobs read the physics scene: none may outlive this call.
    if (jobs.rayCasting >= 0)
        scheduler->WaitForGroup(jobs.rayCasting);
    jobs.rayCasting = -1;
}

void ParticleSystem::SyncJobs()
{
    FrameJobs& jobs = Jobs();
    if (!jobs.inFlight)
        return;
    if (jobs.others >= 0)
        GetJobScheduler()->WaitForGroup(jobs.others);
    jobs.others = -1;
    jobs.inFlight = false;
    dynamic_array<ParticleSystem*>& list = ActiveListStorage();
    // Finishing may wake sub-emitter targets, which join at the end.
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->FinishUpdate();
}

void ParticleSystem::EndUpdateAll()
{
    SyncJobs();
    dynamic_array<ParticleSystem*>& list = ActiveListStorage();
    // The handlers may start systems (the list grows and may move) or
    // destroy them: the senders are taken by instance ID first and each is
    // looked up again before it sends.
    dynamic_array<int> senders(kMemTempAlloc);
    for (ParticleSystem* system : list)
        if (IsActiveSystem(*system) && system->m_CollisionModule->enabled && system->m_CollisionModule->collisionMessages)
            senders.push_back(system->GetInstanceID());
    for (int instanceID : senders)
    {
        ParticleSystem* system = dynamic_cast<ParticleSystem*>(FindObjectForInstanceID(instanceID));
        if (system == nullptr || !IsActiveSystem(*system) || !system->m_CollisionModule->enabled ||
            !system->m_CollisionModule->collisionMessages)
            continue;
        system->m_Particles.FlipEvents();
        system->SendCollisionMessages();
    }
    for (size_t i = 0; i < list.size();)
    {
        ParticleSystem& system = *list[i];
        const ParticleSystemState& state = *system.m_State;
        if (system.m_Particles.IsEmpty() && state.playing && state.stopEmitting)
        {
            system.m_State->playing = false;
            system.RemoveFromActiveList();
            continue;
        }
        ++i;
    }
}

void ParticleSystem::DistributeRaycastBudget(int total)
{
    dynamic_array<ParticleSystem*>& list = ActiveListStorage();
    int sharers = 0;
    for (ParticleSystem* system : list)
    {
        CollisionModule& collision = *system->m_CollisionModule;
        if (collision.quality != system->m_LastCollisionQuality)
        {
            system->m_RaycastSkipInterval = system->m_RaycastSkipCountdown = collision.quality == 2 ? 4 : 0;
            system->m_LastCollisionQuality = collision.quality;
        }
        system->m_RayBudget = 0;
        if (!system->CastsRaysThisFrame())
            continue;
        if (collision.quality == 0)
            system->m_RayBudget = int(std::min<size_t>(system->m_Particles.GetParticleCount(), 0x7FFFFFFF));
        else
            ++sharers;
    }
    // The countdowns advance every frame, also without sharers: otherwise a
    // lone low-quality system, which starts counting down, would never cast.
    const int share = sharers > 0 ? total / sharers : 0;
    for (ParticleSystem* system : list)
    {
        if (sharers == 0 || !system->CastsRaysThisFrame() || system->m_CollisionModule->quality == 0)
            continue;
        const int count = int(std::min<size_t>(system->m_Particles.GetParticleCount(), 0x7FFFFFFF));
        system->m_RayBudget = std::min(std::max(share, 0), count);
        total = std::max(0, total - system->m_RayBudget);
    }
    for (ParticleSystem* system : list)
    {
        const bool sharer = system->CastsRaysThisFrame() && system->m_CollisionModule->quality != 0;
        if (sharer)
        {
            const int count = int(std::min<size_t>(system->m_Particles.GetParticleCount(), 0x7FFFFFFF));
            const int extra = std::min(count - system->m_RayBudget, total);
            system->m_RayBudget += extra;
            total -= extra;
        }
        if (system->m_RaycastSkipCountdown > 0)
            --system->m_RaycastSkipCountdown;
        else
            system->m_RaycastSkipCountdown = system->m_RaycastSkipInterval;
    }
}

bool ParticleSystem::CastsRaysThisFrame() const
{
    return IsActiveSystem(*this) && m_CollisionModule->enabled && m_CollisionModule->type == CollisionModule::kTypeWorld &&
           m_RaycastSkipCountdown == 0;
}

uint64_t ParticleSystem::EstimateEmissionCount(float dt, bool fixedStep) const
{
    const ParticleSystemReadOnlyState& ro = *m_ReadOnlyState;
    const ParticleSystemState& state = *m_State;
    uint64_t n = m_Particles.GetParticleCount();
    const float scaledDt = std::max(0.0f, ro.speed) * dt;
    const float step = StepLength(scaledDt, fixedStep);
    if (step > dt || !(step >= 0.00001f))
        return n + 5;
    EmissionAccumulator pair{state.emissionInterval, state.emissionCarry};
    float accumulated = state.accumulatedTime + scaledDt;
    float t = state.time;
    uint64_t sum = 0;
    // No more steps than the update takes: it cuts a frame to as many, and
    // far enough a step no longer shrinks the accumulated time.
    for (int i = 0; accumulated >= step && i < kMaxStepsPerUpdate; ++i)
    {
        const float t0 = t;
        t += step;
        if (ro.looping)
        {
            if (t > ro.lengthInSec)
                t -= ro.lengthInSec;
        }
        else
            t = std::min(t, ro.lengthInSec);
        n += m_EmissionModule.Emit(pair, state.emitterVelocity, t0, t, step, ro.lengthInSec, 0xFFFFFFFFu).total;
        sum += n;
        accumulated -= step;
        // The estimate only sizes a buffer capped far below this.
        if (sum >= kMaxSubEmitterEvents)
            break;
    }
    return sum + n + 5;
}

void ParticleSystem::HandBoundsToRenderer()
{
    Ardyn::GameObject* gameObject = GetGameObject();
    ParticleSystemRenderer* renderer =
        gameObject != nullptr ? gameObject->QueryComponent<ParticleSystemRenderer>() : nullptr;
    if (renderer == nullptr)
        return;
    MinMaxAABB bounds;
    renderer->CalculateBounds(*this, bounds);
    renderer->SetLocalAABB(AABB((bounds.m_Min + bounds.m_Max) * 0.5f, (bounds.m_Max - bounds.m_Min) * 0.5f));
}

void ParticleSystem::SendCollisionMessages()
{
    // Handlers may Destroy but not DestroyImmediate, as for physics messages.
    const bool forbidden = IsDestroyImmediateForbidden();
    SetDestroyImmediateForbidden(true);
    int previous = 0;
    // The events (sorted by receiver) are re-read after every send: a
    // handler may disable this system or its module.
    for (size_t k = 0; k < m_Particles.PreviousEvents().size(); ++k)
    {
        const int receiverID = m_Particles.PreviousEvents()[k].receiverInstanceID;
        if (receiverID == previous)
            continue;
        previous = receiverID;
        Object* receiver = FindObjectForInstanceID(receiverID);
        Ardyn::GameObject* other =
            IsDerivedFrom<Component>(receiver) ? static_cast<Component*>(receiver)->GetGameObject() : nullptr;
        Ardyn::GameObject* own = GetGameObject();
        if (other == nullptr || own == nullptr)
            continue;
        MessageData toOwn;
        toOwn.SetPointer(other, ClassID::GameObject);
        own->SendMessage(kParticleCollision, toOwn);
        own = GetGameObject();
        if (own == nullptr)
            break;
        MessageData toOther;
        toOther.SetPointer(own, ClassID::GameObject);
        other->SendMessage(kParticleCollision, toOther);
    }
    SetDestroyImmediateForbidden(forbidden);
}

size_t ParticleSystem::SubEmitterEventCapacity(size_t entries, float dt, bool fixedStep) const
{
    if (entries == 0)
        return 0;
    const uint64_t estimate = EstimateEmissionCount(dt, fixedStep);
    return size_t(std::min<uint64_t>(uint64_t(entries) * estimate, kMaxSubEmitterEvents));
}
