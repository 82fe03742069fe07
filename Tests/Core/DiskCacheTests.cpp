/*
 * Runs whole asset-bundle downloads through WebArchiveDecompressor and checks which files reach
 * the disk cache, which are loaded from memory instead, and what error text comes back.
 * FolderCache plays the cache in a test folder and records each committed entry, while
 * CountingPersistentManager records the names loaded from memory. The fixture installs both before
 * a test and unhooks them afterwards. Most tests build an archive, pass it to Download, which
 * polls until the decompressor is done, and then compare the folders and the two records.
 */
#include "Runtime/Core/Files/CacheInterface.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Core/Streams/FileStream.h"
#include "Runtime/Core/Streams/PersistentManagerInterface.h"
#include "Runtime/Core/Streams/WebArchiveDecompressor.h"
#include "Runtime/Core/Thread.h"
#include "Tests/Support/CapturedLog.h"
#include "Tests/Core/FilesTestFolder.h"
#include "Tests/Core/WebArchiveBuilder.h"

#include <gtest/gtest.h>

#include <set>
#include <unistd.h>

namespace
{
// An asset-bundle cache over a test folder: entries below "Shared", temporary
// folders below "Temp", the entry information as a plain list of names.
class FolderCache : public ICache
{
public:
    explicit FolderCache(const std::string& root) : m_Root(root) {}

    uint64_t GetBytesUsed() const override { return bytesUsed; }
    uint64_t GetMaximumBytes() const override { return maximumBytes; }
    // Evicts nothing and only compares the request with what is free: with a maximum of 100 and
    // nothing used, 5300 bytes are refused. bytesUsed must not exceed maximumBytes, or the
    // unsigned difference wraps to a huge number.
    bool MakeRoom(uint64_t bytes) override
    {
        ++makeRoomCalls;
        return maximumBytes - bytesUsed >= bytes;
    }
    // Returns the path whether or not the folder exists. With create set, the parent is made first
    // and then the entry's own folder.
    std::string GetFolder(const std::string& subPath, bool create) override
    {
        const std::string folder = JoinPath(JoinPath(m_Root, "Shared"), subPath);
        if (create)
        {
            CreateDirectory(JoinPath(m_Root, "Shared"));
            CreateDirectory(folder);
        }
        return folder;
    }
    std::string GetNewTempFolder() override
    {
        CreateDirectory(JoinPath(m_Root, "Temp"));
        // The counter gives each folder of this cache its own name of 32 hex digits, the first
        // being 31 zeros and a 1.
        const std::string folder = JoinPath(JoinPath(m_Root, "Temp"), FormatString("%032x", ++m_TempCount));
        if (!CreateDirectory(folder))
            return std::string();
        // A file of this name in the new folder lands on a full disk.
        if (!fullDiskFileName.empty())
        {
            // The link is in place before the caller gets the folder. Opening that name for
            // writing follows it to the device, where Linux fails writes with "no space left".
            EXPECT_EQ(symlink("/dev/full", JoinPath(folder, fullDiskFileName).c_str()), 0);
        }
        return folder;
    }
    // Returns the number of bytes written, or 0 on failure. The text is two fixed lines, the file
    // count and one name per line, so CAB-one and CAB-two give 3 + 2 + 2 + 8 + 8 = 23 bytes.
    size_t WriteEntryInfo(const std::string& folder, const std::vector<std::string>& fileNames) override
    {
        std::string info = "-1\n0\n" + IntToString(int(fileNames.size())) + "\n";
        for (const std::string& name : fileNames)
            info += name + "\n";
        return WriteBytesToFile(info.data(), info.size(), JoinPath(folder, "__info")) ? info.size() : 0;
    }
    void RegisterEntry(const std::string& folder, uint64_t size) override
    {
        // One record per commit, so an empty list tells a test that nothing was committed.
        entries.push_back({folder, size});
        bytesUsed += size;
    }

    std::vector<std::string> ListShared() const { return List(JoinPath(m_Root, "Shared")); }
    std::vector<std::string> ListTemp() const { return List(JoinPath(m_Root, "Temp")); }
    static std::vector<std::string> List(const std::string& folder)
    {
        // The set sorts the paths, so tests must list their expected names in byte order:
        // capitals, then the underscore, then small letters. "__info" therefore follows "CAB-two"
        // but precedes "new-file".
        std::set<std::string> paths;
        ListDirectory(folder, paths);
        std::vector<std::string> names;
        for (const std::string& path : paths)
            names.push_back(GetFileName(path));
        return names;
    }

    struct Entry
    {
        std::string folder;
        uint64_t size;
    };
    std::vector<Entry> entries;
    uint64_t bytesUsed = 0;
    // One tebibyte, far more than the test archives need, so room runs out only where a test
    // lowers it.
    uint64_t maximumBytes = 1ull << 40;
    int makeRoomCalls = 0;
    // Read each time a temporary folder is made, so it has to be set before the download starts.
    std::string fullDiskFileName;

private:
    std::string m_Root;
    unsigned m_TempCount = 0;
};

// The provider is a plain function without arguments, so it can find the current test's cache only
// through this global.
FolderCache* gCache = nullptr;
ICache* CurrentTestCache()
{
    return gCache;
}

// Accepts every file and keeps only its name, so the set shows which files took the way through
// memory. Names stay until a test clears them.
class CountingPersistentManager : public IPersistentManager
{
public:
    void Lock() override {}
    void Unlock() override {}
    bool IsStreamLoaded(const std::string& path) override { return loaded.count(path) != 0; }
    bool LoadFileFromStream(const std::string& path, uint8_t**, uint32_t, uint32_t) override
    {
        loaded.insert(path);
        return true;
    }
    std::set<std::string> loaded;
};

const char kURL[] = "https://cdn.example.com/bundles/level.bundle";

class DiskCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cache = new FolderCache(root / "cache");
        CreateDirectory(root / "cache");
        gCache = cache;
        SetCurrentCacheProvider(CurrentTestCache);
        SetIPersistentManager(&manager);
    }
    void TearDown() override
    {
        // Both hooks are cleared before the cache is deleted, so no lookup can return a dangling
        // pointer.
        SetIPersistentManager(nullptr);
        SetCurrentCacheProvider(nullptr);
        gCache = nullptr;
        delete cache;
    }

    // Runs a whole download; returns its error text.
    std::string Download(const Bytes& archive, uint32_t crc = 0, const std::string& url = kURL, int version = 1)
    {
        // A crc of 0 lets any data through: the tests that leave it at its default succeed with
        // random contents.
        WebArchiveDecompressor* decompressor = WebArchiveDecompressor::Create(url.c_str(), version, crc);
        decompressor->Retain();
        decompressor->SetRegisterFiles(true);
        decompressor->Feed(archive.data(), archive.size(), true);
        bool done = false;
        // The update call has to be repeated for the download to finish. With 5 ms between rounds
        // the loop gives up after about ten seconds, and the check below then fails instead of the
        // test hanging.
        for (int i = 0; i < 2000 && !done; ++i)
        {
            UpdateWebArchiveDecompressors();
            done = decompressor->IsDone();
            if (!done)
                Thread::Sleep(0.005);
        }
        EXPECT_TRUE(done);
        // Copied into a string while the reference is still held, since the decompressor may be
        // gone after Release.
        const std::string error = decompressor->HasError() ? decompressor->GetError() : std::string();
        decompressor->Release();
        return error;
    }

    // Asks without creating, so a test that looks up the path doesn't itself put a folder into the
    // cache. The name is made from the address without a query, which is also where a download
    // with one must land.
    std::string EntryFolder(int version = 1) { return cache->GetFolder(ICache::MakeEntryName(kURL, version), false); }

    FilesTestFolder root;
    FolderCache* cache = nullptr;
    CountingPersistentManager manager;
};

// The seeds are fixed, so each call returns the same 5300 bytes and a checksum taken from one call
// fits the next.
std::vector<ArchiveFile> SmallFiles()
{
    return {{"CAB-one", RandomBytes(5000, 21)}, {"CAB-two", RandomBytes(300, 22)}};
}

// Describes one block per file, ending where that file ends. These offsets count uncompressed
// bytes, so they are the same for both kinds of archive.
Bytes Archive(const std::vector<ArchiveFile>& files, bool compressed)
{
    ArchiveLayout layout;
    layout.compressed = compressed;
    layout.blockEnds = FileEndOffsets(files);
    layout.blocksRequired = uint32_t(files.size());
    const Bytes data = BuildDataSection(files);
    return BuildWebArchive(layout, compressed ? LzmaCompress(data) : data);
}

Bytes ReadWholeFile(const std::string& path)
{
    std::string text;
    ReadFileToString(path, text);
    return Bytes(text.begin(), text.end());
}

TEST_F(DiskCacheTest, ACompleteDownloadEntersTheCacheUnderItsEntryName)
{
    const std::vector<ArchiveFile> files = SmallFiles();
    for (bool compressed : {true, false})
    {
        // Only the record is cleared. The first round's folder is still on disk, so the second
        // round also covers replacing an existing entry.
        cache->entries.clear();
        CapturedLog log;
        EXPECT_EQ(Download(Archive(files, compressed), CrcOfFiles(files), std::string(kURL) + "?token=secret"), "");
        ASSERT_EQ(cache->entries.size(), 1u) << compressed;
        EXPECT_EQ(cache->entries[0].folder, EntryFolder());
        EXPECT_EQ(FolderCache::List(EntryFolder()), (std::vector<std::string>{"CAB-one", "CAB-two", "__info"}));
        for (const ArchiveFile& file : files)
            EXPECT_EQ(ReadWholeFile(JoinPath(EntryFolder(), file.name)), file.data);
        const std::string info = "-1\n0\n2\nCAB-one\nCAB-two\n";
        // The size counts the info text as well: 5000 + 300 + 23 = 5323.
        EXPECT_EQ(cache->entries[0].size, 5000 + 300 + info.size());
        EXPECT_EQ(ReadWholeFile(JoinPath(EntryFolder(), "__info")), TextBytes(info));
        EXPECT_TRUE(cache->ListTemp().empty());
        // The address is shown without its query, which may carry a token.
        EXPECT_EQ(log.Count(std::string(kURL) + " cached to " + EntryFolder()), 1);
        EXPECT_EQ(log.Count("secret"), 0);
        EXPECT_TRUE(manager.loaded.empty());
    }
}

TEST_F(DiskCacheTest, AFullCacheFallsBackToMemoryWithoutAnError)
{
    // Less than the 5300 bytes of file data, so MakeRoom refuses although nothing is stored yet.
    cache->maximumBytes = 100;
    for (bool compressed : {true, false})
    {
        // Names left over from the first round would satisfy the comparison below even if the
        // second loaded nothing.
        manager.loaded.clear();
        EXPECT_EQ(Download(Archive(SmallFiles(), compressed)), "") << compressed;
        EXPECT_GE(cache->makeRoomCalls, 1);
        EXPECT_TRUE(cache->entries.empty());
        EXPECT_TRUE(cache->ListShared().empty());
        EXPECT_TRUE(cache->ListTemp().empty());
        EXPECT_EQ(manager.loaded, (std::set<std::string>{"CAB-one", "CAB-two"}));
    }
}

TEST_F(DiskCacheTest, WithoutACacheDownloadsStayInMemory)
{
    SetCurrentCacheProvider(nullptr);
    EXPECT_EQ(Download(Archive(SmallFiles(), true)), "");
    EXPECT_EQ(manager.loaded.size(), 2u);
}

TEST_F(DiskCacheTest, ASecondDownloadOfTheSameAddressAndVersionReplacesTheFirst)
{
    EXPECT_EQ(Download(Archive({{"old-file", RandomBytes(100, 1)}}, true)), "");
    ASSERT_TRUE(FileExists(JoinPath(EntryFolder(), "old-file")));
    EXPECT_EQ(Download(Archive({{"new-file", RandomBytes(100, 2)}}, true)), "");
    // The exact listing shows that the old entry was replaced and not merged with: old-file is
    // gone.
    EXPECT_EQ(FolderCache::List(EntryFolder()), (std::vector<std::string>{"__info", "new-file"}));
    // Another version is another entry.
    EXPECT_EQ(Download(Archive({{"v2-file", RandomBytes(100, 3)}}, true), 0, kURL, 2), "");
    EXPECT_TRUE(FileExists(JoinPath(EntryFolder(2), "v2-file")));
    EXPECT_TRUE(FileExists(JoinPath(EntryFolder(1), "new-file")));
}

TEST_F(DiskCacheTest, ABadCrcLeavesTheCacheUntouched)
{
    const std::vector<ArchiveFile> files = SmallFiles();
    const uint32_t right = CrcOfFiles(files);
    for (bool compressed : {true, false})
    {
        // The checksum covers all the files, so a mismatch is known only at the end of the data.
        // The empty folders below show that nothing is committed before that and that the
        // temporary files are removed.
        EXPECT_EQ(Download(Archive(files, compressed), right + 1),
                  FormatString("CRC Mismatch. Provided %x, calculated %x from downloaded data. Will not load AssetBundle",
                               right + 1, right));
        EXPECT_TRUE(cache->entries.empty());
        EXPECT_TRUE(cache->ListShared().empty());
        EXPECT_TRUE(cache->ListTemp().empty());
    }
}

TEST_F(DiskCacheTest, FileNamesThatLeaveTheFolderAreRefused)
{
    FilesTestFolder outside;
    // An absolute path in a different test folder, to catch a join that would let an absolute name
    // replace the cache folder.
    const std::string escape = outside / "escaped";
    // The bad file's bytes come after the first piece, so the cache stream has
    // already started and the download fails.
    for (const std::string& name : std::vector<std::string>{"../escaped", "a/../../escaped", escape, ""})
    {
        for (bool compressed : {true, false})
        {
            const std::vector<ArchiveFile> files = {{"CAB-big", RandomBytes(300000, 5)}, {name, TextBytes("bad")}};
            EXPECT_EQ(Download(Archive(files, compressed)), "Couldn't write to cache file!") << name;
            EXPECT_FALSE(FileExists(escape));
            // Seen from a folder inside Temp, both relative names climb one level and would end up
            // here.
            EXPECT_FALSE(FileExists(root / "cache/Temp/escaped"));
            EXPECT_TRUE(cache->entries.empty());
            EXPECT_TRUE(cache->ListShared().empty());
            EXPECT_TRUE(cache->ListTemp().empty());
        }
    }
    // Refused in the first piece, the download simply continues in memory.
    EXPECT_EQ(Download(Archive({{"../escaped", TextBytes("bad")}}, true)), "");
    EXPECT_FALSE(FileExists(root / "cache/Temp/escaped"));
    EXPECT_FALSE(FileExists(root / "escaped"));
    // In memory the name is only a key and no path is built from it, so it arrives unchanged.
    EXPECT_EQ(manager.loaded, (std::set<std::string>{"../escaped"}));
    EXPECT_TRUE(cache->entries.empty());
}

TEST_F(DiskCacheTest, AFailedWriteBecomesTheErrorTextAndLeavesTheCacheUntouched)
{
    // The first file fills more than the first piece, so the cache stream has
    // already started when the second one cannot be written. A small file
    // fails only when it is closed, a large one already while it is written.
    for (size_t size : {300, 200000})
    {
        for (bool compressed : {true, false})
        {
            SCOPED_TRACE(testing::Message() << size << (compressed ? " compressed" : " stored"));
            cache->fullDiskFileName = "CAB-full";
            const std::vector<ArchiveFile> files = {{"CAB-big", RandomBytes(300000, 6)},
                                                    {"CAB-full", RandomBytes(size, 7)}};
            EXPECT_EQ(Download(Archive(files, compressed)), "Couldn't write to cache file!");
            EXPECT_TRUE(cache->entries.empty());
            EXPECT_TRUE(cache->ListShared().empty());
            EXPECT_TRUE(cache->ListTemp().empty());
            // Unlike a full cache, which is noticed before anything is written, a failure after
            // the cache stream has started does not fall back to memory.
            EXPECT_TRUE(manager.loaded.empty());
        }
    }
}

// A stored archive with a hand-made directory: (name, start, size) per entry.
Bytes StoredArchiveWithDirectory(const std::vector<std::tuple<std::string, uint32_t, uint32_t>>& entries,
                                 uint32_t dataSize)
{
    Bytes data;
    // Appends the highest byte first: 300000 is 0x000493E0 and becomes 00 04 93 E0.
    auto append32 = [&data](uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            data.push_back(uint8_t(value >> shift));
    };
    append32(uint32_t(entries.size()));
    for (const auto& entry : entries)
    {
        // An entry is the name, a zero byte, the start and the size. Starts count from the
        // beginning of the data section, so they must lie beyond the directory itself: "later" and
        // "earlier" take 4 + 14 + 16 = 34 bytes.
        data.insert(data.end(), std::get<0>(entry).begin(), std::get<0>(entry).end());
        data.push_back(0);
        append32(std::get<1>(entry));
        append32(std::get<2>(entry));
    }
    // Fills up to exactly dataSize, which must not be smaller than the directory, or the unsigned
    // difference wraps.
    const Bytes payload = RandomBytes(dataSize - data.size(), 9);
    data.insert(data.end(), payload.begin(), payload.end());
    ArchiveLayout layout;
    layout.compressed = false;
    layout.blockEnds = {dataSize};
    return BuildWebArchive(layout, data);
}

TEST_F(DiskCacheTest, FilesListedOutOfDataOrderAreWrittenOneAfterAnother)
{
    const uint32_t size = 600000;
    // "earlier" covers bytes 100 to 299999 and "later" 300000 to 599999. They touch without
    // overlapping, but the directory names them in the opposite order.
    const Bytes archive = StoredArchiveWithDirectory({{"later", 300000, 300000}, {"earlier", 100, 299900}}, size);
    EXPECT_EQ(Download(archive), "");
    ASSERT_EQ(cache->entries.size(), 1u);
    // The stored data section closes the archive unchanged, so whatever precedes its 600000 bytes
    // is the header, and the directory's starts can be added to that length.
    const size_t header = archive.size() - size;
    EXPECT_EQ(ReadWholeFile(JoinPath(EntryFolder(), "earlier")),
              Bytes(archive.begin() + header + 100, archive.begin() + header + 300000));
    EXPECT_EQ(ReadWholeFile(JoinPath(EntryFolder(), "later")), Bytes(archive.begin() + header + 300000, archive.end()));
}

TEST_F(DiskCacheTest, OverlappingFilesStopTheDownloadInsteadOfLooping)
{
    // "a" runs to byte 400099 while "b" already starts at 200000, so 200100 bytes belong to both
    // and can't be written one file after the other.
    const Bytes archive = StoredArchiveWithDirectory({{"a", 100, 400000}, {"b", 200000, 300000}}, 600000);
    EXPECT_EQ(Download(archive), "Invalid Ardyn Web File (Overlapping files in Directory).");
    EXPECT_TRUE(cache->entries.empty());
    EXPECT_TRUE(cache->ListTemp().empty());
}

TEST_F(DiskCacheTest, AStoppedDownloadIsNeverCommitted)
{
    const Bytes archive = Archive({{"CAB-big", RandomBytes(400000, 8)}}, false);
    WebArchiveDecompressor* decompressor = WebArchiveDecompressor::Create(kURL, 1, 0);
    decompressor->Retain();
    // The last ten bytes are held back, so the download can get far but can't complete.
    decompressor->Feed(archive.data(), archive.size() - 10, false);
    // Nothing here calls the update function, so the bytes must be consumed on another thread. The
    // wait ends at 393216 bytes, which the fed part exceeds, or after about four seconds.
    for (int i = 0; i < 2000 && decompressor->GetBytesConsumed() < 3 * 131072u; ++i)
        Thread::Sleep(0.002);
    // Shows that writing to the cache had begun. Without this, the empty folders below would prove
    // nothing.
    ASSERT_EQ(cache->ListTemp().size(), 1u);
    // The folders are checked straight afterwards without waiting, so stopping the work and
    // removing the temporary folder must be finished when this returns.
    decompressor->Release();
    EXPECT_TRUE(cache->entries.empty());
    EXPECT_TRUE(cache->ListShared().empty());
    EXPECT_TRUE(cache->ListTemp().empty());
}
} // namespace
