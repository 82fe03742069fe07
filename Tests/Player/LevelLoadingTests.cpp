// The level state, resolving levels to their files, and loading levels by
// name, by index and additively.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <algorithm>
#include <vector>

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/GlobalCallbacks.h"
#include "Runtime/Player/LevelLoading.h"
#include "Tests/Support/CapturedLog.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/PreloadManager.h"
#include "Tests/Player/EngineTestFixture.h"
#include "Tools/ContentBuilder/ContentBuilder.h"

namespace
{
// Runs the level functions against a folder of one-byte placeholder files. That is enough because
// these tests only resolve paths and change state; none of them loads a level.
class LevelStateTest : public EngineTests::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        char folder[] = "/tmp/ardyn-levels-XXXXXX";
        // mkdtemp replaces the X's in place, so the template has to be a writable array and not a
        // pointer to a literal.
        ASSERT_NE(nullptr, mkdtemp(folder));
        m_Folder = folder;
        // The placeholder files are written under relative names, so the new folder has to be made
        // current first.
        SetCurrentDirectory(m_Folder);
        for (const char* file : {"mainData", "level0", "level1"})
            WriteBytesToFile("x", 1, file);

        BuildSettings& build = GetBuildSettings();
        // Four levels but only three files. Index 0 uses "mainData" and index n uses "level"
        // followed by n - 1, so "Missing" at index 3 would need "level2", which is not written.
        build.levels = {"Assets/Scenes/Menu.scene", "Assets/Scenes/Level1.scene",
                        "Assets/Scenes/level2.scene", "Assets/Scenes/Missing.scene"};
        build.OnLoaded(kOnLoadedDefault);
    }

    void TearDown() override
    {
        // The base class tears down first, while the folder still exists.
        EngineTest::TearDown();
        DeleteFileOrDirectory(m_Folder);
    }

    std::string m_Folder;
};

// A name is compared with the scene's file name without folder and extension. An index of zero or
// more wins over the name, as the "ignored" case shows. The number in the shared assets file
// equals the level index, while the level file's number is one lower: index 2 gives "level1" and
// "sharedassets2.assets".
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
        // The stale starting values show that the outputs are really written and not just left as
        // they were.
        std::string levelPath = "stale", assetPath = "stale";
        int resolved = 99;
        EXPECT_TRUE(ResolveLevelFiles(c.name, c.index, levelPath, assetPath, resolved)) << c.name << c.index;
        EXPECT_EQ(c.levelPath, levelPath);
        EXPECT_EQ(c.assetPath, assetPath);
        EXPECT_EQ(c.resolved, resolved);
    }
}

// A refusal returns false, clears both paths and sets the resolved index to -1. The number in the
// message is a different one: it is the index as far as it was known. "Missing" is asked for with
// -1 but reports 3, because the name was found before the file turned out to be absent; "Nowhere"
// still reports -1, and -5 is printed as passed.
TEST_F(LevelStateTest, UnknownLevelsAndMissingFilesAreRefused)
{
    const std::string notInTheSettings =
        ") couldn't be loaded because it has not been added to the build settings.\n"
        "To add a level to the build settings use the menu File->Build Settings...";
    // A level the settings list whose file is not in the data folder is
    // refused with the same message.
    const std::string& fileMissing = notInTheSettings;
    const struct
    {
        const char* name;
        int index;
        std::string message;
    } cases[] = {{"Nowhere", -1, "Level 'Nowhere' (-1" + notInTheSettings},
                 {"", 7, "Level '' (7" + notInTheSettings},
                 {"Missing", -1, "Level 'Missing' (3" + fileMissing},
                 {"", 3, "Level '' (3" + fileMissing},
                 {"", -5, "Level '' (-5" + notInTheSettings}};
    for (const auto& c : cases)
    {
        CapturedLog log;
        std::string levelPath = "stale", assetPath = "stale";
        int resolved = 99;
        EXPECT_FALSE(ResolveLevelFiles(c.name, c.index, levelPath, assetPath, resolved));
        EXPECT_EQ("", levelPath);
        EXPECT_EQ("", assetPath);
        EXPECT_EQ(-1, resolved);
        EXPECT_EQ(1, log.Count(c.message)) << c.name << c.index;
        // The shorter text would also match a refusal with another name or number, so this proves
        // that exactly one message was logged.
        EXPECT_EQ(1, log.Count("couldn't be loaded")) << c.name << c.index;
    }
}

// The name is derived from the settings entry of the current index and keeps its spelling there,
// so index 2 gives "level2". An index of -1 belongs to no entry and gives an empty name.
TEST_F(LevelStateTest, LevelStateNamesTheLoadedLevel)
{
    EXPECT_EQ(0, GetLoadedLevel());
    EXPECT_EQ("Menu", GetLoadedLevelName());
    EXPECT_EQ(4, GetLevelCount());
    SetLoadedLevel(2);
    EXPECT_EQ("level2", GetLoadedLevelName());
    SetLoadedLevel(-1);
    EXPECT_EQ("", GetLoadedLevelName());
    // Being listed in the build settings does not make a level a bundle scene.
    EXPECT_FALSE(IsBundleSceneAvailable("Menu"));
}

// The list holds instance IDs in call order, without removing repeats, and stores null as ID 0.
// Two calls with the object and one with null therefore give three entries. SetLoadedLevel empties
// the list.
TEST_F(LevelStateTest, KeepAliveListTakesRepeatsAndNullAndIsEmptiedByAReset)
{
    Object* object =
        Object::CreateObjectByClassID(ClassID::EditorExtension, 0, kMemBaseObject, kCreateObjectDefault);
    DontDestroyOnLoad(object);
    DontDestroyOnLoad(object);
    DontDestroyOnLoad(nullptr);
    ASSERT_EQ(3, GetKeepAliveCount());
    EXPECT_EQ(object->GetInstanceID(), GetKeepAliveInstanceID(0));
    EXPECT_EQ(object->GetInstanceID(), GetKeepAliveInstanceID(1));
    EXPECT_EQ(0, GetKeepAliveInstanceID(2));
    SetLoadedLevel(1);
    EXPECT_EQ(0, GetKeepAliveCount());
    // Emptying the list does not delete the object, so the test has to do it.
    DeleteObject(object);
}

// The callback takes no arguments, so its count has to live outside it. The test that uses it sets
// it back to zero first.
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
    // Unregistered right after the unload, so that no later unload reaches the counter.
    GetGlobalCallbacks().arrays[kAfterLevelObjectsUnloadedCallbacks].Unregister(CountUnloaded);
    EXPECT_EQ(1, log.Count("UnloadTime: "));
    EXPECT_EQ(1, log.Count(" ms\n"));
    EXPECT_EQ(1, gUnloadedCallbacks);
}
// A project of three scenes: "Menu" (the first level, in "mainData") with a
// title, "Level1" with a ground that has a goal below it, and "Extra" with a
// bonus.
const char* const kProject = R"({"settings": "ProjectSettings.json",
    "scenes": ["Scenes/Menu.json", "Scenes/Level1.json", "Scenes/Extra.json"]})";
// Objects refer to each other by "id". Each link is spelt out from both ends: the game object
// lists its Transform in m_Component, and the Transform names its owner in m_GameObject.
const char* const kMenuScene = R"({"objects": [
    {"id": "title", "class": "GameObject",
     "fields": {"m_Name": "Title", "m_IsActive": true, "m_Component": [{"first": 4, "second": "titleT"}]}},
    {"id": "titleT", "class": "Transform", "fields": {"m_GameObject": "title"}}]})";
// The hierarchy is also given from both ends: groundT lists goalT in m_Children, and goalT names
// groundT in m_Father.
const char* const kLevel1Scene = R"({"objects": [
    {"id": "ground", "class": "GameObject",
     "fields": {"m_Name": "Ground", "m_IsActive": true, "m_Component": [{"first": 4, "second": "groundT"}]}},
    {"id": "groundT", "class": "Transform", "fields": {"m_GameObject": "ground", "m_Children": ["goalT"]}},
    {"id": "goal", "class": "GameObject",
     "fields": {"m_Name": "Goal", "m_IsActive": true, "m_Component": [{"first": 4, "second": "goalT"}]}},
    {"id": "goalT", "class": "Transform", "fields": {"m_GameObject": "goal", "m_Father": "groundT"}}]})";
const char* const kExtraScene = R"({"objects": [
    {"id": "bonus", "class": "GameObject",
     "fields": {"m_Name": "Bonus", "m_IsActive": true, "m_Component": [{"first": 4, "second": "bonusT"}]}},
    {"id": "bonusT", "class": "Transform", "fields": {"m_GameObject": "bonus"}}]})";

// A failing ASSERT leaves only this helper. The caller carries on with the failure recorded.
void WriteText(const std::string& path, const char* text)
{
    ASSERT_TRUE(WriteBytesToFile(text, std::strlen(text), path)) << path;
}

// Names of the live game objects, sorted.
std::vector<std::string> SceneNames()
{
    std::vector<Object*> objects;
    Object::FindAllDerivedObjectPointers(ClassID::GameObject, &objects, false);
    std::vector<std::string> names;
    for (Object* object : objects)
        names.push_back(object->GetName());
    // Sorting lets the tests compare whole lists whatever order the search returns.
    std::sort(names.begin(), names.end());
    return names;
}

// Builds a real data folder from the JSON project above and starts the engine on it, so that each
// test begins with "Menu" loaded.
class LevelLoadingTest : public EngineTests::EngineTest
{
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/ardyn-project-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(folder));
        m_Project = folder;
        const std::string content = JoinPath(m_Project, "Content");
        ASSERT_TRUE(CreateDirectory(content));
        ASSERT_TRUE(CreateDirectory(JoinPath(content, "Scenes")));
        WriteText(JoinPath(content, "Project.json"), kProject);
        WriteText(JoinPath(content, "ProjectSettings.json"), R"({"objects": []})");
        WriteText(JoinPath(content, "Scenes/Menu.json"), kMenuScene);
        WriteText(JoinPath(content, "Scenes/Level1.json"), kLevel1Scene);
        WriteText(JoinPath(content, "Scenes/Extra.json"), kExtraScene);
        m_DataFolder = JoinPath(m_Project, "Data");
        // The builder writes what the build's own class list can read.
        RegisterSuiteClasses();
        ASSERT_TRUE(BuildDataFolder(content, m_DataFolder));
        // This has to come after the build, because the first level is read from the data folder
        // during start-up.
        EngineTest::SetUp();
    }

    void TearDown() override
    {
        EngineTest::TearDown();
        // The project folder contains both the source content and the built data, so one deletion
        // removes both.
        DeleteFileOrDirectory(m_Project);
    }

    // The way a script's level load request runs, waited for at once.
    bool Load(const std::string& name, int index, int mode = PreloadLevelOperation::kLoadLevel)
    {
        std::string levelPath, assetPath;
        int resolved = -1;
        // An unresolved level stops here, before any operation exists, so the current scene is
        // left alone.
        if (!ResolveLevelFiles(name, index, levelPath, assetPath, resolved))
            return false;
        PreloadLevelOperation* operation =
            CreateLevelLoadOperation(levelPath, assetPath, resolved, mode, true);
        GetPreloadManager().WaitForAllOperations();
        // The result is read before Release, since the operation must not be touched once the
        // reference is given up.
        const bool done = operation->IsDone();
        operation->Release();
        return done;
    }

    std::string m_Project;
    // Memory a test hands to the persistent manager; kept until shutdown.
    std::vector<uint8_t> m_Block;
};

TEST_F(LevelLoadingTest, TheFirstLevelIsLoadedAtStartUp)
{
    EXPECT_EQ(0, GetLoadedLevel());
    EXPECT_EQ("Menu", GetLoadedLevelName());
    EXPECT_EQ((std::vector<std::string>{"Title"}), SceneNames());
    EXPECT_EQ(3, GetLevelCount());
}

// The lower-case "level1" finds "Level1", and the loaded name is then reported in the spelling of
// the settings.
TEST_F(LevelLoadingTest, Level1ByNameAndByIndexGivesTheSameScene)
{
    CapturedLog log;
    ASSERT_TRUE(Load("level1", -1));
    const std::vector<std::string> byName = SceneNames();
    EXPECT_EQ((std::vector<std::string>{"Goal", "Ground"}), byName);
    EXPECT_EQ(1, GetLoadedLevel());
    EXPECT_EQ("Level1", GetLoadedLevelName());
    // Checked before the next loads, because each of them unloads a level and would add its own
    // line.
    EXPECT_EQ(1, log.Count("UnloadTime: "));

    // Going back to the menu first makes the second comparison meaningful: without it, a load by
    // index that did nothing would still show the Level1 objects.
    ASSERT_TRUE(Load("", 0));
    EXPECT_EQ((std::vector<std::string>{"Title"}), SceneNames());
    ASSERT_TRUE(Load("", 1));
    EXPECT_EQ(byName, SceneNames());
    EXPECT_EQ(1, GetLoadedLevel());

    // The goal is below the ground again.
    std::vector<Object*> objects;
    Object::FindAllDerivedObjectPointers(ClassID::GameObject, &objects, false);
    for (Object* object : objects)
    {
        Transform* transform = static_cast<GameObject*>(object)->GetTransform();
        ASSERT_NE(nullptr, transform);
        if (std::string(object->GetName()) == "Goal")
        {
            ASSERT_NE(nullptr, transform->GetParent());
            EXPECT_STREQ("Ground", transform->GetParent()->GetGameObject()->GetName());
        }
    }
}

// Covers three ways to survive a load: being on the keep-alive list, being below a listed object,
// and being listed with the don't-unload flag already set.
TEST_F(LevelLoadingTest, KeptObjectsAndTheirHierarchySurviveALoad)
{
    GameObject* keeper = CreateGameObject("Keeper", "Transform", nullptr);
    GameObject* child = CreateGameObject("KeeperChild", "Transform", nullptr);
    // The child is never passed to DontDestroyOnLoad, so it survives only through its parent.
    child->GetTransform()->SetParent(keeper->GetTransform(), Transform::kWorldPositionStays);
    GameObject* flagged = CreateGameObject("AlreadyFlagged", "Transform", nullptr);
    flagged->SetHideFlags(Object::kDontUnloadHideFlag);
    DontDestroyOnLoad(keeper);
    DontDestroyOnLoad(flagged);
    // Taken before the load, so that the object can be looked up afterwards without going through
    // the old pointer.
    const int keeperID = keeper->GetInstanceID();

    ASSERT_TRUE(Load("Level1", -1));
    EXPECT_EQ((std::vector<std::string>{"AlreadyFlagged", "Goal", "Ground", "Keeper", "KeeperChild"}),
              SceneNames());
    ASSERT_NE(nullptr, FindObjectForInstanceID(keeperID));
    // Only the marks the load set are taken off again.
    EXPECT_EQ(0, keeper->GetHideFlags() & Object::kDontUnloadHideFlag);
    EXPECT_EQ(0, child->GetHideFlags() & Object::kDontUnloadHideFlag);
    EXPECT_NE(0, flagged->GetHideFlags() & Object::kDontUnloadHideFlag);
    // A load keeps the list, unlike a direct SetLoadedLevel call, so the entries also count for
    // the loads that follow.
    EXPECT_EQ(2, GetKeepAliveCount());

    // An entry whose object died is dropped at the next load.
    DestroyObjectImmediate(keeper);
    ASSERT_TRUE(Load("Menu", -1));
    // Two entries less the destroyed keeper leave one. KeeperChild is gone from the scene as well.
    EXPECT_EQ(1, GetKeepAliveCount());
    EXPECT_EQ((std::vector<std::string>{"AlreadyFlagged", "Title"}), SceneNames());
}

TEST_F(LevelLoadingTest, AnAdditiveLoadKeepsTheCurrentScene)
{
    ASSERT_TRUE(Load("Level1", -1));
    // Capturing starts after the first load, whose own "UnloadTime: " line would otherwise be
    // counted.
    CapturedLog log;
    ASSERT_TRUE(Load("Extra", -1, PreloadLevelOperation::kLoadAdditiveLevel));
    EXPECT_EQ((std::vector<std::string>{"Bonus", "Goal", "Ground"}), SceneNames());
    // The loaded level stays the one of the last full load; an additive load changes neither index
    // nor name.
    EXPECT_EQ(1, GetLoadedLevel());
    EXPECT_EQ("Level1", GetLoadedLevelName());
    EXPECT_EQ(0, log.Count("UnloadTime: "));
}

// The refusal happens while the files are resolved, so "Title" stays and no unload time is logged.
TEST_F(LevelLoadingTest, AnUnknownLevelUnloadsNothing)
{
    CapturedLog log;
    EXPECT_FALSE(Load("Nowhere", -1));
    EXPECT_EQ((std::vector<std::string>{"Title"}), SceneNames());
    EXPECT_EQ(0, GetLoadedLevel());
    EXPECT_EQ(0, log.Count("UnloadTime: "));
}
// A stream named "BuildPlayer-" plus the scene name is what makes a bundle scene available.
// "Arena" is not in the build settings, so it can only be found this way.
TEST_F(LevelLoadingTest, ABundleSceneLoadsUnderItsOwnNameWithoutALevelIndex)
{
    // The "Extra" scene's file, held in memory as a downloaded bundle would
    // hold it, under the bundle-scene name.
    const std::string file = JoinPath(m_DataFolder, "level1");
    const size_t length = GetFileLength(file);
    ASSERT_GT(length, 0u);
    // The whole file has to fit into the single block handed over below. The block is zero-filled
    // past the file's end, and the length passed with it marks where the data stops.
    ASSERT_LE(length, 102400u);
    m_Block.resize(102400);
    ASSERT_TRUE(ReadFileToBuffer(file, m_Block.data(), length));
    uint8_t* blocks[] = {m_Block.data()};
    ASSERT_FALSE(IsBundleSceneAvailable("Arena"));
    ASSERT_TRUE(GetPersistentManager().LoadFileFromStream("BuildPlayer-Arena", blocks, 0, length));
    EXPECT_TRUE(IsBundleSceneAvailable("Arena"));

    std::string levelPath, assetPath;
    int resolved = 0;
    ASSERT_TRUE(ResolveLevelFiles("Arena", -1, levelPath, assetPath, resolved));
    EXPECT_EQ("BuildPlayer-Arena", levelPath);
    EXPECT_EQ("BuildPlayer-Arena.sharedAssets", assetPath);
    // Here -1 comes with success, so callers have to go by the return value and not by the index
    // to recognise a refusal.
    EXPECT_EQ(-1, resolved);

    // Only the scene's own stream was registered, none for the shared assets path, and the load
    // still has to succeed.
    ASSERT_TRUE(Load("Arena", -1));
    EXPECT_LT(GetLoadedLevel(), 0);
    EXPECT_EQ("Arena", GetLoadedLevelName());
    EXPECT_EQ((std::vector<std::string>{"Bonus"}), SceneNames());
    // A bundle scene's stream stays open after the load.
    EXPECT_TRUE(GetPersistentManager().IsStreamLoaded("BuildPlayer-Arena"));

    // A level of the build clears the bundle's name again.
    ASSERT_TRUE(Load("Menu", -1));
    EXPECT_EQ("Menu", GetLoadedLevelName());
}
} // namespace
