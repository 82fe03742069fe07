/*
 * Holds the sensor values between the code that produces them and the engine code that reads them.
 * Accelerometer samples collect per frame under a mutex, because they arrive on another thread,
 * and readers get copies. The gyroscope state has no lock and is handed out by reference. Joystick
 * axes and keys are not stored here but forwarded to the input manager, and are dropped while
 * there is none.
 */
#include "Classes/Input/InputStores.h"

#include "Classes/Input/TouchTable.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/KeyCodes.h"

namespace
{
struct AccelerationState
{
    Mutex mutex;
    std::vector<AccelerationEvent> events;
    float newest[3] = {0, 0, 0};
    // Zero means that there is no earlier sample to measure from.
    double previousTimestamp = 0.0;
    int frameAtLastAppend = -1;
};

AccelerationState& Acceleration()
{
    static AccelerationState state;
    return state;
}

GyroscopeState& Gyroscope()
{
    static GyroscopeState state;
    return state;
}

void Store(float* to, float x, float y, float z)
{
    to[0] = x;
    to[1] = y;
    to[2] = z;
}
} // namespace

void QueueAcceleration(float x, float y, float z, double timestamp)
{
    AccelerationState& state = Acceleration();
    Mutex::AutoLock lock(state.mutex);
    const int frame = GetTouchFrameCounter();
    // The first sample of a new frame discards the older ones, so the list never mixes frames;
    // further samples in the same frame are appended.
    if (frame != state.frameAtLastAppend)
    {
        state.events.clear();
        Store(state.newest, 0, 0, 0);
    }
    // The subtraction is done in double and only the small difference is narrowed. Timestamps
    // 10.00 and 10.02 give about 0.02; a first sample gives 0.
    const float deltaTime = state.previousTimestamp > 0.0 ? float(timestamp - state.previousTimestamp) : 0.0f;
    state.events.push_back({x, y, z, deltaTime});
    Store(state.newest, x, y, z);
    state.previousTimestamp = timestamp;
    state.frameAtLastAppend = frame;
}

void ClearAccelerationEvents()
{
    AccelerationState& state = Acceleration();
    Mutex::AutoLock lock(state.mutex);
    // The previous timestamp is kept, so the next sample's delta time still spans the gap.
    state.events.clear();
    Store(state.newest, 0, 0, 0);
}

void ForgetAccelerationTimestamp()
{
    AccelerationState& state = Acceleration();
    Mutex::AutoLock lock(state.mutex);
    state.previousTimestamp = 0.0;
}

std::vector<AccelerationEvent> GetAccelerationEvents()
{
    AccelerationState& state = Acceleration();
    Mutex::AutoLock lock(state.mutex);
    // The copy is made before the lock is released, so the caller can walk it while new samples
    // arrive.
    return state.events;
}

void GetAcceleration(float out[3])
{
    AccelerationState& state = Acceleration();
    Mutex::AutoLock lock(state.mutex);
    Store(out, state.newest[0], state.newest[1], state.newest[2]);
}

const GyroscopeState& GetGyroscopeState()
{
    // This is the live state, so a kept reference shows later updates.
    return Gyroscope();
}

void SetGyroRotationRate(float x, float y, float z)
{
    Store(Gyroscope().rotationRate, x, y, z);
}

void SetGyroRotationRateUnbiased(float x, float y, float z)
{
    Store(Gyroscope().rotationRateUnbiased, x, y, z);
}

void SetGyroGravity(float x, float y, float z)
{
    Store(Gyroscope().gravity, x, y, z);
}

void SetGyroUserAcceleration(float x, float y, float z)
{
    Store(Gyroscope().userAcceleration, x, y, z);
}

void SetGyroAttitude(float x, float y, float z, float w)
{
    float* attitude = Gyroscope().attitude;
    attitude[0] = x;
    attitude[1] = y;
    attitude[2] = z;
    attitude[3] = w;
}

void SetJoystickAxisValue(int joystick, int axis, float value)
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetJoystickPosition(joystick, axis, value);
}

void SetKeyStateByCode(int keyCode, bool pressed)
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetKeyState(keyCode, pressed);
}

int KeyCodeFromName(const char* name)
{
    return name != nullptr ? KeyCodeFromString(name) : 0;
}
