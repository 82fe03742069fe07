#pragma once

// The clip of GUI drawing: GUI materials sample a small clip texture whose
// opaque interior (texels 1..14 of 16) a matrix maps onto the current clip
// rectangle, so that pixels outside it vanish. This half keeps the clip and
// hands the matrix to the device as "_GUIClipTextureMatrix"; the texture
// itself is GUI drawing's (GUIDrawingMaterials.h), above rendering.

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"

// A rectangle in GUI coordinates becomes the current clip.
void SetGUIClipRect(const Rectf& rect);
const Rectf& GetGUIClipRect();

// Maps the rectangle onto texture coordinates 1/16 .. 15/16, z always 1. A
// rectangle without area maps everything onto the transparent border.
Matrix4x4f ComputeGUIClipMatrix(const Rectf& rect);
