#pragma once

// The clip rectangle that GUI materials draw inside. The clip matrix and the
// clip texture that use it are not built yet: the rectangle is only stored.

#include "Runtime/Core/Math/Rect.h"

// A rectangle in GUI coordinates becomes the current clip.
void SetGUIClipRect(const Rectf& rect);
const Rectf& GetGUIClipRect();
