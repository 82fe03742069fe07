#pragma once

// The trees of one terrain for one camera: meshes near the camera, squashed
// towards a camera-facing plane over the cross-fade band just beyond the
// billboard distance, billboards from the imposter texture past it, nothing
// beyond the tree distance; far groups of trees are one prepared billboard
// mesh each. Each instance has one pooled mesh renderer per drawn submesh,
// made once and given this frame's properties (bend, tint, squash, wind) when
// it is drawn as a mesh; the camera's culling collects the renderers of this
// frame's mesh trees. Billboard meshes are queued on the camera as one-frame
// mesh renderers with the property block.

#include <vector>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Serialize/LinearBlockAllocator.h"
#include "Runtime/Shaders/RendererPropertyBlock.h"
#include "Runtime/Terrain/TreeMeshIntermediateRenderer.h"

class Camera;
class ImposterRenderTexture;
class Light;
class Material;
class Mesh;
class TreeDatabase;
struct Plane;
struct SceneNode;
struct TreePartitionNode;

class TreeRenderer
{
public:
    // B, T and F of a render.
    struct Distances
    {
        float billboard, tree, crossFade;
    };

    TreeRenderer(TreeDatabase& database, const Vector3f& terrainPosition, int lightmapIndex);
    ~TreeRenderer();
    TreeRenderer(const TreeRenderer&) = delete;
    TreeRenderer& operator=(const TreeRenderer&) = delete;

    void ReloadTrees();
    void Render(Camera& camera, const std::vector<Light*>& lights, float billboardDistance, float treeDistance,
                float crossFadeLength, int layer);
    // Appends the culling entries and world bounds of this frame's mesh
    // trees' renderers; renderers whose mesh went away are left out.
    void CollectTreeRenderers(std::vector<SceneNode>& sceneNodes, std::vector<AABB>& bounds) const;

    static Distances ComputeDistances(bool billboardsSupported, float billboardDistance, float treeDistance,
                                      float crossFadeLength);
    // phi of a tree at the squared horizontal distance.
    static float ComputeFade(const Distances& distances, float squaredDistance);
    // The bend rotation of a tree at world position W with fade and bend
    // factor, wind w and time.
    static Matrix4x4f ComputeBendMatrix(const Vector3f& position, float fade, float bendFactor, const Vector4f& wind,
                                        float time);
    // A light colour times its intensity, r, g and b to linear when asked.
    static Vector4f LightColor(const Vector4f& color, float intensity, bool linear);
    // Sets the four terrain tree light directions and colours globally.
    static void SetTreeLights(const std::vector<Light*>& lights);

    // Mesh trees take it from their next draw.
    void SetLightmapIndex(int index) { m_LightmapIndex = index; }
    bool IsInert() const { return m_Database == nullptr; }
    TreePartitionNode* GetRoot() const { return m_RootNode; }
    Material* GetBillboardMaterial() const { return m_BillboardMaterial; }
    ImposterRenderTexture* GetImposters() const { return m_ImposterTexture; }
    const std::vector<int>& GetMeshTrees() const { return m_MeshTrees; }
    const std::vector<TreePartitionNode*>& GetBillboardNodes() const { return m_BillboardNodes; }
    const std::vector<int>& GetIndividualBillboards() const { return m_IndividualBillboards; }
    // Every instance's renderers, in instance and submesh order.
    const std::vector<SceneNode>& GetRendererEntries() const { return m_RendererEntries; }
    TreeMeshIntermediateRenderer& GetRenderer(int index) const
    {
        return *static_cast<TreeMeshIntermediateRenderer*>(m_RendererEntries[size_t(index)].renderer);
    }
    // (first renderer, count) of an instance; first -1 without renderers.
    const std::vector<std::pair<int, int>>& GetInstanceSlots() const { return m_InstanceRenderers; }
    const Distances& GetDistances() const { return m_Distances; }

private:
    void CreateTreeRenderers(int instance);
    void DestroyTreeRenderers();
    Vector3f WorldPosition(int instance) const;
    void CullTrees(TreePartitionNode* node, const Plane* planes, const Vector3f& camera);
    void UpdateNodeBillboardMesh(TreePartitionNode& node);
    void DrawBillboardMesh(Mesh& mesh);
    void SetBillboardCameraProperties(Camera& camera);
    void UpdateMeshTree(int instance, const Vector3f& cameraForward, float squash, float time);

    RendererPropertyBlock m_PropertyBlock;
    TreeDatabase* m_Database = nullptr;
    Material* m_BillboardMaterial = nullptr;
    Vector3f m_TerrainSize{0, 0, 0};
    Vector3f m_TerrainPosition{0, 0, 0};
    TreePartitionNode* m_RootNode = nullptr;
    float m_SqrTreeDistance = 0;
    float m_CrossFadeLength = 0;
    float m_SqrCrossFadeEnd = 0;
    Distances m_Distances{0, 0, 0};
    int m_LightmapIndex;
    Mesh* m_BillboardMesh = nullptr;
    std::vector<int> m_MeshTrees;
    std::vector<TreePartitionNode*> m_BillboardNodes;
    std::vector<int> m_IndividualBillboards;
    ImposterRenderTexture* m_ImposterTexture = nullptr;
    LinearBlockAllocator m_RendererPool;
    std::vector<SceneNode> m_RendererEntries;
    std::vector<AABB> m_RendererBounds;
    std::vector<std::pair<int, int>> m_InstanceRenderers;
    int m_Layer = 0;
    Camera* m_Camera = nullptr;
};
