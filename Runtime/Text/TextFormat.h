#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/dynamic_array.h"

// One entry of the text formatter's format stack.
struct TextFormat
{
    int style = 0;
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    // 0: the font's own size.
    int size = 0;
    // Index of the material among the text's materials, 0..7.
    int material = 0;
    Rectf quad = Rectf(0, 0, 1, 1);
};

// One rich-text change: from character start on, length characters of
// markup are skipped and the flagged fields apply (or, closing, the last
// change ends).
struct TextFormatChange
{
    enum
    {
        kBold = 1,
        kItalic = 2,
        kColor = 4,
        kSize = 8,
        kMaterial = 16,
        kQuad = 32,
        kClosing = 0x8000
    };
    int start = 0;
    int length = 0;
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    int size = 0;
    int material = 0;
    Rectf quad = Rectf(0, 0, 1, 1);
    int flags = 0;
};

// A closing change pops the stack (never its bottom entry); any other pushes
// a copy of the top with the change's bold, italic, colour, size and
// material applied.
void PushTextFormatChange(dynamic_array<TextFormat>& stack, const TextFormatChange& change);
