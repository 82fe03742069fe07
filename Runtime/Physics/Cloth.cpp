/*
 * Keeps a kit cloth in step with the component's settings, from mesh cooking through stepping and
 * pausing to release. FillClothDesc and CreateInScene turn mesh data and stored values into a kit
 * cloth, the setters write later changes to both the member and the live cloth, and Cleanup undoes
 * the creation. m_Cloth and m_Scene are set and cleared together, and a null m_Cloth is a normal
 * state in which settings are still stored. Pauses are counted, so the cloth resumes only when the
 * count returns to zero. All cloths draw their random acceleration from one shared generator.
 */
#include "Runtime/Physics/Cloth.h"

#include <cmath>

#include "Runtime/Core/Log.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Player/GlobalCallbacks.h"

namespace
{
struct ClothRandomState
{
    uint32_t x, y, z, w;
};
// The same state that Seed(1) produces, so draws made before the first reseed follow the same
// sequence as those after one.
ClothRandomState gClothRandom = {1, 0x6C078966u, 0x714ACB3Fu, 0xDBFFE6DCu};

const float kWakeCounter = 20.0f * 0.02f;

bool AnyNaN(const Vector3f& v)
{
    return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z);
}
} // namespace

void ClothRandom::Seed(uint32_t seed)
{
    // Each word is derived from the one before, and the added 1 keeps the state from being all
    // zero, which would make Draw return 0 forever: seed 0 still gives y = 1.
    gClothRandom.x = seed;
    gClothRandom.y = 1812433253u * gClothRandom.x + 1;
    gClothRandom.z = 1812433253u * gClothRandom.y + 1;
    gClothRandom.w = 1812433253u * gClothRandom.z + 1;
}

uint32_t ClothRandom::Draw()
{
    // A xorshift step: the words move down one place and the new w mixes the old x and old w, so t
    // must be taken before x is overwritten.
    ClothRandomState& s = gClothRandom;
    const uint32_t t = s.x ^ (s.x << 11);
    s.x = s.y;
    s.y = s.z;
    s.z = s.w;
    s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
    return s.w;
}

float ClothRandom::Float()
{
    // The low 23 bits fit a float exactly. Dividing by the largest such value gives 0 to 1 with
    // both ends reachable.
    return float(Draw() & 0x7FFFFF) * (1.0f / 8388607.0f);
}

namespace Ardyn
{
// Works on the caller's variable, so callers must store the value as it stands after the call.
// False means not finite and nothing should be stored; an out-of-range value is reported, clamped
// and still accepted. Under kZeroToOne, 1.5 becomes 1 and the result is true.
bool Cloth::Validate(float& value, RangeRule rule)
{
    if (!std::isfinite(value))
    {
        ErrorString("value must be a finite number");
        return false;
    }
    const bool openBelow = rule == kAboveZero || rule == kAboveZeroToOne;
    if (openBelow ? value <= 0 : value < 0)
    {
        ErrorString(openBelow ? "value must be greater than 0" : "value must be greater than or equal to 0");
        value = 0;
    }
    else if ((rule == kZeroToOne || rule == kAboveZeroToOne) && value > 1)
    {
        ErrorString("value must be smaller than or equal to 1");
        value = 1;
    }
    return true;
}

Cloth::Cloth(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_BendingStiffness(0), m_StretchingStiffness(1), m_Damping(0), m_Thickness(0.2f),
      m_UseGravity(true), m_SelfCollision(false), m_ExternalAcceleration(0, 0, 0), m_RandomAcceleration(0, 0, 0),
      m_Cloth(nullptr), m_Scene(nullptr), m_PauseCount(0), m_Paused(false), m_WakeUpRequest(false),
      m_DisabledRequestHeld(false), m_UpdateNode(this)
{
}

Cloth::~Cloth()
{
    // The subclass's clean-up ran in its destructor; this one releases what
    // is left.
    Cloth::Cleanup();
    // The node is a member that points back at this object, so it must leave the behaviour list
    // before its memory goes.
    m_UpdateNode.RemoveFromList();
}

void Cloth::ReseedRandom()
{
    // A fixed seed after each level load makes the random sequence start the same way every time.
    // Which cloth gets which numbers still depends on the order of their updates.
    ClothRandom::Seed(1);
}

void Cloth::InitializeClass()
{
    GetGlobalCallbacks().arrays[kAfterLevelLoadedCallbacks].Register(&Cloth::ReseedRandom);
}

void Cloth::CleanupClass()
{
    GetGlobalCallbacks().arrays[kAfterLevelLoadedCallbacks].Unregister(&Cloth::ReseedRandom);
}

template <class TransferFunction> void Cloth::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_BendingStiffness, "m_BendingStiffness");
    transfer.Transfer(m_StretchingStiffness, "m_StretchingStiffness");
    transfer.Transfer(m_Damping, "m_Damping");
    transfer.Transfer(m_Thickness, "m_Thickness");
    transfer.Transfer(m_UseGravity, "m_UseGravity");
    transfer.Transfer(m_SelfCollision, "m_SelfCollision");
    // Pads the stream after the two bools so that the vectors behind them start aligned.
    transfer.Align();
    transfer.Transfer(m_ExternalAcceleration, "m_ExternalAcceleration");
    transfer.Transfer(m_RandomAcceleration, "m_RandomAcceleration");
}

void Cloth::Reset()
{
    Super::Reset();
    m_BendingStiffness = 0;
    m_StretchingStiffness = 1;
    m_Damping = 0;
    m_Thickness = 0.2f;
    m_UseGravity = true;
    m_SelfCollision = false;
    m_ExternalAcceleration = Vector3f(0, 0, 0);
    m_RandomAcceleration = Vector3f(0, 0, 0);
}

void Cloth::SetKitFlag(NxU32 bit, bool on)
{
    if (m_Cloth == nullptr)
        return;
    // The present flags are read first so that only the given bit changes and the other settings
    // survive.
    const NxU32 flags = m_Cloth->getFlags();
    m_Cloth->setFlags(on ? (flags | bit) : (flags & ~bit));
}

void Cloth::SetThickness(float value)
{
    if (!Validate(value, kAboveZero))
        return;
    Store(m_Thickness, value);
    if (m_Cloth == nullptr)
        return;
    // One stored thickness feeds both kit values, as in FillClothDesc.
    m_Cloth->setThickness(value);
    m_Cloth->setSelfCollisionThickness(value);
}

void Cloth::SetBendingStiffness(float value)
{
    if (!Validate(value, kZeroToOne))
        return;
    Store(m_BendingStiffness, value);
    if (m_Cloth == nullptr)
        return;
    // Zero is expressed by clearing the flag; the coefficient is written only when it is positive.
    // FillClothDesc uses the same test, so a created cloth and an adjusted one agree.
    if (value > 0)
        m_Cloth->setBendingStiffness(value);
    SetKitFlag(NX_CLF_BENDING, value > 0);
}

void Cloth::SetStretchingStiffness(float value)
{
    if (!Validate(value, kAboveZeroToOne))
        return;
    Store(m_StretchingStiffness, value);
    if (m_Cloth != nullptr)
        m_Cloth->setStretchingStiffness(value);
}

void Cloth::SetDamping(float value)
{
    if (!Validate(value, kZeroToOne))
        return;
    Store(m_Damping, value);
    if (m_Cloth == nullptr)
        return;
    // Handled like bending: zero switches damping off through the flag and leaves the kit's
    // coefficient untouched.
    if (value > 0)
        m_Cloth->setDampingCoefficient(value);
    SetKitFlag(NX_CLF_DAMPING, value > 0);
}

void Cloth::SetUseGravity(bool value)
{
    Store(m_UseGravity, value);
    SetKitFlag(NX_CLF_GRAVITY, value);
}

void Cloth::SetSelfCollision(bool value)
{
    Store(m_SelfCollision, value);
    SetKitFlag(NX_CLF_SELFCOLLISION, value);
}

void Cloth::FillClothDesc(NxClothDesc& desc, bool tearable)
{
    m_MeshData.FillMeshData(desc.meshData);
    Ardyn::GameObject* gameObject = GetGameObject();
    desc.collisionGroup = gameObject != nullptr ? NxU16(gameObject->GetLayer()) : 0;
    // The cooked mesh is owned by whoever takes the descriptor next: CreateInScene releases it on
    // failure, Cleanup along with the cloth.
    desc.clothMesh = m_MeshData.CookClothMesh(tearable);
    desc.bendingStiffness = m_BendingStiffness;
    desc.stretchingStiffness = m_StretchingStiffness;
    desc.dampingCoefficient = m_Damping;
    desc.thickness = m_Thickness;
    desc.selfCollisionThickness = m_Thickness;
    desc.userData = this;
    const auto set = [&desc](NxU32 bit, bool on) { desc.flags = on ? (desc.flags | bit) : (desc.flags & ~bit); };
    set(NX_CLF_BENDING, m_BendingStiffness > 0);
    set(NX_CLF_DAMPING, m_Damping > 0);
    set(NX_CLF_GRAVITY, m_UseGravity);
    set(NX_CLF_SELFCOLLISION, m_SelfCollision);
}

bool Cloth::SetupMeshData(bool transformToWorld, bool externalVertices, int tearReserve)
{
    Mesh* mesh = m_Mesh.Resolve();
    if (mesh == nullptr)
        return false;
    Ardyn::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    // With no transform to apply, the vertices stay in mesh space even when world space was asked
    // for.
    if (transformToWorld && transform != nullptr)
    {
        const Matrix4x4f localToWorld = transform->GetLocalToWorldMatrix();
        const Matrix4x4f rotation = transform->GetLocalToWorldMatrixNoScale();
        return m_MeshData.Setup(*mesh, externalVertices, tearReserve, &localToWorld, &rotation);
    }
    return m_MeshData.Setup(*mesh, externalVertices, tearReserve);
}

bool Cloth::CreateInScene(NxScene* scene, NxClothDesc& desc)
{
    m_Scene = scene;
    // A null scene or a mesh that failed to cook counts as a failed creation, handled together
    // with a refusal by the kit.
    m_Cloth = scene != nullptr && desc.clothMesh != nullptr ? scene->createCloth(desc) : nullptr;
    if (m_Cloth == nullptr)
    {
        // No cloth took the cooked mesh over, so it is released here or it would leak.
        if (desc.clothMesh != nullptr && GetPhysicsSDK() != nullptr)
            GetPhysicsSDK()->releaseClothMesh(*desc.clothMesh);
        m_Scene = nullptr;
        return false;
    }
    // A new kit cloth starts unpaused whatever m_PauseCount says; OnLoaded applies outstanding
    // pauses after creating.
    m_Paused = false;
    return true;
}

void Cloth::Cleanup()
{
    if (m_Cloth != nullptr)
    {
        // The mesh pointer is fetched while the cloth still exists, and the mesh is released after
        // the cloth that uses it.
        NxClothMesh* mesh = m_Cloth->getClothMesh();
        if (m_Scene != nullptr)
            m_Scene->releaseCloth(*m_Cloth);
        if (mesh != nullptr && GetPhysicsSDK() != nullptr)
            GetPhysicsSDK()->releaseClothMesh(*mesh);
        m_Cloth = nullptr;
        m_Scene = nullptr;
    }
    // Reached without a kit cloth too, so repeated calls are harmless. m_PauseCount is kept, since
    // pause requests outlive the kit object.
    m_Paused = false;
    m_MeshData.m_SimulatedVertexCount = m_MeshData.m_ReportedVertexCount = m_MeshData.m_RenderVertexCount = 0;
    m_MeshData.m_SimulatedIndexCount = m_MeshData.m_ReportedIndexCount = m_MeshData.m_RenderIndexCount = 0;
}

void Cloth::ProcessMeshForRenderer()
{
    m_MeshData.ProcessForRenderer();
}

void Cloth::FixedUpdate()
{
    if (m_Cloth != nullptr)
    {
        // Three draws are made for each live cloth at every step, even with no random
        // acceleration, so changing that setting does not shift the sequence for other cloths.
        const float u1 = ClothRandom::Float();
        const float u2 = ClothRandom::Float();
        const float u3 = ClothRandom::Float();
        const Vector3f& r = m_RandomAcceleration;
        // Each component is r * (1 - 2u), which spans -r to r: with r.x = 4 and u1 = 0.25 it is 3
        // - 1 = 2.
        const Vector3f acceleration =
            m_ExternalAcceleration +
            Vector3f(r.x * (1 - u1) - r.x * u1, r.y * (1 - u2) - r.y * u2, r.z * (1 - u3) - r.z * u3);
        // A loaded acceleration that is not finite would poison the sheet.
        if (IsFiniteVector(acceleration))
            m_Cloth->setExternalAcceleration(ToKit(acceleration));
        if (m_WakeUpRequest && !m_Paused)
            m_Cloth->wakeUp(kWakeCounter);
    }
    // The request lasts one step and is dropped even if a pause or a missing cloth kept it from
    // being served.
    m_WakeUpRequest = false;
}

void Cloth::ChangePauseCount(bool pause)
{
    // Requests add up: with a count of 2, one release leaves 1 and the cloth stays paused. Every
    // pause therefore needs exactly one matching release.
    m_PauseCount += pause ? 1 : -1;
    if (m_Cloth == nullptr)
        return;
    if (m_PauseCount != 0)
        PauseSimulation();
    else
        ResumeSimulation();
}

void Cloth::PauseSimulation()
{
    // A cloth that had already come to rest is not marked as paused, so ResumeSimulation will not
    // wake it.
    if (m_Cloth == nullptr || m_Cloth->isSleeping())
        return;
    m_Paused = true;
    m_Cloth->putToSleep();
}

void Cloth::ResumeSimulation()
{
    if (!m_Paused)
        return;
    m_Paused = false;
    if (m_Cloth != nullptr)
        m_Cloth->wakeUp(kWakeCounter);
}

void Cloth::SetEnabled(bool value)
{
    // Setting the same state again must not touch the pause count, or the requests would no longer
    // balance.
    if (value == GetEnabled())
        return;
    Super::SetEnabled(value);
    m_DisabledRequestHeld = !value;
    ChangePauseCount(!value);
    // The enabled component sets the kit cloth's acceleration afresh every
    // step, and the cloth scene's step scales what it finds; a disabled one
    // leaves zero, which stays zero however often it is scaled.
    if (!value && m_Cloth != nullptr)
        m_Cloth->setExternalAcceleration(NxVec3(0, 0, 0));
}

void Cloth::OnLoaded(int mode)
{
    // Stored values are checked where they enter, with or without a kit cloth.
    const float thickness = m_Thickness, bending = m_BendingStiffness, stretching = m_StretchingStiffness,
                damping = m_Damping;
    SetThickness(thickness);
    SetBendingStiffness(bending);
    SetStretchingStiffness(stretching);
    SetDamping(damping);
    // A NaN compares false with everything, hence the explicit test.
    if (m_Cloth != nullptr && (AnyNaN(m_ExternalAcceleration) || AnyNaN(m_RandomAcceleration)))
        m_WakeUpRequest = true;
    SetUseGravity(m_UseGravity);
    SetSelfCollision(m_SelfCollision);

    Super::OnLoaded(mode);
    // The disabled state holds exactly one pause request, however it arose.
    if (GetEnabled() == m_DisabledRequestHeld)
    {
        // Reached only when the flag and the enabled state disagree. A component loaded disabled
        // for the first time takes the count from 0 to 1; loading it again changes nothing.
        m_DisabledRequestHeld = !GetEnabled();
        m_PauseCount += m_DisabledRequestHeld ? 1 : -1;
    }

    Ardyn::GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && gameObject->IsActive())
    {
        // An existing kit cloth is kept and woken at the next fixed step; the setters above have
        // already given it the loaded values.
        if (m_Cloth != nullptr)
            m_WakeUpRequest = true;
        else
            Create();
    }
    else
        Cleanup();
    // Comes last because Create may just have made a running cloth, and the count was adjusted
    // above without acting on the kit.
    if (!GetEnabled() || m_PauseCount != 0)
        PauseSimulation();
}

void Cloth::Deactivate(int reason)
{
    Super::Deactivate(reason);
    // The kit cloth does not outlive deactivation; OnLoaded on an active object creates a new one.
    Cleanup();
}

void Cloth::Enlist()
{
    GetFixedBehaviourManager().AddBehaviour(m_UpdateNode, -1);
}

void Cloth::Delist()
{
    GetFixedBehaviourManager().RemoveBehaviour(m_UpdateNode);
}

// Registers the class start-up and clean-up as a pair, so the reseed callback is removed again
// with the class.
IMPLEMENT_ABSTRACT_OBJECT_CLASS(Cloth, &Cloth::InitializeClass, nullptr, &Cloth::CleanupClass)
} // namespace Ardyn
