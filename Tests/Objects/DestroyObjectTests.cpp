/*
 * Destroys objects through DestroyObjectImmediate and DestroyObjectsByInstanceIDs and compares
 * what happened, line by line, with a literal list. Probes on the game objects write their
 * deactivation and will-destroy calls to the shared Log, and objects given to WatchUnregister add
 * a "freed" line there when they go. Because all of it lands in one list, the order between
 * different objects is checked too. Several tests clear the log between building the scene and the
 * call under test. Refused calls are read from an EngineLogCapture instead, since they leave the
 * objects alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentRequirement.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Objects/SceneOperationsTestSupport.h"

namespace SceneOperationsTests
{
namespace
{
typedef std::vector<std::string> Lines;

// The test that destroys a game object from its own callback counts log entries by this text, so
// it has to match the engine's wording.
const char kDestroyingTwice[] = "Destroying object multiple times. Don't use DestroyImmediate on the same "
                                "object in OnDisable or OnDestroy.";

class DestroyObjectTest : public SceneOperationsTest
{
protected:
    // A game object with a transform and two probes, every object watched.
    Ardyn::GameObject& MakeWatched(const char* name, Ardyn::GameObject* parent)
    {
        // The transform sits at index 0, so the probes land at 1 and 2. Tests below fetch probe
        // "a" by index 1 and cast it without a check, which relies on this order.
        Ardyn::GameObject& gameObject = MakeActiveGameObject(name, parent);
        AddProbe(gameObject, "a");
        AddProbe(gameObject, "b");
        // Three components plus the game object itself are watched, so each object made here
        // yields four "freed" lines.
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            WatchUnregister(*gameObject.GetComponentAtIndex(i));
        WatchUnregister(gameObject);
        return gameObject;
    }
};

TEST_F(DestroyObjectTest, AHierarchyIsAnnouncedParentsFirstThenFreedInOneBatchChildrenFirst)
{
    Ardyn::GameObject& root = MakeActiveGameObject("Root");
    Ardyn::GameObject& parent = MakeWatched("P", &root);
    MakeWatched("A", &parent);
    MakeWatched("B", &parent);
    // Drops whatever building the scene has logged, so the comparison covers the destruction
    // alone.
    Log().clear();

    DestroyObjectImmediate(&parent);

    const Lines expected = {
        // Deactivation reaches the children before the parent.
        "A: Deactivate 3 a", "A: Deactivate 3 b", "B: Deactivate 3 a", "B: Deactivate 3 b",
        "P: Deactivate 3 a", "P: Deactivate 3 b",
        // Every game object is announced, parents first, before anything is freed.
        "P: WillDestroy a", "P: WillDestroy b", "A: WillDestroy a", "A: WillDestroy b", "B: WillDestroy a",
        "B: WillDestroy b",
        // Twelve objects in one batch: each child's subtree, then the parent's components, then the parent.
        "A: freed Transform", "A: freed OffMeshLink", "A: freed OffMeshLink", "A: freed GameObject",
        "B: freed Transform", "B: freed OffMeshLink", "B: freed OffMeshLink", "B: freed GameObject",
        "P: freed Transform", "P: freed OffMeshLink", "P: freed OffMeshLink", "P: freed GameObject"};
    EXPECT_EQ(Log(), expected);
    EXPECT_TRUE(gEveryFreeHeldTheObjectTableLock);
    // The surviving root must lose its link to the destroyed child: P was its one child, and root
    // keeps just its own transform.
    EXPECT_EQ(root.GetTransform()->GetChildrenCount(), 0);
    EXPECT_EQ(root.GetComponentCount(), 1);
}

TEST_F(DestroyObjectTest, RefusalsAreLoggedAndLeaveTheObject)
{
    Ardyn::GameObject& gameObject = MakeActiveGameObject("Obj");
    // Adding the joint brings the Rigidbody2D it requires along and places it in front of the
    // joint. That is the body fetched two lines below.
    ASSERT_NE(AddComponentWithRequirements(gameObject, ClassID::HingeJoint2D, nullptr, nullptr), nullptr);
    Component* transform = gameObject.GetTransform();
    Component* body = gameObject.GetComponentOfExactClass(ClassID::Rigidbody2D);

    struct Case
    {
        // The object to destroy, the state of the global forbid switch during the call, the start
        // of the expected message and the instance ID the log entry must point at.
        Object* object;
        bool forbidden;
        std::string message;
        int context;
    };
    // The body appears twice. With the switch off it is refused because the joint needs it; with
    // the switch on the "not permitted" message comes instead, so that check has to run before the
    // dependency check.
    const Case cases[] = {
        {transform, false,
         "Can't destroy Transform component of 'Obj'. If you want to destroy the game object, please call "
         "'Destroy' on "
         "the game object instead. Destroying the transform component is not allowed.",
         transform->GetInstanceID()},
        {body, false, "Can't remove Rigidbody2D because HingeJoint2D depends on it", body->GetInstanceID()},
        {body, true,
         "Destroying components immediately is not permitted during physics trigger/contact, animation event "
         "callbacks or OnValidate. You must use Destroy instead.",
         body->GetInstanceID()},
        {&gameObject, true,
         "Destroying GameObjects immediately is not permitted during physics trigger/contact, animation "
         "event "
         "callbacks or OnValidate. You must use Destroy instead.",
         gameObject.GetInstanceID()},
    };
    for (const Case& c : cases)
    {
        EngineLogCapture capture;
        // The switch is global and is reset straight after the call, ahead of the assertions. A
        // failing ASSERT leaves the function, and a switch still set would make later tests refuse
        // their destructions.
        SetDestroyImmediateForbidden(c.forbidden);
        DestroyObjectImmediate(c.object);
        SetDestroyImmediateForbidden(false);
        const std::vector<EngineLogCapture::Entry> entries = capture.GetEntries();
        ASSERT_EQ(entries.size(), 1u) << c.message;
        // A result of 0 from find means the entry begins with the expected text; whatever follows
        // it, such as a line end, is accepted.
        EXPECT_EQ(entries[0].message.find(c.message), 0u) << entries[0].message;
        EXPECT_EQ(entries[0].mode, unsigned(kLogModeError));
        EXPECT_EQ(entries[0].contextInstanceID, c.context) << c.message;
    }
    EXPECT_EQ(ComponentClasses(gameObject),
              (std::vector<int>{ClassID::Transform, ClassID::Rigidbody2D, ClassID::HingeJoint2D}));

    // Skipping the removal check lets both go.
    DestroyObjectImmediate(body, true);
    DestroyObjectImmediate(transform, true);
    // The joint stays although the body it requires is gone: the unchecked path does not take
    // dependent components along.
    EXPECT_EQ(ComponentClasses(gameObject), (std::vector<int>{ClassID::HingeJoint2D}));
}

TEST_F(DestroyObjectTest, AComponentIsDeactivatedAnnouncedRemovedAndFreed)
{
    Ardyn::GameObject& gameObject = MakeActiveGameObject("Obj");
    Probe& probe = AddProbe(gameObject, "a");
    WatchUnregister(probe);
    // Read beforehand, because the probe's memory is gone after the call and the lookup below
    // needs the ID.
    const int instanceID = probe.GetInstanceID();

    DestroyObjectImmediate(&probe);
    // The number after "Deactivate" is 2 when a component is destroyed by itself, and 3 in the
    // tests that destroy its whole game object.
    EXPECT_EQ(Log(), (Lines{"Obj: Deactivate 2 a", "Obj: WillDestroy a", "Obj: freed OffMeshLink"}));
    EXPECT_EQ(FindObjectForInstanceID(instanceID), nullptr);
    EXPECT_EQ(ComponentClasses(gameObject), (std::vector<int>{ClassID::Transform}));

    // Inactive game objects skip the deactivation.
    Ardyn::GameObject& inactive = MakeGameObject("Off");
    // This probe is not passed to WatchUnregister, so no "freed" line is expected for it.
    Probe& sleeping = AddProbe(inactive, "s");
    Log().clear();
    DestroyObjectImmediate(&sleeping);
    EXPECT_EQ(Log(), (Lines{"Off: WillDestroy s"}));
}

TEST_F(DestroyObjectTest, DestroyingAGameObjectAgainFromItsOnDestroyIsRefused)
{
    Ardyn::GameObject& gameObject = MakeWatched("Obj", nullptr);
    Probe& probe = static_cast<Probe&>(*gameObject.GetComponentAtIndex(1));
    EngineLogCapture capture;
    // Runs while the outer call is still announcing the destruction. The inner call must log one
    // error and return, and the outer one then goes on to probe "b" and frees each object once.
    probe.onWillDestroy = [&gameObject] { DestroyObjectImmediate(&gameObject); };
    Log().clear();

    DestroyObjectImmediate(&gameObject);
    EXPECT_EQ(capture.Count(kDestroyingTwice), 1);
    EXPECT_EQ(Log(), (Lines{"Obj: Deactivate 3 a", "Obj: Deactivate 3 b", "Obj: WillDestroy a",
                            "Obj: WillDestroy b", "Obj: freed Transform", "Obj: freed OffMeshLink",
                            "Obj: freed OffMeshLink", "Obj: freed GameObject"}));
}

TEST_F(DestroyObjectTest, AChildWhoseOnDestroyDestroysItsParentIsFreedOnce)
{
    Ardyn::GameObject& parent = MakeWatched("P", nullptr);
    Ardyn::GameObject& child = MakeWatched("C", &parent);
    Probe& probe = static_cast<Probe&>(*child.GetComponentAtIndex(1));
    // The parent's hierarchy still contains the child whose destruction is under way, so two
    // overlapping destructions reach the same child.
    probe.onWillDestroy = [&parent] { DestroyObjectImmediate(&parent); };
    // Both IDs are taken before the call, since neither reference may be used once it returns.
    const int childID = child.GetInstanceID();
    const int parentID = parent.GetInstanceID();

    DestroyObjectImmediate(&child);
    EXPECT_EQ(FindObjectForInstanceID(childID), nullptr);
    EXPECT_EQ(FindObjectForInstanceID(parentID), nullptr);
    int freed = 0;
    for (const std::string& line : Log())
        freed += line.find(": freed ") != std::string::npos ? 1 : 0;
    // Two game objects with four watched objects each give 8. Freeing the child's four a second
    // time would give 12.
    EXPECT_EQ(freed, 8);
}

TEST_F(DestroyObjectTest, DestroyingByInstanceIDsSkipsIDsThatAreGone)
{
    // These probes have no game object, so their log lines start with the class name OffMeshLink
    // where a game object's name would stand.
    Probe* first = SceneTests::NewObject<Probe>();
    Probe* second = SceneTests::NewObject<Probe>();
    WatchUnregister(*first);
    WatchUnregister(*second);
    // The middle ID names no object. The call has to pass over it and still reach the third entry.
    const int ids[] = {first->GetInstanceID(), -999998, second->GetInstanceID()};
    Log().clear();
    DestroyObjectsByInstanceIDs(ids, 3);
    // Destruction by ID frees the probes without a WillDestroy line, unlike the loose probe given
    // to DestroyObjectImmediate in the next test.
    EXPECT_EQ(Log(), (Lines{"OffMeshLink: freed OffMeshLink", "OffMeshLink: freed OffMeshLink"}));
    EXPECT_EQ(FindObjectForInstanceID(ids[0]), nullptr);
    EXPECT_EQ(FindObjectForInstanceID(ids[2]), nullptr);
}

TEST_F(DestroyObjectTest, PlainObjectsAndLooseComponentsAreDeletedDirectly)
{
    Probe* loose = SceneTests::NewObject<Probe>();
    const int instanceID = loose->GetInstanceID();
    DestroyObjectImmediate(loose);
    // A component without a game object still hears that it goes away.
    EXPECT_EQ(Log(), (Lines{"OffMeshLink: WillDestroy probe"}));
    EXPECT_EQ(FindObjectForInstanceID(instanceID), nullptr);
    // Null has to be accepted without effect; the check is simply that the call returns.
    DestroyObjectImmediate(nullptr);
}
} // namespace
} // namespace SceneOperationsTests
