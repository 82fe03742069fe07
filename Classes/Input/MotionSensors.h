#pragma once

// The motion sensors, location and heading in the engine's input state.
// Every vector and the attitude are turned into the frame of the view's
// content orientation. Main thread, except the accelerometer handler, which
// runs on the sensor queue's thread.

struct LocationState
{
    enum Status
    {
        kStopped = 0,
        kInitializing = 1,
        kRunning = 2,
        kFailed = 3,
    };
    int status = kStopped;
    int headingStatus = kStopped;
    float desiredAccuracy = 1000.0f;
    float distanceFilter = 500.0f;
    float magneticHeading = 0, trueHeading = 0;
    float rawHeading[3] = {0, 0, 0};
    double headingTimestamp = 0;
    double locationTimestamp = 0;
    float latitude = 0, longitude = 0, altitude = 0, horizontalAccuracy = 0, verticalAccuracy = 0;
};

// (x, y) of a vector as seen in the content orientation; z never changes.
void RotateToContentOrientation(int orientation, float& x, float& y);
// q times the fixed quaternion of the orientation (unchanged for portrait).
void RotateAttitudeToContentOrientation(int orientation, float q[4]);

void InitMotionSensorDefaults();
// Once the engine's graphics are up: the accelerometer at the player
// settings' frequency (off when it is below 1).
void StartMotionSensors();
void StopMotionSensors();
// Once per frame, before touches: gyroscope and device motion.
void UpdateMotionSensors();
bool AreMotionSensorsStarted();
// Returns once the samples the sensor has delivered so far are filed.
void FlushMotionSensorSamples();
// The sensor stand-in the accelerometer samples come from (null when the
// sensors are stopped).
class ShellMotionManager;
ShellMotionManager* GetMotionManager();

// The accelerometer handler (exposed for the sensor stand-in's tests).
struct ShellAccelerometerData;
void OnAccelerometerData(const ShellAccelerometerData* data);

const LocationState& GetLocationState();
void SetLastLocation(double timestamp, float latitude, float longitude, float altitude, float horizontalAccuracy,
                     float verticalAccuracy);
void SetLastHeading(float magneticHeading, float trueHeading, float x, float y, float z, double timestamp);
// What the location service reports.
void OnLocationUpdate(double timestamp, double latitude, double longitude, double altitude,
                      double horizontalAccuracy, double verticalAccuracy);
void OnHeadingUpdate(double magneticHeading, double trueHeading, double x, double y, double z, double timestamp);
bool ShouldDisplayHeadingCalibration();
void OnLocationFailed();

int GetAccelerometerFrequency();
