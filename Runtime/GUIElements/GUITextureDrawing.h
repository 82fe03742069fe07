#pragma once

// The immediate screen-space texture draw (DrawGUITexture: the GUI texture
// material unless one is given, nine-sliced by the borders), which GUI
// styles and scripts (Graphics.DrawTexture) reach. It draws through the
// device's dynamic vertex buffer; tests may install another drawing with
// SetGUITextureDrawing to record the calls instead.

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
                                ColorRGBA32 color, Material* material);
};

GUITextureDrawing& GetGUITextureDrawing();
// Null puts the device's drawing back.
void SetGUITextureDrawing(GUITextureDrawing* drawing);

// Through the installed drawing; the short forms draw the whole texture, the
// first without borders.
void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int leftBorder,
                    int rightBorder, int topBorder, int bottomBorder, ColorRGBA32 color, Material* material);
void DrawGUITexture(const Rectf& screenRect, Texture* texture, ColorRGBA32 color, Material* material);
void DrawGUITexture(const Rectf& screenRect, Texture* texture, int leftBorder, int rightBorder, int topBorder,
                    int bottomBorder, ColorRGBA32 color, Material* material);

// "Internal-GUITexture.shader"'s material (hide flags 13), made on first use;
// null while the shader is not among the built-in resources.
Material* GetGUITextureMaterial();
