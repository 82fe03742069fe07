#pragma once

#include <type_traits>
#include <utility>

#include "Runtime/Core/Math/Keyframe.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/dynamic_array.h"

// A keyframed curve: keys sorted by time, a cubic Hermite spline between
// neighbouring keys, and a rule for times before the first and after the last
// key. Evaluation is called many times per frame with slowly moving times, so
// the curve keeps the cubic of the last segment it evaluated and answers from
// it while the time stays inside that segment.
//
// One curve is evaluated by one thread at a time (evaluation writes the
// caches); different curves are independent.
template<class T>
class AnimationCurveTpl
{
public:
    typedef KeyframeTpl<T> Keyframe;
    typedef dynamic_array<Keyframe> KeyframeContainer;

    // Internal wrap rules, as stored. Other stored values act as repeat in the
    // wrapped evaluation.
    enum
    {
        kInternalPingPong = 0,
        kInternalRepeat = 1,
        kInternalClamp = 2
    };

    // Wrap-mode numbers of the script API.
    enum
    {
        kScriptWrapLoop = 2,
        kScriptWrapPingPong = 4,
        kScriptWrapClampForever = 8
    };

    // One cubic: for time <= t < timeEnd the value is
    // ((c0 * d + c1) * d + c2) * d + c3 with d = t - time. index is the left
    // key of the segment it was built for, the start of the next key search.
    struct Cache
    {
        int index;
        float time;
        float timeEnd;
        T coeff[4];

        void Invalidate();
    };

    // No keys, clamped on both sides.
    AnimationCurveTpl();

    // Value with the pre and post rules. Float curves only.
    T Evaluate(float time) const requires std::is_same_v<T, float>;
    // Value held at the first and last key; needs at least one key.
    T EvaluateClamp(float time) const;

    // Inserts in time order; -1 (nothing inserted) when a key of the same
    // time exists.
    int AddKey(const Keyframe& key);
    // Erases the keys [first, last).
    void RemoveKeys(int first, int last);

    int GetKeyCount() const { return int(m_Curve.size()); }
    const Keyframe& GetKey(int index) const { return m_Curve[index]; }
    const KeyframeContainer& GetKeys() const { return m_Curve; }
    // For edits in place; the editor keeps the keys in time order and
    // invalidates the cache afterwards.
    Keyframe& GetKeyForEditing(int index) { return m_Curve[index]; }

    // (first key time, last key time); (+inf, -inf) without keys.
    std::pair<float, float> GetRange() const;

    void InvalidateCache();

    void SetPreInfinity(int scriptWrapMode);
    void SetPostInfinity(int scriptWrapMode);
    int GetPreInfinity() const;
    int GetPostInfinity() const;
    // The wrap rules as stored (kInternal...), for records that store them.
    int GetStoredPreInfinity() const { return m_PreInfinity; }
    int GetStoredPostInfinity() const { return m_PostInfinity; }
    void SetStoredInfinity(int pre, int post)
    {
        m_PreInfinity = pre;
        m_PostInfinity = post;
        InvalidateCache();
    }
    // Replaces the keys by count keys taken as they are (the caller keeps
    // them in time order).
    void AssignKeys(const Keyframe* keys, size_t count)
    {
        m_Curve.assign(keys, keys + count);
        InvalidateCache();
    }

    // Every key time times factor, both slopes divided by it: the same shape
    // on a stretched time axis.
    void ScaleTime(float factor);

    // -1 unless first time < t < last time; else i with
    // keys[i].time < t <= keys[i + 1].time.
    int FindIndex(float time) const;
    // As FindIndex inside the range (limited to [0, count - 2] outside),
    // trying the segments next to the hint first.
    int FindIndexWithHint(int hint, float time) const;

    // The time inside the keys that t maps to under the pre and post rules.
    float WrapTime(float time) const;

    static const char* GetTypeString() { return "AnimationCurve"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        // Meta flag 1 (hidden in editors) on the three fields.
        transfer.Transfer(m_Curve, "m_Curve", 1);
        transfer.Transfer(m_PreInfinity, "m_PreInfinity", 1);
        transfer.Transfer(m_PostInfinity, "m_PostInfinity", 1);
        // Keys that were just read must not be answered from an old cache.
        InvalidateCache();
    }

private:
    void FindSegmentForSampling(int startIndex, float time, int& lhs, int& rhs) const;
    void BuildCache(Cache& cache, int lhs, int rhs, float timeOffset) const;
    void SetConstantCache(Cache& cache, float time, float timeEnd, const T& value) const;
    float RepeatTime(float time) const;
    T EvaluateUncached(float time) const;

    mutable Cache m_Cache;
    mutable Cache m_ClampCache;
    KeyframeContainer m_Curve;
    int m_PreInfinity;
    int m_PostInfinity;
};

typedef AnimationCurveTpl<float> AnimationCurve;
typedef AnimationCurveTpl<Vector3f> AnimationCurveVec3;
typedef AnimationCurveTpl<Quaternionf> AnimationCurveQuat;

extern template class AnimationCurveTpl<float>;
extern template class AnimationCurveTpl<Vector3f>;
extern template class AnimationCurveTpl<Quaternionf>;
