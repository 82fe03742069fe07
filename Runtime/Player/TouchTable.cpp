/*
 * Counts and finds the frame's touches by asking the installed reader about each slot in turn,
 * holding nothing itself but the reader's pointer.
 */
#include "Runtime/Player/TouchTable.h"

namespace
{
const TouchTableReader* gReader = nullptr;
}

void SetTouchTableReader(const TouchTableReader* reader)
{
    gReader = reader;
}

int GetActiveTouchCount()
{
    if (gReader == nullptr)
        return 0;
    int count = 0;
    Touch touch;
    for (int slot = 0; slot < kTouchSlotCount; ++slot)
    {
        if (gReader->readSlot(slot, touch))
            ++count;
    }
    return count;
}

bool GetActiveTouch(int index, Touch& out)
{
    if (gReader == nullptr || index < 0)
        return false;
    for (int slot = 0; slot < kTouchSlotCount; ++slot)
    {
        // The test order matters: index is lowered only for a slot with a touch, so empty slots
        // are not counted. Index 0 returns the first filled slot.
        if (gReader->readSlot(slot, out) && index-- == 0)
            return true;
    }
    return false;
}

bool IsMultiTouchEnabled()
{
    return gReader != nullptr && gReader->isMultiTouchEnabled != nullptr && gReader->isMultiTouchEnabled();
}
