#pragma once

// The immediate screen-space texture draw scripts reach through
// Graphics.DrawTexture. The GUI elements install the drawer (DrawGUITexture:
// the GUI texture material unless one is given, nine-sliced by the borders);
// until then the binding draws nothing.

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"

class Texture;
class Material;

typedef void GUITextureDrawer(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int leftBorder,
                              int rightBorder, int topBorder, int bottomBorder, ColorRGBA32 color,
                              Material* material);
void SetGUITextureDrawer(GUITextureDrawer* drawer);
