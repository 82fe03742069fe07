/*
 * Checks the order in which InitAndCleanupTable runs its callbacks, its capacity limit and its
 * behaviour when empty. The callbacks append short tags to the shared string gCalls, which the
 * tests compare with the expected sequence, so each test clears it before a run.
 */
#include "Runtime/Core/InitAndCleanup.h"

#include <gtest/gtest.h>

#include <string>

#include "Tests/Support/CapturedLog.h"

namespace
{
std::string gCalls;
// Callbacks take no arguments, so InitThatRegisters finds the table here; it must be set before
// the init pass starts.
InitAndCleanupTable* gTable = nullptr;

void InitA() { gCalls += "iA "; }
void InitB() { gCalls += "iB "; }
void InitC() { gCalls += "iC "; }
void CleanupA() { gCalls += "cA "; }
void CleanupB() { gCalls += "cB "; }
void CleanupC() { gCalls += "cC "; }
void InitLate() { gCalls += "iLate "; }
void InitThatRegisters()
{
    gCalls += "iReg ";
    gTable->Add(InitLate, nullptr, -100);
}

TEST(InitAndCleanupTest, InitRunsByAscendingOrderAndCleanupInReverse)
{
    InitAndCleanupTable table;
    gCalls.clear();
    table.Add(InitA, CleanupA, 5);
    table.Add(InitB, CleanupB, -1);
    table.Add(nullptr, CleanupC, 0);
    table.Add(InitC, nullptr, 2);
    table.RunInitCallbacks();
    // Orders are -1, 0, 2 and 5; the entry at 0 has no init callback and is skipped.
    EXPECT_EQ(gCalls, "iB iC iA ");
    gCalls.clear();
    table.RunCleanupCallbacks();
    // Backwards from 5: the entry at 2 has no cleanup callback, so cC follows cA.
    EXPECT_EQ(gCalls, "cA cC cB ");
}

TEST(InitAndCleanupTest, EntryRegisteredDuringInitRunsInTheSamePass)
{
    InitAndCleanupTable table;
    gTable = &table;
    gCalls.clear();
    table.Add(InitThatRegisters, nullptr, 0);
    table.Add(InitA, nullptr, 1);
    table.RunInitCallbacks();
    // Appended after the sort, so it runs last whatever its order.
    EXPECT_EQ(gCalls, "iReg iA iLate ");
    EXPECT_EQ(table.GetCount(), 3);
}

TEST(InitAndCleanupTest, FullTableRefusesWithAnError)
{
    InitAndCleanupTable table;
    CapturedLog log;
    for (int i = 0; i < InitAndCleanupTable::kMaxEntries; ++i)
        EXPECT_TRUE(table.Add(InitA, nullptr, 0));
    // InitB differs from the callbacks that fill the table, so its tag would reveal a refused
    // entry that still ran.
    EXPECT_FALSE(table.Add(InitB, nullptr, 0));
    EXPECT_EQ(table.GetCount(), 40);
    EXPECT_EQ(log.Count("Too many init and cleanup callbacks registered"), 1);
    gCalls.clear();
    table.RunInitCallbacks();
    EXPECT_EQ(gCalls.find("iB"), std::string::npos);
}

TEST(InitAndCleanupTest, EmptyTableRunsNothing)
{
    InitAndCleanupTable table;
    gCalls.clear();
    table.RunInitCallbacks();
    table.RunCleanupCallbacks();
    EXPECT_EQ(gCalls, "");
}
} // namespace
