/*
 * Answers the GUI code's questions about render target size, viewport and projection with the
 * rendering library's own functions, through one static object that InstallRenderingGUIDeviceSetup
 * hands over.
 */
#include "Runtime/Camera/CameraUtilities.h"
#include "Runtime/Camera/GUIDeviceSetup.h"
#include "Runtime/Camera/RenderingModule.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"

namespace
{
class RenderingGUIDeviceSetup : public GUIDeviceSetup
{
public:
    bool GetActiveRenderTextureSize(int& width, int& height) const override
    {
        const RenderTexture* active = static_cast<const RenderTexture*>(GetGfxDevice().GetActiveRenderTexture());
        // Without an active render texture width and height stay untouched, so the caller must
        // check the result.
        if (active == nullptr)
            return false;
        width = active->GetWidth();
        height = active->GetHeight();
        return true;
    }
    void SetViewportFromRect(const Rectf& rect) override { SetPixelViewport(rect); }
    bool GetOrthoMatrixFromRect(const Rectf& rect, Matrix4x4f& out) const override
    {
        out = MakeRectOrthoMatrix(rect);
        return true;
    }
    // The :: picks the free function; the plain name would find this member instead.
    void ApplyHalfTexelOffset(bool flip, Matrix4x4f& matrix) const override { ::ApplyHalfTexelOffset(matrix, flip); }
};

RenderingGUIDeviceSetup gRenderingGUIDeviceSetup;
} // namespace

void InstallRenderingGUIDeviceSetup()
{
    SetGUIDeviceSetup(&gRenderingGUIDeviceSetup);
}
