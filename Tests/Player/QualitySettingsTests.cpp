#include "Runtime/Player/QualitySettings.h"

#include "Runtime/Player/PlayerPrefsSeam.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
std::map<std::string, int> gStoredPreferences;

int ReadStoredPreference(const std::string& key, int defaultValue)
{
    std::map<std::string, int>::const_iterator found = gStoredPreferences.find(key);
    return found == gStoredPreferences.end() ? defaultValue : found->second;
}

struct PushedSettings
{
    std::vector<int> anisotropic;
    std::vector<std::pair<int, bool>> textureLimit;
    std::vector<float> lodBias;
    std::vector<int> maximumLOD;
};
PushedSettings gPushed;

class QualitySettingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        gStoredPreferences.clear();
        gPushed = PushedSettings();
        SetPlayerPrefsGetIntHook(ReadStoredPreference);
    }
    void TearDown() override
    {
        SetPlayerPrefsGetIntHook(nullptr);
        GetQualitySettingsTargets() = QualitySettingsTargets{nullptr, nullptr, nullptr, nullptr};
    }

    static void InstallRecordingTargets(bool withLODManager)
    {
        QualitySettingsTargets& targets = GetQualitySettingsTargets();
        targets.setAnisotropicFilteringMode = [](int mode) { gPushed.anisotropic.push_back(mode); };
        targets.setMasterTextureLimit = [](int limit, bool reload) { gPushed.textureLimit.push_back({limit, reload}); };
        targets.setLODBias = nullptr;
        targets.setMaximumLODLevel = nullptr;
        if (withLODManager)
        {
            targets.setLODBias = [](float bias) { gPushed.lodBias.push_back(bias); };
            targets.setMaximumLODLevel = [](int level) { gPushed.maximumLOD.push_back(level); };
        }
    }
};

TEST_F(QualitySettingsTest, ResetInstallsTheSixBuiltinLevelsAndSelectsGood)
{
    QualitySettings settings;
    EXPECT_TRUE(settings.GetLevels().empty());
    settings.Reset();
    const char* names[] = {"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};
    ASSERT_EQ(6u, settings.GetLevels().size());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(names[i], settings.GetLevels()[i].name);
    EXPECT_EQ(3, settings.GetCurrentIndex());

    const QualitySetting& fantastic = settings.GetLevels()[5];
    EXPECT_EQ(4, fantastic.pixelLightCount);
    EXPECT_EQ(4, fantastic.shadowCascades);
    EXPECT_EQ(150.0f, fantastic.shadowDistance);
    EXPECT_EQ(2, fantastic.antiAliasing);
    EXPECT_TRUE(fantastic.softParticles);
    EXPECT_EQ(2.0f, fantastic.lodBias);
    EXPECT_EQ(4096, fantastic.particleRaycastBudget);

    QualitySetting fallback;
    EXPECT_EQ(1, fallback.textureQuality); // a default level is "Fastest"
    EXPECT_EQ(15.0f, fallback.shadowDistance);
    EXPECT_EQ(0.3f, fallback.lodBias);
}

TEST_F(QualitySettingsTest, EmptyListBecomesOneLevelNamedGood)
{
    QualitySettings settings;
    settings.SetCurrentIndex(4);
    settings.CheckConsistency();
    ASSERT_EQ(1u, settings.GetLevels().size());
    const QualitySetting& good = settings.GetLevels()[0];
    EXPECT_EQ("Good", good.name);
    EXPECT_EQ(2, good.pixelLightCount);
    EXPECT_EQ(2, good.shadows);
    EXPECT_EQ(1, good.shadowResolution);
    EXPECT_EQ(2, good.shadowCascades);
    EXPECT_EQ(40.0f, good.shadowDistance);
    EXPECT_TRUE(good.softVegetation);
    EXPECT_EQ(1, good.vSyncCount);
    EXPECT_EQ(256, good.particleRaycastBudget);
    EXPECT_EQ(0, settings.GetCurrentIndex());
}

TEST_F(QualitySettingsTest, ConsistencyCheckSnapsEveryValueIntoRange)
{
    struct Case
    {
        int antiAliasing, antiAliasingAfter;
    };
    const Case antiAliasing[] = {{-3, 0}, {0, 0}, {1, 0}, {2, 2}, {3, 2}, {4, 4},
                                 {5, 4},  {7, 4}, {8, 8}, {16, 8}};
    for (const Case& c : antiAliasing)
    {
        QualitySetting level;
        level.antiAliasing = c.antiAliasing;
        level.CheckConsistency();
        EXPECT_EQ(c.antiAliasingAfter, level.antiAliasing) << c.antiAliasing;
    }

    struct Pair
    {
        int in, out;
    };
    for (Pair p : {Pair{0, 1}, Pair{3, 2}, Pair{5, 4}, Pair{-1, 1}})
    {
        QualitySetting level;
        level.shadowCascades = p.in;
        level.blendWeights = p.in;
        level.CheckConsistency();
        EXPECT_EQ(p.out, level.shadowCascades) << p.in;
        EXPECT_EQ(p.out, level.blendWeights) << p.in;
    }

    QualitySetting level;
    level.name = "Custom";
    level.pixelLightCount = -2;
    level.shadows = 5;
    level.shadowResolution = 9;
    level.shadowProjection = -1;
    level.shadowDistance = -10.0f;
    level.textureQuality = 11;
    level.anisotropicTextures = 4;
    level.vSyncCount = 3;
    level.lodBias = -0.5f;
    level.maximumLODLevel = 8;
    level.softParticles = true;
    level.particleRaycastBudget = -7;
    level.CheckConsistency();
    EXPECT_EQ("Custom", level.name);
    EXPECT_EQ(0, level.pixelLightCount);
    EXPECT_EQ(2, level.shadows);
    EXPECT_EQ(3, level.shadowResolution);
    EXPECT_EQ(0, level.shadowProjection);
    EXPECT_EQ(0.0f, level.shadowDistance);
    EXPECT_EQ(10, level.textureQuality);
    EXPECT_EQ(3, level.anisotropicTextures);
    EXPECT_EQ(2, level.vSyncCount);
    EXPECT_EQ(0.0f, level.lodBias);
    EXPECT_EQ(7, level.maximumLODLevel);
    EXPECT_TRUE(level.softParticles);
    EXPECT_EQ(-7, level.particleRaycastBudget);
}

TEST_F(QualitySettingsTest, CurrentIndexIsClampedToTheLevels)
{
    QualitySettings settings;
    settings.Reset();
    settings.SetCurrentIndex(17);
    settings.CheckConsistency();
    EXPECT_EQ(5, settings.GetCurrentIndex());
    settings.SetCurrentIndex(-4);
    settings.CheckConsistency();
    EXPECT_EQ(0, settings.GetCurrentIndex());
}

TEST_F(QualitySettingsTest, StoredPreferenceSelectsTheLevelAtLoad)
{
    struct Case
    {
        bool stored;
        int preference;
        int level;
    };
    const Case cases[] = {{true, 9, 5}, {true, -1, 0}, {true, 2, 2}, {false, 0, 3}};
    for (const Case& c : cases)
    {
        gStoredPreferences.clear();
        if (c.stored)
            gStoredPreferences["ArdynGraphicsQuality"] = c.preference;
        QualitySettings settings;
        settings.Reset();
        settings.OnLoaded();
        EXPECT_EQ(c.level, settings.GetCurrentIndex()) << c.preference;
    }
}

TEST_F(QualitySettingsTest, WithoutAPreferenceStoreTheStoredLevelStays)
{
    SetPlayerPrefsGetIntHook(nullptr);
    QualitySettings settings;
    settings.Reset();
    settings.SetCurrentIndex(1);
    settings.OnLoaded();
    EXPECT_EQ(1, settings.GetCurrentIndex());
}

TEST_F(QualitySettingsTest, ApplyPushesTextureAndLODSettingsOfTheCurrentLevel)
{
    InstallRecordingTargets(true);
    QualitySettings settings;
    settings.Reset();
    settings.SetCurrentIndex(0);
    settings.ApplySettings();
    ASSERT_EQ(1u, gPushed.anisotropic.size());
    EXPECT_EQ(0, gPushed.anisotropic[0]);
    ASSERT_EQ(1u, gPushed.textureLimit.size());
    EXPECT_EQ(1, gPushed.textureLimit[0].first);
    EXPECT_TRUE(gPushed.textureLimit[0].second);
    ASSERT_EQ(1u, gPushed.lodBias.size());
    EXPECT_EQ(0.3f, gPushed.lodBias[0]);
    ASSERT_EQ(1u, gPushed.maximumLOD.size());
    EXPECT_EQ(0, gPushed.maximumLOD[0]);
}

TEST_F(QualitySettingsTest, StrippedLODLevelRaisesTheMaximumLevel)
{
    InstallRecordingTargets(true);
    QualitySettings settings;
    settings.Reset();
    settings.SetStrippedMaximumLODLevel(2);
    settings.ApplySettings();
    settings.GetLevels()[3].maximumLODLevel = 5;
    settings.ApplySettings();
    ASSERT_EQ(2u, gPushed.maximumLOD.size());
    EXPECT_EQ(2, gPushed.maximumLOD[0]);
    EXPECT_EQ(5, gPushed.maximumLOD[1]);
}

TEST_F(QualitySettingsTest, WithoutLODManagerOnlyTextureSettingsArePushed)
{
    InstallRecordingTargets(false);
    QualitySettings settings;
    settings.Reset();
    settings.ApplySettings();
    EXPECT_EQ(1u, gPushed.anisotropic.size());
    EXPECT_EQ(1u, gPushed.textureLimit.size());
    EXPECT_TRUE(gPushed.lodBias.empty());
    EXPECT_TRUE(gPushed.maximumLOD.empty());
}
} // namespace
