/*
 * Delivers accelerometer samples to a handler on an operation queue and keeps the latest injected
 * gyroscope and motion values for reading. Samples come from a sampling thread, when an SDL sensor
 * was opened, or from InjectAcceleration; both go through Deliver, which queues a copy. One mutex
 * guards the queue pointer, handler, interval and motion values between the threads. Starting
 * first stops any earlier run, and stopping ends the sampler before it detaches the queue and
 * drains it.
 */
#include "Platform/Shell/MotionManager.h"

#include <SDL.h>

#include <chrono>

#include "Platform/Shell/InputDeviceNodes.h"
#include "Platform/Shell/OperationQueue.h"

namespace
{
// Atomic because managers set and clear it without a shared lock.
std::atomic<ShellMotionManager*> gCurrent{nullptr};
}

double ShellSensorTime()
{
    // The steady clock does not jump when the system time is set, so differences between
    // timestamps stay meaningful.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

ShellMotionManager* ShellMotionManager::Current()
{
    return gCurrent.load();
}

ShellMotionManager::ShellMotionManager(const std::string& deviceFolder)
{
    // Without a device node SDL has no sensor to find, and asking would load
    // it and its libraries for nothing.
    if (ShellInputDeviceNodesPresent(deviceFolder) && SDL_InitSubSystem(SDL_INIT_SENSOR) == 0)
    {
        m_SensorSubsystem = true;
        // The first accelerometer listed is used. Without one, m_Sensor stays null and only
        // injected samples arrive.
        for (int i = 0; i < SDL_NumSensors(); ++i)
        {
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL)
            {
                m_Sensor = SDL_SensorOpen(i);
                break;
            }
        }
    }
    gCurrent.store(this);
}

ShellMotionManager::~ShellMotionManager()
{
    // The sampler thread uses the sensor and this object, so it must have ended before either goes
    // away.
    stopAccelerometerUpdates();
    ShellMotionManager* self = this;
    // Clears the pointer only if it still names this manager; a newer one stays current.
    gCurrent.compare_exchange_strong(self, nullptr);
    if (m_Sensor != nullptr)
        SDL_SensorClose(static_cast<SDL_Sensor*>(m_Sensor));
    if (m_SensorSubsystem)
        SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

void ShellMotionManager::startAccelerometerUpdates(ShellOperationQueue& queue, AccelerometerHandler handler)
{
    stopAccelerometerUpdates();
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Queue = &queue;
        m_Handler = std::move(handler);
    }
    // The queue and handler are in place before the thread starts, so its first sample already has
    // somewhere to go.
    if (m_Sensor != nullptr)
    {
        m_Sampling = true;
        m_Sampler = std::thread([this] { SampleSensor(); });
    }
}

void ShellMotionManager::setAccelerometerUpdateInterval(double seconds)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Interval = seconds;
}

void ShellMotionManager::stopAccelerometerUpdates()
{
    // The flag is cleared before the join, or the sampler would loop forever. The join waits out
    // at most the sampler's current round, including its sleep, and happens without the mutex,
    // which that round needs.
    m_Sampling = false;
    if (m_Sampler.joinable())
        m_Sampler.join();
    // Taking the queue pointer out under the lock makes Deliver drop later samples. The wait below
    // runs unlocked, because queued operations lock the mutex to fetch the handler. On the queue's
    // own thread the wait is skipped, as it would wait for itself.
    ShellOperationQueue* queue = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        queue = m_Queue;
        m_Queue = nullptr;
    }
    // Samples already handed to the queue are delivered before the handler
    // goes away.
    if (queue != nullptr && !queue->IsQueueThread())
        queue->WaitUntilAllOperationsAreFinished();
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Handler = nullptr;
}

void ShellMotionManager::Deliver(const ShellAccelerometerData* data)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Queue == nullptr)
        return;
    const bool hasData = data != nullptr;
    // The caller's sample lives on its stack and is gone when the operation runs, so it is copied.
    // A null sample travels as hasData false.
    const ShellAccelerometerData copy = hasData ? *data : ShellAccelerometerData{0, 0, 0, ShellSensorTime()};
    m_Queue->AddOperation(
        [this, copy, hasData]
        {
            // The handler is looked up when the operation runs and called outside the lock, so it
            // may call this manager's methods itself.
            AccelerometerHandler handler;
            {
                std::lock_guard<std::mutex> inner(m_Mutex);
                handler = m_Handler;
            }
            if (handler)
                handler(hasData ? &copy : nullptr);
        });
}

void ShellMotionManager::SampleSensor()
{
    while (m_Sampling)
    {
        // Read afresh each round, so a new interval takes effect after the current sleep. Zero or
        // less falls back to 60 samples per second.
        double interval = 0.0;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            interval = m_Interval;
        }
        float values[3] = {0, 0, 0};
        // SDL_SensorGetData returns the values of the last update, so the update comes first. A
        // reading of 9.80665 becomes 1 g.
        SDL_SensorUpdate();
        if (SDL_SensorGetData(static_cast<SDL_Sensor*>(m_Sensor), values, 3) == 0)
        {
            // SDL reports metres per second squared; the engine counts in g.
            const ShellAccelerometerData data{values[0] / SDL_STANDARD_GRAVITY, values[1] / SDL_STANDARD_GRAVITY,
                                              values[2] / SDL_STANDARD_GRAVITY, ShellSensorTime()};
            Deliver(&data);
        }
        else
            Deliver(nullptr);
        std::this_thread::sleep_for(std::chrono::duration<double>(interval > 0.0 ? interval : 1.0 / 60.0));
    }
}

void ShellMotionManager::InjectAcceleration(double x, double y, double z)
{
    const ShellAccelerometerData data{x, y, z, ShellSensorTime()};
    Deliver(&data);
}

bool ShellMotionManager::isGyroAvailable() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_HasGyro;
}

bool ShellMotionManager::isDeviceMotionAvailable() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_HasDeviceMotion;
}

bool ShellMotionManager::gyroData(ShellGyroData& data) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_HasGyro)
        return false;
    data = m_Gyro;
    return true;
}

bool ShellMotionManager::deviceMotion(ShellDeviceMotion& motion) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_HasDeviceMotion)
        return false;
    motion = m_DeviceMotion;
    return true;
}

void ShellMotionManager::InjectGyroData(const ShellGyroData& data)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Nothing resets the flag: after one injection the data stays available, and later ones
    // replace it.
    m_HasGyro = true;
    m_Gyro = data;
}

void ShellMotionManager::InjectDeviceMotion(const ShellDeviceMotion& motion)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_HasDeviceMotion = true;
    m_DeviceMotion = motion;
}
