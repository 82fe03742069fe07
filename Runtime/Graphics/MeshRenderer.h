#pragma once

// The renderer of a game object's mesh filter: it keeps the filter's mesh
// resolved and is one of its users, takes its local bounds from it and draws
// its submeshes, one at a time or, through RenderMultiple, as static and
// dynamic batches. Under a non-uniform scale it draws a private copy of the
// mesh with the scale baked into the vertices.

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/RendererBatcher.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Objects/PPtr.h"

class Mesh;
class MeshFilter;
struct SubMesh;

// The copy's scale matrix (column-major) and the copy.
struct ScaledMeshCache
{
    Matrix4x4f scale;
    Mesh* mesh = nullptr;
};

enum
{
    kDynamicBatchMaxVertices = 300,
    kDynamicBatchMaxVertexChannelProduct = 900,
    kDynamicBatchMaxIndices = 32000
};

class MeshRenderer : public Renderer
{
    DECLARE_OBJECT_CLASS(MeshRenderer, Renderer)

public:
    MeshRenderer(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    void OnLoaded(int mode) override;
    void Deactivate(int reason) override;
    void RecomputeLocalBounds() override;
    void SetSubsetIndex(int materialIndex, int subsetIndex) override;
    void Render(int subsetIndex, const ChannelBindings& channels) override;
    // The static-batch key: the cached mesh's instance ID for a renderer
    // with subset indices, else 0.
    int GetStaticBatchIndex() const override;
    // The cached mesh's small ID, 0 without one.
    uint32_t GetMeshSortKey() const override;

    // Set only by the game object's filter; not stored with the renderer.
    void SetSharedMesh(PPtr<Mesh> mesh);
    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    // The mesh drawn: the shared one, or its scaled copy; null without mesh.
    Mesh* GetMeshUsedForRendering();
    Mesh* GetScaledMesh() const { return m_ScaledMeshCache != nullptr ? m_ScaledMeshCache->mesh : nullptr; }
    bool HasSubsetIndices() const { return !GetSubsetIndices().empty(); }

    // Draws a run of two or more mesh-renderer draws of one pass.
    static void RenderMultiple(const BatchInstance* entries, int count, const ChannelBindings& channels);

    // What the messages do.
    void OnScaleChanged() { m_ScaleCheck = true; }
    void OnMeshModified();
    void OnMeshDeleted() { m_CachedMesh = nullptr; }

protected:
    ~MeshRenderer() override;

private:
    void UpdateCachedMesh();
    void FreeScaledMesh();

    ListNode<Object> m_MeshNode;
    Mesh* m_CachedMesh = nullptr;
    PPtr<Mesh> m_Mesh;
    ScaledMeshCache* m_ScaledMeshCache = nullptr;
    bool m_ScaleCheck = true;
    bool m_MeshChanged = false;
};

// The submesh of the index, clamped to the last one.
const SubMesh& GetSubMeshClamped(const Mesh& mesh, int index);
// Whether the submesh's draw reads vertex colours (the mesh has them and the
// channels take them) and every one of its vertices is white.
bool DrawnVertexColorsAreWhite(Mesh& mesh, const SubMesh& submesh, uint32_t channelMask);
// Small, uncompressed meshes with CPU indices join dynamic batches.
bool CanDynamicBatchMesh(const Mesh& mesh, uint32_t channelMask, uint32_t vertexCount);

// Hands the filter's reference to its game object's mesh renderer (exact
// class); unless forced, only when the renderer's reference differs.
void HandMeshFilterMeshToRenderer(MeshFilter& filter, bool force);
