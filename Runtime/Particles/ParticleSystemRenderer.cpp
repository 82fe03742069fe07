/*
 * Keeps the draw settings, mesh references and bounds of a particle renderer, and finds the
 * systems it draws. Loading transfers the references, then UpdateCachedMeshes resolves them into
 * packed mesh slots with triangle lists and links a list node into each mesh, so that
 * OnMeshDeleted can drop a mesh that goes away. Bounds take another path: SetLocalAABB stores a
 * box, and RefreshTransform or RecomputeLocalBounds later copies it into the boxes of the base
 * class. CountParticlesRecursive and CalculateBounds both walk the hierarchy through
 * ForEachDrawnSystem, so they agree on which systems belong to this renderer.
 */
#include "Runtime/Particles/ParticleSystemRenderer.h"

#include "Runtime/Camera/GeometryUtilities.h"
#include "Runtime/Camera/RendererBatcher.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/TriangleStrips.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Particles/ParticleSystem.h"

ParticleSystemRenderer::ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode, kRendererParticleSystem),
      m_CachedIndices{dynamic_array<uint16_t>(kMemDynamicArray), dynamic_array<uint16_t>(kMemDynamicArray),
                      dynamic_array<uint16_t>(kMemDynamicArray), dynamic_array<uint16_t>(kMemDynamicArray)}
{
    // Only a game object with a particle system puts the renderer in the
    // scene (its scene registration decides).
    SetSceneEligible(false);
    for (int slot = 0; slot < kMaxMeshes; ++slot)
    {
        m_CachedMeshes[slot] = nullptr;
        // The owner is what UpdateCachedMeshes compares with this to tell whether a mesh already
        // lists the renderer as a user.
        m_MeshNodes[slot].SetOwner(this);
    }
    m_Data = ParticleSystemRendererData{kBillboard, kSortNone, 0.5f, 0.0f, 0.0f, 2.0f, 0.0f, 1.0f};
    m_StoredLocalAABB = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
}

ParticleSystemRenderer::~ParticleSystemRenderer()
{
    // The nodes are members and die with the renderer, so they must leave the meshes' user lists
    // first; otherwise those lists would point into freed memory.
    for (ListNode<Object>& node : m_MeshNodes)
        node.RemoveFromList();
}

namespace
{
void HandleRendererMeshDeleted(Object* receiver, int messageID, MessageData& data)
{
    static_cast<ParticleSystemRenderer*>(receiver)->OnMeshDeleted(data.GetPointer<Mesh>());
}

void DrawBatch(const BatchInstance* instances, int count, const ChannelBindings& channels)
{
    ParticleSystemRenderer::RenderBatch(instances, count, channels);
}
} // namespace

void ParticleSystemRenderer::InitializeClass()
{
    RegisterClassMessage(kClassID, kDidModifyMeshDelete, HandleRendererMeshDeleted, ClassID::Mesh);
    SetRendererBatchRoutine(kRendererParticleSystem, &DrawBatch);
}

void ParticleSystemRenderer::Reset()
{
    Super::Reset();
    m_Data = ParticleSystemRendererData{kBillboard, kSortNone, 0.5f, 0.0f, 0.0f, 2.0f, 0.0f, 1.0f};
    m_StoredLocalAABB = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
}

void ParticleSystemRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    // The negated comparison is also true for NaN, so NaN becomes 0 just as -1 does.
    if (!(m_Data.maxParticleSize > 0.0f))
        m_Data.maxParticleSize = 0.0f;
    // Limits the value to 0 to 1: -0.5 and NaN give 0, 1.5 gives 1.
    if (!(m_Data.normalDirection >= 0.0f))
        m_Data.normalDirection = 0.0f;
    else if (m_Data.normalDirection > 1.0f)
        m_Data.normalDirection = 1.0f;
}

template <class TransferFunction> void ParticleSystemRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Data.renderMode, "m_RenderMode");
    transfer.Transfer(m_Data.maxParticleSize, "m_MaxParticleSize");
    transfer.Transfer(m_Data.cameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(m_Data.velocityScale, "m_VelocityScale");
    transfer.Transfer(m_Data.lengthScale, "m_LengthScale");
    transfer.Transfer(m_Data.sortingFudge, "m_SortingFudge");
    transfer.Transfer(m_Data.normalDirection, "m_NormalDirection");
    transfer.Transfer(m_Data.sortMode, "m_SortMode");
    transfer.Transfer(m_Meshes[0], "m_Mesh");
    transfer.Transfer(m_Meshes[1], "m_Mesh1");
    transfer.Transfer(m_Meshes[2], "m_Mesh2");
    transfer.Transfer(m_Meshes[3], "m_Mesh3");
}

void ParticleSystemRenderer::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    // The cached slots derive from the mesh references, so they are rebuilt once loading has
    // filled those in.
    UpdateCachedMeshes();
}

void ParticleSystemRenderer::UpdateCachedMeshes()
{
    int valid = 0;
    // Every slot is emptied and unlinked before any is filled, because packing can move a mesh to
    // a lower slot than it had before.
    for (int j = 0; j < kMaxMeshes; ++j)
    {
        m_CachedMeshes[j] = nullptr;
        m_MeshNodes[j].RemoveFromList();
    }
    for (int j = 0; j < kMaxMeshes; ++j)
    {
        Object* object = DereferencePPtr(m_Meshes[j].GetInstanceID());
        // A reference that resolves to nothing or to another type of object counts as no mesh and
        // takes up no slot.
        Mesh* mesh = IsDerivedFrom<Mesh>(object) ? static_cast<Mesh*>(object) : nullptr;
        if (mesh == nullptr)
            continue;
        if (mesh->GetSubMeshCount() != 1)
        {
            // Slot j cannot hold a mesh accepted earlier in this loop: valid is at most j here,
            // and the accepted ones lie below valid.
            m_CachedIndices[j].clear();
            continue;
        }
        // Accepted meshes close the gaps: with references 0 and 2 usable and 1 empty, they land in
        // slots 0 and 1.
        const int n = valid++;
        m_CachedMeshes[n] = mesh;
        dynamic_array<uint16_t>& indices = m_CachedIndices[n];
        indices.clear();
        const SubMesh& submesh = mesh->GetSubMesh(0);
        const uint16_t* source = mesh->GetSubMeshIndices(0);
        if (source != nullptr && submesh.topology == kPrimitiveTriangles)
            indices.assign(source, source + submesh.indexCount);
        else if (source != nullptr && submesh.topology == kPrimitiveTriangleStripDeprecated)
        {
            // A strip is unrolled into separate triangles of three indices each, so the list is
            // sized from the triangle count before the conversion writes into it.
            indices.resize_uninitialized(size_t(3) * CountStripTriangles(source, int(submesh.indexCount)));
            ConvertStripToTriangles(source, int(submesh.indexCount), indices.data());
        }
        // The same mesh may be referenced twice. Only its first slot links a node, so the renderer
        // appears once in that mesh's user list.
        bool linked = false;
        for (const ListNode<Object>* node = mesh->GetUsers().front(); node != nullptr && node != mesh->GetUsers().end();
             node = node->GetNext())
            linked = linked || node->GetOwner() == this;
        if (!linked)
            mesh->GetUsers().push_back(m_MeshNodes[n]);
    }
}

void ParticleSystemRenderer::OnMeshDeleted(Mesh* mesh)
{
    // The loop does not stop at the first match, since one mesh can fill several slots and each of
    // those pointers must be cleared.
    for (int slot = 0; slot < kMaxMeshes; ++slot)
    {
        if (mesh != nullptr && m_CachedMeshes[slot] == mesh)
        {
            m_CachedMeshes[slot] = nullptr;
            m_MeshNodes[slot].RemoveFromList();
        }
    }
}

void ParticleSystemRenderer::UpdateSceneRegistration()
{
    Ardyn::GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && gameObject->QueryComponent<ParticleSystem>() != nullptr)
    {
        SetSceneEligible(true);
        SetBoundsDirty();
    }
    else
        SetPendingSceneUpdate(false);
    // The base call comes last, so it runs with the eligibility and dirty state set above.
    Super::UpdateSceneRegistration();
}

void ParticleSystemRenderer::RecomputeLocalBounds()
{
    m_LocalAABB = m_StoredLocalAABB;
}

void ParticleSystemRenderer::RefreshTransform()
{
    // The boxes are written after the base call, so whatever it computes for them is replaced by
    // the particles' own.
    Super::RefreshTransform();
    // The particles' bounds move with the transform's position and rotation
    // only: particles are simulated without its scale.
    m_LocalAABB = m_StoredLocalAABB;
    Transform* transform = GetRenderingTransform();
    if (transform != nullptr)
        m_WorldAABB = TransformAABBRigid(m_StoredLocalAABB, transform->GetPosition(), transform->GetRotation());
    else
        m_WorldAABB = m_StoredLocalAABB;
}

void ParticleSystemRenderer::BecameVisible()
{
    Super::BecameVisible();
    if (ParticleSystem* system = GetGameObject() != nullptr ? GetGameObject()->QueryComponent<ParticleSystem>() : nullptr)
        system->BecameVisible();
}

void ParticleSystemRenderer::BecameInvisible()
{
    Super::BecameInvisible();
    if (ParticleSystem* system = GetGameObject() != nullptr ? GetGameObject()->QueryComponent<ParticleSystem>() : nullptr)
        system->BecameInvisible();
}

namespace
{
void VisitChildren(Transform& transform, const std::function<void(ParticleSystem&)>& visit)
{
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
    {
        Transform* child = transform.GetChild(i);
        Ardyn::GameObject* gameObject = child != nullptr ? child->GetGameObject() : nullptr;
        ParticleSystem* system = gameObject != nullptr ? gameObject->QueryComponent<ParticleSystem>() : nullptr;
        // A skipped child also ends the descent. If A has a system and no renderer, and its child
        // B has both, A is visited while B and everything below it are left out.
        if (system == nullptr || gameObject->QueryComponent<ParticleSystemRenderer>() != nullptr)
            continue;
        visit(*system);
        VisitChildren(*child, visit);
    }
}
} // namespace

void ParticleSystemRenderer::ForEachDrawnSystem(ParticleSystem& root, const std::function<void(ParticleSystem&)>& visit)
{
    visit(root);
    Ardyn::GameObject* gameObject = root.GetGameObject();
    if (Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr)
        VisitChildren(*transform, visit);
}

size_t ParticleSystemRenderer::CountParticlesRecursive(ParticleSystem& root)
{
    size_t count = 0;
    ForEachDrawnSystem(root, [&](ParticleSystem& system) { count += system.GetParticles().GetParticleCount(); });
    return count;
}

void ParticleSystemRenderer::CalculateBounds(ParticleSystem& root, MinMaxAABB& bounds)
{
    Transform* space = GetRenderingTransform();
    const Vector3f spacePosition = space != nullptr ? space->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
    const Quaternionf spaceRotation = space != nullptr ? space->GetRotation() : Quaternionf::identity();
    bool first = true;
    ForEachDrawnSystem(root, [&](ParticleSystem& system) {
        const ParticleSystemState& state = system.GetState();
        // Turns the two corners into center and extents: 0 to 4 on an axis becomes center 2,
        // extent 2.
        AABB box((state.boundsMin + state.boundsMax) * 0.5f, (state.boundsMax - state.boundsMin) * 0.5f);
        Transform* own = system.GetGameObject() != nullptr ? system.GetGameObject()->GetTransform() : nullptr;
        // Three cases lead to one space. A box simulated in world space is brought into the
        // renderer's space, a descendant's local box goes through world space, and the root's
        // local box is used as it is.
        if (!system.GetReadOnlyState().moveWithTransform)
            box = InverseTransformAABBRigid(box, spacePosition, spaceRotation);
        else if (&system != &root && own != nullptr)
        {
            // A descendant's local box is in its own space, not the root's.
            box = TransformAABBRigid(box, own->GetPosition(), own->GetRotation());
            box = InverseTransformAABBRigid(box, spacePosition, spaceRotation);
        }
        const MinMaxAABB corners(box);
        // The first box replaces whatever the caller passed in. The root is visited first in all
        // cases, so bounds is always written.
        if (first)
            bounds = corners;
        else
            bounds = UnionMinMax(bounds, corners);
        first = false;
    });
}

void ParticleSystemRenderer::SetLocalAABB(const AABB& bounds)
{
    m_StoredLocalAABB = bounds;
    // Only the stored box changes here, so an update is requested to let the local and world boxes
    // catch up.
    SetPendingSceneUpdate(true);
}

IMPLEMENT_OBJECT_CLASS(ParticleSystemRenderer, &ParticleSystemRenderer::InitializeClass)
