/*
 * Starts the engine before the first test and gives the tests a fixture that builds small scenes
 * and clears them away. A static initialiser registers the start-up with googletest, so no test
 * calls it. Make records the instance id of what it creates, and TearDown destroys those objects
 * and puts the shared settings back, since engine, settings and recorded messages outlive a single
 * test.
 */
#include "Tests/Physics2D/Physics2DTestEnvironment.h"

#include <cstdarg>
#include <string>

#include "Tests/Support/StandInHostServices.h"
#include "Runtime/Audio/AudioKit.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/Physics2D/Physics2DTestReceiver.h"
#include "Tests/Support/ScriptedClock.h"

namespace Physics2DTests
{
namespace
{
// Googletest owns the registered object and runs SetUp before the first test.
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
        // The script stand-in (registered by the host above) reports the
        // collision messages it receives.
        CollisionMessages::Listen();
        // Each assertion leaves SetUp at once on failure, so graphics are not started on a failed
        // engine and managers are not loaded without graphics.
        ASSERT_TRUE(InitializeEngine());
        ASSERT_TRUE(InitializeEngineGraphics());
        std::string error;
        LoadGlobalManagers(error, "mainData");
        ASSERT_EQ("", error);
    }
};

::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);
} // namespace

Ardyn::Component* AddComponentForTest(Ardyn::GameObject& gameObject, const char* className)
{
    return AddComponentFromScript(gameObject, className);
}

void Physics2DTest::SetUp()
{
    // The record is a process-wide static, so events of an earlier test would otherwise show up in
    // this one.
    CollisionMessages::Events().clear();
}

void Physics2DTest::TearDown()
{
    // Cleared before anything is destroyed. The callback may refer to locals of the test body,
    // which are gone by now, and must not run for messages sent during the clean-up.
    CollisionMessages::OnMessage() = nullptr;
    for (int id : m_Created)
    {
        // Looking up by id instead of keeping pointers lets a test destroy its objects itself: an
        // id that finds nothing is skipped.
        if (Object* object = FindObjectForInstanceID(id))
            DestroyObjectImmediate(object);
    }
    m_Created.clear();
    // Settings changed by a test go back to the defaults.
    if (Physics2DSettings* settings = GetPhysics2DSettings())
    {
        settings->Reset();
        settings->CheckConsistency();
        // The world has a gravity of its own, which this setter updates along with the settings.
        settings->SetGravity(Vector2f(0.0f, -9.81f));
    }
}

Ardyn::GameObject& Physics2DTest::Make(const char* name, const Vector3f& position, const char* component, ...)
{
    Ardyn::GameObject* gameObject = CreateGameObject(name, "Transform", nullptr);
    // Recorded before any component is added, so that TearDown finds the object however far the
    // rest gets.
    m_Created.push_back(gameObject->GetInstanceID());
    gameObject->GetTransform()->SetPosition(position);
    va_list args;
    va_start(args, component);
    // The first name is a named parameter and the rest are variadic, so a null first name ends the
    // loop before any argument is read. Without a closing null, va_arg would run past the
    // arguments. Components are added in the order given, which is why callers name the
    // Rigidbody2D before its collider.
    for (const char* className = component; className != nullptr; className = va_arg(args, const char*))
        AddComponentFromScript(*gameObject, className);
    va_end(args);
    return *gameObject;
}

void Physics2DTest::Step(int count)
{
    // Calls the manager directly and leaves the scripted clock alone.
    for (int i = 0; i < count; ++i)
        GetPhysics2DManager()->Step();
}
} // namespace Physics2DTests
