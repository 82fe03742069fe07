/*
 * Backs the managed RectOffset with a native record whose address is kept in a field of the
 * managed object. Init must run first to create the record, and Cleanup frees it at the end of its
 * life. In between, each accessor fetches the record through one helper that raises when there is
 * none, and then returns zeros or changes nothing.
 */
#include "Runtime/Bindings/FinalizedRecords.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/NativeRecordWrapper.h"
#include "Runtime/Bindings/ScriptingExceptions.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/IMGUI/RectOffset.h"

namespace
{
// Returns null after raising, because the raise does not unwind native code. Callers therefore
// have to test the result before using it.
RectOffset* GetRectOffsetOrRaise(MonoObject* self)
{
    // The record is missing if Init has not run for this object or Cleanup has already freed it.
    RectOffset* record = GetNativeRecord<RectOffset>(self);
    if (record == nullptr)
        RaiseNullReferenceException("GetRef");
    return record;
}
} // namespace

void RectOffset_Init(MonoObject* self)
{
    // Tested first because the field that receives the record lies inside the managed object.
    if (self == nullptr)
    {
        RaiseNullReferenceException("GetRef");
        return;
    }
    // Passes the field itself, not its content, so that the new record can be stored there.
    CreateFinalizedRecord(GetNativeRecordField<RectOffset>(self));
}

// Only offsets that own their record call this (from the finalizer).
void RectOffset_Cleanup(MonoObject* self)
{
    // Returns quietly where Init raises, since no script is waiting for an exception during
    // finalization.
    if (self == nullptr)
        return;
    FreeFinalizedRecord(GetNativeRecordField<RectOffset>(self));
}

// Makes a getter and a setter for one side. With left and m_Left it defines RectOffset_get_left
// and RectOffset_set_left. The getter gives 0 when there is no record, and the setter stores any
// int, negative ones included.
#define ARDYN_RECT_OFFSET_FIELD(name, member)                                                                   \
    int RectOffset_get_##name(MonoObject* self)                                                                \
    {                                                                                                          \
        RectOffset* record = GetRectOffsetOrRaise(self);                                                       \
        return record != nullptr ? record->member : 0;                                                         \
    }                                                                                                          \
    void RectOffset_set_##name(MonoObject* self, int value)                                                    \
    {                                                                                                          \
        if (RectOffset* record = GetRectOffsetOrRaise(self))                                                   \
            record->member = value;                                                                            \
    }
// The first argument becomes part of the function names, so it must agree with the registrations
// below.
ARDYN_RECT_OFFSET_FIELD(left, m_Left)
ARDYN_RECT_OFFSET_FIELD(right, m_Right)
ARDYN_RECT_OFFSET_FIELD(top, m_Top)
ARDYN_RECT_OFFSET_FIELD(bottom, m_Bottom)
#undef ARDYN_RECT_OFFSET_FIELD

int RectOffset_get_horizontal(MonoObject* self)
{
    // Asked of the record at each read, so it follows changes to the sides. No setter is
    // registered for it or for the vertical value.
    RectOffset* record = GetRectOffsetOrRaise(self);
    return record != nullptr ? record->GetHorizontal() : 0;
}

int RectOffset_get_vertical(MonoObject* self)
{
    RectOffset* record = GetRectOffsetOrRaise(self);
    return record != nullptr ? record->GetVertical() : 0;
}

// The given rectangle is only read; the result is a new one, and it is all zeros when there is no
// record.
Rectf RectOffset_INTERNAL_CALL_Add(MonoObject* self, const Rectf* rect)
{
    RectOffset* record = GetRectOffsetOrRaise(self);
    return record != nullptr ? record->Add(*rect) : Rectf(0, 0, 0, 0);
}

// Follows the same path as Add and also leaves its input unchanged.
Rectf RectOffset_INTERNAL_CALL_Remove(MonoObject* self, const Rectf* rect)
{
    RectOffset* record = GetRectOffsetOrRaise(self);
    return record != nullptr ? record->Remove(*rect) : Rectf(0, 0, 0, 0);
}

// The accessors made by the macro are registered by their full generated names, so a new side
// needs a macro line and two registrations.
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
ARDYN_REGISTER_INTERNAL_CALL(RectOffset_INTERNAL_CALL_Add, "ArdynEngine.RectOffset::INTERNAL_CALL_Add")
ARDYN_REGISTER_INTERNAL_CALL(RectOffset_INTERNAL_CALL_Remove, "ArdynEngine.RectOffset::INTERNAL_CALL_Remove")
