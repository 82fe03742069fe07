/*
 * Checks where an interned string keeps its text by comparing pointers and counting live
 * allocations. Text found in the common-string table costs no block, while other text gets one
 * block that its copies share. Each count is compared with one taken earlier in the same test, so
 * blocks already held elsewhere do not matter. The named-object test relies on the same pointer
 * identity through GetName.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Core/Allocator/BaseAllocator.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Objects/InternedString.h"
#include "Runtime/Objects/NamedObject.h"
#include "Tests/Objects/ObjectTestClasses.h"
#include "Tests/Objects/ObjectTestEnvironment.h"

using namespace ObjectsTests;

namespace
{
size_t LiveBlocks(MemoryLabel label)
{
    return GetMemoryManager().GetAllocatorForLabel(label)->GetAllocationCount();
}
} // namespace

TEST(InternedString, TheEmptyNameAndTableNamesAllocateNothing)
{
    const size_t before = LiveBlocks(kMemString);
    {
        InternedString empty;
        EXPECT_STREQ(empty.GetText(), "");
        EXPECT_EQ(empty.GetText(), GetCommonString(0));

        InternedString name;
        name.Set("", kMemString);
        EXPECT_FALSE(name.IsHeapString());
        EXPECT_EQ(name.GetText(), GetCommonString(0));
        name.Set("TextMesh", kMemString);
        EXPECT_FALSE(name.IsHeapString());
        EXPECT_EQ(name.GetText(), GetCommonString(1));
        EXPECT_EQ(LiveBlocks(kMemString), before);
        // Release leaves a null text pointer, which is not the same state as the empty name: that
        // one points at table entry 0.
        name.Release();
        EXPECT_EQ(name.GetText(), nullptr);
    }
    EXPECT_EQ(LiveBlocks(kMemString), before);
    EXPECT_EQ(GetCommonStringCount(), 2);
}

TEST(InternedString, CopiesShareOneBlockFreedWithTheLastRelease)
{
    const size_t before = LiveBlocks(kMemString);
    InternedString original;
    original.Set("Striker", kMemString);
    EXPECT_TRUE(original.IsHeapString());
    EXPECT_EQ(LiveBlocks(kMemString), before + 1);

    InternedString copy(original);
    InternedString assigned;
    assigned.Assign(copy);
    // Self-assignment must neither drop the shared block nor leave an extra reference, which would
    // keep the block alive after the three releases below.
    assigned = assigned;
    EXPECT_EQ(copy.GetText(), original.GetText());
    EXPECT_EQ(assigned.GetText(), original.GetText());
    EXPECT_EQ(LiveBlocks(kMemString), before + 1);

    original.Release();
    copy.Release();
    EXPECT_STREQ(assigned.GetText(), "Striker");
    EXPECT_EQ(LiveBlocks(kMemString), before + 1);
    assigned.Release();
    EXPECT_EQ(LiveBlocks(kMemString), before);
}

TEST(NamedObject, StartsEmptyAndSettingTheSameNameKeepsTheHandle)
{
    AudioClip* clip = CreateTestObject<AudioClip>();
    EXPECT_STREQ(clip->GetName(), "");

    clip->SetName("Kickoff whistle");
    // The pointer is kept because equal text alone would not show whether the second SetName,
    // given a different buffer, stored the name again.
    const char* text = clip->GetName();
    const size_t blocks = LiveBlocks(clip->GetMemoryLabel());
    const std::string same = "Kickoff whistle";
    clip->SetName(same.c_str());
    EXPECT_EQ(clip->GetName(), text);
    EXPECT_EQ(LiveBlocks(clip->GetMemoryLabel()), blocks);

    clip->SetName("TextMesh");
    EXPECT_EQ(clip->GetName(), GetCommonString(1));
    DeleteObject(clip);
}
