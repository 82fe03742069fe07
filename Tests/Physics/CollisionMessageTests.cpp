/*
 * Checks which collision and trigger messages scripts receive, in what order and with what contact
 * data. Objects carry a MonoBehaviour whose messages are recorded in the shared CollisionMessages
 * list as texts of the form "receiver:message:other"; the tests step the simulation and compare
 * that list. Listen chooses which collision messages the scripts handle and is called before a
 * test makes its objects. Since the list and mask outlive a test, Listen and TearDown both clear
 * the list, and TearDown also resets the mask.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Tests/Physics/PhysicsTestEnvironment.h"
#include "Tests/Physics/PhysicsTestReceiver.h"

namespace PhysicsTests
{
namespace
{
using Texts = std::vector<std::string>;

// Has and Count are static so that the predicates given to StepUntil can call them without
// capturing the fixture.
class CollisionMessageTest : public PhysicsTest
{
protected:
    void Listen(uint32_t mask)
    {
        CollisionMessages::Listen(mask);
        CollisionMessages::Events().clear();
    }
    void TearDown() override
    {
        CollisionMessages::Listen(0);
        CollisionMessages::Events().clear();
        PhysicsTest::TearDown();
    }
    // Steps until the predicate holds, at most count steps; answers whether it held.
    template <class Predicate> bool StepUntil(int count, Predicate done)
    {
        // The predicate is asked after each step and never before the first, so at least one step
        // runs whenever count is positive. A count of 0 answers false at once.
        for (int i = 0; i < count; ++i)
        {
            Step();
            if (done())
                return true;
        }
        return false;
    }
    static bool Has(const std::string& text)
    {
        for (const std::string& event : CollisionMessages::EventTexts())
            if (event == text)
                return true;
        return false;
    }
    static int Count(const std::string& text)
    {
        int count = 0;
        // The comparison binds tighter than +=, so each equal text adds 1 and each other one 0.
        for (const std::string& event : CollisionMessages::EventTexts())
            count += event == text;
        return count;
    }
};

// The ground's top lies at y = 0 (centre -0.5, height 1) and the ball's lowest point starts at
// 0.5, so it falls half a unit before touching. The test then covers touch, rest and separation in
// turn.
TEST_F(CollisionMessageTest, ABallLandingOnTheGroundTellsBothSidesWhenTouchStartsLastsAndEnds)
{
    const uint32_t all =
        Ardyn::GameObject::kCollisionEnterExitEventMask | Ardyn::GameObject::kCollisionStayEventMask;
    Listen(all);
    Ardyn::GameObject& ground =
        Make("Ground", Vector3f(0, -0.5f, 0), "BoxCollider", "MonoBehaviour", nullptr);
    Get<BoxCollider>(ground).SetSize(Vector3f(10, 1, 10));
    Ardyn::GameObject& ball =
        Make("Ball", Vector3f(0, 1, 0), "SphereCollider", "Rigidbody", "MonoBehaviour", nullptr);
    // Stops at the first step that reports the touch, which lets the following checks look at the
    // messages of that step alone.
    ASSERT_TRUE(StepUntil(100, [] { return Has("Ball:OnCollisionEnter:Ground"); }));
    // Both sides hear the start in the same step, before either hears the
    // touch go on; which side goes first is the kit's.
    const Texts texts = CollisionMessages::EventTexts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(Texts(texts.begin(), texts.begin() + 2) ==
                      (Texts{"Ball:OnCollisionEnter:Ground", "Ground:OnCollisionEnter:Ball"}) ||
                  Texts(texts.begin(), texts.begin() + 2) ==
                      (Texts{"Ground:OnCollisionEnter:Ball", "Ball:OnCollisionEnter:Ground"}),
              true);
    EXPECT_EQ(Count("Ball:OnCollisionStay:Ground"), 1);
    EXPECT_EQ(Count("Ground:OnCollisionStay:Ball"), 1);
    // These point into the recorded list and are valid until it is cleared below.
    const CollisionMessages::Event* ballSide = nullptr;
    const CollisionMessages::Event* groundSide = nullptr;
    for (const CollisionMessages::Event& event : CollisionMessages::Events())
    {
        if (event.text == "Ball:OnCollisionEnter:Ground")
            ballSide = &event;
        if (event.text == "Ground:OnCollisionEnter:Ball")
            groundSide = &event;
    }
    ASSERT_TRUE(ballSide != nullptr && groundSide != nullptr);
    // Guards the checks of normal and point, which need a contact to describe.
    ASSERT_GT(ballSide->contacts, 0u);
    // Each side's normal points from the other towards itself; the ball
    // comes down on the ground at its foot.
    EXPECT_NEAR(ballSide->normal.y, 1, 1e-3f);
    EXPECT_NEAR(groundSide->normal.y, -1, 1e-3f);
    EXPECT_NEAR(ballSide->point.y, 0, 0.05f);
    // Each side measures the velocity of the other relative to itself, so the two are exact
    // opposites.
    EXPECT_FLOAT_EQ(groundSide->relativeVelocity.y, -ballSide->relativeVelocity.y);

    // Ends the life of ballSide and groundSide; neither is used after this.
    CollisionMessages::Events().clear();
    Step(3);
    // One stay per side and step, hence 3 after three steps.
    EXPECT_EQ(Count("Ball:OnCollisionStay:Ground"), 3);
    EXPECT_EQ(Count("Ground:OnCollisionStay:Ball"), 3);
    EXPECT_EQ(Count("Ball:OnCollisionEnter:Ground"), 0);

    CollisionMessages::Events().clear();
    // Lifts the ball well clear of the ground, so that the next step finds the pair apart.
    Get<Rigidbody>(ball).SetPosition(Vector3f(0, 5, 0));
    Step();
    EXPECT_EQ(Count("Ball:OnCollisionExit:Ground"), 1);
    EXPECT_EQ(Count("Ground:OnCollisionExit:Ball"), 1);
    // The two exits are all there is: no stay is sent in the step in which the touch ends.
    EXPECT_EQ(CollisionMessages::Events().size(), 2u);
}

TEST_F(CollisionMessageTest, ScriptsWithoutStayHandlersHearOnlyTheStartAndTheEnd)
{
    Listen(Ardyn::GameObject::kCollisionEnterExitEventMask);
    Ardyn::GameObject& ground =
        Make("Ground", Vector3f(0, -0.5f, 0), "BoxCollider", "MonoBehaviour", nullptr);
    Get<BoxCollider>(ground).SetSize(Vector3f(10, 1, 10));
    Make("Ball", Vector3f(0, 1, 0), "SphereCollider", "Rigidbody", "MonoBehaviour", nullptr);
    ASSERT_TRUE(StepUntil(100, [] { return Has("Ball:OnCollisionEnter:Ground"); }));
    // Five more steps of resting contact, which would add stays if the mask let them through; the
    // total below must remain at 2.
    Step(5);
    EXPECT_EQ(Count("Ball:OnCollisionEnter:Ground"), 1);
    EXPECT_EQ(Count("Ground:OnCollisionEnter:Ball"), 1);
    EXPECT_EQ(CollisionMessages::Events().size(), 2u);
}

// Silence alone could also mean that the ball missed the ground, so the test checks its resting
// height too: radius 0.5 above the top at 0.
TEST_F(CollisionMessageTest, WithoutCollisionHandlersNoPairIsReported)
{
    Listen(0);
    Ardyn::GameObject& ground =
        Make("Ground", Vector3f(0, -0.5f, 0), "BoxCollider", "MonoBehaviour", nullptr);
    Get<BoxCollider>(ground).SetSize(Vector3f(10, 1, 10));
    Ardyn::GameObject& ball =
        Make("Ball", Vector3f(0, 1, 0), "SphereCollider", "Rigidbody", "MonoBehaviour", nullptr);
    Step(60);
    // The ball came to rest on the ground without a word.
    EXPECT_NEAR(TransformOf(ball).GetPosition().y, 0.5f, 0.05f);
    EXPECT_TRUE(CollisionMessages::Events().empty());
}

// The mask is 0 here, yet trigger messages arrive: it governs collision messages alone. The sensor
// has no body of its own and belongs to its parent's, so that body's scripts are told as well.
TEST_F(CollisionMessageTest, ATriggerOnABodysChildTellsTheTriggerTheBodyAndTheOtherCollider)
{
    Listen(0);
    Make("Wall", Vector3f(0, 0, 0), "BoxCollider", "MonoBehaviour", nullptr);
    Ardyn::GameObject& body = Make("Body", Vector3f(0, 0, 5), "Rigidbody", "MonoBehaviour", nullptr);
    // Without this the body would fall between phases and the sensor would leave the positions the
    // table gives it.
    Get<Rigidbody>(body).SetUseGravity(false);
    Ardyn::GameObject& sensor = Make("Sensor", Vector3f(0, 0, 5), "SphereCollider", "MonoBehaviour", nullptr);
    // Parenting moves the sensor's collider to the body, which the check on the attached rigidbody
    // confirms before the phases rely on it.
    TransformOf(sensor).SetParent(&TransformOf(body));
    Get<SphereCollider>(sensor).SetIsTrigger(true);
    ASSERT_EQ(Get<SphereCollider>(sensor).GetAttachedRigidbody(), &Get<Rigidbody>(body));
    // At z = 5 the sensor is far from the wall, whose face is at 0.5, so nothing may be reported
    // yet.
    Step();
    EXPECT_TRUE(CollisionMessages::Events().empty());

    struct Phase
    {
        const char* name;
        Vector3f bodyPosition;
        const char* message;
    };
    // The phases depend on their order, each starting from the contact state left by the one
    // before. At z = 0.2 the sphere of radius 0.5 reaches well into the wall.
    const Phase phases[] = {
        {"moved onto the wall", {0, 0, 0.2f}, "OnTriggerEnter"},
        {"still on it", {0, 0, 0.2f}, "OnTriggerStay"},
        {"moved away", {0, 0, 5}, "OnTriggerExit"},
    };
    for (const Phase& phase : phases)
    {
        SCOPED_TRACE(phase.name);
        CollisionMessages::Events().clear();
        Get<Rigidbody>(body).SetPosition(phase.bodyPosition);
        Step();
        const std::string m = phase.message;
        // Compares the whole list, so order and number count: the trigger first, then the other
        // collider, then the trigger's body. The wall has no body and so adds no fourth message.
        EXPECT_EQ(CollisionMessages::EventTexts(),
                  (Texts{"Sensor:" + m + ":Wall", "Wall:" + m + ":Sensor", "Body:" + m + ":Wall"}));
    }
    // After the exit a further step must be silent, which shows that the pair was forgotten.
    CollisionMessages::Events().clear();
    Step();
    EXPECT_TRUE(CollisionMessages::Events().empty());
}

// Here trigger and body are one object, so it hears each event once and the list has two entries
// instead of three.
TEST_F(CollisionMessageTest, ADestroyedTriggerReportsNothingMore)
{
    Listen(0);
    Make("Wall", Vector3f(0, 0, 0), "BoxCollider", "MonoBehaviour", nullptr);
    Ardyn::GameObject& ball =
        Make("Ball", Vector3f(0, 0, 0.5f), "SphereCollider", "Rigidbody", "MonoBehaviour", nullptr);
    Get<Rigidbody>(ball).SetUseGravity(false);
    Get<SphereCollider>(ball).SetIsTrigger(true);
    Step();
    EXPECT_EQ(CollisionMessages::EventTexts(),
              (Texts{"Ball:OnTriggerEnter:Wall", "Wall:OnTriggerEnter:Ball"}));
    CollisionMessages::Events().clear();
    // Disabling takes the shape away in the middle of an overlap. Two steps follow without a stay
    // or an exit.
    Get<SphereCollider>(ball).SetEnabled(false);
    Step(2);
    EXPECT_TRUE(CollisionMessages::Events().empty());
}
} // namespace
} // namespace PhysicsTests
