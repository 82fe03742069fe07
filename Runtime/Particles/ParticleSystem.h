#pragma once

// The component that owns one particle effect: its stored playback settings
// and sixteen modules, its particles and its run-time state. Systems with
// work to do sit on the active list, which the frame update walks.

#include <cstdint>

#include "Runtime/Objects/Component.h"
#include "Runtime/Particles/CollisionModule.h"
#include "Runtime/Particles/EmissionModule.h"
#include "Runtime/Particles/InitialModule.h"
#include "Runtime/Particles/OverLifetimeModules.h"
#include "Runtime/Particles/ParticleSystemParticles.h"
#include "Runtime/Particles/ParticleSystemState.h"
#include "Runtime/Particles/ShapeModule.h"
#include "Runtime/Particles/SubModule.h"

struct ParticleRenderTemporaries;

class ParticleSystem : public Ardyn::Component
{
    DECLARE_OBJECT_CLASS(ParticleSystem, Ardyn::Component)

public:
    ParticleSystem(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();

    void OnLoaded(int mode) override;
    void ResetFromContext() override;
    void Deactivate(int reason) override;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // Whether the analytic path may stand in for stepping (after every
    // binary read).
    bool ComputeProceduralSupport() const;

    ParticleSystemParticles& GetParticles() { return m_Particles; }
    ParticleSystemParticles& GetNewParticles() { return m_NewParticles; }
    ParticleSystemReadOnlyState& GetReadOnlyState() { return *m_ReadOnlyState; }
    ParticleSystemState& GetState() { return *m_State; }
    const ParticleSystemReadOnlyState& GetReadOnlyState() const { return *m_ReadOnlyState; }
    const ParticleSystemState& GetState() const { return *m_State; }

    InitialModule& GetInitialModule() { return m_InitialModule; }
    ShapeModule& GetShapeModule() { return m_ShapeModule; }
    EmissionModule& GetEmissionModule() { return m_EmissionModule; }
    SizeModule& GetSizeModule() { return *m_SizeModule; }
    RotationModule& GetRotationModule() { return *m_RotationModule; }
    ColorModule& GetColorModule() { return *m_ColorModule; }
    UVModule& GetUVModule() { return *m_UVModule; }
    VelocityModule& GetVelocityModule() { return *m_VelocityModule; }
    ForceModule& GetForceModule() { return *m_ForceModule; }
    ExternalForcesModule& GetExternalForcesModule() { return *m_ExternalForcesModule; }
    ClampVelocityModule& GetClampVelocityModule() { return *m_ClampVelocityModule; }
    SizeBySpeedModule& GetSizeBySpeedModule() { return *m_SizeBySpeedModule; }
    RotationBySpeedModule& GetRotationBySpeedModule() { return *m_RotationBySpeedModule; }
    ColorBySpeedModule& GetColorBySpeedModule() { return *m_ColorBySpeedModule; }
    CollisionModule& GetCollisionModule() { return *m_CollisionModule; }
    SubModule& GetSubModule() { return *m_SubModule; }

    // The render temporaries of particles [from, to) of a store: colour
    // and size after the render-time modules, and the sheet frames.
    void UpdateRenderTemporaries(const ParticleSystemParticles& particles, ParticleRenderTemporaries& temporaries,
                                 size_t from, size_t to) const;
    // 1 by 1, or the tiles of an enabled texture-sheet module.
    void GetTiles(int& tilesX, int& tilesY) const;
    // Both particle stores carry rotation axes.
    void RequireAxisOfRotation();

    // The active list: every system with work to do, at most once.
    static dynamic_array<ParticleSystem*>& GetActiveList();
    void AddToActiveList();
    void RemoveFromActiveList();
    int GetActiveListIndex() const { return m_ActiveListIndex; }

    // The whole frame step on a particle store (the live one, or a
    // gathered copy): cuts scaled time into steps of at most 0.03 s (the
    // fixed delta time with fixedStep), emits, ages, integrates, merges and
    // recomputes the bounds; procedural regenerates from the emission
    // records instead of stepping.
    void Update(ParticleSystemParticles& particles, float dt, bool fixedStep, bool procedural, int rayBudget);
    // The same on the main thread, with the preparation and the finish.
    void UpdateImmediate(float dt, bool fixedStep, bool procedural, int rayBudget);
    // The main-thread halves of a frame's update.
    void PrepareForUpdate(float dt, bool fixedStep);
    void FinishUpdate();

    void StepParticles(ParticleSystemParticles& particles, size_t from, float dt);
    // Starts particles [from, count) of a store emitted at cycle time t in a
    // step of dt: start values, shape, speed, then each is placed where it
    // would be after its part of the step.
    void StartParticles(ParticleSystemParticles& particles, const Matrix4x4f& frame, size_t from, float dt, float t,
                        uint32_t rateCount, float remaining, const EmissionAccumulator& pair,
                        const Vector3f& emitterVelocity);
    void MergeNewParticles();
    void UpdateBounds(const ParticleSystemParticles& particles);
    // Death sub-emitters, then the particle's removal (the last moves in).
    void KillParticle(ParticleSystemParticles& particles, size_t i);
    // The over-lifetime modules of one step (gravity first).
    void UpdateModules(ParticleSystemParticles& particles, size_t from, size_t to, float dt);

    // The analytic path.
    void RecordProceduralEmission(float t1, float step, uint32_t rateCount, uint32_t amount);
    void RegenerateProcedural();
    // Analytic culling and bounds are allowed (never for stretched
    // billboards).
    bool CanUseProcedural() const;

    // Playback, on the main thread. Play starts the cycle again when the
    // system is stopped (prewarmed when allowed and asked for); Clear
    // empties it; Simulate advances it by t in fixed steps and leaves it
    // paused, with restart from the start of its cycle and fast-forwarded.
    void Play(bool allowPrewarm);
    void Clear(bool refreshBounds);
    void Simulate(float t, bool restart);
    void AutoPrewarm();
    // The shortest simulation (window) that reproduces the state at time t;
    // false when nothing would be alive or the fixed step is lost in float
    // precision (logged).
    bool FastForwardSetup(float t, float& window);
    // The longest life a particle of this system and the particles it
    // spawns through sub-emitters can reach, base added; a chain that comes
    // back to a system already on it ends there.
    float MaxSubEmitterLifetime(float base) const;
    // Culling while the renderer is invisible, and the fast-forward when
    // it becomes visible again.
    void Cull();
    void BecameInvisible();
    void BecameVisible();
    // Another system started particles in this one.
    void WakeForSubEmission();

    // The frame update of every listed system: the preparation and the jobs
    // (after the scripts' Update), the wait and the finish (also for the
    // renderer and deactivation), and the end (after LateUpdate).
    static void BeginUpdateAll();
    static void SyncJobs();
    static void EndUpdateAll();
    static bool JobsInFlight();
    // Shares total world-collision rays among the listed systems.
    static void DistributeRaycastBudget(int total);
    int GetRayBudget() const { return m_RayBudget; }
    // Particles this frame is likely to hold, for the event buffer.
    uint64_t EstimateEmissionCount(float dt, bool fixedStep) const;

    // Sub-emitters: the frame's target tables (number of entries), the
    // queued events, and emission into this system from an event.
    size_t AllocateSubEmitterTables();
    void ProcessSubEmitterEvents();
    void EmitFromSubEmitterEvent(const SubEmitterEvent& event, bool intoNewParticles);
    void EmitBirthSubEmitters(ParticleSystemParticles& particles, size_t from, size_t to, float dt);
    // One step's collisions of the particles from `from`.
    void Collide(ParticleSystemParticles& particles, size_t from, float dt);
    void CollideWorld(ParticleSystemParticles& particles, size_t from, size_t first, float dt,
                      dynamic_array<ParticleHitEntry>& entries, size_t& raysCast, size_t& leftToCache);

    // The mesh messages of the shape module's mesh.
    void OnMeshModified();
    void OnMeshDeleted();

protected:
    ~ParticleSystem() override;

private:
    enum
    {
        kMaxSubEmitterChain = 32,
        // The most steps one update takes: a huge simulation speed would
        // otherwise keep a frame stepping for ever (and, far enough, the
        // accumulated time no longer shrinks by a step).
        kMaxStepsPerUpdate = 65536,
        // The most particle steps (steps times live particles) one update
        // takes: each limit alone still lets their product stall a frame.
        kMaxParticleStepsPerUpdate = 1 << 23
    };
    // An update that was cut says so once per system and limit, not every
    // frame.
    bool m_StepsCutReported = false;
    bool m_WorkCutReported = false;
    void ReportUpdateCut(bool& reported, const char* message);
    static uintptr_t UpdateJob(void* system);
    static dynamic_array<ParticleSystem*>& ActiveListStorage() { return GetActiveList(); }
    float MaxSubEmitterLifetime(float base, const ParticleSystem** chain, int depth) const;
    bool CastsRaysThisFrame() const;
    float StepLength(float scaledDt, bool fixedStep) const;
    size_t SubEmitterEventCapacity(size_t entries, float dt, bool fixedStep) const;
    void FreeSubEmitterTables();
    void EmitDeathSubEmitters(const ParticleSystemParticles& particles, size_t i);
    void SubEmit(EmissionAccumulator& pair, const SubEmitterEntry& entry, const ParticleSystemParticles& particles,
                 int kind, size_t particle, float t, float dt, float duration);
    // The renderer's settings the update reads, taken on the main thread.
    void RefreshRendererSettings();
    void HandBoundsToRenderer();
    void SendCollisionMessages();
    void Emit(ParticleSystemParticles& particles, float t, float dt, const EmissionCount& count, float remaining);
    void AdvanceTime(float step);
    // Room left under the particle cap.
    uint32_t RoomLeft(const ParticleSystemParticles& particles) const;

    ParticleSystemParticles m_Particles;
    // Receives particles other systems emit into this one while an update
    // may run; merged after every step.
    ParticleSystemParticles m_NewParticles;
    ParticleSystemReadOnlyState* m_ReadOnlyState;
    ParticleSystemState* m_State;
    InitialModule m_InitialModule;
    ShapeModule m_ShapeModule;
    EmissionModule m_EmissionModule;
    SizeModule* m_SizeModule;
    RotationModule* m_RotationModule;
    ColorModule* m_ColorModule;
    UVModule* m_UVModule;
    VelocityModule* m_VelocityModule;
    ForceModule* m_ForceModule;
    ExternalForcesModule* m_ExternalForcesModule;
    ClampVelocityModule* m_ClampVelocityModule;
    SizeBySpeedModule* m_SizeBySpeedModule;
    RotationBySpeedModule* m_RotationBySpeedModule;
    ColorBySpeedModule* m_ColorBySpeedModule;
    CollisionModule* m_CollisionModule;
    SubModule* m_SubModule;

    // The frame update's fields.
    float m_JobDeltaTime;
    int m_LastCollisionQuality;
    int m_RaycastSkipInterval;
    int m_RaycastSkipCountdown;
    int m_RayBudget;
    int m_ActiveListIndex;
};
