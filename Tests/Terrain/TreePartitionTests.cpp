/*
 * Checks the binary partition that groups tree instances into leaves by their place on the ground.
 * Each test adds instances, builds the tree with a threshold of 500 and looks at the split plane,
 * the child lists or the bounds. Inner nodes carry a plane and two children, while the instance
 * indices sit in the leaves. The terrain's position and size are fixed in Build, so expected world
 * values follow from the fractions passed to Add.
 */
#include <random>
#include <set>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TreeDatabase.h"
#include "Runtime/Terrain/TreePartition.h"
#include "Tests/Terrain/TerrainTestEnvironment.h"

namespace TerrainTests
{
namespace
{
class TreePartitionTest : public TerrainTest
{
protected:
    // Valid from SetUp on, which sets m_Data.
    TreeDatabase& Trees() { return m_Data->GetTreeDatabase(); }
    void SetUp() override
    {
        m_Data = &MakeTerrainData();
        // One prototype record whose mesh bounds are centre (0, 2, 0),
        // extent (1, 2, 1).
        Trees().GetPrototypes().emplace_back();
        Trees().GetPrototypes().back().bounds = AABB(Vector3f(0, 2, 0), Vector3f(1, 2, 1));
    }
    void Add(const Vector3f& position, float width = 1, float height = 1)
    {
        TreeInstance tree;
        tree.position = position;
        tree.widthScale = width;
        tree.heightScale = height;
        Trees().GetInstances().push_back(tree);
    }
    TreePartitionNode* Build()
    {
        // World positions are (100, 10, 200) plus the instance's fraction times (1000, 50, 500);
        // the last argument is the number of trees a leaf may hold before it is split.
        return TreePartitionNode::Build(Trees(), Vector3f(100, 10, 200), Vector3f(1000, 50, 500), 500);
    }
    static void Free(TreePartitionNode* node)
    {
        if (node != nullptr)
            ARDYN_DELETE(node, kMemTerrain);
    }
    // Walks depth first, the first child before the second, and checks on the way that inner nodes
    // hold no instances of their own.
    static void Leaves(TreePartitionNode* node, std::vector<TreePartitionNode*>& out)
    {
        if (node->IsLeaf())
        {
            out.push_back(node);
            return;
        }
        EXPECT_TRUE(node->instances.empty());
        Leaves(node->first, out);
        Leaves(node->second, out);
    }

    TerrainData* m_Data = nullptr;
};

TEST_F(TreePartitionTest, FiveHundredTreesAreOneLeafAndOneMoreSplitsInTwo)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int i = 0; i < 500; ++i)
        Add(Vector3f(unit(random), 0, unit(random)));
    TreePartitionNode* root = Build();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->IsLeaf());
    EXPECT_EQ(root->instances.size(), 500u);
    EXPECT_EQ(root->instances[499], 499);
    Free(root);

    // 500 trees still fit the threshold, so this single extra tree is what forces the split.
    Add(Vector3f(unit(random), 0, unit(random)));
    root = Build();
    ASSERT_FALSE(root->IsLeaf());
    EXPECT_TRUE(root->first->IsLeaf());
    EXPECT_TRUE(root->second->IsLeaf());
    EXPECT_EQ(root->first->instances.size() + root->second->instances.size(), 501u);
    // The first child is the positive side; instances keep their order.
    for (int k : root->first->instances)
    {
        const Vector3f w = TreeWorldPosition(Trees(), k, Vector3f(100, 10, 200), Vector3f(1000, 50, 500));
        // A point is on the positive side when normal . point + offset is above zero. The height
        // is left out, as the sum uses x and z alone.
        EXPECT_GT(root->splitNormal.x * w.x + root->splitNormal.z * w.z + root->splitOffset, 0);
    }
    EXPECT_TRUE(std::is_sorted(root->second->instances.begin(), root->second->instances.end()));
    Free(root);
}

TEST_F(TreePartitionTest, TreesOnOnePointCannotBeSplit)
{
    for (int i = 0; i < 2000; ++i)
        Add(Vector3f(0.25f, 0.5f, 0.75f));
    TreePartitionNode* root = Build();
    // No plane separates equal points, so the leaf stays at 2000, four times the threshold. The
    // threshold therefore holds just for trees that can be told apart in x or z.
    EXPECT_TRUE(root->IsLeaf());
    EXPECT_EQ(root->instances.size(), 2000u);
    Free(root);
}

TEST_F(TreePartitionTest, TreesSpreadAlongZSplitThroughTheMiddleOfTheirZRange)
{
    for (int i = 0; i < 600; ++i)
        Add(Vector3f(0.5f, 0, 0.1f + 0.8f * float(i) / 599.0f));
    TreePartitionNode* root = Build();
    ASSERT_FALSE(root->IsLeaf());
    // All trees share x = 600, so z is the one axis with any spread.
    EXPECT_EQ(root->splitNormal, Vector3f(0, 0, 1));
    // z from 200 + 50 to 200 + 450: the plane at 450.
    EXPECT_NEAR(root->splitOffset, -450, 1e-3f);
    // The plane lies at fraction 0.5, where 0.1 + 0.8 x i / 599 gives i = 299.5. Trees 300 to 599
    // are on the positive side, 300 of them, beginning with index 300.
    EXPECT_EQ(root->first->instances.size(), 300u);
    EXPECT_EQ(root->first->instances.front(), 300);
    Free(root);
}

TEST_F(TreePartitionTest, BoundsHoldEveryScaledTreeBox)
{
    Add(Vector3f(0, 0, 0), 2, 3);
    Add(Vector3f(0.01f, 0.2f, 0.02f), 1, 1);
    TreePartitionNode* root = Build();
    ASSERT_NE(root, nullptr);
    const Vector3f low = root->bounds.m_Center - root->bounds.m_Extent;
    const Vector3f high = root->bounds.m_Center + root->bounds.m_Extent;
    // Tree 0 at (100, 10, 200): x from 98 to 102, y from 10 to 22.
    EXPECT_NEAR(low.x, 98, 1e-4f);
    EXPECT_NEAR(low.y, 10, 1e-4f);
    // The top comes from tree 1, 20 + 4 = 24, as tree 0 ends at 10 + 4 x 3 = 22.
    EXPECT_NEAR(high.y, 24, 1e-4f);
    // Tree 1 at (110, 20, 210): x up to 111, z up to 211.
    EXPECT_NEAR(high.x, 111, 1e-4f);
    EXPECT_NEAR(high.z, 211, 1e-4f);
    Free(root);
}

TEST_F(TreePartitionTest, NoInstancesGiveNoPartitionAndLeavesNeverPassTheThreshold)
{
    // Callers must expect null for a database without instances; Free accepts it.
    EXPECT_EQ(Build(), nullptr);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int i = 0; i < 5000; ++i)
        Add(Vector3f(unit(random), 0, unit(random) * unit(random)));
    TreePartitionNode* root = Build();
    std::vector<TreePartitionNode*> leaves;
    Leaves(root, leaves);
    std::set<int> seen;
    for (TreePartitionNode* leaf : leaves)
    {
        EXPECT_LE(leaf->instances.size(), 500u);
        seen.insert(leaf->instances.begin(), leaf->instances.end());
    }
    // 5000 distinct indices mean that no tree was lost in the splits.
    EXPECT_EQ(seen.size(), 5000u);
    Free(root);
}
} // namespace
} // namespace TerrainTests
