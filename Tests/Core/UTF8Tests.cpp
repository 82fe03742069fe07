#include "Runtime/Core/Utilities/UTF8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct Converted
{
    bool ok;
    std::vector<uint16_t> units;
};

Converted Convert(const std::string& bytes)
{
    std::vector<uint16_t> target(bytes.size() + 1, 0xEEEE);
    int count = -1;
    Converted result;
    result.ok = ConvertUTF8toUTF16(bytes.data(), (int)bytes.size(), target.data(), count);
    result.units.assign(target.begin(), target.begin() + count);
    return result;
}

TEST(UTF8ToUTF16, ConvertsValidTextOfEveryLength)
{
    struct Case
    {
        std::string bytes;
        std::vector<uint16_t> units;
    };
    const Case cases[] = {
        {"abc", {'a', 'b', 'c'}},
        {"", {}},
        {"\xC3\xA9", {0x00E9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xEF\xBF\xBF", {0xFFFF}},
        // Above U+FFFF: a surrogate pair.
        {"\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},
        {"\xF4\x8F\xBF\xBF", {0xDBFF, 0xDFFF}},
        {"a\xF0\x90\x80\x80z", {'a', 0xD800, 0xDC00, 'z'}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        const Converted result = Convert(c.bytes);
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(c.units, result.units);
    }
}

TEST(UTF8ToUTF16, RefusesIllegalSequencesWithNoUnits)
{
    const std::string illegal[] = {
        "\xED\xA0\x80",         // an encoded surrogate
        "ab\xED\xA0\x80",       // also after valid text: nothing is kept
        "\x80",                 // a trailing byte alone
        "\xC0\xAF",             // overlong
        "\xC1\xBF",
        "\xE0\x9F\xBF",         // overlong three-byte form
        "\xF0\x8F\xBF\xBF",     // overlong four-byte form
        "\xF4\x90\x80\x80",     // beyond U+10FFFF
        "\xF5\x80\x80\x80",
        "\xC3\x28",             // not a trailing byte
        "\xED\x28\x80",         // not a trailing byte after a lead with an upper bound
        "\xF4\x28\x80\x80",
        "\xF8\x88\x80\x80\x80", // five-byte form
    };
    for (const std::string& bytes : illegal)
    {
        SCOPED_TRACE(testing::PrintToString(bytes));
        const Converted result = Convert(bytes);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.units.empty());
    }
}

TEST(UTF8ToUTF16, LeavesOutASequenceCutOffAtTheEnd)
{
    for (const std::string& bytes : {std::string("ab\xC3"), std::string("ab\xE2\x82"), std::string("ab\xF0\x9F\x98")})
    {
        const Converted result = Convert(bytes);
        EXPECT_TRUE(result.ok);
        EXPECT_EQ((std::vector<uint16_t>{'a', 'b'}), result.units);
    }
}

TEST(UTF8ToUTF16, CoreReportsWhereItStopped)
{
    // An encoded surrogate is illegal UTF-8 in both modes; the cursors stop in
    // front of it.
    const uint8_t surrogate[] = {'x', 0xED, 0xA0, 0x80};
    uint16_t target[4];
    for (bool lenient : {false, true})
    {
        const uint8_t* source = surrogate;
        uint16_t* cursor = target;
        EXPECT_EQ(kUTFSourceIllegal, ConvertUTF8toUTF16Core(&source, surrogate + 4, &cursor, target + 4, lenient));
        EXPECT_EQ(surrogate + 1, source);
        EXPECT_EQ(target + 1, cursor);
        EXPECT_EQ('x', target[0]);
    }

    // One unit of room left is not enough for a surrogate pair.
    const uint8_t pair[] = {'a', 0xF0, 0x9F, 0x98, 0x80};
    const uint8_t* source = pair;
    uint16_t* cursor = target;
    EXPECT_EQ(kUTFTargetExhausted, ConvertUTF8toUTF16Core(&source, pair + 5, &cursor, target + 2, true));
    EXPECT_EQ(pair + 1, source);
    EXPECT_EQ(target + 1, cursor);

    // A sequence running past the end.
    source = pair;
    cursor = target;
    EXPECT_EQ(kUTFSourceExhausted, ConvertUTF8toUTF16Core(&source, pair + 3, &cursor, target + 4, true));
    EXPECT_EQ(pair + 1, source);
}

TEST(UTF8ToUTF16, StringToArraySizesToTheUnitsWritten)
{
    dynamic_array<uint16_t> units;
    ConvertUTF8StringToUTF16Array(EngineString("h\xC3\xA9\xF0\x9F\x98\x80"), units);
    ASSERT_EQ(4u, units.size());
    EXPECT_EQ(0x00E9, units[1]);
    EXPECT_EQ(0xDE00, units[3]);

    ConvertUTF8StringToUTF16Array(EngineString("\xED\xA0\x80"), units);
    EXPECT_EQ(0u, units.size());
}
} // namespace
