// Starting, clearing, fast-forwarding and culling a particle system, all on
// the main thread.

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
double FrameTime()
{
    TimeManager* time = static_cast<TimeManager*>(GetManagerPtrByIndex(kTimeManagerSlot));
    return time != nullptr ? time->GetCurTime() : 0.0;
}

// Without a time manager the step is 0.02 s, or 50 steps a second.
float FixedDeltaTime()
{
    TimeManager* time = static_cast<TimeManager*>(GetManagerPtrByIndex(kTimeManagerSlot));
    return time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
}
} // namespace

// Starts a stopped system from the beginning, or resumes a paused one with its time, loop count
// and emission carry untouched. Does nothing on an inactive game object.
void ParticleSystem::Play(bool allowPrewarm)
{
    Ardyn::GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    ParticleSystemState& state = *m_State;
    const ParticleSystemReadOnlyState& ro = *m_ReadOnlyState;
    if (state.isSubEmitter)
    {
        if (state.playing)
            return;
        state.playing = true;
        state.stopped = true;
        AddToActiveList();
        return;
    }
    state.stopEmitting = false;
    state.playing = true;
    if (state.stopped)
    {
        if (ro.prewarm)
        {
            // Simulate calls Play again with allowPrewarm false, which keeps the two from calling
            // each other without end.
            if (allowPrewarm)
                AutoPrewarm();
        }
        else
            state.delayRemaining = ro.startDelay;
        // A prewarm leaves the system paused; the play it was part of goes on.
        state.playing = true;
        // These resets come after the prewarm, so the time and loops it ran through do not count
        // as played.
        state.time = 0.0f;
        state.loopCount = 0;
        state.accumulatedTime = 0.0f;
        state.emissionInterval = 0.0f;
        state.emissionCarry = 0.0f;
        state.proceduralBlocked = false;
    }
    // A system that is out of view stays off the active list; culling it again only restarts the
    // clock that BecameVisible reads.
    if (state.culled && CanUseProcedural())
        Cull();
    else
        AddToActiveList();
}

void ParticleSystem::Clear(bool refreshBounds)
{
    ParticleSystemState& state = *m_State;
    m_Particles.Resize(0);
    m_NewParticles.Resize(0);
    state.emissionRecords.clear();
    // With emission stopped and no particles left there is nothing more to simulate. A system
    // still emitting stays in play.
    if (state.stopEmitting)
    {
        state.playing = false;
        RemoveFromActiveList();
    }
    if (refreshBounds)
    {
        UpdateBounds(m_Particles);
        HandBoundsToRenderer();
    }
}

// Advances the system by t seconds and leaves it paused, so that a later Play resumes it. With
// restart it begins anew from the stored seed and simulates only the last stretch before t.
void ParticleSystem::Simulate(float t, bool restart)
{
    ParticleSystemState& state = *m_State;
    if (!restart)
    {
        state.playing = true;
        UpdateImmediate(t, true, false, 0);
        state.playing = false;
        state.stopped = false;
        RemoveFromActiveList();
        return;
    }
    m_InitialModule.Seed(m_ReadOnlyState->randomSeed);
    m_ShapeModule.Seed(m_ReadOnlyState->randomSeed);
    // Setting stopped makes Play take its restart path, and stopEmitting makes Clear take the
    // system off the active list first.
    state.stopped = true;
    state.stopEmitting = true;
    Clear(true);
    Play(false);
    // The start delay uses up t first: a delay of 2 with t = 5 leaves 3 s to simulate, while t =
    // 1.5 leaves 0.5 s of delay and nothing to simulate.
    if (state.delayRemaining > 0.0f)
    {
        const float d = state.delayRemaining - t;
        state.delayRemaining = std::max(0.0f, d);
        t = d > 0.0f ? 0.0f : -d;
    }
    float window = 0.0f;
    // Has to follow Play, which resets the time and emission carry that this sets.
    if (FastForwardSetup(t, window))
    {
        UpdateImmediate(window, true, CanUseProcedural(), 0);
        state.playing = false;
        state.stopped = false;
        RemoveFromActiveList();
    }
    else
    {
        state.stopped = true;
        state.stopEmitting = true;
        Clear(true);
    }
}

void ParticleSystem::AutoPrewarm()
{
    if (m_ReadOnlyState->prewarm && m_ReadOnlyState->looping)
        Simulate(0.0f, true);
}

// Finds the late stretch that can still hold live particles and sets time and carry for its start.
// With t = 10.01, a step of 0.02, lifetime 3 and duration 5, the window is 3.01 s, start is 7 and
// time becomes 2.
bool ParticleSystem::FastForwardSetup(float t, float& window)
{
    const ParticleSystemReadOnlyState& ro = *m_ReadOnlyState;
    ParticleSystemState& state = *m_State;
    const float f = FixedDeltaTime();
    const float L = m_InitialModule.startLifetime.GetRange().second;
    const float D = ro.lengthInSec;
    // Every particle of a one-shot system has died by then.
    if (!ro.looping && L + D < t)
        return false;
    const float lifeSpan = std::max(L, m_SubModule->enabled ? MaxSubEmitterLifetime(L) : 0.0f);
    const float m = f > 0.0f ? std::fmod(t, f) : 0.0f;
    window = lifeSpan + m;
    float start = t - lifeSpan - m;
    float sign = 1.0f;
    float span;
    // Prewarm may start before zero: t = 0, lifetime 3 and duration 5 give start -3, which wraps
    // to 2, and the 3 s window ends on the cycle boundary.
    if (ro.prewarm)
    {
        sign = start < 0.0f ? -1.0f : 1.0f;
        span = std::fabs(start);
        // Adding the cycle length until start is not negative, without a
        // loop that a huge lifetime would never end.
        if (start < 0.0f)
        {
            start = std::fmod(start, D);
            if (start < 0.0f)
                start += D;
        }
    }
    else
    {
        start = std::max(0.0f, start);
        span = start;
        window = std::min(window, t);
    }
    state.time = std::fmod(start, D);
    // At large values the step vanishes in float rounding and the loop below would never advance:
    // 1000000 + 0.02 is still 1000000.
    const bool lost = !(f > 0.0f) || !std::isfinite(start + span) || start + f <= start ||
                      (start + span) + f <= start + span;
    if (lost)
    {
        LogMessage("Precision issue while prewarming particle system - 'Duration' or 'Start Lifetime' is likely a too "
                   "large value.",
                   0, __FILE__, __LINE__, kLogModeError, GetInstanceID(), 0);
        return false;
    }
    EmissionAccumulator pair;
    const Vector3f still(0.0f, 0.0f, 0.0f);
    // The 0.0001 margin keeps rounding in the repeated additions from running an extra step at the
    // end.
    for (float u = start; u + 0.0001f < start + span; u += f)
        m_EmissionModule.Emit(pair, still, std::fmod(u, D), std::fmod(u + f, D), f, D, 0xFFFFFFFFu);
    float c = pair.carry;
    // Here the loop covered the window itself, so the complement makes the emission end on a whole
    // particle: a carry of 0.3 becomes 0.7.
    if (sign < 0.0f)
        c = 1.0f - c;
    state.emissionCarry = c + 0.0001f;
    return true;
}

float ParticleSystem::MaxSubEmitterLifetime(float base) const
{
    const ParticleSystem* chain[kMaxSubEmitterChain];
    return MaxSubEmitterLifetime(base, chain, 0);
}

// Lifetimes add up along a chain: base 3, a sub-emitter with 2 and its own sub-emitter with 1 give
// 6. Only slots 0 to depth of chain are valid; siblings reuse the deeper ones.
float ParticleSystem::MaxSubEmitterLifetime(float base, const ParticleSystem** chain, int depth) const
{
    // A chain that comes back to a system already on it ends there, as does
    // one too long to follow.
    if (depth >= kMaxSubEmitterChain)
        return 0.0f;
    chain[depth] = this;
    float result = 0.0f;
    for (const PPtr<ParticleSystem>& reference : m_SubModule->references)
    {
        Object* object = DereferencePPtr(reference.GetInstanceID());
        if (object == nullptr || object == this || !IsDerivedFrom<ParticleSystem>(object))
            continue;
        const ParticleSystem* target = static_cast<const ParticleSystem*>(object);
        if (std::find(chain, chain + depth + 1, target) != chain + depth + 1)
            continue;
        const float c = base + target->m_InitialModule.startLifetime.GetRange().second;
        result = std::max({result, c, target->MaxSubEmitterLifetime(c, chain, depth + 1)});
    }
    return result;
}

// Time and loop count are kept, and playing too while the system still emits, as BecameVisible
// needs them to catch up.
void ParticleSystem::Cull()
{
    m_State->culled = true;
    Clear(false);
    m_State->cullTime = FrameTime();
    RemoveFromActiveList();
}

void ParticleSystem::BecameInvisible()
{
    Ardyn::GameObject* gameObject = GetGameObject();
    Renderer* renderer = gameObject != nullptr ? gameObject->QueryComponent<ParticleSystemRenderer>() : nullptr;
    if (renderer == nullptr || !renderer->IsInScene() || m_State->culled)
        return;
    RefreshRendererSettings();
    if (CanUseProcedural())
        Cull();
}

void ParticleSystem::BecameVisible()
{
    ParticleSystemState& state = *m_State;
    if (!state.culled)
        return;
    // Must be cleared before Simulate and Play, or Play would cull the system again.
    state.culled = false;
    RefreshRendererSettings();
    if (!state.stopEmitting && state.playing && CanUseProcedural())
    {
        // Time out of view plus time played before: 3 s hidden after 2 loops of 5 s and 1.5 s
        // gives 14.5 s.
        const double elapsed = (FrameTime() - state.cullTime) +
                               (double(state.loopCount) * double(m_ReadOnlyState->lengthInSec) + double(state.time));
        Simulate(float(elapsed), true);
        Play(true);
    }
}

// Puts the system on the active list with its own emission marked as stopped, so a later Clear
// takes it off again.
void ParticleSystem::WakeForSubEmission()
{
    Ardyn::GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    m_State->playing = true;
    m_State->stopEmitting = true;
    AddToActiveList();
}
