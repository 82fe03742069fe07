#include "Runtime/Terrain/TerrainManager.h"

#include <algorithm>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainPatchIndices.h"

Vector3f PlacedTerrain::GetPosition() const
{
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
}

void* TerrainManager::GetPhysicsHeightField(Heightmap& heightmap)
{
    return heightmap.GetNxHeightField();
}

int TerrainManager::GetPhysicsMaterialIndex(Heightmap& heightmap)
{
    return heightmap.GetMaterialIndex();
}

Vector3f TerrainManager::GetHeightmapSize(Heightmap& heightmap)
{
    return heightmap.GetSize();
}

bool TerrainManager::SampleHeight(Object* object, const Vector3f& terrainPosition, const Vector3f& point,
                                  float& height)
{
    // Only reads: safe beside other readers on the job workers.
    if (object == nullptr || !IsDerivedFrom(object->GetClassID(), ClassID::TerrainData))
        return false;
    const Heightmap& heightmap = static_cast<TerrainData*>(object)->GetHeightmap();
    if (heightmap.GetWidth() < 1 || heightmap.GetHeightSamples() < 1)
        return false;
    const Vector3f size = heightmap.GetSize();
    const float u = (point.x - terrainPosition.x) * (1.0f / size.x);
    const float v = (point.z - terrainPosition.z) * (1.0f / size.z);
    // NaN fails both tests and so answers false.
    if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f))
        return false;
    height = terrainPosition.y + heightmap.GetInterpolatedHeight(u, v);
    return true;
}

void TerrainManager::PrepareTerrainsForCamera(int cullingMask)
{
    m_VisibleTerrains.clear();
    for (PlacedTerrain* terrain : m_PlacedTerrains)
    {
        const int layer = terrain->gameObject != nullptr ? terrain->gameObject->GetLayer() : 0;
        if ((cullingMask & (1 << layer)) == 0)
            continue;
        m_VisibleTerrains.push_back(terrain);
        const Vector3f position = terrain->GetPosition();
        if (position != terrain->cachedPosition)
            terrain->cachedPosition = position;
    }
}

void TerrainManager::AssignLightmapIndex(int index)
{
    for (PlacedTerrain* terrain : m_PlacedTerrains)
        terrain->SetLightmapIndex(index);
}

void TerrainManager::AddPlacedTerrain(PlacedTerrain& terrain)
{
    if (std::find(m_PlacedTerrains.begin(), m_PlacedTerrains.end(), &terrain) == m_PlacedTerrains.end())
        m_PlacedTerrains.push_back(&terrain);
    m_CurrentTerrain = &terrain;
}

void TerrainManager::RemovePlacedTerrain(PlacedTerrain& terrain)
{
    m_PlacedTerrains.erase(std::remove(m_PlacedTerrains.begin(), m_PlacedTerrains.end(), &terrain),
                           m_PlacedTerrains.end());
    m_VisibleTerrains.erase(std::remove(m_VisibleTerrains.begin(), m_VisibleTerrains.end(), &terrain),
                            m_VisibleTerrains.end());
    if (m_CurrentTerrain == &terrain)
        m_CurrentTerrain = nullptr;
}

void TerrainManager::ReleaseDeviceBuffers() {}

void TerrainManager::RestoreDeviceBuffers() {}

void TerrainManager::AddTreeSceneNodes(std::vector<SceneNode>&, std::vector<AABB>&) {}

void CreateTerrainManager()
{
    if (GetITerrainManager() != nullptr)
        return;
    SetITerrainManager(ARDYN_NEW(TerrainManager, kMemTerrain)());
}

void DestroyTerrainManager()
{
    ITerrainManager* manager = GetITerrainManager();
    if (manager == nullptr)
        return;
    SetITerrainManager(nullptr);
    ARDYN_DELETE(static_cast<TerrainManager*>(manager), kMemTerrain);
    FreePatchIndexStrips();
}
