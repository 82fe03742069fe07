// The local clip recorder on a scratch folder: its file, its clock, its queue
// that drops instead of waiting, its caps and the replacement of the last
// clip.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Platform/RecordingKit/ClipRecorder.h"
#include "Tests/RecordingKit/DecodeJpeg.h"

namespace
{
namespace fs = std::filesystem;

class ClipRecorderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ardyn-recording-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        m_Settings.folder = m_Root + "/rec";
    }
    void TearDown() override { fs::remove_all(m_Root); }

    std::vector<uint8_t> Frame(int width, int height, uint8_t shade)
    {
        return std::vector<uint8_t>(size_t(width) * size_t(height) * 4, shade);
    }

    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static uint32_t U32(const std::string& bytes, size_t at)
    {
        uint32_t v = 0;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    }

    std::string m_Root;
    ClipRecorderSettings m_Settings;
};

// The chunks of a clip's "movi" list, in their order, and the stream
// headers' lengths.
struct Chunk
{
    std::string tag;
    size_t at;
    uint32_t size;
};

std::vector<Chunk> MoviChunks(const std::string& avi)
{
    std::vector<Chunk> chunks;
    const size_t movi = avi.find("movi");
    if (movi == std::string::npos)
        return chunks;
    uint32_t listSize;
    std::memcpy(&listSize, avi.data() + movi - 4, 4);
    const size_t end = movi + listSize;
    for (size_t at = movi + 4; at + 8 <= end && at + 8 <= avi.size();)
    {
        uint32_t size;
        std::memcpy(&size, avi.data() + at + 4, 4);
        chunks.push_back({avi.substr(at, 4), at + 8, size});
        at += 8 + size + size % 2;
    }
    return chunks;
}

// The "strh" length of the stream of the given type ("vids", "auds").
uint32_t StreamLength(const std::string& avi, const char* type)
{
    for (size_t at = avi.find("strh"); at != std::string::npos; at = avi.find("strh", at + 4))
        if (avi.compare(at + 8, 4, type) == 0)
        {
            uint32_t length;
            std::memcpy(&length, avi.data() + at + 8 + 32, 4);
            return length;
        }
    return 0;
}

// Frame `index` of a clip's video, decoded to RGB rows, top row first.
std::vector<uint8_t> VideoFrame(const std::string& video, size_t index, int& width, int& height);

TEST_F(ClipRecorderTest, AClipIsOneAviOfMjpegVideoAndPcmSoundAtHalfSize)
{
    m_Settings.queuedFrames = 16;
    ClipRecorder recorder(m_Settings);
    ASSERT_TRUE(recorder.Start(0.0, 44100, 2));
    std::vector<uint8_t> frame = Frame(64, 48, 200);
    std::vector<float> sound(2 * 1470, 0.25f);
    for (int i = 0; i < 10; ++i)
    {
        const double now = i / 30.0;
        ASSERT_TRUE(recorder.WantsFrame(now));
        recorder.PushFrame(now, 64, 48, frame.data());
        // A thirtieth of a second of sound, but for the last three frames.
        if (i < 7)
            recorder.PushAudio(sound.data(), 1470, 2, 44100);
    }
    recorder.Stop(10 / 30.0);

    const fs::path folder = recorder.GetLastClipFolder();
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"video.avi"});
    const std::string video = Read(folder / "video.avi");
    ASSERT_GT(video.size(), 326u);
    EXPECT_EQ(video.substr(0, 4), "RIFF");
    EXPECT_EQ(video.substr(8, 4), "AVI ");
    EXPECT_EQ(U32(video, 4), video.size() - 8);
    EXPECT_EQ(U32(video, 48), 10u); // frames
    EXPECT_EQ(U32(video, 56), 2u);  // streams
    EXPECT_EQ(U32(video, 64), 32u); // width
    EXPECT_EQ(U32(video, 68), 24u); // height
    EXPECT_NE(video.find("MJPG"), std::string::npos);
    EXPECT_NE(video.find("idx1"), std::string::npos);
    // The sound's format: PCM, two channels of 16 bits at 44100 Hz.
    const size_t auds = video.find("auds");
    ASSERT_NE(auds, std::string::npos);
    const size_t format = video.find("strf", auds) + 8;
    EXPECT_EQ(U32(video, format) & 0xffff, 1u);
    EXPECT_EQ(U32(video, format) >> 16, 2u);
    EXPECT_EQ(U32(video, format + 4), 44100u);
    EXPECT_EQ(StreamLength(video, "vids"), 10u);
    // The sound lasts as long as the video: what the mixer had not given by
    // the end is silence.
    EXPECT_EQ(StreamLength(video, "auds"), 14700u);

    size_t pictures = 0, soundFrames = 0, loud = 0;
    for (const Chunk& chunk : MoviChunks(video))
    {
        if (chunk.tag == "00dc")
        {
            ++pictures;
            EXPECT_EQ(uint8_t(video[chunk.at]), 0xff);
            EXPECT_EQ(uint8_t(video[chunk.at + 1]), 0xd8);
        }
        else if (chunk.tag == "01wb")
        {
            for (size_t i = 0; i < chunk.size / 2; ++i)
            {
                int16_t v;
                std::memcpy(&v, video.data() + chunk.at + 2 * i, 2);
                loud += v == 8192 ? 1 : 0;
            }
            soundFrames += chunk.size / 4;
        }
        else
            ADD_FAILURE() << "chunk " << chunk.tag;
    }
    EXPECT_EQ(pictures, 10u);
    EXPECT_EQ(soundFrames, 14700u);
    EXPECT_EQ(loud, 7u * 1470u * 2u);
    EXPECT_EQ(recorder.GetWrittenFrames(), 10u);
    EXPECT_EQ(recorder.GetDroppedFrames(), 0u);
}

// However fast the loop presents frames, and when it stalls, the video has
// a frame for each thirtieth of a second of the clip, showing the picture
// presented last by then, and the sound runs exactly as long.
TEST_F(ClipRecorderTest, TheVideoAndItsSoundRunAsLongAsTheClipAtAnyFrameRate)
{
    struct Case
    {
        const char* name;
        double interval;
        double stallAt, stall;
    } cases[] = {{"60 a second", 1 / 60.0, 0, 0},
                 {"58 a second", 1 / 58.0, 0, 0},
                 {"24 a second", 1 / 24.0, 0, 0},
                 {"60 a second with a stall of 0.3 s", 1 / 60.0, 0.5, 0.3}};
    const double kLength = 1.5;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Settings.waitForWriter = true;
        ClipRecorder recorder(m_Settings);
        ASSERT_TRUE(recorder.Start(0.0, 48000, 2));
        // Each picture's shade tells the time it was presented (in steps of
        // a tenth of a second).
        std::vector<double> presented;
        double now = 0.0;
        uint64_t soundGiven = 0;
        std::vector<float> block(2 * 4800, 0.1f);
        while (now < kLength - 1e-9)
        {
            if (recorder.WantsFrame(now))
            {
                const std::vector<uint8_t> frame = Frame(16, 16, uint8_t(20 + 10 * int(now * 10 + 1e-6)));
                recorder.PushFrame(now, 16, 16, frame.data());
                presented.push_back(now);
            }
            // The mixer's sound keeps up with the clock, a block at a time.
            while (soundGiven + 1024 <= uint64_t(now * 48000))
            {
                recorder.PushAudio(block.data(), 1024, 2, 48000);
                soundGiven += 1024;
            }
            now += c.interval;
            if (c.stall > 0 && now >= c.stallAt && now < c.stallAt + c.interval)
                now += c.stall;
        }
        recorder.Stop(kLength);
        const std::string video = Read(recorder.GetLastClipFolder() + "/video.avi");
        EXPECT_EQ(StreamLength(video, "vids"), 45u);
        EXPECT_EQ(StreamLength(video, "auds"), 45u * 48000u / 30u);
        EXPECT_EQ(recorder.GetWrittenFrames(), presented.size());
        // Frame k shows the picture taken in the kth thirtieth, or the last
        // one taken before it.
        for (size_t k = 0; k < 45; k += 4)
        {
            double shownAt = 0.0;
            for (double t : presented)
                if (t < (k + 1) / 30.0 - 1e-6)
                    shownAt = t;
            int width = 0, height = 0;
            const std::vector<uint8_t> shown = VideoFrame(video, k, width, height);
            ASSERT_EQ(shown.size(), size_t(8 * 8 * 3)) << "frame " << k;
            EXPECT_NEAR(int(shown[(4 * 8 + 4) * 3]), 20 + 10 * int(shownAt * 10 + 1e-6), 3) << "frame " << k;
        }
    }
}

TEST_F(ClipRecorderTest, SoundGoesOnBeingWrittenThroughAStallOfThePicturesLongerThanItsQueue)
{
    // Six and a half seconds of sound before the first picture (at 6 s: the
    // clip's 181st frame time), with room for two queued: the writer, woken
    // by the sound alone, writes what is past the queue's bound, so all of
    // it is in the clip, in its order (lost sound would end up as the
    // silence that pads a clip's sound to its video).
    m_Settings.waitForWriter = true;
    m_Settings.queuedAudioSeconds = 2.0;
    ClipRecorder recorder(m_Settings);
    ASSERT_TRUE(recorder.Start(0.0, 8000, 1));
    auto sampleAt = [](size_t n) { return float(n % 9973 + 1) / 20000.0f; };
    std::vector<float> block(400);
    for (size_t i = 0; i < 130; ++i)
    {
        for (size_t k = 0; k < block.size(); ++k)
            block[k] = sampleAt(i * block.size() + k);
        recorder.PushAudio(block.data(), 400, 1, 8000);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(recorder.WantsFrame(6.0));
    const std::vector<uint8_t> frame = Frame(16, 16, 100);
    recorder.PushFrame(6.0, 16, 16, frame.data());
    recorder.Stop(6.0);
    const std::string video = Read(recorder.GetLastClipFolder() + "/video.avi");
    const uint32_t length = 181u * 8000u / 30u;
    ASSERT_EQ(StreamLength(video, "auds"), length);
    size_t samples = 0, other = 0;
    for (const Chunk& c : MoviChunks(video))
        if (c.tag == "01wb")
            for (size_t at = c.at; at + 2 <= c.at + c.size; at += 2, ++samples)
            {
                int16_t sample;
                std::memcpy(&sample, video.data() + at, 2);
                other += sample != int16_t(std::lrint(sampleAt(samples) * 32767.0f));
            }
    EXPECT_EQ(length, samples);
    EXPECT_EQ(0u, other);
}

// Frame `index` of a clip's video, decoded to RGB rows, top row first. The
// frame chunks follow each other, each padded to an even size.
std::vector<uint8_t> VideoFrame(const std::string& video, size_t index, int& width, int& height)
{
    size_t chunk = std::string::npos;
    uint32_t size = 0;
    size_t seen = 0;
    for (const Chunk& c : MoviChunks(video))
        if (c.tag == "00dc" && seen++ == index)
        {
            chunk = c.at - 8;
            size = c.size;
            break;
        }
    if (chunk == std::string::npos)
        return {};
    return DecodeJpeg(reinterpret_cast<const uint8_t*>(video.data() + chunk + 8), size, width, height);
}

std::vector<uint8_t> FirstVideoFrame(const std::string& video, int& width, int& height)
{
    return VideoFrame(video, 0, width, height);
}

// Pushed whole, or read by the recorder in bands of rows (a frame taller than
// two bands, its last band short), as RGBA or as a target stored BGRA gives
// its bytes, the clip shows the same picture.
TEST_F(ClipRecorderTest, AFrameIsRecordedUprightWithEachPixelTheMeanOfItsTwoByTwoBox)
{
    // GL's rows, bottom first: the picture's top half is rows 40 to 79.
    // Quadrants of the upright picture, each of columns alternating between
    // two shades whose mean is the colour the clip must show.
    const int kWidth = 64, kHeight = 80;
    static_assert(kHeight > 2 * ClipRecorder::kBandRows && kHeight % ClipRecorder::kBandRows != 0);
    struct Quadrant
    {
        bool top, right;
        uint8_t even[3], odd[3], mean[3];
    };
    const Quadrant quadrants[] = {{true, false, {240, 0, 0}, {160, 0, 0}, {200, 0, 0}},
                                  {true, true, {0, 250, 0}, {0, 150, 0}, {0, 200, 0}},
                                  {false, false, {0, 0, 220}, {0, 0, 180}, {0, 0, 200}},
                                  {false, true, {255, 255, 255}, {155, 155, 155}, {205, 205, 205}}};
    std::vector<uint8_t> frame(size_t(kWidth) * kHeight * 4, 255);
    for (int row = 0; row < kHeight; ++row)
        for (int x = 0; x < kWidth; ++x)
            for (const Quadrant& q : quadrants)
                if (q.top == (row >= kHeight / 2) && q.right == (x >= kWidth / 2))
                    std::memcpy(&frame[(size_t(row) * kWidth + size_t(x)) * 4], x % 2 == 0 ? q.even : q.odd,
                                3);
    std::vector<uint8_t> bgra = frame;
    for (size_t i = 0; i < bgra.size(); i += 4)
        std::swap(bgra[i], bgra[i + 2]);
    std::vector<uint8_t> firstShown;
    for (const char* way : {"pushed whole", "read in bands", "read in bands as BGRA"})
    {
        SCOPED_TRACE(way);
        const bool asBGRA = std::string(way) == "read in bands as BGRA";
        const bool inBands = asBGRA || std::string(way) == "read in bands";
        const std::vector<uint8_t>& read = asBGRA ? bgra : frame;
        ClipRecorder recorder(m_Settings);
        ASSERT_TRUE(recorder.Start(0.0));
        ASSERT_TRUE(recorder.WantsFrame(0.0));
        std::vector<int> bands;
        if (inBands)
            recorder.PushFrame(
                0.0, kWidth, kHeight,
                [&](int first, int count, uint8_t* pixels)
                {
                    bands.push_back(first);
                    std::memcpy(pixels, &read[size_t(first) * kWidth * 4], size_t(count) * kWidth * 4);
                    return true;
                },
                asBGRA ? ClipRecorder::PixelOrder::kBGRA : ClipRecorder::PixelOrder::kRGBA);
        else
            recorder.PushFrame(0.0, kWidth, kHeight, frame.data());
        recorder.Stop();
        if (inBands)
        {
            EXPECT_EQ((std::vector<int>{0, 32, 64}), bands);
        }

        int width = 0, height = 0;
        const std::vector<uint8_t> shown =
            FirstVideoFrame(Read(recorder.GetLastClipFolder() + "/video.avi"), width, height);
        ASSERT_EQ(kWidth / 2, width);
        ASSERT_EQ(kHeight / 2, height);
        for (const Quadrant& q : quadrants)
        {
            // The middle of the quadrant, away from the other colours' JPEG fringes.
            const int x = q.right ? 24 : 8, y = q.top ? 10 : 30;
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(int(q.mean[c]), int(shown[(size_t(y) * width + size_t(x)) * 3 + c]), 12)
                    << "quadrant top " << q.top << " right " << q.right << " channel " << c;
        }
        // The encoder takes either order to the same picture.
        if (firstShown.empty())
            firstShown = shown;
        EXPECT_TRUE(shown == firstShown);
    }
}

TEST_F(ClipRecorderTest, AFrameWhoseRowsCannotBeReadIsNotKept)
{
    ClipRecorder recorder(m_Settings);
    ASSERT_TRUE(recorder.Start(0.0));
    ASSERT_TRUE(recorder.WantsFrame(0.0));
    recorder.PushFrame(0.0, 16, 40, [](int first, int, uint8_t*) { return first == 0; });
    // The frame time is not taken: the next frame is still wanted now.
    EXPECT_TRUE(recorder.WantsFrame(0.0));
    recorder.Stop();
    EXPECT_EQ(recorder.GetWrittenFrames(), 0u);
    EXPECT_EQ(recorder.GetDroppedFrames(), 0u);
}

TEST_F(ClipRecorderTest, FramesComeAtMostThirtyASecond)
{
    ClipRecorder recorder(m_Settings);
    ASSERT_TRUE(recorder.Start(0.0));
    std::vector<uint8_t> frame = Frame(8, 8, 10);
    int kept = 0;
    for (int i = 0; i < 60; ++i)
    {
        const double now = i / 60.0;
        if (recorder.WantsFrame(now))
        {
            recorder.PushFrame(now, 8, 8, frame.data());
            ++kept;
        }
    }
    EXPECT_EQ(kept, 30);
}

TEST_F(ClipRecorderTest, AHeldWriterDropsFramesInsteadOfMakingTheCallerWait)
{
    m_Settings.queuedFrames = 4;
    ClipRecorder recorder(m_Settings);
    ASSERT_TRUE(recorder.Start(0.0));
    recorder.HoldWriter(true);
    std::vector<uint8_t> frame = Frame(16, 16, 90);
    // Every push returns while nothing is written: a push that waited for
    // the writer would never return here.
    for (int i = 0; i < 100; ++i)
        recorder.PushFrame(i / 30.0, 16, 16, frame.data());
    EXPECT_EQ(recorder.GetDroppedFrames(), 96u);
    EXPECT_EQ(recorder.GetWrittenFrames(), 0u);
    recorder.HoldWriter(false);
    recorder.Stop();
    EXPECT_EQ(recorder.GetWrittenFrames(), 4u);
    // The dropped frames' times show the last picture kept: the clip still
    // runs to its end.
    EXPECT_EQ(U32(Read(recorder.GetLastClipFolder() + "/video.avi"), 48), 99u);
}

// Each frame shows its own picture, also when its memory is that of a frame
// written before it (two queued frames, forty pushed).
TEST_F(ClipRecorderTest, ARecorderToldToWaitKeepsEveryFrame)
{
    m_Settings.queuedFrames = 2;
    m_Settings.waitForWriter = true;
    ClipRecorder recorder(m_Settings);
    ASSERT_TRUE(recorder.Start(0.0));
    auto shade = [](int i) { return uint8_t(20 + 5 * i); };
    for (int i = 0; i < 40; ++i)
    {
        std::vector<uint8_t> frame = Frame(64, 64, shade(i));
        recorder.PushFrame(i / 30.0, 64, 64, frame.data());
    }
    recorder.Stop();
    // The stop waited: the clip is numbered and whole already.
    EXPECT_TRUE(fs::exists(recorder.GetClipsFolder() + "/000001/video.avi"));
    EXPECT_FALSE(fs::exists(recorder.GetClipsFolder() + "/current.tmp"));
    EXPECT_EQ(recorder.GetWrittenFrames(), 40u);
    EXPECT_EQ(recorder.GetDroppedFrames(), 0u);
    const std::string video = Read(recorder.GetLastClipFolder() + "/video.avi");
    for (int i = 0; i < 40; ++i)
    {
        int width = 0, height = 0;
        const std::vector<uint8_t> shown = VideoFrame(video, size_t(i), width, height);
        ASSERT_EQ(size_t(32 * 32 * 3), shown.size()) << "frame " << i;
        EXPECT_NEAR(int(shade(i)), int(shown[(16 * 32 + 16) * 3]), 3) << "frame " << i;
    }
}

TEST_F(ClipRecorderTest, FoldersArePrivateAndFilesReadableOnlyByTheUser)
{
    ClipRecorder recorder(m_Settings);
    ASSERT_TRUE(recorder.Start(0.0));
    recorder.Stop();
    struct Case
    {
        std::string path;
        unsigned mode;
    } cases[] = {
        {m_Settings.folder, 0700},
        {recorder.GetClipsFolder(), 0700},
        {recorder.GetLastClipFolder(), 0700},
        {recorder.GetLastClipFolder() + "/video.avi", 0600},
    };
    for (const Case& c : cases)
    {
        struct stat info;
        ASSERT_EQ(stat(c.path.c_str(), &info), 0) << c.path;
        EXPECT_EQ(info.st_mode & 0777, c.mode) << c.path;
    }
}

TEST_F(ClipRecorderTest, AFinishedClipTakesTheNextNumberAndOnlyTheNewestFewAreKept)
{
    m_Settings.keptClips = 3;
    {
        ClipRecorder first(m_Settings);
        ASSERT_TRUE(first.Start(0.0));
        std::vector<uint8_t> frame = Frame(8, 8, 1);
        first.PushFrame(0.0, 8, 8, frame.data());
        first.Stop();
    }
    // A second recorder (a later run) goes on from the numbers on disk.
    ClipRecorder recorder(m_Settings);
    const std::string clips = recorder.GetClipsFolder();
    ASSERT_EQ(recorder.GetLastClipFolder(), clips + "/000001");
    const std::string kept = Read(clips + "/000001/video.avi");
    // A clip that an earlier run left unfinished, and one that records now:
    // the last clip stays the finished one.
    fs::create_directories(clips + "/current.tmp");
    std::ofstream(clips + "/current.tmp/video.avi") << "broken";
    // What a person put beside the clips is not a clip and stays.
    std::ofstream(clips + "/notes.txt") << "mine";
    ASSERT_TRUE(recorder.Start(1.0));
    EXPECT_EQ(Read(clips + "/current.tmp/video.avi").substr(0, 4), "RIFF");
    EXPECT_EQ(recorder.GetLastClipFolder(), clips + "/000001");
    std::vector<uint8_t> frame = Frame(8, 8, 1);
    recorder.PushFrame(1.0, 8, 8, frame.data());
    recorder.PushFrame(1.1, 8, 8, frame.data());
    recorder.Stop();
    EXPECT_EQ(recorder.GetLastClipFolder(), clips + "/000002");
    // Frames 0 and 3 of the clip's time, the two between showing the first.
    EXPECT_EQ(U32(Read(clips + "/000002/video.avi"), 48), 4u);
    EXPECT_EQ(Read(clips + "/000001/video.avi"), kept);
    EXPECT_FALSE(fs::exists(clips + "/current.tmp"));

    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(recorder.Start(2.0 + i));
        recorder.Stop();
    }
    EXPECT_EQ(recorder.GetLastClipFolder(), clips + "/000005");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(clips))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"000003", "000004", "000005", "notes.txt"}));
}

TEST_F(ClipRecorderTest, TheVideoHandedOnIsTheNewestClipsOwnFile)
{
    ClipRecorder recorder(m_Settings);
    // Nothing finished yet: nothing to hand on.
    EXPECT_EQ(recorder.GetLastClipVideo(), "");
    ASSERT_TRUE(recorder.Start(0.0));
    recorder.Stop();
    const std::string video = recorder.GetClipsFolder() + "/000001/video.avi";
    EXPECT_EQ(recorder.GetLastClipVideo(), video);
    // A link put in the clip's place is not the recorder's file.
    fs::remove(video);
    std::ofstream(m_Root + "/elsewhere") << "x";
    fs::create_symlink(m_Root + "/elsewhere", video);
    EXPECT_EQ(recorder.GetLastClipVideo(), "");
}

TEST_F(ClipRecorderTest, AClipStopsItselfAfterItsTimeOrAtItsByteCap)
{
    {
        ClipRecorder recorder(m_Settings);
        ASSERT_TRUE(recorder.Start(10.0));
        EXPECT_TRUE(recorder.WantsFrame(69.9));
        EXPECT_FALSE(recorder.WantsFrame(70.0));
        EXPECT_FALSE(recorder.IsRecording());
        EXPECT_TRUE(fs::exists(recorder.GetLastClipFolder() + "/video.avi"));
    }
    m_Settings.maxBytes = 100;
    ClipRecorder recorder(m_Settings);
    ASSERT_TRUE(recorder.Start(0.0));
    std::vector<uint8_t> noise(64 * 64 * 4);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = uint8_t(i * 7919u >> 3);
    recorder.PushFrame(0.0, 64, 64, noise.data());
    // The writer marks the cap; the next frame's check stops the clip.
    for (int i = 1; i < 200 && recorder.IsRecording(); ++i)
    {
        usleep(1000);
        recorder.WantsFrame(i / 30.0);
    }
    EXPECT_FALSE(recorder.IsRecording());
}

// A stop, also the one of a clip reaching its time cap in the middle of play,
// hands the clip to be finished and returns: with the writer held, its queued
// frames are not written and its folder is not numbered yet when the caller
// goes on. The next start waits until it is whole, and so does the
// recorder's end (the program quitting).
TEST_F(ClipRecorderTest, AStopReturnsAtOnceAndTheClipIsWholeBeforeTheNextStartsAndAtTheEnd)
{
    m_Settings.maxSeconds = 1.0;
    const std::string clips = m_Settings.folder + "/clips";
    std::vector<uint8_t> frame = Frame(16, 16, 90);
    {
        ClipRecorder recorder(m_Settings);
        ASSERT_TRUE(recorder.Start(0.0));
        recorder.HoldWriter(true);
        for (int i = 0; i < 3; ++i)
            recorder.PushFrame(i / 30.0, 16, 16, frame.data());
        // Past the cap: the clip ends at the cap.
        EXPECT_FALSE(recorder.WantsFrame(1.2));
        EXPECT_FALSE(recorder.IsRecording());
        EXPECT_TRUE(fs::exists(clips + "/current.tmp/video.avi"));
        EXPECT_FALSE(fs::exists(clips + "/000001"));

        std::thread release(
            [&recorder]
            {
                usleep(50 * 1000);
                recorder.HoldWriter(false);
            });
        ASSERT_TRUE(recorder.Start(2.0));
        release.join();
        const std::string first = Read(clips + "/000001/video.avi");
        // The cap's second at 30 frames a second, three of them pictures.
        EXPECT_EQ(U32(first, 48), 30u);
        EXPECT_NE(first.find("idx1"), std::string::npos);

        recorder.PushFrame(2.0, 16, 16, frame.data());
        recorder.HoldWriter(true);
        recorder.Stop(2.5);
        EXPECT_FALSE(fs::exists(clips + "/000002"));
    }
    const std::string second = Read(clips + "/000002/video.avi");
    EXPECT_EQ(U32(second, 48), 15u);
    EXPECT_NE(second.find("idx1"), std::string::npos);
    EXPECT_FALSE(fs::exists(clips + "/current.tmp"));
}

TEST_F(ClipRecorderTest, MissingFoldersAboveTheRecordingFolderAreMadePrivate)
{
    m_Settings.folder = m_Root + "/data/ardyn/Recordings";
    ClipRecorder recorder(m_Settings);
    ASSERT_TRUE(recorder.Start(0.0));
    recorder.Stop();
    for (const std::string& path : {m_Root + "/data", m_Root + "/data/ardyn", m_Settings.folder})
    {
        struct stat info;
        ASSERT_EQ(stat(path.c_str(), &info), 0) << path;
        EXPECT_EQ(info.st_mode & 0777, 0700u) << path;
    }
}

TEST_F(ClipRecorderTest, AFolderThatCannotBeMadeIsReportedAndNothingRecords)
{
    std::ofstream(m_Root + "/file") << "x";
    // A file where the folder goes, a file above it, a relative path.
    for (const std::string& folder : {m_Root + "/file", m_Root + "/file/below/rec", std::string("relative/rec")})
    {
        m_Settings.folder = folder;
        ClipRecorder recorder(m_Settings);
        EXPECT_FALSE(recorder.Start(0.0)) << folder;
        EXPECT_FALSE(recorder.IsRecording()) << folder;
    }
    EXPECT_FALSE(fs::exists("relative"));
}
} // namespace
