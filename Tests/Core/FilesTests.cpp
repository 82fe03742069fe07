/*
 * Runs the file layer against the real file system: positions in open files, whole-file helpers,
 * folder operations, lock checks and cache entry names, followed by text preferences and the copy
 * buffer. File tests use a fixture with a temporary folder of its own, and CapturedLog shows which
 * failures are logged. The current folder, the preference hooks and the copy buffer outlive a
 * single test, so they are reset afterwards. The tests need the POSIX calls and a system with
 * /dev/full, such as Linux.
 */
#include "Runtime/Core/Files/CacheInterface.h"
#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Files/Preferences.h"
#include "Tests/Support/CapturedLog.h"
#include "Tests/Core/FilesTestFolder.h"

#include <gtest/gtest.h>

#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <thread>

namespace
{
class FilesTest : public ::testing::Test
{
protected:
    // Runs even when an ASSERT ends the test early, and before the folder member is destroyed, so
    // the current folder is reset before the folder it may point to is deleted.
    void TearDown() override { ClearCurrentDirectory(); }
    FilesTestFolder folder;
};

TEST_F(FilesTest, WriteAtAndReadAtMoveThePosition)
{
    File file;
    ASSERT_TRUE(file.Open(folder / "data.bin", kWritePermission));
    EXPECT_TRUE(file.Write("hello", 5));
    EXPECT_EQ(file.GetPosition(), 5);
    // WriteAt moves to its offset first and leaves the position behind the written bytes: 10 + 5 =
    // 15. The skipped bytes 5 to 9 count towards the file length.
    EXPECT_TRUE(file.WriteAt(10, "world", 5));
    EXPECT_EQ(file.GetPosition(), 15);
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(GetFileLength(folder / "data.bin"), 15u);

    ASSERT_TRUE(file.Open(folder / "data.bin", kReadPermission));
    char buffer[8] = {};
    EXPECT_EQ(file.ReadAt(10, buffer, 5), 5u);
    EXPECT_EQ(std::string(buffer, 5), "world");
    EXPECT_EQ(file.GetPosition(), 15);
    // Reading past the end is a short read, not a failure.
    EXPECT_EQ(file.ReadAt(12, buffer, 8), 3u);
    // The position advances by the 3 bytes that were read, not by the 8 requested.
    EXPECT_EQ(file.GetPosition(), 15);
    // A negative offset reads nothing and leaves the position at -1. The next ReadAt recovers
    // because it brings its own offset.
    EXPECT_EQ(file.ReadAt(-4, buffer, 1), 0u);
    EXPECT_EQ(file.GetPosition(), -1);
    EXPECT_EQ(file.ReadAt(0, buffer, 5), 5u);
    EXPECT_EQ(std::string(buffer, 5), "hello");
}

TEST_F(FilesTest, AppendModeStartsAtTheEndOfTheFile)
{
    ASSERT_TRUE(WriteBytesToFile("abc", 3, folder / "log.txt"));
    File file;
    ASSERT_TRUE(file.Open(folder / "log.txt", kAppendPermission));
    // The position must already be 3 here, before anything has been written.
    EXPECT_EQ(file.GetPosition(), 3);
    EXPECT_TRUE(file.Write("de", 2));
    EXPECT_TRUE(file.Close());
    std::string text;
    EXPECT_TRUE(ReadFileToString(folder / "log.txt", text));
    EXPECT_EQ(text, "abcde");
}

TEST_F(FilesTest, OperationsWithoutAnOpenFileLogAndFail)
{
    CapturedLog log;
    File file;
    char byte;
    EXPECT_EQ(file.ReadAt(0, &byte, 1), 0u);
    EXPECT_FALSE(file.Write("x", 1));
    EXPECT_FALSE(file.WriteAt(0, "x", 1));
    // Closing a file that is not open counts as success and logs neither message.
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(log.Count("Reading failed because the file was not opened"), 1);
    // Write and WriteAt share one message, hence two.
    EXPECT_EQ(log.Count("Writing failed because the file was not opened"), 2);
}

TEST_F(FilesTest, AFailedCloseIsReportedAsFalse)
{
    // /dev/full accepts the buffered write and refuses it when the stream is flushed.
    CapturedLog log;
    File file;
    ASSERT_TRUE(file.Open("/dev/full", kWritePermission));
    // The four bytes stay in the stream's buffer, so success here does not mean they reached the
    // device; only the result of Close tells.
    EXPECT_TRUE(file.Write("data", 4));
    EXPECT_FALSE(file.Close());
    EXPECT_EQ(log.Count("Closing file /dev/full"), 1);
    // The file counts as closed even though Close failed, so the call cannot be repeated to save
    // the data.
    EXPECT_FALSE(file.IsOpen());
    // The helper opens, writes and closes in one call, so it has to pass on a failure that shows
    // up only at the close.
    EXPECT_FALSE(WriteBytesToFile("data", 4, "/dev/full"));
}

TEST_F(FilesTest, MissingFileWithRetriesTriesFiveTimesSilently)
{
    CapturedLog log;
    File file;
    // A steady clock is unaffected by changes to the system time. The bound below is 0.79 and not
    // 4 * 0.2 = 0.8 to leave room for rounding.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(file.Open(folder / "missing", kReadPermission, kFileFlagSilent | kFileFlagRetry));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Five attempts have four pauses of 0.2 seconds between them.
    EXPECT_GE(seconds, 0.79);
    EXPECT_TRUE(log.GetLines().empty());
}

TEST_F(FilesTest, RetryingOpenFindsAFileThatAppearsMeanwhile)
{
    const std::string path = folder / "late";
    std::thread writer([&] {
        // With tries 0.2 seconds apart, a file appearing after 0.3 seconds is missed by the first
        // ones but arrives well before the last at about 0.8 seconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        WriteBytesToFile("x", 1, path);
    });
    File file;
    EXPECT_TRUE(file.Open(path, kReadPermission, kFileFlagRetry));
    // The thread must be joined before the test ends: it uses path by reference, and destroying a
    // joinable std::thread terminates the program.
    writer.join();
}

TEST_F(FilesTest, FailedOpenIsLoggedUnlessSilent)
{
    CapturedLog log;
    File file;
    EXPECT_FALSE(file.Open(folder / "missing", kReadPermission));
    EXPECT_EQ(log.Count("Failed to open file at path: " + (folder / "missing")), 1);
    EXPECT_FALSE(file.Open(folder / "missing", kReadPermission, kFileFlagSilent));
    // The count is still 1, so the silent attempt added no message of its own.
    EXPECT_EQ(log.Count("Failed to open file at path:"), 1);
}

TEST_F(FilesTest, RelativePathsResolveAgainstTheCurrentFolder)
{
    SetCurrentDirectory(folder.Path());
    ASSERT_TRUE(WriteBytesToFile("12345", 5, "relative.txt"));
    EXPECT_TRUE(FileExists(folder / "relative.txt"));
    EXPECT_EQ(GetFileLength("relative.txt"), 5u);
    EXPECT_EQ(ToAbsolutePath("/abs/x"), "/abs/x");
    EXPECT_EQ(ToAbsolutePath("x"), folder / "x");
    // Without a current folder a relative path comes back unchanged.
    ClearCurrentDirectory();
    EXPECT_EQ(ToAbsolutePath("x"), "x");
}

TEST_F(FilesTest, WholeFileReadsFailOnShortOrMissingFiles)
{
    ASSERT_TRUE(WriteBytesToFile("abcdef", 6, folder / "six"));
    char buffer[8] = {};
    // Asking for fewer bytes than the file holds succeeds; only a file that is too short for the
    // request, as with 7 of 6 below, fails.
    EXPECT_TRUE(ReadFileToBuffer(folder / "six", buffer, 4));
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    EXPECT_FALSE(ReadFileToBuffer(folder / "six", buffer, 7));
    EXPECT_FALSE(ReadFileToBuffer(folder / "none", buffer, 1));

    // The old text makes it visible that a failed read also empties the output.
    std::string text = "stale";
    EXPECT_FALSE(ReadFileToString(folder / "none", text));
    EXPECT_EQ(text, "");
    EXPECT_EQ(GetFileLength(folder / "none"), 0u);
}

TEST_F(FilesTest, WholeFileStringReadsTakeOnlyRegularFilesWithinTheLimit)
{
    ASSERT_TRUE(WriteBytesToFile("abcdef", 6, folder / "six"));
    ASSERT_TRUE(CreateDirectory(folder / "folder"));
    struct Case
    {
        std::string path;
        size_t limit;
        bool read;
        const char* text;
    };
    // A folder opens and reports a huge length; a device reports none it holds.
    const Case cases[] = {
        {folder / "six", kReadFileToStringLimit, true, "abcdef"},
        {folder / "six", 6, true, "abcdef"},
        {folder / "six", 5, false, ""},
        {folder / "folder", kReadFileToStringLimit, false, ""},
        {"/dev/zero", kReadFileToStringLimit, false, ""},
        {"/dev/null", kReadFileToStringLimit, false, ""},
    };
    for (const Case& test : cases)
    {
        std::string text = "stale";
        EXPECT_EQ(ReadFileToString(test.path, text, test.limit), test.read) << test.path << " " << test.limit;
        EXPECT_EQ(text, test.text) << test.path;
    }
}

TEST_F(FilesTest, FolderOperations)
{
    EXPECT_TRUE(CreateDirectory(folder / "sub"));
    // Creating a folder that already exists succeeds, so callers need not test for it first. An
    // existing file of that name or a missing parent, as below, is a failure.
    EXPECT_TRUE(CreateDirectory(folder / "sub"));
    EXPECT_TRUE(DirectoryExists(folder / "sub"));
    EXPECT_FALSE(FileExists(folder / "sub"));
    ASSERT_TRUE(WriteBytesToFile("x", 1, folder / "sub/file"));
    EXPECT_FALSE(CreateDirectory(folder / "sub/file"));
    EXPECT_FALSE(CreateDirectory(folder / "missing/child"));

    EXPECT_TRUE(RenameFile(folder / "sub", folder / "moved"));
    EXPECT_TRUE(FileExists(folder / "moved/file"));
    // The source has already moved away, so there is nothing left to rename.
    EXPECT_FALSE(RenameFile(folder / "sub", folder / "again"));
}

TEST_F(FilesTest, DeleteRemovesFoldersDepthFirstWithoutFollowingLinks)
{
    FilesTestFolder outside;
    ASSERT_TRUE(WriteBytesToFile("keep", 4, outside / "kept"));
    ASSERT_EQ(CreateDirectory(folder / "a") && CreateDirectory(folder / "a/b"), true);
    ASSERT_TRUE(WriteBytesToFile("1", 1, folder / "a/b/c"));
    ASSERT_TRUE(WriteBytesToFile("2", 1, folder / "a/d"));
    // The link leads to a folder outside the deleted tree. Deletion must remove the link itself;
    // descending through it would destroy the file "kept".
    ASSERT_EQ(symlink(outside.Path().c_str(), (folder / "a/link").c_str()), 0);

    EXPECT_TRUE(DeleteFileOrDirectory(folder / "a"));
    EXPECT_FALSE(DirectoryExists(folder / "a"));
    EXPECT_TRUE(FileExists(outside / "kept"));
    // Deleting something that does not exist returns false.
    EXPECT_FALSE(DeleteFileOrDirectory(folder / "a"));
}

TEST_F(FilesTest, ListDirectorySkipsHiddenVersionControlAndTemporaryNames)
{
    // "build.TMP" shows that the temporary extension is matched regardless of case, and "cvs.txt"
    // that a longer name beginning with those letters is still listed.
    for (const char* name : {"CVS", "notes~", "build.TMP", ".hidden", "b.txt", "a", "cvs.txt"})
        ASSERT_TRUE(WriteBytesToFile("x", 1, folder / name));
    std::set<std::string> paths;
    EXPECT_TRUE(ListDirectory(folder.Path(), paths));
    EXPECT_EQ(paths, (std::set<std::string>{folder / "a", folder / "b.txt", folder / "cvs.txt"}));
    EXPECT_FALSE(ListDirectory(folder / "missing", paths));
}

TEST_F(FilesTest, AFileLockedElsewhereIsInUse)
{
    ASSERT_TRUE(CreateDirectory(folder / "entry"));
    ASSERT_TRUE(WriteBytesToFile("x", 1, folder / "entry/__lock"));
    // The lock file's mere existence does not count, only a lock held on it. The check must also
    // let go of any lock it takes, or the flock below would fail.
    EXPECT_FALSE(IsFileOrDirectoryInUse(folder / "entry"));

    FILE* holder = fopen((folder / "entry/__lock").c_str(), "rb");
    ASSERT_NE(holder, nullptr);
    // A flock belongs to the open file, not to the process, so a second open of the same path
    // conflicts with it and no helper process is needed.
    ASSERT_EQ(flock(fileno(holder), LOCK_EX | LOCK_NB), 0);
    EXPECT_TRUE(IsFileOrDirectoryInUse(folder / "entry/__lock"));
    // A folder counts as in use while the __lock file inside it is locked.
    EXPECT_TRUE(IsFileOrDirectoryInUse(folder / "entry"));
    // Closing the only descriptor releases the lock.
    fclose(holder);
    EXPECT_FALSE(IsFileOrDirectoryInUse(folder / "entry"));
    EXPECT_FALSE(IsFileOrDirectoryInUse(folder / "nothing"));
}

TEST_F(FilesTest, FolderSizeSumsNestedFiles)
{
    ASSERT_TRUE(CreateDirectory(folder / "x") && CreateDirectory(folder / "x/y") && CreateDirectory(folder / "x/y/z"));
    ASSERT_TRUE(WriteBytesToFile("12345", 5, folder / "x/a"));
    ASSERT_TRUE(WriteBytesToFile("123", 3, folder / "x/y/b"));
    ASSERT_TRUE(WriteBytesToFile("1234567", 7, folder / "x/y/z/c"));
    ASSERT_TRUE(WriteBytesToFile("99", 2, folder / "x/y/.hidden"));
    // 5 + 3 + 7 = 15. The two bytes of .hidden are left out, as hidden names are in ListDirectory.
    EXPECT_EQ(GetFolderSize(folder / "x"), 15);
    EXPECT_EQ(GetFolderSize(folder / "x/a"), 0);
    EXPECT_EQ(GetFolderSize(folder / "missing"), 0);
}

TEST(CacheEntryName, NamesTheWholeAddressWithoutItsQuery)
{
    const std::string url = "https://cdn.example.com/bundles/level.bundle";
    // The literal pins the naming scheme itself; comparing two calls with each other would not
    // notice if every name changed.
    EXPECT_EQ(ICache::MakeEntryName(url, 0), "b66ad7be89067b70c56be94e06bd737926342236");
    // The query is dropped before naming, so a changing token still leads to the same entry.
    EXPECT_EQ(ICache::MakeEntryName(url + "?token=secret&x=1", 0), ICache::MakeEntryName(url, 0));
    EXPECT_EQ(ICache::MakeEntryName(url, 3), "acc16ea553a07dae5c414ad372c31593405beee1");
    // The host and the folders are part of the name, so equal file names from different places do
    // not share an entry.
    EXPECT_NE(ICache::MakeEntryName("https://other.example.com/bundles/level.bundle", 0),
              ICache::MakeEntryName(url, 0));
    EXPECT_NE(ICache::MakeEntryName("https://cdn.example.com/old/level.bundle", 0), ICache::MakeEntryName(url, 0));
    EXPECT_EQ(RemoveURLQuery(url + "?token=secret"), url);
}

// One map for the whole run, reached by both hooks and by the test, which fills and inspects it
// directly.
std::map<std::string, std::string>& StoredPreferences()
{
    static std::map<std::string, std::string> stored;
    return stored;
}

std::string GetStoredString(const std::string& key, const std::string& defaultValue)
{
    auto it = StoredPreferences().find(key);
    return it == StoredPreferences().end() ? defaultValue : it->second;
}

void SetStoredString(const std::string& key, const std::string& value)
{
    StoredPreferences()[key] = value;
}

TEST(BoolPreferences, OnlyYesAndNoOverrideTheDefault)
{
    // Has to come before the hooks are installed: with no store to ask, the default is returned.
    EXPECT_TRUE(GetBoolPreference("anything", true));
    SetPlayerPrefsStringHooks(GetStoredString, SetStoredString);
    StoredPreferences() = {{"other", "maybe"}, {"off", "no"}, {"on", "yes"}, {"caps", "YES"}};
    EXPECT_TRUE(GetBoolPreference("other", true));
    // Here and in the next line the default is the opposite of the stored answer, so a result that
    // merely echoed the default would fail.
    EXPECT_FALSE(GetBoolPreference("off", true));
    EXPECT_TRUE(GetBoolPreference("on", false));
    // Matching is case-sensitive: "YES" is not recognised, so the default false is returned.
    EXPECT_FALSE(GetBoolPreference("caps", false));
    EXPECT_TRUE(GetBoolPreference("missing", true));
    SetBoolPreference("new", false);
    EXPECT_EQ(StoredPreferences()["new"], "no");
    SetBoolPreference("new", true);
    EXPECT_EQ(StoredPreferences()["new"], "yes");
    // The hooks are process-wide, so they are removed for the tests that follow.
    SetPlayerPrefsStringHooks(nullptr, nullptr);
}

TEST(CopyBuffer, KeepsTheLastText)
{
    EXPECT_EQ(GetCopyBuffer(), "");
    SetCopyBuffer("copied");
    EXPECT_EQ(GetCopyBuffer(), "copied");
    // Restores the empty text that the first check of this test relies on, so the test can be
    // repeated in one process.
    SetCopyBuffer("");
}
} // namespace
