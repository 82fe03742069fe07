/*
 * Allocates, frees and copies skeleton poses, matches nodes of two skeletons by ID, and converts
 * transforms between parent-relative and global form. The whole-pose conversion is a single
 * forward pass, while the chain versions touch one node and its line of ancestors, so a change to
 * a few bones need not redo the rest. The rotation versions read and write the quaternion alone
 * and leave the other parts of the output transform as they were.
 */
#include "Runtime/Animator/movanta/Skeleton.h"

#include <algorithm>

#include "Runtime/Animator/movanta/xform.h"

namespace movanta
{
namespace skeleton
{
using namespace math;

SkeletonPose* MakeSkeletonPose(const Skeleton& skeleton, memory::Allocator& allocator)
{
    SkeletonPose* pose = new (allocator.Allocate(sizeof(SkeletonPose), 16)) SkeletonPose();
    pose->m_Count = skeleton.m_Count;
    pose->m_X.Set(memory::NewBlobArray<xform>(allocator, skeleton.m_Count));
    return pose;
}

// Needs the allocator that made the pose. The array goes first because the pointer to it lives
// inside the pose.
void FreeSkeletonPose(SkeletonPose* pose, memory::Allocator& allocator)
{
    if (pose == nullptr)
        return;
    if (!pose->m_X.IsNull())
        allocator.Deallocate(pose->m_X.Get());
    allocator.Deallocate(pose);
}

void CopySkeletonPose(const SkeletonPose& source, SkeletonPose& destination)
{
    // The smaller count bounds the copy; destination nodes beyond it keep their old transforms.
    const uint32_t count = std::min(source.m_Count, destination.m_Count);
    for (uint32_t i = 0; i < count; ++i)
        destination.m_X[i] = source.m_X[i];
}

// Neither pose's own count is checked, so count and the mapped indices must fit both.
void CopySkeletonPoseByMap(const SkeletonPose& source, SkeletonPose& destination, uint32_t count, const int32_t* map)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        if (map[i] != -1)
            destination.m_X[map[i]] = source.m_X[i];
    }
}

int FindValueIndex(const Skeleton& skeleton, uint32_t id)
{
    for (uint32_t i = 0; i < skeleton.m_Count; ++i)
    {
        if (skeleton.m_ID[i] == id)
            return int(i);
    }
    return -1;
}

void BuildNodeIndexMap(int32_t* out, const Skeleton& from, const Skeleton& to)
{
    for (uint32_t i = 0; i < from.m_Count; ++i)
        out[i] = FindValueIndex(to, from.m_ID[i]);
}

void InvertNodeIndexMap(int32_t* out, const int32_t* map, const Skeleton& from, const Skeleton& to)
{
    // Targets that no entry names must read as unmapped. If two entries share a target the later
    // one wins: map {2, -1, 2} gives out[2] = 2.
    for (uint32_t j = 0; j < to.m_Count; ++j)
        out[j] = -1;
    for (uint32_t i = 0; i < from.m_Count; ++i)
    {
        if (map[i] != -1)
            out[map[i]] = int32_t(i);
    }
}

void SkeletonLocalToGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global)
{
    if (skeleton.m_Count == 0)
        return;
    // The root as it is, without normalising its rotation.
    global.m_X[0] = local.m_X[0];
    // Each parent needs a lower index than its child, so that its global transform is ready when
    // the child reads it.
    for (uint32_t i = 1; i < skeleton.m_Count; ++i)
        global.m_X[i] = Multiply(global.m_X[skeleton.m_Node[i].m_ParentId], local.m_X[i]);
}

void SkeletonLocalToGlobalChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int node,
                                int stop)
{
    const int parent = skeleton.m_Node[node].m_ParentId;
    if (parent == -1)
    {
        global.m_X[node] = local.m_X[node];
        return;
    }
    // The stop node is itself recomputed from its parent's global transform, which must already be
    // current: in a chain 0-1-2-3, node 3 with stop 2 writes 2 and 3 and reads global 1.
    if (node != stop)
        SkeletonLocalToGlobalChain(skeleton, local, global, parent, stop);
    global.m_X[node] = Multiply(global.m_X[parent], local.m_X[node]);
}

void SkeletonLocalToGlobalRotationChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                                        int node, int stop)
{
    const int parent = skeleton.m_Node[node].m_ParentId;
    if (parent == -1)
    {
        global.m_X[node].q = local.m_X[node].q;
        return;
    }
    if (node != stop)
        SkeletonLocalToGlobalRotationChain(skeleton, local, global, parent, stop);
    // Normalising at each step keeps rounding error from growing along the chain.
    global.m_X[node].q = Normalize(QuatMul(global.m_X[parent].q, local.m_X[node].q));
}

void SkeletonGlobalToLocalChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int node,
                                int stop)
{
    // If stop is not on the way up, the walk ends at the root.
    for (;;)
    {
        const int parent = skeleton.m_Node[node].m_ParentId;
        if (parent == -1)
        {
            local.m_X[node] = global.m_X[node];
            return;
        }
        local.m_X[node] = InverseMultiply(global.m_X[parent], global.m_X[node]);
        if (node == stop)
            return;
        node = parent;
    }
}

void SkeletonGlobalToLocalRotationChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                                        int node, int stop)
{
    for (;;)
    {
        const int parent = skeleton.m_Node[node].m_ParentId;
        if (parent == -1)
        {
            local.m_X[node].q = global.m_X[node].q;
            return;
        }
        local.m_X[node].q = Normalize(QuatMul(Conjugate(global.m_X[parent].q), global.m_X[node].q));
        if (node == stop)
            return;
        node = parent;
    }
}
} // namespace skeleton
} // namespace movanta
