// The 2D physics bindings driven from C# in the embedded runtime: each case
// builds a small scene natively, runs a method of the suite's script
// assembly on it, and checks what reached the engine and Box2D.
#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_world.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/Physics2DRecords.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/HingeJoint2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Player/ScriptTouchInput.h"
#include "Tests/ManagedHost/ManagedTestHost.h"
#include "Tests/Support/CapturedLog.h"

namespace
{
// The suite's host starts the runtime in main; the bindings must be in place
// before it does.
const bool gBindingsInstalled = (SetEngineInternalCallRegistration(RegisterAllInternalCalls), true);

// Opened on first use and then cached. After a failure the pointer stays null and the next call
// tries once more.
MonoImage* ScriptImage()
{
    static MonoImage* image = nullptr;
    if (image == nullptr)
    {
        std::string path = ManagedTestHost::GetDataFolder() + "/Managed/Physics2DScripts.dll";
        MonoAssembly* assembly = mono_domain_assembly_open(mono_domain_get(), path.c_str());
        image = assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
    }
    return image;
}

// Runs a static method of the script assembly with managed arguments; the
// text of the exception it throws, or "" when it returns.
std::string RunScript(const char* className, const char* methodName, std::vector<void*> arguments = {})
{
    // A missing image, class or method gives a text as an exception does, so a test that expects
    // "" fails with the reason printed.
    MonoImage* image = ScriptImage();
    MonoClass* klass = image != nullptr ? mono_class_from_name(image, "Physics2DScripts", className) : nullptr;
    if (klass == nullptr)
        return std::string("no class ") + className;
    // The method is chosen by name and number of arguments, so a case that takes two objects is
    // not found when one is passed.
    MonoMethod* method = mono_class_get_method_from_name(klass, methodName, int(arguments.size()));
    if (method == nullptr)
        return std::string("no method ") + methodName;
    MonoObject* exception = nullptr;
    // The arguments are handed over as pointers to managed objects, which suits parameters of
    // reference types. The target is null because the methods are static.
    mono_runtime_invoke(method, nullptr, arguments.empty() ? nullptr : arguments.data(), &exception);
    if (exception == nullptr)
        return std::string();
    // Catches an exception thrown while the first one is turned into text.
    MonoObject* inner = nullptr;
    return ScriptingStringToStdString(mono_object_to_string(exception, &inner));
}

// BindingCases holds the single-call cases; the ragdoll tests use RunScript with a class of their
// own.
std::string RunCase(const char* methodName, std::vector<void*> arguments = {})
{
    return RunScript("BindingCases", methodName, arguments);
}

// Comparing bits demands the exact float, without a tolerance: even 0.0 and -0.0 differ. The copy
// through memcpy reads the bits without breaking the aliasing rules.
uint32_t Bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// The world, its settings and the runtime are shared by all tests of the process; the objects of a
// test are known by their ids and removed after it.
class ManagedPhysics2D : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(gBindingsInstalled); }

    void TearDown() override
    {
        // An object the script has destroyed is not found by its id any more and is skipped.
        for (int id : m_Created)
        {
            if (Object* object = FindObjectForInstanceID(id))
                DestroyObjectImmediate(object);
        }
        // The settings outlive the test, so gravity changed by a script is put back for the next
        // one.
        if (Physics2DSettings* settings = GetPhysics2DSettings())
            settings->SetGravity(Vector2f(0.0f, -9.81f));
    }

    // An active game object at the position with the named components
    // (null-terminated).
    Ardyn::GameObject& Make(const char* name, const Vector3f& position, ...) __attribute__((sentinel))
    {
        // The components are added in the order they are named, after the position is set. Callers
        // name Rigidbody2D before the collider, so the collider finds the body already there.
        Ardyn::GameObject* gameObject = CreateGameObject(name, "Transform", nullptr);
        m_Created.push_back(gameObject->GetInstanceID());
        gameObject->GetTransform()->SetPosition(position);
        va_list args;
        va_start(args, position);
        for (const char* className = va_arg(args, const char*); className != nullptr;
             className = va_arg(args, const char*))
            AddComponentFromScript(*gameObject, className);
        va_end(args);
        return *gameObject;
    }

    // The object must have a T: the pointer is followed without a check.
    template <class T> T& Get(Ardyn::GameObject& gameObject) { return *gameObject.QueryComponent<T>(); }

    // Two bodies with a hinge between them, its Box2D joint created.
    HingeJoint2D& MakeArm()
    {
        // The bodies stand one unit apart and the anchors meet halfway: 0 + 0.5 on the base and 1
        // - 0.5 on the arm are both x = 0.5, so the joint starts without any error to pull
        // together.
        Ardyn::GameObject& base = Make("Base", Vector3f(0, 0, 0), "Rigidbody2D", "BoxCollider2D", nullptr);
        Ardyn::GameObject& arm = Make("Arm", Vector3f(1, 0, 0), "Rigidbody2D", "BoxCollider2D", nullptr);
        HingeJoint2D& hinge = *static_cast<HingeJoint2D*>(AddComponentFromScript(arm, "HingeJoint2D"));
        hinge.SetConnectedBody(&Get<Rigidbody2D>(base));
        hinge.SetAnchor(Vector2f(-0.5f, 0.0f));
        hinge.SetConnectedAnchor(Vector2f(0.5f, 0.0f));
        // EXPECT and not ASSERT, because the function returns a reference. A test that goes on
        // after this failure would have no joint to read.
        EXPECT_NE(hinge.GetJoint(), nullptr);
        return hinge;
    }

    // Needs a created joint. The tests hold the reference across script calls, so they rely on
    // motors and limits being changed on the existing joint and not by building a new one.
    b2RevoluteJoint& Revolute(HingeJoint2D& hinge) { return *static_cast<b2RevoluteJoint*>(hinge.GetJoint()); }

    std::vector<int> m_Created;
};

TEST_F(ManagedPhysics2D, HingeMotorsAreClampedSwitchedOnAndReachTheJointInRadians)
{
    HingeJoint2D& hinge = MakeArm();
    b2RevoluteJoint& joint = Revolute(hinge);

    // The case sets a motor without switching it on itself, so the flag is checked on the
    // component and on the Box2D joint.
    EXPECT_EQ(RunCase("MotorBeyondItsRangeIsClampedAndSwitchedOn"), "");
    EXPECT_TRUE(hinge.GetUseMotor());
    EXPECT_TRUE(joint.IsMotorEnabled());
    // Scripts use degrees and Box2D uses radians. A million degrees per second becomes about
    // 17453.29, and the bits must match this very float product.
    EXPECT_EQ(Bits(joint.GetMotorSpeed()), Bits(1000000.0f * 0.017453292f));
    EXPECT_EQ(joint.GetMaxMotorTorque(), 0.0f);

    // A motor read in C# is a copy of the values. Changing the copy must leave the joint as the
    // previous case set it.
    EXPECT_EQ(RunCase("MotorCopiesChangeNothingUntilAssigned"), "");
    EXPECT_TRUE(joint.IsMotorEnabled());

    // 90 degrees per second arrive as about 1.5708 radians per second.
    EXPECT_EQ(RunCase("MotorOfNinetyDegreesPerSecond"), "");
    EXPECT_EQ(Bits(joint.GetMotorSpeed()), Bits(90.0f * 0.017453292f));
    EXPECT_EQ(joint.GetMaxMotorTorque(), 25.0f);
    // The same motor again is applied again.
    joint.SetMotorSpeed(0.0f);
    // The joint is changed behind the component's back, so the component still stores the motor
    // the script is about to assign. If equal values were skipped, the joint would stay switched
    // off.
    joint.EnableMotor(false);
    EXPECT_EQ(RunCase("MotorOfNinetyDegreesPerSecond"), "");
    EXPECT_TRUE(joint.IsMotorEnabled());
    EXPECT_EQ(Bits(joint.GetMotorSpeed()), Bits(90.0f * 0.017453292f));
}

TEST_F(ManagedPhysics2D, HingeLimitsAreClampedButNeverReordered)
{
    HingeJoint2D& hinge = MakeArm();
    b2RevoluteJoint& joint = Revolute(hinge);
    // Switched off first, so that the checks below show that assigning limits is what switches
    // them on.
    hinge.SetUseLimits(false);

    EXPECT_EQ(RunCase("LimitsBeyondTheRange"), "");
    EXPECT_TRUE(hinge.GetUseLimits());
    EXPECT_TRUE(joint.IsLimitEnabled());
    EXPECT_EQ(Bits(joint.GetLowerLimit()), Bits(-1000000.0f * 0.017453292f));
    EXPECT_EQ(Bits(joint.GetUpperLimit()), Bits(30.0f * 0.017453292f));

    // The lower limit of 40 degrees stays above the upper one of 10, about 0.698 against 0.175
    // radians. Scripts get back what they set, so the pair is passed on as given.
    EXPECT_EQ(RunCase("LimitsOutOfOrder"), "");
    EXPECT_EQ(Bits(joint.GetLowerLimit()), Bits(40.0f * 0.017453292f));
    EXPECT_EQ(Bits(joint.GetUpperLimit()), Bits(10.0f * 0.017453292f));
    // The unsorted limits step without the library stopping the process.
    GetPhysics2DManager()->Step();
}

TEST_F(ManagedPhysics2D, BoxSizesAreRaisedToTheFloorAndUnchangedValuesRebuildNothing)
{
    Ardyn::GameObject& g = Make("Box", Vector3f(0, 0, 0), "BoxCollider2D", nullptr);
    BoxCollider2D& box = Get<BoxCollider2D>(g);
    EXPECT_EQ(RunCase("BoxSizeIsRaisedToTheFloor"), "");
    EXPECT_EQ(box.GetSize(), Vector2f(2.0f, 1.0f));
    EXPECT_EQ(box.GetCenter(), Vector2f(0.5f, 0.0f));
    // One box makes one fixture; the lines below read the shape of that first fixture.
    ASSERT_EQ(box.GetFixtureCount(), 1);
    // The cast holds because a box collider's shape is a polygon. Its centroid includes the
    // collider's centre, so 0.5 shows that the centre reached Box2D.
    const b2PolygonShape* shape = static_cast<const b2PolygonShape*>(box.GetFixture(0)->GetShape());
    EXPECT_FLOAT_EQ(shape->m_centroid.x, 0.5f);

    // A rebuilt fixture would take the default friction again.
    box.GetFixture(0)->SetFriction(0.123f);
    // The script assigns the size and centre the box already has. The friction written by hand
    // survives only if the fixture was left alone.
    EXPECT_EQ(RunCase("BoxSetToItsStoredValues"), "");
    EXPECT_FLOAT_EQ(box.GetFixture(0)->GetFriction(), 0.123f);
}

TEST_F(ManagedPhysics2D, EdgePointsNeedTwoAndPolygonPointsReplaceEveryPath)
{
    Ardyn::GameObject& e = Make("Edge", Vector3f(0, 0, 0), "EdgeCollider2D", nullptr);
    EdgeCollider2D& edge = Get<EdgeCollider2D>(e);
    {
        // The capture ends with this block, so only messages of the edge case are counted.
        CapturedLog log;
        EXPECT_EQ(RunCase("EdgePoints"), "");
        // One point and a null array are both refused.
        EXPECT_EQ(log.Count("Invalid points assigned to 2D edge collider."), 2);
    }
    // The two valid points remain after the refused assignments, so a refusal leaves the stored
    // points unchanged.
    ASSERT_EQ(edge.GetPoints().size(), 2u);
    EXPECT_EQ(edge.GetPoints()[0], Vector2f(-1.0f, 0.0f));
    EXPECT_EQ(edge.GetPoints()[1], Vector2f(1.0f, 0.5f));
    EXPECT_EQ(edge.GetFixtureCount(), 1);

    Ardyn::GameObject& p = Make("Polygon", Vector3f(0, 0, 0), "PolygonCollider2D", nullptr);
    PolygonCollider2D& polygon = Get<PolygonCollider2D>(p);
    // Starting with two paths makes the replacement visible: a setter that wrote only the first
    // path would leave the count at 2.
    polygon.SetPathCount(2);
    EXPECT_EQ(RunCase("PolygonPoints"), "");
    ASSERT_EQ(polygon.GetPaths().GetPathCount(), 1);
    EXPECT_EQ(polygon.GetPaths().GetPath(0).size(), 4u);
    EXPECT_EQ(polygon.GetPaths().GetPath(0)[2], Vector2f(2.0f, 1.0f));
    EXPECT_EQ(polygon.GetFixtureCount(), 1) << "a rectangle is one convex piece";

    // Assigning no points keeps a single, empty path. With nothing to build from, the collider
    // ends up without fixtures.
    EXPECT_EQ(RunCase("PolygonWithoutPoints"), "");
    ASSERT_EQ(polygon.GetPaths().GetPathCount(), 1);
    EXPECT_EQ(polygon.GetPaths().GetPath(0).size(), 0u);
    EXPECT_EQ(polygon.GetFixtureCount(), 0);
}

TEST_F(ManagedPhysics2D, RayIntersectionsFillTheCallersArrayNearestFirst)
{
    // The results go into an array owned by the script, so the native and managed records must
    // agree on their layout before the contents are worth checking.
    ASSERT_TRUE(VerifyPhysics2DRecordLayouts());
    // Listed out of depth order: the query sorts them.
    const struct
    {
        const char* name;
        float z;
        bool body;
    } boxes[] = { { "Depth3", 3, true }, { "Depth1", 1, false }, { "Depth5", 5, false },
                  { "Depth2", 2, false }, { "Depth4", 4, false }, { "Masked", 0.5f, false } };
    // All six boxes stand at (0, 0) and differ only in z, so one ray through that point meets each
    // of them and only depth can order the hits.
    for (const auto& b : boxes)
    {
        Ardyn::GameObject& g = b.body ? Make(b.name, Vector3f(0, 0, b.z), "Rigidbody2D", "BoxCollider2D", nullptr)
                                      : Make(b.name, Vector3f(0, 0, b.z), "BoxCollider2D", nullptr);
        // Keeps the one dynamic box from falling away from the others.
        if (b.body)
            Get<Rigidbody2D>(g).SetGravityScale(0.0f);
    }
    // The last one is on a layer the script's mask leaves out.
    static_cast<Ardyn::GameObject*>(FindObjectForInstanceID(m_Created.back()))->SetLayer(8);
    // The masked box, at depth 0.5, would be the nearest hit. If the mask were ignored it would
    // come first and push the others back by one.
    EXPECT_EQ(RunCase("RayIntersectionsIntoTheCallersArray"), "");
}

TEST_F(ManagedPhysics2D, PointQueriesFindCollidersAtAnyDepth)
{
    // Same x and y, but 100 units apart in z. Box2D has no depth, so a point query without depth
    // limits has to return both.
    Make("Near", Vector3f(20, 0, 50), "BoxCollider2D", nullptr);
    Make("Far", Vector3f(20, 0, -50), "BoxCollider2D", nullptr);
    EXPECT_EQ(RunCase("OverlapPointAtAnyDepth"), "");
}

TEST_F(ManagedPhysics2D, GravitySetFromScriptsReachesTheWorld)
{
    // The value is read back from the Box2D world and from the settings, so neither may be changed
    // without the other.
    EXPECT_EQ(RunCase("GravityFromScripts"), "");
    EXPECT_EQ(GetPhysics2DWorld()->GetGravity().x, 1.0f);
    EXPECT_EQ(GetPhysics2DWorld()->GetGravity().y, -2.0f);
    EXPECT_EQ(GetPhysics2DSettings()->GetGravity(), Vector2f(1.0f, -2.0f));
}

TEST_F(ManagedPhysics2D, BodiesTakeVelocitiesMassesFlagsAndForcesFromScripts)
{
    Ardyn::GameObject& g = Make("Body", Vector3f(0, 5, 0), "Rigidbody2D", "BoxCollider2D", nullptr);
    Ardyn::GameObject& s = Make("Spinner", Vector3f(5, 5, 0), "Rigidbody2D", "BoxCollider2D", nullptr);
    Rigidbody2D& body = Get<Rigidbody2D>(g);
    // A negative mass is raised to the floor of 0.0001, so the body never gets a mass of zero or
    // less.
    EXPECT_EQ(RunCase("NegativeMass"), "");
    EXPECT_EQ(body.GetMass(), 0.0001f);
    // One call sets velocity, mass, centre and flags; the checks that follow read the component
    // first and then the b2Body to show that the values were passed on.
    EXPECT_EQ(RunCase("BodyFromScripts"), "");
    EXPECT_EQ(body.GetMass(), 2.0f);
    EXPECT_FALSE(body.GetIsKinematic());
    EXPECT_EQ(body.GetBody()->GetType(), b2_dynamicBody);
    EXPECT_FLOAT_EQ(body.GetBody()->GetLocalCenter().x, 0.25f);
    EXPECT_FLOAT_EQ(body.GetBody()->GetLinearVelocity().x, 2.0f);
    EXPECT_GT(Get<Rigidbody2D>(s).GetBody()->GetAngularVelocity(), 0.0f);
    // The force of 100 acts in the next step.
    GetPhysics2DManager()->Step();
    // A force of 100 on a mass of 2 accelerates by 50, so going from 2.0 to above 2.5 takes a
    // single step longer than 0.01 seconds.
    EXPECT_GT(body.GetBody()->GetLinearVelocity().x, 2.5f);
    EXPECT_EQ(RunCase("FixedAngle"), "");
    EXPECT_TRUE(body.GetFixedAngle());
    EXPECT_TRUE(body.GetBody()->IsFixedRotation());

    // A body of an inactive game object has no Box2D body: it reads (0, 0)
    // and ignores velocities, forces and centres.
    Ardyn::GameObject& off = Make("Inactive", Vector3f(0, 0, 0), "Rigidbody2D", nullptr);
    // Deactivating the object takes its body out of the world while the component stays alive. The
    // next assertion makes sure the case really runs without a body.
    off.SetActive(false);
    Rigidbody2D& inactive = Get<Rigidbody2D>(off);
    ASSERT_EQ(inactive.GetBody(), nullptr);
    // The component is passed in as an argument, so the script does not have to find an inactive
    // object by name.
    EXPECT_EQ(RunCase("BodyWithoutAWorldBody", { ObjectToScriptingObject(&inactive) }), "");
}

TEST_F(ManagedPhysics2D, AttachedBodiesAndSharedMaterialsAsScriptsSeeThem)
{
    Make("Body", Vector3f(0, 5, 0), "Rigidbody2D", "BoxCollider2D", nullptr);
    Ardyn::GameObject& g = Make("Box", Vector3f(0, 0, 0), "BoxCollider2D", nullptr);
    BoxCollider2D& box = Get<BoxCollider2D>(g);
    // The material is made natively and is no component of any game object, so its id is recorded
    // below for TearDown to destroy it.
    PhysicsMaterial2D* material = static_cast<PhysicsMaterial2D*>(
        Object::CreateObjectByClassID(ClassID::PhysicsMaterial2D, 0, kMemBaseObject, kCreateObjectDefault));
    // Reset fills in the defaults, so it must come before the friction is set or it would
    // overwrite it.
    material->Reset();
    material->SetFriction(0.9f);
    m_Created.push_back(material->GetInstanceID());

    EXPECT_EQ(RunCase("AttachedBodiesAndMaterials", { ObjectToScriptingObject(material) }), "");
    // The component refers to the new material at once, although its existing fixture still has
    // the friction of 0.4.
    EXPECT_EQ(box.GetMaterial(), material);
    EXPECT_FLOAT_EQ(box.GetFixture(0)->GetFriction(), 0.4f) << "the shapes keep theirs until rebuilt";
    // A new size forces the fixture to be rebuilt, and the rebuilt one takes the material's 0.9.
    box.SetSize(Vector2f(3.0f, 3.0f));
    EXPECT_FLOAT_EQ(box.GetFixture(0)->GetFriction(), 0.9f);
}

TEST_F(ManagedPhysics2D, CallsOnDestroyedComponentsRaiseNullReferenceExceptions)
{
    // Together these give the script a hinge, bodies and box colliders to destroy. The managed
    // wrappers outlive them, and calls through a wrapper must raise an exception.
    MakeArm();
    Make("Box", Vector3f(0, 0, 0), "BoxCollider2D", nullptr);
    Make("Body", Vector3f(0, 5, 0), "Rigidbody2D", nullptr);
    EXPECT_EQ(RunCase("DestroyedComponentsRaise"), "");
}

TEST_F(ManagedPhysics2D, CollisionRecordsShowTheOtherSideFromEachReceiver)
{
    Ardyn::GameObject& ground = Make("Ground", Vector3f(0, -0.5f, 0), "BoxCollider2D", nullptr);
    // Ten wide and one high around y = -0.5, so the ground's top is at y = 0. The ball's lowest
    // point starts at 0.6 - 0.5 = 0.1 and, moving down at 3, reaches it after about 0.033 seconds.
    Get<BoxCollider2D>(ground).SetSize(Vector2f(10.0f, 1.0f));
    Ardyn::GameObject& ball = Make("Ball", Vector3f(0, 0.6f, 0), "Rigidbody2D", "CircleCollider2D", nullptr);
    Get<CircleCollider2D>(ball).SetRadius(0.5f);
    Get<Rigidbody2D>(ball).SetVelocity(Vector2f(0.0f, -3.0f));
    // A behaviour of the ball takes its collisions: only then are the
    // contact's points worked out for a record.
    MonoClass* taker = mono_class_from_name(ScriptImage(), "Physics2DScripts", "CollisionTaker");
    ASSERT_NE(taker, nullptr);
    ASSERT_NE(AddComponentWithTypeFromScript(ball, taker), nullptr);
    Collider2D& ballCollider = Get<CircleCollider2D>(ball);
    Collider2D& groundCollider = Get<BoxCollider2D>(ground);

    const ContactRecord2D* found = nullptr;
    // The contact appears a few steps in, so the loop stops at the first record that fits and
    // gives up after ten steps.
    for (int step = 0; step < 10 && found == nullptr; ++step)
    {
        GetPhysics2DManager()->Step();
        // The pointer leads into the listener's own records, so it is looked up anew after each
        // step.
        found = GetPhysics2DCollisionListener()->FindRecord(ballCollider, groundCollider);
        // A record without points says nothing about where the two touch; it is dropped and the
        // next step is tried.
        if (found != nullptr && found->pointCount == 0)
            found = nullptr;
    }
    ASSERT_NE(found, nullptr);
    // Delivered to side A, a record shows side B.
    ContactRecord2D toBall = *found;
    // Either collider can be side A. If the ball is, its copy gets 1 and the ground's gets 0;
    // otherwise the other way round. The flags are set on copies, so the listener's record keeps
    // its own.
    toBall.viewedFromA = toBall.colliderA == &ballCollider ? 1 : 0;
    ContactRecord2D toGround = *found;
    toGround.viewedFromA = toGround.colliderA == &groundCollider ? 1 : 0;
    MonoObject* ballView = Collision2DToScripting(toBall);
    MonoObject* groundView = Collision2DToScripting(toGround);
    ASSERT_NE(ballView, nullptr);
    ASSERT_NE(groundView, nullptr);
    // The script gets the same contact twice, once from each side, and checks that each view names
    // the other object.
    EXPECT_EQ(RunCase("CollisionSeenFromEachSide", { ballView, groundView }), "");
}

// The scripted touches of a headless match: frame by frame, no finger, one
// on the left half of the screen, or one on the right half.
int gTouchSide = 0;

// Returning false means the slot holds no touch. Only slot 0 can hold one, and only while
// gTouchSide is not 0; a negative side puts the finger at x = 40, a positive one at x = 280.
bool ReadScriptedSlot(int slot, ScriptTouch& out)
{
    if (slot != 0 || gTouchSide == 0)
        return false;
    // Clears every field first, so those not set below are the same in each run and nothing left
    // in the caller's record gets through.
    out = ScriptTouch{};
    out.fingerId = 1;
    out.position = Vector2f(gTouchSide < 0 ? 40.0f : 280.0f, 100.0f);
    out.phase = 2;
    out.tapCount = 1;
    return true;
}

bool NoMultiTouch()
{
    return false;
}

// A static object, because the input code keeps its address from the moment RunMatch installs it
// until RunMatch sets null again.
const TouchTableReader kScriptedTouches = { ReadScriptedSlot, NoMultiTouch };

// Inherits the cleanup by id, so the limbs, the ball and the ground need no teardown of their own.
class ManagedRagdoll : public ManagedPhysics2D
{
protected:
    // The box is sized after it has been added, so its fixture is rebuilt with the limb's width
    // and height.
    Ardyn::GameObject& Limb(const char* name, float x, float y, float w, float h)
    {
        Ardyn::GameObject& g = Make(name, Vector3f(x, y, 0), "Rigidbody2D", "BoxCollider2D", nullptr);
        Get<BoxCollider2D>(g).SetSize(Vector2f(w, h));
        return g;
    }

    // The first anchor is in the limb's space and the second in that of the body it hangs on; both
    // must name the same world point or the joint starts under strain. Each hinge can turn 60
    // degrees either way.
    void Hinge(Ardyn::GameObject& limb, Ardyn::GameObject& to, const Vector2f& anchor, const Vector2f& connected)
    {
        HingeJoint2D& hinge = *static_cast<HingeJoint2D*>(AddComponentFromScript(limb, "HingeJoint2D"));
        hinge.SetAnchor(anchor);
        hinge.SetConnectedAnchor(connected);
        hinge.SetConnectedBody(&Get<Rigidbody2D>(to));
        hinge.SetLimits(JointAngleLimits2D{ -60.0f, 60.0f });
    }

    // A ragdoll of 6 bodies and 5 motor hinges and a ball on the ground,
    // its script reading the touches and switching the motors every fixed
    // step for 600 steps; the poses of the bodies after them, as raw floats.
    std::vector<float> RunMatch()
    {
        Ardyn::GameObject& ground = Make("Ground", Vector3f(0, -0.5f, 0), "BoxCollider2D", nullptr);
        Get<BoxCollider2D>(ground).SetSize(Vector2f(40.0f, 1.0f));
        // With a radius of 0.4 at y = 0.4 the ball starts resting on the ground, whose top is at y
        // = 0.
        Ardyn::GameObject& ball = Make("Ball", Vector3f(0.8f, 0.4f, 0), "Rigidbody2D", "CircleCollider2D", nullptr);
        Get<CircleCollider2D>(ball).SetRadius(0.4f);
        // The shins end at 0.6 - 0.3 = 0.3, so the ragdoll starts slightly above the ground and
        // drops onto it.
        Ardyn::GameObject& torso = Limb("Torso", 0, 2.0f, 0.5f, 1.0f);
        Ardyn::GameObject& head = Limb("Head", 0, 2.8f, 0.5f, 0.5f);
        Ardyn::GameObject& thighL = Limb("ThighL", -0.15f, 1.2f, 0.2f, 0.6f);
        Ardyn::GameObject& thighR = Limb("ThighR", 0.15f, 1.2f, 0.2f, 0.6f);
        Ardyn::GameObject& shinL = Limb("ShinL", -0.15f, 0.6f, 0.2f, 0.6f);
        Ardyn::GameObject& shinR = Limb("ShinR", 0.15f, 0.6f, 0.2f, 0.6f);
        // The anchors meet at the start: the neck at 2.8 - 0.3 = 2.0 + 0.5 = 2.5, the hips at 1.2
        // + 0.3 = 2.0 - 0.5 = 1.5, the knees at 0.6 + 0.3 = 1.2 - 0.3 = 0.9.
        Hinge(head, torso, { 0, -0.3f }, { 0, 0.5f });
        Hinge(thighL, torso, { 0, 0.3f }, { -0.15f, -0.5f });
        Hinge(thighR, torso, { 0, 0.3f }, { 0.15f, -0.5f });
        Hinge(shinL, thighL, { 0, 0.3f }, { 0, -0.3f });
        Hinge(shinR, thighR, { 0, 0.3f }, { 0, -0.3f });

        // Installed before the script's Start, so the script never reads real input, which could
        // differ between runs.
        SetTouchTableReader(&kScriptedTouches);
        EXPECT_EQ(RunScript("RagdollScript", "Start"), "");
        for (int frame = 0; frame < 600; ++frame)
        {
            // Pressed left, pressed right and let go in turns of 40 frames.
            const int phase = (frame / 40) % 3;
            // Frames 0 to 39 press left, 40 to 79 press right and 80 to 119 let go. The pattern
            // repeats every 120 frames, five times in 600.
            gTouchSide = phase == 0 ? -1 : phase == 1 ? 1 : 0;
            // The script runs before the step, so the motors it switches act in that same step.
            const std::string failure = RunScript("RagdollScript", "FixedUpdate");
            if (!failure.empty())
            {
                // Leaves the loop but not the function, so the touch reader is still removed and
                // the poses are still returned.
                ADD_FAILURE() << failure;
                break;
            }
            GetPhysics2DManager()->Step();
        }
        // The table is global to the process; without this, later input reads would go on seeing
        // the last scripted finger.
        SetTouchTableReader(nullptr);
        gTouchSide = 0;

        std::vector<float> poses;
        // Seven floats for each of seven bodies, in this order. The reader of the file depends on
        // it: the ball takes floats 0 to 6 and the torso starts at 7.
        for (Ardyn::GameObject* g : { &ball, &torso, &head, &thighL, &thighR, &shinL, &shinR })
        {
            const Vector3f p = g->GetTransform()->GetPosition();
            const Quaternionf q = g->GetTransform()->GetRotation();
            poses.insert(poses.end(), { p.x, p.y, p.z, q.x, q.y, q.z, q.w });
        }
        return poses;
    }
};

// Does two jobs: its presence marks a process as a child run, and its value is the file to write.
const char* const kRagdollOutputVariable = "ARDYN_RAGDOLL_POSES";

// One headless run of the scripted match; only run as a child process of the
// test below, which names the file the poses go to.
TEST_F(ManagedRagdoll, OneScriptedMatch)
{
    // In a normal run of the suite the variable is not set and the test skips itself.
    const char* output = std::getenv(kRagdollOutputVariable);
    if (output == nullptr)
        GTEST_SKIP() << "run by RunsFromScriptsAreBitIdentical";
    const std::vector<float> poses = RunMatch();
    // Written as raw bytes, because a text form could round two different floats to the same
    // digits.
    std::ofstream file(output, std::ios::binary);
    file.write(reinterpret_cast<const char*>(poses.data()), std::streamsize(poses.size() * sizeof(float)));
    EXPECT_TRUE(bool(file));
}

// Each run is a process of its own that starts the engine and the runtime
// from scratch, as two headless runs of the player do.
std::vector<char> RunMatchInOwnProcess(const std::string& output)
{
    // Removes a file left by an earlier run, so that a child that fails before writing cannot pass
    // with old poses.
    std::remove(output.c_str());
    const pid_t child = fork();
    if (child == 0)
    {
        // Set in the child only, so the parent's environment stays free of it and its own tests do
        // not take themselves for a child run.
        setenv(kRagdollOutputVariable, output.c_str(), 1);
        // Starts this same executable again. The second argument is only the new process's
        // argv[0]; the filter limits it to the one match.
        execl("/proc/self/exe", "ManagedPhysics2DTests", "--gtest_filter=ManagedRagdoll.OneScriptedMatch",
              static_cast<char*>(nullptr));
        // Reached only when exec fails. _exit skips the exit handlers and static destructors
        // copied from the parent, and 127 makes the status check fail.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal has not exited normally and fails here, as does one with a failed
    // test, since main returns the result of the tests.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run failed";
    std::vector<char> poses;
    {
        // The block closes the file before it is removed. A file that is not there gives an empty
        // vector, which the caller's size check catches.
        std::ifstream file(output, std::ios::binary);
        poses.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    std::remove(output.c_str());
    return poses;
}

TEST_F(ManagedRagdoll, RunsFromScriptsAreBitIdentical)
{
    // Keeps a process that was itself started as a child run from starting children of its own.
    if (std::getenv(kRagdollOutputVariable) != nullptr)
        GTEST_SKIP();
    // Names of this process: copies of the suite run at once.
    const std::string prefix = testing::TempDir() + "ragdoll-" + std::to_string(getpid());
    // The runs come one after the other and use different files, so the second cannot read the
    // first one's poses.
    const std::vector<char> first = RunMatchInOwnProcess(prefix + "-first.poses");
    const std::vector<char> second = RunMatchInOwnProcess(prefix + "-second.poses");
    // 7 bodies times 7 floats times 4 bytes is 196. Without this, two empty results would count as
    // equal and the copy below would read past the end.
    ASSERT_EQ(first.size(), 7 * 7 * sizeof(float));
    // Compares bytes and allows no tolerance, so a difference in the last bit of a single float
    // fails.
    EXPECT_EQ(first, second);
    // The script's motors did move the ragdoll off its start.
    float torsoX;
    // Skipping 7 floats, or 28 bytes, passes over the ball to the torso's x, which starts at
    // exactly 0.
    std::memcpy(&torsoX, first.data() + 7 * sizeof(float), sizeof(float));
    EXPECT_NE(torsoX, 0.0f);
}
} // namespace
