/*
 * Exercises the engine's memory allocators from the bottom up: the table of live block addresses,
 * TLSF pools over raw memory, the two heaps, the per-thread temporary stacks, and the manager that
 * picks an allocator by label. Most tests allocate, compare the counters with sums worked out by
 * hand, free again and expect the counters back where they began. The tests of the TLS allocator
 * and the manager share the process-wide MemoryManager, so they compare with readings taken
 * beforehand or free what they took. Threaded tests pass blocks between threads, and read plain
 * results only after a join or a promise has ordered the accesses.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <future>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Allocator/ArdynDefaultAllocator.h"
#include "Runtime/Core/Allocator/DynamicHeapAllocator.h"
#include "Runtime/Core/Allocator/IphoneNewLabelAllocator.h"
#include "Runtime/Core/Allocator/LowLevelAllocator.h"
#include "Runtime/Core/Allocator/MembershipTable.h"
#include "Runtime/Core/Allocator/StackAllocator.h"
#include "Runtime/Core/Allocator/TLSAllocator.h"
#include "Runtime/Core/Allocator/TLSFPool.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Tests/Core/SystemHeapUse.h"
#include "Tests/Support/CapturedLog.h"

namespace
{
typedef DynamicHeapAllocator<LowLevelAllocator> PoolHeap;
typedef ArdynDefaultAllocator<LowLevelAllocator> DefaultHeap;

// Turns a made-up number into a pointer for the membership table tests. Nothing lies at these
// addresses, so the result may be looked up but never dereferenced.
const void* Address(uintptr_t value)
{
    return reinterpret_cast<const void*>(value);
}

struct WalkedBlock
{
    size_t size;
    bool used;
};

// Callback for WalkPool, which hands back through user whatever pointer it was given. Walk passes
// its vector there, so the cast holds only for that caller.
void CollectBlock(void* ptr, size_t size, int used, void* user)
{
    static_cast<std::vector<WalkedBlock>*>(user)->push_back({size, used != 0});
}

// Lists the pool's blocks, free ones included, as a copy. Sizes in it do not follow later calls,
// so the tests walk the pool again after each change they want to see.
std::vector<WalkedBlock> Walk(TLSFPool::Control* control)
{
    std::vector<WalkedBlock> blocks;
    TLSFPool::WalkPool(control, CollectBlock, &blocks);
    return blocks;
}

// System memory for a TLSF pool, freed with the fixture.
class TLSFMemory
{
public:
    // The pool tests never tear a pool down; releasing this memory is all the cleanup there is.
    // The fixture therefore has to be declared before the control pointer is used and must outlive
    // every call on the pool.
    explicit TLSFMemory(size_t bytes) : m_Memory(std::malloc(bytes)) {}
    ~TLSFMemory() { std::free(m_Memory); }
    void* Get() const { return m_Memory; }

private:
    void* m_Memory;
};
}

// Membership table

TEST(MembershipTable, AnswersForEveryGranuleOfThe48BitAddressSpace)
{
    MembershipTable table;
    // The last two values sit on either side of the 4 GiB line. The lower one ends in E0 and not
    // F0 because the loop below also asks for address + 16: 0xFFFFFFF0 + 16 would be 0x100000000,
    // which is in the list and would rightly be found.
    const uintptr_t addresses[] = {0x10, 0x7FFFFFFFFFF0, 0x800000000010, 0x123456789AB0, 0xFFFFFFE0, 0x100000000};
    for (uintptr_t address : addresses)
        EXPECT_TRUE(table.Insert(Address(address)));
    // Every address is inserted before the first question, so the loop also shows that a later
    // entry does not disturb an earlier one.
    for (uintptr_t address : addresses)
    {
        EXPECT_TRUE(table.Contains(Address(address))) << std::hex << address;
        EXPECT_FALSE(table.Contains(Address(address + 16))) << std::hex << address;
        // Same low 32 bits, another 4 GiB region.
        EXPECT_FALSE(table.Contains(Address(address ^ (uintptr_t(1) << 40)))) << std::hex << address;
    }
    // Above the 48-bit user address space nothing is recorded.
    EXPECT_FALSE(table.Insert(Address(uintptr_t(1) << 48)));
    // 0x10 is in the table. If the bits above the 48th were dropped instead of checked, this
    // address would be taken for it and the answer would be true.
    EXPECT_FALSE(table.Contains(Address((uintptr_t(1) << 48) | 0x10)));
}

TEST(MembershipTable, NodesStayCountedOnceMadeAndRemovalSucceedsOnce)
{
    MembershipTable table;
    table.Insert(Address(0x5000));
    // The size once the first insertion has made the nodes for its range. The second address is
    // the next granule, so it needs no new node and the figure must stay the same.
    size_t withLeaf = table.GetBytes();
    EXPECT_GT(withLeaf, 0u);
    table.Insert(Address(0x5010));
    EXPECT_EQ(table.GetBytes(), withLeaf);
    EXPECT_TRUE(table.Remove(Address(0x5000)));
    EXPECT_FALSE(table.Remove(Address(0x5000)));
    EXPECT_TRUE(table.Contains(Address(0x5010)));
    EXPECT_TRUE(table.Remove(Address(0x5010)));
    // The emptied leaf is kept for the next block of its range.
    EXPECT_EQ(table.GetBytes(), withLeaf);
    EXPECT_FALSE(table.Contains(Address(0x5010)));
    // An address that was never inserted, where the second removal of 0x5000 above was of one that
    // had been there.
    EXPECT_FALSE(table.Remove(Address(0x9000)));
}

// Each thread owns two granules: thread 1, for example, toggles 0x40010 and finally sets 0x40050.
// The eight granules run from 0x40000 to 0x40070, so the threads keep writing next to each other
// while no thread touches another's bit.
TEST(MembershipTable, ThreadsRecordingNeighbouringGranulesAtOnceLoseNoBit)
{
    // Four threads set and clear the bits of one leaf word over and over;
    // a lost update would leave a bit wrong at the end.
    MembershipTable table;
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&table, &wrong, t] {
            for (int round = 0; round < 20000; ++round)
            {
                const uintptr_t mine = 0x40000 + uintptr_t(t) * 16;
                // The three calls must all succeed in this order, as nobody else inserts or
                // removes this granule. The chain stops at the first failure, so a bad round
                // counts once.
                if (!table.Insert(Address(mine)) || !table.Contains(Address(mine)) || !table.Remove(Address(mine)))
                    wrong.fetch_add(1);
            }
            // Set while slower threads may still be in their rounds and never cleared. If one of
            // them wrote back an old copy of the word, this bit would be missing in the check
            // after the join.
            table.Insert(Address(0x40000 + uintptr_t(t) * 16 + 64));
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
    for (int t = 0; t < 4; ++t)
    {
        EXPECT_FALSE(table.Contains(Address(0x40000 + uintptr_t(t) * 16)));
        EXPECT_TRUE(table.Contains(Address(0x40000 + uintptr_t(t) * 16 + 64)));
    }
}

// TLSF pools

TEST(TLSFPool, ControlStructureAndLimitsMatchThe32BitLayout)
{
    // The three limits hang together: 3,196 bytes go to the control structure and pool overhead,
    // the smallest pool adds one 12-byte block to make 3,208, and the largest adds 2^30 bytes to
    // make 1,073,745,020.
    EXPECT_EQ(TLSFPool::kControlSize + 8, 3196u);
    EXPECT_EQ(TLSFPool::kPoolSizeMin, 3208u);
    EXPECT_EQ(TLSFPool::kPoolSizeMax, 1073745020u);

    CapturedLog log;
    TLSFMemory memory(4096);
    EXPECT_EQ(TLSFPool::Create(memory.Get(), 3207), nullptr);
    EXPECT_EQ(log.Count("tlsf_create: Pool size must be between 3208 and 1073745020 bytes.\n"), 1);
    // The memory behind the pointer has only 4,096 bytes, so the size has to be refused before
    // anything is written.
    EXPECT_EQ(TLSFPool::Create(memory.Get(), size_t(TLSFPool::kPoolSizeMax) + 1), nullptr);

    // 3,208 - 3,196 leaves exactly one block of 12 bytes. The 1-byte request takes it whole, since
    // there is nothing left to split off, and the next request finds the pool empty.
    TLSFPool::Control* smallest = TLSFPool::Create(memory.Get(), 3208);
    ASSERT_NE(smallest, nullptr);
    std::vector<WalkedBlock> blocks = Walk(smallest);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].size, 12u);
    void* only = TLSFPool::Malloc(smallest, 1);
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(TLSFPool::BlockSize(only), 12u);
    EXPECT_EQ(TLSFPool::Malloc(smallest, 1), nullptr);
    EXPECT_EQ(TLSFPool::Check(smallest), 0);
}

TEST(TLSFPool, RequestsAreRoundedAndSplitBlocksMergeBackWhenFreed)
{
    TLSFMemory memory(65536);
    TLSFPool::Control* control = TLSFPool::Create(memory.Get(), 65536);
    ASSERT_NE(control, nullptr);
    // 65,536 - 3,196 = 62,340, already a multiple of 4, so the mask changes nothing here. It
    // stands for the rounding a pool of another size would need.
    const size_t usable = (65536 - 3196) & ~size_t(3);
    ASSERT_EQ(Walk(control).size(), 1u);
    EXPECT_EQ(Walk(control)[0].size, usable);

    EXPECT_EQ(TLSFPool::Malloc(control, 0), nullptr);
    // The limit itself is already too large to be served; the call answers null and leaves the
    // pool as it was.
    EXPECT_EQ(TLSFPool::Malloc(control, TLSFPool::kBlockSizeMax), nullptr);

    // 5 is raised to the 12-byte minimum, while 100 and 1,000 are multiples of 4 and stay as they
    // are. With the 4-byte headers the distances become 12 + 4 = 16 and 100 + 4 = 104, and the
    // fourth block of the walk is the free rest.
    void* a = TLSFPool::Malloc(control, 5);
    void* b = TLSFPool::Malloc(control, 100);
    void* c = TLSFPool::Malloc(control, 1000);
    EXPECT_EQ(TLSFPool::BlockSize(a), 12u);
    EXPECT_EQ(TLSFPool::BlockSize(b), 100u);
    EXPECT_EQ(TLSFPool::BlockSize(c), 1000u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 4, 0u);
    // Blocks follow each other with a 4-byte header in between.
    EXPECT_EQ(static_cast<char*>(b) - static_cast<char*>(a), 16);
    EXPECT_EQ(static_cast<char*>(c) - static_cast<char*>(b), 104);
    EXPECT_EQ(Walk(control).size(), 4u);

    // Both neighbours are still in use, so the freed block cannot merge and stays a hole of 100
    // bytes.
    TLSFPool::Free(control, b);
    EXPECT_EQ(TLSFPool::Check(control), 0);
    // The freed middle block is reused for a request that fits it.
    EXPECT_EQ(TLSFPool::Malloc(control, 60), b);
    // The 60-byte block gives its space back first and is whole again, then the block before it
    // joins, then the last one closes the gap to the free rest. Merging must work towards both
    // sides for the walk to end with a single block.
    TLSFPool::Free(control, b);
    TLSFPool::Free(control, a);
    TLSFPool::Free(control, c);
    std::vector<WalkedBlock> blocks = Walk(control);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].size, usable);
    EXPECT_FALSE(blocks[0].used);
    EXPECT_EQ(TLSFPool::Check(control), 0);
}

TEST(TLSFPool, ReallocationGrowsIntoTheFreeNextBlockAndShrinksInPlace)
{
    TLSFMemory memory(16384);
    TLSFPool::Control* control = TLSFPool::Create(memory.Get(), 16384);
    char* a = static_cast<char*>(TLSFPool::Malloc(control, 64));
    for (int i = 0; i < 64; ++i)
        a[i] = static_cast<char>(i);
    // The block after this one is the free rest of the pool. Growing takes 2,000 bytes out of it
    // without copying, and the later shrink to 100 gives the tail back, so the address stays the
    // same through both.
    char* grown = static_cast<char*>(TLSFPool::Realloc(control, a, 2000));
    EXPECT_EQ(grown, a);
    EXPECT_EQ(TLSFPool::BlockSize(grown), 2000u);
    char* shrunk = static_cast<char*>(TLSFPool::Realloc(control, grown, 100));
    EXPECT_EQ(shrunk, a);
    EXPECT_EQ(TLSFPool::BlockSize(shrunk), 100u);

    // With a used neighbour the block moves and keeps its contents.
    void* neighbour = TLSFPool::Malloc(control, 12);
    char* moved = static_cast<char*>(TLSFPool::Realloc(control, shrunk, 4000));
    EXPECT_NE(moved, a);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(moved[i], static_cast<char>(i));
    // More than the whole 16,384-byte pool, so the call fails and leaves the old block alive,
    // which the next call relies on. A size of 0 also answers null but frees the block: the walk
    // at the end finds one block only because that happened.
    EXPECT_EQ(TLSFPool::Realloc(control, moved, 100000), nullptr);
    EXPECT_EQ(TLSFPool::Realloc(control, moved, 0), nullptr);
    TLSFPool::Free(control, neighbour);
    EXPECT_EQ(Walk(control).size(), 1u);
    EXPECT_EQ(TLSFPool::Check(control), 0);
}

TEST(TLSFPool, RandomChurnKeepsThePoolConsistent)
{
    TLSFMemory memory(1 << 20);
    TLSFPool::Control* control = TLSFPool::Create(memory.Get(), 1 << 20);
    std::vector<void*> live;
    // A fixed seed makes the run repeat exactly, so an iteration number printed by a failed check
    // can be reached again. The low bits of such a generator repeat after few steps, which is why
    // the draws are shifted right by 8 before use.
    unsigned seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int i = 0; i < 20000; ++i)
    {
        unsigned r = next() >> 8;
        // Two draws in three allocate, so the pool tends to fill up. An odd r asks for 1 to 64
        // bytes, an even one for up to 8,000, which mixes small blocks with large ones.
        if (r % 3 != 0 || live.empty())
        {
            size_t size = 1 + (next() >> 8) % ((r & 1) ? 64 : 8000);
            // Null is an expected answer once no free block is large enough; the round is then
            // simply skipped.
            if (void* block = TLSFPool::Malloc(control, size))
            {
                // Writing the full requested size would damage the following block's header if the
                // pool had handed out too little, and Check would then notice.
                memset(block, 0xCD, size);
                live.push_back(block);
            }
        }
        else
        {
            size_t index = (next() >> 8) % live.size();
            if (r % 2 == 0)
            {
                // The new size is at least 1, so null can only mean that the request failed, never
                // that the block was freed. In that case the old pointer is still valid and stays
                // in the list.
                void* resized = TLSFPool::Realloc(control, live[index], 1 + (next() >> 8) % 3000);
                if (resized != nullptr)
                    live[index] = resized;
            }
            else
            {
                TLSFPool::Free(control, live[index]);
                // The last entry fills the gap, which avoids moving the rest; the order of the
                // list does not matter. It also works when the freed entry is itself the last one.
                live[index] = live.back();
                live.pop_back();
            }
        }
        if (i % 1000 == 0)
        {
            ASSERT_EQ(TLSFPool::Check(control), 0) << i;
        }
    }
    for (void* block : live)
        TLSFPool::Free(control, block);
    EXPECT_EQ(TLSFPool::Check(control), 0);
    EXPECT_EQ(Walk(control).size(), 1u);
}

// The pool heap (the fallback allocator's kind)

TEST(DynamicHeapAllocator, FirstLargeRequestIsALargeAllocationCountedInReservedBytes)
{
    PoolHeap heap(1048576, 0, true, "ALLOC_FALLBACK");
    // 300,000 bytes would fit into a 1 MiB pool, but the heap has no pool yet and serves the
    // request on its own instead of making one. Reserved bytes are then the request itself, not a
    // pool's size.
    void* large = heap.Allocate(300000, 16);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(heap.GetPoolCount(), 0u);
    EXPECT_EQ(heap.GetLargeAllocationCount(), 1u);
    EXPECT_EQ(heap.GetReservedBytes(), 300000u);
    EXPECT_EQ(heap.GetUsedBytes(), 300000u);
    EXPECT_TRUE(heap.Contains(large));
    // Ownership goes by the exact start of a block. A pointer into its middle is not recognised.
    EXPECT_FALSE(heap.Contains(static_cast<char*>(large) + 16));
    heap.Deallocate(large);
    EXPECT_EQ(heap.GetLargeAllocationCount(), 0u);
    EXPECT_EQ(heap.GetReservedBytes(), 0u);
    EXPECT_EQ(heap.GetUsedBytes(), 0u);
}

TEST(DynamicHeapAllocator, LastFreeOfAPoolReturnsThePool)
{
    PoolHeap heap(1048576, 0, true, "ALLOC_FALLBACK");
    void* a = heap.Allocate(1000, 16);
    // Nearly as large as the request in the test above, yet it goes into the pool, because the
    // 1,000-byte block has already caused one to be made.
    void* b = heap.Allocate(200000, 64);
    EXPECT_EQ(heap.GetPoolCount(), 1u);
    EXPECT_EQ(heap.GetReservedBytes(), 1048576u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 64, 0u);
    // The requested size, not the rounded one.
    EXPECT_EQ(heap.GetPtrSize(a), 1000u);
    EXPECT_EQ(heap.GetPtrSize(b), 200000u);
    EXPECT_EQ(heap.GetBlockHeader(a), a);
    // Each block is charged 19 bytes on top of its request whatever its alignment: 201,000 + 38 =
    // 201,038, although one block asked for 16 and the other for 64.
    EXPECT_EQ(heap.GetUsedBytesWithOverhead(), 201000u + 2 * 19);
    heap.Deallocate(a);
    EXPECT_EQ(heap.GetPoolCount(), 1u);
    heap.Deallocate(b);
    EXPECT_EQ(heap.GetPoolCount(), 0u);
    EXPECT_EQ(heap.GetReservedBytes(), 0u);
    EXPECT_EQ(heap.GetPeakUsedBytes(), 201000u);
}

TEST(DynamicHeapAllocator, FullPoolsAreJoinedByNewOnesAndFreedIndividually)
{
    PoolHeap heap(65536, 0, false, "unlocked");
    std::vector<void*> blocks;
    for (int i = 0; i < 20; ++i)
        blocks.push_back(heap.Allocate(10000, 16));
    // A pool of 65,536 bytes has 62,340 to give, so six blocks of 10,000 fit and a seventh does
    // not. Twenty blocks therefore need at least four pools.
    EXPECT_GE(heap.GetPoolCount(), 4u);
    EXPECT_EQ(heap.GetLargeAllocationCount(), 0u);
    EXPECT_TRUE(heap.VerifyHeap());
    for (void* block : blocks)
        EXPECT_TRUE(heap.Contains(block));
    for (void* block : blocks)
        heap.Deallocate(block);
    EXPECT_EQ(heap.GetPoolCount(), 0u);
    EXPECT_EQ(heap.GetReservedBytes(), 0u);
}

TEST(DynamicHeapAllocator, PoolSizeBelowTheTLSFMinimumFallsThroughToLargeAllocations)
{
    CapturedLog log;
    // 3,000 is below the pool minimum of 3,208, so no pool of this size can exist. Even a 100-byte
    // request has to be served as a large allocation instead of failing.
    PoolHeap heap(3000, 0, true, "tiny");
    void* block = heap.Allocate(100, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(heap.GetPoolCount(), 0u);
    EXPECT_EQ(heap.GetLargeAllocationCount(), 1u);
    heap.Deallocate(block);
    EXPECT_EQ(heap.GetReservedBytes(), 0u);
}

TEST(DynamicHeapAllocator, ReallocationKeepsContentsInPoolsAndAcrossToLargeAllocations)
{
    PoolHeap heap(1048576, 0, true, "ALLOC_FALLBACK");
    char* block = static_cast<char*>(heap.Allocate(100, 16));
    for (int i = 0; i < 100; ++i)
        block[i] = static_cast<char>(i * 3);
    block = static_cast<char*>(heap.Reallocate(block, 5000, 32));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 32, 0u);
    EXPECT_EQ(heap.GetPtrSize(block), 5000u);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(block[i], static_cast<char>(i * 3));
    // Still fits the pool's free space.
    block = static_cast<char*>(heap.Reallocate(block, 600000, 16));
    EXPECT_EQ(heap.GetLargeAllocationCount(), 0u);
    // Larger than any pool: moved to a large allocation.
    block = static_cast<char*>(heap.Reallocate(block, 2000000, 16));
    EXPECT_EQ(heap.GetLargeAllocationCount(), 1u);
    // The move took the last block out of the pool, and an empty pool is given back at once.
    EXPECT_EQ(heap.GetPoolCount(), 0u);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(block[i], static_cast<char>(i * 3));
    EXPECT_EQ(heap.GetUsedBytes(), 2000000u);
    block = static_cast<char*>(heap.Reallocate(block, 10, 16));
    // The last of the ten bytes that survive the shrink: 9 * 3 = 27.
    EXPECT_EQ(block[9], 27);
    heap.Deallocate(block);
    EXPECT_EQ(heap.GetUsedBytes(), 0u);
    EXPECT_EQ(heap.GetReservedBytes(), 0u);
}

TEST(DynamicHeapAllocator, BlockCountsBySizeFollowThePools)
{
    PoolHeap heap(65536, 0, true, "counted");
    void* a = heap.Allocate(100, 16);
    void* b = heap.Allocate(1000, 16);
    size_t used[32] = {};
    size_t free[32];
    // Starts with every bit set, unlike the used array. The total of 1 below can only come out if
    // the call writes all 32 entries, including those for sizes that do not occur.
    memset(free, 0xFF, sizeof(free));
    heap.CountUsedBlocksBySize(used, 32);
    heap.CountFreeBlocksBySize(free, 32);
    size_t usedTotal = 0, freeTotal = 0;
    for (int i = 0; i < 32; ++i)
    {
        usedTotal += used[i];
        freeTotal += free[i];
    }
    // Entry i takes sizes from 2^i up to just below 2^(i+1). 100 bytes and 19 of overhead make
    // 119, in entry 6 (64 to 127); 1,019 falls into entry 9 (512 to 1,023). The next entry is
    // accepted too, so the test does not hang on the exact padding. About 61,000 bytes stay free,
    // which is entry 15.
    EXPECT_EQ(usedTotal, 2u);
    EXPECT_EQ(freeTotal, 1u);
    EXPECT_EQ(used[6] + used[7], 1u); // the 100-byte request with its header and padding
    EXPECT_EQ(used[9] + used[10], 1u);
    EXPECT_EQ(free[15], 1u); // the rest of the 64 KiB pool
    heap.Deallocate(a);
    heap.Deallocate(b);
}

TEST(DynamicHeapAllocator, FreeingABlockItDoesNotHoldIsLoggedAndSkipped)
{
    PoolHeap heap(65536, 0, true, "mine");
    DefaultHeap other("other");
    void* foreign = other.Allocate(64, 16);
    void* mine = heap.Allocate(64, 16);
    CapturedLog log;
    // The pointer is in none of this heap's pools and not among its large allocations. The call
    // must leave both the counters and the block alone, since the other heap still owns it and
    // frees it below.
    heap.Deallocate(foreign);
    EXPECT_EQ(log.Count("Could not find reallocpointer in LargeAllocationlist"), 1);
    EXPECT_EQ(heap.GetUsedBytes(), 64u);
    EXPECT_TRUE(other.Contains(foreign));
    other.Deallocate(foreign);
    heap.Deallocate(mine);
}

// The general heap

TEST(ArdynDefaultAllocator, CountsBlocksAndKnowsOnlyItsOwn)
{
    DefaultHeap heap("ALLOC_DEFAULT");
    void* a = heap.Allocate(1000, 16);
    void* b = heap.Allocate(24, 128);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 128, 0u);
    EXPECT_EQ(heap.GetUsedBytes(), 1024u);
    EXPECT_EQ(heap.GetReservedBytes(), 1024u + 2 * 19);
    EXPECT_GT(heap.GetUsedBytesWithOverhead(), 1024u + 2 * 19); // plus the membership table
    EXPECT_EQ(heap.GetPtrSize(b), 24u);
    EXPECT_EQ(heap.GetBlockHeader(a), a);
    EXPECT_TRUE(heap.Contains(a));
    EXPECT_FALSE(heap.Contains(static_cast<char*>(a) + 16));
    void* foreign = std::malloc(32);
    EXPECT_FALSE(heap.Contains(foreign));
    std::free(foreign);

    // The bytes in use become 100,000 + 24. The peak checked at the end is the same 100,024, so
    // the old and the new block are not counted together while the contents move.
    void* moved = heap.Reallocate(a, 100000, 64);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(moved) % 64, 0u);
    EXPECT_TRUE(heap.Contains(moved));
    EXPECT_EQ(heap.GetUsedBytes(), 100024u);
    heap.Deallocate(moved);
    heap.Deallocate(b);
    EXPECT_EQ(heap.GetUsedBytes(), 0u);
    EXPECT_EQ(heap.GetReservedBytes(), 0u);
    EXPECT_EQ(heap.GetPeakUsedBytes(), 100024u);
    // Asks about a block that is already freed. Only the address is looked up, so the question is
    // allowed at any time.
    EXPECT_FALSE(heap.Contains(b));
}

TEST(ArdynDefaultAllocator, StatisticsCoverBlocksOfEveryAddressRange)
{
    // Blocks of 300,000 bytes come from their own system mappings, far from
    // the small ones: the used and peak bytes are still the allocator's
    // whole, not a sum of ranges.
    DefaultHeap heap("ALLOC_DEFAULT");
    void* small = heap.Allocate(100, 16);
    void* large = heap.Allocate(300000, 16);
    EXPECT_EQ(heap.GetUsedBytes(), 300100u);
    EXPECT_EQ(heap.GetAllocationCount(), 2u);
    heap.Deallocate(large);
    void* again = heap.Allocate(300000, 16);
    void* other = heap.Allocate(200000, 16);
    heap.Deallocate(again);
    // The highest moment is when the 100, the second 300,000 and the 200,000 are live together:
    // 500,100. The first 300,000 was freed before and must not be added.
    EXPECT_EQ(heap.GetPeakUsedBytes(), 500100u);
    EXPECT_EQ(heap.GetUsedBytes(), 200100u);
    EXPECT_EQ(heap.GetReservedBytes(), 200100u + 2 * 19);
    EXPECT_EQ(heap.GetAllocationCount(), 2u);
    // Freeing a second time is refused with false, and the figures must not move because of it.
    EXPECT_FALSE(heap.TryDeallocate(again));
    EXPECT_TRUE(heap.TryDeallocate(other));
    EXPECT_TRUE(heap.TryDeallocate(small));
    EXPECT_EQ(heap.GetUsedBytes(), 0u);
    EXPECT_EQ(heap.GetReservedBytes(), 0u);
    EXPECT_EQ(heap.GetAllocationCount(), 0u);
}

TEST(ArdynDefaultAllocator, StatisticsAddUpOverThreadsThatFreeEachOthersBlocks)
{
    // Blocks made on workers and freed on this thread (and the other way
    // round) leave every total exact once the threads are done.
    DefaultHeap heap("ALLOC_DEFAULT");
    std::vector<void*> mine;
    for (int i = 0; i < 100; ++i)
        mine.push_back(heap.Allocate(40, 16));
    std::vector<std::vector<void*>> made(4);
    std::vector<std::thread> threads;
    // Each worker appends only to its own inner vector, and from the shared list it frees every
    // fourth block from its own index: thread 1 takes 1, 5, 9 and so on. No block is freed twice
    // and no vector needs a lock.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&heap, &made, &mine, t] {
            for (int i = 0; i < 1000; ++i)
                made[t].push_back(heap.Allocate(size_t(16 + t), 16));
            for (int i = t; i < 100; i += 4)
                EXPECT_TRUE(heap.TryDeallocate(mine[i]));
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(heap.GetAllocationCount(), 4000u);
    // 1,000 blocks each of 16, 17, 18 and 19 bytes make 70,000. With 19 bytes of overhead for each
    // of the 4,000 blocks, 76,000 are added and the reserved bytes come to 146,000.
    EXPECT_EQ(heap.GetUsedBytes(), 1000u * (16 + 17 + 18 + 19));
    EXPECT_EQ(heap.GetReservedBytes(), 1000u * (16 + 17 + 18 + 19) + 4000u * 19);
    // How many blocks were live at once depends on how the threads interleaved, so only a lower
    // bound can be given for the peak.
    EXPECT_GE(heap.GetPeakUsedBytes(), heap.GetUsedBytes());
    for (std::vector<void*>& blocks : made)
        for (void* block : blocks)
            heap.Deallocate(block);
    EXPECT_EQ(heap.GetAllocationCount(), 0u);
    EXPECT_EQ(heap.GetUsedBytes(), 0u);
    EXPECT_EQ(heap.GetReservedBytes(), 0u);
}

namespace
{
// One thread's orders and its result. The thread alone writes wrongAnswers, so a plain int will
// do, but it may be read only after the join; the stop flag is shared by all and has to be atomic.
struct OwnershipChurn
{
    BaseAllocator* allocator;
    unsigned seed;
    std::atomic<bool>* stop;
    int wrongAnswers = 0;
};

// Replaces small blocks at random, asking about each block before and after
// it is freed.
void ChurnAndAsk(OwnershipChurn* churn)
{
    std::vector<void*> live(64, nullptr);
    unsigned seed = churn->seed;
    while (!churn->stop->load())
    {
        seed = seed * 1664525u + 1013904223u;
        // A reference, so the allocation at the end of the round replaces the freed pointer in the
        // list itself. A slot that is still null skips the questions and is just filled.
        void*& slot = live[(seed >> 8) % live.size()];
        if (slot != nullptr)
        {
            if (!churn->allocator->Contains(slot))
                ++churn->wrongAnswers;
            if (!churn->allocator->TryDeallocate(slot))
                ++churn->wrongAnswers;
        }
        slot = churn->allocator->Allocate(16 + (seed >> 20) % 200, 16);
    }
    // Empties the list before the thread ends. Without this the caller's exact count of the kept
    // blocks could not come out.
    for (void* block : live)
        if (block != nullptr && !churn->allocator->TryDeallocate(block))
            ++churn->wrongAnswers;
}
}

TEST(ArdynDefaultAllocator, OwnershipAnswersStayRightWhileOtherThreadsChurn)
{
    // Readers take no lock: blocks that stay live must always be found, and
    // pointers that are not live blocks never, whatever the churning threads
    // do to the table around them.
    DefaultHeap heap("ALLOC_DEFAULT");
    // A second allocator, churned by one of the four threads. The blocks of the other heap must
    // never be taken for its own, which is asked in the loop below.
    IphoneNewLabelAllocator newDelete;
    std::vector<char*> kept;
    for (int i = 0; i < 256; ++i)
        kept.push_back(static_cast<char*>(heap.Allocate(24, 16)));

    std::atomic<bool> stop{false};
    OwnershipChurn churns[4] = {{&heap, 1, &stop}, {&heap, 2, &stop}, {&newDelete, 3, &stop}, {&heap, 4, &stop}};
    std::vector<std::thread> threads;
    for (OwnershipChurn& churn : churns)
        threads.emplace_back(ChurnAndAsk, &churn);
    int wrongAnswers = 0;
    for (int round = 0; round < 200; ++round)
        for (char* block : kept)
        {
            wrongAnswers += heap.Contains(block) ? 0 : 1;
            // The kept blocks have 24 bytes, so 16 bytes further is still inside the block. No
            // churning thread can own a block starting there, and the answer has to be no at every
            // moment.
            wrongAnswers += heap.Contains(block + 16) ? 1 : 0;
            wrongAnswers += newDelete.Contains(block) ? 1 : 0;
        }
    stop.store(true);
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(wrongAnswers, 0);
    for (const OwnershipChurn& churn : churns)
        EXPECT_EQ(churn.wrongAnswers, 0);
    EXPECT_EQ(heap.GetAllocationCount(), kept.size());
    EXPECT_EQ(heap.GetUsedBytes(), kept.size() * 24);
    for (char* block : kept)
        EXPECT_TRUE(heap.TryDeallocate(block));
    EXPECT_EQ(heap.GetUsedBytes(), 0u);
    EXPECT_EQ(heap.GetReservedBytes(), 0u);
}

TEST(ArdynDefaultAllocator, FreedBlockWaitingForReuseIsNotLiveAndServesALaterRequestOfItsSize)
{
    DefaultHeap heap("ALLOC_DEFAULT");
    struct Case
    {
        size_t size;
        size_t laterSize; // a later request of the same size class
    };
    // Covers the edges of the reused sizes: 512 ends the 16-byte steps and 513 begins the wider
    // ones, 4,096 is the last size kept, and 4,097 and 9,000 are beyond it. The answers must be
    // the same whether or not a block is kept.
    const Case cases[] = {{0, 0},       {16, 9},      {100, 90},    {256, 250},   {512, 500},  {513, 513},
                          {640, 520},   {1025, 1280}, {3000, 2600}, {4096, 3585}, {4097, 4097}, {9000, 9000}};
    for (const Case& c : cases)
    {
        void* block = heap.Allocate(c.size, 16);
        memset(block, 0xab, c.size);
        heap.Deallocate(block);
        EXPECT_FALSE(heap.Contains(block)) << c.size;
        EXPECT_FALSE(heap.TryDeallocate(block)) << c.size;
        // A pointer that is no longer live is refused with null, and no new block is made for it,
        // which the two zero counters after it confirm.
        EXPECT_EQ(heap.Reallocate(block, c.size + 10, 16), nullptr) << c.size;
        EXPECT_EQ(heap.GetUsedBytes(), 0u) << c.size;
        EXPECT_EQ(heap.GetAllocationCount(), 0u) << c.size;

        // A request of another alignment never gets a block it does not fit.
        void* aligned = heap.Allocate(c.laterSize, 256);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 256, 0u) << c.size;
        void* later = heap.Allocate(c.laterSize, 16);
        EXPECT_TRUE(heap.Contains(later)) << c.size;
        // A pointer near a freed block is no block.
        EXPECT_FALSE(heap.TryDeallocate(static_cast<char*>(later) + 16)) << c.size;
        EXPECT_EQ(heap.GetPtrSize(later), c.laterSize) << c.size;
        memset(later, 0xcd, c.laterSize);
        EXPECT_EQ(heap.GetUsedBytes(), 2 * c.laterSize) << c.size;
        // The 19 bytes apply to the 256-aligned block as well. For the case with 9 bytes that is 2
        // * (9 + 19) = 56.
        EXPECT_EQ(heap.GetReservedBytes(), 2 * (c.laterSize + 19)) << c.size;
        heap.Deallocate(aligned);
        EXPECT_TRUE(heap.TryDeallocate(later)) << c.size;
        EXPECT_EQ(heap.GetUsedBytes(), 0u) << c.size;
    }
}

namespace
{
// The largest size of every class of blocks a thread keeps for reuse: each
// 16 bytes up to 512, then four steps per doubling up to 4096.
std::vector<size_t> LargestSizeOfEveryReusedClass()
{
    std::vector<size_t> sizes;
    for (size_t size = 16; size <= 512; size += 16)
        sizes.push_back(size);
    // From 512 the steps are 128 bytes wide: 640, 768, 896 and 1,024. The next rounds use steps of
    // 256 and 512. With the 32 sizes of the first loop this makes 44.
    for (size_t base = 512; base < 4096; base *= 2)
        for (size_t step = 1; step <= 4; ++step)
            sizes.push_back(base + step * base / 4);
    return sizes;
}

// Those sizes, forty blocks each: more than the thread keeps.
std::vector<size_t> SizesOfEveryReusedClass()
{
    std::vector<size_t> sizes;
    for (size_t size : LargestSizeOfEveryReusedClass())
        for (int i = 0; i < 40; ++i)
            sizes.push_back(size);
    return sizes;
}

// What a thread keeps for reuse after freeing those is well above this.
constexpr size_t kKeptBytesAtLeast = 150 * 1024;
}

// The worker frees everything, reports, and then waits, so that its kept blocks can be measured
// while it is still alive. Two promises fix the order: the main thread reads nothing before the
// first, and the worker cannot end before the second.
TEST(ArdynDefaultAllocator, BlocksFreedOnAnotherThreadAreReusedThereAndGoBackToTheSystemWhenItEnds)
{
    // Where a sanitizer replaces the system heap, what it holds is not seen.
    const bool measurable = SystemHeapIsMeasurable();
    DefaultHeap heap("ALLOC_DEFAULT");
    const std::vector<size_t> sizes = SizesOfEveryReusedClass();
    std::vector<void*> blocks;
    size_t total = 0;
    for (size_t size : sizes)
    {
        blocks.push_back(heap.Allocate(size, 16));
        total += size;
    }
    EXPECT_EQ(heap.GetUsedBytes(), total);

    std::promise<void> freed;
    std::promise<void> finish;
    std::shared_future<void> finishing = finish.get_future().share();
    std::thread worker([&] {
        for (void* block : blocks)
            EXPECT_TRUE(heap.TryDeallocate(block));
        for (void* block : blocks)
            EXPECT_FALSE(heap.Contains(block));
        // The worker's next requests of those sizes get blocks it freed.
        const std::set<void*> freedBlocks(blocks.begin(), blocks.end());
        // One block of each size is held until all have been asked for, so none of the answers can
        // be a block returned a moment earlier in the same loop.
        std::vector<void*> again;
        for (size_t size : LargestSizeOfEveryReusedClass())
            again.push_back(heap.Allocate(size, 16));
        for (void* block : again)
        {
            EXPECT_EQ(freedBlocks.count(block), 1u);
            EXPECT_TRUE(heap.Contains(block));
        }
        for (void* block : again)
            heap.Deallocate(block);
        freed.set_value();
        finishing.wait();
    });
    freed.get_future().wait();
    // Blocks waiting on the worker count neither as used nor as reserved, although the system heap
    // still sees them as taken. That difference is what the two measurements below show.
    EXPECT_EQ(heap.GetUsedBytes(), 0u);
    EXPECT_EQ(heap.GetAllocationCount(), 0u);
    EXPECT_EQ(heap.GetReservedBytes(), 0u);
    for (void* block : blocks)
        EXPECT_FALSE(heap.Contains(block));
    // Has to be read before the worker is released. Once it ends it gives its kept blocks back,
    // and there would be nothing left to compare.
    const size_t whileKept = SystemHeapBytesInUse();
    finish.set_value();
    worker.join();
    const size_t afterEnd = SystemHeapBytesInUse();
    if (measurable)
    {
        EXPECT_GE(whileKept, afterEnd + kKeptBytesAtLeast);
    }
    for (void* block : blocks)
        EXPECT_FALSE(heap.Contains(block));
}

TEST(ArdynDefaultAllocator, ThreadCleanupGivesTheCallingThreadsKeptBlocksBack)
{
    const bool measurable = SystemHeapIsMeasurable();
    DefaultHeap heap("ALLOC_DEFAULT");
    std::vector<void*> blocks;
    for (size_t size : SizesOfEveryReusedClass())
        blocks.push_back(heap.Allocate(size, 16));
    for (void* block : blocks)
        heap.Deallocate(block);
    const size_t whileKept = SystemHeapBytesInUse();
    // Acts on the blocks kept by the calling thread, so it has to run on the thread that freed
    // them. Both readings are taken on this thread, right before and after it.
    heap.ThreadCleanup();
    if (measurable)
    {
        EXPECT_GE(whileKept, SystemHeapBytesInUse() + kKeptBytesAtLeast);
    }
    for (void* block : blocks)
        EXPECT_FALSE(heap.Contains(block));
    // The thread goes on reusing what it frees.
    void* block = heap.Allocate(64, 16);
    heap.Deallocate(block);
    // Getting the same address back shows that the cleanup emptied the store of kept blocks
    // without switching it off.
    EXPECT_EQ(heap.Allocate(64, 16), block);
    heap.Deallocate(block);
    EXPECT_EQ(heap.GetUsedBytes(), 0u);
}

TEST(ArdynDefaultAllocator, BlocksKeptForReuseByADestroyedHeapAreNotTakenForANewHeaps)
{
    // A thread's kept blocks outlive the heap they came from; a heap made
    // later at the same address must neither claim them nor hand them out
    // as its own.
    std::vector<void*> kept;
    std::promise<void> freed;
    std::promise<void> heapRenewed;
    std::shared_future<void> renewed = heapRenewed.get_future().share();
    // Storage the test owns, so the second heap is sure to be built at the address of the first.
    // With ordinary new the address could differ and the case would not arise.
    alignas(DefaultHeap) unsigned char storage[sizeof(DefaultHeap)];
    DefaultHeap* heap = new (storage) DefaultHeap("ALLOC_DEFAULT");
    // The pointer is captured by reference: before the wait it leads to the first heap, afterwards
    // to the second. The promises order the change, so the worker never sees the pointer while it
    // is being replaced.
    std::thread worker([&] {
        for (int i = 0; i < 8; ++i)
            kept.push_back(heap->Allocate(48, 16));
        for (void* block : kept)
            heap->Deallocate(block);
        freed.set_value();
        renewed.wait();
        void* fresh = heap->Allocate(48, 16);
        EXPECT_TRUE(heap->Contains(fresh));
        // 48 bytes and no more: the eight blocks that the thread kept from the first heap must not
        // appear in the new heap's figures.
        EXPECT_EQ(heap->GetUsedBytes(), 48u);
        heap->Deallocate(fresh);
    });
    freed.get_future().wait();
    heap->~DefaultHeap();
    heap = new (storage) DefaultHeap("ALLOC_DEFAULT");
    for (void* block : kept)
        EXPECT_FALSE(heap->Contains(block));
    // Given only after the old addresses have been checked. The worker's new block could land on
    // one of them, and the heap would then rightly claim it.
    heapRenewed.set_value();
    worker.join();
    EXPECT_EQ(heap->GetUsedBytes(), 0u);
    heap->~DefaultHeap();
}

#if defined(__SANITIZE_ADDRESS__)
// Two ways to detect the sanitizer, as compilers announce it either by a macro or through
// __has_feature. The second test is nested because a preprocessor without __has_feature could not
// parse the call, even behind a defined() in the same condition.
#define ARDYN_TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ARDYN_TEST_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef ARDYN_TEST_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

TEST(ArdynDefaultAllocatorDeathTest, UnderTheAddressSanitizerABlockWaitingForReuseReadsAsFreed)
{
#ifdef ARDYN_TEST_ADDRESS_SANITIZER
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    DefaultHeap heap("ALLOC_DEFAULT");
    // Volatile keeps the compiler from dropping the read inside EXPECT_DEATH, whose value is not
    // used. The read is at offset 8, past the first word, which links the waiting blocks and stays
    // readable.
    volatile char* block = static_cast<char*>(heap.Allocate(64, 16));
    heap.Deallocate(const_cast<char*>(block));
    EXPECT_DEATH((void)block[8], "use-after-poison");
    // Handed out again, it is ordinary memory.
    char* again = static_cast<char*>(heap.Allocate(64, 16));
    EXPECT_EQ(again, block);
    // Writes the last byte of the block. It passes only if the whole 64 bytes were made accessible
    // again, not just the beginning.
    again[63] = 1;
    heap.Deallocate(again);
#else
    GTEST_SKIP() << "address-sanitized builds only";
#endif
}

// Blocks waiting in a bin are linked through their first word; were that word
// poisoned too, the leak checker would find no way to any block behind the
// bin's head and report each one lost.
TEST(ArdynDefaultAllocator, UnderTheAddressSanitizerBlocksWaitingForReuseAreNotReportedLeaked)
{
#ifdef ARDYN_TEST_ADDRESS_SANITIZER
    DefaultHeap heap("ALLOC_DEFAULT");
    std::vector<void*> blocks;
    for (int i = 0; i < 8; ++i)
        blocks.push_back(heap.Allocate(40, 16));
    for (void* block : blocks)
        heap.Deallocate(block);
    // Removes the test's own pointers to the blocks, and then the vector's memory in which they
    // could still be found. After that the leak checker can reach the blocks only through the
    // heap.
    blocks.clear();
    blocks.shrink_to_fit();
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#else
    GTEST_SKIP() << "address-sanitized builds only";
#endif
}

TEST(IphoneNewLabelAllocator, KnowsItsBlocksAndKeepsNoStatistics)
{
    IphoneNewLabelAllocator allocator;
    EXPECT_STREQ(allocator.GetName(), "IOS new_delete");
    void* block = allocator.Allocate(100, 16);
    void* aligned = allocator.Allocate(100, 256);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 256, 0u);
    void* foreign = std::malloc(100);
    EXPECT_TRUE(allocator.Contains(block));
    EXPECT_FALSE(allocator.Contains(foreign));
    // Only a lower bound, as the size reported may be larger than the size requested.
    EXPECT_GE(allocator.GetPtrSize(block), 100u);
    block = allocator.Reallocate(block, 100000, 16);
    aligned = allocator.Reallocate(aligned, 5000, 256);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 256, 0u);
    EXPECT_TRUE(allocator.Contains(block));
    EXPECT_EQ(allocator.GetUsedBytes(), 0u);
    EXPECT_EQ(allocator.GetReservedBytes(), 0u);
    EXPECT_EQ(allocator.GetPeakUsedBytes(), 0u);
    allocator.Deallocate(block);
    allocator.Deallocate(aligned);
    EXPECT_FALSE(allocator.Contains(block));
    std::free(foreign);
}

// The temporary stacks

TEST(StackAllocator, AllocationsFillingTheStackExactlyOverflow)
{
    BaseAllocator* overflow = GetMemoryManager().GetAllocatorForLabel(kMemTempOverflow);
    size_t overflowBefore = overflow->GetUsedBytes();
    // The cases in numbers: 65,520 + 16 fills all 65,536 bytes and goes to the heap, 65,504 + 16
    // leaves 16 and stays. Two of 32,752 take 32,768 each, so the second meets exactly that much
    // room and overflows; with 32,736 it fits. After 16 + 16 there are 65,504 left, just what
    // 65,488 + 16 would need.
    struct Case
    {
        std::vector<size_t> sizes;
        size_t inBlock;
    };
    // Each allocation takes its size plus a 16-byte header; the room left
    // must be strictly greater than that.
    const Case cases[] = {
        {{65520}, 0},
        {{65504}, 1},
        {{32752, 32752}, 1},
        {{32752, 32736}, 2},
        {{16, 65488}, 1},
    };
    for (const Case& c : cases)
    {
        StackAllocator stack(65536, "ALLOC_TEMP_THREAD");
        std::vector<void*> blocks;
        size_t inBlock = 0;
        for (size_t size : c.sizes)
        {
            blocks.push_back(stack.Allocate(size, 16));
            inBlock += stack.InBlock(blocks.back()) ? 1 : 0;
        }
        EXPECT_EQ(inBlock, c.inBlock) << c.sizes.size() << " " << c.sizes.back();
        for (size_t i = blocks.size(); i-- > 0;)
            stack.Deallocate(blocks[i]);
        EXPECT_TRUE(stack.IsEmpty());
    }
    EXPECT_EQ(overflow->GetUsedBytes(), overflowBefore);
}

TEST(StackAllocator, OverflowedTopSendsLaterAllocationsToTheHeapUntilFreed)
{
    StackAllocator stack(4096, "ALLOC_TEMP_THREAD");
    BaseAllocator* overflow = GetMemoryManager().GetAllocatorForLabel(kMemTempOverflow);
    size_t before = overflow->GetUsedBytes();
    void* big = stack.Allocate(8000, 16);
    EXPECT_FALSE(stack.InBlock(big));
    // The overflow block carries the same 16-byte header as one on the stack: 8,000 + 16 = 8,016.
    EXPECT_EQ(overflow->GetUsedBytes(), before + 8016);
    // There is room for this one in the untouched 4,096 bytes, but the top block lies on the heap
    // and new blocks follow it there. Contains covers both places, InBlock only the stack's own
    // memory.
    void* small = stack.Allocate(16, 16);
    EXPECT_FALSE(stack.InBlock(small));
    EXPECT_TRUE(stack.Contains(small));
    EXPECT_TRUE(stack.Contains(big));
    stack.Deallocate(small);
    stack.Deallocate(big);
    EXPECT_EQ(overflow->GetUsedBytes(), before);
    void* again = stack.Allocate(16, 16);
    EXPECT_TRUE(stack.InBlock(again));
    stack.Deallocate(again);
}

TEST(StackAllocator, LowerBlockFreedFirstIsReclaimedWithTheUpperOne)
{
    StackAllocator stack(65536, "ALLOC_TEMP_THREAD");
    void* lower = stack.Allocate(100, 16);
    void* upper = stack.Allocate(200, 16);
    EXPECT_EQ(stack.GetUsedBytes(), 300u);
    EXPECT_EQ(stack.GetUsedBytesWithOverhead(), 300u + 2 * StackAllocator::kHeaderSize);
    EXPECT_EQ(stack.GetReservedBytes(), 65536u);
    EXPECT_EQ(stack.GetPeakUsedBytes(), 0u);
    // A block below the top is only marked as freed. The used bytes stay at 300 until the upper
    // block goes, and then both are taken off together.
    stack.Deallocate(lower);
    EXPECT_EQ(stack.GetUsedBytes(), 300u);
    EXPECT_EQ(stack.GetTop(), upper);
    stack.Deallocate(upper);
    EXPECT_EQ(stack.GetUsedBytes(), 0u);
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_FALSE(stack.Contains(lower));
    // The space is handed out again from the start.
    EXPECT_EQ(stack.Allocate(50, 16), lower);
}

TEST(StackAllocator, ReallocationResizesTheTopInPlaceAndMovesOthers)
{
    StackAllocator stack(65536, "ALLOC_TEMP_THREAD");
    char* lower = static_cast<char*>(stack.Allocate(64, 16));
    char* top = static_cast<char*>(stack.Allocate(64, 16));
    strcpy(lower, "lower");
    EXPECT_EQ(stack.Reallocate(top, 4000, 16), top);
    EXPECT_EQ(stack.GetPtrSize(top), 4000u);
    // A lower block shrinks in place but has to move to grow.
    EXPECT_EQ(stack.Reallocate(lower, 32, 16), lower);
    // Another block lies right above, so growing means a new block on top and a copy of the
    // contents. The old place counts as freed and is reclaimed once everything above it is gone,
    // which is why the stack ends up empty after two calls.
    char* grown = static_cast<char*>(stack.Reallocate(lower, 128, 16));
    EXPECT_NE(grown, lower);
    EXPECT_STREQ(grown, "lower");
    EXPECT_EQ(stack.GetTop(), grown);
    stack.Deallocate(grown);
    stack.Deallocate(top);
    EXPECT_TRUE(stack.IsEmpty());
}

TEST(StackAllocator, OverflowBlockBelowTheTopIsRelinkedWhenItMoves)
{
    StackAllocator stack(1024, "ALLOC_TEMP_THREAD");
    char* first = static_cast<char*>(stack.Allocate(2000, 16));
    char* second = static_cast<char*>(stack.Allocate(100, 16));
    strcpy(first, "first");
    // The second block lies above this one and refers to it as its predecessor. When the first
    // moves, that link has to follow, or freeing the second would make a released address the top.
    char* moved = static_cast<char*>(stack.Reallocate(first, 200000, 16));
    EXPECT_STREQ(moved, "first");
    EXPECT_TRUE(stack.Contains(moved));
    EXPECT_EQ(stack.GetUsedBytes(), 200100u);
    stack.Deallocate(second);
    EXPECT_EQ(stack.GetTop(), moved);
    stack.Deallocate(moved);
    EXPECT_TRUE(stack.IsEmpty());
}

TEST(TLSAllocator, ThreadWithoutAStackGetsNullAndFalse)
{
    MemoryManager& manager = GetMemoryManager();
    TLSAllocator<StackAllocator>* temp = manager.GetTempAllocator();
    ASSERT_NE(temp, nullptr);
    void* mainBlock = MallocWithLabel(64, 16, kMemTempAlloc);
    EXPECT_TRUE(temp->Contains(mainBlock));
    EXPECT_EQ(manager.GetAllocatorContainingPtr(mainBlock), temp);

    // Each variable starts with the opposite of the expected answer, so a thread that failed to
    // write it would be noticed.
    bool active = true, contains = true;
    void* direct = &active;
    std::string servedBy;
    size_t defaultBefore = manager.GetAllocatorForLabel(kMemDefault)->GetUsedBytes();
    std::thread plain([&] {
        active = temp->IsActiveOnThread();
        // The block is alive, but the question goes to the calling thread's stack, and this thread
        // has none.
        contains = temp->Contains(mainBlock);
        direct = temp->Allocate(16, 16);
        // Without a stack the request falls back to the default heap. Freeing it under the
        // temporary label still works, because the block's real owner is looked up.
        void* block = MallocWithLabel(48, 16, kMemTempAlloc);
        servedBy = manager.GetAllocatorContainingPtr(block)->GetName();
        FreeWithLabel(block, kMemTempAlloc);
    });
    plain.join();
    EXPECT_FALSE(active);
    EXPECT_FALSE(contains);
    EXPECT_EQ(direct, nullptr);
    EXPECT_EQ(servedBy, "ALLOC_DEFAULT");
    EXPECT_EQ(manager.GetAllocatorForLabel(kMemDefault)->GetUsedBytes(), defaultBefore);
    FreeWithLabel(mainBlock, kMemTempAlloc);
    EXPECT_FALSE(temp->Contains(mainBlock));
}

namespace
{
struct ThreadStackReport
{
    size_t reserved = 0;
    bool onStack = false;
};

// Runs on an engine thread and looks at that thread's own stack. It copes with a missing stack, so
// the caller gets a failed expectation instead of a crash.
int ReportThreadStack(void* user)
{
    ThreadStackReport* report = static_cast<ThreadStackReport*>(user);
    StackAllocator* stack = GetMemoryManager().GetTempAllocator()->GetCurrentAllocator();
    report->reserved = stack != nullptr ? stack->GetReservedBytes() : 0;
    void* block = MallocWithLabel(100, 16, kMemTempAlloc);
    report->onStack = stack != nullptr && stack->InBlock(block);
    FreeWithLabel(block, kMemTempAlloc);
    return 0;
}
}

TEST(TLSAllocator, EngineThreadsGetA64KiBStackAndTheMainThread128KiB)
{
    StackAllocator* mainStack = GetMemoryManager().GetTempAllocator()->GetCurrentAllocator();
    ASSERT_NE(mainStack, nullptr);
    EXPECT_EQ(mainStack->GetReservedBytes(), 131072u);

    ThreadStackReport report;
    Thread thread;
    thread.Run(ReportThreadStack, &report);
    // The report is on the caller's stack and is written by the thread, so it may be read only
    // after this wait.
    thread.WaitForExit(false);
    EXPECT_EQ(report.reserved, 65536u);
    EXPECT_TRUE(report.onStack);
}

TEST(TLSAllocator, TemporaryBlockFreedOnAnotherThreadIsReportedAndLeftAlone)
{
    void* block = MallocWithLabel(64, 16, kMemTempAlloc);
    std::thread other([block] {
        CapturedLog log;
        FreeWithLabel(block, kMemTempAlloc);
        EXPECT_EQ(log.Count("must be freed on the thread that allocated it"), 1);
    });
    other.join();
    TLSAllocator<StackAllocator>* temp = GetMemoryManager().GetTempAllocator();
    // The failed attempt must leave the block alive on its own stack, where the owning thread can
    // still free it in the normal way.
    EXPECT_TRUE(temp->Contains(block));
    FreeWithLabel(block, kMemTempAlloc);
    EXPECT_FALSE(temp->Contains(block));
}

TEST(TLSAllocator, SecondInstanceIsReportedButWorks)
{
    CapturedLog log;
    TLSAllocator<StackAllocator> second("second");
    EXPECT_EQ(log.Count("Only one instance of the TLS allocator is allowed because of TLS implementation"), 1);
    EXPECT_TRUE(second.IsActiveOnThread());
}

// The manager with the real allocators

TEST(MemoryManagerAllocators, OverviewOfTheNewDeleteAllocatorShowsZeros)
{
    char text[4096] = "";
    GetMemoryManager().PrintMemoryOverview(text, sizeof(text));
    // A result of 0 means that the text begins with this string; a missing string would give npos
    // and fail as well.
    EXPECT_EQ(std::string(text).find("Memory overview\n\n\n[ ALLOC_DEFAULT ] used: "), 0u) << text;
    EXPECT_NE(strstr(text, "\n[ IOS new_delete ] used: 0B | peak: 0B | reserved: 0B \n"), nullptr) << text;
}

TEST(MemoryManagerAllocators, TemporaryMemoryIsAStackOnTheCallingThread)
{
    TLSAllocator<StackAllocator>* temp = GetMemoryManager().GetTempAllocator();
    size_t before = temp->GetUsedBytes();
    char* a = static_cast<char*>(MallocWithLabel(100, 16, kMemTempAlloc));
    char* b = static_cast<char*>(MallocWithLabel(100, 16, kMemTempAlloc));
    // 100 bytes and the 16-byte header make 116, and the next block starts at the next multiple of
    // 16, which is 128.
    EXPECT_EQ(b - a, 128);
    EXPECT_EQ(temp->GetUsedBytes(), before + 200);
    // The block is on top of the stack, so it grows where it is and the distance to the first one
    // does not change.
    b = static_cast<char*>(ReallocWithLabel(b, 1000, 16, kMemTempAlloc));
    EXPECT_EQ(b - a, 128);
    FreeWithLabel(b, kMemTempAlloc);
    FreeWithLabel(a, kMemTempAlloc);
    EXPECT_EQ(temp->GetUsedBytes(), before);

    // A temporary block reallocated under another label moves off the stack.
    void* c = MallocWithLabel(100, 16, kMemTempAlloc);
    void* d = ReallocWithLabel(c, 200, 16, kMemString);
    EXPECT_STREQ(GetMemoryManager().GetAllocatorContainingPtr(d)->GetName(), "ALLOC_DEFAULT");
    EXPECT_EQ(temp->GetUsedBytes(), before);
    FreeWithLabel(d, kMemString);
}

TEST(MemoryManagerAllocators, StaticStringsAreServedByTheFallbackPools)
{
    BaseAllocator* fallback = GetMemoryManager().GetFallbackAllocator();
    size_t before = fallback->GetUsedBytes();
    void* block = MallocWithLabel(40, 16, kMemStaticString);
    EXPECT_EQ(GetMemoryManager().GetAllocatorContainingPtr(block), fallback);
    EXPECT_EQ(fallback->GetUsedBytes(), before + 40);
    FreeWithLabel(block, kMemStaticString);
    EXPECT_EQ(fallback->GetUsedBytes(), before);
}

namespace
{
struct StressThread
{
    unsigned seed;
    int failures = 0;
};

const MemoryLabelIdentifier kStressLabels[] = {kMemDefaultId,    kMemNewDeleteId, kMemTextureId,
                                               kMemBaseObjectId, kMemProfilerId,  kMemStaticStringId,
                                               kMemTempAllocId,  kMemStringId,    kMemVertexDataId};
const size_t kStressAlignments[] = {1, 8, 16, 32, 64, 128};

struct LiveBlock
{
    unsigned char* ptr;
    size_t size;
    MemoryLabelIdentifier label;
    unsigned char fill;
};

int RunStress(void* user)
{
    StressThread* thread = static_cast<StressThread*>(user);
    unsigned seed = thread->seed;
    // Drops the low 8 bits, as the low bits of this generator repeat quickly. Each thread has its
    // own seed, so its sequence of requests does not depend on the others.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    std::vector<LiveBlock> live;
    std::vector<LiveBlock> temporary; // freed newest first, mostly
    for (int i = 0; i < 6000; ++i)
    {
        unsigned r = next();
        // One draw is split into three independent choices, since 9 labels times 6 alignments is
        // 54. For r = 1,000: 1,000 % 9 = 1 gives the second label, 111 % 6 = 3 gives alignment 32,
        // and 18 % 4 = 2 gives a small size.
        MemoryLabelIdentifier label = kStressLabels[r % 9];
        size_t align = kStressAlignments[(r / 9) % 6];
        size_t size = (r / 54) % 4 == 0 ? next() % 70000 : next() % 300;
        // Temporary blocks get a list of their own because they sit on a stack: the order in which
        // they are freed matters, and it must happen on this thread.
        std::vector<LiveBlock>& pile = label == kMemTempAllocId ? temporary : live;
        unsigned action = next() % 10;
        // Out of ten, 0 to 4 allocate, 5 and 6 reallocate, and 7 to 9 free. An empty list always
        // leads to an allocation, so the index below is taken from at least one block.
        if (action < 5 || pile.empty())
        {
            unsigned char* ptr = static_cast<unsigned char*>(MallocWithLabel(size, align, label));
            // Alignments below 16 are raised to 16, so even a request for 1 or 8 is checked
            // against that.
            if (reinterpret_cast<uintptr_t>(ptr) % std::max<size_t>(align, 16) != 0)
                ++thread->failures;
            unsigned char fill = static_cast<unsigned char>(next());
            memset(ptr, fill, size);
            pile.push_back({ptr, size, label, fill});
            continue;
        }
        // Three times in four the newest temporary block is taken, otherwise a random one. That
        // also brings up blocks freed or resized from below the top.
        size_t index = label == kMemTempAllocId && next() % 4 != 0 ? pile.size() - 1 : next() % pile.size();
        LiveBlock block = pile[index];
        // Samples every 97th byte for the fill value. A different value means that another block
        // was laid over this one or that something wrote past its end.
        for (size_t j = 0; j < block.size; j += 97)
            if (block.ptr[j] != block.fill)
            {
                ++thread->failures;
                break;
            }
        if (action < 7)
        {
            size_t newSize = next() % 5000;
            unsigned char* moved = static_cast<unsigned char*>(ReallocWithLabel(block.ptr, newSize, 16, block.label));
            for (size_t j = 0; j < std::min(newSize, block.size); j += 61)
                if (moved[j] != block.fill)
                {
                    ++thread->failures;
                    break;
                }
            // Bytes gained by growing have no defined value yet. Filling the whole block lets the
            // next check treat it like a fresh one.
            memset(moved, block.fill, newSize);
            pile[index] = {moved, newSize, block.label, block.fill};
            continue;
        }
        // Freed under another label now and then: the owner must be found.
        MemoryLabelIdentifier freeLabel = next() % 5 == 0 ? kStressLabels[next() % 9] : block.label;
        if (block.label == kMemTempAllocId)
            freeLabel = kMemTempAllocId;
        FreeWithLabel(block.ptr, freeLabel);
        // Erasing keeps the order of the rest, so the last entry of the temporary list is still
        // the newest block. Filling the gap with the last entry would break that.
        pile.erase(pile.begin() + static_cast<std::ptrdiff_t>(index));
    }
    for (const LiveBlock& block : live)
        FreeWithLabel(block.ptr, block.label);
    for (size_t i = temporary.size(); i-- > 0;)
        FreeWithLabel(temporary[i].ptr, kMemTempAllocId);
    return 0;
}
}

TEST(MemoryManagerAllocators, ThreadsChurningMixedRequestsLeaveEveryLabelBalanced)
{
    MemoryManager& manager = GetMemoryManager();
    std::vector<size_t> usedBefore, countBefore;
    // Takes the readings for every label before any work starts. Labels that share an allocator
    // simply give the same figures more than once.
    for (int label = 0; label < kMemLabelCount; ++label)
    {
        BaseAllocator* allocator = manager.GetAllocatorForLabel(static_cast<MemoryLabelIdentifier>(label));
        usedBefore.push_back(allocator->GetUsedBytes());
        countBefore.push_back(allocator->GetAllocationCount());
    }

    StressThread threads[4];
    // Engine threads and not std::thread, so each worker has a temporary stack of its own for the
    // temporary label.
    Thread workers[4];
    for (int i = 0; i < 4; ++i)
    {
        threads[i].seed = 1000u + static_cast<unsigned>(i);
        workers[i].Run(RunStress, &threads[i]);
    }
    StressThread onMain;
    onMain.seed = 77;
    // The main thread runs the same load alongside the workers, which puts its larger temporary
    // stack under test as well.
    RunStress(&onMain);
    for (Thread& worker : workers)
        worker.WaitForExit(false);

    EXPECT_EQ(onMain.failures, 0);
    for (const StressThread& thread : threads)
        EXPECT_EQ(thread.failures, 0);
    // Compared only after all the workers have ended. Blocks freed under a foreign label must have
    // been charged back to their real owner, or one allocator would show too much and another too
    // little.
    for (int label = 0; label < kMemLabelCount; ++label)
    {
        MemoryLabelIdentifier id = static_cast<MemoryLabelIdentifier>(label);
        BaseAllocator* allocator = manager.GetAllocatorForLabel(id);
        EXPECT_EQ(allocator->GetUsedBytes(), usedBefore[label]) << GetMemoryLabelName(id);
        EXPECT_EQ(allocator->GetAllocationCount(), countBefore[label]) << GetMemoryLabelName(id);
    }
    EXPECT_TRUE(manager.GetFallbackAllocator()->VerifyHeap());
}
