#pragma once

// A baked navigation mesh: the stored tile set and the terrains whose
// heightmaps give heights on it, and, once created, the live mesh, its path
// query and (when the tiles or terrains call for it) its height query.

#include <cstdint>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtr.h"

class dtNavMesh;
class dtNavMeshQuery;
class HeightMeshQuery;
class NavMeshDynamicConnections;

// A terrain placed at position whose heightmap the mesh was baked on.
struct HeightmapData
{
    Vector3f position;
    PPtr<Object> terrainData;

    static const char* GetTypeString() { return "HeightmapData"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

class NavMesh : public NamedObject
{
    DECLARE_OBJECT_CLASS(NavMesh, NamedObject)
public:
    enum
    {
        kQueryNodes = 2048
    };

    NavMesh(MemoryLabel label, ObjectCreationMode mode);

    // Creates the live mesh from the stored bytes.
    void OnLoaded(int mode) override;

    // Rebuilds the live mesh, query and height query from the stored data;
    // without a mesh when the data are empty ("Creating NavMesh failed" when
    // they are unusable).
    void Create();
    // Tells the navigation manager the mesh goes, then frees the mesh, the
    // query and the height query.
    void Cleanup();

    dtNavMesh* GetNavMesh() const { return m_NavMesh; }
    dtNavMeshQuery* GetNavMeshQuery() const { return m_NavMeshQuery; }
    HeightMeshQuery* GetHeightMeshQuery() const { return m_HeightMeshQuery; }
    // The off-mesh connections added to the live mesh at run time.
    NavMeshDynamicConnections& GetDynamicConnections() { return *m_DynamicConnections; }

    const dynamic_array<uint8_t>& GetMeshData() const { return m_MeshData; }
    // For the content builder and tests; Create() applies it.
    void SetMeshData(const uint8_t* data, size_t size);
    dynamic_array<HeightmapData>& GetHeightmaps() { return m_Heightmaps; }
    // The stored header flags of each tile slot's tile (0 for an empty slot).
    uint32_t GetTileFlags(int slot) const;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~NavMesh() override;

private:
    dynamic_array<uint8_t> m_MeshData;
    dynamic_array<HeightmapData> m_Heightmaps;
    dtNavMesh* m_NavMesh;
    dtNavMeshQuery* m_NavMeshQuery;
    HeightMeshQuery* m_HeightMeshQuery;
    dynamic_array<uint32_t> m_TileFlags;
    NavMeshDynamicConnections* m_DynamicConnections;
};
