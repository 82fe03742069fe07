/*
 * Checks the manager's table of common scripting classes and methods against the list of entries
 * that describes it, then against the runtime's own core classes. The first test rebuilds the
 * table under a log capture and walks list and table by the same slot number, so that the lookup
 * kind of an entry decides what its slot must hold. The second test reads the table as it stands,
 * without rebuilding it.
 */
#include <gtest/gtest.h>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Tests/Support/CapturedLog.h"

namespace
{
TEST(CommonScriptingClasses, FillsEveryRequiredEntryWithoutLoggingAndLeavesAbsentOptionalsNull)
{
    MonoManager& manager = GetMonoManager();
    CapturedLog log;
    manager.RebuildCommonScriptingClasses();
    EXPECT_EQ(0, log.Count("Unable to find"));
    EXPECT_EQ(0, log.Count("couldn't be found"));

    const CommonScriptingClasses& table = manager.GetCommonClasses();
    const CommonScriptingEntry* entries = GetCommonScriptingEntries();
    for (int slot = 0; slot < kCommonScriptingSlotCount; ++slot)
    {
        SCOPED_TRACE(slot);
        // The list is indexed by slot, so an entry out of place would make the checks below judge
        // a slot by another entry's lookup kind.
        EXPECT_EQ(slot, entries[slot].slot);
        const CommonScriptingLookup lookup = entries[slot].lookup;
        if (lookup == kCommonLookupRequiredClass || lookup == kCommonLookupEngineClass)
        {
            EXPECT_NE(nullptr, table.GetClass(slot)) << entries[slot].className;
        }
        if (lookup == kCommonLookupRequiredMethod)
        {
            EXPECT_NE(nullptr, table.GetMethod(slot))
                << entries[slot].className << "." << entries[slot].methodName;
        }
    }
    // The engine assembly has no networking or ads classes; it has the Game
    // Center platform.
    for (int slot = kCommonRPC; slot <= kCommonNetworkMessageInfo; ++slot)
        EXPECT_EQ(nullptr, table.GetClass(slot));
    EXPECT_EQ(nullptr, table.GetMethod(kCommonFireBannerWasClicked));
    EXPECT_NE(nullptr, table.GetClass(kCommonGameCenterPlatform));
    EXPECT_EQ(nullptr, table.GetClass(kCommonUnused99));
}

TEST(CommonScriptingClasses, RuntimeEntriesComeFromTheCoreLibrary)
{
    const CommonScriptingClasses& table = GetMonoManager().GetCommonClasses();
    EXPECT_EQ(mono_get_enum_class(), table.GetClass(kCommonSystemEnum));
    EXPECT_EQ(mono_get_string_class(), table.GetClass(kCommonString));
    // Rank 1 asks for float[]. The runtime keeps one class per element type and rank, so comparing
    // pointers is enough.
    EXPECT_EQ(mono_array_class_get(mono_get_single_class(), 1), table.GetClass(kCommonSingleArray));
    EXPECT_EQ(table.GetClass(kCommonEvent), table.GetClass(kCommonEventSecond));
    ScriptingMethod* moveNext = table.GetMethod(kCommonIEnumeratorMoveNext);
    ASSERT_NE(nullptr, moveNext);
    EXPECT_STREQ("MoveNext", mono_method_get_name(moveNext->method));
}
} // namespace
