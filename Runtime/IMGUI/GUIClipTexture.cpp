#include "Runtime/IMGUI/GUIClipTexture.h"

#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
Rectf gGUIClipRect(0, 0, 0, 0);

// The opaque texels' span, as texture coordinates.
const float kInteriorStart = 0.0625f;
const float kInteriorSpan = 0.875f;

int GUIClipMatrixIndex()
{
    static int index = -1;
    if (index < 0 && !FindBuiltinMatrix("_GUIClipTextureMatrix", index))
        index = -1;
    return index;
}
} // namespace

Matrix4x4f ComputeGUIClipMatrix(const Rectf& rect)
{
    Matrix4x4f matrix;
    matrix.SetIdentity();
    matrix.Get(2, 2) = 0;
    matrix.Get(2, 3) = 1;
    // Without area the scale would be infinite and the products NaN: map
    // every point to 0, on the transparent border, instead.
    if (rect.width <= 0 || rect.height <= 0)
    {
        matrix.Get(0, 0) = 0;
        matrix.Get(1, 1) = 0;
        matrix.Get(0, 3) = 0;
        matrix.Get(1, 3) = 0;
        return matrix;
    }
    matrix.Get(0, 0) = kInteriorSpan / rect.width;
    matrix.Get(1, 1) = kInteriorSpan / rect.height;
    matrix.Get(0, 3) = kInteriorStart - rect.x * matrix.Get(0, 0);
    matrix.Get(1, 3) = kInteriorStart - rect.y * matrix.Get(1, 1);
    return matrix;
}

void SetGUIClipRect(const Rectf& rect)
{
    gGUIClipRect = rect;
    const int index = GUIClipMatrixIndex();
    if (index >= 0)
        GetGfxDevice().GetBuiltinParamValues().SetMatrixParam(index, ComputeGUIClipMatrix(rect));
}

const Rectf& GetGUIClipRect()
{
    return gGUIClipRect;
}
