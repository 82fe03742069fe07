#pragma once

// What the immediate-mode GUI's clip stack, which sits below rendering, needs
// of cameras and render textures to point the device at a clip rectangle.
// The rendering library installs its implementation with SetGUIDeviceSetup
// when it registers its classes; until then the null one knows no render
// texture and offers no projection, so a repaint leaves the device as it is.

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"

class GUIDeviceSetup
{
public:
    virtual ~GUIDeviceSetup() {}
    // The active render texture's size; false while the target is the screen.
    virtual bool GetActiveRenderTextureSize(int& width, int& height) const { return false; }
    // x and y rounded half up, width and height truncated after adding 0.5.
    virtual void SetViewportFromRect(const Rectf& rect) {}
    // Orthographic over the rectangle, near -1, far 100; false when not available.
    virtual bool GetOrthoMatrixFromRect(const Rectf& rect, Matrix4x4f& out) const { return false; }
    virtual void ApplyHalfTexelOffset(bool flip, Matrix4x4f& matrix) const {}
};

// The installed set-up, or the null one; null puts the null one back. The
// caller keeps ownership.
GUIDeviceSetup& GetGUIDeviceSetup();
void SetGUIDeviceSetup(GUIDeviceSetup* setup);
