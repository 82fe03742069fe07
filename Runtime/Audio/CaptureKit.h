#pragma once

// The capture kit as the camera texture calls it: capture devices with their
// sizes and frame-rate ranges, a video data output that hands frames to a
// delegate, and a session that joins one device to one output. Platform/
// CaptureKit implements it over V4L2 devices (through libv4l2, in /dev/video*
// order) followed by synthetic test-pattern cameras; the engine links it and
// never includes its insides.
//
// A running session delivers frames as 32-bit BGRA rows, top row first,
// either on its own thread (named for the delegate's queue, "cameraQueue")
// or on the main queue, which the main thread's run loop drains with
// RunMainQueue. StopRunning joins the capture thread and drops a frame still
// waiting on the main queue: no frame reaches the delegate after it returns.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace CaptureKit
{
// A duration of value / timescale seconds.
struct Time
{
    int64_t value = 0;
    int32_t timescale = 0;
    bool IsValid() const { return timescale > 0 && value > 0; }
    double Seconds() const { return IsValid() ? double(value) / double(timescale) : 0.0; }
};
inline Time MakeTime(int64_t value, int32_t timescale)
{
    return Time{value, timescale};
}

struct FrameRateRange
{
    double minFrameRate = 0.0;
    double maxFrameRate = 0.0;
    Time minFrameDuration; // the duration at the highest rate
    Time maxFrameDuration; // the duration at the lowest rate
};

enum Position : int
{
    kPositionUnspecified = 0,
    kPositionBack = 1,
    kPositionFront = 2
};

// A frame's pixels kept beyond its delivery (a retained pixel buffer):
// BGRA, top row first, rowBytes apart.
struct PixelBuffer
{
    int width = 0;
    int height = 0;
    int rowBytes = 0;
    std::vector<uint8_t> bytes;
};

// One frame: BGRA pixels, top row first, rowBytes apart. A frame delivered on
// the main queue carries its pixel buffer; on the capture thread the pixels
// are valid only during the delegate call.
struct Frame
{
    int width = 0;
    int height = 0;
    int rowBytes = 0;
    const uint8_t* pixels = nullptr;
    std::shared_ptr<const PixelBuffer> imageBuffer;
};

// The frame's pixel buffer, retained: its own, or a copy of its pixels.
std::shared_ptr<const PixelBuffer> RetainImageBuffer(const Frame& frame);

class Device
{
public:
    virtual ~Device() = default;
    virtual std::string LocalizedName() const = 0;
    virtual int GetPosition() const = 0;
    virtual bool LockForConfiguration() = 0;
    virtual void UnlockForConfiguration() = 0;
    virtual bool RespondsToSetActiveVideoMinFrameDuration() const { return true; }
    virtual bool RespondsToActiveVideoMaxFrameDuration() const { return true; }
    // The rate ranges of the active format, in the device's order.
    virtual std::vector<FrameRateRange> VideoSupportedFrameRateRanges() const = 0;
    virtual void SetActiveVideoMinFrameDuration(Time duration) = 0;
    virtual void SetActiveVideoMaxFrameDuration(Time duration) = 0;
    virtual Time GetActiveVideoMinFrameDuration() const = 0;
    virtual Time GetActiveVideoMaxFrameDuration() const = 0;
    // The frame sizes the device offers, in its order.
    virtual std::vector<std::pair<int, int>> SupportedSizes() const = 0;

    // Streaming, called by a session's capture thread only. Open starts
    // frames of the size; ReadFrame waits at most the timeout for the next
    // one and fills the frame (its pixels stay valid until the next call);
    // Close ends streaming. Each returns false with an error logged when the
    // device fails.
    virtual bool Open(int width, int height) = 0;
    virtual bool ReadFrame(Frame& frame, int timeoutMs) = 0;
    virtual void Close() = 0;
};

// The capture-device class is there (false only when the platform has no
// capture support at all).
bool IsCaptureDeviceClassAvailable();
// Every video capture device, in the platform's order.
std::vector<std::shared_ptr<Device>> DevicesWithMediaTypeVideo();

// Session presets by size.
enum Preset : int
{
    kPresetLow,       // 192 x 144
    kPresetMedium,    // 480 x 360
    kPreset640x480,   // 640 x 480
    kPreset1280x720   // 1280 x 720
};
void GetPresetSize(Preset preset, int& width, int& height);

typedef std::function<void(const Frame&)> SampleBufferDelegate;

class VideoDataOutput
{
public:
    void SetAlwaysDiscardsLateVideoFrames(bool discard) { m_DiscardsLateFrames = discard; }
    // The shortest time between delivered frames; an invalid time sets none.
    void SetMinFrameDuration(Time duration) { m_MinFrameDuration = duration; }
    Time GetMinFrameDuration() const { return m_MinFrameDuration; }
    // The delegate runs on the session's capture thread, whose name is the
    // queue's.
    void SetSampleBufferDelegate(SampleBufferDelegate delegate, const char* queueName);
    // The delegate runs on the main thread, from RunMainQueue; only the
    // newest frame waits there.
    void SetSampleBufferDelegateOnMainQueue(SampleBufferDelegate delegate);
    bool DeliversOnMainQueue() const { return m_MainQueue; }
    // Only 'BGRA' (1111970369) is delivered.
    void SetPixelFormatType(uint32_t format) { m_PixelFormat = format; }

    const SampleBufferDelegate& GetDelegate() const { return m_Delegate; }
    const std::string& GetQueueName() const { return m_QueueName; }

private:
    bool m_DiscardsLateFrames = false;
    Time m_MinFrameDuration;
    SampleBufferDelegate m_Delegate;
    std::string m_QueueName;
    bool m_MainQueue = false;
    uint32_t m_PixelFormat = 1111970369u;
};

// Delivers the frames waiting on the main queue. Main thread only; the host
// calls it between frames, as the platform's run loop runs the main queue.
void RunMainQueue();

class Session
{
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void AddInput(std::shared_ptr<Device> device);
    void AddOutput(std::shared_ptr<VideoDataOutput> output);
    void RemoveInput();
    void RemoveOutput();
    // A preset is accepted when the input device offers its size.
    bool CanSetSessionPreset(Preset preset) const;
    void SetSessionPreset(Preset preset);
    // The frame size the session captures at: the preset's, or without one
    // the device's largest.
    void GetCaptureSize(int& width, int& height) const;

    void StartRunning();
    void StopRunning();
    bool IsRunning() const;

private:
    struct Runner;
    std::shared_ptr<Device> m_Input;
    std::shared_ptr<VideoDataOutput> m_Output;
    int m_Preset = -1;
    std::unique_ptr<Runner> m_Runner;
};
} // namespace CaptureKit
