#pragma once

#include <cstdint>

#include "Runtime/Camera/StoredReference.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/dynamic_array.h"

// One entry of the text formatter's format stack.
struct TextFormat
{
    int style = 0;
    uint32_t color = 0xFFFFFFFFu;
    int size = 0;
    MaterialReference material;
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
        kClosing = 0x8000
    };
    int start = 0;
    int length = 0;
    uint32_t color = 0xFFFFFFFFu;
    int size = 0;
    MaterialReference material;
    int flags = 0;
};

void PushTextFormatChange(dynamic_array<TextFormat>& stack, const TextFormatChange& change);
