/*
 * Draws a culled camera to its target, as part of the frame, on demand or once per stereo eye. The
 * Camera methods cull into a CullOutput and pass it to CameraRender, which draws depth textures,
 * applies the camera to the device, runs CameraRenderBody, then flares, script callbacks, image
 * filters and the GUI layer, and at the end releases the temporary resources. The flags tell a
 * standalone render from a frame render and turn off script messages for a replacement shader.
 * Scripts can run at several of these steps, so the enabled state is read again after them.
 */
#include "Runtime/Camera/CameraRendering.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraGUILayerStep.h"
#include "Runtime/Camera/CameraCulling.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/Camera/CameraUtilities.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/DepthTextures.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/LensFlares.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/Math/MathConstants.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTextureTargets.h"
#include "Runtime/Graphics/TemporaryRenderTextures.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/IShaders.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/ObjectInUse.h"
#include "Runtime/Player/ModuleInterfaces/IGUIManager.h"
#include "Runtime/Player/ModuleInterfaces/ParticleSystems.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Shaders/LoopMaterials.h"
#include "Runtime/Shaders/RuntimeShader.h"

namespace
{
void SendToGameObject(Camera& camera, MessageIdentifier& message)
{
    if (Ardyn::GameObject* gameObject = camera.GetGameObject())
    {
        MessageData data;
        gameObject->SendMessage(message, data);
    }
}

// What a render on demand puts back: the viewport, the active render
// texture, the current camera and the device matrices.
struct SavedRenderState
{
    int viewport[4];
    RenderTexture* activeTexture;
    Camera* currentCamera;
    SavedDeviceMatrices matrices;
};

void SaveRenderState(SavedRenderState& out)
{
    GfxDevice& device = GetGfxDevice();
    device.GetViewport(out.viewport);
    out.activeTexture = RenderTexture::GetActive();
    CameraList* cameras = GetCameraListPtr();
    out.currentCamera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
    SaveDeviceMatrices(out.matrices);
}

void RestoreRenderState(const SavedRenderState& saved)
{
    // Applying the former camera changes device state, so the saved texture, viewport and matrices
    // are written after it and have the last word.
    if (CameraList* cameras = GetCameraListPtr())
    {
        cameras->SetCurrentCamera(saved.currentCamera);
        if (Camera* camera = cameras->GetCurrentCamera())
            camera->ApplyToDevice(0);
    }
    RenderTexture::SetActive(saved.activeTexture);
    GfxDevice& device = GetGfxDevice();
    device.SetViewport(saved.viewport[0], saved.viewport[1], saved.viewport[2], saved.viewport[3]);
    RestoreDeviceMatrices(saved.matrices);
}
} // namespace

void CameraRender(Camera& camera, CullOutput& results, int flags)
{
    // CameraCull sets isCulled when its work is complete, so an output that never got through a
    // whole cull is not drawn.
    if (!camera.CanRender() || !results.isCulled)
        return;
    if (camera.IsRendering())
    {
        LogMessage("Attempting to render from a camera that is currently rendering. Create a copy of the camera "
                   "(Camear.CopyFrom) if you wish to do this.",
                   0, __FILE__, __LINE__, kLogModeWarning, camera.GetInstanceID(), 0);
        return;
    }
    // The camera's script callbacks (OnPreRender, OnPostRender, image filters,
    // render-object callbacks) may destroy it or its game object.
    ObjectInUseScope inUse(camera);
    camera.SetRendering(true);
    camera.UpdateVelocity();
    if (CameraList* cameras = GetCameraListPtr())
        cameras->SetCurrentCamera(&camera);
    RenderCameraDepthTextures(camera, results);
    // Of the caller's flags just the target and second filter texture bits reach ApplyToDevice;
    // the others steer the render itself. Preparing the image filters is always added, since they
    // are applied further down.
    camera.ApplyToDevice((flags & (Camera::kApplySetTargetAndViewport | Camera::kApplySecondFilterTexture)) |
                         Camera::kApplyPrepareImageFilters);
    CameraRenderBody(camera, results, nullptr, flags);

    // A standalone render finishes even for a disabled camera. In a frame render, a script that
    // disabled the camera during the body stops the flares, callbacks and filters.
    const bool standalone = (flags & Camera::kRenderFlagStandalone) != 0;
    if (standalone || camera.GetEnabled())
    {
        if (results.replacementShaderID == 0)
            camera.RenderFlaresAndScriptCallbacks();
        ApplyImageFilters(camera.GetRenderLoop(), TargetTextureOf(camera), false);
    }
    camera.ResetCurrentTarget();
    camera.SetRendering(false);

    const bool replacement = (flags & Camera::kRenderFlagReplacementShader) != 0;
    if (!replacement && (standalone || camera.GetEnabled()))
        camera.RenderGUILayer();

    // The group pointers in results refer to the camera's intermediate renderers, so these may be
    // cleared only now that drawing is over; results must not be drawn again after this.
    ClearCameraIntermediateRenderers(camera);
    ReleaseRenderLoopTemporaryTextures(camera.GetRenderLoop());
    Quorvane::ReleaseGrabTextures();
    ReleaseCameraDepthTextures(camera);
}

void CameraRenderBody(Camera& camera, CullOutput& results, CameraCustomDraw* customDraw, int flags)
{
    if (!camera.CanRender())
        return;
    const bool scripts = (flags & Camera::kRenderFlagReplacementShader) == 0;
    if (scripts)
        SendToGameObject(camera, kPreRender);
    if (customDraw != nullptr)
        customDraw(camera, results);
    else
        RunRenderLoop(camera.GetRenderLoop(), results.renderPath, results, false);
    if (scripts)
        SendToGameObject(camera, kPostRender);
    GetGfxDevice().SetFlipFrontFace(false);
    GetIShaders().UnloadPendingShaders();
}

void Camera::Clear(bool colorOnly)
{
    unsigned bits = kGfxClearAll;
    switch (m_ClearFlags)
    {
    case kDepthOnly:
        bits = kGfxClearDepth | kGfxClearStencil;
        break;
    case kDontClear:
        bits = 0;
        break;
    default:
        break;
    }
    // With colorOnly a depth-only camera ends up with no bits, as depth and stencil are masked
    // off, and returns without touching the device.
    if (colorOnly)
        bits &= kGfxClearColor;
    if (bits == 0)
        return;

    const ColorRGBAf background = GetClearColor(GetActiveColorSpace());
    const float color[4] = {background.r, background.g, background.b, background.a};

    // The scissor limits the clear to the camera's own rect; without it the clear would wipe what
    // other cameras drew elsewhere on the same target.
    const RectInt rect = FlipRectForDevice(RectfToRectInt(GetCurrentTargetRect()));
    GfxDevice& device = GetGfxDevice();
    device.SetScissorRect(rect.x, rect.y, rect.width, rect.height);
    const auto start = std::chrono::steady_clock::now();
    device.Clear(bits, color, 1.0f, 0);
    device.GetFrameStats().GetDrawStats().clearTicks +=
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
    device.DisableScissor();
}

ColorRGBAf Camera::GetClearColor(int colorSpace) const
{
    ColorRGBAf color = m_BackGroundColor;
    // Colour space 1 is linear: the stored gamma colour is converted channel by channel, while
    // alpha stays as it is.
    if (colorSpace == 1)
    {
        color.r = GammaToLinearSpace(color.r);
        color.g = GammaToLinearSpace(color.g);
        color.b = GammaToLinearSpace(color.b);
    }
    return color;
}

bool Camera::GetSkyboxMaterial(LoopMaterial& out)
{
    // The camera's own skybox component wins over the render settings, where a material ID of 0
    // means none.
    if (FindSkyboxComponentMaterial(*this, out))
        return true;
    const int materialID = GetRenderSettingsSkyboxMaterialID();
    return materialID != 0 && GetLoopMaterials().FindMaterial(materialID, out);
}

void Camera::RenderSkybox()
{
    if (m_ClearFlags != kSkybox)
        return;
    LoopMaterial material;
    if (GetSkyboxMaterial(material))
        SkyboxDraw(material, *this);
}

void Camera::RenderOnDemand(int flags, int replacementShaderID, const std::string& replacementTag)
{
    // The particle jobs finish first (their bounds queue renderers), then
    // renderers waiting for their scene places join.
    GetParticleSystems().SyncJobs();
    // The saved state is filled in and read under this same condition; when the caller asks for no
    // restore, saved is never read.
    const bool keepState = (flags & kRenderFlagDontRestoreRenderState) == 0;
    SavedRenderState saved;
    if (keepState)
        SaveRenderState(saved);
    // Made current before the cull, so that scripts called from it already see this camera as the
    // current one.
    if (CameraList* cameras = GetCameraListPtr())
        cameras->SetCurrentCamera(this);
    UpdateImplicitAspect();

    CullOutput results;
    CameraCullForReplacement(*this, replacementShaderID, replacementTag, results);
    GfxDevice& device = GetGfxDevice();
    // The call may come from inside a frame or outside it; it opens a frame only when there is
    // none and closes only the one it opened.
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame)
    {
        device.BeginFrame();
        if (!device.IsValidState())
        {
            device.EndFrame();
            return;
        }
    }
    int renderFlags = flags | kRenderFlagStandalone;
    // The flag follows the argument, not a replacement shader set on the camera: in that case the
    // script messages are still sent, though CameraRender skips flares and render-object
    // callbacks.
    if (replacementShaderID != 0)
        renderFlags |= kRenderFlagReplacementShader;
    CameraRender(*this, results, renderFlags);
    if (keepState)
        RestoreRenderState(saved);
    if (beganFrame)
        device.EndFrame();
}

void Camera::RenderStereoOrMono(int flags)
{
    const int mode = GetGfxDevice().GetStereoMode();
    if (mode != 0)
    {
        RenderStereo(flags, mode);
        return;
    }
    CullOutput results;
    CameraCullForRender(*this, results);
    if (GetEnabled())
        CameraRender(*this, results, flags);
}

void Camera::SetEyeTarget(int textureID)
{
    RenderTextureTargetInfo info;
    GfxDevice& device = GetGfxDevice();
    // ID 0 or a texture that cannot be described selects the back buffer. The remaining colour
    // slots are emptied below, so no surface of an earlier multi-target setup stays in the camera.
    const bool described = textureID != 0 && GetRenderTextureTargets().Describe(textureID, info);
    m_TargetTextureID = described ? textureID : 0;
    m_TargetColorSurfaces[0] = described ? info.color : device.GetBackBufferColorSurface();
    m_TargetDepthSurface = described ? info.depth : device.GetBackBufferDepthSurface();
    for (int i = 1; i < kMaxCameraColorSurfaces; ++i)
        m_TargetColorSurfaces[i] = RenderSurfaceHandle();
    m_TargetColorCount = 1;
}

void Camera::RenderStereo(int flags, int mode)
{
    // What the eyes change and the end puts back.
    RenderTexture* const savedActive = RenderTexture::GetActive();
    const int savedTarget = m_TargetTextureID;
    RenderSurfaceHandle savedColors[kMaxCameraColorSurfaces];
    std::copy(m_TargetColorSurfaces, m_TargetColorSurfaces + kMaxCameraColorSurfaces, savedColors);
    const int savedColorCount = m_TargetColorCount;
    const RenderSurfaceHandle savedDepth = m_TargetDepthSurface;
    const float savedAspect = m_Aspect;
    const bool savedImplicitAspect = m_ImplicitAspect;
    const bool savedImplicitView = m_ImplicitWorldToCamera;
    const bool savedImplicitProjection = m_ImplicitProjection;
    const bool savedImplicitNonOblique = m_ImplicitNonObliqueProjection;
    const Matrix4x4f savedNonOblique = m_NonObliqueProjectionMatrix;

    if (mode == 8)
    {
        // Mode 8 computes the aspect for half the height: a 1920 by 1080 rect gives 1920 / 540,
        // about 3.56. This precedes the matrix reads below so that an implicit projection takes it
        // in.
        const Rectf rect = GetPixelRect();
        if (rect.height > 0.0f)
            SetAspect(rect.width / (rect.height * 0.5f));
    }
    // Both eyes start from these two matrices, so the offsets of the first eye do not add to the
    // second.
    const Matrix4x4f worldToCamera = GetWorldToCameraMatrix();
    const Matrix4x4f projection = GetProjectionMatrix();
    const float separation = m_StereoSeparation;
    const float convergence = m_StereoConvergence;
    const float tanHalfFov = std::tan(m_FieldOfView * 0.5f * kPI / 180.0f);
    // The denominator is half the view's width at the convergence distance. With separation 0.06,
    // convergence 10, a 60 degree field of view and aspect 1.78 it is about 10.3, and shift is
    // 0.03 / 10.3, about 0.0029. A zero denominator gives no shift.
    const float denominator = convergence * m_Aspect * tanHalfFov;
    const float shift = denominator != 0.0f ? (separation * 0.5f) / denominator : 0.0f;

    const bool linear = GetActiveColorSpace() == 1;
    const bool hdr = DecideHDR();
    RenderTexture* eyes[2] = {
        ImageFilters::GetFilterTexture(true, hdr, linear, 1, mode == 2, mode == 4 || mode == 8),
        ImageFilters::GetFilterTexture(true, hdr, linear, 1, mode == 2, mode == 4 || mode == 8)};

    GfxDevice& device = GetGfxDevice();
    if (eyes[0] != nullptr && eyes[1] != nullptr)
    {
        // Left eye: view moved left, frustum shifted right; the right eye the
        // other way.
        const float sides[2] = {-1.0f, 1.0f};
        const int eyeFlags[2] = {kRenderFlagLeftEye, kRenderFlagRightEye};
        for (int eye = 0; eye < 2; ++eye)
        {
            Matrix4x4f view = worldToCamera;
            view[12] += sides[eye] * separation * 0.5f;
            Matrix4x4f eyeProjection = projection;
            eyeProjection[8] -= sides[eye] * shift;
            SetWorldToCameraMatrix(view);
            SetProjectionMatrix(eyeProjection);
            CullOutput results;
            CameraCullForRender(*this, results);
            // A script may disable the camera during the cull; the loop continues rather than
            // returns, because the state below still has to be put back.
            if (!GetEnabled())
                continue;
            SetEyeTarget(eyes[eye]->GetInstanceID());
            device.SetSRGBWrite(linear);
            CameraRender(*this, results, flags | eyeFlags[eye]);
            GetIGUIManager().Repaint();
        }
    }
    else
    {
        // Without the pair the camera still draws its one view.
        CullOutput results;
        CameraCullForRender(*this, results);
        if (GetEnabled())
            CameraRender(*this, results, flags);
    }

    RenderTexture::SetActive(savedActive);
    std::copy(savedColors, savedColors + kMaxCameraColorSurfaces, m_TargetColorSurfaces);
    m_TargetTextureID = savedTarget;
    m_TargetColorCount = savedColorCount;
    m_TargetDepthSurface = savedDepth;
    ResetCurrentTarget();
    // A matrix that was implicit is reset so that it is derived from the camera again; writing
    // back the saved value would freeze it.
    if (savedImplicitView)
        ResetWorldToCameraMatrix();
    else
        SetWorldToCameraMatrix(worldToCamera);
    if (savedImplicitProjection)
        ResetProjectionMatrix();
    else
        SetProjectionMatrix(projection);
    m_ImplicitNonObliqueProjection = savedImplicitNonOblique;
    m_NonObliqueProjectionMatrix = savedNonOblique;
    if (savedImplicitAspect)
        ResetAspect();
    else
        SetAspect(savedAspect);
    // The device gets both eye surfaces before the textures go back to the pool. The release below
    // also covers the case where only one of the pair could be made.
    if (eyes[0] != nullptr && eyes[1] != nullptr)
        device.SetStereoTargets(eyes[0]->GetColorSurfaceHandle(), eyes[1]->GetColorSurfaceHandle());
    for (RenderTexture* texture : eyes)
        if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool())
            pool->ReleaseTemporary(texture);
}

void Camera::RestoreCurrent()
{
    if (CameraList* cameras = GetCameraListPtr())
        cameras->SetCurrentCamera(this);
    ApplyToDevice(kApplySetTargetAndViewport | 1);
}

void Camera::RenderFlaresAndScriptCallbacks()
{
    // Flares are drawn before the script callbacks, so what the scripts draw comes after them.
    RenderCameraFlares(*this);
    if (CameraList* cameras = GetCameraListPtr())
        cameras->InvokeRenderObjectCallbacks();
}

// The screen-space GUI elements of the camera's GUI layer, after its scene.
void Camera::RenderGUILayer()
{
    RenderCameraGUILayer(*this);
}
