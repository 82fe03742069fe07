/*
 * Draws the mesh a renderer refers to, or a copy with the transform's scale baked in where the
 * scale needs it. Messages from the transform and the mesh only set flags; GetMeshUsedForRendering
 * does the costly work at the next request. The renderer's node in the mesh's user list is what
 * brings those mesh messages, so UpdateCachedMesh moves it with every change of mesh. Renderers
 * with subset indices skip the scaled copy and take their bounds from the submeshes. The free
 * functions at the end serve batching and the handover from the mesh filter.
 */
#include "Runtime/Graphics/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Camera/MeshDrawing.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexLayout.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Objects/DataOnlyComponents.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/Transform.h"

namespace
{
const float kScaleTolerance = 1e-5f;
// Hidden and never saved.
const int kScaledMeshHideFlags = 13;

// The cast is unchecked: the handlers are registered for this class, so the receiver is a
// MeshRenderer.
MeshRenderer& AsMeshRenderer(Object* receiver)
{
    return *static_cast<MeshRenderer*>(receiver);
}

void HandleTransformChanged(Object* receiver, int messageID, MessageData& data)
{
    MeshRenderer& renderer = AsMeshRenderer(receiver);
    // Only a change of scale can call for another scaled copy; moving or rotating just dirties the
    // transform and the bounds.
    if ((data.GetInt() & kScaleChanged) != 0)
        renderer.OnScaleChanged();
    renderer.SetTransformDirty();
    renderer.SetBoundsDirty();
}

void HandleMeshBoundsChanged(Object* receiver, int messageID, MessageData& data)
{
    MeshRenderer& renderer = AsMeshRenderer(receiver);
    renderer.SetTransformDirty();
    renderer.SetBoundsDirty();
}

void HandleMeshDeleted(Object* receiver, int messageID, MessageData& data)
{
    AsMeshRenderer(receiver).OnMeshDeleted();
}

void HandleMeshModified(Object* receiver, int messageID, MessageData& data)
{
    AsMeshRenderer(receiver).OnMeshModified();
}

// Compares element by element with an absolute tolerance, so tiny rounding differences in the
// transform do not force a new copy of the mesh.
bool ScaleMatricesEqual(const Matrix4x4f& a, const Matrix4x4f& b)
{
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a[i] - b[i]) >= kScaleTolerance)
            return false;
    return true;
}
} // namespace

MeshRenderer::MeshRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode, kRendererMesh), m_MeshNode(this)
{
}

MeshRenderer::~MeshRenderer()
{
    FreeScaledMesh();
    // The node is part of this object, so leaving it linked would give the mesh's list a dangling
    // entry.
    m_MeshNode.RemoveFromList();
}

void MeshRenderer::InitializeClass()
{
    RegisterClassMessage(kClassID, kTransformChanged, HandleTransformChanged, MessageData::kMessageDataInt);
    RegisterClassMessage(kClassID, kDidModifyMeshBounds, HandleMeshBoundsChanged, 0);
    RegisterClassMessage(kClassID, kDidModifyMeshDelete, HandleMeshDeleted, ClassID::Mesh);
    RegisterClassMessage(kClassID, kDidModifyMesh, HandleMeshModified, 0);
}

template <class TransferFunction> void MeshRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

void MeshRenderer::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    // Resolves the mesh reference and joins the mesh's user list, without which none of its
    // messages would arrive.
    UpdateCachedMesh();
}

void MeshRenderer::Deactivate(int reason)
{
    Super::Deactivate(reason);
    FreeScaledMesh();
}

void MeshRenderer::SetSubsetIndex(int materialIndex, int subsetIndex)
{
    Super::SetSubsetIndex(materialIndex, subsetIndex);
    // A renderer with subset indices draws the shared mesh itself, so a scaled copy has no further
    // use.
    FreeScaledMesh();
}

// Both flags are needed: the scale check makes the next request look again, and the changed mark
// makes it refill the copy even if the scale is the same.
void MeshRenderer::OnMeshModified()
{
    m_MeshChanged = true;
    m_ScaleCheck = true;
    SetTransformDirty();
    SetBoundsDirty();
}

void MeshRenderer::SetSharedMesh(PPtr<Mesh> mesh)
{
    // Only the instance ID is kept; UpdateCachedMesh turns it into a pointer.
    m_Mesh = PPtr<Mesh>::FromInstanceID(mesh.GetInstanceID());
    UpdateCachedMesh();
}

void MeshRenderer::UpdateCachedMesh()
{
    Object* object = DereferencePPtr(m_Mesh.GetInstanceID());
    // An ID that leads to no object, or to one that is not a mesh, counts as no mesh.
    Mesh* mesh = IsDerivedFrom<Mesh>(object) ? static_cast<Mesh*>(object) : nullptr;
    if (mesh == m_CachedMesh)
        return;
    // Subset indices refer to submeshes of the old mesh. On the first assignment there is no old
    // mesh, so indices set before it survive.
    if (m_CachedMesh != nullptr)
        ClearSubsetIndices();
    m_ScaleCheck = true;
    m_MeshChanged = true;
    m_CachedMesh = mesh;
    SetTransformDirty();
    SetBoundsDirty();
    // The node leaves the old mesh's list before it joins the new one, as it can be linked in only
    // one list at a time.
    m_MeshNode.RemoveFromList();
    if (mesh != nullptr)
        mesh->GetUsers().push_back(m_MeshNode);
}

// Chooses between the shared mesh and the scaled copy. The choice is remembered by clearing
// m_ScaleCheck, so repeated calls are cheap until the scale or the mesh changes.
Mesh* MeshRenderer::GetMeshUsedForRendering()
{
    if (m_CachedMesh == nullptr)
        return nullptr;
    if (!m_ScaleCheck || HasSubsetIndices())
        return m_ScaledMeshCache != nullptr ? m_ScaledMeshCache->mesh : m_CachedMesh;

    m_ScaleCheck = false;
    Transform* transform = GetRenderingTransform();
    Matrix4x4f rotationTranslation;
    Matrix4x4f scale;
    scale.SetIdentity();
    float uniformScale = 1.0f;
    const int type =
        transform != nullptr ? transform->CalculateTransformMatrixScaleSplit(rotationTranslation, scale, uniformScale) : 0;
    // Without bit 2 in the type, or without vertices, no copy is needed: the old one is freed and
    // the shared mesh drawn.
    if ((type & 2) == 0 || m_CachedMesh->GetVertexCount() == 0)
    {
        FreeScaledMesh();
        m_MeshChanged = false;
        return m_CachedMesh;
    }
    // The copy is reused only if the mesh is unchanged and every matrix element differs by less
    // than 0.00001: 2.0 against 2.000001 reuses it, 2.0 against 2.1 refills it.
    if (m_ScaledMeshCache != nullptr && !m_MeshChanged && ScaleMatricesEqual(scale, m_ScaledMeshCache->scale))
        return m_ScaledMeshCache->mesh;
    if (m_ScaledMeshCache == nullptr)
    {
        m_ScaledMeshCache = ARDYN_NEW(ScaledMeshCache, kMemRenderer)();
        std::memset(&m_ScaledMeshCache->scale, 0, sizeof(m_ScaledMeshCache->scale));
        Object* copy = Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault);
        // An object created by class ID is reset and loaded by hand here before its first use.
        copy->Reset();
        copy->OnLoaded(kOnLoadedCreatedOrCloned);
        copy->SetHideFlags(kScaledMeshHideFlags);
        m_ScaledMeshCache->mesh = static_cast<Mesh*>(copy);
    }
    m_MeshChanged = false;
    m_ScaledMeshCache->scale = scale;
    // Refills the existing copy, so a renderer whose scale keeps changing still owns just one
    // extra mesh.
    m_ScaledMeshCache->mesh->CopyTransformed(*m_CachedMesh, scale);
    return m_ScaledMeshCache->mesh;
}

// The copy belongs to this renderer alone and is destroyed with its cache record. Clearing the
// check flag means the shared mesh is returned until something sets the flag again.
void MeshRenderer::FreeScaledMesh()
{
    if (m_ScaledMeshCache != nullptr)
    {
        if (m_ScaledMeshCache->mesh != nullptr)
            DestroyObjectImmediate(m_ScaledMeshCache->mesh);
        ARDYN_DELETE(m_ScaledMeshCache, kMemRenderer);
        m_ScaledMeshCache = nullptr;
    }
    m_ScaleCheck = false;
}

// Without subset indices the bounds are the whole mesh's; with them, only the submeshes drawn
// count, which keeps a part of a combined mesh from taking the bounds of the whole.
void MeshRenderer::RecomputeLocalBounds()
{
    if (m_CachedMesh == nullptr)
    {
        m_LocalAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        return;
    }
    const SubsetIndices& subsets = GetSubsetIndices();
    if (subsets.empty())
    {
        m_LocalAABB = m_CachedMesh->GetBounds();
        return;
    }
    const int submeshCount = m_CachedMesh->GetSubMeshCount();
    auto submeshBounds = [&](uint32_t index) -> const AABB* {
        // A subset index past the last submesh yields null instead of reading outside the table.
        return int(index) < submeshCount ? &m_CachedMesh->GetSubMesh(int(index)).localAABB : nullptr;
    };
    if (GetMaterialCount() == 1)
    {
        // The subset index names the submesh as it is, unclamped.
        const AABB* bounds = submeshBounds(subsets[0]);
        m_LocalAABB = bounds != nullptr ? *bounds : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        return;
    }
    const float infinity = std::numeric_limits<float>::infinity();
    // Starting inverted lets the first box replace both corners, with no special case for it.
    Vector3f low(infinity, infinity, infinity);
    Vector3f high(-infinity, -infinity, -infinity);
    for (int slot = 0; slot < GetMaterialCount() && slot < int(subsets.size()); ++slot)
    {
        const AABB* bounds = submeshBounds(subsets[size_t(slot)]);
        if (bounds == nullptr)
            continue;
        const Vector3f& centre = bounds->m_Center;
        const Vector3f& extent = bounds->m_Extent;
        for (int axis = 0; axis < 3; ++axis)
        {
            low[axis] = std::min(low[axis], centre[axis] - extent[axis]);
            high[axis] = std::max(high[axis], centre[axis] + extent[axis]);
        }
    }
    // Back from corners to centre and half size: boxes spanning -1 to 1 and 3 to 5 on an axis give
    // low -1 and high 5, so centre 2 and extent 3.
    m_LocalAABB = AABB((low + high) * 0.5f, (high - low) * 0.5f);
}

void MeshRenderer::Render(int subsetIndex, const ChannelBindings& channels)
{
    Mesh* mesh = GetMeshUsedForRendering();
    // Requested before the colour test below, which reads the channel record this call brings up
    // to date.
    VBO* buffer = mesh != nullptr ? mesh->GetSharedVBO(channels.GetSourceMap()) : nullptr;
    if (buffer == nullptr)
        return;
    // Drawn alone (a run of one in the camera's batcher): an untinted kit
    // sprite's white vertices let the device leave out the multiply by them,
    // as a batch does.
    GfxDevice& device = GetGfxDevice();
    device.SetDrawingWhiteVertexColors(
        DrawnVertexColorsAreWhite(*mesh, GetSubMeshClamped(*mesh, subsetIndex), channels.GetSourceMap()));
    DrawMeshSubsetRange(*buffer, *mesh, channels, subsetIndex);
    // The setting lives in the device, so it is reset here to keep it from reaching the next draw.
    device.SetDrawingWhiteVertexColors(false);
}

// Renderers that draw parts of the same mesh get the same number, its instance ID; 0 means not
// part of a static batch.
int MeshRenderer::GetStaticBatchIndex() const
{
    return m_CachedMesh != nullptr && HasSubsetIndices() ? m_CachedMesh->GetInstanceID() : 0;
}

uint32_t MeshRenderer::GetMeshSortKey() const
{
    return m_CachedMesh != nullptr ? m_CachedMesh->GetMeshID() : 0;
}

// With 3 submeshes, index 5 gives submesh 2 and -1 gives submesh 0. The mesh must have at least
// one submesh.
const SubMesh& GetSubMeshClamped(const Mesh& mesh, int index)
{
    const int last = mesh.GetSubMeshCount() - 1;
    return mesh.GetSubMesh(index < 0 ? 0 : (index > last ? last : index));
}

bool DrawnVertexColorsAreWhite(Mesh& mesh, const SubMesh& submesh, uint32_t channelMask)
{
    // Colours matter only if they are both in the device buffer and read by the shader; otherwise
    // the answer is false without looking at a vertex.
    if ((mesh.GetChannelsInVBO() & channelMask & (1u << kShaderChannelColor)) == 0)
        return false;
    VertexBufferData vertices;
    mesh.GetVertexBufferData(vertices, channelMask);
    // Only the submesh's own vertex range is examined, so coloured vertices elsewhere in the mesh
    // do not change the answer.
    return VertexColorsAreWhite(vertices, submesh.firstVertex, submesh.vertexCount);
}

bool CanDynamicBatchMesh(const Mesh& mesh, uint32_t channelMask, uint32_t vertexCount)
{
    if (mesh.GetStreamCompression() != 0 || mesh.GetTotalIndexCount() == 0 || vertexCount > kDynamicBatchMaxVertices)
        return false;
    // The cost is vertices times channels read: 100 vertices with mask 0b1011 count as 300, so a
    // shader that reads more channels lowers the vertex count allowed.
    return vertexCount * uint32_t(__builtin_popcount(channelMask)) <= kDynamicBatchMaxVertexChannelProduct;
}

IMPLEMENT_OBJECT_CLASS(MeshRenderer, &MeshRenderer::InitializeClass)

void HandMeshFilterMeshToRenderer(MeshFilter& filter, bool force)
{
    Ardyn::GameObject* gameObject = filter.GetGameObject();
    if (gameObject == nullptr)
        return;
    // Exactly a mesh renderer: the other renderer kinds keep their own mesh.
    MeshRenderer* renderer = dynamic_cast<MeshRenderer*>(gameObject->GetComponentOfExactClass(ClassID::MeshRenderer));
    // Equal IDs are skipped unless forced; a forced handover makes the renderer resolve the same
    // ID again, which matters when the object behind it has changed.
    if (renderer != nullptr && (force || renderer->GetSharedMesh().GetInstanceID() != filter.GetSharedMesh().GetInstanceID()))
        renderer->SetSharedMesh(filter.GetSharedMesh());
}
