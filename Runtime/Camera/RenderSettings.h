#pragma once

// A scene's render settings (manager slot 18): fog, ambient light, the
// default skybox material, halo and flare strengths, the halo texture and
// the spot cookie. Loading them hands fog and the light textures to the
// device and the global shader properties.

#include "Runtime/Camera/StoredReference.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/PPtr.h"

class RenderSettings : public LevelGameManager
{
    DECLARE_OBJECT_CLASS(RenderSettings, LevelGameManager)

public:
    RenderSettings(MemoryLabel label, ObjectCreationMode mode);

    // The old field name and the scene's light list.
    static void InitializeClass();
    // The built-in light textures.
    static void PostInitializeClass();
    static void CleanupClass();

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    void Reset() override;
    void CheckConsistency() override;
    void OnLoaded(int mode) override;

    // The fog mode (0 without fog) and the fog built-ins, the colour in the
    // given colour space (1 linear; by default the active one).
    void ApplyFog() const;
    void ApplyFog(int colorSpace) const;
    // Half the ambient light, in the colour space, as the device's ambient
    // colour.
    void ApplyAmbient() const;
    void ApplyAmbient(int colorSpace) const;
    void ApplyHaloTexture();
    // Every light's halo and flare.
    void UpdateLightEffects();
    // 0 without fog, else 1 - e^-(distance · density)².
    float FogFactorAt(float distance) const;
    // The stored cookie, or the built-in "Soft.psd".
    Texture2D* GetSpotCookie();

    bool GetUseFog() const { return m_Fog; }
    void SetUseFog(bool fog);
    int GetFogMode() const { return m_FogMode; }
    void SetFogMode(int mode);
    const ColorRGBAf& GetFogColor() const { return m_FogColor; }
    void SetFogColor(const ColorRGBAf& color);
    float GetFogDensity() const { return m_FogDensity; }
    void SetFogDensity(float density);
    float GetLinearFogStart() const { return m_LinearFogStart; }
    float GetLinearFogEnd() const { return m_LinearFogEnd; }
    void SetLinearFog(float start, float end);
    const ColorRGBAf& GetAmbientLight() const { return m_AmbientLight; }
    void SetAmbientLight(const ColorRGBAf& color) { m_AmbientLight = color; }
    // The ambient light with r, g, b linear in linear colour space.
    ColorRGBAf GetAmbientLightInActiveColorSpace() const;
    const MaterialReference& GetSkyboxMaterial() const { return m_SkyboxMaterial; }
    void SetSkyboxMaterial(const MaterialReference& material) { m_SkyboxMaterial = material; }
    float GetHaloStrength() const { return m_HaloStrength; }
    float GetFlareStrength() const { return m_FlareStrength; }
    float GetFlareFadeSpeed() const { return m_FlareFadeSpeed; }
    int GetHaloTextureID() const { return m_HaloTexture.GetInstanceID(); }
    void SetHaloTexture(Texture2D* texture);
    void SetSpotCookie(Texture2D* texture);

protected:
    ~RenderSettings() override;

private:
    bool m_Fog = false;
    ColorRGBAf m_FogColor;
    int m_FogMode = 3;
    float m_FogDensity = 0.01f;
    float m_LinearFogStart = 0.0f;
    float m_LinearFogEnd = 300.0f;
    ColorRGBAf m_AmbientLight;
    MaterialReference m_SkyboxMaterial;
    float m_HaloStrength = 0.5f;
    float m_FlareStrength = 1.0f;
    float m_FlareFadeSpeed = 3.0f;
    // Textures are looked up by instance ID each time, so one destroyed
    // since is never reached.
    PPtr<Texture2D> m_HaloTexture;
    PPtr<Texture2D> m_SpotCookie;
    int m_DefaultSpotCookieID = 0;
};

// None before the level's managers exist.
inline RenderSettings* GetRenderSettingsPtr()
{
    return static_cast<RenderSettings*>(GetManagerPtrByIndex(kRenderSettingsSlot));
}
