/*
 * Checks an interactive cloth from two sides: the values the component stores, and the state of
 * the NxCloth it builds when it loads. The fixture makes a sheet mesh, puts the cloth on a game
 * object, applies the test's settings and then loads it, so those settings are in place when the
 * kit cloth is made. The earlier tests call setters, pauses and FixedUpdate directly and read kit
 * flags and values back. The later ones step the physics scene and measure the processed vertex
 * positions against ranges. Code that reads simulated vertices after stepping calls
 * ProcessMeshForRenderer first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/InteractiveCloth.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Player/GlobalCallbacks.h"
#include "Tests/Physics/ClothTestSheets.h"
#include "Tests/Physics/PhysicsTestEnvironment.h"
#include "Tests/Support/EngineLogCapture.h"

namespace PhysicsTests
{
namespace
{
using Ardyn::InteractiveCloth;

// Fixture that adds cloth helpers to the general physics fixture. Helpers return references to
// objects in the scene, so a test must not use them after TearDown.
class ClothTest : public PhysicsTest
{
protected:
    // Makes a flat sheet in the xz plane and registers it with Own. The default of 4 quads a side
    // gives 5 x 5 = 25 vertices, a number the reserve checks rely on.
    Mesh& Sheet(int quads = 4, float size = 1, bool normals = true)
    {
        Mesh& mesh = MakeSheetMesh(quads, size, false, normals);
        Own(mesh);
        return mesh;
    }
    // A cloth on its own game object, configured before it loads (as a
    // scene file delivers it).
    InteractiveCloth& MakeCloth(Mesh& mesh, const Vector3f& position,
                                const std::function<void(InteractiveCloth&)>& configure = {})
    {
        // Make takes component class names up to a closing nullptr.
        InteractiveCloth& cloth = Get<InteractiveCloth>(Make("cloth", position, "InteractiveCloth", nullptr));
        cloth.SetMesh(&mesh);
        // Runs after SetMesh, so a configure function can still replace the mesh, even with null.
        // An empty function is skipped, because calling an empty std::function throws.
        if (configure)
            configure(cloth);
        // Must stay last: the load builds the kit cloth from the mesh and settings present at this
        // point.
        cloth.OnLoaded(kOnLoadedDefault);
        return cloth;
    }
    // The box gets a collider but no Rigidbody, which is what makes it static. The size is the
    // full extent, so a depth of 0.1 reaches 0.05 either side of the centre.
    Ardyn::GameObject& StaticBox(const Vector3f& centre, const Vector3f& size)
    {
        Ardyn::GameObject& box = Make("box", centre, "BoxCollider", nullptr);
        Get<BoxCollider>(box).SetSize(size);
        return box;
    }
    // Returns a copy of the vertices in use, so a later step can't change a result that a test has
    // kept for comparison. The tests read these positions in world space.
    static std::vector<Vector3f> Positions(Ardyn::Cloth& cloth)
    {
        ClothMeshData& data = cloth.GetMeshData();
        // Has to come before the copy, which takes both its data and its length from what this
        // call leaves in the mesh data.
        cloth.ProcessMeshForRenderer();
        // Stops at the vertex count and not at the end of the buffer, since a tearable cloth keeps
        // spare room: a fresh 25-vertex sheet has a buffer of 50.
        return std::vector<Vector3f>(data.m_SimulatedPositions.begin(),
                                     data.m_SimulatedPositions.begin() + data.m_SimulatedVertexCount);
    }
    // Reads the kit cloth's flags without a null check, so the cloth must have been built.
    static bool Flag(const Ardyn::Cloth& cloth, NxU32 bit) { return (cloth.GetKitCloth()->getFlags() & bit) != 0; }
};

TEST_F(ClothTest, SettersValidateStoreAndForwardToTheKitCloth)
{
    InteractiveCloth& cloth = MakeCloth(Sheet(), Vector3f(0, 0, 0));
    NxCloth* kit = cloth.GetKitCloth();
    ASSERT_NE(kit, nullptr);
    // One setter call with its expected outcome. A null message means the call must log nothing;
    // otherwise exactly one entry with that text is expected.
    struct Case
    {
        const char* name;
        std::function<void()> set;
        const char* message;
        std::function<bool()> holds;
    };
    // The cases share one cloth and run in order, so some depend on the state left before them.
    // Damping 1.5 is clamped to 1 and turns the damping flag on, which lets the next case show
    // that -1 is clamped to 0 and turns it off again. Bending, gravity and collision response are
    // paired in the same way.
    const Case cases[] = {
        {"thickness 0", [&] { cloth.SetThickness(0); }, "value must be greater than 0",
         [&] { return cloth.GetThickness() == 0 && kit->getThickness() == 0 && kit->getSelfCollisionThickness() == 0; }},
        {"thickness 0.05", [&] { cloth.SetThickness(0.05f); }, nullptr,
         [&] { return kit->getThickness() == 0.05f; }},
        {"damping 1.5", [&] { cloth.SetDamping(1.5f); }, "value must be smaller than or equal to 1",
         [&] { return cloth.GetDamping() == 1 && kit->getDampingCoefficient() == 1 && Flag(cloth, NX_CLF_DAMPING); }},
        {"damping -1", [&] { cloth.SetDamping(-1); }, "value must be greater than or equal to 0",
         [&] { return cloth.GetDamping() == 0 && !Flag(cloth, NX_CLF_DAMPING); }},
        {"bending 0.5", [&] { cloth.SetBendingStiffness(0.5f); }, nullptr,
         [&] { return kit->getBendingStiffness() == 0.5f && Flag(cloth, NX_CLF_BENDING); }},
        {"bending 0", [&] { cloth.SetBendingStiffness(0); }, nullptr,
         [&] { return cloth.GetBendingStiffness() == 0 && !Flag(cloth, NX_CLF_BENDING); }},
        {"stretching 0", [&] { cloth.SetStretchingStiffness(0); }, "value must be greater than 0",
         [&] { return cloth.GetStretchingStiffness() == 0; }},
        {"stretching 2", [&] { cloth.SetStretchingStiffness(2); }, "value must be smaller than or equal to 1",
         [&] { return cloth.GetStretchingStiffness() == 1 && kit->getStretchingStiffness() == 1; }},
        {"gravity off", [&] { cloth.SetUseGravity(false); }, nullptr, [&] { return !Flag(cloth, NX_CLF_GRAVITY); }},
        {"gravity on", [&] { cloth.SetUseGravity(true); }, nullptr, [&] { return Flag(cloth, NX_CLF_GRAVITY); }},
        {"self collision", [&] { cloth.SetSelfCollision(true); }, nullptr,
         [&] { return Flag(cloth, NX_CLF_SELFCOLLISION); }},
        {"friction 3", [&] { cloth.SetFriction(3); }, "value must be smaller than or equal to 1",
         [&] { return cloth.GetFriction() == 1 && kit->getFriction() == 1; }},
        {"collision response 0.5", [&] { cloth.SetCollisionResponse(0.5f); }, nullptr,
         [&] { return kit->getCollisionResponseCoefficient() == 0.5f && Flag(cloth, NX_CLF_COLLISION_TWOWAY); }},
        {"collision response -1", [&] { cloth.SetCollisionResponse(-1); }, "value must be greater than or equal to 0",
         [&] { return cloth.GetCollisionResponse() == 0 && !Flag(cloth, NX_CLF_COLLISION_TWOWAY); }},
        {"attachment tear factor 0.5", [&] { cloth.SetAttachmentTearFactor(0.5f); }, nullptr,
         [&] { return kit->getAttachmentTearFactor() == 1.5f; }},
        {"attachment response 2", [&] { cloth.SetAttachmentResponse(2); }, "value must be smaller than or equal to 1",
         [&] { return kit->getAttachmentResponseCoefficient() == 1; }},
        {"pressure 2", [&] { cloth.SetPressure(2); }, nullptr,
         [&] { return kit->getPressure() == 2 && Flag(cloth, NX_CLF_PRESSURE); }},
    };
    for (const Case& c : cases)
    {
        // A fresh capture for each case keeps messages from earlier cases out of the counts.
        EngineLogCapture log;
        c.set();
        EXPECT_EQ(log.EntryCount(), c.message != nullptr ? 1 : 0) << c.name;
        if (c.message != nullptr)
        {
            EXPECT_EQ(log.Count(c.message), 1) << c.name;
        }
        EXPECT_TRUE(c.holds()) << c.name;
        // The same pointer shows that the setter changed the kit cloth in place. The lambdas above
        // also hold this pointer, so a rebuild would leave them reading a dead object.
        EXPECT_EQ(cloth.GetKitCloth(), kit) << c.name;
    }
}

TEST_F(ClothTest, ANumberThatIsNotFiniteIsRefusedAndTheOldValueStays)
{
    InteractiveCloth& cloth = MakeCloth(Sheet(), Vector3f(0, 0, 0));
    const float nan = std::nanf(""), inf = INFINITY;
    EngineLogCapture log;
    cloth.SetThickness(nan);
    cloth.SetThickness(inf);
    cloth.SetDamping(nan);
    cloth.SetFriction(nan);
    cloth.SetPressure(inf);
    cloth.SetDensity(nan);
    // Six refused calls, six messages: two for thickness and one each for damping, friction,
    // pressure and density.
    EXPECT_EQ(log.Count("value must be a finite number"), 6);
    // These are the values a cloth has when nothing has been set, so they show that no refused
    // number was stored or clamped into range.
    EXPECT_EQ(cloth.GetThickness(), 0.2f);
    EXPECT_EQ(cloth.GetDamping(), 0.0f);
    EXPECT_EQ(cloth.GetFriction(), 0.5f);
    EXPECT_EQ(cloth.GetPressure(), 0.0f);
    EXPECT_EQ(cloth.GetDensity(), 1.0f);
    EXPECT_EQ(cloth.GetKitCloth()->getThickness(), 0.2f);
    // A refused value must not count as a change, or it would wake a sleeping cloth for nothing.
    EXPECT_FALSE(cloth.GetWakeUpRequest());
}

TEST_F(ClothTest, AnEqualValueIsForwardedWithoutAWakeUpAndAChangeWakesTheClothNextStep)
{
    InteractiveCloth& cloth = MakeCloth(Sheet(), Vector3f(0, 0, 0));
    NxCloth* kit = cloth.GetKitCloth();
    cloth.FixedUpdate();
    // Changes the kit behind the component's back. The component still stores 0.2, so the next
    // call is an equal value to it, and the kit returning to 0.2 proves the value was forwarded
    // anyway.
    kit->setThickness(0.5f);
    cloth.SetThickness(0.2f);
    EXPECT_EQ(kit->getThickness(), 0.2f);
    EXPECT_FALSE(cloth.GetWakeUpRequest());
    kit->putToSleep();
    cloth.SetThickness(0.3f);
    EXPECT_TRUE(cloth.GetWakeUpRequest());
    // The setter only records the request. The kit cloth sleeps on until FixedUpdate acts on the
    // request and clears it.
    EXPECT_TRUE(kit->isSleeping());
    cloth.FixedUpdate();
    EXPECT_FALSE(kit->isSleeping());
    EXPECT_FALSE(cloth.GetWakeUpRequest());
}

TEST_F(ClothTest, TheDisabledStateHoldsOnePauseRequestHoweverItArose)
{
    // The qualified call runs Behaviour's own SetEnabled, so the component is already disabled
    // when OnLoaded looks at it and the single pause request counted below is there after the
    // load.
    InteractiveCloth& cloth = MakeCloth(Sheet(), Vector3f(0, 0, 0), [](InteractiveCloth& c) {
        // As a scene file delivers it: disabled before its load.
        c.Behaviour::SetEnabled(false);
    });
    NxCloth* kit = cloth.GetKitCloth();
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(cloth.GetPauseCount(), 1);
    EXPECT_TRUE(cloth.IsPaused());
    EXPECT_TRUE(kit->isSleeping());
    cloth.SetEnabled(true);
    EXPECT_EQ(cloth.GetPauseCount(), 0);
    EXPECT_FALSE(cloth.IsPaused());
    EXPECT_FALSE(kit->isSleeping());
    // A second load of an enabled cloth adds no request.
    cloth.OnLoaded(kOnLoadedDefault);
    EXPECT_EQ(cloth.GetPauseCount(), 0);
    cloth.SetEnabled(false);
    EXPECT_EQ(cloth.GetPauseCount(), 1);
    EXPECT_TRUE(cloth.IsPaused());
    EXPECT_TRUE(kit->isSleeping());
    // Disabling twice must not stack requests. With a count of 2, one SetEnabled(true) would bring
    // it only to 1 and the cloth would stay paused.
    cloth.SetEnabled(false);
    EXPECT_EQ(cloth.GetPauseCount(), 1);
}

TEST_F(ClothTest, PausingAnAsleepClothLeavesPausedFalseSoResumingDoesNotWakeIt)
{
    InteractiveCloth& cloth = MakeCloth(Sheet(), Vector3f(0, 0, 0));
    NxCloth* kit = cloth.GetKitCloth();
    kit->putToSleep();
    // True adds a pause request and false takes one away.
    cloth.ChangePauseCount(true);
    // IsPaused doesn't simply mean that the count is above zero. It stays false here because the
    // cloth was asleep already, and that is how the resume below knows to leave it asleep.
    EXPECT_FALSE(cloth.IsPaused());
    // Interactive cloth holds still and touches nothing while paused, asleep or not.
    EXPECT_TRUE(Flag(cloth, NX_CLF_STATIC));
    EXPECT_TRUE(Flag(cloth, NX_CLF_DISABLE_COLLISION));
    cloth.ChangePauseCount(false);
    EXPECT_TRUE(kit->isSleeping());
    EXPECT_FALSE(Flag(cloth, NX_CLF_STATIC));
    EXPECT_FALSE(Flag(cloth, NX_CLF_DISABLE_COLLISION));
}

TEST_F(ClothTest, RandomAccelerationStaysInItsAmplitudeAndRestartsFromSeedOneAfterALevelLoad)
{
    InteractiveCloth& cloth = MakeCloth(Sheet(), Vector3f(0, 0, 0));
    // Zero amplitude on y and z makes those components exactly 0 on each step, so they can be
    // compared without a tolerance.
    cloth.SetRandomAcceleration(Vector3f(2, 0, 0));
    NxCloth* kit = cloth.GetKitCloth();
    // Runs fixed updates and collects the x acceleration that each one gives the kit cloth,
    // checking the bounds on the way.
    const auto steps = [&](int count) {
        std::vector<float> xs;
        for (int i = 0; i < count; ++i)
        {
            cloth.FixedUpdate();
            const NxVec3 a = kit->getExternalAcceleration();
            EXPECT_EQ(a.y, 0.0f);
            EXPECT_EQ(a.z, 0.0f);
            EXPECT_GE(a.x, -2.0f);
            EXPECT_LE(a.x, 2.0f);
            xs.push_back(a.x);
        }
        return xs;
    };
    // Moves the generator on from its starting state, so the sequences below can match only if the
    // level-load callback really restarts it.
    steps(5);
    GetGlobalCallbacks().arrays[kAfterLevelLoadedCallbacks].Invoke();
    const std::vector<float> first = steps(4);
    GetGlobalCallbacks().arrays[kAfterLevelLoadedCallbacks].Invoke();
    EXPECT_EQ(steps(4), first);
    // The first draw after seeding with 1, by the generator's own rule.
    uint32_t x = 1, y = 0x6C078966u, z = 0x714ACB3Fu, w = 0xDBFFE6DCu;
    // One xorshift step by hand: t is 1 ^ 2048 = 2049, and the new w is 0xDBFFF5AA.
    const uint32_t t = x ^ (x << 11);
    x = y, y = z, z = w;
    w = w ^ (w >> 19) ^ t ^ (t >> 8);
    // Keeps the low 23 bits and divides by their largest value, so u runs from 0 to 1 with both
    // ends included. Here the bits are 8385962, giving u of about 0.99968.
    const float u = float(w & 0x7FFFFF) * (1.0f / 8388607.0f);
    // Blends from +2 at u = 0 to -2 at u = 1. This draw lands at about -1.9987, just inside the
    // lower bound.
    EXPECT_FLOAT_EQ(first[0], 2 * (1 - u) - 2 * u);
}

TEST_F(ClothTest, TheTearFactorDecidesReserveFlagAndKitFactorAndTheMeshIsAlwaysCookedTearable)
{
    // For one tear factor: the expected size of the position buffer, whether the cloth can tear,
    // and the factor the kit cloth should report.
    struct Case
    {
        float tearFactor;
        size_t room;
        bool tearable;
        float kitFactor;
    };
    // The 25-vertex sheet gets room for 50 once the factor is above 0. The kit factor is 3 for a
    // setting of 2, while 0 and 0.5 both read 1.5, so a small setting doesn't lower it below that
    // value.
    const Case cases[] = {{0, 25, false, 1.5f}, {0.5f, 50, true, 1.5f}, {2, 50, true, 3}};
    for (const Case& c : cases)
    {
        InteractiveCloth& cloth = MakeCloth(Sheet(), Vector3f(0, 0, 0), [&](InteractiveCloth& ic) {
            ic.SetTearFactor(c.tearFactor);
            ic.SetAttachmentTearFactor(0.5f);
        });
        ASSERT_NE(cloth.GetKitCloth(), nullptr);
        EXPECT_EQ(cloth.GetMeshData().m_SimulatedPositions.size(), c.room) << c.tearFactor;
        EXPECT_EQ(cloth.GetMeshData().m_ParentIndices.empty(), !c.tearable) << c.tearFactor;
        EXPECT_EQ(Flag(cloth, NX_CLF_TEARABLE), c.tearable) << c.tearFactor;
        EXPECT_EQ(cloth.GetKitCloth()->getTearFactor(), c.kitFactor) << c.tearFactor;
        EXPECT_EQ(cloth.GetKitCloth()->getAttachmentTearFactor(), 1.5f) << c.tearFactor;
        // Holds for factor 0 too, so the cooked mesh doesn't tell whether a cloth can tear; the
        // cloth's own flag does.
        EXPECT_TRUE(cloth.GetKitCloth()->getClothMesh()->isTearable()) << c.tearFactor;
    }
}

TEST_F(ClothTest, TearabilityDensityAndMeshChangesRebuildTheClothAndNothingElseDoes)
{
    // A sheet of 2 x 2 quads has 9 vertices against the usual 25, so the count at the end shows
    // which mesh is in use.
    Mesh& other = Sheet(2);
    InteractiveCloth& cloth = MakeCloth(Sheet(), Vector3f(0, 0, 0));
    // A value only the kit cloth holds (until the next fixed step) tells a
    // rebuild from an update.
    const auto mark = [&] { cloth.GetKitCloth()->setExternalAcceleration(NxVec3(0, 0, 7)); };
    // Fetches the kit cloth anew each time, because a rebuild replaces it. Comparing addresses
    // would be weaker, as a new cloth may be given the old one's memory.
    const auto rebuilt = [&] { return cloth.GetKitCloth()->getExternalAcceleration().z != 7; };
    struct Case
    {
        const char* name;
        std::function<void()> change;
        bool rebuilds;
    };
    // Order matters, since each case starts from what the last one left. Tear factor rebuilds when
    // it crosses between 0 and a positive value, not when it goes from 1 to 2. The first density
    // case repeats the value the cloth starts with.
    const Case cases[] = {
        {"tear factor 0 to 1", [&] { cloth.SetTearFactor(1); }, true},
        {"tear factor 1 to 2", [&] { cloth.SetTearFactor(2); }, false},
        {"tear factor 2 to 0", [&] { cloth.SetTearFactor(0); }, true},
        {"the same density", [&] { cloth.SetDensity(1); }, false},
        {"another density", [&] { cloth.SetDensity(3); }, true},
        {"a load with the same mesh", [&] { cloth.OnLoaded(kOnLoadedDefault); }, false},
        {"a load with a new mesh",
         [&] {
             cloth.SetMesh(&other);
             cloth.OnLoaded(kOnLoadedDefault);
         },
         true},
    };
    for (const Case& c : cases)
    {
        // Set again for each case, since a rebuild in the one before would have lost the mark.
        mark();
        c.change();
        ASSERT_NE(cloth.GetKitCloth(), nullptr) << c.name;
        EXPECT_EQ(rebuilt(), c.rebuilds) << c.name;
    }
    // The last rebuild came from the new mesh, yet the kit cloth still carries the tear factor of
    // 0 (1.5 in the kit) and the density of 3 set earlier.
    EXPECT_EQ(cloth.GetKitCloth()->getTearFactor(), 1.5f);
    EXPECT_EQ(cloth.GetKitCloth()->getDensity(), 3.0f);
    EXPECT_EQ(cloth.GetMeshData().m_SimulatedVertexCount, 9u);
}

TEST_F(ClothTest, ATornClothLosesItsPressureForGood)
{
    InteractiveCloth& cloth = MakeCloth(Sheet(), Vector3f(0, 0, 0), [](InteractiveCloth& c) {
        c.SetPressure(1);
        c.SetTearFactor(1);
    });
    ASSERT_TRUE(Flag(cloth, NX_CLF_PRESSURE));
    // With the reported and processed counts not yet apart, a step must not mark the cloth as
    // torn. This is the baseline for the change below.
    cloth.FixedUpdate();
    EXPECT_FALSE(cloth.IsTorn());
    // The kit reported a vertex more than was processed.
    ClothMeshData& data = cloth.GetMeshData();
    // Stands in for a real tear: 26 reported against 25 processed. The next fixed step sees the
    // difference, marks the cloth as torn and drops the pressure flag.
    data.m_ReportedVertexCount = data.m_SimulatedVertexCount + 1;
    cloth.FixedUpdate();
    EXPECT_TRUE(cloth.IsTorn());
    EXPECT_FALSE(Flag(cloth, NX_CLF_PRESSURE));
    // The component still stores the new pressure, but the flag stays off because the cloth
    // remains torn.
    cloth.SetPressure(2);
    EXPECT_EQ(cloth.GetPressure(), 2.0f);
    EXPECT_FALSE(Flag(cloth, NX_CLF_PRESSURE));
}

TEST_F(ClothTest, AMeshThatGivesNoClothLeavesTheComponentWithoutAKitCloth)
{
    // Covers both cloths in this test, so the single cooking failure counted below also shows that
    // a null mesh is not reported as one.
    EngineLogCapture log;
    InteractiveCloth& none = MakeCloth(Sheet(), Vector3f(0, 0, 0), [](InteractiveCloth& c) { c.SetMesh(nullptr); });
    EXPECT_EQ(none.GetKitCloth(), nullptr);
    // A fixed step must get by without a kit cloth.
    none.FixedUpdate();
    // Every vertex at one point welds into one: nothing to cook.
    Object* object = Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    object->OnLoaded(kOnLoadedCreatedOrCloned);
    Own(*object);
    Mesh& point = *static_cast<Mesh*>(object);
    const Vector3f same[3] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    const Vector3f up[3] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    const uint32_t triangle[3] = {0, 1, 2};
    point.SetVertices(same, 3);
    point.SetNormals(up, 3);
    point.SetIndices(triangle, 3, 0, kPrimitiveTriangles);
    InteractiveCloth& welded = MakeCloth(point, Vector3f(0, 0, 0));
    EXPECT_EQ(welded.GetKitCloth(), nullptr);
    EXPECT_EQ(log.Count("Failed cooking cloth"), 1);
    // These calls have no kit cloth to act on. There is nothing to compare afterwards; the test
    // asks only that they return.
    welded.ChangePauseCount(true);
    welded.ChangePauseCount(false);
    welded.SetThickness(0.1f);
}

TEST_F(ClothTest, ASheetAttachedAlongOneEdgeToAStaticBoxHangsAndComesToRest)
{
    // 20 x 20 quads, 2 m square, lying flat; its first row sits inside the box.
    Ardyn::GameObject& holder = StaticBox(Vector3f(1, 0, 0), Vector3f(2.4f, 0.1f, 0.1f));
    // Rows are 2 / 20 = 0.1 m apart and the box reaches from z = -0.05 to 0.05, so only the row at
    // z = 0 is inside it. In x the box spans -0.2 to 2.2 and covers the whole edge.
    InteractiveCloth& cloth = MakeCloth(Sheet(20, 2), Vector3f(0, 0, 0), [&](InteractiveCloth& c) {
        c.SetDamping(0.05f);
        c.SetBendingStiffness(0.5f);
        c.GetAttachedColliders().push_back({&Get<BoxCollider>(holder), false, false});
    });
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    // The tests count 50 steps as one second, so the sheet has six seconds to swing down and
    // settle.
    Step(300);
    const std::vector<Vector3f> p = Positions(cloth);
    ASSERT_EQ(p.size(), 441u);
    // With 21 vertices to a row, indices 0 to 20 are the held row and 420 to 440 the free one.
    for (int i = 0; i <= 20; ++i)
    {
        // The held edge stays; the free edge hangs about two metres below it.
        EXPECT_NEAR(p[size_t(i)].y, 0, 0.02f) << i;
        EXPECT_NEAR(p[size_t(i)].z, 0, 0.02f) << i;
        EXPECT_LT(p[size_t(420 + i)].y, -1.8f) << i;
        EXPECT_GT(p[size_t(420 + i)].y, -2.3f) << i;
        EXPECT_NEAR(p[size_t(420 + i)].z, 0, 0.3f) << i;
    }
    // At rest: a further second moves nothing much.
    Step(50);
    const std::vector<Vector3f> later = Positions(cloth);
    // The largest distance travelled by a single vertex, so one restless corner can't hide in an
    // average.
    float moved = 0;
    for (size_t i = 0; i < p.size(); ++i)
        moved = std::max(moved, Magnitude(later[i] - p[i]));
    EXPECT_LT(moved, 0.02f);
}

TEST_F(ClothTest, ASheetDroppedOnASphereDrapesWithNoVertexDeeperThanItsThickness)
{
    Ardyn::GameObject& ball = Make("ball", Vector3f(0, 0, 0), "SphereCollider", nullptr);
    Get<SphereCollider>(ball).SetRadius(0.5f);
    // The offset of -1 in x and z centres the 2 m sheet over the ball. It starts 0.2 m above the
    // ball's top at y = 0.5.
    InteractiveCloth& cloth = MakeCloth(Sheet(16, 2), Vector3f(-1, 0.7f, -1), [](InteractiveCloth& c) {
        c.SetThickness(0.05f);
        c.SetDamping(0.1f);
    });
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    float deepest = 0;
    // Starts above the sheet's own height of 0.7, so the first vertex read replaces it.
    float lowest = 1;
    for (int step = 0; step < 150; ++step)
    {
        // Measures after each step and not just at the end, so a vertex that sinks in on impact
        // and is pushed out later still counts.
        Step();
        for (const Vector3f& q : Positions(cloth))
        {
            // The ball is centred on the origin, so a vertex's length is its distance from the
            // centre. One at 0.47 is 0.03 deep; a vertex outside gives a negative depth and is
            // ignored.
            deepest = std::max(deepest, 0.5f - Magnitude(q));
            lowest = std::min(lowest, q.y);
        }
    }
    EXPECT_LT(deepest, 0.05f);
    // It fell onto the ball, and its corners hang down past its equator.
    const std::vector<Vector3f> p = Positions(cloth);
    // Row 8, column 8 of 17 is the middle vertex, index 144. It must lie on the surface and, by
    // the next check, near the top, so a sheet that slid off fails.
    EXPECT_NEAR(Magnitude(p[8 * 17 + 8]), 0.5f, 0.05f);
    EXPECT_GT(p[8 * 17 + 8].y, 0.44f);
    EXPECT_LT(lowest, -0.1f);
}

TEST_F(ClothTest, ATearableSheetPulledApartByABodyTearsWithinItsReserve)
{
    Ardyn::GameObject& holder = StaticBox(Vector3f(0.5f, 0, 0), Vector3f(1.2f, 0.05f, 0.05f));
    // A heavy body holds the far edge and falls.
    Ardyn::GameObject& weight = Make("weight", Vector3f(0.5f, 0, 1), "BoxCollider", "Rigidbody", nullptr);
    Get<BoxCollider>(weight).SetSize(Vector3f(1.2f, 0.05f, 0.05f));
    Get<Rigidbody>(weight).SetMass(100);
    InteractiveCloth& cloth = MakeCloth(Sheet(8, 1), Vector3f(0, 0, 0), [&](InteractiveCloth& c) {
        c.SetTearFactor(0.5f);
        c.GetAttachedColliders().push_back({&Get<BoxCollider>(holder), false, false});
        // Two-way, so the cloth bears the weight, and not tearable, so the attachment can't give
        // way and the cloth itself has to.
        c.GetAttachedColliders().push_back({&Get<BoxCollider>(weight), true, false});
    });
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    // Held across the whole run; the counts are read through it again after each step.
    ClothMeshData& data = cloth.GetMeshData();
    const uint32_t before = data.m_SimulatedVertexCount;
    const size_t room = data.m_SimulatedPositions.size();
    // 9 x 9 = 81 vertices, with room for 162. Tearing adds vertices, and the loop checks that they
    // never outgrow this.
    ASSERT_EQ(room, 2u * before);
    for (int step = 0; step < 150; ++step)
    {
        Step();
        // Brings the counts and indices up to date before they are checked.
        cloth.ProcessMeshForRenderer();
        ASSERT_LE(data.m_SimulatedVertexCount, room);
        ASSERT_LE(data.m_SimulatedIndexCount, data.m_SimulatedIndices.size());
        // Each index must name a vertex in use. One that pointed into the spare room would draw a
        // triangle to a vertex that doesn't exist yet.
        for (uint32_t i = 0; i < data.m_SimulatedIndexCount; ++i)
            ASSERT_LT(data.m_SimulatedIndices[i], data.m_SimulatedVertexCount);
    }
    EXPECT_GT(data.m_SimulatedVertexCount, before);
    EXPECT_TRUE(cloth.IsTorn());
    // Each new vertex was split from an older one.
    for (uint32_t i = before; i < data.m_SimulatedVertexCount; ++i)
        EXPECT_LT(data.m_ParentIndices[i], i) << i;
    // Torn through: the weight fell away.
    EXPECT_LT(TransformOf(weight).GetPosition().y, -3.0f);
}
} // namespace
} // namespace PhysicsTests

namespace PhysicsTests
{
namespace
{
// Runs three combinations of the two-way and tearable flags and judges each by how far the body
// has dropped.
TEST_F(ClothTest, AttachmentsCarryHoldOrLetGoOfTheirBodiesByTheirFlags)
{
    // A strip hangs from a static bar along its first row; a body is
    // attached along its last row.
    struct Case
    {
        bool twoWay, tearable;
        float mass;
        // Where the body is after two seconds: held under the bar, or fallen.
        bool held;
    };
    // The two light cases differ only in the two-way flag, so that flag alone decides between held
    // and fallen. The third raises the mass to 50 so that the attachment gives way.
    const Case cases[] = {
        {true, false, 0.5f, true},   // pulls both ways: the cloth holds the body up
        {false, false, 0.5f, false}, // one way: the body carries the cloth's edge down with it
        {true, true, 50, false},     // tearable: a heavy body tears the attachment off
    };
    for (const Case& c : cases)
    {
        Ardyn::GameObject& bar = StaticBox(Vector3f(0.5f, 0, 0), Vector3f(1.2f, 0.05f, 0.05f));
        Ardyn::GameObject& body = Make("body", Vector3f(0.5f, -1, 0), "BoxCollider", "Rigidbody", nullptr);
        Get<BoxCollider>(body).SetSize(Vector3f(1.2f, 0.05f, 0.05f));
        Get<Rigidbody>(body).SetMass(c.mass);
        // Vertical, so the strip already hangs from y = 0 to -1. Its last row starts inside the
        // body and the first inside the bar, and the cloth needn't swing into place.
        Mesh& strip = MakeSheetMesh(4, 1, true);
        Own(strip);
        InteractiveCloth& cloth = MakeCloth(strip, Vector3f(0, 0, 0), [&](InteractiveCloth& ic) {
            ic.GetAttachedColliders().push_back({&Get<BoxCollider>(bar), false, false});
            ic.GetAttachedColliders().push_back({&Get<BoxCollider>(body), c.twoWay, c.tearable});
        });
        ASSERT_NE(cloth.GetKitCloth(), nullptr);
        Step(100);
        // The body starts at -1. A held one may sink by up to half a metre as the cloth stretches,
        // while a free one falls some 20 m in two seconds, so the limits of -1.5 and -5 lie well
        // apart.
        const float y = TransformOf(body).GetPosition().y;
        if (c.held)
            EXPECT_GT(y, -1.5f) << c.twoWay << c.tearable;
        else
            EXPECT_LT(y, -5.0f) << c.twoWay << c.tearable;
        // Ends this case's scene before the next one builds its bar and body in the same place.
        // The references made above must not be used after it, and the framework calls TearDown
        // again once the test body returns.
        TearDown();
    }
}
} // namespace
} // namespace PhysicsTests
