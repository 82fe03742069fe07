// The player's classes come from its data folder's class list: the game's own
// data keeps the classes the game's build is made of, and the player
// registers what a list names (with the base classes its classes register
// first) and nothing else. Each test runs in a process of its own, so the
// class registry starts empty.

#include "Classes/Ardyn/EngineClasses.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/BuildClassList.h"
#include "Runtime/Player/ModuleInterfaces/ITerrainManager.h"
#include "Tests/Support/CapturedLog.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <set>
#include <string>
#include <vector>

namespace
{
// The classes of the game's build, each listed but the root class, which
// the first registered class registers.
const std::set<std::string> kGameClasses = {"GlobalGameManager",
    "GameObject", "Component", "LevelGameManager", "Transform", "TimeManager", "Behaviour", "GameManager",
    "AudioManager", "InputManager", "EditorExtension", "Physics2DSettings", "Camera", "Material", "MeshRenderer",
    "Renderer", "Texture", "Texture2D", "SceneSettings", "GraphicsSettings", "MeshFilter", "Mesh",
    "QualitySettings", "Shader", "TextAsset", "Rigidbody2D", "Collider2D", "Rigidbody", "PhysicsManager",
    "Collider", "CircleCollider2D", "PolygonCollider2D", "BoxCollider2D", "PhysicsMaterial2D", "MeshCollider",
    "BoxCollider", "EdgeCollider2D", "PolygonColliderBase2D", "AnimationClip", "TagManager", "AudioListener",
    "AudioSource", "AudioClip", "RenderTexture", "Cubemap", "AnimatorController", "GUILayer",
    "RuntimeAnimatorController", "ScriptMapper", "Animator", "DelayedCallManager", "RenderSettings", "Animation",
    "MonoBehaviour", "MonoScript", "MonoManager", "FlareLayer", "NavMeshLayers", "HaloManager", "Font",
    "PlayerSettings", "NamedObject", "GUIText", "GUIElement", "SphereCollider", "SkinnedMeshRenderer",
    "BuildSettings", "ResourceManager", "PreloadData", "MasterServerInterface", "LightmapSettings",
    "AudioBehaviour", "NavMeshSettings", "ParticleSystem", "ParticleSystemRenderer", "LODGroup", "Motion",
    "AnchoredJoint2D", "Joint2D", "SpringJoint2D", "HingeJoint2D"};
// Kept apart from kGameClasses because the first test uses the two differently: the names in the
// list must equal kGameClasses alone, while the registry must equal both sets together.
const std::set<std::string> kGameBaseClasses = {"Object"};

// Gives each test a temporary data folder of its own. A test first writes a list there if it needs
// one, then calls RegisterBuildClassList and RunClassRegistration in that order, and only then
// looks at the registry.
class BuildClassListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Thread::SetMainThreadID();
        InitializeThreadMemory();
        RunInitCallbacks();
        // mkdtemp overwrites the six X characters in place, so this has to be a writable array,
        // not a pointer to a literal.
        char folder[] = "/tmp/ardyn-classlist-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(folder));
        m_Folder = folder;
    }
    void TearDown() override
    {
        // Class cleanup comes before the cleanup callbacks, the reverse of the start, where the
        // init callbacks run before a test registers its classes.
        RunClassCleanup();
        RunCleanupCallbacks();
        DeleteFileOrDirectory(m_Folder);
    }
    void WriteList(const std::string& text)
    {
        ASSERT_TRUE(WriteBytesToFile(text.data(), text.size(), JoinPath(m_Folder, kBuildClassListFile)));
    }

    // Walks down from the root class and turns each ID into its name. The root itself is part of
    // the result, and an empty registry gives an empty set. A set makes the comparison independent
    // of registration order.
    static std::set<std::string> RegisteredClasses()
    {
        std::vector<int> ids;
        CollectDerivedClassIDs(ClassID::Object, ids, false);
        std::set<std::string> names;
        for (int id : ids)
            names.insert(ClassIDToName(id));
        return names;
    }

    std::string m_Folder;
};

TEST_F(BuildClassListTest, TheGameDataKeepsTheGameBuildsClassesAndThePlayerRegistersJustThose)
{
    std::string text;
    ASSERT_TRUE(ReadFileToString(JoinPath(ARDYN_DATA_FOLDER, kBuildClassListFile), text));
    std::vector<std::string> errors;
    std::set<std::string> listed;
    for (const BuildClassListEntry& entry : ParseBuildClassList(text, "classlist", errors))
        listed.insert(entry.name);
    // Comparing with an empty vector, instead of testing for emptiness, makes a failure print the
    // parser's messages.
    EXPECT_EQ(std::vector<std::string>(), errors);
    EXPECT_EQ(kGameClasses, listed);

    ASSERT_TRUE(RegisterBuildClassList(ARDYN_DATA_FOLDER));
    RunClassRegistration();
    std::set<std::string> expected = kGameClasses;
    expected.insert(kGameBaseClasses.begin(), kGameBaseClasses.end());
    EXPECT_EQ(expected, RegisteredClasses());
}

TEST_F(BuildClassListTest, AListedClassIsRegisteredWithItsBasesAndWrongLinesAreNamedAndLeftOut)
{
    // Name and ID must match as a pair: "20 Light" is refused although "108 Light" is accepted. A
    // refused line does not stop the ones after it, and the call still returns true.
    WriteList("59 HingeJoint\n999 Unheard\n20 Light\n108 Light\n");
    CapturedLog log;
    ASSERT_TRUE(RegisterBuildClassList(m_Folder));
    RunClassRegistration();
    const std::string path = JoinPath(m_Folder, kBuildClassListFile);
    EXPECT_EQ(1, log.Count(path + ": the engine has no class 'Unheard' with the class ID 999"));
    EXPECT_EQ(1, log.Count(path + ": the engine has no class 'Light' with the class ID 20"));
    // Two accepted lines give seven names; the other five are base classes.
    EXPECT_EQ((std::set<std::string>{"Object", "EditorExtension", "Component", "Behaviour", "Joint", "HingeJoint",
                                     "Light"}),
              RegisteredClasses());
    // What is not listed can not be made.
    EXPECT_EQ(-1, ClassNameToID("Camera"));
    EXPECT_NE(nullptr, FindObjectClass(ClassID::HingeJoint)->factory);
}

TEST_F(BuildClassListTest, AMissingOrEmptyListKeepsNoClass)
{
    {
        // The inner block ends this capture before the second one begins, so each count covers one
        // call.
        CapturedLog log;
        EXPECT_FALSE(RegisterBuildClassList(m_Folder));
        EXPECT_EQ(1, log.Count("The data folder has no class list (looked for " +
                               JoinPath(m_Folder, kBuildClassListFile) + ")"));
    }
    // The file exists this time, but no line in it names a class, and the result is false as for a
    // missing file.
    WriteList("not a class list\n");
    CapturedLog log;
    EXPECT_FALSE(RegisterBuildClassList(m_Folder));
    EXPECT_EQ(1, log.Count("keeps no class of this engine"));
    RunClassRegistration();
    // Even Object is absent, since it is registered only along with a first class.
    EXPECT_EQ(std::set<std::string>(), RegisteredClasses());
}

// The terrain manager is the terrain data class's start-up work: it exists
// when the list keeps that class, and only then.
TEST_F(BuildClassListTest, ModuleStartUpOnAClassInitialiseRunsWhenTheListKeepsTheClass)
{
    // The round without terrain goes first, so the manager's absence is checked before anything
    // has registered TerrainData.
    for (const bool terrain : {false, true})
    {
        // Transform is in both lists so that the shorter one still keeps a class; with none,
        // RegisterBuildClassList would return false.
        WriteList(terrain ? "156 TerrainData\n4 Transform\n" : "4 Transform\n");
        ASSERT_TRUE(RegisterBuildClassList(m_Folder));
        RunClassRegistration();
        InitializeManagerContext();
        RunClassInitialization();
        // Looked up only after RunClassInitialization, the step that runs the classes' start-up
        // work.
        EXPECT_EQ(terrain, GetITerrainManager() != nullptr) << terrain;
        // Ends this round's classes before the next round initialises again; TearDown calls it
        // once more after the last round.
        RunClassCleanup();
    }
}
} // namespace
