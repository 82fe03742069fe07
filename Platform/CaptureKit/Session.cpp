#include <pthread.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "Platform/CaptureKit/DeviceList.h"
#include "Runtime/Audio/CaptureKit.h"

namespace CaptureKit
{
bool IsCaptureDeviceClassAvailable()
{
    return true;
}

std::vector<std::shared_ptr<Device>> DevicesWithMediaTypeVideo()
{
    std::vector<std::shared_ptr<Device>> devices;
    AppendV4L2Devices(devices);
    AppendSyntheticCameras(devices);
    return devices;
}

void GetPresetSize(Preset preset, int& width, int& height)
{
    static const int kSizes[4][2] = {{192, 144}, {480, 360}, {640, 480}, {1280, 720}};
    const int index = int(preset) >= 0 && int(preset) < 4 ? int(preset) : 1;
    width = kSizes[index][0];
    height = kSizes[index][1];
}

void VideoDataOutput::SetSampleBufferDelegate(SampleBufferDelegate delegate, const char* queueName)
{
    m_Delegate = std::move(delegate);
    m_QueueName = queueName != nullptr ? queueName : "";
}

// The capture thread of a running session and its stop flag.
struct Session::Runner
{
    std::atomic<bool> running{false};
    std::thread thread;
};

Session::Session() : m_Runner(new Runner) {}

Session::~Session()
{
    StopRunning();
}

void Session::AddInput(std::shared_ptr<Device> device)
{
    m_Input = std::move(device);
}

void Session::AddOutput(std::shared_ptr<VideoDataOutput> output)
{
    m_Output = std::move(output);
}

void Session::RemoveInput()
{
    StopRunning();
    m_Input.reset();
}

void Session::RemoveOutput()
{
    StopRunning();
    m_Output.reset();
}

bool Session::CanSetSessionPreset(Preset preset) const
{
    if (m_Input == nullptr)
        return false;
    int width = 0, height = 0;
    GetPresetSize(preset, width, height);
    for (const std::pair<int, int>& size : m_Input->SupportedSizes())
        if (size.first == width && size.second == height)
            return true;
    return false;
}

void Session::SetSessionPreset(Preset preset)
{
    m_Preset = int(preset);
}

void Session::GetCaptureSize(int& width, int& height) const
{
    if (m_Preset >= 0)
    {
        GetPresetSize(Preset(m_Preset), width, height);
        return;
    }
    width = 0;
    height = 0;
    if (m_Input == nullptr)
        return;
    for (const std::pair<int, int>& size : m_Input->SupportedSizes())
        if (int64_t(size.first) * size.second > int64_t(width) * height)
        {
            width = size.first;
            height = size.second;
        }
}

void Session::StartRunning()
{
    if (m_Runner->thread.joinable() || m_Input == nullptr || m_Output == nullptr)
        return;
    int width = 0, height = 0;
    GetCaptureSize(width, height);
    m_Runner->running = true;
    std::shared_ptr<Device> device = m_Input;
    std::shared_ptr<VideoDataOutput> output = m_Output;
    Runner* runner = m_Runner.get();
    m_Runner->thread = std::thread([runner, device, output, width, height] {
        pthread_setname_np(pthread_self(), output->GetQueueName().substr(0, 15).c_str());
        if (!device->Open(width, height))
            return;
        const Time minimum = output->GetMinFrameDuration();
        auto last = std::chrono::steady_clock::now() - std::chrono::hours(1);
        while (runner->running.load(std::memory_order_acquire))
        {
            Frame frame;
            if (!device->ReadFrame(frame, 100))
                continue;
            auto now = std::chrono::steady_clock::now();
            // Late frames are dropped rather than queued: only the newest one
            // past the output's minimum duration is delivered.
            if (minimum.IsValid() && now - last < std::chrono::duration<double>(minimum.Seconds()))
                continue;
            last = now;
            if (output->GetDelegate() && runner->running.load(std::memory_order_acquire))
                output->GetDelegate()(frame);
        }
        device->Close();
    });
}

void Session::StopRunning()
{
    m_Runner->running = false;
    if (m_Runner->thread.joinable())
        m_Runner->thread.join();
}

bool Session::IsRunning() const
{
    return m_Runner->thread.joinable();
}
} // namespace CaptureKit
