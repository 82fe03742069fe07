/*
 * Pins the block sizes a ChainedAllocator opens and the limits of an InPlaceAllocator over a fixed
 * arena. The chained one grows when a request doesn't fit, while the in-place one returns null.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "Runtime/Animator/movanta/memory.h"

using namespace movanta::memory;

TEST(ChainedAllocator, GrowsByBlocksOfItsSizeOrOfTheRequest)
{
    ChainedAllocator allocator(4096);
    void* first = allocator.Allocate(10, 16);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % 16, 0u);
    EXPECT_EQ(allocator.GetBlockCount(), 1u);
    EXPECT_EQ(allocator.GetBlockCapacity(0), 4096u);

    // 5000 exceeds the default 4096, so the new block takes the size of the request.
    allocator.Allocate(5000, 4);
    ASSERT_EQ(allocator.GetBlockCount(), 2u);
    EXPECT_EQ(allocator.GetBlockCapacity(1), 5000u);

    allocator.Reset();
    EXPECT_EQ(allocator.GetBlockCount(), 0u);
}

TEST(ChainedAllocator, AReservedFirstBlockHasExactlyTheReservedCapacity)
{
    ChainedAllocator allocator(4096);
    // Reserving nothing opens no block.
    allocator.AddBlock(0);
    EXPECT_EQ(allocator.GetBlockCount(), 0u);

    allocator.AddBlock(300);
    ASSERT_EQ(allocator.GetBlockCount(), 1u);
    EXPECT_EQ(allocator.GetBlockCapacity(0), 300u);
    // The block must hold the request with its worst alignment padding.
    char* inside = static_cast<char*>(allocator.Allocate(297, 4));
    EXPECT_EQ(allocator.GetBlockCount(), 1u);

    // 301 bytes no longer fit: a block of the default size opens.
    ChainedAllocator second(4096);
    second.AddBlock(300);
    second.Allocate(301, 4);
    ASSERT_EQ(second.GetBlockCount(), 2u);
    EXPECT_EQ(second.GetBlockCapacity(1), 4096u);
    EXPECT_NE(inside, nullptr);
}

TEST(InPlaceAllocator, RefusesWhatPassesTheArenaAndKeepsItsPosition)
{
    alignas(16) char arena[64];
    InPlaceAllocator allocator(arena, sizeof(arena));
    EXPECT_EQ(allocator.Allocate(65, 1), nullptr);
    // A refused request leaves the position alone, so smaller requests can still succeed.
    EXPECT_EQ(allocator.GetPosition(), arena);

    EXPECT_EQ(allocator.Allocate(3, 1), arena);
    // The position 3 is rounded up to 16 and ends at 20. The next 44 bytes then fill the arena to
    // exactly 64, leaving no room for even one more.
    EXPECT_EQ(allocator.Allocate(4, 16), arena + 16);
    EXPECT_EQ(allocator.Allocate(44, 1), arena + 20);
    EXPECT_EQ(allocator.Allocate(1, 1), nullptr);
    EXPECT_EQ(allocator.GetPosition(), arena + 64);
}
