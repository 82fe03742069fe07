/*
 * Checks the asset bundle cache against real folders and files below a folder of the test's own.
 * The fixture writes entry folders, each with a data file and an "__info" text that carries the
 * time of writing, then starts the cache, waits for its scan and compares counts, byte totals and
 * what is left on disk. Entries must be written before the start for the scan to find them; later
 * ones are handed over with RegisterEntry. Locks held by the fixture stand for downloads under
 * way.
 */
#include "Runtime/Core/Files/ApplicationPaths.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Serialize/AssetBundleCache.h"
#include "Tests/Core/FilesTestFolder.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{
const int kDay = 86400;

class AssetBundleCacheTest : public ::testing::Test
{
protected:
    // The folders are redirected before StartCache first asks for the manager, so the cache works
    // inside the test's folder, where shared points as well.
    void SetUp() override
    {
        SetApplicationFoldersOverride(folder / "bundle", folder / "documents", folder / "caches");
        shared = JoinPath(JoinPath(folder / "caches", "ArdynCache"), "Shared");
    }
    // Closing a descriptor releases its lock. The manager goes while the folder override still
    // holds, and the next test starts with a new one.
    void TearDown() override
    {
        for (int descriptor : locks)
            close(descriptor);
        DestroyCachingManager();
        ClearApplicationFoldersOverride();
    }

    // An entry folder with one file of size bytes and an "__info" with the text.
    std::string MakeEntry(const std::string& name, size_t size, const std::string& info)
    {
        const std::string entry = JoinPath(shared, name);
        CreateDirectoryRecursive(entry);
        const std::string data(size, 'd');
        WriteBytesToFile(data.data(), data.size(), JoinPath(entry, "CAB-data"));
        WriteBytesToFile(info.data(), info.size(), JoinPath(entry, "__info"));
        return entry;
    }
    std::string MakeEntryWrittenDaysAgo(const std::string& name, size_t size, int days)
    {
        // Entry times are in seconds: an entry 2 days old gets the current time less 172800. The
        // text below holds that time on its second line, then the number of files and their names.
        const long long time = (long long)std::time(nullptr) - (long long)days * kDay;
        return MakeEntry(name, size, FormatString("-1\n%lld\n1\nCAB-data\n", time));
    }
    // Holds an exclusive lock on the file, as a download in another process would.
    void Lock(const std::string& path)
    {
        const int descriptor = open(path.c_str(), O_CREAT | O_RDWR, 0644);
        // flock belongs to the open file, not to the process, so the cache meets this lock even
        // though it opens the file in the same process.
        ASSERT_EQ(flock(descriptor, LOCK_EX), 0);
        // The descriptor must stay open for as long as the lock is needed.
        locks.push_back(descriptor);
    }
    static size_t InfoSize(const std::string& entry) { return GetFileLength(JoinPath(entry, "__info")); }

    // Waiting for the scan makes the counts and the folders on disk settled before a test looks at
    // them.
    Cache& StartCache()
    {
        Cache& cache = GetCachingManager().GetCurrentCache();
        cache.WaitForScan();
        return cache;
    }

    FilesTestFolder folder;
    std::string shared;
    std::vector<int> locks;
};

TEST_F(AssetBundleCacheTest, TheScanCountsLiveEntriesAndDeletesExpiredOnes)
{
    struct Case
    {
        const char* name;
        int daysAgo; // -1: information that cannot be parsed
        bool kept;
    };
    // The entries of 149 and 151 days sit on either side of the expiry limit. Information that
    // cannot be parsed must not get an entry deleted.
    const Case cases[] = {
        {"fresh", 1, true},
        {"almost-expired", 149, true},
        {"expired", 151, false},
        {"unparseable", -1, true},
    };
    size_t expectedBytes = 0;
    for (const Case& c : cases)
    {
        const std::string entry = c.daysAgo < 0 ? MakeEntry(c.name, 1000, "not an entry\n")
                                                : MakeEntryWrittenDaysAgo(c.name, 1000, c.daysAgo);
        // An entry's size includes its information file: the unparseable one counts 1000 + 13
        // bytes.
        if (c.kept)
            expectedBytes += 1000 + InfoSize(entry);
    }
    Cache& cache = StartCache();
    EXPECT_TRUE(cache.IsReady());
    for (const Case& c : cases)
        EXPECT_EQ(DirectoryExists(JoinPath(shared, c.name)), c.kept) << c.name;
    EXPECT_EQ(cache.GetEntryCount(), 3u);
    EXPECT_EQ(cache.GetBytesUsed(), expectedBytes);
    // The unparseable entry counts as written at time 0, the oldest.
    EXPECT_EQ(cache.GetEntryFolders().front(), JoinPath(shared, "unparseable"));

    std::string info;
    ASSERT_TRUE(ReadFileToString(JoinPath(shared, "__info"), info));
    EXPECT_EQ(info, FormatString("%d\n1\n0\n", cache.GetExpirationTime()));
}

TEST_F(AssetBundleCacheTest, TheInformationOfAnEmptyCacheEndsWithZero)
{
    CreateDirectoryRecursive(shared);
    Cache& cache = StartCache();
    std::string info;
    ASSERT_TRUE(ReadFileToString(JoinPath(shared, "__info"), info));
    EXPECT_EQ(info, FormatString("%d\n1\n0\n", cache.GetExpirationTime()));
    const int now = int(std::time(nullptr));
    // The clock is read after the cache has started, so the cache's own time may be a little
    // earlier; 5 seconds allow for that.
    EXPECT_GE(cache.GetExpirationTime(), now + Cache::kDefaultExpirationDelay - 5);

    // A later start keeps the expiration time renewed, never an older one.
    DestroyCachingManager();
    EXPECT_GE(StartCache().GetExpirationTime(), now + Cache::kDefaultExpirationDelay - 5);
}

TEST_F(AssetBundleCacheTest, MakingRoomDeletesTheOldestEntriesFirstAndSkipsOnesInUse)
{
    const std::string oldest = MakeEntryWrittenDaysAgo("oldest", 1000, 40);
    // Second oldest on purpose: going by age alone, it would be the second entry to be deleted.
    const std::string inUse = MakeEntryWrittenDaysAgo("in-use", 1000, 30);
    const std::string middle = MakeEntryWrittenDaysAgo("middle", 1000, 20);
    const std::string newest = MakeEntryWrittenDaysAgo("newest", 1000, 10);
    Lock(JoinPath(inUse, "CAB-data"));
    Cache& cache = StartCache();
    ASSERT_EQ(cache.GetEntryCount(), 4u);
    // The four times have the same number of digits, so all the entries are equally large and one
    // size serves for each.
    const uint64_t entrySize = 1000 + InfoSize(oldest);
    ASSERT_EQ(cache.GetBytesUsed(), 4 * entrySize);

    // Room for two more entries within a quota of four: two must go.
    cache.SetMaximumBytes(4 * entrySize);
    // Four sizes are used and two more are asked for, so the use must fall to two: the oldest
    // goes, the locked one is passed over and the middle one goes instead.
    EXPECT_TRUE(cache.MakeRoom(2 * entrySize));
    EXPECT_FALSE(DirectoryExists(oldest));
    EXPECT_TRUE(DirectoryExists(inUse));
    EXPECT_FALSE(DirectoryExists(middle));
    EXPECT_TRUE(DirectoryExists(newest));
    EXPECT_EQ(cache.GetBytesUsed(), 2 * entrySize);

    // More than the unused entries hold: the one in use stays and the answer is no.
    EXPECT_FALSE(cache.MakeRoom(4 * entrySize));
    EXPECT_TRUE(DirectoryExists(inUse));
    // A refused request still deletes what it can on the way, so the newest entry is gone too.
    EXPECT_FALSE(DirectoryExists(newest));
    EXPECT_EQ(cache.GetEntryFolders(), std::vector<std::string>{inUse});
}

TEST_F(AssetBundleCacheTest, AnEntryWhoseFolderWentAwayIsForgottenWhenRoomIsMade)
{
    const std::string entry = MakeEntryWrittenDaysAgo("vanishing", 1000, 5);
    Cache& cache = StartCache();
    DeleteFileOrDirectory(entry);
    // With the quota equal to the bytes in use, any further request forces the cache to give up
    // its entry. The missing folder must count as freed, not as an entry in use.
    cache.SetMaximumBytes(cache.GetBytesUsed());
    EXPECT_TRUE(cache.MakeRoom(500));
    EXPECT_EQ(cache.GetEntryCount(), 0u);
    EXPECT_EQ(cache.GetBytesUsed(), 0u);
}

TEST_F(AssetBundleCacheTest, TemporaryFoldersOfEarlierRunsAreDeletedUnlessADownloadHoldsThem)
{
    const std::string temp = JoinPath(JoinPath(folder / "caches", "ArdynCache"), "Temp");
    const std::string abandoned = JoinPath(temp, "ABANDONED");
    const std::string noLock = JoinPath(temp, "NOLOCK");
    const std::string running = JoinPath(temp, "RUNNING");
    for (const std::string& path : {abandoned, noLock, running})
        CreateDirectoryRecursive(path);
    WriteBytesToFile("x", 1, JoinPath(abandoned, "__lock"));
    WriteBytesToFile("x", 1, JoinPath(noLock, "CAB-data"));
    WriteBytesToFile("x", 1, JoinPath(running, "__lock"));
    // Only a lock that is held keeps a folder: the abandoned one has a lock file as well, but
    // nobody holds it.
    Lock(JoinPath(running, "__lock"));

    StartCache();
    EXPECT_FALSE(DirectoryExists(abandoned));
    EXPECT_FALSE(DirectoryExists(noLock));
    EXPECT_TRUE(DirectoryExists(running));
}

TEST_F(AssetBundleCacheTest, EntryInformationIsReadBackAndNewTemporaryFoldersAreDistinct)
{
    Cache& cache = StartCache();
    // The folder is created by the call, not just named, as the checks below show.
    const std::string first = cache.GetNewTempFolder();
    const std::string second = cache.GetNewTempFolder();
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    EXPECT_TRUE(DirectoryExists(first));
    EXPECT_EQ(GetFileName(first).size(), 32u);

    const size_t written = cache.WriteEntryInfo(first, {"CAB-one", "CAB-two"});
    std::string info;
    ASSERT_TRUE(ReadFileToString(JoinPath(first, "__info"), info));
    EXPECT_EQ(written, info.size());
    int time = 0;
    ASSERT_TRUE(ReadEntryInfo(first, time));
    EXPECT_NEAR(time, int(std::time(nullptr)), 5);
    // The time read back goes into the expected text, so the comparison is exact whatever second
    // the file was written in.
    EXPECT_EQ(info, FormatString("-1\n%d\n2\nCAB-one\nCAB-two\n", time));
    // Nothing but the information file is left in the folder.
    std::set<std::string> entries;
    ListDirectory(first, entries);
    EXPECT_EQ(entries.size(), 1u);
}

TEST_F(AssetBundleCacheTest, EntriesRegisteredDuringUseAreCountedAndExpiredOnesRefused)
{
    Cache& cache = StartCache();
    // Both are written after the scan, so the cache learns of them only through RegisterEntry.
    const std::string live = MakeEntryWrittenDaysAgo("live", 300, 0);
    const std::string old = MakeEntryWrittenDaysAgo("old", 300, 200);
    cache.RegisterEntry(live, 300);
    // Registering an expired entry adds nothing to the count and deletes its folder.
    cache.RegisterEntry(old, 300);
    EXPECT_EQ(cache.GetEntryCount(), 1u);
    // The size given by the caller is taken as it is; the information file is not added, unlike in
    // the scan.
    EXPECT_EQ(cache.GetBytesUsed(), 300u);
    // Listed by the scan and registered by its download: counted once, with the later size.
    cache.RegisterEntry(live, 400);
    EXPECT_EQ(cache.GetEntryCount(), 1u);
    // The new size replaces the old one: 400, not 300 + 400.
    EXPECT_EQ(cache.GetBytesUsed(), 400u);
    EXPECT_FALSE(DirectoryExists(old));
}
} // namespace
