#pragma once

// The two records of a particle system: its stored playback settings and its
// run-time state (never stored).

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Particles/MinMaxCurve.h"

class ParticleSystem;

struct ParticleSystemReadOnlyState
{
    ParticleSystemReadOnlyState();

    // Seconds of one emission cycle.
    float lengthInSec;
    float startDelay;
    // Simulation speed factor.
    float speed;
    // 0: a fresh seed is taken.
    uint32_t randomSeed;
    bool looping;
    bool prewarm;
    bool playOnAwake;
    // Particles live in the component's local space (they move with the
    // transform); else in world space.
    bool moveWithTransform;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(lengthInSec, "lengthInSec");
        transfer.Transfer(startDelay, "startDelay");
        transfer.Transfer(speed, "speed");
        transfer.Transfer(randomSeed, "randomSeed");
        transfer.Transfer(looping, "looping");
        transfer.Transfer(prewarm, "prewarm");
        transfer.Transfer(playOnAwake, "playOnAwake");
        transfer.Transfer(moveWithTransform, "moveWithTransform");
    }
    void CheckConsistency();
};

// One step's emission kept for the analytic path.
struct ProceduralEmissionRecord
{
    // Cycle time at the end of the emitting step.
    float time;
    // Time since that step.
    float age;
    // The emission carry after the step.
    float carry;
    // Age difference between neighbouring particles of the record.
    float spacing;
    uint32_t count;
    // How many of them came from the rate rather than bursts.
    uint32_t rateCount;
};

// A sub-emitter target with a copy of its emission settings, for one frame:
// the emitting job reads nothing of the target itself.
struct SubEmitterEntry
{
    int type;
    MinMaxCurve rate;
    float burstTimes[4];
    uint16_t burstCounts[4];
    uint8_t burstCount;
    float startDelay;
    // lengthInSec, or the largest float when the target loops.
    float duration;
    // The target's particle cap.
    uint32_t room;
    // Which of the kind's two references.
    int index;
    ParticleSystem* system;
};

struct SubEmitterEvent
{
    float emissionInterval;
    float emissionCarry;
    Vector3f position;
    Vector3f velocity;
    // 0 birth, 1 collision, 2 death.
    int kind;
    int index;
    int count;
    int rateCount;
    float deltaTime;
    float time;
    float age;
};

// n . x + d = 0 on the plane.
struct CollisionPlane
{
    Vector3f normal;
    float distance;
};

struct ParticleSystemState
{
    ParticleSystemState();

    // Frame time received but not yet consumed by steps.
    float accumulatedTime;
    float delayRemaining;
    bool playing;
    // The next play restarts the cycle.
    bool stopped;
    // No further emission; the system ends when its particles are gone.
    bool stopEmitting;
    uint32_t collisionRayBudget;
    // First particle to ray-cast next frame (round robin).
    uint32_t nextRaycastIndex;
    bool isSubEmitter;
    // Sub-emitter events are queued (the update runs on a job).
    bool deferSubEmitterEvents;
    bool supportsProcedural;
    bool proceduralBlocked;
    bool culled;
    double cullTime;
    int loopCount;
    // The transform without scale, refreshed every frame.
    Matrix4x4f localToWorld;
    Matrix4x4f worldToLocal;
    Vector3f emitterVelocity;
    Vector3f worldScale;
    // All particles, simulation space.
    Vector3f boundsMin;
    Vector3f boundsMax;
    // Lower bound of the size margin of the bounds.
    float maxSize;
    // Time inside the current cycle, 0 to lengthInSec.
    float time;

    // Birth, collision and death targets, for one frame.
    dynamic_array<SubEmitterEntry> subEmitters[3];
    dynamic_array<CollisionPlane> collisionPlanes;
    // Queued sub-emitter events and their room for this frame.
    dynamic_array<SubEmitterEvent> subEmitterEvents;
    size_t subEmitterEventCapacity;
    dynamic_array<ProceduralEmissionRecord> emissionRecords;
    // Wind-zone records of ten floats, for one frame.
    dynamic_array<float> windZoneSnapshots;
    int windZoneCount;

    // The emission accumulator pair.
    float emissionInterval;
    float emissionCarry;

    // Taken on the main thread before each update, so the job reads nothing
    // another thread may change: gravity in simulation space, and the
    // renderer's stretch settings (render mode -1 without a renderer).
    Vector3f gravity;
    int rendererMode;
    float rendererVelocityScale;
    float rendererLengthScale;
};
