/*
 * Checks the reader and the writer that move bytes through the 256-byte blocks of a cacher, here
 * one over plain memory. The offsets are chosen around block edges, the end of the range and the
 * end of the data. Besides the bytes, the tests follow the position, the bounds messages and the
 * cacher's lock count, which must be back at zero once End or CompleteWriting has run.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Serialize/BlockCachedReader.h"
#include "Runtime/Serialize/BlockCachedWriter.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Tests/Support/EngineLogCapture.h"

namespace
{
// Fills byte i with i * 7 + 1, cut to eight bits: 1, 8, 15 and so on. As 7 is odd, 256
// neighbouring bytes all differ, so a copy that is off by a few positions can't compare equal.
dynamic_array<unsigned char> Counting(size_t length)
{
    dynamic_array<unsigned char> data(kMemTempAllocId);
    data.resize(length);
    for (size_t i = 0; i < length; ++i)
        data[i] = static_cast<unsigned char>(i * 7 + 1);
    return data;
}

const char kOutOfBounds[] = "[Position out of bounds! ";
} // namespace

TEST(BlockCachedReader, AFourByteReadThatStraddlesTwoBlocksJoinsThem)
{
    dynamic_array<unsigned char> data = Counting(600);
    MemoryCacheReader cacher(data);
    BlockCachedReader reader;
    reader.Init(&cacher, 0, data.size());
    // Two bytes come from the first block (254 and 255) and two from the second (256 and 257).
    reader.SetPosition(254);
    unsigned char bytes[4];
    reader.Read32(bytes);
    EXPECT_EQ(0, std::memcmp(bytes, data.data() + 254, 4));
    EXPECT_EQ(reader.GetPosition(), 258u);

    // The last block is short; its window ends with the data.
    reader.SetPosition(596);
    reader.Read32(bytes);
    EXPECT_EQ(0, std::memcmp(bytes, data.data() + 596, 4));
    // The last block holds only bytes 512 to 599. A read that ends exactly at 600 is still within
    // bounds.
    EXPECT_EQ(reader.End(), 600u);
    EXPECT_FALSE(reader.IsOutOfBounds());
    EXPECT_EQ(cacher.GetLockCount(), 0);
}

TEST(BlockCachedReader, LargeReadsCopyWholeBlocksStraightFromTheSource)
{
    dynamic_array<unsigned char> data = Counting(1000);
    MemoryCacheReader cacher(data);
    BlockCachedReader reader;
    reader.Init(&cacher, 0, data.size());
    reader.SetPosition(10);
    std::vector<unsigned char> bytes(900);
    // The 900 bytes split into 246 up to the first block edge, two whole blocks of 256, and 142
    // from the block that starts at 768.
    reader.ReadBytes(bytes.data(), bytes.size());
    EXPECT_EQ(0, std::memcmp(bytes.data(), data.data() + 10, bytes.size()));
    EXPECT_EQ(reader.GetPosition(), 910u);
    reader.Skip(86);
    EXPECT_EQ(reader.GetPosition(), 996u);
    EXPECT_EQ(reader.End(), 996u);
    EXPECT_EQ(cacher.GetLockCount(), 0);
}

TEST(BlockCachedReader, BoundsMessagesNameTheBrokenLimitAndComeOnce)
{
    dynamic_array<unsigned char> data = Counting(600);
    MemoryCacheReader cacher(data);
    // A range is given by start and size, so 590 and 8 end at 598. A row with readBytes 0 expects
    // the message from SetPosition alone; the other rows get theirs with the read.
    struct Case
    {
        size_t start, size, position, readBytes;
        std::vector<const char*> messages;
    };
    const Case cases[] = {
        // Before the range start.
        {100, 50, 90, 0, {"90 < 100]"}},
        // Past the range end, inside the data.
        {0, 8, 8, 4, {"12 > 8]"}},
        // Past the data and past the range, checked in that order.
        {590, 8, 598, 4, {"602 > 600]", "602 > 598]"}},
        // A range ending with the data is named once.
        {0, 600, 598, 4, {"602 > 600]"}},
    };
    for (const Case& c : cases)
    {
        BlockCachedReader reader;
        reader.Init(&cacher, c.start, c.size);
        EngineLogCapture capture;
        // Filled with nines so that zeros afterwards prove the failed read wrote to the buffer.
        unsigned char bytes[4] = {9, 9, 9, 9};
        if (c.readBytes == 0)
            reader.SetPosition(c.position);
        else
        {
            reader.SetPosition(c.position);
            reader.Read32(bytes);
            EXPECT_EQ(bytes[0] | bytes[1] | bytes[2] | bytes[3], 0) << c.position;
        }
        std::vector<EngineLogCapture::Entry> entries = capture.GetEntries();
        ASSERT_EQ(entries.size(), c.messages.size()) << c.position;
        for (size_t i = 0; i < entries.size(); ++i)
        {
            EXPECT_NE(entries[i].message.find(std::string(kOutOfBounds) + c.messages[i]), std::string::npos)
                << entries[i].message;
            EXPECT_NE(entries[i].message.find("The file 'MemoryStream' is corrupted!"), std::string::npos);
            EXPECT_EQ(entries[i].mode, 0x11u);
        }
        EXPECT_TRUE(reader.IsOutOfBounds());

        // Later faulty reads are silent and yield zeros.
        unsigned char more[4] = {9, 9, 9, 9};
        // This lies beyond the range in each row. The reader has already reported, so the log must
        // not grow.
        reader.SetPosition(c.start + c.size + 100);
        reader.ReadBytes(more, 4);
        EXPECT_EQ(more[0] | more[1] | more[2] | more[3], 0);
        EXPECT_EQ(capture.EntryCount(), int(c.messages.size()));
    }
}

TEST(BlockCachedWriter, AWriteEndingAtTheBlockEndStartsTheNextBlock)
{
    dynamic_array<unsigned char> data(kMemTempAllocId);
    MemoryCacheWriter cacher(data);
    BlockCachedWriter writer;
    writer.Init(&cacher);
    std::vector<unsigned char> bytes(252, 0xAB);
    writer.WriteBytes(bytes.data(), bytes.size());
    // The array grows by whole blocks while writing: 252 bytes already take up 256.
    EXPECT_EQ(data.size(), 256u);
    const uint32_t word = 0x04030201;
    writer.Write32(&word);
    EXPECT_EQ(writer.GetPosition(), 256u);
    // 252 + 4 fills the first block exactly, and the writer takes the next one at once instead of
    // waiting for another byte.
    EXPECT_EQ(data.size(), 512u);

    const unsigned char tail = 0xCD;
    writer.Write8(&tail);
    // Moves from 257 to 260 and fills the gap with zeros.
    writer.Align();
    EXPECT_EQ(writer.GetPosition(), 260u);
    EXPECT_TRUE(writer.CompleteWriting());
    // CompleteWriting cuts the 512 bytes back to the 260 in use.
    ASSERT_EQ(data.size(), 260u);
    EXPECT_EQ(data[252], 1);
    EXPECT_EQ(data[255], 4);
    EXPECT_EQ(data[256], 0xCD);
    EXPECT_EQ(data[259], 0);
    EXPECT_EQ(cacher.GetLockCount(), 0);
}

TEST(BlockCachedWriter, LargeWritesSpanBlocks)
{
    dynamic_array<unsigned char> data(kMemTempAllocId);
    MemoryCacheWriter cacher(data);
    BlockCachedWriter writer;
    writer.Init(&cacher);
    dynamic_array<unsigned char> source = Counting(1000);
    const unsigned char first = 0x11;
    // The single byte puts the large write off the block edge: 255 bytes finish the first block,
    // two whole blocks follow, and 233 bytes are left over.
    writer.Write8(&first);
    writer.WriteBytes(source.data(), source.size());
    EXPECT_TRUE(writer.CompleteWriting());
    // No alignment was asked for, so the odd length stays.
    ASSERT_EQ(data.size(), 1001u);
    EXPECT_EQ(data[0], 0x11);
    EXPECT_EQ(0, std::memcmp(data.data() + 1, source.data(), source.size()));
}
