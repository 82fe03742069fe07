/*
 * Checks the rules that decide whether a component may join or leave a game object: required
 * classes, conflicts, duplicates and abstract classes. Starting objects are built with
 * ProduceComponent, which goes round the planner, so a test can set up any combination before it
 * asks the planner for one more. Results are compared as the list of component classes on the
 * object, in order, together with the message. Most messages are compared word for word, so a
 * change in their wording has to be made here too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentRequirement.h"
#include "Runtime/Objects/GameObject.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Objects/SceneOperationsTestSupport.h"

namespace SceneOperationsTests
{
namespace
{
class ComponentRequirementTest : public SceneOperationsTest
{
protected:
    // A game object named Obj with a transform and the named components,
    // added without the planner.
    Ardyn::GameObject& MakeObjectWith(const std::vector<int>& classIDs)
    {
        // The object already has its transform, which is why the lists passed in leave it out and
        // the expected lists start with it.
        Ardyn::GameObject& gameObject = MakeActiveGameObject("Obj");
        for (int classID : classIDs)
        {
            std::string message;
            // A fatal assertion is only possible in a function that returns void, so a failure
            // here is recorded and the helper goes on.
            EXPECT_NE(ProduceComponent(gameObject, classID, nullptr, nullptr, &message), nullptr) << message;
        }
        return gameObject;
    }
};

TEST_F(ComponentRequirementTest, PlannerAddsRequirementsFirstAndRefusesConflictsDuplicatesAndAbstractClasses)
{
    struct Case
    {
        // Without the transform, unlike the list after, which names it first.
        std::vector<int> existing;
        int added;
        bool succeeds;
        std::vector<int> after;
        // Compared only when the case fails; a success must leave the caller's text alone.
        std::string message;
    };
    const int T = ClassID::Transform;
    // Adding HingeJoint2D to a bare object puts the missing Rigidbody2D in front of it. A
    // requirement that one of several classes can meet is not chosen for the caller:
    // AudioLowPassFilter is refused until a listener or a source is there. AudioReverbZone gets as
    // far as production and fails there.
    const Case cases[] = {
        {{}, ClassID::HingeJoint2D, true, {T, ClassID::Rigidbody2D, ClassID::HingeJoint2D}, ""},
        {{ClassID::Rigidbody},
         ClassID::BoxCollider2D,
         false,
         {T, ClassID::Rigidbody},
         "Can't add component 'BoxCollider2D' to Obj because it conflicts with the existing 'Rigidbody' "
         "derived "
         "component!"},
        {{ClassID::Rigidbody2D, ClassID::HingeJoint2D},
         ClassID::SphereCollider,
         false,
         {T, ClassID::Rigidbody2D, ClassID::HingeJoint2D},
         "Can't add component 'SphereCollider' to Obj because it conflicts with the existing 'Rigidbody2D' "
         "derived "
         "component!"},
        {{ClassID::MeshRenderer},
         ClassID::MeshRenderer,
         false,
         {T, ClassID::MeshRenderer},
         "Can't add component 'MeshRenderer' to Obj because such a component is already added to the game "
         "object!"},
        {{},
         ClassID::Transform,
         false,
         {T},
         "Can't add component 'Transform' to Obj because such a component is already added to the game "
         "object!"},
        {{ClassID::BoxCollider},
         ClassID::BoxCollider,
         true,
         {T, ClassID::BoxCollider, ClassID::BoxCollider},
         ""},
        {{ClassID::MonoBehaviour},
         ClassID::MonoBehaviour,
         true,
         {T, ClassID::MonoBehaviour, ClassID::MonoBehaviour},
         ""},
        {{},
         ClassID::Collider,
         false,
         {T},
         "Cannot add component of type 'Collider' because it is abstract. Add component of type that is "
         "derived from "
         "'Collider' instead."},
        {{},
         ClassID::GameObject,
         false,
         {T},
         "Can't add component because 'GameObject' is not derived from Component."},
        {{},
         ClassID::AudioLowPassFilter,
         false,
         {T},
         "Adding component failed. Add required component of type 'AudioListener' or 'AudioSource' to the "
         "game object "
         "'Obj' first."},
        {{},
         ClassID::AudioReverbZone,
         false,
         {T},
         "Can't add component because the component 'AudioReverbZone' can't be produced."},
    };
    for (const Case& c : cases)
    {
        Ardyn::GameObject& gameObject = MakeObjectWith(c.existing);
        // A marker that shows whether the call wrote to the message at all.
        std::string message = "untouched";
        Component* added = AddComponentWithRequirements(gameObject, c.added, nullptr, &message);
        const std::string label = ClassIDToName(c.added);
        // Checked for failures as well, where the list must equal the starting one: a refused
        // class leaves nothing half added.
        EXPECT_EQ(ComponentClasses(gameObject), c.after) << label;
        if (c.succeeds)
        {
            ASSERT_NE(added, nullptr) << label;
            // The returned component is the one asked for, at the end of the list, and not a
            // requirement added before it.
            EXPECT_EQ(added, gameObject.GetComponentAtIndex(gameObject.GetComponentCount() - 1)) << label;
            EXPECT_EQ(added->GetGameObject(), &gameObject) << label;
            EXPECT_EQ(message, "untouched") << label;
        }
        else
        {
            EXPECT_EQ(added, nullptr) << label;
            EXPECT_EQ(message, c.message) << label;
        }
    }
}

TEST_F(ComponentRequirementTest, SubclassesInheritTheRulesOfTheirBases)
{
    // HingeJoint2D inherits Joint2D's rows; the requirement side is stored as given.
    const ComponentClassList hinge = GetRequiredComponentClasses(ClassID::HingeJoint2D);
    // The list is copied into a vector so that it can be compared whole, order included.
    EXPECT_EQ(std::vector<int>(hinge.begin(), hinge.end()),
              (std::vector<int>{ClassID::Transform, ClassID::Rigidbody2D}));
    const ComponentClassList box2D = GetConflictingComponentClasses(ClassID::BoxCollider2D);
    // The list names the base class Collider, and that covers its subclasses: a BoxCollider
    // conflicts with a 2D collider without a row of its own.
    EXPECT_EQ(std::vector<int>(box2D.begin(), box2D.end()),
              (std::vector<int>{ClassID::Rigidbody, ClassID::Collider}));
    EXPECT_TRUE(GetRequiredComponentClasses(ClassID::Transform).empty());
    // Multiple-allowed membership is exact: BoxCollider is listed, its base is not.
    EXPECT_TRUE(IsMultipleComponentAllowed(ClassID::BoxCollider));
    EXPECT_FALSE(IsMultipleComponentAllowed(ClassID::Collider));
    // This is the rule behind the refused second MeshRenderer in the planner cases, while a second
    // BoxCollider passes.
    EXPECT_FALSE(IsMultipleComponentAllowed(ClassID::MeshRenderer));
}

TEST_F(ComponentRequirementTest, FindConflictingComponentReturnsTheFirstInListOrder)
{
    // Both components conflict with a 2D collider, so the answer depends on their order on the
    // object: BoxCollider was added first.
    Ardyn::GameObject& gameObject = MakeObjectWith({ClassID::BoxCollider, ClassID::Rigidbody});
    Component* found = gameObject.FindConflictingComponent(ClassID::CircleCollider2D);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetStoredClassID(), int(ClassID::BoxCollider));
    EXPECT_EQ(gameObject.FindConflictingComponent(ClassID::MeshFilter), nullptr);
    EXPECT_FALSE(CanAddComponentOfClass(gameObject, ClassID::Rigidbody2D));
    // A second BoxCollider is fine because the class may occur more than once and conflicts with
    // neither component.
    EXPECT_TRUE(CanAddComponentOfClass(gameObject, ClassID::BoxCollider));
}

TEST_F(ComponentRequirementTest, AddingByNameAcceptsTheEnginePrefixAndNamesUnknownClasses)
{
    Ardyn::GameObject& gameObject = MakeActiveGameObject("Obj");
    std::string message;
    // The part "ArdynEngine." is dropped before the lookup, so both forms of the name reach the
    // same class.
    Component* collider = AddComponentByName(gameObject, "ArdynEngine.BoxCollider", &message);
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->GetStoredClassID(), int(ClassID::BoxCollider));

    // The same string is used for every call, so each failure has to replace the text of the one
    // before.
    EXPECT_EQ(AddComponentByName(gameObject, "NoSuchComponent", &message), nullptr);
    EXPECT_EQ(message, "Can't add component because class 'NoSuchComponent' doesn't exist!");
    EXPECT_EQ(AddComponentByName(gameObject, "GameObject", &message), nullptr);
    EXPECT_EQ(message, "Can't add component because 'GameObject' is not derived from Component.");
    // Without a message string the planner only answers.
    EXPECT_EQ(AddComponentByName(gameObject, "NoSuchComponent", nullptr), nullptr);
    // Three of the four calls failed, and none of them left a component behind.
    EXPECT_EQ(ComponentClasses(gameObject), (std::vector<int>{ClassID::Transform, ClassID::BoxCollider}));
}

TEST_F(ComponentRequirementTest, AddingSeveralByNameLogsEachFailureAndGoesOn)
{
    Ardyn::GameObject& gameObject = MakeActiveGameObject("Obj");
    EngineLogCapture capture;
    // The null pointer ends the list of names. Nope is unknown, Rigidbody2D is added, BoxCollider
    // then conflicts with that new body, and MeshFilter is still added after both failures.
    AddComponentsByName(gameObject, "Nope", "Rigidbody2D", "BoxCollider", "MeshFilter", nullptr);
    EXPECT_EQ(ComponentClasses(gameObject),
              (std::vector<int>{ClassID::Transform, ClassID::Rigidbody2D, ClassID::MeshFilter}));
    const std::vector<EngineLogCapture::Entry> entries = capture.GetEntries();
    ASSERT_EQ(entries.size(), 2u);
    // A result of 0 means that the entry starts with this text, so anything the log puts after it
    // does not matter.
    EXPECT_EQ(entries[0].message.find("Can't add component because class 'Nope' doesn't exist!"), 0u);
    EXPECT_EQ(
        entries[1].message.find("Can't add component 'BoxCollider' to Obj because it conflicts with the "
                                "existing 'Rigidbody2D' derived component!"),
        0u);
    for (const EngineLogCapture::Entry& entry : entries)
    {
        EXPECT_EQ(entry.mode, unsigned(kLogModeError));
        // The entry carries the game object's ID, which ties the error to the object concerned.
        EXPECT_EQ(entry.contextInstanceID, gameObject.GetInstanceID());
    }
    // An empty list adds nothing: the count stays at the transform, the body and the mesh filter.
    AddComponentsByName(gameObject, nullptr);
    EXPECT_EQ(gameObject.GetComponentCount(), 3);
}

TEST_F(ComponentRequirementTest, RemovalIsRefusedWhileAnotherComponentRequiresTheClass)
{
    Ardyn::GameObject& gameObject = MakeActiveGameObject("Obj");
    // Adding the joint brings the body along, and that is the component the rest of the test tries
    // to remove.
    ASSERT_NE(AddComponentWithRequirements(gameObject, ClassID::HingeJoint2D, nullptr, nullptr), nullptr);
    Component* body = gameObject.GetComponentOfExactClass(ClassID::Rigidbody2D);
    ASSERT_NE(body, nullptr);

    std::string message;
    EXPECT_FALSE(CanRemoveComponent(*body, &message));
    EXPECT_EQ(message, "Can't remove Rigidbody2D because HingeJoint2D depends on it");

    // The second joint finds the body already there, so both joints now depend on the same one and
    // the message has to list both.
    ASSERT_NE(AddComponentWithRequirements(gameObject, ClassID::SpringJoint2D, nullptr, nullptr), nullptr);
    EXPECT_FALSE(CanRemoveComponent(*body, &message));
    EXPECT_EQ(message, "Can't remove Rigidbody2D because HingeJoint2D, SpringJoint2D depends on it");

    // Nothing requires the joint, so it may go. The function only answers and removes nothing.
    Component* hinge = gameObject.GetComponentOfExactClass(ClassID::HingeJoint2D);
    EXPECT_TRUE(CanRemoveComponent(*hinge, &message));
    EXPECT_EQ(message, "");

    // The transform is refused with a text of its own that points to destroying the game object
    // instead.
    EXPECT_FALSE(CanRemoveComponent(*gameObject.GetTransform(), &message));
    EXPECT_EQ(
        message,
        "Can't destroy Transform component of 'Obj'. If you want to destroy the game object, please "
        "call 'Destroy' on the game object instead. Destroying the transform component is not allowed.");
}

TEST_F(ComponentRequirementTest, AComponentOutsideAnyGameObjectIsNotRemovable)
{
    // Belongs to no game object, so there are no other components to check against. The answer is
    // false without a reason, and the caller's text stays as it was.
    Probe* loose = SceneTests::NewObject<Probe>();
    std::string message = "untouched";
    EXPECT_FALSE(CanRemoveComponent(*loose, &message));
    EXPECT_EQ(message, "untouched");
    // No game object owns this component, so the test deletes it itself.
    DeleteObject(loose);
}

TEST_F(ComponentRequirementTest, DisplayNamesAreClassNames)
{
    Ardyn::GameObject& gameObject = MakeActiveGameObject("Obj");
    EXPECT_EQ(GetComponentDisplayName(*gameObject.GetTransform()), "Transform");
}
} // namespace
} // namespace SceneOperationsTests
