/*
 * Turns a rotation curve into packed vectors and back. Packing cuts key times to hundredths,
 * stores them as differences, and lays the slopes out as one flat float array whose length alone
 * tells whether out slopes follow the in slopes. Unpacking checks that the vectors agree on the
 * key count before it sums the differences and rebuilds the keys. Both directions must keep the
 * same slope layout, since no flag records it.
 */
#include "Runtime/Animation/CompressedAnimationCurve.h"

#include <algorithm>

#include "Runtime/Core/Log.h"

namespace
{
const int kSlopeBits = 6;

bool SameQuaternion(const Quaternionf& a, const Quaternionf& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
} // namespace

void CompressedAnimationCurve::CompressTimes(const QuaternionCurve& curve)
{
    const AnimationCurveQuat::KeyframeContainer& keys = curve.curve.GetKeys();
    const uint32_t count = uint32_t(keys.size());
    // Starting from 0 means that only a negative time moves the origin; without that shift a
    // negative float would be cast to uint32_t, which is undefined.
    float firstTime = 0.0f;
    for (const auto& key : keys)
        firstTime = std::min(firstTime, key.time);
    dynamic_array<uint32_t> times(count, kMemTempAllocId);
    uint32_t previous = 0;
    for (uint32_t k = 0; k < count; ++k)
    {
        // Keys at 0.5, 0.75 and 1 become 50, 75 and 100, stored as 50, 25, 25. Fractions of a
        // hundredth are cut off, not rounded.
        const uint32_t hundredths = uint32_t((keys[k].time - firstTime) * 100.0f);
        // The first key's difference is to 0.
        times[k] = hundredths - previous;
        previous = hundredths;
    }
    PackInts32(m_Times, times.data(), count);
}

void CompressedAnimationCurve::DecompressTimes(uint32_t* hundredths) const
{
    UnpackInts32(m_Times, hundredths);
    uint32_t sum = 0;
    for (uint32_t k = 0; k < m_Times.m_NumItems; ++k)
    {
        // Unsigned sums undo the differences even where a time went down and its difference
        // wrapped around.
        sum += hundredths[k];
        hundredths[k] = sum;
    }
}

void CompressedAnimationCurve::CompressQuatCurve(const QuaternionCurve& curve)
{
    const AnimationCurveQuat::KeyframeContainer& keys = curve.curve.GetKeys();
    const uint32_t count = uint32_t(keys.size());
    CompressTimes(curve);

    dynamic_array<Quaternionf> values(count, kMemTempAllocId);
    // One key with unlike slopes is enough to store out slopes for all keys.
    bool slopesMatch = true;
    for (uint32_t k = 0; k < count; ++k)
    {
        values[k] = keys[k].value;
        slopesMatch = slopesMatch && SameQuaternion(keys[k].inSlope, keys[k].outSlope);
    }
    PackQuaternions(m_Values, values.data(), count);

    // Three keys give 12 floats when the slopes match, else 24: every in slope first, then every
    // out slope.
    dynamic_array<float> slopes(kMemTempAllocId);
    slopes.reserve(size_t(count) * 8);
    for (const auto& key : keys)
        for (float c : {key.inSlope.x, key.inSlope.y, key.inSlope.z, key.inSlope.w})
            slopes.push_back(c);
    if (!slopesMatch)
        for (const auto& key : keys)
            for (float c : {key.outSlope.x, key.outSlope.y, key.outSlope.z, key.outSlope.w})
                slopes.push_back(c);
    PackFloats(m_Slopes, slopes.data(), 1, 4, int(slopes.size()), kSlopeBits, false);

    m_PreInfinity = curve.curve.GetStoredPreInfinity();
    m_PostInfinity = curve.curve.GetStoredPostInfinity();
    m_Path = curve.path;
}

bool CompressedAnimationCurve::DecompressQuatCurve(QuaternionCurve& curve) const
{
    const uint32_t count = m_Times.m_NumItems;
    const uint32_t slopeCount = m_Slopes.m_NumItems;
    // The values take 4 bytes a key, so a consistent form cannot ask for more
    // keys than its bytes hold.
    const char* problem = nullptr;
    // These tests precede all unpacking, since the counts size the buffers below. The products are
    // taken in 64 bits: for 0x40000000 keys, four floats a key would wrap to 0 in 32 bits and
    // match an empty slope vector.
    if (!m_Times.IsConsistent() || !m_Values.IsConsistent() ||
        !m_Slopes.IsConsistent())
        problem = "a packed vector holds fewer bytes than its items need";
    else if (m_Values.m_NumItems != count ||
             (slopeCount != 4 * uint64_t(count) && slopeCount != 8 * uint64_t(count)))
        problem = "its times, values and slopes disagree on the key count";
    curve.curve = AnimationCurveQuat();
    curve.path = m_Path;
    if (problem != nullptr)
    {
        ErrorStringMsg("Compressed rotation curve '%s' is refused and left empty: %s",
                       m_Path.c_str(), problem);
        return false;
    }
    dynamic_array<uint32_t> times(count, kMemTempAllocId);
    DecompressTimes(times.data());
    dynamic_array<Quaternionf> values(count, kMemTempAllocId);
    UnpackQuaternions(m_Values, values.data());
    dynamic_array<float> slopes(slopeCount, kMemTempAllocId);
    UnpackFloats(m_Slopes, slopes.data(), 1, 4);
    // An empty curve fits both lengths; the key loop then does not run.
    const bool separateOut = slopeCount == 8 * uint64_t(count);

    // Keys are taken in stored order: times out of order come back as they
    // were encoded rather than re-sorted against their values.
    dynamic_array<AnimationCurveQuat::Keyframe> decoded(count, kMemTempAllocId);
    for (uint32_t k = 0; k < count; ++k)
    {
        AnimationCurveQuat::Keyframe& key = decoded[k];
        key.time = float(double(times[k]) * 0.01);
        key.value = values[k];
        const float* in = &slopes[size_t(k) * 4];
        // With three keys, key 1 has its in slope at float 4 and its out slope at float 16.
        const float* out = separateOut ? &slopes[size_t(count + k) * 4] : in;
        key.inSlope = Quaternionf(in[0], in[1], in[2], in[3]);
        key.outSlope = Quaternionf(out[0], out[1], out[2], out[3]);
    }
    curve.curve.AssignKeys(decoded.data(), count);
    curve.curve.SetStoredInfinity(m_PreInfinity, m_PostInfinity);
    return true;
}
