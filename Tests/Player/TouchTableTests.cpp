/*
 * Checks that active touches in scattered host slots are counted and indexed without gaps. Each
 * test installs a reader table, or none, and queries the count, the touches by index and the
 * multi-touch flag.
 */
#include <gtest/gtest.h>

#include "Runtime/Player/TouchTable.h"

namespace
{
// Slots 3 and 7 hold touches of this frame; slot 5 holds a stale one.
bool ReadSparseSlots(int slot, Touch& out)
{
    if (slot != 3 && slot != 7)
        return false;
    out = Touch();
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
    // Installing is global, so the destructor resets the reader even when an ASSERT ends the test
    // early.
    explicit InstalledTable(const TouchTableReader* reader) { SetTouchTableReader(reader); }
    ~InstalledTable() { SetTouchTableReader(nullptr); }
};
}

TEST(TouchTable, TouchesInNonAdjacentSlotsAreCountedAndIndexedInSlotOrder)
{
    InstalledTable table(&kSparseTable);
    EXPECT_EQ(GetActiveTouchCount(), 2);
    Touch touch;
    // Slot 3 becomes index 0 and slot 7 index 1, giving finger IDs 103 and 107; y is 2 * 7 = 14
    // for the second.
    ASSERT_TRUE(GetActiveTouch(0, touch));
    EXPECT_EQ(touch.fingerId, 103);
    ASSERT_TRUE(GetActiveTouch(1, touch));
    EXPECT_EQ(touch.fingerId, 107);
    EXPECT_EQ(touch.position.y, 14.0f);
    EXPECT_EQ(touch.phase, 1);
    EXPECT_FALSE(GetActiveTouch(2, touch));
    EXPECT_FALSE(GetActiveTouch(-1, touch));
    EXPECT_TRUE(IsMultiTouchEnabled());
}

TEST(TouchTable, WithoutAHostTableThereAreNoTouches)
{
    SetTouchTableReader(nullptr);
    Touch touch;
    EXPECT_EQ(GetActiveTouchCount(), 0);
    EXPECT_FALSE(GetActiveTouch(0, touch));
    EXPECT_FALSE(IsMultiTouchEnabled());
}
