#pragma once

// Rich-text markup: <b>, <i>, <color=...>, <size=...>, <material=...> and the
// inline image <quad ...>, found in a UTF-16 text and turned into format
// changes ordered by where their tags start. Malformed markup is never an
// error: unknown tags stay text, and unbalanced tags remove every change.

#include <cstdint>
#include <string>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Text/TextFormat.h"

// Appends the text's changes; sizes of <size=...> are scaled by sizeScale.
void ParseRichTextMarkup(const uint16_t* text, int length, dynamic_array<TextFormatChange>& out, float sizeScale);

// The tag at position (0 b, 1 i, 2 color, 3 size, 4 material, 5 quad, 6 x,
// 7 y, 8 width, 9 height) or -1; the position moves to the '=', the space
// after "quad" or the '>'.
int ParseRichTextTag(const uint16_t* text, int length, int& position, bool& closing);
// The attribute name at position followed by '=', or -1; the position moves
// to the '='.
int ParseRichTextAttributeName(const uint16_t* text, int length, int& position);
// The value after the '=' at position (each code unit cut to a byte), with
// matching quotes removed; the position ends on the '>' (or, in attribute
// mode, the space) that stopped it.
std::string ParseRichTextValue(const uint16_t* text, int length, int& position, bool attributeMode);
// "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" or a colour name; white otherwise.
ColorRGBA32 ParseRichTextColor(const std::string& value);
void ParseRichTextQuadAttributes(const uint16_t* text, int length, int& position, TextFormatChange& record);
bool IsRichTextBalanced(const dynamic_array<TextFormatChange>& records);
