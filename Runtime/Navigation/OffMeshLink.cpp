/*
 * Keeps a link's connection in the navigation mesh in step with its transforms and settings. A
 * baked link with fixed positions goes through ApplyBakedActivation, which only switches the
 * stored connection. Other links go through UpdateRuntimeConnection, which drops the old dynamic
 * connection and adds a new one. SetStart and SetEnd only raise m_RebuildNeeded, and the next
 * Update acts on it. m_RuntimeConnection is the handle of the dynamic connection, with 0 meaning
 * none.
 */
#include "Runtime/Navigation/OffMeshLink.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Navigation/NavMeshDynamicConnections.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/Transform.h"

namespace
{
// "Not Walkable": no connection is ever made on it.
const uint32_t kNotWalkableLayer = 1;
// Layers are unsigned, so one upper bound is enough: 31 passes and 32 is refused.
const uint32_t kLayerCount = 32;
} // namespace

OffMeshLink::OffMeshLink(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_NavMeshLayer(0), m_AutoUpdatePositions(false), m_RebuildNeeded(false), m_DtPolyRef(0),
      m_RuntimeConnection(0), m_ManagerIndex(-1), m_CostOverride(-1.0f), m_BiDirectional(true), m_Activated(true)
{
}

OffMeshLink::~OffMeshLink()
{
    // The manager was given this object by reference, so the link has to leave its list before the
    // memory goes.
    RemoveRuntimeConnection(true);
}

void OffMeshLink::Register()
{
    // AddRuntimeConnection comes here on every rebuild; the -1 test keeps a listed link from being
    // registered again.
    if (NavMeshManager* manager = GetNavMeshManager(); manager != nullptr && m_ManagerIndex == -1)
        manager->RegisterOffMeshLink(*this);
}

Transform* OffMeshLink::GetStart() const
{
    return m_Start.Resolve();
}

Transform* OffMeshLink::GetEnd() const
{
    return m_End.Resolve();
}

void OffMeshLink::SetStart(Transform* start)
{
    m_Start = start;
    m_RebuildNeeded = true;
}

void OffMeshLink::SetEnd(Transform* end)
{
    m_End = end;
    m_RebuildNeeded = true;
}

void OffMeshLink::OnLoaded(int mode)
{
    // On an active object this may already call Enlist, so a connection can exist before the code
    // below runs.
    Super::OnLoaded(mode);
    // Without a baked reference, or when the link follows its ends, the connection is left to a
    // later Update, which needs the link in the manager's list.
    if (m_DtPolyRef == 0 || m_AutoUpdatePositions)
    {
        m_RebuildNeeded = true;
        Register();
        return;
    }
    // A fixed baked link needs neither a dynamic connection nor per-frame updates, so both are
    // dropped before binding.
    RemoveRuntimeConnection(true);
    NavMeshSettings* settings = GetNavMeshSettings();
    // Cost and activation are pushed only after the bind succeeds; on failure the settings get
    // neither.
    if (settings != nullptr && settings->BindOffMeshLink(m_DtPolyRef, uint32_t(GetInstanceID())))
    {
        settings->SetOffMeshLinkCost(m_DtPolyRef, m_CostOverride);
        settings->SetOffMeshLinkActivated(m_DtPolyRef, m_Activated);
    }
}

void OffMeshLink::ApplyBakedActivation(bool activated)
{
    if (NavMeshSettings* settings = GetNavMeshSettings(); settings != nullptr && m_DtPolyRef != 0)
        settings->SetOffMeshLinkActivated(m_DtPolyRef, activated);
}

void OffMeshLink::Enlist()
{
    if (m_DtPolyRef != 0 && !m_AutoUpdatePositions)
        ApplyBakedActivation(m_Activated);
    else
        UpdateRuntimeConnection();
}

void OffMeshLink::Delist()
{
    RemoveRuntimeConnection(true);
    // A disabled baked link stays as active as m_Activated says.
    if (m_DtPolyRef != 0 && !m_AutoUpdatePositions)
        ApplyBakedActivation(m_Activated);
}

void OffMeshLink::UpdateRuntimeConnection()
{
    // Returning here leaves m_RebuildNeeded as it was, so a pending rebuild is not lost while the
    // object is inactive.
    Ardyn::GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    // A link that follows its ends replaces its baked connection.
    if (m_DtPolyRef != 0)
        ApplyBakedActivation(false);
    // Removal must come first, because AddRuntimeConnection does nothing while a handle is held.
    // Passing false keeps the link in the manager's list.
    RemoveRuntimeConnection(false);
    AddRuntimeConnection();
    // Cleared even if no connection was made. A link that follows its ends tries again through
    // HasEndpointMoved; others wait until something raises the flag.
    m_RebuildNeeded = false;
}

void OffMeshLink::AddRuntimeConnection()
{
    // Registration comes before the checks, so a link that gets no connection now can still be
    // updated later.
    Register();
    Transform* start = GetStart();
    Transform* end = GetEnd();
    NavMeshSettings* settings = GetNavMeshSettings();
    // Reported only for an activated link without a connection, so a switched-off link with a bad
    // layer stays quiet.
    if (m_NavMeshLayer >= kLayerCount && m_RuntimeConnection == 0 && m_Activated)
    {
        ErrorStringWithContext(FormatString("OffMeshLink: navigation layer %u does not exist (the layers are 0 to 31); "
                                            "the link gets no connection",
                                            m_NavMeshLayer)
                                   .c_str(),
                               GetInstanceID());
        return;
    }
    if (m_RuntimeConnection != 0 || !m_Activated || start == nullptr || end == nullptr ||
        m_NavMeshLayer == kNotWalkableLayer || settings == nullptr || settings->GetNavMesh() == nullptr)
        return;
    m_RuntimeConnection = settings->AddOffMeshConnection(start->GetPosition(), end->GetPosition(),
                                                         uint32_t(GetInstanceID()), m_BiDirectional, m_NavMeshLayer);
    // The cost belongs to the connection, so each newly added one has to be given it again.
    if (m_RuntimeConnection != 0)
        settings->SetOffMeshLinkCost(m_RuntimeConnection, m_CostOverride);
}

// Compares the transforms with the points stored in the connection, not with the last frame, so
// slow drift adds up. With a radius of 0.5 the limit is 0.25 squared: a move of 0.4 (0.16) keeps
// the connection, and one of 0.5 (0.25) rebuilds it.
bool OffMeshLink::HasEndpointMoved() const
{
    Transform* start = GetStart();
    Transform* end = GetEnd();
    // A missing end counts as not moved; a rebuild could not add a connection anyway.
    if (start == nullptr || end == nullptr)
        return false;
    NavMeshSettings* settings = GetNavMeshSettings();
    const NavMeshDynamicConnections::Connection* connection =
        settings != nullptr && m_RuntimeConnection != 0 ? settings->GetOffMeshConnection(m_RuntimeConnection) : nullptr;
    // No connection to compare with counts as moved, so Update tries to make one.
    if (connection == nullptr)
        return true;
    const float radiusSquared = connection->radius * connection->radius;
    const Vector3f startPoint(connection->start[0], connection->start[1], connection->start[2]);
    const Vector3f endPoint(connection->end[0], connection->end[1], connection->end[2]);
    return SqrMagnitude(start->GetPosition() - startPoint) >= radiusSquared ||
           SqrMagnitude(end->GetPosition() - endPoint) >= radiusSquared;
}

void OffMeshLink::RemoveRuntimeConnection(bool unregister)
{
    if (m_RuntimeConnection != 0)
    {
        if (NavMeshSettings* settings = GetNavMeshSettings())
            settings->RemoveOffMeshConnection(m_RuntimeConnection);
        // Zeroed even when there are no settings to ask, so a stale handle is never used again.
        m_RuntimeConnection = 0;
    }
    if (unregister)
    {
        if (NavMeshManager* manager = GetNavMeshManager())
            manager->UnregisterOffMeshLink(*this);
    }
}

void OffMeshLink::Update()
{
    // A raised flag skips the distance test; otherwise only links that follow their ends pay for
    // it.
    if (!m_RebuildNeeded)
    {
        if (!m_AutoUpdatePositions)
            return;
        m_RebuildNeeded = HasEndpointMoved();
        if (!m_RebuildNeeded)
            return;
    }
    UpdateRuntimeConnection();
}

void OffMeshLink::SetActivated(bool activated)
{
    m_Activated = activated;
    // A fixed baked link switches at once. Otherwise the rebuild removes the old connection, and
    // adds a new one only if m_Activated is set.
    if (m_DtPolyRef != 0 && !m_AutoUpdatePositions)
        ApplyBakedActivation(activated);
    else
        m_RebuildNeeded = true;
}

void OffMeshLink::SetCostOverride(float cost)
{
    // Every negative cost is stored as -1, so -3 becomes -1, while 0 stays a real override of 0.
    m_CostOverride = cost < 0.0f ? -1.0f : cost;
    NavMeshSettings* settings = GetNavMeshSettings();
    // The dynamic connection takes precedence, since it replaces the baked one while it exists.
    const uint32_t reference = m_RuntimeConnection != 0 ? m_RuntimeConnection : m_DtPolyRef;
    if (settings != nullptr && reference != 0)
        settings->SetOffMeshLinkCost(reference, m_CostOverride);
}

void OffMeshLink::SetAutoUpdatePositions(bool value)
{
    // Turning this off raises no rebuild and leaves any existing dynamic connection in place.
    m_AutoUpdatePositions = value;
    if (value)
    {
        m_RebuildNeeded = true;
        Register();
    }
}

// The runtime handle, manager index and rebuild flag are not transferred; they describe only the
// live object.
template <class TransferFunction> void OffMeshLink::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_NavMeshLayer, "m_NavMeshLayer");
    transfer.Transfer(m_Start, "m_Start");
    transfer.Transfer(m_End, "m_End");
    transfer.Transfer(m_DtPolyRef, "m_DtPolyRef", kMetaHideInEditor);
    transfer.Transfer(m_CostOverride, "m_CostOverride");
    transfer.Align();
    transfer.Transfer(m_BiDirectional, "m_BiDirectional");
    transfer.Transfer(m_Activated, "m_Activated");
    transfer.Transfer(m_AutoUpdatePositions, "m_AutoUpdatePositions");
}

IMPLEMENT_OBJECT_CLASS(OffMeshLink)
