/*
 * Checks that the 2D physics settings and the 2D material repair bad values, survive being stored,
 * and reach Box2D's variables and the live world. Most tests edit the engine's own settings
 * object, which the fixture puts back afterwards. An edit of the tuning values is a plain write to
 * a struct, so OnLoaded or ApplyTuningValues has to follow before the library sees it. The storage
 * tests build separate objects, pass them through a byte buffer and destroy them themselves. Log
 * captures count the messages, which tells a silent repair from a reported one.
 */
#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_common.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Tests/Objects/EngineLogCapture.h"
#include "Tests/Physics2D/Physics2DTestEnvironment.h"

namespace Physics2DTests
{
namespace
{
// Takes a new object through Reset and OnLoaded, so it starts from its defaults. The cast is
// unchecked and relies on T::kClassID naming T's own class. The object is not in the fixture's
// list, so the caller has to destroy it.
template <class T> T* NewObject()
{
    Object* object = Object::CreateObjectByClassID(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    object->OnLoaded(kOnLoadedCreatedOrCloned);
    return static_cast<T*>(object);
}

// Writes the object and reads it back into a fresh one of its class, which
// is checked as a loaded object is.
template <class T> T* RoundTrip(T& source)
{
    // Reading overwrites the defaults of the fresh copy, and CheckConsistency has to come after it
    // to repair what was read. The caller ends up owning two objects, the source and the copy.
    dynamic_array<unsigned char> bytes(kMemTempAlloc);
    WriteObjectToMemory(source, bytes, 0);
    T* copy = NewObject<T>();
    ReadObjectFromMemory(*copy, bytes, 0);
    copy->CheckConsistency();
    return copy;
}

class Physics2DSettingsTest : public Physics2DTest
{
protected:
    // The settings are shared by the whole process, so a change made here lasts until TearDown
    // resets them.
    Physics2DSettings& Settings() { return *GetPhysics2DSettings(); }
};

TEST_F(Physics2DSettingsTest, LoadingSetsTheLibrarysTuningVariablesToTheDerivedValues)
{
    // The values differ from one another wherever two variables could be mixed up, such as the two
    // Baumgarte factors 0.25 and 0.5.
    Physics2DSettings::TuningValues& tuning = Settings().GetTuningValuesForEdit();
    tuning.velocityThreshold = 2.0f;
    tuning.maxLinearCorrection = 0.3f;
    tuning.maxAngularCorrection = 8.0f;
    tuning.maxTranslationSpeed = 100.0f;
    tuning.maxRotationSpeed = 360.0f;
    tuning.baumgarteScale = 0.25f;
    tuning.baumgarteTimeOfImpactScale = 0.5f;
    tuning.timeToSleep = 0.75f;
    tuning.linearSleepTolerance = 0.02f;
    tuning.angularSleepTolerance = 4.0f;
    Settings().CheckConsistency();
    Settings().OnLoaded(kOnLoadedDefault);

    // Angles are set in degrees while Box2D works in radians, so 360 becomes about 6.28319 and the
    // 8 degrees of angular correction become 0.1396263.
    const float maxRotation = 360.0f * 0.017453292f;
    const struct
    {
        const char* variable;
        float actual;
        float expected;
    } cases[] = {
        {"velocity threshold", b2_velocityThreshold, 2.0f},
        {"new fixtures' restitution threshold", b2FixtureDef().restitutionThreshold, 2.0f},
        {"max linear correction", b2_maxLinearCorrection, 0.3f},
        {"max angular correction", b2_maxAngularCorrection, 0.1396263f},
        {"max translation", b2_maxTranslation, 100.0f},
        {"max translation squared", b2_maxTranslationSquared, 10000.0f},
        {"max rotation", b2_maxRotation, maxRotation},
        {"max rotation squared", b2_maxRotationSquared, maxRotation * maxRotation},
        {"baumgarte", b2_baumgarte, 0.25f},
        {"time-of-impact baumgarte", b2_toiBaumgarte, 0.5f},
        {"time to sleep", b2_timeToSleep, 0.75f},
        {"linear sleep tolerance", b2_linearSleepTolerance, 0.02f},
        {"angular sleep tolerance", b2_angularSleepTolerance, 4.0f * 0.017453292f},
    };
    // The tolerance grows with the expected value because floats get coarser. For 10000 it is
    // 0.01, as neighbouring floats there lie about 0.001 apart, and for values up to 1 it stays at
    // 0.000001.
    for (const auto& c : cases)
        EXPECT_NEAR(c.actual, c.expected, 1e-6f * std::max(1.0f, c.expected)) << c.variable;
}

TEST_F(Physics2DSettingsTest, AStepFasterThanTheTranslationLimitIsCutToIt)
{
    // The limit compares the squared translation of one step with the
    // squared variable: 10 units per second over 0.02 s is 0.2 per step.
    Settings().GetTuningValuesForEdit().maxTranslationSpeed = 0.1f;
    Settings().ApplyTuningValues();
    Ardyn::GameObject& ball = Make("Ball", Vector3f(0, 0, 0), "Rigidbody2D", nullptr);
    // With gravity on, the limit would cut a slanted move. One step at 9.81 adds about 0.196
    // downwards to the speed of 10, which leaves x near 0.09998, outside the tolerance of 0.00001.
    Get<Rigidbody2D>(ball).SetGravityScale(0.0f);
    Get<Rigidbody2D>(ball).SetVelocity(Vector2f(10.0f, 0.0f));
    Step();
    // The squared step, 0.04, exceeds the squared limit, 0.01, so the move is scaled back to 0.1.
    // If the squared variable held the plain 0.1, then 0.04 would pass and the ball would reach
    // 0.2.
    EXPECT_NEAR(Get<Rigidbody2D>(ball).GetPosition().x, 0.1f, 1e-5f);
}

TEST_F(Physics2DSettingsTest, ConsistencyRepairsIterationsClampsFloatsAndRefusesNonFiniteValues)
{
    Settings().SetIterations(0, -3);
    Physics2DSettings::TuningValues& tuning = Settings().GetTuningValuesForEdit();
    // Finite values outside the range go to the nearest bound: 0 rises to 0.0001 and 5000000 falls
    // to 1000000.
    tuning.maxLinearCorrection = 0.0f;
    tuning.timeToSleep = 5000000.0f;
    // NaN compares false with everything, so a plain clamp can't be relied on to catch it.
    // Non-finite values are replaced instead: NaN gives 0.2 here, and infinity gives 360 rather
    // than an upper bound.
    tuning.baumgarteScale = std::numeric_limits<float>::quiet_NaN();
    tuning.maxRotationSpeed = std::numeric_limits<float>::infinity();
    // Created right before the check, so the counts below cover its messages and not those of the
    // setup.
    EngineLogCapture capture;
    Settings().CheckConsistency();

    EXPECT_EQ(Settings().GetVelocityIterations(), 1);
    EXPECT_EQ(Settings().GetPositionIterations(), 1);
    EXPECT_FLOAT_EQ(Settings().GetTuningValues().maxLinearCorrection, 0.0001f);
    EXPECT_FLOAT_EQ(Settings().GetTuningValues().timeToSleep, 1000000.0f);
    EXPECT_FLOAT_EQ(Settings().GetTuningValues().baumgarteScale, 0.2f);
    EXPECT_FLOAT_EQ(Settings().GetTuningValues().maxRotationSpeed, 360.0f);
    EXPECT_EQ(capture.Count("m_BaumgarteScale is not a finite number"), 1);
    EXPECT_EQ(capture.Count("m_MaxRotationSpeed is not a finite number"), 1);
    // The two entries are the two non-finite values counted above, which shows that the iteration
    // repairs and the clamps log nothing.
    EXPECT_EQ(capture.EntryCount(), 2);
}

TEST_F(Physics2DSettingsTest, StoredSettingsRoundTripAndAreRepairedWhenRead)
{
    Physics2DSettings* stored = NewObject<Physics2DSettings>();
    stored->SetIterations(0, -3);
    stored->IgnoreLayerCollision(3, 5, true);
    // Layers 31 and 0 use the highest and the lowest bit of a row, the places where a wrong shift
    // or a signed mask would show.
    stored->IgnoreLayerCollision(31, 0, true);
    stored->GetTuningValuesForEdit().maxAngularCorrection = 12.0f;
    stored->SetRaycastsHitTriggers(false);

    Physics2DSettings* read = RoundTrip(*stored);
    EXPECT_EQ(read->GetVelocityIterations(), 1);
    EXPECT_EQ(read->GetPositionIterations(), 1);
    EXPECT_FLOAT_EQ(read->GetTuningValues().maxAngularCorrection, 12.0f);
    EXPECT_FALSE(read->GetRaycastsHitTriggers());
    // Stops the test on a wrong size, since the loop below indexes 32 rows.
    ASSERT_EQ(read->GetLayerCollisionMatrix().size(), 32u);
    for (int a = 0; a < 32; ++a)
        EXPECT_EQ(read->GetLayerCollisionMatrix()[a], stored->GetLayerCollisionMatrix()[a]) << a;
    // The pairs are asked in the opposite order to the one they were set in, so both rows of a
    // pair must hold the bit. Layers 3 and 4 were never set and still collide.
    EXPECT_TRUE(read->GetIgnoreLayerCollision(5, 3));
    EXPECT_TRUE(read->GetIgnoreLayerCollision(0, 31));
    EXPECT_FALSE(read->GetIgnoreLayerCollision(3, 4));
    DestroyObjectImmediate(stored);
    DestroyObjectImmediate(read);
}

TEST_F(Physics2DSettingsTest, LayersOutsideTheMatrixLogTheErrorAndCollide)
{
    const struct
    {
        // 32 is the first number past the end and -1 the first before the start. The bad layer
        // stands on either side of the pair, so checking one argument alone would not be enough.
        int a, b;
    } cases[] = {{3, 40}, {-1, 0}, {32, 5}, {0, 32}};
    for (const auto& c : cases)
    {
        // A new capture for each pair keeps the expected counts at one.
        EngineLogCapture capture;
        // False means that the pair is not ignored, so a bad query falls back to colliding. The
        // setter also returns false, here for a refused change.
        EXPECT_FALSE(Settings().GetIgnoreLayerCollision(c.a, c.b)) << c.a << "," << c.b;
        EXPECT_FALSE(Settings().IgnoreLayerCollision(c.a, c.b, true)) << c.a << "," << c.b;
        EXPECT_EQ(capture.Count("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and 31"),
                  1);
        // The word Failed at the start matters: without it, this text would also be the tail of
        // the other message.
        EXPECT_EQ(capture.Count("Failed IgnoreLayerCollision : layer numbers must be between 0 and 31"), 1);
        for (const EngineLogCapture::Entry& entry : capture.GetEntries())
            EXPECT_EQ(entry.mode, unsigned(kLogModeError));
    }
    // Checked after all four refused calls. A layer number wrapped into the range would have
    // cleared a bit in some row. The test counts on starting from the default matrix, where all
    // pairs collide.
    for (int a = 0; a < 32; ++a)
        EXPECT_EQ(Settings().GetLayerCollisionMatrix()[a], 0xFFFFFFFFu) << "no bit changed";
}

TEST_F(Physics2DSettingsTest, AMaterialOutOfRangeLoadsClamped)
{
    PhysicsMaterial2D* material = NewObject<PhysicsMaterial2D>();
    EXPECT_FLOAT_EQ(material->GetFriction(), 0.4f);
    EXPECT_FLOAT_EQ(material->GetBounciness(), 0.0f);
    // Written unchecked, as a damaged or hand-edited file would hold them.
    dynamic_array<unsigned char> bytes(kMemTempAlloc);
    // RoundTrip can't be used here, because the bytes have to be changed between writing and
    // reading.
    WriteObjectToMemory(*material, bytes, 0);
    const float friction = -1.0f;
    const float bounciness = 2.0f;
    // The two floats end the record.
    std::memcpy(&bytes[bytes.size() - 8], &friction, 4);
    // Copied bytewise because a position in a byte buffer need not be aligned for a float.
    // Friction fills the four bytes before these.
    std::memcpy(&bytes[bytes.size() - 4], &bounciness, 4);
    PhysicsMaterial2D* read = NewObject<PhysicsMaterial2D>();
    ReadObjectFromMemory(*read, bytes, 0);
    // The clamp happens in this call, so it must follow the read. Friction goes from -1 up to 0,
    // and bounciness from 2 down to 1.
    read->CheckConsistency();
    EXPECT_FLOAT_EQ(read->GetFriction(), 0.0f);
    EXPECT_FLOAT_EQ(read->GetBounciness(), 1.0f);
    DestroyObjectImmediate(material);
    DestroyObjectImmediate(read);
}

TEST_F(Physics2DSettingsTest, GravityWakesDynamicBodiesThatFeelItAndZeroGravityWakesNone)
{
    Ardyn::GameObject& feels = Make("Feels", Vector3f(0, 0, 0), "Rigidbody2D", nullptr);
    Ardyn::GameObject& floats = Make("Floats", Vector3f(5, 0, 0), "Rigidbody2D", nullptr);
    // A gravity scale of zero leaves this body unaffected by any gravity, so a change gives no
    // reason to wake it.
    Get<Rigidbody2D>(floats).SetGravityScale(0.0f);
    Get<Rigidbody2D>(feels).Sleep();
    Get<Rigidbody2D>(floats).Sleep();

    // This is a real change from the default of -9.81, yet nothing wakes. A sleeping body needs no
    // update when there is no pull on it.
    Settings().SetGravity(Vector2f(0.0f, 0.0f));
    EXPECT_TRUE(Get<Rigidbody2D>(feels).IsSleeping());
    EXPECT_TRUE(Get<Rigidbody2D>(floats).IsSleeping());

    Settings().SetGravity(Vector2f(0.0f, -20.0f));
    EXPECT_FALSE(Get<Rigidbody2D>(feels).IsSleeping());
    EXPECT_TRUE(Get<Rigidbody2D>(floats).IsSleeping());
    EXPECT_FLOAT_EQ(GetPhysics2DWorld()->GetGravity().y, -20.0f);

    EngineLogCapture capture;
    Settings().SetGravity(Vector2f(std::numeric_limits<float>::quiet_NaN(), 0.0f));
    EXPECT_EQ(capture.Count("the gravity must be finite"), 1);
    // The refused vector had NaN in x and a valid 0 in y. Finding -20 still in y shows that the
    // vector is refused as a whole and not by component.
    EXPECT_FLOAT_EQ(GetPhysics2DWorld()->GetGravity().y, -20.0f);
}
} // namespace
} // namespace Physics2DTests
