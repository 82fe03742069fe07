#pragma once

// The terrain module's face towards the engine, installed when the terrain
// data class is initialised and cleared at its clean-up. Camera culling
// prepares and collects the placed terrains through it, terrain colliders
// take their height fields through it and the navigation height query asks
// it for terrain heights. Nothing is installed while the terrain module is
// not registered: callers test GetITerrainManager() for null.

#include <vector>

#include "Runtime/Core/Math/Vector3.h"

struct AABB;
class Heightmap;
class Object;
struct PlacedTerrain;
struct SceneNode;

class ITerrainManager
{
public:
    virtual ~ITerrainManager() {}

    // The kit height field of the heightmap (made on first use); null without
    // a physics module.
    virtual void* GetPhysicsHeightField(Heightmap& heightmap) = 0;
    // The kit material index of the heightmap's physic material (0 without).
    virtual int GetPhysicsMaterialIndex(Heightmap& heightmap) = 0;
    // (scale.x * (width - 1), scale.y, scale.z * (height - 1)).
    virtual Vector3f GetHeightmapSize(Heightmap& heightmap) = 0;
    // The world height under point of the terrain data object standing at
    // terrainPosition: true with terrainPosition.y plus the interpolated
    // heightmap height when object is a loaded terrain data and the point's
    // x and z lie over its rectangle (borders included); false otherwise.
    // Safe on job workers: it only reads and never loads.
    virtual bool SampleHeight(Object* object, const Vector3f& terrainPosition, const Vector3f& point,
                              float& height) = 0;
    // Selects and queues the patches, trees and details of every placed
    // terrain on a layer of cullingMask for the current camera.
    virtual void PrepareTerrainsForCamera(int cullingMask) = 0;
    virtual void AssignLightmapIndex(int index) = 0;
    // Placed terrains are not owned; adding one twice keeps one entry. The
    // added one becomes the current terrain.
    virtual void AddPlacedTerrain(PlacedTerrain& terrain) = 0;
    virtual void RemovePlacedTerrain(PlacedTerrain& terrain) = 0;
    virtual PlacedTerrain* GetCurrentTerrain() = 0;
    virtual const std::vector<PlacedTerrain*>& GetPlacedTerrains() = 0;
    virtual void ReleaseDeviceBuffers() = 0;
    virtual void RestoreDeviceBuffers() = 0;
    // Appends the culling entries and world bounds of this frame's mesh trees
    // of the current camera.
    virtual void AddTreeSceneNodes(std::vector<SceneNode>& sceneNodes, std::vector<AABB>& bounds) = 0;
};

ITerrainManager* GetITerrainManager();
void SetITerrainManager(ITerrainManager* terrainManager);
