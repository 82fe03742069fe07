/*
 * Starts the engine once for the test program and gives the tests a fixture that builds game
 * objects, steps physics and cleans up. The start-up object is registered with gtest during static
 * initialization, so it runs before the first test. Make notes the instance id of what it creates
 * in m_Created, and TearDown destroys those objects and resets gravity, trigger hits and the layer
 * matrix. The physics manager is shared by the tests, so a test that changes another of its
 * settings has to put it back itself.
 */
#include "Tests/Physics/PhysicsTestEnvironment.h"

#include <cstdarg>
#include <string>

#include "Platform/PhysicsKit/PlatformPhysicsKit.h"
#include "Runtime/Audio/AudioKit.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/CharacterJoint.h"
#include "Runtime/Physics/ConfigurableJoint.h"
#include "Runtime/Physics/ConstantForce.h"
#include "Runtime/Physics/ClothRenderer.h"
#include "Runtime/Physics/FixedJoint.h"
#include "Runtime/Physics/InteractiveCloth.h"
#include "Runtime/Physics/SkinnedCloth.h"
#include "Runtime/Physics/HingeJoint.h"
#include "Runtime/Physics/SpringJoint.h"
#include "Runtime/Physics/RaycastCollider.h"
#include "Runtime/Physics/WheelCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Player/EngineStartup.h"
#include "Tests/Support/ScriptedClock.h"
#include "Tests/Support/StandInHostServices.h"

namespace PhysicsTests
{
namespace
{
class EngineEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        SetIHost(&TestSupport::GetStandInHostServices());
        Thread::SetMainThreadID();
        InitializeThreadMemory();
        RunInitCallbacks();
        // As in the headless player: the sound mixes in step and plays nowhere,
        // so no audio device is probed.
        AudioManager::SetKitOutput(AudioKit::kOutputNoSoundInStep, "");
        TestSupport::ScriptedClock::Install(100.0);
        // The player installs the Bullet kit before the engine starts.
        InstallPlatformPhysicsKit();
        // Outside the build's class list; the suite registers them itself.
        CapsuleCollider::RegisterKeptClass();
        ConstantForce::RegisterKeptClass();
        Ardyn::HingeJoint::RegisterKeptClass();
        Ardyn::FixedJoint::RegisterKeptClass();
        Ardyn::SpringJoint::RegisterKeptClass();
        Ardyn::CharacterJoint::RegisterKeptClass();
        Ardyn::ConfigurableJoint::RegisterKeptClass();
        WheelCollider::RegisterKeptClass();
        CharacterController::RegisterKeptClass();
        RaycastCollider::RegisterKeptClass();
        Ardyn::Cloth::RegisterKeptClass();
        Ardyn::InteractiveCloth::RegisterKeptClass();
        Ardyn::SkinnedCloth::RegisterKeptClass();
        ClothRenderer::RegisterKeptClass();
        // A failed ASSERT returns from SetUp, so the global managers are not loaded into an engine
        // that did not start.
        ASSERT_TRUE(InitializeEngine());
        ASSERT_TRUE(InitializeEngineGraphics());
        std::string error;
        LoadGlobalManagers(error, "mainData");
        ASSERT_EQ("", error);
        // Step calls through the manager without a null check, so its presence is settled here.
        ASSERT_NE(GetPhysicsManager(), nullptr);
    }
};

::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);
} // namespace

// May run twice for one test, as when a test calls it before its graphics device goes: the emptied
// list leaves the second run only the manager's settings to reset.
void PhysicsTest::TearDown()
{
    // Ids are kept, not pointers, because a test may have destroyed an object already; the lookup
    // then gives null and the id is passed over.
    for (int id : m_Created)
    {
        if (Object* object = FindObjectForInstanceID(id))
            DestroyObjectImmediate(object);
    }
    m_Created.clear();
    if (PhysicsManager* manager = GetPhysicsManager())
    {
        manager->SetGravity(Vector3f(0.0f, -9.81f, 0.0f));
        manager->SetRaycastsHitTriggers(true);
        // Emptied first, since resize fills only the rows it adds and would leave those a test has
        // changed.
        manager->GetLayerCollisionMatrixForEdit().clear();
        manager->GetLayerCollisionMatrixForEdit().resize(PhysicsManager::kLayerCount, 0xFFFFFFFFu);
        manager->ApplyLayerCollisionMatrix();
    }
}

// The class names must end with nullptr, as in "BoxCollider", "Rigidbody", nullptr, or va_arg
// reads past the arguments; a nullptr in first place adds no component. Components come after the
// position is set, in the order given.
Ardyn::GameObject& PhysicsTest::Make(const char* name, const Vector3f& position, const char* component, ...)
{
    Ardyn::GameObject* gameObject = CreateGameObject(name, "Transform", nullptr);
    m_Created.push_back(gameObject->GetInstanceID());
    gameObject->GetTransform()->SetPosition(position);
    va_list args;
    va_start(args, component);
    for (const char* className = component; className != nullptr; className = va_arg(args, const char*))
        EXPECT_NE(AddComponentFromScript(*gameObject, className), nullptr) << className;
    va_end(args);
    return *gameObject;
}

void PhysicsTest::Step(int count)
{
    for (int i = 0; i < count; ++i)
        GetPhysicsManager()->FixedUpdate();
}
} // namespace PhysicsTests
