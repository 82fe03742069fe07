#include "Runtime/Graphics/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Camera/GeometryUtilities.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/Math/VectorKernels.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GPUSkinningInfo.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BlendshapePropertyBinding.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/ModuleInterfaces/IAnimation.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Serialize/RenameTables.h"

namespace
{
const float kScaleTolerance = 1e-5f;
// Position, rotation, scale and parent changed.
const int kLoadedTransformFlags = 43;
const int kSceneUpdateTransformFlags = 11;
// The animator's bindings were released (and the object destroyed).
const int kAnimatorBindingsReleased = 3;

SkinnedMeshRenderer& AsSkinned(Object* receiver)
{
    return *static_cast<SkinnedMeshRenderer*>(receiver);
}

void HandleBecameVisibleMessage(Object* receiver, int, MessageData&)
{
    AsSkinned(receiver).HandleBecameVisible();
}

void HandleBecameInvisibleMessage(Object* receiver, int, MessageData&)
{
    AsSkinned(receiver).HandleBecameInvisible();
}

void HandleMeshDeleted(Object* receiver, int, MessageData&)
{
    AsSkinned(receiver).OnMeshDeleted();
}

void HandleMeshModified(Object* receiver, int, MessageData&)
{
    AsSkinned(receiver).OnMeshModified();
}

// What the renderer's transform-change handler does for any flags.
void SendTransformChanged(SkinnedMeshRenderer& renderer, int)
{
    renderer.SetTransformDirty();
    renderer.SetBoundsDirty();
}

// A temporary matrix array: on the stack up to the size the bounds code
// keeps there, else from the temporary allocator.
class MatrixScratch
{
public:
    explicit MatrixScratch(size_t count)
    {
        if (count * sizeof(Matrix4x4f) <= sizeof(m_Stack))
            m_Matrices = m_Stack;
        else
            m_Matrices = m_Heap = static_cast<Matrix4x4f*>(
                ARDYN_MALLOC_ALIGNED(kMemTempAlloc, count * sizeof(Matrix4x4f), alignof(Matrix4x4f)));
    }
    ~MatrixScratch()
    {
        if (m_Heap != nullptr)
            ARDYN_FREE(kMemTempAlloc, m_Heap);
    }
    MatrixScratch(const MatrixScratch&) = delete;
    MatrixScratch& operator=(const MatrixScratch&) = delete;
    Matrix4x4f* Get() { return m_Matrices; }

private:
    Matrix4x4f m_Stack[31];
    Matrix4x4f* m_Matrices = nullptr;
    Matrix4x4f* m_Heap = nullptr;
};

bool HasBoneWeights(const Mesh& mesh)
{
    return !mesh.GetBoneWeights().empty();
}

Matrix4x4f TranslationMatrix(const Vector3f& offset)
{
    Matrix4x4f m;
    m.SetIdentity();
    m[12] = offset.x;
    m[13] = offset.y;
    m[14] = offset.z;
    return m;
}

MinMaxAABB MoveBox(const MinMaxAABB& box, const Matrix4x4f& m)
{
    const AABB moved = TransformAABB(box.ToAABB(), m);
    return MinMaxAABB(moved);
}
} // namespace

SkinnedMeshRenderer::SkinnedMeshRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode, kRendererSkinnedMesh), m_MeshNode(this), m_SkinnedNode(this), m_BoundsUpdateNode(this)
{
}

SkinnedMeshRenderer::~SkinnedMeshRenderer()
{
    UnbindAnimator();
    GfxDevice& device = GetGfxDevice();
    if (m_GPUSkinningInfo != nullptr)
        device.DeleteGPUSkinningInfo(m_GPUSkinningInfo);
    if (m_VBO != nullptr)
        device.DeleteVBO(m_VBO);
    m_MeshNode.RemoveFromList();
    m_SkinnedNode.RemoveFromList();
    m_BoundsUpdateNode.RemoveFromList();
}

List<SkinnedMeshRenderer>& SkinnedMeshRenderer::GetSkinnedList()
{
    static List<SkinnedMeshRenderer> list;
    return list;
}

List<SkinnedMeshRenderer>& SkinnedMeshRenderer::GetBoundsUpdateList()
{
    static List<SkinnedMeshRenderer> list;
    return list;
}

void SkinnedMeshRenderer::MarkBoneBoundsDirty()
{
    List<SkinnedMeshRenderer>& list = GetBoundsUpdateList();
    for (ListNode<SkinnedMeshRenderer>* node = list.front(); node != nullptr && node != list.end();
         node = node->GetNext())
        SendTransformChanged(*node->GetOwner(), kSceneUpdateTransformFlags);
}

void SkinnedMeshRenderer::InitializeClass()
{
    RegisterClassMessage(kClassID, kBecameVisible, HandleBecameVisibleMessage, 0);
    RegisterClassMessage(kClassID, kBecameInvisible, HandleBecameInvisibleMessage, 0);
    RegisterClassMessage(kClassID, kDidModifyMeshDelete, HandleMeshDeleted, ClassID::Mesh);
    RegisterClassMessage(kClassID, kDidModifyMesh, HandleMeshModified, 0);
    RegisterFieldRename("SkinnedMeshRenderer", "m_LodMesh", "m_Mesh");
    RegisterFieldRename("SkinnedMeshRenderer", "m_Animation", "m_DisableAnimationWhenOffscreen");
    RegisterBlendshapeBinding();
}

void SkinnedMeshRenderer::CleanupClass()
{
    UnregisterBlendshapeBinding();
}

template <class TransferFunction> void SkinnedMeshRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    const TransferMetaFlags kQualityFlags = TransferMetaFlags(0x800);
    transfer.Transfer(m_Quality, "m_Quality", kQualityFlags);
    transfer.Transfer(m_UpdateWhenOffscreen, "m_UpdateWhenOffscreen", kQualityFlags);
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_Bones, "m_Bones", kMetaHideInEditor);
    transfer.Align();
    transfer.Transfer(m_BlendShapeWeights, "m_BlendShapeWeights");
    transfer.Transfer(m_RootBone, "m_RootBone");
    transfer.Transfer(m_AABB, "m_AABB");
    transfer.Transfer(m_DirtyAABB, "m_DirtyAABB", kMetaHideInEditor);
    transfer.Align();
}

void SkinnedMeshRenderer::Reset()
{
    Super::Reset();
    m_Quality = 0;
    m_UpdateWhenOffscreen = false;
    m_AABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

void SkinnedMeshRenderer::OnLoaded(int mode)
{
    if (m_GPUSkinningInfo == nullptr)
        m_GPUSkinningInfo = GetGfxDevice().CreateGPUSkinningInfo();
    Super::OnLoaded(mode);
    UpdateCachedMesh();
    UpdateSkinnedListMembership();
    SendTransformChanged(*this, kLoadedTransformFlags);
    m_BlendShapeWeights.resize(size_t(m_BlendShapeCount), 0.0f);
}

void SkinnedMeshRenderer::Deactivate(int reason)
{
    Super::Deactivate(reason);
    m_SkinnedNode.RemoveFromList();
    m_BoundsUpdateNode.RemoveFromList();
    UnbindAnimator();
}

void SkinnedMeshRenderer::UpdateSceneRegistration()
{
    const Ardyn::GameObject* gameObject = GetGameObject();
    const bool active = gameObject != nullptr && gameObject->IsActive();
    if (GetEnabled() && active && (m_UpdateWhenOffscreen || m_RootBone.GetInstanceID() != 0))
    {
        GetBoundsUpdateList().push_back(m_BoundsUpdateNode);
        SendTransformChanged(*this, kSceneUpdateTransformFlags);
    }
    else
        m_BoundsUpdateNode.RemoveFromList();
    UpdateSkinnedListMembership();
    Super::UpdateSceneRegistration();
}

void SkinnedMeshRenderer::UpdateSkinnedListMembership()
{
    const Ardyn::GameObject* gameObject = GetGameObject();
    const bool belongs = m_Visible && GetEnabled() && gameObject != nullptr && gameObject->IsActive();
    if (belongs == m_SkinnedNode.IsInList())
        return;
    if (belongs)
        GetSkinnedList().push_back(m_SkinnedNode);
    else
        m_SkinnedNode.RemoveFromList();
}

void SkinnedMeshRenderer::HandleBecameVisible()
{
    m_Visible = true;
    if (m_UpdateWhenOffscreen || m_RootBone.GetInstanceID() != 0)
        SetTransformDirty();
    UpdateSkinnedListMembership();
    m_NeedsSkinning = true;
}

void SkinnedMeshRenderer::HandleBecameInvisible()
{
    m_Visible = false;
    UpdateSkinnedListMembership();
}

void SkinnedMeshRenderer::OnMeshDeleted()
{
    m_CachedMesh = nullptr;
    m_BlendShapeCount = 0;
}

void SkinnedMeshRenderer::SetSharedMesh(PPtr<Mesh> mesh)
{
    m_Mesh = PPtr<Mesh>::FromInstanceID(mesh.GetInstanceID());
    UpdateCachedMesh();
}

Mesh* SkinnedMeshRenderer::GetMesh()
{
    Object* object = DereferencePPtr(m_Mesh.GetInstanceID());
    return IsDerivedFrom<Mesh>(object) ? static_cast<Mesh*>(object) : nullptr;
}

void SkinnedMeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = GetMesh();
    if (mesh != m_CachedMesh)
    {
        m_MeshChanged = true;
        m_CachedMesh = mesh;
        m_DirtyAABB = true;
        SetTransformDirty();
        SetBoundsDirty();
        m_MeshNode.RemoveFromList();
        if (mesh != nullptr)
            mesh->GetUsers().push_back(m_MeshNode);
    }
    m_BlendShapeCount = m_CachedMesh != nullptr ? m_CachedMesh->GetBlendShapeChannelCount() : 0;
    UnbindAnimator();
}

uint32_t SkinnedMeshRenderer::GetMeshSortKey() const
{
    return m_CachedMesh != nullptr ? m_CachedMesh->GetMeshID() : 0;
}

void SkinnedMeshRenderer::SetBones(const dynamic_array<PPtr<Transform>>& bones)
{
    m_Bones.assign(bones.begin(), bones.end());
    if (!m_Bones.empty())
        UnbindAnimator();
}

void SkinnedMeshRenderer::SetRootBone(PPtr<Transform> root)
{
    m_RootBone = root;
    const Ardyn::GameObject* gameObject = GetGameObject();
    SetPendingSceneUpdate(gameObject != nullptr && gameObject->IsActive());
    SetTransformDirty();
    SetBoundsDirty();
}

void SkinnedMeshRenderer::SetUpdateWhenOffscreen(bool value)
{
    m_UpdateWhenOffscreen = value;
    const Ardyn::GameObject* gameObject = GetGameObject();
    SetPendingSceneUpdate(gameObject != nullptr && gameObject->IsActive());
    SetBoundsDirty();
}

AABB SkinnedMeshRenderer::GetLocalAABB()
{
    if (IsTransformDirty() || IsBoundsDirty())
        RefreshIfDirty();
    return m_UpdateWhenOffscreen ? m_LocalAABB : m_AABB;
}

void SkinnedMeshRenderer::SetLocalAABB(const AABB& bounds)
{
    m_AABB = bounds;
    m_DirtyAABB = false;
    SetBoundsDirty();
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const
{
    const int limit = std::min(m_BlendShapeCount, int(m_BlendShapeWeights.size()));
    return index >= 0 && index < limit ? m_BlendShapeWeights[size_t(index)] : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight)
{
    if (index < 0 || index >= m_BlendShapeCount)
    {
        ErrorStringMsg("Array index (%d) is out of bounds (size=%d)", index, int(m_BlendShapeWeights.size()));
        return;
    }
    if (index >= int(m_BlendShapeWeights.size()))
        m_BlendShapeWeights.resize(size_t(m_BlendShapeCount), 0.0f);
    m_BlendShapeWeights[size_t(index)] = weight;
}

int SkinnedMeshRenderer::GetBonesPerVertex() const
{
    if (m_Quality != 0)
        return m_Quality;
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrent().blendWeights : 4;
}

Transform* SkinnedMeshRenderer::GetRootTransform()
{
    Transform* root = m_RootBone.Resolve();
    return root != nullptr ? root : GetRenderingTransform();
}

Matrix4x4f SkinnedMeshRenderer::GetRootWorldToLocal(int flags)
{
    Transform* root = GetRootTransform();
    if (root == nullptr)
    {
        Matrix4x4f identity;
        identity.SetIdentity();
        return identity;
    }
    if ((flags & kSkinRootTranslationOnly) != 0)
        return TranslationMatrix(-root->GetPosition());
    // The renderer draws with the root's position and rotation only, so the
    // skinned vertices keep the bones' scale.
    return root->GetWorldToLocalMatrixNoScale();
}

void SkinnedMeshRenderer::AnimatorEvent(void* userData, void* sender, int eventCode)
{
    if (eventCode == kAnimatorBindingsReleased || eventCode == kObjectEventDestroyed)
        static_cast<SkinnedMeshRenderer*>(userData)->UnbindAnimator();
}

void SkinnedMeshRenderer::UnbindAnimator()
{
    if (m_Animator != nullptr)
        m_Animator->RemoveEventCallback(AnimatorEvent, this);
    m_SkeletonIndices.clear();
    m_Animator = nullptr;
}

void SkinnedMeshRenderer::BindAnimator()
{
    UnbindAnimator();
    if (m_CachedMesh == nullptr)
        return;
    const size_t hashCount = m_CachedMesh->GetBoneNameHashes().size();
    if (m_CachedMesh->GetBindposes().size() != hashCount)
    {
        ErrorStringWithContext("Bones do not match bindpose.", m_CachedMesh->GetInstanceID());
        return;
    }
    Ardyn::Component* animator = nullptr;
    for (Transform* transform = GetRenderingTransform(); transform != nullptr && animator == nullptr;
         transform = transform->GetParent())
    {
        Ardyn::GameObject* gameObject = transform->GetGameObject();
        if (gameObject != nullptr)
            animator = gameObject->GetComponentOfExactClass(ClassID::Animator);
    }
    IAnimation* animation = GetIAnimation();
    if (animator == nullptr || animation == nullptr)
        return;
    m_Animator = animator;
    m_SkeletonIndices.resize(hashCount, uint16_t(0));
    if (!animation->BindBonesToAvatar(*animator, m_CachedMesh->GetBoneNameHashes().data(), int(hashCount),
                                      m_SkeletonIndices.data()))
        m_SkeletonIndices.clear();
    animator->AddEventCallback(AnimatorEvent, this);
}

bool SkinnedMeshRenderer::CalculateBoneWorldMatrices(Matrix4x4f* out)
{
    if (m_CachedMesh == nullptr)
        return false;
    const size_t boneCount = m_CachedMesh->GetBindposes().size();
    if (!m_Bones.empty())
    {
        if (m_Bones.size() < boneCount)
            return false;
        for (size_t i = 0; i < boneCount; ++i)
        {
            Transform* bone = m_Bones[i].Resolve();
            if (bone != nullptr)
                out[i] = bone->GetLocalToWorldMatrix();
            else
                out[i].SetIdentity();
        }
        return boneCount > 0;
    }
    if (boneCount == 0)
        return false;
    if (m_Animator == nullptr)
        BindAnimator();
    IAnimation* animation = GetIAnimation();
    if (m_Animator == nullptr || animation == nullptr || m_SkeletonIndices.size() != boneCount)
        return false;
    return animation->CalculateBoneMatrices(*m_Animator, m_SkeletonIndices.data(), int(boneCount), out);
}

bool SkinnedMeshRenderer::CalculateSkinMatrices(const Matrix4x4f& root, Matrix4x4f* out)
{
    if (!CalculateBoneWorldMatrices(out))
        return false;
    const dynamic_array<Matrix4x4f>& bindPoses = m_CachedMesh->GetBindposes();
    MultiplyMatrixArrayWithBase4x4(root, out, bindPoses.data(), out, bindPoses.size());
    return true;
}

bool SkinnedMeshRenderer::CalculateBoneBounds(const Matrix4x4f& base, MinMaxAABB& out)
{
    if (m_CachedMesh == nullptr)
        return false;
    const size_t boneCount = m_CachedMesh->GetBindposes().size();
    if (boneCount == 0)
        return false;
    MatrixScratch matrices(boneCount);
    if (!CalculateBoneWorldMatrices(matrices.Get()))
        return false;
    const dynamic_array<MinMaxAABB>& boxes = m_CachedMesh->GetCachedBonesBounds();
    out.Init();
    for (size_t i = 0; i < boneCount && i < boxes.size(); ++i)
    {
        if (boxes[i].IsEmpty())
            continue;
        Matrix4x4f m = base;
        m *= matrices.Get()[i];
        out = UnionMinMax(out, MoveBox(boxes[i], m));
    }
    return !out.IsEmpty();
}

void SkinnedMeshRenderer::RefreshTransform()
{
    Transform* root = GetRootTransform();
    Mesh* mesh = m_CachedMesh;
    const bool skinned = mesh != nullptr && HasBoneWeights(*mesh);
    m_InverseScale = 1.0f;
    if (root == nullptr)
    {
        m_WorldMatrix.SetIdentity();
        m_TransformType = 0;
    }
    else
    {
        Matrix4x4f full;
        const int type = root->CalculateTransformMatrix(full);
        if (!skinned && type != 0)
        {
            m_WorldMatrix = full;
            float scale = 1.0f;
            const int scaleClass = ClassifyMatrixScale(full, scale, kScaleTolerance);
            m_TransformType = scaleClass | (type & kMirroredScale);
            if (scaleClass == kUniformScale && scale != 0.0f)
                m_InverseScale = 1.0f / scale;
        }
        else
        {
            m_WorldMatrix = root->GetLocalToWorldMatrixNoScale();
            m_TransformType = type & kMirroredScale;
        }
    }
    // Blending more than one bone shortens normals: the shader renormalizes.
    if (GetBonesPerVertex() != 1)
        m_TransformType |= kNonUniformScale;

    if (m_UpdateWhenOffscreen && skinned)
    {
        Matrix4x4f identity;
        identity.SetIdentity();
        MinMaxAABB world;
        if (CalculateBoneBounds(identity, world))
        {
            m_WorldAABB = world.ToAABB();
            Vector3f position(0, 0, 0);
            Quaternionf rotation(0, 0, 0, 1);
            if (root != nullptr)
                root->GetPositionAndRotation(position, rotation);
            m_LocalAABB = InverseTransformAABBRigid(m_WorldAABB, position, rotation);
            return;
        }
    }
    else if (m_DirtyAABB)
    {
        if (mesh != nullptr && !skinned)
            m_LocalAABB = mesh->GetBounds();
        else
        {
            MinMaxAABB local;
            if (mesh != nullptr && CalculateBoneBounds(GetRootWorldToLocal(0), local))
            {
                m_AABB = local.ToAABB();
                m_DirtyAABB = false;
            }
            else
                m_AABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
            m_LocalAABB = m_AABB;
        }
    }
    else
        m_LocalAABB = m_AABB;
    m_WorldAABB = TransformAABB(m_LocalAABB, m_WorldMatrix);
}

void SkinnedMeshRenderer::BakeMesh(Mesh& target)
{
    if (m_CachedMesh == nullptr)
        return;
    Mesh& source = *m_CachedMesh;
    // The pose is baked relative to the renderer's own transform.
    const PPtr<Transform> root = m_RootBone;
    m_RootBone = PPtr<Transform>();
    SkinJob job;
    if (PrepareSkinCommon(source.GetAvailableChannels(), kSkinNoVBO, job, nullptr))
    {
        // Everything is read from the source before the target changes: the
        // target may be the source itself, whose clearing frees its vertices,
        // bone weights and indices. The skinned stream goes into a buffer of
        // its own first.
        const int skinStream = source.GetVertexData().GetChannel(kShaderChannelVertex).stream;
        dynamic_array<uint8_t> skinned(kMemTempAlloc);
        skinned.resize_uninitialized(size_t(job.sourceStride) * size_t(job.vertexCount));
        if (!skinned.empty())
        {
            job.destinationVertices = skinned.data();
            if (job.copySourceFirst)
                std::memcpy(job.destinationVertices, job.sourceVertices, skinned.size());
            SkinMesh(job);
        }
        ReleaseSkinJob(job);
        const int subMeshCount = source.GetSubMeshCount();
        std::vector<dynamic_array<uint32_t>> indices;
        std::vector<GfxPrimitiveType> topologies;
        for (int s = 0; s < subMeshCount; ++s)
        {
            indices.emplace_back(kMemTempAlloc);
            source.GetIndices(uint32_t(s), indices.back());
            topologies.push_back(source.GetSubMesh(s).topology);
        }
        const auto usageFlags = source.GetMeshUsageFlags();
        VertexData kept;
        if (&target == &source)
            kept.Swap(source.GetWritableVertexData());
        const VertexData& from = &target == &source ? kept : source.GetVertexData();

        target.WaitOnRenderFence();
        target.Clear(false);
        target.ResizeVertices(from.GetVertexCount(), from.GetChannelMask(), from.GetStreamsLayout(),
                              from.GetChannelsLayout());
        VertexData& to = target.GetWritableVertexData();
        if (!skinned.empty() && to.GetDataPtr() != nullptr)
            std::memcpy(to.GetDataPtr() + to.GetStream(skinStream).offset, skinned.data(), skinned.size());
        uint32_t copied = 0;
        for (int channel = 0; channel < kShaderChannelCount; ++channel)
            if (from.HasChannel(channel) && from.GetChannel(channel).stream != skinStream)
                copied |= 1u << channel;
        CopyVertexChannels(from.GetVertexCount(), copied, from, to);
        target.SetSubMeshCount(subMeshCount);
        for (int s = 0; s < subMeshCount; ++s)
            target.SetIndices(indices[size_t(s)].data(), uint32_t(indices[size_t(s)].size()), uint32_t(s),
                              topologies[size_t(s)]);
        target.SetMeshUsageFlags(usageFlags);
        target.SetChannelsDirty(target.GetAvailableChannels(), true);

        MinMaxAABB bounds;
        Transform* own = GetRenderingTransform();
        if (own != nullptr && CalculateBoneBounds(own->GetWorldToLocalMatrixNoScale(), bounds))
            target.SetBounds(bounds.ToAABB());
    }
    m_RootBone = root;
}

IMPLEMENT_OBJECT_CLASS(SkinnedMeshRenderer, &SkinnedMeshRenderer::InitializeClass, nullptr,
                       &SkinnedMeshRenderer::CleanupClass)
