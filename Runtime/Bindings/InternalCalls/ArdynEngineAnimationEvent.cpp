/*
 * Lets scripts create, read and change a native AnimationEvent record through a pointer field in
 * the managed object. Create allocates the record and Destroy deletes it, while the getters and
 * setters in between reach it through EventOf. When EventOf raises for a dead event, a getter
 * returns 0 or null and a setter changes nothing. Strings and object references are converted on
 * the way in and out; the numeric fields are copied as they are.
 */
#include <mono/metadata/object.h>

#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/NativeRecordWrapper.h"
#include "Runtime/Bindings/ScriptingExceptions.h"
#include "Runtime/Bindings/ScriptingObjectUnwrap.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Objects/ScriptingUtility.h"

namespace
{
// The record behind the managed event; a dead event (collected record, or a
// borrowed one after its firing) raises.
AnimationEvent* EventOf(MonoObject* self)
{
    AnimationEvent* event = GetNativeRecord<AnimationEvent>(self);
    if (event == nullptr)
        RaiseNullReferenceException("GetRef");
    return event;
}

// Turns a null managed string into an empty one, so the string setters accept null. The record
// cannot tell the two apart afterwards.
std::string StringOrEmpty(MonoString* text)
{
    return text != nullptr ? ScriptingStringToStdString(text) : std::string();
}
} // namespace

// Allocates with kMemDefault, the same label Destroy frees with; the two must stay in step.
void AnimationEvent_Create(MonoObject* self)
{
    if (self == nullptr)
    {
        RaiseNullReferenceException("GetRef");
        return;
    }
    *GetNativeRecordField<AnimationEvent>(self) = ARDYN_NEW(AnimationEvent, kMemDefault)();
}

// From the finalizer of an event that owns its record.
void AnimationEvent_Destroy(MonoObject* self)
{
    // A null object is ignored here, whereas Create raises for it.
    if (self == nullptr)
        return;
    // Takes the address of the pointer field, not just its value, so that the field can be cleared
    // after the delete.
    AnimationEvent** field = GetNativeRecordField<AnimationEvent>(self);
    if (*field == nullptr)
        return;
    // The field is set to null once the record is gone, so a second Destroy stops at the test
    // above instead of deleting the same memory twice.
    ARDYN_DELETE(*field, kMemDefault);
    *field = nullptr;
}

// A dead event also gives 0, which is a possible time, so only the raised exception tells the two
// apart.
float AnimationEvent_get_time(MonoObject* self)
{
    AnimationEvent* event = EventOf(self);
    return event != nullptr ? event->time : 0.0f;
}

// Stores the value without a range check, and nothing here reorders any list the event may belong
// to.
void AnimationEvent_set_time(MonoObject* self, float value)
{
    if (AnimationEvent* event = EventOf(self))
        event->time = value;
}

// The text is handed over as a C string, so it is read up to the first zero character.
MonoString* AnimationEvent_get_functionName(MonoObject* self)
{
    AnimationEvent* event = EventOf(self);
    return event != nullptr ? CreateScriptingString(event->functionName.c_str()) : nullptr;
}

// Null clears the name to an empty string, through StringOrEmpty.
void AnimationEvent_set_functionName(MonoObject* self, MonoString* value)
{
    if (AnimationEvent* event = EventOf(self))
        event->functionName = StringOrEmpty(value);
}

// The script's stringParameter lives in the native field called data; the getter and setter must
// both use it.
MonoString* AnimationEvent_get_stringParameter(MonoObject* self)
{
    AnimationEvent* event = EventOf(self);
    return event != nullptr ? CreateScriptingString(event->data.c_str()) : nullptr;
}

void AnimationEvent_set_stringParameter(MonoObject* self, MonoString* value)
{
    if (AnimationEvent* event = EventOf(self))
        event->data = StringOrEmpty(value);
}

float AnimationEvent_get_floatParameter(MonoObject* self)
{
    AnimationEvent* event = EventOf(self);
    return event != nullptr ? event->floatParameter : 0.0f;
}

void AnimationEvent_set_floatParameter(MonoObject* self, float value)
{
    if (AnimationEvent* event = EventOf(self))
        event->floatParameter = value;
}

// As with time, 0 is both a real value and the result after a raise.
int AnimationEvent_get_intParameter(MonoObject* self)
{
    AnimationEvent* event = EventOf(self);
    return event != nullptr ? event->intParameter : 0;
}

void AnimationEvent_set_intParameter(MonoObject* self, int value)
{
    if (AnimationEvent* event = EventOf(self))
        event->intParameter = value;
}

// The reference is resolved anew at each read, and the managed object is then obtained from the
// result, so the record holds no direct pointer to either.
MonoObject* AnimationEvent_get_objectReferenceParameter(MonoObject* self)
{
    AnimationEvent* event = EventOf(self);
    return event != nullptr ? ObjectToScriptingObject(event->objectReferenceParameter.Resolve()) : nullptr;
}

// Stores a PPtr built from the instance ID, not the MonoObject pointer, because Mono's collector
// does not follow references kept in ordinary native memory.
void AnimationEvent_set_objectReferenceParameter(MonoObject* self, MonoObject* value)
{
    if (AnimationEvent* event = EventOf(self))
        event->objectReferenceParameter = PPtr<Object>::FromInstanceID(ScriptingObjectToPPtr(value));
}

int AnimationEvent_get_messageOptions(MonoObject* self)
{
    AnimationEvent* event = EventOf(self);
    return event != nullptr ? event->messageOptions : 0;
}

// The options are kept as a plain integer; unknown values are stored, not refused.
void AnimationEvent_set_messageOptions(MonoObject* self, int value)
{
    if (AnimationEvent* event = EventOf(self))
        event->messageOptions = value;
}

// Getter and setter are registered separately under the get_ and set_ names that C# gives property
// accessors, so a new property needs two entries.
ARDYN_REGISTER_INTERNAL_CALL(AnimationEvent_Create, "ArdynEngine.AnimationEvent::Create")
ARDYN_REGISTER_INTERNAL_CALL(AnimationEvent_Destroy, "ArdynEngine.AnimationEvent::Destroy")
ARDYN_REGISTER_INTERNAL_CALL(AnimationEvent_get_time, "ArdynEngine.AnimationEvent::get_time")
ARDYN_REGISTER_INTERNAL_CALL(AnimationEvent_set_time, "ArdynEngine.AnimationEvent::set_time")
ARDYN_REGISTER_INTERNAL_CALL(AnimationEvent_get_functionName, "ArdynEngine.AnimationEvent::get_functionName")
ARDYN_REGISTER_INTERNAL_CALL(AnimationEvent_set_functionName, "ArdynEngine.AnimationEvent::set_functionName")
ARDYN_REGISTER_INTERNAL_CALL(AnimationEvent_get_stringParameter, "ArdynEngine.AnimationEvent::get_stringParameter")
ARDYN_REGISTER_INTERNAL_CALL(AnimationEvent_set_stringParameter, "ArdynEngine.AnimationEvent::set_stringParameter")
ARDYN_REGISTER_INTERNAL_CALL(AnimationEvent_get_floatParameter, "ArdynEngine.AnimationEvent::get_floatParameter")
ARDYN_REGISTER_INTERNAL_CALL(AnimationEvent_set_floatParameter, "ArdynEngine.AnimationEvent::set_floatParameter")
ARDYN_REGISTER_INTERNAL_CALL(AnimationEvent_get_intParameter, "ArdynEngine.AnimationEvent::get_intParameter")
ARDYN_REGISTER_INTERNAL_CALL(AnimationEvent_set_intParameter, "ArdynEngine.AnimationEvent::set_intParameter")
ARDYN_REGISTER_INTERNAL_CALL(AnimationEvent_get_objectReferenceParameter,
                             "ArdynEngine.AnimationEvent::get_objectReferenceParameter")
ARDYN_REGISTER_INTERNAL_CALL(AnimationEvent_set_objectReferenceParameter,
                             "ArdynEngine.AnimationEvent::set_objectReferenceParameter")
ARDYN_REGISTER_INTERNAL_CALL(AnimationEvent_get_messageOptions, "ArdynEngine.AnimationEvent::get_messageOptions")
ARDYN_REGISTER_INTERNAL_CALL(AnimationEvent_set_messageOptions, "ArdynEngine.AnimationEvent::set_messageOptions")
