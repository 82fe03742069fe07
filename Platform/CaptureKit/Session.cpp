/*
 * Runs a capture session: a thread per session opens the input device, reads frames and hands each
 * accepted one to the output's delegate. An output on a queue of its own gets the call directly on
 * that capture thread. A main-queue output gets a retained copy, which waits in a shared,
 * mutex-guarded list until RunMainQueue delivers it on the thread that calls it. Stopping joins
 * the capture thread first and then drops what that output still has waiting, so input and output
 * must be set before a start.
 */
#include <pthread.h>

#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "Platform/CaptureKit/DeviceList.h"
#include "Runtime/Audio/CaptureKit.h"

namespace CaptureKit
{
namespace
{
// Frames waiting for the main thread, at most one per output: a newer frame
// takes the place of one not yet delivered, as late frames are discarded.
struct MainQueueEntry
{
    std::shared_ptr<VideoDataOutput> output;
    std::shared_ptr<const PixelBuffer> buffer;
};
std::mutex gMainQueueMutex;
std::deque<MainQueueEntry> gMainQueue;

// The replaced entry keeps its place in the queue: with A1, B1 waiting, posting A2 leaves A2, B1.
// Memory therefore stays bounded however rarely RunMainQueue is called.
void PostToMainQueue(const std::shared_ptr<VideoDataOutput>& output, std::shared_ptr<const PixelBuffer> buffer)
{
    std::lock_guard<std::mutex> lock(gMainQueueMutex);
    for (MainQueueEntry& entry : gMainQueue)
        if (entry.output == output)
        {
            entry.buffer = std::move(buffer);
            return;
        }
    gMainQueue.push_back({output, std::move(buffer)});
}

void CancelMainQueueFrames(const VideoDataOutput* output)
{
    std::lock_guard<std::mutex> lock(gMainQueueMutex);
    for (auto it = gMainQueue.begin(); it != gMainQueue.end();)
        it = it->output.get() == output ? gMainQueue.erase(it) : it + 1;
}
} // namespace

// A frame that already carries a shared buffer, as those from RunMainQueue do, costs only another
// reference. Otherwise the pixels are copied, since they belong to the device and the next read
// overwrites them. An unusable frame gives a buffer with nothing copied into it, not null.
std::shared_ptr<const PixelBuffer> RetainImageBuffer(const Frame& frame)
{
    if (frame.imageBuffer != nullptr)
        return frame.imageBuffer;
    std::shared_ptr<PixelBuffer> buffer = std::make_shared<PixelBuffer>();
    if (frame.pixels == nullptr || frame.width <= 0 || frame.height <= 0 || frame.rowBytes < frame.width * 4)
        return buffer;
    buffer->width = frame.width;
    buffer->height = frame.height;
    buffer->rowBytes = frame.rowBytes;
    // Row padding is copied too: 640x480 with 2560 bytes a row takes 1228800 bytes.
    buffer->bytes.assign(frame.pixels, frame.pixels + size_t(frame.rowBytes) * size_t(frame.height));
    return buffer;
}

void RunMainQueue()
{
    // One entry at a time, so a delegate that stops a session also drops
    // that session's frame still waiting.
    for (;;)
    {
        MainQueueEntry entry;
        {
            // The lock ends before the delegate runs. A delegate that stops its session reaches
            // CancelMainQueueFrames, which takes the same non-recursive mutex and would deadlock.
            std::lock_guard<std::mutex> lock(gMainQueueMutex);
            if (gMainQueue.empty())
                return;
            entry = std::move(gMainQueue.front());
            gMainQueue.pop_front();
        }
        if (!entry.output->GetDelegate() || entry.buffer == nullptr)
            continue;
        Frame frame;
        frame.width = entry.buffer->width;
        frame.height = entry.buffer->height;
        frame.rowBytes = entry.buffer->rowBytes;
        frame.pixels = entry.buffer->bytes.data();
        // Lets the delegate keep the image through RetainImageBuffer without a second copy.
        frame.imageBuffer = entry.buffer;
        entry.output->GetDelegate()(frame);
    }
}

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
    // A value outside 0 to 3 falls back to index 1, so preset 7 gives 480x360.
    const int index = int(preset) >= 0 && int(preset) < 4 ? int(preset) : 1;
    width = kSizes[index][0];
    height = kSizes[index][1];
}

void VideoDataOutput::SetSampleBufferDelegate(SampleBufferDelegate delegate, const char* queueName)
{
    m_Delegate = std::move(delegate);
    m_QueueName = queueName != nullptr ? queueName : "";
    m_MainQueue = false;
}

void VideoDataOutput::SetSampleBufferDelegateOnMainQueue(SampleBufferDelegate delegate)
{
    m_Delegate = std::move(delegate);
    m_QueueName = "main";
    m_MainQueue = true;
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
    // The thread uses the Runner through a raw pointer, and destroying a joinable std::thread ends
    // the process, so it must be joined before the members go.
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
    // Only an exact match counts; a larger supported size does not make a preset available.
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
    // A negative preset means none was chosen, and the input's largest area wins: 1280x720
    // (921600) beats 640x480 (307200). The first of equal areas is kept, and without an input the
    // size is 0x0.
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
    // Set before the thread exists, or its loop could see false and end at once.
    m_Runner->running = true;
    // The thread holds its own references, so replacing the session's input or output does not
    // free what it is using.
    std::shared_ptr<Device> device = m_Input;
    std::shared_ptr<VideoDataOutput> output = m_Output;
    Runner* runner = m_Runner.get();
    m_Runner->thread = std::thread([runner, device, output, width, height] {
        // A main-queue output's frames are only read here, not delivered.
        const std::string name = output->DeliversOnMainQueue() ? "cameraCapture" : output->GetQueueName();
        // Linux thread names hold 15 characters and a terminator; a longer one makes the call
        // fail.
        pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
        if (!device->Open(width, height))
            return;
        const Time minimum = output->GetMinFrameDuration();
        // Starting an hour back lets the first frame pass the duration check.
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
            // Moves only for accepted frames. With a 50 ms minimum and frames at 0, 33 and 67 ms,
            // the second is dropped and the third passes.
            last = now;
            if (!output->GetDelegate() || !runner->running.load(std::memory_order_acquire))
                continue;
            if (output->DeliversOnMainQueue())
                PostToMainQueue(output, RetainImageBuffer(frame));
            else
                output->GetDelegate()(frame);
        }
        device->Close();
    });
}

// Must run on another thread than the capture thread, which cannot join itself. The wait lasts
// until the current read and delegate call return. Cancelling after the join matters, as the
// thread could otherwise post one more frame.
void Session::StopRunning()
{
    m_Runner->running = false;
    if (m_Runner->thread.joinable())
        m_Runner->thread.join();
    if (m_Output != nullptr)
        CancelMainQueueFrames(m_Output.get());
}

bool Session::IsRunning() const
{
    return m_Runner->thread.joinable();
}
} // namespace CaptureKit
