/*
 * Keeps a scene's fog, ambient, halo, flare and spot cookie settings and passes them to the
 * graphics device and the global shader properties. Loading applies fog and the halo texture, and
 * their setters apply them again at once; ambient light reaches the device only through
 * ApplyAmbient, and the spot cookie is looked up on request. Colours are stored unconverted and go
 * through the sRGB curve each time they are applied in linear colour space.
 */
#include "Runtime/Camera/RenderSettings.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Camera/CameraUtilities.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/SceneLightList.h"
#include "Runtime/Camera/SceneRenderSwitches.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Serialize/BuiltinResources.h"
#include "Runtime/Serialize/RenameTables.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"

namespace
{
const TransferMetaFlags kMetaSceneViewSetting = 2048;
// Shared by the constructor and Reset, so a new object and a reset one start with the same
// colours.
const ColorRGBAf kDefaultFogColor(0.5f, 0.5f, 0.5f, 1.0f);
const ColorRGBAf kDefaultAmbient(0.2f, 0.2f, 0.2f, 1.0f);

const FastPropertyName& LightTextureB0Name()
{
    // Built on the first call rather than during static initialization, and then reused.
    static const FastPropertyName name("_LightTextureB0");
    return name;
}

const FastPropertyName& HaloFalloffName()
{
    static const FastPropertyName name("_HaloFalloff");
    return name;
}

// r, g, b through the sRGB curve in linear colour space; alpha as it is.
ColorRGBAf InColorSpace(const ColorRGBAf& color, int colorSpace)
{
    if (colorSpace != 1)
        return color;
    return ColorRGBAf(GammaToLinearSpace(color.r), GammaToLinearSpace(color.g), GammaToLinearSpace(color.b), color.a);
}

Texture2D* FindTexture2D(int instanceID)
{
    // ID 0 means no texture. An object that is not found or is not a Texture2D also gives null,
    // which lets the callers fall back to a builtin one.
    return instanceID != 0 ? dynamic_cast<Texture2D*>(FindObjectForInstanceID(instanceID)) : nullptr;
}
} // namespace

RenderSettings::RenderSettings(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_FogColor(kDefaultFogColor), m_AmbientLight(kDefaultAmbient)
{
}

RenderSettings::~RenderSettings() = default;

void RenderSettings::InitializeClass()
{
    // Pairs the field name m_Ambient with m_AmbientLight, the name under which Transfer handles
    // the value.
    RegisterFieldRename("RenderSettings", "m_Ambient", "m_AmbientLight");
    // Counterpart of DestroySceneLightList in CleanupClass.
    CreateSceneLightList();
}

void RenderSettings::PostInitializeClass()
{
    // Without a device (runs without graphics, tests) they are made when a
    // scene's render settings first load.
    if (IsGfxDevicePresent())
        InitBuiltinTextures();
}

void RenderSettings::CleanupClass()
{
    CleanupBuiltinTextures();
    DestroySceneLightList();
}

template <class TransferFunction> void RenderSettings::Transfer(TransferFunction& transfer)
{
    // The names and the order of these calls define the saved layout, so changing either affects
    // existing data. Align follows the single bool so that the colour after it starts on an
    // aligned position.
    transfer.Transfer(m_Fog, "m_Fog", kMetaSceneViewSetting);
    transfer.Align();
    transfer.Transfer(m_FogColor, "m_FogColor", kMetaSceneViewSetting);
    transfer.Transfer(m_FogMode, "m_FogMode", kMetaSceneViewSetting);
    transfer.Transfer(m_FogDensity, "m_FogDensity", kMetaSceneViewSetting);
    transfer.Transfer(m_LinearFogStart, "m_LinearFogStart", kMetaSceneViewSetting);
    transfer.Transfer(m_LinearFogEnd, "m_LinearFogEnd", kMetaSceneViewSetting);
    transfer.Transfer(m_AmbientLight, "m_AmbientLight", kMetaSceneViewSetting);
    transfer.Transfer(m_SkyboxMaterial, "m_SkyboxMaterial", kMetaSceneViewSetting);
    transfer.Transfer(m_HaloStrength, "m_HaloStrength");
    transfer.Transfer(m_FlareStrength, "m_FlareStrength");
    transfer.Transfer(m_FlareFadeSpeed, "m_FlareFadeSpeed");
    transfer.Transfer(m_HaloTexture, "m_HaloTexture");
    transfer.Transfer(m_SpotCookie, "m_SpotCookie");
    Super::Transfer(transfer);
}

// Changes the fields only. The device keeps its earlier values until ApplyFog, ApplyAmbient and
// ApplyHaloTexture run.
void RenderSettings::Reset()
{
    Super::Reset();
    m_Fog = false;
    m_FogColor = kDefaultFogColor;
    m_FogMode = 3;
    m_FogDensity = 0.01f;
    m_LinearFogStart = 0.0f;
    m_LinearFogEnd = 300.0f;
    m_AmbientLight = kDefaultAmbient;
    m_SkyboxMaterial = MaterialReference();
    m_HaloStrength = 0.5f;
    m_FlareStrength = 1.0f;
    m_FlareFadeSpeed = 3.0f;
    m_HaloTexture = PPtr<Texture2D>();
    m_SpotCookie = PPtr<Texture2D>();
}

void RenderSettings::CheckConsistency()
{
    Super::CheckConsistency();
    // Loaded data can hold any number, so both values are brought into 0 to 1: 1.5 becomes 1 and
    // -0.2 becomes 0.
    m_FogDensity = std::min(std::max(m_FogDensity, 0.0f), 1.0f);
    m_HaloStrength = std::min(std::max(m_HaloStrength, 0.0f), 1.0f);
}

void RenderSettings::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    // Has to come first, because the attenuation texture and the default halo used below are among
    // the builtin textures.
    if (!AreBuiltinTexturesCreated())
        InitBuiltinTextures();
    if (Quorvane::PropertySheet* global = Quorvane::GetGlobalProperties())
        if (Texture2D* attenuation = GetAttenuationTexture())
            global->SetTexture(LightTextureB0Name(), attenuation);
    ApplyFog();
    ApplyHaloTexture();
    GetGfxDevice().SetLightCount(0);
    // Bit 0 of mode suppresses the refresh of the lights: modes 1 and 3 skip it, 0 and 2 run it.
    if ((mode & 1) == 0)
        UpdateLightEffects();
}

void RenderSettings::ApplyFog() const
{
    ApplyFog(GetActiveColorSpace());
}

void RenderSettings::ApplyFog(int colorSpace) const
{
    // Mode 0 stands for no fog, whatever m_FogMode holds; the stored mode is kept for when fog is
    // switched on again.
    SetSceneFogMode(m_Fog ? m_FogMode : 0);
    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    // With fog off the parameters are still written, so none are left over from an earlier scene.
    // They then describe a fog of zero density that starts 10000 units away.
    const float start = m_Fog ? m_LinearFogStart : 10000.0f;
    const float end = m_Fog ? m_LinearFogEnd : 20000.0f;
    const float density = m_Fog ? m_FogDensity : 0.0f;
    // The single value is repeated in all four components, so it can be read from any of them.
    values.SetVectorParam(kShaderVecFogStart, Vector4f(start, start, start, start));
    values.SetVectorParam(kShaderVecFogEnd, Vector4f(end, end, end, end));
    values.SetVectorParam(kShaderVecFogDensity, Vector4f(density, density, density, density));
    const ColorRGBAf color = InColorSpace(m_FogColor, colorSpace);
    values.SetVectorParam(kShaderVecFogColor, Vector4f(color.r, color.g, color.b, color.a));
}

ColorRGBAf RenderSettings::GetAmbientLightInActiveColorSpace() const
{
    return InColorSpace(m_AmbientLight, GetActiveColorSpace());
}

void RenderSettings::ApplyAmbient() const
{
    ApplyAmbient(GetActiveColorSpace());
}

void RenderSettings::ApplyAmbient(int colorSpace) const
{
    const ColorRGBAf color = InColorSpace(m_AmbientLight, colorSpace);
    // Halved after the colour conversion, because the curve is not linear and the other order
    // would give a different colour. Without conversion the default ambient 0.2 becomes 0.1 and
    // its alpha 1 becomes 0.5. GetAmbientLightInActiveColorSpace returns the colour without this
    // halving.
    const float halved[4] = {color.r * 0.5f, color.g * 0.5f, color.b * 0.5f, color.a * 0.5f};
    GetGfxDevice().SetAmbientColor(halved);
}

void RenderSettings::ApplyHaloTexture()
{
    Quorvane::PropertySheet* global = Quorvane::GetGlobalProperties();
    if (global == nullptr)
        return;
    Texture2D* halo = FindTexture2D(m_HaloTexture.GetInstanceID());
    // The scene's own texture wins over the builtin one. If neither exists, the global property
    // keeps the texture it had.
    if (halo == nullptr)
        halo = GetHaloTexture();
    if (halo != nullptr)
        global->SetTexture(HaloFalloffName(), halo);
}

void RenderSettings::UpdateLightEffects()
{
    std::vector<Object*> lights;
    Object::FindAllDerivedObjectPointers(ClassID::Light, &lights, false);
    for (Object* object : lights)
    {
        // The search returns plain Object pointers, so each is checked before the Light methods
        // are called.
        Light* light = dynamic_cast<Light*>(object);
        if (light == nullptr)
            continue;
        light->UpdateHalo();
        light->UpdateFlare();
    }
}

float RenderSettings::FogFactorAt(float distance) const
{
    if (!m_Fog)
        return 0.0f;
    const float x = distance * m_FogDensity;
    // Squared exponential falloff from density alone; the fog mode and the linear range play no
    // part. Density 0.01 at distance 100 gives x = 1 and a factor of about 0.63; distance 0 gives
    // 0.
    return 1.0f - std::exp(-(x * x));
}

Texture2D* RenderSettings::GetSpotCookie()
{
    if (Texture2D* cookie = FindTexture2D(m_SpotCookie.GetInstanceID()))
        return cookie;
    // 0 means not resolved yet. A failed lookup leaves it at 0, so the next call tries again,
    // while a found texture is remembered by ID.
    if (m_DefaultSpotCookieID == 0)
    {
        Object* builtin = GetBuiltinResources().Get(ClassID::Texture2D, "Soft.psd");
        m_DefaultSpotCookieID = builtin != nullptr ? builtin->GetInstanceID() : 0;
    }
    // Resolved from the ID on each call, so the result is null, not a stale pointer, if the
    // texture has gone.
    return FindTexture2D(m_DefaultSpotCookieID);
}

void RenderSettings::SetUseFog(bool fog)
{
    m_Fog = fog;
    ApplyFog();
}

void RenderSettings::SetFogMode(int mode)
{
    m_FogMode = mode;
    ApplyFog();
}

void RenderSettings::SetFogColor(const ColorRGBAf& color)
{
    m_FogColor = color;
    ApplyFog();
}

void RenderSettings::SetFogDensity(float density)
{
    // The same limits as in CheckConsistency, applied here because the value goes straight to the
    // device.
    m_FogDensity = std::min(std::max(density, 0.0f), 1.0f);
    ApplyFog();
}

void RenderSettings::SetLinearFog(float start, float end)
{
    // Both ends are stored before the single ApplyFog, so the device never receives a new start
    // with an old end. They are taken as given, without a check of their order.
    m_LinearFogStart = start;
    m_LinearFogEnd = end;
    ApplyFog();
}

void RenderSettings::SetHaloTexture(Texture2D* texture)
{
    // Null is stored as ID 0, which makes ApplyHaloTexture fall back to the builtin halo.
    m_HaloTexture = PPtr<Texture2D>::FromInstanceID(texture != nullptr ? texture->GetInstanceID() : 0);
    ApplyHaloTexture();
}

void RenderSettings::SetSpotCookie(Texture2D* texture)
{
    // Nothing is pushed here; GetSpotCookie reads the reference when asked, and null brings back
    // the builtin cookie.
    m_SpotCookie = PPtr<Texture2D>::FromInstanceID(texture != nullptr ? texture->GetInstanceID() : 0);
}

// Hands the class its three static hooks: setup, later setup for the builtin textures, and
// cleanup, which undoes both.
IMPLEMENT_OBJECT_CLASS(RenderSettings, &RenderSettings::InitializeClass, &RenderSettings::PostInitializeClass,
                       &RenderSettings::CleanupClass)
