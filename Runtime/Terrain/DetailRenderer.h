#pragma once

// The details of one terrain for one camera: each frame the grass wave
// advances, the detail patches within the view distance around the camera
// fetch their meshes per render mode from a cache (built on first use), the
// meshes within the distance and the frustum are queued on the camera as
// one-frame mesh renderers with the mode's material and a property block
// carrying the camera and wave, and cache entries not fetched in the frame
// are dropped at its end.

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Shaders/RendererPropertyBlock.h"

class Camera;
class Material;
class Mesh;
class TerrainData;

class DetailRenderer
{
public:
    enum
    {
        kModeCount = 3
    };
    struct CacheEntry
    {
        // Several when the patch passes the vertex limit of one mesh.
        std::vector<Mesh*> meshes;
        bool visible = false;
        bool empty = false;
        bool generated = false;
        int lastUsedFrame = 0;
        int x = 0, z = 0;
    };
    typedef std::map<int, CacheEntry> PatchMeshCache;

    DetailRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int lightmapIndex);
    ~DetailRenderer();
    DetailRenderer(const DetailRenderer&) = delete;
    DetailRenderer& operator=(const DetailRenderer&) = delete;

    void Cleanup();
    void ReloadAllDetails();
    CacheEntry& GetPatchMesh(int x, int z, int lightmapIndex, int renderMode, float density);
    void Render(Camera& camera, float viewDistance, int layer, float density);

    Material* GetMaterial(int mode) const { return m_Materials[mode]; }
    const PatchMeshCache& GetCache(int mode) const { return m_Caches[mode]; }
    // The one-frame renderers queued by the last render.
    int GetQueuedCount() const { return m_QueuedCount; }
    float GetWavePhase() const { return m_WavePhase; }
    int GetFrame() const { return m_Frame; }
    void SetPosition(const Vector3f& position) { m_Position = position; }
    // Kept in 8 bits.
    void SetLightmapIndex(uint8_t index) { m_LightmapIndex = index; }

private:
    void DestroyEntry(CacheEntry& entry);

    Material* m_Materials[kModeCount] = {nullptr, nullptr, nullptr};
    PPtr<TerrainData> m_TerrainData;
    Vector3f m_TerrainSize{0, 0, 0};
    uint8_t m_LightmapIndex;
    PatchMeshCache m_Caches[kModeCount];
    Vector3f m_Position;
    int m_Frame = 0;
    float m_WavePhase = 0;
    int m_QueuedCount = 0;
};
