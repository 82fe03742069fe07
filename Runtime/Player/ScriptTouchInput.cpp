/*
 * Answers the input calls by asking the installed reader about the slots from 0 up, keeping no
 * touch between calls.
 */
#include "Runtime/Player/ScriptTouchInput.h"

namespace
{
const TouchTableReader* gReader = nullptr;
}

void SetTouchTableReader(const TouchTableReader* reader)
{
    gReader = reader;
}

int GetScriptTouchCount()
{
    if (gReader == nullptr)
        return 0;
    int count = 0;
    ScriptTouch touch;
    for (int slot = 0; slot < kScriptTouchSlotCount; ++slot)
    {
        if (gReader->readSlot(slot, touch))
            ++count;
    }
    return count;
}

bool GetScriptTouch(int index, ScriptTouch& out)
{
    if (gReader == nullptr || index < 0)
        return false;
    for (int slot = 0; slot < kScriptTouchSlotCount; ++slot)
    {
        // index drops only on slots that hold a touch: with touches in slots 2 and 5, index 1
        // passes slot 2 and returns slot 5.
        if (gReader->readSlot(slot, out) && index-- == 0)
            return true;
    }
    return false;
}

bool IsScriptMultiTouchEnabled()
{
    return gReader != nullptr && gReader->isMultiTouchEnabled != nullptr && gReader->isMultiTouchEnabled();
}
