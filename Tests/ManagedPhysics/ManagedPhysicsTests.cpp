// The 3D physics bindings driven from C# in the embedded runtime: each case
// builds a small scene natively, runs a method of the suite's script
// assembly on it, and checks what reached the engine.
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

#include "Platform/PhysicsKit/PlatformPhysicsKit.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Player/ModuleInterfaces/RootMotionData.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/FixedJoint.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Tests/ManagedHost/ManagedTestHost.h"
#include "Tests/Support/ScriptedClock.h"

namespace
{
// The suite's host starts the runtime and the engine in main; the bindings
// and the Bullet kit must be in place before it does.
const bool gBindingsInstalled = (SetEngineInternalCallRegistration(RegisterAllInternalCalls), true);
const bool gKitInstalled = (InstallPlatformPhysicsKit(), true);
// Joints and character controllers are outside the build's class list; the
// suite registers the ones it uses once the engine's globals are up, before
// the engine starts.
void RegisterJointClasses()
{
    // Both are classes the tests add by name or look up, so they must be known before the first
    // component is made.
    Ardyn::FixedJoint::RegisterKeptClass();
    CharacterController::RegisterKeptClass();
}
// A static object, so the callback is registered before main starts the host. The null says there
// is nothing to undo at cleanup.
RegisterInitAndCleanup gRegisterJoints(RegisterJointClasses, nullptr, 100);

// The image is cached after the first success. A failed open leaves the pointer null, so the next
// call tries again.
MonoImage* ScriptImage()
{
    static MonoImage* image = nullptr;
    if (image == nullptr)
    {
        std::string path = ManagedTestHost::GetDataFolder() + "/Managed/PhysicsScripts.dll";
        MonoAssembly* assembly = mono_domain_assembly_open(mono_domain_get(), path.c_str());
        image = assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
    }
    return image;
}

// Runs a static method of RaycastCases; the text of the exception it
// throws, or "" when it returns.
std::string RunCase(const char* methodName)
{
    // The C# cases report a failed check by throwing, so a test compares the result with "" and a
    // failure prints the exception's text. A missing image, class or method also gives a non-empty
    // text and cannot pass as success.
    MonoImage* image = ScriptImage();
    MonoClass* klass = image != nullptr ? mono_class_from_name(image, "PhysicsScripts", "RaycastCases") : nullptr;
    if (klass == nullptr)
        return "no class RaycastCases";
    MonoMethod* method = mono_class_get_method_from_name(klass, methodName, 0);
    if (method == nullptr)
        return std::string("no method ") + methodName;
    MonoObject* exception = nullptr;
    // The method is static, so there is no target object. Passing the exception's address makes
    // the runtime hand the exception back here.
    mono_runtime_invoke(method, nullptr, nullptr, &exception);
    if (exception == nullptr)
        return std::string();
    // Receives an exception thrown by the ToString call itself, so that it does not escape while
    // the first one is being described.
    MonoObject* inner = nullptr;
    return ScriptingStringToStdString(mono_object_to_string(exception, &inner));
}

// The physics scene and manager outlive a test, so each test builds its own objects and TearDown
// removes them and restores the gravity.
class ManagedPhysics : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gBindingsInstalled && gKitInstalled);
        ASSERT_NE(GetPhysicsScene(), nullptr);
    }

    void TearDown() override
    {
        // Ids are kept instead of pointers because scripts and the engine destroy objects during a
        // test; an id that no longer finds anything is skipped.
        for (int id : m_Created)
            if (Object* object = FindObjectForInstanceID(id))
                DestroyObjectImmediate(object);
        // Gravity belongs to the manager, so a value set by one test would otherwise act on the
        // bodies of the next.
        if (PhysicsManager* manager = GetPhysicsManager())
            manager->SetGravity(Vector3f(0, -9.81f, 0));
    }

    // The id is recorded before the component is added, so the object is cleaned up even if the
    // test stops right after. The component is created with the object already at its position.
    Ardyn::GameObject& Make(const char* name, const Vector3f& position, const char* component)
    {
        Ardyn::GameObject* gameObject = CreateGameObject(name, "Transform", nullptr);
        m_Created.push_back(gameObject->GetInstanceID());
        gameObject->GetTransform()->SetPosition(position);
        AddComponentFromScript(*gameObject, component);
        return *gameObject;
    }

    // Both boxes stand at the same depth, three units apart. Only the layer sets the second one
    // apart, which is what the mask case depends on.
    void MakeWalls()
    {
        Make("Wall", Vector3f(0, 0, 5), "BoxCollider");
        Make("Hidden", Vector3f(3, 0, 5), "BoxCollider").SetLayer(2);
    }

    std::vector<int> m_Created;
};

TEST_F(ManagedPhysics, SceneRaysNameTheColliderOnceAndSkipWhatTheMaskLeavesOut)
{
    MakeWalls();
    EXPECT_EQ(RunCase("SceneRays"), "");
}

TEST_F(ManagedPhysics, ColliderRaysAndBoundsReadTheShape)
{
    MakeWalls();
    EXPECT_EQ(RunCase("ColliderRays"), "");
}

// The script destroys a collider natively made here, and its managed wrapper remains. Using that
// wrapper has to raise an exception and not reach the engine.
TEST_F(ManagedPhysics, ADestroyedColliderRaisesNullReference)
{
    MakeWalls();
    EXPECT_EQ(RunCase("DestroyedColliderRaises"), "");
}

TEST_F(ManagedPhysics, AJointPulledPastItsBreakForceTellsTheScriptOnceAndIsGoneNextFrame)
{
    TestSupport::ScriptedClock::Install(100.0);
    Ardyn::GameObject& weight = Make("Weight", Vector3f(0, 0, 0), "BoxCollider");
    AddComponentFromScript(weight, "Rigidbody");
    auto* joint = static_cast<Ardyn::FixedJoint*>(AddComponentFromScript(weight, "FixedJoint"));
    ASSERT_NE(joint, nullptr);
    // The limit is set before Create builds the joint. No connected body is given, so the joint
    // holds the weight against the world.
    joint->SetBreakForce(10);
    joint->Create();
    MonoImage* image = ScriptImage();
    MonoClass* receiver = image != nullptr ? mono_class_from_name(image, "PhysicsScripts", "JointBreakReceiver") : nullptr;
    ASSERT_NE(receiver, nullptr);
    ASSERT_NE(AddComponentWithTypeFromScript(weight, receiver), nullptr);
    // Taken while the joint is alive. The pointer must not be used after the joint breaks, but
    // looking up the id still works.
    const int id = joint->GetInstanceID();
    // Without gravity the sideways force below is the only load on the joint.
    GetPhysicsManager()->SetGravity(Vector3f(0, 0, 0));
    auto* body = weight.QueryComponent<Rigidbody>();
    // Ten frames are more than one break needs, so a second message, if one were sent, would reach
    // the receiver and fail JointBrokeOnce.
    for (int frame = 0; frame < 10; ++frame)
    {
        // A force lasts for one step, so it is added again each frame. At 20 it is twice the break
        // force of 10.
        body->AddForce(Vector3f(20, 0, 0), 0);
        TestSupport::ScriptedClock::Advance(0.02);
        PlayerLoop();
    }
    // Two separate checks: the object itself is destroyed, and the game object no longer lists it
    // among its components.
    EXPECT_EQ(FindObjectForInstanceID(id), nullptr);
    EXPECT_EQ(weight.QueryComponent<Ardyn::FixedJoint>(), nullptr);
    EXPECT_EQ(RunCase("JointBrokeOnce"), "");
    TestSupport::ScriptedClock::Remove();
}

// The animator's root-motion message, sent the way the animator sends it
// after each frame's update.
void SendRootMotion(Ardyn::GameObject& gameObject, const Vector3f& delta)
{
    // The message carries the address of this local, which is valid only until the function
    // returns, so receivers must use it during the call. The rotation (0, 0, 0, 1) is the
    // identity: the object moves without turning.
    RootMotionData motion{delta, Quaternionf(0, 0, 0, 1), 0, false};
    MessageData data;
    data.SetPointer(&motion, MessageData::kMessageDataRootMotion);
    gameObject.SendMessage(kAnimatorMoveBuiltin, data);
}

// The controller a script added, reset to its reset values.
CharacterController& ResetController(Ardyn::GameObject& gameObject)
{
    // Recreating after the reset makes the kit's controller take on the reset values. The object
    // must already have a CharacterController.
    auto* controller = gameObject.QueryComponent<CharacterController>();
    controller->Reset();
    controller->OnForceRecreate();
    return *controller;
}

TEST_F(ManagedPhysics, RootMotionWalksAControllerIntoABoxAndTheScriptHearsOfTheHit)
{
    TestSupport::ScriptedClock::Install(100.0);
    Make("Crate", Vector3f(2, 5, 0), "BoxCollider");
    Ardyn::GameObject& walker = Make("Walker", Vector3f(0, 5, 0), "CharacterController");
    CharacterController& controller = ResetController(walker);
    ASSERT_NE(controller.GetKitController(), nullptr);
    MonoImage* image = ScriptImage();
    MonoClass* receiver =
        image != nullptr ? mono_class_from_name(image, "PhysicsScripts", "ControllerHitReceiver") : nullptr;
    ASSERT_NE(receiver, nullptr);
    ASSERT_NE(AddComponentWithTypeFromScript(walker, receiver), nullptr);
    // Eight moves of 0.2 ask for 1.6 units, but the crate stops the walker at 1.12. The sixth move
    // would reach 1.2, so it and the two after it press against the crate.
    for (int frame = 0; frame < 8; ++frame)
    {
        TestSupport::ScriptedClock::Advance(0.02);
        PlayerLoop();
        SendRootMotion(walker, Vector3f(0.2f, 0, 0));
    }
    // The crate's near face is at 2 - 0.5 = 1.5. The controller's own two distances, 0.3 and 0.08,
    // leave its centre at 1.12.
    EXPECT_NEAR(walker.GetTransform()->GetPosition().x, 1.5f - 0.3f - 0.08f, 0.02f);
    EXPECT_EQ(RunCase("ControllerHitTheCrate"), "");

    // A hit of a controller whose object has no handler is not recorded;
    // one whose object has the script's handler is, until its move ends.
    Ardyn::GameObject& other = Make("Other", Vector3f(0, 5, 10), "CharacterController");
    CharacterController& silent = ResetController(other);
    // The report is called directly with a hit built by hand. The walker's shape merely serves as
    // a valid shape to have been hit; the controller field decides which object is asked for a
    // handler.
    NxControllerShapeHit hit;
    hit.controller = silent.GetKitController();
    hit.shape = controller.GetShape();
    GetControllerHitReport().onShapeHit(hit);
    EXPECT_EQ(GetControllerHitRecordCount(), 0u);
    hit.controller = controller.GetKitController();
    GetControllerHitReport().onShapeHit(hit);
    EXPECT_EQ(GetControllerHitRecordCount(), 1u);
    // A move of zero length changes no position but still ends, and ending a move is what empties
    // the list of records.
    controller.Move(Vector3f(0, 0, 0));
    EXPECT_EQ(GetControllerHitRecordCount(), 0u);
    TestSupport::ScriptedClock::Remove();
}

TEST_F(ManagedPhysics, GravityFromScriptsReachesTheKitScene)
{
    EXPECT_EQ(RunCase("GravityReachesTheScene"), "");
    // Read from the kit's scene and not from the manager, so a value that was stored but not
    // passed on would fail.
    const NxVec3 gravity = GetPhysicsScene()->getGravity();
    EXPECT_FLOAT_EQ(gravity.x, 1);
    EXPECT_FLOAT_EQ(gravity.y, -2);
    EXPECT_FLOAT_EQ(gravity.z, 3);
}
} // namespace
