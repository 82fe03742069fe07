/*
 * Builds a binary tree over a terrain's tree instances and gives each node a world-space box for
 * culling. Build lists all instance indices in the root; Split computes a node's box, then moves
 * its indices into two children until a node is small enough or cannot be divided. Positions come
 * from TreeWorldPosition, so the result holds only for the terrain position and size it was built
 * with. Deleting the root also frees its children and their billboard meshes.
 */
#include "Runtime/Terrain/TreePartition.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/GeometryUtilities.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Terrain/TreeDatabase.h"

// Instance positions are scaled by the terrain size: on a terrain at x 100 that is 2000 wide,
// position.x 0.25 lands at 100 + 2000 x 0.25 = 600.
Vector3f TreeWorldPosition(const TreeDatabase& database, int instance, const Vector3f& position, const Vector3f& size)
{
    const Vector3f& p = database.GetInstances()[size_t(instance)].position;
    return Vector3f(position.x + size.x * p.x, position.y + size.y * p.y, position.z + size.z * p.z);
}

TreePartitionNode::~TreePartitionNode()
{
    for (Mesh* mesh : billboardMeshes)
        DeleteObject(mesh);
    if (second != nullptr)
        ARDYN_DELETE(second, kMemTerrain);
    if (first != nullptr)
        ARDYN_DELETE(first, kMemTerrain);
}

TreePartitionNode* TreePartitionNode::Build(TreeDatabase& database, const Vector3f& position, const Vector3f& size,
                                            int threshold)
{
    const int count = int(database.GetInstances().size());
    if (count == 0)
        return nullptr;
    TreePartitionNode* root = ARDYN_NEW(TreePartitionNode, kMemTerrain)(&database);
    root->instances.resize(size_t(count));
    for (int k = 0; k < count; ++k)
        root->instances[size_t(k)] = k;
    Split(*root, position, size, threshold);
    return root;
}

// Covers the scaled prototype boxes, not just the positions: a tree at x 10 with centre 0, extent
// 2 and widthScale 1.5 reaches from 7 to 13. An index outside the prototype list adds only the
// position.
void TreePartitionNode::CalculateBounds(TreePartitionNode& node, const Vector3f& position, const Vector3f& size)
{
    if (node.instances.empty())
        return;
    TreeDatabase& database = *node.database;
    const auto& prototypes = database.GetPrototypes();
    const Vector3f first = TreeWorldPosition(database, node.instances[0], position, size);
    MinMaxAABB box(first, first);
    for (int k : node.instances)
    {
        const TreeInstance& tree = database.GetInstances()[size_t(k)];
        const Vector3f w = TreeWorldPosition(database, k, position, size);
        AABB mesh(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        if (tree.index >= 0 && size_t(tree.index) < prototypes.size())
            mesh = prototypes[size_t(tree.index)].bounds;
        const Vector3f& c = mesh.m_Center;
        const Vector3f& e = mesh.m_Extent;
        const float ws = tree.widthScale, hs = tree.heightScale;
        box.Encapsulate(w + Vector3f(ws * (c.x - e.x), hs * (c.y - e.y), ws * (c.z - e.z)));
        box.Encapsulate(w + Vector3f(ws * (c.x + e.x), hs * (c.y + e.y), ws * (c.z + e.z)));
    }
    node.bounds = box.ToAABB();
}

AABB TreePartitionNode::CalculatePositionBounds(const TreePartitionNode& node, const Vector3f& position,
                                                const Vector3f& size)
{
    if (node.instances.empty())
        return AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    const Vector3f first = TreeWorldPosition(*node.database, node.instances[0], position, size);
    MinMaxAABB box(first, first);
    for (int k : node.instances)
        box.Encapsulate(TreeWorldPosition(*node.database, k, position, size));
    return box.ToAABB();
}

void TreePartitionNode::Split(TreePartitionNode& node, const Vector3f& position, const Vector3f& size, int threshold)
{
    CalculateBounds(node, position, size);
    if (int(node.instances.size()) <= threshold)
        return;
    const AABB spread = CalculatePositionBounds(node, position, size);
    const Vector3f& m = spread.m_Center;
    const Vector3f& r = spread.m_Extent;
    // Trees on one horizontal spot cannot be separated by x or z, so the node stays a leaf even
    // above the threshold.
    if (std::fabs(r.x) < 0.000001f && std::fabs(r.z) < 0.000001f)
        return;
    node.splitNormal = r.x > r.z ? Vector3f(1, 0, 0) : Vector3f(0, 0, 1);
    // Positions from x 0 to 100 give offset -50, so a tree at 80 yields 30 and goes to first,
    // while one at exactly 50 yields 0 and goes to second.
    node.splitOffset = -(node.splitNormal.x * m.x + node.splitNormal.y * m.y + node.splitNormal.z * m.z);
    std::vector<int> positive, rest;
    for (int k : node.instances)
    {
        const Vector3f w = TreeWorldPosition(*node.database, k, position, size);
        const float side = node.splitNormal.x * w.x + node.splitNormal.y * w.y + node.splitNormal.z * w.z;
        (side + node.splitOffset > 0 ? positive : rest).push_back(k);
    }
    if (positive.empty() || rest.empty())
        return;
    // From here only the children hold the indices. Both are non-empty and so smaller than this
    // node, which ends the recursion.
    std::vector<int>().swap(node.instances);
    node.first = ARDYN_NEW(TreePartitionNode, kMemTerrain)(node.database);
    node.first->instances.swap(positive);
    node.second = ARDYN_NEW(TreePartitionNode, kMemTerrain)(node.database);
    node.second->instances.swap(rest);
    Split(*node.first, position, size, threshold);
    Split(*node.second, position, size, threshold);
}
