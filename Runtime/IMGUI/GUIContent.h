#pragma once

// What a control shows, in the form the native GUI reads: a text, a tooltip
// and an image (a texture's instance ID, 0 for none). Contents converted
// from scripts borrow the managed strings and are valid only during the
// internal call that converted them.

#include "Runtime/IMGUI/UTF16String.h"

struct GUIContentNative
{
    UTF16String m_Text;
    UTF16String m_Tooltip;
    int m_Image = 0;

    bool HasText() const { return m_Text.length != 0; }
};
