#include "Runtime/IMGUI/GUIClipTexture.h"

namespace
{
Rectf gGUIClipRect(0, 0, 0, 0);
}

void SetGUIClipRect(const Rectf& rect)
{
    gGUIClipRect = rect;
}

const Rectf& GetGUIClipRect()
{
    return gGUIClipRect;
}
