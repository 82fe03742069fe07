#pragma once

// Rectangle rounding, point projection through a camera's matrices and the
// device set-ups (orthographic projections, saved matrices, clip planes)
// that cameras, the skybox, blits and the render loops share.

#include "Runtime/Core/Image/RectInt.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector3.h"

class GfxDevice;

// x and y rounded half up, the far edges rounded the same way.
RectInt RectfToRectInt(const Rectf& rect);
// Into the device's window coordinates (see the source for when it flips).
RectInt FlipRectForDevice(const RectInt& rect);

// World point to pixels of the rect; z is the distance in front of the
// camera. False, with (0, 0, 0), when the point lies in the camera's plane.
bool ProjectToPixels(const Vector3f& point, const Matrix4x4f& cameraToWorld, const Matrix4x4f& worldToClip,
                     const RectInt& rect, Vector3f& out);
// Pixels (x, y) and a distance back to a world point; false, with (0, 0, 0),
// when the matrices cannot be inverted there.
// The point through the matrix, divided by w; (0, 0, 0) when w is zero.
Vector3f ProjectPointDividingByW(const Matrix4x4f& m, const Vector3f& p);
bool UnprojectFromPixels(const Vector3f& point, const Matrix4x4f& cameraToWorld, const Matrix4x4f& clipToWorld,
                         const RectInt& rect, Vector3f& out);

// Orthographic projection over the rect, near -1, far 100.
Matrix4x4f MakeRectOrthoMatrix(const Rectf& rect);
float GetHalfTexelOffset();
void ApplyHalfTexelOffset(Matrix4x4f& matrix, bool flip);
void SetPixelOrthoProjection(const Rectf& rect, GfxDevice& device, bool setViewMatrix, bool flip);
// Viewport = the window rect, pixel orthographic projection, identity view.
void SetupScreenOrtho();
void SetUnitOrthoProjection(float nearPlane, float farPlane, bool noHalfTexelOffset);
void SetPixelViewport(const Rectf& rect);

// The clip planes of (device projection × device view) into the built-in
// values "ardyn_CameraWorldClipPlanes0" .. "5".
void UpdateDeviceClipPlanes();

struct SavedDeviceMatrices
{
    Matrix4x4f view;
    Matrix4x4f world;
    Matrix4x4f projection;
};
void SaveDeviceMatrices(SavedDeviceMatrices& out);
void RestoreDeviceMatrices(const SavedDeviceMatrices& saved);
void SaveViewProjection(SavedDeviceMatrices& out);
void RestoreViewProjection(const SavedDeviceMatrices& saved);

// The sRGB curve for colours that reach shaders in linear colour space.
float GammaToLinearSpace(float value);
// r, g and b through the sRGB curve when linear; alpha as it is.
ColorRGBAf GammaToLinearSpaceRGB(const ColorRGBAf& color, bool linear);
