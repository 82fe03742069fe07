/*
 * Drives the memory manager into the states a process cannot come back from: a failed request that
 * must abort, and a shutdown after which the fallback allocator serves requests. The abort cases
 * force one label to fail and match the report the child writes to stderr. The shutdown cases fold
 * their checks into one flag and pass it on as the exit code, since a failed expectation inside
 * the child would not reach the parent.
 */
#include "Runtime/Core/MemoryManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <vector>

#include "Runtime/Core/Allocator/BaseAllocator.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/Thread.h"
#include "Tests/Core/SystemHeapUse.h"

// Each case runs in a child process: it stops the process or deactivates the
// manager for good.

namespace
{
// Asks for 100 bytes that must fail. kAllocateOptionNone makes the failure fatal, and the file
// name and line given here come back in the report the first test matches.
void FailTextureAllocation(size_t align)
{
    // Death tests match the child's stderr, so the report has to be sent there before anything
    // fails.
    SetConsoleStream(stderr);
    GetMemoryManager().SetFailAllocationsForTesting(kMemTexture, true);
    MallocWithLabel(100, align, kMemTexture, kAllocateOptionNone, "Mesh.cpp", 77);
}

// Allocates and frees Default blocks of every size a thread keeps for reuse,
// more than it keeps of each.
int FreeBlocksOfEveryReusedSize(void*)
{
    std::vector<size_t> sizes;
    // 32 small sizes (16 to 512) and 28 larger ones (640 to 4096): with 40 blocks of each, 2400
    // blocks and 2,990,080 bytes.
    for (size_t size = 16; size <= 512; size += 16)
        sizes.push_back(size);
    for (size_t size = 640; size <= 4096; size += 128)
        sizes.push_back(size);
    std::vector<void*> blocks;
    for (size_t size : sizes)
        for (int i = 0; i < 40; ++i)
            blocks.push_back(MallocWithLabel(size, 16, kMemDefault));
    // Freeing starts after the last allocation; a block freed in between could serve the next
    // request, and fewer would pile up.
    for (void* block : blocks)
        FreeWithLabel(block, kMemDefault);
    return 0;
}
}

TEST(MemoryManagerDeathTest, FailedInfallibleRequestPrintsTheReportAndAborts)
{
    // Starts the test program anew for the child instead of continuing in a bare fork, which would
    // be fragile if other threads were running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(FailTextureAllocation(16),
                 "Could not allocate memory: System out of memory!\n"
                 "Trying to allocate: 100B with 16 alignment\\. MemoryLabel: Texture\n"
                 "Allocation happend at: Line:77 in Mesh\\.cpp\n"
                 "Memory overview\n\n\n\\[ ALLOC_DEFAULT \\] used: [0-9]+B \\| peak: [0-9]+B \\| reserved: [0-9]+B \n");
}

TEST(MemoryManagerDeathTest, ReportedAlignmentIsRoundedUpToSixteen)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(FailTextureAllocation(8), "Trying to allocate: 100B with 16 alignment");
    EXPECT_DEATH(FailTextureAllocation(20), "Trying to allocate: 100B with 32 alignment");
}

TEST(MemoryManagerDeathTest, FailedOperatorNewAbortsInsteadOfReturningNull)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            SetConsoleStream(stderr);
            GetMemoryManager().SetFailAllocationsForTesting(kMemNewDelete, true);
            volatile int* value = new int(3);
            (void)value;
        },
        "MemoryLabel: NewDelete\nAllocation happend at: Line:0 in Overloaded New\n");
}

TEST(MemoryManagerDeathTest, AfterShutdownEveryLabelIsServedByTheFallback)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CleanupThreadMemory();
            MemoryManager& manager = GetMemoryManager();
            BaseAllocator* fallback = manager.GetFallbackAllocator();
            bool ok = !manager.IsActive() && manager.GetRegisteredAllocatorCount() == 0;
            for (MemoryLabelIdentifier label : {kMemDefaultId, kMemNewDeleteId, kMemTempAllocId, kMemTextureId})
            {
                ok = ok && manager.GetAllocatorForLabel(label) == fallback;
                size_t before = fallback->GetUsedBytes();
                void* block = MallocWithLabel(128, 16, label);
                ok = ok && manager.GetAllocatorContainingPtr(block) == fallback;
                // The count follows the bytes asked for, not the block the system hands out, so it
                // moves by exactly 128.
                ok = ok && fallback->GetUsedBytes() == before + 128;
                FreeWithLabel(block, label);
                ok = ok && fallback->GetUsedBytes() == before;
            }
            // operator new of 0 bytes asks for 4.
            void* empty = ::operator new(0);
            ok = ok && fallback->GetPtrSize(empty) == 4;
            ::operator delete(empty);
            // A pointer nobody owns is ignored once the manager is inactive.
            int local = 0;
            FreeWithLabel(&local, kMemDefault);
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(MemoryManagerDeathTest, ThreadEndAndShutdownGiveKeptBlocksBackToTheSystem)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // One block of each size comes to 74,752 bytes, so a thread keeping three of each would hold
    // 224,256, above the limit of 153,600. The ended worker must stay below that limit, and
    // cleanup on the main thread must release at least as much. Where the heap cannot be measured,
    // those two checks pass and the ownership check at the end still counts.
    EXPECT_EXIT(
        {
            const bool measurable = SystemHeapIsMeasurable();
            const size_t kKeptAtLeast = 150 * 1024;
            // An engine thread that ends keeps nothing.
            size_t before = SystemHeapBytesInUse();
            Thread worker;
            worker.Run(FreeBlocksOfEveryReusedSize, nullptr);
            worker.WaitForExit(false);
            bool ok = !measurable || SystemHeapBytesInUse() < before + kKeptAtLeast;
            // Nor does the main thread after shutdown.
            FreeBlocksOfEveryReusedSize(nullptr);
            size_t whileKept = SystemHeapBytesInUse();
            CleanupThreadMemory();
            ok = ok && (!measurable || whileKept >= SystemHeapBytesInUse() + kKeptAtLeast);
            MemoryManager& manager = GetMemoryManager();
            void* block = MallocWithLabel(48, 16, kMemDefault);
            ok = ok && manager.GetAllocatorContainingPtr(block) == manager.GetFallbackAllocator();
            FreeWithLabel(block, kMemDefault);
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
