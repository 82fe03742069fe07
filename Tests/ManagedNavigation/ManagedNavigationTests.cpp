// Navigation driven from C# in the player loop: behaviours of the suite's
// script assembly give their game objects agents, carving obstacles and
// run-time links on meshes baked for the test, and the native test runs the
// player's frames and reads what the scripts measured.
#include <gtest/gtest.h>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <string>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Navigation/OffMeshLink.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Tests/ManagedHost/ManagedTestHost.h"
#include "Tools/NavMeshBaker/NavMeshBaker.h"
#include "Tests/Support/ScriptedClock.h"

namespace
{
// The navigation components are outside the build's class list.
void KeepNavigationClasses()
{
    // Handed to the host as a callback, so this runs inside Start, after the engine's globals
    // exist and before the engine itself starts. A component the suite adds from C# must be
    // registered here too.
    NavMesh::RegisterKeptClass();
    NavMeshAgent::RegisterKeptClass();
    NavMeshObstacle::RegisterKeptClass();
    OffMeshLink::RegisterKeptClass();
}

// The comma operator makes the call during static initialisation, before main starts the host, and
// leaves true as the value that SetUp reads.
const bool gBindingsInstalled = (SetEngineInternalCallRegistration(RegisterAllInternalCalls), true);
const bool gClassesKept = (ManagedTestHost::AddBeforeEngineStart(&KeepNavigationClasses), true);
// Fifty frames make one second of game time, so a run of 600 frames covers 12 seconds.
const float kFrameSeconds = 0.02f;

// Null when the class is in none of the loaded images. The namespace is fixed, so callers pass the
// bare class name.
MonoClass* Script(const char* name)
{
    return ManagedTestHost::FindClass("NavigationScripts", name);
}

// T must have the layout of the C# field, because the runtime copies raw bytes from the value's
// address: an int field needs 5, a float field needs 10.0f and not 10.0.
template <class T> void SetStatic(const char* className, const char* field, T value)
{
    // A failed ASSERT returns from this helper only. The failure is recorded, but the test that
    // called it goes on.
    MonoClass* klass = Script(className);
    ASSERT_NE(klass, nullptr) << className;
    MonoClassField* f = mono_class_get_field_from_name(klass, field);
    ASSERT_NE(f, nullptr) << field;
    mono_field_static_set_value(mono_class_vtable(mono_domain_get(), klass), f, &value);
}

// A missing class or field gives T{}, that is 0 or false, without a message. The checks for an
// arrival above 0 then fail, so a misspelt name shows up as a walker that never arrived.
template <class T> T GetStatic(const char* className, const char* field)
{
    T value{};
    MonoClass* klass = Script(className);
    MonoClassField* f = klass != nullptr ? mono_class_get_field_from_name(klass, field) : nullptr;
    if (f != nullptr)
        mono_field_static_get_value(mono_class_vtable(mono_domain_get(), klass), f, &value);
    return value;
}

// All tests of the process share one engine and one runtime, so whatever a test adds to them has
// to be undone in TearDown or reset in SetUp.
class ManagedNavigation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gBindingsInstalled && gClassesKept);
        ASSERT_NE(GetNavMeshManager(), nullptr);
        // The clock is scripted from here until TearDown, so the time of a frame is what Frames
        // advances and does not depend on the machine.
        TestSupport::ScriptedClock::Install(100.0);
        ASSERT_NE(Script("Walker"), nullptr);
        // C# static fields live as long as the runtime's domain and would carry one test's
        // measurements into the next.
        mono_runtime_invoke(mono_class_get_method_from_name(Script("Walker"), "Reset", 0), nullptr, nullptr, nullptr);
    }

    void TearDown() override
    {
        // Newest first: Load records the mesh before any scripted object is made, so agents,
        // obstacles and links go before the mesh they stand on. An id whose object is already gone
        // finds null and is skipped.
        for (auto it = m_Created.rbegin(); it != m_Created.rend(); ++it)
        {
            if (Object* object = FindObjectForInstanceID(*it))
                DestroyObjectImmediate(object);
        }
        GetNavMeshManager()->Cleanup();
        TestSupport::ScriptedClock::Remove();
    }

    // Call this before WithScript: the behaviours need a mesh and a crowd to work on, and TearDown
    // relies on the mesh being the first id recorded.
    void Load(const NavMeshBaker::Geometry& geometry)
    {
        m_NavMesh = static_cast<NavMesh*>(
            Object::CreateObjectByClassID(NavMesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_NavMesh->Reset();
        m_Created.push_back(m_NavMesh->GetInstanceID());
        const std::vector<uint8_t> set = NavMeshBaker::Bake(geometry, NavMeshBaker::Settings());
        m_NavMesh->SetMeshData(set.data(), set.size());
        // The settings are a manager, not an object of the test. The first test that finds none
        // creates them, and they are left out of m_Created so that later tests reuse them with
        // their own mesh.
        NavMeshSettings* settings = GetNavMeshSettings();
        if (settings == nullptr)
        {
            settings = static_cast<NavMeshSettings*>(
                Object::CreateObjectByClassID(NavMeshSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            settings->Reset();
            SetManagerByIndex(kNavMeshSettingsSlot, settings);
        }
        settings->SetNavMeshAsset(m_NavMesh);
        // Comes after the mesh is assigned, since loading the settings is what has to bring up the
        // crowd checked on the next line.
        settings->OnLoaded(0);
        ASSERT_NE(GetNavMeshManager()->GetCrowd(), nullptr);
    }

    // The position is set before the behaviour is added, so the script finds its object in place
    // from its first call. EXPECT is used because ASSERT cannot return from a function with a
    // result.
    Ardyn::GameObject& WithScript(const char* name, const char* script, const Vector3f& position)
    {
        Ardyn::GameObject* gameObject = CreateGameObject(name, "Transform", nullptr);
        m_Created.push_back(gameObject->GetInstanceID());
        gameObject->GetTransform()->SetPosition(position);
        EXPECT_NE(AddComponentWithTypeFromScript(*gameObject, Script(script)), nullptr) << script;
        return *gameObject;
    }

    // The clock moves before each loop, so every frame, the first included, sees a step of 0.02
    // seconds.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            TestSupport::ScriptedClock::Advance(kFrameSeconds);
            PlayerLoop();
        }
    }

    // The length of the straight path between the points on the bare query.
    float PathLength(const Vector3f& from, const Vector3f& to) const
    {
        // Measures without an agent or crowd, which gives the tests a length to hold the walker's
        // own measurement against. Load must have run.
        const dtNavMeshQuery* query = m_NavMesh->GetNavMeshQuery();
        dtQueryFilter filter;
        // Half sizes of the search box: a polygon is looked for up to 2 units to each side and 4
        // up or down. With none there the reference stays 0, the counts stay 0 and the length
        // comes out as 0.
        const float extents[3] = {2, 4, 2};
        dtPolyRef a = 0, b = 0;
        float pa[3], pb[3];
        query->findNearestPoly(&from.x, extents, &filter, &a, pa);
        query->findNearestPoly(&to.x, extents, &filter, &b, pb);
        dtPolyRef path[256];
        int count = 0, corners = 0;
        query->findPath(a, b, pa, pb, &filter, path, &count, 256);
        float points[256 * 3];
        query->findStraightPath(pa, pb, path, count, points, nullptr, nullptr, &corners, 256);
        float length = 0.0f;
        // The points are packed as x, y, z, so for i = 1 this takes points[3] - points[0] and
        // points[5] - points[2]. Height is left out.
        for (int i = 1; i < corners; ++i)
            length += std::hypot(points[3 * i] - points[3 * i - 3], points[3 * i + 2] - points[3 * i - 1]);
        return length;
    }

    // The target lives in static fields, so it is shared by all walkers and is set before the
    // walker is made.
    void Aim(const Vector3f& target, float speed)
    {
        SetStatic("Walker", "TargetX", target.x);
        SetStatic("Walker", "TargetY", target.y);
        SetStatic("Walker", "TargetZ", target.z);
        SetStatic("Walker", "Speed", speed);
    }

    // Used for path queries only; the mesh is destroyed through its id in m_Created.
    NavMesh* m_NavMesh = nullptr;
    std::vector<int> m_Created;
};

// The floor's top is at y = 0. The wall covers z from 0 to 14 of 20, so the only way from one side
// to the other is the opening of 6 units at the far end.
NavMeshBaker::Geometry FloorWithWall()
{
    NavMeshBaker::Geometry geometry;
    geometry.AddBox(Vector3f(0, -1, 0), Vector3f(20, 0, 20));
    geometry.AddBox(Vector3f(9.5f, -1, 0), Vector3f(10.5f, 3, 14));
    return geometry;
}

TEST_F(ManagedNavigation, AnAgentReachesAPointBehindAWallAlongThePathAtItsSpeed)
{
    Load(FloorWithWall());
    const Vector3f from(5, 0, 5), to(15, 0, 5);
    // The points are 10 apart in a straight line, but going round the wall's end at z = 14 takes
    // about 21, so a length above 20 proves the bake kept the wall.
    const float length = PathLength(from, to);
    ASSERT_GT(length, 20.0f) << "the path goes round the wall";
    Aim(to, 3.0f);
    WithScript("Walker", "Walker", from);
    // Three times the ideal travel time: a path of 21 units at speed 3 takes 7 seconds, so about
    // 1050 frames are run.
    Frames(int(3.0f * length / 3.0f / kFrameSeconds));
    EXPECT_TRUE(GetStatic<bool>("Walker", "Accepted"));
    const float arrived = GetStatic<float>("Walker", "ArrivedAfter");
    ASSERT_GT(arrived, 0.0f) << "never arrived";
    // Along the path, not through the wall; at its speed after speeding up and braking.
    EXPECT_NEAR(GetStatic<float>("Walker", "Travelled"), length, 0.1f * length);
    // No walker can be faster than its speed allows. For 21 units the arrival must lie between 7
    // and 10.1 seconds, which leaves room for speeding up and braking.
    EXPECT_GE(arrived, length / 3.0f);
    EXPECT_LE(arrived, 1.3f * length / 3.0f + 1.0f);
}

TEST_F(ManagedNavigation, ACarvingBoxMovedIntoTheCorridorMakesTheAgentGoRound)
{
    NavMeshBaker::Geometry geometry;
    geometry.AddBox(Vector3f(0, -1, 0), Vector3f(20, 0, 20));
    Load(geometry);
    // The box starts at z = 40, off the floor, so the walker's first path is straight along z =
    // 10. Once moved to (10, 10) with a length of 8 the box covers z from 6 to 14, right across
    // that path.
    SetStatic("Carver", "MoveOnFrame", 5);
    SetStatic("Carver", "X", 10.0f);
    SetStatic("Carver", "Z", 10.0f);
    SetStatic("Carver", "LengthZ", 8.0f);
    WithScript("Box", "Carver", Vector3f(10, 0, 40));
    Aim(Vector3f(18, 0, 10), 3.5f);
    WithScript("Walker", "Walker", Vector3f(2, 0, 10));
    // Twelve seconds: the straight 16 units take about 4.6 at speed 3.5, and the rest is for the
    // detour.
    Frames(600);
    EXPECT_GT(GetStatic<float>("Walker", "ArrivedAfter"), 0.0f);
    // Round the end of the box (half length 4) rather than through it.
    EXPECT_GT(GetStatic<float>("Walker", "LargestOffsetZ"), 4.0f);
}

TEST_F(ManagedNavigation, ARunTimeLinkAcrossAGapIsCrossed)
{
    // Two floors with a gap of 4 units between x = 8 and x = 12. The link's ends lie half a unit
    // inside each edge, where there is floor to attach to.
    NavMeshBaker::Geometry geometry;
    geometry.AddBox(Vector3f(0, -1, 0), Vector3f(8, 0, 20));
    geometry.AddBox(Vector3f(12, -1, 0), Vector3f(20, 0, 20));
    Load(geometry);
    SetStatic("Linker", "StartX", 7.5f);
    SetStatic("Linker", "EndX", 12.5f);
    SetStatic("Linker", "Z", 10.0f);
    WithScript("Link", "Linker", Vector3f(0, 0, 0));
    // The link gets two frames to join the mesh before the walker exists; without it there is no
    // complete path to the target on the other floor.
    Frames(2);
    Aim(Vector3f(16, 0, 10), 3.5f);
    WithScript("Walker", "Walker", Vector3f(4, 0, 10));
    Frames(400);
    EXPECT_TRUE(GetStatic<bool>("Walker", "Accepted"));
    EXPECT_TRUE(GetStatic<bool>("Walker", "Crossed"));
    EXPECT_GT(GetStatic<float>("Walker", "ArrivedAfter"), 0.0f);
}
} // namespace
