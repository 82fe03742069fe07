#pragma once

// The component that renders the scene from its game object's transform:
// its stored settings, its matrices with their dirty-flag caching, its
// viewport in pixels, the conversions between world, screen and viewport
// points, and putting its state on the graphics device.

#include <cstdint>
#include <string>

#include "Runtime/Camera/CameraTypes.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Objects/Behaviour.h"

struct CullOutput;
struct LoopMaterial;
struct RenderLoop;
class Transform;

class Camera : public Behaviour
{
    DECLARE_OBJECT_CLASS(Camera, Behaviour)

public:
    enum ClearMode
    {
        kSkybox = 1,
        kSolidColor = 2,
        kDepthOnly = 3,
        kDontClear = 4
    };
    enum RenderingPath
    {
        kRenderPathUsePlayerSettings = -1,
        kRenderPathVertex = 0,
        kRenderPathForward = 1,
        kRenderPathPrePass = 2
    };
    // Flags of ApplyToDevice.
    enum
    {
        kApplySetTargetAndViewport = 2,
        kApplyPrepareImageFilters = 4,
        kApplySecondFilterTexture = 0x10
    };
    // Flags of CameraRender and RenderOnDemand.
    enum
    {
        kRenderFlagStandalone = 1,
        kRenderFlagSetRenderTarget = 2,
        kRenderFlagDontRestoreRenderState = 8,
        kRenderFlagSecondFilterTexture = 0x10,
        kRenderFlagReplacementShader = 0x20,
        kRenderFlagLeftEye = 0x40,
        kRenderFlagRightEye = 0x80
    };

    Camera(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();

    void OnLoaded(int mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Enlist() override;
    void Delist() override;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // Stored settings.
    int GetClearFlags() const { return m_ClearFlags; }
    void SetClearFlags(int flags) { m_ClearFlags = flags; }
    const ColorRGBAf& GetBackgroundColor() const { return m_BackGroundColor; }
    void SetBackgroundColor(const ColorRGBAf& color) { m_BackGroundColor = color; }
    const Rectf& GetNormalizedViewportRect() const { return m_NormalizedViewPortRect; }
    void SetNormalizedViewportRect(const Rectf& rect);
    float GetNear() const { return m_NearClip; }
    void SetNear(float value);
    float GetFar() const { return m_FarClip; }
    void SetFar(float value);
    float GetFieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float value);
    bool GetOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool value);
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float value);
    float GetDepth() const { return m_Depth; }
    // Moves the camera to its new place in the render order when enlisted.
    void SetDepth(float depth);
    uint32_t GetCullingMask() const { return m_CullingMask.m_Bits; }
    void SetCullingMask(uint32_t mask) { m_CullingMask.m_Bits = mask; }
    uint32_t GetScriptEventMask() const { return m_EventMask; }
    void SetScriptEventMask(uint32_t mask) { m_EventMask = mask; }
    int GetStoredRenderingPath() const { return m_RenderingPath; }
    void SetStoredRenderingPath(int path) { m_RenderingPath = path; }
    // The stored path, or the player settings' path for -1.
    int GetRenderingPath() const;
    // The path drawn with: deferred needs device support, a perspective
    // camera and render textures (else forward), forward needs shader level
    // 20 (else vertex-lit).
    int ResolveRenderingPath() const;
    int GetTargetDisplay() const { return int(m_TargetDisplay); }
    void SetTargetDisplay(int display) { m_TargetDisplay = unsigned(display); }
    bool GetHDR() const { return m_HDR; }
    void SetHDR(bool value) { m_HDR = value; }
    bool GetOcclusionCulling() const { return m_OcclusionCulling; }
    void SetOcclusionCulling(bool value) { m_OcclusionCulling = value; }
    float GetStereoConvergence() const { return m_StereoConvergence; }
    float GetStereoSeparation() const { return m_StereoSeparation; }

    float GetAspect() const { return m_Aspect; }
    void SetAspect(float aspect);
    void ResetAspect();
    void UpdateImplicitAspect();
    int GetTransparencySortMode() const { return m_TransparencySortMode; }
    void SetTransparencySortMode(int mode) { m_TransparencySortMode = mode; }
    int GetDepthTextureMode() const { return m_DepthTextureMode; }
    void SetDepthTextureMode(int mode) { m_DepthTextureMode = mode; }
    const float* GetLayerCullDistances() const { return m_LayerCullDistances; }
    void SetLayerCullDistances(const float distances[32]);
    bool GetLayerCullSpherical() const { return m_LayerCullSpherical; }
    void SetLayerCullSpherical(bool value) { m_LayerCullSpherical = value; }
    int GetReplacementShaderID() const { return m_ReplacementShaderID; }
    const std::string& GetReplacementTag() const { return m_ReplacementTag; }
    void SetReplacementShader(int shaderID, const std::string& tag);
    int GetTargetCubeFace() const { return m_TargetCubeFace; }
    void SetTargetCubeFace(int face) { m_TargetCubeFace = face; }
    const Vector3f& GetVelocity() const { return m_Velocity; }

    // Target buffers. The target texture is named by instance ID (0 none).
    int GetTargetTextureID() const { return m_TargetTextureID; }
    bool HasTargetTexture() const { return m_TargetTextureID != 0; }
    void SetTargetTexture(int textureID);
    void AssignTargetSurfaces(int textureID, int colorCount, const RenderSurfaceHandle* colors,
                              RenderSurfaceHandle depth, void* extraTarget);
    RenderSurfaceHandle GetTargetColorSurface(int index) const { return m_TargetColorSurfaces[index]; }
    RenderSurfaceHandle GetTargetDepthSurface() const { return m_TargetDepthSurface; }
    int GetTargetColorCount() const { return m_TargetColorCount; }
    // The texture this frame draws into (0 none), chosen by ApplyToDevice.
    int GetCurrentTargetTextureID() const { return m_CurrentTargetTextureID; }
    // After drawing, the camera's own target is current again.
    void ResetCurrentTarget() { m_CurrentTargetTextureID = m_TargetTextureID; }
    bool GetUsingHDR() const { return m_UsingHDR; }

    // Matrices.
    const Matrix4x4f& GetWorldToCameraMatrix();
    const Matrix4x4f& GetProjectionMatrix();
    const Matrix4x4f& GetWorldToClipMatrix();
    Matrix4x4f GetCameraToWorldMatrix();
    void SetWorldToCameraMatrix(const Matrix4x4f& matrix);
    void ResetWorldToCameraMatrix();
    void SetProjectionMatrix(const Matrix4x4f& matrix);
    void ResetProjectionMatrix();
    bool IsImplicitProjection() const { return m_ImplicitProjection; }
    bool IsImplicitWorldToCamera() const { return m_ImplicitWorldToCamera; }
    void BuildProjection(float nearPlane, float farPlane, Matrix4x4f& out) const;
    // The projection with another near plane, oblique planes kept.
    Matrix4x4f ProjectionForNear(float nearPlane) const;
    float GetProjectionNear();
    float GetProjectionFar();
    // Marks world-to-camera and world-to-clip dirty (the transform moved).
    void OnTransformChanged();

    // Viewport.
    Rectf GetTargetRect(bool ignoreWindowOrigin) const;
    Rectf GetPixelRect(bool ignoreWindowOrigin = false) const;
    Rectf GetCurrentTargetRect() const;
    void SetPixelRect(const Rectf& pixelRect);
    bool CanRender() const;
    bool IsStereoEnabled() const;

    // Conversions.
    Vector3f WorldToScreenPoint(const Vector3f& point, bool* success = nullptr);
    Vector3f ScreenToWorldPoint(const Vector3f& point, bool* success = nullptr);
    Vector3f WorldToViewportPoint(const Vector3f& point);
    Vector3f ViewportToWorldPoint(const Vector3f& point);
    Vector3f ScreenToViewportPoint(const Vector3f& point) const;
    Vector3f ViewportToScreenPoint(const Vector3f& point) const;
    Vector3f ViewportToCameraPoint(const Vector3f& point);
    Ray ScreenPointToRay(const Vector2f& point);
    Ray ViewportPointToRay(const Vector2f& point);
    float GetFarPlaneWorldWidth();
    Vector3f GetPosition() const;

    // Device set-up.
    bool DecideHDR() const;
    bool NeedsImageFilterTarget() const;
    int GetTargetAntiAliasing() const;
    bool RendersToBackBufferDirectly(bool needsFilterTarget) const;
    void ApplyToDevice(int flags);
    void SelectDisplay() const;
    void SetActiveTargets() const;
    void PublishShaderValues();
    void WarnAboutHDR() const;

    // One frame of this camera: culled into the results (CameraCulling.h),
    // then drawn from them (CameraRendering.h).
    bool IsCulling() const { return m_IsCulling; }
    void SetCulling(bool value) { m_IsCulling = value; }
    bool IsRendering() const { return m_IsRendering; }
    void SetRendering(bool value) { m_IsRendering = value; }
    // Velocity from the move since the last render; remembers the position.
    void UpdateVelocity();
    RenderLoop& GetRenderLoop();
    ImageFilters& GetImageFilters();
    // Script image effects join and leave the camera's filter chains.
    void AddImageFilter(const ImageFilter& filter);
    void RemoveImageFilter(Behaviour* behaviour, ImageFilterCallback* callback);

    // The target an eye draws into for the time of its render: the camera
    // stays in its camera list, unlike SetTargetTexture.
    void SetEyeTarget(int textureID);

    // Clears the current target rect by the clear flags (only colour when
    // asked), with the background colour in the active colour space.
    void Clear(bool colorOnly);
    // The background colour, converted to linear for colour space 1.
    ColorRGBAf GetClearColor(int colorSpace) const;
    // The skybox, when the camera clears with it and a material is found.
    void RenderSkybox();
    bool GetSkyboxMaterial(LoopMaterial& out);
    // Renders outside the camera list, optionally with a replacement shader
    // (instance ID, 0 none) and tag.
    void RenderOnDemand(int flags, int replacementShaderID, const std::string& replacementTag);
    void RestoreCurrent();
    // The camera's frame render as the camera list makes it: culled, then
    // drawn while still enabled; in stereo by the device's stereo mode.
    void RenderStereoOrMono(int flags);
    // Both eyes into a pair of temporary textures (half width for mode 2,
    // half height for 4 and 8), each from its own offset view, handed to the
    // device as its stereo pair.
    void RenderStereo(int flags, int mode);
    void RenderFlaresAndScriptCallbacks();
    void RenderGUILayer();

protected:
    ~Camera() override;

private:
    void SetDirty();
    void SetProjectionDirty();
    void ReEnlist();

    // Stored fields, in transfer order.
    unsigned m_ClearFlags;
    ColorRGBAf m_BackGroundColor;
    Rectf m_NormalizedViewPortRect;
    float m_NearClip;
    float m_FarClip;
    float m_FieldOfView;
    bool m_Orthographic;
    float m_OrthographicSize;
    float m_Depth;
    BitField m_CullingMask;
    int m_RenderingPath;
    int m_TargetTextureID;
    unsigned m_TargetDisplay;
    bool m_HDR;
    bool m_OcclusionCulling;
    float m_StereoConvergence;
    float m_StereoSeparation;

    // Run-time state.
    uint32_t m_EventMask;
    float m_Aspect;
    bool m_ImplicitAspect;
    int m_TransparencySortMode;
    float m_LayerCullDistances[32];
    bool m_LayerCullSpherical;
    Matrix4x4f m_WorldToCameraMatrix;
    Matrix4x4f m_ProjectionMatrix;
    Matrix4x4f m_WorldToClipMatrix;
    Matrix4x4f m_NonObliqueProjectionMatrix;
    bool m_DirtyWorldToCameraMatrix;
    bool m_DirtyProjectionMatrix;
    bool m_DirtyWorldToClipMatrix;
    bool m_ImplicitWorldToCamera;
    bool m_ImplicitProjection;
    bool m_ImplicitNonObliqueProjection;
    Vector3f m_Velocity;
    Vector3f m_LastPosition;
    int m_DepthTextureMode;
    int m_ReplacementShaderID;
    std::string m_ReplacementTag;
    int m_TargetCubeFace;
    RenderSurfaceHandle m_TargetColorSurfaces[kMaxCameraColorSurfaces];
    int m_TargetColorCount;
    RenderSurfaceHandle m_TargetDepthSurface;
    void* m_TargetExtra;
    int m_CurrentTargetTextureID;
    bool m_UsingHDR;
    bool m_IsRendering;
    bool m_IsCulling;
    RenderLoop* m_RenderLoop = nullptr;
};
