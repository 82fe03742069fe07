#include "Platform/RecordingKit/ClipRecorder.h"

#include <fcntl.h>
#include <ftw.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "Platform/RecordingKit/AviWriter.h"
#include "Platform/RecordingKit/FrameHalving.h"
#include "Runtime/Core/Log.h"

namespace
{
const char kClipsFolder[] = "clips";
const char kCurrentFolder[] = "current.tmp";
const char kVideoFile[] = "video.avi";
const char kAudioFile[] = "audio.wav";
const int kFramesPerSecond = 30;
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

void Put(uint8_t* p, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

void WriteWavHeader(int fd, int channels, int rate, uint64_t dataBytes)
{
    uint8_t h[44];
    const uint32_t data = uint32_t(std::min<uint64_t>(dataBytes, 0xffffffffu - 36));
    std::memcpy(h, "RIFF", 4);
    Put(h + 4, 36 + data, 4);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put(h + 16, 16, 4);
    Put(h + 20, 1, 2); // PCM
    Put(h + 22, uint32_t(channels), 2);
    Put(h + 24, uint32_t(rate), 4);
    Put(h + 28, uint32_t(rate * channels * 2), 4);
    Put(h + 32, uint32_t(channels * 2), 2);
    Put(h + 34, 16, 2);
    std::memcpy(h + 36, "data", 4);
    Put(h + 40, data, 4);
    if (pwrite(fd, h, sizeof(h), 0) != ssize_t(sizeof(h)))
        LogMessageFormat(__FILE__, __LINE__, kLogModeError, "Recording: could not write the sound file's header");
}
} // namespace

ClipRecorder::ClipRecorder(const ClipRecorderSettings& settings) : m_Settings(settings)
{
}

ClipRecorder::~ClipRecorder()
{
    Stop();
}

std::string ClipRecorder::GetClipsFolder() const
{
    return m_Settings.folder + "/" + kClipsFolder;
}

std::string ClipRecorder::GetLastClipFolder() const
{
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
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Dropped;
}

uint64_t ClipRecorder::GetWrittenFrames() const
{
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

bool ClipRecorder::Start(double now)
{
    if (m_Recording)
        return true;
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
    if (!MakePrivateFolder(current) || !OpenFiles())
    {
        RemoveTree(current);
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Frames.clear();
        m_Audio.clear();
        m_AudioChannels = 0;
        m_AudioRate = 0;
        m_StopWriter = false;
        m_CapReached = false;
        m_Dropped = 0;
        m_DropLogged = false;
        m_Written = 0;
        m_AcceptAudio = true;
    }
    m_StartTime = now;
    m_HasFrame = false;
    m_Recording = true;
    m_Writer = std::thread(&ClipRecorder::WriterLoop, this);
    return true;
}

bool ClipRecorder::OpenFiles()
{
    const std::string current = GetClipsFolder() + "/" + kCurrentFolder;
    FILE* video = OpenPrivateFile(current + "/" + kVideoFile);
    if (video == nullptr)
        return false;
    // The size of the frames is known with the first one.
    m_Video = new AviWriter();
    m_Video->Open(video, 0, 0, kFramesPerSecond);
    const std::string audioPath = current + "/" + kAudioFile;
    m_WavFile = open(audioPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_WavFile < 0)
    {
        LogError("Recording: could not make the file '%s': %s", audioPath);
        m_Video->Finish();
        delete m_Video;
        m_Video = nullptr;
        return false;
    }
    fchmod(m_WavFile, 0600);
    m_WavBytes = 0;
    m_Bytes = 0;
    WriteWavHeader(m_WavFile, 2, 44100, 0);
    return true;
}

void ClipRecorder::Stop()
{
    if (!m_Recording)
        return;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_StopWriter = true;
        m_AcceptAudio = false;
        m_Held = false;
    }
    m_Wake.notify_all();
    m_Writer.join();
    m_Recording = false;
    m_SpareFrames.clear();
    m_SpareFrames.shrink_to_fit();
    FinishFiles();

    const std::string current = GetClipsFolder() + "/" + kCurrentFolder;
    // The finished clip takes the next number in one step; the oldest ones
    // beyond the kept few go only then.
    const std::vector<unsigned long long> numbers = ListClipNumbers(GetClipsFolder());
    const std::string last = GetClipsFolder() + "/" + ClipName(numbers.empty() ? 1 : numbers.back() + 1);
    if (rename(current.c_str(), last.c_str()) != 0)
    {
        LogError("Recording: could not keep the clip as '%s': %s", last);
        return;
    }
    KeepNewestClips();
    LogMessageFormat(__FILE__, __LINE__, kLogModeLog, "Recording: clip of %llu frames (%llu dropped) kept in '%s'",
                     static_cast<unsigned long long>(m_Written), static_cast<unsigned long long>(m_Dropped),
                     last.c_str());
}

void ClipRecorder::FinishFiles()
{
    if (m_Video != nullptr)
    {
        if (!m_Video->Finish())
            LogMessageFormat(__FILE__, __LINE__, kLogModeError, "Recording: could not finish the video file");
        delete m_Video;
        m_Video = nullptr;
    }
    if (m_WavFile >= 0)
    {
        WriteWavHeader(m_WavFile, m_AudioChannels > 0 ? m_AudioChannels : 2, m_AudioRate > 0 ? m_AudioRate : 44100,
                       m_WavBytes);
        fsync(m_WavFile);
        close(m_WavFile);
        m_WavFile = -1;
    }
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
    if (capReached || now - m_StartTime >= m_Settings.maxSeconds)
    {
        Stop();
        return false;
    }
    // A small tolerance keeps a 60 Hz loop at exactly every second frame.
    return !m_HasFrame || now - m_LastFrameTime >= m_Settings.frameInterval - 1e-4;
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

void ClipRecorder::PushFrame(double now, int width, int height, const RowReader& readRows)
{
    if (!m_Recording || width <= 0 || height <= 0 || !readRows)
        return;
    const bool hadFrame = m_HasFrame;
    const double lastFrameTime = m_LastFrameTime;
    m_HasFrame = true;
    m_LastFrameTime = now;
    Frame frame;
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        if (m_Settings.waitForWriter)
            m_Room.wait(lock, [this] { return m_Frames.size() < m_Settings.queuedFrames || m_Held; });
        if (m_Frames.size() >= m_Settings.queuedFrames)
        {
            DropFrame();
            return;
        }
        if (!m_SpareFrames.empty())
        {
            frame.rgb.swap(m_SpareFrames.back());
            m_SpareFrames.pop_back();
        }
    }
    // Halved at once, a band at a time: the queue holds a fifth of the
    // read-back's bytes a frame, and no full-size frame is ever held.
    frame.width = std::max(1, width / 2);
    frame.height = std::max(1, height / 2);
    frame.rgb.resize(size_t(frame.width) * size_t(frame.height) * 3);
    m_Band.resize(size_t(width) * size_t(std::min(height, kBandRows)) * 4);
    for (int first = 0; first < height; first += kBandRows)
    {
        const int count = std::min(kBandRows, height - first);
        if (!readRows(first, count, m_Band.data()))
        {
            m_HasFrame = hadFrame;
            m_LastFrameTime = lastFrameTime;
            return;
        }
        HalveBandToRGB(m_Band.data(), first, count, width, height, frame.rgb.data(), frame.width, frame.height);
    }
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Frames.push_back(std::move(frame));
    }
    m_Wake.notify_all();
}

void ClipRecorder::PushAudio(const float* interleaved, unsigned frames, int channels, int rate)
{
    if (interleaved == nullptr || channels <= 0 || rate <= 0)
        return;
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_AcceptAudio)
        return;
    if (m_AudioChannels == 0)
    {
        m_AudioChannels = channels;
        m_AudioRate = rate;
    }
    if (channels != m_AudioChannels)
        return;
    const size_t limit = size_t(m_Settings.queuedAudioSeconds * rate) * size_t(channels);
    const size_t count = std::min(size_t(frames) * size_t(channels), limit - std::min(limit, m_Audio.size()));
    for (size_t i = 0; i < count; ++i)
    {
        const float v = std::clamp(interleaved[i], -1.0f, 1.0f);
        m_Audio.push_back(int16_t(v * 32767.0f));
    }
    m_Wake.notify_all();
}

void ClipRecorder::WriterLoop()
{
    for (;;)
    {
        Frame frame;
        bool haveFrame = false;
        std::vector<int16_t> audio;
        bool stopping;
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            m_Wake.wait(lock, [this] { return m_StopWriter || (!m_Held && (!m_Frames.empty() || !m_Audio.empty())); });
            stopping = m_StopWriter;
            if (!m_Frames.empty())
            {
                frame = std::move(m_Frames.front());
                m_Frames.pop_front();
                haveFrame = true;
            }
            audio.swap(m_Audio);
        }
        m_Room.notify_all();
        if (!audio.empty())
            WriteAudio(audio);
        if (haveFrame)
        {
            const bool written = WriteFrame(frame);
            std::lock_guard<std::mutex> lock(m_Mutex);
            if (!written)
                ++m_Dropped;
            // Queued and spare frames together stay within the queue's
            // length: a writer that fell behind does not leave more memory
            // held than its full queue did.
            if (m_Frames.size() + m_SpareFrames.size() < m_Settings.queuedFrames)
                m_SpareFrames.push_back(std::move(frame.rgb));
        }
        if (m_Bytes >= m_Settings.maxBytes)
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_CapReached = true;
        }
        if (stopping)
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            if (m_Frames.empty() && m_Audio.empty())
                return;
        }
    }
}

void ClipRecorder::WriteAudio(const std::vector<int16_t>& samples)
{
    if (m_WavFile < 0 || m_Bytes >= m_Settings.maxBytes)
        return;
    const size_t bytes = samples.size() * sizeof(int16_t);
    if (pwrite(m_WavFile, samples.data(), bytes, off_t(44 + m_WavBytes)) == ssize_t(bytes))
    {
        m_WavBytes += bytes;
        m_Bytes += bytes;
    }
}

bool ClipRecorder::WriteFrame(const Frame& frame)
{
    if (m_Video == nullptr || m_Bytes >= m_Settings.maxBytes)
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
    std::vector<uint8_t> jpeg;
    if (!EncodeJPEG(frame.rgb.data(), width, height, kJpegQuality, jpeg) || !m_Video->AddFrame(jpeg.data(), jpeg.size()))
        return false;
    m_Bytes += jpeg.size() + 8;
    std::lock_guard<std::mutex> lock(m_Mutex);
    ++m_Written;
    return true;
}
