/*
 * Starts the engine once for the whole test process and gives the navigation tests their scene
 * helpers. A global GoogleTest environment does the start-up before the first test; the fixture
 * then bakes meshes, makes objects and steps time on top of it. The engine and its managers are
 * shared by all the tests, so objects made through the helpers are recorded by instance ID and
 * removed again in TearDown. A test makes a mesh, loads it as the scene, adds agents and then
 * calls Frame to move things on.
 */
#include "Tests/Navigation/NavigationTestEnvironment.h"

#include "Runtime/Audio/AudioKit.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Terrain/TerrainData.h"

#include <string>

#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Navigation/OffMeshLink.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/Support/ScriptedClock.h"
#include "Tests/Support/StandInHostServices.h"

namespace NavigationTests
{
namespace
{
// Registered by the static initializer below, so it is in place before the tests run. GoogleTest
// takes ownership of the instance, which is why nothing here deletes it.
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
        // From here time moves only when Frame advances it, so results do not depend on how fast
        // the machine is.
        TestSupport::ScriptedClock::Install(100.0);
        // Outside the build's class list; the suite registers them itself.
        NavMesh::RegisterKeptClass();
        NavMeshAgent::RegisterKeptClass();
        NavMeshObstacle::RegisterKeptClass();
        OffMeshLink::RegisterKeptClass();
        // Terrains answer the height queries over their heightmaps.
        RegisterTerrainClasses();
        // The assertions are fatal and leave SetUp at once, so a failed step is not followed by
        // loading managers into a half-started engine.
        ASSERT_TRUE(InitializeEngine());
        ASSERT_TRUE(InitializeEngineGraphics());
        std::string error;
        LoadGlobalManagers(error, "mainData");
        ASSERT_EQ("", error);
        ASSERT_NE(GetNavMeshManager(), nullptr);
    }
};

::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);
} // namespace

void NavigationTest::TearDown()
{
    // Newest first: a mesh made at the start of a test outlives the agents and links made after
    // it. The lookup by ID skips objects the test has already destroyed itself.
    for (auto it = m_Created.rbegin(); it != m_Created.rend(); ++it)
    {
        if (Object* object = FindObjectForInstanceID(*it))
            DestroyObjectImmediate(object);
    }
    m_Created.clear();
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->Cleanup();
    // The time manager outlives the test, so a scale of zero set by one test would freeze the
    // next.
    GetTimeManager().SetTimeScale(1.0f);
}

NavMesh& NavigationTest::MakeNavMesh(const std::vector<uint8_t>& set)
{
    // The data is set between Reset and Create, so that Create has a set to build the mesh from.
    NavMesh* navMesh = static_cast<NavMesh*>(
        Object::CreateObjectByClassID(NavMesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    navMesh->Reset();
    Own(*navMesh);
    navMesh->SetMeshData(set.data(), set.size());
    navMesh->Create();
    return *navMesh;
}

// May be called more than once in a test; each call points the same settings at the new mesh and
// loads them again. The settings are not passed to Own, so the loop in TearDown does not cover
// them.
void NavigationTest::LoadScene(NavMesh* navMesh)
{
    NavMeshSettings* settings = GetNavMeshSettings();
    if (settings == nullptr)
    {
        // The scene's settings, as a level load makes them.
        settings = static_cast<NavMeshSettings*>(
            Object::CreateObjectByClassID(NavMeshSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        settings->Reset();
        SetManagerByIndex(kNavMeshSettingsSlot, settings);
    }
    settings->SetNavMeshAsset(navMesh);
    settings->OnLoaded(0);
}

std::vector<uint8_t> NavigationTest::BakeFloor(bool wall, float tileSize, uint32_t tileFlags)
{
    NavMeshBaker::Geometry geometry;
    // The box reaches from y = -1 up to 0, so its top, the walkable surface, lies at height zero.
    geometry.AddBox(Vector3f(0, -1, 0), Vector3f(20, 0, 20));
    // One unit thick and three high, it leaves an opening from z = 14 to 20 as the only way
    // across.
    if (wall)
        geometry.AddBox(Vector3f(9.5f, -1, 0), Vector3f(10.5f, 3, 14));
    NavMeshBaker::Settings settings;
    settings.tileSize = tileSize;
    settings.tileFlags = tileFlags;
    return NavMeshBaker::Bake(geometry, settings);
}

Ardyn::GameObject& NavigationTest::MakeAgent(const Vector3f& position)
{
    Ardyn::GameObject* gameObject = CreateGameObject("Agent", "Transform", nullptr);
    Own(*gameObject);
    // The position is set before the component is added, so the agent starts on this spot and not
    // at the origin.
    gameObject->GetTransform()->SetPosition(position);
    EXPECT_NE(AddComponentFromScript(*gameObject, "NavMeshAgent"), nullptr);
    return *gameObject;
}

Ardyn::GameObject& NavigationTest::MakeObject(const char* name, const char* component, const Vector3f& position)
{
    Ardyn::GameObject* gameObject = CreateGameObject(name, "Transform", nullptr);
    Own(*gameObject);
    gameObject->GetTransform()->SetPosition(position);
    if (component != nullptr)
    {
        EXPECT_NE(AddComponentFromScript(*gameObject, component), nullptr);
    }
    return *gameObject;
}

void NavigationTest::Frame(float dt)
{
    // The clock moves first, the time manager then reads it, and navigation steps with the delta
    // that results. In another order navigation would run on the previous frame's time.
    TestSupport::ScriptedClock::Advance(dt);
    GetTimeManager().Update();
    GetNavMeshManager()->Update();
}
} // namespace NavigationTests
