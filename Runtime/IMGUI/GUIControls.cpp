/*
 * Runs a label, a button or a toggle for the current event and builds the text mesh of a content.
 * Button and toggle share HandleClick, which follows a press through the hot control: mouse down
 * takes it, mouse up gives it back and reports a click. The label keeps no state and acts only on
 * a repaint. Mouse positions and rectangles are both in the local coordinates of the current clip.
 */
#include "Runtime/IMGUI/GUIControls.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Graphics/Texture.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Player/InputEvent.h"
#include "Runtime/Text/TextMeshGenerator.h"

namespace
{
const uint16_t kSpace = 32;
// Line alignment 3 takes the alignment from the anchor.
const int kAlignmentFromAnchor = 3;

bool ContainsPoint(const Rectf& rect, float x, float y)
{
    return rect.x <= x && x < rect.x + rect.width && rect.y <= y && y < rect.y + rect.height;
}

bool MouseInside(GUIState& state, const Rectf& rect)
{
    const InputEvent& event = state.GetCurrentEvent();
    return ContainsPoint(rect, event.mousePosition[0], event.mousePosition[1]);
}

// The shared event handling of buttons and toggles: true when clicked.
bool HandleClick(GUIState& state, const Rectf& rect, GUIContentNative& content, GUIStyle& style, int controlID,
                 bool on)
{
    // A reference, so setting the type to kUsed is seen by the controls that run later for the
    // same event.
    InputEvent& event = state.GetCurrentEvent();
    GUIPermanentState& permanent = *state.m_PermanentState;
    bool clicked = false;
    switch (state.GetEventTypeForControl(event, controlID))
    {
    case InputEvent::kMouseDown:
        if (MouseInside(state, rect))
        {
            // From here until the mouse is released, drags and the release belong to this control,
            // even outside its rectangle.
            permanent.m_HotControl = controlID;
            event.type = InputEvent::kUsed;
        }
        break;
    case InputEvent::kMouseUp:
        if (permanent.m_HotControl == controlID)
        {
            // The hot control is given back and the event used wherever the release happens; only
            // a release inside the rectangle is a click, so dragging off the control cancels it.
            permanent.m_HotControl = 0;
            event.type = InputEvent::kUsed;
            clicked = MouseInside(state, rect);
        }
        break;
    case InputEvent::kMouseDrag:
        if (permanent.m_HotControl == controlID)
            event.type = InputEvent::kUsed;
        break;
    case InputEvent::kKeyDown:
        // The space character clicks the control that has keyboard focus, wherever the mouse is.
        if (event.character == kSpace && state.m_KeyboardControl == controlID)
        {
            event.type = InputEvent::kUsed;
            clicked = true;
        }
        break;
    case InputEvent::kRepaint: style.DrawControl(state, rect, content, controlID, on); break;
    default: break;
    }
    if (clicked)
        state.m_OnGUIState.m_Changed = 1;
    return clicked;
}
} // namespace

void DoLabel(GUIState& state, const Rectf& rect, GUIContentNative& content, GUIStyle& style)
{
    if (state.GetCurrentEvent().type != InputEvent::kRepaint)
        return;
    style.Draw(state, rect, content, false, false, false, false);
    if (content.m_Tooltip.length == 0 || !MouseInside(state, rect))
        return;
    const InputEvent& event = state.GetCurrentEvent();
    // A label can reach beyond the clip: with a visible rectangle starting at x 20, a mouse at
    // local x 10 may be on the label yet must not show its tooltip.
    if (ContainsPoint(state.m_ClipState.GetVisibleRect(), event.mousePosition[0], event.mousePosition[1]))
        state.m_OnGUIState.SetMouseTooltip(content.m_Tooltip);
}

bool DoButton(GUIState& state, const Rectf& rect, GUIContentNative& content, GUIStyle& style)
{
    // The ID is requested for every event type, before the event is looked at, so a layout or
    // repaint takes its ID just as a mouse event does.
    const int controlID = state.GetControlIDWithRect(kButtonHint, kFocusNative, rect);
    return DoButtonImpl(state, rect, content, style, controlID);
}

bool DoButtonImpl(GUIState& state, const Rectf& rect, GUIContentNative& content, GUIStyle& style, int controlID)
{
    return HandleClick(state, rect, content, style, controlID, false);
}

bool DoToggle(GUIState& state, const Rectf& rect, bool value, GUIContentNative& content, GUIStyle& style,
              int controlID)
{
    // A click returns the opposite value, while a repaint draws the value passed in; the new state
    // shows once the caller passes it back.
    return HandleClick(state, rect, content, style, controlID, value) ? !value : value;
}

TextMeshGenerator* GetGUIStyleTextMesh(const Rectf& rect, GUIContentNative& content, Font* font, int anchor,
                                       bool wordWrap, bool richText, ColorRGBA32 color, int fontSize, int fontStyle,
                                       int imagePosition)
{
    // Stays 0 without word wrap.
    float wrapWidth = 0;
    if (wordWrap)
    {
        if (imagePosition == kImageOnly)
            return nullptr;
        wrapWidth = rect.width;
        Texture* image = content.m_Image != 0 ? PPtr<Texture>::FromInstanceID(content.m_Image).Resolve() : nullptr;
        if (imagePosition == kImageLeft && image != nullptr)
        {
            const float imageWidth = float(image->GetDataWidth());
            const float imageHeight = float(image->GetDataHeight());
            // The image shrinks to fit the rectangle but is not enlarged. In a rectangle of 100 x
            // 20, a 40 x 40 image has a fit of min(2.5, 0.5) = 0.5, takes 20 of the width and
            // leaves 80 for the text. A rectangle of negative size gives scale 0.
            const float fit = std::min(rect.width / imageWidth, rect.height / imageHeight);
            const float scale = fit < 0 ? 0.0f : std::min(1.0f, fit);
            wrapWidth -= std::floor(imageWidth * scale + 0.5f);
        }
    }
    return GetTextMeshGenerator(content.m_Text, font, anchor, kAlignmentFromAnchor, wrapWidth, 16, 1, richText, true,
                                color, fontSize, fontStyle);
}
