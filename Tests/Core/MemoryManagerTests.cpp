/*
 * Checks the memory manager from inside one running process: which allocator serves a label, how
 * blocks are aligned, moved, counted and freed, what is logged on bad input, and when memory
 * returns to the system. Globals set up before main leave behind a block, a string and a log text
 * for a later test to examine. Tests that look at messages share one global text, filled through a
 * redirected console. The manager is shared too, so a test has to undo any state it changes. The
 * last three tests measure the whole process and therefore run in a fresh one.
 */
#include "Runtime/Core/MemoryManager.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Allocator/BaseAllocator.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/Thread.h"
#include "Tests/Support/FreshProcess.h"

namespace
{
// Made by a static initialiser, long before the manager is active: it must be
// served (by the fallback allocator) and freed correctly later.
void* gEarlyBlock = MallocWithLabel(64, 16, kMemString, kAllocateOptionNone, __FILE__, __LINE__);
// 100 characters do not fit inside the string object, so this makes two early blocks: the object
// and its text.
std::string* gEarlyString = new std::string(100, 'x');

// Console output collected by CaptureConsole.
std::string gConsoleText;

// Appends one formatted message to gConsoleText. Text beyond 32,767 characters is cut by
// vsnprintf, which still terminates the buffer.
int CaptureConsole(int level, const char* format, va_list args)
{
    char text[32768];
    vsnprintf(text, sizeof(text), format, args);
    gConsoleText += text;
    return 0;
}

// What the log printed before main; the text itself lives on the heap.
std::string gEarlyConsole;
// Initialisers in one file run from top to bottom, so both strings above already exist here. The
// redirect is removed before the swap, which moves the message into gEarlyConsole and leaves
// gConsoleText empty for the tests.
const bool gEarlyLogged = (SetConsoleRedirect(CaptureConsole),
                           LogMessage("logged from a static initialiser", 0, "", 0, kLogModeLog),
                           SetConsoleRedirect(nullptr), gEarlyConsole.swap(gConsoleText), true);
// The owner is looked up now, during static initialisation, so that the test can tell who served
// the block at that time.
BaseAllocator* gEarlyBlockOwner = GetMemoryManager().GetAllocatorContainingPtr(gEarlyBlock);

// The engine start-up records the main thread and gives it its memory before
// anything else runs; the test program does the same before the first test.
class MemoryEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        Thread::SetMainThreadID();
        InitializeThreadMemory();
    }
};
::testing::Environment* const gMemoryEnvironment = ::testing::AddGlobalTestEnvironment(new MemoryEnvironment);

// Collects console output (the log prints there too) for the scope.
class ConsoleCapture
{
public:
    // Starts from an empty text, so a test sees just the output of its own scope. Captures must
    // not be nested: they share gConsoleText, and the end of the inner one would also end the
    // outer one's redirect.
    ConsoleCapture()
    {
        gConsoleText.clear();
        SetConsoleRedirect(CaptureConsole);
    }
    ~ConsoleCapture() { SetConsoleRedirect(nullptr); }
    // Refers to the live global, so output printed after the call shows up in a reference taken
    // earlier.
    const std::string& Text() const { return gConsoleText; }
};

// A label outside the table has no allocator; the placeholder name turns that into a readable
// mismatch instead of a call through null.
const char* AllocatorName(MemoryLabel label)
{
    BaseAllocator* allocator = GetMemoryManager().GetAllocatorForLabel(label);
    return allocator != nullptr ? allocator->GetName() : "(none)";
}

// Needs a label that has an allocator, as the result of the lookup is used unchecked. Labels
// routed to the same allocator share one count.
size_t UsedBytes(MemoryLabel label)
{
    return GetMemoryManager().GetAllocatorForLabel(label)->GetUsedBytes();
}
}

TEST(MemoryLabels, VariablesHoldTheirIndexAndNamesFollowTheTable)
{
    EXPECT_EQ(kMemDefault.label, 0);
    EXPECT_EQ(kMemNewDelete.label, 2);
    EXPECT_EQ(kMemBaseObject.label, 39);
    EXPECT_EQ(kMemTempOverflow.label, 44);
    EXPECT_EQ(kMemTempAlloc.label, 78);
    EXPECT_EQ(kMemWinRTTLS.label, 85);
    EXPECT_STREQ(GetMemoryLabelName(kMemDefault), "Default");
    EXPECT_STREQ(GetMemoryLabelName(kMemMemoryProfiler), "MemoryProfiler");
    EXPECT_STREQ(GetMemoryLabelName(kMemStaticString), "StaticString");
    EXPECT_STREQ(GetMemoryLabelName(kMemWinRTTLS), "WinRTTLS");
    // 86 is one past WinRTTLS. It still gets a name, while the routing test below finds no
    // allocator for it.
    EXPECT_STREQ(GetMemoryLabelName(MemoryLabel(static_cast<MemoryLabelIdentifier>(86))), "Custom");
}

TEST(MemoryManager, LabelsAreRoutedToTheirAllocators)
{
    struct Case
    {
        MemoryLabelIdentifier label;
        const char* allocator;
    };
    const Case cases[] = {
        {kMemDefaultId, "ALLOC_DEFAULT"},           {kMemNewDeleteId, "IOS new_delete"},
        {kMemDynamicGeometryId, "ALLOC_GFX"},       {kMemVertexDataId, "ALLOC_GFX"},
        {kMemImmediateGeometryId, "ALLOC_GFX"},     {kMemGeometryId, "ALLOC_GFX"},
        {kMemBatchedGeometryId, "ALLOC_GFX"},       {kMemTextureId, "ALLOC_GFX"},
        {kMemParticlesId, "ALLOC_DEFAULT"},         {kMemBaseObjectId, "ALLOC_GAMEOBJECT"},
        {kMemProfilerId, "ALLOC_PROFILER"},         {kMemMemoryProfilerId, "ALLOC_PROFILER"},
        {kMemMemoryProfilerStringId, "ALLOC_PROFILER"}, {kMemStaticStringId, "ALLOC_FALLBACK"},
        {kMemTempAllocId, "ALLOC_TEMP_THREAD"},     {kMemStringId, "ALLOC_DEFAULT"},
        {kMemTempOverflowId, "ALLOC_DEFAULT"},      {kMemWinRTTLSId, "ALLOC_DEFAULT"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(AllocatorName(c.label), c.allocator) << GetMemoryLabelName(c.label);
    EXPECT_EQ(GetMemoryManager().GetAllocatorForLabel(MemoryLabel(static_cast<MemoryLabelIdentifier>(86))), nullptr);

    // The order matters, because the out-of-memory report is expected to list its allocators in
    // the same order. The fallback and the per-thread temp allocator serve labels but are not
    // registered.
    const char* registered[] = {"ALLOC_DEFAULT", "IOS new_delete", "ALLOC_GAMEOBJECT", "ALLOC_GFX", "ALLOC_PROFILER"};
    // Stops the test on a wrong count, so the loop below does not ask for an entry that is not
    // there.
    ASSERT_EQ(GetMemoryManager().GetRegisteredAllocatorCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(GetMemoryManager().GetRegisteredAllocator(i)->GetName(), registered[i]);
    EXPECT_TRUE(GetMemoryManager().IsActive());
}

TEST(MemoryManager, AlignmentAboveSixteenIsHonoured)
{
    for (size_t align : {1, 8, 16, 17, 20, 32, 64, 256, 4096})
    {
        // Alignments up to 16 become 16 and larger ones go up to the next multiple of 16: 17 gives
        // (17 + 15) / 16 * 16 = 32, as does 20, while 64 stays 64.
        size_t expected = align <= 16 ? 16 : (align + 15) / 16 * 16;
        for (MemoryLabelIdentifier label : {kMemDefaultId, kMemNewDeleteId, kMemTextureId, kMemStaticStringId})
        {
            void* block = MallocWithLabel(40, align, label);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % expected, 0u) << align;
            memset(block, 0xAB, 40);
            // Growing from 40 to 5000 bytes may move the block, so the new address must be aligned
            // again and the last old byte, number 39, must have come along.
            block = ReallocWithLabel(block, 5000, align, label);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % expected, 0u) << align;
            EXPECT_EQ(static_cast<unsigned char*>(block)[39], 0xAB);
            FreeWithLabel(block, label);
        }
    }
}

TEST(MemoryManager, OperatorNewOfZeroBytesGivesFourByteBlock)
{
    // Being volatile, the size is read at run time, so the compiler cannot treat the call as a
    // known request for zero bytes.
    volatile size_t zero = 0;
    void* block = ::operator new(zero);
    BaseAllocator* owner = GetMemoryManager().GetAllocatorContainingPtr(block);
    ASSERT_NE(owner, nullptr);
    EXPECT_STREQ(owner->GetName(), "IOS new_delete");
    // The system block may be larger than the 4 bytes asked for.
    EXPECT_GE(owner->GetPtrSize(block), 4u);
    // Writes the last of the four promised bytes; volatile keeps the store from being removed just
    // before the delete.
    static_cast<volatile char*>(block)[3] = 1;
    ::operator delete(block);
    // From here on the pointer serves as an address to look up and is not read through.
    EXPECT_FALSE(owner->Contains(block));
}

TEST(MemoryManager, EveryGlobalOperatorFormAllocatesThroughTheManager)
{
    struct alignas(64) Wide
    {
        char bytes[64];
    };
    // 64 exceeds the alignment plain new guarantees, so the compiler picks the operator forms that
    // take an alignment for both Wide allocations.
    Wide* single = new Wide;
    Wide* array = new Wide[3];
    int* nothrowSingle = new (std::nothrow) int(5);
    int* nothrowArray = new (std::nothrow) int[7];
    void* aligned = ::operator new(24, std::align_val_t(128));
    void* alignedNothrow = ::operator new[](24, std::align_val_t(256), std::nothrow);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(single) % 64, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(array) % 64, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 128, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(alignedNothrow) % 256, 0u);
    const void* blocks[] = {single, array, nothrowSingle, nothrowArray, aligned, alignedNothrow};
    for (const void* block : blocks)
        EXPECT_NE(GetMemoryManager().GetAllocatorContainingPtr(block), nullptr);

    BaseAllocator* newDelete = GetMemoryManager().GetAllocatorForLabel(kMemNewDelete);
    // Each block goes back through the form matching its allocation: array with array, and an
    // explicit alignment with the same alignment.
    delete single;
    delete[] array;
    delete nothrowSingle;
    delete[] nothrowArray;
    ::operator delete(aligned, std::align_val_t(128));
    ::operator delete[](alignedNothrow, std::align_val_t(256), std::nothrow);
    EXPECT_FALSE(newDelete->Contains(aligned));
    EXPECT_FALSE(newDelete->Contains(nothrowSingle));
}

TEST(MemoryManager, BlockFreedWithAnotherLabelIsFreedByItsOwner)
{
    size_t gfxBefore = UsedBytes(kMemTexture);
    size_t defaultBefore = UsedBytes(kMemDefault);
    void* block = MallocWithLabel(1000, 16, kMemTexture);
    EXPECT_EQ(UsedBytes(kMemTexture), gfxBefore + 1000);
    // Texture is served by ALLOC_GFX and String by ALLOC_DEFAULT. The owner is found from the
    // pointer, so the 1000 bytes leave the first count and the second does not move; trusting the
    // label would upset both.
    FreeWithLabel(block, kMemString);
    EXPECT_EQ(UsedBytes(kMemTexture), gfxBefore);
    EXPECT_EQ(UsedBytes(kMemDefault), defaultBefore);
}

TEST(MemoryManager, BlockFreedTwiceIsReportedTheSecondTimeAndHandedOutOnce)
{
    // The first free keeps the block for the thread's next request of its
    // size; the second must not keep it a second time.
    ConsoleCapture console;
    void* block = MallocWithLabel(48, 16, kMemDefault);
    FreeWithLabel(block, kMemDefault);
    // A block kept for reuse already counts as unowned, and that is what the second free reports.
    EXPECT_EQ(GetMemoryManager().GetAllocatorContainingPtr(block), nullptr);
    FreeWithLabel(block, kMemDefault);
    EXPECT_NE(console.Text().find("Freeing memory that no allocator owns"), std::string::npos);
    void* first = MallocWithLabel(48, 16, kMemDefault);
    void* second = MallocWithLabel(48, 16, kMemDefault);
    // Had the block been kept twice, both requests would have received the same address and
    // overwritten each other's data.
    EXPECT_NE(first, second);
    FreeWithLabel(first, kMemDefault);
    FreeWithLabel(second, kMemDefault);
}

TEST(MemoryManager, BlockMadeBeforeActivationIsFreedByTheFallbackAfterIt)
{
    ASSERT_NE(gEarlyBlockOwner, nullptr);
    EXPECT_STREQ(gEarlyBlockOwner->GetName(), "ALLOC_FALLBACK");
    EXPECT_TRUE(gEarlyLogged);
    EXPECT_EQ(gEarlyConsole, "logged from a static initialiser\n \n(Filename:  Line: 0)\n\n");
    BaseAllocator* fallback = GetMemoryManager().GetFallbackAllocator();
    size_t before = fallback->GetUsedBytes();
    // Allocated as String and now freed as Default, with neither label naming the fallback. This
    // uses up the early block, and the delete below the early string, so nothing may touch either
    // global afterwards.
    FreeWithLabel(gEarlyBlock, kMemDefault);
    EXPECT_EQ(fallback->GetUsedBytes(), before - 64);
    EXPECT_EQ(*gEarlyString, std::string(100, 'x'));
    delete gEarlyString;
    // Two blocks go at once: the string object, and its 100 characters with their terminator. With
    // a 32-byte string object the count ends 64 + 32 + 101 = 197 below its start.
    EXPECT_EQ(fallback->GetUsedBytes(), before - 64 - sizeof(std::string) - 101);
}

TEST(MemoryManager, ReallocationMovesBlocksBetweenAllocatorsKeepingTheirContents)
{
    char* block = static_cast<char*>(MallocWithLabel(300, 16, kMemTexture));
    for (int i = 0; i < 300; ++i)
        block[i] = static_cast<char>(i);
    // The new label belongs to another allocator, so the contents are copied into a block there
    // and the old one is freed.
    char* moved = static_cast<char*>(ReallocWithLabel(block, 600, 16, kMemBaseObject));
    BaseAllocator* owner = GetMemoryManager().GetAllocatorContainingPtr(moved);
    ASSERT_NE(owner, nullptr);
    EXPECT_STREQ(owner->GetName(), "ALLOC_GAMEOBJECT");
    EXPECT_EQ(owner->GetPtrSize(moved), 600u);
    EXPECT_FALSE(GetMemoryManager().GetAllocatorForLabel(kMemTexture)->Contains(block));
    // The pattern repeats after 256 bytes (byte 256 holds 0 again); the same cast on both sides
    // keeps the comparison valid whether char is signed or not.
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(moved[i], static_cast<char>(i));
    // Shrinking within one allocator: the recorded size follows the request down to 10, and byte
    // 9, the last one kept, is unchanged.
    moved = static_cast<char*>(ReallocWithLabel(moved, 10, 16, kMemBaseObject));
    EXPECT_EQ(owner->GetPtrSize(moved), 10u);
    EXPECT_EQ(moved[9], 9);
    FreeWithLabel(moved, kMemBaseObject);

    // With no old block, reallocation acts as a plain allocation for the label.
    void* fresh = ReallocWithLabel(nullptr, 50, 16, kMemDefault);
    EXPECT_STREQ(GetMemoryManager().GetAllocatorContainingPtr(fresh)->GetName(), "ALLOC_DEFAULT");
    FreeWithLabel(fresh, kMemDefault);
}

TEST(MemoryManager, FailedFallibleRequestsReturnNullAndKeepTheOldBlock)
{
    MemoryManager& manager = GetMemoryManager();
    char* block = static_cast<char*>(MallocWithLabel(32, 16, kMemFile));
    strcpy(block, "kept");
    manager.SetFailAllocationsForTesting(kMemFile, true);
    // The option turns a failure into a null result; without it the process would abort. As with
    // realloc, a failed reallocation leaves the old block valid and still owned by the caller.
    EXPECT_EQ(MallocWithLabel(32, 16, kMemFile, kAllocateOptionReturnNullIfOutOfMemory), nullptr);
    EXPECT_EQ(ReallocWithLabel(block, 4096, 16, kMemFile, kAllocateOptionReturnNullIfOutOfMemory), nullptr);
    // The manager is shared with the tests that follow, so the forced failure has to be switched
    // off again.
    manager.SetFailAllocationsForTesting(kMemFile, false);
    EXPECT_STREQ(block, "kept");
    EXPECT_TRUE(manager.GetAllocatorForLabel(kMemFile)->Contains(block));
    FreeWithLabel(block, kMemFile);
}

TEST(MemoryManager, OutOfMemoryReportNamesRequestAndListsEveryAllocator)
{
    ConsoleCapture capture;
    // Called directly, the report returns to its caller, so its text can be examined here without
    // a child process.
    GetMemoryManager().OutOfMemoryError(100, 16, kMemTexture, 42, "Texture.cpp");
    const std::string& text = capture.Text();

    const std::string head =
        "Could not allocate memory: System out of memory!\n"
        "Trying to allocate: 100B with 16 alignment. MemoryLabel: Texture\n"
        "Allocation happend at: Line:42 in Texture.cpp\n"
        "Memory overview\n\n";
    ASSERT_EQ(text.compare(0, head.size(), head), 0) << text;
    size_t position = head.size();
    // Each search starts where the previous name was found, so the names must appear in this order
    // and not merely be present.
    for (const char* name : {"ALLOC_DEFAULT", "IOS new_delete", "ALLOC_GAMEOBJECT", "ALLOC_GFX", "ALLOC_PROFILER"})
    {
        std::string prefix = std::string("\n[ ") + name + " ] used: ";
        position = text.find(prefix, position);
        ASSERT_NE(position, std::string::npos) << name;
    }
    // Printed once as plain console text and once more through the log as an
    // error at line 909.
    EXPECT_NE(text.find(head, head.size()), std::string::npos);
    EXPECT_NE(text.find("Line: 909)"), std::string::npos);
    // Writing the report leaves the routing of the label untouched.
    EXPECT_STREQ(GetMemoryManager().GetAllocatorForLabel(kMemTexture)->GetName(), "ALLOC_GFX");
}

TEST(MemoryManager, BadInputIsLoggedAndSkipped)
{
    ConsoleCapture capture;
    int local = 0;
    // An address on the stack belongs to no allocator: the free logs it and leaves the memory
    // alone. Null, passed below, is accepted as well.
    FreeWithLabel(&local, kMemDefault);
    EXPECT_NE(capture.Text().find("no allocator owns"), std::string::npos);
    FreeWithLabel(nullptr, kMemDefault);

    MemoryLabel outOfRange(static_cast<MemoryLabelIdentifier>(200));
    // Drops the messages about the stack address, so the next check can be met just by what the
    // bad label prints. capture.Text() reads this same string.
    gConsoleText.clear();
    // A label outside the table is reported but still served, so the caller gets a usable block,
    // which can be freed with the same bad label.
    void* block = MallocWithLabel(24, 16, outOfRange);
    ASSERT_NE(block, nullptr);
    EXPECT_NE(capture.Text().find("unknown memory label 200"), std::string::npos);
    FreeWithLabel(block, outOfRange);
    EXPECT_EQ(GetMemoryManager().GetAllocatorContainingPtr(block), nullptr);
    // There is no old block whose contents could be copied, so the result is null instead of a new
    // block.
    EXPECT_EQ(ReallocWithLabel(&local, 10, 16, kMemDefault, kAllocateOptionReturnNullIfOutOfMemory), nullptr);
}

TEST(MemoryManager, RegisteringAKeyTwiceWarnsOnceAndKeepsTheFirstEntry)
{
    ConsoleCapture capture;
    // The key is just a number to the registry. No memory lies behind it, and nothing here reads
    // through it.
    const uintptr_t key = 0xB0000007;
    RegisterAllocation(key, 256, nullptr, "First.cpp", 10);
    EXPECT_EQ(capture.Text(), "");
    RegisterAllocation(key, 512, nullptr, "Second.cpp", 20);
    EXPECT_EQ(GetRegisteredAllocationSize(key), 256u);
    // The doubled 0x is part of the message as printed. The first entry is named before the new
    // caller, and its size of 256 is the one that stays registered.
    const std::string expected =
        "allocation 0x0xb0000007 already registered @ First.cpp:l10 size 256; now calling from Second.cpp:l20 size 512?";
    // Found at position 0, the warning is the first thing printed; the search from position 1 then
    // shows that it does not appear again.
    EXPECT_EQ(capture.Text().find(expected), 0u) << capture.Text();
    EXPECT_EQ(capture.Text().find(expected, 1), std::string::npos);
    UnregisterAllocation(key);
    // Key 0 may be unregistered although it was never registered. Below, a size of 0 is the answer
    // for a key without an entry.
    UnregisterAllocation(0);
    EXPECT_EQ(GetRegisteredAllocationSize(key), 0u);
}

namespace
{
// Counts living objects, so a test can see that construction and destruction really ran. The
// virtual destructor lets a delete through Counted* reach the destructor of the full object.
struct Counted
{
    explicit Counted(int value) : value(value) { ++live; }
    virtual ~Counted() { --live; }
    int value;
    static int live;
};
int Counted::live = 0;

struct SecondBase
{
    virtual ~SecondBase() = default;
    double padding = 0;
};

// SecondBase comes first and takes up space, so the Counted part lies inside the object and a
// Counted* differs from the address of the block.
struct Derived : SecondBase, Counted
{
    explicit Derived(int value) : Counted(value) {}
    char payload[100];
};
}

TEST(MemoryManager, NewAndDeleteMacrosConstructAndDestroyWithTheLabel)
{
    size_t before = UsedBytes(kMemBaseObject);
    Counted* object = ARDYN_NEW(Counted, kMemBaseObject)(7);
    EXPECT_EQ(object->value, 7);
    EXPECT_EQ(Counted::live, 1);
    // The count grows by the size of the object alone; any bookkeeping around the block is not
    // included.
    EXPECT_EQ(UsedBytes(kMemBaseObject), before + sizeof(Counted));

    // Deleted through a base that does not start the object: the block is
    // still freed from its start.
    Counted* derived = ARDYN_NEW(Derived, kMemBaseObject)(9);
    // Makes sure the two addresses really differ. If they were equal, the delete below would prove
    // nothing about finding the start of the block.
    EXPECT_NE(static_cast<void*>(derived), static_cast<void*>(static_cast<Derived*>(derived)));
    ARDYN_DELETE(derived, kMemBaseObject);
    ARDYN_DELETE(object, kMemBaseObject);
    EXPECT_EQ(Counted::live, 0);
    EXPECT_EQ(UsedBytes(kMemBaseObject), before);
}

TEST(MemoryManager, ThreadsAllocateAndFreeConcurrently)
{
    // The vectors and thread objects take their memory through operator new, under another
    // allocator, so they do not disturb the Default count compared at the end.
    size_t before = UsedBytes(kMemDefault);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            std::vector<void*> blocks;
            for (int i = 0; i < 2000; ++i)
            {
                // Sizes run from 16 to 515 bytes and differ between threads: for i = 1, thread 0
                // asks for 23 bytes and thread 1 for 24. Of its 2000 blocks, a thread frees 667 at
                // once and the other 1333 after the loop, which mixes reuse with growth.
                blocks.push_back(MallocWithLabel(16 + (i * 7 + t) % 500, 16, kMemDefault));
                if (i % 3 == 0)
                {
                    FreeWithLabel(blocks.back(), kMemDefault);
                    blocks.pop_back();
                }
            }
            for (void* block : blocks)
                FreeWithLabel(block, kMemDefault);
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(UsedBytes(kMemDefault), before);
}

// The sanitizers serve malloc from their own allocators, which the release
// (the C library allocator's) does not reach.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ARDYN_MEMORY_TEST_SANITIZER_MALLOC 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
// Clang announces its sanitizers through __has_feature. The check is nested because a preprocessor
// without that feature could not parse it in the same condition as the defined() test.
#define ARDYN_MEMORY_TEST_SANITIZER_MALLOC 1
#endif
#endif

namespace
{
// Reads the resident size of this process in KB from the VmRSS line of /proc/self/status, or gives
// -1 when there is no such line.
long ResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // substr(6) cuts off "VmRSS:"; std::stol then skips the blanks before the number and stops at
    // the unit behind it.
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

} // namespace

// Blocks a worker thread freed in the middle of its arena (a block after
// them still in use, so the arena cannot simply shrink) stay resident until
// the release: it gives their pages back.
TEST(MemoryManager, ReleasingFreedMemoryGivesBackWhatAThreadFreedInsideItsArena)
{
#ifdef ARDYN_MEMORY_TEST_SANITIZER_MALLOC
    GTEST_SKIP() << "malloc is the sanitizer's here";
#endif
    // The body reports a failure by returning its text and returns an empty string when everything
    // held. In a fresh process, blocks freed by earlier tests cannot blur the resident size.
    ExpectInAFreshProcess([] {
        const size_t kBlocks = 96, kBlockSize = 64 * 1024; // below the C library's mapping threshold
        std::vector<void*> blocks;
        void* last = nullptr;
        std::thread worker(
            [&]
            {
                for (size_t i = 0; i < kBlocks; ++i)
                {
                    void* block = std::malloc(kBlockSize);
                    // Untouched pages are not resident; writing to them makes the block count in
                    // VmRSS.
                    std::memset(block, 1, kBlockSize);
                    blocks.push_back(block);
                }
                // Allocated after the large blocks to stay in use behind them. It is freed once
                // both readings are taken, because freeing it sooner could let the arena shrink
                // without the release.
                last = std::malloc(64);
                for (void* block : blocks)
                    std::free(block);
            });
        worker.join();
        const long before = ResidentKilobytes();
        ReleaseFreedMemoryToSystem();
        const long after = ResidentKilobytes();
        std::free(last);
        if (before <= 0)
            return std::string("no resident size");
        // 96 blocks of 64 KiB are 6144 KB, so at least 3072 KB must be gone. Asking for half
        // leaves room for other changes in the process.
        if (before - after < long(kBlocks * kBlockSize / 1024) / 2)
            return std::to_string(before) + " KB before, " + std::to_string(after) + " after";
        return std::string();
    });
}

// After a large block was freed, the C library would serve blocks up to its
// size from the heap, where they stay resident when freed. With the limit
// fixed, a freed block of 1 MiB is given back at once, whatever was freed
// before it.
TEST(MemoryManager, LargeBlocksGoBackToTheSystemWhenFreed)
{
#ifdef ARDYN_MEMORY_TEST_SANITIZER_MALLOC
    GTEST_SKIP() << "malloc is the sanitizer's here";
#endif
    ExpectInAFreshProcess([] {
        // Must come before the large block is freed. Otherwise freeing those 8 MiB could raise the
        // library's mapping limit, and the 1 MiB block would then come from the heap.
        SetSystemAllocatorPolicy();
        const size_t kLarger = 8 * 1024 * 1024, kBlock = 1024 * 1024;
        void* larger = std::malloc(kLarger);
        std::memset(larger, 1, kLarger);
        std::free(larger);
        void* block = std::malloc(kBlock);
        std::memset(block, 1, kBlock);
        // Keeps the heap's top in use, so that a block in the heap could not
        // go back by the heap shrinking either.
        void* after = std::malloc(64);
        const long before = ResidentKilobytes();
        std::free(block);
        const long freed = ResidentKilobytes();
        std::free(after);
        if (before <= 0)
            return std::string("no resident size");
        // The block is 1024 KB, so resident memory must drop by at least 512 KB from this single
        // free.
        if (before - freed < long(kBlock / 1024) / 2)
            return std::to_string(before) + " KB before, " + std::to_string(freed) + " after";
        return std::string();
    });
}

// What a frame frees at the heap's top (blocks below the mapped size) stays
// for the next frame's blocks: taking them again faults no fresh pages, where
// the library's own limit gave them back at every free. A level's end still
// gives them back.
TEST(MemoryManager, BlocksFreedAtTheHeapsTopAreTakenAgainWithoutFreshPages)
{
#ifdef ARDYN_MEMORY_TEST_SANITIZER_MALLOC
    GTEST_SKIP() << "malloc is the sanitizer's here";
#endif
    ExpectInAFreshProcess([] {
        SetSystemAllocatorPolicy();
        // These blocks must come from the heap while the 1 MiB block of the previous test must be
        // mapped, so the policy's limit has to lie between the two sizes.
        const size_t kBlocks = 8, kBlockSize = 192 * 1024; // each below the mapped size, 1.5 MiB in all
        const auto frame = [&]
        {
            std::vector<void*> blocks;
            for (size_t i = 0; i < kBlocks; ++i)
            {
                blocks.push_back(std::malloc(kBlockSize));
                std::memset(blocks.back(), 1, kBlockSize);
            }
            // Frees the newest block first, so each one borders the free space at the heap's top
            // and can merge with it.
            for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
                std::free(*it);
        };
        const auto minorFaults = []
        {
            rusage usage;
            getrusage(RUSAGE_SELF, &usage);
            return long(usage.ru_minflt);
        };
        // The first frame grows the heap and faults its pages in. Counting starts after it, so the
        // result covers the second frame alone.
        frame();
        const long before = minorFaults();
        frame();
        const long faults = minorFaults() - before;
        const long resident = ResidentKilobytes();
        ReleaseFreedMemoryToSystem();
        const long released = ResidentKilobytes();
        // The 384 pages of a frame would each fault again.
        if (faults > 40)
            return std::to_string(faults) + " page faults in the second frame";
        // The release must give back at least 768 of the 1536 KB. This also fails when the
        // resident size cannot be read, since -1 minus -1 is 0.
        if (resident - released < long(kBlocks * kBlockSize / 1024) / 2)
            return std::to_string(resident) + " KB before the release, " + std::to_string(released) + " after";
        return std::string();
    });
}
