/*
 * Gives managed code access to clipping, coordinate conversion and the GUI matrix. The calls share
 * the clip state inside the current GUI state, so a push affects later conversions until its
 * matching pop.
 */
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/IMGUI/GUIState.h"

// The GUI state's clip stack and GUI matrix, for the current event.

void GUIClip_INTERNAL_CALL_Push(const Rectf* screenRect, const Vector2f* scrollOffset, const Vector2f* renderOffset,
                                ScriptingBool resetOffset)
{
    GUIState& state = GetCurrentGUIState();
    // The current event is passed along with the new clip, so it must be the right one before the
    // push.
    state.m_ClipState.Push(state.GetCurrentEvent(), *screenRect, *scrollOffset, *renderOffset,
                           ScriptingBoolToBool(resetOffset));
}

void GUIClip_Pop()
{
    GUIState& state = GetCurrentGUIState();
    // Takes the same event source as Push; calls must balance, innermost clip first.
    state.m_ClipState.Pop(state.GetCurrentEvent());
}

// Converts in place: the point is read before the result overwrites it.
void GUIClip_INTERNAL_CALL_Unclip_Vector2(Vector2f* point)
{
    *point = GetCurrentGUIState().m_ClipState.Unclip(*point);
}

// The opposite conversion to Unclip, also in place.
void GUIClip_INTERNAL_CALL_Clip_Vector2(Vector2f* point)
{
    *point = GetCurrentGUIState().m_ClipState.Clip(*point);
}

void GUIClip_GetMatrix(Matrix4x4f* matrix)
{
    *matrix = GetCurrentGUIState().m_ClipState.GetMatrix();
}

void GUIClip_INTERNAL_CALL_SetMatrix(const Matrix4x4f* matrix)
{
    GUIState& state = GetCurrentGUIState();
    // Setting needs the current event, while GetMatrix only reads.
    state.m_ClipState.SetMatrix(state.GetCurrentEvent(), *matrix);
}

ARDYN_REGISTER_INTERNAL_CALL(GUIClip_INTERNAL_CALL_Push, "ArdynEngine.GUIClip::INTERNAL_CALL_Push")
ARDYN_REGISTER_INTERNAL_CALL(GUIClip_Pop, "ArdynEngine.GUIClip::Pop")
ARDYN_REGISTER_INTERNAL_CALL(GUIClip_INTERNAL_CALL_Unclip_Vector2, "ArdynEngine.GUIClip::INTERNAL_CALL_Unclip_Vector2")
ARDYN_REGISTER_INTERNAL_CALL(GUIClip_INTERNAL_CALL_Clip_Vector2, "ArdynEngine.GUIClip::INTERNAL_CALL_Clip_Vector2")
ARDYN_REGISTER_INTERNAL_CALL(GUIClip_GetMatrix, "ArdynEngine.GUIClip::GetMatrix")
ARDYN_REGISTER_INTERNAL_CALL(GUIClip_INTERNAL_CALL_SetMatrix, "ArdynEngine.GUIClip::INTERNAL_CALL_SetMatrix")
