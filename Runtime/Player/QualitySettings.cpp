/*
 * Builds, repairs, selects and publishes graphics quality levels. A constant table supplies the
 * built-in levels, both for a reset and for a list that turns out empty. After loading, a
 * preference picks the index and ApplySettings hands part of that level to callbacks held in one
 * file-wide table, which other code fills through GetQualitySettingsTargets. Readers go through
 * GetCurrent, which tolerates an index outside the list. The Transfer templates are defined here,
 * ahead of the class macro, so only this source file can instantiate them implicitly.
 */
#include "Runtime/Player/QualitySettings.h"

#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Player/IntegerPreferences.h"

#include <algorithm>

namespace
{
// Rows are initialised by position, so a new or moved member must be matched in every row of the
// table. The member order differs from QualitySetting's, which is why FillLevel copies by name.
struct BuiltinLevel
{
    const char* name;
    int pixelLightCount, shadows, shadowResolution, shadowProjection, shadowCascades;
    float shadowDistance;
    int blendWeights, textureQuality, anisotropicTextures, antiAliasing;
    bool softParticles, softVegetation;
    int vSyncCount;
    float lodBias;
    int maximumLODLevel, particleRaycastBudget;
};

// Holds only literals and is therefore initialised before any constructor runs, so even a
// QualitySetting with static storage finds its values here. The row index is the level index, and
// kDefaultLevel (3) has to stay on "Good".
const BuiltinLevel kBuiltinLevels[QualitySettings::kBuiltinLevelCount] = {
    {"Fastest", 0, 0, 0, 1, 1, 15.0f, 1, 1, 0, 0, false, false, 0, 0.3f, 0, 4},
    {"Fast", 0, 0, 0, 1, 1, 20.0f, 2, 0, 0, 0, false, false, 0, 0.4f, 0, 16},
    {"Simple", 1, 1, 0, 1, 1, 20.0f, 2, 0, 1, 0, false, false, 0, 0.7f, 0, 64},
    {"Good", 2, 2, 1, 1, 2, 40.0f, 2, 0, 1, 0, false, true, 1, 1.0f, 0, 256},
    {"Beautiful", 3, 2, 2, 1, 2, 70.0f, 4, 0, 2, 2, true, true, 1, 1.5f, 0, 1024},
    {"Fantastic", 4, 2, 2, 1, 4, 150.0f, 4, 0, 2, 2, true, true, 1, 2.0f, 0, 4096},
};

void FillLevel(QualitySetting& level, const BuiltinLevel& values)
{
    level.name = values.name;
    level.pixelLightCount = values.pixelLightCount;
    level.shadows = values.shadows;
    level.shadowResolution = values.shadowResolution;
    level.shadowProjection = values.shadowProjection;
    level.shadowCascades = values.shadowCascades;
    level.shadowDistance = values.shadowDistance;
    level.blendWeights = values.blendWeights;
    level.textureQuality = values.textureQuality;
    level.anisotropicTextures = values.anisotropicTextures;
    level.antiAliasing = values.antiAliasing;
    level.softParticles = values.softParticles;
    level.softVegetation = values.softVegetation;
    level.vSyncCount = values.vSyncCount;
    level.lodBias = values.lodBias;
    level.maximumLODLevel = values.maximumLODLevel;
    level.particleRaycastBudget = values.particleRaycastBudget;
}

QualitySettingsTargets gTargets = {nullptr, nullptr, nullptr, nullptr};
} // namespace

// Hands out the table itself for writing. Installing a callback pushes nothing by itself; it first
// receives values at the next ApplySettings.
QualitySettingsTargets& GetQualitySettingsTargets()
{
    return gTargets;
}

QualitySetting::QualitySetting()
{
    FillLevel(*this, kBuiltinLevels[0]);
}

void QualitySetting::CheckConsistency()
{
    pixelLightCount = std::max(pixelLightCount, 0);
    shadows = std::clamp(shadows, 0, 2);
    shadowResolution = std::clamp(shadowResolution, 0, 3);
    shadowProjection = std::clamp(shadowProjection, 0, 1);
    // Three cascades become two, so 1, 2 and 4 are the possible results; 9 is first clamped to 4.
    shadowCascades = std::clamp(shadowCascades, 1, 4);
    if (shadowCascades == 3)
        shadowCascades = 2;
    // Rounds down to a supported sample count: 1 or a negative number gives 0, 3 gives 2, 6 gives
    // 4 and 16 gives 8.
    if (antiAliasing <= 1)
        antiAliasing = 0;
    else if (antiAliasing <= 3)
        antiAliasing = 2;
    else if (antiAliasing <= 7)
        antiAliasing = 4;
    else
        antiAliasing = 8;
    // Written so that NaN ends up at 0 as well.
    if (!(shadowDistance >= 0.0f))
        shadowDistance = 0.0f;
    // As with cascades, a count of 3 drops to 2, leaving 1, 2 or 4.
    blendWeights = std::clamp(blendWeights, 1, 4);
    if (blendWeights == 3)
        blendWeights = 2;
    textureQuality = std::clamp(textureQuality, 0, 10);
    anisotropicTextures = std::clamp(anisotropicTextures, 0, 3);
    vSyncCount = std::clamp(vSyncCount, 0, 2);
    // The negated comparison also turns NaN into 0.
    if (!(lodBias > 0.0f))
        lodBias = 0.0f;
    maximumLODLevel = std::clamp(maximumLODLevel, 0, 7);
}

QualitySettings::QualitySettings(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_StrippedMaximumLODLevel(0), m_CurrentQuality(0)
{
}

QualitySettings::~QualitySettings() = default;

// Returns a copy the caller may alter. An index outside the table is clamped, so 9 yields
// "Fantastic" and -1 yields "Fastest".
QualitySetting QualitySettings::GetBuiltinLevel(int index)
{
    QualitySetting level;
    FillLevel(level, kBuiltinLevels[std::clamp(index, 0, kBuiltinLevelCount - 1)]);
    return level;
}

void QualitySettings::Reset()
{
    Super::Reset();
    m_QualitySettings.clear();
    for (int i = 0; i < kBuiltinLevelCount; ++i)
        m_QualitySettings.push_back(GetBuiltinLevel(i));
    m_CurrentQuality = kDefaultLevel;
}

void QualitySettings::CheckConsistency()
{
    Super::CheckConsistency();
    // Must come before the index clamp: with no levels the upper bound would be -1, below the
    // lower bound, which std::clamp does not allow.
    if (m_QualitySettings.empty())
        m_QualitySettings.push_back(GetBuiltinLevel(kDefaultLevel));
    for (QualitySetting& level : m_QualitySettings)
        level.CheckConsistency();
    m_CurrentQuality = std::clamp(m_CurrentQuality, 0, (int)m_QualitySettings.size() - 1);
}

// The result refers either to a list element, and is then invalidated when the list is changed, or
// to a shared constant level with the values of "Fastest".
const QualitySetting& QualitySettings::GetCurrent() const
{
    static const QualitySetting kDefault;
    if (m_CurrentQuality < 0 || m_CurrentQuality >= (int)m_QualitySettings.size())
        return kDefault;
    return m_QualitySettings[m_CurrentQuality];
}

void QualitySettings::SelectLevelFromPreference(int preference)
{
    // With six levels a preference of 8 gives 5. For an empty list the inner minimum is -1 and the
    // outer maximum brings it back to 0.
    if (preference < 0)
        m_CurrentQuality = 0;
    else
        m_CurrentQuality = std::max(0, std::min(preference, (int)m_QualitySettings.size() - 1));
}

void QualitySettings::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    // The loaded index is passed along as the fallback value. Selection has to precede
    // ApplySettings, or the callbacks would get the values of the previously selected level.
    SelectLevelFromPreference(GetIntPreference("ArdynGraphicsQuality", m_CurrentQuality));
    ApplySettings();
}

void QualitySettings::ApplySettings()
{
    if (m_QualitySettings.empty())
        return;
    const QualitySetting& level = GetCurrent();
    if (gTargets.setAnisotropicFilteringMode != nullptr)
        gTargets.setAnisotropicFilteringMode(level.anisotropicTextures);
    if (gTargets.setMasterTextureLimit != nullptr)
        gTargets.setMasterTextureLimit(level.textureQuality, true);
    if (gTargets.setLODBias != nullptr)
        gTargets.setLODBias(level.lodBias);
    if (gTargets.setMaximumLODLevel != nullptr)
    {
        // The build stripped the levels below m_StrippedMaximumLODLevel.
        int maximumLevel = level.maximumLODLevel;
        // While the game runs, a level asking for 0 with 2 stripped pushes 2; otherwise the
        // level's own value goes out unchanged.
        if (IsGameRunning())
            maximumLevel = std::max(maximumLevel, m_StrippedMaximumLODLevel);
        gTargets.setMaximumLODLevel(maximumLevel);
    }
}

// Goes through GetCurrent, so it answers 15, the distance of "Fastest", while there are no levels.
float GetCurrentShadowDistance()
{
    return GetQualitySettings().GetCurrent().shadowDistance;
}

namespace
{
const TransferMetaFlags kQualityMetaFlag = 2048;
}

// The order of these calls is the stored order, which places vSyncCount after the two bools,
// unlike the declaration. The Align after them puts the following integer back on an aligned
// position.
template <class TransferFunction>
void QualitySetting::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(name, "name", kQualityMetaFlag);
    transfer.Transfer(pixelLightCount, "pixelLightCount", kQualityMetaFlag);
    transfer.Transfer(shadows, "shadows", kQualityMetaFlag);
    transfer.Transfer(shadowResolution, "shadowResolution", kQualityMetaFlag);
    transfer.Transfer(shadowProjection, "shadowProjection", kQualityMetaFlag);
    transfer.Transfer(shadowCascades, "shadowCascades", kQualityMetaFlag);
    transfer.Transfer(shadowDistance, "shadowDistance", kQualityMetaFlag);
    transfer.Transfer(blendWeights, "blendWeights", kQualityMetaFlag);
    transfer.Transfer(textureQuality, "textureQuality", kQualityMetaFlag);
    transfer.Transfer(anisotropicTextures, "anisotropicTextures", kQualityMetaFlag);
    transfer.Transfer(antiAliasing, "antiAliasing", kQualityMetaFlag);
    transfer.Transfer(softParticles, "softParticles", kQualityMetaFlag);
    transfer.Transfer(softVegetation, "softVegetation", kQualityMetaFlag | 1);
    transfer.Align();
    transfer.Transfer(vSyncCount, "vSyncCount", kQualityMetaFlag);
    transfer.Transfer(lodBias, "lodBias", kQualityMetaFlag);
    transfer.Transfer(maximumLODLevel, "maximumLODLevel", kQualityMetaFlag);
    transfer.Transfer(particleRaycastBudget, "particleRaycastBudget", kQualityMetaFlag);
    transfer.Align();
}

template <class TransferFunction>
void QualitySettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(5);
    transfer.Transfer(m_CurrentQuality, "m_CurrentQuality", kQualityMetaFlag);
    transfer.Transfer(m_QualitySettings, "m_QualitySettings", kQualityMetaFlag);
    transfer.Transfer(m_StrippedMaximumLODLevel, "m_StrippedMaximumLODLevel");
}

IMPLEMENT_OBJECT_CLASS(QualitySettings)
