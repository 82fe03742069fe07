/*
 * Checks the two-way mapping between key names and numeric codes. The lookups read shared tables
 * that exist only between InitKeyNameTables and CleanupKeyNameTables, so the fixture initialises
 * them before each of its tests. Samples, misses and a full sweep then go through
 * KeyCodeFromString and KeyCodeToString. In these lookups 0 stands for an unknown name and empty
 * text for a code without one.
 */
#include "Runtime/Player/KeyCodes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
class KeyCodesTest : public testing::Test
{
protected:
    void SetUp() override { InitKeyNameTables(); }
};

TEST_F(KeyCodesTest, NamesMapToTheirCodes)
{
    struct Case
    {
        const char* name;
        int code;
    };
    const Case cases[] = {
        {"backspace", 8},   {"space", 32},       {"\"", 34},          {"$", 36},
        {"&", 38},          {"0", 48},           {"9", 57},           {"@", 64},
        {"\\", 92},         {"`", 96},           {"a", 97},           {"z", 122},
        {"delete", 127},    {"world 0", 160},    {"world 95", 255},   {"[0]", 256},
        {"[9]", 265},       {"[+]", 270},        {"enter", 271},      {"left", 276},
        {"page down", 281}, {"f1", 282},         {"f15", 296},        {"numlock", 300},
        {"left ctrl", 306}, {"left cmd", 310},   {"alt gr", 313},     {"undo", 322},
        {"mouse 0", 323},   {"mouse 6", 329},    {"joystick button 0", 330},
        {"joystick button 19", 349},             {"joystick 1 button 0", 350},
        {"joystick 11 button 19", 569},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.code, KeyCodeFromString(c.name)) << c.name;
        EXPECT_EQ(c.name, KeyCodeToString(c.code)) << c.code;
    }
}

// No trimming or case folding takes place: "space" gives 32, but "Space" and "space " both give 0.
TEST_F(KeyCodesTest, LookupIsExactAndCaseSensitive)
{
    EXPECT_EQ(0, KeyCodeFromString("Space"));
    EXPECT_EQ(0, KeyCodeFromString("space "));
    EXPECT_EQ(0, KeyCodeFromString(""));
    EXPECT_EQ(0, KeyCodeFromString("joystick 12 button 0"));
    EXPECT_EQ(0, KeyCodeFromString("A"));
}

TEST_F(KeyCodesTest, CodesWithoutNameGiveEmptyText)
{
    for (int code : {-1, 0, 1, 37, 65, 90, 123, 126, 128, 159, 297, 299, 570, 100000})
        EXPECT_EQ("", KeyCodeToString(code)) << code;
}

TEST_F(KeyCodesTest, TableHolds478DistinctNames)
{
    std::set<std::string> names;
    int named = 0;
    // The sweep starts below zero and runs well past 569, the highest code sampled above, so a
    // stray name outside the expected range would raise the count.
    for (int code = -10; code < 1000; ++code)
    {
        std::string name = KeyCodeToString(code);
        if (name.empty())
            continue;
        ++named;
        names.insert(name);
        EXPECT_EQ(code, KeyCodeFromString(name)) << name;
    }
    EXPECT_EQ(478, named);
    EXPECT_EQ(478u, names.size());
}

TEST_F(KeyCodesTest, SecondInitialisationKeepsTheTables)
{
    InitKeyNameTables();
    EXPECT_EQ(32, KeyCodeFromString("space"));
}

// A plain TEST, because it drives the table lifetime itself. It ends with the tables initialised
// again.
TEST(KeyCodesLifetime, CleanupForgetsAllNamesUntilTheNextInitialisation)
{
    InitKeyNameTables();
    CleanupKeyNameTables();
    EXPECT_EQ(0, KeyCodeFromString("space"));
    EXPECT_EQ("", KeyCodeToString(32));
    InitKeyNameTables();
    EXPECT_EQ(32, KeyCodeFromString("space"));
}
} // namespace
