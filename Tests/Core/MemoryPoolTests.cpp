/*
 * Exercises a pool of equal-sized blocks carved from larger bubbles: block size and spacing,
 * bubble capacity, reuse order, refused requests, and the allocator that bubble memory is charged
 * to. A test builds its own pool, allocates, and compares addresses and bubble counts. Failures
 * are observed as a null block together with one captured log line. Memory use is read from the
 * allocator behind the pool's label.
 */
#include "Runtime/Core/MemoryPool.h"

#include <gtest/gtest.h>

#include <set>

#include "Runtime/Core/Allocator/BaseAllocator.h"
#include "Tests/Support/CapturedLog.h"

TEST(MemoryPool, TinyBlocksAreRaisedToHoldTheFreeListLink)
{
    MemoryPool pool("tiny", 2, 64, kMemPoolAlloc);
    // A request for 2-byte blocks is raised to the size of a pointer, 8 bytes on a 64-bit target,
    // and neighbouring blocks are spaced by that same size.
    EXPECT_EQ(pool.GetBlockSize(), static_cast<int>(sizeof(void*)));
    char* first = static_cast<char*>(pool.AllocateBlock());
    char* second = static_cast<char*>(pool.AllocateBlock());
    EXPECT_EQ(second - first, static_cast<ptrdiff_t>(sizeof(void*)));
}

TEST(MemoryPool, BubbleHoldsBubbleSizeOverBlockSizeBlocks)
{
    MemoryPool pool("records", 24, 1000, kMemPoolAlloc);
    // 1000 / 24 is 41 with 16 bytes left over; a partial block is never handed out.
    EXPECT_EQ(pool.GetBlocksPerBubble(), 41);
    std::set<char*> blocks;
    char* firstBubble = nullptr;
    for (int i = 0; i < 41; ++i)
    {
        char* block = static_cast<char*>(pool.AllocateBlock());
        if (i == 0)
            firstBubble = block;
        // Handed out in address order within the bubble.
        EXPECT_EQ(block, firstBubble + 24 * i);
        blocks.insert(block);
    }
    EXPECT_EQ(pool.GetBubbleCount(), 1u);
    // The 41st block still came from the first bubble, so only this request opens another.
    char* block42 = static_cast<char*>(pool.AllocateBlock());
    EXPECT_EQ(pool.GetBubbleCount(), 2u);
    EXPECT_EQ(blocks.count(block42), 0u);
    EXPECT_TRUE(block42 < firstBubble || block42 >= firstBubble + 1000);
}

TEST(MemoryPool, BlockFreedLastIsReusedFirst)
{
    MemoryPool pool("lifo", 32, 32 * 8, kMemPoolAlloc);
    void* a = pool.AllocateBlock();
    void* b = pool.AllocateBlock();
    pool.Deallocate(a);
    pool.Deallocate(b);
    // Blocks come back in the reverse of the order they were freed: b went in last, so it leaves
    // first.
    EXPECT_EQ(pool.AllocateBlock(), b);
    EXPECT_EQ(pool.AllocateBlock(), a);
    // Freeing null is accepted and leaves the pool able to allocate.
    pool.Deallocate(nullptr);
    EXPECT_NE(pool.AllocateBlock(), nullptr);
}

TEST(MemoryPool, OversizedRequestIsLoggedAndRefused)
{
    CapturedLog log;
    MemoryPool pool("small", 64, 640, kMemPoolAlloc);
    EXPECT_EQ(pool.Allocate(100), nullptr);
    EXPECT_EQ(log.Count("requested larger amount than block size! requested: 100, blocksize: 64"), 1);
    // The refusal comes before any bubble is made. The limit is inclusive, so 64 bytes succeeds
    // below.
    EXPECT_EQ(pool.GetBubbleCount(), 0u);
    EXPECT_NE(pool.Allocate(64), nullptr);
}

TEST(MemoryPool, BubblesUseThePoolsLabelAndAreFreedWithThePool)
{
    BaseAllocator* allocator = GetMemoryManager().GetAllocatorForLabel(kMemTexture);
    // Other code may use this label too, so usage is compared with a baseline taken before the
    // pool exists.
    size_t before = allocator->GetUsedBytes();
    {
        MemoryPool pool("textures", 16, 4096, kMemTexture);
        // A bubble holds 4096 / 16 = 256 blocks, so 300 blocks need two.
        for (int i = 0; i < 300; ++i)
            pool.AllocateBlock();
        EXPECT_EQ(pool.GetBubbleCount(), 2u);
        // The bubbles and the bubble list itself.
        EXPECT_GE(allocator->GetUsedBytes(), before + 2 * 4096);
        pool.FreeAllBubbles();
        EXPECT_EQ(pool.GetBubbleCount(), 0u);
        // Usage returns exactly to the baseline, so the bubble list's own memory is given back as
        // well.
        EXPECT_EQ(allocator->GetUsedBytes(), before);
        EXPECT_NE(pool.AllocateBlock(), nullptr);
    }
    EXPECT_EQ(allocator->GetUsedBytes(), before);
}

TEST(MemoryPool, ExhaustedMemoryIsLoggedAndThePoolStaysUsable)
{
    CapturedLog log;
    MemoryPool pool("starved", 32, 320, kMemFile);
    GetMemoryManager().SetFailAllocationsForTesting(kMemFile, true);
    void* starved = pool.AllocateBlock();
    // The switch must be off again before the last allocation, which has to succeed on the same
    // pool.
    GetMemoryManager().SetFailAllocationsForTesting(kMemFile, false);
    EXPECT_EQ(starved, nullptr);
    EXPECT_EQ(log.Count("out of memory!"), 1);
    EXPECT_NE(pool.AllocateBlock(), nullptr);
}

TEST(MemoryPool, RegisteredPoolsAreOwnedByTheList)
{
    MemoryPool* pool = ARDYN_NEW(MemoryPool, kMemPoolAlloc)("registered", 48, 480, kMemPoolAlloc);
    EXPECT_NE(pool->AllocateBlock(), nullptr);
    // The list owns the pool from here on, so the test must not delete it.
    RegisterMemoryPool(pool);
    EXPECT_TRUE(GetMemoryManager().GetAllocatorForLabel(kMemPoolAlloc)->Contains(pool));
}
