/*
 * Exercises the growable array from outside: how capacity grows, who owns the storage, how
 * elements shift and which allocator supplies the memory. The tests change an array and compare a
 * std::vector snapshot made by Contents with a literal list, or check single elements, capacity,
 * data pointer and label directly. They share no arrays, but the last test depends on the
 * process-wide memory manager and skips itself when that is inactive.
 */
#include "Runtime/Core/dynamic_array.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Allocator/BaseAllocator.h"

namespace
{
// Copies each element into the vector, so T must be copyable; arrays of unique_ptr are checked
// element by element instead.
template <class T>
std::vector<T> Contents(const dynamic_array<T>& array)
{
    return std::vector<T>(array.begin(), array.end());
}

TEST(DynamicArrayTest, NewArrayIsEmptyAndOwnsNothing)
{
    dynamic_array<int> array;
    EXPECT_EQ(array.size(), 0u);
    EXPECT_EQ(array.capacity(), 0u);
    EXPECT_EQ(array.data(), nullptr);
    EXPECT_EQ(array.get_label(), MemoryLabel(kMemDynamicArrayId));
}

TEST(DynamicArrayTest, AppendSlotDoublesCapacity)
{
    dynamic_array<int> array;
    std::vector<size_t> capacities;
    // Capacity starts at 0 and grows only when full: the first append gives 1, the third turns 2
    // into 4, the fifth 4 into 8 and the ninth 8 into 16.
    for (int i = 0; i < 9; ++i)
    {
        *array.AppendSlot() = i;
        capacities.push_back(array.capacity());
    }
    EXPECT_EQ(capacities, (std::vector<size_t>{1, 2, 4, 4, 8, 8, 8, 8, 16}));
    EXPECT_EQ(Contents(array), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(DynamicArrayTest, ReserveKeepsElementsAndNeverShrinks)
{
    dynamic_array<int> array{1, 2, 3};
    array.Reserve(100);
    EXPECT_EQ(array.capacity(), 100u);
    // A request below the current capacity has no effect; it is a minimum, not an exact size.
    array.Reserve(10);
    EXPECT_EQ(array.capacity(), 100u);
    EXPECT_EQ(Contents(array), (std::vector<int>{1, 2, 3}));
}

TEST(DynamicArrayTest, WrappedForeignMemoryIsCopiedOnFirstGrowth)
{
    int foreign[3] = {1, 2, 3};
    {
        // The inner scope destroys the array before the foreign memory is read again, so the
        // destructor is covered by that check too.
        dynamic_array<int> array;
        // Gives the array a block of its own first, so wrapping has to replace existing storage
        // and contents, not just fill an empty array.
        array.push_back(99);
        array.assign_external(foreign, foreign + 3);
        EXPECT_FALSE(array.owns_data());
        EXPECT_EQ(array.data(), foreign);
        EXPECT_EQ(array.capacity(), 3u);
        // No copy exists yet, so writes through the array reach the foreign memory.
        array[0] = 10;
        EXPECT_EQ(foreign[0], 10);

        // The wrapped range is full at 3 of 3, so this push has to grow: capacity doubles to 6 and
        // the elements move into memory the array owns.
        array.push_back(4);
        EXPECT_TRUE(array.owns_data());
        EXPECT_NE(array.data(), foreign);
        EXPECT_EQ(array.capacity(), 6u);
        EXPECT_EQ(Contents(array), (std::vector<int>{10, 2, 3, 4}));
        array[1] = 20;
    }
    // The foreign memory kept its values and is still usable by its owner.
    EXPECT_EQ(foreign[1], 2);

    dynamic_array<int> wrapped;
    wrapped.assign_external(foreign, foreign + 3);
    // Freeing a wrapped array must only drop the pointer, because the block belongs to someone
    // else.
    wrapped.ClearAndFree();
    EXPECT_EQ(wrapped.data(), nullptr);
    EXPECT_EQ(foreign[2], 3);
}

TEST(DynamicArrayTest, ClearKeepsStorageAndClearAndFreeReleasesIt)
{
    dynamic_array<int> array{1, 2, 3, 4};
    array.clear();
    EXPECT_EQ(array.size(), 0u);
    EXPECT_EQ(array.capacity(), 4u);
    array.ClearAndFree();
    EXPECT_EQ(array.size(), 0u);
    EXPECT_EQ(array.capacity(), 0u);
    EXPECT_EQ(array.data(), nullptr);
    // The array stays usable after its storage is gone and allocates again on demand.
    array.push_back(5);
    EXPECT_EQ(Contents(array), (std::vector<int>{5}));
}

TEST(DynamicArrayTest, InsertAndEraseShiftElements)
{
    dynamic_array<int> array{1, 2, 3, 4, 5};
    // erase returns the position of the element that moved into the gap, here the 3 that followed
    // the removed 2.
    EXPECT_EQ(*array.erase(array.begin() + 1), 3);
    EXPECT_EQ(Contents(array), (std::vector<int>{1, 3, 4, 5}));
    array.erase(array.begin() + 1, array.begin() + 3);
    EXPECT_EQ(Contents(array), (std::vector<int>{1, 5}));
    EXPECT_EQ(*array.insert(array.begin() + 1, 9), 9);
    EXPECT_EQ(Contents(array), (std::vector<int>{1, 9, 5}));
    array.insert(array.end(), 2, 7);
    EXPECT_EQ(Contents(array), (std::vector<int>{1, 9, 5, 7, 7}));
    // A range taken from the array itself.
    array.insert(array.begin(), array.begin() + 1, array.begin() + 3);
    // The inserted pair is 9, 5, the values the range held before the call. Reading the source
    // only after shifting the tail would pick up other elements.
    EXPECT_EQ(Contents(array), (std::vector<int>{9, 5, 1, 9, 5, 7, 7}));
    array.erase(array.begin(), array.end());
    EXPECT_TRUE(array.empty());
}

TEST(DynamicArrayTest, PushingOwnElementWhileGrowingCopiesItFirst)
{
    dynamic_array<std::string> array;
    array.push_back(std::string(40, 'a'));
    // With capacity 1 the next push must reallocate while its argument still refers to an element
    // in the old block.
    ASSERT_EQ(array.capacity(), 1u);
    array.push_back(array[0]);
    EXPECT_EQ(array[1], std::string(40, 'a'));
    dynamic_array<int> numbers{1, 2};
    // Source and destination overlap here: the 2 has to reach slot 0 before anything destroys it.
    numbers.assign(numbers.begin() + 1, numbers.end());
    EXPECT_EQ(Contents(numbers), (std::vector<int>{2}));
}

TEST(DynamicArrayTest, ObjectsSurviveGrowthAndShifting)
{
    // Short strings point into themselves, so they must be moved, not copied bytewise.
    dynamic_array<std::string> strings;
    for (int i = 0; i < 100; ++i)
        strings.push_back(std::to_string(i));
    // The insertion gives "first", "0", "1" and so on, 101 elements; erasing index 1 then removes
    // "0" and leaves 100.
    strings.insert(strings.begin(), "first");
    strings.erase(strings.begin() + 1);
    EXPECT_EQ(strings.size(), 100u);
    EXPECT_EQ(strings[0], "first");
    EXPECT_EQ(strings[1], "1");
    EXPECT_EQ(strings[99], "99");

    // unique_ptr cannot be copied, so this compiles only while growth and erasing move their
    // elements.
    dynamic_array<std::unique_ptr<int>> owners;
    for (int i = 0; i < 5; ++i)
        owners.emplace_back(new int(i));
    owners.erase(owners.begin());
    EXPECT_EQ(*owners[0], 1);
    dynamic_array<std::unique_ptr<int>> moved(std::move(owners));
    EXPECT_TRUE(owners.empty());
    EXPECT_EQ(*moved.back(), 4);
}

TEST(DynamicArrayTest, ResizeValueInitialisesNewElements)
{
    dynamic_array<int> array;
    array.resize(4, 7);
    // Slots 2 and 3 held 7 before the shrink, so the zeros expected after growing again show that
    // old contents do not come back.
    array.resize(2);
    array.resize(4);
    EXPECT_EQ(Contents(array), (std::vector<int>{7, 7, 0, 0}));
    array.pop_back();
    EXPECT_EQ(array.back(), 0);
    EXPECT_EQ(array.size(), 3u);
}

TEST(DynamicArrayTest, CopiesAreIndependentAndKeepTheLabel)
{
    dynamic_array<int> original(kMemTexture);
    original.push_back(1);
    dynamic_array<int> copy(original);
    copy[0] = 2;
    EXPECT_EQ(original[0], 1);
    EXPECT_EQ(copy.get_label(), MemoryLabel(kMemTextureId));
    dynamic_array<int> assigned;
    assigned = copy;
    EXPECT_EQ(Contents(assigned), (std::vector<int>{2}));
}

TEST(DynamicArrayTest, LabelIdentifierIsNotTakenForACount)
{
    // Were the identifier converted to a size, this would build an array with elements instead of
    // an empty one with a label.
    dynamic_array<int> labelled(kMemTextureId);
    EXPECT_TRUE(labelled.empty());
    dynamic_array<int> sized(3, kMemTextureId);
    EXPECT_EQ(Contents(sized), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(sized.get_label(), MemoryLabel(kMemTextureId));
}

TEST(DynamicArrayTest, StorageComesFromTheLabelsAllocator)
{
    MemoryManager& manager = GetMemoryManager();
    if (!manager.IsActive())
        GTEST_SKIP() << "needs the default allocators";
    dynamic_array<int> textures(kMemTextureId);
    dynamic_array<int> plain;
    textures.resize(1000);
    plain.resize(1000);
    // The negative check matters as well: without it the test would also pass if both labels led
    // to the same allocator.
    EXPECT_TRUE(manager.GetAllocatorForLabel(kMemTextureId)->Contains(textures.data()));
    EXPECT_FALSE(manager.GetAllocatorForLabel(kMemTextureId)->Contains(plain.data()));
    EXPECT_TRUE(manager.GetAllocatorForLabel(kMemDynamicArrayId)->Contains(plain.data()));
}
} // namespace
