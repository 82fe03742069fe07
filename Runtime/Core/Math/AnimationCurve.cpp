/*
 * Samples keyframe curves as piecewise cubics and edits their keys, which must stay sorted by time
 * for the searches to work. Evaluate first tries the cached segment; on a miss it clamps or
 * repeats the time, looks for the segment near the last one and stores its polynomial, while
 * ping-pong is computed without storing. EvaluateClamp does the same with a cache of its own and
 * no wrapping. Sampling therefore writes to the curve although the methods are const. Whatever
 * changes keys or wrap modes has to call InvalidateCache, or samples keep coming from the old
 * cubic.
 */
#include "Runtime/Core/Math/AnimationCurve.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "Runtime/Core/Math/KeyframeSegments.h"

namespace
{
const float kInfinity = std::numeric_limits<float>::infinity();

// The curve formulas run per component so that float, vector and quaternion
// curves share one implementation and round alike.
inline int ComponentCount(float) { return 1; }
inline int ComponentCount(const Vector3f&) { return 3; }
inline int ComponentCount(const Quaternionf&) { return 4; }

inline float& Component(float& v, int) { return v; }
inline float Component(const float& v, int) { return v; }
inline float& Component(Vector3f& v, int i) { return v[i]; }
inline float Component(const Vector3f& v, int i) { return v[i]; }
inline float& Component(Quaternionf& q, int i) { return q[i]; }
inline float Component(const Quaternionf& q, int i) { return q[i]; }

template<class T>
inline T EvaluateCache(const typename AnimationCurveTpl<T>::Cache& cache, float time)
{
    float d = time - cache.time;
    T value{};
    for (int i = 0; i < ComponentCount(value); ++i)
    {
        // Horner form, highest power first, in time since the start of the segment and not in
        // absolute time.
        Component(value, i) = ((Component(cache.coeff[0], i) * d + Component(cache.coeff[1], i)) * d
                               + Component(cache.coeff[2], i)) * d + Component(cache.coeff[3], i);
    }
    return value;
}

template<class T>
inline bool IsInside(const typename AnimationCurveTpl<T>::Cache& cache, float time)
{
    // Half open, so a time exactly on a key belongs to the segment that starts there.
    return cache.time <= time && time < cache.timeEnd;
}

// Keys at 0, 1 and 2 give 2 for time 1: one less is the segment that starts at or before the time.
template<class Container>
inline int CountKeysAtOrBefore(const Container& keys, float time)
{
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const auto& key) { return t < key.time; });
    return int(it - keys.begin());
}

// Keys at 0, 1 and 2 give 1 for time 1, which is also the index at which a key of that time
// belongs.
template<class Container>
inline int CountKeysBefore(const Container& keys, float time)
{
    auto it = std::lower_bound(keys.begin(), keys.end(), time,
                               [](const auto& key, float t) { return key.time < t; });
    return int(it - keys.begin());
}

// Not reversible: whatever is neither 2 nor 4 becomes clamp, which ScriptWrapFromInternal reports
// as 8, so a 1 that was set reads back as 8.
inline int InternalFromScriptWrap(int scriptWrapMode)
{
    switch (scriptWrapMode)
    {
        case 2: return 1;   // loop
        case 4: return 0;   // ping-pong
        default: return 2;  // clamp
    }
}

inline int ScriptWrapFromInternal(int internal)
{
    switch (internal)
    {
        case 1: return 2;
        case 0: return 4;
        default: return 8;
    }
}
}

template<class T>
void AnimationCurveTpl<T>::Cache::Invalidate()
{
    index = 0;
    // With an infinite start IsInside fails for every finite time, so the next sample has to
    // rebuild the cache.
    time = kInfinity;
    timeEnd = kInfinity;
    for (T& c : coeff)
        c = ZeroValue(c);
}

template<class T>
AnimationCurveTpl<T>::AnimationCurveTpl()
    : m_PreInfinity(kInternalClamp), m_PostInfinity(kInternalClamp)
{
    InvalidateCache();
}

template<class T>
void AnimationCurveTpl<T>::InvalidateCache()
{
    m_Cache.Invalidate();
    m_ClampCache.Invalidate();
}

template<class T>
void AnimationCurveTpl<T>::FindSegmentForSampling(int startIndex, float time, int& lhs, int& rhs) const
{
    const int count = int(m_Curve.size());
    int i = startIndex;
    // Playback moves slowly: try the neighbours of the last segment first.
    if (i >= 0 && i < count)
    {
        // Looks at up to three keys ahead for the first one later than the time. With keys at 0,
        // 1, 2, 3, 4 and a hint of 2, time 3.5 passes key 3, stops at key 4 and gives the segment
        // 3 to 4.
        if (m_Curve[i].time < time)
        {
            for (int k = 0; k < 3; ++k)
            {
                int c = i + k + 1;
                if (c < count && m_Curve[c].time > time)
                {
                    lhs = i + k;
                    rhs = c;
                    return;
                }
            }
        }
        else
        {
            for (int k = 0; k < 3; ++k)
            {
                // Going back, the hinted key itself is tested first, then the two before it. On
                // the last key both indices name that key.
                if (i >= 0 && m_Curve[i].time <= time)
                {
                    lhs = i;
                    rhs = std::min(i + 1, count - 1);
                    return;
                }
                --i;
            }
        }
    }
    // The neighbours did not match, as after a jump in time or with a hint out of range, so the
    // whole curve is searched.
    int n = CountKeysAtOrBefore(m_Curve, time);
    // A wrapped time can round to just before the first key.
    lhs = std::max(n - 1, 0);
    // From the last key on, n equals count and both indices name the last key.
    rhs = std::min(n, count - 1);
}

template<class T>
void AnimationCurveTpl<T>::BuildCache(Cache& cache, int lhsIndex, int rhsIndex, float timeOffset) const
{
    const Keyframe& lhs = m_Curve[lhsIndex];
    const Keyframe& rhs = m_Curve[rhsIndex];
    cache.index = lhsIndex;
    // The offset moves the segment into the caller's time, so that repeated passes can be tested
    // and evaluated without wrapping again.
    cache.time = lhs.time + timeOffset;
    cache.timeEnd = rhs.time + timeOffset;

    // Keys closer than this would make the cubic blow up.
    float dx = std::max(rhs.time - lhs.time, 0.0001f);
    float dx2 = dx * dx;
    float dx3 = dx2 * dx;
    for (int i = 0; i < ComponentCount(lhs.value); ++i)
    {
        // Solves for the cubic that meets both values and both slopes. A rise of 2 over 2 seconds
        // with flat slopes gives -0.5 and 1.5 for the two highest powers: 1 after one second, 2 at
        // the end.
        float dy = Component(rhs.value, i) - Component(lhs.value, i);
        float m1 = Component(lhs.outSlope, i) * dx;
        float m2 = Component(rhs.inSlope, i) * dx;
        Component(cache.coeff[0], i) = (m1 + m2 - 2.0f * dy) / dx3;
        Component(cache.coeff[1], i) = (3.0f * dy - 2.0f * m1 - m2) / dx2;
        Component(cache.coeff[2], i) = Component(lhs.outSlope, i);
        Component(cache.coeff[3], i) = Component(lhs.value, i);
    }
    // Has to follow the loop, which assigns every coefficient and would undo any change made here.
    ApplySteppedCoefficients(lhs, rhs, cache.coeff);
}

template<class T>
void AnimationCurveTpl<T>::SetConstantCache(Cache& cache, float time, float timeEnd, const T& value) const
{
    cache.index = 0;
    cache.time = time;
    cache.timeEnd = timeEnd;
    // Without the three higher terms EvaluateCache returns the value itself at any finite time in
    // the window.
    cache.coeff[0] = cache.coeff[1] = cache.coeff[2] = ZeroValue(value);
    cache.coeff[3] = value;
}

template<class T>
float AnimationCurveTpl<T>::RepeatTime(float time) const
{
    float first = m_Curve[0].time;
    float range = m_Curve[m_Curve.size() - 1].time - first;
    // Keys from 1 to 3 bring time 6 to 1 + 5 - 2 * 2 = 2. Because floor rounds down, times before
    // the first key work too: 0 also becomes 2. The range must not be zero; Evaluate returns
    // earlier for a single key.
    return first + (time - first) - range * std::floor((time - first) / range);
}

template<class T>
float AnimationCurveTpl<T>::WrapTime(float time) const
{
    // Both end times count as inside and come back unchanged, whereas Evaluate already repeats at
    // the last key's time. The curve must not be empty.
    float first = m_Curve[0].time;
    float last = m_Curve[m_Curve.size() - 1].time;
    int rule;
    if (time < first)
    {
        if (m_PreInfinity == kInternalClamp)
            return first;
        rule = m_PreInfinity;
    }
    else if (time > last)
    {
        if (m_PostInfinity == kInternalClamp)
            return last;
        rule = m_PostInfinity;
    }
    else
        return time;

    float range = last - first;
    if (rule == kInternalPingPong)
    {
        // x runs through a there-and-back pass of twice the range, and folding it around the range
        // gives the way back. With keys from 0 to 2, time 3 gives x = 3 and 2 - 1 = 1.
        float x = (time - first) - 2.0f * range * std::floor((time - first) / (2.0f * range));
        return first + range - std::fabs(x - range);
    }
    return first + (time - first) - range * std::floor((time - first) / range);
}

template<class T>
T AnimationCurveTpl<T>::EvaluateUncached(float time) const
{
    // Ping-pong runs backwards every other pass, so a cached forward cubic
    // would not help; evaluate the Hermite form directly.
    float wrapped = WrapTime(time);
    int lhsIndex, rhsIndex;
    // The cached index serves only as a search hint; the cache itself is neither read for the
    // value nor changed.
    FindSegmentForSampling(m_Cache.index, wrapped, lhsIndex, rhsIndex);
    const Keyframe& lhs = m_Curve[lhsIndex];
    const Keyframe& rhs = m_Curve[rhsIndex];

    float dx = rhs.time - lhs.time;
    float u = 0.0f;
    float tangentScale = 0.0f;
    // The difference is zero when both indices name the same key. With u at 0 only the left value
    // has weight, so the result is that key's value and nothing is divided by zero.
    if (dx != 0.0f)
    {
        u = (wrapped - lhs.time) / dx;
        tangentScale = dx;
    }
    float u2 = u * u;
    float u3 = u2 * u;
    // The weights of left value, left slope, right value and right slope. Halfway they are 0.5,
    // 0.125, 0.5 and -0.125.
    float h00 = 2.0f * u3 - 3.0f * u2 + 1.0f;
    float h10 = u3 - 2.0f * u2 + u;
    float h01 = 3.0f * u2 - 2.0f * u3;
    float h11 = u3 - u2;

    T value{};
    for (int i = 0; i < ComponentCount(value); ++i)
    {
        float m1 = dx != 0.0f ? Component(lhs.outSlope, i) * tangentScale : 0.0f;
        float m2 = dx != 0.0f ? Component(rhs.inSlope, i) * tangentScale : 0.0f;
        Component(value, i) = h00 * Component(lhs.value, i) + h10 * m1 + h01 * Component(rhs.value, i) + h11 * m2;
    }
    ApplySteppedValue(lhs, rhs, value);
    return value;
}

template<class T>
T AnimationCurveTpl<T>::Evaluate(float time) const requires std::is_same_v<T, float>
{
    // This test comes even before the one for an empty curve, so a stale cache would answer for
    // keys that are gone.
    if (IsInside<T>(m_Cache, time))
        return EvaluateCache<T>(m_Cache, time);

    const int count = int(m_Curve.size());
    if (count == 0)
        return T();
    if (count == 1)
        return m_Curve[0].value;

    const Keyframe& first = m_Curve[0];
    const Keyframe& last = m_Curve[count - 1];
    int rule = -1;
    if (time >= last.time)
    {
        if (m_PostInfinity == kInternalClamp)
        {
            // The window has no end, so once playback has passed the last key, later samples are
            // answered by the first test.
            SetConstantCache(m_Cache, last.time, kInfinity, last.value);
            return EvaluateCache<T>(m_Cache, time);
        }
        rule = m_PostInfinity;
    }
    else if (time < first.time)
    {
        if (m_PreInfinity == kInternalClamp)
        {
            // The window needs a start, so it reaches 1,000 back from the sample: with the first
            // key at 0, time -5 covers -1005 up to 0.
            SetConstantCache(m_Cache, time - 1000.0f, first.time, first.value);
            return EvaluateCache<T>(m_Cache, time);
        }
        rule = m_PreInfinity;
    }
    else
    {
        int lhs, rhs;
        FindSegmentForSampling(m_Cache.index, time, lhs, rhs);
        BuildCache(m_Cache, lhs, rhs, 0.0f);
        return EvaluateCache<T>(m_Cache, time);
    }

    if (rule == kInternalRepeat)
    {
        // The cache then covers the segment in the current repetition.
        float wrapped = RepeatTime(time);
        int lhs, rhs;
        FindSegmentForSampling(m_Cache.index, wrapped, lhs, rhs);
        // With keys at 0 and 2, time 5 wraps to 1; the offset of 4 makes the cached segment cover
        // 4 to 6.
        BuildCache(m_Cache, lhs, rhs, time - wrapped);
        return EvaluateCache<T>(m_Cache, time);
    }
    return EvaluateUncached(time);
}

template<class T>
T AnimationCurveTpl<T>::EvaluateClamp(float time) const
{
    assert(!m_Curve.empty());
    // A separate cache is needed because outside the keys the same time may have another value in
    // Evaluate, depending on the wrap modes.
    if (IsInside<T>(m_ClampCache, time))
        return EvaluateCache<T>(m_ClampCache, time);

    const Keyframe& first = m_Curve[0];
    const Keyframe& last = m_Curve[m_Curve.size() - 1];
    // A time equal to the last key's goes to the last branch, where both indices name that key.
    // The window built there is empty, so it never answers a later sample.
    if (time > last.time)
        SetConstantCache(m_ClampCache, last.time, kInfinity, last.value);
    else if (time < first.time)
        SetConstantCache(m_ClampCache, time - 1000.0f, first.time, first.value);
    else
    {
        int lhs, rhs;
        FindSegmentForSampling(m_ClampCache.index, time, lhs, rhs);
        BuildCache(m_ClampCache, lhs, rhs, 0.0f);
    }
    return EvaluateCache<T>(m_ClampCache, time);
}

template<class T>
int AnimationCurveTpl<T>::AddKey(const Keyframe& key)
{
    InvalidateCache();
    int index = CountKeysBefore(m_Curve, key.time);
    // The key found is not earlier than the new one; if it is not later either, the time is taken
    // and the new key is refused with -1. With keys at 0, 1 and 2, time 1 is refused and 1.5 goes
    // in at index 2.
    if (index < int(m_Curve.size()) && !(m_Curve[index].time > key.time))
        return -1;
    m_Curve.insert(m_Curve.begin() + index, key);
    return index;
}

template<class T>
void AnimationCurveTpl<T>::RemoveKeys(int first, int last)
{
    // The range is half open: last itself stays, and equal bounds remove nothing.
    assert(0 <= first && first <= last && last <= int(m_Curve.size()));
    m_Curve.erase(m_Curve.begin() + first, m_Curve.begin() + last);
    InvalidateCache();
}

template<class T>
std::pair<float, float> AnimationCurveTpl<T>::GetRange() const
{
    if (m_Curve.empty())
        return std::make_pair(kInfinity, -kInfinity);
    return std::make_pair(m_Curve[0].time, m_Curve[m_Curve.size() - 1].time);
}

template<class T>
void AnimationCurveTpl<T>::SetPreInfinity(int scriptWrapMode)
{
    m_PreInfinity = InternalFromScriptWrap(scriptWrapMode);
    // The cache may hold the constant stretch before the first key, which depends on the old mode.
    InvalidateCache();
}

template<class T>
void AnimationCurveTpl<T>::SetPostInfinity(int scriptWrapMode)
{
    m_PostInfinity = InternalFromScriptWrap(scriptWrapMode);
    InvalidateCache();
}

template<class T>
int AnimationCurveTpl<T>::GetPreInfinity() const
{
    return ScriptWrapFromInternal(m_PreInfinity);
}

template<class T>
int AnimationCurveTpl<T>::GetPostInfinity() const
{
    return ScriptWrapFromInternal(m_PostInfinity);
}

template<class T>
void AnimationCurveTpl<T>::ScaleTime(float factor)
{
    // Slopes are value per time, so they shrink as time stretches: a slope of 2 over one second
    // becomes 1 over two, with the same rise. The factor must be above zero, since a negative one
    // would reverse the order of the keys.
    for (Keyframe& key : m_Curve)
    {
        key.time *= factor;
        for (int i = 0; i < ComponentCount(key.value); ++i)
        {
            Component(key.inSlope, i) /= factor;
            Component(key.outSlope, i) /= factor;
        }
    }
    InvalidateCache();
}

template<class T>
int AnimationCurveTpl<T>::FindIndex(float time) const
{
    const int count = int(m_Curve.size());
    // The end keys' own times are outside as well. A time on an inner key gives the segment that
    // ends there: with keys at 0, 1 and 2, time 1 gives 0, where FindSegmentForSampling gives 1.
    if (count == 0 || !(m_Curve[0].time < time && time < m_Curve[count - 1].time))
        return -1;
    return CountKeysBefore(m_Curve, time) - 1;
}

template<class T>
int AnimationCurveTpl<T>::FindIndexWithHint(int hint, float time) const
{
    const int count = int(m_Curve.size());
    if (hint >= 0 && hint < count)
    {
        if (m_Curve[hint].time < time)
        {
            // The short search runs only when all three neighbours exist, which spares it a bounds
            // test per step; near the ends the binary search below takes over.
            if (hint + 3 < count)
            {
                for (int j = 0; j < 3; ++j)
                    if (m_Curve[hint + 1 + j].time > time)
                        return hint + j;
            }
        }
        else if (hint - 3 >= 0)
        {
            for (int j = 0; j < 3; ++j)
                if (m_Curve[hint - 1 - j].time < time)
                    return hint - 1 - j;
        }
    }
    int index = CountKeysBefore(m_Curve, time) - 1;
    // Kept at count - 2 or less so that the next index is a key too: with five keys a time past
    // the end gives 3. With fewer than two keys the result is 0.
    return std::max(std::min(index, count - 2), 0);
}

// The members are defined in this source file, so a curve of another value type needs its own line
// here. Evaluate is left out for the vector and quaternion curves by its requires clause.
template class AnimationCurveTpl<float>;
template class AnimationCurveTpl<Vector3f>;
template class AnimationCurveTpl<Quaternionf>;
