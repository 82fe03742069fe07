/*
 * Hands out one-frame patch renderers from a shared pool that is made at the first request. Create
 * builds the object in a pool block and puts it on a render list, Initialize then ties it to a
 * terrain renderer and node, Render passes that node to DrawPatch, and Release gives the block
 * back. A live count and a shutdown flag decide together when the pool itself may go.
 */
#include "Runtime/Terrain/QuadTreeNodeRenderer.h"

#include <new>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/MemoryPool.h"
#include "Runtime/Terrain/TerrainRenderer.h"

namespace
{
MemoryPool* gPool = nullptr;
int gLiveRenderers = 0;
bool gPoolShutDown = false;

void FreePoolWhenIdle()
{
    if (gPoolShutDown && gLiveRenderers == 0 && gPool != nullptr)
    {
        ARDYN_DELETE(gPool, kMemTerrain);
        gPool = nullptr;
    }
}
} // namespace

QuadTreeNodeRenderer* QuadTreeNodeRenderer::Create(const Matrix4x4f& matrix, const AABB& localBounds,
                                                   int materialID, int layer, bool castShadows,
                                                   bool receiveShadows, Camera* camera)
{
    if (gPool == nullptr)
        gPool = ARDYN_NEW(MemoryPool, kMemTerrain)("QuadTreeNodeRenderer", int(sizeof(QuadTreeNodeRenderer)),
                                                   16 * 1024, kMemTerrain);
    gPoolShutDown = false;
    void* block = gPool->AllocateBlock();
    if (block == nullptr)
        return nullptr;
    auto* renderer = new (block) QuadTreeNodeRenderer();
    ++gLiveRenderers;
    // The base class is named because this class's own two-argument Initialize hides the base's.
    renderer->MeshIntermediateRenderer::Initialize(matrix, nullptr, localBounds, materialID, layer,
                                                   castShadows, receiveShadows, 0);
    IntermediateRenderers& list =
        camera != nullptr ? GetCameraIntermediateRenderers(*camera) : GetSceneIntermediateRenderers();
    list.Add(*renderer, renderer->GetLayer());
    return renderer;
}

void QuadTreeNodeRenderer::Initialize(TerrainRenderer& terrainRenderer, int node)
{
    m_TerrainRenderer = &terrainRenderer;
    m_Node = node;
    terrainRenderer.GetQueuedRenderers().push_back(m_QueueNode);
}

// Render returns at once after this, while the object stays on its render list until Release.
void QuadTreeNodeRenderer::Detach()
{
    m_QueueNode.RemoveFromList();
    m_TerrainRenderer = nullptr;
    m_Node = -1;
}

void QuadTreeNodeRenderer::Render(int, const ChannelBindings& channels)
{
    if (m_TerrainRenderer == nullptr || m_Node < 0)
        return;
    m_TerrainRenderer->DrawPatch(m_Node, channels);
}

void QuadTreeNodeRenderer::Release()
{
    // Placement new built the object in a pool block, so the destructor is called by hand. The
    // count drops before the idle check, so that the last release after shutdown frees the pool.
    this->~QuadTreeNodeRenderer();
    --gLiveRenderers;
    if (gPool != nullptr)
        gPool->Deallocate(this);
    FreePoolWhenIdle();
}

void DestroyQuadTreeNodeRendererPool()
{
    gPoolShutDown = true;
    FreePoolWhenIdle();
}

int GetQuadTreeNodeRendererCount()
{
    return gLiveRenderers;
}
