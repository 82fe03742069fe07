/*
 * Implements a camera without hardware, which sleeps for its frame duration and then draws a
 * moving bar pattern into its own buffer. Added cameras sit in a mutex-guarded list, and the
 * device list receives shared pointers to those same objects, so settings made through one holder
 * are seen by the others. Open must come before ReadFrame, since it sizes the pixel buffer.
 */
#include "Platform/CaptureKit/SyntheticCamera.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <thread>

#include "Platform/CaptureKit/DeviceList.h"

namespace CaptureKit
{
namespace
{
class SyntheticCamera : public Device
{
public:
    // The first rate range supplies the initial durations; later ranges are only reported.
    explicit SyntheticCamera(const SyntheticCameraDesc& desc) : m_Desc(desc)
    {
        if (!m_Desc.rateRanges.empty())
        {
            m_ActiveMin = m_Desc.rateRanges[0].minFrameDuration;
            m_ActiveMax = m_Desc.rateRanges[0].maxFrameDuration;
        }
    }

    std::string LocalizedName() const override { return m_Desc.name; }
    int GetPosition() const override { return m_Desc.position; }
    bool LockForConfiguration() override { return m_Desc.lockable; }
    void UnlockForConfiguration() override {}
    std::vector<FrameRateRange> VideoSupportedFrameRateRanges() const override { return m_Desc.rateRanges; }
    void SetActiveVideoMinFrameDuration(Time duration) override { m_ActiveMin = duration; }
    void SetActiveVideoMaxFrameDuration(Time duration) override { m_ActiveMax = duration; }
    Time GetActiveVideoMinFrameDuration() const override { return m_ActiveMin; }
    Time GetActiveVideoMaxFrameDuration() const override { return m_ActiveMax; }
    std::vector<std::pair<int, int>> SupportedSizes() const override { return m_Desc.sizes; }

    bool Open(int width, int height) override
    {
        // At least one pixel each way, so a description without sizes, for which a session may ask
        // 0x0, still yields a 1x1 frame.
        m_Width = std::max(width, 1);
        m_Height = std::max(height, 1);
        m_Pixels.assign(size_t(m_Width) * size_t(m_Height), 0u);
        return true;
    }

    bool ReadFrame(Frame& frame, int timeoutMs) override
    {
        // One frame per active minimum duration, never faster than 1 ms.
        const double seconds = m_ActiveMin.IsValid() ? m_ActiveMin.Seconds() : 1.0 / 30.0;
        // A duration of 1/30 s becomes 33 ms and one of 1/2000 s is raised from 0 to 1 ms. The
        // upper bound is kept at 1 or more because std::clamp needs ordered bounds.
        const int waitMs = std::clamp(int(seconds * 1000.0), 1, std::max(timeoutMs, 1));
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        for (int y = 0; y < m_Height; ++y)
            for (int x = 0; x < m_Width; ++x)
                m_Pixels[size_t(y) * size_t(m_Width) + size_t(x)] = SyntheticPatternPixel(x, y, m_Width, m_Frame);
        ++m_Frame;
        frame.width = m_Width;
        frame.height = m_Height;
        frame.rowBytes = m_Width * 4;
        // Points into the camera's own buffer, which the next ReadFrame redraws and Close empties;
        // a receiver that keeps the image must copy it.
        frame.pixels = reinterpret_cast<const uint8_t*>(m_Pixels.data());
        return true;
    }

    void Close() override { m_Pixels.clear(); }

private:
    SyntheticCameraDesc m_Desc;
    Time m_ActiveMin, m_ActiveMax;
    int m_Width = 0, m_Height = 0;
    // Not reset by Open, so the counter continues when the camera is reopened.
    uint32_t m_Frame = 0;
    std::vector<uint32_t> m_Pixels;
};

std::mutex gSyntheticMutex;
std::vector<std::shared_ptr<Device>> gSyntheticCameras;
} // namespace

uint32_t SyntheticPatternPixel(int x, int y, int width, uint32_t frameIndex)
{
    if (x == 0 && y == 0)
        return frameIndex;
    static const uint32_t kBars[8] = {0xFFFFFFFFu, 0xFF00FFFFu, 0xFFFFFF00u, 0xFF00FF00u,
                                      0xFFFF00FFu, 0xFF0000FFu, 0xFFFF0000u, 0xFF000000u};
    const int barWidth = std::max(width / 8, 1);
    // At width 640 a bar is 80 wide: x = 100 shows bar 1 in frame 0 and bar 2 in frame 60, as (100
    // + 60) / 80 = 2. The bars thus move left.
    const uint32_t bar = ((uint32_t(x) + frameIndex) / uint32_t(barWidth)) % 8u;
    return kBars[bar];
}

void AddSyntheticCamera(const SyntheticCameraDesc& desc)
{
    std::lock_guard<std::mutex> lock(gSyntheticMutex);
    gSyntheticCameras.push_back(std::make_shared<SyntheticCamera>(desc));
}

void RemoveSyntheticCameras()
{
    std::lock_guard<std::mutex> lock(gSyntheticMutex);
    // Drops only the list's references; a session holding a camera keeps it alive.
    gSyntheticCameras.clear();
}

void AppendSyntheticCameras(std::vector<std::shared_ptr<Device>>& devices)
{
    std::lock_guard<std::mutex> lock(gSyntheticMutex);
    devices.insert(devices.end(), gSyntheticCameras.begin(), gSyntheticCameras.end());
}
} // namespace CaptureKit
