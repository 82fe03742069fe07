#pragma once

// Blend trees: the weights of a state's leaf clips from the controller's
// parameters, and the state's duration from the weighted clip lengths.

#include <cstdint>

#include "Runtime/Animator/movanta/AnimationSet.h"

namespace movanta
{
namespace animation
{
struct BlendTreeInput
{
    const ValueArrayConstant* m_ValuesConstant = nullptr;
    const ValueArray* m_Values = nullptr;
};

struct BlendTreeLeaf
{
    float m_Weight = 0;
    uint32_t m_ClipID = 0xFFFFFFFFu;
    bool m_Reverse = false;
    bool m_Mirror = false;
    float m_CycleOffset = 0;
};

struct BlendTreeOutput
{
    BlendTreeLeaf* m_Leaves = nullptr;
    uint32_t m_MaxLeaves = 0;
    float m_Duration = 0;
};

struct BlendTreeWorkspace
{
    uint32_t m_NodeCount = 0;
    float* m_NodeWeights = nullptr;
    float* m_ChildWeights = nullptr;
    int32_t* m_Scratch = nullptr;
    Vector2f* m_Points = nullptr;
};

BlendTreeInput* CreateBlendTreeInput(memory::Allocator& allocator);
void DestroyBlendTreeInput(BlendTreeInput* input, memory::Allocator& allocator);
BlendTreeOutput* CreateBlendTreeOutput(uint32_t leafCount, memory::Allocator& allocator);
void DestroyBlendTreeOutput(BlendTreeOutput* output, memory::Allocator& allocator);
BlendTreeWorkspace* CreateBlendTreeWorkspace(uint32_t nodeCount, memory::Allocator& allocator);
void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, memory::Allocator& allocator);

void EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output,
                       BlendTreeWorkspace& workspace, const AnimationSet* set, uint32_t leafIndexOffset);
// False when the node's weights cannot be computed (blend type above 3);
// childWeights then keep what they held.
bool ComputeBlendWeights(const BlendTreeNodeConstant& node, BlendTreeWorkspace& workspace, float* childWeights,
                         float x, float y);

BlendTreeConstant* CreateSingleClipBlendTree(uint32_t clipID, memory::Allocator& allocator);
uint32_t CountBlendTreeLeaves(const BlendTreeConstant& tree);
void GetBlendTreeLeafIDs(const BlendTreeConstant& tree, uint32_t* ids);
uint32_t GetMaxWeightedLeafCount(const BlendTreeConstant& tree);
} // namespace animation
} // namespace movanta
