/*
 * Builds one-frame draw requests in pool blocks, queues them and hands the blocks back.
 * AddMeshIntermediateRenderer constructs and initializes a renderer in a block, then appends it to
 * a camera's list or the scene's. Clearing a list calls Release on the removed entries, which
 * destroys them and returns their storage. The pool and the scene's list are file-wide pointers
 * created on demand, and the list has to go before the pool.
 */
#include "Runtime/Camera/IntermediateRenderer.h"

#include <new>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GeometryUtilities.h"
#include "Runtime/Camera/MeshDrawing.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/MemoryPool.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Shaders/RendererPropertyBlock.h"

namespace
{
MemoryPool* gMeshRendererPool = nullptr;
IntermediateRenderers* gSceneRenderers = nullptr;

const float kScaleTolerance = 0.00001f;
} // namespace

IntermediateRenderer::IntermediateRenderer() : BaseRenderer(kRendererMeshIntermediate), m_AssetNode(this) {}

IntermediateRenderer::~IntermediateRenderer()
{
    // Unlinks from the mesh's list, so a later notification from that mesh cannot reach a
    // destroyed renderer.
    m_AssetNode.RemoveFromList();
}

void IntermediateRenderer::Initialize(const Matrix4x4f& matrix, const AABB& localBounds, int materialID, int layer,
                                      bool castShadows, bool receiveShadows)
{
    m_Material = MaterialReference(materialID);
    // Keeps the layer in 0 to 31, the range GetLayerMask can shift by: 31 stays 31, while 32 and
    // -1 become 0.
    m_Layer = layer >= 32 || layer < 0 ? 0 : layer;
    m_CastShadows = castShadows;
    m_ReceiveShadows = receiveShadows;
    m_WorldMatrix = matrix;
    float scale = 1.0f;
    m_TransformType = ClassifyMatrixScale(matrix, scale, kScaleTolerance);
    m_InverseScale = scale != 0.0f ? 1.0f / scale : 1.0f;
    m_LocalAABB = localBounds;
    m_WorldAABB = TransformAABB(localBounds, matrix);
    EnterVisibleSet();
    m_TransformDirty = false;
    m_BoundsDirty = false;
}

void MeshIntermediateRenderer::Initialize(const Matrix4x4f& matrix, Mesh* mesh, const AABB& localBounds,
                                          int materialID, int layer, bool castShadows, bool receiveShadows,
                                          int subset)
{
    m_Mesh = mesh;
    // Leaves the previous mesh's list first, so initializing again cannot leave the node linked to
    // a mesh it no longer draws.
    m_AssetNode.RemoveFromList();
    if (mesh != nullptr)
        mesh->GetIntermediateUsers().push_back(m_AssetNode);
    const int subsets = mesh != nullptr ? mesh->GetSubMeshCount() : 0;
    // With 3 submeshes, 2 is kept and 3 becomes 0. Without a mesh the count is 0, so every subset
    // becomes 0.
    m_Subset = subset < 0 || subset >= subsets ? 0 : subset;
    IntermediateRenderer::Initialize(matrix, localBounds, materialID, layer, castShadows, receiveShadows);
}

void MeshIntermediateRenderer::Render(int, const ChannelBindings& channels)
{
    if (m_Mesh == nullptr)
        return;
    if (m_CustomProperties != nullptr)
        SetRendererProperties(GetGfxDevice(), *m_CustomProperties);
    DrawMeshSubMesh(channels, *m_Mesh, m_Subset);
}

void MeshIntermediateRenderer::Release()
{
    // The object was built with placement new, so its destructor is called by hand before the
    // block is returned.
    this->~MeshIntermediateRenderer();
    if (gMeshRendererPool != nullptr)
        gMeshRendererPool->Deallocate(this);
}

void IntermediateRenderers::Add(IntermediateRenderer& renderer, int layer)
{
    SceneNode node;
    node.renderer = &renderer;
    node.layer = layer;
    m_Nodes.push_back(node);
    // Copies the bounds as they are now, at the same index as the node, so the renderer must be
    // initialized before it is added.
    m_Bounds.push_back(renderer.GetWorldAABB());
}

void IntermediateRenderers::ClearFrom(int start)
{
    if (start < 0)
        start = 0;
    // Each kind of one-frame renderer returns to its own pool.
    for (size_t i = size_t(start); i < m_Nodes.size(); ++i)
        static_cast<IntermediateRenderer*>(m_Nodes[i].renderer)->Release();
    // Only ever shrinks: with 5 entries, a start of 2 releases 2, 3 and 4 and keeps 0 and 1, while
    // a start of 7 leaves the arrays alone instead of growing them.
    if (size_t(start) < m_Nodes.size())
    {
        m_Nodes.resize(size_t(start));
        m_Bounds.resize(size_t(start));
    }
}

MeshIntermediateRenderer* AddMeshIntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh, int materialID, int layer,
                                                      bool castShadows, bool receiveShadows, int subset,
                                                      Camera* camera)
{
    if (gMeshRendererPool == nullptr)
        CreateIntermediateRendererPool();
    void* block = gMeshRendererPool->AllocateBlock();
    // A failed allocation queues nothing, so callers must be ready for null.
    if (block == nullptr)
        return nullptr;
    auto* renderer = new (block) MeshIntermediateRenderer();
    const AABB bounds = mesh != nullptr ? mesh->GetBounds() : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    renderer->Initialize(matrix, mesh, bounds, materialID, layer, castShadows, receiveShadows, subset);
    IntermediateRenderers& list =
        camera != nullptr ? GetCameraIntermediateRenderers(*camera) : GetSceneIntermediateRenderers();
    // Passes the layer stored by Initialize, not the argument: a request for layer 40 is queued on
    // 0.
    list.Add(*renderer, renderer->GetLayer());
    return renderer;
}

IntermediateRenderers& GetSceneIntermediateRenderers()
{
    if (gSceneRenderers == nullptr)
        gSceneRenderers = ARDYN_NEW(IntermediateRenderers, kMemRenderer)();
    return *gSceneRenderers;
}

IntermediateRenderers& GetCameraIntermediateRenderers(Camera& camera)
{
    return camera.GetRenderLoop().intermediateRenderers;
}

void ClearCameraIntermediateRenderers(Camera& camera)
{
    GetCameraIntermediateRenderers(camera).ClearFrom(0);
}

void CreateIntermediateRendererPool()
{
    if (gMeshRendererPool == nullptr)
        gMeshRendererPool = ARDYN_NEW(MemoryPool, kMemRenderer)("MeshIntermediateRenderer",
                                                                 int(sizeof(MeshIntermediateRenderer)), 16 * 1024,
                                                                 kMemRenderer);
}

void DestroyIntermediateRendererPool()
{
    // Destroying the scene's list releases its renderers, which hand their blocks back to the
    // pool, so the list goes first.
    if (gSceneRenderers != nullptr)
    {
        ARDYN_DELETE(gSceneRenderers, kMemRenderer);
        gSceneRenderers = nullptr;
    }
    ARDYN_DELETE(gMeshRendererPool, kMemRenderer);
    gMeshRendererPool = nullptr;
}
