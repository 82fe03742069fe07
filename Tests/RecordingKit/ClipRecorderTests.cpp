// The local clip recorder on a scratch folder: its files, its queue that
// drops instead of waiting, its caps and the replacement of the last clip.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/RecordingKit/ClipRecorder.h"

#include <jpeglib.h>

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

TEST_F(ClipRecorderTest, AClipIsAnMjpegAviAndAWavBesideItAtHalfSize)
{
    m_Settings.queuedFrames = 16;
    ClipRecorder recorder(m_Settings);
    ASSERT_TRUE(recorder.Start(0.0));
    std::vector<uint8_t> frame = Frame(64, 48, 200);
    for (int i = 0; i < 10; ++i)
    {
        const double now = i / 30.0;
        ASSERT_TRUE(recorder.WantsFrame(now));
        recorder.PushFrame(now, 64, 48, frame.data());
    }
    std::vector<float> sound(2 * 4410, 0.25f);
    recorder.PushAudio(sound.data(), 4410, 2, 44100);
    recorder.Stop();

    const std::string video = Read(recorder.GetLastClipFolder() + "/video.avi");
    ASSERT_GT(video.size(), 224u);
    EXPECT_EQ(video.substr(0, 4), "RIFF");
    EXPECT_EQ(video.substr(8, 4), "AVI ");
    EXPECT_EQ(U32(video, 4), video.size() - 8);
    EXPECT_EQ(U32(video, 48), 10u);  // frames
    EXPECT_EQ(U32(video, 64), 32u);  // width
    EXPECT_EQ(U32(video, 68), 24u);  // height
    EXPECT_NE(video.find("00dc"), std::string::npos);
    EXPECT_NE(video.find("idx1"), std::string::npos);
    // Every frame is a JPEG.
    EXPECT_EQ(uint8_t(video[224 + 8]), 0xff);
    EXPECT_EQ(uint8_t(video[224 + 9]), 0xd8);

    const std::string wav = Read(recorder.GetLastClipFolder() + "/audio.wav");
    ASSERT_EQ(wav.size(), 44u + 4410u * 2u * 2u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(U32(wav, 24), 44100u);
    EXPECT_EQ(U32(wav, 40), 4410u * 4u);
    EXPECT_EQ(recorder.GetWrittenFrames(), 10u);
    EXPECT_EQ(recorder.GetDroppedFrames(), 0u);
}

// Frame `index` of a clip's video, decoded to RGB rows, top row first. The
// frame chunks follow each other, each padded to an even size.
std::vector<uint8_t> VideoFrame(const std::string& video, size_t index, int& width, int& height)
{
    size_t chunk = video.find("00dc");
    uint32_t size = 0;
    for (size_t i = 0;; ++i)
    {
        if (chunk == std::string::npos || chunk + 8 > video.size() || video.compare(chunk, 4, "00dc") != 0)
            return {};
        std::memcpy(&size, video.data() + chunk + 4, 4);
        if (i == index)
            break;
        chunk += 8 + size + size % 2;
    }
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(video.data() + chunk + 8), size);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    width = int(info.output_width);
    height = int(info.output_height);
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW row = rgb.data() + size_t(info.output_scanline) * size_t(width) * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return rgb;
}

std::vector<uint8_t> FirstVideoFrame(const std::string& video, int& width, int& height)
{
    return VideoFrame(video, 0, width, height);
}

// Pushed whole, or read by the recorder in bands of rows (a frame taller than
// two bands, its last band short), the clip shows the same picture.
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
    for (const bool inBands : {false, true})
    {
        SCOPED_TRACE(inBands ? "read in bands" : "pushed whole");
        ClipRecorder recorder(m_Settings);
        ASSERT_TRUE(recorder.Start(0.0));
        ASSERT_TRUE(recorder.WantsFrame(0.0));
        std::vector<int> bands;
        if (inBands)
            recorder.PushFrame(0.0, kWidth, kHeight,
                               [&](int first, int count, uint8_t* rgba)
                               {
                                   bands.push_back(first);
                                   std::memcpy(rgba, &frame[size_t(first) * kWidth * 4],
                                               size_t(count) * kWidth * 4);
                                   return true;
                               });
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
        {recorder.GetLastClipFolder() + "/audio.wav", 0600},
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
    EXPECT_EQ(U32(Read(clips + "/000002/video.avi"), 48), 2u);
    EXPECT_EQ(Read(clips + "/000001/video.avi"), kept);
    EXPECT_FALSE(fs::exists(clips + "/current.tmp"));

    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(recorder.Start(2.0 + i));
        recorder.Stop();
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(clips))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"000003", "000004", "000005", "notes.txt"}));
    EXPECT_EQ(recorder.GetLastClipFolder(), clips + "/000005");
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
