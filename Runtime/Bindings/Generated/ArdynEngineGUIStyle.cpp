#include "Runtime/Bindings/GUIStyleRecord.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/NativeRecordWrapper.h"
#include "Runtime/Bindings/ScriptingExceptions.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/MemoryManager.h"

namespace
{
// Which of a style's offsets a RectOffset stands for.
const int kPadding = 1;

GUIStyleRecord* GetStyleOrRaise(MonoObject* self)
{
    GUIStyleRecord* record = GetNativeRecord<GUIStyleRecord>(self);
    if (record == nullptr)
        RaiseNullReferenceException("GetRef");
    return record;
}
} // namespace

void GUIStyle_Init(MonoObject* self)
{
    if (self == nullptr)
    {
        RaiseNullReferenceException("GetRef");
        return;
    }
    *GetNativeRecordField<GUIStyleRecord>(self) = ARDYN_NEW(GUIStyleRecord, kMemDefault)();
}

void GUIStyle_Cleanup(MonoObject* self)
{
    if (self == nullptr)
        return;
    GUIStyleRecord** field = GetNativeRecordField<GUIStyleRecord>(self);
    if (*field != nullptr)
        ARDYN_DELETE(*field, kMemDefault);
    *field = nullptr;
}

float GUIStyle_get_fixedWidth(MonoObject* self)
{
    GUIStyleRecord* record = GetStyleOrRaise(self);
    return record != nullptr ? record->fixedWidth : 0.0f;
}

void GUIStyle_set_fixedWidth(MonoObject* self, float value)
{
    if (GUIStyleRecord* record = GetStyleOrRaise(self))
        record->fixedWidth = value;
}

float GUIStyle_get_fixedHeight(MonoObject* self)
{
    GUIStyleRecord* record = GetStyleOrRaise(self);
    return record != nullptr ? record->fixedHeight : 0.0f;
}

void GUIStyle_set_fixedHeight(MonoObject* self, float value)
{
    if (GUIStyleRecord* record = GetStyleOrRaise(self))
        record->fixedHeight = value;
}

// The address of one of the style's own offsets, for a RectOffset over it.
void* GUIStyle_GetRectOffsetPtr(MonoObject* self, int which)
{
    GUIStyleRecord* record = GetStyleOrRaise(self);
    if (record == nullptr)
        return nullptr;
    return which == kPadding ? &record->padding : nullptr;
}

// Styles are drawn by the GUI's renderer, which this player does not have
// yet: drawing shows nothing.
void GUIStyle_INTERNAL_CALL_Internal_Draw(MonoObject* self, const Rectf* position, MonoObject* content, int controlID)
{
    GetStyleOrRaise(self);
}

ARDYN_REGISTER_INTERNAL_CALL(GUIStyle_Init, "ArdynEngine.GUIStyle::Init")
ARDYN_REGISTER_INTERNAL_CALL(GUIStyle_Cleanup, "ArdynEngine.GUIStyle::Cleanup")
ARDYN_REGISTER_INTERNAL_CALL(GUIStyle_get_fixedWidth, "ArdynEngine.GUIStyle::get_fixedWidth")
ARDYN_REGISTER_INTERNAL_CALL(GUIStyle_set_fixedWidth, "ArdynEngine.GUIStyle::set_fixedWidth")
ARDYN_REGISTER_INTERNAL_CALL(GUIStyle_get_fixedHeight, "ArdynEngine.GUIStyle::get_fixedHeight")
ARDYN_REGISTER_INTERNAL_CALL(GUIStyle_set_fixedHeight, "ArdynEngine.GUIStyle::set_fixedHeight")
ARDYN_REGISTER_INTERNAL_CALL(GUIStyle_GetRectOffsetPtr, "ArdynEngine.GUIStyle::GetRectOffsetPtr")
ARDYN_REGISTER_INTERNAL_CALL(GUIStyle_INTERNAL_CALL_Internal_Draw, "ArdynEngine.GUIStyle::INTERNAL_CALL_Internal_Draw")
