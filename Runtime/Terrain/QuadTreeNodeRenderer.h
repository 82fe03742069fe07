#pragma once

// One terrain patch queued for one frame with one material: a one-frame
// mesh renderer without a mesh that draws its patch's pooled buffer,
// building the vertices and indices that are dirty at its first draw. The
// terrain renderer that queued it keeps it in a list, so that a terrain
// renderer going away leaves its queued patches drawing nothing.

#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Objects/ListNode.h"

class TerrainRenderer;

class QuadTreeNodeRenderer : public MeshIntermediateRenderer
{
public:
    // Takes a block of the pool and queues the renderer on the camera's
    // list (the scene's without a camera); null when no block is left.
    static QuadTreeNodeRenderer* Create(const Matrix4x4f& matrix, const AABB& localBounds, int materialID,
                                        int layer, bool castShadows, bool receiveShadows, Camera* camera);

    ~QuadTreeNodeRenderer() override = default;
    // Links into the terrain renderer's queued patches.
    void Initialize(TerrainRenderer& terrainRenderer, int node);
    void Render(int subsetIndex, const ChannelBindings& channels) override;
    void Release() override;

    TerrainRenderer* GetTerrainRenderer() const { return m_TerrainRenderer; }
    int GetNode() const { return m_Node; }
    // The terrain renderer is going away.
    void Detach();
    ListNode<QuadTreeNodeRenderer>& GetQueueNode() { return m_QueueNode; }

private:
    QuadTreeNodeRenderer() : m_QueueNode(this) {}

    TerrainRenderer* m_TerrainRenderer = nullptr;
    int m_Node = -1;
    ListNode<QuadTreeNodeRenderer> m_QueueNode;
};

// The pool lives until shutdown asks it to go and its last renderer has
// been released.
void DestroyQuadTreeNodeRendererPool();
int GetQuadTreeNodeRendererCount();
