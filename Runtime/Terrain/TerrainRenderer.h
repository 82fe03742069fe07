#pragma once

// The height surface of one terrain for one camera: one node per patch of
// every level, a screen-space error selection of the patches to draw, drawn
// neighbours kept within one level of each other (also across neighbouring
// terrains), edge masks that pick one of the sixteen shared index strips, and
// a pool of patch vertex buffers. Near patches are queued once per splat
// material, far ones once with the base-map material; a queued patch builds
// its vertices and indices at its first draw of the frame.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Terrain/Heightmap.h"

class Camera;
class ChannelBindings;
class Material;
class QuadTreeNodeRenderer;
class SplatMaterials;
class TerrainData;
class VBO;

struct TerrainPatchNode
{
    enum State
    {
        kNotDrawn = 0,
        kSplit = 1,
        kDrawn = 2
    };
    enum Flags
    {
        kNearerThanBasemap = 1,
        kVerticesDirty = 2,
        kIndicesDirty = 4
    };
    VBO* vbo = nullptr;
    TerrainPatchDrawRecord draw;
    AABB localBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    int edgeMask = -1;
    float error = 1.0f;
    int state = kNotDrawn;
    int previousState = kNotDrawn;
    int x = 0, z = 0, level = 0;
    AABB worldBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    uint8_t flags = 0;
};

class TerrainRenderer : public TerrainNeighbours
{
public:
    TerrainRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int lightmapIndex);
    ~TerrainRenderer() override;
    TerrainRenderer(const TerrainRenderer&) = delete;
    TerrainRenderer& operator=(const TerrainRenderer&) = delete;

    TerrainNeighbours* GetNeighbour(int side) const override { return m_Neighbours[side]; }
    TerrainData* GetNeighbourTerrainData() const override;
    void SetNeighbors(TerrainRenderer* negativeX, TerrainRenderer* positiveZ, TerrainRenderer* positiveX,
                      TerrainRenderer* negativeZ);
    TerrainRenderer* GetNeighbourRenderer(int side) const { return m_Neighbours[side]; }

    // The LOD pass for a camera: the largest screen error in pixels and the
    // distance beyond which patches use the base map.
    void CollectPatches(Camera& camera, int maximumLOD, float pixelError, float basemapDistance);
    // The same from a camera position and LOD factor (viewport height / (2
    // pixel error tan(fov / 2))).
    void CollectPatchesFrom(const Vector3f& cameraPosition, float lodFactor, int maximumLOD,
                            float basemapDistance);
    // After every terrain of the camera has collected its patches.
    void BalanceNeighbours();
    // Fetches the materials and queues one patch renderer per drawn patch
    // and material on the camera (the scene without one), releasing the
    // buffers of patches no longer drawn.
    void RenderPatches(Camera* camera, int layer, bool castShadows, Material* materialTemplate);
    // What a queued patch renderer draws: builds what is dirty, then draws
    // the node's buffer.
    void DrawPatch(int node, const ChannelBindings& channels);

    void ReloadPrecomputedError();
    void ReloadAll();
    void UnloadVBOs();
    void ReloadVBOs() {}

    // Node lookup across neighbouring terrains (none when absent).
    TerrainPatchNode* FindNode(int x, int z, int level);
    TerrainPatchNode* FindNodeAndRenderer(int x, int z, int level, TerrainRenderer*& owner);
    int ComputeEdgeMask(const TerrainPatchNode& node);

    std::vector<TerrainPatchNode>& GetNodes() { return m_Nodes; }
    TerrainPatchNode& GetRoot() { return m_Nodes.back(); }
    TerrainPatchNode& GetNode(int x, int z, int level);
    int GetLevels() const { return m_Levels; }
    int GetMaximumLOD() const { return m_MaximumLOD; }
    float GetLODFactor() const { return m_LODFactor; }
    // The patch renderers queued and not yet released, in queue order.
    List<QuadTreeNodeRenderer>& GetQueuedRenderers() { return m_Queued; }
    std::vector<QuadTreeNodeRenderer*> GetQueuedPatches() const;
    const std::vector<VBO*>& GetFreeVBOs() const { return m_FreeVBOs; }
    PPtr<TerrainData> GetTerrainData() const { return m_TerrainData; }
    const Vector3f& GetPosition() const { return m_Position; }
    void SetPosition(const Vector3f& position) { m_Position = position; }
    void SetLightmapIndex(int index) { m_LightmapIndex = index; }
    SplatMaterials& GetSplatMaterials() { return *m_SplatMaterials; }

private:
    void BuildPatchNodes();
    TerrainPatchNode* Child(const TerrainPatchNode& node, int child);
    TerrainPatchNode* Parent(const TerrainPatchNode& node);
    float SquaredDistance(const TerrainPatchNode& node) const;
    void SelectLOD(TerrainPatchNode& node);
    void MarkDrawn(TerrainPatchNode& node);
    void SetSubtreeState(TerrainPatchNode& node, int state);
    void BalanceNode(TerrainPatchNode& node);
    void ForceSplit(TerrainPatchNode& node);
    void UpdateNode(TerrainPatchNode& node);
    void ReleaseSubtree(TerrainPatchNode& node);
    void RenderNode(TerrainPatchNode& node);
    void ReleaseVBO(TerrainPatchNode& node);
    VBO* GetVBO();
    void ReleaseAll();

    TerrainRenderer* m_Neighbours[4] = {nullptr, nullptr, nullptr, nullptr};
    Vector3f m_Scale;
    std::vector<TerrainPatchNode> m_Nodes;
    int m_Levels;
    SplatMaterials* m_SplatMaterials;
    Vector3f m_Position;
    bool m_CastShadows = false;
    Vector3f m_CameraPosition{0, 0, 0};
    int m_MaximumLOD = 0;
    float m_LODFactor = 1;
    float m_BasemapDistanceSquared = 0;
    int m_Layer = 0;
    Camera* m_Camera = nullptr;
    Material* m_BasemapMaterial = nullptr;
    int m_SplatMaterialCount = 0;
    Material** m_SplatMaterialArray = nullptr;
    PPtr<TerrainData> m_TerrainData;
    int m_LightmapIndex;
    std::vector<VBO*> m_FreeVBOs;
    List<QuadTreeNodeRenderer> m_Queued;
};
