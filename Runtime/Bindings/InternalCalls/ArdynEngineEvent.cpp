/*
 * Lets managed Event objects read and change native input event records. The managed object holds
 * a pointer to its record: Event_Init and Event_InitCopy give it a new one, Event_InitPtr borrows
 * one the engine already knows, and Event_Cleanup hands it back at finalization. The accessors
 * reach the record through GetEventOrRaise, so an event without one raises a managed exception and
 * the call returns a default value. Type queries also consult the current GUI state, and
 * Event_Internal_SetNativeEvent chooses which record that state treats as current.
 */
#include "Runtime/Bindings/EventRecords.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/NativeRecordWrapper.h"
#include "Runtime/Bindings/ScriptingExceptions.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Player/InputEvent.h"

namespace
{
// The type Event_Use writes. Scripts receive the type as a plain int, so they see this same 12
// through get_rawType.
const int kUsed = 12;

// The event's record, or null after raising "GetRef".
InputEvent* GetEventOrRaise(MonoObject* self)
{
    // An event that Event_InitPtr left with an empty field comes back null here.
    InputEvent* record = GetNativeRecord<InputEvent>(self);
    // Raising does not leave this function: control comes back and null is returned, so a caller
    // must test the result before touching the record.
    if (record == nullptr)
        RaiseNullReferenceException("GetRef");
    return record;
}
} // namespace

// Gives a newly constructed event its own record. The field is overwritten without a look at its
// old value, so this belongs to construction, before the event holds a record.
void Event_Init(MonoObject* self)
{
    // Only the object itself is tested. GetEventOrRaise would not do, since the record it looks
    // for is what this call is about to create.
    if (self == nullptr)
    {
        RaiseNullReferenceException("GetRef");
        return;
    }
    InputEvent* record = CreateScriptEventRecord();
    *GetNativeRecordField<InputEvent>(self) = record;
}

// Called only from the finalizer; the field is left as it is.
void Event_Cleanup(MonoObject* self)
{
    // A null object is passed over without raising, unlike in the other calls, because a finalizer
    // has no script caller to receive the exception.
    if (self == nullptr)
        return;
    // Records the engine lent to this event are not the event's to free.
    if (InputEvent* record = GetNativeRecord<InputEvent>(self))
        DestroyScriptEventRecord(record);
}

// Gives self a new record built from the other event's record, so the two events do not share one.
void Event_InitCopy(MonoObject* self, MonoObject* other)
{
    // The source is tested before self, so when both are null only one exception is raised.
    InputEvent* source = GetEventOrRaise(other);
    if (source == nullptr)
        return;
    if (self == nullptr)
    {
        RaiseNullReferenceException("GetRef");
        return;
    }
    *GetNativeRecordField<InputEvent>(self) = CreateScriptEventRecordCopy(*source);
}

// Only an address the engine handed out is taken; any other leaves the event
// without a record, so its calls raise.
void Event_InitPtr(MonoObject* self, void* pointer)
{
    // Without an object there is no field to fill, so this comes before the pointer is looked at.
    if (self == nullptr)
    {
        RaiseNullReferenceException("GetRef");
        return;
    }
    // The address arrives as a bare pointer and the static_cast below checks nothing, so it has to
    // be recognised first.
    if (!IsKnownEventRecord(pointer))
    {
        // A refused address is logged here, and the exception comes only when a later call looks
        // for the record. Clearing the field is what makes that happen.
        LogMessageFormat(__FILE__, __LINE__, kLogModeError, "Event: %p is not an input event of the engine",
                         pointer);
        *GetNativeRecordField<InputEvent>(self) = nullptr;
        return;
    }
    *GetNativeRecordField<InputEvent>(self) = static_cast<InputEvent*>(pointer);
}

// The type as stored in the record, whatever the GUI state makes of it. The 0 returned after a
// raise goes with the pending exception.
int Event_get_rawType(MonoObject* self)
{
    InputEvent* record = GetEventOrRaise(self);
    return record != nullptr ? int(record->type) : 0;
}

// The type as the current GUI state reports it for this record, which can differ from the stored
// one.
int Event_get_type(MonoObject* self)
{
    InputEvent* record = GetEventOrRaise(self);
    if (record == nullptr)
        return 0;
    // Outside GUI code there may be no state. The stored type is then the answer, so a record of
    // type 12 gives 12, just as get_rawType does.
    GUIState* state = GetCurrentGUIStatePtr();
    return state != nullptr ? state->GetEventType(*record) : int(record->type);
}

// Changes the stored type, the one get_rawType returns; get_type still passes it through the GUI
// state.
void Event_set_type(MonoObject* self, int type)
{
    if (InputEvent* record = GetEventOrRaise(self))
        record->type = uint32_t(type);
}

// Like get_type, but the GUI state also takes the control into account. Without a state the
// control ID has no effect.
int Event_GetTypeForControl(MonoObject* self, int controlID)
{
    InputEvent* record = GetEventOrRaise(self);
    if (record == nullptr)
        return 0;
    GUIState* state = GetCurrentGUIStatePtr();
    return state != nullptr ? state->GetEventTypeForControl(*record, controlID) : int(record->type);
}

void Event_INTERNAL_CALL_Internal_SetMousePosition(MonoObject* self, const Vector2f* value)
{
    if (InputEvent* record = GetEventOrRaise(self))
    {
        record->mousePosition[0] = value->x;
        record->mousePosition[1] = value->y;
    }
}

// When the event has no record, the out value is left untouched and only the exception tells the
// script.
void Event_Internal_GetMousePosition(MonoObject* self, Vector2f* value)
{
    if (InputEvent* record = GetEventOrRaise(self))
        *value = Vector2f(record->mousePosition[0], record->mousePosition[1]);
}

void Event_INTERNAL_CALL_Internal_SetMouseDelta(MonoObject* self, const Vector2f* value)
{
    if (InputEvent* record = GetEventOrRaise(self))
    {
        record->delta[0] = value->x;
        record->delta[1] = value->y;
    }
}

// As with the mouse position, a missing record leaves the out value unwritten.
void Event_Internal_GetMouseDelta(MonoObject* self, Vector2f* value)
{
    if (InputEvent* record = GetEventOrRaise(self))
        *value = Vector2f(record->delta[0], record->delta[1]);
}

// Makes a getter and a setter for one plain record field. Type is what crosses to managed code;
// the setter casts to the field's own type, so a wider value is cut down: a key code of 65537 kept
// in 16 bits becomes 1. The getter returns zero after a raise. The functions still need their own
// registration lines at the end.
#define ARDYN_EVENT_FIELD(Name, field, Type)                                                                    \
    Type Event_get_##Name(MonoObject* self)                                                                     \
    {                                                                                                           \
        InputEvent* record = GetEventOrRaise(self);                                                           \
        return record != nullptr ? Type(record->field) : Type();                                               \
    }                                                                                                           \
    void Event_set_##Name(MonoObject* self, Type value)                                                         \
    {                                                                                                           \
        if (InputEvent* record = GetEventOrRaise(self))                                                       \
            record->field = static_cast<decltype(record->field)>(value);                                       \
    }
ARDYN_EVENT_FIELD(button, button, int)
ARDYN_EVENT_FIELD(modifiers, modifiers, int)
ARDYN_EVENT_FIELD(clickCount, clickCount, int)
ARDYN_EVENT_FIELD(pressure, pressure, float)
ARDYN_EVENT_FIELD(character, character, uint16_t)
// The key code crosses as the managed key enumeration (32 bits) and is
// stored in 16.
ARDYN_EVENT_FIELD(keyCode, keyCode, int)
#undef ARDYN_EVENT_FIELD

MonoString* Event_get_commandName(MonoObject* self)
{
    // A record without a command name gives an empty string, so this function itself returns null
    // only after raising.
    InputEvent* record = GetEventOrRaise(self);
    if (record == nullptr)
        return nullptr;
    return CStringToScriptingString(record->commandName != nullptr ? record->commandName : "");
}

void Event_set_commandName(MonoObject* self, MonoString* name)
{
    // The converted string lives just until the end of this statement, so the pointer given to
    // SetCommandName is good only during the call.
    if (InputEvent* record = GetEventOrRaise(self))
        record->SetCommandName(ScriptingStringToStdString(name).c_str());
}

// Only records the engine knows may become the GUI's current event.
void Event_Internal_SetNativeEvent(void* pointer)
{
    // Null skips the test because it is a valid request: it selects the state's own record further
    // down.
    if (pointer != nullptr && !IsKnownEventRecord(pointer))
    {
        // On refusal the GUI's current event stays what it was.
        LogMessageFormat(__FILE__, __LINE__, kLogModeError, "Event: %p is not an input event of the engine",
                         pointer);
        return;
    }
    // With no GUI state there is no current event to replace, so the call does nothing and reports
    // nothing.
    GUIState* state = GetCurrentGUIStatePtr();
    if (state == nullptr)
        return;
    // Without a managed event the state's own record is current again.
    state->SetEventPointer(pointer != nullptr ? static_cast<InputEvent*>(pointer) : state->GetOwnedEventRecord());
}

void Event_Use(MonoObject* self)
{
    // Only the type changes; position, key and the other fields stay readable after the event is
    // used.
    if (InputEvent* record = GetEventOrRaise(self))
        record->type = kUsed;
}

// The popped event goes into the record outEvent already has, so that object must have been
// initialised first. No new record is made.
ScriptingBool Event_PopEvent(MonoObject* outEvent)
{
    InputEvent* record = GetEventOrRaise(outEvent);
    if (record == nullptr)
        return 0;
    // A missing queue gives the script the same false as a failed pop.
    InputEventQueue* queue = GetInputEventQueue();
    return BoolToScriptingBool(queue != nullptr && PopInputEvent(*queue, *record));
}

// The strings are the managed namespace, class and method names by which the runtime finds these
// functions, so renaming either side means changing the line here.
ARDYN_REGISTER_INTERNAL_CALL(Event_Init, "ArdynEngine.Event::Init")
ARDYN_REGISTER_INTERNAL_CALL(Event_Cleanup, "ArdynEngine.Event::Cleanup")
ARDYN_REGISTER_INTERNAL_CALL(Event_InitCopy, "ArdynEngine.Event::InitCopy")
ARDYN_REGISTER_INTERNAL_CALL(Event_InitPtr, "ArdynEngine.Event::InitPtr")
ARDYN_REGISTER_INTERNAL_CALL(Event_get_rawType, "ArdynEngine.Event::get_rawType")
ARDYN_REGISTER_INTERNAL_CALL(Event_get_type, "ArdynEngine.Event::get_type")
ARDYN_REGISTER_INTERNAL_CALL(Event_set_type, "ArdynEngine.Event::set_type")
ARDYN_REGISTER_INTERNAL_CALL(Event_GetTypeForControl, "ArdynEngine.Event::GetTypeForControl")
ARDYN_REGISTER_INTERNAL_CALL(Event_INTERNAL_CALL_Internal_SetMousePosition, "ArdynEngine.Event::INTERNAL_CALL_Internal_SetMousePosition")
ARDYN_REGISTER_INTERNAL_CALL(Event_Internal_GetMousePosition, "ArdynEngine.Event::Internal_GetMousePosition")
ARDYN_REGISTER_INTERNAL_CALL(Event_INTERNAL_CALL_Internal_SetMouseDelta, "ArdynEngine.Event::INTERNAL_CALL_Internal_SetMouseDelta")
ARDYN_REGISTER_INTERNAL_CALL(Event_Internal_GetMouseDelta, "ArdynEngine.Event::Internal_GetMouseDelta")
ARDYN_REGISTER_INTERNAL_CALL(Event_get_button, "ArdynEngine.Event::get_button")
ARDYN_REGISTER_INTERNAL_CALL(Event_set_button, "ArdynEngine.Event::set_button")
ARDYN_REGISTER_INTERNAL_CALL(Event_get_modifiers, "ArdynEngine.Event::get_modifiers")
ARDYN_REGISTER_INTERNAL_CALL(Event_set_modifiers, "ArdynEngine.Event::set_modifiers")
ARDYN_REGISTER_INTERNAL_CALL(Event_get_pressure, "ArdynEngine.Event::get_pressure")
ARDYN_REGISTER_INTERNAL_CALL(Event_set_pressure, "ArdynEngine.Event::set_pressure")
ARDYN_REGISTER_INTERNAL_CALL(Event_get_clickCount, "ArdynEngine.Event::get_clickCount")
ARDYN_REGISTER_INTERNAL_CALL(Event_set_clickCount, "ArdynEngine.Event::set_clickCount")
ARDYN_REGISTER_INTERNAL_CALL(Event_get_character, "ArdynEngine.Event::get_character")
ARDYN_REGISTER_INTERNAL_CALL(Event_set_character, "ArdynEngine.Event::set_character")
ARDYN_REGISTER_INTERNAL_CALL(Event_get_commandName, "ArdynEngine.Event::get_commandName")
ARDYN_REGISTER_INTERNAL_CALL(Event_set_commandName, "ArdynEngine.Event::set_commandName")
ARDYN_REGISTER_INTERNAL_CALL(Event_get_keyCode, "ArdynEngine.Event::get_keyCode")
ARDYN_REGISTER_INTERNAL_CALL(Event_set_keyCode, "ArdynEngine.Event::set_keyCode")
ARDYN_REGISTER_INTERNAL_CALL(Event_Internal_SetNativeEvent, "ArdynEngine.Event::Internal_SetNativeEvent")
ARDYN_REGISTER_INTERNAL_CALL(Event_Use, "ArdynEngine.Event::Use")
ARDYN_REGISTER_INTERNAL_CALL(Event_PopEvent, "ArdynEngine.Event::PopEvent")
