#include "Classes/ArdynAppController.h"
#include "Classes/ProgramEntry.h"

#include <gtest/gtest.h>

TEST(ProgramEntryTest, VersionFlagsCompareTheSystemVersionNumerically)
{
    struct Case
    {
        const char* version;
        bool os50, os60, os70, os80;
    } cases[] = {
        {"7.1", true, true, true, false},  {"10.0", true, true, true, true}, {"8.0", true, true, true, true},
        {"4.3", false, false, false, false}, {"6.1.3", true, true, false, false},
    };
    for (const Case& c : cases)
    {
        SetOSVersionFlags(c.version);
        const OSVersionFlags& flags = GetOSVersionFlags();
        EXPECT_EQ(c.os50, flags.os50OrNewer) << c.version;
        EXPECT_EQ(c.os60, flags.os60OrNewer) << c.version;
        EXPECT_EQ(c.os70, flags.os70OrNewer) << c.version;
        EXPECT_EQ(c.os80, flags.os80OrNewer) << c.version;
    }
}

TEST(ProgramEntryTest, ScriptImagesRegisterInOrderAndTheGyroscopeIsOff)
{
    RegisterStaticScriptImages();
    EXPECT_FALSE(GetGyroscopeUse());
    const std::vector<std::string> expected = {"RecordingBridge", "Game",        "System.Core",
                                               "System",          "ArdynEngine", "mscorlib"};
    EXPECT_EQ(expected, GetStaticScriptImageNames());
}

TEST(ProgramEntryTest, TheScreenSwitchGivesTheMainScreensSizeAndScale)
{
    struct Case
    {
        const char* text;
        bool accepted;
        int width, height;
        float scale;
    } cases[] = {
        {"480x320", true, 480, 320, 1.0f},
        {"320x480@2", true, 320, 480, 2.0f},
        {"1024x768@1.5", true, 1024, 768, 1.5f},
        {"0x320", false, 0, 0, 0},
        {"480x", false, 0, 0, 0},
        {"480x320@0.5", false, 0, 0, 0},
        {"480x320@", false, 0, 0, 0},
        {"480x320junk", false, 0, 0, 0},
        {"-480x320", false, 0, 0, 0},
        {"99999x10", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        int width = -1, height = -1;
        float scale = -1.0f;
        EXPECT_EQ(c.accepted, ParseScreenSwitch(c.text, width, height, scale)) << c.text;
        if (!c.accepted)
        {
            EXPECT_EQ(-1, width) << c.text;
            continue;
        }
        EXPECT_EQ(c.width, width) << c.text;
        EXPECT_EQ(c.height, height) << c.text;
        EXPECT_FLOAT_EQ(c.scale, scale) << c.text;
    }
}

TEST(DisplayLinkIntervalTest, TheTargetFrameRateGivesTheIntervalAtCreationAndWhenChanged)
{
    struct Case
    {
        int rate;
        int atCreation;
        int whenChanged;
    } cases[] = {
        {60, 1, 1}, {45, 1, 1}, {30, 2, 2}, {25, 2, 2}, {20, 3, 3}, {7, 8, 8},
        {1, 60, 60}, {0, 2, 1}, {-1, 2, 1}, {120, 1, 1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.atCreation, FrameIntervalAtCreation(c.rate)) << c.rate;
        EXPECT_EQ(c.whenChanged, FrameIntervalForChange(c.rate)) << c.rate;
    }
}
