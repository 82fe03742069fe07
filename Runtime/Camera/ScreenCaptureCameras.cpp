/*
 * Gives its caller access to cameras by instance ID instead of by pointer. Each such call looks
 * the camera up again through FindCamera, so one destroyed between two calls is noticed: setters
 * then do nothing and getters return a fixed fallback. The window, the list of cameras and their
 * rendering go through the camera list, which may be absent.
 */
#include "Runtime/Camera/ScreenCaptureCameras.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/Player/ModuleInterfaces/IGUIManager.h"
#include "Runtime/Objects/PPtr.h"

namespace
{
Camera* FindCamera(int cameraID)
{
    // ID 0 stands for no camera and is not looked up. An object of another class counts as none,
    // which keeps the cast valid.
    Object* object = cameraID != 0 ? DereferencePPtr(cameraID) : nullptr;
    return object != nullptr && object->GetClassID() == ClassID::Camera ? static_cast<Camera*>(object) : nullptr;
}
} // namespace

Rectf ScreenCaptureCameras::GetWindowRect()
{
    CameraList* cameras = GetCameraListPtr();
    return cameras != nullptr ? cameras->GetWindowRect() : Rectf(0, 0, 0, 0);
}

void ScreenCaptureCameras::GetOnScreenCameras(dynamic_array<int>& cameraIDs)
{
    // Cleared before the early return, so the caller's old IDs never remain.
    cameraIDs.clear();
    CameraList* cameras = GetCameraListPtr();
    if (cameras == nullptr)
        return;
    // IDs are taken without checking the cameras; IsCameraAlive does that.
    for (const PPtr<Camera>& entry : cameras->GetOnScreenCameras())
        cameraIDs.push_back(entry.GetInstanceID());
}

bool ScreenCaptureCameras::IsCameraAlive(int cameraID)
{
    return FindCamera(cameraID) != nullptr;
}

Rectf ScreenCaptureCameras::GetNormalizedViewportRect(int cameraID)
{
    Camera* camera = FindCamera(cameraID);
    // A missing camera counts as filling the view, whereas GetPixelRect gives it an empty rect.
    return camera != nullptr ? camera->GetNormalizedViewportRect() : Rectf(0, 0, 1, 1);
}

void ScreenCaptureCameras::SetNormalizedViewportRect(int cameraID, const Rectf& rect)
{
    if (Camera* camera = FindCamera(cameraID))
        camera->SetNormalizedViewportRect(rect);
}

void ScreenCaptureCameras::ResetToImplicitProjection(int cameraID)
{
    if (Camera* camera = FindCamera(cameraID))
        camera->ResetProjectionMatrix();
}

Rectf ScreenCaptureCameras::GetPixelRect(int cameraID)
{
    Camera* camera = FindCamera(cameraID);
    return camera != nullptr ? camera->GetPixelRect() : Rectf(0, 0, 0, 0);
}

bool ScreenCaptureCameras::IsOrthographic(int cameraID)
{
    Camera* camera = FindCamera(cameraID);
    return camera != nullptr && camera->GetOrthographic();
}

Matrix4x4f ScreenCaptureCameras::GetProjectionMatrix(int cameraID)
{
    if (Camera* camera = FindCamera(cameraID))
        return camera->GetProjectionMatrix();
    Matrix4x4f identity;
    identity.SetIdentity();
    return identity;
}

void ScreenCaptureCameras::SetProjectionMatrix(int cameraID, const Matrix4x4f& matrix)
{
    if (Camera* camera = FindCamera(cameraID))
        camera->SetProjectionMatrix(matrix);
}

void ScreenCaptureCameras::RenderOnScreenCameras()
{
    if (CameraList* cameras = GetCameraListPtr())
        cameras->RenderOnScreenCameras();
}

void ScreenCaptureCameras::RepaintGUI()
{
    GetIGUIManager().Repaint();
}
