/*
 * Builds and destroys a particle system with its modules, loads its stored settings and keeps the
 * shared list of systems that the frame update walks. Loading runs through Transfer, which clamps
 * the settings and decides whether the analytic path is possible, and then OnLoaded, which seeds
 * modules, takes the transform's matrices and may start playback. Jobs can be reading a listed
 * system until SyncJobs returns, so destruction, deactivation and mesh changes wait for them
 * first. Each system stores its own slot in the list, and the two must change together. Colour,
 * size and sheet frames for drawing go to separate arrays, leaving the stored particles unchanged.
 */
#include "Runtime/Particles/ParticleSystem.h"

#include <algorithm>
#include <string>

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Objects/ComponentRequirement.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/ParticleGeometry.h"
#include "Runtime/Particles/PolynomialCurve.h"

namespace
{
// Built on the first call, so it exists whenever a system first asks for it. Adding a system may
// move the storage, so loops during which systems can join must go by index.
dynamic_array<ParticleSystem*>& ActiveList()
{
    static dynamic_array<ParticleSystem*> list = [] {
        dynamic_array<ParticleSystem*> made(kMemParticles);
        made.reserve(32);
        return made;
    }();
    return list;
}

// The cast relies on InitializeClass registering this handler under ParticleSystem's own class ID.
void HandleMeshModified(Object* receiver, int messageID, MessageData& data)
{
    static_cast<ParticleSystem*>(receiver)->OnMeshModified();
}

void HandleMeshDeleted(Object* receiver, int messageID, MessageData& data)
{
    static_cast<ParticleSystem*>(receiver)->OnMeshDeleted();
}
} // namespace

ParticleSystemReadOnlyState::ParticleSystemReadOnlyState()
    : lengthInSec(5.0f), startDelay(0.0f), speed(1.0f), randomSeed(0), looping(true), prewarm(false),
      playOnAwake(true), moveWithTransform(true)
{
}

// The lower bound on the length keeps it usable as a divisor when times are wrapped into the
// cycle: a stored 0 becomes 0.1. A negative speed becomes 0, so scaled time cannot run backwards.
void ParticleSystemReadOnlyState::CheckConsistency()
{
    lengthInSec = ClampBetween(lengthInSec, 0.1f, 100000.0f);
    startDelay = ClampAtLeast(startDelay, 0.0f);
    speed = ClampAtLeast(speed, 0.0f);
}

// A new system starts stopped, with the analytic path blocked until OnLoaded allows it.
ParticleSystemState::ParticleSystemState()
    : accumulatedTime(0.0f), delayRemaining(0.0f), playing(false), stopped(true), stopEmitting(false),
      collisionRayBudget(0), nextRaycastIndex(0), isSubEmitter(false), deferSubEmitterEvents(false),
      supportsProcedural(false), proceduralBlocked(true), culled(false), cullTime(0.0), loopCount(0),
      emitterVelocity(0.0f, 0.0f, 0.0f), worldScale(1.0f, 1.0f, 1.0f), boundsMin(0.0f, 0.0f, 0.0f),
      boundsMax(0.0f, 0.0f, 0.0f), maxSize(0.0f), time(0.0f), subEmitterEvents(kMemParticles),
      subEmitterEventCapacity(0), emissionRecords(kMemParticles), windZoneSnapshots(kMemTempAlloc), windZoneCount(0),
      emissionInterval(0.0f), emissionCarry(0.0f), gravity(0.0f, 0.0f, 0.0f), rendererMode(-1),
      rendererVelocityScale(0.0f), rendererLengthScale(0.0f)
{
    // Identity in both directions keeps the pair consistent until OnLoaded takes the transform's
    // matrices.
    localToWorld.SetIdentity();
    worldToLocal.SetIdentity();
}

// The modules held by pointer are owned here and freed in the destructor. The list index of -1
// means not listed. The last collision quality of -1 differs from the levels
// DistributeRaycastBudget tests for, so its first pass sets up the ray-cast skipping.
ParticleSystem::ParticleSystem(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_ReadOnlyState(new ParticleSystemReadOnlyState()), m_State(new ParticleSystemState()),
      m_ShapeModule(this), m_SizeModule(new SizeModule()), m_RotationModule(new RotationModule()),
      m_ColorModule(new ColorModule()), m_UVModule(new UVModule()), m_VelocityModule(new VelocityModule()),
      m_ForceModule(new ForceModule()), m_ExternalForcesModule(new ExternalForcesModule()),
      m_ClampVelocityModule(new ClampVelocityModule()), m_SizeBySpeedModule(new SizeBySpeedModule()),
      m_RotationBySpeedModule(new RotationBySpeedModule()), m_ColorBySpeedModule(new ColorBySpeedModule()),
      m_CollisionModule(new CollisionModule()), m_SubModule(new SubModule()), m_JobDeltaTime(1.0f),
      m_LastCollisionQuality(-1), m_RaycastSkipInterval(0), m_RaycastSkipCountdown(0), m_RayBudget(0),
      m_ActiveListIndex(-1)
{
}

ParticleSystem::~ParticleSystem()
{
    // A job may still read this system.
    if (m_ActiveListIndex >= 0)
        SyncJobs();
    // This has to follow SyncJobs, which calls FinishUpdate on the systems still listed, and
    // precede the deletes, so that the list never points to a system without its state.
    RemoveFromActiveList();
    delete m_SizeModule;
    delete m_RotationModule;
    delete m_ColorModule;
    delete m_UVModule;
    delete m_VelocityModule;
    delete m_ForceModule;
    delete m_ExternalForcesModule;
    delete m_ClampVelocityModule;
    delete m_SizeBySpeedModule;
    delete m_RotationBySpeedModule;
    delete m_ColorBySpeedModule;
    delete m_CollisionModule;
    delete m_SubModule;
    delete m_State;
    delete m_ReadOnlyState;
}

void ParticleSystem::InitializeClass()
{
    RegisterClassMessage(kClassID, kDidModifyMeshDelete, HandleMeshDeleted, ClassID::Mesh);
    RegisterClassMessage(kClassID, kDidModifyMesh, HandleMeshModified, 0);
}

// One function serves reading and writing, for whichever transfer type is passed in. A new module
// must be added here, or its settings are not stored.
template <class TransferFunction> void ParticleSystem::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    m_ReadOnlyState->Transfer(transfer);
    // Clamps right after the settings arrive, before anything below can use them.
    m_ReadOnlyState->CheckConsistency();
    transfer.Transfer(m_InitialModule, "InitialModule");
    transfer.Transfer(m_ShapeModule, "ShapeModule");
    transfer.Transfer(m_EmissionModule, "EmissionModule");
    transfer.Transfer(*m_SizeModule, "SizeModule");
    transfer.Transfer(*m_RotationModule, "RotationModule");
    transfer.Transfer(*m_ColorModule, "ColorModule");
    transfer.Transfer(*m_UVModule, "UVModule");
    transfer.Transfer(*m_VelocityModule, "VelocityModule");
    transfer.Transfer(*m_ForceModule, "ForceModule");
    transfer.Transfer(*m_ExternalForcesModule, "ExternalForcesModule");
    transfer.Transfer(*m_ClampVelocityModule, "ClampVelocityModule");
    transfer.Transfer(*m_SizeBySpeedModule, "SizeBySpeedModule");
    transfer.Transfer(*m_RotationBySpeedModule, "RotationBySpeedModule");
    transfer.Transfer(*m_ColorBySpeedModule, "ColorBySpeedModule");
    transfer.Transfer(*m_CollisionModule, "CollisionModule");
    transfer.Transfer(*m_SubModule, "SubModule");
    if constexpr (TransferFunction::IsReading())
    {
        // Comes last because the answer depends on the modules just read. The path stays blocked
        // until OnLoaded clears the flag.
        m_State->supportsProcedural = ComputeProceduralSupport();
        m_State->proceduralBlocked = true;
    }
}

// True only if particles can be computed directly from their emission records. The size, colour
// and texture-sheet modules are not checked, because UpdateRenderTemporaries applies them at
// render time in either case.
bool ParticleSystem::ComputeProceduralSupport() const
{
    if (!m_ReadOnlyState->moveWithTransform)
        return false;
    const int lifetimeState = m_InitialModule.startLifetime.minMaxState;
    if (lifetimeState != MinMaxCurve::kStateScalar && lifetimeState != MinMaxCurve::kStateCurve)
        return false;
    if (m_EmissionModule.m_Type != EmissionModule::kTypeTime)
        return false;
    // Any one of these being enabled forces stepping, whatever its curves look like.
    if (m_ExternalForcesModule->enabled || m_ClampVelocityModule->enabled || m_RotationBySpeedModule->enabled ||
        m_CollisionModule->enabled || m_SubModule->enabled)
        return false;
    // Disabled modules are ignored; an enabled one needs curves in a form that PolynomialCurve
    // accepts, on all three axes for velocity and force.
    if (m_RotationModule->enabled && !PolynomialCurve::Qualifies(m_RotationModule->curve))
        return false;
    if (m_VelocityModule->enabled &&
        !(PolynomialCurve::Qualifies(m_VelocityModule->x) && PolynomialCurve::Qualifies(m_VelocityModule->y) &&
          PolynomialCurve::Qualifies(m_VelocityModule->z)))
        return false;
    // A force drawn anew each frame depends on how time was divided into frames, so it rules out
    // the analytic path even with suitable curves.
    if (m_ForceModule->enabled &&
        !(PolynomialCurve::Qualifies(m_ForceModule->x) && PolynomialCurve::Qualifies(m_ForceModule->y) &&
          PolynomialCurve::Qualifies(m_ForceModule->z) && !m_ForceModule->randomizePerFrame))
        return false;
    return true;
}

// Seeding happens in every mode, while the transform, the unblocking and playback are left for an
// active game object and a mode other than the default one.
void ParticleSystem::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    m_InitialModule.Seed(m_ReadOnlyState->randomSeed);
    m_ShapeModule.OnLoaded(m_ReadOnlyState->randomSeed);
    Ardyn::GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || mode == kOnLoadedDefault || !gameObject->IsActive())
        return;
    if (Transform* transform = gameObject->GetTransform())
    {
        // The matrices are taken before Play, so that particles it may start are placed by the
        // current transform. Scale is left out of them.
        m_State->localToWorld = transform->GetLocalToWorldMatrixNoScale();
        InvertMatrix3x4(m_State->localToWorld, m_State->worldToLocal);
    }
    m_State->maxSize = 0.0f;
    m_State->proceduralBlocked = false;
    // A load that only follows animated properties must not start playback.
    if (m_ReadOnlyState->playOnAwake && mode != kOnLoadedAnimationProperties)
        Play(true);
    // Particles may be left although the system is not playing, and they still need updates.
    // Listing a system that Play has already listed does nothing.
    if (!m_Particles.IsEmpty() || m_State->playing)
        AddToActiveList();
}

// Gives a newly reset system a renderer if its game object has none; an existing renderer keeps
// its materials.
void ParticleSystem::ResetFromContext()
{
    Super::ResetFromContext();
    Ardyn::GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || gameObject->GetComponentOfClass(ClassID::ParticleSystemRenderer) != nullptr)
        return;
    std::string message;
    Component* added = AddComponentWithRequirements(*gameObject, ClassID::ParticleSystemRenderer, nullptr, &message);
    // A non-empty message is taken as failure: it is logged and no material is set. The "%s"
    // format keeps percent signs in the text from being read as conversions.
    if (!message.empty())
    {
        LogStringMsg("%s", message.c_str());
        return;
    }
    if (Renderer* renderer = dynamic_cast<Renderer*>(added))
        renderer->SetMaterial(0, MaterialReference());
}

void ParticleSystem::Deactivate(int reason)
{
    Super::Deactivate(reason);
    // Must come before the removal: SyncJobs finishes only listed systems, so one taken off
    // earlier would miss its finish and could still have a job running.
    SyncJobs();
    RemoveFromActiveList();
}

void ParticleSystem::OnMeshModified()
{
    // The shape's mesh data is read by the jobs.
    SyncJobs();
    m_ShapeModule.RebuildMeshData();
}

// The wait comes first, as a running job may still be reading the mesh data.
void ParticleSystem::OnMeshDeleted()
{
    SyncJobs();
    m_ShapeModule.ForgetMesh();
}

// Every call starts again from the stored colour and size, so module effects do not build up from
// frame to frame. The modules then change the arrays in place, over-lifetime before by-speed, so
// the second works on the first one's result.
void ParticleSystem::UpdateRenderTemporaries(const ParticleSystemParticles& particles,
                                             ParticleRenderTemporaries& temporaries, size_t from, size_t to) const
{
    for (size_t i = from; i < to; ++i)
    {
        temporaries.color[i] = particles.color[i];
        temporaries.size[i] = particles.size[i];
    }
    if (m_ColorModule->enabled)
        m_ColorModule->Update(particles, temporaries.color.data(), from, to);
    if (m_ColorBySpeedModule->enabled)
        m_ColorBySpeedModule->Update(particles, temporaries.color.data(), from, to);
    if (m_SizeModule->enabled)
        m_SizeModule->Update(particles, temporaries.size.data(), from, to);
    if (m_SizeBySpeedModule->enabled)
        m_SizeBySpeedModule->Update(particles, temporaries.size.data(), from, to);
    if (m_UVModule->enabled)
    {
        // The sheet array is created only when the module needs it. Once it exists, the branch
        // below zeroes the range while the module is off, so old frames do not linger.
        temporaries.RequireSheetIndex();
        m_UVModule->Update(particles, temporaries.sheetIndex.data(), from, to);
    }
    else if (!temporaries.sheetIndex.empty())
        std::fill(temporaries.sheetIndex.begin() + from, temporaries.sheetIndex.begin() + to, 0.0f);
}

void ParticleSystem::GetTiles(int& tilesX, int& tilesY) const
{
    tilesX = tilesY = 1;
    if (m_UVModule->enabled)
        m_UVModule->GetNumTiles(tilesX, tilesY);
}

// Both stores need the axes because m_NewParticles is merged into m_Particles. The checks make
// repeated calls harmless.
void ParticleSystem::RequireAxisOfRotation()
{
    if (!m_Particles.UsesAxisOfRotation())
        m_Particles.RequireAxisOfRotation();
    if (!m_NewParticles.UsesAxisOfRotation())
        m_NewParticles.RequireAxisOfRotation();
}

dynamic_array<ParticleSystem*>& ParticleSystem::GetActiveList()
{
    return ActiveList();
}

// Does nothing for a system already listed, so it appears at most once and its index stays valid.
void ParticleSystem::AddToActiveList()
{
    if (m_ActiveListIndex >= 0)
        return;
    dynamic_array<ParticleSystem*>& list = ActiveList();
    m_ActiveListIndex = int(list.size());
    list.push_back(this);
}

// Removes in constant time by moving the last system into the gap, which changes the order.
// Removing A from [A, B, C] leaves [C, B], with C's index set to 0. A loop that removes the
// current system must therefore look at the same position again, as BeginUpdateAll does.
void ParticleSystem::RemoveFromActiveList()
{
    if (m_ActiveListIndex < 0)
        return;
    dynamic_array<ParticleSystem*>& list = ActiveList();
    ParticleSystem* last = list.back();
    list[size_t(m_ActiveListIndex)] = last;
    last->m_ActiveListIndex = m_ActiveListIndex;
    list.pop_back();
    // Set last: when this system is itself the last one, the lines above have just written its old
    // index back.
    m_ActiveListIndex = -1;
}

IMPLEMENT_OBJECT_CLASS(ParticleSystem, &ParticleSystem::InitializeClass)
