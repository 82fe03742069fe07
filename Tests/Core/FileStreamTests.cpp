/*
 * Feeds archives, LZMA-packed or plain, to the file streams in pieces and checks what they list,
 * count and report. The archives are built from known files, cut up by hand or by
 * FeedInRandomPieces, and read back through ReadEntry. A plain stream is told its total size
 * before the first Feed, while a compressed one takes it from the LZMA header. Finish comes after
 * the last piece and any expected CRC; the file list is read under the stream's mutex.
 */
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Core/Streams/FileStream.h"
#include "Tests/Support/CapturedLog.h"
#include "Tests/Core/WebArchiveBuilder.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
// Repeated calls must give equal bytes, because tests compare the result of one call with an
// archive that was encoded from another.
std::vector<ArchiveFile> ThreeFiles()
{
    return {{"first", RandomBytes(150000, 1)}, {"second", RandomBytes(10, 2)}, {"third", RandomBytes(260000, 3)}};
}

// Encoding takes a while; the tests share one encoded copy.
const Bytes& ThreeFilesLzma()
{
    // Built on the first call and kept for the whole run. Tests that damage the data change a copy
    // of their own.
    static const Bytes lzma = LzmaCompress(BuildDataSection(ThreeFiles()));
    return lzma;
}

// An entry's start and end are offsets into the decoded data, which lies in fixed-size blocks, so
// a file may begin in the middle of one block and end in another. With block size B, offset B + 5
// is byte 5 of block 1. It takes no lock, so the callers hold the stream's mutex.
Bytes ReadEntry(const FileStreamEntry& entry)
{
    Bytes bytes;
    for (uint32_t p = entry.start; p < entry.end; ++p)
        bytes.push_back(entry.blocks[p / kFileStreamBlockSize][p % kFileStreamBlockSize]);
    return bytes;
}

// Copies the names while holding the lock, so the result stays valid after the lock is released.
std::vector<std::string> ListedNames(FileStream& stream)
{
    Mutex::AutoLock lock(stream.GetMutex());
    std::vector<std::string> names;
    for (const FileStreamEntry& entry : stream.GetFiles())
        names.push_back(entry.name);
    return names;
}

// The seed makes a split repeatable. The first piece defaults to 64 bytes because a compressed
// stream fails unless its first piece holds the whole 13-byte LZMA header.
void FeedInRandomPieces(FileStream& stream, const Bytes& data, uint32_t seed, size_t firstPiece = 64)
{
    std::mt19937 random(seed);
    size_t offset = 0;
    while (offset < data.size())
    {
        // The random size lies between 1 and 40000; without the added 1 a piece could be empty.
        size_t piece = offset == 0 ? firstPiece : 1 + random() % 40000;
        piece = std::min(piece, data.size() - offset);
        stream.Feed(data.data() + offset, piece);
        offset += piece;
    }
}

TEST(CompressedFileStream, AFirstPieceShorterThanTheLzmaHeaderFails)
{
    const Bytes& lzma = ThreeFilesLzma();
    CompressedFileStreamMemory stream;
    // The header is 13 bytes: one for the properties, four for the dictionary size and eight for
    // the decoded size. Twelve is therefore the longest first piece that is still too short.
    stream.Feed(lzma.data(), 12);
    EXPECT_EQ(stream.GetError(), "Invalid Ardyn Web File (LZMA header to short, got 12, needed 13).");
    // Once failed, further data is ignored.
    stream.Feed(lzma.data() + 12, lzma.size() - 12);
    EXPECT_EQ(stream.GetProcessedSize(), 0u);
}

TEST(CompressedFileStream, DecodesPiecesAndListsFilesAsTheyComplete)
{
    const std::vector<ArchiveFile> files = ThreeFiles();
    const Bytes data = BuildDataSection(files);
    const std::vector<uint32_t> ends = FileEndOffsets(files);
    const Bytes& lzma = ThreeFilesLzma();

    CompressedFileStreamMemory stream;
    // With no data at all the progressive read returns 1, unlike the 0 it gives for a directory
    // that is cut off midway.
    EXPECT_EQ(stream.ReadDirectoryFromFirstBlock(kDirectoryReadProgressive), 1);
    std::mt19937 random(7);
    size_t offset = 0;
    size_t listedBefore = 0;
    while (offset < lzma.size())
    {
        // The first 20 bytes cover the header and a little data; later pieces are 1 to 30000 bytes
        // long.
        const size_t piece = std::min<size_t>(offset == 0 ? 20 : 1 + random() % 30000, lzma.size() - offset);
        stream.Feed(lzma.data() + offset, piece);
        offset += piece;
        ASSERT_EQ(stream.GetError(), "");
        stream.ReadDirectoryFromFirstBlock(kDirectoryReadProgressive);
        const std::vector<std::string> names = ListedNames(stream);
        // Exactly the files whose last byte has arrived, in directory order.
        size_t expected = 0;
        // The end offsets ascend in directory order, so counting can stop at the first file that
        // reaches beyond the decoded bytes.
        while (expected < ends.size() && ends[expected] <= stream.GetProcessedSize())
            ++expected;
        ASSERT_EQ(names.size(), expected);
        // A file that has been listed must not vanish when later pieces arrive.
        ASSERT_GE(names.size(), listedBefore);
        listedBefore = names.size();
    }
    EXPECT_EQ(stream.GetTotalSize(), data.size());
    EXPECT_EQ(stream.GetProcessedSize(), data.size());
    stream.SetExpectedCRC(CrcOfFiles(files));
    stream.Finish();
    EXPECT_EQ(stream.GetError(), "");
    // Held to the end of the test, since the entries are read in place and not copied.
    Mutex::AutoLock lock(stream.GetMutex());
    ASSERT_EQ(stream.GetFiles().size(), 3u);
    for (size_t i = 0; i < files.size(); ++i)
    {
        EXPECT_EQ(stream.GetFiles()[i].name, files[i].name);
        // Each entry refers to the stream's own block table, which is why its offsets count from
        // the start of the decoded data.
        EXPECT_EQ(stream.GetFiles()[i].blocks, stream.GetBlocks());
        EXPECT_EQ(ReadEntry(stream.GetFiles()[i]), files[i].data) << files[i].name;
    }
}

TEST(CompressedFileStream, BadPropertiesAndCorruptDataAreReported)
{
    const Bytes& lzma = ThreeFilesLzma();
    Bytes badProps = lzma;
    // The byte packs lc + 9 * (lp + 5 * pb), with lc at most 8 and lp and pb at most 4. The
    // largest valid value is 8 + 9 * (4 + 5 * 4) = 224, so 0xE1, which is 225, is the first one
    // refused.
    badProps[0] = 0xE1;
    CompressedFileStreamMemory first;
    first.Feed(badProps.data(), badProps.size());
    EXPECT_EQ(first.GetError(),
              FormatString("Invalid Ardyn Web File (Couldn't Decode LZMA Header, Error 4, props: e1%02x%02x%02x%02x)",
                           lzma[1], lzma[2], lzma[3], lzma[4]));

    // Offset 13 is the first byte after the header, so the header still parses and the failure
    // comes from the decoder.
    Bytes corrupt = lzma;
    // A stream whose first range-coder byte is not 0 is invalid data.
    corrupt[13] = 0xFF;
    CompressedFileStreamMemory second;
    second.Feed(corrupt.data(), corrupt.size());
    EXPECT_EQ(second.GetError(), "Invalid Ardyn Web File (Decompression Failure).");
}

TEST(CompressedFileStream, AnAbsurdDecodedSizeIsRefusedBeforeAnythingIsReserved)
{
    // The largest 32-bit value and the smallest one above the limit, so the bound itself is
    // checked as well as the extreme.
    const uint32_t claims[] = {0xFFFFFFFFu, CompressedFileStream::kMaxDecodedSize + 1};
    for (const uint32_t claimed : claims)
    {
        Bytes lzma = ThreeFilesLzma();
        // Bytes 5 to 8 are the low half of the little-endian decoded size. A claim of 0x01020304
        // would be written as 04 03 02 01; the high half keeps its encoded value.
        for (int i = 0; i < 4; ++i)
            lzma[5 + i] = uint8_t(claimed >> (8 * i));
        CompressedFileStreamMemory stream;
        stream.Feed(lzma.data(), lzma.size());
        EXPECT_EQ(
            stream.GetError(),
            FormatString("Invalid Ardyn Web File (LZMA header claims %u bytes, more than the %u an archive "
                         "may hold).",
                         claimed, uint32_t(CompressedFileStream::kMaxDecodedSize)));
        EXPECT_TRUE(ListedNames(stream).empty());
    }
}

TEST(CompressedFileStream, ADictionaryLargerThanTheDataStillDecodes)
{
    const std::vector<ArchiveFile> files = ThreeFiles();
    // Header bytes 1 to 4 hold the dictionary size. Byte 0, the properties, is left alone so that
    // the header stays valid.
    Bytes lzma = ThreeFilesLzma();
    // Claim a 4 GiB dictionary for data of a few hundred kilobytes.
    for (int i = 1; i <= 4; ++i)
        lzma[i] = 0xFF;
    CompressedFileStreamMemory stream;
    FeedInRandomPieces(stream, lzma, 3);
    stream.Finish();
    EXPECT_EQ(stream.GetError(), "");
    EXPECT_EQ(ListedNames(stream).size(), 3u);
}

TEST(FileStreamDirectory, RefusesCountsAndRangesTheDataCannotHold)
{
    struct Case
    {
        const char* what;
        Bytes directory;
    };
    // A directory is a big-endian 32-bit count followed, for each file, by a NUL-terminated name,
    // a 32-bit start and a 32-bit size. In the wrapping case 20 + 0xFFFFFFF0 becomes 4 in 32 bits,
    // which would pass a plain comparison with the total of 100; in the next case 20 + 200 = 220
    // exceeds it openly.
    const Case cases[] = {
        {"count without entries", {0x7F, 0xFF, 0xFF, 0xFF, 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"name without NUL", {0, 0, 0, 1, 'a', 'b', 'c'}},
        {"missing size", {0, 0, 0, 1, 'a', 0, 0, 0, 0, 20, 0, 0}},
        {"start + size wraps", {0, 0, 0, 1, 'a', 0, 0, 0, 0, 20, 0xFF, 0xFF, 0xFF, 0xF0}},
        {"range past the end", {0, 0, 0, 1, 'a', 0, 0, 0, 0, 20, 0, 0, 0, 200}},
        {"short count", {0, 0}},
    };
    for (const Case& c : cases)
    {
        UncompressedFileStream stream;
        stream.SetTotalSize(100);
        stream.Feed(c.directory.data(), c.directory.size());
        stream.Finish();
        EXPECT_EQ(stream.GetError(), "Invalid Ardyn Web File (Can't read Directory).") << c.what;
        EXPECT_TRUE(ListedNames(stream).empty()) << c.what;
    }
}

TEST(FileStreamDirectory, IsQuietDuringTheDownloadAndFailsAtTheEnd)
{
    // A directory longer than the data that has arrived.
    const std::vector<ArchiveFile> files = {{std::string(200, 'n'), TextBytes("x")}};
    const Bytes data = BuildDataSection(files);
    UncompressedFileStream stream;
    stream.SetTotalSize(uint32_t(data.size()));
    // The 200-character name alone is longer than these 50 bytes, so the directory breaks off
    // inside it.
    stream.Feed(data.data(), 50);
    EXPECT_EQ(stream.ReadDirectoryFromFirstBlock(kDirectoryReadProgressive), 0);
    EXPECT_EQ(stream.GetError(), "");
    // Nothing has changed since the progressive read. Only the mode turns the same incomplete
    // directory from a reason to wait into an error.
    EXPECT_EQ(stream.ReadDirectoryFromFirstBlock(kDirectoryReadFinal), 0);
    EXPECT_EQ(stream.GetError(), "Invalid Ardyn Web File (Can't read Directory).");
}

TEST(FileStreamDirectory, NoFilesIsValidAndItsCrcCoversNoBytes)
{
    const Bytes data = BuildDataSection({});
    UncompressedFileStream plain;
    plain.SetTotalSize(uint32_t(data.size()));
    plain.Feed(data.data(), data.size());
    plain.Finish();
    EXPECT_EQ(plain.GetError(), "");
    EXPECT_TRUE(ListedNames(plain).empty());

    // The CRC over no bytes is the complement of 0xFFFFFFFF.
    UncompressedFileStream checked;
    checked.SetTotalSize(uint32_t(data.size()));
    // An expected CRC of 0 turns the check off, so another value is needed to make the calculated
    // 0 visible.
    checked.SetExpectedCRC(1);
    checked.Feed(data.data(), data.size());
    checked.Finish();
    EXPECT_EQ(checked.GetError(),
              "CRC Mismatch. Provided 1, calculated 0 from downloaded data. Will not load AssetBundle");
}

TEST(FileStreamCrc, CoversTheListedFilesInDirectoryOrder)
{
    const std::vector<ArchiveFile> files = ThreeFiles();
    const Bytes data = BuildDataSection(files);
    const uint32_t right = CrcOfFiles(files);
    struct Case
    {
        uint32_t expected;
        std::string error;
    };
    // Zero means that no checksum was given and accepts the data. The message prints both values
    // in hexadecimal without leading zeros.
    const Case cases[] = {
        {0, ""},
        {right, ""},
        {0x1234abcd, "CRC Mismatch. Provided 1234abcd, calculated " + FormatString("%x", right) +
                         " from downloaded data. Will not load AssetBundle"},
    };
    for (const Case& c : cases)
    {
        UncompressedFileStream stream;
        stream.SetTotalSize(uint32_t(data.size()));
        stream.SetExpectedCRC(c.expected);
        // The expected value doubles as the seed, so the cases also cut the data differently.
        FeedInRandomPieces(stream, data, c.expected);
        stream.Finish();
        EXPECT_EQ(stream.GetError(), c.error);
        // A CRC mismatch sets the error but leaves the files listed.
        EXPECT_EQ(ListedNames(stream).size(), 3u);
    }
}

TEST(UncompressedFileStream, DataBeyondTheTotalIsLoggedAndDropped)
{
    const Bytes data = BuildDataSection({{"a", TextBytes("hello")}});
    UncompressedFileStream stream;
    stream.SetTotalSize(uint32_t(data.size()));
    CapturedLog log;
    stream.Feed(data.data(), data.size());
    // The first Feed ended exactly at the total and logs nothing. These four bytes go past it:
    // they are counted as processed but do not alter the stored file.
    stream.Feed(data.data(), 4);
    EXPECT_EQ(log.Count(FormatString("Processing more than expected, %d < %d", int(data.size() + 4),
                                     int(data.size()))),
              1);
    EXPECT_EQ(stream.GetProcessedSize(), data.size() + 4);
    stream.Finish();
    Mutex::AutoLock lock(stream.GetMutex());
    ASSERT_EQ(stream.GetFiles().size(), 1u);
    EXPECT_EQ(ReadEntry(stream.GetFiles()[0]), TextBytes("hello"));
}
TEST(UncompressedFileStream, DroppedDataNeverMakesAFileLookComplete)
{
    // Found by the archive fuzzer: the first piece alone passes the total, so
    // nothing is stored while the received count says the files are there.
    const Bytes data = BuildDataSection({{"a", TextBytes("hello")}});
    UncompressedFileStream stream;
    stream.SetTotalSize(uint32_t(data.size()) - 2);
    CapturedLog log;
    // The count ends 2 above the total. A completeness test that trusted the count alone would
    // list "a", although its bytes were never kept.
    stream.Feed(data.data(), data.size());
    EXPECT_EQ(stream.ReadDirectoryFromFirstBlock(kDirectoryReadProgressive), 1);
    stream.SetExpectedCRC(1);
    stream.Finish();
    EXPECT_TRUE(ListedNames(stream).empty());
    EXPECT_GT(stream.GetProcessedSize(), stream.GetTotalSize());
}
} // namespace
