#pragma once

// The spatial partition of a terrain's tree instances: nodes split at the
// centre of their tree positions along the wider horizontal axis until a
// leaf holds at most the threshold, so whole groups can be culled by
// distance and frustum or drawn as one billboard mesh.

#include <vector>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector3.h"

class Mesh;
class TreeDatabase;

struct TreePartitionNode
{
    TreeDatabase* database = nullptr;
    std::vector<int> instances;
    AABB bounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    // The group billboard meshes, owned: one per kMaxBillboardTrees trees of
    // the node, in its instance order.
    std::vector<Mesh*> billboardMeshes;
    int cachedViewClass = 0;
    int viewClass = 0;
    // 0 no group mesh, 1 used this frame, -1 used in the previous frame only.
    int billboardState = 0;
    Vector3f splitNormal = Vector3f(0, 0, 0);
    float splitOffset = 0;
    // The first child holds the trees on the positive side of the split.
    TreePartitionNode* first = nullptr;
    TreePartitionNode* second = nullptr;

    explicit TreePartitionNode(TreeDatabase* owner) : database(owner) {}
    ~TreePartitionNode();
    TreePartitionNode(const TreePartitionNode&) = delete;
    TreePartitionNode& operator=(const TreePartitionNode&) = delete;

    bool IsLeaf() const { return first == nullptr && second == nullptr; }

    // The root over every instance, split; null without instances.
    static TreePartitionNode* Build(TreeDatabase& database, const Vector3f& position, const Vector3f& size,
                                    int threshold);
    static void Split(TreePartitionNode& node, const Vector3f& position, const Vector3f& size, int threshold);
    static void CalculateBounds(TreePartitionNode& node, const Vector3f& position, const Vector3f& size);
    static AABB CalculatePositionBounds(const TreePartitionNode& node, const Vector3f& position,
                                        const Vector3f& size);
};

// W(k): the world position of instance k on a terrain at position of size.
Vector3f TreeWorldPosition(const TreeDatabase& database, int instance, const Vector3f& position,
                           const Vector3f& size);
