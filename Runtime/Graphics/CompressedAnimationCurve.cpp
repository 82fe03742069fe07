/*
 * Turns a rotation curve into packed vectors and back. Compression writes times as differences,
 * then values, then slopes as one flat run of floats; decompression checks that the three item
 * counts fit together before it unpacks anything. No flag records whether out slopes were stored:
 * the reader tells it from the slope count, so both functions must agree on that layout.
 */
#include "Runtime/Graphics/CompressedAnimationCurve.h"

#include <algorithm>

#include "Runtime/Core/Log.h"

namespace
{
const int kSlopeBits = 6;

// Compares exactly, component by component. A NaN equals nothing, so a slope holding one makes the
// out slopes be stored separately.
bool SameQuaternion(const Quaternionf& a, const Quaternionf& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
} // namespace

void CompressQuaternionCurve(CompressedAnimationCurve& compressed, const QuaternionCurve& curve)
{
    const AnimationCurveQuat::KeyframeContainer& keys = curve.curve.GetKeys();
    const uint32_t count = uint32_t(keys.size());

    // Starting at 0 means that just a negative earliest time shifts the keys; the subtraction
    // keeps the conversion to unsigned below from seeing negative values.
    float firstTime = 0.0f;
    for (const auto& key : keys)
        firstTime = std::min(firstTime, key.time);
    dynamic_array<uint32_t> times(count, kMemTempAllocId);
    uint32_t previous = 0;
    for (uint32_t k = 0; k < count; ++k)
    {
        // The fraction of a hundredth is cut off. Keys at 0, 0.25 and 1 second give 0, 25 and 100,
        // stored as 0, 25 and 75.
        const uint32_t hundredths = uint32_t((keys[k].time - firstTime) * 100.0f);
        // The first key's difference is to 0.
        times[k] = hundredths - previous;
        previous = hundredths;
    }
    PackInts32(compressed.m_Times, times.data(), count);

    dynamic_array<Quaternionf> values(count, kMemTempAllocId);
    bool slopesMatch = true;
    for (uint32_t k = 0; k < count; ++k)
    {
        values[k] = keys[k].value;
        slopesMatch = slopesMatch && SameQuaternion(keys[k].inSlope, keys[k].outSlope);
    }
    PackQuaternions(compressed.m_Values, values.data(), count);

    // The in slopes of all keys come first, four floats a key, then the out slopes if needed:
    // three keys make 12 or 24 floats.
    dynamic_array<float> slopes(kMemTempAllocId);
    slopes.reserve(size_t(count) * 8);
    for (const auto& key : keys)
        for (float c : {key.inSlope.x, key.inSlope.y, key.inSlope.z, key.inSlope.w})
            slopes.push_back(c);
    if (!slopesMatch)
        for (const auto& key : keys)
            for (float c : {key.outSlope.x, key.outSlope.y, key.outSlope.z, key.outSlope.w})
                slopes.push_back(c);
    PackFloats(compressed.m_Slopes, slopes.data(), 1, 4, int(slopes.size()), kSlopeBits, false);

    compressed.m_PreInfinity = curve.curve.GetPreInfinity();
    compressed.m_PostInfinity = curve.curve.GetPostInfinity();
    compressed.m_Path = curve.path;
}

bool DecompressQuaternionCurve(const CompressedAnimationCurve& compressed, QuaternionCurve& curve)
{
    const uint32_t count = compressed.m_Times.m_NumItems;
    const uint32_t slopeCount = compressed.m_Slopes.m_NumItems;
    // The values take 4 bytes a key, so a consistent form cannot ask for more
    // keys than its bytes hold.
    const char* problem = nullptr;
    // The products are taken in 64 bits, as 8 times a large 32-bit count could wrap and match by
    // accident.
    if (!compressed.m_Times.IsConsistent() || !compressed.m_Values.IsConsistent() ||
        !compressed.m_Slopes.IsConsistent())
        problem = "a packed vector holds fewer bytes than its items need";
    else if (compressed.m_Values.m_NumItems != count ||
             (slopeCount != 4 * uint64_t(count) && slopeCount != 8 * uint64_t(count)))
        problem = "its times, values and slopes disagree on the key count";
    // The curve is reset before the refusal, so a failed call leaves no old keys behind.
    curve.curve = AnimationCurveQuat();
    curve.path = compressed.m_Path;
    if (problem != nullptr)
    {
        ErrorStringMsg("Compressed rotation curve '%s' is refused and left empty: %s",
                       compressed.m_Path.c_str(), problem);
        return false;
    }
    dynamic_array<uint32_t> times(count, kMemTempAllocId);
    UnpackInts32(compressed.m_Times, times.data());
    dynamic_array<Quaternionf> values(count, kMemTempAllocId);
    UnpackQuaternions(compressed.m_Values, values.data());
    dynamic_array<float> slopes(slopeCount, kMemTempAllocId);
    UnpackFloats(compressed.m_Slopes, slopes.data(), 1, 4);
    const bool separateOut = slopeCount == 8 * uint64_t(count);

    uint32_t hundredths = 0;
    for (uint32_t k = 0; k < count; ++k)
    {
        // Summing whole hundredths keeps rounding errors from piling up along the curve; the
        // conversion to seconds is made afresh for each key.
        hundredths += times[k];
        AnimationCurveQuat::Keyframe key(float(hundredths) * 0.01f, values[k]);
        const float* in = &slopes[size_t(k) * 4];
        // The out slopes begin after count groups of four. With three keys, key 1 has its in slope
        // at 4 and its out slope at 16.
        const float* out = separateOut ? &slopes[size_t(count + k) * 4] : in;
        key.inSlope = Quaternionf(in[0], in[1], in[2], in[3]);
        key.outSlope = Quaternionf(out[0], out[1], out[2], out[3]);
        curve.curve.AddKey(key);
    }
    curve.curve.SetPreInfinity(compressed.m_PreInfinity);
    curve.curve.SetPostInfinity(compressed.m_PostInfinity);
    return true;
}
