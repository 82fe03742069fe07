#pragma once

// The clip of GUI drawing: GUI materials sample a small clip texture whose
// opaque interior (texels 1..14 of 16) a matrix maps onto the current clip
// rectangle, so that pixels outside it vanish. The clip texture is not built
// yet; the matrix already reaches the device as "_GUIClipTextureMatrix".

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"

// Would make the clip texture once and bind it as "_GUIClipTexture"; the
// texture is not built yet, so this does nothing.
void InitializeGUIClipTexture();

// A rectangle in GUI coordinates becomes the current clip.
void SetGUIClipRect(const Rectf& rect);
const Rectf& GetGUIClipRect();

// Maps the rectangle onto texture coordinates 1/16 .. 15/16, z always 1. A
// rectangle without area maps everything onto the transparent border.
Matrix4x4f ComputeGUIClipMatrix(const Rectf& rect);
