// The load-time repairs of game objects and transforms run on every level
// load path, on data the content builder wrote: a game object without a
// Transform gets one, a doubled Transform is taken off, and parent chains
// that loop are cut before anything walks the hierarchy.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Serialize/PreloadManager.h"
#include "Tests/Support/CapturedLog.h"
#include "Tests/Player/EngineTestFixture.h"
#include "Tools/ContentBuilder/ContentBuilder.h"

namespace
{
// "Plain" is the only sound object. "Bare" has no component, "Doubled" two
// transforms, "Self" is its own father, "A" and "B" are each other's father
// and "C" hangs below A.
const char* const kBrokenScene = R"({"objects": [
    {"class": "GameObject", "fields": {"m_Name": "Plain", "m_IsActive": true},
     "components": [{"class": "Transform"}]},
    {"class": "GameObject", "fields": {"m_Name": "Bare", "m_IsActive": true}},
    {"class": "GameObject", "fields": {"m_Name": "Doubled", "m_IsActive": true},
     "components": [{"class": "Transform"}, {"class": "Transform"}]},
    {"class": "GameObject", "fields": {"m_Name": "Self", "m_IsActive": true},
     "components": [{"id": "selfT", "class": "Transform", "fields": {"m_Father": "selfT"}}]},
    {"class": "GameObject", "fields": {"m_Name": "A", "m_IsActive": true},
     "components": [{"id": "aT", "class": "Transform", "fields": {"m_Father": "bT"}}],
     "children": [{"class": "GameObject", "fields": {"m_Name": "C", "m_IsActive": true},
                   "components": [{"class": "Transform"}]}]},
    {"class": "GameObject", "fields": {"m_Name": "B", "m_IsActive": true},
     "components": [{"id": "bT", "class": "Transform", "fields": {"m_Father": "aT"}}]}]})";
const char* const kPlainScene = R"({"objects": [
    {"class": "GameObject", "fields": {"m_Name": "Plain", "m_IsActive": true},
     "components": [{"class": "Transform"}]}]})";

const char kMissingTransform[] = "Transform component could not be found on game object. Adding one!";
const char kCycle[] =
    "CheckConsistency: Transform is its own ancestor; moved it to the root of the hierarchy";

void WriteText(const std::string& path, const char* text)
{
    ASSERT_TRUE(WriteBytesToFile(text, std::strlen(text), path)) << path;
}

std::map<std::string, GameObject*> GameObjectsByName()
{
    std::vector<Object*> objects;
    Object::FindAllDerivedObjectPointers(ClassID::GameObject, &objects, false);
    std::map<std::string, GameObject*> byName;
    for (Object* object : objects)
        byName[object->GetName()] = static_cast<GameObject*>(object);
    return byName;
}

int CountTransforms(GameObject& gameObject)
{
    int count = 0;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        count += gameObject.GetComponentClassIDAtIndex(i) == ClassID::Transform ? 1 : 0;
    return count;
}

const char* ParentName(GameObject& gameObject)
{
    Transform* parent = gameObject.GetTransform()->GetParent();
    return parent != nullptr ? parent->GetGameObject()->GetName() : "";
}

// The first scene is the first level (read at start-up), the second scene
// level index 1.
class LoadRepairTest : public EngineTests::EngineTest
{
protected:
    void Start(const char* firstScene, const char* secondScene)
    {
        char folder[] = "/tmp/ardyn-repairs-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(folder));
        m_Project = folder;
        const std::string content = JoinPath(m_Project, "Content");
        ASSERT_TRUE(CreateDirectory(content));
        ASSERT_TRUE(CreateDirectory(JoinPath(content, "Scenes")));
        WriteText(JoinPath(content, "Project.json"),
                  R"({"scenes": ["Scenes/First.json", "Scenes/Second.json"]})");
        WriteText(JoinPath(content, "Scenes/First.json"), firstScene);
        WriteText(JoinPath(content, "Scenes/Second.json"), secondScene);
        m_DataFolder = JoinPath(m_Project, "Data");
        // The builder writes what the build's own class list can read.
        RegisterSuiteClasses();
        ContentBuildOptions options;
        options.refuseParentCycles = false;
        ASSERT_TRUE(BuildDataFolder(content, m_DataFolder, nullptr, options));
        m_Log = std::make_unique<CapturedLog>();
        EngineTest::SetUp();
    }

    void SetUp() override {}

    void TearDown() override
    {
        EngineTest::TearDown();
        m_Log.reset();
        if (!m_Project.empty())
            DeleteFileOrDirectory(m_Project);
    }

    void LoadBroken(int mode)
    {
        std::string levelPath, assetPath;
        int resolved = -1;
        ASSERT_TRUE(ResolveLevelFiles("", 1, levelPath, assetPath, resolved));
        PreloadLevelOperation* operation =
            CreateLevelLoadOperation(levelPath, assetPath, resolved, mode, true);
        GetPreloadManager().WaitForAllOperations();
        EXPECT_TRUE(operation->IsDone());
        operation->Release();
    }

    void ExpectRepaired()
    {
        std::map<std::string, GameObject*> scene = GameObjectsByName();
        for (const char* name : {"Plain", "Bare", "Doubled", "Self", "A", "B", "C"})
        {
            ASSERT_EQ(1u, scene.count(name)) << name;
            ASSERT_NE(nullptr, scene[name]->GetTransform()) << name;
            EXPECT_EQ(1, CountTransforms(*scene[name])) << name;
        }
        EXPECT_EQ(1, m_Log->Count(kMissingTransform));
        EXPECT_EQ(1, m_Log->Count("Object has multiple transform components"));
        // The doubled transform went to a game object of its own.
        EXPECT_EQ(1u, scene.count("!! ORPHAN TRANSFORM !!"));

        EXPECT_STREQ("", ParentName(*scene["Self"]));
        // A and B: one is the root, the other hangs below it; C stays below A.
        const std::string a = ParentName(*scene["A"]);
        const std::string b = ParentName(*scene["B"]);
        EXPECT_TRUE((a == "B" && b.empty()) || (a.empty() && b == "A")) << a << " / " << b;
        EXPECT_STREQ("A", ParentName(*scene["C"]));
        EXPECT_EQ(2, m_Log->Count(kCycle));
    }

    std::string m_Project;
    std::unique_ptr<CapturedLog> m_Log;
};

TEST_F(LoadRepairTest, TheFirstLevelIsRepairedAtStartUp)
{
    Start(kBrokenScene, kPlainScene);
    ExpectRepaired();
}

TEST_F(LoadRepairTest, ALevelLoadedByIndexIsRepaired)
{
    Start(kPlainScene, kBrokenScene);
    LoadBroken(PreloadLevelOperation::kLoadLevel);
    ExpectRepaired();
}

TEST_F(LoadRepairTest, AnAdditiveLoadIsRepaired)
{
    Start(kPlainScene, kBrokenScene);
    LoadBroken(PreloadLevelOperation::kLoadAdditiveLevel);
    std::map<std::string, GameObject*> scene = GameObjectsByName();
    EXPECT_EQ(2, m_Log->Count(kCycle));
    EXPECT_EQ(1, m_Log->Count(kMissingTransform));
    ASSERT_EQ(1u, scene.count("Bare"));
    EXPECT_NE(nullptr, scene["Bare"]->GetTransform());
    EXPECT_STREQ("", ParentName(*scene["Self"]));
}
} // namespace
