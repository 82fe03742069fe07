/*
 * Checks that touches scattered over the host's slots appear to scripts as a gapless list. Each
 * test installs a reader table, or none, and then queries the count, the touches by index and the
 * multi-touch flag.
 */
#include <gtest/gtest.h>

#include "Runtime/Player/ScriptTouchInput.h"

namespace
{
// Slots 3 and 7 hold touches of this frame; slot 5 holds a stale one.
bool ReadSparseSlots(int slot, ScriptTouch& out)
{
    if (slot != 3 && slot != 7)
        return false;
    out = ScriptTouch();
    out.fingerId = 100 + slot;
    out.position = Vector2f(float(slot), 2.0f * slot);
    out.phase = slot == 3 ? 0 : 1;
    return true;
}

bool MultiTouchOn()
{
    return true;
}

const TouchTableReader kSparseTable = { ReadSparseSlots, MultiTouchOn };

struct InstalledTable
{
    // The reader is global state, so the destructor takes it out even when an ASSERT leaves the
    // test early.
    explicit InstalledTable(const TouchTableReader* reader) { SetTouchTableReader(reader); }
    ~InstalledTable() { SetTouchTableReader(nullptr); }
};
}

TEST(ScriptTouchInput, TouchesInNonAdjacentSlotsAreCountedAndIndexedInSlotOrder)
{
    InstalledTable table(&kSparseTable);
    EXPECT_EQ(GetScriptTouchCount(), 2);
    ScriptTouch touch;
    // Index 0 is slot 3 and index 1 is slot 7, hence finger IDs 103 and 107 and a y of 2 * 7 = 14.
    ASSERT_TRUE(GetScriptTouch(0, touch));
    EXPECT_EQ(touch.fingerId, 103);
    ASSERT_TRUE(GetScriptTouch(1, touch));
    EXPECT_EQ(touch.fingerId, 107);
    EXPECT_EQ(touch.position.y, 14.0f);
    EXPECT_EQ(touch.phase, 1);
    EXPECT_FALSE(GetScriptTouch(2, touch));
    EXPECT_FALSE(GetScriptTouch(-1, touch));
    EXPECT_TRUE(IsScriptMultiTouchEnabled());
}

TEST(ScriptTouchInput, WithoutAHostTableThereAreNoTouches)
{
    SetTouchTableReader(nullptr);
    ScriptTouch touch;
    EXPECT_EQ(GetScriptTouchCount(), 0);
    EXPECT_FALSE(GetScriptTouch(0, touch));
    EXPECT_FALSE(IsScriptMultiTouchEnabled());
}
