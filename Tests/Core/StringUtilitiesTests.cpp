#include "Runtime/Core/StringUtilities.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
TEST(StringUtilitiesTest, FormatStringCutsResultsAt10239Characters)
{
    std::string longText(20000, 'x');
    EXPECT_EQ(FormatString("%s", longText.c_str()).size(), 10239u);
    EXPECT_EQ(FormatTempString("%s", longText.c_str()).size(), 10239u);
    EXPECT_EQ(FormatString("%d-%s-%.2f", 5, "a", 0.5), "5-a-0.50");
    EXPECT_EQ(FormatTempString("%03i", 7), TempString("007"));
}

TEST(StringUtilitiesTest, StringToFloatReadsSignDigitsAndFraction)
{
    struct Case
    {
        const char* text;
        float value;
        int consumed;
    };
    const Case cases[] = {
        {"-12.5x", -12.5f, 5}, {".5", 0.5f, 2},   {"abc", 0.0f, 0},   {"+3", 3.0f, 2},       {"7.", 7.0f, 2},
        {"1e5", 1.0f, 1},      {" 1", 0.0f, 0},   {"-", 0.0f, 1},     {"0.125", 0.125f, 5}, {"", 0.0f, 0},
        {"123456", 123456.0f, 6},
    };
    for (const Case& c : cases)
    {
        int consumed = -1;
        EXPECT_FLOAT_EQ(StringToFloat(c.text, &consumed), c.value) << c.text;
        EXPECT_EQ(consumed, c.consumed) << c.text;
    }
    EXPECT_FLOAT_EQ(StringToFloat("2.25"), 2.25f);
}

TEST(StringUtilitiesTest, CompareReturnsDifferenceOfFirstDifferingSignedBytes)
{
    struct Case
    {
        const char* a;
        const char* b;
        int ignoringCase;
        int exact;
    };
    const Case cases[] = {
        {"Batchmode", "batchMODE", 0, 'B' - 'b'},
        {"same", "same", 0, 0},
        {"a", "B", 'a' - 'b', 'a' - 'B'},
        {"abc", "ab", 'c', 'c'},
        {"ab", "abc", -'c', -'c'},
        // Folding happens before the difference is taken.
        {"[", "A", '[' - 'a', '[' - 'A'},
        // Bytes above 0x7f count as negative.
        {"\xe9", "a", -23 - 'a', -23 - 'a'},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CompareIgnoreCase(c.a, c.b), c.ignoringCase) << c.a << " / " << c.b;
        EXPECT_EQ(CompareStrings(c.a, c.b), c.exact) << c.a << " / " << c.b;
    }
    EXPECT_EQ(CompareIgnoreCase(std::string("AUTOMATED"), std::string("automated")), 0);
}

TEST(StringUtilitiesTest, StartsWithComparesOverPrefixLength)
{
    EXPECT_TRUE(StartsWith("batchmode", "batch"));
    EXPECT_FALSE(StartsWith("bat", "batch"));
    EXPECT_FALSE(StartsWith("Batchmode", "batch"));
    EXPECT_TRUE(StartsWith(std::string("x"), ""));
}

TEST(StringUtilitiesTest, IntegerConversions)
{
    EXPECT_EQ(StringToInt("42"), 42);
    EXPECT_EQ(StringToInt("-7xyz"), -7);
    EXPECT_EQ(StringToInt("  12"), 12);
    EXPECT_EQ(StringToInt("abc"), 0);
    EXPECT_EQ(StringToInt(std::string("+9")), 9);
    EXPECT_EQ(IntToString(-5), "-5");
    EXPECT_EQ(IntToString(2147483647), "2147483647");
}

TEST(StringUtilitiesTest, HexRoundTripsInEitherCase)
{
    unsigned char byte = 0;
    EXPECT_TRUE(HexToBytes("1a", 1, &byte));
    EXPECT_EQ(byte, 0x1A);
    EXPECT_EQ(BytesToHex(&byte, 1), "1a");

    unsigned char colour[4] = {};
    EXPECT_TRUE(HexToBytes("Ff80c0A0", 4, colour));
    EXPECT_EQ(colour[0], 0xFF);
    EXPECT_EQ(colour[1], 0x80);
    EXPECT_EQ(colour[2], 0xC0);
    EXPECT_EQ(colour[3], 0xA0);

    unsigned char all[256];
    for (int i = 0; i < 256; ++i)
        all[i] = (unsigned char)i;
    std::string hex = BytesToHex(all, 256);
    ASSERT_EQ(hex.size(), 512u);
    EXPECT_EQ(hex.substr(0, 8), "00010203");
    EXPECT_EQ(hex.substr(508), "feff");
    unsigned char back[256] = {};
    EXPECT_TRUE(HexToBytes(hex.c_str(), 256, back));
    EXPECT_EQ(memcmp(all, back, 256), 0);
}

TEST(StringUtilitiesTest, HexToBytesRefusesNonDigitsAndShortText)
{
    unsigned char bytes[2] = {0x55, 0x55};
    EXPECT_FALSE(HexToBytes("zz", 1, bytes));
    EXPECT_EQ(bytes[0], 0);
    // The text ends after one digit: nothing beyond its terminator is read.
    bytes[0] = bytes[1] = 0x55;
    EXPECT_FALSE(HexToBytes("1", 2, bytes));
    EXPECT_EQ(bytes[0], 0x10);
    EXPECT_EQ(bytes[1], 0);
}

TEST(StringUtilitiesTest, ConcatenationHelpers)
{
    EXPECT_EQ(ConcatStrings("ab", "cd"), "abcd");
    EXPECT_EQ(ConcatStrings("", ""), "");
    EXPECT_EQ(AppendToString("path/", "file.txt"), "path/file.txt");
    EXPECT_EQ(CFStringToString(nullptr), "");
    EXPECT_EQ(CFStringToString("gr\xc3\xbc\xc3\x9f"), "gr\xc3\xbc\xc3\x9f");
}

TEST(StringUtilitiesTest, VersionStringToNumberPacksOneDigitPerNibble)
{
    struct Case
    {
        const char* text;
        uint32_t number;
    };
    const Case cases[] = {
        {"4.5.2f1", 0x04528001}, {"4.5.2", 0x04528000},   {"4.5.2b3", 0x04526003}, {"4.5.2a1", 0x04524001},
        {"4.5.2d9", 0x04522009}, {"4.5.2F1", 0x04528001}, {"4.5.2r1", 0x04528001}, {"4.5.2p1", 0x04520001},
        {"10.1.0f2", 0x10108002}, {"4.5.2f123", 0x04528123}, {"4.5.2f12345", 0x04528123}, {"4", 0x04008000},
        {"4.5", 0x04508000},     {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VersionStringToNumber(c.text), c.number) << c.text;

    EXPECT_LT(VersionStringToNumber("4.5.2a1"), VersionStringToNumber("4.5.2b1"));
    EXPECT_LT(VersionStringToNumber("4.5.2b9"), VersionStringToNumber("4.5.2f1"));
}

TEST(StringUtilitiesTest, VersionStringNonDigitsDoNotSpillIntoOtherFields)
{
    // A character other than a digit where a digit belongs reads as 0.
    EXPECT_EQ(VersionStringToNumber("4.x.2f1"), 0x04028001u);
    EXPECT_EQ(VersionStringToNumber("4.5.2f-1"), 0x04528001u);
}
} // namespace
