#pragma once

// The local recorder behind the game's recording service: it writes one clip
// of play at a time into a folder of this machine, never anywhere else. A
// clip is "clips/current.tmp/" under the recording folder while it records,
// with "video.avi": Motion-JPEG frames at half the screen size, 30 a second,
// and the master mix as 16-bit PCM (never a microphone) in the same file;
// finishing it renames it in one step to the next number ("clips/000001/",
// "clips/000002/", ...), so a clip that never finishes leaves the earlier
// ones whole, and then only the newest few finished clips are kept. Folders
// are made 0700 and files 0600.
//
// A clip is finished by its writer thread (the frames still queued
// written, the file's index, the rename, the oldest clips removed), so a
// stop never holds the caller's frame (a run in virtual time waits for it). Whatever looks at finished clips
// waits for it: the next start, the last clip's folder and counts, and the
// recorder's end, so a clip is whole on disk before the next one begins and
// when the program quits.
//
// The clip's time is the caller's clock: frame n of the video shows what was
// presented in the nth thirtieth of a second since the start (a thirtieth
// that got no picture, because the loop was slower or the queue full, shows
// the picture before it), and the sound lasts as long as the video.
//
// Frames and sound are queued to a writer thread; a full queue drops what
// comes (counted, logged once per clip) instead of making the caller wait,
// unless the settings ask to wait (a run in virtual time, where every frame
// is kept so that two runs of the same input record the same clip).

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class JpegFrameEncoder;

struct ClipRecorderSettings
{
    // The recording folder; made when missing.
    std::string folder;
    // A clip stops itself after this many seconds of recording, or once its
    // files reach the byte cap.
    double maxSeconds = 60.0;
    uint64_t maxBytes = uint64_t(256) << 20;
    // Finished clips kept; older ones are removed when a clip finishes, so
    // the folder never holds more than this many clips at their byte cap.
    int keptClips = 3;
    // Frames waiting for the writer; one more is dropped.
    size_t queuedFrames = 8;
    // Seconds of sound waiting for the writer; more is dropped.
    double queuedAudioSeconds = 4.0;
    // Frames a second of the clip.
    int framesPerSecond = 30;
    // A frame that finds the queue full waits for the writer instead of
    // being dropped, and a stop waits until the clip is finished.
    bool waitForWriter = false;
};

class ClipRecorder
{
public:
    explicit ClipRecorder(const ClipRecorderSettings& settings);
    // Stops a clip that still records and waits until it is finished.
    ~ClipRecorder();
    ClipRecorder(const ClipRecorder&) = delete;
    ClipRecorder& operator=(const ClipRecorder&) = delete;

    // Begins a clip at time now (seconds, the caller's clock), with sound of
    // the master mix's rate and channels. Nothing when a clip records
    // already; false (logged) when its folder or files cannot be made. A
    // clip still being finished is waited for first.
    bool Start(double now, int audioRate = 44100, int audioChannels = 2);
    // Ends the clip at time now and hands it to be finished as the last
    // one: its video runs to now, its sound as long. Returns at once (unless
    // the settings wait for the writer); nothing when none records. Without
    // a time, the clip ends with the last time it was given.
    void Stop(double now);
    void Stop();
    bool IsRecording() const { return m_Recording; }

    // Main thread, after a frame was presented. Stops the clip once it has
    // run its time or reached its byte cap; then whether a frame of this time
    // is wanted: the first one presented in each frame time of the clip.
    bool WantsFrame(double now);
    // A frame of RGBA rows, bottom row first (as GL reads them), at full
    // size; halved into the queue, so the caller keeps its buffer. A frame
    // of a frame time that has one already is not kept.
    void PushFrame(double now, int width, int height, const uint8_t* rgba);
    // The order of a pixel's four bytes as the caller reads them; the
    // fourth is not used.
    enum class PixelOrder
    {
        kRGBA,
        kBGRA
    };
    // The same frame read by the recorder a band of rows at a time:
    // readRows(first, count, pixels) fills rows first .. first + count - 1
    // (bottom first, width x count pixels of four bytes in the given order),
    // false when it cannot. No buffer of the full size is needed; a failed
    // read keeps nothing of the frame. The bytes stay in the order they are
    // read in up to the clip's encoder, which takes either.
    using RowReader = std::function<bool(int first, int count, uint8_t* pixels)>;
    void PushFrame(double now, int width, int height, const RowReader& readRows,
                   PixelOrder order = PixelOrder::kRGBA);
    // Rows in a band: a band is width x kBandRows x 4 bytes.
    static constexpr int kBandRows = 32;
    // Any thread: a block of the master mix.
    void PushAudio(const float* interleaved, unsigned frames, int channels, int rate);

    const std::string& GetFolder() const { return m_Settings.folder; }
    std::string GetClipsFolder() const;
    // The newest finished clip's folder; empty when there is none. These
    // four wait for a clip being finished.
    std::string GetLastClipFolder() const;
    // The newest finished clip's video, checked to be the recorder's own
    // file (a regular file of this user in a numbered clip folder, not a
    // link); empty, logged, when there is none or it is not.
    std::string GetLastClipVideo() const;
    // Frames of the current (or last) clip that were dropped, and pictures
    // written (a frame time shown by the picture before it is neither).
    uint64_t GetDroppedFrames() const;
    uint64_t GetWrittenFrames() const;

    // Tests: while held, the writer takes nothing from the queues, nor does
    // the finishing of a stopped clip; the recorder's end lets go.
    void HoldWriter(bool hold);

private:
    // Half the pushed size, rows bottom first in the pushed byte order, and
    // the frame time of the clip it shows.
    struct Frame
    {
        int width = 0;
        int height = 0;
        int64_t slot = 0;
        PixelOrder order = PixelOrder::kRGBA;
        std::vector<uint8_t> pixels;
    };

    // The frame time of the clip at time now.
    int64_t SlotAt(double now) const;
    // Takes the frame time (false: not wanted, or the queue is full) and
    // readies a frame's memory.
    bool BeginFrame(double now, int width, int height, Frame& frame);
    void QueueFrame(Frame&& frame);
    void WriterLoop();
    // The writer's last work once the stopped clip's queue is written: the
    // file finished, renamed, and the oldest clips removed.
    void FinishClip(double end);
    void WaitWhileFinishing() const;
    // The writer's work for a frame taken from the queue; then the sound
    // the video has reached, and the byte cap's check.
    void WriteTakenFrame(Frame& frame);
    void WriteAudioWithTheVideo();
    bool WriteFrame(const Frame& frame);
    // Sound up to the video's end, and older sound past the queue's bound.
    void WriteAudio(uint64_t upTo);
    // Moves the queued sound behind the pending sound (under the mutex).
    void TakeQueuedAudio();
    bool OpenFiles(int audioRate, int audioChannels);
    void FinishFiles(double end);
    void DropFrame();
    // Samples of sound queued that wake the writer without a frame (under
    // the mutex).
    size_t AudioWakeSize() const;
    void KeepNewestClips();

    ClipRecorderSettings m_Settings;
    bool m_Recording = false;
    double m_StartTime = 0.0;
    // The latest time the caller gave.
    double m_LastTime = 0.0;
    int64_t m_LastSlot = -1;

    mutable std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Room;
    // Signalled when a stopped clip is finished.
    mutable std::condition_variable m_Finished;
    bool m_Finishing = false;
    std::deque<Frame> m_Frames;
    // Pixel buffers of written frames, for the next pushes: a recorded
    // frame reuses memory instead of taking (and faulting in) a fresh half
    // megabyte. With the queued frames, at most the queue's length; let go
    // when a clip ends.
    std::vector<std::vector<uint8_t>> m_SpareFrames;
    // The band of full-size rows a push reads (main thread).
    std::vector<uint8_t> m_Band;
    std::vector<int16_t> m_Audio;
    int m_AudioChannels = 2;
    int m_AudioRate = 44100;
    bool m_AudioFormatLogged = false;
    bool m_StopWriter = false;
    bool m_AcceptAudio = false;
    bool m_Held = false;
    bool m_CapReached = false;
    uint64_t m_Dropped = 0;
    bool m_DropLogged = false;
    // The stopped clip's end, for the writer.
    double m_EndTime = 0.0;
    // Runs from a clip's start until it is finished, after its stop.
    std::thread m_Writer;

    // Writer-side state (the writer thread only).
    struct AviWriter* m_Video = nullptr;
    // Made with the clip's first frame, let go when the clip is finished.
    std::unique_ptr<JpegFrameEncoder> m_Encoder;
    // Sound taken from the queue that the video has not reached yet: from
    // m_PendingAudioStart on (what is before it is written).
    std::vector<int16_t> m_PendingAudio;
    size_t m_PendingAudioStart = 0;
    uint64_t m_Written = 0;
};
