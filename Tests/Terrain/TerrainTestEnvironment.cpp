/*
 * Starts the engine once for the test program and gives terrain tests factories for the objects
 * they need. The factories record the instance ID of what they make, and TearDown destroys those
 * objects after each test, so tests share the running engine but not their objects. Step advances
 * physics by hand.
 */
#include "Tests/Terrain/TerrainTestEnvironment.h"

#include <cstdarg>
#include <string>

#include "Platform/PhysicsKit/PlatformPhysicsKit.h"
#include "Runtime/Audio/AudioKit.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Tests/Support/ScriptedClock.h"
#include "Tests/Support/StandInHostServices.h"

namespace TerrainTests
{
namespace
{
// googletest owns the registered environment and calls SetUp before the first test. Host services,
// main thread ID and thread memory come first, classes are registered before InitializeEngine, and
// managers load last.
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
        InstallPlatformPhysicsKit();
        // Outside the build's class list; the suite registers them itself.
        CapsuleCollider::RegisterKeptClass();
        RegisterTerrainClasses();
        // The engine registers no light class; the lit terrain draws add
        // lights.
        Light::RegisterKeptClass();
        ASSERT_TRUE(InitializeEngine());
        ASSERT_TRUE(InitializeEngineGraphics());
        std::string error;
        LoadGlobalManagers(error, "mainData");
        ASSERT_EQ("", error);
        ASSERT_NE(GetPhysicsManager(), nullptr);
    }
};

::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);
} // namespace

void TerrainTest::TearDown()
{
    // Newest objects go first. IDs are kept instead of pointers because an object may already be
    // gone, destroyed by the test or along with another; the lookup then gives null and it is
    // skipped.
    for (auto it = m_Created.rbegin(); it != m_Created.rend(); ++it)
    {
        if (Object* object = FindObjectForInstanceID(*it))
            DestroyObjectImmediate(object);
    }
    m_Created.clear();
}

// Adds the named components in order until a null name. Callers must end the list with a null
// pointer, or va_arg reads past the arguments; a null first name adds none.
Ardyn::GameObject& TerrainTest::Make(const char* name, const Vector3f& position, const char* component, ...)
{
    Ardyn::GameObject* gameObject = CreateGameObject(name, "Transform", nullptr);
    // Recorded before components are added, so TearDown still finds the object if one of them
    // fails.
    m_Created.push_back(gameObject->GetInstanceID());
    gameObject->GetTransform()->SetPosition(position);
    va_list args;
    va_start(args, component);
    for (const char* className = component; className != nullptr; className = va_arg(args, const char*))
        EXPECT_NE(AddComponentFromScript(*gameObject, className), nullptr) << className;
    va_end(args);
    return *gameObject;
}

Object& TerrainTest::MakeObject(int classID)
{
    Object* object = Object::CreateObjectByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
    EXPECT_NE(object, nullptr);
    // Reset runs before the caller sees the object, so typed factories can fill it at once.
    object->Reset();
    m_Created.push_back(object->GetInstanceID());
    return *object;
}

TerrainData& TerrainTest::MakeTerrainData()
{
    return MakeObject<TerrainData>();
}

Texture2D& TerrainTest::MakeDetailTexture()
{
    Texture2D& texture = MakeObject<Texture2D>();
    texture.InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
    return texture;
}

void TerrainTest::Step(int count)
{
    // Each pass is one fixed physics update; a count of zero or less does nothing.
    for (int i = 0; i < count; ++i)
        GetPhysicsManager()->FixedUpdate();
}
} // namespace TerrainTests
