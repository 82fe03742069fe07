/*
 * Implements the event record, which owns its command name, and the process-wide queue of such
 * records. Events are copied on the way in and again on the way out, so neither the caller's event
 * nor the popped one shares text with the queue. The queue exists only between the create and
 * destroy callbacks registered here.
 */
#include "Runtime/Player/InputEvent.h"

#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/LabeledAllocator.h"
#include "Runtime/Core/MemoryManager.h"

#include <cstring>

namespace
{
InputEventQueue* gInputEventQueue = nullptr;

// The text belongs to its event: array new (label NewDelete) with room for the NUL.
char* DuplicateCommandName(const char* name)
{
    if (name == nullptr)
        return nullptr;
    size_t length = std::strlen(name);
    char* copy = new char[length + 1];
    std::memcpy(copy, name, length + 1);
    return copy;
}

// Leaves out commandName: copying that pointer would make two events delete the same text.
void CopyFields(InputEvent& to, const InputEvent& from)
{
    to.type = from.type;
    to.mousePosition[0] = from.mousePosition[0];
    to.mousePosition[1] = from.mousePosition[1];
    to.delta[0] = from.delta[0];
    to.delta[1] = from.delta[1];
    to.button = from.button;
    to.modifiers = from.modifiers;
    to.pressure = from.pressure;
    to.clickCount = from.clickCount;
    to.character = from.character;
    to.keyCode = from.keyCode;
}

RegisterInitAndCleanup gInputEventQueueRegistration(CreateInputEventQueue, DestroyInputEventQueue, 0);
} // namespace

InputEvent::InputEvent()
    : type(kIgnore), mousePosition{0.0f, 0.0f}, delta{0.0f, 0.0f}, button(0), modifiers(0), pressure(0.0f),
      clickCount(0), character(0), keyCode(0), commandName(nullptr)
{
}

InputEvent::~InputEvent()
{
    delete[] commandName;
}

// Overwrites commandName without freeing it, so it is for a new object only; Assign handles one
// that already holds a name.
void InputEvent::CopyConstruct(const InputEvent& other)
{
    CopyFields(*this, other);
    commandName = DuplicateCommandName(other.commandName);
}

void InputEvent::Assign(const InputEvent& other)
{
    // Without this check the name would be deleted before being copied from itself.
    if (this == &other)
        return;
    CopyFields(*this, other);
    delete[] commandName;
    commandName = DuplicateCommandName(other.commandName);
}

void InputEvent::SetCommandName(const char* name)
{
    // Copying before deleting lets name point into the event's current command name.
    char* copy = DuplicateCommandName(name);
    delete[] commandName;
    commandName = copy;
}

void CreateInputEventQueue()
{
    // A repeated call keeps the existing queue and its events.
    if (gInputEventQueue == nullptr)
        gInputEventQueue = ARDYN_NEW(InputEventQueue, kMemInput)();
}

void DestroyInputEventQueue()
{
    ARDYN_DELETE(gInputEventQueue, kMemInput);
    // Null lets a later create call build a new queue.
    gInputEventQueue = nullptr;
}

InputEventQueue* GetInputEventQueue()
{
    return gInputEventQueue;
}

void QueueInputEvent(InputEventQueue& queue, const InputEvent& event)
{
    if (event.type == InputEvent::kIgnore)
        return;
    queue.m_Events.push_back(event);
}

bool PopInputEvent(InputEventQueue& queue, InputEvent& out)
{
    if (queue.m_Events.empty())
        return false;
    out = queue.m_Events.front();
    queue.m_Events.pop_front();
    return true;
}

void ClearInputEvents(InputEventQueue& queue)
{
    queue.m_Events.clear();
}

size_t CountInputEvents(const InputEventQueue& queue)
{
    return queue.m_Events.size();
}
