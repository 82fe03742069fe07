/*
 * Connects the scene's NavMesh asset to the navigation manager and edits the off-mesh connections
 * of its live mesh. Loading rebuilds the mesh from the asset and then hands it to the manager, in
 * that order. The connection methods resolve the asset on each call and go on only when it has a
 * live mesh. They look among the dynamic connections or the baked ones, and cost or activation
 * changes raise the crowd's change counter.
 */
#include "Runtime/Navigation/NavMeshSettings.h"

#include <DetourNavMesh.h>

#include <algorithm>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Navigation/HeightMeshQuery.h"
#include "Runtime/Navigation/NavMeshCrowd.h"
#include "Runtime/Navigation/NavMeshTileFormat.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/ManagerContext.h"

NavMeshSettings* GetNavMeshSettings()
{
    return static_cast<NavMeshSettings*>(GetManagerPtrByIndex(kNavMeshSettingsSlot));
}

NavMeshSettings::NavMeshSettings(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

NavMeshSettings::~NavMeshSettings()
{
    // The manager is created and destroyed with the class, not with this object, so it is only
    // emptied here and may be absent.
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->Cleanup();
}

void NavMeshSettings::InitializeClass()
{
    CreateNavMeshManager();
}

void NavMeshSettings::CleanupClass()
{
    DestroyNavMeshManager();
}

NavMesh* NavMeshSettings::GetNavMeshAsset()
{
    return m_NavMesh.Resolve();
}

void NavMeshSettings::SetNavMeshAsset(NavMesh* navMesh)
{
    // Only the pointer changes; the mesh is created and the manager started on it in OnLoaded.
    m_NavMesh = navMesh;
}

dtNavMesh* NavMeshSettings::GetNavMesh()
{
    NavMesh* navMesh = m_NavMesh.Resolve();
    return navMesh != nullptr ? navMesh->GetNavMesh() : nullptr;
}

namespace
{
// Does nothing when there is no manager or no crowd, so the edits below also work without one.
void BumpChangeCounter()
{
    NavMeshManager* manager = GetNavMeshManager();
    if (NavMeshCrowd* crowd = manager != nullptr ? manager->GetCrowd() : nullptr)
        crowd->BumpChangeCounter();
}

// Uses the checked lookup, so a stale or foreign reference gives false instead of reading a wrong
// polygon.
bool IsConnectionPolygon(const dtNavMesh& mesh, uint32_t reference)
{
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    return reference != 0 && dtStatusSucceed(mesh.getTileAndPolyByRef(reference, &tile, &poly)) &&
           poly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION;
}
} // namespace

bool NavMeshSettings::BindOffMeshLink(uint32_t reference, uint32_t userID)
{
    dtNavMesh* mesh = GetNavMesh();
    // This check must come first: the library answers null for a polygon that is not a connection,
    // and the result is written through below.
    if (mesh == nullptr || !IsConnectionPolygon(*mesh, reference))
        return false;
    // The library hands out its connections read-only; the mesh is ours.
    const_cast<dtOffMeshConnection*>(mesh->getOffMeshConnectionByRef(reference))->userId = userID;
    return true;
}

void NavMeshSettings::SetOffMeshLinkCost(uint32_t reference, float cost)
{
    dtNavMesh* mesh = GetNavMesh();
    if (mesh == nullptr)
        return;
    // Every negative cost is stored as -1, which the query filter reads as "use the area's cost":
    // -5 becomes -1, while 0 stays 0 and makes the connection free.
    const float stored = cost < 0.0f ? -1.0f : cost;
    if (NavMeshDynamicConnections::Connection* connection = GetOffMeshConnection(reference))
    {
        connection->cost = stored;
    }
    else if (IsConnectionPolygon(*mesh, reference))
    {
        // The asset needs no null test here, because a non-null mesh was just obtained through it.
        m_NavMesh.Resolve()->GetDynamicConnections().SetBakedCost(reference, stored);
    }
    else
    {
        // An unknown reference changes nothing, so it leaves the change counter alone.
        return;
    }
    BumpChangeCounter();
}

float NavMeshSettings::GetOffMeshLinkCost(uint32_t reference)
{
    dtNavMesh* mesh = GetNavMesh();
    if (mesh == nullptr)
        return -1.0f;
    if (NavMeshDynamicConnections::Connection* connection = GetOffMeshConnection(reference))
        return connection->cost;
    return m_NavMesh.Resolve()->GetDynamicConnections().GetBakedCost(reference);
}

void NavMeshSettings::SetOffMeshLinkActivated(uint32_t reference, bool activated)
{
    dtNavMesh* mesh = GetNavMesh();
    NavMesh* navMesh = m_NavMesh.Resolve();
    // The mesh test has to stand first: a live mesh implies a resolved asset, which makes the use
    // of navMesh valid. The unchecked lookup below relies on GetBakedIndex having accepted the
    // reference.
    if (mesh == nullptr || navMesh->GetDynamicConnections().GetBakedIndex(*mesh, reference) < 0)
        return;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    mesh->getTileAndPolyByRefUnsafe(reference, &tile, &poly);
    const unsigned area = poly->getArea();
    // Flags of 0 make PassFilter refuse the polygon, whatever the mask. Activating rebuilds them
    // from the area, which the polygon still holds: area 3 passes 1 << 3 = 8 to the conversion. An
    // area of 32 or more passes 0 rather than being shifted out of range.
    mesh->setPolyFlags(reference, activated ? NavMeshTileFormat::ToLibraryFlags(area < 32 ? 1u << area : 0u) : 0);
    BumpChangeCounter();
}

uint32_t NavMeshSettings::AddOffMeshConnection(const Vector3f& start, const Vector3f& end, uint32_t userID,
                                               bool bidirectional, uint32_t area)
{
    NavMesh* navMesh = m_NavMesh.Resolve();
    dtNavMesh* mesh = GetNavMesh();
    if (mesh == nullptr || navMesh->GetNavMeshQuery() == nullptr)
        return 0;
    const dtPolyRef reference = navMesh->GetDynamicConnections().Add(*mesh, *navMesh->GetNavMeshQuery(), &start.x,
                                                                     &end.x, userID, bidirectional, area);
    // A reference of 0 means no connection was added, so existing paths are left as they are.
    if (reference != 0)
        BumpChangeCounter();
    return reference;
}

void NavMeshSettings::RemoveOffMeshConnection(uint32_t reference)
{
    NavMesh* navMesh = m_NavMesh.Resolve();
    dtNavMesh* mesh = GetNavMesh();
    if (mesh == nullptr || navMesh->GetDynamicConnections().Get(*mesh, reference) == nullptr)
        return;
    navMesh->GetDynamicConnections().Remove(*mesh, reference);
    BumpChangeCounter();
}

NavMeshDynamicConnections::Connection* NavMeshSettings::GetOffMeshConnection(uint32_t reference)
{
    NavMesh* navMesh = m_NavMesh.Resolve();
    dtNavMesh* mesh = GetNavMesh();
    return mesh != nullptr ? navMesh->GetDynamicConnections().Get(*mesh, reference) : nullptr;
}

void NavMeshSettings::RemoveAllOffMeshConnections()
{
    NavMesh* navMesh = m_NavMesh.Resolve();
    if (dtNavMesh* mesh = GetNavMesh())
        navMesh->GetDynamicConnections().RemoveAll(*mesh);
}

void NavMeshSettings::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    NavMeshManager* manager = GetNavMeshManager();
    NavMesh* navMesh = m_NavMesh.Resolve();
    if (navMesh != nullptr)
    {
        // Always from the stored bytes: carved tiles return to their baked form.
        navMesh->Create();
        // Has to follow Create, since the mesh, height query and connections handed over are read
        // from the asset as just rebuilt.
        if (manager != nullptr)
            manager->Initialize(navMesh->GetNavMesh(), navMesh->GetHeightMeshQuery(),
                                &navMesh->GetDynamicConnections());
        return;
    }
    if (manager != nullptr)
    {
        // Without an asset the manager is emptied and started again with no mesh, so it does not
        // go on with that of an earlier scene.
        manager->Cleanup();
        manager->Initialize(nullptr, nullptr);
    }
}

template <class TransferFunction> void NavMeshSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Only the asset pointer is added to the base's data; the live mesh is built again on loading.
    transfer.Transfer(m_NavMesh, "m_NavMesh");
}

IMPLEMENT_OBJECT_CLASS(NavMeshSettings, &NavMeshSettings::InitializeClass, nullptr, &NavMeshSettings::CleanupClass)
