#pragma once

// The native record of one user-interface event and the one process-wide
// queue the host appends to, the GUI and scripts read, and the player loop
// empties at the end of every frame.

#include <cstddef>
#include <cstdint>
#include <deque>

#include "Runtime/Core/LabeledAllocator.h"
#include "Runtime/Core/MemoryManager.h"

struct InputEvent
{
    enum Type
    {
        kMouseDown = 0,
        kMouseUp = 1,
        kMouseMove = 2, // no button held; the GUI does not dispatch these
        kMouseDrag = 3,
        kKeyDown = 4,
        kKeyUp = 5,
        kScrollWheel = 6, // the delta is the scroll amount
        kRepaint = 7,
        kLayout = 8,
        kDragUpdated = 9,
        kDragPerform = 10,
        kIgnore = 11, // a new event; never queued
        kUsed = 12,   // consumed by a handler
        kDragExited = 15,
    };

    enum Modifier
    {
        kModifierShift = 1,
    };

    uint32_t type;
    float mousePosition[2]; // GUI coordinates: from the top-left corner, y down
    float delta[2];
    int32_t button;
    int32_t modifiers;
    float pressure;
    int32_t clickCount;
    uint16_t character; // UTF-16 code unit, 0 when none
    int16_t keyCode;    // 0 when none
    char* commandName;  // owned, NUL-terminated, or null

    InputEvent();
    InputEvent(const InputEvent& other) { CopyConstruct(other); }
    InputEvent& operator=(const InputEvent& other)
    {
        Assign(other);
        return *this;
    }
    ~InputEvent();

    void CopyConstruct(const InputEvent& other);
    void Assign(const InputEvent& other);
    // Replaces the command name by a copy of the text (null clears it).
    void SetCommandName(const char* name);
};

// Oldest first. The host appends, the GUI manager reads by index, scripts
// pop, and the player loop clears it at the end of every frame.
class InputEventQueue
{
public:
    // index must be below CountInputEvents.
    InputEvent& At(size_t index) { return m_Events[index]; }
    const InputEvent& At(size_t index) const { return m_Events[index]; }

private:
    friend void QueueInputEvent(InputEventQueue& queue, const InputEvent& event);
    friend bool PopInputEvent(InputEventQueue& queue, InputEvent& out);
    friend void ClearInputEvents(InputEventQueue& queue);
    friend size_t CountInputEvents(const InputEventQueue& queue);

    std::deque<InputEvent, LabeledStlAllocator<InputEvent, kMemInputId>> m_Events;
};

// Appends a copy of the event unless its type is kIgnore.
void QueueInputEvent(InputEventQueue& queue, const InputEvent& event);
// Assigns the oldest event to out and removes it; false (out unchanged) when
// empty.
bool PopInputEvent(InputEventQueue& queue, InputEvent& out);
void ClearInputEvents(InputEventQueue& queue);
size_t CountInputEvents(const InputEventQueue& queue);

// The global queue; null before the start-up callbacks ran and after clean-up.
InputEventQueue* GetInputEventQueue();

// The start-up and clean-up callbacks registered with the init table; public
// so that tests and a restarted engine can run them explicitly.
void CreateInputEventQueue();
void DestroyInputEventQueue();
