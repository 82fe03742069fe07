/*
 * Feeds made-up accelerometer, gyroscope, device motion, heading and location values into the
 * input code and reads back what the engine would see. Sensor samples pass through the motion
 * manager and are picked up by a flush or an update, while headings and locations arrive through
 * direct callbacks. Most results depend on the content orientation, a global value the tests set
 * before the data is processed. Sensors, touch table and player settings are global as well, so
 * the fixture resets them around each test.
 */
#include "Classes/Input/InputStores.h"
#include "Classes/Input/MotionSensors.h"
#include "Classes/Input/TouchTable.h"
#include "Classes/UI/ContentOrientation.h"
#include "Platform/Shell/MotionManager.h"
#include "Runtime/Player/PlayerSettings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
class MotionSensorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetContentOrientation(1);
        ResetTouchTable();
        InitMotionSensorDefaults();
    }
    void TearDown() override
    {
        StopMotionSensors();
        SetContentOrientation(1);
        // Tests change the frequency in the shared player settings, so it goes back to 60 here
        // whatever a test set.
        GetPlayerSettings().accelerometerFrequency = 60;
    }
};

struct Vector
{
    float x, y;
};
} // namespace

TEST_F(MotionSensorTest, VectorsTurnWithTheContentOrientation)
{
    struct Case
    {
        // Orientation 1 leaves (x, y) alone, 2 negates both, 3 gives (-y, x) and 4 gives (y, -x).
        // For 3, (0.1, -0.9) becomes (0.9, 0.1). The unknown value 0 acts like 1.
        int orientation;
        Vector expected;
    } cases[] = {
        {1, {0.1f, -0.9f}}, {2, {-0.1f, 0.9f}}, {3, {0.9f, 0.1f}}, {4, {-0.9f, -0.1f}}, {0, {0.1f, -0.9f}},
    };
    for (const Case& c : cases)
    {
        float x = 0.1f;
        float y = -0.9f;
        RotateToContentOrientation(c.orientation, x, y);
        EXPECT_FLOAT_EQ(c.expected.x, x) << c.orientation;
        EXPECT_FLOAT_EQ(c.expected.y, y) << c.orientation;
    }
}

TEST_F(MotionSensorTest, AccelerometerSamplesFromTheSensorThreadAreTakenPerFrameAndTurned)
{
    GetPlayerSettings().accelerometerFrequency = 60;
    StartMotionSensors();
    ShellMotionManager* manager = GetMotionManager();
    ASSERT_NE(nullptr, manager);
    EXPECT_TRUE(manager->isAccelerometerActive());
    EXPECT_DOUBLE_EQ(1.0 / 60.0, manager->accelerometerUpdateInterval());

    SetContentOrientation(3);
    manager->InjectAcceleration(0.1, -0.9, 0.0);
    manager->InjectAcceleration(0.2, -0.8, 0.5);
    // Injected samples only count as this frame's events after the flush. Both are kept, in the
    // order they came, and turned for orientation 3; z stays as it was.
    FlushMotionSensorSamples();
    std::vector<AccelerationEvent> frame = GetAccelerationEvents();
    ASSERT_EQ(2u, frame.size());
    EXPECT_FLOAT_EQ(0.9f, frame[0].x);
    EXPECT_FLOAT_EQ(0.1f, frame[0].y);
    EXPECT_FLOAT_EQ(0.0f, frame[0].z);
    // With no earlier sample to measure from, the time step is exactly zero; later steps only have
    // to be non-negative, because they depend on the real clock.
    EXPECT_EQ(0.0f, frame[0].deltaTime); // the first sample ever
    EXPECT_GE(frame[1].deltaTime, 0.0f);
    EXPECT_FLOAT_EQ(0.5f, frame[1].z);

    // Ends the frame and drops its two samples, so the next flush yields one event and not three.
    // That one turns from (0, 1) to (-1, 0).
    AdvanceTouchPhases();
    manager->InjectAcceleration(0.0, 1.0, 0.0);
    FlushMotionSensorSamples();
    frame = GetAccelerationEvents();
    ASSERT_EQ(1u, frame.size());
    EXPECT_FLOAT_EQ(-1.0f, frame[0].x);
}

TEST_F(MotionSensorTest, AFrequencyBelowOneLeavesTheAccelerometerOff)
{
    GetPlayerSettings().accelerometerFrequency = 0;
    StartMotionSensors();
    // The manager exists even with the accelerometer off; a sample injected in that state never
    // turns into an event.
    ShellMotionManager* manager = GetMotionManager();
    ASSERT_NE(nullptr, manager);
    EXPECT_FALSE(manager->isAccelerometerActive());
    manager->InjectAcceleration(0.1, 0.1, 0.1);
    FlushMotionSensorSamples();
    EXPECT_TRUE(GetAccelerationEvents().empty());
}

TEST_F(MotionSensorTest, GyroscopeAndDeviceMotionAreReadEachFrameInTheContentOrientation)
{
    // No sensors started: zeros and the identity.
    UpdateMotionSensors();
    // This is a reference to the live state, so every later check sees the values of the latest
    // update.
    const GyroscopeState& gyro = GetGyroscopeState();
    EXPECT_EQ(0.0f, gyro.rotationRate[0]);
    EXPECT_EQ(1.0f, gyro.attitude[3]);

    GetPlayerSettings().accelerometerFrequency = 0;
    StartMotionSensors();
    ShellMotionManager* manager = GetMotionManager();
    // Without device motion the attitude is the identity in every orientation.
    for (int orientation = 1; orientation <= 4; ++orientation)
    {
        SetContentOrientation(orientation);
        UpdateMotionSensors();
        EXPECT_EQ(0.0f, gyro.attitude[2]) << orientation;
        EXPECT_EQ(1.0f, gyro.attitude[3]) << orientation;
    }

    // Gyroscope data fills rotationRate, while device motion fills the unbiased rate, gravity,
    // user acceleration and attitude. Orientation 2 negates x and y of each vector: (1, 2, 3) is
    // read as (-1, -2, 3).
    manager->InjectGyroData({{1.0, 2.0, 3.0}});
    ShellDeviceMotion motion;
    motion.rotationRate[0] = 4.0;
    motion.gravity[1] = -1.0;
    motion.userAcceleration[0] = 0.5;
    manager->InjectDeviceMotion(motion);
    SetContentOrientation(2);
    UpdateMotionSensors();
    EXPECT_FLOAT_EQ(-1.0f, gyro.rotationRate[0]);
    EXPECT_FLOAT_EQ(-2.0f, gyro.rotationRate[1]);
    EXPECT_FLOAT_EQ(3.0f, gyro.rotationRate[2]);
    EXPECT_FLOAT_EQ(-4.0f, gyro.rotationRateUnbiased[0]);
    EXPECT_FLOAT_EQ(1.0f, gyro.gravity[1]);
    EXPECT_FLOAT_EQ(-0.5f, gyro.userAcceleration[0]);
    // The identity attitude times the upside-down quaternion.
    EXPECT_FLOAT_EQ(1.0f, gyro.attitude[2]);
    // A half turn about z has the quaternion parts z = sin 90° = 1 and w = cos 90° = 0.
    EXPECT_FLOAT_EQ(0.0f, gyro.attitude[3]);

    SetContentOrientation(3);
    UpdateMotionSensors();
    // A quarter turn has parts of size sin 45° = 0.7071. Negating all four parts of a quaternion
    // gives the same rotation, but the check pins these signs.
    EXPECT_FLOAT_EQ(0.70710677f, gyro.attitude[2]);
    EXPECT_FLOAT_EQ(-0.70710677f, gyro.attitude[3]);
}

TEST_F(MotionSensorTest, HeadingsTurnWithTheContentOrientation)
{
    // Orientations 2, 3 and 4 add 180, 90 and 270 degrees, and the sum wraps at 360: 350 + 90 =
    // 440 becomes 80.
    struct Case
    {
        int orientation;
        float heading;
        float expected;
    } cases[] = {
        {1, 350, 350}, {2, 350, 170}, {3, 350, 80}, {4, 350, 260}, {3, 10, 100}, {4, 0, 270},
    };
    for (const Case& c : cases)
    {
        SetContentOrientation(c.orientation);
        OnHeadingUpdate(c.heading, c.heading + 1.0, 1.0, 2.0, 3.0, 1234.5);
        const LocationState& location = GetLocationState();
        EXPECT_FLOAT_EQ(c.expected, location.magneticHeading) << c.orientation << " " << c.heading;
        EXPECT_FLOAT_EQ(std::fmod(c.expected + 1.0f, 360.0f), location.trueHeading) << c.orientation;
        EXPECT_EQ(LocationState::kRunning, location.headingStatus);
        EXPECT_EQ(1234.5, location.headingTimestamp);
    }
    SetContentOrientation(3);
    OnHeadingUpdate(0, 0, 1.0, 2.0, 3.0, 0);
    // The raw field vector turns like any other vector in orientation 3: (1, 2) becomes (-2, 1)
    // and z is untouched.
    EXPECT_FLOAT_EQ(-2.0f, GetLocationState().rawHeading[0]);
    EXPECT_FLOAT_EQ(1.0f, GetLocationState().rawHeading[1]);
    EXPECT_FLOAT_EQ(3.0f, GetLocationState().rawHeading[2]);
    EXPECT_FALSE(ShouldDisplayHeadingCalibration());
}

TEST_F(MotionSensorTest, LocationUpdatesRunAndAFailureStopsBothServices)
{
    const LocationState& location = GetLocationState();
    EXPECT_EQ(LocationState::kStopped, location.status);
    EXPECT_FLOAT_EQ(1000.0f, location.desiredAccuracy);
    EXPECT_FLOAT_EQ(500.0f, location.distanceFilter);
    OnLocationUpdate(1.7e9, 52.5, 13.4, 34.0, 5.0, 8.0);
    EXPECT_EQ(LocationState::kRunning, location.status);
    EXPECT_EQ(1.7e9, location.locationTimestamp);
    EXPECT_FLOAT_EQ(52.5f, location.latitude);
    EXPECT_FLOAT_EQ(8.0f, location.verticalAccuracy);
    // One failure call marks location and heading alike as kFailed, a state distinct from the
    // initial kStopped.
    OnLocationFailed();
    EXPECT_EQ(LocationState::kFailed, location.status);
    EXPECT_EQ(LocationState::kFailed, location.headingStatus);
}
