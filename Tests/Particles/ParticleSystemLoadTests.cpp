/*
 * Checks what happens to a particle system and its renderer when they are written, read back and
 * woken. Most of the loading tests set fields directly, pass the object through memory and compare
 * the copy, which shows both the clamping of bad values and the exact round trip of good ones. The
 * type tree test fixes the names and order of the stored fields. The remaining tests cover waking,
 * the renderer that comes with a system, and the global list of active systems, which outlives a
 * single test and so has to be left as it was found.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Particles/ParticleTestSupport.h"
#include "Tests/Support/EngineLogCapture.h"

using namespace ParticleTests;

namespace
{
// Creates an object by class ID with no game object around it and resets it to its defaults. The
// cast holds because the class ID comes from T itself. The caller owns the result and normally
// hands it to Keep.
template <class T> T* NewUnattached()
{
    Object* object = Object::CreateObjectByClassID(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    return static_cast<T*>(object);
}

// Writes the object and reads the bytes into a fresh one of its class; the
// reader's own consistency pass runs as after a file load.
template <class T> T* Reload(T& object)
{
    dynamic_array<unsigned char> bytes;
    WriteObjectToMemory(object, bytes, 0);
    // The copy starts from defaults, so a setting that fails to travel through the bytes shows up
    // as its default. It is a new object that the caller has to destroy, separately from the one
    // passed in.
    T* loaded = NewUnattached<T>();
    ReadObjectFromMemory(*loaded, bytes, 0);
    loaded->CheckConsistency();
    return loaded;
}

// Every module on, every setting away from its default.
void SetEveryModule(ParticleSystem& system)
{
    // The values have to lie inside the ranges that loading enforces, or the copy would come back
    // clamped and differ from what was set here. A new setting belongs here too, with a value that
    // is not its default.
    ParticleSystemReadOnlyState& ro = system.GetReadOnlyState();
    ro.lengthInSec = 3.0f;
    ro.startDelay = 0.5f;
    ro.speed = 1.5f;
    ro.randomSeed = 77;
    ro.looping = false;
    ro.prewarm = true;
    ro.playOnAwake = false;
    ro.moveWithTransform = false;
    InitialModule& initial = system.GetInitialModule();
    initial.startLifetime.SetRandomConstants(1.0f, 2.0f);
    // A curve with three keys, one of them inside the range; the round trip test later expects
    // this curve to be marked optimized once loaded.
    initial.startSpeed.SetCurves(1, 3.0f, Points({{0, 1}, {0.4f, 2}, {1, 0}}), AnimationCurve());
    initial.startColor.minMaxState = MinMaxGradient::kStateRandomBetweenColors;
    initial.startColor.minColor = ColorRGBA32(10, 20, 30, 40);
    initial.startSize.SetScalar(0.25f);
    initial.startRotation.SetScalar(1.5f);
    initial.gravityModifier = 0.5f;
    initial.inheritVelocity = 0.25f;
    initial.maxNumParticles = 321;
    ShapeModule& shape = system.GetShapeModule();
    shape.type = ShapeModule::kBox;
    shape.radius = 2.0f;
    shape.angle = 30.0f;
    shape.boxX = 3.0f;
    shape.placementMode = ShapeModule::kTriangle;
    shape.randomDirection = true;
    EmissionModule& emission = system.GetEmissionModule();
    emission.m_Type = EmissionModule::kTypeDistance;
    emission.rate.SetScalar(12.0f);
    emission.m_BurstCount = 2;
    // Only the second of the two bursts gets values, so the round trip depends on the arrays being
    // stored beyond their first entry.
    emission.burstTimes[1] = 0.75f;
    emission.burstCounts[1] = 9;
    system.GetSizeModule().curve.SetCurves(1, 2.0f, Points({{0, 1}, {1, 0}}), AnimationCurve());
    system.GetRotationModule().curve.SetScalar(3.0f);
    system.GetColorModule().gradient.minMaxState = MinMaxGradient::kStateGradient;
    UVModule& uv = system.GetUVModule();
    uv.tilesX = 4;
    uv.tilesY = 2;
    uv.animationType = 1;
    // The highest row that two rows allow. A larger index would be lowered on loading, as the
    // clamping test shows with 7 of 3 rows becoming 2.
    uv.rowIndex = 1;
    uv.cycles = 3.0f;
    uv.randomRow = false;
    system.GetVelocityModule().x.SetScalar(2.0f);
    system.GetVelocityModule().inWorldSpace = true;
    system.GetForceModule().y.SetRandomConstants(-1.0f, 1.0f);
    system.GetForceModule().randomizePerFrame = true;
    system.GetExternalForcesModule().multiplier = 0.5f;
    system.GetClampVelocityModule().magnitude.SetScalar(5.0f);
    system.GetClampVelocityModule().separateAxis = true;
    system.GetClampVelocityModule().dampen = 0.5f;
    system.GetSizeBySpeedModule().range = Vector2f(1.0f, 3.0f);
    system.GetRotationBySpeedModule().range = Vector2f(2.0f, 6.0f);
    system.GetColorBySpeedModule().range = Vector2f(0.5f, 4.0f);
    CollisionModule& collision = system.GetCollisionModule();
    collision.type = CollisionModule::kTypeWorld;
    collision.dampen = 0.25f;
    collision.bounce = 0.5f;
    collision.energyLossOnCollision = 0.1f;
    collision.minKillSpeed = 0.2f;
    collision.particleRadius = 0.05f;
    collision.collidesWith = BitField(0x5u);
    collision.quality = 1;
    collision.voxelSize = 0.75f;
    collision.collisionMessages = true;
    // The flag sits in the common base, so one loop can switch the modules on. The initial, shape
    // and emission modules are not in the list and keep the flag they were created with.
    ParticleSystemModule* modules[] = {&system.GetSizeModule(), &system.GetRotationModule(), &system.GetColorModule(),
                                       &system.GetUVModule(), &system.GetVelocityModule(), &system.GetForceModule(),
                                       &system.GetExternalForcesModule(), &system.GetClampVelocityModule(),
                                       &system.GetSizeBySpeedModule(), &system.GetRotationBySpeedModule(),
                                       &system.GetColorBySpeedModule(), &system.GetCollisionModule(),
                                       &system.GetSubModule()};
    for (ParticleSystemModule* module : modules)
        module->enabled = true;
}

// Collects what a test creates and destroys it afterwards. Loose objects and game objects are kept
// apart: a system made by System() is recorded through its game object only, so it must not be
// passed to Keep as well, or it could be destroyed twice. Clean-up sits in TearDown because a
// failed ASSERT leaves the test body early, and TearDown still runs then.
class ParticleSystemLoad : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DestroyObjectImmediate(object);
        for (Ardyn::GameObject* gameObject : m_GameObjects)
            DestroyObjectImmediate(gameObject);
    }
    ParticleSystem& System()
    {
        ParticleSystem& system = NewParticleSystem("System");
        m_GameObjects.push_back(system.GetGameObject());
        return system;
    }
    // Registers the object for destruction and returns it as a reference that stays valid until
    // TearDown. Calling it right after creation, before an ASSERT can end the test, keeps the
    // object from leaking.
    template <class T> T& Keep(T* object)
    {
        m_Objects.push_back(object);
        return *object;
    }

    std::vector<Object*> m_Objects;
    std::vector<Ardyn::GameObject*> m_GameObjects;
};
} // namespace

TEST_F(ParticleSystemLoad, SettingsOutOfRangeLoadClamped)
{
    const float nan = std::nanf("");
    // `store` writes a field directly, so the bad value gets in without passing through a setter,
    // and `loaded` reads the result from the copy. Integers are returned as floats so that one
    // comparison serves all rows.
    struct Case
    {
        const char* name;
        std::function<void(ParticleSystem&)> store;
        std::function<float(ParticleSystem&)> loaded;
        float expected;
    };
    // NaN needs rows of its own because ordinary comparisons with it are false, so a plain clamp
    // can let it through; here it ends at the lower bound, such as 0.1 for the length. Cycles lose
    // their fraction, 2.7 becoming 2, but never drop below 1. Speed ranges must not be empty or
    // reversed: for colour and size the lower end moves to 0.001 below the upper, so (3, 1) starts
    // at 0.999, while for rotation the upper end moves up, so (4, 4) ends at 4.001.
    const Case cases[] = {
        {"lengthInSec 0", [](ParticleSystem& s) { s.GetReadOnlyState().lengthInSec = 0.0f; },
         [](ParticleSystem& s) { return s.GetReadOnlyState().lengthInSec; }, 0.1f},
        {"lengthInSec 200000", [](ParticleSystem& s) { s.GetReadOnlyState().lengthInSec = 200000.0f; },
         [](ParticleSystem& s) { return s.GetReadOnlyState().lengthInSec; }, 100000.0f},
        {"lengthInSec NaN", [nan](ParticleSystem& s) { s.GetReadOnlyState().lengthInSec = nan; },
         [](ParticleSystem& s) { return s.GetReadOnlyState().lengthInSec; }, 0.1f},
        {"speed -1", [](ParticleSystem& s) { s.GetReadOnlyState().speed = -1.0f; },
         [](ParticleSystem& s) { return s.GetReadOnlyState().speed; }, 0.0f},
        {"speed NaN", [nan](ParticleSystem& s) { s.GetReadOnlyState().speed = nan; },
         [](ParticleSystem& s) { return s.GetReadOnlyState().speed; }, 0.0f},
        {"startDelay -2", [](ParticleSystem& s) { s.GetReadOnlyState().startDelay = -2.0f; },
         [](ParticleSystem& s) { return s.GetReadOnlyState().startDelay; }, 0.0f},
        {"startLifetime 0.01", [](ParticleSystem& s) { s.GetInitialModule().startLifetime.scalar = 0.01f; },
         [](ParticleSystem& s) { return s.GetInitialModule().startLifetime.scalar; }, 0.05f},
        {"startLifetime NaN", [nan](ParticleSystem& s) { s.GetInitialModule().startLifetime.scalar = nan; },
         [](ParticleSystem& s) { return s.GetInitialModule().startLifetime.Evaluate(0.5f, 0.5f); }, 0.05f},
        {"startSize NaN", [nan](ParticleSystem& s) { s.GetInitialModule().startSize.scalar = nan; },
         [](ParticleSystem& s) { return s.GetInitialModule().startSize.scalar; }, 0.0f},
        {"maxNumParticles -3", [](ParticleSystem& s) { s.GetInitialModule().maxNumParticles = -3; },
         [](ParticleSystem& s) { return float(s.GetInitialModule().maxNumParticles); }, 0.0f},
        {"angle 120", [](ParticleSystem& s) { s.GetShapeModule().angle = 120.0f; },
         [](ParticleSystem& s) { return s.GetShapeModule().angle; }, 90.0f},
        {"radius 0", [](ParticleSystem& s) { s.GetShapeModule().radius = 0.0f; },
         [](ParticleSystem& s) { return s.GetShapeModule().radius; }, 0.01f},
        {"shape type 12", [](ParticleSystem& s) { s.GetShapeModule().type = 12; },
         [](ParticleSystem& s) { return float(s.GetShapeModule().type); }, 9.0f},
        {"placement -1", [](ParticleSystem& s) { s.GetShapeModule().placementMode = -1; },
         [](ParticleSystem& s) { return float(s.GetShapeModule().placementMode); }, 0.0f},
        {"rate -4", [](ParticleSystem& s) { s.GetEmissionModule().rate.scalar = -4.0f; },
         [](ParticleSystem& s) { return s.GetEmissionModule().rate.Evaluate(0.5f, 1.0f); }, 0.0f},
        {"m_BurstCount 7", [](ParticleSystem& s) { s.GetEmissionModule().m_BurstCount = 7; },
         [](ParticleSystem& s) { return float(s.GetEmissionModule().m_BurstCount); }, 4.0f},
        {"burst time -1", [](ParticleSystem& s) { s.GetEmissionModule().m_BurstCount = 1, s.GetEmissionModule().burstTimes[0] = -1.0f; },
         [](ParticleSystem& s) { return s.GetEmissionModule().burstTimes[0]; }, 0.0f},
        {"bounce 3", [](ParticleSystem& s) { s.GetCollisionModule().bounce = 3.0f; },
         [](ParticleSystem& s) { return s.GetCollisionModule().bounce; }, 2.0f},
        {"collision dampen -1", [](ParticleSystem& s) { s.GetCollisionModule().dampen = -1.0f; },
         [](ParticleSystem& s) { return s.GetCollisionModule().dampen; }, 0.0f},
        {"particleRadius 0", [](ParticleSystem& s) { s.GetCollisionModule().particleRadius = 0.0f; },
         [](ParticleSystem& s) { return s.GetCollisionModule().particleRadius; }, 0.01f},
        {"cycles 2.7", [](ParticleSystem& s) { s.GetUVModule().cycles = 2.7f; },
         [](ParticleSystem& s) { return s.GetUVModule().cycles; }, 2.0f},
        {"cycles 0.5", [](ParticleSystem& s) { s.GetUVModule().cycles = 0.5f; },
         [](ParticleSystem& s) { return s.GetUVModule().cycles; }, 1.0f},
        {"tilesX 0", [](ParticleSystem& s) { s.GetUVModule().tilesX = 0; },
         [](ParticleSystem& s) { return float(s.GetUVModule().tilesX); }, 1.0f},
        {"rowIndex 7 of 3 rows", [](ParticleSystem& s) { s.GetUVModule().tilesY = 3, s.GetUVModule().rowIndex = 7; },
         [](ParticleSystem& s) { return float(s.GetUVModule().rowIndex); }, 2.0f},
        {"limit dampen 1.5", [](ParticleSystem& s) { s.GetClampVelocityModule().dampen = 1.5f; },
         [](ParticleSystem& s) { return s.GetClampVelocityModule().dampen; }, 1.0f},
        {"limit scalar -2", [](ParticleSystem& s) { s.GetClampVelocityModule().magnitude.scalar = -2.0f; },
         [](ParticleSystem& s) { return s.GetClampVelocityModule().magnitude.scalar; }, 0.0f},
        {"colour by speed (5, 5)", [](ParticleSystem& s) { s.GetColorBySpeedModule().range = Vector2f(5, 5); },
         [](ParticleSystem& s) { return s.GetColorBySpeedModule().range.x; }, 4.999f},
        {"size by speed (3, 1)", [](ParticleSystem& s) { s.GetSizeBySpeedModule().range = Vector2f(3, 1); },
         [](ParticleSystem& s) { return s.GetSizeBySpeedModule().range.x; }, 0.999f},
        {"rotation by speed (4, 4)", [](ParticleSystem& s) { s.GetRotationBySpeedModule().range = Vector2f(4, 4); },
         [](ParticleSystem& s) { return s.GetRotationBySpeedModule().range.y; }, 4.001f},
    };
    for (const Case& c : cases)
    {
        // A new object for each row, so that the bad value of one row cannot influence the next.
        ParticleSystem& stored = Keep(NewUnattached<ParticleSystem>());
        c.store(stored);
        ParticleSystem& loaded = Keep(Reload(stored));
        EXPECT_FLOAT_EQ(c.expected, c.loaded(loaded)) << c.name;
    }

    // Both fields are checked in all rows, which also shows that correcting one leaves the other
    // untouched.
    const struct
    {
        const char* name;
        float maxSize, normal;
        float expectedMaxSize, expectedNormal;
    } renderers[] = {
        {"max size -1", -1.0f, 0.5f, 0.0f, 0.5f},
        {"max size NaN", nan, 0.5f, 0.0f, 0.5f},
        {"normal 1.7", 0.5f, 1.7f, 0.5f, 1.0f},
        {"normal -0.2", 0.5f, -0.2f, 0.5f, 0.0f},
    };
    for (const auto& c : renderers)
    {
        ParticleSystemRenderer& stored = Keep(NewUnattached<ParticleSystemRenderer>());
        stored.GetDataForEditing().maxParticleSize = c.maxSize;
        stored.GetDataForEditing().normalDirection = c.normal;
        ParticleSystemRenderer& loaded = Keep(Reload(stored));
        EXPECT_FLOAT_EQ(c.expectedMaxSize, loaded.GetData().maxParticleSize) << c.name;
        EXPECT_FLOAT_EQ(c.expectedNormal, loaded.GetData().normalDirection) << c.name;
    }
}

TEST_F(ParticleSystemLoad, AStoredParticleCapAboveTheLimitLoadsAtTheLimitWithAnError)
{
    // Writing passes the cap through the same consistency check, so the
    // stored value is patched into the bytes after writing a marker.
    const int32_t marker = 987654;
    // The marker has to stay below this limit, or writing would already lower it and the search
    // for its bytes would find nothing.
    const int32_t limit = 1000000;
    // The limit itself is still allowed and logs nothing; one more is the smallest value that is
    // lowered, and the largest 32-bit integer shows that the check does not overflow.
    const struct
    {
        int32_t stored;
        int32_t loaded;
        int errors;
    } cases[] = {
        {limit, limit, 0},
        {limit + 1, limit, 1},
        {0x7FFFFFFF, limit, 1},
    };
    for (const auto& c : cases)
    {
        ParticleSystem& stored = Keep(NewUnattached<ParticleSystem>());
        stored.GetInitialModule().maxNumParticles = marker;
        dynamic_array<unsigned char> bytes;
        WriteObjectToMemory(stored, bytes, 0);
        int found = 0;
        // The field may start at any byte, so the search moves one byte at a time and compares
        // with memcmp instead of reading integers that might be misaligned. Adding 4 on the left
        // keeps the last comparison inside the buffer and avoids an unsigned wrap when there are
        // fewer than 4 bytes.
        for (size_t i = 0; i + 4 <= bytes.size(); ++i)
            if (std::memcmp(&bytes[i], &marker, 4) == 0)
                std::memcpy(&bytes[i], &c.stored, 4), ++found;
        // Exactly one match proves that the cap was patched and that no other field happened to
        // hold the same bytes.
        ASSERT_EQ(1, found);
        ParticleSystem& loaded = Keep(NewUnattached<ParticleSystem>());
        // Capturing starts after the write and just before the read, so only messages from loading
        // are counted.
        EngineLogCapture log;
        // Unlike Reload, this makes no separate call to CheckConsistency, so the cap has to be
        // lowered and reported by the read itself, and only once.
        ReadObjectFromMemory(loaded, bytes, 0);
        EXPECT_EQ(c.loaded, loaded.GetInitialModule().maxNumParticles) << c.stored;
        // The message names the stored value, not the lowered one, so each row looks for its own
        // text; the row at the limit expects none.
        EXPECT_EQ(c.errors, log.Count("Particle system 'Max Particles' " + std::to_string(c.stored) +
                                      " is above the limit of 1000000; it is lowered to 1000000."))
            << c.stored;
    }
}

TEST_F(ParticleSystemLoad, EveryModuleAndTheRendererRoundTripByteForByte)
{
    ParticleSystem& system = System();
    SetEveryModule(system);
    ParticleSystemRenderer& renderer = *RendererOf(system);
    // The values are matched to the fields by position, so reordering the members of the struct
    // would silently change which setting gets which number.
    renderer.GetDataForEditing() = ParticleSystemRendererData{4, 2, 0.25f, 0.5f, 1.5f, 3.0f, 0.75f, 0.5f};
    for (Object* object : {static_cast<Object*>(&system), static_cast<Object*>(&renderer)})
    {
        dynamic_array<unsigned char> first, second;
        WriteObjectToMemory(*object, first, 0);
        // Only the base type is known in this loop, so the copy is created from the object's own
        // class ID rather than through NewUnattached.
        Object* copy = Object::CreateObjectByClassID(object->GetClassID(), 0, kMemBaseObject, kCreateObjectDefault);
        copy->Reset();
        Keep(copy);
        ReadObjectFromMemory(*copy, first, 0);
        WriteObjectToMemory(*copy, second, 0);
        // The sizes must agree before the comparison below, which reads first.size() bytes from
        // both buffers.
        ASSERT_EQ(first.size(), second.size()) << object->GetClassID();
        EXPECT_EQ(0, std::memcmp(first.data(), second.data(), first.size())) << object->GetClassID();
    }
    // What came back is what was set.
    ParticleSystem& loaded = Keep(Reload(system));
    // Equal bytes do not prove that a setting was stored at all: one left out of both writes would
    // go unnoticed. A few values are therefore read back directly, among them 2 as the upper of
    // the two lifetime constants and 9 from the second burst.
    EXPECT_EQ(321, loaded.GetInitialModule().maxNumParticles);
    EXPECT_EQ(ColorRGBA32(10, 20, 30, 40), loaded.GetInitialModule().startColor.minColor);
    EXPECT_FLOAT_EQ(2.0f, loaded.GetInitialModule().startLifetime.GetMaxConstant());
    EXPECT_TRUE(loaded.GetInitialModule().startSpeed.isOptimized);
    EXPECT_EQ(9, loaded.GetEmissionModule().burstCounts[1]);
    EXPECT_EQ(0x5u, loaded.GetCollisionModule().collidesWith.m_Bits);
    EXPECT_TRUE(loaded.GetSubModule().enabled);
    EXPECT_FALSE(loaded.GetReadOnlyState().moveWithTransform);
    EXPECT_EQ(77u, loaded.GetReadOnlyState().randomSeed);
}

TEST_F(ParticleSystemLoad, TheTypeTreeListsTheSettingsThenTheModulesInOrder)
{
    ParticleSystem& system = System();
    TypeTree tree;
    GenerateTypeTree(system, tree, 0);
    EXPECT_EQ("Base", std::string(tree.m_FieldName.c_str()));
    EXPECT_EQ("ParticleSystem", std::string(tree.m_TypeName.c_str()));
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_FieldName.c_str());
    const std::vector<std::string> expected = {
        "m_GameObject", "lengthInSec", "startDelay", "speed", "randomSeed", "looping", "prewarm", "playOnAwake",
        "moveWithTransform", "InitialModule", "ShapeModule", "EmissionModule", "SizeModule", "RotationModule",
        "ColorModule", "UVModule", "VelocityModule", "ForceModule", "ExternalForcesModule", "ClampVelocityModule",
        "SizeBySpeedModule", "RotationBySpeedModule", "ColorBySpeedModule", "CollisionModule", "SubModule"};
    // Compares the whole list, so a field that is added, dropped, renamed or moved fails here.
    // Changing the stored layout means changing this list as well.
    EXPECT_EQ(expected, names);
    // Plain settings are skipped by name. For a module the type name has to repeat the field name,
    // and the enabled flag has to come first among its children.
    for (const TypeTree& child : tree.m_Children)
        if (std::string(child.m_FieldName.c_str()).find("Module") != std::string::npos)
        {
            EXPECT_EQ(std::string(child.m_FieldName.c_str()), std::string(child.m_TypeName.c_str()));
            EXPECT_EQ("enabled", std::string(child.m_Children.front().m_FieldName.c_str()));
        }
    const TypeTree* shape = TypeTree::FindByPath(tree, "ShapeModule");
    // A path that does not exist gives a null pointer, so the test stops before using it; the same
    // guard follows the other lookups.
    ASSERT_NE(nullptr, shape);
    EXPECT_EQ(2, shape->m_Version);
    const TypeTree* range = TypeTree::FindByPath(tree, "ColorBySpeedModule.range");
    ASSERT_NE(nullptr, range);
    // Tests this one flag only; other bits may be set or clear without failing.
    EXPECT_NE(0u, range->m_MetaFlags & 0x200000u);
    const TypeTree* state = TypeTree::FindByPath(tree, "InitialModule.startLifetime.minMaxState");
    ASSERT_NE(nullptr, state);
    EXPECT_EQ("SInt16", std::string(state->m_TypeName.c_str()));
    const TypeTree* bits = TypeTree::FindByPath(tree, "CollisionModule.collidesWith.m_Bits");
    ASSERT_NE(nullptr, bits);

    TypeTree rendererTree;
    GenerateTypeTree(*RendererOf(system), rendererTree, 0);
    std::vector<std::string> tail;
    for (const TypeTree& child : rendererTree.m_Children)
        tail.push_back(child.m_FieldName.c_str());
    // Guards the iterator arithmetic below: with fewer than twelve fields, end() - 12 would point
    // before the start of the vector.
    ASSERT_GE(tail.size(), 12u);
    const std::vector<std::string> expectedTail = {"m_RenderMode", "m_MaxParticleSize", "m_CameraVelocityScale",
                                                   "m_VelocityScale", "m_LengthScale", "m_SortingFudge",
                                                   "m_NormalDirection", "m_SortMode", "m_Mesh", "m_Mesh1",
                                                   "m_Mesh2", "m_Mesh3"};
    // Only the last twelve fields are compared, so whatever the renderer stores ahead of them may
    // change without breaking this test.
    EXPECT_EQ(expectedTail, std::vector<std::string>(tail.end() - 12, tail.end()));
}

TEST_F(ParticleSystemLoad, WakingPlaysOnAwakeAndJoinsTheActiveListOnlyWithWork)
{
    struct Case
    {
        int mode;
        bool playOnAwake;
        size_t particles;
        bool playing;
        bool listed;
    };
    // The default mode neither plays nor lists the system, even with particles present. After
    // creation or cloning it plays if playOnAwake is set, and it is listed if it plays or already
    // has particles. A change through animation never starts it but lists it when it has
    // particles: the last two rows differ only in the count, 0 against 2.
    const Case cases[] = {
        {kOnLoadedDefault, true, 2, false, false},
        {kOnLoadedCreatedOrCloned, true, 0, true, true},
        {kOnLoadedCreatedOrCloned, false, 0, false, false},
        {kOnLoadedCreatedOrCloned, false, 2, false, true},
        {kOnLoadedAnimationProperties, true, 0, false, false},
        {kOnLoadedAnimationProperties, true, 2, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " playOnAwake " << c.playOnAwake << " particles "
                                        << c.particles);
        ParticleSystem& system = System();
        // Puts the system in a known state first, neither listed nor playing, so that the two
        // results below can only come from OnLoaded.
        system.RemoveFromActiveList();
        system.GetState().playing = false;
        system.GetReadOnlyState().playOnAwake = c.playOnAwake;
        system.GetParticles().Resize(c.particles);
        system.OnLoaded(c.mode);
        EXPECT_EQ(c.playing, system.GetState().playing);
        // The index doubles as the membership flag: a listed system knows its position, from 0 up,
        // and one outside the list holds -1.
        EXPECT_EQ(c.listed, system.GetActiveListIndex() >= 0);
        // The list is shared by all systems, so the row takes its own entry out again. Rows that
        // were never listed come through here too, so removal has to accept a system that is not
        // in the list.
        system.RemoveFromActiveList();
    }
}

TEST_F(ParticleSystemLoad, AddingASystemAddsOneRendererAndNoSecond)
{
    ParticleSystem& system = System();
    Ardyn::GameObject& gameObject = *system.GetGameObject();
    EXPECT_EQ(1, gameObject.CountDerivedComponents(ClassID::ParticleSystemRenderer));
    ParticleSystemRenderer* renderer = RendererOf(system);
    ASSERT_NE(nullptr, renderer);
    // The renderer starts with one material slot that refers to nothing, which shows as instance
    // ID 0; it does not start with an empty list.
    ASSERT_EQ(1, renderer->GetMaterialCount());
    EXPECT_EQ(0, renderer->GetMaterial(0).GetInstanceID());
    // Runs the reset again on an object that already has its renderer; the count must stay at 1
    // instead of growing with each reset.
    system.ResetFromContext();
    EXPECT_EQ(1, gameObject.CountDerivedComponents(ClassID::ParticleSystemRenderer));
}

TEST_F(ParticleSystemLoad, LeavingTheActiveListMovesTheLastIntoTheHole)
{
    // A reference to the shared list, not a copy, so later changes show through it. It may already
    // hold other systems, hence positions are checked relative to the size at the start.
    dynamic_array<ParticleSystem*>& list = ParticleSystem::GetActiveList();
    const size_t before = list.size();
    ParticleSystem& a = System();
    ParticleSystem& b = System();
    ParticleSystem& c = System();
    for (ParticleSystem* s : {&a, &b, &c})
        s->AddToActiveList();
    // Adding a system that is already listed must change nothing, so the size grows by three and
    // not four.
    a.AddToActiveList();
    ASSERT_EQ(before + 3, list.size());
    // The three sit at before, before + 1 and before + 2. Taking out b moves c from the end into
    // b's place, and c's stored index has to follow; a stale index would make c's own removal hit
    // the wrong entry.
    b.RemoveFromActiveList();
    EXPECT_EQ(-1, b.GetActiveListIndex());
    EXPECT_EQ(int(before) + 1, c.GetActiveListIndex());
    EXPECT_EQ(&c, list[before + 1]);
    // Removing a moves c once more, into the first of the three places, so c's removal relies on
    // an index that has been updated twice. The list then has its starting size again.
    a.RemoveFromActiveList();
    c.RemoveFromActiveList();
    EXPECT_EQ(before, list.size());
}
