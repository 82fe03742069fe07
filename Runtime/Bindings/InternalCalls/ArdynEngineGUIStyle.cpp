/*
 * Carries managed GUIStyle calls to the native style record. Init creates the record behind a
 * wrapper, Cleanup frees it, and the accessors in between unwrap the managed object on each call.
 * The measuring and drawing calls instead receive the record's pointer directly, or inside an
 * argument record, and check it before use. Drawing also takes the current GUI state, while
 * measuring needs only the style and the content. After a raised exception the native function
 * still runs on to its own return, so each failure path gives back a neutral value or does
 * nothing.
 */
#include "Runtime/Bindings/FinalizedRecords.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/NativeRecordWrapper.h"
#include "Runtime/Bindings/ScriptingExceptions.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Bindings/ScriptingObjectUnwrap.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/IMGUI/GUIContentScripting.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/ScriptReferenceWalker.h"
#include "Runtime/Text/Font.h"

// The native style record behind the managed GUIStyle: its fields, and the
// measuring and drawing of contents with it. Calls on this raise "GetRef"
// for a missing wrapper or record; calls that take the record itself raise
// it for a null record.

namespace
{
// The managed draw-argument records, pointer first.
struct InternalDrawArguments
{
    // The managed side fills this memory and it is read here by offset, so the order and width of
    // the fields must agree with the managed declaration.
    GUIStyle* target;
    Rectf position;
    // The flags are four bytes wide rather than bool, and Internal_Draw takes any nonzero value as
    // true.
    int32_t isHover;
    int32_t isActive;
    int32_t on;
    int32_t hasKeyboardFocus;
};

// Holds the fields of the plain draw record plus the selection, but in another order: here the
// flags start after the positions and colours, so the two records cannot stand in for each other.
struct InternalDrawWithTextSelectionArguments
{
    GUIStyle* target;
    Rectf position;
    // Both ends are passed on as they come; nothing here orders them or compares them with the
    // text's length.
    int32_t firstPos;
    int32_t lastPos;
    ColorRGBAf cursorColor;
    ColorRGBAf selectionColor;
    int32_t isHover;
    int32_t isActive;
    int32_t on;
    int32_t hasKeyboardFocus;
    int32_t drawSelectionAsComposition;
};

// For calls on the managed object. Null covers both a missing wrapper and a wrapper without a
// record, and it is still returned after the raise, so callers must test the result before they
// touch a field.
GUIStyle* GetStyleOrRaise(MonoObject* self)
{
    GUIStyle* style = GetNativeRecord<GUIStyle>(self);
    if (style == nullptr)
        RaiseNullReferenceException("GetRef");
    return style;
}

// The counterpart of GetStyleOrRaise for calls that already hold the record. False means that the
// exception has been raised and that the caller must leave without using the style.
bool CheckStyle(const GUIStyle* style)
{
    if (style == nullptr)
        RaiseNullReferenceException("GetRef");
    return style != nullptr;
}
} // namespace

// A style's font and backgrounds live in its native record, which the
// managed walk of the unused-asset collection cannot see: its class is
// flagged, so that the collection follows them itself.
void GUIStyle_RegisterObjectForAssetGarbageCollection(MonoObject* self)
{
    // The flag belongs to the class, not to this instance, so one call serves all objects of the
    // same class. A null object is passed over without an exception.
    if (self != nullptr)
        SetScriptClassReportFlag(mono_object_get_class(self));
}

// Works on the wrapper's record field, not on a record, because none exists yet. GetStyleOrRaise
// would not do here: it would raise for the very record that this call is about to create.
void GUIStyle_Init(MonoObject* self)
{
    if (self == nullptr)
    {
        RaiseNullReferenceException("GetRef");
        return;
    }
    CreateFinalizedRecord(GetNativeRecordField<GUIStyle>(self));
}

void GUIStyle_Cleanup(MonoObject* self)
{
    // Unlike Init, a null wrapper is ignored silently, as there is nothing to free.
    if (self == nullptr)
        return;
    // The field itself is passed, as in Init, so the same slot serves for creating and freeing the
    // record.
    FreeFinalizedRecord(GetNativeRecordField<GUIStyle>(self));
}

MonoString* GUIStyle_get_name(MonoObject* self)
{
    GUIStyle* style = GetStyleOrRaise(self);
    // A null string here goes with the raised exception; an empty name still passes through the
    // conversion.
    return style != nullptr ? StdStringToScriptingString(style->m_Name) : nullptr;
}

void GUIStyle_set_name(MonoObject* self, MonoString* name)
{
    if (GUIStyle* style = GetStyleOrRaise(self))
        style->m_Name = ScriptingStringToStdString(name);
}

// A script never gets a pointer past the style's eight states or four offsets.
void* GUIStyle_GetStyleStatePtr(MonoObject* self, int index)
{
    GUIStyle* style = GetStyleOrRaise(self);
    if (style == nullptr)
        return nullptr;
    // The lookup answers null for an index outside its range, and that null becomes the managed
    // exception. With eight states, counted from 0, index 7 is the last to succeed and 8 raises.
    GUIStyleState* state = style->GetStyleStateByIndex(index);
    if (state == nullptr)
        RaiseIndexOutOfRangeException("Index out of range");
    // Points into the style's own record, so it must not be used after Cleanup has freed that
    // style, nor be freed by itself.
    return state;
}

void* GUIStyle_GetRectOffsetPtr(MonoObject* self, int index)
{
    GUIStyle* style = GetStyleOrRaise(self);
    if (style == nullptr)
        return nullptr;
    // Same contract as GetStyleStatePtr, with four offsets: index 3 is the last to succeed, and 4
    // raises.
    RectOffset* offset = style->GetRectOffsetByIndex(index);
    if (offset == nullptr)
        RaiseIndexOutOfRangeException("Index out of range");
    return offset;
}

// The vector travels through a pointer instead of a return value. If the style is missing, *value
// keeps what the caller had in it.
void GUIStyle_INTERNAL_get_contentOffset(MonoObject* self, Vector2f* value)
{
    if (GUIStyle* style = GetStyleOrRaise(self))
        *value = style->m_ContentOffset;
}

void GUIStyle_INTERNAL_set_contentOffset(MonoObject* self, const Vector2f* value)
{
    if (GUIStyle* style = GetStyleOrRaise(self))
        style->m_ContentOffset = *value;
}

// Writes a field of its own, m_ClipOffset, and leaves the content offset above as it is.
void GUIStyle_INTERNAL_set_Internal_clipOffset(MonoObject* self, const Vector2f* value)
{
    if (GUIStyle* style = GetStyleOrRaise(self))
        style->m_ClipOffset = *value;
}

float GUIStyle_get_fixedWidth(MonoObject* self)
{
    GUIStyle* style = GetStyleOrRaise(self);
    // The 0 for a missing style only fills the return slot; a script tells it from a real width of
    // 0 by the exception.
    return style != nullptr ? style->m_FixedWidth : 0.0f;
}

void GUIStyle_set_fixedWidth(MonoObject* self, float value)
{
    if (GUIStyle* style = GetStyleOrRaise(self))
        style->m_FixedWidth = value;
}

float GUIStyle_get_fixedHeight(MonoObject* self)
{
    GUIStyle* style = GetStyleOrRaise(self);
    return style != nullptr ? style->m_FixedHeight : 0.0f;
}

void GUIStyle_set_fixedHeight(MonoObject* self, float value)
{
    if (GUIStyle* style = GetStyleOrRaise(self))
        style->m_FixedHeight = value;
}

ScriptingBool GUIStyle_get_stretchWidth(MonoObject* self)
{
    GUIStyle* style = GetStyleOrRaise(self);
    // The null test has to come first: && then skips the field read when there is no style.
    return BoolToScriptingBool(style != nullptr && style->m_StretchWidth);
}

void GUIStyle_set_stretchWidth(MonoObject* self, ScriptingBool value)
{
    if (GUIStyle* style = GetStyleOrRaise(self))
        style->m_StretchWidth = ScriptingBoolToBool(value);
}

ScriptingBool GUIStyle_get_stretchHeight(MonoObject* self)
{
    GUIStyle* style = GetStyleOrRaise(self);
    return BoolToScriptingBool(style != nullptr && style->m_StretchHeight);
}

void GUIStyle_set_stretchHeight(MonoObject* self, ScriptingBool value)
{
    if (GUIStyle* style = GetStyleOrRaise(self))
        style->m_StretchHeight = ScriptingBoolToBool(value);
}

float GUIStyle_Internal_GetLineHeight(GUIStyle* style)
{
    return CheckStyle(style) ? style->GetLineHeight() : 0.0f;
}

void GUIStyle_Internal_Draw(MonoObject* content, const InternalDrawArguments* arguments)
{
    // arguments is read before any check, so it must never be null; only the style inside it may
    // be.
    if (!CheckStyle(arguments->target))
        return;
    arguments->target->Draw(GetCurrentGUIState(), arguments->position, GetNativeGUIContent(content),
                            arguments->isHover != 0, arguments->isActive != 0, arguments->on != 0,
                            arguments->hasKeyboardFocus != 0);
}

// Passes a control ID where Internal_Draw passes ready-made hover, active and focus flags, leaving
// DrawControl to work with the ID and the GUI state.
void GUIStyle_INTERNAL_CALL_Internal_Draw2(GUIStyle* style, const Rectf* position, MonoObject* content,
                                           int controlID, ScriptingBool on)
{
    if (CheckStyle(style))
        style->DrawControl(GetCurrentGUIState(), *position, GetNativeGUIContent(content), controlID,
                           ScriptingBoolToBool(on));
}

// The cursor flashes from the last mouse down, mouse up or key down.
float GUIStyle_Internal_GetCursorFlashOffset()
{
    GUIManager* manager = GetGUIManagerPtr();
    // Without a GUI manager the offset is 0, and no exception is raised, since the call depends on
    // no style.
    return manager != nullptr ? manager->GetLastInputEventTime() : 0.0f;
}

// index and the colour come from the caller; whether the cursor is in the visible half of its
// flash is not looked at here.
void GUIStyle_INTERNAL_CALL_Internal_DrawCursor(GUIStyle* style, const Rectf* position, MonoObject* content,
                                                int index, const ColorRGBAf* cursorColor)
{
    if (CheckStyle(style))
        style->DrawCursor(GetCurrentGUIState(), *position, GetNativeGUIContent(content), index, *cursorColor);
}

void GUIStyle_Internal_DrawWithTextSelection(MonoObject* content,
                                             const InternalDrawWithTextSelectionArguments* arguments)
{
    if (!CheckStyle(arguments->target))
        return;
    // The argument order differs from the record's: the composition flag is last in the record but
    // goes before the two positions here. As bool converts to int without an error, swapping them
    // would still compile.
    arguments->target->DrawWithTextSelection(
        GetCurrentGUIState(), arguments->position, GetNativeGUIContent(content), arguments->isHover != 0,
        arguments->isActive != 0, arguments->on != 0, arguments->hasKeyboardFocus != 0,
        arguments->drawSelectionAsComposition != 0, arguments->firstPos, arguments->lastPos, arguments->cursorColor,
        arguments->selectionColor);
}

// Sets a static of GUIStyle, so it concerns no single style. The unwrap is the kind that does not
// raise, so a null font is handed on instead of ending in an exception.
void GUIStyle_SetDefaultFont(MonoObject* font)
{
    GUIStyle::SetDefaultFont(ScriptingObjectToObject<Font>(font));
}

void GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition(GUIStyle* style, const Rectf* position,
                                                            MonoObject* content, int index, Vector2f* result)
{
    // On a null style *result is not written, so the caller must not read it after the exception.
    if (CheckStyle(style))
        *result = style->GetCursorPixelPosition(*position, GetNativeGUIContent(content), index);
}

int GUIStyle_INTERNAL_CALL_Internal_GetCursorStringIndex(GUIStyle* style, const Rectf* position,
                                                         MonoObject* content, const Vector2f* point)
{
    // 0 is also the index of the text's start, so on its own it does not show that the style was
    // missing.
    return CheckStyle(style) ? style->GetCursorStringIndex(*position, GetNativeGUIContent(content), *point) : 0;
}

// Measures without a GUI state, so unlike the draw calls it does not depend on which state is
// current.
void GUIStyle_Internal_CalcSize(GUIStyle* style, MonoObject* content, Vector2f* result)
{
    if (CheckStyle(style))
        *result = style->CalcSize(GetNativeGUIContent(content));
}

float GUIStyle_Internal_CalcHeight(GUIStyle* style, MonoObject* content, float width)
{
    // The width is an input: the height is worked out for content laid out in that width, whereas
    // CalcSize takes no limit.
    return CheckStyle(style) ? style->CalcHeight(GetNativeGUIContent(content), width) : 0.0f;
}

// Each string names the managed class and method that the function serves. A rename has to be made
// on both sides, including the INTERNAL_CALL_ prefix where the managed name has it.
ARDYN_REGISTER_INTERNAL_CALL(GUIStyle_RegisterObjectForAssetGarbageCollection,
                             "ArdynEngine.GUIStyle::RegisterObjectForAssetGarbageCollection")
ARDYN_REGISTER_INTERNAL_CALL(GUIStyle_Init, "ArdynEngine.GUIStyle::Init")
ARDYN_REGISTER_INTERNAL_CALL(GUIStyle_Cleanup, "ArdynEngine.GUIStyle::Cleanup")
ARDYN_REGISTER_INTERNAL_CALL(GUIStyle_get_name, "ArdynEngine.GUIStyle::get_name")
ARDYN_REGISTER_INTERNAL_CALL(GUIStyle_set_name, "ArdynEngine.GUIStyle::set_name")
ARDYN_REGISTER_INTERNAL_CALL(GUIStyle_GetStyleStatePtr, "ArdynEngine.GUIStyle::GetStyleStatePtr")
ARDYN_REGISTER_INTERNAL_CALL(GUIStyle_GetRectOffsetPtr, "ArdynEngine.GUIStyle::GetRectOffsetPtr")
ARDYN_REGISTER_INTERNAL_CALL(GUIStyle_INTERNAL_get_contentOffset, "ArdynEngine.GUIStyle::INTERNAL_get_contentOffset")
ARDYN_REGISTER_INTERNAL_CALL(GUIStyle_INTERNAL_set_contentOffset, "ArdynEngine.GUIStyle::INTERNAL_set_contentOffset")
ARDYN_REGISTER_INTERNAL_CALL(GUIStyle_INTERNAL_set_Internal_clipOffset,
                             "ArdynEngine.GUIStyle::INTERNAL_set_Internal_clipOffset")
ARDYN_REGISTER_INTERNAL_CALL(GUIStyle_get_fixedWidth, "ArdynEngine.GUIStyle::get_fixedWidth")
ARDYN_REGISTER_INTERNAL_CALL(GUIStyle_set_fixedWidth, "ArdynEngine.GUIStyle::set_fixedWidth")
ARDYN_REGISTER_INTERNAL_CALL(GUIStyle_get_fixedHeight, "ArdynEngine.GUIStyle::get_fixedHeight")
ARDYN_REGISTER_INTERNAL_CALL(GUIStyle_set_fixedHeight, "ArdynEngine.GUIStyle::set_fixedHeight")
ARDYN_REGISTER_INTERNAL_CALL(GUIStyle_get_stretchWidth, "ArdynEngine.GUIStyle::get_stretchWidth")
ARDYN_REGISTER_INTERNAL_CALL(GUIStyle_set_stretchWidth, "ArdynEngine.GUIStyle::set_stretchWidth")
ARDYN_REGISTER_INTERNAL_CALL(GUIStyle_get_stretchHeight, "ArdynEngine.GUIStyle::get_stretchHeight")
ARDYN_REGISTER_INTERNAL_CALL(GUIStyle_set_stretchHeight, "ArdynEngine.GUIStyle::set_stretchHeight")
ARDYN_REGISTER_INTERNAL_CALL(GUIStyle_Internal_GetLineHeight, "ArdynEngine.GUIStyle::Internal_GetLineHeight")
ARDYN_REGISTER_INTERNAL_CALL(GUIStyle_Internal_Draw, "ArdynEngine.GUIStyle::Internal_Draw")
ARDYN_REGISTER_INTERNAL_CALL(GUIStyle_INTERNAL_CALL_Internal_Draw2, "ArdynEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2")
ARDYN_REGISTER_INTERNAL_CALL(GUIStyle_Internal_GetCursorFlashOffset, "ArdynEngine.GUIStyle::Internal_GetCursorFlashOffset")
ARDYN_REGISTER_INTERNAL_CALL(GUIStyle_INTERNAL_CALL_Internal_DrawCursor,
                             "ArdynEngine.GUIStyle::INTERNAL_CALL_Internal_DrawCursor")
ARDYN_REGISTER_INTERNAL_CALL(GUIStyle_Internal_DrawWithTextSelection,
                             "ArdynEngine.GUIStyle::Internal_DrawWithTextSelection")
ARDYN_REGISTER_INTERNAL_CALL(GUIStyle_SetDefaultFont, "ArdynEngine.GUIStyle::SetDefaultFont")
ARDYN_REGISTER_INTERNAL_CALL(GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition,
                             "ArdynEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition")
ARDYN_REGISTER_INTERNAL_CALL(GUIStyle_INTERNAL_CALL_Internal_GetCursorStringIndex,
                             "ArdynEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorStringIndex")
ARDYN_REGISTER_INTERNAL_CALL(GUIStyle_Internal_CalcSize, "ArdynEngine.GUIStyle::Internal_CalcSize")
ARDYN_REGISTER_INTERNAL_CALL(GUIStyle_Internal_CalcHeight, "ArdynEngine.GUIStyle::Internal_CalcHeight")
