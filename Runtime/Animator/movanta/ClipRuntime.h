#pragma once

// Evaluation of a Clip at a time: all curves into one float buffer, or one
// curve alone. The streamed part keeps a per-clip key cache so that playing
// forward reads each stored key once.

#include <cstdint>

#include "Runtime/Animator/movanta/ClipMuscleConstant.h"

namespace movanta
{
namespace animation
{
// One streamed curve's current cubic segment.
struct StreamedCacheEntry
{
    float time;
    float c0, c1, c2, c3;
};

struct ClipMemory
{
    StreamedCacheEntry* m_Cache = nullptr;
    uint32_t m_CacheCount = 0;
    float m_CacheTime = 0;
    uint32_t m_ReadPosition = 0;
    // How many constant curves this memory evaluates.
    int32_t m_ConstantCurveCount = 0;
};

struct ClipOutput
{
    float* m_Values = nullptr;
};

uint32_t GetClipCurveCount(const Clip& clip);

ClipMemory* CreateClipMemory(const Clip& clip, int32_t curveCount, memory::Allocator& allocator);
void DestroyClipMemory(ClipMemory* clipMemory, memory::Allocator& allocator);
ClipOutput* CreateClipOutput(uint32_t curveCount, memory::Allocator& allocator);
void DestroyClipOutput(ClipOutput* output, memory::Allocator& allocator);

// Writes the streamed, then the dense, then the memory's constant values
// from the start of output.
void EvaluateClip(const Clip& clip, float time, ClipMemory& clipMemory, float* output);
float EvaluateClipCurve(const Clip& clip, uint32_t curveIndex, float time, ClipMemory& clipMemory);
} // namespace animation
} // namespace movanta
