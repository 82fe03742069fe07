#pragma once

// The three controls the native GUI implements itself, being the most
// frequent: the label, the button and the toggle, drawn through GUIStyle;
// and the cached text mesh of a content in a style.

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"

class Font;
class GUIState;
class GUIStyle;
class TextMeshGenerator;
struct GUIContentNative;

// The button's control-ID hint; its focus type is 0.
const int kButtonHint = 2001146706;

void DoLabel(GUIState& state, const Rectf& rect, GUIContentNative& content, GUIStyle& style);
// True when the button was clicked.
bool DoButton(GUIState& state, const Rectf& rect, GUIContentNative& content, GUIStyle& style);
bool DoButtonImpl(GUIState& state, const Rectf& rect, GUIContentNative& content, GUIStyle& style, int controlID);
// The new value.
bool DoToggle(GUIState& state, const Rectf& rect, bool value, GUIContentNative& content, GUIStyle& style,
              int controlID);

// Null with word wrap and image only, and when there is no font at all.
TextMeshGenerator* GetGUIStyleTextMesh(const Rectf& rect, GUIContentNative& content, Font* font, int anchor,
                                       bool wordWrap, bool richText, ColorRGBA32 color, int fontSize, int fontStyle,
                                       int imagePosition);
