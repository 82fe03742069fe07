/*
 * Turns a blend tree and its parameter values into a list of weighted clips and a blended
 * duration. EvaluateBlendTree gives the root weight 1 and visits the nodes in index order: an
 * inner node reads its parameters, gets its children's shares from ComputeBlendWeights and hands
 * its own weight down in those shares, while a leaf with weight is appended to the output. Parents
 * must therefore come before their children. A clip ID of 0xFFFFFFFF marks an inner node
 * throughout. The workspace holds the intermediate weights, so two evaluations must not use it at
 * the same time.
 */
#include "Runtime/Animator/movanta/BlendTree.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace movanta
{
namespace animation
{
namespace
{
const float kPi = 3.14159265358979f;

inline bool AtOrigin(const Vector2f& p)
{
    return p.x == 0 && p.y == 0;
}

inline float Length(const Vector2f& p)
{
    return std::sqrt(p.x * p.x + p.y * p.y);
}

// Needs at least one child and ascending thresholds; no more than two neighbouring children get
// weight. With thresholds 0, 1, 3 and x 1.5, child 1 gets (1.5 - 3) / (1 - 3) = 0.75 and child 2
// gets (1.5 - 1) / (3 - 1) = 0.25.
void Weights1d(const BlendTreeNodeConstant& node, float* weights, float x)
{
    const uint32_t n = node.m_ChildCount;
    const float* t = node.m_Blend1dData->m_ChildThresholdArray.Get();
    // Beyond the ends the outermost child takes the full weight: with those thresholds, 5 becomes
    // 3.
    x = std::clamp(x, t[0], t[n - 1]);
    for (uint32_t i = 0; i < n; ++i)
    {
        float w;
        if (t[i] > x)
        {
            if (i == 0)
                w = 1;
            else
            {
                const float b = t[i - 1];
                // A previous threshold above x means that x lies in an earlier gap, so this child
                // has no part in it.
                w = b > x ? 0 : (x - b) / (t[i] - b);
            }
        }
        else if (i == n - 1)
            w = 1;
        else
        {
            // With thresholds 0, 1, 1 and x 1, child 1 gets 0 and child 2 gets 1. Without the
            // equality test child 1 would divide 0 by 0.
            const float b = t[i + 1];
            // Equal neighbouring thresholds: the later child takes the point.
            if (b < x || b == t[i])
                w = 0;
            else
                w = (x - b) / (t[i] - b);
        }
        weights[i] = w;
    }
}

// Finds the closest child direction on either side of the input, writes the input as a sum of
// those two positions and gives what is left of the weight to a child at the origin, or to all
// children evenly.
void WeightsSimpleDirectional(const BlendTreeNodeConstant& node, float* weights, float x, float y)
{
    const uint32_t n = node.m_ChildCount;
    for (uint32_t i = 0; i < n; ++i)
        weights[i] = 0;
    if (n == 0)
        return;
    if (n == 1)
    {
        weights[0] = 1;
        return;
    }
    const Vector2f* p = node.m_Blend2dData->m_ChildPositionArray.Get();
    // An input at the origin has no direction to compare: the first child placed there takes
    // everything, or else all share equally.
    if (x == 0 && y == 0)
    {
        for (uint32_t i = 0; i < n; ++i)
        {
            if (AtOrigin(p[i]))
            {
                weights[i] = 1;
                return;
            }
        }
        for (uint32_t i = 0; i < n; ++i)
            weights[i] = 1.0f / float(n);
        return;
    }
    int a = -1, b = -1, centre = -1;
    float bestA = -100000.0f, bestB = -100000.0f;
    for (uint32_t i = 0; i < n; ++i)
    {
        if (AtOrigin(p[i]))
        {
            // A second child at the origin ends the search with all weights 0.
            if (centre != -1)
            {
                for (uint32_t k = 0; k < n; ++k)
                    weights[k] = 0;
                return;
            }
            centre = int(i);
            continue;
        }
        const float length = Length(p[i]);
        const float ux = p[i].x / length, uy = p[i].y / length;
        const float projection = x * ux + y * uy;
        // The sign of this cross product tells on which side of the child's direction the input
        // lies. As the input's length is the same for all children, the largest projection marks
        // the smallest angle.
        const float side = y * ux - x * uy;
        if (side > 0)
        {
            if (projection > bestA)
            {
                bestA = projection;
                a = int(i);
            }
        }
        else if (projection > bestB)
        {
            bestB = projection;
            b = int(i);
        }
    }
    float rest = 1;
    // When all directions lie on one side of the input there is no pair, and the whole weight
    // stays in rest.
    if (a != -1 && b != -1)
    {
        const Vector2f pa = p[a], pb = p[b];
        const float d = pb.y * pa.x - pb.x * pa.y;
        // Solves input = wa * pa + wb * pb. For pa (1, 0), pb (0, 1) and input (0.25, 0.5) this
        // gives 0.25 and 0.5 and leaves 0.25. Directions on one line make d 0, and then both
        // weights are 0.
        float wa = d != 0 ? (x * pb.y - y * pb.x) / d : 0;
        float wb = d != 0 ? (y * pa.x - x * pa.y) / d : 0;
        rest = 1 - wa - wb;
        // The input lies beyond the line between the two children, so their weights are scaled to
        // a sum of 1: 1 and 2 become 1/3 and 2/3.
        if (rest < 0)
        {
            rest = 0;
            const float sum = wa + wb;
            wa /= sum;
            wb /= sum;
        }
        else if (rest > 1)
        {
            // The pair's sum is negative, as when the two directions enclose the input in a gap of
            // more than half a turn.
            wa = wb = 0;
            rest = 1;
        }
        weights[a] = wa;
        weights[b] = wb;
    }
    // Without a centre child the rest is added to all children, the pair included: 0.25 and 0.5
    // with a rest of 0.25 end as 0.375 and 0.625.
    if (centre != -1)
        weights[centre] += rest;
    else
        for (uint32_t i = 0; i < n; ++i)
            weights[i] += rest / float(n);
}

void NormalizeWeights(float* weights, uint32_t n)
{
    float sum = 0;
    for (uint32_t i = 0; i < n; ++i)
        sum += weights[i];
    // If every weight is 0, the children share equally instead of dividing by zero.
    for (uint32_t i = 0; i < n; ++i)
        weights[i] = sum > 0 ? weights[i] / sum : 1.0f / float(n);
}

// Weighs the children by angle and magnitude rather than by position. A child keeps the smallest
// influence that its listed neighbours leave it, and the results are scaled to a sum of 1. The
// pair arrays hold n * n entries, with the pair of child i and neighbour j at i + j * n.
void WeightsFreeformDirectional(const BlendTreeNodeConstant& node, BlendTreeWorkspace& workspace, float* weights,
                                float x, float y)
{
    const uint32_t n = node.m_ChildCount;
    const Blend2dDataConstant& data = *node.m_Blend2dData;
    const Vector2f* p = data.m_ChildPositionArray.Get();
    const float* magnitudes = data.m_ChildMagnitudeArray.Get();
    const Vector2f* pairs = data.m_ChildPairVectorArray.Get();
    const float* avgMagInv = data.m_ChildPairAvgMagInvArray.Get();
    const MotionNeighborList* neighbours = data.m_ChildNeighborListArray.Get();
    // Polar offsets (angle, magnitude difference) of the input from each child.
    Vector2f* offset = workspace.m_Points;
    const float m = std::sqrt(x * x + y * y);
    const bool inputAtOrigin = x == 0 && y == 0;
    for (uint32_t i = 0; i < n; ++i)
    {
        // Neither an input nor a child at the origin has a direction, and the division below would
        // be by zero, so the angle is taken as 0.
        if (inputAtOrigin || AtOrigin(p[i]))
            offset[i] = {0, m - magnitudes[i]};
        else
        {
            // Rounding can push the cosine slightly past 1, where acos returns NaN. acos gives no
            // sign either, so the cross product after it supplies one.
            float angle = std::acos(std::clamp((x * p[i].x + y * p[i].y) / (Length(p[i]) * m), -1.0f, 1.0f));
            if (y * p[i].x - x * p[i].y < 0)
                angle = -angle;
            offset[i] = {angle, m - magnitudes[i]};
        }
    }
    for (uint32_t i = 0; i < n; ++i)
    {
        float bound = 1 - std::floor(std::fabs(offset[i].x)) / kPi;
        const MotionNeighborList& list = neighbours[i];
        for (uint32_t k = 0; k < list.m_Count; ++k)
        {
            const uint32_t j = list.m_NeighborArray[k];
            // Neighbour indices come from the stored data; one outside the children would read
            // past the arrays.
            if (j >= n)
                continue;
            const Vector2f pair = pairs[i + j * n];
            float g = pair.x;
            const float h = pair.y;
            // A child at the origin has no angle of its own, so the input's angle from the other
            // child of the pair replaces the stored one.
            if (AtOrigin(p[i]))
                g = offset[j].x;
            else if (AtOrigin(p[j]))
                g = offset[i].x;
            const float angleTerm = (g == 0 || inputAtOrigin) ? g : offset[i].x;
            const float denominator = g * g + h * h;
            // The pair does not differ in angle or magnitude, so it cannot limit the weight and
            // would divide by zero.
            if (denominator == 0)
                continue;
            // Projects the input's offset onto the pair vector: the influence is 1 with the input
            // on the child and falls as the input moves towards the neighbour.
            const float influence =
                1 - (h * (avgMagInv[i + j * n] * offset[i].y) + g * angleTerm) / denominator;
            // Since the bound can only shrink, further neighbours cannot change a 0.
            if (influence <= 0)
            {
                bound = 0;
                break;
            }
            bound = std::min(bound, influence);
        }
        weights[i] = bound;
    }
    NormalizeWeights(weights, n);
}

// The same scheme on plain x and y offsets. For children at 0 and 2 on the x axis, with pair
// vectors of length 2 towards each other, a stored factor of 0.25 and an input at 0.5, the first
// gets 1 - 0.25 * 1 = 0.75 and the second 1 - 0.25 * 3 = 0.25.
void WeightsFreeformCartesian(const BlendTreeNodeConstant& node, float* weights, float x, float y)
{
    const uint32_t n = node.m_ChildCount;
    const Blend2dDataConstant& data = *node.m_Blend2dData;
    const Vector2f* p = data.m_ChildPositionArray.Get();
    const Vector2f* pairs = data.m_ChildPairVectorArray.Get();
    const float* avgMagInv = data.m_ChildPairAvgMagInvArray.Get();
    const MotionNeighborList* neighbours = data.m_ChildNeighborListArray.Get();
    for (uint32_t i = 0; i < n; ++i)
    {
        const float ox = x - p[i].x, oy = y - p[i].y;
        float weight = 1;
        const MotionNeighborList& list = neighbours[i];
        for (uint32_t k = 0; k < list.m_Count; ++k)
        {
            const uint32_t j = list.m_NeighborArray[k];
            if (j == i || j >= n)
                continue;
            const Vector2f pair = pairs[i + j * n];
            const float influence = 1 - avgMagInv[i + j * n] * (ox * pair.x + oy * pair.y);
            if (influence < 0)
            {
                weight = 0;
                break;
            }
            weight = std::min(weight, influence);
        }
        weights[i] = weight;
    }
    NormalizeWeights(weights, n);
}

// The float value of the parameter with this ID; false when it is missing.
bool ReadParameter(const BlendTreeInput& input, uint32_t id, float& value)
{
    const int index = FindValueConstantIndex(input.m_ValuesConstant, id);
    if (index < 0 || input.m_Values == nullptr)
        return false;
    // The entry's place in the constant is not its place among the floats; m_Index leads from one
    // to the other.
    const uint32_t valueIndex = input.m_ValuesConstant->m_ValueArray[index].m_Index;
    if (valueIndex >= input.m_Values->m_FloatCount)
        return false;
    value = input.m_Values->m_FloatValues[valueIndex];
    return true;
}
} // namespace

BlendTreeInput* CreateBlendTreeInput(memory::Allocator& allocator)
{
    return memory::NewBlob<BlendTreeInput>(allocator);
}

void DestroyBlendTreeInput(BlendTreeInput* input, memory::Allocator& allocator)
{
    // Releases the record alone; the values and constant it points to are not freed here.
    if (input != nullptr)
        allocator.Deallocate(input);
}

BlendTreeOutput* CreateBlendTreeOutput(uint32_t leafCount, memory::Allocator& allocator)
{
    BlendTreeOutput* output = memory::NewBlob<BlendTreeOutput>(allocator);
    output->m_Leaves = memory::NewBlobArray<BlendTreeLeaf>(allocator, leafCount);
    // Remembers the capacity, at which EvaluateBlendTree stops appending.
    output->m_MaxLeaves = leafCount;
    return output;
}

void DestroyBlendTreeOutput(BlendTreeOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    allocator.Deallocate(output->m_Leaves);
    allocator.Deallocate(output);
}

// All the arrays get one entry per node, which relies on no node having more children than the
// tree has nodes.
BlendTreeWorkspace* CreateBlendTreeWorkspace(uint32_t nodeCount, memory::Allocator& allocator)
{
    BlendTreeWorkspace* workspace = memory::NewBlob<BlendTreeWorkspace>(allocator);
    workspace->m_NodeCount = nodeCount;
    workspace->m_NodeWeights = memory::NewBlobArray<float>(allocator, nodeCount);
    workspace->m_ChildWeights = memory::NewBlobArray<float>(allocator, nodeCount);
    workspace->m_Scratch = memory::NewBlobArray<int32_t>(allocator, nodeCount);
    workspace->m_Points = memory::NewBlobArray<Vector2f>(allocator, nodeCount);
    return workspace;
}

void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    allocator.Deallocate(workspace->m_NodeWeights);
    allocator.Deallocate(workspace->m_ChildWeights);
    allocator.Deallocate(workspace->m_Scratch);
    allocator.Deallocate(workspace->m_Points);
    allocator.Deallocate(workspace);
}

// Returns false, leaving childWeights untouched, when the blend type is unknown or its data is
// missing. A node without children succeeds and writes nothing, which spares the weight functions
// a count of 0.
bool ComputeBlendWeights(const BlendTreeNodeConstant& node, BlendTreeWorkspace& workspace, float* childWeights,
                         float x, float y)
{
    if (node.m_ChildCount == 0)
        return true;
    switch (node.m_BlendType)
    {
    case 0:
        if (node.m_Blend1dData.IsNull())
            return false;
        Weights1d(node, childWeights, x);
        return true;
    case 1:
        if (node.m_Blend2dData.IsNull())
            return false;
        WeightsSimpleDirectional(node, childWeights, x, y);
        return true;
    case 2:
        if (node.m_Blend2dData.IsNull())
            return false;
        WeightsFreeformDirectional(node, workspace, childWeights, x, y);
        return true;
    case 3:
        if (node.m_Blend2dData.IsNull())
            return false;
        WeightsFreeformCartesian(node, childWeights, x, y);
        return true;
    default:
        return false;
    }
}

void EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output,
                       BlendTreeWorkspace& workspace, const AnimationSet* set, uint32_t leafIndexOffset)
{
    // Clears the IDs of an earlier evaluation, so slots past the appended leaves do not look like
    // clips.
    for (uint32_t i = 0; i < output.m_MaxLeaves; ++i)
        output.m_Leaves[i].m_ClipID = 0xFFFFFFFFu;
    output.m_Duration = 0;
    const uint32_t nodeCount = tree.m_NodeCount;
    // An empty tree or a workspace that is too small gives no leaves and a duration of 1 rather
    // than 0.
    if (nodeCount == 0 || workspace.m_NodeCount < nodeCount)
    {
        output.m_Duration = 1;
        return;
    }
    float* nodeWeights = workspace.m_NodeWeights;
    for (uint32_t i = 0; i < nodeCount; ++i)
        nodeWeights[i] = 0;
    nodeWeights[0] = 1;
    uint32_t appended = 0;
    uint32_t leafOrdinal = 0;
    for (uint32_t n = 0; n < nodeCount; ++n)
    {
        const BlendTreeNodeConstant& node = *tree.m_NodeArray[n];
        const float weight = nodeWeights[n];
        if (node.m_ClipID == 0xFFFFFFFFu)
        {
            if (node.m_ChildCount == 0)
                continue;
            float* childWeights = workspace.m_ChildWeights;
            float x = 0, y = 0;
            // The y parameter is read just for the types other than 0; a parameter that cannot be
            // read leaves the children without weight.
            bool computed = ReadParameter(input, node.m_BlendEventID, x) &&
                            (node.m_BlendType == 0 || ReadParameter(input, node.m_BlendEventYID, y));
            if (computed)
                computed = ComputeBlendWeights(node, workspace, childWeights, x, y);
            // Children of a node whose weights cannot be computed get 0, never
            // what an earlier node left in the workspace.
            for (uint32_t c = 0; c < node.m_ChildCount; ++c)
            {
                const uint32_t child = node.m_ChildIndices[c];
                // Shares multiply down the tree: 0.5 of a node that has 0.4 gives 0.2.
                if (child < nodeCount)
                    nodeWeights[child] = computed ? childWeights[c] * weight : 0;
            }
            continue;
        }
        // Counted before the weight test, so that leaves left out of the output still advance the
        // number and later ones find their own clip record in the set.
        const uint32_t ordinal = leafOrdinal++;
        // Written as a negation so that a NaN weight is rejected too.
        if (!(weight > 0) || appended >= output.m_MaxLeaves)
            continue;
        // A leaf without a clip record is still appended, with length 0, and adds nothing to the
        // duration.
        float length = 0;
        if (set != nullptr && leafIndexOffset + ordinal < set->m_ClipCount)
        {
            const ClipMuscleConstant* clip = set->m_Clips[leafIndexOffset + ordinal].m_Clip;
            if (clip != nullptr)
                length = clip->m_StopTime - clip->m_StartTime;
        }
        // The node's duration is a factor, and a negative one plays the clip in reverse: length 2,
        // factor -0.5 and weight 0.25 give -1 and add 0.25 to the total.
        const float scaled = length * node.m_Duration;
        BlendTreeLeaf& leaf = output.m_Leaves[appended++];
        leaf.m_Weight = weight;
        leaf.m_ClipID = node.m_ClipID;
        leaf.m_Reverse = scaled < 0;
        leaf.m_Mirror = node.m_Mirror;
        leaf.m_CycleOffset = node.m_CycleOffset;
        output.m_Duration += std::fabs(scaled) * weight;
    }
    if (appended == 0)
        output.m_Duration = 1;
}

// The single node is both root and leaf, so evaluation gives it weight 1, and the factor of 1
// keeps the clip's own length. The tree, the node array and the node are three separate
// allocations.
BlendTreeConstant* CreateSingleClipBlendTree(uint32_t clipID, memory::Allocator& allocator)
{
    BlendTreeConstant* tree = memory::NewBlob<BlendTreeConstant>(allocator);
    OffsetPtr<BlendTreeNodeConstant>* nodes = memory::NewBlobArray<OffsetPtr<BlendTreeNodeConstant>>(allocator, 1);
    BlendTreeNodeConstant* node = memory::NewBlob<BlendTreeNodeConstant>(allocator);
    node->m_ClipID = clipID;
    node->m_Duration = 1;
    node->m_CycleOffset = 0;
    node->m_Mirror = false;
    nodes[0].Set(node);
    tree->m_NodeCount = 1;
    tree->m_NodeArray.Set(nodes);
    return tree;
}

// Gives the room that GetBlendTreeLeafIDs needs in its array. A clip used by two leaves counts
// twice.
uint32_t CountBlendTreeLeaves(const BlendTreeConstant& tree)
{
    uint32_t count = 0;
    for (uint32_t n = 0; n < tree.m_NodeCount; ++n)
        if (tree.m_NodeArray[n]->m_ClipID != 0xFFFFFFFFu)
            ++count;
    return count;
}

// Writes the IDs in node order, the order in which EvaluateBlendTree numbers the leaves.
void GetBlendTreeLeafIDs(const BlendTreeConstant& tree, uint32_t* ids)
{
    uint32_t count = 0;
    for (uint32_t n = 0; n < tree.m_NodeCount; ++n)
        if (tree.m_NodeArray[n]->m_ClipID != 0xFFFFFFFFu)
            ids[count++] = tree.m_NodeArray[n]->m_ClipID;
}

// An upper limit on how many leaves can have weight at the same time, whatever the parameters are.
uint32_t GetMaxWeightedLeafCount(const BlendTreeConstant& tree)
{
    const uint32_t nodeCount = tree.m_NodeCount;
    if (nodeCount == 0)
        return 0;
    // Children come after their parents: counting from the last node back
    // finds every child's count before its parent needs it.
    std::vector<uint32_t> counts(nodeCount, 0);
    // The test comes before the decrement, so the unsigned index runs down to 0 without wrapping.
    for (uint32_t n = nodeCount; n-- > 0;)
    {
        const BlendTreeNodeConstant& node = *tree.m_NodeArray[n];
        if (node.m_ClipID != 0xFFFFFFFFu)
        {
            counts[n] = 1;
            continue;
        }
        auto childCount = [&](uint32_t c) {
            const uint32_t child = node.m_ChildIndices[c];
            // A child that does not come after its parent has no count yet and adds 0.
            return child > n && child < nodeCount ? counts[child] : 0u;
        };
        uint32_t count = 0;
        if (node.m_BlendType == 0)
        {
            // Type 0 weights at most two neighbouring children, so the best adjacent pair counts:
            // 1, 3, 2 gives max(4, 5) = 5. Starting from child 0 covers a node with a single
            // child.
            if (node.m_ChildCount > 0)
                count = childCount(0);
            for (uint32_t c = 1; c < node.m_ChildCount; ++c)
                count = std::max(count, childCount(c - 1) + childCount(c));
        }
        else
        {
            // The other types can give weight to all children at once, so their counts add up.
            for (uint32_t c = 0; c < node.m_ChildCount; ++c)
                count += childCount(c);
        }
        counts[n] = count;
    }
    return counts[0];
}
} // namespace animation
} // namespace movanta
