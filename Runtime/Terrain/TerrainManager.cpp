/*
 * Draws the placed terrains for the current camera and answers height and physics queries about
 * terrain data. Each PlacedTerrain keeps one set of terrain, tree and detail renderers per camera,
 * built on first use by GetCameraRenderers and destroyed when it goes unused, the terrain moves or
 * its data is gone. PrepareTerrainsForCamera refreshes these sets and collects patches, links
 * neighbours, balances them, and then renders. Changes to a terrain wait in pendingChanges until
 * that pass. The manager keeps plain pointers to terrains, so a terrain must be removed before it
 * dies.
 */
#include "Runtime/Terrain/TerrainManager.h"

#include <algorithm>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/SceneLightList.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/QuadTreeNodeRenderer.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainPatchIndices.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/TerrainTransfer.h"
#include "Runtime/Terrain/TreeRenderer.h"

namespace
{
int CurrentFrame()
{
    return GetTimeManager().GetFrameCount();
}

Camera* CurrentCamera()
{
    CameraList* cameras = GetCameraListPtr();
    return cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
}

int LayerOf(const PlacedTerrain& terrain)
{
    return terrain.gameObject != nullptr ? int(terrain.gameObject->GetLayer()) : 0;
}

void DestroySet(PlacedTerrain::CameraRenderers& set)
{
    if (set.trees != nullptr)
        ARDYN_DELETE(set.trees, kMemTerrain);
    if (set.terrain != nullptr)
        ARDYN_DELETE(set.terrain, kMemTerrain);
    if (set.details != nullptr)
        ARDYN_DELETE(set.details, kMemTerrain);
    set.trees = nullptr;
    set.terrain = nullptr;
    set.details = nullptr;
}
} // namespace

Vector3f PlacedTerrain::GetPosition() const
{
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
}

void PlacedTerrain::FlushRenderers()
{
    for (CameraRenderers& set : cameraRenderers)
        DestroySet(set);
    // Swapping with an empty vector also gives its memory back, which clear would not. Pointers
    // handed out by GetCameraRenderers and FindTerrainRenderer are dead after this.
    std::vector<CameraRenderers>().swap(cameraRenderers);
}

void PlacedTerrain::PruneRenderers()
{
    const int frame = CurrentFrame();
    for (auto it = cameraRenderers.begin(); it != cameraRenderers.end();)
    {
        // A set last used in frame 150 is kept in frame 250 and dropped in frame 251. The unsigned
        // difference also drops sets stamped later than the current frame, as after a counter
        // restart, because it wraps to a huge number.
        if (uint32_t(frame) - uint32_t(it->lastUsedFrame) > 100u || it->camera == nullptr)
        {
            DestroySet(*it);
            it = cameraRenderers.erase(it);
        }
        else
            ++it;
    }
}

// A heightmap change reloads trees, details and terrain, a tree change only the trees, and a
// patch-error change only the precomputed errors. The flags are cleared once for all cameras, so
// every set must be served before that; sets built later start from the current data.
void PlacedTerrain::ApplyPendingChanges()
{
    if ((pendingChanges & kPatchErrorsChanged) != 0)
        for (CameraRenderers& set : cameraRenderers)
            set.terrain->ReloadPrecomputedError();
    if ((pendingChanges & (kHeightmapChanged | kTreesChanged)) != 0)
        for (CameraRenderers& set : cameraRenderers)
            set.trees->ReloadTrees();
    if ((pendingChanges & kHeightmapChanged) != 0)
    {
        for (CameraRenderers& set : cameraRenderers)
            set.details->ReloadAllDetails();
        for (CameraRenderers& set : cameraRenderers)
            set.terrain->ReloadAll();
    }
    pendingChanges = 0;
}

// Returns null when there is no current camera, it does not draw the terrain's layer, or the data
// cannot be resolved. The result points into the vector, so it holds only until the next set is
// added or removed.
PlacedTerrain::CameraRenderers* PlacedTerrain::GetCameraRenderers()
{
    Camera* camera = CurrentCamera();
    if (camera == nullptr || (camera->GetCullingMask() & (1u << LayerOf(*this))) == 0)
        return nullptr;
    for (CameraRenderers& set : cameraRenderers)
    {
        if (set.camera != camera)
            continue;
        if (ResolveTerrainReference(set.terrain->GetTerrainData()) != nullptr)
        {
            set.lastUsedFrame = CurrentFrame();
            return &set;
        }
        // All sets were built from the data that is now gone, so every camera's set goes. The loop
        // must end here, because its iterators died with the vector.
        FlushRenderers();
        break;
    }
    TerrainData* data = ResolveTerrainReference(terrainData);
    if (data == nullptr)
        return nullptr;
    const Vector3f position = GetPosition();
    CameraRenderers set;
    set.camera = camera;
    set.terrain = ARDYN_NEW(TerrainRenderer, kMemTerrain)(terrainData, position, lightmapIndex);
    set.trees = ARDYN_NEW(TreeRenderer, kMemTerrain)(data->GetTreeDatabase(), position, lightmapIndex);
    set.details = ARDYN_NEW(DetailRenderer, kMemTerrain)(terrainData, position, lightmapIndex);
    set.lastUsedFrame = CurrentFrame();
    cameraRenderers.push_back(set);
    return &cameraRenderers.back();
}

// Only looks a renderer up; unlike GetCameraRenderers it neither builds a set nor marks one as
// used.
TerrainRenderer* PlacedTerrain::FindTerrainRenderer()
{
    Camera* camera = CurrentCamera();
    if (camera == nullptr || (camera->GetCullingMask() & (1u << LayerOf(*this))) == 0)
        return nullptr;
    for (CameraRenderers& set : cameraRenderers)
        if (set.camera == camera)
            return set.terrain;
    return nullptr;
}

void PlacedTerrain::SetLightmapIndex(int index)
{
    lightmapIndex = index;
    for (CameraRenderers& set : cameraRenderers)
    {
        set.terrain->SetLightmapIndex(index);
        set.trees->SetLightmapIndex(index);
        set.details->SetLightmapIndex(uint8_t(index));
    }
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
    // With the terrain at x = 100 and 500 wide, a point at x = 225 gives u = 0.25. Both edges
    // count as inside; when the answer is false, height is left untouched.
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
    Camera* camera = CurrentCamera();
    for (PlacedTerrain* terrain : m_PlacedTerrains)
    {
        // This tests the mask passed in, while GetCameraRenderers tests the camera's own, so a
        // listed terrain can still have no set. The later loops check for that.
        if ((uint32_t(cullingMask) & (1u << LayerOf(*terrain))) == 0)
            continue;
        m_VisibleTerrains.push_back(terrain);
        const Vector3f position = terrain->GetPosition();
        // The renderers take the position when they are built, so any move, however small, throws
        // away the sets of all cameras.
        if (position.x != terrain->cachedPosition.x || position.y != terrain->cachedPosition.y ||
            position.z != terrain->cachedPosition.z)
        {
            terrain->cachedPosition = position;
            terrain->FlushRenderers();
        }
        // Old sets go first, so that no reload is spent on them.
        terrain->PruneRenderers();
        terrain->ApplyPendingChanges();
        PlacedTerrain::CameraRenderers* set = terrain->GetCameraRenderers();
        if (set == nullptr)
            continue;
        if (TerrainData* data = ResolveTerrainReference(terrain->terrainData))
            data->GetSplatDatabase().RecalculateBasemapIfDirty();
        if ((terrain->drawParts & PlacedTerrain::kDrawHeightmap) != 0 && camera != nullptr)
        {
            // A terrain that draws nothing but its heightmap gets the largest float in place of
            // its own base-map distance.
            const float distance = terrain->drawParts == PlacedTerrain::kDrawHeightmap
                                       ? std::numeric_limits<float>::max()
                                       : terrain->baseMapDistance;
            set->terrain->CollectPatches(*camera, terrain->maxLod, terrain->pixelError, distance);
        }
    }
    // A second loop, because links need the renderers of all visible terrains to exist already. A
    // neighbour this camera does not draw gives a null link.
    for (PlacedTerrain* terrain : m_VisibleTerrains)
    {
        TerrainRenderer* renderer = terrain->FindTerrainRenderer();
        if (renderer == nullptr || (terrain->drawParts & PlacedTerrain::kDrawHeightmap) == 0)
            continue;
        // The slots follow the order of neighbours, while SetNeighbors takes them as -x, +z, +x,
        // -z.
        TerrainRenderer* links[4] = {nullptr, nullptr, nullptr, nullptr};
        for (int side = 0; side < 4; ++side)
            if (terrain->neighbours[side] != nullptr)
                links[side] = terrain->neighbours[side]->FindTerrainRenderer();
        // The neighbours are kept towards -x, +x, -z, +z.
        renderer->SetNeighbors(links[0], links[3], links[1], links[2]);
    }
    // Balancing starts only when every link is set, and rendering only when all terrains are
    // balanced, so neither step works with half-updated neighbours.
    for (PlacedTerrain* terrain : m_VisibleTerrains)
    {
        TerrainRenderer* renderer = terrain->FindTerrainRenderer();
        if (renderer != nullptr && (terrain->drawParts & PlacedTerrain::kDrawHeightmap) != 0)
            renderer->BalanceNeighbours();
    }
    for (PlacedTerrain* terrain : m_VisibleTerrains)
    {
        PlacedTerrain::CameraRenderers* set = terrain->GetCameraRenderers();
        if (set == nullptr || camera == nullptr)
            continue;
        const int layer = LayerOf(*terrain);
        std::vector<Light*> lights;
        if (SceneLightList* sceneLights = GetSceneLightList())
            sceneLights->CollectLightsOfType(lights, 1, layer);
        if ((terrain->drawParts & PlacedTerrain::kDrawHeightmap) != 0)
            set->terrain->RenderPatches(camera, layer, terrain->castShadows,
                                        ResolveTerrainReference(terrain->materialTemplate));
        // Details and trees each need their draw part, the foliage switch and a distance above
        // 0.001.
        if ((terrain->drawParts & PlacedTerrain::kDrawDetails) != 0 && terrain->drawFoliage &&
            terrain->detailDistance > 0.001f)
            set->details->Render(*camera, terrain->detailDistance, layer, terrain->detailDensity);
        if ((terrain->drawParts & PlacedTerrain::kDrawTrees) != 0 && terrain->drawFoliage &&
            terrain->treeDistance > 0.001f)
            set->trees->Render(*camera, lights, terrain->billboardDistance, terrain->treeDistance,
                               terrain->crossFadeLength, layer);
    }
}

void TerrainManager::AssignLightmapIndex(int index)
{
    for (PlacedTerrain* terrain : m_PlacedTerrains)
        terrain->SetLightmapIndex(index);
}

void TerrainManager::AddPlacedTerrain(PlacedTerrain& terrain)
{
    // A terrain is listed once however often it is added, but each call makes it the current one.
    if (std::find(m_PlacedTerrains.begin(), m_PlacedTerrains.end(), &terrain) == m_PlacedTerrains.end())
        m_PlacedTerrains.push_back(&terrain);
    m_CurrentTerrain = &terrain;
}

void TerrainManager::RemovePlacedTerrain(PlacedTerrain& terrain)
{
    // Both lists and the current pointer must forget the terrain, or they would go on pointing at
    // it after its death.
    m_PlacedTerrains.erase(std::remove(m_PlacedTerrains.begin(), m_PlacedTerrains.end(), &terrain),
                           m_PlacedTerrains.end());
    m_VisibleTerrains.erase(std::remove(m_VisibleTerrains.begin(), m_VisibleTerrains.end(), &terrain),
                            m_VisibleTerrains.end());
    if (m_CurrentTerrain == &terrain)
        m_CurrentTerrain = nullptr;
}

void TerrainManager::ReleaseDeviceBuffers()
{
    for (PlacedTerrain* terrain : m_PlacedTerrains)
    {
        // The copy holds the same renderer pointers, so the unload reaches the live renderers,
        // which stay in place for RestoreDeviceBuffers.
        const std::vector<PlacedTerrain::CameraRenderers> sets = terrain->cameraRenderers;
        for (const PlacedTerrain::CameraRenderers& set : sets)
            set.terrain->UnloadVBOs();
    }
}

void TerrainManager::RestoreDeviceBuffers()
{
    for (PlacedTerrain* terrain : m_PlacedTerrains)
    {
        const std::vector<PlacedTerrain::CameraRenderers> sets = terrain->cameraRenderers;
        for (const PlacedTerrain::CameraRenderers& set : sets)
            set.terrain->ReloadVBOs();
    }
}

void TerrainManager::AddTreeSceneNodes(std::vector<SceneNode>& sceneNodes, std::vector<AABB>& bounds)
{
    // Goes through all placed terrains, not just the visible ones of the last camera pass, and
    // GetCameraRenderers may build a set here.
    for (PlacedTerrain* terrain : m_PlacedTerrains)
    {
        if ((terrain->drawParts & PlacedTerrain::kDrawTrees) == 0 || !terrain->drawFoliage ||
            !(terrain->treeDistance > 0.001f))
            continue;
        PlacedTerrain::CameraRenderers* set = terrain->GetCameraRenderers();
        if (set != nullptr && set->trees != nullptr)
            set->trees->CollectTreeRenderers(sceneNodes, bounds);
    }
}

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
    // Uninstalled before deletion, so that GetITerrainManager cannot return a manager that is
    // being destroyed.
    SetITerrainManager(nullptr);
    ARDYN_DELETE(static_cast<TerrainManager*>(manager), kMemTerrain);
    FreePatchIndexStrips();
    DestroyQuadTreeNodeRendererPool();
}
