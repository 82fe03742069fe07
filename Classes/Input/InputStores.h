#pragma once

// What the motion sensors and game controllers write for the engine to read
// each frame: the accelerometer samples of the current frame (filled on the
// sensor thread, so guarded by the input mutex), the gyroscope state, and
// joystick axes and keys passed on to the input manager.

#include <vector>

struct AccelerationEvent
{
    float x, y, z;   // in g
    float deltaTime; // seconds since the previous sample
};

struct GyroscopeState
{
    float rotationRate[3] = {0, 0, 0};
    float rotationRateUnbiased[3] = {0, 0, 0};
    float gravity[3] = {0, 0, 0};
    float userAcceleration[3] = {0, 0, 0};
    float attitude[4] = {0, 0, 0, 1}; // x, y, z, w
};

// A sample taken in a new frame first clears the previous frame's samples.
// Any thread.
void QueueAcceleration(float x, float y, float z, double timestamp);
void ClearAccelerationEvents();
// The next sample counts as the first one (delta time 0): the sensor
// started anew and its clock has another origin.
void ForgetAccelerationTimestamp();
std::vector<AccelerationEvent> GetAccelerationEvents();
// The newest sample (zero when there is none).
void GetAcceleration(float out[3]);

const GyroscopeState& GetGyroscopeState();
void SetGyroRotationRate(float x, float y, float z);
void SetGyroRotationRateUnbiased(float x, float y, float z);
void SetGyroGravity(float x, float y, float z);
void SetGyroUserAcceleration(float x, float y, float z);
void SetGyroAttitude(float x, float y, float z, float w);

void SetJoystickAxisValue(int joystick, int axis, float value);
void SetKeyStateByCode(int keyCode, bool pressed);
// 0 for an unknown name.
int KeyCodeFromName(const char* name);
