#pragma once

// The camera half of what screen captures ask of rendering, answered from
// the camera list; the texture half comes from the textures.

#include "Runtime/Graphics/ScreenCaptureTextures.h"

class ScreenCaptureCameras : public ScreenCaptureTextures
{
public:
    Rectf GetWindowRect() override;
    void GetOnScreenCameras(dynamic_array<int>& cameraIDs) override;
    bool IsCameraAlive(int cameraID) override;
    Rectf GetNormalizedViewportRect(int cameraID) override;
    void SetNormalizedViewportRect(int cameraID, const Rectf& rect) override;
    void ResetToImplicitProjection(int cameraID) override;
    Rectf GetPixelRect(int cameraID) override;
    bool IsOrthographic(int cameraID) override;
    Matrix4x4f GetProjectionMatrix(int cameraID) override;
    void SetProjectionMatrix(int cameraID, const Matrix4x4f& matrix) override;
    void RenderOnScreenCameras() override;
    void RepaintGUI() override;
};
