#include "Runtime/Bindings/FinalizedRecords.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/NativeRecordWrapper.h"
#include "Runtime/Bindings/ScriptingExceptions.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/IMGUI/GUIStyle.h"

// A style state's record: its own (made by the public constructor) or one
// inside a style.

void GUIStyleState_Init(MonoObject* self)
{
    if (self == nullptr)
    {
        RaiseNullReferenceException("GetRef");
        return;
    }
    CreateFinalizedRecord(GetNativeRecordField<GUIStyleState>(self));
}

// Only states that own their record call this (from the finalizer).
void GUIStyleState_Cleanup(MonoObject* self)
{
    if (self == nullptr)
        return;
    FreeFinalizedRecord(GetNativeRecordField<GUIStyleState>(self));
}

void GUIStyleState_INTERNAL_set_textColor(MonoObject* self, const ColorRGBAf* color)
{
    GUIStyleState* state = GetNativeRecord<GUIStyleState>(self);
    if (state == nullptr)
    {
        RaiseNullReferenceException("GetRef");
        return;
    }
    state->m_TextColor = *color;
}

ARDYN_REGISTER_INTERNAL_CALL(GUIStyleState_Init, "ArdynEngine.GUIStyleState::Init")
ARDYN_REGISTER_INTERNAL_CALL(GUIStyleState_Cleanup, "ArdynEngine.GUIStyleState::Cleanup")
ARDYN_REGISTER_INTERNAL_CALL(GUIStyleState_INTERNAL_set_textColor, "ArdynEngine.GUIStyleState::INTERNAL_set_textColor")
