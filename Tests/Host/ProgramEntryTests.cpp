/*
 * Drives the start-up switch parsers, the system version flags, the gyroscope setting and the
 * frame-rate arithmetic through their free functions. Apart from the gyroscope test, each test
 * walks a table of inputs with the results expected for them. A parser returns whether it accepts
 * its input and hands the results back through reference parameters, so the tests fill those
 * beforehand and read from them whether a refused input left them alone. The version flags and the
 * gyroscope setting last between calls: the flags are set anew for each row, the gyroscope is
 * tried in a process of its own.
 */
#include "Classes/ArdynAppController.h"
#include "Classes/ProgramEntry.h"
#include "Runtime/Audio/AudioKit.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Tests/Support/FreshProcess.h"

#include <gtest/gtest.h>

TEST(ProgramEntryTest, VersionFlagsCompareTheSystemVersionNumerically)
{
    struct Case
    {
        // "10.0" is the row that a comparison as text would fail: '1' sorts before '8', so it
        // would count as older than 8.0.
        const char* version;
        bool os50, os60, os70, os80;
    } cases[] = {
        {"7.1", true, true, true, false},  {"10.0", true, true, true, true}, {"8.0", true, true, true, true},
        {"4.3", false, false, false, false}, {"6.1.3", true, true, false, false},
    };
    for (const Case& c : cases)
    {
        // From 8.0 to 4.3 all four flags have to fall back to false, so a call must write each
        // flag and not only raise some.
        SetOSVersionFlags(c.version);
        const OSVersionFlags& flags = GetOSVersionFlags();
        EXPECT_EQ(c.os50, flags.os50OrNewer) << c.version;
        EXPECT_EQ(c.os60, flags.os60OrNewer) << c.version;
        EXPECT_EQ(c.os70, flags.os70OrNewer) << c.version;
        EXPECT_EQ(c.os80, flags.os80OrNewer) << c.version;
    }
}

// The images load by name when the runtime starts; what their registration
// still decides is that the build never starts the gyroscope.
TEST(ProgramEntryTest, RegisteringTheScriptImagesTurnsTheGyroscopeOff)
{
    ExpectInAFreshProcess([] {
        const bool before = GetGyroscopeUse();
        RegisterStaticScriptImages();
        // A gyroscope that was off from the start would be off afterwards too, so the check needs
        // it on before the registration.
        if (!before || GetGyroscopeUse())
            return std::string("gyroscope use ") + (before ? "on" : "off") + " before the registration, " +
                   (GetGyroscopeUse() ? "on" : "off") + " after it";
        return std::string();
    });
}

TEST(ProgramEntryTest, TheScreenSwitchGivesTheMainScreensSizeAndScale)
{
    struct Case
    {
        const char* text;
        bool accepted;
        int width, height;
        // Without an @ part the scale is 1. A given scale may be a fraction, as 1.5, but 0.5 is
        // refused, and so is an @ with nothing after it.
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
            // "480x320junk" is good up to its trailing letters, so a width still at -1 shows that
            // it is not written before the whole text has passed.
            EXPECT_EQ(-1, width) << c.text;
            continue;
        }
        EXPECT_EQ(c.width, width) << c.text;
        EXPECT_EQ(c.height, height) << c.text;
        EXPECT_FLOAT_EQ(c.scale, scale) << c.text;
    }
}

TEST(ProgramEntryTest, TheFixedFrameDeltaSwitchTakesSecondsAboveZeroUpToOne)
{
    struct Case
    {
        const char* text;
        bool accepted;
        // Only plain decimals count: "1e-2" is refused although its value, 0.01, lies in the
        // range.
        double seconds;
    } cases[] = {
        {"0.02", true, 0.02}, {"1", true, 1.0},   {".5", true, 0.5},  {"0.0166667", true, 0.0166667},
        {"0", false, 0},      {"0.0", false, 0},  {"1.5", false, 0},  {"-0.02", false, 0},
        {"1e-2", false, 0},   {"nan", false, 0},  {"inf", false, 0},  {"0.02s", false, 0},
        {"1/60", false, 0},   {"", false, 0},     {".", false, 0},    {"0..1", false, 0},
    };
    for (const Case& c : cases)
    {
        double seconds = -1.0;
        EXPECT_EQ(c.accepted, ParseFixedFrameDeltaSwitch(c.text, seconds)) << c.text;
        EXPECT_DOUBLE_EQ(c.accepted ? c.seconds : -1.0, seconds) << c.text;
    }
}

TEST(ProgramEntryTest, TheAudioOutputSwitchNamesTheInStepNullOutputOrAWavFile)
{
    struct Case
    {
        const char* text;
        bool accepted;
        int output;
        const char* file;
    } cases[] = {
        {"nrt-null", true, AudioKit::kOutputNoSoundInStep, ""},
        {"wav:/tmp/match.wav", true, AudioKit::kOutputWavWriter, "/tmp/match.wav"},
        {"wav:", false, -1, "unchanged"},
        {"wav:/tmp/", false, -1, "unchanged"},
        {"null", false, -1, "unchanged"},
        {"NRT-NULL", false, -1, "unchanged"},
        {"sdl", false, -1, "unchanged"},
        {"", false, -1, "unchanged"},
    };
    for (const Case& c : cases)
    {
        int output = -1;
        // A start value that is not empty tells a cleared name from one left alone: "nrt-null" has
        // to empty it, a refused text has to keep it.
        std::string file = "unchanged";
        EXPECT_EQ(c.accepted, ParseAudioOutputSwitch(c.text, output, file)) << c.text;
        EXPECT_EQ(c.output, output) << c.text;
        EXPECT_EQ(c.file, file) << c.text;
    }
    // A relative file is the working folder's.
    int output = -1;
    std::string file;
    ASSERT_TRUE(ParseAudioOutputSwitch("wav:out/match.wav", output, file));
    EXPECT_EQ(ResolveAgainstWorkingDirectory("out/match.wav"), file);
    // The comparison above would also hold if the helper gave the relative path back, so the
    // leading slash is checked by itself.
    EXPECT_EQ('/', file[0]);
}

TEST(ProgramEntryTest, TheScreenshotSwitchTakesAFrameFromOneAndAFile)
{
    struct Case
    {
        std::vector<std::string> values;
        bool accepted;
        uint64_t frame;
        const char* file;
    } cases[] = {
        {{"30", "/tmp/menu.png"}, true, 30, "/tmp/menu.png"},
        {{"1", "/tmp/first.png"}, true, 1, "/tmp/first.png"},
        {{"0", "/tmp/none.png"}, false, 0, ""},
        {{"-3", "/tmp/x.png"}, false, 0, ""},
        {{"3x", "/tmp/x.png"}, false, 0, ""},
        {{"30"}, false, 0, ""},
        {{"30", "/tmp/"}, false, 0, ""},
        {{"30", "/tmp/a.png", "/tmp/b.png"}, false, 0, ""},
        {{}, false, 0, ""},
    };
    for (const Case& c : cases)
    {
        uint64_t frame = 0;
        std::string file;
        EXPECT_EQ(c.accepted, ParseScreenshotAtSwitch(c.values, frame, file)) << c.values.size();
        EXPECT_EQ(c.frame, frame);
        EXPECT_EQ(c.file, file);
    }
}

TEST(DisplayLinkIntervalTest, TheTargetFrameRateGivesTheIntervalAtCreationAndWhenChanged)
{
    struct Case
    {
        int rate;
        // Both intervals are 60 divided by the rate, rounded down and at least 1: 25 gives 2, 7
        // gives 8, and 120 gives 0, raised to 1. They differ only for a rate of 0 or less, where
        // creation takes 2, the same as for a rate of 30, and a change takes 1.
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
