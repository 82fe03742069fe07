/*
 * Packs rotation curves into CompressedAnimationCurve and unpacks them again, checking both the
 * packed fields and the decoded keys. Times are held as differences between hundredths of a
 * second, slopes as quantised numbers, and each rotation as three components with a header naming
 * the dropped one. Packing loses precision, so values and slopes are compared within a tolerance.
 * Inconsistent packed forms must be refused with a log message and leave the target curve without
 * keys.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Tests/Support/EngineLogCapture.h"

namespace
{
std::vector<uint32_t> UnpackedInts(const PackedIntVector& vector)
{
    // Sized before the call, because UnpackInts32 writes through a bare pointer.
    std::vector<uint32_t> values(vector.m_NumItems);
    UnpackInts32(vector, values.data());
    return values;
}

QuaternionCurve CurveWithTimes(const std::vector<float>& times)
{
    QuaternionCurve curve;
    curve.path = "Root/Spine";
    for (size_t k = 0; k < times.size(); ++k)
    {
        AnimationCurveQuat::Keyframe key(times[k], Quaternionf(0, 0, 0, 1));
        // The x slope grows by 0.25 per key, so three keys span 0 to 0.5. Equal in and out slopes
        // let one stored set serve for both.
        key.inSlope = Quaternionf(0.25f * float(k), 0, 0, 0);
        key.outSlope = key.inSlope;
        curve.curve.AddKey(key);
    }
    return curve;
}

TEST(CompressedRotationCurve, KeyTimesAreHundredthsFromTheEarlierOfZeroAndTheFirstKey)
{
    const QuaternionCurve curve = CurveWithTimes({-0.5f, 0.0f, 1.0f});
    CompressedAnimationCurve compressed;
    compressed.CompressQuatCurve(curve);
    // Hundredths 0, 50, 150, stored as differences.
    EXPECT_EQ(UnpackedInts(compressed.m_Times), (std::vector<uint32_t>{0, 50, 100}));
    QuaternionCurve back;
    compressed.DecompressQuatCurve(back);
    ASSERT_EQ(back.curve.GetKeyCount(), 3);
    // The shift to zero is not undone: the key put in at -0.5 comes back at 0, and the others move
    // with it by half a second.
    EXPECT_FLOAT_EQ(back.curve.GetKey(0).time, 0.0f);
    EXPECT_FLOAT_EQ(back.curve.GetKey(1).time, 0.5f);
    EXPECT_FLOAT_EQ(back.curve.GetKey(2).time, 1.5f);
    EXPECT_EQ(back.path, "Root/Spine");

    // Keys from 0 on keep their times.
    compressed.CompressQuatCurve(CurveWithTimes({0.25f, 2.0f}));
    // Here zero is the earlier origin, so the first difference is 25 and no key moves. These two
    // keys also replace the three that both objects held before.
    compressed.DecompressQuatCurve(back);
    EXPECT_FLOAT_EQ(back.curve.GetKey(0).time, 0.25f);
    EXPECT_FLOAT_EQ(back.curve.GetKey(1).time, 2.0f);
}

TEST(CompressedRotationCurve, OutSlopesAreStoredOnlyWhenSomeKeyDiffers)
{
    struct Case
    {
        bool mismatch;
        uint32_t slopes;
    };
    // Four components for each of three keys make 12 slopes; a single differing key doubles that
    // for all three.
    for (const Case& c : {Case{false, 4 * 3}, Case{true, 8 * 3}})
    {
        SCOPED_TRACE(c.slopes);
        QuaternionCurve curve = CurveWithTimes({0.0f, 1.0f, 2.0f});
        if (c.mismatch)
        {
            AnimationCurveQuat::Keyframe key = curve.curve.GetKey(1);
            key.outSlope = Quaternionf(-0.5f, 0, 0, 0);
            curve.curve = AnimationCurveQuat();
            const QuaternionCurve plain = CurveWithTimes({0.0f, 1.0f, 2.0f});
            curve.curve.AddKey(plain.curve.GetKey(0));
            curve.curve.AddKey(key);
            curve.curve.AddKey(plain.curve.GetKey(2));
        }
        CompressedAnimationCurve compressed;
        compressed.CompressQuatCurve(curve);
        EXPECT_EQ(compressed.m_Slopes.m_NumItems, c.slopes);
        EXPECT_EQ(compressed.m_Slopes.m_BitSize, 6);
        QuaternionCurve back;
        compressed.DecompressQuatCurve(back);
        ASSERT_EQ(back.curve.GetKeyCount(), 3);
        // Slopes span -0.5 .. 0.5 in 6 bits.
        EXPECT_NEAR(back.curve.GetKey(1).inSlope.x, 0.25f, 1.0f / 63.0f);
        // Without stored out slopes the in slope comes back for both. Six bits give 63 steps, so a
        // span of 1 has steps of 1/63.
        EXPECT_NEAR(back.curve.GetKey(1).outSlope.x, c.mismatch ? -0.5f : 0.25f, 1.0f / 63.0f);
        EXPECT_NEAR(back.curve.GetKey(2).outSlope.x, 0.5f, 1.0f / 63.0f);
    }
}

TEST(CompressedRotationCurve, ValuesAndWrapModesComeBack)
{
    QuaternionCurve curve;
    // Both values have unit length. The largest component of the second is negative, and the
    // comparison is not up to sign, so that sign has to survive packing.
    const Quaternionf values[2] = {Quaternionf(0, 0.6f, 0, 0.8f), Quaternionf(-0.8f, 0, 0.6f, 0)};
    curve.curve.AddKey(AnimationCurveQuat::Keyframe(0.0f, values[0]));
    curve.curve.AddKey(AnimationCurveQuat::Keyframe(0.5f, values[1]));
    curve.curve.SetPreInfinity(2);
    curve.curve.SetPostInfinity(4);
    CompressedAnimationCurve compressed;
    compressed.CompressQuatCurve(curve);
    QuaternionCurve back;
    compressed.DecompressQuatCurve(back);
    EXPECT_EQ(back.curve.GetPreInfinity(), 2);
    EXPECT_EQ(back.curve.GetPostInfinity(), 4);
    for (int k = 0; k < 2; ++k)
    {
        const Quaternionf q = back.curve.GetKey(k).value;
        EXPECT_NEAR(q.x, values[k].x, 4e-3f) << k;
        EXPECT_NEAR(q.y, values[k].y, 4e-3f) << k;
        EXPECT_NEAR(q.z, values[k].z, 4e-3f) << k;
        EXPECT_NEAR(q.w, values[k].w, 4e-3f) << k;
    }
}
} // namespace

namespace
{
TEST(CompressedRotationCurve, InconsistentFormsAreRefusedAndLeaveNoKeys)
{
    struct Case
    {
        const char* name;
        void (*spoil)(CompressedAnimationCurve&);
        const char* message;
    };
    const Case cases[] = {
        // Times of 0 bits take no bytes: only the values bound the count.
        {"more times than values",
         [](CompressedAnimationCurve& c)
         {
             // Over a billion keys are claimed while the values hold three; a curve sized by the
             // times alone would try to hold them all.
             c.m_Times.m_NumItems = 1u << 30;
             c.m_Times.m_BitSize = 0;
             c.m_Times.m_Data.clear();
         },
         "disagree on the key count"},
        {"values short of their bytes",
         [](CompressedAnimationCurve& c) { c.m_Values.m_Data.resize_uninitialized(5); },
         "fewer bytes than its items need"},
        {"slopes for another count", [](CompressedAnimationCurve& c) { c.m_Slopes.m_NumItems = 5; },
         "disagree on the key count"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CompressedAnimationCurve compressed;
        compressed.CompressQuatCurve(CurveWithTimes({0.0f, 1.0f, 2.0f}));
        c.spoil(compressed);
        // Starts with a key at 5, so that an emptied curve can be told from an untouched one.
        QuaternionCurve back = CurveWithTimes({5.0f});
        EngineLogCapture log;
        EXPECT_FALSE(compressed.DecompressQuatCurve(back));
        EXPECT_EQ(log.Count("Compressed rotation curve 'Root/Spine' is refused and left empty"), 1);
        EXPECT_EQ(log.Count(c.message), 1);
        EXPECT_EQ(back.curve.GetKeyCount(), 0);
        EXPECT_EQ(back.path, "Root/Spine");
    }
}
} // namespace

namespace
{
TEST(CompressedRotationCurve, AnEmptyCurvePacksToNothing)
{
    QuaternionCurve curve;
    curve.path = "Root";
    curve.curve.SetPreInfinity(2);
    CompressedAnimationCurve compressed;
    compressed.CompressQuatCurve(curve);
    EXPECT_EQ(compressed.m_Times.m_NumItems, 0u);
    EXPECT_EQ(compressed.m_Times.m_BitSize, 0);
    EXPECT_EQ(compressed.m_Values.m_NumItems, 0u);
    EXPECT_EQ(compressed.m_Slopes.m_NumItems, 0u);
    // A search for minimum and maximum over no items leaves +infinity and -infinity, and maximum
    // less minimum is then -infinity.
    EXPECT_EQ(compressed.m_Slopes.m_Range, -std::numeric_limits<float>::infinity());
    EXPECT_EQ(compressed.m_Slopes.m_Start, std::numeric_limits<float>::infinity());
    EXPECT_TRUE(compressed.m_Slopes.m_Data.empty());
    // Wrap rules are stored as the curve stores them.
    EXPECT_EQ(compressed.m_PreInfinity, curve.curve.GetStoredPreInfinity());
    // Starting with a key and another path shows that both are overwritten. An empty curve counts
    // as success, unlike a refused form, which also leaves no keys.
    QuaternionCurve back = CurveWithTimes({1.0f});
    EXPECT_TRUE(compressed.DecompressQuatCurve(back));
    EXPECT_EQ(back.curve.GetKeyCount(), 0);
    EXPECT_EQ(back.path, "Root");
}

TEST(CompressedRotationCurve, TimesAreTruncatedToHundredthsAndKeptInStoredOrder)
{
    struct Case
    {
        std::vector<float> times;
        int bitSize;
        std::vector<float> decoded;
    };
    // The bit size is that of the largest difference: 50 needs 6 bits. 0.015 s is 1.5 hundredths,
    // cut to 1. For 0.5 then 0.25 the difference 25 - 50 becomes 4294967271, and adding it to 50
    // wraps back to 25.
    const Case cases[] = {
        {{0.0f, 0.5f, 1.0f}, 6, {0.0f, 0.5f, 1.0f}},
        {{0.015f}, 1, {0.01f}},
        // Out of order: the second difference wraps around 32 bits.
        {{0.5f, 0.25f}, 32, {0.5f, 0.25f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.times.size());
        QuaternionCurve curve = CurveWithTimes({});
        dynamic_array<AnimationCurveQuat::Keyframe> keys(kMemTempAllocId);
        for (float time : c.times)
            keys.push_back(AnimationCurveQuat::Keyframe(time, Quaternionf(0, 0, 0, 1)));
        // The keys go in as one array, because the last case needs them stored out of order.
        curve.curve.AssignKeys(keys.data(), keys.size());
        CompressedAnimationCurve compressed;
        compressed.CompressQuatCurve(curve);
        EXPECT_EQ(compressed.m_Times.m_BitSize, c.bitSize);
        QuaternionCurve back;
        ASSERT_TRUE(compressed.DecompressQuatCurve(back));
        ASSERT_EQ(back.curve.GetKeyCount(), int(c.decoded.size()));
        for (size_t k = 0; k < c.decoded.size(); ++k)
            EXPECT_EQ(back.curve.GetKey(int(k)).time, c.decoded[k]) << k;
    }
}

TEST(CompressedRotationCurve, TheLargestComponentIsDroppedAndTiesKeepTheFirst)
{
    struct Case
    {
        Quaternionf value;
        uint8_t header;
    };
    // The low two header bits give the index of the dropped component, and 4 marks it as negative:
    // -0.8 in y gives 4 + 1. In a tie x, index 0, is dropped.
    const Case cases[] = {
        {Quaternionf(0, 0, 0, 1), 3},
        {Quaternionf(0.5f, 0.5f, 0.5f, 0.5f), 0},
        {Quaternionf(0, -0.8f, 0.6f, 0), 4 + 1},
    };
    for (const Case& c : cases)
    {
        PackedQuatVector packed;
        PackQuaternions(packed, &c.value, 1);
        // One rotation takes 32 bits: 3 for the header, which leaves 29 for the three kept
        // components.
        ASSERT_EQ(packed.m_Data.size(), 4u);
        EXPECT_EQ(packed.m_Data[0] & 7, c.header);
        Quaternionf back;
        UnpackQuaternions(packed, &back);
        // The dropped component has to come from the unit length: sqrt(1 - 0.6 * 0.6) = 0.8, with
        // the sign from the header.
        EXPECT_NEAR(back.x, c.value.x, 4e-3f);
        EXPECT_NEAR(back.y, c.value.y, 4e-3f);
        EXPECT_NEAR(back.z, c.value.z, 4e-3f);
        EXPECT_NEAR(back.w, c.value.w, 4e-3f);
    }
}
} // namespace
