#pragma once

// One-frame renderers: draw requests that live for one frame. Code that
// wants a mesh drawn with a material and a matrix, without a game object,
// queues one on a camera's list or on the scene's list; culling treats the
// lists' entries like renderer nodes and the render loops draw them through
// BaseRenderer. A mesh keeps the one-frame renderers that draw it in a list
// and tells them when it dies or its bounds change.

#include <vector>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Core/LabeledAllocator.h"
#include "Runtime/Objects/ListNode.h"

class Camera;
class Mesh;

class IntermediateRenderer : public BaseRenderer
{
public:
    IntermediateRenderer();
    ~IntermediateRenderer() override;

    // Layers of 32 and above are stored as 0. The world bounds are the local
    // bounds through the matrix; the renderer counts as visible.
    void Initialize(const Matrix4x4f& matrix, const AABB& localBounds, int materialID, int layer, bool castShadows,
                    bool receiveShadows);

    // The matrix and bounds are fixed for the frame.
    void RefreshTransform() override {}
    int GetLayer() const override { return m_Layer; }
    int GetMaterialCount() const override { return 1; }
    MaterialReference GetMaterial(int) const override { return m_Material; }
    uint32_t GetLayerMask() const { return m_Layer < 32 ? 1u << m_Layer : 0u; }
    // Where it sorts among the frame's other objects: the order within the
    // sorting layer of that value.
    void SetSorting(int16_t order, int layerValue) { SetSortingKey(order, layerValue); }

    // The mesh it draws is going away.
    virtual void OnMeshDestroyed() = 0;
    // Runs the destructor and gives the storage back to the pool it came
    // from, as the list that queued it is cleared.
    virtual void Release() = 0;
    // The mesh's bounds changed; the request keeps the bounds it was made
    // with.
    virtual void OnAssetBoundsChanged() {}

protected:
    ListNode<IntermediateRenderer> m_AssetNode;
    MaterialReference m_Material;
    int m_Layer = 0;
};

typedef List<IntermediateRenderer> IntermediateRendererList;

// Event 0 calls every renderer's OnMeshDestroyed, event 1
// OnAssetBoundsChanged, head to tail.
void NotifyIntermediateRenderers(IntermediateRendererList& list, int event);

enum
{
    kIntermediateRendererAssetDeleted = 0,
    kIntermediateRendererBoundsChanged = 1
};

// Draws one subset of a mesh; holds a plain pointer to the mesh, which the
// mesh clears when it goes away.
class MeshIntermediateRenderer : public IntermediateRenderer
{
public:
    // Links into the mesh's list of one-frame renderers; a subset below 0 or
    // past the mesh's subsets becomes 0.
    void Initialize(const Matrix4x4f& matrix, Mesh* mesh, const AABB& localBounds, int materialID, int layer,
                    bool castShadows, bool receiveShadows, int subset);
    // Draws the stored subset (the argument is not used); nothing without a
    // mesh.
    void Render(int subsetIndex, const ChannelBindings& channels) override;
    void OnMeshDestroyed() override { m_Mesh = nullptr; }
    // Back to the mesh renderers' pool.
    void Release() override;

    Mesh* GetMesh() const { return m_Mesh; }
    int GetStoredSubset() const { return m_Subset; }

private:
    Mesh* m_Mesh = nullptr;
    int m_Subset = 0;
};

// A list of one-frame renderers: node entries for culling and their world
// bounds, in parallel.
class IntermediateRenderers
{
public:
    IntermediateRenderers() = default;
    IntermediateRenderers(const IntermediateRenderers&) = delete;
    IntermediateRenderers& operator=(const IntermediateRenderers&) = delete;
    ~IntermediateRenderers() { ClearFrom(0); }

    void Add(IntermediateRenderer& renderer, int layer);
    // Destroys the renderers from start on and shrinks both arrays to start.
    void ClearFrom(int start);

    int GetCount() const { return int(m_Nodes.size()); }
    SceneNode* GetNodes() { return m_Nodes.data(); }
    IntermediateRenderer& GetRenderer(int index) const
    {
        return *static_cast<IntermediateRenderer*>(m_Nodes[size_t(index)].renderer);
    }
    const AABB* GetBounds() const { return m_Bounds.data(); }

private:
    std::vector<SceneNode, LabeledStlAllocator<SceneNode, kMemDynamicArrayId>> m_Nodes;
    std::vector<AABB, LabeledStlAllocator<AABB, kMemDynamicArrayId>> m_Bounds;
};

// Queues a mesh to be drawn for one frame by the camera, or by every camera
// when none is given. Local bounds are the mesh's (an empty box at the
// origin without a mesh). The returned renderer lives until its list is
// cleared.
MeshIntermediateRenderer* AddMeshIntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh, int materialID, int layer,
                                                      bool castShadows, bool receiveShadows, int subset,
                                                      Camera* camera);

// The scene's one-frame requests, cleared at the end of each frame.
IntermediateRenderers& GetSceneIntermediateRenderers();
// The camera's one-frame requests, cleared after the camera has drawn.
IntermediateRenderers& GetCameraIntermediateRenderers(Camera& camera);
void ClearCameraIntermediateRenderers(Camera& camera);

// The block pool mesh one-frame renderers come from, from the scene's
// creation to its destruction.
void CreateIntermediateRendererPool();
void DestroyIntermediateRendererPool();
