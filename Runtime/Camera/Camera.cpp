/*
 * Turns a camera's lens settings and transform into matrices, pixel rectangles, point conversions
 * and device state. Setters only mark matrices dirty; the getters rebuild them on demand, unless a
 * script has set a matrix of its own, which stays until it is reset. An enlisted camera sits in
 * the camera list, and a change of depth or target takes it out and adds it again. For drawing,
 * ApplyToDevice decides on HDR and an intermediate texture, binds the target and viewport, sets
 * the matrices and then publishes the built-in shader values.
 */
#include "Runtime/Camera/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Camera/CameraDisplays.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/Camera/CameraUtilities.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/GeometryUtilities.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Camera/StoredReference.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/Math/MathConstants.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTextureTargets.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/RenameTables.h"

namespace
{
const ColorRGBAf kDefaultBackground(49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 5.0f / 255.0f);
const TransferMetaFlags kMetaSceneViewSetting = 2048;

// Registered for the Camera class in InitializeClass, which is what makes the cast of the receiver
// valid.
void HandleTransformChanged(Object* receiver, int messageID, MessageData& data)
{
    static_cast<Camera*>(receiver)->OnTransformChanged();
}

int QualityAntiAliasing()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrent().antiAliasing : 0;
}

bool DeviceSupportsHDRTextures()
{
    const int format = GetGfxDevice().GetHDRColorFormat();
    // The format is used as an array index, so it is range-checked first; a format outside the
    // table counts as unsupported.
    return format >= 0 && format < kRTFormatCount && GetGpuCaps().supportsRenderTextureFormat[format];
}

bool DeviceSupportsMultisampledTextures()
{
    return GetGpuCaps().hasMultiSample;
}

// A name the device does not know as a built-in vector is skipped without an error, and the value
// comes back either way.
Vector4f SetBuiltinVector(const char* name, const Vector4f& value)
{
    int index = 0;
    if (FindBuiltinVector(name, index))
        GetGfxDevice().GetBuiltinParamValues().SetVectorParam(index, value);
    return value;
}

// Keeps a frame time within 0.005 to 0.2, so that its reciprocal stays finite and moderate. A
// delta of 0 becomes 0.005, whose reciprocal is 200; a delta of 0.5 becomes 0.2, with a reciprocal
// of 5.
float ClampDelta(float delta)
{
    return delta < 0.005f ? 0.005f : std::min(delta, 0.2f);
}
} // namespace

// Every matrix starts dirty and implicit, so the identities set below are only placeholders until
// the first getter call.
Camera::Camera(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_ClearFlags(kSkybox), m_BackGroundColor(kDefaultBackground),
      m_NormalizedViewPortRect(0, 0, 1, 1), m_NearClip(0.3f), m_FarClip(1000.0f), m_FieldOfView(60.0f),
      m_Orthographic(false), m_OrthographicSize(5.0f), m_Depth(0.0f), m_CullingMask(0xFFFFFFFFu),
      m_RenderingPath(kRenderPathUsePlayerSettings), m_TargetTextureID(0), m_TargetDisplay(0), m_HDR(false),
      m_OcclusionCulling(true), m_StereoConvergence(10.0f), m_StereoSeparation(0.022f), m_EventMask(0xFFFFFFFFu),
      m_Aspect(1.0f), m_ImplicitAspect(true), m_TransparencySortMode(0), m_LayerCullSpherical(false),
      m_DirtyWorldToCameraMatrix(true), m_DirtyProjectionMatrix(true), m_DirtyWorldToClipMatrix(true),
      m_ImplicitWorldToCamera(true), m_ImplicitProjection(true), m_ImplicitNonObliqueProjection(true),
      m_Velocity(0, 0, 0), m_LastPosition(0, 0, 0), m_DepthTextureMode(0), m_ReplacementShaderID(0),
      m_TargetCubeFace(-1), m_TargetColorCount(1), m_TargetExtra(nullptr), m_CurrentTargetTextureID(0),
      m_UsingHDR(false), m_IsRendering(false), m_IsCulling(false)
{
    std::fill(m_LayerCullDistances, m_LayerCullDistances + 32, 0.0f);
    m_WorldToCameraMatrix.SetIdentity();
    m_ProjectionMatrix.SetIdentity();
    m_WorldToClipMatrix.SetIdentity();
    m_NonObliqueProjectionMatrix.SetIdentity();
    // The default target is the screen, so the graphics device must exist before a camera is
    // constructed.
    GfxDevice& device = GetGfxDevice();
    m_TargetColorSurfaces[0] = device.GetBackBufferColorSurface();
    m_TargetDepthSurface = device.GetBackBufferDepthSurface();
}

Camera::~Camera()
{
    // The camera owns its render loop, which GetRenderLoop makes on first use.
    DeleteRenderLoop(m_RenderLoop);
}

void Camera::InitializeClass()
{
    // Cameras saved under the older field name still load their orthographic switch.
    RegisterFieldRename("Camera", "is ortho graphic", "orthographic");
    // Without this registration a moved transform would leave the cached view matrix stale.
    RegisterClassMessage(kClassID, kTransformChanged, HandleTransformChanged, MessageData::kMessageDataInt);
}

template <class TransferFunction> void Camera::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_ClearFlags, "m_ClearFlags", kMetaSceneViewSetting);
    transfer.Transfer(m_BackGroundColor, "m_BackGroundColor", kMetaSceneViewSetting);
    transfer.Transfer(m_NormalizedViewPortRect, "m_NormalizedViewPortRect");
    transfer.Transfer(m_NearClip, "near clip plane");
    transfer.Transfer(m_FarClip, "far clip plane");
    transfer.Transfer(m_FieldOfView, "field of view", kMetaSceneViewSetting);
    transfer.Transfer(m_Orthographic, "orthographic");
    // A bool takes less than the alignment of the float that follows, so the stream is padded
    // here.
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "orthographic size");
    transfer.Transfer(m_Depth, "m_Depth");
    transfer.Transfer(m_CullingMask, "m_CullingMask");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    // The member is a bare instance ID, so it travels through a temporary reference. The ID is
    // copied back only when the transfer may have changed it, that is on reading or remapping.
    RenderTextureReference target(m_TargetTextureID);
    transfer.Transfer(target, "m_TargetTexture");
    if (transfer.IsReading() || transfer.IsRemapPPtrTransfer())
        m_TargetTextureID = target.GetInstanceID();
    transfer.Transfer(m_TargetDisplay, "m_TargetDisplay");
    transfer.Transfer(m_HDR, "m_HDR");
    transfer.Transfer(m_OcclusionCulling, "m_OcclusionCulling");
    transfer.Align();
    transfer.Transfer(m_StereoConvergence, "m_StereoConvergence");
    transfer.Transfer(m_StereoSeparation, "m_StereoSeparation");
}

// Fields not named here, the culling mask and the target texture among them, keep their values.
void Camera::Reset()
{
    Super::Reset();
    m_ClearFlags = kSkybox;
    m_BackGroundColor = kDefaultBackground;
    m_NormalizedViewPortRect = Rectf(0, 0, 1, 1);
    m_NearClip = 0.3f;
    m_FarClip = 1000.0f;
    m_FieldOfView = 60.0f;
    m_Orthographic = false;
    m_OrthographicSize = 5.0f;
    m_Depth = 0.0f;
    m_RenderingPath = kRenderPathUsePlayerSettings;
    m_TargetDisplay = 0;
    m_HDR = false;
    m_Aspect = 1.0f;
    m_TransparencySortMode = 0;
    SetDirty();
}

void Camera::CheckConsistency()
{
    Super::CheckConsistency();
    // A stored value outside the known paths is brought to the nearest valid one.
    m_RenderingPath = std::clamp(m_RenderingPath, int(kRenderPathUsePlayerSettings), int(kRenderPathPrePass));
    // A perspective projection divides by the near distance, so it has to stay positive; an
    // orthographic camera may have a near plane at or behind itself. The near plane is settled
    // first because the far plane is measured from it: near 5 with far 3 gives far 5.01.
    if (!m_Orthographic && m_NearClip < 0.01f)
        m_NearClip = 0.01f;
    if (m_FarClip < m_NearClip + 0.01f)
        m_FarClip = m_NearClip + 0.01f;
}

void Camera::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    // The depth or the target may have changed: take the place they give.
    if ((mode & kOnLoadedReadFromFile) == 0 && IsEnlisted())
        ReEnlist();
    // Loading writes the fields directly and not through the setters, so nothing has marked the
    // matrices yet.
    SetDirty();
    UpdateImplicitAspect();
    if (m_HDR)
        WarnAboutHDR();
}

void Camera::Enlist()
{
    if (CameraList* cameras = GetCameraListPtr())
        cameras->AddCamera(*this);
    UpdateImplicitAspect();
    // Starting from the current position keeps the first UpdateVelocity from counting the distance
    // from the old position or the origin as movement.
    m_LastPosition = GetPosition();
    m_Velocity = Vector3f(0, 0, 0);
    // A camera aimed at a display that does not exist is switched off. Displays count from 0, so
    // with one display only target 0 passes.
    if (int(m_TargetDisplay) >= GetCameraDisplayCount())
        SetEnabled(false);
}

void Camera::Delist()
{
    if (CameraList* cameras = GetCameraListPtr())
        cameras->RemoveCamera(*this);
}

// Removing and adding again lets the list place the camera by its present depth and target. The
// fields must therefore already hold their new values when this is called.
void Camera::ReEnlist()
{
    CameraList* cameras = GetCameraListPtr();
    if (cameras == nullptr)
        return;
    cameras->RemoveCamera(*this);
    cameras->AddCamera(*this);
}

void Camera::SetDirty()
{
    m_DirtyWorldToCameraMatrix = true;
    m_DirtyProjectionMatrix = true;
    m_DirtyWorldToClipMatrix = true;
}

// Lens changes leave the view matrix valid, so only the projection and the combined matrix are
// marked.
void Camera::SetProjectionDirty()
{
    m_DirtyProjectionMatrix = true;
    m_DirtyWorldToClipMatrix = true;
}

// The counterpart of SetProjectionDirty: moving the camera does not touch its projection. The
// combined matrix depends on both and is marked in either case.
void Camera::OnTransformChanged()
{
    m_DirtyWorldToCameraMatrix = true;
    m_DirtyWorldToClipMatrix = true;
}

void Camera::SetNormalizedViewportRect(const Rectf& rect)
{
    m_NormalizedViewPortRect = rect;
    // A new viewport changes the aspect, and with it the projection, only while no aspect has been
    // set explicitly.
    UpdateImplicitAspect();
}

void Camera::SetNear(float value)
{
    m_NearClip = value;
    SetProjectionDirty();
}

void Camera::SetFar(float value)
{
    m_FarClip = value;
    SetProjectionDirty();
}

void Camera::SetFieldOfView(float value)
{
    m_FieldOfView = value;
    SetProjectionDirty();
}

void Camera::SetOrthographic(bool value)
{
    m_Orthographic = value;
    SetProjectionDirty();
}

void Camera::SetOrthographicSize(float value)
{
    m_OrthographicSize = value;
    SetProjectionDirty();
}

void Camera::SetDepth(float depth)
{
    // The new depth is stored before re-enlisting, since the list reads it when the camera is
    // added.
    m_Depth = depth;
    if (IsEnlisted())
        ReEnlist();
}

int Camera::GetRenderingPath() const
{
    if (m_RenderingPath != kRenderPathUsePlayerSettings)
        return m_RenderingPath;
    // This player is the phone player: its path is the mobile one.
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->GetMobileRenderingPath() : int(kRenderPathForward);
}

// Fixes the aspect: from here on changes of the viewport or window no longer alter it, until
// ResetAspect.
void Camera::SetAspect(float aspect)
{
    m_Aspect = aspect;
    SetProjectionDirty();
    m_ImplicitAspect = false;
}

void Camera::ResetAspect()
{
    const Rectf rect = GetPixelRect();
    // Uses the clipped pixel rectangle: the left half of a 1920 by 1080 window is 960 by 1080 and
    // gives about 0.889. A rectangle of no height falls back to 1 to avoid a division by zero.
    m_Aspect = rect.height != 0.0f ? rect.width / rect.height : 1.0f;
    SetProjectionDirty();
    m_ImplicitAspect = true;
}

void Camera::UpdateImplicitAspect()
{
    if (m_ImplicitAspect)
        ResetAspect();
}

void Camera::SetLayerCullDistances(const float distances[32])
{
    // The parameter is only a pointer to the compiler, so the caller must really supply 32 floats,
    // one for each layer.
    std::memcpy(m_LayerCullDistances, distances, sizeof(m_LayerCullDistances));
}

void Camera::SetReplacementShader(int shaderID, const std::string& tag)
{
    m_ReplacementShaderID = shaderID;
    m_ReplacementTag = tag;
}

// Looks up the surfaces behind a texture ID. An ID of 0, or one that cannot be described, takes
// the back buffer's surfaces, but the ID itself is stored as given.
void Camera::SetTargetTexture(int textureID)
{
    RenderTextureTargetInfo info;
    RenderSurfaceHandle color;
    RenderSurfaceHandle depth;
    if (textureID != 0 && GetRenderTextureTargets().Describe(textureID, info))
    {
        color = info.color;
        depth = info.depth;
    }
    else
    {
        GfxDevice& device = GetGfxDevice();
        color = device.GetBackBufferColorSurface();
        depth = device.GetBackBufferDepthSurface();
    }
    AssignTargetSurfaces(textureID, 1, &color, depth, nullptr);
}

void Camera::AssignTargetSurfaces(int textureID, int colorCount, const RenderSurfaceHandle* colors,
                                  RenderSurfaceHandle depth, void* extraTarget)
{
    colorCount = std::clamp(colorCount, 1, int(kMaxCameraColorSurfaces));
    if (textureID == m_TargetTextureID)
    {
        // The same texture again means nothing to do. An ID of 0 says less, because the screen and
        // explicitly assigned surfaces share it, so there the surfaces are compared one by one.
        if (textureID != 0)
            return;
        bool same = colorCount == m_TargetColorCount && depth == m_TargetDepthSurface;
        for (int i = 0; i < colorCount && same; ++i)
            same = colors[i] == m_TargetColorSurfaces[i];
        if (same)
            return;
    }
    // Both facts are read before the fields change and before ReEnlist takes the camera out of the
    // list; afterwards the old state could no longer be told.
    const bool hadTarget = m_TargetTextureID != 0 || m_TargetExtra != nullptr;
    CameraList* cameras = GetCameraListPtr();
    const bool wasCurrent = cameras != nullptr && cameras->GetCurrentCamera() == this;

    m_TargetTextureID = textureID;
    // Slots beyond the given count are reset to empty handles, so no surface of the former target
    // stays behind.
    for (int i = 0; i < kMaxCameraColorSurfaces; ++i)
        m_TargetColorSurfaces[i] = i < colorCount ? colors[i] : RenderSurfaceHandle();
    m_TargetColorCount = colorCount;
    m_TargetDepthSurface = depth;
    m_TargetExtra = extraTarget;

    if (IsEnlisted())
        ReEnlist();
    // The camera is made current again only if it had an off-screen target before and has one now;
    // a switch from or to the screen does not restore it.
    const bool hasTarget = m_TargetTextureID != 0 || m_TargetExtra != nullptr;
    if (cameras != nullptr && wasCurrent && hadTarget && hasTarget)
        cameras->SetCurrentCamera(this);
}

// Matrices.

const Matrix4x4f& Camera::GetWorldToCameraMatrix()
{
    // With an explicit matrix the dirty flag is ignored and the stored matrix returned, so moving
    // the transform has no effect on it.
    if (m_DirtyWorldToCameraMatrix && m_ImplicitWorldToCamera)
    {
        // The transform looks along positive z, while view space looks along negative z, hence the
        // flip after the world-to-local step. For an unrotated camera at the origin, a point at z
        // 5 ends up at z -5. The transform's scale is left out, so a scaled camera object does not
        // distort the picture.
        Matrix4x4f flipZ;
        flipZ.SetScale(Vector3f(1, 1, -1));
        Ardyn::GameObject* gameObject = GetGameObject();
        Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
        if (transform != nullptr)
            flipZ *= transform->GetWorldToLocalMatrixNoScale();
        m_WorldToCameraMatrix = flipZ;
        m_DirtyWorldToCameraMatrix = false;
    }
    return m_WorldToCameraMatrix;
}

// The orthographic size is half the height of the view. A size of 5 with an aspect of 2 spans -10
// to 10 across and -5 to 5 upwards.
void Camera::BuildProjection(float nearPlane, float farPlane, Matrix4x4f& out) const
{
    if (m_Orthographic)
        out.SetOrtho(-m_OrthographicSize * m_Aspect, m_OrthographicSize * m_Aspect, -m_OrthographicSize,
                     m_OrthographicSize, nearPlane, farPlane);
    else
        out.SetPerspective(m_FieldOfView, m_Aspect, nearPlane, farPlane);
}

// Like the view matrix, this is rebuilt only while implicit; an explicit projection is not
// affected by later changes of the lens or aspect.
const Matrix4x4f& Camera::GetProjectionMatrix()
{
    if (m_DirtyProjectionMatrix && m_ImplicitProjection)
    {
        BuildProjection(m_NearClip, m_FarClip, m_ProjectionMatrix);
        m_DirtyProjectionMatrix = false;
    }
    return m_ProjectionMatrix;
}

const Matrix4x4f& Camera::GetWorldToClipMatrix()
{
    // This flag has no implicit condition, because the product must also follow explicit matrices.
    // Any code that changes either factor therefore has to set it.
    if (m_DirtyWorldToClipMatrix)
    {
        // Points are multiplied on the right, so the view matrix acts first and the projection
        // second.
        Matrix4x4f clip = GetProjectionMatrix();
        clip *= GetWorldToCameraMatrix();
        m_WorldToClipMatrix = clip;
        m_DirtyWorldToClipMatrix = false;
    }
    return m_WorldToClipMatrix;
}

// Inverted anew on each call, from the view matrix in use. It therefore includes the z flip and
// any explicit matrix, and differs from the transform's own local-to-world matrix.
Matrix4x4f Camera::GetCameraToWorldMatrix()
{
    Matrix4x4f out;
    InvertMatrix4x4Full(GetWorldToCameraMatrix(), out);
    return out;
}

void Camera::SetWorldToCameraMatrix(const Matrix4x4f& matrix)
{
    m_WorldToCameraMatrix = matrix;
    // Clearing the flag is what protects the matrix from being rebuilt from the transform on the
    // next read.
    m_ImplicitWorldToCamera = false;
    m_DirtyWorldToClipMatrix = true;
}

// The dirty flag is set along with the implicit one, since otherwise the getter would go on
// returning the explicit matrix.
void Camera::ResetWorldToCameraMatrix()
{
    m_ImplicitWorldToCamera = true;
    m_DirtyWorldToCameraMatrix = true;
    m_DirtyWorldToClipMatrix = true;
}

void Camera::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_ProjectionMatrix = matrix;
    m_ImplicitProjection = false;
    m_DirtyWorldToClipMatrix = true;
    // Matrices are stored by columns, so elements 2 and 6 are the x and y parts of the depth row.
    // Both are zero when the near plane faces the view axis squarely. Only such a matrix is
    // remembered for ProjectionForNear; after a slanted one the previous answer stays in use.
    if (matrix[2] == 0.0f && matrix[6] == 0.0f)
    {
        m_NonObliqueProjectionMatrix = matrix;
        m_ImplicitNonObliqueProjection = false;
    }
}

void Camera::ResetProjectionMatrix()
{
    m_ImplicitProjection = true;
    SetProjectionDirty();
    m_ImplicitNonObliqueProjection = true;
}

// Gives the projection with another near plane but the same view angles. An implicit projection is
// simply rebuilt from the lens; for an explicit one the frustum edges are recovered from the
// remembered matrix and moved to the new distance.
Matrix4x4f Camera::ProjectionForNear(float nearPlane) const
{
    Matrix4x4f out;
    if (m_ImplicitNonObliqueProjection)
    {
        BuildProjection(nearPlane, m_FarClip, out);
        return out;
    }
    const Matrix4x4f& n = m_NonObliqueProjectionMatrix;
    const float nearClip = m_NearClip;
    const float farClip = m_FarClip;
    // Edges of a frustum grow in proportion to distance, so the edges at the old near plane are
    // multiplied by this ratio.
    const float scale = nearPlane / nearClip;
    // Element 0 is 2 * near / (right - left), so this is the full width at the near plane, despite
    // its name. With near 0.3, element 0 equal to 1 and element 8 equal to 0, the width is 0.6 and
    // the edges are -0.3 and 0.3. A new near plane of 0.6 doubles them, and element 0 comes out as
    // 1.2 / 1.2 = 1 again.
    const float halfWidth = 2.0f * nearClip / n[0];
    const float left = halfWidth * ((n[8] + 1.0f) * 0.5f - 1.0f) * scale;
    const float right = halfWidth * ((n[8] + 1.0f) * 0.5f) * scale;
    const float halfHeight = 2.0f * nearClip / n[5];
    const float bottom = halfHeight * ((n[9] + 1.0f) * 0.5f - 1.0f) * scale;
    const float top = halfHeight * ((n[9] + 1.0f) * 0.5f) * scale;
    std::fill(out.GetPtr(), out.GetPtr() + 16, 0.0f);
    out[0] = 2.0f * nearPlane / (right - left);
    out[8] = (right + left) / (right - left);
    out[5] = 2.0f * nearPlane / (top - bottom);
    out[9] = (top + bottom) / (top - bottom);
    // Depth uses the new near plane and the lens's far distance, not a far plane read back from
    // the explicit matrix.
    out[10] = -(nearPlane + farClip) / (farClip - nearPlane);
    out[14] = -2.0f * farClip * nearPlane / (farClip - nearPlane);
    out[11] = -1.0f;
    return out;
}

namespace
{
// True for slanted and off-centre projections. For these the near and far getters answer with the
// lens settings and do not read the planes from the matrix.
bool HasOffDiagonal3x3(const Matrix4x4f& p)
{
    return p[1] != 0.0f || p[2] != 0.0f || p[4] != 0.0f || p[6] != 0.0f || p[8] != 0.0f || p[9] != 0.0f;
}
} // namespace

float Camera::GetProjectionNear()
{
    if (m_ImplicitProjection)
        return m_NearClip;
    const Matrix4x4f& p = GetProjectionMatrix();
    if (HasOffDiagonal3x3(p))
        return m_NearClip;
    // The near plane is the sum of the matrix's last two rows, and its distance is the constant
    // part divided by the length of the normal. For near 1 and far 3 elements 10, 11 and 14 are
    // -2, -1 and -3: the normal has length 3 and the result is 3 / 3 = 1.
    const Vector3f axis(p[2] + p[3], p[6] + p[7], p[10] + p[11]);
    return -(p[14] + p[15]) / Magnitude(axis);
}

float Camera::GetProjectionFar()
{
    if (m_ImplicitProjection)
        return m_FarClip;
    const Matrix4x4f& p = GetProjectionMatrix();
    if (HasOffDiagonal3x3(p))
        return m_FarClip;
    // The far plane is the last row minus the depth row. With the same numbers the normal has
    // length 1 and the result is 3.
    const Vector3f axis(p[3] - p[2], p[7] - p[6], p[11] - p[10]);
    return (p[15] - p[14]) / Magnitude(axis);
}

// Viewport.

Rectf Camera::GetTargetRect(bool ignoreWindowOrigin) const
{
    // The first source that applies decides the size: the target texture, an off-screen surface
    // assigned directly, another display, and last the window. The first three start at the
    // origin.
    RenderTextureTargetInfo info;
    if (m_TargetTextureID != 0 && GetRenderTextureTargets().Describe(m_TargetTextureID, info))
        return Rectf(0, 0, float(info.width), float(info.height));
    const RenderSurfaceBase* surface = m_TargetColorSurfaces[0].object;
    if (surface != nullptr && !surface->backBuffer)
        return Rectf(0, 0, float(surface->width), float(surface->height));
    int width = 0;
    int height = 0;
    if (m_TargetDisplay != 0 && GetCameraDisplaySurfaceSize(int(m_TargetDisplay), width, height))
        return Rectf(0, 0, float(width), float(height));
    CameraList* cameras = GetCameraListPtr();
    // Without a camera list there is no window to ask, so a fixed size keeps the result usable.
    Rectf window = cameras != nullptr ? cameras->GetWindowRect() : Rectf(0, 0, 128, 128);
    // Screen coordinates for scripts count from the window's corner, whereas the device viewport
    // needs the window's place on the surface.
    if (ignoreWindowOrigin)
        window.x = window.y = 0.0f;
    return window;
}

Rectf Camera::GetPixelRect(bool ignoreWindowOrigin) const
{
    const Rectf target = GetTargetRect(ignoreWindowOrigin);
    const Rectf& v = m_NormalizedViewPortRect;
    const float x = v.x * target.width + target.x;
    const float y = v.y * target.height + target.y;
    const float xMax = x + v.width * target.width;
    const float yMax = y + v.height * target.height;
    // The viewport is cut to the target. With x -0.25 and width 1 on a target 800 wide it runs
    // from -200 to 600, and 0 to 600 remains. One lying wholly outside gets size 0, not a negative
    // one.
    const float clippedX = std::max(x, target.x);
    const float clippedY = std::max(y, target.y);
    const float clippedXMax = std::min(xMax, target.x + target.width);
    const float clippedYMax = std::min(yMax, target.y + target.height);
    return Rectf(clippedX, clippedY, std::max(0.0f, clippedXMax - clippedX), std::max(0.0f, clippedYMax - clippedY));
}

// An intermediate texture is covered completely, as its whole area stands for the view; in the
// camera's own target only the viewport part is used.
Rectf Camera::GetCurrentTargetRect() const
{
    RenderTextureTargetInfo info;
    if (m_CurrentTargetTextureID != 0 && m_CurrentTargetTextureID != m_TargetTextureID &&
        GetRenderTextureTargets().Describe(m_CurrentTargetTextureID, info))
        return Rectf(0, 0, float(info.width), float(info.height));
    return GetPixelRect(false);
}

void Camera::SetPixelRect(const Rectf& pixelRect)
{
    const Rectf target = GetTargetRect(false);
    // An empty target cannot be divided by, so the viewport is left as it was.
    if (target.width <= 0.0f || target.height <= 0.0f)
        return;
    SetNormalizedViewportRect(Rectf((pixelRect.x - target.x) / target.width, (pixelRect.y - target.y) / target.height,
                                    pixelRect.width / target.width, pixelRect.height / target.height));
}

// Filters out settings that would give an empty picture or a projection that cannot be inverted.
// The comparisons are written as negated tests so that a NaN fails them as well.
bool Camera::CanRender() const
{
    const Rectf& v = m_NormalizedViewPortRect;
    if (!(v.width > 1e-5f && v.height > 1e-5f))
        return false;
    if (!(v.x < 1.0f && v.x + v.width > 0.0f && v.y < 1.0f && v.y + v.height > 0.0f))
        return false;
    if (!(m_NearClip < m_FarClip))
        return false;
    if (m_Orthographic)
        return std::fabs(m_OrthographicSize) >= 1e-6f;
    // Only a perspective camera needs its near plane in front of it.
    return m_NearClip > 0.0f && std::fabs(m_FieldOfView) >= 1e-6f;
}

bool Camera::IsStereoEnabled() const
{
    return GetGfxDevice().GetStereoMode() != 0;
}

// Conversions.

Vector3f Camera::GetPosition() const
{
    Ardyn::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    // A camera without a game object or transform counts as standing at the origin.
    return transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
}

Vector3f Camera::WorldToScreenPoint(const Vector3f& point, bool* success)
{
    Vector3f out;
    // The rectangle ignores the window's origin, so pixels count from the window's corner;
    // ScreenToWorldPoint uses the same one, which keeps the two conversions inverse to each other.
    const bool ok = ProjectToPixels(point, GetCameraToWorldMatrix(), GetWorldToClipMatrix(),
                                    RectfToRectInt(GetPixelRect(true)), out);
    if (success != nullptr)
        *success = ok;
    return out;
}

Vector3f Camera::ScreenToWorldPoint(const Vector3f& point, bool* success)
{
    Matrix4x4f clipToWorld;
    // The combined matrix is inverted on each call, so converting many points repeats that work.
    InvertMatrix4x4Full(GetWorldToClipMatrix(), clipToWorld);
    Vector3f out;
    const bool ok =
        UnprojectFromPixels(point, GetCameraToWorldMatrix(), clipToWorld, RectfToRectInt(GetPixelRect(true)), out);
    if (success != nullptr)
        *success = ok;
    return out;
}

// Maps pixels to the range 0 to 1 within the camera's rectangle: with x 100 and width 400, pixel
// 300 becomes 0.5. The depth passes through unchanged. The rectangle must not be empty.
Vector3f Camera::ScreenToViewportPoint(const Vector3f& point) const
{
    const Rectf r = GetPixelRect(true);
    return Vector3f((point.x - r.x) / r.width, (point.y - r.y) / r.height, point.z);
}

Vector3f Camera::ViewportToScreenPoint(const Vector3f& point) const
{
    const Rectf r = GetPixelRect(true);
    return Vector3f(r.width * point.x + r.x, r.height * point.y + r.y, point.z);
}

// The conversion goes through pixels and drops the success flag, so a caller that has to know
// about failure should use WorldToScreenPoint.
Vector3f Camera::WorldToViewportPoint(const Vector3f& point)
{
    return ScreenToViewportPoint(WorldToScreenPoint(point));
}

Vector3f Camera::ViewportToWorldPoint(const Vector3f& point)
{
    return ScreenToWorldPoint(ViewportToScreenPoint(point));
}

Vector3f Camera::ViewportToCameraPoint(const Vector3f& point)
{
    Matrix4x4f inverseProjection;
    InvertMatrix4x4Full(GetProjectionMatrix(), inverseProjection);
    const Matrix4x4f& m = inverseProjection;
    // Viewport coordinates run from 0 to 1, clip coordinates from -1 to 1.
    const float x = point.x * 2.0f - 1.0f;
    const float y = point.y * 2.0f - 1.0f;
    // The view ray under the point, through the near plane.
    const float w = m[3] * x + m[7] * y + m[11] * 0.95f + m[15];
    Vector3f direction(0, 0, 0);
    // The division by w undoes the perspective. A w near zero or below would give no usable point,
    // so the direction then stays zero.
    if (w > 1e-7f)
        direction = m.MultiplyPoint3(Vector3f(x, y, 0.95f)) / w;
    // In an orthographic view x and y do not depend on depth, so they are taken as they are and
    // only z is replaced.
    if (m_Orthographic || direction.z == 0.0f)
        return Vector3f(w > 1e-7f ? direction.x : 0.0f, w > 1e-7f ? direction.y : 0.0f, -point.z);
    // Stretches the ray until it reaches the wanted depth. A direction of (0.5, 0, -2) and a depth
    // of 10 give a scale of 5 and the point (2.5, 0, -10).
    const float scale = -point.z / direction.z;
    return Vector3f(direction.x * scale, direction.y * scale, -point.z);
}

// Unprojects the pixel at two depths one unit apart and takes the ray through both. This works for
// perspective and orthographic cameras alike, and the ray starts on the near plane, not at the
// camera's position.
Ray Camera::ScreenPointToRay(const Vector2f& point)
{
    bool firstOk = false;
    bool secondOk = false;
    const Vector3f first = ScreenToWorldPoint(Vector3f(point.x, point.y, m_NearClip), &firstOk);
    const Vector3f second = ScreenToWorldPoint(Vector3f(point.x, point.y, m_NearClip + 1.0f), &secondOk);
    Ray ray;
    // If either point fails, the ray starts at the camera and points along world z, so callers
    // still get a direction of length 1.
    if (!firstOk || !secondOk)
    {
        ray.origin = GetPosition();
        ray.direction = Vector3f(0, 0, 1);
        return ray;
    }
    ray.origin = first;
    const Vector3f delta = second - first;
    const float length = Magnitude(delta);
    ray.direction = length > 0.0f ? delta / length : Vector3f(0, 0, 1);
    return ray;
}

Ray Camera::ViewportPointToRay(const Vector2f& point)
{
    // The depth of 0 has no effect, because ScreenPointToRay chooses its own depths.
    const Vector3f screen = ViewportToScreenPoint(Vector3f(point.x, point.y, 0.0f));
    return ScreenPointToRay(Vector2f(screen.x, screen.y));
}

// Measured between the two lower corners of the pixel rectangle, unprojected at the far distance.
float Camera::GetFarPlaneWorldWidth()
{
    const Rectf r = GetPixelRect(true);
    const Vector3f left = ScreenToWorldPoint(Vector3f(r.x, r.y, m_FarClip));
    const Vector3f right = ScreenToWorldPoint(Vector3f(r.x + r.width, r.y, m_FarClip));
    return Magnitude(right - left);
}

// Device set-up.

bool Camera::DecideHDR() const
{
    // Antialiasing rules out HDR except on the pre-pass path. The switch is only a wish:
    // ApplyToDevice stores this answer in m_UsingHDR.
    return m_HDR && DeviceSupportsHDRTextures() &&
           (QualityAntiAliasing() == 0 || GetRenderingPath() == kRenderPathPrePass);
}

bool Camera::NeedsImageFilterTarget() const
{
    if (GetRenderingPath() == kRenderPathPrePass)
        return true;
    // A multisampled screen is drawn to directly, so opaque filters do not ask for a texture here.
    if (DeviceSupportsMultisampledTextures() && QualityAntiAliasing() > 1)
        return false;
    // A camera without a render loop has no filters, and asking must not create one.
    return m_RenderLoop != nullptr && m_RenderLoop->imageFilters.HasOpaqueFilters();
}

// Answers 1, meaning no multisampling, unless the target texture can be described, the device
// supports multisampling and the path is not pre-pass.
int Camera::GetTargetAntiAliasing() const
{
    RenderTextureTargetInfo info;
    if (m_TargetTextureID != 0 && DeviceSupportsMultisampledTextures() && GetRenderingPath() != kRenderPathPrePass &&
        GetRenderTextureTargets().Describe(m_TargetTextureID, info))
        return info.antiAliasing;
    return 1;
}

bool Camera::RendersToBackBufferDirectly(bool needsFilterTarget) const
{
    // Anything other than the plain back buffer, or a filter that needs a texture, excludes direct
    // drawing.
    if (needsFilterTarget || m_TargetTextureID != 0 ||
        !(m_TargetColorSurfaces[0] == GetGfxDevice().GetBackBufferColorSurface()))
        return false;
    if (DeviceSupportsMultisampledTextures() && QualityAntiAliasing() > 1)
        return true;
    // A camera that does not clear the colour draws over what is already on the screen, so it has
    // to work on the back buffer itself.
    return m_ClearFlags != kSkybox && m_ClearFlags != kSolidColor;
}

void Camera::ApplyToDevice(int flags)
{
    // Decided before the filters are prepared, because the HDR choice is passed on to them.
    m_UsingHDR = DecideHDR();
    const bool needsFilterTarget = NeedsImageFilterTarget();
    const int antiAliasing = GetTargetAntiAliasing();
    ImageFilters& filters = GetImageFilters();
    if ((flags & kApplyPrepareImageFilters) != 0)
        filters.Prepare(needsFilterTarget, m_UsingHDR, antiAliasing);

    // Zero stands for the camera's own surfaces. Otherwise the filters' texture is taken, and if
    // they have none, the camera's target texture, which may again be 0.
    m_CurrentTargetTextureID = 0;
    if (!RendersToBackBufferDirectly(needsFilterTarget))
    {
        m_CurrentTargetTextureID = filters.GetTargetTextureID((flags & kApplySecondFilterTexture) != 0);
        if (m_CurrentTargetTextureID == 0)
            m_CurrentTargetTextureID = m_TargetTextureID;
    }

    GfxDevice& device = GetGfxDevice();
    if ((flags & kApplySetTargetAndViewport) != 0)
    {
        // The display is selected before the targets are bound, and the viewport follows last.
        SelectDisplay();
        SetActiveTargets();
        // The viewport is set here for the main display only.
        if (m_TargetDisplay == 0)
        {
            RectInt viewport;
            // For a texture target an empty handle is used, so that the comparison below is made
            // only for the camera's own surface.
            const RenderSurfaceHandle active =
                m_CurrentTargetTextureID != 0 ? RenderSurfaceHandle() : m_TargetColorSurfaces[0];
            if (m_CurrentTargetTextureID == 0 && active == device.GetBackBufferColorSurface())
                viewport = RectfToRectInt(GetPixelRect(false));
            else
                viewport = RectfToRectInt(GetCurrentTargetRect());
            // The rectangle is converted to the device's vertical direction just before use; the
            // camera's own rectangles stay unflipped.
            viewport = FlipRectForDevice(viewport);
            device.SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
        }
    }
    // Matrices and shader values are set whatever the flags say, so a call without
    // kApplySetTargetAndViewport still updates them.
    device.SetProjectionMatrix(GetProjectionMatrix());
    device.SetViewMatrix(GetWorldToCameraMatrix());
    PublishShaderValues();
}

void Camera::SelectDisplay() const
{
    SelectCameraDisplay(int(m_TargetDisplay));
}

void Camera::SetActiveTargets() const
{
    RenderTextureTargets& targets = GetRenderTextureTargets();
    if (m_CurrentTargetTextureID != 0)
    {
        RenderTextureTargetInfo info;
        // If the texture can no longer be described, control falls through to the camera's own
        // surfaces below.
        if (targets.Describe(m_CurrentTargetTextureID, info))
        {
            // The cube face counts only for a cubemap; a flat texture gets face 0.
            const int face = info.isCubemap ? m_TargetCubeFace : 0;
            targets.SetActiveTargets(m_CurrentTargetTextureID, 1, &info.color, info.depth, face);
            return;
        }
    }
    targets.SetActiveTargets(0, m_TargetColorCount, m_TargetColorSurfaces, m_TargetDepthSurface, -1);
}

void Camera::PublishShaderValues()
{
    GfxDevice& device = GetGfxDevice();
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    const Vector3f position = GetPosition();
    SetBuiltinVector("_WorldSpaceCameraPos", Vector4f(position.x, position.y, position.z, 0.0f));

    Ardyn::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    // These two come from the transform and not from the view matrix, so they hold neither the z
    // flip nor an explicit view matrix. Without a transform they stay identity.
    Matrix4x4f worldToCamera;
    Matrix4x4f cameraToWorld;
    worldToCamera.SetIdentity();
    cameraToWorld.SetIdentity();
    if (transform != nullptr)
    {
        worldToCamera = transform->GetWorldToLocalMatrixNoScale();
        cameraToWorld = transform->GetLocalToWorldMatrixNoScale();
    }
    values.SetMatrixParam(kShaderMatWorldToCamera, worldToCamera);
    values.SetMatrixParam(kShaderMatCameraToWorld, cameraToWorld);
    // Reflection shaders mirror through the camera: its frame, y flipped.
    Matrix4x4f reflection = cameraToWorld;
    reflection.Scale(Vector3f(1.0f, -1.0f, 1.0f));
    static const FastPropertyName kReflection("_Reflection");
    if (Quorvane::PropertySheet* globals = Quorvane::GetGlobalProperties())
        globals->SetArray(kReflection, 16, reflection.GetPtr());
    UpdateDeviceClipPlanes();

    // The time manager may be absent; the time values are then 0, and the frame times are clamped
    // below.
    TimeManager* time = static_cast<TimeManager*>(GetManagerPtrByIndex(kTimeManagerSlot));
    const float t = time != nullptr ? float(time->GetCurTime()) : 0.0f;
    const float dt = time != nullptr ? time->GetDeltaTime() : 0.0f;
    const float smoothDt = time != nullptr ? time->GetSmoothDeltaTime() : 0.0f;
    // Shaders choose a speed by component: at 40 seconds the vector is (2, 40, 80, 120).
    SetBuiltinVector("_Time", Vector4f(t / 20.0f, t, t * 2.0f, t * 3.0f));
    SetBuiltinVector("_SinTime", Vector4f(std::sin(t / 8.0f), std::sin(t / 4.0f), std::sin(t / 2.0f), std::sin(t)));
    SetBuiltinVector("_CosTime", Vector4f(std::cos(t / 8.0f), std::cos(t / 4.0f), std::cos(t / 2.0f), std::cos(t)));
    // Wrapped at pi, so the values stay small however long the program runs.
    SetBuiltinVector("_PiTime", Vector4f(std::fmod(t, kPI), std::fmod(2.0f * t, kPI), std::fmod(3.0f * t, kPI),
                                         std::fmod(4.0f * t, kPI)));
    const float clampedDt = ClampDelta(dt);
    const float clampedSmoothDt = ClampDelta(smoothDt);
    SetBuiltinVector("ardyn_DeltaTime", Vector4f(clampedDt, 1.0f / clampedDt, clampedSmoothDt, 1.0f / clampedSmoothDt));

    // Taken from the projection in use, so an explicit matrix with its own planes reaches the
    // shaders as well.
    const float nearPlane = GetProjectionNear();
    const float farPlane = GetProjectionFar();
    SetBuiltinVector("_ProjectionParams",
                     Vector4f(device.IsProjectionFlipped() ? -1.0f : 1.0f, nearPlane, farPlane, 1.0f / farPlane));
    const Rectf pixels = GetPixelRect(true);
    SetBuiltinVector("_ScreenParams", Vector4f(pixels.width, pixels.height, 1.0f + 1.0f / pixels.width,
                                               1.0f + 1.0f / pixels.height));
    // With x and y from this vector, 1 / (x * depth + y) is the distance as a fraction of the far
    // plane; z and w give the distance itself. For near 1 and far 4 the ratio is 4 and the vector
    // (-3, 4, -0.75, 1): depth 0 gives 1 / 1 = 1 and depth 1 gives 1 / 0.25 = 4. The ratio can be
    // large, so it is computed in double.
    const double ratio = double(farPlane) / double(nearPlane);
    SetBuiltinVector("_ZBufferParams", Vector4f(float(1.0 - ratio), float(ratio), float((1.0 - ratio) / farPlane),
                                                float(ratio / farPlane)));
    const float grey = GetActiveColorSpace() == 1 ? std::pow(0.526066f, 2.4f) : 0.5f;
    SetBuiltinVector("ardyn_ColorSpaceGrey", Vector4f(grey, grey, grey, 0.5f));
}

// Only reports; the decision itself is made in DecideHDR. The two conditions are independent, so
// both messages can appear.
void Camera::WarnAboutHDR() const
{
    if (QualityAntiAliasing() > 0 && GetRenderingPath() == kRenderPathForward)
        LogMessage("HDR and MultisampleAntiAliasing (in Forward Rendering Path) is not supported. This camera will "
                   "render without HDR buffers. Disable Antialiasing in the Quality settings if you want to use HDR.",
                   0, __FILE__, __LINE__, kLogModeWarning, GetInstanceID(), 0);
    if (!DeviceSupportsHDRTextures())
        LogMessage("HDR RenderTexture format is not supported on this platform. This camera will render without HDR "
                   "buffers.",
                   0, __FILE__, __LINE__, kLogModeWarning, GetInstanceID(), 0);
}

// Reduces the wanted path to one the device can run. Pre-pass needs deferred lighting, render
// textures and a perspective camera, and falls back to forward; forward in turn needs a sufficient
// shader level and falls back to vertex lighting.
int Camera::ResolveRenderingPath() const
{
    const int path = GetRenderingPath();
    const GpuCaps& caps = GetGpuCaps();
    if (path == kRenderPathPrePass)
    {
        if (!caps.hasDeferredLighting || m_Orthographic || !RenderTexture::IsEnabled())
            return kRenderPathForward;
        return kRenderPathPrePass;
    }
    if (path == kRenderPathForward && caps.shaderLevel < 20)
        return kRenderPathVertex;
    return path;
}

void Camera::UpdateVelocity()
{
    const Vector3f position = GetPosition();
    const float dt = GetManagerPtrByIndex(kTimeManagerSlot) != nullptr ? GetTimeManager().GetDeltaTime() : 0.0f;
    // Each call measures from the one before: 2 units in 0.5 seconds give 4. With no time passed
    // the velocity is 0.
    m_Velocity = dt > 0.0f ? (position - m_LastPosition) / dt : Vector3f(0, 0, 0);
    // Stored even when no time has passed, so a move made then does not show up as speed in the
    // next call.
    m_LastPosition = position;
}

// Made on first use, so a camera that never draws or filters has none.
RenderLoop& Camera::GetRenderLoop()
{
    if (m_RenderLoop == nullptr)
        m_RenderLoop = CreateRenderLoop(*this);
    return *m_RenderLoop;
}

ImageFilters& Camera::GetImageFilters()
{
    return GetRenderLoop().imageFilters;
}

// Goes through GetRenderLoop and so creates the loop if needed; from then on
// NeedsImageFilterTarget can see the filter.
void Camera::AddImageFilter(const ImageFilter& filter)
{
    GetImageFilters().Add(filter);
}

// The behaviour and the callback together name the filter, so the same pair given on adding has to
// be passed here.
void Camera::RemoveImageFilter(Behaviour* behaviour, ImageFilterCallback* callback)
{
    GetImageFilters().Remove(behaviour, callback);
}

// Hands InitializeClass to the class registration, which is how the field rename and the transform
// message get set up.
IMPLEMENT_OBJECT_CLASS(Camera, &Camera::InitializeClass)
