/*
 * Finds the machine's V4L2 capture nodes and reads frames from them through libv4l2. Listing scans
 * /dev, checks each node's capabilities and builds a device, whose constructor probes sizes and
 * frame rates over a short-lived descriptor. Capturing uses a separate descriptor: Open negotiates
 * the format and sizes the buffers, ReadFrame waits, reads and widens a frame, and Close releases
 * the descriptor.
 */
#include <dirent.h>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/select.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Platform/CaptureKit/DeviceList.h"
#include "Platform/CaptureKit/V4L2Library.h"
#include "Runtime/Core/Log.h"

namespace CaptureKit
{
namespace
{
// A signal can interrupt the call before it is done; that is not a device error, so the request is
// repeated. Other failures return -1 with errno set.
int Ioctl(int fd, unsigned long request, void* argument)
{
    int result;
    do
        result = V4L2().ioctl(fd, request, argument);
    while (result == -1 && errno == EINTR);
    return result;
}

// A V4L2 capture device. libv4l2 converts whatever the driver delivers to
// BGR24, which the capture thread widens to BGRA.
class V4L2Device : public Device
{
public:
    // Sizes and rates are read once, here; a device that cannot be opened now keeps both lists
    // empty.
    V4L2Device(std::string path, std::string name) : m_Path(std::move(path)), m_Name(std::move(name))
    {
        Probe();
    }
    ~V4L2Device() override { Close(); }

    std::string LocalizedName() const override { return m_Name; }
    int GetPosition() const override { return kPositionUnspecified; }
    bool LockForConfiguration() override { return true; }
    void UnlockForConfiguration() override {}
    std::vector<FrameRateRange> VideoSupportedFrameRateRanges() const override { return m_Ranges; }
    // Only stored: the driver is told at the next Open, so a change during capture does not alter
    // the running rate.
    void SetActiveVideoMinFrameDuration(Time duration) override { m_ActiveMin = duration; }
    void SetActiveVideoMaxFrameDuration(Time duration) override { m_ActiveMax = duration; }
    Time GetActiveVideoMinFrameDuration() const override { return m_ActiveMin; }
    Time GetActiveVideoMaxFrameDuration() const override { return m_ActiveMax; }
    std::vector<std::pair<int, int>> SupportedSizes() const override { return m_Sizes; }

    bool Open(int width, int height) override
    {
        // Releases the descriptor of an earlier Open, which would leak when m_Fd is overwritten.
        Close();
        // Non-blocking, so the waiting is done by select in ReadFrame, with a timeout.
        m_Fd = V4L2().open(m_Path.c_str(), O_RDWR | O_NONBLOCK);
        if (m_Fd < 0)
        {
            ErrorStringMsg("Cannot open the camera %s: %s", m_Path.c_str(), strerror(errno));
            return false;
        }
        v4l2_format format;
        memset(&format, 0, sizeof(format));
        format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        format.fmt.pix.width = unsigned(width);
        format.fmt.pix.height = unsigned(height);
        format.fmt.pix.pixelformat = V4L2_PIX_FMT_BGR24;
        format.fmt.pix.field = V4L2_FIELD_NONE;
        // VIDIOC_S_FMT may succeed with other values than those asked for and writes its choice
        // back into format, so the pixel format is checked again after the call.
        if (Ioctl(m_Fd, VIDIOC_S_FMT, &format) < 0 || format.fmt.pix.pixelformat != V4L2_PIX_FMT_BGR24)
        {
            ErrorStringMsg("The camera %s cannot deliver BGR frames.", m_Path.c_str());
            Close();
            return false;
        }
        // The granted size can differ from the request: asked for 480x360, a device may settle on
        // 640x480, and frames then report 640x480.
        m_Width = int(format.fmt.pix.width);
        m_Height = int(format.fmt.pix.height);
        // Rows may be padded. At width 640 a row is at least 1920 bytes, even when the driver
        // reports less.
        m_SourceRowBytes = std::max(int(format.fmt.pix.bytesperline), m_Width * 3);
        m_Read.resize(size_t(std::max(int(format.fmt.pix.sizeimage), m_SourceRowBytes * m_Height)));
        m_Pixels.resize(size_t(m_Width) * size_t(m_Height) * 4u);
        if (m_ActiveMin.IsValid())
        {
            // The shortest frame duration becomes the device's frame interval.
            v4l2_streamparm parm;
            memset(&parm, 0, sizeof(parm));
            parm.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            parm.parm.capture.timeperframe.numerator = unsigned(m_ActiveMin.value);
            parm.parm.capture.timeperframe.denominator = unsigned(m_ActiveMin.timescale);
            // The result is not checked, as the rate is only a wish: a device that refuses it
            // still captures at its own rate.
            Ioctl(m_Fd, VIDIOC_S_PARM, &parm);
        }
        return true;
    }

    bool ReadFrame(Frame& frame, int timeoutMs) override
    {
        // Also covers a device that was closed or never opened, as FD_SET must not get a negative
        // descriptor.
        if (m_Fd < 0)
            return false;
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(m_Fd, &readable);
        // Splits milliseconds into seconds and microseconds: 1500 becomes 1 s and 500000 us.
        timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
        // Zero is a timeout and -1 an error. Both count as no frame, and the session's loop tries
        // again after looking at its stop flag.
        if (select(m_Fd + 1, &readable, nullptr, nullptr, &timeout) <= 0)
            return false;
        const int bytes = int(V4L2().read(m_Fd, m_Read.data(), m_Read.size()));
        // Rejects a failed read (-1) as well as a short frame, whose missing rows would show old
        // data.
        if (bytes < m_SourceRowBytes * m_Height)
            return false;
        for (int y = 0; y < m_Height; ++y)
        {
            // Source rows advance by the driver's stride, target rows by exactly four bytes a
            // pixel, which drops the padding. Pixel x = 2 goes from source bytes 6 to 8 to target
            // bytes 8 to 10, and byte 11 becomes opaque alpha.
            const uint8_t* source = m_Read.data() + size_t(y) * size_t(m_SourceRowBytes);
            uint8_t* target = m_Pixels.data() + size_t(y) * size_t(m_Width) * 4u;
            for (int x = 0; x < m_Width; ++x)
            {
                target[x * 4 + 0] = source[x * 3 + 0];
                target[x * 4 + 1] = source[x * 3 + 1];
                target[x * 4 + 2] = source[x * 3 + 2];
                target[x * 4 + 3] = 255;
            }
        }
        frame.width = m_Width;
        frame.height = m_Height;
        frame.rowBytes = m_Width * 4;
        // Valid until the next ReadFrame or Open, which reuse this buffer.
        frame.pixels = m_Pixels.data();
        return true;
    }

    void Close() override
    {
        if (m_Fd >= 0)
            V4L2().close(m_Fd);
        // Marks the device closed, so a second Close, such as the destructor's, does not close a
        // descriptor number that may since belong to something else.
        m_Fd = -1;
    }

private:
    // The sizes of BGR24 frames and the rate ranges at the first size.
    void Probe()
    {
        const int fd = V4L2().open(m_Path.c_str(), O_RDWR | O_NONBLOCK);
        if (fd < 0)
            return;
        v4l2_frmsizeenum size;
        memset(&size, 0, sizeof(size));
        size.pixel_format = V4L2_PIX_FMT_BGR24;
        // The driver ends the list by failing the call for the first index past it.
        for (size.index = 0; Ioctl(fd, VIDIOC_ENUM_FRAMESIZES, &size) == 0; ++size.index)
        {
            if (size.type == V4L2_FRMSIZE_TYPE_DISCRETE)
                m_Sizes.emplace_back(int(size.discrete.width), int(size.discrete.height));
            else
            {
                // Stepwise and continuous devices take any preset inside their bounds.
                static const int kPresets[4][2] = {{192, 144}, {480, 360}, {640, 480}, {1280, 720}};
                // Bounds of 160x120 to 800x600 give 192x144, 480x360 and 640x480, but not
                // 1280x720.
                for (const int* preset : kPresets)
                    if (unsigned(preset[0]) >= size.stepwise.min_width && unsigned(preset[0]) <= size.stepwise.max_width &&
                        unsigned(preset[1]) >= size.stepwise.min_height && unsigned(preset[1]) <= size.stepwise.max_height)
                        m_Sizes.emplace_back(preset[0], preset[1]);
                // A non-discrete answer describes the whole range in one entry, so there is no
                // next index to ask for.
                break;
            }
        }
        if (!m_Sizes.empty())
        {
            v4l2_frmivalenum interval;
            memset(&interval, 0, sizeof(interval));
            interval.pixel_format = V4L2_PIX_FMT_BGR24;
            interval.width = unsigned(m_Sizes[0].first);
            interval.height = unsigned(m_Sizes[0].second);
            for (interval.index = 0; Ioctl(fd, VIDIOC_ENUM_FRAMEINTERVALS, &interval) == 0; ++interval.index)
            {
                // The numerator check keeps the rate finite: 1/30 s gives 30 frames per second as
                // both ends of the range, while 0 would divide by zero.
                if (interval.type == V4L2_FRMIVAL_TYPE_DISCRETE && interval.discrete.numerator > 0)
                {
                    const Time duration = MakeTime(interval.discrete.numerator, int32_t(interval.discrete.denominator));
                    const double rate = 1.0 / duration.Seconds();
                    m_Ranges.push_back({rate, rate, duration, duration});
                }
                else if (interval.stepwise.min.numerator > 0 && interval.stepwise.max.numerator > 0)
                {
                    const Time shortest = MakeTime(interval.stepwise.min.numerator, int32_t(interval.stepwise.min.denominator));
                    const Time longest = MakeTime(interval.stepwise.max.numerator, int32_t(interval.stepwise.max.denominator));
                    // Duration and rate run opposite ways, so the longest duration gives the
                    // lowest rate: intervals from 1/60 s to 1/5 s become 5 to 60 frames per
                    // second.
                    m_Ranges.push_back({1.0 / longest.Seconds(), 1.0 / shortest.Seconds(), shortest, longest});
                    break;
                }
            }
        }
        V4L2().close(fd);
    }

    std::string m_Path;
    std::string m_Name;
    std::vector<std::pair<int, int>> m_Sizes;
    std::vector<FrameRateRange> m_Ranges;
    Time m_ActiveMin, m_ActiveMax;
    int m_Fd = -1;
    int m_Width = 0, m_Height = 0, m_SourceRowBytes = 0;
    std::vector<uint8_t> m_Read;
    std::vector<uint8_t> m_Pixels;
};
} // namespace

void AppendV4L2Devices(std::vector<std::shared_ptr<Device>>& devices)
{
    DIR* folder = opendir("/dev");
    if (folder == nullptr)
        return;
    std::vector<int> numbers;
    while (dirent* entry = readdir(folder))
    {
        const char* name = entry->d_name;
        // Takes names such as video0; a bare "video" has no number, and "video1a" fails the end
        // check below.
        if (strncmp(name, "video", 5) != 0 || name[5] == '\0')
            continue;
        char* end = nullptr;
        const long number = strtol(name + 5, &end, 10);
        if (*end == '\0' && number >= 0)
            numbers.push_back(int(number));
    }
    closedir(folder);
    // The order matters: V4L2() loads the library, so it is called only once a numbered node has
    // been found.
    if (numbers.empty() || !V4L2().loaded)
        return;
    // readdir promises no order. Sorting numbers rather than names puts video2 before video10 and
    // keeps the list stable between calls.
    std::sort(numbers.begin(), numbers.end());
    for (int number : numbers)
    {
        const std::string path = "/dev/video" + std::to_string(number);
        const int fd = V4L2().open(path.c_str(), O_RDWR | O_NONBLOCK);
        if (fd < 0)
            continue;
        v4l2_capability capability;
        memset(&capability, 0, sizeof(capability));
        // device_caps describes this node and capabilities the whole device, so the first is
        // preferred when set. A camera's metadata node is then not listed as a second camera.
        const bool capture = Ioctl(fd, VIDIOC_QUERYCAP, &capability) == 0 &&
                             ((capability.device_caps ? capability.device_caps : capability.capabilities) &
                              V4L2_CAP_VIDEO_CAPTURE) != 0;
        V4L2().close(fd);
        // The card name is a fixed-size array, so its length is bounded by the array in case no
        // terminator is found.
        if (capture)
            devices.push_back(std::make_shared<V4L2Device>(
                path, std::string(reinterpret_cast<const char*>(capability.card),
                                  strnlen(reinterpret_cast<const char*>(capability.card), sizeof(capability.card)))));
    }
}
} // namespace CaptureKit
