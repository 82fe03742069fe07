/*
 * Turns raw sensor readings into the content orientation and files them for the engine.
 * Accelerometer samples are pushed by the sensor queue into OnAccelerometerData, while gyroscope
 * and device motion are pulled once per frame by UpdateMotionSensors. Location and heading reports
 * are stored in the same shared state, which outlives a stop of the sensors. Starting creates the
 * queue and the manager, and stopping releases them, so the manager pointer doubles as the started
 * mark.
 */
#include "Classes/Input/MotionSensors.h"

#include <cmath>
#include <memory>

#include "Classes/Input/InputStores.h"
#include "Classes/ProgramEntry.h"
#include "Classes/UI/ContentOrientation.h"
#include "Platform/Shell/MotionManager.h"
#include "Platform/Shell/OperationQueue.h"
#include "Runtime/Player/PlayerSettings.h"

namespace
{
// Sine and cosine of 45 degrees, the half angle of a quarter turn in a quaternion.
const float kHalfRoot = 0.70710677f;

struct SensorState
{
    std::unique_ptr<ShellOperationQueue> queue;
    std::unique_ptr<ShellMotionManager> manager;
    float gyroUpdateInterval = 0.0f;
    LocationState location;
};

SensorState& Sensors()
{
    static SensorState state;
    return state;
}

void Rotated(float out[3], double x, double y, double z)
{
    out[0] = float(x);
    out[1] = float(y);
    out[2] = float(z);
    RotateToContentOrientation(GetContentOrientation(), out[0], out[1]);
}
} // namespace

void RotateToContentOrientation(int orientation, float& x, float& y)
{
    // Both inputs are copied first because x and y are overwritten in turn. Orientation 2 is a
    // half turn; 3 and 4 are opposite quarter turns, so (1, 0) becomes (0, 1) in 3 and (0, -1) in
    // 4.
    const float inX = x;
    const float inY = y;
    switch (orientation)
    {
    case 2:
        x = -inX;
        y = -inY;
        break;
    case 3:
        x = -inY;
        y = inX;
        break;
    case 4:
        x = inY;
        y = -inX;
        break;
    default:
        break;
    }
}

void RotateAttitudeToContentOrientation(int orientation, float q[4])
{
    // The factor is a unit quaternion about the z axis in x, y, z, w order, so multiplying by it
    // keeps the length of q.
    float a[4];
    switch (orientation)
    {
    case 2:
        a[0] = 0, a[1] = 0, a[2] = 1, a[3] = 0;
        break;
    case 3:
        a[0] = 0, a[1] = 0, a[2] = kHalfRoot, a[3] = -kHalfRoot;
        break;
    case 4:
        a[0] = 0, a[1] = 0, a[2] = -kHalfRoot, a[3] = -kHalfRoot;
        break;
    default:
        return;
    }
    // Quaternion product with q on the left; swapping the factors would give another rotation. The
    // results go to locals because each of the four lines needs the old q. An identity q in
    // orientation 3 yields (0, 0, 0.7071, -0.7071).
    const float x = q[3] * a[0] + q[0] * a[3] + q[1] * a[2] - q[2] * a[1];
    const float y = q[3] * a[1] - q[0] * a[2] + q[1] * a[3] + q[2] * a[0];
    const float z = q[3] * a[2] + q[0] * a[1] - q[1] * a[0] + q[2] * a[3];
    const float w = q[3] * a[3] - q[0] * a[0] - q[1] * a[1] - q[2] * a[2];
    q[0] = x, q[1] = y, q[2] = z, q[3] = w;
}

void InitMotionSensorDefaults()
{
    // Replaces the whole record, so stored positions, headings and both statuses return to their
    // defaults.
    Sensors().location = LocationState();
}

int GetAccelerometerFrequency()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    // Missing settings give 0, which StartMotionSensors takes as accelerometer off.
    return settings != nullptr ? settings->accelerometerFrequency : 0;
}

void StartMotionSensors()
{
    SensorState& state = Sensors();
    if (state.queue == nullptr)
        state.queue.reset(new ShellOperationQueue);
    // Remembers whether this call made the manager. A repeated call while started applies the
    // gyroscope part again but leaves the running accelerometer alone.
    const bool created = state.manager == nullptr;
    if (created)
    {
        state.manager.reset(new ShellMotionManager);
        // Must come before the accelerometer starts, or the first sample would be measured against
        // a timestamp from the previous run.
        ForgetAccelerationTimestamp();
    }
    ShellMotionManager& manager = *state.manager;
    if (GetGyroscopeUse())
    {
        if (manager.isGyroAvailable())
        {
            manager.startGyroUpdates();
            manager.setGyroUpdateInterval(state.gyroUpdateInterval);
        }
        if (manager.isDeviceMotionAvailable())
        {
            manager.startDeviceMotionUpdates();
            manager.setDeviceMotionUpdateInterval(state.gyroUpdateInterval);
        }
    }
    if (created && manager.isAccelerometerAvailable())
    {
        // Read only when the manager is created, so a changed frequency takes effect after a stop
        // and a new start. A setting of 50 gives an interval of 0.02 seconds.
        const int frequency = GetAccelerometerFrequency();
        if (frequency >= 1)
        {
            manager.startAccelerometerUpdates(*state.queue, OnAccelerometerData);
            manager.setAccelerometerUpdateInterval(1.0 / double(frequency));
        }
    }
}

void StopMotionSensors()
{
    SensorState& state = Sensors();
    if (state.manager != nullptr)
    {
        state.manager->stopGyroUpdates();
        state.manager->stopDeviceMotionUpdates();
        state.manager->stopAccelerometerUpdates();
        // The manager goes before the queue, since the accelerometer updates were started with a
        // reference to that queue.
        state.manager.reset();
    }
    state.queue.reset();
}

ShellMotionManager* GetMotionManager()
{
    return Sensors().manager.get();
}

void FlushMotionSensorSamples()
{
    // Without a queue there is nothing to wait for and the call returns at once.
    if (Sensors().queue != nullptr)
        Sensors().queue->WaitUntilAllOperationsAreFinished();
}

bool AreMotionSensorsStarted()
{
    return Sensors().manager != nullptr;
}

void OnAccelerometerData(const ShellAccelerometerData* data)
{
    // Null data still files a sample, with zeros for the vector and the timestamp.
    float x = data != nullptr ? float(data->x) : 0.0f;
    float y = data != nullptr ? float(data->y) : 0.0f;
    const float z = data != nullptr ? float(data->z) : 0.0f;
    // The turn is applied on delivery, so a sample keeps the orientation that held when it
    // arrived.
    RotateToContentOrientation(GetContentOrientation(), x, y);
    QueueAcceleration(x, y, z, data != nullptr ? data->timestamp : 0.0);
}

void UpdateMotionSensors()
{
    ShellMotionManager* manager = Sensors().manager.get();
    // These resting values are written at the end even when there is no manager or no reading, so
    // old motion does not linger after the sensors stop.
    float rate[3] = {0, 0, 0};
    float unbiased[3] = {0, 0, 0};
    float user[3] = {0, 0, 0};
    float gravity[3] = {0, 0, 0};
    float attitude[4] = {0, 0, 0, 1};
    bool hasAttitude = false;
    if (manager != nullptr)
    {
        ShellGyroData gyro;
        if (manager->gyroData(gyro))
            Rotated(rate, gyro.rotationRate[0], gyro.rotationRate[1], gyro.rotationRate[2]);
        ShellDeviceMotion motion;
        if (manager->deviceMotion(motion))
        {
            if (motion.hasAttitude)
            {
                hasAttitude = true;
                for (int i = 0; i < 4; ++i)
                    attitude[i] = float(motion.attitude[i]);
            }
            // The unbiased rate comes from device motion, while the plain rate above comes from
            // the gyroscope itself, so one can be present without the other.
            Rotated(unbiased, motion.rotationRate[0], motion.rotationRate[1], motion.rotationRate[2]);
            Rotated(user, motion.userAcceleration[0], motion.userAcceleration[1], motion.userAcceleration[2]);
            Rotated(gravity, motion.gravity[0], motion.gravity[1], motion.gravity[2]);
        }
    }
    // Without a measured attitude it stays the identity in every orientation.
    if (hasAttitude)
        RotateAttitudeToContentOrientation(GetContentOrientation(), attitude);
    SetGyroRotationRate(rate[0], rate[1], rate[2]);
    SetGyroRotationRateUnbiased(unbiased[0], unbiased[1], unbiased[2]);
    SetGyroUserAcceleration(user[0], user[1], user[2]);
    SetGyroGravity(gravity[0], gravity[1], gravity[2]);
    SetGyroAttitude(attitude[0], attitude[1], attitude[2], attitude[3]);
}

const LocationState& GetLocationState()
{
    return Sensors().location;
}

void SetLastLocation(double timestamp, float latitude, float longitude, float altitude, float horizontalAccuracy,
                     float verticalAccuracy)
{
    // Changes the values only; the status is set by OnLocationUpdate, so storing a location here
    // does not mark the service as running.
    LocationState& state = Sensors().location;
    state.locationTimestamp = timestamp;
    state.latitude = latitude;
    state.longitude = longitude;
    state.altitude = altitude;
    state.horizontalAccuracy = horizontalAccuracy;
    state.verticalAccuracy = verticalAccuracy;
}

void SetLastHeading(float magneticHeading, float trueHeading, float x, float y, float z, double timestamp)
{
    LocationState& state = Sensors().location;
    state.magneticHeading = magneticHeading;
    state.trueHeading = trueHeading;
    state.rawHeading[0] = x;
    state.rawHeading[1] = y;
    state.rawHeading[2] = z;
    state.headingTimestamp = timestamp;
}

void OnLocationUpdate(double timestamp, double latitude, double longitude, double altitude,
                      double horizontalAccuracy, double verticalAccuracy)
{
    Sensors().location.status = LocationState::kRunning;
    // Coordinates narrow to float for the stored state, while the timestamp stays double.
    SetLastLocation(timestamp, float(latitude), float(longitude), float(altitude), float(horizontalAccuracy),
                    float(verticalAccuracy));
}

void OnHeadingUpdate(double magneticHeading, double trueHeading, double x, double y, double z, double timestamp)
{
    Sensors().location.headingStatus = LocationState::kRunning;
    const int orientation = GetContentOrientation();
    float raw[3];
    Rotated(raw, x, y, z);
    // The heading turns with the content: the offset is the angle to subtract for each
    // orientation, and stays 0 for others.
    float offset = 0.0f;
    if (orientation == 2)
        offset = -180.0f;
    else if (orientation == 3)
        offset = -270.0f;
    else if (orientation == 4)
        offset = -90.0f;
    // Adding 360 first keeps the sum positive for headings from 0 up, since fmod keeps the sign of
    // its first argument. In orientation 3 a heading of 90 gives 90 + 360 - 270 = 180; in
    // orientation 2 a heading of 270 gives 450, which wraps to 90.
    const float magnetic = std::fmod(float(magneticHeading) + 360.0f + offset, 360.0f);
    const float trueNorth = std::fmod(float(trueHeading) + 360.0f + offset, 360.0f);
    SetLastHeading(magnetic, trueNorth, raw[0], raw[1], raw[2], timestamp);
}

bool ShouldDisplayHeadingCalibration()
{
    return false;
}

void OnLocationFailed()
{
    // One failure marks both location and heading but keeps their last values; the next update of
    // either kind sets its own status back to running.
    Sensors().location.status = LocationState::kFailed;
    Sensors().location.headingStatus = LocationState::kFailed;
}
