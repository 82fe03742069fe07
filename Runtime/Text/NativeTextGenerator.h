#pragma once

// The text generator scripts and canvases use: one populate lays a text out
// (several times when it is fitted to a box) and leaves the vertices, a caret
// per character and the lines, in the result's y-up coordinates around a
// pivot of the box. No mesh and no cache. Main thread only.

#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Text/UIVertex.h"

class Font;

// Shared with managed code by copying.
struct UICharInfo
{
    Vector2f cursorPos;
    float charWidth;
};
static_assert(sizeof(UICharInfo) == 12, "UICharInfo is shared with managed code");

struct UILineInfo
{
    int startCharIdx;
    int height;
};
static_assert(sizeof(UILineInfo) == 8, "UILineInfo is shared with managed code");

enum TextFitMode
{
    // One layout inside the extents.
    kFitNone = 0,
    // One layout without limits; the extents become the text's size.
    kFitToText = 1,
    // From the requested size down until the text fits.
    kFitShrink = 2,
    // From the requested size up while the text fits.
    kFitGrow = 3,
    // Grow when the requested size fits, else shrink.
    kFitGrowOrShrink = 4
};

class NativeTextGenerator
{
public:
    NativeTextGenerator();

    // utf8: the text as the caller has it; size 0: the font's own. Modes 2..4
    // need a dynamic font and act as 0 otherwise. Leaves the result valid
    // unless the font is null or shrinking never fits.
    void Populate(const char* utf8, Font* font, ColorRGBA32 color, int fontSize, int fontStyle, bool richText,
                  int fitMode, int anchor, Vector2f extents, Vector2f pivot);

    dynamic_array<UIVertex> m_Vertices;
    dynamic_array<UICharInfo> m_Characters;
    dynamic_array<UILineInfo> m_Lines;
    bool m_Valid;
    Vector2f m_Extents;
    int m_VertexCount;
};
