#pragma once

// The native record of one user-interface event and the one process-wide
// queue the host appends to, the GUI and scripts read, and the player loop
// empties at the end of every frame.

#include <cstddef>
#include <cstdint>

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
        kKeyboardDirected = 6,
        kRepaint = 7,
        kLayout = 8,
        // 9 and 10 are further pointer-directed kinds that carry no name here.
        kIgnore = 11, // a new event; never queued
        kUsed = 12,   // consumed by a handler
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

class InputEventQueue;

// The global queue; null before the start-up callbacks ran and after clean-up.
InputEventQueue* GetInputEventQueue();

// Appends a copy of the event unless its type is kIgnore.
void QueueInputEvent(InputEventQueue* queue, const InputEvent& event);
// Assigns the front event to out and removes it; false (out unchanged) when empty.
bool PopInputEvent(InputEventQueue* queue, InputEvent& out);
void ClearInputEvents(InputEventQueue* queue);
size_t CountInputEvents(const InputEventQueue* queue);
// The event at index (0 = oldest) without removing it, or null past the end.
const InputEvent* GetInputEventAt(const InputEventQueue* queue, size_t index);

// The start-up and clean-up callbacks registered with the init table; public
// so that tests and a restarted engine can run them explicitly.
void CreateInputEventQueue();
void DestroyInputEventQueue();
