/*
 * Supplies skinned meshes with matrices for bones that are nodes of an animator's skeleton pose.
 * Binding turns bone hashes into 16-bit node indices, and those indices then pick nodes either in
 * a direct query or in a job that also applies the root and bind-pose matrices. Both paths share
 * NodeMatrix, so an index outside the pose gives the identity in either. The module itself is a
 * single instance, created on install and deleted on removal.
 */
#include "Runtime/Animator/MovantaAnimation.h"

#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/movanta/Skeleton.h"
#include "Runtime/Animator/movanta/xform.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/Math/VectorKernels.h"
#include "Runtime/Core/MemoryLabels.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

using namespace movanta;
using namespace movanta::animation;

namespace
{
// Non-null exactly while the instance created here exists, whichever module is currently
// registered.
MovantaAnimation* g_Installed = nullptr;

Matrix4x4f BoneMatrix(const xform& x)
{
    // A quaternion that is not of unit length would distort the rotation part of the matrix.
    const float4 q = math::Normalize(x.q);
    Matrix4x4f m;
    m.SetTRS(Vector3f(x.t.x, x.t.y, x.t.z), Quaternionf(q.x, q.y, q.z, q.w), Vector3f(x.s.x, x.s.y, x.s.z));
    return m;
}

Matrix4x4f NodeMatrix(const skeleton::SkeletonPose& pose, uint16_t index)
{
    // The 0xFFFF that BindBonesToAvatar writes for a missing node is caught here too, instead of
    // reading past the pose.
    if (index >= pose.m_Count)
    {
        Matrix4x4f identity;
        identity.SetIdentity();
        return identity;
    }
    return BoneMatrix(pose.m_X[index]);
}

// The pose handle is a SkeletonPose pointer, as GetGlobalSkeletonPose returns it, and is used
// without a null test. It must not be 0, and the pose must outlive the job.
uintptr_t BoneMatricesJob(void* data)
{
    BoneMatrixJob& job = *static_cast<BoneMatrixJob*>(data);
    const skeleton::SkeletonPose& pose = *reinterpret_cast<const skeleton::SkeletonPose*>(job.poseHandle);
    for (int i = 0; i < job.boneCount; ++i)
        job.destination[i] = NodeMatrix(pose, job.skeletonIndices[i]);
    // The destination is both input and output: the node matrices are replaced by their products,
    // so the loop has to fill the whole array first.
    MultiplyMatrixArrayWithBase4x4(job.rootMatrix, job.destination, job.bindPoses, job.destination,
                                   size_t(job.boneCount));
    return 0;
}
} // namespace

// Returns 0 until the output pose is marked ready. The cast is unchecked, so the component must be
// an Animator.
uintptr_t MovantaAnimation::GetGlobalSkeletonPose(Ardyn::Component& component)
{
    Animator& animator = static_cast<Animator&>(component);
    if (animator.m_AvatarConstant == nullptr || animator.m_AvatarMemory == nullptr ||
        !animator.m_AvatarMemory->m_SkeletonPoseOutputReady || animator.m_AvatarOutput == nullptr)
        return 0;
    return reinterpret_cast<uintptr_t>(animator.m_AvatarOutput->m_SkeletonPose);
}

bool MovantaAnimation::CalculateBoneMatrices(Ardyn::Component& component, const uint16_t* skeletonIndices, int count,
                                             Matrix4x4f* outMatrices)
{
    Animator& animator = static_cast<Animator&>(component);
    // An evaluated pose is used directly, without reading the animator's transform.
    if (const uintptr_t handle = GetGlobalSkeletonPose(animator))
    {
        const skeleton::SkeletonPose& pose = *reinterpret_cast<const skeleton::SkeletonPose*>(handle);
        for (int i = 0; i < count; ++i)
            outMatrices[i] = NodeMatrix(pose, skeletonIndices[i]);
        return true;
    }
    // Before the first evaluation: the default pose at the animator.
    const AvatarConstant* constant = animator.GetAvatarConstant();
    // An animator without a usable constant of its own borrows the one of its Avatar.
    if (constant == nullptr || constant->m_AvatarSkeleton.IsNull() || constant->m_AvatarSkeletonPose.IsNull())
    {
        Avatar* avatar = animator.GetAvatar();
        constant = avatar != nullptr ? avatar->GetAvatarConstant() : nullptr;
    }
    // Tested again because the constant may now be the Avatar's. An empty skeleton is refused
    // since node 0 is written below.
    if (constant == nullptr || constant->m_AvatarSkeleton.IsNull() || constant->m_AvatarSkeletonPose.IsNull() ||
        constant->m_AvatarSkeleton->m_Count == 0)
        return false;
    memory::MovantaAllocator allocator(kMemTempAllocId);
    const skeleton::Skeleton& bones = *constant->m_AvatarSkeleton;
    skeleton::SkeletonPose* pose = skeleton::MakeSkeletonPose(bones, allocator);
    // The avatar's default pose is constant data, so the root is replaced in a temporary copy.
    skeleton::CopySkeletonPose(*constant->m_AvatarSkeletonPose, *pose);
    Transform& transform = *animator.GetGameObject()->GetTransform();
    Vector3f position;
    Quaternionf rotation;
    transform.GetPositionAndRotation(position, rotation);
    const Vector3f scale = transform.GetWorldScaleLossy();
    // Node 0 is the root, so giving it the animator's world transform before the conversion
    // carries every node below it into world space.
    pose->m_X[0].t = float4(position.x, position.y, position.z, 0);
    pose->m_X[0].q = float4(rotation.x, rotation.y, rotation.z, rotation.w);
    pose->m_X[0].s = float4(scale.x, scale.y, scale.z, 1);
    skeleton::SkeletonLocalToGlobal(bones, *pose, *pose);
    for (int i = 0; i < count; ++i)
        outMatrices[i] = NodeMatrix(*pose, skeletonIndices[i]);
    // The pose goes back to the allocator that made it; no return lies between its creation and
    // this point.
    skeleton::FreeSkeletonPose(pose, allocator);
    return true;
}

BoneMatrixJobFunction MovantaAnimation::GetBoneMatricesJob()
{
    return BoneMatricesJob;
}

// Stops at the first hash without a node: that entry becomes 0xFFFF, the later ones stay
// unwritten, and the result is false. A count of 0 succeeds, but only after the hierarchy and
// constant tests.
bool MovantaAnimation::BindBonesToAvatar(Ardyn::Component& component, const uint32_t* hashes, int count,
                                         uint16_t* outSkeletonIndices)
{
    Animator& animator = static_cast<Animator&>(component);
    if (animator.GetHasTransformHierarchy())
        return false;
    const AvatarConstant* constant = animator.GetAvatarConstant();
    if (constant == nullptr)
        return false;
    if (count == 0)
        return true;
    const skeleton::Skeleton* bones = constant->m_AvatarSkeleton.Get();
    for (int i = 0; i < count; ++i)
    {
        // A null skeleton behaves like a failed lookup, so it ends in the same error message.
        const int index = bones != nullptr ? skeleton::FindValueIndex(*bones, hashes[i]) : -1;
        // A node that does not fit a 16-bit index counts as missing.
        if (index < 0 || index >= 0xFFFF)
        {
            outSkeletonIndices[i] = 0xFFFF;
            Avatar* avatar = animator.GetAvatar();
            const std::string message =
                FormatString("The input bones do not match the skeleton of the Avatar(%s).\nPlease check if the Avatar "
                             "is generated in optimized mode, or if the Avatar is valid for the attached "
                             "SkinnedMeshRenderer.",
                             avatar != nullptr ? avatar->GetName() : "");
            ErrorStringWithContext(message.c_str(), avatar != nullptr ? avatar->GetInstanceID() : 0);
            return false;
        }
        outSkeletonIndices[i] = uint16_t(index);
    }
    return true;
}

void InstallMovantaAnimation()
{
    // A repeated install keeps the existing instance; a second one would leave the first without
    // an owner.
    if (g_Installed != nullptr)
        return;
    g_Installed = ARDYN_NEW(MovantaAnimation, kMemAnimationId)();
    SetIAnimation(g_Installed);
}

void RemoveMovantaAnimation()
{
    if (g_Installed == nullptr)
        return;
    // A test may have installed its own module over this one.
    if (GetIAnimation() == g_Installed)
        SetIAnimation(nullptr);
    // Deleted after it is unregistered, so the interface is not left pointing at freed memory.
    ARDYN_DELETE(g_Installed, kMemAnimationId);
    g_Installed = nullptr;
}
