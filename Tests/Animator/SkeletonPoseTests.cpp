/*
 * Checks conversions between local and global skeleton poses, and index maps that carry a pose
 * from one skeleton to another. Small skeletons are built from lists of parents. Chain conversions
 * are judged by which nodes they write, found by marking the output beforehand, and the whole-pose
 * conversion by converting back. The maps match nodes by ID, not by position.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Animator/movanta/Skeleton.h"
#include "Runtime/Animator/movanta/xform.h"

using namespace movanta;
using namespace movanta::math;
using namespace movanta::skeleton;

namespace
{
// A skeleton of the given parents and IDs, with poses, in one allocator.
struct Fixture
{
    // IDs may be left out or be fewer than the parents; a node without one takes its index as its
    // ID.
    explicit Fixture(const std::vector<int>& parents, const std::vector<uint32_t>& ids = {})
    {
        skeleton = memory::NewBlob<Skeleton>(allocator);
        skeleton->m_Count = uint32_t(parents.size());
        skeleton->m_Node.Set(memory::NewBlobArray<Node>(allocator, parents.size()));
        skeleton->m_ID.Set(memory::NewBlobArray<uint32_t>(allocator, parents.size()));
        for (size_t i = 0; i < parents.size(); ++i)
        {
            skeleton->m_Node[i].m_ParentId = parents[i];
            skeleton->m_ID[i] = i < ids.size() ? ids[i] : uint32_t(i);
        }
    }
    SkeletonPose* Pose() { return MakeSkeletonPose(*skeleton, allocator); }

    memory::ChainedAllocator allocator;
    Skeleton* skeleton;
};

// Only x is compared with the mark, so an operation must not produce 999 there itself.
const float4 kUntouched(999, 999, 999, 0);

// Marks every node, runs the operation, and gives the nodes it wrote.
template <class Operation>
std::vector<int> WrittenNodes(SkeletonPose& out, Operation operation)
{
    // This destroys the translations in the output pose, so that pose cannot also be the
    // operation's input.
    for (uint32_t i = 0; i < out.m_Count; ++i)
        out.m_X[i].t = kUntouched;
    operation();
    std::vector<int> written;
    for (uint32_t i = 0; i < out.m_Count; ++i)
    {
        if (out.m_X[i].t.x != kUntouched.x)
            written.push_back(int(i));
    }
    return written;
}
} // namespace

TEST(SkeletonPose, ChainConversionsTouchOnlyTheChain)
{
    // Node 1 branches: 0-1-2-3 and 0-1-4-5 are the two chains from the root to the leaves.
    Fixture fixture({-1, 0, 1, 2, 1, 4});
    SkeletonPose* local = fixture.Pose();
    SkeletonPose* global = fixture.Pose();
    for (uint32_t i = 0; i < local->m_Count; ++i)
        local->m_X[i].t = float4(1, 0, 0, 0);

    struct Case
    {
        bool toGlobal;
        int node;
        int stop;
        std::vector<int> written;
    };
    // The stop node is itself written: from 5 with stop 4 the result is {4, 5}. A stop of -1 runs
    // to the root. The branch that does not hold the node stays unwritten.
    const Case cases[] = {
        {true, 5, 0, {0, 1, 4, 5}},
        {true, 5, 4, {4, 5}},
        {false, 3, 1, {1, 2, 3}},
        {false, 5, -1, {0, 1, 4, 5}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << (test.toGlobal ? "to global " : "to local ") << test.node << " stop "
                                        << test.stop);
        if (test.toGlobal)
        {
            EXPECT_EQ(WrittenNodes(*global, [&] { SkeletonLocalToGlobalChain(*fixture.skeleton, *local, *global,
                                                                             test.node, test.stop); }),
                      test.written);
        }
        else
        {
            // Earlier cases left marks in the global pose, so it is rebuilt in full before it
            // serves as input.
            SkeletonLocalToGlobal(*fixture.skeleton, *local, *global);
            SkeletonPose* out = fixture.Pose();
            EXPECT_EQ(WrittenNodes(*out, [&] { SkeletonGlobalToLocalChain(*fixture.skeleton, *global, *out, test.node,
                                                                         test.stop); }),
                      test.written);
        }
    }
    // The full chain from the root gives what the whole-pose conversion gives.
    SkeletonLocalToGlobal(*fixture.skeleton, *local, *global);
    // Each local step is 1 along x, and nodes 5 and 3 each have four nodes on their chain,
    // themselves included, which gives 4.
    EXPECT_FLOAT_EQ(global->m_X[5].t.x, 4.0f);
    EXPECT_FLOAT_EQ(global->m_X[3].t.x, 4.0f);
}

TEST(SkeletonPose, WholePoseConversionsRoundTripAndCopyTheRootAsItIs)
{
    Fixture fixture({-1, 0, 1, 2, 1, 4});
    SkeletonPose* local = fixture.Pose();
    for (uint32_t i = 0; i < local->m_Count; ++i)
    {
        local->m_X[i].t = float4(float(i), 1, -2, 0);
        local->m_X[i].q = Normalize(float4(0.1f * i, 0.2f, 0, 1));
        local->m_X[i].s = float4(1, 2, 1, 1);
    }
    // An unnormalised root rotation stays as it is.
    local->m_X[0].q = float4(0, 0, 0, 2);
    SkeletonPose* global = fixture.Pose();
    SkeletonLocalToGlobal(*fixture.skeleton, *local, *global);
    EXPECT_EQ(global->m_X[0].q.w, 2.0f);

    SkeletonPose* back = fixture.Pose();
    // The root rotation is set back to unit length before computing the globals that the round
    // trip starts from.
    local->m_X[0].q = float4(0, 0, 0, 1);
    SkeletonLocalToGlobal(*fixture.skeleton, *local, *global);
    // The two leaves' chains to the root cover every node.
    SkeletonGlobalToLocalChain(*fixture.skeleton, *global, *back, 3, -1);
    SkeletonGlobalToLocalChain(*fixture.skeleton, *global, *back, 5, -1);
    for (uint32_t i = 0; i < local->m_Count; ++i)
    {
        EXPECT_NEAR(back->m_X[i].t.x, local->m_X[i].t.x, 1e-4f) << i;
        EXPECT_NEAR(back->m_X[i].t.z, local->m_X[i].t.z, 1e-4f) << i;
        EXPECT_NEAR(back->m_X[i].q.x, local->m_X[i].q.x, 1e-5f) << i;
        EXPECT_NEAR(back->m_X[i].s.y, local->m_X[i].s.y, 1e-5f) << i;
    }
}

TEST(SkeletonPose, IndexMapsFollowTheNodeIDs)
{
    Fixture from({-1, 0, 1, 2}, {100, 200, 300, 400});
    Fixture to({-1, 0, 0}, {400, 100, 500});
    int32_t map[4];
    // For each source node the map holds the destination node with the same ID, or -1. ID 100 is
    // node 1 in the destination and 400 is node 0; 200 and 300 are absent there.
    BuildNodeIndexMap(map, *from.skeleton, *to.skeleton);
    EXPECT_EQ(std::vector<int>(map, map + 4), (std::vector<int>{1, -1, -1, 0}));
    int32_t inverse[3];
    // The inverse is indexed by destination node, so it needs three entries, not four.
    InvertNodeIndexMap(inverse, map, *from.skeleton, *to.skeleton);
    EXPECT_EQ(std::vector<int>(inverse, inverse + 3), (std::vector<int>{3, 0, -1}));
    EXPECT_EQ(FindValueIndex(*to.skeleton, 500), 2);
    EXPECT_EQ(FindValueIndex(*to.skeleton, 200), -1);

    SkeletonPose* source = from.Pose();
    SkeletonPose* destination = to.Pose();
    for (uint32_t i = 0; i < 4; ++i)
        source->m_X[i].t.x = float(10 + i);
    // Source node i is copied to map[i]: ID 400 brings 13 to node 0 and ID 100 brings 10 to node
    // 1. Entries of -1 are skipped, and node 2, which no source node reaches, keeps its 0.
    CopySkeletonPoseByMap(*source, *destination, 4, map);
    EXPECT_EQ(destination->m_X[0].t.x, 13.0f);
    EXPECT_EQ(destination->m_X[1].t.x, 10.0f);
    EXPECT_EQ(destination->m_X[2].t.x, 0.0f);
}
