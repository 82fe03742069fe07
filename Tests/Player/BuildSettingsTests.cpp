/*
 * Pins down how BuildSettings maps level indexes to names and data files, derives a number from
 * its version text and keeps its stored layout. Tests fill the public fields, call OnLoaded where
 * derived values are wanted, and then query the getters. The last two tests send the object
 * through serialization, first comparing fields and then raw bytes.
 */
#include "Runtime/Player/BuildSettings.h"

#include "Tests/Player/PlayerTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using PlayerTests::ObjectHandle;

// Levels are added before OnLoaded, in the order that gives them their indexes.
ObjectHandle<BuildSettings> LoadedWithLevels(std::vector<const char*> levels)
{
    ObjectHandle<BuildSettings> settings = PlayerTests::NewObject<BuildSettings>();
    for (const char* level : levels)
        settings->levels.emplace_back(level);
    settings->OnLoaded(kOnLoadedDefault);
    return settings;
}

// Index 0 maps to mainData and index n above it to "level" followed by n - 1, so the third level,
// index 2, is in level1.
TEST(BuildSettings, LevelsLiveInMainDataThenNumberedLevelFiles)
{
    ObjectHandle<BuildSettings> settings = LoadedWithLevels({"Assets/Menu.scene", "Assets/Match.scene", "Assets/End.scene"});
    EXPECT_EQ(3, settings->GetLevelCount());
    EXPECT_EQ("mainData", settings->GetLevelFileName(0));
    EXPECT_EQ("level0", settings->GetLevelFileName(1));
    EXPECT_EQ("level1", settings->GetLevelFileName(2));
}

// With no levels listed, the count is still 1: index 0 has an empty name, maps to mainData and is
// found again by that empty name.
TEST(BuildSettings, EmptyLevelListStillHasLevelZero)
{
    ObjectHandle<BuildSettings> settings = LoadedWithLevels({});
    EXPECT_EQ(1, settings->GetLevelCount());
    EXPECT_EQ("", settings->GetLevelName(0));
    EXPECT_EQ("mainData", settings->GetLevelFileName(0));
    EXPECT_EQ(0, settings->GetLevelIndex(""));
}

// The name starts after the last slash and ends before the last dot. For "a/b.c/Final.v2.scene"
// that gives "Final.v2": the folder's dot plays no part and the inner dot stays.
TEST(BuildSettings, LevelNamesDropFoldersAndExtension)
{
    ObjectHandle<BuildSettings> settings = LoadedWithLevels({"Assets/Scenes/Menu.scene", "Match", "a/b.c/Final.v2.scene"});
    EXPECT_EQ("Menu", settings->GetLevelName(0));
    EXPECT_EQ("Match", settings->GetLevelName(1));
    EXPECT_EQ("Final.v2", settings->GetLevelName(2));
}

// "Match" fits index 1 (MATCH) and index 2 (match), and 1 wins. The lookup compares short names,
// so a full path finds nothing and gives -1.
TEST(BuildSettings, LevelIndexIgnoresCaseAndPrefersTheLowerIndex)
{
    ObjectHandle<BuildSettings> settings =
        LoadedWithLevels({"Assets/Menu.scene", "Assets/Scenes/MATCH.scene", "Other/match.level"});
    EXPECT_EQ(1, settings->GetLevelIndex("Match"));
    EXPECT_EQ(0, settings->GetLevelIndex("menu"));
    EXPECT_EQ(-1, settings->GetLevelIndex("Assets/Menu.scene"));
    EXPECT_EQ(-1, settings->GetLevelIndex("Missing"));
}

// Two levels make 0 and 1 the valid indexes; 2 is the first one past the end.
TEST(BuildSettings, IndexesOutsideTheListGiveEmptyNames)
{
    ObjectHandle<BuildSettings> settings = LoadedWithLevels({"A.scene", "B.scene"});
    for (int index : {-1, 2, 100})
    {
        EXPECT_EQ("", settings->GetLevelFileName(index)) << index;
        EXPECT_EQ("", settings->GetLevelName(index)) << index;
    }
}

// A new object already has the number for its default version. After m_Version changes, OnLoaded
// runs before the number is read again. For "4.5.2f1" the hex digits show 04, 5 and 2 at the top
// and the final 1 at the bottom.
TEST(BuildSettings, NumericVersionFollowsTheStoredVersion)
{
    ObjectHandle<BuildSettings> settings = PlayerTests::NewObject<BuildSettings>();
    EXPECT_EQ("1.6.0", settings->m_Version);
    EXPECT_EQ(0x01608000u, settings->GetNumericVersion());
    settings->m_Version = "4.5.2f1";
    settings->OnLoaded(kOnLoadedDefault);
    EXPECT_EQ(0x04528001u, settings->GetNumericVersion());
}

TEST(BuildSettings, StoredFieldsRoundTripInTheirOrder)
{
    ObjectHandle<BuildSettings> settings = PlayerTests::NewObject<BuildSettings>();
    settings->levels.emplace_back("Assets/Menu.scene");
    settings->levels.emplace_back("Assets/Match.scene");
    // Flags default to true, as the untouched ones below show, so a false in the copy must have
    // come through the stored data.
    settings->hasRenderTexture = false;
    settings->hasSoftShadows = false;
    settings->usesOnMouseEvents = false;
    settings->m_Version = "4.5.2f1";
    settings->m_AuthToken = "token";
    settings->runtimeClassHashes[13] = 0xDEADBEEFu;
    settings->runtimeClassHashes[1] = 7u;

    ObjectHandle<BuildSettings> copy = PlayerTests::RoundTrip(*settings);
    // Reading restores the stored fields; OnLoaded then runs before the level names and the
    // numeric version are queried.
    copy->OnLoaded(kOnLoadedDefault);
    ASSERT_EQ(2, copy->GetLevelCount());
    EXPECT_EQ("Match", copy->GetLevelName(1));
    EXPECT_EQ("level0", copy->GetLevelFileName(1));
    EXPECT_FALSE(copy->hasRenderTexture);
    EXPECT_TRUE(copy->enableDynamicBatching);
    EXPECT_TRUE(copy->hasShadows);
    EXPECT_FALSE(copy->hasSoftShadows);
    EXPECT_TRUE(copy->hasLocalLightShadows);
    EXPECT_TRUE(copy->isDebugBuild);
    EXPECT_FALSE(copy->usesOnMouseEvents);
    EXPECT_EQ("4.5.2f1", copy->m_Version);
    EXPECT_EQ(0x04528001u, copy->GetNumericVersion());
    EXPECT_EQ("token", copy->m_AuthToken);
    EXPECT_EQ(settings->runtimeClassHashes, copy->runtimeClassHashes);

    // The order is part of the stored format: levels at 0, fourteen one-byte fields at 1 to 14,
    // then the version, the token and the hashes at 15 to 17.
    std::vector<std::string> fields = PlayerTests::TopLevelFieldNames(*settings);
    ASSERT_EQ(18u, fields.size());
    EXPECT_EQ("levels", fields[0]);
    EXPECT_EQ("hasRenderTexture", fields[1]);
    EXPECT_EQ("hasShadows", fields[8]);
    EXPECT_EQ("hasSoftShadows", fields[9]);
    EXPECT_EQ("hasLocalLightShadows", fields[10]);
    EXPECT_EQ("enableDynamicBatching", fields[12]);
    EXPECT_EQ("isDebugBuild", fields[13]);
    EXPECT_EQ("usesOnMouseEvents", fields[14]);
    EXPECT_EQ("m_Version", fields[15]);
    EXPECT_EQ("m_AuthToken", fields[16]);
    EXPECT_EQ("runtimeClassHashes", fields[17]);
}

TEST(BuildSettings, ReservedBytesAreWrittenBackAsStored)
{
    ObjectHandle<BuildSettings> settings = PlayerTests::NewObject<BuildSettings>();
    dynamic_array<unsigned char> data(kMemTempAllocId);
    WriteObjectToMemory(*settings, data, 0);
    // No levels: a 4-byte count, then the fourteen bytes.
    ASSERT_GT(data.size(), 18u);
    // After the 4-byte count, field k of the one-byte fields sits at offset 3 + k. Field 1,
    // hasRenderTexture, is byte 4, so byte 5 follows it; field 10, hasLocalLightShadows, is byte
    // 13, so byte 14 follows that.
    data[5] = 0x7F;  // first reserved byte after hasRenderTexture
    data[14] = 0x03; // the reserved byte after hasLocalLightShadows
    ObjectHandle<BuildSettings> copy = PlayerTests::NewObject<BuildSettings>();
    ReadObjectFromMemory(*copy, data, 0);
    dynamic_array<unsigned char> again(kMemTempAllocId);
    // The copy is written straight after reading, so a difference at any offset means that reading
    // or writing lost a stored byte.
    WriteObjectToMemory(*copy, again, 0);
    ASSERT_EQ(data.size(), again.size());
    for (size_t i = 0; i < data.size(); ++i)
        EXPECT_EQ(data[i], again[i]) << i;
}
} // namespace
