#include "Runtime/Player/BuildSettings.h"

#include <gtest/gtest.h>

namespace
{
BuildSettings LoadedWithLevels(std::vector<std::string> levels)
{
    BuildSettings settings;
    settings.levels = std::move(levels);
    settings.OnLoaded();
    return settings;
}

TEST(BuildSettings, LevelsLiveInMainDataThenNumberedLevelFiles)
{
    BuildSettings settings = LoadedWithLevels({"Assets/Menu.scene", "Assets/Match.scene", "Assets/End.scene"});
    EXPECT_EQ(3, settings.GetLevelCount());
    EXPECT_EQ("mainData", settings.GetLevelFileName(0));
    EXPECT_EQ("level0", settings.GetLevelFileName(1));
    EXPECT_EQ("level1", settings.GetLevelFileName(2));
}

TEST(BuildSettings, EmptyLevelListStillHasLevelZero)
{
    BuildSettings settings = LoadedWithLevels({});
    EXPECT_EQ(1, settings.GetLevelCount());
    EXPECT_EQ("", settings.GetLevelName(0));
    EXPECT_EQ("mainData", settings.GetLevelFileName(0));
    EXPECT_EQ(0, settings.GetLevelIndex(""));
}

TEST(BuildSettings, LevelNamesDropFoldersAndExtension)
{
    BuildSettings settings = LoadedWithLevels({"Assets/Scenes/Menu.scene", "Match", "a/b.c/Final.v2.scene"});
    EXPECT_EQ("Menu", settings.GetLevelName(0));
    EXPECT_EQ("Match", settings.GetLevelName(1));
    EXPECT_EQ("Final.v2", settings.GetLevelName(2));
}

TEST(BuildSettings, LevelIndexIgnoresCaseAndPrefersTheLowerIndex)
{
    BuildSettings settings =
        LoadedWithLevels({"Assets/Menu.scene", "Assets/Scenes/MATCH.scene", "Other/match.unity"});
    EXPECT_EQ(1, settings.GetLevelIndex("Match"));
    EXPECT_EQ(0, settings.GetLevelIndex("menu"));
    EXPECT_EQ(-1, settings.GetLevelIndex("Assets/Menu.scene"));
    EXPECT_EQ(-1, settings.GetLevelIndex("Missing"));
}

TEST(BuildSettings, IndexesOutsideTheListGiveEmptyNames)
{
    BuildSettings settings = LoadedWithLevels({"A.scene", "B.scene"});
    for (int index : {-1, 2, 100})
    {
        EXPECT_EQ("", settings.GetLevelFileName(index)) << index;
        EXPECT_EQ("", settings.GetLevelName(index)) << index;
    }
}

TEST(BuildSettings, NewObjectEnablesEverythingAndPacksItsVersion)
{
    BuildSettings settings;
    EXPECT_TRUE(settings.hasRenderTexture);
    EXPECT_TRUE(settings.enableDynamicBatching);
    EXPECT_TRUE(settings.usesOnMouseEvents);
    EXPECT_EQ("1.6.0", settings.m_Version);
    EXPECT_EQ(0x01608000u, settings.GetNumericVersion());
    settings.m_Version = "4.5.2f1";
    settings.OnLoaded();
    EXPECT_EQ(0x04528001u, settings.GetNumericVersion());
}
} // namespace
