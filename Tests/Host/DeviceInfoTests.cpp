/*
 * Checks queries about the device, its language, network, system version and paths. Most tests run
 * a table through a function that takes its input as an argument, then make a looser check on the
 * one that asks the real machine, whose answer can't be fixed here. The standard preferences and
 * the vendor identifier belong to the whole process, so one test forks a process for each run. The
 * tests that change the preferences name or the system version put it back.
 */
#include "Classes/Ardyn/DeviceInfo.h"
#include "Classes/Ardyn/SystemFunctions.h"
#include "Platform/Shell/SystemVersion.h"
#include "Platform/UserDefaults/UserDefaults.h"
#include "Tests/Support/FreshProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <set>

TEST(DeviceInfoTest, ModelsGiveTheirGenerationAndDensity)
{
    // Unknown names such as "x86_64" and "" give generation 0 but still a density of 320. Families
    // can differ within themselves: at scale 2 "iPad2,5" gives 326, while the other iPads here
    // give 260.
    struct Case
    {
        const char* model;
        int generation;
        float dpiAtScale2;
    } cases[] = {
        {"iPhone2,1", 3, 320},     {"iPhone3,1", 8, 320},   {"iPhone4,1", 11, 320},  {"iPhone5,2", 13, 320},
        {"iPhone5,3", 17, 320},    {"iPhone6,2", 18, 320},  {"iPod1,1", 4, 320},     {"iPod4,1", 9, 320},
        {"iPod5,1", 14, 320},      {"iPod7,1", 10003, 320}, {"iPad1,1", 7, 260},     {"iPad2,4", 10, 260},
        {"iPad2,5", 15, 326},      {"iPad3,3", 12, 260},    {"iPad3,4", 16, 260},    {"iPad4,4", 20, 260},
        {"iPhone9,1", 10001, 320}, {"iPad9,9", 10002, 260}, {"x86_64", 0, 320},      {"", 0, 320},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.generation, DeviceGenerationFromModel(c.model)) << c.model;
        // Takes the expected generation, not the computed one, so a wrong generation can't also
        // upset the density check.
        EXPECT_FLOAT_EQ(c.dpiAtScale2, ScreenDPIForModel(c.model, c.generation, 2.0f)) << c.model;
    }
    EXPECT_FALSE(GetHardwareModel().empty());
    EXPECT_EQ(0, ModelDeviceGeneration()); // this machine's model is of no device family
}

TEST(DeviceInfoTest, TheTargetResolutionSettingScalesOrFixesTheSize)
{
    // From 640 x 960, setting 3 scales by generation: 0.6 on 8 gives 384 x 576, 0.5 on 7 gives 320
    // x 480. Setting 7 fixes the size: 768 x 1024 is no even scale of the input. Settings 0 and 2
    // leave it alone.
    struct Case
    {
        int setting;
        int generation;
        int width, height;
    } cases[] = {
        {3, 8, 384, 576}, {3, 7, 320, 480}, {3, 18, 480, 720}, {4, 8, 512, 768}, {4, 7, 480, 720},
        {4, 13, 640, 960}, {5, 8, 320, 480}, {6, 0, 640, 960},  {7, 0, 768, 1024}, {0, 8, 640, 960},
        {2, 8, 640, 960},
    };
    for (const Case& c : cases)
    {
        // Zeroed for each row, so a size that was never written can't pass with the previous row's
        // result.
        int width = 0;
        int height = 0;
        TargetResolutionFor(c.setting, c.generation, 640, 960, width, height);
        EXPECT_EQ(c.width, width) << c.setting << " on " << c.generation;
        EXPECT_EQ(c.height, height) << c.setting << " on " << c.generation;
    }
}

namespace
{
// The vendor identifier a fork of a fresh process finds with the preferences file.
std::string VendorIdentifierOfAProcess(const std::string& preferences)
{
    int fds[2];
    if (pipe(fds) != 0)
        return "";
    // The child works on a copy of this process, so the identifier it makes dies with it and the
    // next call starts fresh again. Only the preferences file links the runs.
    const pid_t child = fork();
    if (child == 0)
    {
        close(fds[0]);
        SetStandardUserDefaultsName(preferences);
        // Opened here, so the bundle identifier names no other file.
        GetStandardUserDefaults();
        const std::string& identifier = GetVendorIdentifier();
        ssize_t written = write(fds[1], identifier.data(), identifier.size());
        (void)written;
        // Ends the child here without exit handlers or flushing inherited output buffers, so it
        // neither returns into the test nor prints the parent's output again.
        _exit(0);
    }
    // While the parent held a write end open, the read loop below would never see the end of the
    // pipe.
    close(fds[1]);
    std::string text;
    char buffer[64];
    ssize_t got;
    while ((got = read(fds[0], buffer, sizeof(buffer))) > 0)
        text.append(buffer, size_t(got));
    close(fds[0]);
    // Waits until the child is gone, so two runs never have the preferences file open at once.
    waitpid(child, nullptr, 0);
    return text;
}
} // namespace

TEST(DeviceInfoTest, TheVendorIdentifierIsKeptInThePreferencesAcrossRuns)
{
    // Each run is a fork of this process, which must not have opened its
    // preferences or made an identifier yet.
    if (RunsAloneInAChildProcess())
        return;
    // An array and not a literal, because mkdtemp writes the chosen name over the X's.
    char folder[] = "/tmp/ardyn-vendor-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    const std::string preferences = std::string(folder) + "/device.prefs";
    const std::string first = VendorIdentifierOfAProcess(preferences);
    // 32 hex digits and 4 hyphens. Stops the test on failure, as two failed runs would both return
    // "" and compare equal.
    ASSERT_EQ(36u, first.size());
    EXPECT_EQ(first, VendorIdentifierOfAProcess(preferences));
    {
        // A separate object on the same file: the standard preferences stay unopened in this
        // process, as the next fork needs. The block ends its life before that fork.
        UserDefaults stored(preferences);
        const UserDefaultsValue* value = stored.Get("ArdynVendorIdentifier");
        ASSERT_NE(nullptr, value);
        EXPECT_EQ(first, value->text);
        // A damaged value is replaced by a new identifier.
        stored.SetText("ArdynVendorIdentifier", "not an identifier");
        ASSERT_TRUE(stored.Synchronize());
    }
    const std::string replaced = VendorIdentifierOfAProcess(preferences);
    EXPECT_EQ(36u, replaced.size());
    EXPECT_NE(first, replaced);
    std::remove(preferences.c_str());
    rmdir(folder);
}

TEST(DeviceInfoTest, TheVendorIdentifierIsOneUuidForTheProcess)
{
    char folder[] = "/tmp/ardyn-vendor-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    SetStandardUserDefaultsName(std::string(folder) + "/device.prefs");
    GetStandardUserDefaults();
    const std::string& identifier = GetVendorIdentifier();
    ASSERT_EQ(36u, identifier.size());
    // Groups of 8, 4, 4, 4 and 12 digits put the first hyphen at index 8 and the version digit at
    // 8 + 1 + 4 + 1 = 14. Version 4 is the random kind.
    EXPECT_EQ('-', identifier[8]);
    EXPECT_EQ('4', identifier[14]);
    // Compares addresses: a second call must return the same string object, not an equal copy.
    EXPECT_EQ(&identifier, &GetVendorIdentifier());
    EXPECT_EQ("iOS", GetSystemName());
    ResetStandardUserDefaults();
    std::remove((std::string(folder) + "/device.prefs").c_str());
    rmdir(folder);
}

TEST(SystemFunctionsTest, LanguageCodesGiveTheirNumbers)
{
    // Region, encoding and modifier don't matter in rows like "en_US.UTF-8" and "de_DE@euro". Old
    // and new codes share a number, as "iw" and "he" do with 17. Whatever matches no language,
    // down to the single letter "e", gives 40.
    struct Case
    {
        const char* code;
        int number;
    } cases[] = {
        {"en_US.UTF-8", 10}, {"en", 10},  {"pt_BR", 28}, {"de_DE@euro", 15}, {"nb_NO", 26}, {"no", 26},
        {"iw_IL", 17},       {"he", 17},  {"in", 20},    {"hr_HR", 31},      {"sr", 31},    {"zh_TW", 6},
        {"C", 40},           {"POSIX", 40}, {"", 40},    {"xx", 40},         {"e", 40},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.number, SystemLanguageFromCode(c.code)) << c.code;
    EXPECT_EQ(40, SystemLanguageFromCode(nullptr));
    const int first = GetSystemLanguage();
    EXPECT_EQ(first, GetSystemLanguage());
}

TEST(SystemFunctionsTest, ReachabilityFollowsTheFlags)
{
    // An unread state gives 0 whatever the flags say. A required connection also turns 2 into 0,
    // but the carrier flag outweighs it and gives 1.
    struct Case
    {
        bool read;
        uint32_t flags;
        int expected;
    } cases[] = {
        {false, kReachable, 0},
        {true, 0, 0},
        {true, kReachable, 2},
        {true, kReachable | kCarrierNetwork, 1},
        {true, kReachable | kConnectionRequired, 0},
        {true, kReachable | kConnectionRequired | kCarrierNetwork, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, InternetReachabilityFromFlags(c.read, c.flags)) << c.flags;
    const int now = GetInternetReachability();
    EXPECT_TRUE(now == 0 || now == 2) << now;
}

TEST(SystemFunctionsTest, VersionRangesElapsedTimeDigestsAndPaths)
{
    // The version is shared by the process, so it is saved here and restored after the loop. The
    // checks between don't stop the test, so a failed row still reaches the restore.
    const std::string saved = GetShellSystemVersion();
    struct Case
    {
        const char* version;
        bool inRange;
    } cases[] = {{"4.3.3", true}, {"4.3", true}, {"5.0", false}, {"4.2", false}, {"4.10", true}};
    // The range includes its lower end and excludes its upper one. Parts compare as numbers:
    // "4.10" lies above "4.3", though as text it would sort below.
    for (const Case& c : cases)
    {
        SetShellSystemVersion(c.version);
        EXPECT_EQ(c.inRange, IsSystemVersionInRange("4.3", "5.0")) << c.version;
    }
    SetShellSystemVersion(saved);

    const double first = GetElapsedTime();
    const double second = GetElapsedTime();
    EXPECT_GE(first, 0.0);
    // Equal is allowed, since two quick calls may read the same clock value.
    EXPECT_GE(second, first);

    unsigned char digest[16];
    ASSERT_TRUE(ComputeMD5("abc", 3, digest));
    char hex[33];
    // Each step writes two digits and a terminator that the next step overwrites; the last one
    // lands at index 32.
    for (int i = 0; i < 16; ++i)
        std::snprintf(hex + i * 2, 3, "%02x", digest[i]);
    EXPECT_STREQ("900150983cd24fb0d6963f7d28e17f72", hex);

    std::string documents;
    std::string library;
    std::string caches;
    GetDocumentsPath(documents);
    GetLibraryPath(library);
    GetCachesPath(caches);
    ASSERT_FALSE(documents.empty());
    // Cuts the 9 characters of "Documents" off the end and adds "Library", so both folders must
    // share a parent and neither path may end in a slash.
    EXPECT_EQ(documents.substr(0, documents.size() - std::string("Documents").size()) + "Library", library);
    EXPECT_FALSE(caches.empty());
    EXPECT_GE(GetProcessorCount(), 1);
}
