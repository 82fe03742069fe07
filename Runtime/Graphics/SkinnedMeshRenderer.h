#pragma once

// The renderer of a mesh whose vertices follow bones (transforms, or an
// animator's skeleton) and blend-shape weights. It keeps its own vertex
// buffer, which the per-frame skinning pass (UpdateSkinnedMeshes) fills on
// the job workers or the GPU; a renderer drawn before it was skinned in the
// frame skins itself. Its bounds come from the root bone and the mesh's
// per-bone boxes.

#include <cstdint>

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Graphics/SkinMesh.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Objects/PPtr.h"

class GPUSkinningInfo;
class Mesh;
class VBO;
struct BoneMatrixJob;
struct MinMaxAABB;

class SkinnedMeshRenderer : public Renderer
{
    DECLARE_OBJECT_CLASS(SkinnedMeshRenderer, Renderer)

public:
    // Flags of a skin job.
    enum
    {
        kSkinNoVBO = 1,
        kSkinToCPUBuffer = 2,
        kSkinRootTranslationOnly = 4,
        kSkinAllowGPU = 8
    };

    SkinnedMeshRenderer(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();
    static void CleanupClass();

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    void OnLoaded(int mode) override;
    void Reset() override;
    void Deactivate(int reason) override;
    void UpdateSceneRegistration() override;
    // The transform-information update: world matrix, transform type and
    // bounds from the root bone.
    void RefreshTransform() override;
    void Render(int subsetIndex, const ChannelBindings& channels) override;
    uint32_t GetMeshSortKey() const override;

    void SetSharedMesh(PPtr<Mesh> mesh);
    Mesh* GetMesh();
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    const dynamic_array<PPtr<Transform>>& GetBones() const { return m_Bones; }
    // A non-empty array takes the place of the animator's skeleton.
    void SetBones(const dynamic_array<PPtr<Transform>>& bones);
    PPtr<Transform> GetRootBone() const { return m_RootBone; }
    void SetRootBone(PPtr<Transform> root);
    // Stores the reference and updates nothing else (the script property).
    void SetRootBoneReference(PPtr<Transform> root) { m_RootBone = root; }
    int GetQuality() const { return m_Quality; }
    void SetQuality(int quality) { m_Quality = quality; }
    bool GetUpdateWhenOffscreen() const { return m_UpdateWhenOffscreen; }
    void SetUpdateWhenOffscreen(bool value);
    AABB GetLocalAABB();
    void SetLocalAABB(const AABB& bounds);
    bool IsAABBDirty() const { return m_DirtyAABB; }

    int GetBlendShapeCount() const { return m_BlendShapeCount; }
    float GetBlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float weight);
    const dynamic_array<float>& GetBlendShapeWeights() const { return m_BlendShapeWeights; }

    // The current pose into the target mesh, relative to this renderer's own
    // transform.
    void BakeMesh(Mesh& target);

    // Skinning (SkinnedMeshRendererSkinning.cpp).
    bool PrepareSkinCommon(uint32_t channelMask, int flags, SkinJob& job, BoneMatrixJob* boneJob);
    bool PrepareSkin(uint32_t channelMask, int flags, SkinJob& job, BoneMatrixJob* boneJob);
    bool UpdateVBO(bool skinning, bool blendShapes, bool gpuJob, int flags);
    void SubmitSkin(SkinJob& job, bool lastGPUJob, uint32_t fence, int flags);
    bool SkinNow(uint32_t channelMask);

    uint32_t GetSourceChannelMask() const { return m_SourceChannelMask; }
    VBO* GetVBO() const { return m_VBO; }
    GPUSkinningInfo* GetGPUSkinningInfo() const { return m_GPUSkinningInfo; }
    const dynamic_array<uint8_t>& GetCPUOutput() const { return m_CPUOutput; }
    bool NeedsSkinning() const { return m_NeedsSkinning; }
    bool IsVisible() const { return m_Visible; }
    bool IsInSkinnedList() const { return m_SkinnedNode.IsInList(); }
    Ardyn::Component* GetBoundAnimator() const { return m_Animator; }
    const dynamic_array<uint16_t>& GetSkeletonIndices() const { return m_SkeletonIndices; }
    // The cloth fed by this renderer (3D physics); none normally.
    void* GetSkinnedCloth() const { return m_SkinnedCloth; }
    // The root bone, or the renderer's own transform without one.
    Transform* GetRootBoneOrTransform() { return GetRootTransform(); }
    void SetSkinnedCloth(void* cloth) { m_SkinnedCloth = cloth; }

    // Bones per vertex: the quality, or the quality settings' count for 0.
    int GetBonesPerVertex() const;
    // The bones' world matrices, one per bind pose; false without bones.
    bool CalculateBoneWorldMatrices(Matrix4x4f* out);
    // root x bone world x bind pose per bind pose, root the world-to-local
    // (position and rotation) matrix of the root bone or of this renderer.
    bool CalculateSkinMatrices(const Matrix4x4f& root, Matrix4x4f* out);
    // The union of the per-bone boxes moved by base x bone world.
    bool CalculateBoneBounds(const Matrix4x4f& base, MinMaxAABB& out);
    void BindAnimator();
    void UnbindAnimator();

    // What the messages do.
    void HandleBecameVisible();
    void HandleBecameInvisible();
    void OnMeshDeleted();
    void OnMeshModified() { m_MeshChanged = true; }

    // Every renderer that the per-frame pass visits, in joining order.
    static List<SkinnedMeshRenderer>& GetSkinnedList();
    // Every enabled, active renderer with a root bone or off-screen updates:
    // their bones move without telling them, so their bounds are made again
    // every frame (MarkBoneBoundsDirty, from the player loop's pass).
    static List<SkinnedMeshRenderer>& GetBoundsUpdateList();
    static void MarkBoneBoundsDirty();

protected:
    ~SkinnedMeshRenderer() override;

private:
    void UpdateCachedMesh();
    void UpdateSkinnedListMembership();
    Transform* GetRootTransform();
    Matrix4x4f GetRootWorldToLocal(int flags);
    static void AnimatorEvent(void* userData, void* sender, int eventCode);

    PPtr<Mesh> m_Mesh;
    Mesh* m_CachedMesh = nullptr;
    dynamic_array<PPtr<Transform>> m_Bones{kMemRenderer};
    PPtr<Transform> m_RootBone;
    dynamic_array<uint16_t> m_SkeletonIndices{kMemRenderer};
    // The Animator component that supplies the bones, null when unbound.
    Ardyn::Component* m_Animator = nullptr;
    int m_BlendShapeCount = 0;
    dynamic_array<float> m_BlendShapeWeights{kMemRenderer};
    AABB m_AABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    int m_Quality = 0;
    bool m_UpdateWhenOffscreen = false;
    bool m_DirtyAABB = true;
    bool m_Visible = false;
    VBO* m_VBO = nullptr;
    dynamic_array<uint8_t> m_CPUOutput{kMemSkinning};
    uint32_t m_SourceChannelMask = 0;
    bool m_MeshChanged = false;
    bool m_NeedsSkinning = false;
    void* m_SkinnedCloth = nullptr;
    GPUSkinningInfo* m_GPUSkinningInfo = nullptr;
    ListNode<Object> m_MeshNode;
    ListNode<SkinnedMeshRenderer> m_SkinnedNode;
    ListNode<SkinnedMeshRenderer> m_BoundsUpdateNode;
};

// The number of leading weights that matter: the index of the last one
// above 0.0001, plus one.
int CountBlendShapeWeights(const float* weights, int count);
// Frees the job's block of bone matrices and weights.
void ReleaseSkinJob(SkinJob& job);

// The per-frame pass: pass selector 1 is the player loop's (renderers
// without a cloth), 0 the physics step's (renderers that feed a cloth while
// the game runs). The renderers skinned are appended to outRenderers.
void UpdateSkinnedMeshes(int passSelector, dynamic_array<SkinnedMeshRenderer*>* outRenderers);
// Copies each renderer's CPU output buffer (when not empty) into its VBO.
void CopySkinnedVerticesToVBO(const dynamic_array<SkinnedMeshRenderer*>& renderers);
// Installs the pass as the one the player loop calls.
void InstallSkinnedMeshes();
