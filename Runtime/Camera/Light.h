#pragma once

// A light source: the record the lighting code of the render loops reads
// (its authored values and the values derived from them and its transform),
// and the small operations that hand one light to the graphics device and
// to the shaders. The engine registers no class for it, so levels never
// load lights; code that registers the class (tests, tools) adds them, and
// an enlisted light joins the scene's light list.

#include <cstdint>

#include "Runtime/Camera/StoredReference.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Image/RectInt.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"

class GfxDevice;
struct CulledLight;

inline constexpr char kFlareReferenceType[] = "PPtr<Flare>";
typedef StoredReference<kFlareReferenceType> FlareReference;

enum LightKind
{
    kLightKindSpot = 0,
    kLightKindDirectional = 1,
    kLightKindPoint = 2,
    kLightKindArea = 3
};

enum LightRenderMode
{
    kLightRenderAuto = 0,
    kLightRenderImportant = 1,
    kLightRenderNotImportant = 2
};

enum LightCookieProjection
{
    kCookieProjectionSpot = 0,
    kCookieProjectionPoint = 1,
    kCookieProjectionDirectional = 2
};

// The first five keywords of the keyword table.
enum LightTypeKeyword
{
    kLightKeywordSpot = 0,
    kLightKeywordDirectional = 1,
    kLightKeywordDirectionalCookie = 2,
    kLightKeywordPoint = 3,
    kLightKeywordPointCookie = 4,
    kLightKeywordCount = 5
};

class Light : public Behaviour
{
    DECLARE_OBJECT_CLASS(Light, Behaviour)

public:
    Light(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    void Reset() override;
    void CheckConsistency() override;
    void OnLoaded(int mode) override;
    void Enlist() override;
    void Delist() override;

    // Recomputes every derived value from the authored ones and the
    // transform; the setters and a moved transform call it.
    void Precalc();

    int GetType() const { return m_Type; }
    void SetType(int type);
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color);
    float GetIntensity() const { return m_Intensity; }
    void SetIntensity(float intensity);
    float GetRange() const { return m_Range; }
    void SetRange(float range);
    float GetSpotAngle() const { return m_SpotAngle; }
    void SetSpotAngle(float angle);
    float GetCookieSize() const { return m_CookieSize; }
    void SetCookieSize(float size);
    int GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(int mode) { m_RenderMode = mode; }
    int GetCullingMask() const { return m_CullingMask; }
    void SetCullingMask(int mask) { m_CullingMask = mask; }
    int GetShadowType() const { return m_ShadowType; }
    void SetShadowType(int type) { m_ShadowType = type; }
    // -1: the quality level's resolution.
    int GetShadowResolution() const { return m_ShadowResolution; }
    void SetShadowResolution(int resolution) { m_ShadowResolution = resolution; }
    float GetShadowStrength() const { return m_ShadowStrength; }
    void SetShadowStrength(float strength) { m_ShadowStrength = strength; }
    float GetShadowBias() const { return m_ShadowBias; }
    void SetShadowBias(float bias) { m_ShadowBias = bias; }
    float GetShadowSoftness() const { return m_ShadowSoftness; }
    float GetShadowSoftnessFade() const { return m_ShadowSoftnessFade; }
    int GetLightmappingMode() const { return m_LightmappingMode; }
    bool IsActuallyLightmapped() const { return m_ActuallyLightmapped; }
    void SetLightmapping(int mode, bool actuallyLightmapped);
    bool GetDrawHalo() const { return m_DrawHalo; }
    void SetDrawHalo(bool draw);
    Texture* GetCookie() const;
    void SetCookie(Texture* cookie);
    const FlareReference& GetFlare() const { return m_Flare; }
    void SetFlare(const FlareReference& flare);

    // Derived values.
    const Matrix4x4f& GetWorldToLocalMatrix() const { return m_WorldToLocal; }
    const Vector3f& GetWorldPosition() const { return m_WorldPosition; }
    // The world direction of local +Z.
    Vector3f GetWorldForward() const;
    const ColorRGBAf& GetFinalColor() const { return m_FinalColor; }
    float GetSpotCotangent() const { return m_CotanHalfSpotAngle; }
    float GetSpotBoundingFactor() const { return m_SpotBoundingFactor; }
    int GetCookieProjection() const { return m_CookieProjection; }
    int GetTypeKeyword() const { return m_TypeKeyword; }
    Texture* GetLightTexture() const;
    int GetHaloHandle() const { return m_HaloHandle; }
    int GetFlareHandle() const { return m_FlareHandle; }

    void FillDeviceLightParams(GfxLightDesc& out) const;
    // Hands the light to fixed-function slot index with its colour times
    // fade; the device record is rebuilt only after a change.
    void SetDeviceLight(int index, float fade);
    // _LightColor0 = final colour times scale; _LightTexture0 = the light
    // texture when there is one.
    void SetupColorAndCookie(float scale) const;
    void SetTypeKeyword() const;
    // The light's cookie projection applied to worldToLight; other kinds
    // leave out unchanged.
    void ComputeLightMatrix(const Matrix4x4f& worldToLight, Matrix4x4f& out) const;
    bool IsValidToRender() const;
    void UpdateHalo();
    void UpdateFlare();

protected:
    ~Light() override;

private:
    friend class SceneLightList;
    bool IsLightEffectActive() const;
    void RemoveEffects();

    // The scene light list's links; null while not listed.
    Light* m_ListPrevious = nullptr;
    Light* m_ListNext = nullptr;

    Matrix4x4f m_WorldToLocal;
    Vector3f m_WorldPosition;
    int m_ShadowType = 0;
    int m_ShadowResolution = -1;
    float m_ShadowStrength = 1.0f;
    float m_ShadowBias = 0.05f;
    float m_ShadowSoftness = 4.0f;
    float m_ShadowSoftnessFade = 1.0f;
    ColorRGBAf m_Color;
    ColorRGBAf m_FinalColor;
    FlareReference m_Flare;
    // Read by instance ID each time, so a destroyed texture is never
    // reached through a stale pointer.
    PPtr<Texture> m_Cookie;
    int m_CullingMask = -1;
    float m_Intensity = 1.0f;
    float m_Range = 10.0f;
    float m_SpotAngle = 30.0f;
    float m_CookieSize = 10.0f;
    float m_CotanHalfSpotAngle = 0.0f;
    float m_SpotBoundingFactor = 1.0f;
    int m_RenderMode = kLightRenderAuto;
    int m_LightmappingMode = 0;
    int m_Type = kLightKindPoint;
    bool m_DrawHalo = false;
    bool m_ActuallyLightmapped = false;
    int m_LightTextureID = 0;
    int m_CookieProjection = kCookieProjectionPoint;
    int m_TypeKeyword = kLightKeywordPoint;
    int m_HaloHandle = 0;
    int m_FlareHandle = -1;
    GfxLightDesc m_DeviceLight;
    bool m_DeviceLightValid = false;
};

// Hands the first min(count, the device's light maximum) lights to the
// device's fixed-function slots with their fades and sets the count.
void SetupVertexLights(int count, const CulledLight* const* lights);

// Sets the scissor rectangle of a viewport-relative rect.
void SetupLightScissor(const Rectf& normalizedRect, const int viewport[4], bool renderTarget, GfxDevice& device);
// 1 sets the rectangle; anything else disables the scissor.
void ApplyLightScissor(int enable, const RectInt& rect, GfxDevice& device);

// 25 / range².
float QuadraticAttenuation(float range);
// 1 / (1 + d² · 25 / range²).
float AttenuationAtSqrDistance(float sqrDistance, float range);
// The attenuation texture's curve at x, the squared normalized distance:
// 1 / (1 + 25 x), fading linearly to 0 between x = 0.64000005 and 1, and 0
// beyond.
float LightAttenuationCurve(float x);
