/*
 * Samples a clip's streamed, dense and constant curves, laid end to end in one index space.
 * EvaluateClip fills a buffer with them, while EvaluateClipCurve finds the section that holds one
 * index and samples that alone. Both move the same key cache in ClipMemory through SeekStreamed,
 * so the memory must be created from the clip it is used with, and the order of requested times
 * decides how much of the stream is read again. Dense sampling keeps no state between calls.
 */
#include "Runtime/Animator/movanta/ClipRuntime.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace movanta
{
namespace animation
{
namespace
{
// With these sizes a frame of 3 keys takes 8 + 60 = 68 bytes.
const uint32_t kFrameHeaderBytes = 8;
const uint32_t kKeyBytes = 20;

float ReadFloat(const uint8_t* bytes)
{
    // Copied rather than read through a cast pointer, since the stream is stored as uint32_t and
    // such a read would break the aliasing rules.
    float value;
    std::memcpy(&value, bytes, sizeof(value));
    return value;
}

uint32_t ReadWord(const uint8_t* bytes)
{
    uint32_t value;
    std::memcpy(&value, bytes, sizeof(value));
    return value;
}

// Moves the key cache to time; a frame that does not fit in the data ends
// the stream there, and a key naming a curve the cache lacks is skipped.
void SeekStreamed(const StreamedClip& streamed, float time, ClipMemory& clipMemory)
{
    if (time == clipMemory.m_CacheTime)
        return;
    // Keys are applied in forward order, so an earlier time replays the stream from its first
    // frame. A caller that needs two times does less work by asking for the earlier one first.
    if (time < clipMemory.m_CacheTime)
    {
        clipMemory.m_CacheTime = -std::numeric_limits<float>::infinity();
        clipMemory.m_ReadPosition = 0;
    }
    const uint8_t* data = reinterpret_cast<const uint8_t*>(streamed.data.Get());
    const uint64_t size = data != nullptr ? uint64_t(streamed.dataSize) * 4 : 0;
    uint64_t position = clipMemory.m_ReadPosition;
    while (position + kFrameHeaderBytes <= size)
    {
        const float frameTime = ReadFloat(data + position);
        // Written as a negation so that a NaN frame time also ends the loop.
        if (!(frameTime <= time))
            break;
        const uint32_t keyCount = ReadWord(data + position + 4);
        // Computed in 64 bits, so a huge key count cannot wrap round and pass the size check.
        const uint64_t frameEnd = position + kFrameHeaderBytes + uint64_t(keyCount) * kKeyBytes;
        if (frameEnd > size)
            break;
        const uint8_t* key = data + position + kFrameHeaderBytes;
        for (uint32_t k = 0; k < keyCount; ++k, key += kKeyBytes)
        {
            const uint32_t curve = ReadWord(key);
            if (curve >= clipMemory.m_CacheCount)
                continue;
            StreamedCacheEntry& entry = clipMemory.m_Cache[curve];
            entry.time = frameTime;
            entry.c0 = ReadFloat(key + 4);
            entry.c1 = ReadFloat(key + 8);
            entry.c2 = ReadFloat(key + 12);
            entry.c3 = ReadFloat(key + 16);
        }
        position = frameEnd;
    }
    // Marks the first frame not yet applied, where the next forward seek resumes.
    clipMemory.m_ReadPosition = uint32_t(position);
    clipMemory.m_CacheTime = time;
}

inline float EvaluateCubic(const StreamedCacheEntry& entry, float time)
{
    // The segment's own start is the origin: with entry.time 0.5, c2 = 2, c3 = 1 and the rest 0,
    // time 1 gives 1 + 0.5 * 2 = 2.
    const float u = time - entry.time;
    return entry.c3 + u * (entry.c2 + u * (entry.c1 + u * entry.c0));
}

// The dense frames around time and the fraction between them; false when
// the clip cannot be sampled (no frames or too few samples).
bool LocateDense(const DenseClip& dense, float time, uint32_t& a, uint32_t& b, float& fraction)
{
    if (dense.m_FrameCount <= 0 || dense.m_CurveCount == 0 || dense.m_SampleArray.IsNull())
        return false;
    if (uint64_t(dense.m_FrameCount) * dense.m_CurveCount > dense.m_SampleArraySize)
        return false;
    // At 30 samples per second from time 0, time 0.55 gives x = 16.5: frames 16 and 17, fraction
    // 0.5.
    const float x = (time - dense.m_BeginTime) * dense.m_SampleRate;
    const float whole = std::trunc(x);
    fraction = x - whole;
    const int64_t last = dense.m_FrameCount - 1;
    // Limited before the cast, because converting a float beyond the integer's range is undefined;
    // a time that is not finite lands on frame 0. Past the end a and b are both the last frame, so
    // the fraction has no effect.
    const int64_t i = std::isfinite(whole) ? int64_t(std::fmax(std::fmin(whole, 1e9f), -1e9f)) : 0;
    auto clamp = [last](int64_t f) { return f < 0 ? 0 : (f > last ? last : f); };
    a = uint32_t(clamp(i));
    b = uint32_t(clamp(i + 1));
    if (!std::isfinite(fraction))
        fraction = 0;
    return true;
}
} // namespace

uint32_t GetClipCurveCount(const Clip& clip)
{
    return clip.m_StreamedClip.curveCount + clip.m_DenseClip.m_CurveCount + clip.m_ConstantClip.dataSize;
}

ClipMemory* CreateClipMemory(const Clip& clip, int32_t curveCount, memory::Allocator& allocator)
{
    ClipMemory* clipMemory = memory::NewBlob<ClipMemory>(allocator);
    const uint32_t streamed = clip.m_StreamedClip.curveCount;
    clipMemory->m_Cache = memory::NewBlobArray<StreamedCacheEntry>(allocator, streamed);
    clipMemory->m_CacheCount = streamed;
    // Lies below every finite time, so the first seek reads the stream from its start.
    clipMemory->m_CacheTime = -std::numeric_limits<float>::infinity();
    clipMemory->m_ReadPosition = 0;
    // With 10 streamed curves, 4 dense and curveCount 16, at most 2 constants are evaluated. A
    // smaller curveCount can make this negative, and EvaluateClip then writes none.
    clipMemory->m_ConstantCurveCount =
        int32_t(int64_t(curveCount) - int64_t(streamed) - int64_t(clip.m_DenseClip.m_CurveCount));
    return clipMemory;
}

void DestroyClipMemory(ClipMemory* clipMemory, memory::Allocator& allocator)
{
    if (clipMemory == nullptr)
        return;
    // The cache goes first, because its pointer is read from the record freed next.
    allocator.Deallocate(clipMemory->m_Cache);
    allocator.Deallocate(clipMemory);
}

ClipOutput* CreateClipOutput(uint32_t curveCount, memory::Allocator& allocator)
{
    ClipOutput* output = memory::NewBlob<ClipOutput>(allocator);
    // EvaluateClip is given no length and writes its streamed and dense values in full, so
    // curveCount must cover at least those two sections.
    output->m_Values = memory::NewBlobArray<float>(allocator, curveCount);
    return output;
}

void DestroyClipOutput(ClipOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    allocator.Deallocate(output->m_Values);
    allocator.Deallocate(output);
}

void EvaluateClip(const Clip& clip, float time, ClipMemory& clipMemory, float* output)
{
    const uint32_t streamed = clipMemory.m_CacheCount;
    if (streamed != 0)
    {
        SeekStreamed(clip.m_StreamedClip, time, clipMemory);
        for (uint32_t i = 0; i < streamed; ++i)
            output[i] = EvaluateCubic(clipMemory.m_Cache[i], time);
    }
    float* denseOut = output + streamed;
    const DenseClip& dense = clip.m_DenseClip;
    uint32_t a = 0, b = 0;
    float fraction = 0;
    if (LocateDense(dense, time, a, b, fraction))
    {
        const float* frameA = dense.m_SampleArray.Get() + size_t(a) * dense.m_CurveCount;
        const float* frameB = dense.m_SampleArray.Get() + size_t(b) * dense.m_CurveCount;
        for (uint32_t c = 0; c < dense.m_CurveCount; ++c)
            denseOut[c] = frameA[c] + (frameB[c] - frameA[c]) * fraction;
    }
    else
    {
        // Zeros are written so that the buffer does not keep old values for curves that cannot be
        // sampled.
        for (uint32_t c = 0; c < dense.m_CurveCount; ++c)
            denseOut[c] = 0;
    }
    float* constantOut = denseOut + dense.m_CurveCount;
    const int32_t constants = clipMemory.m_ConstantCurveCount;
    if (constants > 0 && !clip.m_ConstantClip.data.IsNull())
    {
        // The smaller count keeps the copy inside the stored data; output slots beyond it are left
        // as they were.
        const uint32_t count = uint32_t(constants) < clip.m_ConstantClip.dataSize ? uint32_t(constants)
                                                                                   : clip.m_ConstantClip.dataSize;
        std::memcpy(constantOut, clip.m_ConstantClip.data.Get(), count * sizeof(float));
    }
}

float EvaluateClipCurve(const Clip& clip, uint32_t curveIndex, float time, ClipMemory& clipMemory)
{
    const uint32_t streamed = clip.m_StreamedClip.curveCount;
    if (curveIndex < streamed)
    {
        if (curveIndex >= clipMemory.m_CacheCount)
            return 0;
        SeekStreamed(clip.m_StreamedClip, time, clipMemory);
        return EvaluateCubic(clipMemory.m_Cache[curveIndex], time);
    }
    const DenseClip& dense = clip.m_DenseClip;
    // Cannot wrap, as smaller indices have returned above. With 10 streamed and 4 dense curves,
    // index 12 is dense curve 2, and index 15 gives 5 here and so constant 1.
    const uint32_t denseIndex = curveIndex - streamed;
    if (denseIndex < dense.m_CurveCount)
    {
        uint32_t a = 0, b = 0;
        float fraction = 0;
        if (!LocateDense(dense, time, a, b, fraction))
            return 0;
        const float va = dense.m_SampleArray[size_t(a) * dense.m_CurveCount + denseIndex];
        const float vb = dense.m_SampleArray[size_t(b) * dense.m_CurveCount + denseIndex];
        return va + (vb - va) * fraction;
    }
    const uint32_t constantIndex = denseIndex - dense.m_CurveCount;
    // Bounded by the stored data alone, not by m_ConstantCurveCount, so this can return constants
    // that EvaluateClip leaves out for the same memory.
    if (constantIndex < clip.m_ConstantClip.dataSize && !clip.m_ConstantClip.data.IsNull())
        return clip.m_ConstantClip.data[constantIndex];
    return 0;
}
} // namespace animation
} // namespace movanta
