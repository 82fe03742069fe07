/*
 * Turns the stored tile bytes into a live mesh, a path query over it and, where there is height
 * data, a height query. Loading ends in OnLoaded, which calls Create; Create starts with Cleanup,
 * so it can be run again after the stored bytes change. Its failing and empty exits leave the
 * three pointers null, so users of the getters must expect null.
 */
#include "Runtime/Navigation/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Navigation/HeightMeshQuery.h"
#include "Runtime/Navigation/NavMeshDynamicConnections.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavMeshSet.h"
#include "Runtime/Navigation/NavMeshTileFormat.h"
#include "Runtime/Objects/ImplementObjectClass.h"

namespace
{
// Raises the height probe 5% above the climb height: a walkableClimb of 0.4 gives an offset of
// 0.42.
const float kHeightOffsetPerClimb = 1.05f;
} // namespace

template <class TransferFunction> void HeightmapData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(position, "position", 0x200000);
    transfer.Transfer(terrainData, "terrainData");
}

NavMesh::NavMesh(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_MeshData(kMemNavigation), m_Heightmaps(kMemNavigation), m_NavMesh(nullptr),
      m_NavMeshQuery(nullptr), m_HeightMeshQuery(nullptr), m_TileFlags(kMemNavigation),
      m_DynamicConnections(ARDYN_NEW(NavMeshDynamicConnections, kMemNavigation)())
{
}

NavMesh::~NavMesh()
{
    // Cleanup still uses the dynamic connections, so they are deleted after it.
    Cleanup();
    ARDYN_DELETE(m_DynamicConnections, kMemNavigation);
}

void NavMesh::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    Create();
}

void NavMesh::SetMeshData(const uint8_t* data, size_t size)
{
    m_MeshData.assign(data, data + size);
}

uint32_t NavMesh::GetTileFlags(int slot) const
{
    return slot >= 0 && size_t(slot) < m_TileFlags.size() ? m_TileFlags[size_t(slot)] : 0u;
}

void NavMesh::Cleanup()
{
    if (m_NavMesh != nullptr)
    {
        // The manager hears of it while the mesh still exists; freeing first would hand it a
        // dangling pointer.
        if (NavMeshManager* manager = GetNavMeshManager())
            manager->OnNavMeshCleanup(m_NavMesh);
    }
    m_DynamicConnections->Forget();
    dtFreeNavMesh(m_NavMesh);
    m_NavMesh = nullptr;
    dtFreeNavMeshQuery(m_NavMeshQuery);
    m_NavMeshQuery = nullptr;
    if (m_HeightMeshQuery != nullptr)
        ARDYN_DELETE(m_HeightMeshQuery, kMemNavigation);
    m_HeightMeshQuery = nullptr;
    m_TileFlags.clear();
}

void NavMesh::Create()
{
    Cleanup();
    if (m_MeshData.empty())
        return;
    const NavMeshSet::Result result = NavMeshSet::Create(m_MeshData.data(), m_MeshData.size(), m_NavMesh);
    if (result == NavMeshSet::kFailed)
    {
        ErrorStringWithContext("Creating NavMesh failed", GetInstanceID());
        Cleanup();
        return;
    }
    // A set without tiles is no error, so this exit logs nothing.
    if (result == NavMeshSet::kEmpty || m_NavMesh == nullptr || m_NavMesh->getMaxTiles() == 0)
    {
        Cleanup();
        return;
    }
    // Has to run before GetTileFlags(0) below, which would otherwise read 0 from the cleared
    // array.
    NavMeshSet::ReadTileFlags(m_MeshData.data(), m_MeshData.size(), *m_NavMesh, m_TileFlags);

    m_NavMeshQuery = dtAllocNavMeshQuery();
    if (m_NavMeshQuery == nullptr || dtStatusFailed(m_NavMeshQuery->init(m_NavMesh, kQueryNodes)))
    {
        ErrorStringWithContext("Creating NavMesh failed", GetInstanceID());
        Cleanup();
        return;
    }

    // Detour keeps its non-const getTile private, so the cast selects the public const overload.
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(m_NavMesh)->getTile(0);
    // Slot 0 supplies the height flag and climb for the whole mesh; when it is empty, the mesh and
    // path query stay usable without a height query.
    if (tile == nullptr || tile->header == nullptr)
        return;
    const bool heightMesh = (GetTileFlags(0) & NavMeshTileFormat::kFlagHeightMesh) != 0;
    if (!heightMesh && m_Heightmaps.empty())
    {
        if (m_HeightMeshQuery != nullptr)
            ARDYN_DELETE(m_HeightMeshQuery, kMemNavigation);
        m_HeightMeshQuery = nullptr;
        return;
    }
    if (m_HeightMeshQuery == nullptr)
        m_HeightMeshQuery = ARDYN_NEW(HeightMeshQuery, kMemNavigation)();
    // The query keeps a pointer to this object's own list and resolves its terrains here, so
    // entries added later need another Create.
    m_HeightMeshQuery->Init(&m_Heightmaps, tile->header->walkableClimb * kHeightOffsetPerClimb);
}

template <class TransferFunction> void NavMesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_MeshData, "m_MeshData");
    transfer.Align();
    transfer.Transfer(m_Heightmaps, "m_Heightmaps");
}

IMPLEMENT_OBJECT_CLASS(NavMesh)
