// Skin jobs of skinned mesh renderers, the per-frame skinning pass and the
// renderer's draw.

#include <algorithm>
#include <cstring>

#include "Runtime/Camera/MeshDrawing.h"
#include "Runtime/Core/JobScheduler.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/ChannelBindings.h"
#include "Runtime/GfxDevice/GPUSkinningInfo.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"
#include "Runtime/Player/ModuleInterfaces/SkinnedMeshes.h"
#include "Runtime/Objects/IPhysics.h"
#include "Runtime/Player/ModuleInterfaces/IAnimation.h"
#include "Runtime/Player/PlayerSettings.h"

namespace
{
// Weights at or below this do not move a vertex.
const float kBlendShapeWeightEpsilon = 0.0001f;
// Position, normal and tangent: what skinning writes.
const uint32_t kSkinnedChannels = 0x23;

// Without player settings this answers false, so skinning stays on the CPU.
bool GPUSkinningEnabled()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr && settings->gpuSkinning;
}

// The device's routine for one CPU job: runs on a job worker.
void RunSkinJob(SkinMeshInfo& info)
{
    // The userData pointer is the SkinJob that SubmitSkin was given, so that job must stay at its
    // address until this routine and ReleaseSkinJobInfo have run.
    SkinJob& job = *static_cast<SkinJob*>(info.userData);
    // Vertices supplied by the device take precedence over the destination chosen in
    // PrepareSkinCommon. With neither, there is nowhere to write and the job ends without
    // skinning.
    if (info.outVertices != nullptr)
        job.destinationVertices = info.outVertices;
    if (job.destinationVertices == nullptr)
        return;
    // Set when the stream carries channels that skinning does not write. Copying the whole stream
    // first gives those channels their source values, and SkinMesh then overwrites the skinned
    // ones. Source and destination share one stride, so a single copy is enough.
    if (job.copySourceFirst)
        std::memcpy(job.destinationVertices, job.sourceVertices, size_t(job.sourceStride) * size_t(job.vertexCount));
    SkinMesh(job);
}

void ReleaseSkinJobInfo(SkinMeshInfo& info)
{
    ReleaseSkinJob(*static_cast<SkinJob*>(info.userData));
}

// The player loop's pass, installed by the rendering module.
class RenderingSkinnedMeshes : public SkinnedMeshes
{
public:
    // The leading :: reaches the free function. Without it the name would resolve to this member,
    // which would call itself without end.
    void UpdateSkinnedMeshes(int passSelector, dynamic_array<SkinnedMeshRenderer*>* outRenderers) override
    {
        ::UpdateSkinnedMeshes(passSelector, outRenderers);
    }
    void CopySkinnedVerticesToVBO(const dynamic_array<SkinnedMeshRenderer*>& renderers) override
    {
        ::CopySkinnedVerticesToVBO(renderers);
    }
};

RenderingSkinnedMeshes gRenderingSkinnedMeshes;
} // namespace

// Scans from the end, so small weights in the middle stay counted. For weights 0.5, 0, 0.2, 0 the
// scan passes index 3, stops at index 2 and returns 3. An empty array, or one with no weight above
// the threshold, gives 0.
int CountBlendShapeWeights(const float* weights, int count)
{
    for (int i = count - 1; i >= 0; --i)
        if (weights[i] > kBlendShapeWeightEpsilon)
            return i + 1;
    return 0;
}

void ReleaseSkinJob(SkinJob& job)
{
    // The matrices and the weights both lie inside this one block, so a single free covers them
    // and all three pointers are cleared together. A second call on the same job then does
    // nothing. The destination pointer is left alone, as the block does not hold it.
    if (job.allocation != nullptr)
        ARDYN_FREE(kMemSkinning, job.allocation);
    job.allocation = nullptr;
    job.boneMatrices = nullptr;
    job.blendShapeWeights = nullptr;
}

// Fills the job from the cached mesh: decides between bones, blend shapes and GPU, readies the
// vertex buffer, allocates the matrix and weight block, then describes the source stream. On true
// the job owns the block and must reach SubmitSkin or ReleaseSkinJob; on false nothing is left to
// free. The job keeps pointers into the mesh, which must stay unchanged until the skinning has
// run.
bool SkinnedMeshRenderer::PrepareSkinCommon(uint32_t channelMask, int flags, SkinJob& job, BoneMatrixJob* boneJob)
{
    // Cleared before the checks, so a preparation that fails also drops the request and Render
    // does not retry because of this flag.
    m_NeedsSkinning = false;
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0)
        return false;

    // The weight array may be longer than the mesh's list of shapes, so the smaller of the two
    // sizes limits the scan.
    const int weightCount = CountBlendShapeWeights(
        m_BlendShapeWeights.data(), std::min(int(m_BlendShapeWeights.size()), m_BlendShapeCount));
    const int boneCount = int(mesh->GetBindposes().size());
    // Valid bone indices run from 0 to boneCount - 1: with 20 bind poses a highest index of 19
    // passes and 20 is refused, as it would read past the matrices. A mesh without bind poses
    // skips the test because it is not bone-skinned.
    if (boneCount >= 1 && mesh->GetMaxBoneIndex() >= boneCount)
    {
        ErrorStringWithContext("Bone influences do not match bones.", GetInstanceID());
        return false;
    }
    const bool skinning = boneCount >= 1 && !mesh->GetBoneWeights().empty();
    // With bones, shapes count only while some weight is active, which leaves the GPU path open
    // the rest of the time. Without bones the mere presence of shapes counts, even at zero
    // weights, because UpdateVBO refuses a job that has neither and the mesh would then not be
    // drawn.
    const bool blendShapes = skinning ? weightCount > 0 : m_BlendShapeCount != 0;
    // Each condition must hold. A cloth needs the vertices in CPU memory, and active blend shapes
    // are left to the CPU routine.
    const bool gpu = m_SkinnedCloth == nullptr && m_GPUSkinningInfo != nullptr && GPUSkinningEnabled() &&
                     (flags & kSkinAllowGPU) != 0 && skinning && !blendShapes;

    // This comes before the mask is read below, so that a colour channel added here can be part of
    // it. UpdateVBO and PrepareSkin both use that mask.
    if ((channelMask & (1u << kShaderChannelColor)) != 0 && !mesh->GetVertexData().HasChannel(kShaderChannelColor))
        mesh->EnsureColorChannel(channelMask);
    m_SourceChannelMask = mesh->GetAvailableChannels();
    // Nothing is allocated yet, so this failure can return without releasing the job.
    if (!UpdateVBO(skinning, blendShapes, gpu, flags))
        return false;

    job.boneCount = skinning ? boneCount : 0;
    job.vertexCount = int(mesh->GetVertexCount());
    job.blendShapeWeightCount = blendShapes ? weightCount : 0;
    job.gpu = gpu;
    // One block holds the matrices first and the blend-shape weights straight after, so the
    // matrices get the 64-byte alignment. With 30 bones and 5 weights, the weights start at 30 *
    // sizeof(Matrix4x4f) and add 20 bytes. If both counts are zero, no block is made.
    const size_t matrixBytes = size_t(job.boneCount) * sizeof(Matrix4x4f);
    const size_t blockBytes = matrixBytes + size_t(job.blendShapeWeightCount) * sizeof(float);
    if (blockBytes != 0)
        job.allocation = ARDYN_MALLOC_ALIGNED(kMemSkinning, blockBytes, 64);

    if (skinning)
    {
        job.bonesPerVertex = GetBonesPerVertex();
        job.boneInfluences = mesh->GetBoneWeights(job.bonesPerVertex);
        Matrix4x4f* matrices = static_cast<Matrix4x4f*>(job.allocation);
        job.boneMatrices = matrices;
        const Matrix4x4f root = GetRootWorldToLocal(flags);
        bool ready = job.boneInfluences != nullptr;
        // When the caller can run bone jobs and the renderer has no bones of its own, the matrices
        // come from the animator's pose and are only described here. In the other cases they are
        // calculated at once.
        if (ready && boneJob != nullptr && m_Bones.empty())
        {
            if (m_Animator == nullptr)
                BindAnimator();
            IAnimation* animation = GetIAnimation();
            // The pose is usable only if there is one skeleton index per bind pose. Otherwise the
            // handle stays 0 and CalculateSkinMatrices is tried instead.
            const uintptr_t pose =
                m_Animator != nullptr && animation != nullptr && m_SkeletonIndices.size() == size_t(boneCount)
                    ? animation->GetGlobalSkeletonPose(*m_Animator)
                    : 0;
            if (pose != 0)
            {
                // The bone job writes into this job's block later, and it borrows the index and
                // bind-pose arrays of the renderer and mesh. None of these may be freed or resized
                // before the bone jobs have finished. A non-null destination also tells
                // UpdateSkinnedMeshes that the slot is in use.
                boneJob->poseHandle = pose;
                boneJob->skeletonIndices = m_SkeletonIndices.data();
                boneJob->rootMatrix = root;
                boneJob->boneCount = boneCount;
                boneJob->bindPoses = mesh->GetBindposes().data();
                boneJob->destination = matrices;
            }
            else
                ready = CalculateSkinMatrices(root, matrices);
        }
        else if (ready)
            ready = CalculateSkinMatrices(root, matrices);
        if (!ready)
        {
            ReleaseSkinJob(job);
            return false;
        }
    }
    else
        job.boneMatrices = nullptr;

    if (job.blendShapeWeightCount > 0)
    {
        // The weights are copied behind the matrices, so a later change to the renderer's weights
        // does not reach a job already prepared.
        float* weights = reinterpret_cast<float*>(static_cast<uint8_t*>(job.allocation) + matrixBytes);
        std::memcpy(weights, m_BlendShapeWeights.data(), size_t(job.blendShapeWeightCount) * sizeof(float));
        job.blendShapeWeights = weights;
        job.blendShapeData = &mesh->GetBlendShapeData();
    }

    const VertexData& data = mesh->GetVertexData();
    const ChannelInfo& position = data.GetChannel(kShaderChannelVertex);
    // The skinning routines read and write float positions, normals and
    // tangents in place; any other format would be overwritten past its
    // vertex (meshes lay their skinned channels out as floats).
    const ChannelInfo& normalChannel = data.GetChannel(kShaderChannelNormal);
    const ChannelInfo& tangentChannel = data.GetChannel(kShaderChannelTangent);
    // A dimension of 0 means the channel is absent, which is accepted for normals and tangents but
    // not for positions. The block already exists here, so the failure path has to release it.
    if (position.format != kChannelFormatFloat || position.dimension != 3 ||
        (normalChannel.dimension != 0 && (normalChannel.format != kChannelFormatFloat || normalChannel.dimension != 3)) ||
        (tangentChannel.dimension != 0 &&
         (tangentChannel.format != kChannelFormatFloat || tangentChannel.dimension != 4)))
    {
        ErrorStringWithContext("Skinned mesh positions, normals and tangents must be float vectors of 3, 3 and 4 "
                               "components; the mesh is not skinned",
                               mesh->GetInstanceID());
        ReleaseSkinJob(job);
        return false;
    }
    // Only the stream that holds the positions is skinned. Source and destination use the same
    // layout, so the offsets below apply to both.
    const StreamInfo& stream = data.GetStream(position.stream);
    job.sourceVertices = data.GetDataPtr() + stream.offset;
    job.sourceStride = job.destinationStride = int(stream.stride);
    if ((stream.channelMask & ~kSkinnedChannels) != 0)
    {
        ErrorStringMsg("Skinned mesh stream should contain only positions, normals and tangents. channelMask was %x",
                       stream.channelMask);
        job.copySourceFirst = true;
    }
    if (!gpu)
    {
        const ChannelInfo& normal = data.GetChannel(kShaderChannelNormal);
        const ChannelInfo& tangent = data.GetChannel(kShaderChannelTangent);
        // Normals or tangents kept in another stream are treated as absent, since their offsets
        // would not be valid within this one.
        job.hasNormals = normal.dimension != 0 && normal.stream == position.stream;
        job.hasTangents = tangent.dimension != 0 && tangent.stream == position.stream;
        job.normalOffset = job.hasNormals ? int(normal.offset) : 0;
        job.tangentOffset = job.hasTangents ? int(tangent.offset) : 0;
        if ((flags & kSkinToCPUBuffer) != 0)
        {
            // The pointer is taken after the resize, which may move the buffer. For a stride of 40
            // and 100 vertices it holds 4000 bytes. Without this flag the destination stays null
            // and the device has to supply it when the job runs.
            m_CPUOutput.resize_uninitialized(size_t(stream.stride) * size_t(job.vertexCount));
            job.destinationVertices = m_CPUOutput.data();
        }
    }
    return true;
}

// Adds the GPU set-up to PrepareSkinCommon. A CPU job passes through unchanged.
bool SkinnedMeshRenderer::PrepareSkin(uint32_t channelMask, int flags, SkinJob& job, BoneMatrixJob* boneJob)
{
    if (!PrepareSkinCommon(channelMask, flags, job, boneJob))
        return false;
    if (job.gpu)
    {
        Mesh& mesh = *m_CachedMesh;
        GPUSkinningInfo& info = *m_GPUSkinningInfo;
        // The source vertices and influences go to the device only on first use, seen as a vertex
        // count of 0, or after a mesh change. UpdateVBO also raises m_MeshChanged when it creates
        // a GPU buffer, which brings the new destination through here.
        if (info.GetVertexCount() == 0 || m_MeshChanged)
        {
            VertexBufferData description;
            mesh.GetVertexBufferData(description, m_SourceChannelMask);
            info.SetVertexCount(job.vertexCount);
            info.SetChannelMap(description.streams[mesh.GetVertexData().GetChannel(kShaderChannelVertex).stream]
                                   .channelMask &
                               kSkinnedChannels);
            info.SetStride(job.destinationStride);
            info.SetDestVBO(m_VBO);
            info.SetBonesPerVertex(job.bonesPerVertex);
            GetGfxDevice().UpdateSkinSourceData(&info, job.sourceVertices, job.boneInfluences, m_MeshChanged);
        }
        job.gpuSkinningInfo = &info;
        // Cleared only now for GPU jobs, because the upload above still had to see it. UpdateVBO
        // leaves it set for that reason.
        m_MeshChanged = false;
    }
    return true;
}

// Makes the vertex buffer fit the kind of job and refills it from the mesh when needed. False
// means there is nothing to skin. True does not promise a buffer: m_VBO may still be null if
// creation failed or was not allowed.
bool SkinnedMeshRenderer::UpdateVBO(bool skinning, bool blendShapes, bool gpuJob, int flags)
{
    if (!skinning && !blendShapes)
        return false;
    GfxDevice& device = GetGfxDevice();
    const bool mayCreate = (flags & kSkinNoVBO) == 0;
    bool created = false;
    auto createCPUBuffer = [&]() {
        m_VBO = device.CreateVBO();
        if (m_VBO == nullptr)
            return;
        m_VBO->SetVertexStreamMode(0, kStreamModeDynamic);
        m_VBO->SetIndicesDynamic(false);
        created = true;
    };
    if (blendShapes)
    {
        if (m_VBO == nullptr && mayCreate)
            createCPUBuffer();
    }
    else
    {
        // A GPU job writes into a buffer the device streams to; a CPU job
        // into the rotating dynamic stream.
        if (m_VBO != nullptr && (m_VBO->GetVertexStreamMode(0) == kStreamModeDynamic) == gpuJob)
        {
            // Reached when the buffer's mode is wrong for the job: dynamic for a GPU job, or not
            // dynamic for a CPU job. The skinning info has to forget the buffer as well, or it
            // would keep a pointer to a deleted one.
            device.DeleteVBO(m_VBO);
            m_VBO = nullptr;
            if (m_GPUSkinningInfo != nullptr)
                m_GPUSkinningInfo->SetDestVBO(nullptr);
        }
        if (m_VBO == nullptr && mayCreate)
        {
            if (gpuJob)
            {
                m_VBO = device.CreateVBO();
                if (m_VBO != nullptr)
                {
                    m_VBO->SetVertexStreamMode(0, kStreamModeWritePersist);
                    created = true;
                    // Makes PrepareSkin send the source data again, and makes the copy at the end
                    // of this method run.
                    m_MeshChanged = true;
                    if (m_GPUSkinningInfo != nullptr)
                        m_GPUSkinningInfo->SetDestVBO(m_VBO);
                }
            }
            else
                createCPUBuffer();
        }
    }
    if (!mayCreate || m_VBO == nullptr)
        return true;
    const bool lost = !gpuJob && m_VBO->IsVertexBufferLost();
    // Skinning writes a single stream, so the rest of the buffer has to come from the mesh
    // whenever the buffer is new, the mesh changed or the contents were lost.
    if (created || m_MeshChanged || lost)
    {
        // The buffer is not told first whether a cloth is absent: the vertex
        // buffer interface has no such operation and nothing would read it.
        m_CachedMesh->CopyToVBO(m_SourceChannelMask, *m_VBO);
        // For a GPU job the flag stays set, so that PrepareSkin still sees the change and clears
        // it after its upload.
        if (!gpuJob)
            m_MeshChanged = false;
    }
    return true;
}

// Hands a prepared job to the device and gives up its block on every path: at once for a GPU job
// or a job without a target, otherwise through the releaseTemporary callback. For a CPU job the
// caller must keep the job object in place until the callbacks have run.
void SkinnedMeshRenderer::SubmitSkin(SkinJob& job, bool lastGPUJob, uint32_t fence, int flags)
{
    GfxDevice& device = GetGfxDevice();
    if (job.gpu)
    {
        device.UpdateSkinBonePoses(job.gpuSkinningInfo, job.boneCount, job.boneMatrices);
        // The bone poses have been passed on, so the block can go before the GPU pass is issued.
        ReleaseSkinJob(job);
        device.SkinOnGPU(job.gpuSkinningInfo, lastGPUJob);
        // The transform-feedback pass is a draw of the mesh's vertices.
        device.GetFrameStats().AddDrawCall(0, job.vertexCount);
        return;
    }
    // Workers read the mesh's vertex data during the job. The fence is the one the caller inserts
    // after EndSkinning, which ties the mesh to the end of that work.
    m_CachedMesh->SetRenderFence(fence);
    SkinMeshInfo info;
    info.userData = &job;
    info.skin = RunSkinJob;
    info.releaseTemporary = ReleaseSkinJobInfo;
    // With the CPU-buffer flag the device gets no target, and RunSkinJob writes to the destination
    // set in PrepareSkinCommon.
    VBO* target = (flags & kSkinToCPUBuffer) != 0 ? nullptr : m_VBO;
    if (target == nullptr && job.destinationVertices == nullptr)
    {
        // No callback will run for this job, so the block is freed here.
        ReleaseSkinJob(job);
        return;
    }
    device.SkinMesh(info, target);
}

// Skins this one renderer outside the per-frame pass. Flags of 0 keep it on the CPU and let it
// create the buffer, and the null bone job makes the matrices ready before submission. The fence
// number is taken before the work and inserted after it, and BeginSkinning is matched by
// EndSkinning even when preparation fails.
bool SkinnedMeshRenderer::SkinNow(uint32_t channelMask)
{
    GfxDevice& device = GetGfxDevice();
    const uint32_t fence = device.GetNextCPUFence();
    device.BeginSkinning(1);
    SkinJob job;
    const bool prepared = PrepareSkin(channelMask, 0, job, nullptr);
    if (prepared)
        SubmitSkin(job, true, fence, 0);
    device.EndSkinning();
    device.InsertCPUFence();
    return prepared;
}

void SkinnedMeshRenderer::Render(int subsetIndex, const ChannelBindings& channels)
{
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr)
        return;
    if (mesh->GetBoneWeights().empty() && mesh->GetBlendShapeChannelCount() == 0)
    {
        ErrorStringWithContext("SkinnedMeshRenderer requires a mesh with skinning or blendshape information.",
                               GetInstanceID());
        return;
    }
    uint32_t channelMask = channels.GetSourceMap();
    // A mesh that feeds a cloth is asked for normals even if the shader does not read them.
    if (m_SkinnedCloth != nullptr)
        channelMask |= 1u << kShaderChannelNormal;
    // Covers a renderer that the per-frame pass has not served, or whose buffer is out of date,
    // missing or lost. If it cannot be skinned now, it is not drawn.
    if (m_NeedsSkinning || m_MeshChanged || m_VBO == nullptr || m_VBO->IsVertexBufferLost())
        if (!SkinNow(channelMask))
            return;
    if (m_VBO == nullptr)
        return;
    DrawMeshSubsetRange(*m_VBO, *mesh, channels, subsetIndex);
}

void UpdateSkinnedMeshes(int passSelector, dynamic_array<SkinnedMeshRenderer*>* outRenderers)
{
    // The player runs the game whenever it runs: the physics pass always
    // writes its cloth vertices relative to the root's position.
    const bool gameRuns = true;
    const int flags = passSelector == 1 ? SkinnedMeshRenderer::kSkinAllowGPU
                                        : (gameRuns ? SkinnedMeshRenderer::kSkinToCPUBuffer |
                                                          SkinnedMeshRenderer::kSkinRootTranslationOnly
                                                    : SkinnedMeshRenderer::kSkinToCPUBuffer);
    // Done before the renderers are prepared, and left out of the physics pass so that it happens
    // once per player-loop pass.
    if (passSelector == 1)
        SkinnedMeshRenderer::MarkBoneBoundsDirty();
    List<SkinnedMeshRenderer>& list = SkinnedMeshRenderer::GetSkinnedList();
    // The list is counted first so that the arrays get their full size at once. Jobs are later
    // passed on by address, and growing an array would move them.
    size_t listed = 0;
    for (const ListNode<SkinnedMeshRenderer>* node = list.front(); node != nullptr && node != list.end();
         node = node->GetNext())
        ++listed;
    if (listed == 0)
        return;

    dynamic_array<SkinnedMeshRenderer*> renderers(kMemTempAlloc);
    dynamic_array<SkinJob> jobs(kMemTempAlloc);
    dynamic_array<BoneMatrixJob> boneJobs(kMemTempAlloc);
    renderers.reserve(listed);
    jobs.resize(listed);
    boneJobs.resize(listed);
    size_t boneJobCount = 0;
    int lastGPUJob = -1;
    for (const ListNode<SkinnedMeshRenderer>* node = list.front(); node != nullptr && node != list.end();
         node = node->GetNext())
    {
        SkinnedMeshRenderer& renderer = *node->GetOwner();
        // For selector 0 this skips renderers without a cloth, and for selector 1 those with one,
        // so a renderer is handled by one of the two passes.
        if ((renderer.GetSkinnedCloth() != nullptr && gameRuns) != (passSelector == 0))
            continue;
        // The job's index equals the position its renderer will get. If A succeeds, B fails and C
        // succeeds, B's slot is reset and C takes jobs[1] beside renderers[1].
        SkinJob& job = jobs[renderers.size()];
        BoneMatrixJob& boneJob = boneJobs[boneJobCount];
        // The slot may hold leftovers from a renderer that filled it and then failed, including a
        // pointer to a freed block. It is reset here and counted only after PrepareSkin succeeds.
        boneJob = BoneMatrixJob();
        if (!renderer.PrepareSkin(renderer.GetSourceChannelMask(), flags, job, &boneJob))
        {
            job = SkinJob();
            continue;
        }
        if (boneJob.destination != nullptr)
            ++boneJobCount;
        if (job.gpu)
            lastGPUJob = int(renderers.size());
        renderers.push_back(&renderer);
    }

    IAnimation* animation = GetIAnimation();
    BoneMatrixJobFunction boneFunction = animation != nullptr ? animation->GetBoneMatricesJob() : nullptr;
    if (boneJobCount > 0 && boneFunction != nullptr)
    {
        JobScheduler* scheduler = GetJobScheduler();
        // A group of -1 stands for no scheduler, and the jobs then run one after another on this
        // thread.
        const JobScheduler::JobGroupID group = scheduler != nullptr ? scheduler->BeginGroup(int(boneJobCount)) : -1;
        for (size_t i = 0; i < boneJobCount; ++i)
        {
            if (group >= 0)
                scheduler->SubmitJob(group, boneFunction, &boneJobs[i], nullptr);
            else
                boneFunction(&boneJobs[i]);
        }
        if (group >= 0)
            scheduler->WaitForGroup(group);
    }

    if (!renderers.empty())
    {
        GfxDevice& device = GetGfxDevice();
        const uint32_t fence = device.GetNextCPUFence();
        device.BeginSkinning(int(renderers.size()));
        // SubmitSkin learns which GPU job is the last of the batch; with no GPU job lastGPUJob
        // stays -1 and matches no index.
        for (size_t i = 0; i < renderers.size(); ++i)
            renderers[i]->SubmitSkin(jobs[i], int(i) == lastGPUJob, fence, flags);
        device.EndSkinning();
        device.InsertCPUFence();
        // The cloth pass hands each cloth its freshly skinned vertices.
        IPhysics* physics = passSelector == 0 ? GetIPhysics() : nullptr;
        for (size_t i = 0; physics != nullptr && i < renderers.size(); ++i)
        {
            // The job's block may be gone by now, but the destination points into the renderer's
            // own output buffer and is still valid. Absent normals or tangents are passed as null.
            const SkinJob& job = jobs[i];
            void* cloth = renderers[i]->GetSkinnedCloth();
            if (cloth == nullptr || job.destinationVertices == nullptr || job.gpu)
                continue;
            uint8_t* vertices = static_cast<uint8_t*>(job.destinationVertices);
            physics->SetUpSkinnedCloth(*static_cast<Object*>(cloth), vertices,
                                       job.hasNormals ? vertices + job.normalOffset : nullptr,
                                       job.hasTangents ? vertices + job.tangentOffset : nullptr,
                                       size_t(job.destinationStride));
        }
        // Appended, so entries already in the caller's array are kept.
        if (outRenderers != nullptr)
            outRenderers->insert(outRenderers->end(), renderers.begin(), renderers.end());
    }
}

void CopySkinnedVerticesToVBO(const dynamic_array<SkinnedMeshRenderer*>& renderers)
{
    for (SkinnedMeshRenderer* renderer : renderers)
    {
        const dynamic_array<uint8_t>& output = renderer->GetCPUOutput();
        VBO* vbo = renderer->GetVBO();
        if (output.empty() || vbo == nullptr)
            continue;
        VertexStreamData stream;
        if (!vbo->MapVertexStream(stream, 0))
            continue;
        // The smaller size wins, so neither buffer is overrun: 4000 bytes of output into a stream
        // of 32 * 100 bytes copies 3200.
        std::memcpy(stream.buffer, output.data(), std::min(output.size(), size_t(stream.stride) * size_t(stream.vertexCount)));
        vbo->UnmapVertexStream(0);
    }
}

void InstallSkinnedMeshes()
{
    // The object has static storage, so the installed pointer does not depend on any caller's
    // lifetime.
    SetSkinnedMeshes(&gRenderingSkinnedMeshes);
}
