#pragma once

// The motion sensors: accelerometer samples delivered to a handler on an
// operation queue at the update interval, and the gyroscope and device
// motion read on demand. The accelerometer is the machine's SDL sensor when
// it has one; samples can always be injected (tests, scripted input), and
// they reach the handler on the queue's thread just the same. This machine
// has no gyroscope: its data and device motion are there only once injected.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class ShellOperationQueue;

struct ShellAccelerometerData
{
    double x, y, z; // in g
    double timestamp;
};

struct ShellGyroData
{
    double rotationRate[3];
};

struct ShellDeviceMotion
{
    bool hasAttitude = true;
    double attitude[4] = {0, 0, 0, 1}; // quaternion x, y, z, w
    double rotationRate[3] = {0, 0, 0};
    double userAcceleration[3] = {0, 0, 0};
    double gravity[3] = {0, 0, 0};
};

class ShellMotionManager
{
public:
    // The handler gets null when a sample could not be read.
    typedef std::function<void(const ShellAccelerometerData* data)> AccelerometerHandler;

    // SDL's sensors are looked for only when deviceFolder holds an input
    // device node.
    explicit ShellMotionManager(const std::string& deviceFolder = "/dev");
    ~ShellMotionManager();
    ShellMotionManager(const ShellMotionManager&) = delete;
    ShellMotionManager& operator=(const ShellMotionManager&) = delete;

    // The manager made last and not yet destroyed, which injected samples
    // reach; null when there is none.
    static ShellMotionManager* Current();

    bool isAccelerometerAvailable() const { return true; }
    bool isAccelerometerActive() const { return m_Queue != nullptr; }
    void startAccelerometerUpdates(ShellOperationQueue& queue, AccelerometerHandler handler);
    void setAccelerometerUpdateInterval(double seconds);
    double accelerometerUpdateInterval() const { return m_Interval; }
    void stopAccelerometerUpdates();
    // True when the samples come from a hardware sensor.
    bool HasHardwareAccelerometer() const { return m_Sensor != nullptr; }

    bool isGyroAvailable() const;
    bool isDeviceMotionAvailable() const;
    void startGyroUpdates() {}
    void stopGyroUpdates() {}
    void startDeviceMotionUpdates() {}
    void stopDeviceMotionUpdates() {}
    void setGyroUpdateInterval(double) {}
    void setDeviceMotionUpdateInterval(double) {}
    // False when there is none.
    bool gyroData(ShellGyroData& data) const;
    bool deviceMotion(ShellDeviceMotion& motion) const;

    // A sample as if the accelerometer had measured it now; ignored while
    // updates are stopped.
    void InjectAcceleration(double x, double y, double z);
    void InjectGyroData(const ShellGyroData& data);
    void InjectDeviceMotion(const ShellDeviceMotion& motion);

private:
    void Deliver(const ShellAccelerometerData* data);
    void SampleSensor();

    mutable std::mutex m_Mutex;
    ShellOperationQueue* m_Queue = nullptr;
    AccelerometerHandler m_Handler;
    double m_Interval = 0.0;
    void* m_Sensor = nullptr;
    bool m_SensorSubsystem = false;
    std::atomic<bool> m_Sampling{false};
    std::thread m_Sampler;
    bool m_HasGyro = false;
    ShellGyroData m_Gyro{};
    bool m_HasDeviceMotion = false;
    ShellDeviceMotion m_DeviceMotion;
};

// Seconds of the monotonic clock, as sensor timestamps count them.
double ShellSensorTime();
