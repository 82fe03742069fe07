// Rectangle layout: the defaults, anchors stretching a child over its
// parent, pivot moves, the cached rectangle, the hierarchy messages and
// re-parenting with the world position kept, and a rectangle added beside
// a sprite renderer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Support/MonoBehaviourStandIn.h"
#include "Tests/UI/UITestSupport.h"

namespace UITests
{
namespace
{
void ExpectRect(const Rectf& expected, const Rectf& actual)
{
    EXPECT_FLOAT_EQ(expected.x, actual.x);
    EXPECT_FLOAT_EQ(expected.y, actual.y);
    EXPECT_FLOAT_EQ(expected.width, actual.width);
    EXPECT_FLOAT_EQ(expected.height, actual.height);
}

// Counts the messages a stand-in script behaviour on the game object hears.
struct MessageCounter
{
    explicit MessageCounter(Ardyn::GameObject& gameObject)
    {
        behaviour =
            static_cast<TestSupport::MonoBehaviour*>(AddComponentFromScript(gameObject, "MonoBehaviour"));
        behaviour->onMessage = [this](const std::string& message)
        {
            if (message == "OnRectTransformDimensionsChange")
                ++dimensionChanges;
            if (message == "OnRectTransformRemoved")
                ++removals;
        };
    }
    TestSupport::MonoBehaviour* behaviour;
    int dimensionChanges = 0;
    int removals = 0;
};
} // namespace

class RectTransforms : public UITest
{
};

TEST_F(RectTransforms, WithoutAParentTheDefaultsGiveAHundredSquareAroundThePivot)
{
    Ardyn::GameObject* gameObject = CreateGameObject("alone", "Transform", nullptr);
    m_Created.push_back(gameObject->GetInstanceID());
    gameObject->GetTransform()->SetLocalPosition(Vector3f(0, 0, 7));
    AddComponentFromScript(*gameObject, "RectTransform");
    ExpectRect(Rectf(-50, -50, 100, 100), Rect(*gameObject).GetRect());
    const Vector3f local = gameObject->GetTransform()->GetLocalPosition();
    EXPECT_EQ(Vector3f(0, 0, 7), local);
}

TEST_F(RectTransforms, StretchedAnchorsWithoutSizeDeltaGiveTheParentsSize)
{
    Ardyn::GameObject& parent = MakeUIObject("parent");
    Rect(parent).SetSizeDelta(Vector2f(200, 100));
    Ardyn::GameObject& child = MakeUIObject("child", &parent);
    RectTransform& rect = Rect(child);
    rect.SetAnchorMin(Vector2f(0, 0));
    rect.SetAnchorMax(Vector2f(1, 1));
    rect.SetSizeDelta(Vector2f(0, 0));
    ExpectRect(Rectf(-100, -50, 200, 100), rect.GetRect());
    EXPECT_EQ(Vector3f(0, 0, 0), child.GetTransform()->GetLocalPosition());

    // The parent grows: the child follows.
    Rect(parent).SetSizeDelta(Vector2f(300, 40));
    ExpectRect(Rectf(-150, -20, 300, 40), rect.GetRect());
}

TEST_F(RectTransforms, APivotMoveChangesOnlyTheLocalPositionAndStillBroadcasts)
{
    Ardyn::GameObject& parent = MakeUIObject("parent");
    Ardyn::GameObject& child = MakeUIObject("child", &parent);
    Rect(child).SetSizeDelta(Vector2f(20, 10));
    MessageCounter parentMessages(parent);
    MessageCounter childMessages(child);
    RectTransform& rect = Rect(parent);
    const Rectf childBefore = Rect(child).GetRect();
    const Vector3f childLocalBefore = child.GetTransform()->GetLocalPosition();

    // The pivot point moves by the position: the size stays.
    rect.SetPosition(Vector2f(30, -4));
    EXPECT_EQ(Vector3f(30, -4, 0), parent.GetTransform()->GetLocalPosition());
    ExpectRect(Rectf(-50, -50, 100, 100), rect.GetRect());
    EXPECT_EQ(1, parentMessages.dimensionChanges);
    EXPECT_EQ(1, childMessages.dimensionChanges);
    ExpectRect(childBefore, Rect(child).GetRect());
    EXPECT_EQ(childLocalBefore, child.GetTransform()->GetLocalPosition());

    // Only the bits that changed: a new pivot keeps the rectangle's size but
    // moves it around the pivot point.
    Transform& transform = *parent.GetTransform();
    EXPECT_EQ(0, rect.UpdateLocalPositionAndRect(transform));
}

TEST_F(RectTransforms, ACachedEmptyRectangleIsComputedAgainOnEveryRead)
{
    Ardyn::GameObject& gameObject = MakeUIObject("empty");
    RectTransform& rect = Rect(gameObject);
    rect.SetSizeDelta(Vector2f(0, 0));
    // Pivot (0.5, 0.5) of an empty size: (0, 0, 0, 0) relative to the pivot.
    ExpectRect(Rectf(0, 0, 0, 0), rect.GetRect());
    // A Transform moved behind the layout's back is put back on every read.
    gameObject.GetTransform()->SetLocalPosition(Vector3f(9, 9, 1));
    rect.GetRect();
    EXPECT_EQ(Vector3f(0, 0, 1), gameObject.GetTransform()->GetLocalPosition());
    gameObject.GetTransform()->SetLocalPosition(Vector3f(5, 5, 1));
    rect.GetRect();
    EXPECT_EQ(Vector3f(0, 0, 1), gameObject.GetTransform()->GetLocalPosition());
}

TEST_F(RectTransforms, DestroyingTheComponentBroadcastsTheRemovalAndDeactivatingDoesNot)
{
    Ardyn::GameObject& parent = MakeUIObject("parent");
    Ardyn::GameObject& child = MakeUIObject("child", &parent);
    MessageCounter childMessages(child);
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(0, childMessages.removals);
    DestroyObjectImmediate(&Rect(parent));
    EXPECT_EQ(1, childMessages.removals);
    EXPECT_EQ(nullptr, parent.QueryComponent<RectTransform>());
}

TEST_F(RectTransforms, ReparentingWithTheWorldPositionKeptKeepsPositionAndSize)
{
    Ardyn::GameObject& first = MakeUIObject("first");
    Rect(first).SetSizeDelta(Vector2f(200, 100));
    Rect(first).SetPosition(Vector2f(10, 20));
    Ardyn::GameObject& second = MakeUIObject("second");
    Rect(second).SetSizeDelta(Vector2f(50, 300));
    Rect(second).SetPosition(Vector2f(-70, 5));
    Ardyn::GameObject& child = MakeUIObject("child", &first);
    RectTransform& rect = Rect(child);
    rect.SetAnchorMin(Vector2f(0, 0));
    rect.SetAnchorMax(Vector2f(1, 1));
    rect.SetSizeDelta(Vector2f(-20, -10));
    rect.SetPosition(Vector2f(3, 4));
    const Vector3f world = child.GetTransform()->GetPosition();
    const Rectf before = rect.GetRect();
    ASSERT_FLOAT_EQ(180, before.width);

    ASSERT_TRUE(child.GetTransform()->SetParent(second.GetTransform(), Transform::kWorldPositionStays));
    const Vector3f after = child.GetTransform()->GetPosition();
    EXPECT_NEAR(world.x, after.x, 1e-4f);
    EXPECT_NEAR(world.y, after.y, 1e-4f);
    EXPECT_NEAR(world.z, after.z, 1e-4f);
    EXPECT_FLOAT_EQ(before.width, rect.GetRect().width);
    EXPECT_FLOAT_EQ(before.height, rect.GetRect().height);
}

TEST_F(RectTransforms, AddedBesideASpriteRendererItTakesTheSpritesSizeAndPivot)
{
    // 64 x 32 pixels at 32 per unit, the pivot 16 pixels left of the centre:
    // a 2 x 1 rectangle whose pivot lies three quarters across.
    Sprite sprite;
    sprite.rect = Rectf(0, 0, 64, 32);
    sprite.pixelsToUnits = 32.0f;
    sprite.offset = Vector2f(16, 0);
    struct Case
    {
        Sprite* sprite;
        Vector2f size, pivot;
    };
    for (const Case& c : {Case{&sprite, Vector2f(2, 1), Vector2f(0.75f, 0.5f)},
                          Case{nullptr, Vector2f(1, 1), Vector2f(0.5f, 0.5f)}})
    {
        Ardyn::GameObject* gameObject = CreateGameObject("sprite", "Transform", "SpriteRenderer", nullptr);
        m_Created.push_back(gameObject->GetInstanceID());
        gameObject->QueryComponent<SpriteRenderer>()->SetSprite(c.sprite);
        AddComponentFromScript(*gameObject, "RectTransform");
        RectTransform& rect = Rect(*gameObject);
        EXPECT_FLOAT_EQ(c.size.x, rect.GetSizeDelta().x);
        EXPECT_FLOAT_EQ(c.size.y, rect.GetSizeDelta().y);
        EXPECT_FLOAT_EQ(c.pivot.x, rect.GetPivot().x);
        EXPECT_FLOAT_EQ(c.pivot.y, rect.GetPivot().y);
        ExpectRect(Rectf(-c.pivot.x * c.size.x, -c.pivot.y * c.size.y, c.size.x, c.size.y), rect.GetRect());
        gameObject->QueryComponent<SpriteRenderer>()->SetSprite(nullptr);
    }
}
// A stored child's list names its parent again, whose own father link is
// empty. Loading the child on demand loads the parent, whose rectangle (on
// waking) or canvas (in its load-time check) sends its change down the
// hierarchy: the walk must not go round the loop until the stack ends, and
// the stray entry is cut with one message.
TEST_F(RectTransforms, AStoredChildListLoopingBackToItsParentIsCutAndNeverWalkedRound)
{
    for (const char* component : {"RectTransform", "Canvas"})
    {
        SCOPED_TRACE(component);
        char folder[] = "/tmp/ardyn-ui-loop-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(folder));
        // Read from a copy: the written file's path IDs stay tied to the
        // objects written, which are destroyed below.
        const std::string written = JoinPath(folder, "written.assets");
        const std::string path = JoinPath(folder, "loop.assets");
        int childPathID = 0;
        {
            Ardyn::GameObject* parent = CreateGameObject("Parent", "Transform", nullptr);
            AddComponentFromScript(*parent, component);
            Ardyn::GameObject* child = CreateGameObject("Child", "Transform", nullptr);
            ASSERT_TRUE(child->GetTransform()->SetParent(parent->GetTransform()));
            Transform::TransformComList& childList = child->GetTransform()->GetChildrenInternal();
            childList.push_back(PPtr<Transform>(parent->GetTransform()));
            std::vector<Object*> objects;
            for (Ardyn::GameObject* gameObject : {parent, child})
            {
                objects.push_back(gameObject);
                for (int i = 0; i < gameObject->GetComponentCount(); ++i)
                    objects.push_back(gameObject->GetComponentAtIndex(i));
            }
            SerializedFileWriter writer(written);
            for (size_t i = 0; i < objects.size(); ++i)
                writer.AddObject(*objects[i], int(i) + 1);
            childPathID = int(objects.size());
            ASSERT_TRUE(writer.WriteToFile(written));
            childList.pop_back();
            DestroyObjectImmediate(parent);
        }
        std::string bytes;
        ASSERT_TRUE(ReadFileToString(written, bytes));
        ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), path));

        EngineLogCapture log;
        PersistentManager& manager = GetPersistentManager();
        const int childID = manager.GetInstanceIDFromPathAndPathID(path, childPathID);
        Transform* child = static_cast<Transform*>(DereferencePPtr(childID));
        ASSERT_NE(nullptr, child);
        Transform* parent = child->GetParent();
        ASSERT_NE(nullptr, parent);
        m_Created.push_back(parent->GetGameObject()->GetInstanceID());
        EXPECT_EQ(nullptr, parent->GetParent());
        ASSERT_EQ(1, parent->GetChildrenCount());
        EXPECT_EQ(child, parent->GetChild(0));
        EXPECT_EQ(0, child->GetChildrenCount());
        EXPECT_EQ(1,
                  log.Count("CheckConsistency: Transform child has another parent (game object 'Parent')"));
        EXPECT_EQ(1, log.EntryCount());
        DestroyObjectImmediate(parent->GetGameObject());
        m_Created.clear();
        manager.UnloadStream(path);
        manager.UnloadStream(written);
        DeleteFileOrDirectory(folder);
    }
}
} // namespace UITests
