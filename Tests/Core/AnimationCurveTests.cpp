/*
 * Checks keyframe curves from key storage through evaluation to reading them from stored fields.
 * Helpers build curves from short key lists, and the tests compare results with hand-computed
 * numbers or with a second curve that takes a simpler route. Times outside the keys are handled by
 * mode numbers 2 (repeat), 4 (ping-pong) and 8 (clamp), set separately for before and after the
 * keys. Evaluation keeps a cache inside the curve, so several tests query one object repeatedly
 * and the order of those queries matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Core/Math/AnimationCurve.h"

namespace
{
const float kInf = std::numeric_limits<float>::infinity();

Keyframe Key(float time, float value, float inSlope = 0.0f, float outSlope = 0.0f)
{
    Keyframe key(time, value);
    key.inSlope = inSlope;
    key.outSlope = outSlope;
    return key;
}

// AddKey returns -1 for a time already present, so a list with duplicate times is reported here.
AnimationCurve MakeCurve(std::initializer_list<Keyframe> keys)
{
    AnimationCurve curve;
    for (const Keyframe& key : keys)
        EXPECT_GE(curve.AddKey(key), 0);
    return curve;
}

// Keys at 1 and 3 with a shape that is not symmetric, so a wrong wrap shows.
AnimationCurve MakeWrappedCurve(int preScriptMode, int postScriptMode)
{
    AnimationCurve curve = MakeCurve({ Key(1, 0, 0, 2), Key(3, 1, -1, 0) });
    curve.SetPreInfinity(preScriptMode);
    curve.SetPostInfinity(postScriptMode);
    return curve;
}

std::vector<float> Times(const AnimationCurve& curve)
{
    std::vector<float> times;
    for (const Keyframe& key : curve.GetKeys())
        times.push_back(key.time);
    return times;
}
}

TEST(AnimationCurve, AddKeyKeepsTimeOrderAndRefusesSameTime)
{
    AnimationCurve curve;
    // The result is the index where the key landed: time 0 goes in front of 2 and gives 0. The
    // second key at time 1 is refused and the stored value stays 10.
    EXPECT_EQ(curve.AddKey(Key(2, 20)), 0);
    EXPECT_EQ(curve.AddKey(Key(0, 0)), 0);
    EXPECT_EQ(curve.AddKey(Key(1, 10)), 1);
    EXPECT_EQ(curve.AddKey(Key(3, 30)), 3);
    EXPECT_EQ(curve.AddKey(Key(1, 99)), -1);
    EXPECT_EQ(Times(curve), (std::vector<float>{ 0, 1, 2, 3 }));
    EXPECT_EQ(curve.GetKey(1).value, 10.0f);

    // The range is half open: indices 1 and 2 go, index 3 stays.
    curve.RemoveKeys(1, 3);
    EXPECT_EQ(Times(curve), (std::vector<float>{ 0, 3 }));
    EXPECT_EQ(curve.GetRange(), std::make_pair(0.0f, 3.0f));
    curve.RemoveKeys(0, 2);
    // Without keys the range is inverted, its start above its end, so no time lies inside it.
    EXPECT_EQ(curve.GetRange(), std::make_pair(kInf, -kInf));
}

TEST(AnimationCurve, EmptyAndSingleKeyCurves)
{
    AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(0.0f), 0.0f);
    EXPECT_EQ(empty.Evaluate(-5.0f), 0.0f);

    // One key makes a range of zero length, which leaves nothing to wrap by; each mode must give
    // the key's value on both sides.
    AnimationCurve single = MakeCurve({ Key(2, 7) });
    for (int preMode : { 2, 4, 8 })
    {
        single.SetPreInfinity(preMode);
        single.SetPostInfinity(preMode);
        for (float t : { -100.0f, 1.0f, 2.0f, 2.5f, 300.0f })
        {
            EXPECT_EQ(single.Evaluate(t), 7.0f) << t;
            EXPECT_EQ(single.EvaluateClamp(t), 7.0f) << t;
        }
    }
}

TEST(AnimationCurve, HermiteBetweenTwoKeys)
{
    // Flat slopes give 3u^2 - 2u^3. At u = 0.25 that is 0.1875 - 0.03125 = 0.15625, where a
    // straight line would give 0.25.
    AnimationCurve curve = MakeCurve({ Key(0, 0), Key(1, 1) });
    EXPECT_EQ(curve.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.15625f);
    EXPECT_EQ(curve.Evaluate(0.0f), 0.0f);
    EXPECT_EQ(curve.Evaluate(1.0f), 1.0f);
    EXPECT_EQ(curve.EvaluateClamp(0.5f), 0.5f);

    // Slopes shape the segment: value change per second.
    AnimationCurve sloped = MakeCurve({ Key(0, 0, 0, 1), Key(2, 2, 1, 0) });
    // The keys and slopes describe a straight line, so value equals time. This holds only if
    // slopes are multiplied by the segment's 2 seconds.
    EXPECT_FLOAT_EQ(sloped.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(sloped.Evaluate(1.5f), 1.5f);
}

TEST(AnimationCurve, CachedAndFreshEvaluationAgree)
{
    // The samples run from -2 to 8 around keys from 0 to 5, so both wrap modes and each segment
    // are visited.
    AnimationCurve curve = MakeCurve({ Key(0, 0, 0, 3), Key(0.5f, 2, 1, -1), Key(1.5f, -1, 0, 0), Key(2, 4, 2, 2), Key(5, 0) });
    curve.SetPreInfinity(2);
    curve.SetPostInfinity(4);
    std::vector<float> forward, fresh;
    // Monotone playback, then random jumps, then times seen through a new curve.
    for (int i = -40; i <= 160; ++i)
        forward.push_back(curve.Evaluate(i * 0.05f));
    for (int i = -40; i <= 160; ++i)
    {
        AnimationCurve copy = curve;
        // Whatever cached segment came along with the copy is dropped, so this value depends on
        // the keys alone.
        copy.InvalidateCache();
        fresh.push_back(copy.Evaluate(i * 0.05f));
    }
    EXPECT_EQ(forward, fresh);
    for (int i = 160; i >= -40; --i)
        EXPECT_EQ(curve.Evaluate(i * 0.05f), fresh[i + 40]) << i;
}

TEST(AnimationCurve, ClampHoldsEndValues)
{
    AnimationCurve curve = MakeCurve({ Key(1, 5, 0, 3), Key(2, 8, -3, 0) });
    for (float t : { -1000.0f, -3.0f, 0.0f, 0.999f })
    {
        EXPECT_EQ(curve.Evaluate(t), 5.0f) << t;
        EXPECT_EQ(curve.EvaluateClamp(t), 5.0f) << t;
    }
    // A query far earlier than the one that built the pre-curve cache.
    EXPECT_EQ(curve.Evaluate(-5000.0f), 5.0f);
    for (float t : { 2.0f, 2.5f, 1e6f })
    {
        EXPECT_EQ(curve.Evaluate(t), 8.0f) << t;
        EXPECT_EQ(curve.EvaluateClamp(t), 8.0f) << t;
    }
}

TEST(AnimationCurve, RepeatWrapsIntoTheKeys)
{
    AnimationCurve plain = MakeWrappedCurve(8, 8);
    AnimationCurve repeat = MakeWrappedCurve(2, 2);
    struct Case { float t; float sameAs; };
    // The period is 2 and starts at time 1: 7.25 is 6.25 after the start, which leaves 0.25 after
    // three periods, hence 1.25. Before the keys the remainder must come out positive, so 0.5 maps
    // to 2.5. The end time 3 already belongs to the next round.
    const Case cases[] = { { 4.0f, 2.0f }, { 3.0f, 1.0f }, { 4.5f, 2.5f }, { 7.25f, 1.25f }, { -1.0f, 1.0f }, { 0.5f, 2.5f }, { 2.0f, 2.0f } };
    for (const Case& c : cases)
        EXPECT_NEAR(repeat.Evaluate(c.t), plain.Evaluate(c.sameAs), 1e-5f) << c.t;

    // The same repetition answered twice (the second from the cache).
    EXPECT_EQ(repeat.Evaluate(4.5f), repeat.Evaluate(4.5f));
    EXPECT_NEAR(repeat.Evaluate(4.75f), plain.Evaluate(2.75f), 1e-5f);
}

TEST(AnimationCurve, PingPongRunsBackAndForth)
{
    AnimationCurve plain = MakeWrappedCurve(8, 8);
    AnimationCurve pingPong = MakeWrappedCurve(4, 4);
    struct Case { float t; float sameAs; };
    // The first round after the keys runs backwards: 3.5 mirrors to 2.5, while 5.5 is in the next
    // forward round and gives 1.5. Unlike repeat, time 3 stays 3.
    const Case cases[] = { { 4.0f, 2.0f }, { 5.0f, 1.0f }, { 0.0f, 2.0f }, { 3.5f, 2.5f }, { 5.5f, 1.5f }, { 3.0f, 3.0f }, { -1.0f, 3.0f } };
    for (const Case& c : cases)
        EXPECT_NEAR(pingPong.Evaluate(c.t), plain.Evaluate(c.sameAs), 1e-5f) << c.t;
}

TEST(AnimationCurve, WrapModeNumbersOfScripts)
{
    struct Case { int set; int get; };
    const Case cases[] = { { 2, 2 }, { 4, 4 }, { 8, 8 }, { 0, 8 }, { 1, 8 }, { 99, 8 } };
    for (const Case& c : cases)
    {
        AnimationCurve curve;
        curve.SetPreInfinity(c.set);
        curve.SetPostInfinity(c.set);
        EXPECT_EQ(curve.GetPreInfinity(), c.get) << c.set;
        EXPECT_EQ(curve.GetPostInfinity(), c.get) << c.set;
    }
    AnimationCurve fresh;
    EXPECT_EQ(fresh.GetPreInfinity(), 8);
    EXPECT_EQ(fresh.GetPostInfinity(), 8);
}

TEST(AnimationCurve, InfiniteOutSlopeHoldsValueUntilNextKey)
{
    AnimationCurve curve = MakeCurve({ Key(0, 1, 0, kInf), Key(1, 5), Key(2, 0) });
    for (float t : { 0.0f, 0.3f, 0.999f })
    {
        EXPECT_EQ(curve.Evaluate(t), 1.0f) << t;
        EXPECT_EQ(curve.EvaluateClamp(t), 1.0f) << t;
    }
    EXPECT_EQ(curve.Evaluate(1.0f), 5.0f);

    // An infinite in-slope on the right key steps too, also in the uncached
    // ping-pong path.
    AnimationCurve pingPong = MakeCurve({ Key(0, 2), Key(1, 6, kInf, 0) });
    pingPong.SetPostInfinity(4);
    EXPECT_EQ(pingPong.Evaluate(0.5f), 2.0f);
    // Time 1.5 mirrors to 0.5, inside the held segment, so the left key's 2 is returned.
    EXPECT_EQ(pingPong.Evaluate(1.5f), 2.0f);

    // Minus infinity does not step.
    AnimationCurve notStepped = MakeCurve({ Key(0, 0, 0, -kInf), Key(1, 1) });
    // Asks only for a result other than the held 0, since an infinite slope in the cubic leaves no
    // finite value to compare with.
    EXPECT_NE(notStepped.Evaluate(0.5f), 0.0f);
}

TEST(AnimationCurve, VeryCloseKeysUseMinimumSegmentLength)
{
    // The keys are 0.00005 apart; without the widening the midpoint would give 0.5.
    AnimationCurve curve = MakeCurve({ Key(0, 0), Key(0.00005f, 1) });
    // With dx widened to 0.0001 the midpoint is a quarter into the cubic.
    EXPECT_NEAR(curve.Evaluate(0.000025f), 0.15625f, 1e-4f);
}

TEST(AnimationCurve, ScaleTimeStretchesTheShape)
{
    AnimationCurve original = MakeCurve({ Key(0, 0, 0, 2), Key(1, 3, 1, -1), Key(2, 1, 0.5f, 0) });
    AnimationCurve scaled = original;
    // Stretching time by 2 halves the slopes, since the same rise takes twice as long. Values
    // stay, so the scaled curve at 2t equals the original at t.
    scaled.ScaleTime(2.0f);
    EXPECT_EQ(Times(scaled), (std::vector<float>{ 0, 2, 4 }));
    EXPECT_EQ(scaled.GetKey(0).outSlope, 1.0f);
    EXPECT_EQ(scaled.GetKey(1).inSlope, 0.5f);
    EXPECT_EQ(scaled.GetKey(1).outSlope, -0.5f);
    for (float t = 0.0f; t <= 2.0f; t += 0.125f)
        EXPECT_NEAR(scaled.Evaluate(2.0f * t), original.Evaluate(t), 1e-5f) << t;
}

TEST(AnimationCurve, FindIndex)
{
    AnimationCurve curve = MakeCurve({ Key(0, 0), Key(1, 0), Key(2, 0), Key(3, 0), Key(4, 0), Key(5, 0), Key(6, 0), Key(7, 0) });
    struct Case { float t; int index; };
    // A time on a key counts to the segment that ends there, so 1 gives 0. The first key's time,
    // the last key's time and the times outside give -1.
    const Case cases[] = { { -1, -1 }, { 0, -1 }, { 0.5f, 0 }, { 1, 0 }, { 1.5f, 1 }, { 6.5f, 6 }, { 7, -1 }, { 8, -1 } };
    for (const Case& c : cases)
        EXPECT_EQ(curve.FindIndex(c.t), c.index) << c.t;
    EXPECT_EQ(AnimationCurve().FindIndex(0.0f), -1);

    struct HintCase { int hint; float t; int index; };
    // The hint may shorten the search but not change the answer: 2.5 gives 2 from hints -1 and 1.
    // Unlike FindIndex, times outside the keys get the nearest segment, 0 or 6.
    const HintCase hintCases[] = {
        { -1, 2.5f, 2 }, { 1, 2.5f, 2 }, { 1, 1.5f, 1 }, { 1, 4.5f, 4 },   // forward: near and beyond the window
        { 5, 4.5f, 4 }, { 5, 3.5f, 3 }, { 5, 1.5f, 1 },                      // backward
        { 6, 6.5f, 6 }, { 2, 0.5f, 0 },                                      // windows that do not fit
        { -1, -3.0f, 0 }, { -1, 10.0f, 6 }, { 3, 10.0f, 6 },                 // outside the keys
    };
    for (const HintCase& c : hintCases)
        EXPECT_EQ(curve.FindIndexWithHint(c.hint, c.t), c.index) << c.hint << " " << c.t;
}

TEST(AnimationCurve, VectorAndQuaternionCurvesClampPerComponent)
{
    AnimationCurveVec3 positions;
    KeyframeTpl<Vector3f> a(0.0f, Vector3f(0, 0, 0));
    KeyframeTpl<Vector3f> b(1.0f, Vector3f(1, 2, -4));
    // Stepping is decided per component here: y holds 0 because of its infinite slope, while x and
    // z still reach the middle, 0.5 and -2.
    a.outSlope = Vector3f(0, kInf, 0);
    EXPECT_EQ(positions.AddKey(b), 0);
    EXPECT_EQ(positions.AddKey(a), 0);
    EXPECT_EQ(positions.AddKey(a), -1);
    Vector3f mid = positions.EvaluateClamp(0.5f);
    EXPECT_EQ(mid, Vector3f(0.5f, 0.0f, -2.0f));
    EXPECT_EQ(positions.EvaluateClamp(5.0f), Vector3f(1, 2, -4));
    EXPECT_EQ(positions.EvaluateClamp(-5.0f), Vector3f(0, 0, 0));
    EXPECT_EQ(positions.GetRange(), std::make_pair(0.0f, 1.0f));
    EXPECT_EQ(positions.FindIndex(0.5f), 0);

    AnimationCurveQuat rotations;
    rotations.AddKey(KeyframeTpl<Quaternionf>(0.0f, Quaternionf(0, 0, 0, 1)));
    rotations.AddKey(KeyframeTpl<Quaternionf>(1.0f, Quaternionf(0, 1, 0, 0)));
    Quaternionf q = rotations.EvaluateClamp(0.5f);
    // Interpolated per component and not normalised.
    EXPECT_EQ(q, Quaternionf(0, 0.5f, 0, 0.5f));

    KeyframeTpl<Quaternionf> stepped(2.0f, Quaternionf(1, 0, 0, 0));
    // For rotations one infinite component holds all four: only w's slope is infinite, yet x stays
    // 0 at time 1.5 instead of reaching 0.5.
    stepped.inSlope = Quaternionf(0, 0, 0, kInf);
    rotations.AddKey(stepped);
    EXPECT_EQ(rotations.EvaluateClamp(1.5f), Quaternionf(0, 1, 0, 0));
}

namespace
{
// Stands in for a reading transfer: hands the curve new stored fields.
struct CurveReader
{
    dynamic_array<Keyframe> keys;
    int preInfinity = 2;
    int postInfinity = 2;
    int version = 0;
    std::vector<std::string> names;

    void SetVersion(int v) { version = v; }
    void Transfer(dynamic_array<Keyframe>& value, const char* name, uint32_t) { value = keys; names.push_back(name); }
    void Transfer(int& value, const char* name, uint32_t)
    {
        // Both modes arrive through this overload and are told apart by order: one recorded name
        // means that just the keys came before. The name must therefore be pushed after this
        // check.
        value = names.size() == 1 ? preInfinity : postInfinity;
        names.push_back(name);
    }
};
}

TEST(AnimationCurve, ReadingReplacesKeysAndForgetsTheCache)
{
    AnimationCurve curve = MakeCurve({ Key(0, 0), Key(1, 10) });
    // Fills the cache first. The keys read in have the same times 0 and 1, so a leftover cache
    // would still cover 0.5 and answer 5 instead of 200.
    EXPECT_EQ(curve.Evaluate(0.5f), 5.0f);
    EXPECT_EQ(curve.EvaluateClamp(0.5f), 5.0f);

    CurveReader reader;
    reader.keys.push_back(Key(0, 100));
    reader.keys.push_back(Key(1, 300));
    reader.preInfinity = 1;
    reader.postInfinity = 0;
    curve.Transfer(reader);

    EXPECT_EQ(reader.version, 2);
    EXPECT_EQ(reader.names, (std::vector<std::string>{ "m_Curve", "m_PreInfinity", "m_PostInfinity" }));
    EXPECT_EQ(curve.Evaluate(0.5f), 200.0f);
    EXPECT_EQ(curve.EvaluateClamp(0.5f), 200.0f);
    // Stored modes use other numbers than scripts: stored 1 is script mode 2, and stored 0 is
    // script mode 4.
    EXPECT_EQ(curve.GetPreInfinity(), 2);
    EXPECT_EQ(curve.GetPostInfinity(), 4);
}
