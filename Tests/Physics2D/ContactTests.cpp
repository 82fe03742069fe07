/*
 * Checks which collision and trigger messages reach scripts when bodies meet, part, sleep,
 * teleport or change layer, and what data the messages carry. A test builds a small scene, steps
 * it and reads the shared CollisionMessages log, which StepAndTake empties before it steps, so
 * that a result covers those steps alone. Stepping through the fixture makes the engine report
 * contacts, while stepping the Box2D world directly moves the contacts on without a report. The
 * rules in the table run as cases of a single test, so the world is rebuilt between them.
 */
#include <gtest/gtest.h>

#include <box2d/b2_world.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Tests/Physics2D/Physics2DTestEnvironment.h"
#include "Tests/Physics2D/Physics2DTestReceiver.h"

namespace Physics2DTests
{
namespace
{
typedef std::vector<std::string> Strings;

class ContactTest : public Physics2DTest
{
public:
    // A wide static box whose top is at y = 0.
    Ardyn::GameObject& Ground(const char* name = "Ground")
    {
        // The centre lies half the height below zero: -0.5 + 1.0 / 2 puts the top at 0. Without a
        // Rigidbody2D the ground stays where it is put.
        Ardyn::GameObject& ground =
            Make(name, Vector3f(0, -0.5f, 0), "BoxCollider2D", "MonoBehaviour", nullptr);
        Get<BoxCollider2D>(ground).SetSize(Vector2f(20.0f, 1.0f));
        return ground;
    }
    // A ball of radius 0.5 resting on y = 0 when at height 0.5.
    Ardyn::GameObject& Ball(const char* name, const Vector3f& position)
    {
        // A start height below 0.5 puts the ball into the ground, 0.45 by 0.05, so the contact
        // begins without waiting for a fall.
        return Make(name, position, "Rigidbody2D", "CircleCollider2D", "MonoBehaviour", nullptr);
    }
    Strings Events() { return CollisionMessages::EventTexts(); }
    Strings StepAndTake(int steps = 1)
    {
        // Whatever earlier steps logged is dropped here. With several steps, the texts of all of
        // them come back as one list in the order of delivery.
        CollisionMessages::Events().clear();
        Step(steps);
        return Events();
    }
};

TEST_F(ContactTest, CollisionMessagesFollowTheContactRules)
{
    // A case builds its own scene in the fixture it is handed and returns the texts to compare
    // with expected. One touching pair adds two texts in a step, one for each side.
    const struct
    {
        const char* name;
        std::function<Strings(ContactTest&)> run;
        Strings expected;
    } cases[] = {
        {"a ball on two fixtures of one collider enters and exits once",
         [](ContactTest& t)
         {
             Ardyn::GameObject& floor =
                 t.Make("Floor", Vector3f(0, 0, 0), "EdgeCollider2D", "MonoBehaviour", nullptr);
             // Three points make two edges that meet at x = 0, right under the ball, so it touches
             // both fixtures at the same time.
             const Vector2f points[] = {{-2, 0}, {0, 0}, {2, 0}};
             t.Get<EdgeCollider2D>(floor).SetPoints(points, 3);
             Ardyn::GameObject& ball = t.Ball("Ball", Vector3f(0, 0.45f, 0));
             Strings events = t.StepAndTake(3);
             t.TransformOf(ball).SetPosition(Vector3f(0, 5, 0));
             Strings after = t.StepAndTake(2);
             // The second StepAndTake has emptied the log, so the texts from before the teleport
             // live on only in this copy and are joined here.
             events.insert(events.end(), after.begin(), after.end());
             // Stays are not of interest here.
             Strings kept;
             for (const std::string& e : events)
                 if (e.find("Stay") == std::string::npos)
                     kept.push_back(e);
             return kept;
         },
         {"Floor:OnCollisionEnter2D:Ball", "Ball:OnCollisionEnter2D:Floor", "Floor:OnCollisionExit2D:Ball",
          "Ball:OnCollisionExit2D:Floor"}},
        {"touching and separating between two reports delivers nothing",
         [](ContactTest& t)
         {
             t.Ground();
             Ardyn::GameObject& ball = t.Ball("Ball", Vector3f(0, 0.45f, 0));
             // The library begins and ends the contact in two of its own steps
             // before the engine reports.
             GetPhysics2DWorld()->Step(0.02f, 8, 3);
             // The move goes through the rigidbody. A move of the transform would rebuild the
             // fixture and suspend the contact, which is the subject of a later case.
             t.Get<Rigidbody2D>(ball).SetPosition(Vector2f(0, 5));
             GetPhysics2DWorld()->Step(0.02f, 8, 3);
             // This is the first step that reports. The contact has begun and ended by now, so
             // neither an enter nor an exit is due.
             return t.StepAndTake();
         },
         {}},
        {"a reported contact that ends and touches again between two reports stays, never entering twice",
         [](ContactTest& t)
         {
             t.Ground();
             Ardyn::GameObject& ball = t.Ball("Ball", Vector3f(0, 0.5f, 0));
             // Box2D does not update a contact in which no moving body is awake, so the ball is
             // kept awake for the library steps below.
             t.Get<Rigidbody2D>(ball).SetSleepingMode(Rigidbody2D::kNeverSleep);
             // These steps get the contact reported. Their messages are not part of the result,
             // because StepAndTake clears the log first.
             t.Step(2);
             // The library ends the contact and begins it again in its own
             // steps before the engine reports.
             t.Get<Rigidbody2D>(ball).SetPosition(Vector2f(0, 5));
             GetPhysics2DWorld()->Step(0.02f, 8, 3);
             t.Get<Rigidbody2D>(ball).SetPosition(Vector2f(0, 0.5f));
             GetPhysics2DWorld()->Step(0.02f, 8, 3);
             GetPhysics2DWorld()->Step(0.02f, 8, 3);
             // The pair touches now and had been reported before, so the break in between is
             // folded into a stay instead of an exit and a new enter.
             return t.StepAndTake();
         },
         {"Ground:OnCollisionStay2D:Ball", "Ball:OnCollisionStay2D:Ground"}},
        {"an unreported contact suspended by a teleport and not touched again delivers nothing",
         [](ContactTest& t)
         {
             t.Ground();
             Ardyn::GameObject& ball = t.Ball("Ball", Vector3f(0, 0.45f, 0));
             // The contact begins here in the library alone, so no enter has gone out when the
             // ball is moved away.
             GetPhysics2DWorld()->Step(0.02f, 8, 3);
             // Moving the transform rebuilds the ball's fixture, which
             // suspends its contacts.
             t.TransformOf(ball).SetPosition(Vector3f(0, 5, 0));
             return t.StepAndTake();
         },
         {}},
        {"two bodies asleep on each other get no stay; the lower one keeps its stay on the ground",
         [](ContactTest& t)
         {
             t.Ground();
             t.Make("Lower", Vector3f(0, 0.5f, 0), "Rigidbody2D", "BoxCollider2D", "MonoBehaviour", nullptr);
             // With centres one unit apart, boxes one unit high stack face to face: the lower from
             // 0 to 1, the upper from 1 to 2.
             Ardyn::GameObject& upper = t.Make("Upper", Vector3f(0, 1.5f, 0), "Rigidbody2D", "BoxCollider2D",
                                               "MonoBehaviour", nullptr);
             t.Step(80);
             // Box2D puts a whole island to sleep at once, so the lower box sleeps along with the
             // upper one. Without this check, a failure of the case could not be told from a stack
             // that had not settled.
             EXPECT_TRUE(t.Get<Rigidbody2D>(upper).IsSleeping());
             return t.StepAndTake(2);
         },
         {"Lower:OnCollisionStay2D:Ground", "Ground:OnCollisionStay2D:Lower",
          "Lower:OnCollisionStay2D:Ground", "Ground:OnCollisionStay2D:Lower"}},
        {"disabling a touching collider delivers no exit",
         [](ContactTest& t)
         {
             Ardyn::GameObject& ground = t.Ground();
             t.Ball("Ball", Vector3f(0, 0.5f, 0));
             t.Step(2);
             // The two steps before have reported the contact, so an exit would be due if
             // disabling counted as a separation.
             t.Get<BoxCollider2D>(ground).SetEnabled(false);
             return t.StepAndTake(3);
         },
         {}},
        {"moving a static collider under a resting ball is a stay",
         [](ContactTest& t)
         {
             Ardyn::GameObject& ground = t.Ground();
             Ardyn::GameObject& ball = t.Ball("Ball", Vector3f(0, 0.5f, 0));
             t.Get<Rigidbody2D>(ball).SetSleepingMode(Rigidbody2D::kNeverSleep);
             t.Step(3);
             // The ground is 20 wide, so after the shift it spans x from -9.75 to 10.25 and still
             // lies under the ball at 0, with its top at 0 as before.
             t.TransformOf(ground).SetPosition(Vector3f(0.25f, -0.5f, 0));
             return t.StepAndTake();
         },
         {"Ground:OnCollisionStay2D:Ball", "Ball:OnCollisionStay2D:Ground"}},
        {"a static collider moved away from the ball is an exit",
         [](ContactTest& t)
         {
             Ardyn::GameObject& ground = t.Ground();
             Ardyn::GameObject& ball = t.Ball("Ball", Vector3f(0, 0.5f, 0));
             t.Get<Rigidbody2D>(ball).SetSleepingMode(Rigidbody2D::kNeverSleep);
             t.Step(3);
             // The top drops to -49.5, out of reach of the ball. Unlike a disabled collider, one
             // that moved away still gets its exit delivered to both sides.
             t.TransformOf(ground).SetPosition(Vector3f(0, -50.0f, 0));
             return t.StepAndTake();
         },
         {"Ground:OnCollisionExit2D:Ball", "Ball:OnCollisionExit2D:Ground"}},
        {"a cleared layer-matrix bit gives no message at all",
         [](ContactTest& t)
         {
             Ardyn::GameObject& ground = t.Ground();
             Ardyn::GameObject& ball = t.Ball("Ball", Vector3f(0, 0.6f, 0));
             // The ball starts 0.1 above the ground, so nothing has touched yet when the layers
             // and the matrix bit are set.
             ground.SetLayer(8);
             ball.SetLayer(9);
             GetPhysics2DSettings()->IgnoreLayerCollision(8, 9, true);
             Strings events = t.StepAndTake(20);
             // A ball held up by the ground would rest at 0.5. A height below 0 shows that the
             // pair did not collide at all, rather than colliding without a message.
             EXPECT_LT(t.TransformOf(ball).GetPosition().y, 0.0f) << "the ball falls through";
             // The settings outlive the case: the bit goes back for later tests.
             GetPhysics2DSettings()->IgnoreLayerCollision(8, 9, false);
             return events;
         },
         {}},
        {"two colliders without bodies never touch",
         [](ContactTest& t)
         {
             t.Ground("First");
             // Both boxes cover the same area, yet Box2D makes a contact only where at least one
             // of the two bodies is dynamic.
             t.Ground("Second");
             return t.StepAndTake(2);
         },
         {}},
        {"triggers enter, stay and exit with the other collider",
         [](ContactTest& t)
         {
             Ardyn::GameObject& zone =
                 t.Make("Zone", Vector3f(0, 0, 0), "BoxCollider2D", "MonoBehaviour", nullptr);
             t.Get<BoxCollider2D>(zone).SetIsTrigger(true);
             Ardyn::GameObject& ball = t.Ball("Ball", Vector3f(0, 0, 0));
             // Without gravity the ball stays in the middle of the zone, so only the teleport
             // below ends the overlap.
             t.Get<Rigidbody2D>(ball).SetGravityScale(0.0f);
             // The first step gives the enter and the second the stay. The exit follows in the
             // single step after the teleport, which makes six texts in all.
             Strings events = t.StepAndTake(2);
             t.TransformOf(ball).SetPosition(Vector3f(10, 0, 0));
             Strings after = t.StepAndTake();
             events.insert(events.end(), after.begin(), after.end());
             return events;
         },
         {"Ball:OnTriggerEnter2D:Zone", "Zone:OnTriggerEnter2D:Ball", "Ball:OnTriggerStay2D:Zone",
          "Zone:OnTriggerStay2D:Ball", "Ball:OnTriggerExit2D:Zone", "Zone:OnTriggerExit2D:Ball"}},
    };
    for (const auto& c : cases)
    {
        // All cases share one test, so the trace is what names the failing case in the output.
        SCOPED_TRACE(c.name);
        Strings events = c.run(*this);
        // Which side of a pair is A is the library's choice: compare the
        // events of each pair as a set within each step's pairs, in order.
        Strings expected = c.expected;
        // If events begin with Ball:...:Ground, Ground:...:Ball and expected has these two the
        // other way round, the expected ones are swapped. Texts never move from one pair to
        // another, so the order of steps still counts. Missing or surplus texts are left alone
        // here and fail the comparison below.
        for (size_t i = 0; i + 1 < events.size(); i += 2)
        {
            if (i + 1 < expected.size() && events[i] == expected[i + 1] && events[i + 1] == expected[i])
                std::swap(expected[i], expected[i + 1]);
        }
        EXPECT_EQ(events, expected);
        // The test framework calls these two only around the whole test, so the loop calls them
        // itself to give the next case an empty scene. The SetUp after the last case is matched by
        // the framework's own TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(ContactTest, EachSideSeesTheNormalTowardsItselfAndItsOwnRelativeVelocity)
{
    Ground();
    Ardyn::GameObject& ball = Ball("Ball", Vector3f(0, 0.55f, 0));
    // In a step of 0.02 s the ball would sink by 0.06, more than the gap of 0.05 below it, so one
    // step is enough for the enter.
    Get<Rigidbody2D>(ball).SetVelocity(Vector2f(0.0f, -3.0f));
    Step();
    // These point into the shared log, so they hold only as long as nothing clears it or adds to
    // it. No step may come between the loop and the checks.
    const CollisionMessages::Event* onBall = nullptr;
    const CollisionMessages::Event* onGround = nullptr;
    for (const CollisionMessages::Event& event : CollisionMessages::Events())
    {
        if (event.text == "Ball:OnCollisionEnter2D:Ground")
            onBall = &event;
        if (event.text == "Ground:OnCollisionEnter2D:Ball")
            onGround = &event;
    }
    // Fatal checks, because the pointers are dereferenced below.
    ASSERT_NE(onBall, nullptr);
    ASSERT_NE(onGround, nullptr);

    // The ball sees the ground's collider, no rigidbody, a normal up towards
    // itself and itself moving down relative to the ground.
    EXPECT_EQ(onBall->collision.rigidbody, nullptr);
    EXPECT_EQ(onBall->collision.collider->GetGameObject()->GetName(), std::string("Ground"));
    // Guards the reads of contacts[0] that follow.
    ASSERT_GE(onBall->collision.contactCount, 1);
    EXPECT_NEAR(onBall->collision.contacts[0].normal.y, 1.0f, 1e-4f);
    EXPECT_LT(onBall->collision.relativeVelocity.y, 0.0f);
    // Within a contact the naming turns round: collider above is the ground's, while otherCollider
    // is the receiver's own.
    EXPECT_EQ(onBall->collision.contacts[0].otherCollider, ball.QueryComponent<CircleCollider2D>());

    // The ground sees the ball's body, a normal down towards itself and
    // itself moving up relative to the ball.
    EXPECT_EQ(onGround->collision.rigidbody, &Get<Rigidbody2D>(ball));
    EXPECT_NEAR(onGround->collision.contacts[0].normal.y, -1.0f, 1e-4f);
    EXPECT_GT(onGround->collision.relativeVelocity.y, 0.0f);
    // Both sides are given the same contact and the same point. Only the signs of the normal and
    // of the relative velocity differ.
    EXPECT_FLOAT_EQ(onGround->collision.relativeVelocity.y, -onBall->collision.relativeVelocity.y);
    EXPECT_NEAR(onGround->collision.contacts[0].point.y, onBall->collision.contacts[0].point.y, 1e-6f);
}
TEST_F(ContactTest, AContactNobodyTakesIsNotReportedYetCountsAsReportedForAReceiverAddedLater)
{
    Ardyn::GameObject& ground = Make("Ground", Vector3f(0, -0.5f, 0), "BoxCollider2D", nullptr);
    Get<BoxCollider2D>(ground).SetSize(Vector2f(20.0f, 1.0f));
    Ardyn::GameObject& ball = Make("Ball", Vector3f(0, 0.45f, 0), "Rigidbody2D", "CircleCollider2D", nullptr);
    // A behaviour that does not take the collision messages leaves its game
    // object's event mask without the bit, like a script without the methods.
    MonoBehaviour::SetTakesCollisions2D(false);
    AddComponentForTest(ground, "MonoBehaviour");
    // The switch is shared by all behaviours, so it goes back on at once. The ground's behaviour
    // keeps the mask it got while the switch was off, which is why the next steps deliver nothing.
    MonoBehaviour::SetTakesCollisions2D(true);
    EXPECT_EQ(Strings{}, StepAndTake(3));
    const ContactRecord2D* record =
        GetPhysics2DCollisionListener()->FindRecord(Get<CircleCollider2D>(ball), Get<BoxCollider2D>(ground));
    ASSERT_NE(record, nullptr);
    // The record counts as reported although no script heard of it. This is what turns the first
    // message to a later receiver into a stay instead of an enter.
    EXPECT_EQ(1, record->reported);

    // A receiver joining while the ball rests makes the pair's report go to
    // both sides again: a stay, with the contact's points of this step.
    AddComponentForTest(ball, "MonoBehaviour");
    Strings events = StepAndTake();
    // Which side is told first is the library's choice, so both lists are compared in sorted
    // order.
    std::sort(events.begin(), events.end());
    EXPECT_EQ((Strings{"Ball:OnCollisionStay2D:Ground", "Ground:OnCollisionStay2D:Ball"}), events);
    // StepAndTake clears the log before stepping and not after, so the full events of that last
    // step can still be read here.
    for (const CollisionMessages::Event& event : CollisionMessages::Events())
    {
        SCOPED_TRACE(event.text);
        ASSERT_GE(event.collision.contactCount, 1);
        EXPECT_NEAR(event.collision.contacts[0].point.y, 0.0f, 0.02f);
    }
}

TEST_F(ContactTest, WhileNobodyTakesCollisionsPairsComeAndGoAndTriggersStillHearEveryStep)
{
    // Only behaviours that take no collision messages: the report has no
    // collision to deliver, yet it must keep its records as they would be.
    MonoBehaviour::SetTakesCollisions2D(false);
    Ardyn::GameObject& ground = Make("Ground", Vector3f(0, -0.5f, 0), "BoxCollider2D", "MonoBehaviour", nullptr);
    Get<BoxCollider2D>(ground).SetSize(Vector2f(20.0f, 1.0f));
    Ardyn::GameObject& ball = Make("Ball", Vector3f(0, 0.45f, 0), "Rigidbody2D", "CircleCollider2D", nullptr);
    Ardyn::GameObject& sensor = Make("Sensor", Vector3f(0, 0.5f, 0), "BoxCollider2D", "MonoBehaviour", nullptr);
    // The sensor reaches from y = -0.5 to 1.5 and so overlaps the ball and the ground. The ground
    // has no body either, so only the ball sets it off.
    Get<BoxCollider2D>(sensor).SetSize(Vector2f(2.0f, 2.0f));
    Get<BoxCollider2D>(sensor).SetIsTrigger(true);
    MonoBehaviour::SetTakesCollisions2D(true);
    // The ball carries no behaviour, so the pair gives one text in a step and not two.
    EXPECT_EQ((Strings{"Sensor:OnTriggerEnter2D:Ball"}), StepAndTake());
    for (int step = 0; step < 3; ++step)
        EXPECT_EQ((Strings{"Sensor:OnTriggerStay2D:Ball"}), StepAndTake()) << "step " << step;

    // The ball leaves the ground and the sensor while nobody listens; a
    // receiver that comes afterwards hears nothing of that contact.
    Get<BoxCollider2D>(sensor).SetIsTrigger(false);
    Get<BoxCollider2D>(sensor).SetEnabled(false);
    Get<Rigidbody2D>(ball).SetGravityScale(0.0f);
    // At 20 units per second, ten steps of 0.02 s lift the ball by 4, from about 0.45 to well
    // above the 2.0 checked below.
    Get<Rigidbody2D>(ball).SetVelocity(Vector2f(0.0f, 20.0f));
    StepAndTake(10);
    ASSERT_GT(TransformOf(ball).GetPosition().y, 2.0f);
    Get<Rigidbody2D>(ball).SetVelocity(Vector2f(0.0f, 0.0f));
    AddComponentForTest(ball, "MonoBehaviour");
    // Neither a stay nor a late exit may arrive: the pair ended while nobody listened, and its end
    // is not kept for a newcomer.
    EXPECT_EQ(Strings{}, StepAndTake(2));

    // Back on the ground, it enters once, then stays.
    Get<Rigidbody2D>(ball).SetGravityScale(1.0f);
    TransformOf(ball).SetPosition(Vector3f(0, 0.45f, 0));
    Strings events = StepAndTake();
    std::sort(events.begin(), events.end());
    // An enter, not a stay, shows that the earlier contact left no reported state behind.
    EXPECT_EQ((Strings{"Ball:OnCollisionEnter2D:Ground", "Ground:OnCollisionEnter2D:Ball"}), events);
}

TEST_F(ContactTest, ScriptsInsideMessagesCannotDestroyAtOnceAndADisabledColliderStopsItsDeliveries)
{
    Ardyn::GameObject& ground = Ground();
    Ardyn::GameObject& ball = Ball("Ball", Vector3f(0, 0.5f, 0));
    bool forbiddenInside = false;
    // The hook runs in the middle of a delivery, which is where immediate destruction has to be
    // refused.
    CollisionMessages::OnMessage() = [&](MonoBehaviour& receiver)
    {
        forbiddenInside = IsDestroyImmediateForbidden();
        DestroyObjectImmediate(&ball);
        // The first receiver switches the ground off: the pair's other side
        // hears nothing more.
        Get<BoxCollider2D>(ground).SetEnabled(false);
    };
    // Remembered so that the step is shown to put the flag back to what it was, whatever that was.
    const bool before = IsDestroyImmediateForbidden();
    EngineLogCapture capture;
    Step();
    EXPECT_TRUE(forbiddenInside);
    EXPECT_EQ(IsDestroyImmediateForbidden(), before);
    // One refusal means that the hook ran once, as the second side of the pair was never called.
    EXPECT_EQ(capture.Count("Destroying GameObjects immediately is not permitted"), 1);
    EXPECT_NE(FindObjectForInstanceID(ball.GetInstanceID()), nullptr);
    // A first contact normally logs two enters. Here the second is dropped, because the first
    // receiver disabled the ground's collider.
    EXPECT_EQ(CollisionMessages::Events().size(), 1u);
}
} // namespace
} // namespace Physics2DTests
