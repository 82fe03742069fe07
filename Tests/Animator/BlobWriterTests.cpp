/*
 * Writes small structures through BlobWriter into byte arrays and checks the result down to single
 * bytes. WriteBlobBytes sets up one writer per call, and Hex turns a byte range into text that can
 * be compared with a literal. A pointer is written as the distance from its own position to its
 * target, so expected offsets come from subtracting positions. The relocation test instead copies
 * a whole controller in memory and compares streams written from the copies.
 */
#include <gtest/gtest.h>

#include "Tests/Animator/MovantaTestSupport.h"

using namespace MovantaTests;

namespace
{
// The writer fills output through a reference, so output must exist first. Sharing is set before
// WriteBlob and is off by default, so equal blocks keep their own copies.
template <class T>
dynamic_array<unsigned char> WriteBlobBytes(T& root, uint32_t flags, int platform, bool share = false)
{
    dynamic_array<unsigned char> output(kMemDynamicArrayId);
    BlobWriter writer(output, flags, platform);
    writer.SetShareIdenticalData(share);
    writer.WriteBlob(root);
    return output;
}

std::string Hex(const dynamic_array<unsigned char>& bytes, size_t from, size_t n)
{
    std::string text;
    // Two hex digits and the terminator fit, because an unsigned byte never prints wider than ff.
    char digits[4];
    for (size_t i = from; i < from + n; ++i)
    {
        snprintf(digits, sizeof(digits), "%02x", bytes[i]);
        text += digits;
    }
    return text;
}
} // namespace

TEST(BlobWriter, TheNativeLayoutIsTheStructuresOwnLayout)
{
    auto expect = [](BlobMeasure measure, size_t size, size_t alignment, const char* name) {
        EXPECT_EQ(measure.size, size) << name;
        EXPECT_EQ(measure.alignment, alignment) << name;
    };
#define EXPECT_NATIVE(Type) expect(MeasureBlob<Type>(kBlobLayoutNative), sizeof(Type), alignof(Type), #Type)
    EXPECT_NATIVE(ControllerConstant);
    EXPECT_NATIVE(LayerConstant);
    EXPECT_NATIVE(skeleton::SkeletonMask);
    EXPECT_NATIVE(StateMachineConstant);
    EXPECT_NATIVE(StateConstant);
    EXPECT_NATIVE(LeafInfoConstant);
    EXPECT_NATIVE(TransitionConstant);
    EXPECT_NATIVE(ConditionConstant);
    EXPECT_NATIVE(BlendTreeConstant);
    EXPECT_NATIVE(BlendTreeNodeConstant);
    EXPECT_NATIVE(Blend1dDataConstant);
    EXPECT_NATIVE(Blend2dDataConstant);
    EXPECT_NATIVE(ValueArrayConstant);
    EXPECT_NATIVE(ValueArray);
    EXPECT_NATIVE(float4);
    EXPECT_NATIVE(xform);
#undef EXPECT_NATIVE
    // With 32-bit offsets a pointer is one word: count, pointer, index offset.
    expect(MeasureBlob<LeafInfoConstant>(kBlobLayout32BitOffsets), 12, 4, "LeafInfoConstant, 32-bit offsets");
    // 4 + 8 + 4 bytes: alignment stays 4, so the wide offset starts at 4 with no padding before
    // it.
    expect(MeasureBlob<LeafInfoConstant>(kBlobLayout64BitOffsets), 16, 4, "LeafInfoConstant, 64-bit offsets");
    expect(MeasureBlob<xform>(kBlobLayout32BitOffsets), 48, 16, "xform");
}

TEST(BlobWriter, ANativeBlobCopiedElsewhereResolvesEveryPointer)
{
    memory::ChainedAllocator allocator;
    ControllerConstant* controller = MakeController(allocator);
    const dynamic_array<unsigned char> original = WriteStream(*controller, &allocator);

    memory::MovantaAllocator heap(kMemAnimationId);
    size_t size = 0;
    ControllerConstant* copy = CopyBlob(*controller, heap, &size);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(copy) % 16, 0u);

    // Moved once more, byte for byte: still the same controller.
    void* moved = heap.Allocate(size + 16, 16);
    // Skipping 16 bytes changes the address but keeps the 16-byte alignment the block was
    // allocated with.
    std::memcpy(static_cast<char*>(moved) + 16, copy, size);
    ControllerConstant* relocated = reinterpret_cast<ControllerConstant*>(static_cast<char*>(moved) + 16);
    const char* begin = reinterpret_cast<const char*>(relocated);
    // An offset resolves from the address of the pointer itself, so here it must land inside the
    // moved bytes and not in the first copy.
    const char* target = reinterpret_cast<const char*>(relocated->m_DefaultValues.Get());
    EXPECT_TRUE(target > begin && target < begin + size);
    EXPECT_EQ(Bytes(WriteStream(*copy)), Bytes(original));
    EXPECT_EQ(Bytes(WriteStream(*relocated)), Bytes(original));
    heap.Deallocate(copy);
    // The block is freed through moved, since relocated points 16 bytes into it.
    heap.Deallocate(moved);
}

TEST(BlobWriter, AnEmptyArrayWritesCountZeroOffsetZeroAndNoSection)
{
    LeafInfoConstant leaf;
    leaf.m_IndexOffset = 3;
    const dynamic_array<unsigned char> bytes = WriteBlobBytes(leaf, 0, 9);
    ASSERT_EQ(bytes.size(), 12u);
    EXPECT_EQ(Hex(bytes, 0, 12), "000000000000000003000000");
}

TEST(BlobWriter, OffsetsAndValuesFollowTheTargetsByteOrderAndOffsetWidth)
{
    memory::ChainedAllocator allocator;
    LeafInfoConstant leaf;
    Array(allocator, leaf.m_IDArray, leaf.m_Count, 1)[0] = 0x0A0B0C0D;

    // The pointer sits at 4 and its target at 12, the end of the root.
    const dynamic_array<unsigned char> swapped = WriteBlobBytes(leaf, BlobWriter::kSwapBytesFlag, 9);
    ASSERT_EQ(swapped.size(), 16u);
    EXPECT_EQ(Hex(swapped, 0, 4), "00000001");
    // 12 - 4 = 8, counted from the pointer's own position.
    EXPECT_EQ(Hex(swapped, 4, 4), "00000008");
    EXPECT_EQ(Hex(swapped, 12, 4), "0a0b0c0d");

    for (int platform : {19, 22, 24, 25})
    {
        const dynamic_array<unsigned char> wide = WriteBlobBytes(leaf, 0, platform);
        ASSERT_EQ(wide.size(), 20u) << platform;
        // The 8-byte offset grows the root to 16 bytes, so the target moves to 16 and the distance
        // is 16 - 4 = 12, or 0c.
        EXPECT_EQ(Hex(wide, 4, 8), "0c00000000000000") << platform;
    }
    const dynamic_array<unsigned char> wideSwapped = WriteBlobBytes(leaf, BlobWriter::kSwapBytesFlag, 19);
    // All eight bytes are reversed as one value; swapping two 4-byte halves separately would leave
    // 0c in the fourth byte.
    EXPECT_EQ(Hex(wideSwapped, 4, 8), "000000000000000c");
}

TEST(BlobWriter, SharingFoldsAnIdenticalBlockIntoTheEarlierOne)
{
    memory::ChainedAllocator allocator;
    TransitionConstant transition;
    OffsetPtr<ConditionConstant>* conditions =
        Array(allocator, transition.m_ConditionConstantArray, transition.m_ConditionConstantCount, 2);
    New(allocator, conditions[0])->m_EventID = 5;
    New(allocator, conditions[1])->m_EventID = 5;

    const dynamic_array<unsigned char> plain = WriteBlobBytes(transition, 0, 9);
    const dynamic_array<unsigned char> shared = WriteBlobBytes(transition, 0, 9, true);
    // The conditions are separate objects with equal content, and folding them saves one 16-byte
    // block.
    ASSERT_EQ(plain.size(), shared.size() + 16);

    // The root takes 32 bytes and the two element pointers follow at 32 and
    // 36; the second now names the first's condition at 40.
    int32_t firstOffset = 0;
    int32_t secondOffset = 0;
    std::memcpy(&firstOffset, shared.data() + 32, 4);
    std::memcpy(&secondOffset, shared.data() + 36, 4);
    // The distances differ although the target is the same: 32 + 8 and 36 + 4 both reach 40.
    EXPECT_EQ(firstOffset, 8);
    EXPECT_EQ(secondOffset, 4);
}
