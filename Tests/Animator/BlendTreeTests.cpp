/*
 * Checks the weights that blend trees give their leaves, then the sizes, offsets and optional
 * records that are derived from a controller and an avatar. Tree builds a root with leaves
 * directly below it, and Evaluation owns the parameters, clips and buffers needed to evaluate one.
 * Its Weights method sets the two parameters, evaluates the tree and returns the result by clip
 * ID. Every such call evaluates into the same output, so a test reads the duration and the leaves
 * before it calls Weights again. The last tests evaluate nothing and look only at what the Create
 * functions build.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Animator/movanta/AnimationSet.h"
#include "Runtime/Animator/movanta/BlendTree.h"
#include "Runtime/Animator/movanta/Workspaces.h"
#include "Tests/Animator/AnimatorRuntimeSupport.h"

using namespace AnimatorRuntimeTests;

namespace
{
// The sign of the duration matters: a negative one makes the leaf play in reverse.
BlendTreeNodeConstant* Leaf(memory::Allocator& allocator, uint32_t clipID, float duration = 1)
{
    BlendTreeNodeConstant* node = memory::NewBlob<BlendTreeNodeConstant>(allocator);
    node->m_ClipID = clipID;
    node->m_Duration = duration;
    return node;
}

// A root over n leaves (clip IDs 1..n), one-dimensional on parameter 1000
// at the thresholds, or simple directional over the positions.
BlendTreeConstant* Tree(memory::Allocator& allocator, uint32_t blendType, std::vector<float> thresholds,
                        std::vector<movanta::animation::Vector2f> positions = {}, std::vector<float> durations = {})
{
    // The blend type decides which list gives the number of leaves, and the other list is ignored.
    // The durations must be empty, which gives every leaf 1, or have at least n entries.
    const uint32_t n = uint32_t(blendType == 0 ? thresholds.size() : positions.size());
    BlendTreeConstant* tree = memory::NewBlob<BlendTreeConstant>(allocator);
    // Node 0 is the root and the leaves follow it, so a leaf's node index, its entry in the child
    // list and its clip ID are the same number, from 1 to n.
    OffsetPtr<BlendTreeNodeConstant>* nodes = memory::NewBlobArray<OffsetPtr<BlendTreeNodeConstant>>(allocator, n + 1);
    BlendTreeNodeConstant* root = memory::NewBlob<BlendTreeNodeConstant>(allocator);
    root->m_BlendType = blendType;
    // These IDs match the numbering of NewParameters, so x is the first float value and y the
    // second.
    root->m_BlendEventID = 1000;
    root->m_BlendEventYID = 1001;
    root->m_ChildCount = n;
    uint32_t* children = memory::NewBlobArray<uint32_t>(allocator, n);
    for (uint32_t i = 0; i < n; ++i)
        children[i] = i + 1;
    root->m_ChildIndices.Set(children);
    // Only the data for the chosen type is built. A test that changes m_BlendType afterwards
    // leaves the root with the data of its first type.
    if (blendType == 0)
    {
        Blend1dDataConstant* data = memory::NewBlob<Blend1dDataConstant>(allocator);
        float* t = memory::NewBlobArray<float>(allocator, n);
        std::copy(thresholds.begin(), thresholds.end(), t);
        data->m_ChildCount = n;
        data->m_ChildThresholdArray.Set(t);
        root->m_Blend1dData.Set(data);
    }
    else
    {
        Blend2dDataConstant* data = memory::NewBlob<Blend2dDataConstant>(allocator);
        movanta::animation::Vector2f* p = memory::NewBlobArray<movanta::animation::Vector2f>(allocator, n);
        std::copy(positions.begin(), positions.end(), p);
        data->m_ChildPositionCount = n;
        data->m_ChildPositionArray.Set(p);
        root->m_Blend2dData.Set(data);
    }
    nodes[0].Set(root);
    for (uint32_t i = 0; i < n; ++i)
        nodes[i + 1].Set(Leaf(allocator, i + 1, durations.empty() ? 1.0f : durations[i]));
    tree->m_NodeCount = n + 1;
    tree->m_NodeArray.Set(nodes);
    return tree;
}

// Everything an evaluation needs, kept together for one test. The pointers lead into the
// allocator, and trees made from it stay valid as long as this object does.
struct Evaluation
{
    // Declared first and so destroyed last, after the members that refer to its memory.
    memory::ChainedAllocator allocator;
    ValueArrayConstant* parameters;
    ValueArray* values;
    AnimationSet set;
    BlendTreeInput input;
    BlendTreeOutput* output;
    BlendTreeWorkspace* workspace;

    // Makes one looping clip for each length, running from 0 to that length.
    explicit Evaluation(std::vector<float> clipLengths)
    {
        parameters = NewParameters(allocator, {kFloatType, kFloatType});
        values = MakeValueArray(*parameters, allocator);
        input.m_ValuesConstant = parameters;
        input.m_Values = values;
        // Eight exceeds the six nodes, a root and five leaves, of the largest tree evaluated here.
        output = CreateBlendTreeOutput(8, allocator);
        workspace = CreateBlendTreeWorkspace(8, allocator);
        set.m_ClipCount = uint32_t(clipLengths.size());
        set.m_Clips = memory::NewBlobArray<AnimationSetClip>(allocator, clipLengths.size());
        for (size_t i = 0; i < clipLengths.size(); ++i)
            set.m_Clips[i].m_Clip = NewMuscleClip(allocator, 0, clipLengths[i], true);
    }

    // Weight per clip ID 1..n.
    std::vector<float> Weights(const BlendTreeConstant& tree, float x, float y, uint32_t n)
    {
        values->m_FloatValues[0] = x;
        values->m_FloatValues[1] = y;
        // Overwrites the previous result, including the duration and the reverse flags that some
        // tests read from the output directly.
        EvaluateBlendTree(tree, input, *output, *workspace, &set, 0);
        // The output lists only weighted leaves, so a leaf it leaves out keeps this 0.
        std::vector<float> weights(n, 0);
        // The list ends at the first clip ID of 0xFFFFFFFF, or at m_MaxLeaves when it is full.
        // Clip ID 1 goes to index 0, so n must not be less than the highest clip ID in the tree.
        for (uint32_t i = 0; i < output->m_MaxLeaves && output->m_Leaves[i].m_ClipID != 0xFFFFFFFFu; ++i)
            weights[output->m_Leaves[i].m_ClipID - 1] = output->m_Leaves[i].m_Weight;
        return weights;
    }
};
} // namespace

TEST(BlendTree, OneDimensionSplitsBetweenNeighboursAndClampsAtTheEnds)
{
    Evaluation e({1, 1, 1});
    BlendTreeConstant* tree = Tree(e.allocator, 0, {0, 1, 3});
    // At 0.25, between thresholds 0 and 1, the first child gets (1 - 0.25) / (1 - 0) = 0.75. At 2,
    // between 1 and 3, each neighbour gets (3 - 2) / (3 - 1) = 0.5. Inputs of -5 and 9 lie outside
    // the range and give the end child everything.
    const struct
    {
        float x;
        std::vector<float> weights;
    } cases[] = {{-5, {1, 0, 0}}, {0, {1, 0, 0}}, {0.25f, {0.75f, 0.25f, 0}}, {2, {0, 0.5f, 0.5f}}, {9, {0, 0, 1}}};
    for (const auto& c : cases)
    {
        const std::vector<float> weights = e.Weights(*tree, c.x, 0, 3);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(c.weights[i], weights[i], 1e-6f) << c.x << " child " << i;
    }
    // Equal neighbouring thresholds never divide 0 by 0: the later child takes the point.
    BlendTreeConstant* equal = Tree(e.allocator, 0, {0, 1, 1, 2});
    // Four leaves need four clips, hence a second evaluation. The tree itself stays in the memory
    // of e, which is still alive.
    Evaluation four({1, 1, 1, 1});
    const std::vector<float> weights = four.Weights(*equal, 1, 0, 4);
    // An exact comparison is possible because the weights are whole numbers, and it would also
    // fail on a NaN.
    EXPECT_EQ((std::vector<float>{0, 0, 1, 0}), weights);
}

TEST(BlendTree, SimpleDirectionalInputOnAChildsDirectionTakesThatChild)
{
    Evaluation e({1, 1, 1, 1, 1});
    // Child 0 is the centre, followed by up, right, down and left, so index 2 below is the child
    // on the right.
    BlendTreeConstant* tree = Tree(e.allocator, 1, {}, {{0, 0}, {0, 1}, {1, 0}, {0, -1}, {-1, 0}});
    // The input lies on the right child's direction, halfway out, so that child gets 0.5.
    const std::vector<float> onRight = e.Weights(*tree, 0.5f, 0, 5);
    EXPECT_NEAR(0.5f, onRight[2], 1e-6f);
    EXPECT_NEAR(0.5f, onRight[0], 1e-6f) << "the rest goes to the centre";
    // The origin has no direction, so the centre child has to take the whole weight.
    const std::vector<float> atOrigin = e.Weights(*tree, 0, 0, 5);
    EXPECT_EQ(1.0f, atOrigin[0]);
    // This input lies between up and right. Only the sum is checked, with a wider tolerance for
    // the rounding of several weights.
    float sum = 0;
    for (float w : e.Weights(*tree, 0.3f, 0.6f, 5))
        sum += w;
    EXPECT_NEAR(1.0f, sum, 1e-5f);
}

TEST(BlendTree, DurationsReverseAndDefault)
{
    Evaluation e({2, 4});
    // Weighted leaves add their lengths; a negative duration reverses the leaf.
    BlendTreeConstant* tree = Tree(e.allocator, 0, {0, 1}, {}, {1, -1});
    e.Weights(*tree, 0.5f, 0, 2);
    // Half of 2 plus half of 4 gives 3. The second leaf's negative duration sets its reverse flag
    // but does not subtract its length.
    EXPECT_FLOAT_EQ(0.5f * 2 + 0.5f * 4, e.output->m_Duration);
    EXPECT_FALSE(e.output->m_Leaves[0].m_Reverse);
    EXPECT_TRUE(e.output->m_Leaves[1].m_Reverse);

    // A missing parameter gives the children 0, never stale weights: no
    // leaf is weighted and the duration is 1.
    tree->m_NodeArray[0]->m_BlendEventID = 77;
    e.Weights(*tree, 0.5f, 0, 2);
    // The end marker in the first place means that the list is empty, so nothing is left over from
    // the evaluation before.
    EXPECT_EQ(0xFFFFFFFFu, e.output->m_Leaves[0].m_ClipID);
    EXPECT_EQ(1.0f, e.output->m_Duration);
    // So does a blend type above 3.
    tree->m_NodeArray[0]->m_BlendEventID = 1000;
    // The parameter ID was put back first, so an empty list can now come only from the blend type.
    tree->m_NodeArray[0]->m_BlendType = 7;
    e.Weights(*tree, 0.5f, 0, 2);
    EXPECT_EQ(0xFFFFFFFFu, e.output->m_Leaves[0].m_ClipID);
}

TEST(BlendTree, LeafCountsSizeTheAnimationSet)
{
    memory::ChainedAllocator allocator;
    // A one-dimensional input lies between two neighbours at most, so three leaves still count as
    // 2. The directional tree counts all four of its leaves, and a single clip counts as 1.
    EXPECT_EQ(2u, GetMaxWeightedLeafCount(*Tree(allocator, 0, {0, 1, 2})));
    EXPECT_EQ(4u, GetMaxWeightedLeafCount(*Tree(allocator, 1, {}, {{0, 1}, {1, 0}, {0, -1}, {-1, 0}})));
    EXPECT_EQ(1u, GetMaxWeightedLeafCount(*CreateSingleClipBlendTree(5, allocator)));

    // One layer, one state with the directional tree: capacity 2 × 4; none: 2.
    BlendTreeConstant* trees[] = {Tree(allocator, 1, {}, {{0, 1}, {1, 0}, {0, -1}, {-1, 0}})};
    // Built directly, because NewState can only make a state with a single clip.
    StateConstant* state = CreateStateConstant(nullptr, 0, 1, false, false, 0, trees, 1, 1, 1, 0, true, allocator);
    StateMachineConstant* machine = CreateStateMachineConstant(&state, 1, 0, nullptr, 0, 1, allocator);
    LayerConstant* layer = CreateLayerConstant(0, 0, allocator);
    ControllerConstant* controller = CreateControllerConstant(1, &layer, 1, &machine, nullptr, nullptr, allocator);
    EXPECT_EQ(8u, CreateAnimationSet(*controller, 4, allocator)->m_LeafCapacity);
    ControllerConstant* empty = CreateControllerConstant(0, nullptr, 0, nullptr, nullptr, nullptr, allocator);
    // Without a state there are no leaves to count, yet the capacity stays at 2 and does not fall
    // to 0.
    EXPECT_EQ(2u, CreateAnimationSet(*empty, 0, allocator)->m_LeafCapacity);
}

TEST(Workspaces, LeafOffsetsRunOnOverAllLayers)
{
    memory::ChainedAllocator allocator;
    StateConstant* first[] = {NewState(allocator, 1, 1, 1), NewState(allocator, 2, 2, 1)};
    StateConstant* second[] = {NewState(allocator, 3, 3, 1)};
    StateMachineConstant* machines[] = {CreateStateMachineConstant(first, 2, 0, nullptr, 0, 1, allocator),
                                        CreateStateMachineConstant(second, 1, 0, nullptr, 0, 1, allocator)};
    LayerConstant* layers[] = {CreateLayerConstant(0, 0, allocator), CreateLayerConstant(1, 0, allocator)};
    // The returned controller is not needed, because the offsets are read from the states passed
    // in. A state alone cannot know how many leaves come before it in other layers.
    CreateControllerConstant(2, layers, 2, machines, nullptr, nullptr, allocator);
    EXPECT_EQ(0u, first[0]->m_LeafInfoArray[0].m_IndexOffset);
    EXPECT_EQ(1u, first[1]->m_LeafInfoArray[0].m_IndexOffset);
    // The first layer's two states have one leaf each and take 0 and 1, so the second layer goes
    // on at 2 and does not start again at 0.
    EXPECT_EQ(2u, second[0]->m_LeafInfoArray[0].m_IndexOffset);
}

// Builds the same records for two avatars while the controller, animation set and bound values
// stay the same. A pointer that changes between the two halves therefore changes because of the
// avatar.
TEST(Workspaces, AvatarKindsDecideWhichMotionAndPoseRecordsExist)
{
    memory::ChainedAllocator allocator;
    ValueArrayConstant* bound = MakeUniformValueArrayConstant(kFloatType, 2, allocator);
    StateConstant* states[] = {NewState(allocator, 1, 1, 1)};
    StateMachineConstant* machine = CreateStateMachineConstant(states, 1, 0, nullptr, 0, 1, allocator);
    LayerConstant* layer = CreateLayerConstant(0, 0, allocator);
    ControllerConstant* controller = CreateControllerConstant(1, &layer, 1, &machine, nullptr, nullptr, allocator);
    AnimationSet* set = CreateAnimationSet(*controller, 1, allocator);

    // No avatar: an empty built constant, no skeleton pose, motion or pose anywhere.
    AvatarConstant* none = CreateAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1, xform(), allocator);
    // The flag says that a transform hierarchy exists. The last check of the test passes false for
    // it.
    AvatarOutput* output = CreateAvatarOutput(*none, true, allocator);
    EXPECT_EQ(nullptr, output->m_SkeletonPose);
    EXPECT_EQ(nullptr, output->m_MotionOutput);
    EXPECT_EQ(nullptr, output->m_BaseHumanPose);
    ControllerWorkspace* workspace = CreateControllerWorkspace(*controller, *none, *set, *bound, allocator);
    EXPECT_EQ(nullptr, workspace->m_LayerMotion);
    EXPECT_EQ(nullptr, workspace->m_LeafResults->m_Motions);
    EXPECT_EQ(nullptr, workspace->m_LeafResults->m_Poses);
    EXPECT_EQ(2u, workspace->m_LeafResults->m_Count);
    ControllerMemory* memory = CreateControllerMemory(*controller, *none, *set, *bound, allocator);
    EXPECT_EQ(nullptr, memory->m_InteruptedTransitionsBlendingStateArray[0].m_MotionBlending);

    // A generic avatar with a root-motion bone: motion slots, no pose.
    skeleton::Skeleton* bones = memory::NewBlob<skeleton::Skeleton>(allocator);
    bones->m_Count = 2;
    skeleton::Node* nodes = memory::NewBlobArray<skeleton::Node>(allocator, 2);
    nodes[1].m_ParentId = 0;
    bones->m_Node.Set(nodes);
    uint32_t* ids = memory::NewBlobArray<uint32_t>(allocator, 2);
    ids[1] = 5;
    bones->m_ID.Set(ids);
    // The same two bones serve as the avatar's skeleton and as its root motion skeleton, with bone
    // 1 as the root motion bone. The index array then has one entry per root motion node, which
    // makes 2.
    AvatarConstant* generic = CreateAvatarConstant(bones, nullptr, nullptr, nullptr, bones, 1, xform(), allocator);
    EXPECT_EQ(2u, generic->m_RootMotionSkeletonIndexCount);
    output = CreateAvatarOutput(*generic, true, allocator);
    EXPECT_NE(nullptr, output->m_MotionOutput);
    EXPECT_EQ(nullptr, output->m_SkeletonPose) << "a transform hierarchy without a human needs no pose";
    EXPECT_EQ(nullptr, output->m_BaseHumanPose);
    workspace = CreateControllerWorkspace(*controller, *generic, *set, *bound, allocator);
    EXPECT_NE(nullptr, workspace->m_LayerMotion);
    // The second leaf result is checked, so a motion made only for the first would not pass.
    EXPECT_NE(nullptr, workspace->m_LeafResults->m_Motions[1]);
    EXPECT_EQ(nullptr, workspace->m_LayerPose);
    memory = CreateControllerMemory(*controller, *generic, *set, *bound, allocator);
    // The controller memory follows the same rule as the workspace: a root motion bone brings the
    // motion record, and without a human the pose record stays null.
    EXPECT_NE(nullptr, memory->m_InteruptedTransitionsBlendingStateArray[0].m_MotionBlending);
    EXPECT_EQ(nullptr, memory->m_InteruptedTransitionsBlendingStateArray[0].m_HumanPoseBlending);
    // With no transform hierarchy the same avatar does get a skeleton pose, so the flag alone
    // decides it here.
    EXPECT_NE(nullptr, CreateAvatarOutput(*generic, false, allocator)->m_SkeletonPose);
}
