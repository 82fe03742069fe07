/*
 * Covers path string helpers, command-line switches, application folders and recursive folder
 * creation. The string tests compare plain inputs and results. The command line and the folder
 * overrides are state shared by the whole process, so tests that set them put them back
 * afterwards. Tests that touch the disk work inside the fixture's own folder.
 */
#include "Runtime/Core/Files/ApplicationPaths.h"
#include "Runtime/Core/Files/CommandLine.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Tests/Core/FilesTestFolder.h"

#include <gtest/gtest.h>

namespace
{
struct PathCase
{
    const char* input;
    const char* expected;
};

TEST(PathNames, JoinPathPutsExactlyOneSlashBetweenTheParts)
{
    EXPECT_EQ(JoinPath("a/", "/b"), "a/b");
    EXPECT_EQ(JoinPath("a", "b"), "a/b");
    EXPECT_EQ(JoinPath("a/", "b"), "a/b");
    EXPECT_EQ(JoinPath("a", "/b"), "a/b");
    // An empty part adds no slash, so the other part comes back unchanged.
    EXPECT_EQ(JoinPath("", "b"), "b");
    EXPECT_EQ(JoinPath("a", ""), "a");
    EXPECT_EQ(JoinPath("/", "/b"), "/b");
}

TEST(PathNames, ExtensionsBelongToTheLastComponentOnly)
{
    // The dot in "dir.x/file" belongs to a folder and does not count. Only the text after the last
    // dot is the extension, so "b.tar.gz" gives "gz", and a leading dot counts like any other.
    const PathCase extensions[] = {
        {"dir.x/file", ""}, {"a/b.tar.gz", "gz"}, {"file.", ""}, {"noext", ""}, {".hidden", "hidden"}};
    for (const PathCase& c : extensions)
        EXPECT_EQ(GetExtension(c.input), c.expected) << c.input;

    // A trailing dot is removed even though the extension after it is empty.
    const PathCase removed[] = {
        {"dir.x/file", "dir.x/file"}, {"a/b.tar.gz", "a/b.tar"}, {"file.", "file"}, {"noext", "noext"}};
    for (const PathCase& c : removed)
        EXPECT_EQ(RemoveExtension(c.input), c.expected) << c.input;

    // An empty extension adds no dot.
    EXPECT_EQ(AppendExtension("name", ""), "name");
    EXPECT_EQ(AppendExtension("name", "txt"), "name.txt");
}

TEST(PathNames, ParentAndFileNameSplitAtTheLastSlash)
{
    EXPECT_EQ(GetParentPath("a/b/c"), "a/b");
    EXPECT_EQ(GetParentPath("c"), "");
    // A file directly under the root gives an empty parent, the same as a bare name, so the result
    // cannot tell the two apart.
    EXPECT_EQ(GetParentPath("/c"), "");
    EXPECT_EQ(GetFileName("a/b/c.txt"), "c.txt");
    EXPECT_EQ(GetFileName("c.txt"), "c.txt");
    EXPECT_EQ(GetFileName("a/"), "");
}

TEST(PathNames, SplitStringDropsEmptyPieces)
{
    const char text[] = "//a/bc///d/";
    // The length leaves out the terminating zero, which would otherwise become part of the text to
    // split.
    const std::vector<std::string> pieces = SplitString(text, sizeof(text) - 1, '/');
    EXPECT_EQ(pieces, (std::vector<std::string>{"a", "bc", "d"}));
    EXPECT_TRUE(SplitString("", 0, '/').empty());
}

TEST(CommandLine, BatchModeSwitchIgnoresCase)
{
    const char* arguments[] = {"player", "-BatchMode"};
    SetupCommandLine(2, arguments);
    EXPECT_TRUE(IsBatchMode());
    EXPECT_FALSE(IsAutomatedMode());
    EXPECT_FALSE(IsInteractiveMode());

    const char* automated[] = {"player", "-AUTOMATED"};
    SetupCommandLine(2, automated);
    // Setting up a new command line replaces the old one, so the earlier batch switch no longer
    // counts.
    EXPECT_FALSE(IsBatchMode());
    EXPECT_TRUE(IsAutomatedMode());
    EXPECT_FALSE(IsInteractiveMode());

    // Without the dash the word is not a switch, and the run stays interactive.
    const char* plain[] = {"player", "batchmode"};
    SetupCommandLine(2, plain);
    EXPECT_TRUE(IsInteractiveMode());
    // Leaves an empty command line for the tests that follow.
    SetupCommandLine(0, nullptr);
}

TEST(CommandLine, ValuesRunFromTheSwitchToTheNextDashedArgument)
{
    const char* arguments[] = {"player", "-LEVEL", "3", "4", "-x", "5"};
    SetupCommandLine(6, arguments);
    // Names are given without the dash and matched without regard to case. The values of -LEVEL
    // stop at -x, so 5 belongs to x.
    EXPECT_EQ(GetCommandLineValues("level"), (std::vector<std::string>{"3", "4"}));
    EXPECT_EQ(GetFirstCommandLineValue("level"), "3");
    EXPECT_EQ(GetCommandLineValues("x"), (std::vector<std::string>{"5"}));
    EXPECT_TRUE(GetCommandLineValues("missing").empty());
    // A missing switch gives an empty string; HasCommandLineArgument tells whether it was there at
    // all.
    EXPECT_EQ(GetFirstCommandLineValue("missing"), "");
    EXPECT_TRUE(HasCommandLineArgument("Level"));
    // A value following a switch is not itself an argument name.
    EXPECT_FALSE(HasCommandLineArgument("3"));
    SetupCommandLine(0, nullptr);
}

class ApplicationPathsTest : public ::testing::Test
{
protected:
    // Runs even when an ASSERT ends a test early, so no override reaches the next test.
    void TearDown() override { ClearApplicationFoldersOverride(); }
    FilesTestFolder folder;
};

TEST_F(ApplicationPathsTest, DataAndStreamingFoldersLieInTheBundle)
{
    // The trailing slash must not be doubled in the joined paths.
    SetApplicationFoldersOverride("/bundle/", "", "");
    EXPECT_EQ(GetDataPath(), "/bundle/Data");
    EXPECT_EQ(GetStreamingAssetsPath(), "/bundle/Data/Raw");
}

TEST_F(ApplicationPathsTest, UserFoldersAreCreatedOnceAndEmptyWhenThePlatformGivesNone)
{
    SetApplicationFoldersOverride("", folder / "docs/deep", folder / "caches");
    EXPECT_EQ(GetPersistentDataPath(), folder / "docs/deep");
    EXPECT_TRUE(DirectoryExists(folder / "docs/deep"));
    // The folder exists by now, and asking again gives the same path.
    EXPECT_EQ(GetPersistentDataPath(), folder / "docs/deep");
    EXPECT_EQ(GetTemporaryCachePath(), folder / "caches");

    // An override of empty strings is still an override: it means there are no user folders,
    // whereas clearing it brings back the XDG lookup.
    SetApplicationFoldersOverride("", "", "");
    EXPECT_EQ(GetPersistentDataPath(), "");
    EXPECT_EQ(GetTemporaryCachePath(), "");

    // A regular file stands where a parent folder is needed, so the folder cannot be made and the
    // path comes back empty.
    ASSERT_TRUE(WriteBytesToFile("x", 1, folder / "file"));
    SetApplicationFoldersOverride("", folder / "file/sub", "");
    EXPECT_EQ(GetPersistentDataPath(), "");
}

TEST_F(ApplicationPathsTest, UserFoldersFollowTheXdgBaseFolders)
{
    ClearApplicationFoldersOverride();
    const char* oldData = getenv("XDG_DATA_HOME");
    const char* oldCache = getenv("XDG_CACHE_HOME");
    // The values are copied because setenv may invalidate what getenv returned. The old pointers
    // serve afterwards only as null checks.
    const std::string savedData = oldData ? oldData : "";
    const std::string savedCache = oldCache ? oldCache : "";
    setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
    EXPECT_EQ(GetPersistentDataPath(), folder / "data/ardyn/Documents");
    EXPECT_EQ(GetTemporaryCachePath(), folder / "cache/ardyn");
    EXPECT_TRUE(DirectoryExists(folder / "cache/ardyn"));
    // The application's data folder ignores a documents override.
    SetApplicationFoldersOverride("", folder / "elsewhere", "");
    EXPECT_EQ(GetUserDataDirectory(), folder / "data/ardyn");
    ClearApplicationFoldersOverride();
    // A variable that was unset is unset again, since an empty value is not the same as none.
    oldData ? setenv("XDG_DATA_HOME", savedData.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    oldCache ? setenv("XDG_CACHE_HOME", savedCache.c_str(), 1) : unsetenv("XDG_CACHE_HOME");
}

TEST_F(ApplicationPathsTest, CreateDirectoryRecursiveMakesEveryMissingParent)
{
    EXPECT_EQ(CreateDirectoryRecursive(folder / "a/b/c"), 1);
    EXPECT_TRUE(DirectoryExists(folder / "a"));
    EXPECT_TRUE(DirectoryExists(folder / "a/b"));
    EXPECT_TRUE(DirectoryExists(folder / "a/b/c"));
    // A folder that already exists counts as success.
    EXPECT_EQ(CreateDirectoryRecursive(folder / "a/b/c"), 1);
}

TEST_F(ApplicationPathsTest, CreateDirectoryRecursiveStopsAtARegularFile)
{
    ASSERT_EQ(CreateDirectoryRecursive(folder / "a"), 1);
    ASSERT_TRUE(WriteBytesToFile("x", 1, folder / "a/b"));
    // A regular file fails both as the last component and as a parent, and it is left in place.
    EXPECT_EQ(CreateDirectoryRecursive(folder / "a/b"), 0);
    EXPECT_EQ(CreateDirectoryRecursive(folder / "a/b/c"), 0);
    EXPECT_TRUE(FileExists(folder / "a/b"));
}
} // namespace
