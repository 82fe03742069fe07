/*
 * Draws a camera's depth and depth-normals textures with replacement shaders and publishes each as
 * a global shader property. RenderCameraDepthTextures derives the set of textures from the render
 * path, the camera's mode bits and the device caps, and has RenderOneDepthTexture draw each one.
 * The textures are held as instance IDs in the camera's RenderLoop, where
 * ReleaseCameraDepthTextures finds them again, so a release must follow the camera's drawing.
 * Every draw looks its shader up by name first and is skipped when the shader is absent or
 * unsupported.
 */
#include "Runtime/Camera/DepthTextures.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Camera/ReplacementShaderLoop.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TemporaryRenderTextures.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderTags.h"

namespace
{
const char kDepthShaderName[] = "Hidden/Camera-DepthTexture";
const char kDepthNormalsShaderName[] = "Hidden/Camera-DepthNormalTexture";

// The "RenderType" replacement of a named, supported shader; no form when
// there is none.
ReplacementShader FindDepthShader(const char* name)
{
    ReplacementShader replacement;
    ScriptMapper* mapper = GetScriptMapperPtr();
    Shader* shader = mapper != nullptr ? mapper->FindShader(name) : nullptr;
    // Callers test shader.form alone, so a missing mapper, a missing shader and an unsupported one
    // all look the same to them.
    if (shader == nullptr || !shader->IsSupported() || shader->GetRuntimeShader() == nullptr)
        return replacement;
    replacement.shader.shader = shader;
    replacement.shader.instanceID = shader->GetInstanceID();
    replacement.shader.form = shader->GetRuntimeShader();
    static const int renderType = GetShaderTagID("RenderType");
    replacement.tagID = renderType;
    replacement.tagSet = true;
    return replacement;
}

// The slot holds an instance ID and not a pointer, so a texture that has gone in the meantime is
// found missing instead of being touched. The slot becomes 0 in either case, so the same texture
// is not released twice.
void ReleaseSlot(int& slot)
{
    if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool())
        if (RenderTexture* texture = FindRenderTexture(slot))
            pool->ReleaseTemporary(texture);
    slot = 0;
}

// True only when the texture was drawn and published. Without a shader the slot keeps what it
// held; when the pool gives no texture the slot has already been emptied.
bool RenderOneDepthTexture(Camera& camera, CullOutput& results, int& slot, int format, const char* shaderName,
                           const float clearColor[4], const char* property)
{
    const ReplacementShader replacement = FindDepthShader(shaderName);
    if (replacement.shader.form == nullptr)
        return false;
    // The old texture goes back first, so a slot never owns two and the pool is free to hand the
    // same one out again.
    ReleaseSlot(slot);
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    RenderTexture* texture = pool != nullptr ? pool->GetTemporary(0, 0, 1, format, 0, 1, 1) : nullptr;
    if (texture == nullptr)
        return false;
    // Stored before drawing: from here on the slot is the only record by which the texture can be
    // released.
    slot = texture->GetInstanceID();
    // Filtering would mix the values of neighbouring pixels into a depth that belongs to neither
    // surface.
    texture->SetFilterMode(kTexFilterNearest);
    RenderTexture::SetActive(texture);
    GfxDevice& device = GetGfxDevice();
    device.Clear(kGfxClearAll, clearColor, 1.0f, 0);
    // Passes no kApplySetTargetAndViewport, unlike the redraw after the base pass, because the
    // texture just made active has to stay the target.
    camera.ApplyToDevice(0);
    RenderReplacementForNodes(results.nodes, replacement, camera.GetWorldToCameraMatrix());
    device.SetFlipFrontFace(false);
    texture->SetGlobalShaderProperty(FastPropertyName(property).index);
    return true;
}

bool IsGLESDevice()
{
    const int renderer = GetGfxDevice().GetRenderer();
    return renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES30;
}

// Neither device draws the depth texture after the deferred base pass: on
// the deferred path it is drawn before the scene like on the others.
const bool kDeviceHasLateDepth = false;
} // namespace

void RenderCameraDepthTextures(Camera& camera, CullOutput& results)
{
    static const int softParticles = GetShaderKeywordIndex("SOFTPARTICLES_ON");
    // The keyword is global and outlives a camera, so it is switched off before any of the returns
    // below can leave the previous camera's choice in force.
    GlobalShaderKeywords.Disable(softParticles);
    QualitySettings* quality = GetQualitySettingsPtr();
    const bool softParticlesOn = quality != nullptr && quality->GetCurrent().softParticles;
    const bool deferred = results.renderPath == Camera::kRenderPathPrePass;
    // On the deferred path the keyword does not wait for the tests below and stays on even if they
    // return early.
    if (softParticlesOn && deferred)
        GlobalShaderKeywords.Enable(softParticles);

    int mode = camera.GetDepthTextureMode();
    if (deferred)
    {
        // The deferred path wants the depth texture and no separate depth-normals one here. A
        // camera asking for both has mode 3, which stays 3 after the depth bit is set and becomes
        // 1 once the normals bit is removed; mode 0 also becomes 1.
        mode = kDeviceHasLateDepth ? (mode & ~kDepthTextureModeDepth) : (mode | kDepthTextureModeDepth);
        mode &= ~kDepthTextureModeDepthNormals;
    }
    const GpuCaps& caps = GetGpuCaps();
    if (mode == 0 || caps.shaderLevel < 20 || !RenderTexture::IsEnabled() ||
        !caps.supportsRenderTextureFormat[kRTFormatDepth])
        return;
    // On the other paths soft particles need the depth texture, so the keyword is enabled only
    // after the device is known to support it.
    if (softParticlesOn && (mode & kDepthTextureModeDepth) != 0)
        GlobalShaderKeywords.Enable(softParticles);
    if (!camera.CanRender())
        return;

    RenderLoop& loop = camera.GetRenderLoop();
    bool rendered = false;
    if ((mode & kDepthTextureModeDepth) != 0)
    {
        // White agrees with the clear depth of 1.0, so pixels no object covers read as farthest
        // away.
        const float white[4] = {1, 1, 1, 1};
        rendered |= RenderOneDepthTexture(camera, results, loop.depthTextureID, kRTFormatDepth, kDepthShaderName,
                                          white, "_CameraDepthTexture");
    }
    if ((mode & kDepthTextureModeDepthNormals) != 0)
    {
        const float flat[4] = {0.5f, 0.5f, 1, 1};
        rendered |= RenderOneDepthTexture(camera, results, loop.depthNormalsTextureID, kRTFormatARGB32,
                                          kDepthNormalsShaderName, flat, "_CameraDepthNormalsTexture");
    }
    // Drawing a texture made it the active target, so the camera's own targets are bound again
    // before the scene is drawn.
    if (rendered && IsGLESDevice())
        camera.SetActiveTargets();
}

void RenderDepthTexturesAfterBase(Camera& camera, int depthTextureID, int depthNormalsTextureID,
                                  RenderObjectDataContainer& objects, bool depthFromBase, bool skipDepth,
                                  bool restore)
{
    RenderTexture* depth = FindRenderTexture(depthTextureID);
    if (depth == nullptr || objects.empty())
        return;
    const int mode = camera.GetDepthTextureMode();
    RenderTexture* current = FindRenderTexture(camera.GetCurrentTargetTextureID());
    // Taken before any redraw, because redrawing changes the active target.
    const RenderSurfaceHandle currentDepth =
        current != nullptr ? current->GetDepthSurfaceHandle() : GetGfxDevice().GetBackBufferDepthSurface();
    auto redraw = [&](RenderTexture& texture, const char* shaderName, bool ownDepth)
    {
        const ReplacementShader replacement = FindDepthShader(shaderName);
        if (replacement.shader.form == nullptr)
            return;
        if (ownDepth)
            RenderTexture::SetActive(&texture);
        else
        {
            const RenderSurfaceHandle color = texture.GetColorSurfaceHandle();
            // The texture's colour is paired with the depth surface of the camera's current
            // target, so the redrawn objects are depth tested against what the scene already
            // holds.
            RenderTexture::SetActiveTargets(1, &color, currentDepth, &texture, 0, -1, 0);
        }
        RenderReplacementForRenderObjects(objects, replacement, camera.GetWorldToCameraMatrix());
        // The camera's target and viewport are set again after each redraw, so whatever draws next
        // does not land in the texture.
        camera.ApplyToDevice(restore ? Camera::kApplySetTargetAndViewport
                                     : Camera::kApplySetTargetAndViewport | Camera::kApplySecondFilterTexture);
    };
    if (kDeviceHasLateDepth && !skipDepth && (mode & kDepthTextureModeDepth) != 0)
        redraw(*depth, kDepthShaderName, depthFromBase);
    if (RenderTexture* normals = FindRenderTexture(depthNormalsTextureID))
        if ((mode & kDepthTextureModeDepthNormals) != 0)
            redraw(*normals, kDepthNormalsShaderName, false);
}

// Sets no target, clears nothing and applies no camera; the caller must have done so already.
bool RenderObjectsWithDepthShader(const RenderObjectDataContainer& objects, const Matrix4x4f& worldToCamera)
{
    const ReplacementShader replacement = FindDepthShader(kDepthShaderName);
    if (replacement.shader.form == nullptr)
        return false;
    RenderReplacementForRenderObjects(objects, replacement, worldToCamera);
    return true;
}

void ReleaseCameraDepthTextures(Camera& camera)
{
    RenderLoop& loop = camera.GetRenderLoop();
    ReleaseSlot(loop.depthTextureID);
    ReleaseSlot(loop.depthNormalsTextureID);
}
