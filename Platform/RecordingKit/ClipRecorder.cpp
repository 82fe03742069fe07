#include "Platform/RecordingKit/ClipRecorder.h"

#include <fcntl.h>
#include <ftw.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Platform/RecordingKit/AviWriter.h"
#include "Platform/RecordingKit/FrameHalving.h"
#include "Platform/RecordingKit/JpegFrameEncoder.h"
#include "Runtime/Core/Log.h"

namespace
{
const char kClipsFolder[] = "clips";
const char kCurrentFolder[] = "current.tmp";
const char kVideoFile[] = "video.avi";
const int kJpegQuality = 80;

void LogError(const char* format, const std::string& path)
{
    LogMessageFormat(__FILE__, __LINE__, kLogModeError, format, path.c_str(), std::strerror(errno));
}

// Makes the folder (0700) when missing; an existing one is narrowed to 0700.
bool MakePrivateFolder(const std::string& path)
{
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
    {
        LogError("Recording: could not make the folder '%s': %s", path);
        return false;
    }
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    {
        LogMessageFormat(__FILE__, __LINE__, kLogModeError, "Recording: '%s' is not a folder", path.c_str());
        return false;
    }
    if ((info.st_mode & 0777) != 0700 && chmod(path.c_str(), 0700) != 0)
    {
        LogError("Recording: could not make the folder '%s' private: %s", path);
        return false;
    }
    return true;
}

// Makes the missing folders above the path 0700 too, as the user's data
// folders are meant to be made; folders that exist are left as they are.
bool MakePrivateFolderWithParents(const std::string& path)
{
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 && errno == ENOENT)
    {
        const size_t slash = path.find_last_of('/');
        if (slash != std::string::npos && slash > 0 && !MakePrivateFolderWithParents(path.substr(0, slash)))
            return false;
        if (slash != std::string::npos && slash > 0 && lstat(path.substr(0, slash).c_str(), &info) == 0 &&
            !S_ISDIR(info.st_mode))
        {
            LogMessageFormat(__FILE__, __LINE__, kLogModeError, "Recording: '%s' is not a folder",
                             path.substr(0, slash).c_str());
            return false;
        }
        if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        {
            LogError("Recording: could not make the folder '%s': %s", path);
            return false;
        }
    }
    return true;
}

// A finished clip's folder name: its number, six digits or more.
std::string ClipName(unsigned long long number)
{
    char name[32];
    std::snprintf(name, sizeof(name), "%06llu", number);
    return name;
}

// The numbers of the finished clips in the clips folder, oldest first; other
// entries (the clip that records, anything a person put there) are not clips.
std::vector<unsigned long long> ListClipNumbers(const std::string& clips)
{
    std::vector<unsigned long long> numbers;
    DIR* folder = opendir(clips.c_str());
    if (folder == nullptr)
        return numbers;
    while (const dirent* entry = readdir(folder))
    {
        const std::string name = entry->d_name;
        if (name.size() < 6 || name.size() > 18 ||
            !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        struct stat info;
        if (lstat((clips + "/" + name).c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
            continue;
        numbers.push_back(std::stoull(name));
    }
    closedir(folder);
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return remove(path);
}

void RemoveTree(const std::string& path)
{
    struct stat info;
    if (lstat(path.c_str(), &info) != 0)
        return;
    nftw(path.c_str(), RemoveEntry, 8, FTW_DEPTH | FTW_PHYS);
}

// A new file only the user can read and write; links are not followed.
FILE* OpenPrivateFile(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
    {
        LogError("Recording: could not make the file '%s': %s", path);
        return nullptr;
    }
    fchmod(fd, 0600);
    FILE* file = fdopen(fd, "w+b");
    if (file == nullptr)
    {
        LogError("Recording: could not write the file '%s': %s", path);
        close(fd);
    }
    return file;
}

// The mix's samples as 16-bit ones: clamped to the full scale and rounded
// to the nearest (ties to even, the processor's rounding, as lrint); a NaN
// is silence. Eight at a time with SSE2, the same results.
void ConvertSamples(const float* in, size_t count, int16_t* out)
{
    size_t i = 0;
#if defined(__SSE2__)
    const __m128 low = _mm_set1_ps(-1.0f), high = _mm_set1_ps(1.0f), scale = _mm_set1_ps(32767.0f);
    auto four = [&](const float* at)
    {
        __m128 v = _mm_loadu_ps(at);
        v = _mm_and_ps(v, _mm_cmpord_ps(v, v));
        return _mm_cvtps_epi32(_mm_mul_ps(_mm_max_ps(_mm_min_ps(v, high), low), scale));
    };
    for (; i + 8 <= count; i += 8)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packs_epi32(four(in + i), four(in + i + 4)));
#endif
    for (; i < count; ++i)
    {
        const float v = in[i] == in[i] ? std::clamp(in[i], -1.0f, 1.0f) : 0.0f;
        out[i] = int16_t(std::lrint(v * 32767.0f));
    }
}

} // namespace

ClipRecorder::ClipRecorder(const ClipRecorderSettings& settings) : m_Settings(settings)
{
}

ClipRecorder::~ClipRecorder()
{
    Stop();
    HoldWriter(false);
    if (m_Writer.joinable())
        m_Writer.join();
}

void ClipRecorder::WaitWhileFinishing() const
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Finished.wait(lock, [this] { return !m_Finishing; });
}

std::string ClipRecorder::GetClipsFolder() const
{
    return m_Settings.folder + "/" + kClipsFolder;
}

std::string ClipRecorder::GetLastClipFolder() const
{
    WaitWhileFinishing();
    const std::vector<unsigned long long> numbers = ListClipNumbers(GetClipsFolder());
    return numbers.empty() ? std::string() : GetClipsFolder() + "/" + ClipName(numbers.back());
}

std::string ClipRecorder::GetLastClipVideo() const
{
    const std::string folder = GetLastClipFolder();
    if (folder.empty())
    {
        LogMessageFormat(__FILE__, __LINE__, kLogModeWarning, "Recording: there is no finished clip yet");
        return std::string();
    }
    const std::string video = folder + "/" + kVideoFile;
    struct stat info;
    if (lstat(GetClipsFolder().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || lstat(video.c_str(), &info) != 0 ||
        !S_ISREG(info.st_mode) || info.st_uid != geteuid())
    {
        LogMessageFormat(__FILE__, __LINE__, kLogModeError, "Recording: '%s' is not a clip of this recorder",
                         video.c_str());
        return std::string();
    }
    return video;
}

void ClipRecorder::KeepNewestClips()
{
    const std::vector<unsigned long long> numbers = ListClipNumbers(GetClipsFolder());
    const size_t kept = size_t(std::max(1, m_Settings.keptClips));
    for (size_t i = 0; i + kept < numbers.size(); ++i)
        RemoveTree(GetClipsFolder() + "/" + ClipName(numbers[i]));
}

uint64_t ClipRecorder::GetDroppedFrames() const
{
    WaitWhileFinishing();
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Dropped;
}

uint64_t ClipRecorder::GetWrittenFrames() const
{
    WaitWhileFinishing();
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Written;
}

void ClipRecorder::HoldWriter(bool hold)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Held = hold;
    }
    m_Wake.notify_all();
    m_Room.notify_all();
}

bool ClipRecorder::Start(double now, int audioRate, int audioChannels)
{
    if (m_Recording)
        return true;
    // The clip before is numbered and whole before this one takes the
    // recording's folder.
    if (m_Writer.joinable())
        m_Writer.join();
    if (m_Settings.folder.empty() || m_Settings.folder[0] != '/')
    {
        LogMessageFormat(__FILE__, __LINE__, kLogModeError, "Recording: the folder '%s' is not an absolute path",
                         m_Settings.folder.c_str());
        return false;
    }
    if (!MakePrivateFolderWithParents(m_Settings.folder) || !MakePrivateFolder(m_Settings.folder) ||
        !MakePrivateFolder(GetClipsFolder()))
        return false;
    // A clip left unfinished by an earlier run is not kept.
    const std::string current = GetClipsFolder() + "/" + kCurrentFolder;
    RemoveTree(current);
    if (!MakePrivateFolder(current) || !OpenFiles(audioRate, audioChannels))
    {
        RemoveTree(current);
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Frames.clear();
        m_Audio.clear();
        m_AudioChannels = m_Video->audioChannels;
        m_AudioRate = m_Video->audioRate;
        m_AudioFormatLogged = false;
        m_StopWriter = false;
        m_CapReached = false;
        m_Dropped = 0;
        m_DropLogged = false;
        m_Written = 0;
        m_AcceptAudio = true;
    }
    m_PendingAudio.clear();
    m_PendingAudioStart = 0;
    m_StartTime = now;
    m_LastTime = now;
    m_LastSlot = -1;
    m_Recording = true;
    m_Writer = std::thread(&ClipRecorder::WriterLoop, this);
    return true;
}

bool ClipRecorder::OpenFiles(int audioRate, int audioChannels)
{
    const std::string current = GetClipsFolder() + "/" + kCurrentFolder;
    FILE* video = OpenPrivateFile(current + "/" + kVideoFile);
    if (video == nullptr)
        return false;
    // The size of the frames is known with the first one.
    m_Video = new AviWriter();
    if (!m_Video->Open(video, std::max(1, m_Settings.framesPerSecond), audioChannels, audioRate))
    {
        LogMessageFormat(__FILE__, __LINE__, kLogModeError, "Recording: could not write the video file's header");
        m_Video->Finish();
        delete m_Video;
        m_Video = nullptr;
        return false;
    }
    return true;
}

void ClipRecorder::Stop()
{
    Stop(m_LastTime);
}

void ClipRecorder::Stop(double now)
{
    if (!m_Recording)
        return;
    m_LastTime = std::max(m_LastTime, now);
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_StopWriter = true;
        m_EndTime = m_LastTime;
        m_AcceptAudio = false;
        m_Finishing = true;
    }
    m_Wake.notify_all();
    m_Room.notify_all();
    m_Recording = false;
    // A run in virtual time waits: its log, and the clip's place in it, are
    // the same on every run of the same input.
    if (m_Settings.waitForWriter)
        WaitWhileFinishing();
}

void ClipRecorder::FinishClip(double end)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_SpareFrames.clear();
        m_SpareFrames.shrink_to_fit();
    }
    FinishFiles(end);

    const std::string current = GetClipsFolder() + "/" + kCurrentFolder;
    // The finished clip takes the next number in one step; the oldest ones
    // beyond the kept few go only then.
    const std::vector<unsigned long long> numbers = ListClipNumbers(GetClipsFolder());
    const std::string last = GetClipsFolder() + "/" + ClipName(numbers.empty() ? 1 : numbers.back() + 1);
    if (rename(current.c_str(), last.c_str()) != 0)
        LogError("Recording: could not keep the clip as '%s': %s", last);
    else
    {
        KeepNewestClips();
        uint64_t written, dropped;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            written = m_Written;
            dropped = m_Dropped;
        }
        LogMessageFormat(__FILE__, __LINE__, kLogModeLog,
                         "Recording: clip of %llu frames (%llu dropped) kept in '%s'",
                         static_cast<unsigned long long>(written), static_cast<unsigned long long>(dropped),
                         last.c_str());
    }
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Finishing = false;
    }
    m_Finished.notify_all();
}

// The video runs to the clip's end (the last picture shown on), the sound
// exactly as long: what the mixer gave past the end is cut, what it had not
// given yet is silence. A clip stopped by its byte cap ends with its last
// written frame instead.
void ClipRecorder::FinishFiles(double end)
{
    if (m_Video == nullptr)
        return;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        TakeQueuedAudio();
    }
    const int fps = std::max(1, m_Settings.framesPerSecond);
    const int channels = m_Video->audioChannels;
    const uint64_t rate = uint64_t(m_Video->audioRate);
    if (m_Video->frames > 0 && !m_CapReached)
    {
        const int64_t slots = std::llround((end - m_StartTime) * fps);
        while (int64_t(m_Video->frames) < slots && m_Video->RepeatFrame())
            continue;
    }
    const uint64_t audioEnd = uint64_t(m_Video->frames) * rate / uint64_t(fps);
    WriteAudio(audioEnd);
    if (m_Video->audioFrames < audioEnd)
    {
        std::vector<int16_t> silence(size_t(std::min<uint64_t>(audioEnd - m_Video->audioFrames, rate)) *
                                         size_t(channels),
                                     0);
        while (m_Video->audioFrames < audioEnd)
        {
            const size_t count = size_t(std::min<uint64_t>(audioEnd - m_Video->audioFrames, rate));
            if (!m_Video->AddAudio(silence.data(), count))
                break;
        }
    }
    m_PendingAudio.clear();
    m_PendingAudio.shrink_to_fit();
    m_PendingAudioStart = 0;
    if (!m_Video->Finish())
        LogMessageFormat(__FILE__, __LINE__, kLogModeError, "Recording: could not finish the video file");
    delete m_Video;
    m_Video = nullptr;
    m_Encoder.reset();
}

int64_t ClipRecorder::SlotAt(double now) const
{
    // A small tolerance keeps a 60 Hz loop at exactly every second frame.
    return int64_t(std::floor((now - m_StartTime) * std::max(1, m_Settings.framesPerSecond) + 1e-3));
}

bool ClipRecorder::WantsFrame(double now)
{
    if (!m_Recording)
        return false;
    bool capReached;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        capReached = m_CapReached;
    }
    // A clip that ran its time ends at its cap, not at this later time.
    if (capReached || now - m_StartTime >= m_Settings.maxSeconds)
    {
        Stop(std::min(now, m_StartTime + m_Settings.maxSeconds));
        return false;
    }
    m_LastTime = std::max(m_LastTime, now);
    return SlotAt(now) > m_LastSlot;
}

void ClipRecorder::DropFrame()
{
    ++m_Dropped;
    if (!m_DropLogged)
    {
        m_DropLogged = true;
        LogMessageFormat(__FILE__, __LINE__, kLogModeWarning,
                         "Recording: the disk is not keeping up; frames are being dropped from this clip");
    }
}

bool ClipRecorder::BeginFrame(double now, int width, int height, Frame& frame)
{
    if (!m_Recording || width <= 0 || height <= 0)
        return false;
    m_LastTime = std::max(m_LastTime, now);
    const int64_t slot = SlotAt(now);
    if (slot <= m_LastSlot)
        return false;
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        if (m_Settings.waitForWriter)
            m_Room.wait(lock, [this] { return m_Frames.size() < m_Settings.queuedFrames || m_Held; });
        if (m_Frames.size() >= m_Settings.queuedFrames)
        {
            // The frame time is taken: the writer shows the picture before.
            m_LastSlot = slot;
            DropFrame();
            return false;
        }
        if (!m_SpareFrames.empty())
        {
            frame.pixels.swap(m_SpareFrames.back());
            m_SpareFrames.pop_back();
        }
    }
    frame.width = width;
    frame.height = height;
    frame.slot = slot;
    frame.pixels.resize(size_t(width) * size_t(height) * 4);
    return true;
}

void ClipRecorder::QueueFrame(Frame&& frame)
{
    m_LastSlot = frame.slot;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Frames.push_back(std::move(frame));
    }
    m_Wake.notify_all();
}

void ClipRecorder::PushFrame(double now, int width, int height, const uint8_t* rgba)
{
    if (rgba == nullptr)
        return;
    PushFrame(now, width, height,
              [&](int first, int count, uint8_t* band)
              {
                  std::memcpy(band, rgba + size_t(first) * size_t(width) * 4, size_t(count) * size_t(width) * 4);
                  return true;
              });
}

void ClipRecorder::PushFrame(double now, int width, int height, const RowReader& readRows, PixelOrder order)
{
    Frame frame;
    if (!readRows || !BeginFrame(now, std::max(1, width / 2), std::max(1, height / 2), frame))
        return;
    frame.order = order;
    // Halved at once, a band at a time: the queue holds a quarter of the
    // read-back's bytes a frame, and no full-size frame is ever held.
    m_Band.resize(size_t(width) * size_t(std::min(height, kBandRows)) * 4);
    for (int first = 0; first < height; first += kBandRows)
    {
        const int count = std::min(kBandRows, height - first);
        if (!readRows(first, count, m_Band.data()))
            return;
        HalveBand(m_Band.data(), first, count, width, height, frame.pixels.data(), frame.width, frame.height);
    }
    QueueFrame(std::move(frame));
}

void ClipRecorder::PushAudio(const float* interleaved, unsigned frames, int channels, int rate)
{
    if (interleaved == nullptr || channels <= 0 || rate <= 0)
        return;
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_AcceptAudio)
        return;
    if (channels != m_AudioChannels || rate != m_AudioRate)
    {
        if (!m_AudioFormatLogged)
        {
            m_AudioFormatLogged = true;
            LogMessageFormat(__FILE__, __LINE__, kLogModeWarning,
                             "Recording: the mix's sound (%d channels at %d Hz) is not the clip's (%d at %d Hz); "
                             "the clip goes on without it",
                             channels, rate, m_AudioChannels, m_AudioRate);
        }
        return;
    }
    const size_t limit = size_t(m_Settings.queuedAudioSeconds * rate) * size_t(channels);
    const size_t count = std::min(size_t(frames) * size_t(channels), limit - std::min(limit, m_Audio.size()));
    // Grown once for the whole block and written in place: a push per
    // sample cost more than the conversion itself.
    const size_t start = m_Audio.size();
    m_Audio.resize(start + count);
    ConvertSamples(interleaved, count, m_Audio.data() + start);
    // The writer takes the sound with the next frame, the time it goes
    // with; it is woken for sound alone (a mixer block, some 43 a second)
    // only once half the queue's bound waits.
    if (start < AudioWakeSize() && m_Audio.size() >= AudioWakeSize())
        m_Wake.notify_all();
}

size_t ClipRecorder::AudioWakeSize() const
{
    return std::max<size_t>(1, size_t(m_Settings.queuedAudioSeconds * m_AudioRate / 2) * size_t(m_AudioChannels));
}

void ClipRecorder::WriterLoop()
{
    // A recorder that drops rather than waits gives way to the frame loop:
    // encoding a frame, and finishing a stopped clip, never delays the next
    // one (it takes the time the loop leaves).
    if (!m_Settings.waitForWriter)
        setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 19);
    for (;;)
    {
        Frame frame;
        bool haveFrame = false;
        double end = 0.0;
        bool finish = false;
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            m_Wake.wait(lock,
                        [this]
                        {
                            return !m_Held &&
                                   (m_StopWriter || !m_Frames.empty() || m_Audio.size() >= AudioWakeSize());
                        });
            if (!m_Frames.empty())
            {
                frame = std::move(m_Frames.front());
                m_Frames.pop_front();
                haveFrame = true;
            }
            else if (m_StopWriter)
            {
                finish = true;
                end = m_EndTime;
            }
            TakeQueuedAudio();
        }
        if (finish)
        {
            FinishClip(end);
            return;
        }
        m_Room.notify_all();
        if (haveFrame)
            WriteTakenFrame(frame);
        WriteAudioWithTheVideo();
    }
}

void ClipRecorder::WriteTakenFrame(Frame& frame)
{
    const bool written = WriteFrame(frame);
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (!written)
            ++m_Dropped;
        // Queued and spare frames together stay within the queue's length:
        // a writer that fell behind does not leave more memory held than its
        // full queue did.
        if (m_Frames.size() + m_SpareFrames.size() < m_Settings.queuedFrames)
            m_SpareFrames.push_back(std::move(frame.pixels));
    }
}

void ClipRecorder::WriteAudioWithTheVideo()
{
    const int fps = std::max(1, m_Settings.framesPerSecond);
    WriteAudio(uint64_t(m_Video->frames) * uint64_t(m_Video->audioRate) / uint64_t(fps));
    if (m_Video->bytes >= m_Settings.maxBytes)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_CapReached = true;
    }
}

void ClipRecorder::WriteAudio(uint64_t upTo)
{
    const size_t channels = size_t(m_Video->audioChannels);
    // Sound waits for the video it goes with, so that the two streams stay
    // interleaved and the clip's end can still cut it; sound past the
    // queue's bound is written anyway.
    const size_t bound = size_t(m_Settings.queuedAudioSeconds * m_Video->audioRate);
    const size_t pending = (m_PendingAudio.size() - m_PendingAudioStart) / channels;
    size_t count = upTo > m_Video->audioFrames ? size_t(std::min<uint64_t>(upTo - m_Video->audioFrames, pending)) : 0;
    if (pending - count > bound)
        count = pending - bound;
    if (count == 0)
        return;
    if (m_Video->bytes < m_Settings.maxBytes)
        m_Video->AddAudio(m_PendingAudio.data() + m_PendingAudioStart, count);
    // The written sound is let go of once it is at least half of what is
    // held, so that a writer behind the mixer does not move the waiting
    // seconds of sound down at every write.
    m_PendingAudioStart += count * channels;
    if (m_PendingAudioStart == m_PendingAudio.size())
    {
        m_PendingAudio.clear();
        m_PendingAudioStart = 0;
    }
    else if (2 * m_PendingAudioStart >= m_PendingAudio.size())
    {
        m_PendingAudio.erase(m_PendingAudio.begin(), m_PendingAudio.begin() + ptrdiff_t(m_PendingAudioStart));
        m_PendingAudioStart = 0;
    }
}

void ClipRecorder::TakeQueuedAudio()
{
    // Taken whole when nothing waits (the usual case): the two buffers
    // change places instead of the sound being copied.
    if (m_PendingAudio.empty())
        m_PendingAudio.swap(m_Audio);
    else
        m_PendingAudio.insert(m_PendingAudio.end(), m_Audio.begin(), m_Audio.end());
    m_Audio.clear();
}

bool ClipRecorder::WriteFrame(const Frame& frame)
{
    if (m_Video == nullptr || m_Video->bytes >= m_Settings.maxBytes)
        return false;
    const int width = frame.width, height = frame.height;
    if (m_Video->frames == 0 && m_Video->width == 0)
    {
        m_Video->width = width;
        m_Video->height = height;
    }
    // A clip keeps the size of its first frame.
    if (width != m_Video->width || height != m_Video->height)
        return false;
    if (m_Encoder == nullptr)
        m_Encoder = std::make_unique<JpegFrameEncoder>(kJpegQuality);
    if (!m_Encoder->Encode(frame.pixels.data(), width, height, frame.order == PixelOrder::kBGRA))
        return false;
    const uint8_t* jpeg = m_Encoder->Data();
    const size_t size = m_Encoder->Size();
    const int fps = std::max(1, m_Settings.framesPerSecond);
    if (m_Video->frames == 0)
    {
        // The clip's first picture stands for the frame times before it too.
        if (!m_Video->AddFrame(jpeg, size))
            return false;
        while (int64_t(m_Video->frames) <= frame.slot && m_Video->RepeatFrame())
            continue;
    }
    else
    {
        // Frame times since the last picture that got none of their own
        // show the last one.
        while (int64_t(m_Video->frames) < frame.slot)
        {
            if (!m_Video->RepeatFrame())
                return false;
            WriteAudio(uint64_t(m_Video->frames) * uint64_t(m_Video->audioRate) / uint64_t(fps));
        }
        if (!m_Video->AddFrame(jpeg, size))
            return false;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    ++m_Written;
    return true;
}
