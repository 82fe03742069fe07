/*
 * Gives each managed RectOffset a native record that holds its four sides, and lets scripts read
 * and write them. Init allocates the record and stores its pointer in the managed object, the
 * accessors reach it through one shared lookup, and Cleanup deletes it and clears the pointer.
 * Init therefore has to run before any accessor.
 */
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/NativeRecordWrapper.h"
#include "Runtime/Bindings/GUIStyleRecord.h"
#include "Runtime/Bindings/ScriptingExceptions.h"
#include "Runtime/Core/MemoryManager.h"

namespace
{
// Raises when there is no record and then still returns null. Callers must test the result, since
// the code allows for a raise that comes back to its caller.
RectOffsetRecord* GetRectOffsetOrRaise(MonoObject* self)
{
    RectOffsetRecord* record = GetNativeRecord<RectOffsetRecord>(self);
    if (record == nullptr)
        RaiseNullReferenceException("GetRef");
    return record;
}
} // namespace

void RectOffset_Init(MonoObject* self)
{
    // The shared lookup can't serve here, as it would raise for an object that has no record yet.
    // Only self is tested, and the field is then overwritten whatever it held, so this should run
    // once per object.
    if (self == nullptr)
    {
        RaiseNullReferenceException("GetRef");
        return;
    }
    *GetNativeRecordField<RectOffsetRecord>(self) = ARDYN_NEW(RectOffsetRecord, kMemDefault)();
}

// Only offsets that own their record call this (from the finalizer).
void RectOffset_Cleanup(MonoObject* self)
{
    // Unlike the accessors, cleanup accepts null quietly and raises nothing.
    if (self == nullptr)
        return;
    // Working on the address of the field lets it be cleared after the delete. A second cleanup
    // then finds null and frees nothing.
    RectOffsetRecord** field = GetNativeRecordField<RectOffsetRecord>(self);
    if (*field != nullptr)
        ARDYN_DELETE(*field, kMemDefault);
    *field = nullptr;
}

// The side's name is pasted into both function names and used as the record's member, so left
// gives RectOffset_get_left and RectOffset_set_left working on record->left. After a failed lookup
// the getter returns 0 and the setter drops the value.
#define ARDYN_RECT_OFFSET_FIELD(name)                                                                          \
    int RectOffset_get_##name(MonoObject* self)                                                                \
    {                                                                                                          \
        RectOffsetRecord* record = GetRectOffsetOrRaise(self);                                                    \
        return record != nullptr ? record->name : 0;                                                          \
    }                                                                                                          \
    void RectOffset_set_##name(MonoObject* self, int value)                                                    \
    {                                                                                                          \
        if (RectOffsetRecord* record = GetRectOffsetOrRaise(self))                                                \
            record->name = value;                                                                              \
    }
ARDYN_RECT_OFFSET_FIELD(left)
ARDYN_RECT_OFFSET_FIELD(right)
ARDYN_RECT_OFFSET_FIELD(top)
ARDYN_RECT_OFFSET_FIELD(bottom)
#undef ARDYN_RECT_OFFSET_FIELD

int RectOffset_get_horizontal(MonoObject* self)
{
    RectOffsetRecord* record = GetRectOffsetOrRaise(self);
    // Added up on each call, so setting a side needs no further update: left 3 and right 5 give 8.
    return record != nullptr ? record->left + record->right : 0;
}

int RectOffset_get_vertical(MonoObject* self)
{
    RectOffsetRecord* record = GetRectOffsetOrRaise(self);
    // Top 2 and bottom 4 give 6. A result of 0 can also mean that the lookup failed.
    return record != nullptr ? record->top + record->bottom : 0;
}

// The getters and setters of the four sides named below come out of the macro above, so a renamed
// side changes the names needed here too.
ARDYN_REGISTER_INTERNAL_CALL(RectOffset_Init, "ArdynEngine.RectOffset::Init")
ARDYN_REGISTER_INTERNAL_CALL(RectOffset_Cleanup, "ArdynEngine.RectOffset::Cleanup")
ARDYN_REGISTER_INTERNAL_CALL(RectOffset_get_left, "ArdynEngine.RectOffset::get_left")
ARDYN_REGISTER_INTERNAL_CALL(RectOffset_set_left, "ArdynEngine.RectOffset::set_left")
ARDYN_REGISTER_INTERNAL_CALL(RectOffset_get_right, "ArdynEngine.RectOffset::get_right")
ARDYN_REGISTER_INTERNAL_CALL(RectOffset_set_right, "ArdynEngine.RectOffset::set_right")
ARDYN_REGISTER_INTERNAL_CALL(RectOffset_get_top, "ArdynEngine.RectOffset::get_top")
ARDYN_REGISTER_INTERNAL_CALL(RectOffset_set_top, "ArdynEngine.RectOffset::set_top")
ARDYN_REGISTER_INTERNAL_CALL(RectOffset_get_bottom, "ArdynEngine.RectOffset::get_bottom")
ARDYN_REGISTER_INTERNAL_CALL(RectOffset_set_bottom, "ArdynEngine.RectOffset::set_bottom")
ARDYN_REGISTER_INTERNAL_CALL(RectOffset_get_horizontal, "ArdynEngine.RectOffset::get_horizontal")
ARDYN_REGISTER_INTERNAL_CALL(RectOffset_get_vertical, "ArdynEngine.RectOffset::get_vertical")
