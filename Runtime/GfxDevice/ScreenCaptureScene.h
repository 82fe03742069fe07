#pragma once

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/dynamic_array.h"

// Stand-in for what a screen capture needs from the render loop, the cameras,
// the textures and the immediate-mode GUI until those are built. Cameras and
// textures are named by instance ID; the calls on one that no longer exists do
// nothing. The default has no window, no cameras and no textures, so a capture
// through it fails; the render loop, and test fakes, replace it with
// SetScreenCaptureScene.
class ScreenCaptureScene
{
public:
    virtual ~ScreenCaptureScene() {}

    // The camera list: its window rectangle and its on-screen cameras.
    virtual Rectf GetWindowRect() { return Rectf(0, 0, 0, 0); }
    virtual void GetOnScreenCameras(dynamic_array<int>& cameraIDs) {}

    // Whether the instance ID still resolves to a camera.
    virtual bool IsCameraAlive(int cameraID) { return false; }
    virtual Rectf GetNormalizedViewportRect(int cameraID) { return Rectf(0, 0, 1, 1); }
    virtual void SetNormalizedViewportRect(int cameraID, const Rectf& rect) {}
    // Sets both implicit-projection flags and both projection-dirty flags, so
    // the next GetProjectionMatrix rebuilds the projection from the settings.
    virtual void ResetToImplicitProjection(int cameraID) {}
    virtual Rectf GetPixelRect(int cameraID) { return Rectf(0, 0, 0, 0); }
    virtual bool IsOrthographic(int cameraID) { return false; }
    virtual Matrix4x4f GetProjectionMatrix(int cameraID)
    {
        Matrix4x4f m;
        m.SetIdentity();
        return m;
    }
    // Stores the matrix as an explicit projection.
    virtual void SetProjectionMatrix(int cameraID, const Matrix4x4f& matrix) {}

    virtual void RenderOnScreenCameras() {}
    virtual void RepaintGUI() {}

    // All loaded textures (class Texture and its subclasses).
    virtual void FindAllTextures(dynamic_array<int>& textureIDs) {}
    virtual bool IsTextureAlive(int textureID) { return false; }
    virtual bool HasMipMap(int textureID) { return false; }
    virtual float GetMipBias(int textureID) { return 0; }
    virtual void SetMipBias(int textureID, float bias) {}
    // Sends the texture's sampling settings to the graphics device.
    virtual void ApplySettings(int textureID) {}

    // The global anisotropic filtering limits.
    virtual void GetAnisoLimits(int& minimum, int& maximum)
    {
        minimum = 1;
        maximum = 1;
    }
    virtual void SetAnisoLimits(int minimum, int maximum) {}
};

// The current scene services: the ones set last, or the empty default.
ScreenCaptureScene& GetScreenCaptureScene();
// Null puts the default back. The caller keeps ownership.
void SetScreenCaptureScene(ScreenCaptureScene* scene);
