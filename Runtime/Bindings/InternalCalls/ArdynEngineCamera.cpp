/*
 * Connects the script classes Camera and Display to the engine. Camera calls unwrap this through
 * one macro, then forward to the native camera; rectangles, matrices, vectors and rays travel
 * through pointers, in the functions with INTERNAL_ in their names. The static camera queries read
 * the shared camera list, where Camera_GetAllCameras relies on Camera_get_allCamerasCount to check
 * the size of the script's array before filling it. Display calls have no engine object to unwrap:
 * they pass an opaque display pointer on to the host.
 */
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingExceptions.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Bindings/ScriptingObjectUnwrap.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Player/ModuleInterfaces/IHost.h"

// Unwraps this as a camera; a null or destroyed one raises and returns the
// optional result.
#define ARDYN_THIS_CAMERA(self, ...)                             \
    Camera* camera = ScriptingObjectToObjectOrRaise<Camera>(self); \
    if (camera == nullptr)                                       \
        return __VA_ARGS__

// Camera

float Camera_get_fieldOfView(MonoObject* self)
{
    // The macro declares the local named camera that the next line uses, and its second argument
    // is what the function returns after raising.
    ARDYN_THIS_CAMERA(self, 0.0f);
    return camera->GetFieldOfView();
}

void Camera_set_fieldOfView(MonoObject* self, float value)
{
    // With no second argument the macro expands to a plain return, which is the form the void
    // functions need.
    ARDYN_THIS_CAMERA(self);
    camera->SetFieldOfView(value);
}

float Camera_get_nearClipPlane(MonoObject* self)
{
    ARDYN_THIS_CAMERA(self, 0.0f);
    return camera->GetNear();
}

float Camera_get_farClipPlane(MonoObject* self)
{
    ARDYN_THIS_CAMERA(self, 0.0f);
    return camera->GetFar();
}

float Camera_get_orthographicSize(MonoObject* self)
{
    ARDYN_THIS_CAMERA(self, 0.0f);
    return camera->GetOrthographicSize();
}

void Camera_set_orthographicSize(MonoObject* self, float value)
{
    ARDYN_THIS_CAMERA(self);
    camera->SetOrthographicSize(value);
}

ScriptingBool Camera_get_orthographic(MonoObject* self)
{
    // The fallback is 0, the managed false, as the function returns a ScriptingBool.
    ARDYN_THIS_CAMERA(self, 0);
    return BoolToScriptingBool(camera->GetOrthographic());
}

void Camera_set_orthographic(MonoObject* self, ScriptingBool value)
{
    ARDYN_THIS_CAMERA(self);
    camera->SetOrthographic(ScriptingBoolToBool(value));
}

// Unchecked; nothing becomes dirty.
void Camera_set_transparencySortMode(MonoObject* self, int mode)
{
    ARDYN_THIS_CAMERA(self);
    camera->SetTransparencySortMode(mode);
}

float Camera_get_depth(MonoObject* self)
{
    ARDYN_THIS_CAMERA(self, 0.0f);
    return camera->GetDepth();
}

void Camera_set_depth(MonoObject* self, float depth)
{
    ARDYN_THIS_CAMERA(self);
    camera->SetDepth(depth);
}

float Camera_get_aspect(MonoObject* self)
{
    ARDYN_THIS_CAMERA(self, 0.0f);
    return camera->GetAspect();
}

int Camera_get_cullingMask(MonoObject* self)
{
    ARDYN_THIS_CAMERA(self, 0);
    // The mask is a set of 32 bits that scripts see as a signed int. With all bits set, 0xFFFFFFFF
    // natively, the script reads -1, and the setter's cast turns -1 back into the same bits.
    return int(camera->GetCullingMask());
}

void Camera_set_cullingMask(MonoObject* self, int mask)
{
    ARDYN_THIS_CAMERA(self);
    camera->SetCullingMask(uint32_t(mask));
}

int Camera_get_eventMask(MonoObject* self)
{
    ARDYN_THIS_CAMERA(self, 0);
    return int(camera->GetScriptEventMask());
}

void Camera_INTERNAL_get_rect(MonoObject* self, Rectf* value)
{
    // When the unwrap fails, the caller's rectangle is left unwritten. The same holds for the
    // other functions here that return a value through a pointer.
    ARDYN_THIS_CAMERA(self);
    *value = camera->GetNormalizedViewportRect();
}

void Camera_INTERNAL_set_rect(MonoObject* self, const Rectf* value)
{
    ARDYN_THIS_CAMERA(self);
    camera->SetNormalizedViewportRect(*value);
}

// Asks for the rectangle with the same argument as Camera_get_pixelWidth and
// Camera_get_pixelHeight, so the three agree with each other.
void Camera_INTERNAL_get_pixelRect(MonoObject* self, Rectf* value)
{
    ARDYN_THIS_CAMERA(self);
    *value = camera->GetPixelRect(true);
}

MonoObject* Camera_get_targetTexture(MonoObject* self)
{
    ARDYN_THIS_CAMERA(self, nullptr);
    // The camera keeps its target as an instance ID, not a pointer, so the texture is looked up
    // afresh on each call.
    PPtr<RenderTexture> texture = PPtr<RenderTexture>::FromInstanceID(camera->GetTargetTextureID());
    return ObjectToScriptingObject(texture.Resolve());
}

float Camera_get_pixelWidth(MonoObject* self)
{
    ARDYN_THIS_CAMERA(self, 0.0f);
    return camera->GetPixelRect(true).width;
}

float Camera_get_pixelHeight(MonoObject* self)
{
    ARDYN_THIS_CAMERA(self, 0.0f);
    return camera->GetPixelRect(true).height;
}

void Camera_INTERNAL_get_projectionMatrix(MonoObject* self, Matrix4x4f* value)
{
    // Yields the matrix in use, which may be one a script set explicitly through the setter below.
    ARDYN_THIS_CAMERA(self);
    *value = camera->GetProjectionMatrix();
}

// The matrix becomes explicit until the projection is reset.
void Camera_INTERNAL_set_projectionMatrix(MonoObject* self, const Matrix4x4f* value)
{
    ARDYN_THIS_CAMERA(self);
    camera->SetProjectionMatrix(*value);
}

void Camera_INTERNAL_CALL_ResetProjectionMatrix(MonoObject* self)
{
    // Ends the effect of Camera_INTERNAL_set_projectionMatrix.
    ARDYN_THIS_CAMERA(self);
    camera->ResetProjectionMatrix();
}

int Camera_get_clearFlags(MonoObject* self)
{
    ARDYN_THIS_CAMERA(self, 0);
    return camera->GetClearFlags();
}

// z is the distance in front of the camera; (0, 0, 0) when the point does
// not unproject.
void Camera_INTERNAL_CALL_ScreenToWorldPoint(MonoObject* self, const Vector3f* position, Vector3f* value)
{
    ARDYN_THIS_CAMERA(self);
    *value = camera->ScreenToWorldPoint(*position);
}

// From the near plane; from the camera along +z when that fails.
void Camera_INTERNAL_CALL_ScreenPointToRay(MonoObject* self, const Vector3f* position, Ray* value)
{
    // Only x and y of the position are used; z has no influence on the ray.
    ARDYN_THIS_CAMERA(self);
    *value = camera->ScreenPointToRay(Vector2f(position->x, position->y));
}

// The first enabled camera of a game object tagged "MainCamera".
MonoObject* Camera_get_main()
{
    // The search runs on every call, as no result is kept here.
    return ObjectToScriptingObject(FindMainCamera());
}

// Every entry of both lists, resolving or not.
int Camera_get_allCamerasCount()
{
    CameraList* cameras = GetCameraListPtr();
    // Without a camera list there are no cameras to count, and nothing is raised.
    if (cameras == nullptr)
        return 0;
    return int(cameras->GetOnScreenCameras().size() + cameras->GetOffScreenCameras().size());
}

// The on-screen cameras, then the off-screen ones; elements past them are
// left as they are.
int Camera_GetAllCameras(MonoArray* cameras)
{
    // Must precede the length test, which reads the array.
    if (cameras == nullptr)
    {
        RaiseNullReferenceException("(null)");
        return 0;
    }
    const int count = Camera_get_allCamerasCount();
    // The array may be longer than needed but not shorter. With 3 on-screen cameras and 1
    // off-screen it must hold 4; an array of 3 raises and none of its elements is written.
    if (GetScriptingArrayLength(cameras) < count)
    {
        RaiseArgumentException("Passed in array to fill with cameras is to small to hold the number of cameras. Use "
                               "Camera.allCamerasCount to get the needed size.");
        return 0;
    }
    CameraList* list = GetCameraListPtr();
    // The count above is 0 without a list, so any array passes the length test and this check is
    // what ends the call.
    if (list == nullptr)
        return 0;
    int stored = 0;
    // The loop goes over pointers to the two lists, which avoids copying them; an initializer list
    // cannot hold references.
    for (const CameraList::Cameras* entries : {&list->GetOnScreenCameras(), &list->GetOffScreenCameras()})
    {
        // An entry that no longer resolves still takes up a slot. This keeps the number stored
        // equal to the count the array was checked against; skipping such entries would make the
        // two differ.
        for (PPtr<Camera> entry : *entries)
            SetScriptingArrayElement(cameras, stored++, ObjectToScriptingObject(entry.Resolve()));
    }
    return stored;
}

// Display

namespace
{
// The managed RenderBuffer: the render texture's instance ID, then the
// buffer; the displays write only the buffer.
struct ScriptingRenderBuffer
{
    // Scripts pass this struct by pointer, so the order and types of the fields must match the
    // managed declaration. This field comes first and is left as the script set it.
    int renderTextureInstanceID;
    // Filled from the surface handle by Display_GetRenderingBuffersImpl.
    RenderSurfaceBase* buffer;
};
} // namespace

// The display pointer is never read here, only handed to the host. Width and height are
// dereferenced for the call, so both must point to valid integers.
void Display_GetSystemExtImpl(void* display, int* width, int* height)
{
    GetIHost().GetDisplaySystemExtent(display, *width, *height);
}

// The rendering extent is the system extent.
void Display_GetRenderingExtImpl(void* display, int* width, int* height)
{
    GetIHost().GetDisplaySystemExtent(display, *width, *height);
}

void Display_GetRenderingBuffersImpl(void* display, ScriptingRenderBuffer* color, ScriptingRenderBuffer* depth)
{
    RenderSurfaceHandle colorSurface;
    RenderSurfaceHandle depthSurface;
    // If the host has no buffers to give, both of the script's structs stay as they were.
    if (!GetIHost().GetDisplayRenderingBuffers(display, colorSurface, depthSurface))
        return;
    // Either output may be null, so a caller can ask for the colour or the depth buffer alone.
    if (color != nullptr)
        color->buffer = colorSurface.object;
    if (depth != nullptr)
        depth->buffer = depthSurface.object;
}

void Display_SetRenderingResolutionImpl(void* display, int width, int height)
{
    GetIHost().SetDisplayRenderingResolution(display, width, height);
}

void Display_ActivateDisplayImpl(void*)
{
}

// Each string must match the managed method's full name, including the INTERNAL_ and
// INTERNAL_CALL_ prefixes, since that is the name the function is registered under.
ARDYN_REGISTER_INTERNAL_CALL(Camera_get_fieldOfView, "ArdynEngine.Camera::get_fieldOfView")
ARDYN_REGISTER_INTERNAL_CALL(Camera_set_fieldOfView, "ArdynEngine.Camera::set_fieldOfView")
ARDYN_REGISTER_INTERNAL_CALL(Camera_get_nearClipPlane, "ArdynEngine.Camera::get_nearClipPlane")
ARDYN_REGISTER_INTERNAL_CALL(Camera_get_farClipPlane, "ArdynEngine.Camera::get_farClipPlane")
ARDYN_REGISTER_INTERNAL_CALL(Camera_get_orthographicSize, "ArdynEngine.Camera::get_orthographicSize")
ARDYN_REGISTER_INTERNAL_CALL(Camera_set_orthographicSize, "ArdynEngine.Camera::set_orthographicSize")
ARDYN_REGISTER_INTERNAL_CALL(Camera_get_orthographic, "ArdynEngine.Camera::get_orthographic")
ARDYN_REGISTER_INTERNAL_CALL(Camera_set_orthographic, "ArdynEngine.Camera::set_orthographic")
ARDYN_REGISTER_INTERNAL_CALL(Camera_set_transparencySortMode, "ArdynEngine.Camera::set_transparencySortMode")
ARDYN_REGISTER_INTERNAL_CALL(Camera_get_depth, "ArdynEngine.Camera::get_depth")
ARDYN_REGISTER_INTERNAL_CALL(Camera_set_depth, "ArdynEngine.Camera::set_depth")
ARDYN_REGISTER_INTERNAL_CALL(Camera_get_aspect, "ArdynEngine.Camera::get_aspect")
ARDYN_REGISTER_INTERNAL_CALL(Camera_get_cullingMask, "ArdynEngine.Camera::get_cullingMask")
ARDYN_REGISTER_INTERNAL_CALL(Camera_set_cullingMask, "ArdynEngine.Camera::set_cullingMask")
ARDYN_REGISTER_INTERNAL_CALL(Camera_get_eventMask, "ArdynEngine.Camera::get_eventMask")
ARDYN_REGISTER_INTERNAL_CALL(Camera_INTERNAL_get_rect, "ArdynEngine.Camera::INTERNAL_get_rect")
ARDYN_REGISTER_INTERNAL_CALL(Camera_INTERNAL_set_rect, "ArdynEngine.Camera::INTERNAL_set_rect")
ARDYN_REGISTER_INTERNAL_CALL(Camera_INTERNAL_get_pixelRect, "ArdynEngine.Camera::INTERNAL_get_pixelRect")
ARDYN_REGISTER_INTERNAL_CALL(Camera_get_targetTexture, "ArdynEngine.Camera::get_targetTexture")
ARDYN_REGISTER_INTERNAL_CALL(Camera_get_pixelWidth, "ArdynEngine.Camera::get_pixelWidth")
ARDYN_REGISTER_INTERNAL_CALL(Camera_get_pixelHeight, "ArdynEngine.Camera::get_pixelHeight")
ARDYN_REGISTER_INTERNAL_CALL(Camera_INTERNAL_get_projectionMatrix, "ArdynEngine.Camera::INTERNAL_get_projectionMatrix")
ARDYN_REGISTER_INTERNAL_CALL(Camera_INTERNAL_set_projectionMatrix, "ArdynEngine.Camera::INTERNAL_set_projectionMatrix")
ARDYN_REGISTER_INTERNAL_CALL(Camera_INTERNAL_CALL_ResetProjectionMatrix,
                             "ArdynEngine.Camera::INTERNAL_CALL_ResetProjectionMatrix")
ARDYN_REGISTER_INTERNAL_CALL(Camera_get_clearFlags, "ArdynEngine.Camera::get_clearFlags")
ARDYN_REGISTER_INTERNAL_CALL(Camera_INTERNAL_CALL_ScreenToWorldPoint, "ArdynEngine.Camera::INTERNAL_CALL_ScreenToWorldPoint")
ARDYN_REGISTER_INTERNAL_CALL(Camera_INTERNAL_CALL_ScreenPointToRay, "ArdynEngine.Camera::INTERNAL_CALL_ScreenPointToRay")
ARDYN_REGISTER_INTERNAL_CALL(Camera_get_main, "ArdynEngine.Camera::get_main")
ARDYN_REGISTER_INTERNAL_CALL(Camera_get_allCamerasCount, "ArdynEngine.Camera::get_allCamerasCount")
ARDYN_REGISTER_INTERNAL_CALL(Camera_GetAllCameras, "ArdynEngine.Camera::GetAllCameras")
ARDYN_REGISTER_INTERNAL_CALL(Display_GetSystemExtImpl, "ArdynEngine.Display::GetSystemExtImpl")
ARDYN_REGISTER_INTERNAL_CALL(Display_GetRenderingExtImpl, "ArdynEngine.Display::GetRenderingExtImpl")
ARDYN_REGISTER_INTERNAL_CALL(Display_GetRenderingBuffersImpl, "ArdynEngine.Display::GetRenderingBuffersImpl")
ARDYN_REGISTER_INTERNAL_CALL(Display_SetRenderingResolutionImpl, "ArdynEngine.Display::SetRenderingResolutionImpl")
ARDYN_REGISTER_INTERNAL_CALL(Display_ActivateDisplayImpl, "ArdynEngine.Display::ActivateDisplayImpl")
