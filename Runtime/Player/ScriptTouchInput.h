#pragma once

// The host's table of touch slots, as the input calls read it. The host
// application owns the table and installs its reader at start-up; until it
// does, no slot holds a touch of the current frame and multiple touches are
// reported as off.

#include "Runtime/Core/Math/Vector2.h"

// The script-visible touch: the first part of a slot.
struct ScriptTouch
{
    int fingerId;
    Vector2f position;
    Vector2f rawPosition;
    Vector2f deltaPosition;
    float deltaTime;
    int tapCount;
    int phase;
};
static_assert(sizeof(ScriptTouch) == 40, "ScriptTouch is shared with managed code by copying");

constexpr int kScriptTouchSlotCount = 16;

struct TouchTableReader
{
    // True when the slot holds a touch of the current input frame; then its
    // touch is copied to out.
    bool (*readSlot)(int slot, ScriptTouch& out);
    bool (*isMultiTouchEnabled)();
};

// Null restores the empty table.
void SetTouchTableReader(const TouchTableReader* reader);

// The number of slots with a touch of this frame.
int GetScriptTouchCount();
// The index-th counting slot in slot order (not order of first contact);
// false when there is no such slot.
bool GetScriptTouch(int index, ScriptTouch& out);
bool IsScriptMultiTouchEnabled();
