/*
 * Tests the archive header parser alone, then whole downloads through WebArchiveDecompressor, on
 * archives built in memory. In the download tests a Download feeds bytes from the test thread
 * while the decompressor's own thread consumes them, and UpdateWebArchiveDecompressors, called as
 * a frame would, moves the result on. Files that are registered end up in the
 * RecordingPersistentManager, which the fixture installs before a test and removes after it. Waits
 * are polled with a limit, so a stuck download shows up as a failed assertion and not as a hang in
 * the polling.
 */
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Core/Streams/FileStream.h"
#include "Runtime/Core/Streams/PersistentManagerInterface.h"
#include "Runtime/Core/Streams/WebArchive.h"
#include "Runtime/Core/Streams/WebArchiveDecompressor.h"
#include "Runtime/Core/Thread.h"
#include "Tests/Core/WebArchiveBuilder.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
// The count is clamped, so asking for more bytes than there are gives the whole input.
Bytes Head(const Bytes& bytes, size_t count)
{
    return Bytes(bytes.begin(), bytes.begin() + std::min(count, bytes.size()));
}

int Parse(const Bytes& bytes, WebArchiveHeader& header)
{
    return ParseWebArchiveHeader(header, bytes.data(), bytes.data() + bytes.size());
}

TEST(WebArchiveHeader, ParsesEachFormatVersion)
{
    for (uint32_t version : {1u, 2u, 3u})
    {
        ArchiveLayout layout;
        layout.formatVersion = version;
        layout.blockEnds = {100, 250};
        layout.blocksRequired = 1;
        // The 40 zero bytes stand in for the data section. The parser has to stop in front of
        // them, which is why the header size below is the archive's size less 40.
        const Bytes archive = BuildWebArchive(layout, Bytes(40, 0));
        WebArchiveHeader header;
        ASSERT_EQ(Parse(archive, header), kWebArchiveParsed) << version;
        EXPECT_TRUE(header.complete);
        EXPECT_TRUE(header.compressed);
        EXPECT_EQ(header.formatVersion, version);
        EXPECT_EQ(header.firstText, "first text");
        EXPECT_EQ(header.secondText, "2.0");
        EXPECT_EQ(header.extraValue, 7u);
        EXPECT_EQ(header.headerSize, archive.size() - 40);
        // Version 1 has no complete size field, and the parser reports 0 for it.
        EXPECT_EQ(header.completeSize, version >= 2 ? archive.size() : 0u);
        EXPECT_EQ(header.blocksRequired, 1u);
        // This is an assertion and not an expectation because the next line indexes the second
        // block.
        ASSERT_EQ(header.blocks.size(), 2u);
        EXPECT_EQ(header.blocks[1].endOffset, 250u);
    }
}

TEST(WebArchiveHeader, TellsMissingBytesFromInvalidArchives)
{
    ArchiveLayout layout;
    layout.formatVersion = 3;
    layout.blockEnds = {100, 250};
    const Bytes archive = BuildWebArchive(layout, {});
    ArchiveLayout raw = layout;
    raw.compressed = false;
    ArchiveLayout tooManyRequired = layout;
    tooManyRequired.blocksRequired = 3;
    Bytes wrongSignature = archive;
    wrongSignature[5] = 'X';
    // Header size raised past the bytes that are there.
    Bytes longHeader = archive;
    // The offset skips the signature with its NUL (9), the version (4), "first text" (11) and
    // "2.0" (4) with their NULs, and one more word (4). That puts the header size at 32 to 35, and
    // the index is its last, lowest byte, so the size grows by 8. Changing a text in the layout
    // moves this offset.
    longHeader[9 + 4 + 11 + 4 + 4 + 3] += 8;

    struct Case
    {
        const char* what;
        Bytes bytes;
        int expected;
    };
    // The cuts count back from the end of a version 3 header. Its last 8 bytes are two words, the
    // complete size and one more, and before them come block entries of 8 bytes. Cutting 12
    // therefore leaves 4 bytes of the second entry. A cut must read as "needs more data", since
    // the rest may still arrive, while a contradiction such as 3 required blocks out of 2 listed
    // is invalid at once.
    const Case cases[] = {
        {"complete", archive, kWebArchiveParsed},
        {"stored", BuildWebArchive(raw, {}), kWebArchiveParsed},
        {"one word short", Head(archive, archive.size() - 4), kWebArchiveNeedsMoreData},
        {"no complete size", Head(archive, archive.size() - 8), kWebArchiveNeedsMoreData},
        {"half a block", Head(archive, archive.size() - 12), kWebArchiveNeedsMoreData},
        {"signature without its NUL", Head(archive, 8), kWebArchiveNeedsMoreData},
        {"nothing", {}, kWebArchiveNeedsMoreData},
        {"wrong signature", wrongSignature, kWebArchiveInvalid},
        {"more blocks required than listed", BuildWebArchive(tooManyRequired, {}), kWebArchiveInvalid},
        {"header size beyond the bytes", longHeader, kWebArchiveNeedsMoreData},
    };
    for (const Case& c : cases)
    {
        WebArchiveHeader header;
        EXPECT_EQ(Parse(c.bytes, header), c.expected) << c.what;
    }
}

// A small archive whose header claims 0xFFFFFFFF blocks: 32 GiB of table.
Bytes ArchiveClaimingEveryBlock()
{
    ArchiveLayout layout;
    layout.formatVersion = 1;
    layout.blockEnds = {100};
    layout.blocksRequired = 0;
    Bytes archive = BuildWebArchive(layout, Bytes(64, 0));
    // The block count field follows the blocks-required field.
    const size_t countAt = 9 + 4 + 11 + 4 + 4 + 4 + 4;
    // With all four bytes at 0xFF the count is the largest a 32-bit field can hold.
    for (int i = 0; i < 4; ++i)
        archive[countAt + i] = 0xFF;
    return archive;
}

TEST(WebArchiveHeader, ABlockCountTheBytesCannotHoldIsNotAllocated)
{
    const Bytes archive = ArchiveClaimingEveryBlock();
    WebArchiveHeader header;
    EXPECT_EQ(Parse(archive, header), kWebArchiveNeedsMoreData);
    // The empty table shows that the count was compared with the bytes at hand before room was
    // made for the entries.
    EXPECT_TRUE(header.blocks.empty());
}

// A persistent manager that records what it is asked to load.
class RecordingPersistentManager : public IPersistentManager
{
public:
    // The loading methods below do not take this mutex themselves; holding it around them is left
    // to the caller.
    void Lock() override { m_Mutex.Lock(); }
    void Unlock() override { m_Mutex.Unlock(); }
    bool IsStreamLoaded(const std::string& path) override
    {
        for (const Loaded& loaded : files)
            if (loaded.name == path)
                return true;
        return false;
    }
    // Nothing is refused here, not even a path seen before, so a file registered twice would show
    // up as an extra entry in the list.
    bool LoadFileFromStream(const std::string& path, uint8_t** blocks, uint32_t baseOffset, uint32_t length) override
    {
        Loaded loaded;
        loaded.name = path;
        // The data lies in blocks of fixed size, so position p is byte p % size of block p / size,
        // and a file may begin in one block and end in another. The bytes are copied so that tests
        // can compare them later without the stream.
        for (uint32_t p = baseOffset; p < baseOffset + length; ++p)
            loaded.bytes.push_back(blocks[p / kFileStreamBlockSize][p % kFileStreamBlockSize]);
        files.push_back(loaded);
        return true;
    }

    struct Loaded
    {
        std::string name;
        Bytes bytes;
    };
    std::vector<Loaded> files;

private:
    Mutex m_Mutex;
};

// Runs one download through a decompressor on the test's (main) thread.
class Download
{
public:
    explicit Download(uint32_t expectedCRC = 0, const char* cacheURL = nullptr, int version = 0)
        : m_Decompressor(WebArchiveDecompressor::Create(cacheURL, version, expectedCRC))
    {
        // Paired with the Release in the destructor, so the pointer stays usable for the whole
        // life of this object, even after the download is done.
        m_Decompressor->Retain();
    }
    ~Download() { m_Decompressor->Release(); }

    WebArchiveDecompressor& operator*() { return *m_Decompressor; }
    WebArchiveDecompressor* operator->() { return m_Decompressor; }

    void Feed(const Bytes& bytes, size_t offset, size_t length, bool finished)
    {
        m_Decompressor->Feed(bytes.data() + offset, length, finished);
        m_Fed += length;
    }

    // Waits until the thread has taken every full buffer fed so far.
    void WaitForFullBuffers()
    {
        // The integer division comes first and rounds down to whole buffers: two and a half
        // buffers fed give a target of two. The remainder is not waited for, as the thread may
        // leave a part-filled buffer alone until more arrives.
        const uint32_t full = uint32_t(m_Fed / WebArchiveDecompressor::kArchiveBufferSize *
                                       WebArchiveDecompressor::kArchiveBufferSize);
        // Gives up after 2000 sleeps of 2 ms, about 4 seconds, or as soon as there is an error,
        // after which the count might never reach the target. It reports nothing; the caller's
        // checks have to notice.
        for (int i = 0; i < 2000 && m_Decompressor->GetBytesConsumed() < full && !m_Decompressor->HasError(); ++i)
            Thread::Sleep(0.002);
    }

    // Feeds everything in one go and runs frames until the download is done.
    bool Run(const Bytes& bytes)
    {
        Feed(bytes, 0, bytes.size(), true);
        return RunFrames();
    }

    // Returns false only when the download is still not done after 2000 frames of 5 ms, about 10
    // seconds. A failed download counts as done too, so true does not mean success and tests check
    // HasError separately.
    bool RunFrames()
    {
        for (int i = 0; i < 2000; ++i)
        {
            UpdateWebArchiveDecompressors();
            if (m_Decompressor->IsDone())
                return true;
            Thread::Sleep(0.005);
        }
        return false;
    }

private:
    WebArchiveDecompressor* m_Decompressor;
    size_t m_Fed = 0;
};

// Tests call this again and compare the result with an archive built once, so it must give the
// same bytes on every call. The sizes differ widely on purpose of coverage: 150000, 20 and 300000
// bytes.
std::vector<ArchiveFile> ArchiveFiles()
{
    return {{"CAB-first", RandomBytes(150000, 11)}, {"CAB-second", RandomBytes(20, 12)},
            {"CAB-third", RandomBytes(300000, 13)}};
}

Bytes CompressedArchive(const std::vector<ArchiveFile>& files, uint32_t blocksRequired)
{
    ArchiveLayout layout;
    // The ends are offsets into the data section before compression, one for each file.
    layout.blockEnds = FileEndOffsets(files);
    layout.blocksRequired = blocksRequired;
    return BuildWebArchive(layout, LzmaCompress(BuildDataSection(files)));
}

// Built at the first call and then shared by the tests, which spares compressing it again. Tests
// that need a changed archive work on a copy, as Head makes.
const Bytes& SharedCompressedArchive()
{
    static const Bytes archive = CompressedArchive(ArchiveFiles(), 3);
    return archive;
}

class WebArchiveDecompressorTest : public ::testing::Test
{
protected:
    void SetUp() override { SetIPersistentManager(&manager); }
    // A Download local to a test body is destroyed before this runs, so its decompressor reference
    // is released while the manager is still installed.
    void TearDown() override { SetIPersistentManager(nullptr); }
    RecordingPersistentManager manager;
};

TEST_F(WebArchiveDecompressorTest, RegistersFilesOneByOneWhileTheDownloadRuns)
{
    const std::vector<ArchiveFile> files = ArchiveFiles();
    const Bytes& archive = SharedCompressedArchive();
    Download download;
    download->SetRegisterFiles(true);

    // The fixed seed gives the same piece sizes on every run.
    std::mt19937 random(99);
    std::vector<size_t> registeredAfterEachPiece;
    size_t offset = 0;
    while (offset < archive.size())
    {
        const size_t piece = std::min<size_t>(1 + random() % 60000, archive.size() - offset);
        download.Feed(archive, offset, piece, offset + piece == archive.size());
        offset += piece;
        // Waiting before the update keeps the test independent of the thread's speed. Without it
        // the whole archive could be fed before the first file is registered, and the check for a
        // partial state would fail.
        download.WaitForFullBuffers();
        UpdateWebArchiveDecompressors();
        registeredAfterEachPiece.push_back(manager.files.size());
    }
    ASSERT_TRUE(download.RunFrames());
    EXPECT_FALSE(download->HasError()) << download->GetError();
    EXPECT_TRUE(download->IsReady());

    // Some files were loadable before the whole archive had arrived.
    bool partial = false;
    for (size_t count : registeredAfterEachPiece)
        partial = partial || (count > 0 && count < files.size());
    EXPECT_TRUE(partial);
    ASSERT_EQ(manager.files.size(), files.size());
    for (size_t i = 0; i < files.size(); ++i)
    {
        EXPECT_EQ(manager.files[i].name, files[i].name);
        EXPECT_EQ(manager.files[i].bytes, files[i].data) << files[i].name;
    }
}

TEST_F(WebArchiveDecompressorTest, ADownloadWithACrcIsDoneOnlyAfterTheWholeDataPassedIt)
{
    const std::vector<ArchiveFile> files = ArchiveFiles();
    // One required block: usable early, but the CRC needs everything.
    const Bytes archive = CompressedArchive(files, 1);
    Download download(CrcOfFiles(files));
    // The last 1000 bytes are held back, so the checksum cannot be finished yet although the one
    // required block is there.
    download.Feed(archive, 0, archive.size() - 1000, false);
    download.WaitForFullBuffers();
    UpdateWebArchiveDecompressors();
    EXPECT_TRUE(download->IsReady());
    EXPECT_FALSE(download->IsDone());
    download.Feed(archive, archive.size() - 1000, 1000, true);
    ASSERT_TRUE(download.RunFrames());
    EXPECT_FALSE(download->HasError()) << download->GetError();
}

TEST_F(WebArchiveDecompressorTest, AWrongCrcFailsTheDownload)
{
    const uint32_t right = CrcOfFiles(ArchiveFiles());
    // Flipping the lowest bit gives a value that is certain to differ from the right one.
    Download download(right ^ 1);
    ASSERT_TRUE(download.Run(SharedCompressedArchive()));
    ASSERT_TRUE(download->HasError());
    EXPECT_EQ(download->GetError(),
              FormatString("CRC Mismatch. Provided %x, calculated %x from downloaded data. Will not load AssetBundle",
                           right ^ 1, right));
}

TEST_F(WebArchiveDecompressorTest, ATruncatedDownloadHasABadFileLength)
{
    const Bytes& archive = SharedCompressedArchive();
    Download download;
    // Run marks its input as finished, so the missing 5000 bytes count as lost and not as still to
    // come.
    ASSERT_TRUE(download.Run(Head(archive, archive.size() - 5000)));
    EXPECT_TRUE(download->HasError());
    EXPECT_EQ(download->GetError(), "Bad file length.");
}

TEST_F(WebArchiveDecompressorTest, ATwelveByteFirstCompressedPieceFails)
{
    const Bytes& archive = SharedCompressedArchive();
    WebArchiveHeader header;
    ASSERT_EQ(Parse(archive, header), kWebArchiveParsed);
    Download download;
    // Twelve bytes after the archive header are one short of the 13 that an LZMA header takes.
    ASSERT_TRUE(download.Run(Head(archive, header.headerSize + 12)));
    EXPECT_EQ(download->GetError(), "Invalid Ardyn Web File (LZMA header to short, got 12, needed 13).");
}

TEST_F(WebArchiveDecompressorTest, AHeaderBeyondTheFirstBufferCannotBeParsed)
{
    ArchiveLayout layout;
    // At 8 bytes an entry, 20000 blocks make a table of 160000 bytes. The assertion below keeps
    // the test meaningful should the buffer size grow.
    layout.blockEnds.assign(20000, 10);
    layout.blocksRequired = 0;
    const Bytes archive = BuildWebArchive(layout, Bytes(100, 0));
    ASSERT_GT(archive.size(), size_t(WebArchiveDecompressor::kArchiveBufferSize));
    Download download;
    ASSERT_TRUE(download.Run(archive));
    EXPECT_EQ(download->GetError(), "Invalid Ardyn Web File (Can't parse header).");
    EXPECT_FALSE(download->IsHeaderParsed());

    // A block count that claims gigabytes of table fails the same way.
    Download claimed;
    ASSERT_TRUE(claimed.Run(ArchiveClaimingEveryBlock()));
    EXPECT_EQ(claimed->GetError(), "Invalid Ardyn Web File (Can't parse header).");
}

TEST_F(WebArchiveDecompressorTest, StoredArchivesNeedTheirCompleteSize)
{
    const std::vector<ArchiveFile> files = ArchiveFiles();
    ArchiveLayout layout;
    layout.compressed = false;
    layout.blockEnds = FileEndOffsets(files);
    layout.blocksRequired = 3;
    {
        // The inner scope ends this download before the layout is changed for the second one.
        Download download(CrcOfFiles(files));
        download->SetRegisterFiles(true);
        ASSERT_TRUE(download.Run(BuildWebArchive(layout, BuildDataSection(files))));
        EXPECT_FALSE(download->HasError()) << download->GetError();
        EXPECT_EQ(download->GetCompleteSize(), BuildWebArchive(layout, BuildDataSection(files)).size());
        ASSERT_EQ(manager.files.size(), 3u);
        EXPECT_EQ(manager.files[2].bytes, files[2].data);
    }
    // Format version 1 does not tell how long the stored data is.
    layout.formatVersion = 1;
    Download old;
    ASSERT_TRUE(old.Run(BuildWebArchive(layout, BuildDataSection(files))));
    EXPECT_EQ(old->GetError(), "Invalid Ardyn Web File (Can't parse header).");
}

TEST_F(WebArchiveDecompressorTest, ReleasingAnUnfinishedDownloadStopsItsThread)
{
    const Bytes& archive = SharedCompressedArchive();
    Download download;
    download.Feed(archive, 0, archive.size() / 2, false);
    download.WaitForFullBuffers();
    // The test goes on past this line: the destructor releases a download that still waits for its
    // second half, and the test can only finish if that returns.
    EXPECT_FALSE(download->IsDone());
}
} // namespace

// A header the parser takes whose blocks the data never completes (a
// download found by the HTTP fuzzer, shortened): the whole data arrives, and
// the download must still end, as a failure.
TEST_F(WebArchiveDecompressorTest, ADownloadThatNeverCompletesItsRequiredBlocksFails)
{
    // These nine bytes are the signature with its NUL.
    Bytes archive = {0x41, 0x72, 0x64, 0x79, 0x6e, 0x57, 0x65, 0x62, 0x00};
    archive.resize(22, 0);
    // Both texts are empty here, so the header size field starts at 9 + 4 + 1 + 1 + 4 = 19 and
    // this byte, at 22, is its last: a header size of 4.
    archive.push_back(0x04);
    archive.resize(74, 0);
    for (char c : std::string("AneydrWbr-Ty"))
        archive.push_back(uint8_t(c));
    archive.push_back(0);
    // 74 bytes, 12 characters and a NUL make 87. The check guards the hand-built layout against
    // edits.
    ASSERT_EQ(archive.size(), 87u);
    Download download;
    // A download that kept waiting for its blocks would run into the frame limit and fail here.
    ASSERT_TRUE(download.Run(archive));
    EXPECT_TRUE(download->HasError());
    EXPECT_EQ(download->GetError(), "Bad file length.");
}
