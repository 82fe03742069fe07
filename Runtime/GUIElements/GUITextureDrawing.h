#pragma once

// The immediate screen-space texture draw (DrawGUITexture: the GUI texture
// material unless one is given, nine-sliced by the borders), which scripts
// reach through Graphics.DrawTexture. The GUI texture drawing installs its
// implementation with SetGUITextureDrawing; until then the null one draws
// nothing.

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"

class Material;
class Texture;

class GUITextureDrawing
{
public:
    virtual ~GUITextureDrawing() {}

    // Borders in texels; the source rectangle in normalised texture
    // coordinates; a null material draws with the GUI texture material.
    virtual void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect,
                                int leftBorder, int rightBorder, int topBorder, int bottomBorder,
                                ColorRGBA32 color, Material* material)
    {
    }
};

GUITextureDrawing& GetGUITextureDrawing();
// Null puts the null drawing back.
void SetGUITextureDrawing(GUITextureDrawing* drawing);
