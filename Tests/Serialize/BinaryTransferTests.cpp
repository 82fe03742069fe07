/*
 * Pins down the bytes of the binary format and how reading behaves when they are damaged. Whole
 * objects go through WriteObjectToMemory and ReadObjectFromMemory; references and typeless data
 * drive a transfer directly over a memory cacher, by attaching it, transferring, and then calling
 * End or CompleteWriting. The error tests capture the engine log and count messages, so an error
 * reported twice fails just as a missing one does.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Objects/ObjectTestEnvironment.h"
#include "Tests/Serialize/SerializeTestClasses.h"
#include "Tests/Serialize/SerializeTestSupport.h"

using namespace SerializeTests;

namespace
{
const char kCorruption[] = "The file 'MemoryStream' is corrupted! Remove it and launch ardyn again!";
const char kReadError[] = "Error while reading serialized data.";

Font* MakeFont(int number, bool flag, const char* text)
{
    Font* font = CreateTestObject<Font>();
    font->m_Number = number;
    font->m_Flag = flag;
    font->m_Text = text;
    return font;
}
} // namespace

TEST(BinaryTransfer, AnIntABoolAndAStringWriteExactlyTheirAlignedBytes)
{
    Font* font = MakeFont(1, true, "ab");
    dynamic_array<unsigned char> data(kMemTempAllocId);
    WriteObjectToMemory(*font, data, kTransferNoFlags);
    // Four words of four bytes: the int 1, the bool as one byte and three of padding, the string
    // length 2, then 61 62 ("ab") and two bytes of padding.
    EXPECT_EQ(HexWords(data), "01000000 01000000 02000000 61620000");

    Font* copy = CreateTestObject<Font>();
    EngineLogCapture capture;
    ReadObjectFromMemory(*copy, data, kTransferNoFlags);
    // A clean read must also be a silent one, so the log is checked before the values.
    EXPECT_EQ(capture.EntryCount(), 0);
    EXPECT_EQ(copy->m_Number, 1);
    EXPECT_TRUE(copy->m_Flag);
    EXPECT_EQ(copy->m_Text, "ab");
    DeleteObject(font);
    DeleteObject(copy);
}

TEST(BinaryTransfer, ReadingPastTheEndReportsOnceAndLeavesTheResetState)
{
    Font* font = MakeFont(5, true, "abcdef");
    dynamic_array<unsigned char> full(kMemTempAllocId);
    WriteObjectToMemory(*font, full, kTransferNoFlags);
    // 4 bytes for the int, 4 for the padded bool, 4 for the length, 6 characters and 2 of padding
    // make 20.
    ASSERT_EQ(full.size(), 20u);

    // The cuts fall at different places: before everything, inside the int, in the padding after
    // the bool, just before the string length, after the first character, and one byte short of
    // the final padding. The last shows that missing padding alone already counts as damage.
    for (size_t length : {size_t(0), size_t(3), size_t(5), size_t(8), size_t(13), size_t(19)})
    {
        dynamic_array<unsigned char> truncated(kMemTempAllocId);
        truncated.assign(full.begin(), full.begin() + length);
        // The starting values differ from the reset state checked below, so a field that was left
        // alone would show.
        Font* target = MakeFont(-1, true, "stale");
        EngineLogCapture capture;
        ReadObjectFromMemory(*target, truncated, kTransferNoFlags);
        EXPECT_EQ(capture.Count(kCorruption), 1) << length;
        EXPECT_EQ(capture.Count(kReadError), 1) << length;
        // Even where the int was read whole, as with 5 bytes, the result is the reset value 7 and
        // not the stored 5: a failed read resets the object instead of keeping the fields that
        // arrived.
        EXPECT_EQ(target->m_Number, 7) << length;
        EXPECT_FALSE(target->m_Flag) << length;
        EXPECT_EQ(target->m_Text, "reset") << length;
        DeleteObject(target);
    }
    DeleteObject(font);
}

TEST(BinaryTransfer, AnElementCountBeyondTheDataIsRefusedWithoutAllocating)
{
    // int 1, bool true (aligned), then a string claiming 2^31 - 1 characters.
    dynamic_array<unsigned char> data = BytesOf({1, 0, 0, 0, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0x7f, 'a', 'b', 0, 0});
    Font* target = MakeFont(-1, false, "stale");
    EngineLogCapture capture;
    ReadObjectFromMemory(*target, data, kTransferNoFlags);
    EXPECT_EQ(capture.Count(kCorruption), 1);
    // The characters would start at offset 12, after int, bool and length, so their end is 12 +
    // 2147483647 = 2147483659. The sum has to be formed without wrapping at 32 bits signed, or it
    // would look smaller than 16.
    EXPECT_EQ(capture.Count("[Position out of bounds! 2147483659 > 16]"), 1);
    EXPECT_EQ(capture.Count(kReadError), 1);
    EXPECT_EQ(target->m_Text, "reset");
    DeleteObject(target);
}

TEST(BinaryTransfer, AWriteOf300BytesLeavesAnArrayOfExactly300)
{
    // 288 characters need no padding, and the int, the bool and the length add 12 bytes, which
    // gives 300.
    Font* font = MakeFont(3, false, std::string(288, 'x').c_str());
    dynamic_array<unsigned char> data(kMemTempAllocId);
    EngineLogCapture capture;
    WriteObjectToMemory(*font, data, kTransferNoFlags);
    EXPECT_EQ(capture.EntryCount(), 0);
    EXPECT_EQ(data.size(), 300u);
    // The finished array keeps no spare room, although 300 is not a whole number of 256-byte
    // blocks.
    EXPECT_EQ(data.capacity(), 300u);
    DeleteObject(font);
}

TEST(BinaryTransfer, ContainersStringsAndMathValuesRoundTrip)
{
    SerializeTests::Material* source = CreateTestObject<SerializeTests::Material>();
    source->SetName("Pitch");
    source->m_Position = Vector3f(1.5f, -2.0f, 3.25f);
    source->m_Color = ColorRGBA32(1, 2, 3, 4);
    source->m_Weights = {{3, 0.5f}, {-1, 2.0f}};
    source->m_Tags = {9, 4, 16};
    // The empty string sits between two others, so a zero length that upset the position would
    // spoil "lines" after it.
    source->m_Keywords = {EngineString("grass"), EngineString(""), EngineString("lines")};
    source->m_Samples.push_back(0.25f);
    source->m_Samples.push_back(-8.0f);
    source->m_Bytes = {1, 2, 3};
    // This value needs all sixteen bits, so a narrower copy would not compare equal.
    source->m_Small = 0xBEEF;

    dynamic_array<unsigned char> data(kMemTempAllocId);
    WriteObjectToMemory(*source, data, kTransferNoFlags);
    // Odd lengths, such as the three elements of m_Bytes, must not leave the total unaligned.
    EXPECT_EQ(data.size() % 4, 0u);

    SerializeTests::Material* copy = CreateTestObject<SerializeTests::Material>();
    EngineLogCapture capture;
    ReadObjectFromMemory(*copy, data, kTransferNoFlags);
    EXPECT_EQ(capture.EntryCount(), 0);
    EXPECT_STREQ(copy->GetName(), "Pitch");
    EXPECT_EQ(copy->m_Position, source->m_Position);
    EXPECT_EQ(copy->m_Color, source->m_Color);
    EXPECT_EQ(copy->m_Weights, source->m_Weights);
    EXPECT_EQ(copy->m_Tags, source->m_Tags);
    EXPECT_EQ(copy->m_Keywords, source->m_Keywords);
    ASSERT_EQ(copy->m_Samples.size(), 2u);
    EXPECT_EQ(copy->m_Samples[1], -8.0f);
    EXPECT_EQ(copy->m_Bytes, source->m_Bytes);
    EXPECT_EQ(copy->m_Small, 0xBEEF);
    DeleteObject(source);
    DeleteObject(copy);
}

namespace
{
// One reference field on its own, to look at its two stored words.
struct Reference
{
    static const char* GetTypeString() { return "Reference"; }
    // One template serves the writer and the reader below, so the two directions can't disagree
    // about the layout.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(target, "target");
    }
    PPtr<Object> target;
};

// The reference is not const because the same Transfer member also fills it when reading.
dynamic_array<unsigned char> WriteReference(Reference& reference, uint32_t flags)
{
    dynamic_array<unsigned char> data(kMemTempAllocId);
    MemoryCacheWriter cacher(data);
    BinaryWriteTransfer transfer(flags);
    transfer.SetOutput(&cacher);
    transfer.Transfer(reference, "Base");
    // Must come before the array is returned: while writing goes on, the array is sized in blocks,
    // and this call cuts it to the bytes written.
    transfer.CompleteWriting();
    return data;
}

Reference ReadReference(const dynamic_array<unsigned char>& data, uint32_t flags)
{
    Reference reference;
    MemoryCacheReader cacher(data);
    BinaryReadTransfer transfer(flags);
    transfer.SetInput(&cacher, 0, data.size());
    transfer.Transfer(reference, "Base");
    // Ends the read while the cacher is still alive; the typeless test below checks that no lock
    // remains after this call.
    transfer.End();
    return reference;
}
} // namespace

TEST(BinaryTransfer, ReferencesTravelAsInstanceIDAndZeroWithoutTheFileFlag)
{
    Font* font = CreateTestObject<Font>();
    Reference resolved;
    resolved.target = PPtr<Object>(font);
    dynamic_array<unsigned char> data = WriteReference(resolved, kTransferNoFlags);
    ASSERT_EQ(data.size(), 8u);
    int32_t words[2];
    // Copied out as two 32-bit words, since the array itself is only bytes.
    std::memcpy(words, data.data(), 8);
    EXPECT_EQ(words[0], font->GetInstanceID());
    EXPECT_EQ(words[1], 0);

    // With the flag the persistent manager converts; no file is open, so the
    // reference is written as the null pair.
    int fileID = -1, pathID = -1;
    // The expected pair comes from the conversion function itself, so the check compares the
    // writer with that function and not with fixed numbers.
    InstanceIDToFileAndPathID(font->GetInstanceID(), fileID, pathID);
    data = WriteReference(resolved, kTransferFileReferences);
    std::memcpy(words, data.data(), 8);
    EXPECT_EQ(words[0], fileID);
    EXPECT_EQ(words[1], pathID);

    // Read without the flag: the first word is the ID, whatever the second.
    Reference read = ReadReference(BytesOf({0xec, 0xff, 0xff, 0xff, 77, 0, 0, 0}), kTransferNoFlags);
    // The bytes ec ff ff ff are -20 as a little-endian signed int; the 77 after them leaves no
    // trace in the reference.
    EXPECT_EQ(read.target.GetWord(), PPtrWord::FromInstanceID(-20));
    Reference readNull = ReadReference(BytesOf({0, 0, 0, 0, 5, 0, 0, 0}), kTransferNoFlags);
    // Null is held as the word 1, not 0, and the stored second word 5 does not change that.
    EXPECT_EQ(readNull.target.GetWord(), 1u);
    EXPECT_EQ(readNull.target.Resolve(), nullptr);
    DeleteObject(font);
}

TEST(BinaryTransfer, TypelessDataSkipsWithoutADestinationAndZeroBytesDoNotAlign)
{
    // The layout is a count of 3, "abc" with one byte of padding, the int 77 at offset 8, then the
    // single bytes 5 and 6 at offsets 12 and 13.
    dynamic_array<unsigned char> data = BytesOf({3, 0, 0, 0, 'a', 'b', 'c', 0, 77, 0, 0, 0, 5, 6, 0, 0});
    MemoryCacheReader cacher(data);
    BinaryReadTransfer transfer(kTransferNoFlags);
    transfer.SetInput(&cacher, 0, data.size());
    unsigned count = 0;
    transfer.TransferTypeless(&count, "m_Data");
    EXPECT_EQ(count, 3u);
    // With a null destination the three bytes are passed over, and the position still moves on
    // from 7 to 8. Without that alignment the int would be read from the wrong offset.
    transfer.TransferTypelessData(count, nullptr);
    int value = 0;
    transfer.Transfer(value, "m_Value");
    EXPECT_EQ(value, 77);

    unsigned char first = 0, second = 0;
    transfer.Transfer(first, "m_First");
    // A count of zero must leave the position at 13. Aligning here would move it to 16 and the
    // next read would miss the 6.
    transfer.TransferTypelessData(0, &second);
    transfer.Transfer(second, "m_Second");
    EXPECT_EQ(first, 5);
    EXPECT_EQ(second, 6);
    // End gives the position reached: 12 bytes, then two single bytes without padding.
    EXPECT_EQ(transfer.End(), 14u);
    EXPECT_EQ(cacher.GetLockCount(), 0);
}

TEST(BinaryTransfer, TypelessDataIsWrittenAsCountBytesAndPadding)
{
    dynamic_array<unsigned char> data(kMemTempAllocId);
    MemoryCacheWriter cacher(data);
    BinaryWriteTransfer transfer(kTransferNoFlags);
    transfer.SetOutput(&cacher);
    unsigned count = 5;
    const unsigned char bytes[] = {1, 2, 3, 4, 5};
    transfer.TransferTypeless(&count, "m_Data");
    transfer.TransferTypelessData(count, bytes);
    EXPECT_TRUE(transfer.CompleteWriting());
    // The count, then five bytes filled up with three zeros to the next multiple of four.
    EXPECT_EQ(HexWords(data), "05000000 01020304 05000000");
    EXPECT_EQ(cacher.GetLockCount(), 0);
}
