#pragma once

// The renderer of a game object's particle system and of the systems on its
// descendants that have no renderer of their own: it stores how particles
// are drawn (billboards of four kinds or meshes), takes the bounds its
// systems hand it each frame, and forwards visibility to its system.

#include <cstdint>
#include <functional>

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Objects/PPtr.h"

class Mesh;
class ParticleSystem;
class ParticleSystemParticles;
struct BatchInstance;
struct MinMaxAABB;
struct ParticleRenderTemporaries;
struct ParticleSystemVertex;

// The draw settings in the order the geometry generators read them.
struct ParticleSystemRendererData
{
    int renderMode;
    int sortMode;
    // Largest on-screen size as a fraction of the screen width.
    float maxParticleSize;
    float cameraVelocityScale;
    float velocityScale;
    float lengthScale;
    float sortingFudge;
    // 1 faces the camera, 0 bends normals outward like a sphere.
    float normalDirection;
};

class ParticleSystemRenderer : public Renderer
{
    DECLARE_OBJECT_CLASS(ParticleSystemRenderer, Renderer)

public:
    enum RenderMode
    {
        kBillboard = 0,
        kStretched = 1,
        kHorizontalBillboard = 2,
        kVerticalBillboard = 3,
        kMesh = 4
    };
    enum SortMode
    {
        kSortNone = 0,
        kSortByDistance = 1,
        kSortYoungestFirst = 2,
        kSortOldestFirst = 3
    };
    enum
    {
        kMaxMeshes = 4
    };

    ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();

    void Reset() override;
    void CheckConsistency() override;
    void OnLoaded(int mode) override;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    int GetRenderMode() const override { return m_Data.renderMode; }
    float GetSortingFudge() const { return m_Data.sortingFudge; }
    // Moves the particles in the sort of transparent objects by the fudge.
    float GetSortDistanceBias() const override { return GetSortingFudge(); }
    const ParticleSystemRendererData& GetData() const { return m_Data; }
    ParticleSystemRendererData& GetDataForEditing() { return m_Data; }
    PPtr<Mesh>& GetMeshReference(int index) { return m_Meshes[index]; }

    void Render(int subsetIndex, const ChannelBindings& channels) override;
    // The dynamic batcher's routine for particle renderers of one material:
    // groups below 5334 particles share one chunk.
    static void RenderBatch(const BatchInstance* instances, int count, const ChannelBindings& channels);
    // Draws the particles of system and its renderer-less descendants
    // (total of them): into output when given (billboard vertices only,
    // nothing drawn), else in chunks of the dynamic buffer.
    void RenderParticles(ParticleSystem& system, const ChannelBindings& channels, ParticleSystemVertex* output,
                         size_t total);

    void BecameVisible() override;
    void BecameInvisible() override;
    void UpdateSceneRegistration() override;
    void RefreshTransform() override;
    void RecomputeLocalBounds() override;

    // The cached meshes for mesh particles, packed to the front, and each
    // one's triangle list.
    void UpdateCachedMeshes();
    void OnMeshDeleted(Mesh* mesh);
    Mesh* GetCachedMesh(int slot) const { return m_CachedMeshes[slot]; }
    const dynamic_array<uint16_t>& GetCachedIndices(int slot) const { return m_CachedIndices[slot]; }

    // The systems this renderer draws, root first: the game object's own,
    // then depth first the systems of descendants that have no renderer of
    // their own (a renderer takes its whole subtree); a descendant without
    // a system ends its branch.
    static void ForEachDrawnSystem(ParticleSystem& root, const std::function<void(ParticleSystem&)>& visit);
    static size_t CountParticlesRecursive(ParticleSystem& root);
    // The union of the drawn systems' bounds in the space of this
    // renderer's rendering transform (position and rotation).
    void CalculateBounds(ParticleSystem& root, MinMaxAABB& bounds);

    // The bounds the particle system hands over each frame (center and
    // extents in the rendering transform's space).
    void SetLocalAABB(const AABB& bounds);
    const AABB& GetStoredLocalAABB() const { return m_StoredLocalAABB; }

protected:
    ~ParticleSystemRenderer() override;

private:
    void CollectParticles(size_t& offset, ParticleSystemParticles& target, ParticleRenderTemporaries& temporaries,
                          ParticleSystem& root, bool meshMode);
    void RenderMeshParticles(ParticleSystemParticles& particles, const ParticleRenderTemporaries& temporaries,
                             const ChannelBindings& channels, const Matrix4x4f& view, const Matrix4x4f& world);

    ParticleSystemRendererData m_Data;
    PPtr<Mesh> m_Meshes[kMaxMeshes];
    AABB m_StoredLocalAABB;
    Mesh* m_CachedMeshes[kMaxMeshes];
    ListNode<Object> m_MeshNodes[kMaxMeshes];
    dynamic_array<uint16_t> m_CachedIndices[kMaxMeshes];
};
