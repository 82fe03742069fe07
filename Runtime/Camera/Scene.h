#pragma once

// The one registry of renderers for culling: a dense array of nodes
// addressed by scene handle, the parallel world bounds and per-node
// visibility bytes. Renderers register themselves; culling reads the arrays
// directly. Removals requested while culling runs scripts wait for
// ApplyPendingRemovals.

#include <cstdint>
#include <vector>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Player/ModuleInterfaces/RenderLoops.h"
#include "Runtime/Core/LabeledAllocator.h"
#include "Runtime/Core/Math/AABB.h"

namespace OcclusionKit
{
struct Data;
struct Query;
}

struct SceneNode
{
    BaseRenderer* renderer = nullptr;
    int layer = 0;
    int staticIndex = -1;
    int lodGroup = 0;
    uint32_t lodMask = 0;
    uint8_t willRender = 0;
    uint8_t boundsDirty = 0;
    uint8_t pendingRemoval = 0;
};

// Whatever a renderer needs to hear from the registry.
class SceneRendererListener
{
public:
    virtual ~SceneRendererListener() {}
    virtual void SetSceneHandle(SceneHandle handle) = 0;
};

class Scene : public RendererScene
{
public:
    enum VisibilityBits
    {
        kVisibleThisFrame = 1,
        kVisibleLastFrame = 2,
        kBecameVisible = 4
    };

    Scene();
    ~Scene() override;

    // -1 while the scene is being iterated.
    SceneHandle AddRenderer(BaseRenderer& renderer, SceneRendererListener& listener);
    // The renderer that was at the handle; none for an invalid handle
    // (logged) and for a removal deferred while iterating.
    BaseRenderer* RemoveRenderer(SceneHandle handle);
    void ApplyPendingRemovals();

    void QueueBoundsUpdate(SceneHandle handle);
    void UpdateDirtyBounds();

    // Bit 0 for every visible index of groups 0 and 1, then the
    // became-visible calls.
    void NotifyVisible(const int* staticIndices, int staticCount, const int* dynamicIndices, int dynamicCount);
    void EndFrameVisibility();

    void BeginIterating() { ++m_Iterating; }
    void EndIterating() { --m_Iterating; }
    bool IsIterating() const { return m_Iterating > 0; }

    int GetNodeCount() const { return int(m_Nodes.size()); }
    int GetStaticCount() const { return m_StaticCount; }
    int GetDynamicCount() const { return GetNodeCount() - m_StaticCount; }
    SceneNode* GetNodes() { return m_Nodes.data(); }
    AABB* GetBounds() { return m_Bounds.data(); }
    SceneNode& GetNode(SceneHandle handle) { return m_Nodes[handle]; }
    uint8_t GetVisibility(SceneHandle handle) const { return m_Visibility[handle]; }
    bool IsValidHandle(SceneHandle handle) const { return handle >= 0 && handle < GetNodeCount(); }

    // Occlusion: the scene settings' data object, its query object and gate
    // states; the first GetStaticCount() nodes are the data's objects in
    // its order (placeholders without renderer for objects whose renderer
    // is missing).
    const OcclusionKit::Data* GetOcclusionData() const { return m_OcclusionData; }
    OcclusionKit::Query* GetOcclusionQuery() const { return m_OcclusionQuery; }
    const uint8_t* GetGateStates() const { return m_GateStates.empty() ? nullptr : m_GateStates.data(); }
    // Drops everything built from the data; the next on-screen camera
    // rebuilds it.
    void RequestOcclusionRebuild();
    bool NeedsOcclusionRebuild() const { return m_NeedsOcclusionRebuild; }
    void ApplyPendingRebuild();
    void BuildOcclusion();

    // The player loop's per-frame passes.
    void UpdateNodeStates() override {}
    // Also forgets the frame's one-frame requests of the whole scene.
    void EndFrame() override;

private:
    template <class T> using Array = std::vector<T, LabeledStlAllocator<T, kMemRendererId>>;

    void RemoveNow(SceneHandle handle);
    // The node keeps its place but no longer names a renderer.
    void ClearNode(SceneHandle handle, bool pendingRemoval);
    void ReleaseOcclusion();

    Array<SceneNode> m_Nodes;
    Array<AABB> m_Bounds;
    Array<uint8_t> m_Visibility;
    Array<SceneRendererListener*> m_Listeners;
    Array<int> m_PendingRemovals;
    Array<int> m_DirtyHandles;
    int m_StaticCount = 0;
    int m_Iterating = 0;
    const OcclusionKit::Data* m_OcclusionData = nullptr;
    OcclusionKit::Query* m_OcclusionQuery = nullptr;
    Array<uint8_t> m_GateStates;
    bool m_NeedsOcclusionRebuild = false;
};

// The registry from the scene settings' class initialisation to their
// clean-up; null outside.
Scene* GetScenePtr();
void CreateScene();
void DestroyScene();
