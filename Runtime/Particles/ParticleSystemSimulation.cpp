// The fixed-length step of a particle system: emission, start values,
// aging, integration, the particle cap, the bounds, and the analytic path
// that regenerates particles from emission records instead of stepping.

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Log.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
// The longest step, in scaled seconds, when the step is not fixed; StepLength divides longer
// updates into equal parts.
const float kMaxStep = 0.03f;
const float kInfinity = std::numeric_limits<float>::infinity();

Vector3f Translation(const Matrix4x4f& m)
{
    // The matrix is stored column by column, so its fourth column, the translation, starts at
    // element 12.
    return Vector3f(m[12], m[13], m[14]);
}

void Widen(Vector3f& low, Vector3f& high, const Vector3f& p)
{
    low = Min(low, p);
    high = Max(high, p);
}
} // namespace

uint32_t ParticleSystem::RoomLeft(const ParticleSystemParticles& particles) const
{
    // A negative maximum counts as 0 before the cast, which would otherwise turn it into a huge
    // size.
    const size_t cap = size_t(std::max(m_InitialModule.maxNumParticles, 0));
    const size_t count = particles.GetParticleCount();
    // The comparison keeps the unsigned subtraction from wrapping when there are more particles
    // than the cap. With a cap of 100, 30 particles leave 70 and 120 leave 0.
    return count >= cap ? 0u : uint32_t(cap - count);
}

void ParticleSystem::AdvanceTime(float step)
{
    ParticleSystemState& state = *m_State;
    state.time += step;
    // Waiting sub-emitter events age along with the system, so an event raised in an early step is
    // older by the end of the update than one raised in the last.
    for (SubEmitterEvent& event : state.subEmitterEvents)
        event.age += step;
    if (m_ReadOnlyState->looping)
    {
        // The time wraps only once it is past the length. With a length of 5, a step of 0.03 from
        // 4.99 gives 5.02, which becomes 0.02 and adds one loop.
        if (state.time > m_ReadOnlyState->lengthInSec)
        {
            state.time -= m_ReadOnlyState->lengthInSec;
            state.loopCount += 1;
        }
    }
    else
        state.time = std::min(state.time, m_ReadOnlyState->lengthInSec);
}

float ParticleSystem::StepLength(float scaledDt, bool fixedStep) const
{
    if (fixedStep)
    {
        TimeManager* time = static_cast<TimeManager*>(GetManagerPtrByIndex(kTimeManagerSlot));
        return time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
    }
    if (scaledDt > kMaxStep)
        return scaledDt / std::ceil(scaledDt / kMaxStep);
    return scaledDt;
}

// Adds the scaled time to an accumulator and spends it in whole steps; what is left stays in the
// state for the next update. Each step advances the clock, then the particles, then emits. In
// procedural mode the steps only age and add emission records, and the particles are built from
// them once at the end.
void ParticleSystem::Update(ParticleSystemParticles& particles, float dt, bool fixedStep, bool procedural, int rayBudget)
{
    ParticleSystemReadOnlyState& ro = *m_ReadOnlyState;
    ParticleSystemState& state = *m_State;
    state.collisionRayBudget = uint32_t(std::max(rayBudget, 0));
    const float scaledDt = std::max(0.0f, ro.speed) * dt;
    const float step = StepLength(scaledDt, fixedStep);
    // Written as a negation so that NaN also returns here. A simulation speed of 0 ends the update
    // at this point too when the step is not fixed, leaving the bounds as they were.
    if (!(step >= 0.00001f))
        return;

    if (state.playing)
    {
        state.accumulatedTime += scaledDt;
        // Emission by distance runs once per update over the whole scaledDt, not once per step.
        // Its end time is where the clock would stand after all the accumulated time: with a
        // length of 5, a time of 4.9 and 0.3 accumulated, a looping system gets 0.2.
        if (m_EmissionModule.m_Type == EmissionModule::kTypeDistance && !state.stopEmitting)
        {
            float t1 = state.accumulatedTime + state.time;
            t1 = ro.looping ? std::fmod(t1, ro.lengthInSec) : std::min(t1, ro.lengthInSec);
            EmissionAccumulator pair{state.emissionInterval, state.emissionCarry};
            const EmissionCount count = m_EmissionModule.Emit(pair, state.emitterVelocity, state.time, t1, scaledDt,
                                                              ro.lengthInSec, RoomLeft(particles));
            // The interval and carry go back into the state before Emit runs, because Emit reads
            // them from there to spread the new particles over the time span.
            state.emissionInterval = pair.interval;
            state.emissionCarry = pair.carry;
            Emit(particles, t1, scaledDt, count, 0.0f);
        }

        // The delay uses up accumulated time first, and only the surplus is simulated. A delay of
        // 0.5 with 0.2 accumulated leaves 0.3 of delay and nothing to step; a delay of 0.1 with
        // 0.3 accumulated ends the delay and leaves 0.2 for steps.
        if (state.delayRemaining > 0.0f)
        {
            const float d = state.delayRemaining - state.accumulatedTime;
            state.delayRemaining = std::max(0.0f, d);
            state.accumulatedTime = d > 0.0f ? 0.0f : -d;
        }
        if (state.accumulatedTime > step * float(kMaxStepsPerUpdate))
        {
            ReportUpdateCut(m_StepsCutReported, "Particle system update cut to 65536 steps - 'Simulation "
                                                "Speed' is likely a too large value.");
            // The time above the limit is dropped rather than carried over, so the next update
            // does not start with a backlog.
            state.accumulatedTime = step * float(kMaxStepsPerUpdate);
        }
        if (state.accumulatedTime >= step)
        {
            // The number of steps that follow the first. With 0.07 accumulated and a step of 0.02,
            // n is 2 and remaining runs 2, 1, 0. The floor at 0 below covers an extra pass caused
            // by float rounding.
            const int n = int(state.accumulatedTime / step) - 1;
            uint64_t work = 0;
            for (int i = 0; state.accumulatedTime >= step; ++i)
            {
                const float t0 = state.time;
                AdvanceTime(step);
                const float t1 = state.time;
                const float remaining = float(std::max(n - i, 0));
                // AdvanceTime holds a system that does not loop at exactly its length, so this
                // test becomes true in the step that reaches the end. That step already emits
                // nothing, while living particles go on being stepped.
                if (!ro.looping && t1 >= ro.lengthInSec)
                    state.stopped = state.stopEmitting = true;
                if (procedural)
                {
                    for (ProceduralEmissionRecord& record : state.emissionRecords)
                        record.age += step;
                }
                else
                    StepParticles(particles, 0, step);
                // Emission follows the stepping of the older particles, so new ones are not
                // advanced by a full step as well; StartParticles moves each by its own share of
                // the step.
                if (!state.stopEmitting && m_EmissionModule.m_Type == EmissionModule::kTypeTime)
                {
                    EmissionAccumulator pair{state.emissionInterval, state.emissionCarry};
                    // Procedural mode offers the whole cap, because the particle array is rebuilt
                    // only after the loop and says nothing about the current count.
                    // RecordProceduralEmission then limits the amount against the records.
                    const uint32_t room = procedural ? uint32_t(std::max(m_InitialModule.maxNumParticles, 0))
                                                     : RoomLeft(particles);
                    const EmissionCount count = m_EmissionModule.Emit(pair, state.emitterVelocity, t0, t1, step,
                                                                      ro.lengthInSec, room);
                    state.emissionInterval = pair.interval;
                    state.emissionCarry = pair.carry;
                    if (procedural)
                        RecordProceduralEmission(t1, step, count.rateCount, count.total);
                    else
                        Emit(particles, t1, step, count, remaining);
                }
                state.accumulatedTime -= step;
                // Particles waiting in m_NewParticles join here, so they take part in the next
                // step and in the work count below.
                MergeNewParticles();
                // A step without particles still counts as 1, so empty steps also use up the work
                // limit.
                work += std::max<uint64_t>(particles.GetParticleCount(), 1);
                if (work >= kMaxParticleStepsPerUpdate && state.accumulatedTime >= step)
                {
                    ReportUpdateCut(
                        m_WorkCutReported,
                        "Particle system update cut short: its steps times its live particles are more "
                        "work than one update may take - 'Simulation Speed' and 'Max Particles' are "
                        "likely too large values.");
                    // Drops the whole steps still owed and keeps the fraction, which ends the
                    // loop: 0.07 with a step of 0.02 becomes 0.01.
                    state.accumulatedTime = std::fmod(state.accumulatedTime, step);
                }
                // The external forces module receives the state, bounds included, so the box is
                // refreshed between steps. After the last step the call at the end of Update does
                // it.
                if (!procedural && state.accumulatedTime >= step && m_ExternalForcesModule->enabled)
                    UpdateBounds(particles);
            }
        }
        if (procedural)
            RegenerateProcedural();
    }
    UpdateBounds(particles);
}

void ParticleSystem::ReportUpdateCut(bool& reported, const char* message)
{
    // Each kind of cut has its own flag, so a system cut on every frame logs each message once
    // instead of flooding the log.
    if (reported)
        return;
    reported = true;
    LogMessage(message, 0, __FILE__, __LINE__, kLogModeError, GetInstanceID(), 0);
}

// Applies the enabled modules to the particles from up to, but not including, to. The order
// matters: clamping comes after the velocity and force modules and so acts on what they leave
// behind, and rotation by speed comes last and sees the clamped result. StartParticles calls this
// for one particle at a time with that particle's own age as dt.
void ParticleSystem::UpdateModules(ParticleSystemParticles& particles, size_t from, size_t to, float dt)
{
    const ParticleSystemReadOnlyState& ro = *m_ReadOnlyState;
    const ParticleSystemState& state = *m_State;
    m_InitialModule.Step(state.gravity, particles, from, to, dt);
    if (m_RotationModule->enabled)
        m_RotationModule->Update(particles, from, to);
    if (m_VelocityModule->enabled)
        m_VelocityModule->Update(ro, state, particles, from, to);
    if (m_ForceModule->enabled)
        m_ForceModule->Update(ro, state, particles, from, to, dt);
    if (m_ExternalForcesModule->enabled)
        m_ExternalForcesModule->Update(ro, state, particles, from, to, dt);
    if (m_ClampVelocityModule->enabled)
        m_ClampVelocityModule->Update(ro, state, particles, from, to);
    if (m_RotationBySpeedModule->enabled)
        m_RotationBySpeedModule->Update(particles, from, to);
}

void ParticleSystem::StepParticles(ParticleSystemParticles& particles, size_t from, float dt)
{
    UpdateModules(particles, from, particles.GetParticleCount(), dt);
    // The hot loops walk the arrays' storage directly; killing a particle
    // moves the last one in and never reallocates.
    float* lifetime = particles.lifetime.data();
    // i stays put after a kill, since the particle moved into the slot has not been aged yet. A
    // lifetime of exactly 0 survives until the next step.
    for (size_t i = from; i < particles.GetParticleCount();)
    {
        lifetime[i] -= dt;
        if (lifetime[i] < 0.0f)
        {
            KillParticle(particles, i);
            lifetime = particles.lifetime.data();
        }
        else
            ++i;
    }
    // Taken after the kills, so the loops below cover only the survivors.
    const size_t count = particles.GetParticleCount();
    Vector3f* position = particles.position.data();
    const Vector3f* velocity = particles.velocity.data();
    const Vector3f* animated = particles.animatedVelocity.data();
    // The animated velocity moves the particle but is kept apart from its own velocity, so it is
    // added here without being folded into it.
    for (size_t i = from; i < count; ++i)
        position[i] += (velocity[i] + animated[i]) * dt;
    if (particles.UsesRotationalSpeed())
    {
        float* rotation = particles.rotation.data();
        const float* rotationalSpeed = particles.rotationalSpeed.data();
        for (size_t i = from; i < count; ++i)
            rotation[i] += rotationalSpeed[i] * dt;
    }
    if (m_CollisionModule->enabled)
        Collide(particles, from, dt);
    // The count is read again instead of reusing the one above, which collision handling may have
    // made out of date.
    if (m_SubModule->enabled)
        EmitBirthSubEmitters(particles, from, particles.GetParticleCount(), dt);
}

void ParticleSystem::KillParticle(ParticleSystemParticles& particles, size_t i)
{
    // The death sub-emitters need the particle's data, so they run before the removal puts another
    // particle in slot i.
    if (m_SubModule->enabled)
        EmitDeathSubEmitters(particles, i);
    particles.Remove(i);
}

void ParticleSystem::Emit(ParticleSystemParticles& particles, float t, float dt, const EmissionCount& count,
                          float remaining)
{
    if (count.total == 0)
        return;
    const size_t old = particles.GetParticleCount();
    const size_t cap = size_t(std::max(m_InitialModule.maxNumParticles, 0));
    // Clips the emission to the cap: 95 particles plus 10 with a cap of 100 gives 100, so 5 are
    // started.
    const size_t newCount = std::min(cap, old + size_t(count.total));
    particles.Resize(newCount);
    // If the cap was lowered below the current count, the resize above trims the array and from
    // equals newCount, so no particle is started.
    const size_t from = std::min(newCount, old);
    Matrix4x4f frame;
    // The frame places new particles in the space they are simulated in: identity when they move
    // with the transform, the emitter's matrix when they live in world space.
    if (m_ReadOnlyState->moveWithTransform)
        frame.SetIdentity();
    else
        frame = m_State->localToWorld;
    const EmissionAccumulator pair{m_State->emissionInterval, m_State->emissionCarry};
    StartParticles(particles, frame, from, dt, t, count.rateCount, remaining, pair, m_State->emitterVelocity);
}

// Starts the particles from index from onward. The modules first set up all of them, then each one
// is aged by the part of the step it has already lived through. Particles emitted by rate must
// come before those of bursts, because only the first rateCount get such an age.
void ParticleSystem::StartParticles(ParticleSystemParticles& particles, const Matrix4x4f& frame, size_t from,
                                    float dt, float t, uint32_t rateCount, float remaining,
                                    const EmissionAccumulator& pair, const Vector3f& emitterVelocity)
{
    const ParticleSystemReadOnlyState& ro = *m_ReadOnlyState;
    m_InitialModule.Start(ro, particles, from, frame, t);
    if (m_ShapeModule.enabled)
        m_ShapeModule.Start(particles, from, frame, m_State->worldScale);
    const float tn = t / ro.lengthInSec;
    const Vector3f inherited = emitterVelocity * m_InitialModule.inheritVelocity;
    for (size_t i = from; i < particles.GetParticleCount(); ++i)
    {
        // Until here velocity holds a direction, which the start speed scales. The random value
        // depends only on the particle's seed and this constant; RegenerateProcedural uses the
        // same constant, so a given seed draws the same number there.
        const float speed = m_InitialModule.startSpeed.Evaluate(tn, RandomFromSeed(particles.randomSeed[i], 0x96AA4DE3u));
        particles.velocity[i] = particles.velocity[i] * speed + inherited;
    }
    for (size_t i = from; i < particles.GetParticleCount();)
    {
        const size_t k = i - from;
        // The share of the step since the particle's birth. With a carry of 0.5 and an interval of
        // 0.25, the first four get 0.125, 0.375, 0.625 and 0.875. Burst particles get 0 and are
        // born at the end of the step.
        const float frac =
            k < rateCount ? std::clamp((float(k) + pair.carry) * pair.interval, 0.0f, 1.0f) : 0.0f;
        const float age = frac * dt;
        UpdateModules(particles, i, i + 1, age);
        // Moves the particle back to where the emitter was at its birth, counting the steps still
        // to come. With remaining 2, frac 0.25, a step of 0.02 and an emitter speed of 10, that is
        // 0.045 seconds or 0.45 units.
        particles.position[i] -= emitterVelocity * ((frac + remaining) * dt);
        particles.lifetime[i] -= age;
        // A particle whose lifetime is shorter than its age dies at once, with its death
        // sub-emitters. The last particle takes its slot, so i is not advanced.
        if (particles.lifetime[i] < 0.0f)
        {
            KillParticle(particles, i);
            continue;
        }
        particles.position[i] += (particles.velocity[i] + particles.animatedVelocity[i]) * age;
        if (particles.UsesRotationalSpeed())
            particles.rotation[i] += particles.rotationalSpeed[i] * age;
        if (m_SubModule->enabled)
            EmitBirthSubEmitters(particles, i, i + 1, age);
        ++i;
    }
}

// Appends the waiting particles to the system's own array, then empties the waiting one. The main
// array is resized first, so that Append has slots to write to from index old onward.
void ParticleSystem::MergeNewParticles()
{
    if (m_NewParticles.IsEmpty())
        return;
    const size_t old = m_Particles.GetParticleCount();
    m_Particles.Resize(old + m_NewParticles.GetParticleCount());
    m_Particles.Append(m_NewParticles, old, m_Particles.UsesAxisOfRotation(), m_Particles.GetCarryCount() > 0);
    m_NewParticles.Resize(0);
}

bool ParticleSystem::CanUseProcedural() const
{
    // Stretched particles are ruled out: their box depends on each particle's velocity, which the
    // range-based branch of UpdateBounds does not look at.
    if (m_State->rendererMode == ParticleSystemRenderer::kStretched)
        return false;
    return m_State->supportsProcedural && !m_State->proceduralBlocked;
}

// Finds a box around the particles in simulation space. When the procedural path is possible, the
// box comes from the ranges of the start values, without reading positions; otherwise it comes
// from the particles themselves. Either way it then grows by a margin for particle size.
void ParticleSystem::UpdateBounds(const ParticleSystemParticles& particles)
{
    ParticleSystemState& state = *m_State;
    const size_t count = particles.GetParticleCount();
    if (count == 0)
    {
        state.boundsMin = state.boundsMax = Vector3f(0.0f, 0.0f, 0.0f);
        return;
    }
    // Starting inverted at infinity lets the first point set both corners, with no special case
    // for it.
    Vector3f low(kInfinity, kInfinity, kInfinity);
    Vector3f high(-kInfinity, -kInfinity, -kInfinity);
    if (CanUseProcedural())
    {
        const float lifetime = m_InitialModule.startLifetime.GetRange().second;
        const std::pair<float, float> speeds = m_InitialModule.startSpeed.GetRange();
        // The least and greatest distance a particle can travel by its start speed: a lifetime of
        // 2 with speeds from -1 to 3 gives -2 and 6.
        const float d0 = lifetime * speeds.first;
        const float d1 = lifetime * speeds.second;
        if (m_ShapeModule.enabled)
            m_ShapeModule.GetTravelBounds(state.worldScale, d0, d1, low, high);
        else
        {
            // Without a shape, particles start at the origin and travel along z, so the box covers
            // the origin and both end points.
            low = high = Vector3f(0.0f, 0.0f, 0.0f);
            Widen(low, high, Vector3f(0.0f, 0.0f, d0));
            Widen(low, high, Vector3f(0.0f, 0.0f, d1));
        }
        // The displacement by gravity over the longest lifetime. For -9.81 and 2 seconds it is
        // -19.62, which lowers only the low corner, since the particle may be anywhere between
        // start and full fall.
        const Vector3f fall = state.gravity * (0.5f * lifetime * lifetime);
        for (int k = 0; k < 3; ++k)
        {
            high[k] += std::max(fall[k], 0.0f);
            low[k] += std::min(fall[k], 0.0f);
        }
        // The first pass handles the velocity module, the second the force module. Their
        // displacements add up, so each box widens the result instead of being merged by minimum
        // and maximum.
        for (int module = 0; module < 2; ++module)
        {
            if (!(module == 0 ? m_VelocityModule->enabled : m_ForceModule->enabled))
                continue;
            const DisplacementBox box = module == 0
                                            ? m_VelocityModule->CalculateProceduralBounds(state.localToWorld, lifetime)
                                            : m_ForceModule->CalculateProceduralBounds(state.localToWorld, lifetime);
            low += box.min;
            high += box.max;
        }
    }
    else
    {
        const Vector3f* position = particles.position.data();
        float x0 = low.x, y0 = low.y, z0 = low.z, x1 = high.x, y1 = high.y, z1 = high.z;
        for (size_t i = 0; i < count; ++i)
        {
            const Vector3f& p = position[i];
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), z0 = std::min(z0, p.z);
            x1 = std::max(x1, p.x), y1 = std::max(y1, p.y), z1 = std::max(z1, p.z);
        }
        low = Vector3f(x0, y0, z0);
        high = Vector3f(x1, y1, z1);
        if (state.rendererMode == ParticleSystemRenderer::kStretched)
        {
            for (size_t i = 0; i < count; ++i)
            {
                const Vector3f v = particles.velocity[i] + particles.animatedVelocity[i];
                const float sqr = SqrMagnitude(v);
                // Particles that barely move have no usable direction and would divide by almost
                // 0, so only their center counts. For the others the tail's end is added: with
                // speed 4, velocity scale 0.1, length scale 2 and size 0.5, it lies 0.4 + 1 = 1.4
                // units behind.
                if (sqr > 0.00001f)
                    Widen(low, high,
                          particles.position[i] -
                              v * (state.rendererVelocityScale + state.rendererLengthScale * particles.size[i] / std::sqrt(sqr)));
            }
        }
    }
    // A square of side s reaches at most about 0.7071 s from its center however it is turned, so
    // 0.71 times the largest start size covers it.
    float margin = m_InitialModule.startSize.GetRange().second * 0.71f;
    if (m_SizeModule->enabled)
        margin *= m_SizeModule->curve.GetRange().second;
    if (m_SizeBySpeedModule->enabled)
        margin *= m_SizeBySpeedModule->curve.GetRange().second;
    // The size curves can only be estimated by their maxima, so a larger maxSize in the state
    // takes precedence.
    margin = std::max(state.maxSize, margin);
    const Vector3f grow(margin, margin, margin);
    state.boundsMin = low - grow;
    state.boundsMax = high + grow;
}

void ParticleSystem::RecordProceduralEmission(float t1, float step, uint32_t rateCount, uint32_t amount)
{
    ParticleSystemState& state = *m_State;
    // Summed in 64 bits, so that many 32-bit counts cannot wrap around and slip under the cap.
    uint64_t existing = 0;
    for (const ProceduralEmissionRecord& record : state.emissionRecords)
        existing += record.count;
    const uint64_t cap = uint64_t(std::max(m_InitialModule.maxNumParticles, 0));
    // With a cap of 100, 95 particles in the records and an amount of 10, the limit is 100 and the
    // new record gets 5. A full system adds no record.
    const uint64_t limit = std::min(cap, existing + amount);
    if (limit <= existing)
        return;
    ProceduralEmissionRecord record;
    record.time = t1;
    record.age = 0.0f;
    record.carry = state.emissionCarry;
    // The interval is a fraction of the step, so this is the time between two births: 0.02 * 0.25
    // = 0.005 seconds.
    record.spacing = step * state.emissionInterval;
    record.count = uint32_t(limit - existing);
    record.rateCount = rateCount;
    state.emissionRecords.push_back(record);
}

// Rebuilds all particles from the emission records with closed formulas, so the cost does not grow
// with the number of steps. Earlier contents of both arrays are thrown away. Start values are
// computed record by record, and the enabled modules then work on the whole array.
void ParticleSystem::RegenerateProcedural()
{
    ParticleSystemState& state = *m_State;
    m_Particles.Resize(0);
    m_NewParticles.Resize(0);
    Matrix4x4f frame;
    if (m_ReadOnlyState->moveWithTransform)
        frame.SetIdentity();
    else
        frame = state.localToWorld;
    const float length = m_ReadOnlyState->lengthInSec;
    for (size_t r = 0; r < state.emissionRecords.size();)
    {
        const ProceduralEmissionRecord& record = state.emissionRecords[r];
        const size_t from = m_Particles.GetParticleCount();
        m_InitialModule.Regenerate(*m_ReadOnlyState, m_Particles, frame, record);
        // A record that yields no particles is used up. The last record takes its place and r
        // stays, so the moved one is handled next; the order of records is not kept.
        if (m_Particles.GetParticleCount() == from)
        {
            state.emissionRecords[r] = state.emissionRecords.back();
            state.emissionRecords.pop_back();
            continue;
        }
        if (m_ShapeModule.enabled)
            m_ShapeModule.Start(m_Particles, from, frame, state.worldScale);
        const float tn = record.time / length;
        for (size_t i = from; i < m_Particles.GetParticleCount(); ++i)
        {
            const float speed =
                m_InitialModule.startSpeed.Evaluate(tn, RandomFromSeed(m_Particles.randomSeed[i], 0x96AA4DE3u));
            m_Particles.velocity[i] = m_Particles.velocity[i] * speed + state.emitterVelocity * m_InitialModule.inheritVelocity;
            // The particle's age is the lifetime it has already spent, so the record's age reaches
            // it through Regenerate.
            const float age = m_Particles.startLifetime[i] - m_Particles.lifetime[i];
            // The position uses the velocity before gravity is added to it. With an upward
            // velocity of 4, gravity of -10 and an age of 1, the offset is 4 - 5 = -1 and the
            // velocity then becomes -6.
            m_Particles.position[i] += m_Particles.velocity[i] * age + state.gravity * (0.5f * age * age);
            m_Particles.velocity[i] += state.gravity * age;
        }
        ++r;
    }
    if (m_RotationModule->enabled)
        m_RotationModule->UpdateProcedural(m_Particles, 0);
    if (m_VelocityModule->enabled)
        m_VelocityModule->UpdateProcedural(*m_ReadOnlyState, state, m_Particles, 0);
    if (m_ForceModule->enabled)
        m_ForceModule->UpdateProcedural(*m_ReadOnlyState, state, m_Particles, 0);
}

// Gathers what an update needs from the scene into the state: transform, emitter velocity,
// renderer settings, wind zones, planes, sub-emitter tables and gravity. It must run before
// Update, and FinishUpdate must follow to release what is set up here.
void ParticleSystem::PrepareForUpdate(float dt, bool fixedStep)
{
    ParticleSystemState& state = *m_State;
    // Saved before the matrix is overwritten below, since the emitter's velocity is the difference
    // between the two positions.
    const Vector3f previous = Translation(state.localToWorld);
    Ardyn::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (transform != nullptr)
    {
        state.localToWorld = transform->GetLocalToWorldMatrixNoScale();
        InvertMatrix3x4(state.localToWorld, state.worldToLocal);
        state.worldScale = transform->GetWorldScaleLossy();
    }
    // A tiny dt would blow up the division, so the last velocity is kept then. Moving 0.5 units in
    // 0.02 seconds gives 25 units per second; a system that moves with its transform gets 0, as
    // its particles follow anyway.
    if (state.playing && dt > 0.0001f)
        state.emitterVelocity = m_ReadOnlyState->moveWithTransform
                                    ? Vector3f(0.0f, 0.0f, 0.0f)
                                    : (Translation(state.localToWorld) - previous) / dt;
    MergeNewParticles();
    RefreshRendererSettings();
    // Mesh particles turn about their axes: this system's and those its
    // renderer draws.
    if (state.rendererMode == ParticleSystemRenderer::kMesh)
        ParticleSystemRenderer::ForEachDrawnSystem(*this, [](ParticleSystem& system) { system.RequireAxisOfRotation(); });
    if (m_RotationModule->enabled || m_RotationBySpeedModule->enabled)
    {
        // Both arrays need the rotational speed, because particles from the second are later
        // merged into the first.
        if (!m_Particles.UsesRotationalSpeed())
            m_Particles.RequireRotationalSpeed();
        if (!m_NewParticles.UsesRotationalSpeed())
            m_NewParticles.RequireRotationalSpeed();
    }
    if (m_ExternalForcesModule->enabled)
        ExternalForcesModule::PrepareWindZones(state);
    if (m_CollisionModule->enabled && m_CollisionModule->type == CollisionModule::kTypePlanes)
        m_CollisionModule->PreparePlanes(*m_ReadOnlyState, state);
    const size_t entries = AllocateSubEmitterTables();
    // Read after the tables are allocated, so it reflects this update's birth sub-emitters. Both
    // arrays then keep one carry per birth sub-emitter for each particle.
    const int births = int(state.subEmitters[SubModule::kKindBirth].size());
    if (m_SubModule->enabled && births > 0)
    {
        if (m_Particles.GetCarryCount() != births)
            m_Particles.SetCarryCount(births);
        if (m_NewParticles.GetCarryCount() != births)
            m_NewParticles.SetCarryCount(births);
    }
    state.subEmitterEvents.clear();
    // The capacity stays 0 unless events are deferred. When they are, the space is reserved here,
    // before the steps start.
    state.subEmitterEventCapacity = 0;
    if (state.deferSubEmitterEvents)
    {
        state.subEmitterEventCapacity = SubEmitterEventCapacity(entries, dt, fixedStep);
        state.subEmitterEvents.reserve(state.subEmitterEventCapacity);
    }
    state.gravity = m_InitialModule.GetGravity(*m_ReadOnlyState, state);
}

void ParticleSystem::RefreshRendererSettings()
{
    ParticleSystemState& state = *m_State;
    Ardyn::GameObject* gameObject = GetGameObject();
    ParticleSystemRenderer* renderer =
        gameObject != nullptr ? gameObject->QueryComponent<ParticleSystemRenderer>() : nullptr;
    // Copied into the state, so the steps and the bounds need not look up the renderer. The mode
    // -1 matches no render mode, so a system without a renderer is treated as neither stretched
    // nor mesh.
    state.rendererMode = renderer != nullptr ? renderer->GetData().renderMode : -1;
    state.rendererVelocityScale = renderer != nullptr ? renderer->GetData().velocityScale : 0.0f;
    state.rendererLengthScale = renderer != nullptr ? renderer->GetData().lengthScale : 0.0f;
}

void ParticleSystem::FinishUpdate()
{
    ExternalForcesModule::ReleaseWindZones(*m_State);
    // The order matters: the events are handled while the sub-emitter tables still exist, the
    // merge then picks up particles waiting in this system, and the bounds go to the renderer
    // last.
    ProcessSubEmitterEvents();
    FreeSubEmitterTables();
    m_State->collisionPlanes.clear();
    MergeNewParticles();
    HandBoundsToRenderer();
}

void ParticleSystem::UpdateImmediate(float dt, bool fixedStep, bool procedural, int rayBudget)
{
    // Its sub-emitters may be other systems whose frame jobs are running (a
    // prewarmed system started from a script in LateUpdate): they finish
    // first.
    SyncJobs();
    // Must be set before PrepareForUpdate, which reads it to decide whether to reserve room for
    // events.
    m_State->deferSubEmitterEvents = false;
    PrepareForUpdate(dt, fixedStep);
    Update(m_Particles, dt, fixedStep, procedural, rayBudget);
    FinishUpdate();
}
