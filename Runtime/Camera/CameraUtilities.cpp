/*
 * Converts between rects, pixels and world points, and puts orthographic projections, viewports
 * and saved matrices on the graphics device. The point functions work only from the matrices they
 * are given, whereas the device set-ups read and change the state of the current device. The row
 * flip and the half-texel offset depend on the active render texture, so the target must be bound
 * before calling anything built on them. The restore functions finish by recomputing the
 * clip-plane shader values; the projection set-ups do not, so a caller that needs those values
 * calls UpdateDeviceClipPlanes itself.
 */
#include "Runtime/Camera/CameraUtilities.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/CameraList.h"
#include "Runtime/Camera/GeometryUtilities.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Player/ScreenManager.h"

namespace
{
// Truncation toward zero of x + 0.5, with negative values moved down first so
// that the result is floor(x + 0.5).
int RoundHalfUp(float value)
{
    const float shifted = value + 0.5f;
    // A bare cast would take -0.7 to 0; here shifted is about -0.2, the subtraction makes it about
    // -1.2 and the cast gives -1.
    return shifted >= 0.0f ? int(shifted) : int(shifted - 0.99999994f);
}

int ScreenHeight()
{
    ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? screen->GetHeight() : 0;
}

Vector3f CameraPosition(const Matrix4x4f& cameraToWorld)
{
    return Vector3f(cameraToWorld[12], cameraToWorld[13], cameraToWorld[14]);
}

// The third matrix column. The camera looks along the negative of this axis, hence the negated dot
// products wherever a depth is computed.
Vector3f CameraZAxis(const Matrix4x4f& cameraToWorld)
{
    return Vector3f(cameraToWorld[8], cameraToWorld[9], cameraToWorld[10]);
}
} // namespace

// The size comes from the rounded far edge rather than the rounded width, so rects sharing a
// non-negative edge meet on the same pixel: x 0.4 with width 10.2 covers 0 to 11, a width of 11.
RectInt RectfToRectInt(const Rectf& rect)
{
    const int x = RoundHalfUp(rect.x);
    const int y = RoundHalfUp(rect.y);
    return RectInt(x, y, int(rect.x + rect.width + 0.5f) - x, int(rect.y + rect.height + 0.5f) - y);
}

// Cameras count pixel rows from the bottom, as GL viewports do, and every
// device here (the null one included) takes its viewport that way. Only a
// flipped projection drawing to the screen mirrors the rows in the screen.
RectInt FlipRectForDevice(const RectInt& rect)
{
    GfxDevice& device = GetGfxDevice();
    if (device.GetActiveRenderTexture() != nullptr || !device.IsProjectionFlipped())
        return rect;
    const int height = ScreenHeight();
    // On a screen 600 high, y 100 with height 200 becomes 300 to 500. With y 500, low is -100, and
    // the rect is cut to 0 to 100 instead of being moved.
    const int low = height - rect.y - rect.height;
    const int high = height - rect.y;
    RectInt out = rect;
    out.y = std::max(0, std::min(low, high));
    out.height = std::max(low, high) - out.y;
    return out;
}

// A point behind the camera still returns true, with a negative out.z, so callers must test the
// sign. point and out must be different vectors, because out.x and out.y are written before point
// is last read.
bool ProjectToPixels(const Vector3f& point, const Matrix4x4f& cameraToWorld, const Matrix4x4f& worldToClip,
                     const RectInt& rect, Vector3f& out)
{
    const Matrix4x4f& m = worldToClip;
    const float clipX = m[0] * point.x + m[4] * point.y + m[8] * point.z + m[12];
    const float clipY = m[1] * point.x + m[5] * point.y + m[9] * point.z + m[13];
    const float clipW = m[3] * point.x + m[7] * point.y + m[11] * point.z + m[15];
    if (std::fabs(clipW) <= 1e-7f)
    {
        out = Vector3f(0, 0, 0);
        return false;
    }
    out.x = float(rect.x) + float(rect.width) * (clipX / clipW + 1.0f) * 0.5f;
    out.y = float(rect.y) + float(rect.height) * (clipY / clipW + 1.0f) * 0.5f;
    out.z = -Dot(point - CameraPosition(cameraToWorld), CameraZAxis(cameraToWorld));
    return true;
}

bool UnprojectFromPixels(const Vector3f& point, const Matrix4x4f& cameraToWorld, const Matrix4x4f& clipToWorld,
                         const RectInt& rect, Vector3f& out)
{
    // Zeroed first so that each early return leaves (0, 0, 0); point must therefore not be the
    // same vector as out.
    out = Vector3f(0, 0, 0);
    if (rect.width == 0 || rect.height == 0)
        return false;
    const float x = (point.x - float(rect.x)) * 2.0f / float(rect.width) - 1.0f;
    const float y = (point.y - float(rect.y)) * 2.0f / float(rect.height) - 1.0f;
    const float z = 0.95f;
    const Matrix4x4f& m = clipToWorld;
    const float w = m[3] * x + m[7] * y + m[11] * z + m[15];
    if (std::fabs(w) <= 1e-7f)
        return false;
    const Vector3f unprojected = m.MultiplyPoint3(Vector3f(x, y, z)) / w;

    const Vector3f position = CameraPosition(cameraToWorld);
    const Vector3f axis = CameraZAxis(cameraToWorld);
    const Vector3f d = unprojected - position;
    // Depth of the unprojected point in front of the camera. The perspective branch divides by it,
    // so a value near zero is rejected.
    const float t = -Dot(axis, d);
    if (std::fabs(t) < 1e-6f)
        return false;
    // A bottom row of 0, 0, 0, 1 keeps w at 1, so pixel rays are parallel and the point slides
    // along the axis. Otherwise rays fan out from the camera position and d is scaled. With t 50
    // and a wanted distance of 10, the first moves 40 back towards the camera, the second takes a
    // fifth of d.
    const bool orthographic = m[3] == 0.0f && m[7] == 0.0f && m[11] == 0.0f && m[15] == 1.0f;
    if (orthographic)
        out = unprojected + axis * (t - point.z);
    else
        out = position + d * (point.z / t);
    return true;
}

Matrix4x4f MakeRectOrthoMatrix(const Rectf& rect)
{
    Matrix4x4f m;
    m.SetOrtho(rect.x, rect.x + rect.width, rect.y, rect.y + rect.height, -1.0f, 100.0f);
    return m;
}

float GetHalfTexelOffset()
{
    GfxDevice& device = GetGfxDevice();
    if (!device.UsesHalfTexelOffset())
        return 0.0f;
    return device.GetActiveRenderTexture() != nullptr ? 0.5f : -0.5f;
}

// Expects a projection whose units are pixels: element 0 is then 2 / width, so half of it is half
// a pixel in clip space. For width 800 the shift is 0.00125.
void ApplyHalfTexelOffset(Matrix4x4f& matrix, bool flip)
{
    const float offset = GetHalfTexelOffset();
    matrix[12] -= matrix[0] * offset;
    matrix[13] -= matrix[5] * (flip ? -offset : offset);
}

void SetPixelOrthoProjection(const Rectf& rect, GfxDevice& device, bool setViewMatrix, bool flip)
{
    Matrix4x4f projection = MakeRectOrthoMatrix(rect);
    ApplyHalfTexelOffset(projection, flip);
    device.SetProjectionMatrix(projection);
    if (setViewMatrix)
    {
        Matrix4x4f identity;
        identity.SetIdentity();
        device.SetViewMatrix(identity);
    }
}

void SetupScreenOrtho()
{
    GfxDevice& device = GetGfxDevice();
    const Rectf window = GetCameraList().GetWindowRect();
    const RectInt viewport = FlipRectForDevice(RectfToRectInt(window));
    device.SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    // The viewport carries the window's position, so the projection starts at 0, 0 and drawing
    // coordinates are relative to the window's corner.
    SetPixelOrthoProjection(Rectf(0, 0, window.width, window.height), device, true, false);
}

void SetUnitOrthoProjection(float nearPlane, float farPlane, bool noHalfTexelOffset)
{
    GfxDevice& device = GetGfxDevice();
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    if (device.UsesHalfTexelOffset() && !noHalfTexelOffset)
    {
        int viewport[4];
        device.GetViewport(viewport);
        // The offset is half a pixel of the current viewport, which must be set beforehand; an
        // empty viewport keeps a zero offset instead of dividing by zero.
        if (viewport[2] > 0 && viewport[3] > 0)
        {
            offsetX = 0.5f / float(viewport[2]);
            offsetY = 0.5f / float(viewport[3]);
            if (device.GetActiveRenderTexture() == nullptr)
                offsetY = -offsetY;
        }
    }
    Matrix4x4f projection;
    projection.SetOrtho(offsetX, offsetX + 1.0f, offsetY, offsetY + 1.0f, nearPlane, farPlane);
    device.SetProjectionMatrix(projection);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetViewMatrix(identity);
}

void SetPixelViewport(const Rectf& rect)
{
    const int x = RoundHalfUp(rect.x);
    const int y = RoundHalfUp(rect.y);
    // Width and height are rounded on their own, unlike in RectfToRectInt: x 0.4 with width 10.2
    // gives width 10 here, not 11.
    const RectInt viewport = FlipRectForDevice(RectInt(x, y, int(rect.width + 0.5f), int(rect.height + 0.5f)));
    GetGfxDevice().SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
}

void UpdateDeviceClipPlanes()
{
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f viewProjection = device.GetDeviceProjectionMatrix();
    viewProjection *= device.GetViewMatrix();
    Plane planes[6];
    MatrixToFrustumPlanes(viewProjection, planes);
    int first = 0;
    // Only the first plane is looked up by name; the other five are written to the indices that
    // follow, so the six built-ins must stay consecutive.
    if (!FindBuiltinVector("ardyn_CameraWorldClipPlanes0", first))
        return;
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    for (int i = 0; i < 6; ++i)
        values.SetVectorParam(first + i, Vector4f(planes[i].normal.x, planes[i].normal.y, planes[i].normal.z, planes[i].d));
}

void SaveDeviceMatrices(SavedDeviceMatrices& out)
{
    GfxDevice& device = GetGfxDevice();
    out.view = device.GetViewMatrix();
    out.world = device.GetWorldMatrix();
    out.projection = device.GetProjectionMatrix();
}

void RestoreDeviceMatrices(const SavedDeviceMatrices& saved)
{
    GfxDevice& device = GetGfxDevice();
    device.SetProjectionMatrix(saved.projection);
    device.SetViewMatrix(saved.view);
    device.SetWorldMatrix(saved.world);
    // Must come last, since the planes are computed from the matrices just set.
    UpdateDeviceClipPlanes();
}

// Leaves out.world untouched, so pair this with RestoreViewProjection; RestoreDeviceMatrices would
// also set that world matrix.
void SaveViewProjection(SavedDeviceMatrices& out)
{
    GfxDevice& device = GetGfxDevice();
    out.view = device.GetViewMatrix();
    out.projection = device.GetProjectionMatrix();
}

void RestoreViewProjection(const SavedDeviceMatrices& saved)
{
    GfxDevice& device = GetGfxDevice();
    device.SetProjectionMatrix(saved.projection);
    device.SetViewMatrix(saved.view);
    UpdateDeviceClipPlanes();
}

float GammaToLinearSpace(float value)
{
    if (value <= 0.04045f)
        return value / 12.92f;
    if (value < 1.0f)
        return std::pow((value + 0.055f) / 1.055f, 2.4f);
    // Brighter than 1 uses a plain power, which meets the curve at 1, where both give 1; 2 becomes
    // about 5.28.
    return std::pow(value, 2.4f);
}

ColorRGBAf GammaToLinearSpaceRGB(const ColorRGBAf& color, bool linear)
{
    if (!linear)
        return color;
    return ColorRGBAf(GammaToLinearSpace(color.r), GammaToLinearSpace(color.g), GammaToLinearSpace(color.b), color.a);
}

Vector3f ProjectPointDividingByW(const Matrix4x4f& m, const Vector3f& p)
{
    const float w = m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 2) * p.z + m.Get(3, 3);
    // There is no success flag, so a caller cannot tell this result from a point that really lands
    // on the origin.
    if (std::fabs(w) <= 1e-7f)
        return Vector3f(0, 0, 0);
    return m.MultiplyPoint3(p) / w;
}
