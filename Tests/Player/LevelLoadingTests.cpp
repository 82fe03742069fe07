// The level state, resolving levels to their files, and loading levels by
// name, by index and additively.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/GlobalCallbacks.h"
#include "Runtime/Player/LevelLoading.h"
#include "Tests/Core/CapturedLog.h"
#include "Tests/Player/EngineTestFixture.h"

namespace
{
class LevelStateTest : public EngineTests::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        char folder[] = "/tmp/ardyn-levels-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(folder));
        m_Folder = folder;
        SetCurrentDirectory(m_Folder);
        for (const char* file : {"mainData", "level0", "level1"})
            WriteBytesToFile("x", 1, file);

        BuildSettings& build = GetBuildSettings();
        build.levels = {"Assets/Scenes/Menu.unity", "Assets/Scenes/Level1.unity", "Assets/Scenes/level2.unity",
                        "Assets/Scenes/Missing.unity"};
        build.OnLoaded(kOnLoadedDefault);
    }

    void TearDown() override
    {
        EngineTest::TearDown();
        DeleteFileOrDirectory(m_Folder);
    }

    std::string m_Folder;
};

TEST_F(LevelStateTest, LevelsResolveByNameIgnoringCaseOrByIndex)
{
    const struct
    {
        const char* name;
        int index;
        const char* levelPath;
        const char* assetPath;
        int resolved;
    } cases[] = {
        {"Menu", -1, "mainData", "sharedassets0.assets", 0},
        {"level1", -1, "level0", "sharedassets1.assets", 1},
        {"LEVEL2", -1, "level1", "sharedassets2.assets", 2},
        {"", 1, "level0", "sharedassets1.assets", 1},
        {"ignored", 2, "level1", "sharedassets2.assets", 2},
    };
    for (const auto& c : cases)
    {
        std::string levelPath = "stale", assetPath = "stale";
        int resolved = 99;
        EXPECT_TRUE(ResolveLevelFiles(c.name, c.index, levelPath, assetPath, resolved)) << c.name << c.index;
        EXPECT_EQ(c.levelPath, levelPath);
        EXPECT_EQ(c.assetPath, assetPath);
        EXPECT_EQ(c.resolved, resolved);
    }
}

TEST_F(LevelStateTest, UnknownLevelsAndMissingFilesAreRefused)
{
    const struct
    {
        const char* name;
        int index;
    } cases[] = {{"Nowhere", -1}, {"", 7}, {"Missing", -1}, {"", 3}, {"", -5}};
    for (const auto& c : cases)
    {
        CapturedLog log;
        std::string levelPath = "stale", assetPath = "stale";
        int resolved = 99;
        EXPECT_FALSE(ResolveLevelFiles(c.name, c.index, levelPath, assetPath, resolved));
        EXPECT_EQ("", levelPath);
        EXPECT_EQ("", assetPath);
        EXPECT_EQ(-1, resolved);
        const std::string message = std::string("Level '") + c.name + "' (" + std::to_string(c.index) +
                                    ") couldn't be loaded because it has not been added to the build settings.\n"
                                    "To add a level to the build settings use the menu File->Build Settings...";
        EXPECT_EQ(1, log.Count(message)) << c.name << c.index;
    }
}

TEST_F(LevelStateTest, LevelStateNamesTheLoadedLevel)
{
    EXPECT_EQ(0, GetLoadedLevel());
    EXPECT_EQ("Menu", GetLoadedLevelName());
    EXPECT_EQ(4, GetLevelCount());
    SetLoadedLevel(2);
    EXPECT_EQ("level2", GetLoadedLevelName());
    SetLoadedLevel(-1);
    EXPECT_EQ("", GetLoadedLevelName());
    EXPECT_FALSE(IsBundleSceneAvailable("Menu"));
}

TEST_F(LevelStateTest, KeepAliveListTakesRepeatsAndNullAndIsEmptiedByAReset)
{
    Object* object = Object::CreateObjectByClassID(ClassID::EditorExtension, 0, kMemBaseObject, kCreateObjectDefault);
    DontDestroyOnLoad(object);
    DontDestroyOnLoad(object);
    DontDestroyOnLoad(nullptr);
    ASSERT_EQ(3, GetKeepAliveCount());
    EXPECT_EQ(object->GetInstanceID(), GetKeepAliveInstanceID(0));
    EXPECT_EQ(object->GetInstanceID(), GetKeepAliveInstanceID(1));
    EXPECT_EQ(0, GetKeepAliveInstanceID(2));
    SetLoadedLevel(1);
    EXPECT_EQ(0, GetKeepAliveCount());
    DeleteObject(object);
}

int gUnloadedCallbacks = 0;
void CountUnloaded()
{
    ++gUnloadedCallbacks;
}

TEST_F(LevelStateTest, UnloadingAnEmptyLevelStillReportsItsTime)
{
    gUnloadedCallbacks = 0;
    GetGlobalCallbacks().arrays[kAfterLevelObjectsUnloadedCallbacks].Register(CountUnloaded);
    CapturedLog log;
    UnloadLevelObjects();
    GetGlobalCallbacks().arrays[kAfterLevelObjectsUnloadedCallbacks].Unregister(CountUnloaded);
    EXPECT_EQ(1, log.Count("UnloadTime: "));
    EXPECT_EQ(1, log.Count(" ms\n"));
    EXPECT_EQ(1, gUnloadedCallbacks);
}
} // namespace
