/*
 * Edits and resamples keyframe curves of floats, vectors and quaternions: it sets slopes, makes
 * interpolated keys, merges component curves and cuts time ranges out of clips. The work sits in
 * templates that reach values through Components, and most public functions forward to them for
 * one type. Slopes are computed from neighbouring keys and then stored, so they go stale when a
 * key's value or time changes until they are recalculated. Cropping a clip runs its curves through
 * Crop, then optionally repeats the first key one frame past the end. In interpolation a slope of
 * positive infinity marks a stepped segment.
 */
#include "Runtime/Animation/CurveUtilities.h"

#include <cmath>
#include <limits>

#include "Runtime/Animation/AnimationClip.h"

namespace
{
const float kSlopeGuard = 0.00001f;
// Keys this close in time count as one when component curves are merged. From 32 seconds on,
// neighbouring floats lie further apart than this, so only equal times merge there.
const float kMergeTolerance = 0.000002f;
const float kMoveTolerance = 0.00001f;
// Both the span below which a crop is refused and the distance at which an existing key replaces
// an interpolated one.
const float kCropTolerance = 0.001f;
const float kCurveInfinity = std::numeric_limits<float>::infinity();

// Gives one way to count and reach the floats of a value, so the templates below can treat a float
// as a one-component vector.
template <class T>
struct Components;
template <>
struct Components<float>
{
    static constexpr int kCount = 1;
    static float& At(float& v, int) { return v; }
    static float At(const float& v, int) { return v; }
};
template <>
struct Components<Vector3f>
{
    static constexpr int kCount = 3;
    static float& At(Vector3f& v, int i) { return v[i]; }
    static float At(const Vector3f& v, int i) { return v[i]; }
};
template <>
struct Components<Quaternionf>
{
    static constexpr int kCount = 4;
    static float& At(Quaternionf& v, int i) { return v[i]; }
    static float At(const Quaternionf& v, int i) { return v[i]; }
};

template <class T>
T Zero()
{
    return ZeroValue(T());
}

// (a - b) / dt per component, zero when dt is within the guard.
template <class T>
T GuardedSlope(const T& a, const T& b, float dt)
{
    T result = Zero<T>();
    if (std::fabs(dt) > kSlopeGuard)
        for (int c = 0; c < Components<T>::kCount; ++c)
            Components<T>::At(result, c) = (Components<T>::At(a, c) - Components<T>::At(b, c)) / dt;
    return result;
}

// Divides without the guard, so a and b must lie at different times; equal times would give
// infinity or NaN.
template <class T>
T PlainSlope(const T& a, const T& b, float dt)
{
    T result = Zero<T>();
    for (int c = 0; c < Components<T>::kCount; ++c)
        Components<T>::At(result, c) = (Components<T>::At(a, c) - Components<T>::At(b, c)) / dt;
    return result;
}

// The weights add up to 1: bias 0 averages the slopes, 1 keeps only in, -1 only out. Out 2 and in
// 4 with bias 0.5 give 0.25 * 2 + 0.75 * 4 = 3.5.
template <class T>
T Mix(const T& out, const T& in, float bias)
{
    T result = Zero<T>();
    for (int c = 0; c < Components<T>::kCount; ++c)
        Components<T>::At(result, c) = (1.0f - bias) * 0.5f * Components<T>::At(out, c) +
                                       (1.0f + bias) * 0.5f * Components<T>::At(in, c);
    return result;
}

template <class T>
void SetBothSlopes(AnimationCurveTpl<T>& curve, int index, const T& slope)
{
    auto& key = curve.GetKeyForEditing(index);
    key.inSlope = slope;
    key.outSlope = slope;
    curve.InvalidateCache();
}

// End keys take the slope of their only segment and ignore bias; inner keys mix both sides. Values
// 0, 2, 4 at times 0, 1, 3 give slopes 2, 1.5 and 1 with bias 0. Short curves and indices out of
// range are left alone.
template <class T>
void RecalculateSlope(AnimationCurveTpl<T>& curve, int i, float bias)
{
    const int n = curve.GetKeyCount();
    if (n < 2 || i < 0 || i >= n)
        return;
    const auto& key = curve.GetKey(i);
    T slope;
    if (i == 0)
        slope = PlainSlope(curve.GetKey(1).value, key.value, curve.GetKey(1).time - key.time);
    else if (i == n - 1)
        slope = PlainSlope(key.value, curve.GetKey(i - 1).value, key.time - curve.GetKey(i - 1).time);
    else
    {
        const auto& previous = curve.GetKey(i - 1);
        const auto& next = curve.GetKey(i + 1);
        const T in = GuardedSlope(key.value, previous.value, key.time - previous.time);
        const T out = GuardedSlope(next.value, key.value, next.time - key.time);
        slope = Mix(out, in, bias);
    }
    SetBothSlopes(curve, i, slope);
}

// The first and last keys are one pose, so key 0's predecessor is key n - 2
// and key n - 1's successor is key 1. The time steps across the seam are
// those of the segments that meet there (n - 2 to n - 1, and 0 to 1), so the
// slopes on both sides of the seam agree with the curve's own shape.
template <class T>
void RecalculateSlopeLoop(AnimationCurveTpl<T>& curve, int i, float bias)
{
    const int n = curve.GetKeyCount();
    if (n < 2 || i < 0 || i >= n)
        return;
    const auto& key = curve.GetKey(i);
    const int previousIndex = i == 0 ? n - 2 : i - 1;
    const int nextIndex = i == n - 1 ? 1 : i + 1;
    const auto& previous = curve.GetKey(previousIndex);
    const auto& next = curve.GetKey(nextIndex);
    // Take values 0, 2, 0 at times 0, 1, 3. Key 0 gets in slope (0 - 2) / (3 - 1) = -1 and out
    // slope 2, and so does key 2, so with bias 0 both ends get 0.5.
    const float inStep = i == 0 ? curve.GetKey(n - 1).time - previous.time : key.time - previous.time;
    const float outStep = i == n - 1 ? next.time - curve.GetKey(0).time : next.time - key.time;
    const T in = GuardedSlope(key.value, previous.value, inStep);
    const T out = GuardedSlope(next.value, key.value, outStep);
    SetBothSlopes(curve, i, Mix(out, in, bias));
}

// Makes the key at t on the cubic between k0 and k1 with the cubic's own slope there, so that
// adding it keeps the segment's shape. The cubic depends only on k0's out slope and k1's in slope.
template <class T>
KeyframeTpl<T> Interpolate(const KeyframeTpl<T>& k0, const KeyframeTpl<T>& k1, float t)
{
    const float dt = k1.time - k0.time;
    const float u = (t - k0.time) / dt;
    KeyframeTpl<T> result;
    // Beyond a small rounding margin the nearer key's value is held with flat slopes, not
    // extrapolated.
    if (u < -0.00001f || u > 1.00001f)
    {
        result = u < 0.0f ? k0 : k1;
        result.time = t;
        result.inSlope = Zero<T>();
        result.outSlope = Zero<T>();
        return result;
    }
    result.time = t;
    result.value = Zero<T>();
    result.inSlope = Zero<T>();
    const float u2 = u * u;
    const float u3 = u2 * u;
    bool stepped = false;
    for (int c = 0; c < Components<T>::kCount; ++c)
    {
        const float p0 = Components<T>::At(k0.value, c);
        const float p1 = Components<T>::At(k1.value, c);
        const float out0 = Components<T>::At(k0.outSlope, c);
        const float in1 = Components<T>::At(k1.inSlope, c);
        float value;
        float slope;
        if (out0 == kCurveInfinity || in1 == kCurveInfinity)
        {
            // The left value holds across the step, and infinite slopes on the new key keep both
            // halves stepped.
            value = p0;
            slope = kCurveInfinity;
            stepped = true;
        }
        else
        {
            // Slopes are per unit of time but the cubic runs over u from 0 to 1, hence the factor
            // dt here and the division by dt below. Going from 0 to 1 with flat ends over dt 2,
            // the middle has value 0.75 - 0.25 = 0.5 and slope 1.5 / 2 = 0.75.
            const float m0 = dt * out0;
            const float m1 = dt * in1;
            value = p0 * (2 * u3 - 3 * u2 + 1) + m0 * (u3 - 2 * u2 + u) + m1 * (u3 - u2) + p1 * (3 * u2 - 2 * u3);
            slope = dt > 1.7453293e-7f ? (p0 * (6 * u2 - 6 * u) + m0 * (3 * u2 - 4 * u + 1) + m1 * (3 * u2 - 2 * u) +
                                          p1 * (6 * u - 6 * u2)) /
                                             dt
                                       : 5729578.0f;
        }
        Components<T>::At(result.value, c) = value;
        Components<T>::At(result.inSlope, c) = slope;
    }
    // A rotation is one value: a stepped component holds all four.
    if constexpr (std::is_same_v<T, Quaternionf>)
        if (stepped)
            result.value = k0.value;
    result.outSlope = result.inSlope;
    return result;
}

// Component c of the float curve at time, with its slope (value, in, out).
void SampleComponent(const AnimationCurve& source, float time, int& hint, float& value, float& in, float& out)
{
    const int n = source.GetKeyCount();
    if (n == 0)
    {
        value = in = out = 0.0f;
        return;
    }
    if (n == 1)
    {
        value = source.GetKey(0).value;
        in = out = 0.0f;
        return;
    }
    hint = source.FindIndexWithHint(hint, time);
    const Keyframe& left = source.GetKey(hint);
    const Keyframe& right = source.GetKey(hint + 1);
    // On a key its own two slopes are taken, since they may differ; interpolation would return one
    // slope for both sides and lose the corner.
    if (std::fabs(time - left.time) <= kMergeTolerance)
    {
        value = left.value;
        in = left.inSlope;
        out = left.outSlope;
    }
    else if (std::fabs(time - right.time) <= kMergeTolerance)
    {
        value = right.value;
        in = right.inSlope;
        out = right.outSlope;
    }
    else
    {
        const Keyframe key = Interpolate(left, right, time);
        value = key.value;
        in = out = key.inSlope;
    }
}

// Writes a float curve into component c of destination. Key times missing there are inserted
// first, then c is sampled at every key. If x has keys at 0 and 1 and y at 0, 0.5 and 1, adding y
// inserts a key at 0.5 with x interpolated, then sets y on all three. The wrap modes come from
// component 0 alone.
template <class T>
void SetCurveComponent(const AnimationCurve& source, int c, AnimationCurveTpl<T>& destination)
{
    typedef KeyframeTpl<T> Key;
    if (c == 0)
    {
        destination.SetPreInfinity(source.GetPreInfinity());
        destination.SetPostInfinity(source.GetPostInfinity());
    }
    // The first component written copies its keys as they are, with the other components at zero.
    if (destination.GetKeyCount() == 0)
    {
        dynamic_array<Key> keys(kMemTempAllocId);
        keys.resize_uninitialized(source.GetKeyCount());
        for (int j = 0; j < source.GetKeyCount(); ++j)
        {
            const Keyframe& from = source.GetKey(j);
            Key key(from.time, Zero<T>());
            Components<T>::At(key.value, c) = from.value;
            Components<T>::At(key.inSlope, c) = from.inSlope;
            Components<T>::At(key.outSlope, c) = from.outSlope;
            keys[j] = key;
        }
        destination.AssignKeys(keys.data(), keys.size());
        return;
    }
    int hint = 0;
    for (int j = 0; j < source.GetKeyCount(); ++j)
    {
        const float time = source.GetKey(j).time;
        // A single key has no segment to interpolate, so its value is repeated at the new time.
        if (destination.GetKeyCount() == 1)
        {
            Key copy = destination.GetKey(0);
            copy.time = time;
            destination.AddKey(copy);
            continue;
        }
        hint = destination.FindIndexWithHint(hint, time);
        const Key& left = destination.GetKey(hint);
        const Key& right = destination.GetKey(hint + 1);
        if (std::fabs(time - left.time) <= kMergeTolerance || std::fabs(time - right.time) <= kMergeTolerance)
            continue;
        destination.AddKey(Interpolate(left, right, time));
    }
    int sourceHint = 0;
    // Must follow the insertions: Interpolate filled component c of the new keys from
    // destination's old values, which are replaced here.
    for (int k = 0; k < destination.GetKeyCount(); ++k)
    {
        Key& key = destination.GetKeyForEditing(k);
        float value, in, out;
        SampleComponent(source, key.time, sourceHint, value, in, out);
        Components<T>::At(key.value, c) = value;
        Components<T>::At(key.inSlope, c) = in;
        Components<T>::At(key.outSlope, c) = out;
    }
    destination.InvalidateCache();
}

// Compares the first key not before time with the one preceding it; a tie goes to the earlier key.
// With keys at 0, 1 and 2, time 1.5 gives index 1 and 1.6 gives 2. An empty curve gives -1.
template <class T>
int ClosestKeyIndex(const AnimationCurveTpl<T>& curve, float time)
{
    const int n = curve.GetKeyCount();
    int next = 0;
    while (next < n && curve.GetKey(next).time < time)
        ++next;
    if (next == n)
        next = n - 1;
    if (next <= 0)
        return next;
    const int previous = next - 1;
    const float toNext = std::fabs(curve.GetKey(next).time - time);
    const float toPrevious = std::fabs(time - curve.GetKey(previous).time);
    return toPrevious <= toNext ? previous : next;
}

// Copies the keys between start and end, making keys at the cuts where none is near. Keys at 0, 1,
// 2, 3 cropped to 0.4 and 2.3 give 0.4, 1, 2, 2.3, shifted to 0, 0.6, 1.6, 1.9. start must not
// exceed end. On false destination is untouched, and wrap modes are not copied.
template <class T>
bool Crop(const AnimationCurveTpl<T>& source, AnimationCurveTpl<T>& destination, float start, float end)
{
    typedef KeyframeTpl<T> Key;
    const int n = source.GetKeyCount();
    if (n < 2)
        return false;
    const float first = source.GetKey(0).time;
    const float last = source.GetKey(n - 1).time;
    const float a = std::min(std::max(start, first), last);
    const float z = std::min(std::max(end, first), last);
    if (std::fabs(a - z) < kCropTolerance)
        return false;
    int e = ClosestKeyIndex(source, a);
    int f = ClosestKeyIndex(source, z);
    dynamic_array<Key> keys(kMemTempAllocId);
    if (std::fabs(source.GetKey(e).time - a) <= kCropTolerance)
    {
        keys.push_back(source.GetKey(e));
        ++e;
    }
    else
    {
        const int segment = source.FindIndexWithHint(e, a);
        keys.push_back(Interpolate(source.GetKey(segment), source.GetKey(segment + 1), a));
        // The closest key may lie on either side of the cut; one before it is skipped.
        if (a > source.GetKey(e).time)
            ++e;
    }
    Key endKey;
    if (std::fabs(source.GetKey(f).time - z) <= kCropTolerance)
        endKey = source.GetKey(f);
    else
    {
        const int segment = source.FindIndexWithHint(f, z);
        endKey = Interpolate(source.GetKey(segment), source.GetKey(segment + 1), z);
        // Copying stops short of f, so a key before the cut must be stepped over to be included:
        // at 2.3 the closest key is 2, and f becomes 3.
        if (z > source.GetKey(f).time)
            ++f;
    }
    for (int i = e; i < f; ++i)
        keys.push_back(source.GetKey(i));
    keys.push_back(endKey);
    // Shifted by start and not by a: a curve whose first key is at 1, cropped from 0.5, begins at
    // 0.5 and stays in step with the clip's other curves.
    for (Key& key : keys)
        key.time -= start;
    destination.AssignKeys(keys.data(), keys.size());
    return true;
}

// Repeats the first key at time, which must lie past the last key because the slope calls treat
// the added key as the final one. Curves with fewer than two keys are left alone.
template <class T>
void AddLoopFrame(AnimationCurveTpl<T>& curve, float time)
{
    if (curve.GetKeyCount() < 2)
        return;
    KeyframeTpl<T> key = curve.GetKey(0);
    key.time = time;
    key.inSlope = key.outSlope;
    curve.AddKey(key);
    RecalculateSlopeLoop(curve, 0, 0.0f);
    RecalculateSlopeLoop(curve, curve.GetKeyCount() - 1, 0.0f);
}

// Appends to destination and drops records whose curve cannot be cropped. Source and destination
// must be different vectors, since growing the one being iterated would invalidate the loop.
template <class Record>
void CropRecords(const std::vector<Record>& source, float start, float end, float sampleRate, bool addLoopFrame,
                 std::vector<Record>& destination)
{
    for (const Record& record : source)
    {
        Record cropped;
        if (!Crop(record.curve, cropped.curve, start, end))
            continue;
        cropped.path = record.path;
        if constexpr (std::is_same_v<Record, FloatCurve>)
        {
            cropped.attribute = record.attribute;
            cropped.classID = record.classID;
            cropped.script = record.script;
        }
        cropped.hash = record.hash;
        cropped.curve.SetStoredInfinity(AnimationCurve::kInternalClamp, AnimationCurve::kInternalClamp);
        if (addLoopFrame)
        {
            // One frame after the range: 0 to 1 second at 30 frames per second puts the copy at
            // about 1.0333. The sample rate must not be zero.
            AddLoopFrame(cropped.curve, 1.0f / sampleRate + (end - start));
            if constexpr (std::is_same_v<Record, QuaternionCurve>)
                EnsureLoopQuaternionContinuity(cropped.curve);
        }
        destination.push_back(std::move(cropped));
    }
}
} // namespace

void RecalculateSplineSlope(AnimationCurve& curve, int index, float bias)
{
    RecalculateSlope(curve, index, bias);
}

void RecalculateQuaternionSplineSlope(AnimationCurveQuat& curve, int index, float bias)
{
    RecalculateSlope(curve, index, bias);
}

void RecalculateSplineSlopeLoop(AnimationCurve& curve, int index, float bias)
{
    RecalculateSlopeLoop(curve, index, bias);
}

void RecalculateVector3SplineSlopeLoop(AnimationCurveVec3& curve, int index, float bias)
{
    RecalculateSlopeLoop(curve, index, bias);
}

void RecalculateQuaternionSplineSlopeLoop(AnimationCurveQuat& curve, int index, float bias)
{
    RecalculateSlopeLoop(curve, index, bias);
}

Vector3f SafeDivide(const Vector3f& value, float divisor)
{
    // Treats the division as a slope from zero, so a divisor within 0.00001 of zero gives zero.
    return GuardedSlope(value, Zero<Vector3f>(), divisor);
}

Quaternionf SafeDivide(const Quaternionf& value, float divisor)
{
    return GuardedSlope(value, Zero<Quaternionf>(), divisor);
}

// q and -q are the same rotation, but blending between them passes through or near zero. Each key
// whose dot product with the key before it is negative is therefore flipped; key 0 is compared
// with the last key.
void EnsureQuaternionContinuityAndRecalculateSlope(AnimationCurveQuat& curve)
{
    const int n = curve.GetKeyCount();
    if (n < 2)
        return;
    Quaternionf previous = curve.GetKey(n - 1).value;
    for (int i = 0; i < n; ++i)
    {
        Quaternionf& value = curve.GetKeyForEditing(i).value;
        if (Dot(previous, value) < 0.0f)
            value = -value;
        previous = value;
    }
    // A separate pass, because a slope also reads the following key, whose sign must be settled
    // first.
    for (int i = 0; i < n; ++i)
        RecalculateSlope(curve, i, 0.0f);
    curve.InvalidateCache();
}

// Flips the last key, if needed, to match the sign of the key before it, so that the closing
// segment turns the short way. Key 0 keeps its sign.
void EnsureLoopQuaternionContinuity(AnimationCurveQuat& curve)
{
    const int n = curve.GetKeyCount();
    if (n < 2)
        return;
    Quaternionf& last = curve.GetKeyForEditing(n - 1).value;
    if (Dot(last, curve.GetKey(n - 2).value) < 0.0f)
        last = -last;
    RecalculateSlopeLoop(curve, n - 1, 0.0f);
}

Keyframe InterpolateKeyframe(const Keyframe& left, const Keyframe& right, float time)
{
    return Interpolate(left, right, time);
}

KeyframeTpl<Vector3f> InterpolateKeyframe(const KeyframeTpl<Vector3f>& left, const KeyframeTpl<Vector3f>& right,
                                          float time)
{
    return Interpolate(left, right, time);
}

KeyframeTpl<Quaternionf> InterpolateKeyframe(const KeyframeTpl<Quaternionf>& left,
                                             const KeyframeTpl<Quaternionf>& right, float time)
{
    return Interpolate(left, right, time);
}

void SetVector3CurveComponent(const AnimationCurve& source, int component, AnimationCurveVec3& destination)
{
    SetCurveComponent(source, component, destination);
}

void SetQuaternionCurveComponent(const AnimationCurve& source, int component, AnimationCurveQuat& destination)
{
    SetCurveComponent(source, component, destination);
}

// Returns the new key's index, or -1 when AddKey refuses it. The neighbours' slopes depend on the
// new key and are recalculated too, which overwrites slopes set on them by hand.
int AddCurveKeySmoothTangents(AnimationCurve& curve, float time, float value)
{
    const int index = curve.AddKey(Keyframe(time, value));
    if (index < 0)
        return -1;
    if (index > 0)
        RecalculateSplineSlope(curve, index - 1, 0.0f);
    RecalculateSplineSlope(curve, index, 0.0f);
    if (index + 1 < curve.GetKeyCount())
        RecalculateSplineSlope(curve, index + 1, 0.0f);
    return index;
}

// Returns the key's new index, negative when the move is refused. index must be valid, as it is
// not checked. The neighbours' slopes are not recalculated.
int MoveCurveKey(AnimationCurve& curve, int index, Keyframe key)
{
    const Keyframe old = curve.GetKey(index);
    // Taken out first, or a key moved only slightly would collide with itself.
    curve.RemoveKeys(index, index + 1);
    const int segment = curve.FindIndex(key.time);
    if (segment >= 0)
    {
        const int n = curve.GetKeyCount();
        const int candidates[] = {segment - 1, segment, segment + 1, n - 1};
        // Landing within 0.00001 of another key keeps the old time but still takes the new value
        // and slopes: a key at 1 moved to 2.000005, with another at 2, stays at 1.
        for (int candidate : candidates)
            if (candidate >= 0 && candidate < n && std::fabs(curve.GetKey(candidate).time - key.time) <= kMoveTolerance)
            {
                key.time = old.time;
                break;
            }
    }
    const int added = curve.AddKey(key);
    // Another key holds that exact time: the moved key is put back as it was.
    if (added < 0)
        curve.AddKey(old);
    return added;
}

void SmoothCurveTangents(AnimationCurve& curve, int index, float weight)
{
    RecalculateSplineSlope(curve, index, weight);
}

int FindClosestKeyIndex(const AnimationCurve& curve, float time)
{
    return ClosestKeyIndex(curve, time);
}

int FindClosestKeyIndex(const AnimationCurveVec3& curve, float time)
{
    return ClosestKeyIndex(curve, time);
}

int FindClosestKeyIndex(const AnimationCurveQuat& curve, float time)
{
    return ClosestKeyIndex(curve, time);
}

bool CropCurve(const AnimationCurve& source, AnimationCurve& destination, float start, float end)
{
    return Crop(source, destination, start, end);
}

bool CropCurve(const AnimationCurveVec3& source, AnimationCurveVec3& destination, float start, float end)
{
    return Crop(source, destination, start, end);
}

bool CropCurve(const AnimationCurveQuat& source, AnimationCurveQuat& destination, float start, float end)
{
    return Crop(source, destination, start, end);
}

void AddLoopingFrame(AnimationCurve& curve, float time)
{
    AddLoopFrame(curve, time);
}

void AddLoopingFrame(AnimationCurveVec3& curve, float time)
{
    AddLoopFrame(curve, time);
}

void AddLoopingFrame(AnimationCurveQuat& curve, float time)
{
    AddLoopFrame(curve, time);
}

void CropRotationCurves(const std::vector<QuaternionCurve>& source, float start, float end, float sampleRate,
                        bool addLoopFrame, std::vector<QuaternionCurve>& destination)
{
    CropRecords(source, start, end, sampleRate, addLoopFrame, destination);
}

void CropVector3Curves(const std::vector<Vector3Curve>& source, float start, float end, float sampleRate,
                       bool addLoopFrame, std::vector<Vector3Curve>& destination)
{
    CropRecords(source, start, end, sampleRate, addLoopFrame, destination);
}

void CropFloatCurves(const std::vector<FloatCurve>& source, float start, float end, float sampleRate,
                     bool addLoopFrame, std::vector<FloatCurve>& destination)
{
    CropRecords(source, start, end, sampleRate, addLoopFrame, destination);
}

// Accepts t1 and t2 in either order and sorts them, as Crop requires. Results are added to the
// curves destination already holds, so the two clips must be different objects.
void CropAnimationClip(AnimationClip& source, AnimationClip& destination, float t1, float t2, bool addLoopFrame)
{
    const float start = std::min(t1, t2);
    const float end = std::max(t1, t2);
    const float rate = source.GetSampleRate();
    CropRotationCurves(source.GetRotationCurves(), start, end, rate, addLoopFrame, destination.GetRotationCurves());
    CropVector3Curves(source.GetPositionCurves(), start, end, rate, addLoopFrame, destination.GetPositionCurves());
    CropVector3Curves(source.GetScaleCurves(), start, end, rate, addLoopFrame, destination.GetScaleCurves());
    CropFloatCurves(source.GetFloatCurves(), start, end, rate, addLoopFrame, destination.GetFloatCurves());
}
