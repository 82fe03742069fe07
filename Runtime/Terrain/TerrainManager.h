#pragma once

// The terrain module's one ITerrainManager: the placed terrains standing in
// the scene, and the height-field, size and height queries other modules
// ask of terrain data.

#include <vector>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Player/ModuleInterfaces/ITerrainManager.h"
#include "Runtime/Terrain/TreeRenderer.h"

class Camera;
class DetailRenderer;
class Material;
class TerrainData;
class TerrainRenderer;
namespace Ardyn
{
class GameObject;
}

// One terrain standing in a scene with its drawing settings; owned by
// whatever places it, not by the manager.
struct PlacedTerrain
{
    enum DrawParts
    {
        kDrawHeightmap = 1,
        kDrawTrees = 2,
        kDrawDetails = 4
    };
    enum PendingChanges
    {
        kHeightmapChanged = 1,
        kTreesChanged = 2,
        kPatchErrorsChanged = 4
    };

    PPtr<TerrainData> terrainData;
    Vector3f cachedPosition{0, 0, 0};
    Ardyn::GameObject* gameObject = nullptr;
    float pixelError = 5;
    int maxLod = 0;
    float baseMapDistance = 1000;
    int lightmapIndex = -1;
    float treeDistance = 5000;
    float billboardDistance = 50;
    float crossFadeLength = 5;
    float detailDistance = 80;
    float detailDensity = 1;
    bool castShadows = true;
    bool drawFoliage = true;
    PPtr<Material> materialTemplate;
    // Towards -x, +x, -z and +z.
    PlacedTerrain* neighbours[4] = {nullptr, nullptr, nullptr, nullptr};
    int drawParts = kDrawHeightmap | kDrawTrees | kDrawDetails;
    int pendingChanges = 0;

    // The three renderers of the terrain for one camera, owned.
    struct CameraRenderers
    {
        Camera* camera = nullptr;
        TerrainRenderer* terrain = nullptr;
        TreeRenderer* trees = nullptr;
        DetailRenderer* details = nullptr;
        int lastUsedFrame = 0;
    };
    std::vector<CameraRenderers> cameraRenderers;

    PlacedTerrain() = default;
    ~PlacedTerrain() { FlushRenderers(); }
    PlacedTerrain(const PlacedTerrain&) = delete;
    PlacedTerrain& operator=(const PlacedTerrain&) = delete;

    // The world position of the game object's transform (zero without one).
    Vector3f GetPosition() const;
    // Destroys every camera's renderers.
    void FlushRenderers();
    // Destroys the sets unused for more than 100 frames or without camera.
    void PruneRenderers();
    void ApplyPendingChanges();
    // The set of the camera list's current camera, made when missing; none
    // when that camera does not see the terrain's layer or the terrain data
    // does not resolve.
    CameraRenderers* GetCameraRenderers();
    TerrainRenderer* FindTerrainRenderer();
    void SetLightmapIndex(int index);
};

class TerrainManager : public ITerrainManager
{
public:
    TerrainManager() = default;
    ~TerrainManager() override = default;

    void* GetPhysicsHeightField(Heightmap& heightmap) override;
    int GetPhysicsMaterialIndex(Heightmap& heightmap) override;
    Vector3f GetHeightmapSize(Heightmap& heightmap) override;
    bool SampleHeight(Object* object, const Vector3f& terrainPosition, const Vector3f& point,
                      float& height) override;
    void PrepareTerrainsForCamera(int cullingMask) override;
    void AssignLightmapIndex(int index) override;
    void AddPlacedTerrain(PlacedTerrain& terrain) override;
    void RemovePlacedTerrain(PlacedTerrain& terrain) override;
    PlacedTerrain* GetCurrentTerrain() override { return m_CurrentTerrain; }
    const std::vector<PlacedTerrain*>& GetPlacedTerrains() override { return m_PlacedTerrains; }
    void ReleaseDeviceBuffers() override;
    void RestoreDeviceBuffers() override;
    void AddTreeSceneNodes(std::vector<SceneNode>& sceneNodes, std::vector<AABB>& bounds) override;

    const std::vector<PlacedTerrain*>& GetVisibleTerrains() const { return m_VisibleTerrains; }

private:
    std::vector<PlacedTerrain*> m_VisibleTerrains;
    std::vector<PlacedTerrain*> m_PlacedTerrains;
    PlacedTerrain* m_CurrentTerrain = nullptr;
};

void CreateTerrainManager();
void DestroyTerrainManager();
