#pragma once

// The project's named quality levels, lowest first, and the index of the one
// in use. A stored user preference can override the index when the manager
// is loaded; the texture and level-of-detail parts of the current level are
// pushed into the engine on load and after every level load, the rest is
// read by the renderer, shadows, skinning and particles when they need it.

#include "Runtime/Core/EngineString.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ManagerContext.h"

#include <vector>

// One quality level. A default level has the values of "Fastest".
struct QualitySetting
{
    QualitySetting();

    static const char* GetTypeString() { return "QualitySetting"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    EngineString name;
    int pixelLightCount;
    int shadows; // 0 none, 1 hard only, 2 hard and soft
    int shadowResolution;
    int shadowProjection;
    int shadowCascades;
    float shadowDistance;
    int blendWeights;
    int textureQuality;      // global texture limit
    int anisotropicTextures; // global anisotropic filtering mode
    int antiAliasing;        // multisample count 0, 2, 4 or 8
    int vSyncCount;
    bool softParticles;
    bool softVegetation;
    float lodBias;
    int maximumLODLevel;
    int particleRaycastBudget;

    // Clamps every value into the range the engine can use.
    void CheckConsistency();
};

// Where the current level is pushed. The texture code and the level-of-detail
// manager sit above this layer and install these when they start; a null
// entry is skipped (no LOD manager means no LOD settings).
struct QualitySettingsTargets
{
    void (*setAnisotropicFilteringMode)(int mode);
    // reload: upload every loaded texture again when the limit changes.
    void (*setMasterTextureLimit)(int limit, bool reload);
    void (*setLODBias)(float bias);
    void (*setMaximumLODLevel)(int level);
};
QualitySettingsTargets& GetQualitySettingsTargets();

class QualitySettings : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(QualitySettings, GlobalGameManager)

public:
    enum
    {
        kBuiltinLevelCount = 6,
        kDefaultLevel = 3, // "Good"
    };

    QualitySettings(MemoryLabel label, ObjectCreationMode mode);

    // Installs the six built-in levels and selects "Good".
    void Reset() override;
    void CheckConsistency() override;
    // Applies the "ArdynGraphicsQuality" preference, then the current level.
    void OnLoaded(int mode) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    // Pushes the current level's texture and level-of-detail settings.
    void ApplySettings();

    // A negative preference selects the lowest level, a large one the highest.
    void SelectLevelFromPreference(int preference);

    static QualitySetting GetBuiltinLevel(int index);

    // The level in use; a default level while the list is still empty.
    const QualitySetting& GetCurrent() const;
    int GetCurrentIndex() const { return m_CurrentQuality; }
    void SetCurrentIndex(int index) { m_CurrentQuality = index; }
    int GetStrippedMaximumLODLevel() const { return m_StrippedMaximumLODLevel; }
    void SetStrippedMaximumLODLevel(int level) { m_StrippedMaximumLODLevel = level; }
    std::vector<QualitySetting>& GetLevels() { return m_QualitySettings; }
    const std::vector<QualitySetting>& GetLevels() const { return m_QualitySettings; }

protected:
    ~QualitySettings() override;

private:
    std::vector<QualitySetting> m_QualitySettings;
    int m_StrippedMaximumLODLevel;
    int m_CurrentQuality;
};

inline QualitySettings& GetQualitySettings()
{
    return static_cast<QualitySettings&>(GetManagerByIndex(kQualitySettingsSlot));
}
inline QualitySettings* GetQualitySettingsPtr()
{
    return static_cast<QualitySettings*>(GetManagerPtrByIndex(kQualitySettingsSlot));
}

// The current level's shadow distance.
float GetCurrentShadowDistance();
