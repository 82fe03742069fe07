/*
 * Checks how a linear allocator places pieces one after another in a block, opens further blocks
 * when a request does not fit, and returns to its first block on reset.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "Runtime/Core/MemoryLabels.h"
#include "Runtime/Serialize/LinearBlockAllocator.h"

TEST(LinearBlockAllocator, PiecesLieTheirSizeApartAndAlignedInOneBlock)
{
    LinearBlockAllocator allocator(4096, kMemDefault);
    char* first = static_cast<char*>(allocator.Allocate(220, 4));
    char* second = static_cast<char*>(allocator.Allocate(220, 4));
    EXPECT_EQ(220, second - first);
    EXPECT_EQ(0u, uintptr_t(first) % 16) << "blocks start 16-byte aligned";
    // A piece after an odd size moves up to its alignment.
    allocator.Allocate(3, 1);
    char* aligned = static_cast<char*>(allocator.Allocate(8, 8));
    EXPECT_EQ(0u, uintptr_t(aligned) % 8);
    // Two pieces of 220 bytes and one of 3 end at 443, and the next multiple of 8 is 448.
    EXPECT_EQ(first + 448, aligned);
    EXPECT_EQ(1, allocator.GetBlockCount());
}

TEST(LinearBlockAllocator, RequestsBeyondTheRoomOrTheBlockSizeGetANewBlock)
{
    LinearBlockAllocator allocator(256, kMemDefault);
    char* a = static_cast<char*>(allocator.Allocate(200, 4));
    // 200 + 100 is more than 256, so this piece cannot follow the first one.
    char* b = static_cast<char*>(allocator.Allocate(100, 4));
    EXPECT_EQ(2, allocator.GetBlockCount());
    EXPECT_NE(a + 200, b);
    // Larger than the default size: a block of exactly that size, filled.
    allocator.Allocate(1000, 16);
    EXPECT_EQ(3, allocator.GetBlockCount());
    allocator.Allocate(1, 1);
    EXPECT_EQ(4, allocator.GetBlockCount()) << "the 1000-byte block had no room left";

    // Reset(false) gives up every block but the first, and Reset(true) below gives up that one
    // too.
    allocator.Reset(false);
    EXPECT_EQ(1, allocator.GetBlockCount());
    EXPECT_EQ(a, allocator.Allocate(16, 4)) << "the kept block starts over";
    allocator.Reset(true);
    EXPECT_EQ(0, allocator.GetBlockCount());
}
