/*
 * Builds a kit cloth from a mesh, attaches it to colliders and keeps the kit's settings in step
 * with the stored ones. Create is the single route to a new cloth; the setters change a live one
 * in place where they can and call Create when density or tearability differs. CheckTearing runs
 * both at the fixed step and before rendering, and once it finds a tear, pressure stays off until
 * the next Create.
 */
#include "Runtime/Physics/InteractiveCloth.h"

#include <cmath>

#include "Runtime/Core/Log.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace Ardyn
{
InteractiveCloth::InteractiveCloth(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Friction(0.5f), m_Density(1), m_Pressure(0), m_CollisionResponse(0), m_TearFactor(0),
      m_AttachmentTearFactor(0.5f), m_AttachmentResponse(0.2f), m_Torn(false)
{
}

InteractiveCloth::~InteractiveCloth() = default;

template <class TransferFunction> void InteractiveCloth::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_Friction, "m_Friction");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_Pressure, "m_Pressure");
    transfer.Transfer(m_CollisionResponse, "m_CollisionResponse");
    transfer.Transfer(m_AttachmentTearFactor, "m_AttachmentTearFactor");
    transfer.Transfer(m_AttachmentResponse, "m_AttachmentResponse");
    transfer.Transfer(m_TearFactor, "m_TearFactor");
    transfer.Transfer(m_AttachedColliders, "m_AttachedColliders");
}

void InteractiveCloth::Reset()
{
    Super::Reset();
    m_Friction = 0.5f;
    m_Density = 1;
    m_Pressure = 0;
    m_CollisionResponse = 0;
    m_TearFactor = 0;
    m_AttachmentTearFactor = 0.5f;
    m_AttachmentResponse = 0.2f;
    m_AttachedColliders.clear();
}

void InteractiveCloth::Create()
{
    Cleanup();
    // Recorded before the mesh is resolved, so OnLoaded compares against the mesh of the latest
    // attempt, even one that stopped early.
    m_BuiltMesh = m_Mesh;
    if (m_Mesh.Resolve() == nullptr)
        return;
    m_Torn = false;
    // The last argument depends on whether tearing is on, so it is fixed when the cloth is built;
    // SetTearFactor therefore rebuilds when tearing is switched on or off.
    if (!SetupMeshData(true, false, m_TearFactor > 0 ? 2 : 1))
        return;
    NxClothDesc desc;
    // Always cooked tearable: tearing can be switched on without recooking.
    FillClothDesc(desc, true);
    desc.density = m_Density;
    desc.pressure = m_Pressure;
    desc.friction = m_Friction;
    // The stored factor counts stretch beyond the rest length, while the kit wants the full ratio:
    // 0.5 is passed as 1.5. Zero means no tearing, and the kit's default is left in place.
    if (m_TearFactor > 0)
        desc.tearFactor = m_TearFactor + 1;
    desc.collisionResponseCoefficient = m_CollisionResponse;
    desc.attachmentTearFactor = m_AttachmentTearFactor + 1;
    desc.attachmentResponseCoefficient = m_AttachmentResponse;
    if (m_Pressure > 0)
        desc.flags |= NX_CLF_PRESSURE;
    if (m_CollisionResponse > 0)
        desc.flags |= NX_CLF_COLLISION_TWOWAY;
    if (m_TearFactor > 0)
        desc.flags |= NX_CLF_TEARABLE;
    if (!CreateInScene(GetPhysicsScene(), desc))
        return;
    // Has to follow CreateInScene, because AttachToCollider does nothing without a kit cloth.
    for (ClothAttachment& attachment : m_AttachedColliders)
        AttachToCollider(attachment.m_Collider.Resolve(), attachment.m_Tearable, attachment.m_TwoWayInteraction);
}

void InteractiveCloth::AttachToCollider(Collider* collider, bool tearable, bool twoWay)
{
    if (collider == nullptr || m_Cloth == nullptr)
        return;
    // The collider may not have its kit shape yet, and attaching needs one. If there is still none
    // afterwards, the attachment is skipped silently.
    collider->CreateShapeIfNeeded();
    NxShape* shape = collider->GetShape();
    if (shape == nullptr)
        return;
    m_Cloth->attachToShape(shape, (twoWay ? NX_CLOTH_ATTACHMENT_TWOWAY : 0) | (tearable ? NX_CLOTH_ATTACHMENT_TEARABLE : 0));
    m_WakeUpRequest = true;
}

// A tear splits vertices, so the kit reports more than were simulated: 100 simulated and 101
// reported means torn, 100 and 100 does not.
void InteractiveCloth::CheckTearing()
{
    if (m_Cloth == nullptr || m_MeshData.m_ReportedVertexCount <= m_MeshData.m_SimulatedVertexCount)
        return;
    m_Torn = true;
    SetKitFlag(NX_CLF_PRESSURE, false);
}

void InteractiveCloth::FixedUpdate()
{
    // The base step runs first, so the check sees the vertex count it leaves behind.
    Super::FixedUpdate();
    CheckTearing();
}

void InteractiveCloth::ProcessMeshForRenderer()
{
    CheckTearing();
    Super::ProcessMeshForRenderer();
}

void InteractiveCloth::PauseSimulation()
{
    Super::PauseSimulation();
    // Adds the two flags to the current ones, so pressure, tearing and two-way collision keep
    // their state through a pause.
    if (m_Cloth != nullptr)
        m_Cloth->setFlags(m_Cloth->getFlags() | NX_CLF_STATIC | NX_CLF_DISABLE_COLLISION);
}

void InteractiveCloth::ResumeSimulation()
{
    Super::ResumeSimulation();
    if (m_Cloth != nullptr)
        m_Cloth->setFlags(m_Cloth->getFlags() & ~NxU32(NX_CLF_STATIC | NX_CLF_DISABLE_COLLISION));
}

void InteractiveCloth::OnLoaded(int mode)
{
    // Changing the mesh needs a rebuild, but just when a cloth already exists; loading does not
    // create the first one here.
    if (m_Cloth != nullptr && m_Mesh.GetInstanceID() != m_BuiltMesh.GetInstanceID())
        Create();
    // Stored values are checked where they enter, with or without a kit cloth.
    SetFriction(m_Friction);
    SetPressure(m_Pressure);
    SetCollisionResponse(m_CollisionResponse);
    SetAttachmentTearFactor(m_AttachmentTearFactor);
    SetAttachmentResponse(m_AttachmentResponse);
    // These two setters can call Create, which reads the members. Coming last, they rebuild from
    // friction, pressure, response and attachment values that have already been checked.
    SetTearFactor(m_TearFactor);
    SetDensity(m_Density);
    Super::OnLoaded(mode);
}

void InteractiveCloth::SetFriction(float value)
{
    if (!Validate(value, kZeroToOne))
        return;
    Store(m_Friction, value);
    if (m_Cloth != nullptr)
        m_Cloth->setFriction(value);
}

void InteractiveCloth::SetDensity(float value)
{
    if (!Validate(value, kAboveZero))
        return;
    Store(m_Density, value);
    // Density is compared with the kit's own value, so loading with an unchanged density does not
    // rebuild the cloth.
    if (m_Cloth != nullptr && m_Cloth->getDensity() != m_Density)
        Create();
}

void InteractiveCloth::SetPressure(float value)
{
    if (!Validate(value, kAtLeastZero))
        return;
    Store(m_Pressure, value);
    if (m_Cloth == nullptr)
        return;
    // A torn cloth stores the new pressure but keeps it switched off; the next Create clears the
    // torn state and applies the stored value.
    if (value > 0 && !m_Torn)
    {
        m_Cloth->setPressure(value);
        SetKitFlag(NX_CLF_PRESSURE, true);
    }
    else
        SetKitFlag(NX_CLF_PRESSURE, false);
}

void InteractiveCloth::SetCollisionResponse(float value)
{
    if (!Validate(value, kAtLeastZero))
        return;
    Store(m_CollisionResponse, value);
    if (m_Cloth == nullptr)
        return;
    // Zero is not sent as a coefficient: clearing the flag below is what turns two-way collision
    // off.
    if (value > 0)
        m_Cloth->setCollisionResponseCoefficient(value);
    SetKitFlag(NX_CLF_COLLISION_TWOWAY, value > 0);
}

void InteractiveCloth::SetTearFactor(float value)
{
    if (!Validate(value, kAtLeastZero))
        return;
    Store(m_TearFactor, value);
    if (m_Cloth == nullptr)
        return;
    // Compares the kit's tearable flag with the wanted state. Going from 0 to 0.5 rebuilds, 0.5 to
    // 0.8 just sends 1.8, and 0 to 0 does nothing.
    if (((m_Cloth->getFlags() & NX_CLF_TEARABLE) != 0) != (value > 0))
        Create();
    else if (value > 0)
        m_Cloth->setTearFactor(value + 1);
}

void InteractiveCloth::SetAttachmentTearFactor(float value)
{
    if (!Validate(value, kAtLeastZero))
        return;
    Store(m_AttachmentTearFactor, value);
    if (m_Cloth != nullptr && value > 0)
        m_Cloth->setAttachmentTearFactor(value + 1);
}

void InteractiveCloth::SetAttachmentResponse(float value)
{
    if (!Validate(value, kZeroToOne))
        return;
    Store(m_AttachmentResponse, value);
    if (m_Cloth != nullptr)
        m_Cloth->setAttachmentResponseCoefficient(value);
}

IMPLEMENT_OBJECT_CLASS(InteractiveCloth)
} // namespace Ardyn
