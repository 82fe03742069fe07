/*
 * Checks that strings and containers built on labelled allocators are separate types and draw
 * their memory from the allocator of their label. Ownership is tested by asking the memory manager
 * whether a label's allocator contains the container's data pointer.
 */
#include "Runtime/Core/EngineString.h"
#include "Runtime/Core/LabeledAllocator.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "Runtime/Core/Allocator/BaseAllocator.h"

namespace
{
TEST(LabeledStringTest, StringTypesAreDistinctAndCopyCharacters)
{
    static_assert(!std::is_same_v<EngineString, TempString>);
    static_assert(!std::is_same_v<EngineString, std::string>);
    std::string standard(100, 'q');
    EngineString kept(standard.data(), standard.size());
    TempString temporary(kept.c_str());
    EXPECT_EQ(std::string(temporary.c_str()), standard);
    EXPECT_EQ(EngineString::allocator_type::GetLabel(), MemoryLabel(kMemStringId));
    EXPECT_EQ(TempString::allocator_type::GetLabel(), MemoryLabel(kMemTempAllocId));
}

TEST(LabeledStringTest, StorageComesFromTheLabelsAllocator)
{
    MemoryManager& manager = GetMemoryManager();
    if (!manager.IsActive())
        GTEST_SKIP() << "needs the default allocators";
    // Long enough to exceed the usual small-string buffer, so data() points to allocated memory
    // and not into the object itself.
    TempString temporary(200, 't');
    EXPECT_TRUE(manager.GetAllocatorForLabel(kMemTempAllocId)->Contains(temporary.data()));

    std::vector<int, LabeledStlAllocator<int, kMemTextureId>> textures(1000);
    EXPECT_TRUE(manager.GetAllocatorForLabel(kMemTextureId)->Contains(textures.data()));
    EngineString kept(200, 'k');
    // The negative check shows that Contains tells allocators apart; it needs the two labels to
    // have different allocators.
    EXPECT_FALSE(manager.GetAllocatorForLabel(kMemTextureId)->Contains(kept.data()));
    EXPECT_TRUE(manager.GetAllocatorForLabel(kMemStringId)->Contains(kept.data()));
}

TEST(LabeledStringTest, NodeContainersRebindTheAllocator)
{
    // The map allocates tree nodes rather than pairs, so the allocator must convert to another
    // element type and keep its label.
    std::map<int, EngineString, std::less<int>, LabeledStlAllocator<std::pair<const int, EngineString>, kMemSTLId>>
        names;
    names[2] = "two";
    names[1] = "one";
    EXPECT_EQ(names.begin()->second, "one");
    EXPECT_EQ(names.size(), 2u);
}
} // namespace
