/*
 * Exercises the player's quality levels: the built-in defaults, the clamping of out-of-range
 * values, the choice of a level at load, the values handed to the texture and LOD targets, and the
 * serialized form. The fixture takes over two process-wide connections: integer preferences are
 * read from a map, and applied settings land in vectors that a test inspects afterwards. Objects
 * come from NewObject, which runs neither Reset nor OnLoaded, so a test calls those steps itself
 * in the order it needs. Both stores are emptied before a test, and the connections are cut after
 * it.
 */
#include "Runtime/Player/QualitySettings.h"

#include "Runtime/Player/IntegerPreferences.h"
#include "Tests/Player/PlayerTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
using PlayerTests::ObjectHandle;

// Stands in for the preference store. A key that is absent here means that the user has not saved
// a value, which differs from a saved 0.
std::map<std::string, int> gStoredPreferences;

// Has the signature of the integer preference hook. It looks the key up with find rather than
// operator[], so a read does not create an entry and a missing key gives back the caller's
// default.
int ReadStoredPreference(const std::string& key, int defaultValue)
{
    std::map<std::string, int>::const_iterator found = gStoredPreferences.find(key);
    return found == gStoredPreferences.end() ? defaultValue : found->second;
}

// Keeps one vector per target instead of a last value, so a test can check how often a setting was
// pushed as well as what was pushed.
struct PushedSettings
{
    std::vector<int> anisotropic;
    std::vector<std::pair<int, bool>> textureLimit;
    std::vector<float> lodBias;
    std::vector<int> maximumLOD;
};
// Lives at namespace scope because the recording lambdas capture nothing and so cannot reach a
// member of the fixture.
PushedSettings gPushed;

// Owns the set-up and removal of the shared hooks. A test that applies settings must also call
// InstallRecordingTargets, since SetUp installs the preference hook alone.
class QualitySettingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        gStoredPreferences.clear();
        // Assigning a fresh value drops the pushes of the test before, so the size checks below
        // count this test's calls.
        gPushed = PushedSettings();
        SetPlayerPrefsGetIntHook(ReadStoredPreference);
    }
    void TearDown() override
    {
        SetPlayerPrefsGetIntHook(nullptr);
        // The targets are shared state that outlives the fixture. Clearing all four members keeps
        // a later test from recording through lambdas it did not install.
        GetQualitySettingsTargets() = QualitySettingsTargets{nullptr, nullptr, nullptr, nullptr};
    }

    // Passing false leaves both LOD targets null, which is how a player without an LOD manager
    // looks to ApplySettings.
    static void InstallRecordingTargets(bool withLODManager)
    {
        QualitySettingsTargets& targets = GetQualitySettingsTargets();
        targets.setAnisotropicFilteringMode = [](int mode) { gPushed.anisotropic.push_back(mode); };
        targets.setMasterTextureLimit = [](int limit, bool reload) { gPushed.textureLimit.push_back({limit, reload}); };
        // Nulled first so that the result depends on the argument alone and not on what an earlier
        // call installed.
        targets.setLODBias = nullptr;
        targets.setMaximumLODLevel = nullptr;
        if (withLODManager)
        {
            targets.setLODBias = [](float bias) { gPushed.lodBias.push_back(bias); };
            targets.setMaximumLODLevel = [](int level) { gPushed.maximumLOD.push_back(level); };
        }
    }
};

// A constructed object has no levels, and Reset is what fills the list. Index 3 is "Good", the
// fourth name in the table.
TEST_F(QualitySettingsTest, ResetInstallsTheSixBuiltinLevelsAndSelectsGood)
{
    ObjectHandle<QualitySettings> handle = PlayerTests::NewObject<QualitySettings>();
    QualitySettings& settings = *handle;
    EXPECT_TRUE(settings.GetLevels().empty());
    settings.Reset();
    const char* names[] = {"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};
    // ASSERT rather than EXPECT, because the loop and the read of level 5 below would index past
    // the end of a shorter list.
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

// The index is set to 4 while the list is still empty. The check then has to add a level and bring
// the index down to 0, the one position that exists.
TEST_F(QualitySettingsTest, EmptyListBecomesOneLevelNamedGood)
{
    ObjectHandle<QualitySettings> handle = PlayerTests::NewObject<QualitySettings>();
    QualitySettings& settings = *handle;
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

// Values are checked on a QualitySetting by itself, with no manager around it. Each case starts
// from a fresh level, so one correction cannot hide another.
TEST_F(QualitySettingsTest, ConsistencyCheckSnapsEveryValueIntoRange)
{
    struct Case
    {
        int antiAliasing, antiAliasingAfter;
    };
    // Anti-aliasing snaps down to the nearest of 0, 2, 4 and 8. So 3 becomes 2, 7 becomes 4, a
    // lone 1 drops to 0, and 16 stops at 8.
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
    // Shadow cascades and blend weights share the steps 1, 2 and 4, again rounding down: 3 gives 2
    // and 5 gives 4. Their lowest step is 1, so 0 and -1 both rise to it.
    for (Pair p : {Pair{0, 1}, Pair{3, 2}, Pair{5, 4}, Pair{-1, 1}})
    {
        QualitySetting level;
        level.shadowCascades = p.in;
        level.blendWeights = p.in;
        level.CheckConsistency();
        EXPECT_EQ(p.out, level.shadowCascades) << p.in;
        EXPECT_EQ(p.out, level.blendWeights) << p.in;
    }

    // The other fields are pushed past one end of their range in a single level. Integers stop at
    // the nearest bound, for example 11 becomes 10 for textureQuality and 8 becomes 7 for
    // maximumLODLevel, while negative distances and biases become 0.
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
    // The raycast budget is not clamped: a negative value passes through the check unchanged, as
    // do the name and the soft particle flag.
    EXPECT_EQ(-7, level.particleRaycastBudget);
}

// With six levels the valid indices are 0 to 5, so 17 ends at 5 and -4 at 0.
TEST_F(QualitySettingsTest, CurrentIndexIsClampedToTheLevels)
{
    ObjectHandle<QualitySettings> handle = PlayerTests::NewObject<QualitySettings>();
    QualitySettings& settings = *handle;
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
    // A stored 9 is past the last level and gives 5, and a stored -1 gives 0. In the last case
    // nothing is stored, so the index 3 chosen by Reset survives, and its preference value serves
    // just for the failure message.
    const Case cases[] = {{true, 9, 5}, {true, -1, 0}, {true, 2, 2}, {false, 0, 3}};
    for (const Case& c : cases)
    {
        // Emptied per case, or the entry of the case before would still be found when nothing is
        // meant to be stored.
        gStoredPreferences.clear();
        if (c.stored)
            gStoredPreferences["ArdynGraphicsQuality"] = c.preference;
        ObjectHandle<QualitySettings> handle = PlayerTests::NewObject<QualitySettings>();
        QualitySettings& settings = *handle;
        // Reset has to come before OnLoaded, because the preference is clamped against the levels
        // that Reset creates.
        settings.Reset();
        settings.OnLoaded(kOnLoadedDefault);
        EXPECT_EQ(c.level, settings.GetCurrentIndex()) << c.preference;
    }
}

TEST_F(QualitySettingsTest, WithoutAPreferenceStoreTheStoredLevelStays)
{
    // Takes out the hook that SetUp installed, so OnLoaded has nowhere to read from.
    SetPlayerPrefsGetIntHook(nullptr);
    ObjectHandle<QualitySettings> handle = PlayerTests::NewObject<QualitySettings>();
    QualitySettings& settings = *handle;
    settings.Reset();
    // Index 1 differs from the 3 that Reset selects, so a fall back to the default level would
    // show up here.
    settings.SetCurrentIndex(1);
    settings.OnLoaded(kOnLoadedDefault);
    EXPECT_EQ(1, settings.GetCurrentIndex());
}

TEST_F(QualitySettingsTest, ApplyPushesTextureAndLODSettingsOfTheCurrentLevel)
{
    InstallRecordingTargets(true);
    ObjectHandle<QualitySettings> handle = PlayerTests::NewObject<QualitySettings>();
    QualitySettings& settings = *handle;
    settings.Reset();
    // Level 0 has a texture limit of 1 and an LOD bias of 0.3, values that the checks below expect
    // to arrive exactly once each. The texture limit must also come with its reload flag set.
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

// The pushed LOD maximum is the larger of the stripped level and the level's own value. With 2
// stripped, the first push is 2; after the level's own maximum is raised to 5, the second push is
// 5.
TEST_F(QualitySettingsTest, StrippedLODLevelRaisesTheMaximumLevel)
{
    InstallRecordingTargets(true);
    ObjectHandle<QualitySettings> handle = PlayerTests::NewObject<QualitySettings>();
    QualitySettings& settings = *handle;
    settings.Reset();
    settings.SetStrippedMaximumLODLevel(2);
    settings.ApplySettings();
    // Index 3 is the level that Reset selected, so this edit affects the next ApplySettings call.
    settings.GetLevels()[3].maximumLODLevel = 5;
    settings.ApplySettings();
    ASSERT_EQ(2u, gPushed.maximumLOD.size());
    EXPECT_EQ(2, gPushed.maximumLOD[0]);
    EXPECT_EQ(5, gPushed.maximumLOD[1]);
}

// Null LOD targets must be skipped without holding back the two texture settings.
TEST_F(QualitySettingsTest, WithoutLODManagerOnlyTextureSettingsArePushed)
{
    InstallRecordingTargets(false);
    ObjectHandle<QualitySettings> handle = PlayerTests::NewObject<QualitySettings>();
    QualitySettings& settings = *handle;
    settings.Reset();
    settings.ApplySettings();
    EXPECT_EQ(1u, gPushed.anisotropic.size());
    EXPECT_EQ(1u, gPushed.textureLimit.size());
    EXPECT_TRUE(gPushed.lodBias.empty());
    EXPECT_TRUE(gPushed.maximumLOD.empty());
}
TEST_F(QualitySettingsTest, LevelsRoundTripThroughTheStoredForm)
{
    ObjectHandle<QualitySettings> settings = PlayerTests::NewObject<QualitySettings>();
    settings->Reset();
    settings->SetCurrentIndex(4);
    settings->SetStrippedMaximumLODLevel(2);
    // These edits make level 1 differ from the built-in one, so a copy that merely reinstalled the
    // defaults would fail the comparison.
    settings->GetLevels()[1].name = "Quick";
    settings->GetLevels()[1].vSyncCount = 2;
    settings->GetLevels()[1].softVegetation = true;

    // The copy is constructed without Reset and starts with no levels, so whatever matches below
    // came out of the written bytes.
    ObjectHandle<QualitySettings> copy = PlayerTests::RoundTrip(*settings);
    EXPECT_EQ(4, copy->GetCurrentIndex());
    EXPECT_EQ(2, copy->GetStrippedMaximumLODLevel());
    ASSERT_EQ(6u, copy->GetLevels().size());
    for (size_t i = 0; i < 6; ++i)
    {
        const QualitySetting& a = settings->GetLevels()[i];
        const QualitySetting& b = copy->GetLevels()[i];
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.pixelLightCount, b.pixelLightCount);
        EXPECT_EQ(a.shadows, b.shadows);
        EXPECT_EQ(a.shadowResolution, b.shadowResolution);
        EXPECT_EQ(a.shadowProjection, b.shadowProjection);
        EXPECT_EQ(a.shadowCascades, b.shadowCascades);
        EXPECT_EQ(a.shadowDistance, b.shadowDistance);
        EXPECT_EQ(a.blendWeights, b.blendWeights);
        EXPECT_EQ(a.textureQuality, b.textureQuality);
        EXPECT_EQ(a.anisotropicTextures, b.anisotropicTextures);
        EXPECT_EQ(a.antiAliasing, b.antiAliasing);
        EXPECT_EQ(a.vSyncCount, b.vSyncCount);
        EXPECT_EQ(a.softParticles, b.softParticles);
        EXPECT_EQ(a.softVegetation, b.softVegetation);
        EXPECT_EQ(a.lodBias, b.lodBias);
        EXPECT_EQ(a.maximumLODLevel, b.maximumLODLevel);
        EXPECT_EQ(a.particleRaycastBudget, b.particleRaycastBudget);
    }
}

TEST_F(QualitySettingsTest, TypeTreeListsTheLevelFieldsInStoredOrder)
{
    ObjectHandle<QualitySettings> settings = PlayerTests::NewObject<QualitySettings>();
    const std::vector<std::string> top = {"m_CurrentQuality", "m_QualitySettings", "m_StrippedMaximumLODLevel"};
    EXPECT_EQ(top, PlayerTests::TopLevelFieldNames(*settings));

    TypeTree tree;
    GenerateTypeTree(*settings, tree, 0);
    EXPECT_EQ(5, tree.m_Version);
    // The object was not Reset and its list is empty, yet the tree still describes the element
    // type under Array.data. The returned node belongs to the tree, so it may be used only until
    // DestroyChildren.
    const TypeTree* level = TypeTree::FindByPath(tree, "m_QualitySettings.Array.data");
    ASSERT_NE(nullptr, level);
    EXPECT_EQ("QualitySetting", std::string(level->m_TypeName.c_str()));
    EXPECT_EQ(2, level->m_Version);
    const char* fields[] = {"name", "pixelLightCount", "shadows", "shadowResolution", "shadowProjection",
                            "shadowCascades", "shadowDistance", "blendWeights", "textureQuality",
                            "anisotropicTextures", "antiAliasing", "softParticles", "softVegetation",
                            "vSyncCount", "lodBias", "maximumLODLevel", "particleRaycastBudget"};
    ASSERT_EQ(17u, level->m_Children.size());
    size_t i = 0;
    for (const TypeTree& field : level->m_Children)
    {
        EXPECT_EQ(fields[i], std::string(field.m_FieldName.c_str())) << i;
        // The mask keeps the low twelve bits, leaving higher flags out of the comparison. Index 12
        // is softVegetation, the one field here whose lowest bit is also set: 2048 + 1 = 2049.
        const uint32_t expectedFlags = i == 12 ? 2049u : 2048u;
        EXPECT_EQ(expectedFlags, field.m_MetaFlags & 0xFFFu) << fields[i];
        ++i;
    }
    // Alignment is asked for after softVegetation, which ends the pair of soft flags, and after
    // the last field. Losing either flag would change where the following data is read from.
    EXPECT_NE(0u, TypeTree::FindByPath(*level, "softVegetation")->m_MetaFlags & kMetaAligned);
    EXPECT_NE(0u, TypeTree::FindByPath(*level, "particleRaycastBudget")->m_MetaFlags & kMetaAligned);
    tree.DestroyChildren();
}
} // namespace
