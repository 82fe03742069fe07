/*
 * Holds one light's authored values, derives from them and from the transform what rendering
 * needs, and passes the results to the graphics device, the shaders, the halo manager and the
 * flare manager. Precalc is the hub: loading, enlisting, a moved transform and the setters of the
 * values it reads run it, and the device, shader and matrix methods read what it leaves. It has to
 * run before UpdateHalo and UpdateFlare, which use the derived position, direction and colour. The
 * free functions at the end fill light slots, set scissor rectangles and compute attenuation.
 */
#include "Runtime/Camera/Light.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/CameraUtilities.h"
#include "Runtime/Camera/Halos.h"
#include "Runtime/Camera/LensFlares.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/SceneLightList.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/Math/MathConstants.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
// Precalc goes first because it refreshes the world position and forward direction that the halo
// and flare updates then pass on to their managers.
void HandleLightTransformChanged(Object* receiver, int messageID, MessageData& data)
{
    Light* light = static_cast<Light*>(receiver);
    light->Precalc();
    light->UpdateHalo();
    light->UpdateFlare();
}

const FastPropertyName& LightTexture0Name()
{
    static const FastPropertyName name("_LightTexture0");
    return name;
}

// Gives null for ID 0, for an ID that finds no object and for an object that is not a Texture, so
// callers need a single null test.
Texture* FindTexture(int instanceID)
{
    return instanceID != 0 ? dynamic_cast<Texture*>(FindObjectForInstanceID(instanceID)) : nullptr;
}

int TextureInstanceID(Texture* texture)
{
    return texture != nullptr ? texture->GetInstanceID() : 0;
}

float ToActiveColorSpace(float value)
{
    return GetActiveColorSpace() == 1 ? GammaToLinearSpace(value) : value;
}
} // namespace

Light::Light(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode), m_Color(1, 1, 1, 1), m_FinalColor(1, 1, 1, 1)
{
    m_WorldToLocal.SetIdentity();
}

// The scene list links lights through their own pointer fields, so a destroyed light must not stay
// in it. After a Delist this is a second RemoveLight call, which the list has to accept.
Light::~Light()
{
    RemoveEffects();
    if (SceneLightList* list = GetSceneLightList())
        list->RemoveLight(*this);
}

void Light::InitializeClass()
{
    RegisterClassMessage(kClassID, kTransformChanged, HandleLightTransformChanged, MessageData::kMessageDataInt);
}

// None of the derived values is transferred; OnLoaded rebuilds them, so a new derived field needs
// code in Precalc and no entry here. The names and their order form the stored layout.
template <class TransferFunction> void Light::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Type, "m_Type");
    transfer.Transfer(m_Color, "m_Color");
    transfer.Transfer(m_Intensity, "m_Intensity");
    transfer.Transfer(m_Range, "m_Range");
    transfer.Transfer(m_SpotAngle, "m_SpotAngle");
    transfer.Transfer(m_CookieSize, "m_CookieSize");
    transfer.Transfer(m_ShadowType, "m_ShadowType");
    transfer.Transfer(m_ShadowResolution, "m_ShadowResolution");
    transfer.Transfer(m_ShadowStrength, "m_ShadowStrength");
    transfer.Transfer(m_ShadowBias, "m_ShadowBias");
    transfer.Transfer(m_ShadowSoftness, "m_ShadowSoftness");
    transfer.Transfer(m_ShadowSoftnessFade, "m_ShadowSoftnessFade");
    transfer.Transfer(m_Cookie, "m_Cookie");
    transfer.Transfer(m_DrawHalo, "m_DrawHalo");
    transfer.Transfer(m_ActuallyLightmapped, "m_ActuallyLightmapped");
    transfer.Align();
    transfer.Transfer(m_Flare, "m_Flare");
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_CullingMask, "m_CullingMask");
    transfer.Transfer(m_LightmappingMode, "m_Lightmapping");
}

void Light::Reset()
{
    Super::Reset();
    m_Type = kLightKindPoint;
    m_Color = ColorRGBAf(1, 1, 1, 1);
    m_Intensity = 1.0f;
    m_Range = 10.0f;
    m_SpotAngle = 30.0f;
    m_CookieSize = 10.0f;
    m_ShadowType = 0;
    m_ShadowResolution = -1;
    m_ShadowStrength = 1.0f;
    m_ShadowBias = 0.05f;
    m_ShadowSoftness = 4.0f;
    m_ShadowSoftnessFade = 1.0f;
    m_RenderMode = kLightRenderAuto;
    m_CullingMask = -1;
    m_LightmappingMode = 0;
    m_ActuallyLightmapped = false;
    m_DrawHalo = false;
}

// Brings loaded values into the ranges the maths relies on. A spot angle of 1 to 179 degrees gives
// a half angle of 0.5 to 89.5, where Precalc's tangent is finite and above zero and its cosine is
// positive.
void Light::CheckConsistency()
{
    Super::CheckConsistency();
    m_Range = std::max(m_Range, 0.0f);
    m_SpotAngle = std::min(std::max(m_SpotAngle, 1.0f), 179.0f);
    m_Intensity = std::max(m_Intensity, 0.0f);
    m_ShadowStrength = std::min(std::max(m_ShadowStrength, 0.0f), 1.0f);
    m_CookieSize = std::max(m_CookieSize, 0.0f);
}

void Light::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    Precalc();
    UpdateHalo();
    UpdateFlare();
}

// Delist dropped the halo and flare handles, so the two updates here create them again if the
// light is active.
void Light::Enlist()
{
    if (SceneLightList* list = GetSceneLightList())
        list->AddLight(*this);
    Precalc();
    UpdateHalo();
    UpdateFlare();
}

void Light::Delist()
{
    if (SceneLightList* list = GetSceneLightList())
        list->RemoveLight(*this);
    RemoveEffects();
}

void Light::Precalc()
{
    Ardyn::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    // The matrix is taken without scale, so its rotation rows are unit world axes, as
    // GetWorldForward and the culling code's spot pyramid need. Without a transform the light sits
    // unrotated at the origin.
    if (transform != nullptr)
    {
        m_WorldToLocal = transform->GetWorldToLocalMatrixNoScale();
        m_WorldPosition = transform->GetPosition();
    }
    else
    {
        m_WorldToLocal.SetIdentity();
        m_WorldPosition = Vector3f(0, 0, 0);
    }

    // Intensity multiplies after the colour-space conversion and nothing is clamped: a channel of
    // 1 with intensity 2 gives 2. Alpha takes the intensity but no conversion.
    m_FinalColor = ColorRGBAf(ToActiveColorSpace(m_Color.r) * m_Intensity, ToActiveColorSpace(m_Color.g) * m_Intensity,
                              ToActiveColorSpace(m_Color.b) * m_Intensity, m_Color.a * m_Intensity);

    // A 60 degree spot has a half angle of 30: cotangent 1.732 and bounding factor 1 / 0.866 =
    // 1.155, so range 10 needs a bounding sphere of radius 11.55.
    const float halfAngle = m_SpotAngle * 0.5f * (kPI / 180.0f);
    m_CotanHalfSpotAngle = 1.0f / std::tan(halfAngle);
    // The rim of the cone is the farthest point from the apex: range / cos.
    const float cosine = std::cos(halfAngle);
    m_SpotBoundingFactor = cosine > 1e-6f ? 1.0f / cosine : 1e6f;

    Texture* cookie = GetCookie();
    switch (m_Type)
    {
        case kLightKindSpot:
        {
            m_CookieProjection = kCookieProjectionSpot;
            m_TypeKeyword = kLightKeywordSpot;
            // A spot without its own cookie falls back to the one in the render settings, and to
            // ID 0 if that is missing too.
            Texture* spot = cookie;
            if (spot == nullptr)
                if (RenderSettings* settings = GetRenderSettingsPtr())
                    spot = settings->GetSpotCookie();
            m_LightTextureID = TextureInstanceID(spot);
            break;
        }
        case kLightKindDirectional:
            m_CookieProjection = kCookieProjectionDirectional;
            m_TypeKeyword = cookie != nullptr ? kLightKeywordDirectionalCookie : kLightKeywordDirectional;
            m_LightTextureID = TextureInstanceID(cookie);
            break;
        case kLightKindPoint:
            m_CookieProjection = kCookieProjectionPoint;
            m_TypeKeyword = cookie != nullptr ? kLightKeywordPointCookie : kLightKeywordPoint;
            // Without a cookie the attenuation texture takes the light texture's place, and the
            // keyword chosen above tells the two cases apart.
            m_LightTextureID = TextureInstanceID(cookie != nullptr ? cookie : GetAttenuationTexture());
            break;
        default:
            // Area lights are baked only: nothing of them reaches a shader.
            m_CookieProjection = -1;
            m_LightTextureID = 0;
            break;
    }
    m_DeviceLightValid = false;
}

void Light::SetType(int type)
{
    m_Type = type;
    Precalc();
}

void Light::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    Precalc();
}

void Light::SetIntensity(float intensity)
{
    m_Intensity = std::max(intensity, 0.0f);
    Precalc();
}

void Light::SetRange(float range)
{
    m_Range = std::max(range, 0.0f);
    Precalc();
}

void Light::SetSpotAngle(float angle)
{
    m_SpotAngle = angle;
    Precalc();
}

void Light::SetCookieSize(float size)
{
    m_CookieSize = size;
    Precalc();
}

// No derived value depends on the lightmapping state, so Precalc is not needed; light culling
// reads both fields through their getters.
void Light::SetLightmapping(int mode, bool actuallyLightmapped)
{
    m_LightmappingMode = mode;
    m_ActuallyLightmapped = actuallyLightmapped;
}

void Light::SetDrawHalo(bool draw)
{
    m_DrawHalo = draw;
    UpdateHalo();
}

void Light::SetCookie(Texture* cookie)
{
    m_Cookie = PPtr<Texture>::FromInstanceID(TextureInstanceID(cookie));
    Precalc();
}

void Light::SetFlare(const FlareReference& flare)
{
    m_Flare = flare;
    UpdateFlare();
}

Texture* Light::GetCookie() const
{
    return FindTexture(m_Cookie.GetInstanceID());
}

Texture* Light::GetLightTexture() const
{
    return FindTexture(m_LightTextureID);
}

Vector3f Light::GetWorldForward() const
{
    // Row 2 of the world-to-light rotation is the light's +Z in world space.
    return Vector3f(m_WorldToLocal.Get(2, 0), m_WorldToLocal.Get(2, 1), m_WorldToLocal.Get(2, 2));
}

// The fourth position component tells a place (1) from a direction (0). Each case writes only the
// fields it names, so an area light fills in no more than colour, range and type.
void Light::FillDeviceLightParams(GfxLightDesc& out) const
{
    out.color[0] = m_FinalColor.r;
    out.color[1] = m_FinalColor.g;
    out.color[2] = m_FinalColor.b;
    out.color[3] = m_FinalColor.a;
    out.range = m_Range;
    out.type = m_Type;
    const Vector3f forward = GetWorldForward();
    switch (m_Type)
    {
        case kLightKindSpot:
            out.position[0] = m_WorldPosition.x;
            out.position[1] = m_WorldPosition.y;
            out.position[2] = m_WorldPosition.z;
            out.position[3] = 1.0f;
            out.spotDirection[0] = forward.x;
            out.spotDirection[1] = forward.y;
            out.spotDirection[2] = forward.z;
            out.spotDirection[3] = 0.0f;
            out.quadAtten = QuadraticAttenuation(m_Range);
            out.spotAngle = m_SpotAngle;
            break;
        case kLightKindDirectional:
        case kLightKindPoint:
            if (m_Type == kLightKindDirectional)
            {
                out.position[0] = forward.x;
                out.position[1] = forward.y;
                out.position[2] = forward.z;
                out.position[3] = 0.0f;
                out.quadAtten = 0.0f;
            }
            else
            {
                out.position[0] = m_WorldPosition.x;
                out.position[1] = m_WorldPosition.y;
                out.position[2] = m_WorldPosition.z;
                out.position[3] = 1.0f;
                out.quadAtten = QuadraticAttenuation(m_Range);
            }
            // These kinds have no cone, so they get a fixed direction and an angle of -1, which no
            // valid spot has.
            out.spotDirection[0] = 1.0f;
            out.spotDirection[1] = out.spotDirection[2] = out.spotDirection[3] = 0.0f;
            out.spotAngle = -1.0f;
            break;
        case kLightKindArea:
            break;
        default:
            ErrorStringWithContext("Unsupported light type", GetInstanceID());
            break;
    }
}

void Light::SetDeviceLight(int index, float fade)
{
    if (!m_DeviceLightValid)
    {
        FillDeviceLightParams(m_DeviceLight);
        m_DeviceLightValid = true;
    }
    // The colour is computed from m_FinalColor on each call, not from the record, so fades never
    // pile up: red 2 with fade 0.5 gives 1 every time. Alpha stays unfaded.
    m_DeviceLight.color[0] = m_FinalColor.r * fade;
    m_DeviceLight.color[1] = m_FinalColor.g * fade;
    m_DeviceLight.color[2] = m_FinalColor.b * fade;
    GetGfxDevice().SetLight(index, m_DeviceLight);
}

void Light::SetupColorAndCookie(float scale) const
{
    GetGfxDevice().GetBuiltinParamValues().SetVectorParam(
        kShaderVecLightColor0Forward,
        Vector4f(m_FinalColor.r * scale, m_FinalColor.g * scale, m_FinalColor.b * scale, m_FinalColor.a * scale));
    if (Texture* texture = GetLightTexture())
        if (Quorvane::PropertySheet* global = Quorvane::GetGlobalProperties())
            global->SetTexture(LightTexture0Name(), texture);
}

// An earlier light may have left another type keyword on, so all five go off before one goes on.
// The loop relies on the enum values being table indices 0 to 4.
void Light::SetTypeKeyword() const
{
    for (int keyword = 0; keyword < kLightKeywordCount; ++keyword)
        GlobalShaderKeywords.Disable(keyword);
    GlobalShaderKeywords.Enable(m_TypeKeyword);
}

// A world point passes through worldToLight first and the projection last, which is why
// worldToLight is multiplied in at the end.
void Light::ComputeLightMatrix(const Matrix4x4f& worldToLight, Matrix4x4f& out) const
{
    Matrix4x4f projection;
    switch (m_CookieProjection)
    {
        case kCookieProjectionDirectional:
        {
            // Size 10 gives a scale of 0.1; size 0 gives scale 0 instead of a division by zero.
            const float scale = m_CookieSize != 0.0f ? 1.0f / m_CookieSize : 0.0f;
            projection.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
            projection.Scale(Vector3f(scale, scale, 0.0f));
            break;
        }
        case kCookieProjectionPoint:
        {
            const float scale = m_Range != 0.0f ? 1.0f / m_Range : 0.0f;
            projection.SetScale(Vector3f(scale, scale, scale));
            break;
        }
        case kCookieProjectionSpot:
        {
            const float scale = m_Range != 0.0f ? 1.0f / m_Range : 0.0f;
            // At the cone's edge x = z / cotangent, so x / w' is 0.5 there whatever the angle. The
            // range scaling cancels in that division, but brings z to 1 at full range.
            projection.SetIdentity();
            // w' = z · 2 / cotangent.
            projection.Get(3, 2) = 2.0f / m_CotanHalfSpotAngle;
            projection.Get(3, 3) = 0.0f;
            Matrix4x4f scaling;
            scaling.SetScale(Vector3f(scale, scale, scale));
            projection *= scaling;
            break;
        }
        default:
            return;
    }
    projection *= worldToLight;
    out = projection;
}

// Rejects spot and point lights too small to project. Every other type passes, area lights
// included, so a caller has to filter those itself, as CullLights does.
bool Light::IsValidToRender() const
{
    if (m_Type == kLightKindSpot)
        return m_Range >= 0.001f && m_SpotAngle >= 0.001f;
    if (m_Type == kLightKindPoint)
        return m_Range >= 0.00000001f;
    return true;
}

// UpdateHalo and UpdateFlare read the game object's layer without a null test because this check
// has already ruled null out.
bool Light::IsLightEffectActive() const
{
    Ardyn::GameObject* gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->IsActive() && GetEnabled();
}

// Creates the halo on first need, refreshes it, or removes it once unwanted. Handle 0 means no
// halo, so repeated calls neither add a second one nor remove one twice.
void Light::UpdateHalo()
{
    HaloManager* halos = GetHaloManagerPtr();
    if (halos == nullptr)
        return;
    if (m_DrawHalo && IsLightEffectActive())
    {
        if (m_HaloHandle == 0)
            m_HaloHandle = halos->AddHalo();
        RenderSettings* settings = GetRenderSettingsPtr();
        const float h = settings != nullptr ? settings->GetHaloStrength() : 0.0f;
        // Strength 0.5, intensity 1 and opaque white give factor 0.5 and bytes of 0.5 * 255 + 0.5
        // = 128; range 10 then gives size 5. Alpha counts twice in the alpha byte.
        const float factor = h * m_Intensity * m_Color.a;
        // The clamp must come before the cast, since converting a float outside the range of
        // uint8_t is undefined. Adding 0.5 rounds to nearest.
        auto toByte = [](float value) { return uint8_t(std::min(std::max(value, 0.0f), 1.0f) * 255.0f + 0.5f); };
        const ColorRGBA32 color(toByte(m_Color.r * factor), toByte(m_Color.g * factor), toByte(m_Color.b * factor),
                                toByte(m_Color.a * factor));
        halos->UpdateHalo(m_HaloHandle, m_WorldPosition, color, h * m_Range, 1u << GetGameObject()->GetLayer());
        return;
    }
    if (m_HaloHandle != 0)
    {
        halos->RemoveHalo(m_HaloHandle);
        m_HaloHandle = 0;
    }
}

void Light::UpdateFlare()
{
    FlareManager& flares = GetFlareManager();
    // Flare assets are not stored classes: a reference counts while it names
    // an object (the drawn data is handed to the manager under its ID).
    const bool hasFlare = m_Flare.GetInstanceID() != 0 && FindObjectForInstanceID(m_Flare.GetInstanceID()) != nullptr;
    if (hasFlare && IsLightEffectActive())
    {
        const bool directional = m_Type == kLightKindDirectional;
        const Vector3f place = directional ? GetWorldForward() : m_WorldPosition;
        // No flare is -1 here, unlike the halo's 0; the two tests must not be mixed up.
        if (m_FlareHandle == -1)
            m_FlareHandle = flares.AddFlare();
        RenderSettings* settings = GetRenderSettingsPtr();
        const float brightness = settings != nullptr ? settings->GetFlareStrength() : 1.0f;
        const float fadeSpeed = settings != nullptr ? settings->GetFlareFadeSpeed() : 3.0f;
        flares.UpdateFlare(m_FlareHandle, m_Flare.GetInstanceID(), place, directional, brightness, m_FinalColor,
                           fadeSpeed, 1u << GetGameObject()->GetLayer(), 6);
        return;
    }
    if (m_FlareHandle != -1)
    {
        flares.RemoveFlare(m_FlareHandle);
        m_FlareHandle = -1;
    }
}

// Delist and the destructor both come here, and the reset handles turn the second call into a
// no-op. The halo handle is cleared even when its manager is gone.
void Light::RemoveEffects()
{
    if (m_HaloHandle != 0)
    {
        if (HaloManager* halos = GetHaloManagerPtr())
            halos->RemoveHalo(m_HaloHandle);
        m_HaloHandle = 0;
    }
    if (m_FlareHandle != -1)
    {
        GetFlareManager().RemoveFlare(m_FlareHandle);
        m_FlareHandle = -1;
    }
}

void SetupVertexLights(int count, const CulledLight* const* lights)
{
    // A negative count becomes 0, and count 12 on a device with 8 slots uses the first 8, so the
    // caller's order decides which lights are kept.
    const int n = std::max(0, std::min(count, GetGpuCaps().maxLights));
    for (int i = 0; i < n; ++i)
        lights[i]->light->SetDeviceLight(i, lights[i]->fade);
    GetGfxDevice().SetLightCount(n);
}

void SetupLightScissor(const Rectf& normalizedRect, const int viewport[4], bool renderTarget, GfxDevice& device)
{
    // viewport holds x, y, width and height. A normalized x of 0.25 in an 800 pixel wide viewport
    // becomes 200, and the viewport's own origin is added only outside render targets.
    Rectf rect(normalizedRect.x * float(viewport[2]), normalizedRect.y * float(viewport[3]),
               normalizedRect.width * float(viewport[2]), normalizedRect.height * float(viewport[3]));
    if (!renderTarget)
    {
        rect.x += float(viewport[0]);
        rect.y += float(viewport[1]);
    }
    const RectInt pixels = FlipRectForDevice(RectfToRectInt(rect));
    device.SetScissorRect(pixels.x, pixels.y, pixels.width, pixels.height);
}

void ApplyLightScissor(int enable, const RectInt& rect, GfxDevice& device)
{
    if (enable == 1)
        device.SetScissorRect(rect.x, rect.y, rect.width, rect.height);
    else
        device.DisableScissor();
}

// Range 10 gives 0.25. In 1 / (1 + d² * value) that leaves 1 / 26, about 4 percent, at full range.
float QuadraticAttenuation(float range)
{
    return 25.0f / (range * range);
}

float AttenuationAtSqrDistance(float sqrDistance, float range)
{
    return 1.0f / (1.0f + sqrDistance * 25.0f / (range * range));
}

float LightAttenuationCurve(float x)
{
    const float a = 1.0f / (1.0f + 25.0f * x);
    if (x < 0.64000005f)
        return a;
    if (x > 1.0f)
        return 0.0f;
    // At x = 0.82, halfway through the fade, a = 1 / 21.5 = 0.0465 and the result is 0.0233. The
    // factor is 1 where the fade starts and 0 at x = 1, so the curve has no jump.
    return a * (1.0f - (x - 0.64000005f) / 0.35999995f);
}

IMPLEMENT_OBJECT_CLASS(Light, &Light::InitializeClass)
