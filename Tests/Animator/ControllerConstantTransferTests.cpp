/*
 * Sends animator blobs (a controller, a state, a blend tree node, the name table) through the
 * binary transfer and checks the stream and the data read back. Typically a test builds a blob in
 * a ChainedAllocator, turns it into bytes with WriteStream and reads them with ReadStream, which
 * takes an allocator for the result. Bad or odd input is made by patching bytes before the read.
 * The type tree checks pass the same kinds of data to a TypeTreeTransfer instead, and so look at
 * node names, types and flags rather than at values.
 */
#include <gtest/gtest.h>

#include "Runtime/Animator/movanta/TOS.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Tests/Animator/MovantaTestSupport.h"
#include "Tests/Support/EngineLogCapture.h"

using namespace MovantaTests;

// A field lost in reading would change the bytes of the second write, so comparing the two streams
// covers far more than the fields named below. The value checks cover the opposite case: a field
// that both directions skip leaves the streams equal.
TEST(ControllerConstantTransfer, WritesReadsAndWritesTheSameBytes)
{
    memory::ChainedAllocator allocator;
    ControllerConstant* controller = MakeController(allocator);
    const dynamic_array<unsigned char> bytes = WriteStream(*controller, &allocator);

    memory::ChainedAllocator readAllocator;
    // The capture has to exist before the read, or messages logged during it would not be counted.
    EngineLogCapture capture;
    size_t end = 0;
    ControllerConstant* copy = ReadStream<ControllerConstant>(bytes, readAllocator, &end);
    EXPECT_EQ(capture.EntryCount(), 0);
    // The reader must stop at the last byte exactly; any other position means that it and the
    // writer disagree about the layout.
    EXPECT_EQ(end, bytes.size());
    EXPECT_EQ(Bytes(WriteStream(*copy, &readAllocator)), Bytes(bytes));

    // An ASSERT, because the lines after it index element 0 and must not run on an empty array.
    ASSERT_EQ(copy->m_LayerCount, 1u);
    EXPECT_EQ(copy->m_LayerArray[0]->m_BodyMask.word0, 0x11u);
    EXPECT_EQ(copy->m_LayerArray[0]->m_SkeletonMask->m_Data[0].m_Weight, 0.5f);
    const StateConstant& state = *copy->m_StateMachineArray[0]->m_StateConstantArray[0];
    EXPECT_EQ(state.m_Speed, 1.5f);
    EXPECT_EQ(state.m_LeafInfoArray[0].m_IDArray[1], 8u);
    EXPECT_EQ(state.m_TransitionConstantArray[0]->m_ConditionConstantArray[0]->m_EventID, 55u);
    EXPECT_EQ(state.m_BlendTreeConstantArray[0]->m_NodeArray[2]->m_ClipID, 8u);
    EXPECT_EQ(copy->m_DefaultValues->m_FloatValues[0], 0.75f);
    EXPECT_TRUE(AcceptLoadedControllerConstant(*copy, "Copy"));
}

TEST(ControllerConstantTransfer, AStateWithTwoMotionSetsStoresTheSharedCountTwice)
{
    memory::ChainedAllocator allocator;
    StateConstant* state = memory::NewBlob<StateConstant>(allocator);
    int32_t* trees = Array(allocator, state->m_BlendTreeConstantIndexArray, state->m_MotionSetCount, 2);
    trees[0] = -1;
    trees[1] = -1;
    uint32_t leafCount = 0;
    // This count goes to a local that is then dropped. m_MotionSetCount, set with the index array
    // above, is what stands for the length of both arrays.
    Array(allocator, state->m_LeafInfoArray, leafCount, 2);

    const dynamic_array<unsigned char> bytes = WriteStream(*state, &allocator);
    // Transitions 0, then count 2 and the two indices, then count 2 again.
    EXPECT_EQ(Word(bytes, 0), 0u);
    EXPECT_EQ(Word(bytes, 1), 2u);
    // Word 1 is the first count and words 2 and 3 are the two indices of -1, so the repeated count
    // falls in word 4, at byte 16.
    EXPECT_EQ(Word(bytes, 4), 2u);

    StateConstant* copy = ReadStream<StateConstant>(bytes, allocator);
    EXPECT_EQ(copy->m_MotionSetCount, 2u);
    // Element 1 can be read only because the second count also came back as 2. Its own count is 0
    // since the test never filled the entry.
    EXPECT_EQ(copy->m_LeafInfoArray[1].m_Count, 0u);
}

// An empty array and an unset blend data pointer come back differently: m_ChildIndices is null,
// while both blend data pointers lead to structures whose counts are 0.
TEST(ControllerConstantTransfer, ALeafNodeReadsWithNoChildrenAndBothBlendDataTargets)
{
    memory::ChainedAllocator allocator;
    // A node written without blend data: the writer gives both pointers a
    // default target, so the stream holds them.
    BlendTreeNodeConstant* leaf = memory::NewBlob<BlendTreeNodeConstant>(allocator);
    leaf->m_ClipID = 9;
    const dynamic_array<unsigned char> bytes = WriteStream(*leaf, &allocator);
    BlendTreeNodeConstant* copy = ReadStream<BlendTreeNodeConstant>(bytes, allocator);
    EXPECT_EQ(copy->m_ChildCount, 0u);
    EXPECT_TRUE(copy->m_ChildIndices.IsNull());
    ASSERT_FALSE(copy->m_Blend1dData.IsNull());
    ASSERT_FALSE(copy->m_Blend2dData.IsNull());
    EXPECT_EQ(copy->m_Blend1dData->m_ChildCount, 0u);
    EXPECT_EQ(copy->m_Blend2dData->m_ChildNeighborListCount, 0u);
    EXPECT_EQ(copy->m_ClipID, 9u);
}

TEST(ControllerConstantTransfer, AnEmptyParameterListStillStoresBothStructures)
{
    memory::ChainedAllocator allocator;
    ControllerConstant* controller = memory::NewBlob<ControllerConstant>(allocator);
    const dynamic_array<unsigned char> bytes = WriteStream(*controller, &allocator);
    // Layers, state machines, the value entries and the six value arrays.
    ASSERT_EQ(bytes.size(), 9u * 4);
    // Three single counts and six array counts make 9 words, or 36 bytes. The size is asserted
    // first so that this loop stays inside the stream.
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(Word(bytes, i), 0u);

    ControllerConstant* copy = ReadStream<ControllerConstant>(bytes, allocator);
    // Both structures must exist even with nothing in them, while an array inside them, such as
    // m_ScaleValues, stays null at count 0.
    ASSERT_FALSE(copy->m_Values.IsNull());
    ASSERT_FALSE(copy->m_DefaultValues.IsNull());
    EXPECT_EQ(copy->m_Values->m_Count, 0u);
    EXPECT_TRUE(copy->m_DefaultValues->m_ScaleValues.IsNull());
}

TEST(ControllerConstantTransfer, CountsPastTheRemainingBytesAreRefusedBeforeAllocating)
{
    memory::ChainedAllocator allocator;
    // A layer count of a billion in a 12-byte stream.
    dynamic_array<unsigned char> bytes(kMemTempAllocId);
    bytes.resize(12, 0);
    const uint32_t huge = 1000000000u;
    // Only the first word, the layer count, is overwritten. It uses 4 of the 12 bytes, which
    // leaves 8 for a billion layers, so the size of the stream is enough to refuse it.
    std::memcpy(bytes.data(), &huge, 4);
    EngineLogCapture capture;
    ControllerConstant* copy = ReadStream<ControllerConstant>(bytes, allocator);
    // Count and pointer must agree after the refusal: a count left at a billion beside a null
    // array would send a loop over the layers out of bounds.
    EXPECT_EQ(copy->m_LayerCount, 0u);
    EXPECT_TRUE(copy->m_LayerArray.IsNull());
    EXPECT_GE(capture.EntryCount(), 1);
    // Nothing near the count's size was taken.
    size_t total = 0;
    // The blocks' capacities are added up to see what was reserved. Even at one byte per layer,
    // the refused count would have needed about a gigabyte, far over the limit of 8192.
    for (size_t i = 0; i < allocator.GetBlockCount(); ++i)
        total += allocator.GetBlockCapacity(i);
    EXPECT_LE(total, 8192u);
}

TEST(ControllerConstantTransfer, TypeTreesNameTheBlobNodes)
{
    TypeTree root;
    TypeTreeTransfer transfer(root, 0);
    // A default node is enough, as the tree describes the types behind the pointers without any
    // blob or stream.
    BlendTreeNodeConstant node;
    transfer.Transfer(node, "Base");
    const TypeTree& base = root;
    EXPECT_EQ(base.m_TypeName, "BlendTreeNodeConstant");
    EXPECT_EQ(base.m_Version, 2);
    const TypeTree* oneD = TypeTree::FindByPath(base, "m_Blend1dData.data");
    const TypeTree* twoD = TypeTree::FindByPath(base, "m_Blend2dData.data");
    ASSERT_NE(oneD, nullptr);
    ASSERT_NE(twoD, nullptr);
    // The two targets carry the same type name, so only the field path tells them apart.
    EXPECT_EQ(oneD->m_TypeName, "Blend2dDataConstant");
    EXPECT_EQ(twoD->m_TypeName, "Blend2dDataConstant");
    EXPECT_EQ(TypeTree::FindByPath(base, "m_Blend1dData")->m_TypeName, "OffsetPtr");
    EXPECT_EQ(TypeTree::FindByPath(base, "m_ChildIndices")->m_TypeName, "vector");
    const TypeTree* positions = TypeTree::FindByPath(*twoD, "m_ChildPositionArray.Array.data");
    ASSERT_NE(positions, nullptr);
    EXPECT_EQ(positions->m_TypeName, "Vector2f");
    EXPECT_NE(positions->m_MetaFlags & 0x200000u, 0u);

    TypeTree layerRoot;
    TypeTreeTransfer layerTransfer(layerRoot, 0);
    LayerConstant layer;
    layerTransfer.Transfer(layer, "Base");
    // The cast is part of the node's name, and the path has to spell it out to find the node.
    const TypeTree* mode = TypeTree::FindByPath(layerRoot, "(int&)m_LayerBlendingMode");
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->m_TypeName, "int");
}

TEST(ControllerConstantTransfer, TheNameTableKeepsTheFirstTextOfAKeyStoredTwice)
{
    TOSVector table{{5, "Base Layer"}, {9, "Idle"}};
    const dynamic_array<unsigned char> bytes = WriteStream(table);
    // Count, then per entry the key, the text's length and bytes, padding.
    EXPECT_EQ(Word(bytes, 0), 2u);
    EXPECT_EQ(Word(bytes, 1), 5u);
    EXPECT_EQ(Word(bytes, 2), 10u);

    dynamic_array<unsigned char> twice(kMemTempAllocId);
    twice.assign(bytes.begin(), bytes.end());
    // Give the second entry the first one's key.
    const uint32_t key = 5;
    // The second key is at byte 24: 4 for the count, 4 for the first key, 4 for its length and 12
    // for the 10 characters of "Base Layer" padded to a multiple of 4.
    std::memcpy(twice.data() + 4 + 4 + 4 + 12, &key, 4);
    MemoryCacheReader cacher(twice);
    BinaryReadTransfer transfer(0);
    transfer.SetInput(&cacher, 0, twice.size());
    // The entry under key 1 must be gone afterwards: reading replaces the table's content and does
    // not add to it.
    TOSVector read{{1, "stale"}};
    transfer.Transfer(read, "m_TOS");
    // Both stored entries now have key 5, so one remains and the later text, "Idle", is dropped.
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[5], "Base Layer");

    TypeTree root;
    TypeTreeTransfer typeTransfer(root, 0);
    typeTransfer.Transfer(table, "m_TOS");
    EXPECT_EQ(root.m_TypeName, "map");
    const TypeTree* second = TypeTree::FindByPath(root, "Array.data.second");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->m_TypeName, "string");
    EXPECT_EQ(TypeTree::FindByPath(root, "Array.data.first")->m_TypeName, "unsigned int");
}
