/*
 * Pins the exact integers a gradient works with: key times from 0 to 65535, channels as bytes and
 * evaluation in fixed point. Colour and alpha keys have their own counts and times but share the
 * colour slots, so the tests set one kind and check that the other is untouched. Further tests
 * load stored fields through GradientFieldTransfer, build lookup tables and compare them with
 * Evaluate. Many expected values depend on where rounding happens, so a change in the arithmetic
 * shows up as a difference of one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/Math/Gradient.h"
#include "Tests/Support/CapturedLog.h"

namespace
{
// The alpha of 0.5 is there to be ignored: had SetColorKeys used it, slots would show 128 where
// the tests expect the alpha keys' value.
GradientColorKey ColorKey(float r, float g, float b, float time)
{
    return GradientColorKey{ ColorRGBAf(r, g, b, 0.5f), time };
}

// Reads only the used keys, so its length also checks the key count.
std::vector<int> ColorTimes(const GradientNEW& g)
{
    std::vector<int> times;
    for (int i = 0; i < g.GetNumColorKeys(); ++i)
        times.push_back(g.GetColorTime(i));
    return times;
}

std::vector<int> AlphaTimes(const GradientNEW& g)
{
    std::vector<int> times;
    for (int i = 0; i < g.GetNumAlphaKeys(); ++i)
        times.push_back(g.GetAlphaTime(i));
    return times;
}

// A transfer that reads stored fields by name (missing ones read as 0) and
// records the field order, sizes and flags.
struct GradientFieldTransfer
{
    // Values by field name, held in the widest type needed and narrowed to the field's own type
    // when read.
    std::map<std::string, uint32_t> stored;
    std::vector<std::string> names;
    // Running size of the stored form, including the padding that Align adds.
    int bytes = 0;
    bool allFlagged = true;

    template<class T>
    void Read(T& value, const char* name, int metaFlags, int size)
    {
        auto it = stored.find(name);
        value = it == stored.end() ? T(0) : T(it->second);
        names.push_back(name);
        bytes += size;
        allFlagged = allFlagged && metaFlags == 1;
    }
    // The colour passes its packed value back to this object under an inner name. The key's name
    // and flags are therefore kept in the pending members first, and the uint32_t overload uses
    // them instead of its own arguments.
    void Transfer(ColorRGBA32& value, const char* name, int metaFlags)
    {
        // The colour's own transfer runs inside the key's node.
        pendingName = name;
        pendingFlags = metaFlags;
        value.Transfer(*this);
    }
    void Transfer(uint32_t& value, const char*, int)
    {
        Read(value, pendingName.c_str(), pendingFlags, 4);
    }
    void Transfer(uint16_t& value, const char* name, int metaFlags) { Read(value, name, metaFlags, 2); }
    void Transfer(uint8_t& value, const char* name, int metaFlags) { Read(value, name, metaFlags, 1); }
    void SetVersion(int) {}
    // Rounds up to a multiple of 4, for example 66 to (66 + 3) & ~3 = 68.
    void Align() { bytes = (bytes + 3) & ~3; }

    std::string pendingName;
    int pendingFlags = 0;
};
}

TEST(Gradient, DefaultIsTwoWhiteKeysOfEachKind)
{
    GradientNEW g;
    EXPECT_EQ(g.GetNumColorKeys(), 2);
    EXPECT_EQ(g.GetNumAlphaKeys(), 2);
    EXPECT_EQ(g.GetKey(0), ColorRGBA32(255, 255, 255, 255));
    EXPECT_EQ(g.GetKey(1), ColorRGBA32(255, 255, 255, 255));
    // The remaining slots of the eight are zero, alpha included, so an unused slot does not read
    // as white.
    for (int i = 2; i < 8; ++i)
    {
        EXPECT_EQ(g.GetKey(i), ColorRGBA32(0, 0, 0, 0));
        EXPECT_EQ(g.GetColorTime(i), 0);
        EXPECT_EQ(g.GetAlphaTime(i), 0);
    }
    EXPECT_EQ(ColorTimes(g), (std::vector<int>{ 0, 65535 }));
    EXPECT_EQ(AlphaTimes(g), (std::vector<int>{ 0, 65535 }));
}

TEST(Gradient, ColorKeysAreClampedRoundedAndSorted)
{
    GradientNEW g;
    // Channels and times are clamped to 0..1 and then rounded: 1.5 gives 255, -0.2 gives 0, 0.5 *
    // 255 = 127.5 gives 128 and 0.5 * 65535 = 32767.5 gives 32768. The second key's time of -3
    // becomes 0, so it sorts to the front.
    GradientColorKey keys[] = { ColorKey(1.5f, -0.2f, 0.5f, 0.5f), ColorKey(0, 0, 1, -3.0f) };
    g.SetColorKeys(keys, 2);
    EXPECT_EQ(ColorTimes(g), (std::vector<int>{ 0, 32768 }));
    EXPECT_EQ(g.GetKey(0), ColorRGBA32(0, 0, 255, 255));
    EXPECT_EQ(g.GetKey(1), ColorRGBA32(255, 0, 128, 255));
    // The alpha keys are untouched; the colour records' alpha is ignored.
    EXPECT_EQ(AlphaTimes(g), (std::vector<int>{ 0, 65535 }));

    // Each record holds the alpha first and then the time. Sorted by time the alphas are 1, 0 and
    // 0.2, the last stored as 0.2 * 255 = 51.
    GradientAlphaKey alphas[] = { { 0.2f, 0.9f }, { 1.0f, 0.1f }, { 0.0f, 0.5f } };
    g.SetAlphaKeys(alphas, 3);
    EXPECT_EQ(AlphaTimes(g), (std::vector<int>{ 6554, 32768, 58982 }));
    EXPECT_EQ(g.GetKey(0).a, 255);
    EXPECT_EQ(g.GetKey(1).a, 0);
    EXPECT_EQ(g.GetKey(2).a, 51);
    // Slot 0 now pairs the colour at time 0 with the alpha at 6554: a shared slot does not mean a
    // shared time.
    EXPECT_EQ(g.GetKey(0).b, 255);
    EXPECT_EQ(g.GetKey(1).r, 255);
    EXPECT_EQ(ColorTimes(g), (std::vector<int>{ 0, 32768 }));
}

TEST(Gradient, AtMostEightKeysAreRead)
{
    // Times fall from 1.0 to 0.1, so the two keys beyond the eighth are the earliest ones. The
    // smallest expected time, 0.3 * 65535 rounded to 19661, shows that the list is cut before it
    // is sorted.
    GradientColorKey keys[10];
    for (int i = 0; i < 10; ++i)
        keys[i] = ColorKey(i / 10.0f, 0, 0, 1.0f - i / 10.0f);
    GradientNEW g;
    g.SetColorKeys(keys, 10);
    EXPECT_EQ(g.GetNumColorKeys(), 8);
    EXPECT_EQ(ColorTimes(g), (std::vector<int>{ 19661, 26214, 32768, 39321, 45875, 52428, 58982, 65535 }));
    // Reds of keys 7 down to 0 follow their times.
    EXPECT_EQ(g.GetKey(0).r, 179);
    EXPECT_EQ(g.GetKey(7).r, 0);
}

TEST(Gradient, EqualTimesKeepTheirOrder)
{
    // Red and green share the time 0.2 and must stay in the order given, which takes a stable
    // sort.
    GradientColorKey keys[] = { ColorKey(0, 0, 1, 0.7f), ColorKey(1, 0, 0, 0.2f), ColorKey(0, 1, 0, 0.2f) };
    GradientNEW g;
    g.SetColorKeys(keys, 3);
    EXPECT_EQ(ColorTimes(g), (std::vector<int>{ 13107, 13107, 45875 }));
    EXPECT_EQ(g.GetKey(0), ColorRGBA32(255, 0, 0, 255));
    EXPECT_EQ(g.GetKey(1), ColorRGBA32(0, 255, 0, 255));
    EXPECT_EQ(g.GetKey(2), ColorRGBA32(0, 0, 255, 0));   // slot 2 has no alpha key
}

TEST(Gradient, FewerThanTwoKeysAreCompleted)
{
    GradientNEW g;
    // A single key is copied to both ends of the range, so its own time of 0.3 is lost.
    GradientColorKey red = ColorKey(1, 0, 0, 0.3f);
    g.SetColorKeys(&red, 1);
    EXPECT_EQ(ColorTimes(g), (std::vector<int>{ 0, 65535 }));
    EXPECT_EQ(g.GetKey(0), ColorRGBA32(255, 0, 0, 255));
    EXPECT_EQ(g.GetKey(1), ColorRGBA32(255, 0, 0, 255));

    // No keys at all: slot 0 keeps the colour it had.
    g.SetColorKeys(nullptr, 0);
    EXPECT_EQ(g.GetNumColorKeys(), 2);
    EXPECT_EQ(g.GetKey(1), ColorRGBA32(255, 0, 0, 255));

    GradientAlphaKey half = { 0.5f, 0.8f };
    GradientColorKey blue = ColorKey(0, 0, 1, 0.1f);
    // Both kinds are completed independently: the alpha 0.5 becomes 128 in both slots and its time
    // of 0.8 is replaced by 0 and 65535.
    g.SetKeys(&blue, 1, &half, 1);
    EXPECT_EQ(g.GetKey(0), ColorRGBA32(0, 0, 255, 128));
    EXPECT_EQ(g.GetKey(1), ColorRGBA32(0, 0, 255, 128));
    EXPECT_EQ(AlphaTimes(g), (std::vector<int>{ 0, 65535 }));
}

TEST(Gradient, LookupTableHoldsTheDistinctTimes)
{
    GradientNEW g;
    GradientAlphaKey alphas[] = { { 1.0f, 0.0f }, { 0.0f, 0.5f } };
    g.SetAlphaKeys(alphas, 2);
    GradientLookup lookup;
    BuildGradientLookup(g, lookup);
    ASSERT_EQ(lookup.count, 3);
    EXPECT_EQ(lookup.times[0], 0);
    EXPECT_EQ(lookup.times[1], 32768);
    EXPECT_EQ(lookup.times[2], 65535);
    // The scale at index k belongs to the segment that ends at time k and is 2^24 / span + 1 in
    // whole numbers. Spans of 32768 and 32767 both divide to 512, hence 513. The added 1 makes the
    // span times its scale reach at least 2^24 despite the truncated division.
    EXPECT_EQ(lookup.segmentScales[1], 513);
    EXPECT_EQ(lookup.segmentScales[2], 513);

    // Shared times appear once, in ascending order.
    GradientColorKey colors[] = { ColorKey(0, 0, 0, 0.0f), ColorKey(1, 1, 1, 0.25f), ColorKey(0, 0, 0, 1.0f) };
    GradientAlphaKey moreAlphas[] = { { 1, 0.75f }, { 1, 0.25f }, { 1, 0.0f }, { 1, 1.0f } };
    g.SetKeys(colors, 3, moreAlphas, 4);
    BuildGradientLookup(g, lookup);
    ASSERT_EQ(lookup.count, 4);
    const int32_t expectedTimes[] = { 0, 16384, 49151, 65535 };
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(lookup.times[k], expectedTimes[k]) << k;
    EXPECT_EQ(lookup.segmentScales[1], 16777216 / 16384 + 1);
    EXPECT_EQ(lookup.segmentScales[2], 16777216 / 32767 + 1);
    EXPECT_EQ(lookup.segmentScales[3], 16777216 / 16384 + 1);
}

TEST(Gradient, StoredFormAndReadRepairs)
{
    GradientFieldTransfer reader;
    reader.stored["key0"] = 0x80102030u;
    reader.stored["ctime1"] = 65535;
    reader.stored["m_NumColorKeys"] = 2;
    // One alpha key is below the minimum of two, so loading repairs the alpha side: slot 0's alpha
    // is copied to slot 1 and the stored time 1234 gives way to 0 and 65535.
    reader.stored["m_NumAlphaKeys"] = 1;
    reader.stored["atime0"] = 1234;
    GradientNEW g;
    g.Transfer(reader);

    ASSERT_EQ(reader.names.size(), 26u);
    EXPECT_EQ(reader.names[0], "key0");
    EXPECT_EQ(reader.names[8], "ctime0");
    EXPECT_EQ(reader.names[16], "atime0");
    EXPECT_EQ(reader.names[24], "m_NumColorKeys");
    EXPECT_EQ(reader.names[25], "m_NumAlphaKeys");
    EXPECT_TRUE(reader.allFlagged);
    // Eight colours of 4 bytes, sixteen times of 2 and two counts of 1 make 66, padded to 68.
    EXPECT_EQ(reader.bytes, 68);

    // The packed value holds red in its lowest byte, so 0x80102030 reads as red 0x30, green 0x20,
    // blue 0x10 and alpha 0x80.
    EXPECT_EQ(g.GetKey(0), ColorRGBA32(0x30, 0x20, 0x10, 0x80));
    EXPECT_EQ(g.GetNumAlphaKeys(), 2);
    EXPECT_EQ(AlphaTimes(g), (std::vector<int>{ 0, 65535 }));
    EXPECT_EQ(g.GetKey(1).a, 0x80);
    // The colour keys were valid and stay as stored.
    EXPECT_EQ(g.GetKey(1).r, 0);
    EXPECT_EQ(ColorTimes(g), (std::vector<int>{ 0, 65535 }));
}

TEST(Gradient, StoredKeyCountsBeyondTheSlotsAreRefused)
{
    CapturedLog log;
    GradientFieldTransfer reader;
    // Both counts fit the stored byte but exceed the eight slots. Unless they were lowered to 8,
    // later loops over the keys would run past the arrays.
    reader.stored["m_NumColorKeys"] = 200;
    reader.stored["m_NumAlphaKeys"] = 9;
    GradientNEW g;
    g.Transfer(reader);
    EXPECT_EQ(g.GetNumColorKeys(), 8);
    EXPECT_EQ(g.GetNumAlphaKeys(), 8);
    EXPECT_EQ(log.Count("Gradient has 200 color keys, only 8 are used"), 1);
    EXPECT_EQ(log.Count("Gradient has 9 alpha keys, only 8 are used"), 1);

    // The lookup table then stays within its 16 entries.
    GradientLookup lookup;
    BuildGradientLookup(g, lookup);
    // No times were stored, so all sixteen read as 0 and merge into one entry.
    EXPECT_EQ(lookup.count, 1);
}

TEST(Gradient, EvaluateInterpolatesColourAndAlphaInFixedPoint)
{
    GradientNEW g;
    GradientColorKey colors[] = { ColorKey(0, 0, 1, 0.0f), ColorKey(1, 0.5f, 0, 1.0f) };
    GradientAlphaKey alphas[] = { { 1.0f, 0.0f }, { 0.0f, 0.5f } };
    g.SetKeys(colors, 2, alphas, 2);

    struct Case
    {
        float time;
        ColorRGBA32 expected;
    };
    // t = 0.5 -> 32768/65535 of the span: f8 = 128, so each channel moves
    // half way with the step floored (0 -> 255 lands on 127, 255 -> 0 on 127
    // as well, 0 -> 128 on 64).
    const Case cases[] = {
        { 0.0f, ColorRGBA32(0, 0, 255, 255) },
        { -3.0f, ColorRGBA32(0, 0, 255, 255) },
        { 0.5f, ColorRGBA32(127, 64, 127, 0) },
        { 0.25f, ColorRGBA32(63, 32, 191, 127) },
        { 1.0f, ColorRGBA32(255, 128, 0, 0) },
        { 7.0f, ColorRGBA32(255, 128, 0, 0) },
    };
    // At 0.25 the colour fraction is 64 of 256. Red gains 63.75, floored to 63, and blue changes
    // by -63.75, floored to -64, which gives 191. Alpha runs over its own shorter span and is
    // already half way, 255 - 128 = 127; after its last key at 0.5 it stays 0.
    for (const Case& c : cases)
    {
        ColorRGBA32 out;
        Gradient::Evaluate(out, g, c.time);
        EXPECT_EQ(out, c.expected) << c.time;
    }

    ColorRGBA32 out;
    // NaN is neither below nor above any time, so clamping has to handle it; the result must equal
    // that of time 0.
    Gradient::Evaluate(out, g, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(out, ColorRGBA32(0, 0, 255, 255));
}

TEST(Gradient, LookupColoursComeFromEvaluation)
{
    GradientNEW g;
    GradientColorKey colors[] = { ColorKey(1, 0, 0, 0.0f), ColorKey(0, 0, 1, 1.0f) };
    GradientAlphaKey alphas[] = { { 1.0f, 0.0f }, { 0.0f, 0.5f }, { 1.0f, 1.0f } };
    g.SetKeys(colors, 2, alphas, 3);
    GradientLookup lookup;
    BuildGradientLookup(g, lookup);
    ASSERT_EQ(lookup.count, 3);
    for (int k = 0; k < lookup.count; ++k)
    {
        ColorRGBA32 expected;
        // Dividing by 65535 turns the stored time back into the float that Evaluate takes, and it
        // must round to the same step again for the colours to match.
        Gradient::Evaluate(expected, g, float(lookup.times[k]) / 65535.0f);
        EXPECT_EQ(lookup.colors[k], expected) << k;
    }
    // Entry 1 lies exactly on the alpha key at 0.5, so its alpha is that key's 0, while its colour
    // is interpolated because no colour key is there.
    EXPECT_EQ(lookup.colors[1].a, 0);
    EXPECT_EQ(lookup.colors[2], ColorRGBA32(0, 0, 255, 255));
}
