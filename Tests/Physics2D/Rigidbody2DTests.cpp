/*
 * Exercises the two-way link between a Rigidbody2D, the Box2D body behind it and the transform of
 * its game object. Most tests build objects, change the component, call Step, which advances the
 * world and writes the poses of awake bodies to their transforms, and then compare both sides. A
 * change made to a transform goes the other way, to the body, without a step. The order of the
 * set-up calls is part of many tests: whether a parent, a renderer or a body is added before or
 * after a step decides which path the write-back takes.
 */
#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Physics2D/Physics2DTestEnvironment.h"

namespace Physics2DTests
{
namespace
{
// NaN compares unequal to everything, itself included, so a state that had taken it in fails any
// EXPECT_EQ on it.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

class Rigidbody2DTest : public Physics2DTest
{
protected:
    // Inertia about the centre of mass, as the mass rule states it.
    static float InertiaAboutCentre(const b2Body& body)
    {
        // Box2D reports the inertia about the body's origin, so the share of the offset centre, m
        // * c * c, is taken off again. For mass 3 with its centre at x = 2 that is 12.5 - 3 * 4 =
        // 0.5.
        const b2Vec2 c = body.GetLocalCenter();
        return body.GetInertia() - body.GetMass() * b2Dot(c, c);
    }
};

TEST_F(Rigidbody2DTest, TheMassRuleGivesTheMassInertiaAndCentreOfEachSetup)
{
    // Each build function gets a game object that has just a Rigidbody2D and brings it to the
    // state under test. The expected values are those of the Box2D body right after that, with no
    // step in between: the mass data must be current after every change.
    struct Case
    {
        const char* name;
        std::function<void(Physics2DTest&, Ardyn::GameObject&)> build;
        float mass, inertia, centreX;
    };
    auto box = [](Ardyn::GameObject& body, float cx)
    {
        BoxCollider2D* collider = static_cast<BoxCollider2D*>(AddComponentForTest(body, "BoxCollider2D"));
        collider->SetCenter(Vector2f(cx, 0.0f));
    };
    // A unit box has area 1 and inertia 1/6 about its centre; two side by
    // side make a 2 x 1 box of area 2 and inertia 5/6.
    const Case cases[] = {
        {"two unit boxes, mass 4",
         [&](Physics2DTest&, Ardyn::GameObject& g)
         {
             // The offsets cancel out, so the common centre stays at 0. Mass 4 over area 2 is a
             // density of 2, which doubles the inertia of 5/6.
             box(g, -0.5f);
             box(g, 0.5f);
             g.QueryComponent<Rigidbody2D>()->SetMass(4.0f);
         },
         4.0f, 5.0f / 6.0f * 2.0f, 0.0f},
        {"two unit boxes, fixed angle",
         [&](Physics2DTest&, Ardyn::GameObject& g)
         {
             // A fixed angle takes away the inertia, so nothing can turn the body, but leaves the
             // mass at 4.
             box(g, -0.5f);
             box(g, 0.5f);
             g.QueryComponent<Rigidbody2D>()->SetMass(4.0f);
             g.QueryComponent<Rigidbody2D>()->SetFixedAngle(true);
         },
         4.0f, 0.0f, 0.0f},
        {"no fixtures", [&](Physics2DTest&, Ardyn::GameObject& g) {}, 1.0f, 1.0f, 0.0f},
        {"mass 0 is the minimum",
         [&](Physics2DTest&, Ardyn::GameObject& g) { g.QueryComponent<Rigidbody2D>()->SetMass(0.0f); },
         0.0001f, 1.0f, 0.0f},
        {"mass above the range",
         [&](Physics2DTest&, Ardyn::GameObject& g) { g.QueryComponent<Rigidbody2D>()->SetMass(50000000.0f); },
         1000000.0f, 1.0f, 0.0f},
        {"one box off the origin, mass 3",
         [&](Physics2DTest&, Ardyn::GameObject& g)
         {
             // Mass 3 on area 1 makes the inertia 3 * 1/6 = 0.5. It belongs to the box's own
             // centre, and the body's centre of mass moves there, to x = 2.
             box(g, 2.0f);
             g.QueryComponent<Rigidbody2D>()->SetMass(3.0f);
         },
         3.0f, 0.5f, 2.0f},
        {"a box added, then removed",
         [&](Physics2DTest&, Ardyn::GameObject& g)
         {
             // The mass is set while there is no shape and must survive both changes. With the box
             // the inertia is 2 * 1/6 = 1/3; once the box is gone it returns to 1, the value for a
             // body without fixtures, whatever the mass.
             g.QueryComponent<Rigidbody2D>()->SetMass(2.0f);
             box(g, 0.0f);
             EXPECT_NEAR(InertiaAboutCentre(*g.QueryComponent<Rigidbody2D>()->GetBody()), 1.0f / 3.0f, 1e-4f);
             DestroyObjectImmediate(g.QueryComponent<BoxCollider2D>());
         },
         2.0f, 1.0f, 0.0f},
        {"kinematic",
         [&](Physics2DTest&, Ardyn::GameObject& g) { g.QueryComponent<Rigidbody2D>()->SetIsKinematic(true); },
         0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        Ardyn::GameObject& g = Make(c.name, Vector3f(0, 0, 0), "Rigidbody2D", nullptr);
        c.build(*this, g);
        const b2Body& body = *g.QueryComponent<Rigidbody2D>()->GetBody();
        // The tolerance grows with the mass, as the spacing of floats does: 10 at mass 1000000.
        // Below mass 1 it stays at 1e-5, still fine enough to tell the minimum of 0.0001 from 0.
        EXPECT_NEAR(body.GetMass(), c.mass, 1e-5f * std::max(1.0f, c.mass)) << c.name;
        EXPECT_NEAR(InertiaAboutCentre(body), c.inertia, 1e-4f) << c.name;
        EXPECT_NEAR(body.GetLocalCenter().x, c.centreX, 1e-5f) << c.name;
    }
}

TEST_F(Rigidbody2DTest, AnImpulseChangesTheVelocityAtOnceAndAForceInTheNextStep)
{
    Ardyn::GameObject& g = Make("Body", Vector3f(0, 0, 0), "Rigidbody2D", "BoxCollider2D", nullptr);
    Rigidbody2D& body = Get<Rigidbody2D>(g);
    body.SetGravityScale(0.0f);
    body.SetMass(4.0f);
    // An impulse is divided by the mass at once: 2 / 4 = 0.5. It acts on the centre of mass and
    // therefore adds no spin.
    body.AddForce(Vector2f(2.0f, 0.0f), Rigidbody2D::kImpulse);
    EXPECT_FLOAT_EQ(body.GetVelocity().x, 0.5f);
    EXPECT_FLOAT_EQ(body.GetAngularVelocity(), 0.0f);

    // The force is held until the step, so the velocity read right after it is still 0.5. The step
    // then adds 50 * 0.02 = 1.
    body.AddForce(Vector2f(4.0f * 50.0f, 0.0f), Rigidbody2D::kForce);
    EXPECT_FLOAT_EQ(body.GetVelocity().x, 0.5f);
    Step();
    // a = F / m = 50, over one step of 0.02 s.
    EXPECT_NEAR(body.GetVelocity().x, 1.5f, 1e-4f);

    // Becoming kinematic drops the velocity of 1.5 the body had, so code that wants a moving
    // kinematic body has to set the velocity afterwards.
    body.SetIsKinematic(true);
    EXPECT_EQ(body.GetVelocity().x, 0.0f);
    body.AddForce(Vector2f(2.0f, 0.0f), Rigidbody2D::kImpulse);
    EXPECT_EQ(body.GetVelocity().x, 0.0f) << "kinematic bodies ignore forces";
}

TEST_F(Rigidbody2DTest, NonFiniteInputIsRefusedAndTheBodyKeepsItsState)
{
    Ardyn::GameObject& g = Make("Body", Vector3f(1, 2, 0), "Rigidbody2D", nullptr);
    Rigidbody2D& body = Get<Rigidbody2D>(g);
    // Position and velocity start away from zero so that a refusal which resets the body is told
    // from one that leaves it alone. No step runs, so neither gravity nor this velocity moves it.
    body.SetVelocity(Vector2f(3.0f, 0.0f));
    const struct
    {
        const char* what;
        std::function<void()> call;
    } cases[] = {
        {"position", [&] { body.SetPosition(Vector2f(kNaN, 0.0f)); }},
        {"rotation", [&] { body.SetRotation(std::numeric_limits<float>::infinity()); }},
        {"velocity", [&] { body.SetVelocity(Vector2f(0.0f, kNaN)); }},
        {"angular velocity", [&] { body.SetAngularVelocity(kNaN); }},
        {"force", [&] { body.AddForce(Vector2f(kNaN, 0.0f), Rigidbody2D::kImpulse); }},
        {"transform", [&] { TransformOf(g).SetPosition(Vector3f(kNaN, 0.0f, 0.0f)); }},
    };
    for (const auto& c : cases)
    {
        // A capture per case counts the messages of that call alone: one refusal must log exactly
        // once. The body is shared by the cases, so a value let in by one would also show in those
        // after it.
        EngineLogCapture capture;
        c.call();
        EXPECT_EQ(capture.EntryCount(), 1) << c.what;
        EXPECT_EQ(body.GetPosition(), Vector2f(1.0f, 2.0f)) << c.what;
        EXPECT_EQ(body.GetRotation(), 0.0f) << c.what;
        EXPECT_EQ(body.GetVelocity(), Vector2f(3.0f, 0.0f)) << c.what;
        EXPECT_EQ(body.GetAngularVelocity(), 0.0f) << c.what;
    }
}

TEST_F(Rigidbody2DTest, ABodyThatWentNonFiniteInTheWorldIsResetToTheOriginAtRest)
{
    Ardyn::GameObject& g = Make("Body", Vector3f(1, 2, 0), "Rigidbody2D", nullptr);
    // The Box2D body is written directly because the component's own setters refuse such values.
    b2Body* body = Get<Rigidbody2D>(g).GetBody();
    // What an exploding simulation leaves behind.
    body->SetTransform(b2Vec2(kNaN, 2.0f), 0.0f);
    Step();
    // Just x was not finite, yet y goes from 2 to 0 as well: the position is reset as a whole. The
    // velocity keeps nothing of the step's gravity either.
    EXPECT_EQ(TransformOf(g).GetPosition(), Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(Get<Rigidbody2D>(g).GetVelocity(), Vector2f(0.0f, 0.0f));
}

TEST_F(Rigidbody2DTest, FreeFallFollowsTheSemiImplicitEulerSumAndIsWrittenToTheTransform)
{
    Ardyn::GameObject& g = Make("Body", Vector3f(0, 0, 3), "Rigidbody2D", "CircleCollider2D", nullptr);
    const int steps = 50;
    Step(steps);
    // v(n) = v(n-1) + g h, y(n) = y(n-1) + v(n) h.
    const double g2 = -9.81;
    const double h = 0.02;
    // For 50 steps this is -9.81 * 0.0004 * 1275 = -5.003. The continuous formula would give
    // -4.905 after the same second, far outside the tolerance, so the check also pins down the
    // order in which velocity and position are advanced.
    const double y = g2 * h * h * steps * (steps + 1) / 2.0;
    EXPECT_NEAR(TransformOf(g).GetPosition().y, y, 1e-3);
    EXPECT_EQ(TransformOf(g).GetPosition().x, 0.0f);
    EXPECT_EQ(TransformOf(g).GetPosition().z, 3.0f) << "depth is kept";

    // Each write-back drops the transform's cached matrix and marks it
    // changed, as an announcement does.
    TransformOf(g).GetLocalToWorldMatrix();
    // With the flag cleared after the cache is filled, the step that follows is the one thing that
    // can set it.
    TransformOf(g).SetHasChanged(false);
    Step();
    EXPECT_TRUE(TransformOf(g).GetHasChanged());
    // Row 1 of the last column holds the world y. A matrix left in the cache would still show the
    // height before the step.
    EXPECT_FLOAT_EQ(TransformOf(g).GetLocalToWorldMatrix().Get(1, 3), TransformOf(g).GetPosition().y);
}

TEST_F(Rigidbody2DTest, ARendererBesideABodyHearsEveryWriteBackAlsoWhenAddedLater)
{
    // Renderers keep world bounds that only an announcement of the
    // transform's change refreshes: each one must follow its body.
    Ardyn::GameObject& first = Make("First", Vector3f(0, 0, 0), "Rigidbody2D", "BoxCollider2D", "MeshRenderer",
                                    nullptr);
    // The bodies stand 5 units apart, so their boxes never touch and each one falls freely.
    Ardyn::GameObject& second = Make("Second", Vector3f(5, 0, 0), "Rigidbody2D", "BoxCollider2D", nullptr);
    Ardyn::GameObject& plain = Make("Plain", Vector3f(-5, 0, 0), "Rigidbody2D", "BoxCollider2D", nullptr);
    auto boundsY = [&](Ardyn::GameObject& g) { return g.QueryComponent<Renderer>()->GetWorldAABB().m_Center.y; };
    Step(3);
    EXPECT_FLOAT_EQ(boundsY(first), TransformOf(first).GetPosition().y);
    // Had the body not fallen, bounds that were never refreshed would pass the comparison above.
    ASSERT_LT(TransformOf(first).GetPosition().y, 0.0f);

    AddComponentForTest(second, "MeshRenderer");
    // The new renderer starts with bounds at the current pose, so the check after the next steps
    // fails if the body does not notice that it now has a listener.
    ASSERT_FLOAT_EQ(boundsY(second), TransformOf(second).GetPosition().y);
    Step(2);
    EXPECT_FLOAT_EQ(boundsY(second), TransformOf(second).GetPosition().y) << "a renderer added after the steps";
    EXPECT_FLOAT_EQ(boundsY(first), TransformOf(first).GetPosition().y);
    EXPECT_LT(TransformOf(plain).GetPosition().y, 0.0f) << "a body without one is written back all the same";
}

TEST_F(Rigidbody2DTest, EveryWayOfWritingBackLeavesTheSamePoseBitForBit)
{
    // Bodies at one place with one motion and nothing to collide with: a
    // lone one, one whose renderer hears its transform, one with a child,
    // one that gets a child only after some steps and one that becomes a
    // root only then. However the write-back treats each, their poses stay
    // equal, and a child follows its body from its first step under it.
    const char* names[] = {"Lone", "Heard", "Parent", "LaterParent", "LaterRoot"};
    std::vector<Ardyn::GameObject*> bodies;
    for (const char* name : names)
    {
        Ardyn::GameObject& g = Make(name, Vector3f(1, 2, 3), "Rigidbody2D", nullptr);
        Get<Rigidbody2D>(g).SetVelocity(Vector2f(0.5f, 3.0f));
        Get<Rigidbody2D>(g).SetAngularVelocity(200.0f);
        bodies.push_back(&g);
    }
    AddComponentForTest(*bodies[1], "MeshRenderer");
    // The child has no body, so its world place comes from its parent's transform alone.
    Ardyn::GameObject& child = MakeEmpty("Child", Vector3f(1, 3, 3));
    TransformOf(child).SetParent(&TransformOf(*bodies[2]));
    Ardyn::GameObject& holder = MakeEmpty("Holder", Vector3f(0, 0, 0));
    // The holder sits at the origin without rotation, which leaves the body's local pose equal to
    // its world pose and makes an exact comparison with a root possible.
    TransformOf(*bodies[4]).SetParent(&TransformOf(holder));
    // Compares every body with the lone one, component by component and without a tolerance: two
    // write-back paths that round differently in the last place must fail here. The trace names
    // the body and the moment.
    auto expectSamePoses = [&](const char* when)
    {
        const Transform& lone = TransformOf(*bodies[0]);
        for (size_t i = 1; i < bodies.size(); ++i)
        {
            SCOPED_TRACE(std::string(names[i]) + " " + when);
            const Transform& other = TransformOf(*bodies[i]);
            const Vector3f a = lone.GetPosition(), b = other.GetPosition();
            const Quaternionf p = lone.GetRotation(), q = other.GetRotation();
            EXPECT_EQ(a.x, b.x);
            EXPECT_EQ(a.y, b.y);
            EXPECT_EQ(a.z, b.z);
            EXPECT_EQ(p.x, q.x);
            EXPECT_EQ(p.y, q.y);
            EXPECT_EQ(p.z, q.z);
            EXPECT_EQ(p.w, q.w);
        }
    };
    Step(5);
    expectSamePoses("after the first steps");
    // Without a turn all rotations would be the identity and their comparison would prove nothing.
    ASSERT_NE(TransformOf(*bodies[0]).GetRotation().z, 0.0f);

    Ardyn::GameObject& lateChild = MakeEmpty("LateChild", TransformOf(*bodies[3]).GetPosition());
    TransformOf(lateChild).SetParent(&TransformOf(*bodies[3]));
    // From here on this body is written as a root, while LaterParent has a child to keep up to
    // date; both must carry on from the pose they had.
    TransformOf(*bodies[4]).SetParent(nullptr);
    // Each step's check reads the children's matrices, so that each holds a
    // cached matrix the next write-back must drop.
    for (int step = 0; step < 5; ++step)
    {
        Step();
        for (Ardyn::GameObject* g : {&child, &lateChild})
        {
            SCOPED_TRACE(std::string(g->GetName()) + " step " + std::to_string(step));
            const Transform& parent = *TransformOf(*g).GetParent();
            // The expected place is built from the parent's current pose and the child's local
            // position, the actual one is read through the child's own matrix. A cache that
            // survived the write-back would lag one step behind.
            const Vector3f expected = parent.TransformPoint(TransformOf(*g).GetLocalPosition());
            const Matrix4x4f matrix = TransformOf(*g).GetLocalToWorldMatrix();
            EXPECT_NEAR(matrix.Get(0, 3), expected.x, 1e-5f);
            EXPECT_NEAR(matrix.Get(1, 3), expected.y, 1e-5f);
        }
    }
    expectSamePoses("after the changes");
}

TEST_F(Rigidbody2DTest, ARootMotionTurnLastsOneStepAndTheNextGivesBackTheBodysOwnSpinAndDrag)
{
    Ardyn::GameObject& g = Make("Body", Vector3f(0, 0, 0), "Rigidbody2D", nullptr);
    Rigidbody2D& body = Get<Rigidbody2D>(g);
    body.SetGravityScale(0.0f);
    body.SetAngularDrag(0.5f);
    body.SetAngularVelocity(90.0f);
    Step();
    // Taken after a step, so that it is the damped spin the body has just before the turn, and the
    // exact value it must have again later.
    const float spin = body.GetBody()->GetAngularVelocity();
    // The turn needs 0.2 / 0.02 = 10 radians per second for one step. With the drag of 0.5 left
    // on, Box2D would scale that by 1 / (1 + 0.02 * 0.5) and the body would turn by about 0.198,
    // which is why the damping is 0 until the step is done.
    body.MoveRotation(body.GetBody()->GetAngle() + 0.2f);
    EXPECT_EQ(0.0f, body.GetBody()->GetAngularDamping());
    const float before = body.GetBody()->GetAngle();
    Step();
    // The turn reaches its target in the step, written to the transform.
    EXPECT_NEAR(body.GetBody()->GetAngle() - before, 0.2f, 1e-5f);
    // For a rotation about z, the quaternion's z is the sine of half the angle.
    EXPECT_NEAR(TransformOf(g).GetRotation().z, std::sin(body.GetBody()->GetAngle() * 0.5f), 1e-6f);
    // After it, the body spins and is damped as before.
    EXPECT_EQ(spin, body.GetBody()->GetAngularVelocity());
    EXPECT_EQ(0.5f, body.GetBody()->GetAngularDamping());
}

TEST_F(Rigidbody2DTest, BodiesAreWrittenBackParentsFirstThroughTheDepthBuckets)
{
    Ardyn::GameObject& parent = Make("Parent", Vector3f(0, 0, 0), "Rigidbody2D", nullptr);
    Ardyn::GameObject& child = MakeEmpty("Child", Vector3f(2, 0, 0));
    TransformOf(child).SetParent(&TransformOf(parent));
    // The body is added once the object has its parent, so it is at depth 1 from the start.
    AddComponentForTest(child, "Rigidbody2D");
    Get<Rigidbody2D>(parent).SetGravityScale(0.0f);
    Get<Rigidbody2D>(parent).SetVelocity(Vector2f(0.0f, 10.0f));
    Get<Rigidbody2D>(child).SetGravityScale(0.0f);
    Get<Rigidbody2D>(child).SetVelocity(Vector2f(5.0f, 0.0f));
    // The parent moves by 10 * 0.02 = 0.2 in y, the child's own body by 5 * 0.02 = 0.1 in x. Were
    // the child written first, the parent's write would then carry it along to y = 0.2.
    Step();
    // Written after the parent, the child ends where its own body is.
    EXPECT_NEAR(TransformOf(child).GetPosition().x, 2.1f, 1e-5f);
    EXPECT_NEAR(TransformOf(child).GetPosition().y, 0.0f, 1e-5f);
    EXPECT_NEAR(TransformOf(parent).GetPosition().y, 0.2f, 1e-5f);

    // Hierarchies deeper than 63 share the last bucket.
    Ardyn::GameObject* deep = &parent;
    // Hangs a chain of 70 objects under the parent, with a body on the last one alone. Its depth
    // of 70 is beyond the buckets and must be held to index 63.
    for (int depth = 1; depth <= 70; ++depth)
    {
        Ardyn::GameObject& next = MakeEmpty("Link", Vector3f(0, 0, 0));
        TransformOf(next).SetParent(&TransformOf(*deep));
        deep = &next;
    }
    AddComponentForTest(*deep, "Rigidbody2D");
    const List<Rigidbody2D>& last = GetPhysics2DManager()->GetDepthBucket(63);
    // A fatal check, because front() on an empty list is undefined.
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.front()->GetOwner(), deep->QueryComponent<Rigidbody2D>());
    EXPECT_EQ(GetPhysics2DManager()->GetDepthBucket(1).front()->GetOwner(), &Get<Rigidbody2D>(child));
}

TEST_F(Rigidbody2DTest, AChildBodyFollowsItsParentsWriteBackOnlyWhenKinematicOrAsleep)
{
    Ardyn::GameObject& parent = Make("Parent", Vector3f(0, 0, 0), "Rigidbody2D", nullptr);
    Get<Rigidbody2D>(parent).SetGravityScale(0.0f);
    // One step carries the parent by 5 * 0.02 = 0.1. A child that follows goes from 1 to 1.1; the
    // awake dynamic one is written from its own resting body and stays at 1 in the world, although
    // its parent moved.
    Get<Rigidbody2D>(parent).SetVelocity(Vector2f(5.0f, 0.0f));
    const struct
    {
        const char* name;
        bool kinematic, asleep;
        float expectedX;
    } cases[] = {
        {"kinematic child", true, false, 1.1f},
        {"sleeping child", false, true, 1.1f},
        {"awake dynamic child", false, false, 1.0f},
    };
    std::vector<Rigidbody2D*> children;
    for (const auto& c : cases)
    {
        Ardyn::GameObject& child = MakeEmpty(c.name, Vector3f(1, 0, 0));
        TransformOf(child).SetParent(&TransformOf(parent));
        Rigidbody2D& body = *static_cast<Rigidbody2D*>(AddComponentForTest(child, "Rigidbody2D"));
        body.SetGravityScale(0.0f);
        body.SetIsKinematic(c.kinematic);
        // Sleep comes after the other settings, so that none of them can wake the body again.
        if (c.asleep)
            body.Sleep();
        children.push_back(&body);
    }
    Step();
    for (size_t i = 0; i < children.size(); ++i)
    {
        // Body and transform are both compared: moving just the transform would leave a following
        // child's shapes behind. The list is filled in the order of the cases, so one index serves
        // both.
        EXPECT_NEAR(children[i]->GetPosition().x, cases[i].expectedX, 1e-5f) << cases[i].name;
        EXPECT_NEAR(children[i]->GetGameObject()->GetTransform()->GetPosition().x, cases[i].expectedX, 1e-5f)
            << cases[i].name;
    }
}

TEST_F(Rigidbody2DTest, SleepingAndWakingFollowTheModesAndTheVelocity)
{
    // The ground's top side is at y = 0, where the unit boxes centred at 0.5 already stand, so
    // they come to rest without a fall.
    Ardyn::GameObject& ground = Make("Ground", Vector3f(0, -0.5f, 0), "BoxCollider2D", nullptr);
    Get<BoxCollider2D>(ground).SetSize(Vector2f(20.0f, 1.0f));
    Ardyn::GameObject& resting =
        Make("Resting", Vector3f(0, 0.5f, 0), "Rigidbody2D", "BoxCollider2D", nullptr);
    Ardyn::GameObject& restless =
        Make("Restless", Vector3f(3, 0.5f, 0), "Rigidbody2D", "BoxCollider2D", nullptr);
    Get<Rigidbody2D>(restless).SetSleepingMode(Rigidbody2D::kNeverSleep);
    Ardyn::GameObject& asleep = MakeEmpty("Asleep", Vector3f(0, 10, 0));
    Rigidbody2D& starts = *static_cast<Rigidbody2D*>(AddComponentForTest(asleep, "Rigidbody2D"));
    starts.SetSleepingMode(Rigidbody2D::kStartAsleep);

    // Still for longer than the time to sleep (0.5 s).
    Step(60);
    // The 60 steps last 1.2 s, more than twice the time to sleep.
    EXPECT_TRUE(Get<Rigidbody2D>(resting).IsSleeping());
    EXPECT_FALSE(Get<Rigidbody2D>(restless).IsSleeping());

    Get<Rigidbody2D>(resting).SetVelocity(Vector2f(0.0f, 0.0f));
    EXPECT_TRUE(Get<Rigidbody2D>(resting).IsSleeping()) << "a zero velocity does not wake";
    Get<Rigidbody2D>(resting).SetVelocity(Vector2f(1.0f, 0.0f));
    EXPECT_FALSE(Get<Rigidbody2D>(resting).IsSleeping());
    Get<Rigidbody2D>(resting).Sleep();
    Get<Rigidbody2D>(resting).AddForce(Vector2f(0.0f, 1.0f), Rigidbody2D::kForce);
    EXPECT_FALSE(Get<Rigidbody2D>(resting).IsSleeping());

    // A sleeping body is not written back.
    Get<Rigidbody2D>(resting).Sleep();
    // Writes the stored position without announcing it. SetPosition would move the body along and
    // wake it, and the test could no longer tell a skipped write-back from one that wrote the same
    // place. The cached matrix has to be dropped by hand for the same reason.
    TransformOf(resting).GetLocalPositionInternal() = Vector3f(7.0f, 7.0f, 0.0f);
    TransformOf(resting).InvalidateHierarchyCache();
    Step();
    EXPECT_EQ(TransformOf(resting).GetPosition(), Vector3f(7.0f, 7.0f, 0.0f));
}

TEST_F(Rigidbody2DTest, AKinematicBodyMovedByScriptPushesADynamicOne)
{
    // The boxes start with a gap of 0.5 between them, which the pusher closes in 0.25 s. At the
    // end its right side is at 2.5, so the pushed centre belongs at 3 or beyond; the bound of 2.9
    // leaves room for the small overlap the solver allows.
    Ardyn::GameObject& pusher = Make("Pusher", Vector3f(0, 0, 0), "Rigidbody2D", "BoxCollider2D", nullptr);
    Ardyn::GameObject& pushed = Make("Pushed", Vector3f(1.5f, 0, 0), "Rigidbody2D", "BoxCollider2D", nullptr);
    Get<Rigidbody2D>(pusher).SetIsKinematic(true);
    Get<Rigidbody2D>(pushed).SetGravityScale(0.0f);
    // Set after the switch to kinematic, which would have cleared it.
    Get<Rigidbody2D>(pusher).SetVelocity(Vector2f(2.0f, 0.0f));
    Step(50);
    // One second at 2 units per second: the pusher is at 2 and the pushed box
    // ahead of it, never inside it.
    EXPECT_NEAR(TransformOf(pusher).GetPosition().x, 2.0f, 1e-4f);
    EXPECT_GT(TransformOf(pushed).GetPosition().x, 2.9f);
    EXPECT_NEAR(Get<Rigidbody2D>(pusher).GetVelocity().x, 2.0f, 1e-6f)
        << "kinematic bodies are not pushed back";
}

TEST_F(Rigidbody2DTest, MovingTheTransformByScriptTeleportsAndWakesTheBody)
{
    Ardyn::GameObject& g = Make("Body", Vector3f(0, 0, 0), "Rigidbody2D", nullptr);
    // Put to sleep first, so that the last check shows the move itself woke the body.
    Get<Rigidbody2D>(g).Sleep();
    Quaternionf rotation;
    // The angle is in radians, as the body's angle is, so the same 0.5 is expected there. No step
    // follows: the body has the new pose as soon as the transform is set.
    EulerToQuaternion(Vector3f(0.0f, 0.0f, 0.5f), rotation);
    TransformOf(g).SetPositionAndRotation(Vector3f(4.0f, 5.0f, 0.0f), rotation);
    EXPECT_EQ(Get<Rigidbody2D>(g).GetPosition(), Vector2f(4.0f, 5.0f));
    EXPECT_NEAR(Get<Rigidbody2D>(g).GetBody()->GetAngle(), 0.5f, 1e-5f);
    EXPECT_FALSE(Get<Rigidbody2D>(g).IsSleeping());
}

TEST_F(Rigidbody2DTest, ARigidbodyAddedAtRunTimeTakesTheColliderFromTheGroundBody)
{
    Ardyn::GameObject& g = Make("Box", Vector3f(1, 1, 0), "BoxCollider2D", nullptr);
    ASSERT_EQ(Get<BoxCollider2D>(g).GetFixtureCount(), 1);
    EXPECT_EQ(Get<BoxCollider2D>(g).GetFixture(0)->GetBody(), GetPhysics2DGroundBody());
    AddComponentForTest(g, "Rigidbody2D");
    // A Box2D fixture belongs to one body for its whole life, so changing bodies means a new
    // fixture. The count shows that the old one was removed and not left on the ground, and the
    // fixture is asked for again after each change instead of being kept.
    ASSERT_EQ(Get<BoxCollider2D>(g).GetFixtureCount(), 1);
    EXPECT_EQ(Get<BoxCollider2D>(g).GetFixture(0)->GetBody(), Get<Rigidbody2D>(g).GetBody());
    EXPECT_EQ(Get<BoxCollider2D>(g).GetAttachedRigidbody(), &Get<Rigidbody2D>(g));

    // And gives it back when it goes.
    DestroyObjectImmediate(&Get<Rigidbody2D>(g));
    ASSERT_EQ(Get<BoxCollider2D>(g).GetFixtureCount(), 1);
    EXPECT_EQ(Get<BoxCollider2D>(g).GetFixture(0)->GetBody(), GetPhysics2DGroundBody());
}
// Damaged scene data: a 2D component names a game object whose Transform does
// not resolve and whose list lacks the component; the load-time check puts it
// back on its game object, where it makes no body and no shapes and says why.
TEST_F(Rigidbody2DTest, ComponentsReattachedToAGameObjectWithoutATransformMakeNothing)
{
    struct Case
    {
        const char* className;
        const char* message;
    };
    const Case cases[] = {
        {"Rigidbody2D", "Rigidbody2D on game object 'No Transform' has no Transform: it makes no body"},
        {"BoxCollider2D", "BoxCollider2D on game object 'No Transform' has no Transform: it makes no shapes"},
        {"CircleCollider2D", "CircleCollider2D on game object 'No Transform' has no Transform: it makes no shapes"},
        {"PolygonCollider2D", "PolygonCollider2D on game object 'No Transform' has no Transform: it makes no shapes"},
        {"EdgeCollider2D", "EdgeCollider2D on game object 'No Transform' has no Transform: it makes no shapes"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.className);
        // The list of component names ends at its first entry, so the object gets no components,
        // not even a Transform.
        Ardyn::GameObject* gameObject = CreateGameObject("No Transform", static_cast<const char*>(nullptr), nullptr);
        ASSERT_EQ(gameObject->GetTransform(), nullptr);
        // Creating the object by its class ID goes round the usual way of adding a component,
        // which would enter it in the game object's list.
        Object* object =
            Object::CreateObjectByClassID(ClassNameToID(test.className), 0, kMemBaseObject, kCreateObjectDefault);
        ASSERT_NE(object, nullptr);
        Ardyn::Component* component = static_cast<Ardyn::Component*>(object);
        component->Reset();
        // Sets the component's side of the link alone. The game object does not know of it yet,
        // which is the half-broken state that CheckConsistency has to mend.
        component->SetGameObjectInternal(gameObject);

        // Started after the set-up, so that the message counted below comes from the consistency
        // check.
        EngineLogCapture log;
        component->CheckConsistency();
        // Index 0 shows that the component is back in the list, where it is the first entry
        // because there is no Transform before it.
        EXPECT_EQ(gameObject->GetComponentIndex(component), 0);
        EXPECT_EQ(log.Count(test.message), 1);
        // The table mixes bodies and colliders, so the casts pick the check that fits: no Box2D
        // body for the one, no fixtures for the other.
        if (Rigidbody2D* body = dynamic_cast<Rigidbody2D*>(component))
        {
            EXPECT_EQ(body->GetBody(), nullptr);
        }
        if (Collider2D* collider = dynamic_cast<Collider2D*>(component))
        {
            EXPECT_EQ(collider->GetFixtureCount(), 0);
        }
        DestroyObjectImmediate(gameObject);
    }
}
} // namespace
} // namespace Physics2DTests
