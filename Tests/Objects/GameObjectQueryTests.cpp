/*
 * Checks the searches over game objects: by tag, for the main camera, and for components down and
 * up the hierarchy. It also covers the broadcast to active game objects and the conversions to and
 * from strings. Each test builds a small scene and compares pointers or probe names, so the order
 * of the results counts as much as their content. MakeGameObject leaves an object switched off and
 * MakeActiveGameObject switches it on, which is the difference many of the expectations turn on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DataOnlyComponents.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Objects/SceneOperationsTestSupport.h"

namespace SceneOperationsTests
{
namespace
{
typedef std::vector<std::string> Lines;
typedef SceneOperationsTest GameObjectQueryTest;

const uint32_t kPlayerTag = 6;
// The camera test depends on this value: FindMainCamera has to accept a game object that carries
// it.
const uint32_t kMainCameraTag = 5;

TEST_F(GameObjectQueryTest, TagSearchesSeeOnlyActiveTaggedGameObjectsInListOrder)
{
    MakeActiveGameObject("Untagged");
    Ardyn::GameObject& sleeping = MakeGameObject("Sleeping");
    // Tagged like the players and created before them, so a search that ignored the active state
    // would return this one first.
    sleeping.SetTag(kPlayerTag);
    Ardyn::GameObject& first = MakeActiveGameObject("First");
    first.SetTag(kPlayerTag);
    Ardyn::GameObject& other = MakeActiveGameObject("Other");
    other.SetTag(kMainCameraTag);
    Ardyn::GameObject& second = MakeActiveGameObject("Second");
    second.SetTag(kPlayerTag);

    // Tag 0 stands for no tag. An active game object without a tag exists, yet searching for 0
    // finds nothing.
    EXPECT_EQ(FindGameObjectWithTag(0), nullptr);
    EXPECT_EQ(FindGameObjectWithTag(kPlayerTag), &first);
    EXPECT_EQ(FindGameObjectWithTag(3), nullptr);
    dynamic_array<Ardyn::GameObject*> players;
    FindGameObjectsWithTag(kPlayerTag, players);
    ASSERT_EQ(players.size(), 2u);
    EXPECT_EQ(players[0], &first);
    EXPECT_EQ(players[1], &second);
}

TEST_F(GameObjectQueryTest, TheMainCameraIsTheFirstEnabledCameraTaggedMainCamera)
{
    Ardyn::GameObject& noCamera = MakeActiveGameObject("NoCamera");
    // Two game objects carry the tag ahead of the right one, the first without a camera and the
    // second with a disabled one. The search has to go on past both and not stop at the first
    // tagged object.
    noCamera.SetTag(kMainCameraTag);
    Ardyn::GameObject& disabled = MakeActiveGameObject("Disabled");
    disabled.SetTag(kMainCameraTag);
    SceneTests::AddComponent<Camera>(disabled)->SetEnabled(false);
    EXPECT_EQ(FindMainCamera(), nullptr);

    Ardyn::GameObject& enabled = MakeActiveGameObject("Enabled");
    enabled.SetTag(kMainCameraTag);
    Camera* camera = SceneTests::AddComponent<Camera>(enabled);
    EXPECT_EQ(FindMainCamera(), camera);
}

TEST_F(GameObjectQueryTest, ChildSearchesWalkInactiveBranches)
{
    // Top (active) > Middle (switched off) > Bottom, and Top > Side.
    Ardyn::GameObject& top = MakeActiveGameObject("Top");
    Ardyn::GameObject& middle = MakeGameObject("Middle", &top);
    Ardyn::GameObject& bottom = MakeActiveGameObject("Bottom", &middle);
    Ardyn::GameObject& side = MakeActiveGameObject("Side", &top);
    Probe& topProbe = AddProbe(top, "top");
    Probe& middleProbe = AddProbe(middle, "middle");
    Probe& bottomProbe = AddProbe(bottom, "bottom");
    Probe& sideProbe = AddProbe(side, "side");
    // Bottom's own switch is on, but Middle above it is off. The searches below rely on that
    // difference.
    ASSERT_FALSE(bottom.IsActive());

    // The cast to Probe holds because the searches passed to it ask for OffMeshLink, the class the
    // probes are registered under.
    const auto tags = [](const dynamic_array<Component*>& found)
    {
        Lines result;
        for (Component* component : found)
            result.push_back(static_cast<Probe*>(component)->tag);
        return result;
    };
    dynamic_array<Component*> all;
    GetComponentsInChildren(top, ClassID::OffMeshLink, all);
    // A parent comes before its children, and one child's whole branch before the next sibling:
    // bottom is listed ahead of side.
    EXPECT_EQ(tags(all), (Lines{"top", "middle", "bottom", "side"}));
    dynamic_array<Component*> active;
    // With false, the inactive Middle drops out together with Bottom below it; with true the
    // result equals the plain child search.
    GetActiveComponentsInChildren(top, false, ClassID::OffMeshLink, active);
    EXPECT_EQ(tags(active), (Lines{"top", "side"}));
    dynamic_array<Component*> withInactive;
    GetActiveComponentsInChildren(top, true, ClassID::OffMeshLink, withInactive);
    EXPECT_EQ(tags(withInactive), (Lines{"top", "middle", "bottom", "side"}));

    // The search starts at the given game object itself, so Bottom's own probe wins over those of
    // Middle and Top.
    EXPECT_EQ(GetComponentInParent(bottom, ClassID::OffMeshLink), &bottomProbe);
    EXPECT_EQ(GetComponentInParent(bottom, ClassID::Component), bottom.GetTransform());
    EXPECT_EQ(GetComponentInParent(bottom, ClassID::Camera), nullptr);
    Camera* camera = SceneTests::AddComponent<Camera>(top);
    // Found on Top by climbing through the inactive Middle. The camera matches because Behaviour
    // is one of its base classes; the exact-class search on the next line therefore returns null.
    EXPECT_EQ(GetComponentInParent(bottom, ClassID::Behaviour), camera);
    EXPECT_EQ(GetComponentOfExactClassInParent(bottom, ClassID::Behaviour), nullptr);
    EXPECT_EQ(GetComponentOfExactClassInParent(bottom, ClassID::Camera), camera);
    EXPECT_EQ(GetComponentOfClassOrScript(side, ClassID::OffMeshLink, nullptr), &sideProbe);
    EXPECT_EQ(GetComponentOfClassOrScript(side, ClassID::MonoBehaviour, nullptr), nullptr);
    (void)topProbe;
    (void)middleProbe;
}

TEST_F(GameObjectQueryTest, ABroadcastSkipsGameObjectsAReceiverDestroys)
{
    Ardyn::GameObject& first = MakeActiveGameObject("First");
    Ardyn::GameObject& second = MakeActiveGameObject("Second");
    Ardyn::GameObject& third = MakeActiveGameObject("Third");
    MakeGameObject("Inactive");
    AddProbe(MakeGameObject("InactiveWithProbe"), "inactive");
    // Run-time IDs count down: the last created is delivered first.
    Probe& thirdProbe = AddProbe(third, "third");
    // Created after third's probe and before first's, so second's turn comes between theirs, just
    // after the handler that destroys it.
    AddProbe(second, "second");
    AddProbe(first, "first");
    // Destroys Second in the middle of the broadcast, before its message is due.
    thirdProbe.onMessage = [&second] { DestroyObjectImmediate(&second); };

    MessageData data;
    SendMessageToAllActiveGameObjects(kApplicationQuit, data);
    // Second logs its deactivation and destruction, nested in third's handler, but no quit
    // message, and delivery goes on to first. Message lines start with the probe's name, the other
    // two with the game object's.
    EXPECT_EQ(Log(), (Lines{"third: OnApplicationQuit", "Second: Deactivate 3 second",
                            "Second: WillDestroy second", "first: OnApplicationQuit"}));
}

TEST_F(GameObjectQueryTest, ObjectsPrintAsNameAndEngineType)
{
    Ardyn::GameObject& main = MakeActiveGameObject("Main");
    Camera* camera = SceneTests::AddComponent<Camera>(main);
    // A component is printed with the name of its game object, followed by its own class.
    EXPECT_EQ(ObjectToString(camera), "Main (ArdynEngine.Camera)");
    EXPECT_EQ(ObjectToString(&main), "Main (ArdynEngine.GameObject)");
    EXPECT_EQ(ObjectToString(nullptr), "null");
}

TEST_F(GameObjectQueryTest, ScriptStringsWithoutAScriptingRuntime)
{
    EngineLogCapture capture;
    EXPECT_EQ(ScriptingStringToTag(nullptr), -1);
    // A null string adds nothing to the message, hence the two spaces after the colon.
    EXPECT_EQ(capture.Count("Tag:  is not defined!"), 1);
    EXPECT_EQ(ScriptingStringToPropertyID(nullptr), -1);
}
} // namespace
} // namespace SceneOperationsTests
