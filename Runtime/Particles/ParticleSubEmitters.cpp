// Sub-emitters: particles of one system spawning particles in others at
// birth (while they live), on collision and at death. On a job the spawn
// requests are queued as events and emitted on the main thread afterwards.

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
// The class is checked before the downcast, so a reference to some other kind of object gives
// null; callers take null to mean an empty slot.
ParticleSystem* ResolveSystem(const PPtr<ParticleSystem>& reference)
{
    Object* object = DereferencePPtr(reference.GetInstanceID());
    return IsDerivedFrom<ParticleSystem>(object) ? static_cast<ParticleSystem*>(object) : nullptr;
}
} // namespace

// Rebuilds the tables for the frame and returns the number of targets found. Each target's
// emission settings are copied into its entry, so SubEmit can work out counts without reading the
// target, whose pointer it follows only when events are not deferred.
size_t ParticleSystem::AllocateSubEmitterTables()
{
    ParticleSystemState& state = *m_State;
    for (dynamic_array<SubEmitterEntry>& entries : state.subEmitters)
        entries.clear();
    // The tables were cleared first, so a disabled module leaves none of the last frame's entries
    // behind.
    if (!m_SubModule->enabled)
        return 0;
    size_t total = 0;
    for (int kind = 0; kind < SubModule::kKindCount; ++kind)
    {
        for (int i = 0; i < 2; ++i)
        {
            ParticleSystem* target = ResolveSystem(m_SubModule->GetReference(kind, i));
            if (target == nullptr)
                continue;
            const ParticleSystemReadOnlyState& ro = *target->m_ReadOnlyState;
            const EmissionModule& emission = target->m_EmissionModule;
            SubEmitterEntry entry;
            entry.type = emission.m_Type;
            entry.rate = emission.rate;
            std::copy(emission.burstTimes, emission.burstTimes + EmissionModule::kMaxBursts, entry.burstTimes);
            std::copy(emission.burstCounts, emission.burstCounts + EmissionModule::kMaxBursts, entry.burstCounts);
            entry.burstCount = emission.m_BurstCount;
            entry.startDelay = ro.startDelay;
            // A looping target has no end of its own and keeps emitting while the parent particle
            // lives. With length 5 and start delay 1, a target that does not loop emits for parent
            // ages from 1 up to 6.
            entry.duration = ro.looping ? std::numeric_limits<float>::max() : ro.lengthInSec;
            // The clamp comes before the unsigned cast: a cap of -1 would otherwise turn into room
            // for over four billion particles.
            entry.room = uint32_t(std::max(target->m_InitialModule.maxNumParticles, 0));
            // The slot number, not the position in the table: with slot 0 empty, slot 1 lands at
            // position 0 but keeps index 1. ProcessSubEmitterEvents needs the slot to find the
            // target again.
            entry.index = i;
            entry.system = target;
            state.subEmitters[kind].push_back(entry);
            // A target emits only what its parents ask for and is never
            // fast-forwarded analytically.
            target->m_State->stopEmitting = true;
            target->m_State->proceduralBlocked = true;
            target->m_State->isSubEmitter = true;
            ++total;
        }
    }
    return total;
}

// With the capacity at zero, a deferred SubEmit finds no room and drops its event.
void ParticleSystem::FreeSubEmitterTables()
{
    ParticleSystemState& state = *m_State;
    for (dynamic_array<SubEmitterEntry>& entries : state.subEmitters)
        entries.clear();
    state.subEmitterEvents.clear();
    state.subEmitterEventCapacity = 0;
}

void ParticleSystem::EmitBirthSubEmitters(ParticleSystemParticles& particles, size_t from, size_t to, float dt)
{
    const dynamic_array<SubEmitterEntry>& entries = m_State->subEmitters[SubModule::kKindBirth];
    const int carries = particles.GetCarryCount();
    // An entry needs a carry array of its own; entries beyond those the store holds emit nothing.
    for (size_t e = 0; e < entries.size() && int(e) < carries; ++e)
    {
        const SubEmitterEntry& entry = entries[e];
        float* carry = particles.subEmitterCarry[e].data();
        for (size_t k = from; k < to; ++k)
        {
            // The age at the start of the step, hence the subtraction of dt: 5 at start, 4.9 left
            // and a step of 0.03 give 0.07. The clamp covers particles younger than one step.
            const float age = std::max(0.0f, particles.startLifetime[k] - particles.lifetime[k] - dt);
            const float t = age - entry.startDelay;
            // Written as a negated test so that a NaN time is skipped as well.
            if (!(t >= 0.0f && t < entry.duration))
                continue;
            // Only the carry survives from step to step, per particle and entry. Without it, a
            // rate too low to fill one particle in a step would never emit.
            EmissionAccumulator pair{0.0f, carry[k]};
            SubEmit(pair, entry, particles, SubModule::kKindBirth, k, t, dt, entry.duration);
            carry[k] = pair.carry;
        }
    }
}

// A death is treated as a window of 0.0001 s at cycle time 0. A rate of 10 per second is worth
// just 0.001 of a particle there, so bursts at the very start are what matters. The accumulator is
// fresh for each entry, and the start delay is not applied.
void ParticleSystem::EmitDeathSubEmitters(const ParticleSystemParticles& particles, size_t i)
{
    for (const SubEmitterEntry& entry : m_State->subEmitters[SubModule::kKindDeath])
    {
        EmissionAccumulator pair;
        SubEmit(pair, entry, particles, SubModule::kKindDeath, i, 0.0f, 0.0001f, 1.0f);
    }
}

void ParticleSystem::SubEmit(EmissionAccumulator& pair, const SubEmitterEntry& entry,
                             const ParticleSystemParticles& particles, int kind, size_t particle, float t, float dt,
                             float duration)
{
    ParticleSystemState& state = *m_State;
    Vector3f position = particles.position[particle];
    Vector3f velocity = particles.velocity[particle] + particles.animatedVelocity[particle];
    // Events carry world-space values, because parent and target may simulate in different spaces;
    // EmitFromSubEmitterEvent converts them to the target's space.
    if (m_ReadOnlyState->moveWithTransform)
    {
        position = state.localToWorld.MultiplyPoint3(position);
        velocity = state.localToWorld.MultiplyVector3(velocity);
    }
    // The last step is cut at the end of the cycle: from 4.99 with a step of 0.03 and duration 5,
    // the window ends at 5.
    const float t1 = std::min(t + dt, duration);
    const EmissionCount count = ComputeEmission(entry.type, entry.rate, entry.burstTimes, entry.burstCounts,
                                                entry.burstCount, pair, velocity, t, t1, dt, duration, entry.room);
    if (count.total == 0)
        return;
    SubEmitterEvent event;
    event.emissionInterval = pair.interval;
    event.emissionCarry = pair.carry;
    event.position = position;
    event.velocity = velocity;
    event.kind = kind;
    event.index = entry.index;
    // The counts are unsigned while the event holds ints, so larger values are capped rather than
    // turning negative.
    event.count = int(std::min<uint32_t>(count.total, 0x7FFFFFFF));
    event.rateCount = int(std::min<uint32_t>(count.rateCount, 0x7FFFFFFF));
    event.deltaTime = dt;
    event.time = t;
    event.age = 0.0f;
    if (state.deferSubEmitterEvents)
    {
        // A full buffer drops the rest of the frame's events.
        if (state.subEmitterEvents.size() < state.subEmitterEventCapacity)
            state.subEmitterEvents.push_back(event);
    }
    else
        entry.system->EmitFromSubEmitterEvent(event, true);
}

void ParticleSystem::ProcessSubEmitterEvents()
{
    ParticleSystemState& state = *m_State;
    if (state.subEmitterEvents.empty())
        return;
    // The targets as they are now: one destroyed since is skipped.
    ParticleSystem* targets[SubModule::kKindCount][2];
    for (int kind = 0; kind < SubModule::kKindCount; ++kind)
        for (int i = 0; i < 2; ++i)
            targets[kind][i] = ResolveSystem(m_SubModule->GetReference(kind, i));
    // Emitting may kill particles whose death queues more events here.
    dynamic_array<SubEmitterEvent> events(kMemTempAlloc);
    // After the swap the loop walks an array that nothing appends to. Events queued meanwhile land
    // in the state's own array and are discarded by the clear at the end.
    events.swap(state.subEmitterEvents);
    for (const SubEmitterEvent& event : events)
    {
        if (event.kind < 0 || event.kind >= SubModule::kKindCount || event.index < 0 || event.index > 1)
            continue;
        // Passing false puts the particles straight into the live store instead of m_NewParticles.
        if (ParticleSystem* target = targets[event.kind][event.index])
            target->EmitFromSubEmitterEvent(event, false);
    }
    state.subEmitterEvents.clear();
}

// Builds a frame at the event's position with z along its velocity, then starts the particles in
// the chosen store. A parent that hardly moves leaves the axes unrotated.
void ParticleSystem::EmitFromSubEmitterEvent(const SubEmitterEvent& event, bool intoNewParticles)
{
    if (event.count < 1)
        return;
    const ParticleSystemReadOnlyState& ro = *m_ReadOnlyState;
    ParticleSystemState& state = *m_State;
    Vector3f velocity = event.velocity;
    Matrix4x4f frame;
    frame.SetIdentity();
    const float speed = Magnitude(velocity);
    if (speed > 0.00001f)
    {
        const Vector3f z = velocity / speed;
        const float k = std::fabs(z.z);
        // A helper axis that tilts away from z: for z = (0, 0, 1) it is (0, 1, 0), for z = (0, 1,
        // 0) it is (0, 0, 1). Some directions in the yz plane are still parallel to it, which the
        // length test below catches, keeping the identity axes.
        const Vector3f up(0.0f, k, 1.0f - k);
        Vector3f x = Cross(up, z);
        const float xLength = Magnitude(x);
        if (xLength > 0.00001f)
        {
            x = x / xLength;
            frame.SetPositionAndAxes(Vector3f(0.0f, 0.0f, 0.0f), x, Cross(z, x), z);
        }
    }
    // Elements 12 to 14 are the translation. They are set after the axes, since SetPositionAndAxes
    // has just written a zero position.
    frame[12] = event.position.x;
    frame[13] = event.position.y;
    frame[14] = event.position.z;
    if (ro.moveWithTransform)
    {
        Matrix4x4f local;
        MultiplyMatrices3x4(state.worldToLocal, frame, local);
        frame = local;
        velocity = state.worldToLocal.MultiplyVector3(velocity);
    }
    ParticleSystemParticles& store = intoNewParticles ? m_NewParticles : m_Particles;
    float time = event.time;
    // The parent's age can run past a looping target's cycle: time 12 with length 5 becomes 2.
    if (ro.looping)
        time = std::fmod(time, ro.lengthInSec);
    const size_t old = store.GetParticleCount();
    const size_t cap = size_t(std::max(m_InitialModule.maxNumParticles, 0));
    // With a cap of 100 and 95 particles, an event of 10 starts 5. If the store is already at or
    // over the cap, the return below keeps Resize from shrinking it.
    const size_t newCount = std::min(cap, old + size_t(event.count));
    if (newCount <= old)
        return;
    store.Resize(newCount);
    const size_t from = old;
    const EmissionAccumulator pair{event.emissionInterval, event.emissionCarry};
    StartParticles(store, frame, from, event.deltaTime, time, uint32_t(std::max(event.rateCount, 0)), 0.0f, pair,
                   velocity);
    // EndUpdateAll retires an empty system that has stopEmitting set, as targets have, so the
    // first new particles must wake it.
    if (from == 0)
        WakeForSubEmission();
    TimeManager* timeManager = static_cast<TimeManager*>(GetManagerPtrByIndex(kTimeManagerSlot));
    const float f = timeManager != nullptr ? timeManager->GetFixedDeltaTime() : 0.0f;
    // Also keeps the loop below finite, as a zero step would never use up the age.
    if (f > 0.0001f)
    {
        // Events queued during a frame of several steps have aged.
        for (float age = event.age; f <= age; age -= f)
            StepParticles(store, from, f);
    }
}
