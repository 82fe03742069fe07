/*
 * Checks how a GameObject keeps its active state, tag, layer, event mask and component list, how
 * CheckConsistency repairs damaged links, and how the object is stored. Test components append
 * lines such as "Renderer:Child:awake 8" to the shared Events list, which tests clear after set-up
 * to compare whole sequences. ListNames reads the manager's lists of active objects, and
 * EngineLogCapture collects the errors. The repair tests start from objects that are linked by
 * hand and not woken, then call CheckConsistency themselves.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Objects/SceneTestSupport.h"

using namespace SceneTests;

namespace
{
typedef std::vector<std::string> Strings;

// Follows the nodes from the front until it meets the list's end node or null. The names keep the
// list order, which the tests compare as well.
Strings ListNames(int list)
{
    Strings names;
    const List<GameObject>& gameObjects = GetGameObjectManager().GetList(list);
    for (const ListNode<GameObject>* node = gameObjects.front(); node != nullptr && node != gameObjects.end();
         node = node->GetNext())
        names.push_back(node->GetOwner()->GetName());
    return names;
}

// The logged texts without their line ends.
Strings LoggedMessages(const EngineLogCapture& capture)
{
    Strings messages;
    for (const EngineLogCapture::Entry& entry : capture.GetEntries())
    {
        std::string message = entry.message;
        // Removes any number of trailing line ends. The empty check comes first because back() may
        // not be called on an empty string.
        while (!message.empty() && message.back() == '\n')
            message.pop_back();
        messages.push_back(message);
    }
    return messages;
}

// Events that start with prefix (a class name, or class and game object).
Strings EventsOf(const std::string& prefix)
{
    Strings selected;
    // Compares the start of the event only, so "Renderer" does not select "MeshRenderer:..."
    // lines.
    for (const std::string& event : Events())
        if (event.compare(0, prefix.size(), prefix) == 0)
            selected.push_back(event);
    return selected;
}
} // namespace

// Adds nothing to SceneTest; it gives these tests a group name of their own.
class GameObjectTest : public SceneTest
{
};

TEST_F(GameObjectTest, ActiveInHierarchyFollowsOwnSwitchAndParent)
{
    GameObject& parent = MakeGameObject("Parent");
    GameObject& child = MakeGameObject("Child", &parent);
    // Sets the child's own switch while its parent is off. IsSelfActive reports that switch,
    // whereas IsActive also needs the parent to be active.
    child.Activate();
    EXPECT_TRUE(child.IsSelfActive());
    EXPECT_FALSE(child.IsActive());
    EXPECT_FALSE(parent.IsActive());

    parent.Activate();
    EXPECT_TRUE(parent.IsActive());
    EXPECT_TRUE(child.IsActive());
    // The child stands first because activating the parent enters the subtree's objects before the
    // parent itself.
    EXPECT_EQ(ListNames(GameObjectManager::kActiveList), (Strings{"Child", "Parent"}));

    // A game object of an asset file is never active.
    GameObject& asset = MakeGameObject("Asset");
    asset.SetObjectPersistent(true);
    asset.Activate();
    // The switch has just been turned on, but being persistent overrides it.
    EXPECT_FALSE(asset.IsActive());
}

TEST_F(GameObjectTest, DeactivationReachesGrandchildrenThenChildrenThenTheParent)
{
    GameObject& parent = MakeGameObject("Parent");
    GameObject& child = MakeGameObject("Child", &parent);
    GameObject& grandchild = MakeGameObject("Grandchild", &child);
    GameObject& sibling = MakeGameObject("Sibling", &parent);
    // Parents are switched on before their children, so all four are active at the end. The
    // Renderer is added before the Animator, which fixes the order expected within each object.
    for (GameObject* gameObject : {&parent, &child, &grandchild, &sibling})
    {
        AddComponent<Renderer>(*gameObject);
        AddComponent<Animator>(*gameObject);
        gameObject->SetActive(true);
    }
    Events().clear();

    // One call on the parent has to put the whole subtree to sleep. Sibling waits until Child's
    // branch, grandchild included, is finished.
    parent.SetActive(false);
    EXPECT_EQ(Events(), (Strings{
                            "Renderer:Grandchild:deactivate 0",
                            "Animator:Grandchild:deactivate 0",
                            "Renderer:Child:deactivate 0",
                            "Animator:Child:deactivate 0",
                            "Renderer:Sibling:deactivate 0",
                            "Animator:Sibling:deactivate 0",
                            "Renderer:Parent:deactivate 0",
                            "Animator:Parent:deactivate 0",
                        }));
    EXPECT_TRUE(ListNames(GameObjectManager::kActiveList).empty());
    // Only the parent's own switch was turned off. The child keeps its setting, so it can become
    // active again with the parent.
    EXPECT_TRUE(child.IsSelfActive());
}

TEST_F(GameObjectTest, ActivationWakesRigidBodiesCanvasesOtherComponentsAnimatorsThenScripts)
{
    GameObject& parent = MakeGameObject("Parent");
    GameObject& child = MakeGameObject("Child", &parent);
    // The parent's components are added in an order that differs from the expected wake order, so
    // a plain walk over the component list would not pass.
    MonoBehaviour* firstScript = AddComponent<MonoBehaviour>(parent);
    AddComponent<Animator>(parent);
    AddComponent<Renderer>(parent);
    AddComponent<Rigidbody2D>(parent);
    AddComponent<Canvas>(parent);
    MonoBehaviour* secondScript = AddComponent<MonoBehaviour>(parent);
    AddComponent<Renderer>(child);
    AddComponent<Rigidbody>(child);
    AddComponent<MonoBehaviour>(child);
    // Turns on the child's own switch under a parent that is still off, so the parent's activation
    // below has to wake both objects.
    child.SetActive(true);
    // Scripts wake by descending ID, so the expected order depends on the script made first having
    // the larger one.
    ASSERT_GT(firstScript->GetInstanceID(), secondScript->GetInstanceID());
    Events().clear();

    parent.Activate();
    // Within a kind a child's components come first; scripts of one
    // execution order wake by descending instance ID (run-time IDs count
    // down, so the child's script, made last, wakes last).
    EXPECT_EQ(Events(), (Strings{
                            "Rigidbody:Child:awake 8",
                            "Rigidbody2D:Parent:awake 8",
                            "Canvas:Parent:awake 8",
                            "Renderer:Child:awake 8",
                            "Renderer:Parent:awake 8",
                            "Animator:Parent:awake 8",
                            "MonoBehaviour:Parent:awake 8",
                            "MonoBehaviour:Parent:awake 8",
                            "MonoBehaviour:Child:awake 8",
                        }));
    EXPECT_TRUE(firstScript->IsEnlisted());
    EXPECT_TRUE(secondScript->IsEnlisted());
}

TEST_F(GameObjectTest, ActivatingAParentLeavesAnInactiveChildAsleep)
{
    GameObject& parent = MakeGameObject("Parent");
    GameObject& child = MakeGameObject("Child", &parent);
    AddComponent<Renderer>(parent);
    AddComponent<Renderer>(child);
    Events().clear();

    parent.Activate();
    // The child's own switch is off, so the walk leaves it out and its renderer logs nothing.
    EXPECT_EQ(Events(), (Strings{"Renderer:Parent:awake 8"}));
    EXPECT_EQ(ListNames(GameObjectManager::kActiveList), (Strings{"Parent"}));

    // Activating a child under an inactive parent sets the switch only.
    parent.SetActive(false);
    // The parent's renderer has just logged its deactivation. Without the clear, the empty check
    // below would fail for a reason unrelated to the child.
    Events().clear();
    child.Activate();
    EXPECT_TRUE(child.IsSelfActive());
    EXPECT_TRUE(Events().empty());
}

TEST_F(GameObjectTest, SetActiveRecursivelySwitchesTheWholeSubtree)
{
    GameObject& parent = MakeGameObject("Parent");
    GameObject& child = MakeGameObject("Child", &parent);
    // Sets the switch of every object in the subtree, where Activate on the parent would leave the
    // child's own switch off.
    parent.SetActiveRecursively(true);
    EXPECT_TRUE(child.IsSelfActive());
    EXPECT_TRUE(child.IsActive());
    parent.SetActiveRecursively(false);
    // SetActive(false) on a parent leaves the child's switch on; the recursive form turns it off
    // as well.
    EXPECT_FALSE(child.IsSelfActive());
    EXPECT_FALSE(parent.IsActive());
}

TEST_F(GameObjectTest, ReparentingUnderAnInactiveParentPutsTheSubtreeToSleep)
{
    GameObject& inactive = MakeGameObject("Inactive");
    GameObject& moving = MakeActiveGameObject("Moving");
    AddComponent<Renderer>(moving);
    Events().clear();
    // No switch is touched here. SetParent itself has to work out the new active state and put the
    // renderer to sleep, once.
    ASSERT_TRUE(TransformOf(moving).SetParent(&TransformOf(inactive)));
    EXPECT_FALSE(moving.IsActive());
    EXPECT_EQ(Events(), (Strings{"Renderer:Moving:deactivate 0"}));
}

TEST_F(GameObjectTest, AGameObjectSwitchedWhileItsActivationWalkRunsIsRefused)
{
    GameObject& gameObject = MakeActiveGameObject("Busy");
    MonoBehaviour* script = AddComponent<MonoBehaviour>(gameObject);
    // Runs inside SetActive(false), while the components are being put to sleep. The nested call
    // must be refused, because reversing a half-finished walk would leave some components awake
    // and others asleep.
    script->onDeactivate = [&] { gameObject.SetActive(true); };
    // Added after the script, so its turn comes after the refused call. Its deactivate event below
    // shows that the walk carried on.
    Renderer* renderer = AddComponent<Renderer>(gameObject);

    EngineLogCapture capture;
    gameObject.SetActive(false);
    EXPECT_EQ(capture.Count("GameObject is already being activated or deactivated."), 1);
    EXPECT_EQ(capture.GetEntries()[0].contextInstanceID, gameObject.GetInstanceID());
    // The walk that was running finished: every component was put to sleep.
    EXPECT_FALSE(script->IsEnlisted());
    // The renderer also logged when it was added to the active object, so the last of its events
    // is the one that counts.
    EXPECT_EQ(EventsOf("Renderer").back(), "Renderer:Busy:deactivate 0");
    (void)renderer;
}

TEST_F(GameObjectTest, TagsMoveActiveGameObjectsBetweenTheActiveLists)
{
    GameObject& first = MakeActiveGameObject("First");
    GameObject& second = MakeActiveGameObject("Second");
    GameObject& sleeping = MakeGameObject("Sleeping");
    EXPECT_EQ(ListNames(GameObjectManager::kActiveList), (Strings{"First", "Second"}));

    second.SetTag(5);
    first.SetTag(7);
    sleeping.SetTag(5);
    // Any tag other than 0 moves an active object to the tagged list. Second was tagged first and
    // so stands first, although it was created later.
    EXPECT_EQ(ListNames(GameObjectManager::kTaggedActiveList), (Strings{"Second", "First"}));
    EXPECT_TRUE(ListNames(GameObjectManager::kActiveList).empty());
    // A tag alone does not list an object. Sleeping is inactive and therefore stays out of both
    // lists.
    EXPECT_FALSE(sleeping.GetActiveListNode().IsInList());

    // Tag 0 means untagged, so First returns to the plain active list while Second stays in the
    // tagged one.
    first.SetTag(0);
    EXPECT_EQ(ListNames(GameObjectManager::kActiveList), (Strings{"First"}));
}

TEST_F(GameObjectTest, LayersOutsideZeroToThirtyOneAreRefused)
{
    GameObject& gameObject = MakeActiveGameObject("Layered");
    AddComponent<Renderer>(gameObject);
    Events().clear();

    // 31 is the highest valid layer. The change is accepted and the renderer is told once.
    gameObject.SetLayer(31);
    EXPECT_EQ(gameObject.GetLayer(), 31u);
    EXPECT_EQ(Events(), (Strings{"Renderer:Layered:OnLayersChanged"}));

    EngineLogCapture capture;
    // The values just outside the range on either side. Each must be refused with one error and
    // leave the layer at 31.
    for (int layer : {32, -1})
    {
        gameObject.SetLayer(layer);
        EXPECT_EQ(gameObject.GetLayer(), 31u);
    }
    EXPECT_EQ(
        capture.Count("A game object can only be in one layer. The layer needs to be in the range [0...31]"),
        2);
    for (const EngineLogCapture::Entry& entry : capture.GetEntries())
        EXPECT_EQ(entry.contextInstanceID, gameObject.GetInstanceID());
    // Still the single event from the accepted change: a refused layer notifies no component.
    EXPECT_EQ(Events().size(), 1u);
}

TEST_F(GameObjectTest, ComponentQueriesCompareTheStoredClassIDs)
{
    GameObject& gameObject = MakeGameObject("Queried");
    Renderer* renderer = AddComponent<Renderer>(gameObject);
    MeshRenderer* meshRenderer = AddComponent<MeshRenderer>(gameObject);

    EXPECT_EQ(gameObject.GetComponentOfExactClass(ClassID::MeshRenderer), meshRenderer);
    // Returns the first listed component of the class or of a class derived from it. Renderer
    // finds the plain renderer at index 1 before the MeshRenderer at 2, and Component finds the
    // transform at 0.
    EXPECT_EQ(gameObject.GetComponentOfClass(ClassID::Renderer), renderer);
    EXPECT_EQ(gameObject.GetComponentOfClass(ClassID::Component), gameObject.GetTransform());
    EXPECT_EQ(gameObject.GetComponentOfClass(ClassID::Rigidbody), nullptr);
    // The class itself counts too: one Renderer and one MeshRenderer make 2.
    EXPECT_EQ(gameObject.CountDerivedComponents(ClassID::Renderer), 2);
    EXPECT_EQ(gameObject.GetComponentIndex(meshRenderer), 2);
    EXPECT_EQ(gameObject.GetComponentIndex(nullptr), -1);
    EXPECT_STREQ(meshRenderer->GetName(), "Queried");

    // Removal detaches the renderer but does not delete it, so it can still be queried. Without a
    // game object to take its name from, it answers with its class name, and the MeshRenderer
    // moves from index 2 to 1.
    gameObject.RemoveComponentAtIndex(1);
    EXPECT_EQ(renderer->GetGameObject(), nullptr);
    EXPECT_STREQ(renderer->GetName(), "Renderer");
    EXPECT_EQ(gameObject.GetComponentIndex(meshRenderer), 1);
}

TEST_F(GameObjectTest, EventMaskIsTheUnionOfTheComponentsAndStaysZeroDuringDestruction)
{
    // The count covers all game objects, so the test takes a starting value and compares
    // differences: +2 with both trees, +1 after the first is announced for destruction, and back
    // to the start once the other loses its tree.
    const int rendering = GameObject::CountObjectsWithEvent(GameObject::kWillRenderObjectEventMask);
    GameObject& gameObject = MakeGameObject("Masked");
    Tree* tree = AddComponent<Tree>(gameObject);
    EXPECT_EQ(gameObject.GetEventMask(), uint32_t(GameObject::kWillRenderObjectEventMask));
    EXPECT_EQ(EventsOf("Tree"), (Strings{"Tree:Masked:mask 16"}));
    GameObject& other = MakeGameObject("Other");
    AddComponent<Tree>(other);
    // The count of game objects with a bit follows their masks.
    EXPECT_EQ(rendering + 2, GameObject::CountObjectsWithEvent(GameObject::kWillRenderObjectEventMask));

    // A component handling "OnTransformChanged" makes the transform announce.
    AddComponent<MeshRenderer>(gameObject);
    EXPECT_EQ(gameObject.GetEventMask(),
              uint32_t(GameObject::kWillRenderObjectEventMask | GameObject::kTransformChangedEventMask));

    Events().clear();
    gameObject.WillDestroyGameObject();
    // The Tree is still attached, so an ordinary recomputation would bring its bit back. After
    // WillDestroyGameObject the mask has to stay zero, and the Tree is not told of a new mask.
    gameObject.UpdateEventMask();
    EXPECT_EQ(gameObject.GetEventMask(), 0u);
    EXPECT_TRUE(EventsOf("Tree").empty());
    EXPECT_EQ(rendering + 1, GameObject::CountObjectsWithEvent(GameObject::kWillRenderObjectEventMask));
    // The Tree was added last, so the last index is its place. Losing it clears the bit and lowers
    // the count.
    other.RemoveComponentAtIndex(other.GetComponentCount() - 1);
    EXPECT_EQ(rendering, GameObject::CountObjectsWithEvent(GameObject::kWillRenderObjectEventMask));
    (void)tree;
}

TEST_F(GameObjectTest, AddingAComponentWakesItByTheActiveStateAndAnnouncesIt)
{
    GameObject& sleeping = MakeGameObject("Sleeping");
    GameObject& awake = MakeActiveGameObject("Awake");
    AddComponent<Animator>(awake);
    Events().clear();

    // Created without an owner, so that AddComponentInternal does the linking and waking under
    // test here.
    Renderer* first = static_cast<Renderer*>(
        Object::CreateObjectByClassID(ClassID::Renderer, 0, kMemBaseObject, kCreateObjectDefault));
    sleeping.AddComponentInternal(first);
    Renderer* second = static_cast<Renderer*>(
        Object::CreateObjectByClassID(ClassID::Renderer, 0, kMemBaseObject, kCreateObjectDefault));
    // Set before the add, because the new component takes over its game object's hide flags at
    // that moment; the check below expects 2 on the renderer.
    awake.SetHideFlags(2);
    awake.AddComponentInternal(second);
    // The owner's state selects the wake value: 0 on the inactive object, 8 on the active one. The
    // Animator already on Awake hears of the addition after the new renderer has been woken.
    EXPECT_EQ(Events(), (Strings{"Renderer:Sleeping:awake 0", "Renderer:Awake:awake 8",
                                 "Animator:Awake:OnDidAddComponent"}));
    EXPECT_EQ(second->GetHideFlags(), 2);
    EXPECT_EQ(second->GetGameObject(), &awake);
}

// Builds game objects and components in partly linked states for the consistency checks. Loaded
// returns a game object without any component, not even a transform. LoadedComponent sets the
// component's reference to its owner but does not enter it in the owner's list, so each test
// decides which side of the link exists.
class GameObjectRepairTest : public SceneTest
{
protected:
    // A game object as a file leaves it: the list filled, nothing woken.
    GameObject& Loaded(const char* name)
    {
        GameObject* gameObject = static_cast<GameObject*>(
            Object::CreateObjectByClassID(ClassID::GameObject, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject->Reset();
        gameObject->SetName(name);
        return *gameObject;
    }
    template <class T> T* LoadedComponent(GameObject* owner)
    {
        // The owner may be null, which leaves a component that belongs to no game object.
        T* component = static_cast<T*>(
            Object::CreateObjectByClassID(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        component->Reset();
        component->SetGameObjectInternal(owner);
        return component;
    }
};

TEST_F(GameObjectRepairTest, ASecondTransformMovesToAnOrphanGameObject)
{
    GameObject& gameObject = Loaded("Twice");
    GameObject& parent = MakeGameObject("Parent");
    Transform* first = LoadedComponent<Transform>(&gameObject);
    Transform* second = LoadedComponent<Transform>(&gameObject);
    gameObject.AttachComponentNoNotify(first);
    gameObject.AttachComponentNoNotify(second);
    // Gives the extra transform a real parent, so the repair also has to undo a hierarchy link.
    second->SetParent(&TransformOf(parent));

    EngineLogCapture capture;
    gameObject.CheckConsistency();
    // The transform listed first stays; the later one is taken out.
    ASSERT_EQ(gameObject.GetComponentCount(), 1);
    EXPECT_EQ(gameObject.GetTransform(), first);
    GameObject* orphan = second->GetGameObject();
    ASSERT_NE(orphan, nullptr);
    EXPECT_NE(orphan, &gameObject);
    EXPECT_STREQ(orphan->GetName(), "!! ORPHAN TRANSFORM !!");
    EXPECT_EQ(orphan->GetTransform(), second);
    // Both directions of the link must be gone: the transform has no parent, and the former parent
    // no longer counts it as a child.
    EXPECT_EQ(second->GetParent(), nullptr);
    EXPECT_EQ(TransformOf(parent).GetChildrenCount(), 0);
    EXPECT_FALSE(orphan->IsSelfActive());
    // The whole repair is reported once, with the original game object as the context and not the
    // newly made orphan.
    ASSERT_EQ(capture.EntryCount(), 1);
    EXPECT_EQ(
        LoggedMessages(capture),
        Strings{
            "Object has multiple transform components. Created dummy GameObject and added transform to it! (game "
            "object 'Twice')"});
    EXPECT_EQ(capture.GetEntries()[0].contextInstanceID, gameObject.GetInstanceID());
}

// The load check of a Transform whose game object does not list it, but has
// a Transform already: the second one moves to a game object of its own, as
// the game object's own check does, and keeps its place in the hierarchy.
TEST_F(GameObjectRepairTest, ATransformTheLoadCheckReattachesBesideAnotherMovesToAnOrphan)
{
    GameObject& gameObject = Loaded("Late");
    GameObject& parent = MakeGameObject("Parent");
    Transform* first = LoadedComponent<Transform>(&gameObject);
    Transform* second = LoadedComponent<Transform>(&gameObject);
    // Only the first transform is listed. The second names the game object as its owner but is
    // missing from the list, which is the state its own load check looks for.
    gameObject.AttachComponentNoNotify(first);
    second->SetParent(&TransformOf(parent));

    EngineLogCapture capture;
    // Called on the transform, not on the game object, so the repair starts from the component's
    // side.
    second->CheckConsistency();
    ASSERT_EQ(gameObject.GetComponentCount(), 1);
    EXPECT_EQ(gameObject.GetTransform(), first);
    GameObject* orphan = second->GetGameObject();
    ASSERT_NE(orphan, nullptr);
    EXPECT_NE(orphan, &gameObject);
    EXPECT_STREQ(orphan->GetName(), "!! ORPHAN TRANSFORM !!");
    EXPECT_EQ(orphan->GetTransform(), second);
    EXPECT_EQ(second->GetParent(), nullptr);
    EXPECT_EQ(TransformOf(parent).GetChildrenCount(), 0);
    // Two messages are expected: the missing list entry is noticed first, and adding it would give
    // the object a second transform, which leads to the orphan.
    EXPECT_EQ(capture.Count("CheckConsistency: GameObject does not reference component Transform. Fixing."), 1);
    EXPECT_EQ(capture.Count("Object has multiple transform components. Created dummy GameObject"), 1);
}

TEST_F(GameObjectRepairTest, APersistentGameObjectWithTwoTransformsOnlyLogs)
{
    GameObject& gameObject = Loaded("Asset");
    gameObject.SetObjectPersistent(true);
    gameObject.AttachComponentNoNotify(LoadedComponent<Transform>(&gameObject));
    gameObject.AttachComponentNoNotify(LoadedComponent<Transform>(&gameObject));

    EngineLogCapture capture;
    gameObject.CheckConsistency();
    // Both transforms stay in place. A persistent object gets a differently worded error and no
    // dummy game object is made.
    EXPECT_EQ(gameObject.GetComponentCount(), 2);
    EXPECT_EQ(capture.Count("Object has multiple transform components! (game object 'Asset')"), 1);
    EXPECT_EQ(capture.EntryCount(), 1);
}

TEST_F(GameObjectRepairTest, MissingForeignAndUnlinkedComponentsAreRepaired)
{
    GameObject& gameObject = Loaded("Broken");
    GameObject& other = MakeGameObject("Other");
    Renderer* foreign = LoadedComponent<Renderer>(&other);
    Animator* unlinked = LoadedComponent<Animator>(nullptr);

    // A list entry whose ID resolves to no object. The class ID stored beside it still lets the
    // error name a Rigidbody.
    GameObject::ComponentPair missing;
    missing.classID = ClassID::Rigidbody;
    missing.component = PPtr<Ardyn::Component>::FromInstanceID(-2000000);
    gameObject.GetComponentContainerInternal().push_back(missing);
    gameObject.AttachComponentNoNotify(foreign);
    // The owner is set again after the attach, so that at the time of the check the list claims
    // the component while the component itself points to Other.
    foreign->SetGameObjectInternal(&other);
    // The reverse case: the list is right, but the component has no owner. It is entered directly
    // because going through the attach call could set the link.
    gameObject.GetComponentContainerInternal().push_back(
        GameObject::ComponentPair{ClassID::Animator, PPtr<Ardyn::Component>(unlinked)});

    EngineLogCapture capture;
    gameObject.CheckConsistency();
    std::set<int> lines;
    for (const EngineLogCapture::Entry& entry : capture.GetEntries())
    {
        EXPECT_EQ(entry.mode, unsigned(kLogModeError));
        EXPECT_EQ(entry.contextInstanceID, gameObject.GetInstanceID());
        // Each repair names the place in the repair that logged it.
        EXPECT_EQ(entry.file, "Runtime/Objects/GameObject.cpp");
        lines.insert(entry.line);
    }
    // The lines are collected in a set, so 4 means that the four errors were logged from four
    // different places.
    EXPECT_EQ(lines.size(), 4u);
    // The messages follow the component list, and the search for a transform comes after it.
    EXPECT_EQ(LoggedMessages(capture),
              (Strings{
                  "Component Rigidbody could not be loaded when loading game object. Cleaning up!",
                  "Failed to load component (Renderer)! Removing it!",
                  "Component (Animator) has a broken GameObject reference. Fixing!",
                  "Transform component could not be found on game object. Adding one! (game object 'Broken')",
              }));
    EXPECT_EQ(foreign->GetHideFlags(), 13);
    // The foreign component is dropped from this list but not deleted, and it keeps pointing to
    // its real owner.
    EXPECT_EQ(foreign->GetGameObject(), &other);
    // Of three entries the missing and the foreign one are gone, which moves the Animator to index
    // 0. The added transform follows at 1.
    ASSERT_EQ(gameObject.GetComponentCount(), 2);
    EXPECT_EQ(gameObject.GetComponentAtIndex(0), unlinked);
    EXPECT_EQ(unlinked->GetGameObject(), &gameObject);
    EXPECT_EQ(gameObject.GetComponentClassIDAtIndex(1), int(ClassID::Transform));
}

TEST_F(GameObjectRepairTest, APairNamingAnObjectOfAnotherClassIsNeverHandedOutAsThatClass)
{
    // A damaged file can list a renderer under the transform's class; the
    // queries must not cast it to a transform, and the repair corrects the pair.
    GameObject& gameObject = Loaded("Mislabelled");
    Renderer* renderer = LoadedComponent<Renderer>(&gameObject);
    gameObject.GetComponentContainerInternal().push_back(
        GameObject::ComponentPair{ClassID::Transform, PPtr<Ardyn::Component>(renderer)});

    // The stored class says Transform but the object is a Renderer, so both ways of asking must
    // answer null before any repair has run.
    EXPECT_EQ(gameObject.GetTransform(), nullptr);
    EXPECT_EQ(gameObject.QueryComponent<Transform>(), nullptr);
    EngineLogCapture capture;
    gameObject.CheckConsistency();
    EXPECT_EQ(capture.Count("Component (Transform) is stored with the wrong class. Fixing!"), 1);
    // The entry keeps its object and its place, and only the class is corrected. That leaves the
    // game object without a transform, so the check at the end expects a new one to have been
    // added.
    EXPECT_EQ(gameObject.GetComponentClassIDAtIndex(0), int(ClassID::Renderer));
    EXPECT_EQ(gameObject.GetComponentAtIndex(0), renderer);
    ASSERT_NE(gameObject.GetTransform(), nullptr);
}

TEST_F(GameObjectRepairTest, AComponentItsGameObjectDoesNotListIsAddedBack)
{
    GameObject& gameObject = MakeGameObject("Owner");
    // The renderer names the game object as its owner, but the game object's list holds just its
    // transform.
    Renderer* renderer = LoadedComponent<Renderer>(&gameObject);
    EngineLogCapture capture;
    renderer->CheckConsistency();
    EXPECT_EQ(gameObject.GetComponentIndex(renderer), 1);
    EXPECT_EQ(capture.Count("CheckConsistency: GameObject does not reference component Renderer. Fixing."),
              1);
    // A second check finds nothing left to repair, so the number of log entries stays at 1.
    renderer->CheckConsistency();
    EXPECT_EQ(capture.EntryCount(), 1);
}

TEST_F(GameObjectRepairTest, StoredFieldsRoundTripAndDescribeThemselves)
{
    GameObject& gameObject = MakeGameObject("Stored");
    gameObject.SetLayer(9);
    gameObject.SetTag(3);
    gameObject.Activate();

    dynamic_array<unsigned char> bytes(kMemTempAllocId);
    WriteObjectToMemory(gameObject, bytes, 0);
    // Starts with a blank name and no components, so the values compared below must have come from
    // the bytes.
    GameObject& copy = Loaded("");
    ReadObjectFromMemory(copy, bytes, 0);
    EXPECT_STREQ(copy.GetName(), "Stored");
    EXPECT_EQ(copy.GetLayer(), 9u);
    EXPECT_EQ(copy.GetTag(), 3u);
    EXPECT_TRUE(copy.IsSelfActive());
    // The list is stored as class ID and instance ID, so reading it creates no new transform: the
    // copy's entry refers to the original's. That is why IDs are compared and not component
    // pointers.
    ASSERT_EQ(copy.GetComponentCount(), 1);
    EXPECT_EQ(copy.GetComponentClassIDAtIndex(0), int(ClassID::Transform));
    EXPECT_EQ(copy.GetComponentContainerInternal()[0].component.GetInstanceID(),
              gameObject.GetTransform()->GetInstanceID());

    TypeTree tree;
    GenerateTypeTree(gameObject, tree, 0);
    EXPECT_EQ(tree.m_TypeName, "GameObject");
    EXPECT_EQ(tree.m_Version, 4);
    // The tree lists the fields in the order in which they are written, so the comparison also
    // fixes the layout of the record.
    Strings fields;
    for (const TypeTree& child : tree.m_Children)
        fields.push_back(std::string(child.m_FieldName.c_str()) + " " + child.m_TypeName.c_str());
    EXPECT_EQ(fields, (Strings{"m_Component vector", "m_Layer unsigned int", "m_Name string", "m_Tag UInt16",
                               "m_IsActive bool"}));
    // The path leads through the vector's array to one element, a pair; its second half is the
    // reference to the component.
    const TypeTree* second = TypeTree::FindByPath(tree, "m_Component.Array.data.second");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->m_TypeName, "PPtr<Component>");

    // Copying skips the component list.
    GameObject& clone = Loaded("");
    WriteObjectToMemory(gameObject, bytes, kTransferCopyingObject);
    ReadObjectFromMemory(clone, bytes, kTransferCopyingObject);
    // With the copying flag used for both writing and reading, the name still arrives but the
    // component list stays empty.
    EXPECT_EQ(clone.GetComponentCount(), 0);
    EXPECT_STREQ(clone.GetName(), "Stored");

    // The tag and the active flag close the record unpadded: layer, name
    // (aligned), two bytes of tag, one byte of flag; neither asks for
    // alignment.
    const unsigned char tail[] = {9, 0, 0, 0, 6, 0, 0, 0, 'S', 't', 'o', 'r', 'e', 'd', 0, 0, 3, 0, 1};
    // Keeps the iterator arithmetic below valid: end() minus 19 bytes must not lie before the
    // start of the buffer.
    ASSERT_GE(bytes.size(), sizeof(tail));
    // Checks the last 19 bytes of the copying form: layer 9 in four, the length 6 in four,
    // "Stored" in six with two of padding to reach a multiple of four, tag 3 in two and the flag 1
    // in one. Comparing from the end makes anything in front of the layer irrelevant.
    EXPECT_EQ(std::vector<unsigned char>(bytes.end() - sizeof(tail), bytes.end()),
              std::vector<unsigned char>(tail, tail + sizeof(tail)));
    // The type tree has to describe the same layout as the bytes. An alignment flag on either
    // field would announce padding that the record does not contain.
    for (const char* field : {"m_Tag", "m_IsActive"})
    {
        const TypeTree* node = TypeTree::FindByPath(tree, field);
        ASSERT_NE(node, nullptr) << field;
        EXPECT_EQ(node->m_MetaFlags & kMetaAligned, 0u) << field;
    }
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_Tag")->m_ByteSize, 2);
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_IsActive")->m_ByteSize, 1);
}
