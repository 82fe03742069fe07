/*
 * Checks the block caches that serialized data is read through, one backed by a file and one by
 * blocks already in memory, and the resource images that hold bulk data beside them. The tests
 * lock blocks directly to see their bounds and their eviction, then read through DirectRead and
 * BinaryReadTransfer, where a single read may cross several blocks. Test bytes follow from their
 * position, so a read from a wrong offset shows up as a wrong value.
 */
#include <vector>

#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/FileCacherRead.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Serialize/SerializedFileTestSupport.h"

using namespace FileTests;

namespace
{
// Byte i is i % 251. As 251 divides none of the block sizes used here, data taken from the wrong
// block differs from what is expected: 7168 % 251 is 140, not 0.
std::vector<unsigned char> CountingBytes(size_t size)
{
    std::vector<unsigned char> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = (unsigned char)(i % 251);
    return bytes;
}
} // namespace

TEST(FileCacherRead, TheLastBlockIsShortAndEndsAtTheFileEnd)
{
    FilesTestFolder folder;
    WriteBytes(folder / "data", CountingBytes(250));
    // With blocks of 100 bytes the 250 bytes fall into blocks 0 and 1, both full, and block 2 with
    // bytes 200 to 249. At most two blocks are kept.
    FileCacherRead cacher(folder / "data", 100, 2);
    EXPECT_EQ(250u, cacher.GetFileLength());
    unsigned char* begin = nullptr;
    unsigned char* end = nullptr;
    cacher.LockCacheBlock(2, &begin, &end);
    ASSERT_NE(nullptr, begin);
    EXPECT_EQ(50, end - begin);
    EXPECT_EQ(200, begin[0]);
    EXPECT_EQ(249, end[-1]);
    cacher.UnlockCacheBlock(2);

    // A block past the data is nothing, and is not cached.
    cacher.LockCacheBlock(3, &begin, &end);
    EXPECT_EQ(nullptr, begin);
    EXPECT_FALSE(cacher.IsBlockCached(3));
}

TEST(FileCacherRead, AThirdBlockEvictsTheLeastRecentlyUsedUnlessBothAreLocked)
{
    FilesTestFolder folder;
    WriteBytes(folder / "data", CountingBytes(1000));
    FileCacherRead cacher(folder / "data", 100, 2);
    unsigned char* begin;
    unsigned char* end;
    cacher.LockCacheBlock(0, &begin, &end);
    cacher.LockCacheBlock(1, &begin, &end);
    // Block 1 is released before block 0, so an order kept by the time of unlocking would evict
    // block 1 below. The checks tell the two orders apart.
    cacher.UnlockCacheBlock(1);
    cacher.UnlockCacheBlock(0);
    // Block 0 was locked (used) first, so it goes.
    cacher.LockCacheBlock(2, &begin, &end);
    EXPECT_FALSE(cacher.IsBlockCached(0));
    EXPECT_TRUE(cacher.IsBlockCached(1));
    EXPECT_TRUE(cacher.IsBlockCached(2));
    cacher.UnlockCacheBlock(2);

    // With both cached blocks locked a third stays too, until unlocking
    // brings the count back.
    cacher.LockCacheBlock(1, &begin, &end);
    cacher.LockCacheBlock(2, &begin, &end);
    cacher.LockCacheBlock(5, &begin, &end);
    EXPECT_EQ(3u, cacher.GetCachedBlockCount());
    // Block 5 starts at byte 500, which holds 500 - 251 = 249.
    EXPECT_EQ(500 % 251, begin[0]);
    // Blocks 1 and 2 are still locked, so the block just released is the one that can go, although
    // it is the most recently used.
    cacher.UnlockCacheBlock(5);
    EXPECT_EQ(2u, cacher.GetCachedBlockCount());
    EXPECT_FALSE(cacher.IsBlockCached(5));
    cacher.UnlockCacheBlock(1);
    cacher.UnlockCacheBlock(2);
}

TEST(FileCacherRead, AMissingFileIsReportedAndServesNothing)
{
    FilesTestFolder folder;
    EngineLogCapture log;
    FileCacherRead cacher(folder / "missing", 100, 2);
    EXPECT_EQ(1, log.Count("Could not open file " + (folder / "missing") + " for read"));
    EXPECT_EQ(0u, cacher.GetFileLength());
    // The array starts out nonzero, so the zero found afterwards was written by the read.
    unsigned char bytes[4] = {1, 2, 3, 4};
    cacher.DirectRead(bytes, 0, 4);
    EXPECT_EQ(0, bytes[0]);
}

TEST(FileCacherRead, ReadsThroughTheBlocksMatchTheFileWhereverTheyStart)
{
    FilesTestFolder folder;
    const std::vector<unsigned char> bytes = CountingBytes(40000);
    WriteBytes(folder / "data", bytes);
    FileCacherRead cacher(folder / "data", 7168, 2);
    // Small reads across block boundaries and a large read of whole blocks.
    for (size_t start : {size_t(0), size_t(7166), size_t(7167), size_t(14335)})
    {
        BinaryReadTransfer transfer(0);
        transfer.SetInput(&cacher, start, bytes.size() - start);
        uint32_t word = 0;
        transfer.GetReader().Read32(&word);
        uint32_t expected;
        // Copying the bytes avoids an unaligned load, since a start such as 7167 is not a multiple
        // of four.
        std::memcpy(&expected, bytes.data() + start, 4);
        EXPECT_EQ(expected, word);
        std::vector<unsigned char> large(20000);
        transfer.ReadDirect(large.data(), large.size());
        EXPECT_TRUE(std::equal(large.begin(), large.end(), bytes.begin() + long(start) + 4));
        // End answers a position in the file, not a count: the start plus 4 and 20000 bytes read.
        EXPECT_EQ(start + 20004, transfer.End());
    }
    EXPECT_LE(cacher.GetCachedBlockCount(), 2u);
}

TEST(MemoryCacherReadBlocks, BlocksEndAtTheLengthAndDirectReadsCrossThem)
{
    std::vector<unsigned char> first(8, 1);
    std::vector<unsigned char> second(8, 2);
    uint8_t* blocks[] = {first.data(), second.data()};
    // The length is 12 while the two blocks have room for 16, so the second one ends after four
    // bytes.
    MemoryCacherReadBlocks cacher(blocks, 12, 8);
    unsigned char* begin;
    unsigned char* end;
    cacher.LockCacheBlock(1, &begin, &end);
    EXPECT_EQ(second.data(), begin);
    EXPECT_EQ(4, end - begin);
    unsigned char out[6];
    // Bytes 5 to 7 come from the first block and 8 to 10 from the second.
    cacher.DirectRead(out, 5, 6);
    EXPECT_EQ((std::vector<unsigned char>{1, 1, 1, 2, 2, 2}), std::vector<unsigned char>(out, out + 6));
    EXPECT_STREQ("none", cacher.GetPathName());
    EXPECT_EQ(first.data(), cacher.GetAddressOfMemory());
}

TEST(ResourceImage, BulkDataComesFromTheSelectedImageOrIsReportedMissing)
{
    FilesTestFolder folder;
    WriteBytes(folder / "file.resS", CountingBytes(64));
    WriteBytes(folder / "file.res", CountingBytes(64));
    // The second argument chooses streaming: a streamed image keeps its path but has no data in
    // memory.
    ResourceImage loaded(folder / "file.res", false);
    ResourceImage streamed(folder / "file.resS", true);
    EXPECT_EQ(64u, loaded.GetSize());
    EXPECT_EQ(nullptr, streamed.GetData());
    EXPECT_EQ(folder / "file.resS", streamed.GetPath());

    std::vector<unsigned char> data(16, 0);
    uint8_t* blocks[] = {data.data()};
    MemoryCacherReadBlocks cacher(blocks, data.size(), 16);
    ResourceImage* images[3] = {nullptr, &loaded, &streamed};
    BinaryReadTransfer transfer(0);
    transfer.SetInput(&cacher, 0, data.size());
    BlockCachedReader& reader = transfer.GetReader();
    reader.SetResourceImages(images);
    reader.SelectResourceImage(ResourceImage::kResource);
    const unsigned char* bulk = reader.GetResourceImageData(10, 4);
    ASSERT_NE(nullptr, bulk);
    EXPECT_EQ(10, bulk[0]);
    // Reading clears the selection.
    EXPECT_EQ(-1, reader.GetSelectedResourceImage());

    EngineLogCapture log;
    reader.SelectResourceImage(ResourceImage::kGPUData);
    // Two different failures give the same message: first an image without data in memory, then a
    // range that ends at 66 in an image of 64 bytes. The name in the message is the path name of
    // the memory cacher.
    EXPECT_EQ(nullptr, reader.GetResourceImageData(0, 4));
    reader.SelectResourceImage(ResourceImage::kResource);
    EXPECT_EQ(nullptr, reader.GetResourceImageData(62, 4));
    EXPECT_EQ(2, log.Count("Resource image for 'none' couldn't be loaded!"));
}
