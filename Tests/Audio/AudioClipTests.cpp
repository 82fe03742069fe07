/*
 * Checks audio clips from sample access to audible playback. A clip is built from WAV bytes, from
 * memory or from a download, then played on a channel; Mix advances the engine and Peak measures
 * what was heard over a range of frames. ArrivingDownload lets a test decide when bytes come in,
 * which separates clips that need the complete download from those that stream while it runs.
 * EngineLogCapture counts the messages expected when data is refused or does not fit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/WWW.h"
#include "Tests/Audio/AudioEngineTest.h"
#include "Tests/Support/EngineLogCapture.h"

namespace AudioTests
{
namespace
{
using namespace AudioKit;

// A download whose bytes arrive when the test hands them over.
class ArrivingDownload : public WWW
{
public:
    explicit ArrivingDownload(const std::string& url) : WWW(false, 0, 0), m_Url(url) {}

    // Appending may move the buffer, so it happens under the same lock that LockPartialData takes;
    // a reader holding that lock keeps a valid pointer. The flag is overwritten on each call, so
    // the last call decides whether the download is complete.
    void Arrive(const std::vector<uint8_t>& bytes, bool complete)
    {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end());
        m_Complete = complete;
    }
    // Affects only the progress and the estimated size; completion depends on Arrive alone.
    void SetExpectedSize(size_t size) { m_Expected = size; }

    const uint8_t* GetData() override { return m_Bytes.data(); }
    // The pointer holds only until more bytes arrive, so a reader should keep the partial data
    // locked while using it.
    const uint8_t* GetPartialData() const override { return m_Bytes.data(); }
    int32_t GetSize() override { return int32_t(m_Bytes.size()); }
    int32_t GetPartialSize() const override { return int32_t(m_Bytes.size()); }
    double GetETA() const override { return 0.0; }
    // Must be paired with UnlockPartialData on the same thread. The mutex is recursive, so a
    // thread that already holds it can lock again without blocking itself.
    void LockPartialData() override { m_Lock.lock(); }
    void UnlockPartialData() override { m_Lock.unlock(); }
    void Cancel() override {}
    float GetProgress() const override
    {
        // Completion wins over the byte count, so a finished download reports 1 even if no
        // expected size was set.
        if (m_Complete)
            return 1.0f;
        // An unknown size gives 0 instead of a division by zero; 25 bytes of 100 give 0.25.
        return m_Expected == 0 ? 0.0f : float(m_Bytes.size()) / float(m_Expected);
    }
    float GetUploadProgress() const override { return 1.0f; }
    const char* GetUrl() const override { return m_Url.c_str(); }
    bool IsDataComplete() const override { return m_Complete; }
    void StopStream() override {}
    int GetType() const override { return kPlainDownload; }
    bool IsRequestDone() const override { return m_Complete; }
    void Feed(bool) override {}
    int32_t GetEstimatedSize() const override { return int32_t(m_Expected); }

private:
    std::string m_Url;
    std::vector<uint8_t> m_Bytes;
    size_t m_Expected = 0;
    bool m_Complete = false;
    mutable std::recursive_mutex m_Lock;
};

class AudioClipTest : public AudioEngineTest
{
};

// The fixtures' sine (amplitude 0.705) heard centred on one side.
const float kHeardSine = 0.705f * std::sqrt(0.5f);

TEST_F(AudioClipTest, GetDataScalesEverySampleFormatToUnitRange)
{
    // Integer samples are divided by half their range, 2 to the power bits - 1: 64 / 128 = 0.5,
    // -8192 / 32768 = -0.25 and -4194304 / 8388608 = -0.5. The lowest 8-bit value, -128, gives
    // exactly -1.
    const struct
    {
        const char* name;
        int bits;
        int32_t stored;
        float read;
    } cases[] = {{"8-bit", 8, 64, 0.5f},
                 {"8-bit negative", 8, -128, -1.0f},
                 {"16-bit", 16, 16384, 0.5f},
                 {"16-bit negative", 16, -8192, -0.25f},
                 {"24-bit", 24, -4194304, -0.5f},
                 {"32-bit", 32, 1 << 30, 0.5f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        AudioClip* clip = ClipOf(MakeWav(c.bits, 1, 8000, {0, c.stored, 0, 0}));
        // The expected values hold only if loading kept the bit depth, so the case stops here if
        // it did not.
        ASSERT_EQ(clip->GetBitsPerSample(), c.bits);
        ASSERT_EQ(clip->GetSampleCount(), 4u);
        // 9 lies outside the unit range, so a sample that was not written stands out.
        float data[4] = {9, 9, 9, 9};
        clip->GetData(data, 4, 0);
        EXPECT_FLOAT_EQ(data[0], 0.0f);
        EXPECT_NEAR(data[1], c.read, 1e-6);
        // From an offset the same sample is the first.
        float shifted[2] = {9, 9};
        clip->GetData(shifted, 2, 1);
        EXPECT_NEAR(shifted[0], c.read, 1e-6);
        EXPECT_FLOAT_EQ(shifted[1], 0.0f);
    }
    AudioClip* floats = ClipOf(MakeFloatWav(2, 8000, {0.25f, -0.75f, 0.5f, 0.125f}));
    float data[4] = {};
    // The count is in frames, not single values: 2 frames of a stereo clip fill all four floats,
    // so a buffer needs count times channels.
    floats->GetData(data, 2, 0);
    EXPECT_FLOAT_EQ(data[0], 0.25f);
    EXPECT_FLOAT_EQ(data[1], -0.75f);
    EXPECT_FLOAT_EQ(data[3], 0.125f);
}

TEST_F(AudioClipTest, SetDataWritesScaledSamplesThatAreHeardAndLeavesTwentyFourBitAlone)
{
    // Writing scales the other way and clamps: 1.0 * 32768 does not fit 16 bits, so 32767 is
    // stored, and -2.0 ends at -32768, read back as -1. For 24-bit the clip keeps its silence,
    // hence the 0 read back.
    const struct
    {
        const char* name;
        int bits;
        float written;
        float readBack;
    } cases[] = {{"16-bit half", 16, 0.5f, 0.5f},
                 {"16-bit full scale is clamped", 16, 1.0f, 32767.0f / 32768.0f},
                 {"16-bit below full scale is clamped", 16, -2.0f, -1.0f},
                 {"8-bit quarter", 8, 0.25f, 0.25f},
                 {"32-bit half", 32, -0.5f, -0.5f},
                 {"24-bit is not written", 24, 0.5f, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // One second of silence, so whatever is read or heard later comes from SetData.
        AudioClip* clip = ClipOf(MakeWav(c.bits, 1, 44100, std::vector<int32_t>(44100, 0)));
        std::vector<float> level(44100, c.written);
        clip->SetData(level.data(), uint32_t(level.size()), 0);
        float data[3] = {9, 9, 9};
        clip->GetData(data, 3, 100);
        EXPECT_NEAR(data[0], c.readBack, 1e-6);
        EXPECT_NEAR(data[2], c.readBack, 1e-6);
        // What was written is what plays.
        Listen();
        Channel channel = Play(*clip);
        Mix(0.2);
        // Only the second half is measured, which leaves out the start of playback. A centred mono
        // clip reaches each side at the square root of one half, so 0.5 is heard at about 0.354.
        EXPECT_NEAR(Peak(0, HeardFrames() / 2), std::fabs(c.readBack) * std::sqrt(0.5f), 0.01f);
        // Without the stop this clip would still sound in the next case's mix.
        channel.stop();
    }
}

TEST_F(AudioClipTest, SetDataPastTheEndWritesWhatFitsAndWarnsOfTheRest)
{
    // The clip has 50 samples. From offset 10 there is room for 40 of 100, so 60 are discarded;
    // from 40 there is room for 10 of 20. An exact fit must not warn.
    const struct
    {
        int offset;
        uint32_t count;
        int written;
        const char* warning;
    } cases[] = {{10, 100, 40, "Data too long to fit the audioclip: ramp. 60 sample(s) discarded"},
                 {40, 20, 10, "Data too long to fit the audioclip: ramp. 10 sample(s) discarded"},
                 {0, 50, 50, nullptr}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.offset);
        AudioClip* clip = ClipOf(MakeWav(16, 1, 8000, std::vector<int32_t>(50, 0)));
        clip->SetName("ramp");
        std::vector<float> ones(c.count, 0.5f);
        EngineLogCapture log;
        clip->SetData(ones.data(), c.count, c.offset);
        if (c.warning != nullptr)
            EXPECT_EQ(log.Count(c.warning), 1);
        else
            EXPECT_EQ(log.Count("Data too long"), 0);
        float data[50];
        clip->GetData(data, 50, 0);
        // The whole clip is compared, so a write before the offset or one that wrapped round to
        // the start would show too.
        for (int i = 0; i < 50; ++i)
        {
            const bool inside = i >= c.offset && i < c.offset + c.written;
            ASSERT_FLOAT_EQ(data[i], inside ? 0.5f : 0.0f) << i;
        }
    }
}

TEST_F(AudioClipTest, GetDataLongerThanTheClipCopiesTheClipAndWarns)
{
    AudioClip* clip = ClipOf(MakeWav(16, 1, 8000, std::vector<int32_t>(8, 16384)));
    clip->SetName("short");
    std::vector<float> data(20, 9.0f);
    EngineLogCapture log;
    // Asks for 20 samples of a clip that has 8. The first 8 are filled and the rest of the buffer
    // is left as it was, not zeroed, so a caller must not read beyond the copied count.
    clip->GetData(data.data(), 20, 0);
    EXPECT_EQ(log.Count("Data longer than the AudioClip: short. 8 sample(s) copied"), 1);
    EXPECT_FLOAT_EQ(data[7], 0.5f);
    EXPECT_FLOAT_EQ(data[8], 9.0f);
}

TEST_F(AudioClipTest, AStreamedClipRefusesSampleAccessWithAnError)
{
    const std::vector<uint8_t> ogg = ReadFixture("sine.ogg");
    AudioClip* clip = New<AudioClip>();
    ASSERT_TRUE(clip->InitFromMemory(ogg.data(), ogg.size(), false, false, 1, false, AudioClip::kTypeOggVorbis,
                                     kFormatNone));
    float data[4] = {9, 9, 9, 9};
    EngineLogCapture log;
    clip->GetData(data, 4, 0);
    clip->SetData(data, 4, 0);
    EXPECT_EQ(log.Count("Cannot get data from streamed sample"), 1);
    EXPECT_EQ(log.Count("Cannot set data on streamed sample"), 1);
    // The refusal leaves the buffer untouched; the error is the only sign that nothing was read.
    EXPECT_FLOAT_EQ(data[0], 9.0f);
}

TEST_F(AudioClipTest, AStreamedClipOwnsAStreamPerPlaybackAndReusesAFinishedOne)
{
    const std::vector<uint8_t> ogg = ReadFixture("sine.ogg");
    AudioClip* clip = New<AudioClip>();
    ASSERT_TRUE(clip->InitFromMemory(ogg.data(), ogg.size(), false, false, 1, false, AudioClip::kTypeOggVorbis,
                                     kFormatNone));
    // Each playback decodes at its own position, so three at once need three streams.
    Channel a = Play(*clip);
    Channel b = Play(*clip);
    Channel c = Play(*clip);
    // At a quarter each, so the three stay below the master limiter's ceiling.
    for (Channel* channel : {&a, &b, &c})
        channel->setVolume(0.25f);
    Mix(0.1);
    EXPECT_EQ(clip->GetStreamInstanceCount(), 3u);
    // Three sines in phase.
    EXPECT_NEAR(Peak(0, HeardFrames() / 2), 0.75f * kHeardSine, 0.02f);
    // Stopping b leaves its stream idle, and d takes it over: the count stays at 3 where a new
    // stream would make it 4.
    b.stop();
    Channel d = Play(*clip);
    EXPECT_FALSE(d.IsNull());
    EXPECT_EQ(clip->GetStreamInstanceCount(), 3u);
    bool playing = false;
    // The count alone would not show that the reused stream works, so d must also be reported as
    // playing.
    EXPECT_EQ(d.isPlaying(&playing), kResultOK);
    EXPECT_TRUE(playing);
    for (Channel* channel : {&a, &c, &d})
        channel->stop();
}

TEST_F(AudioClipTest, AQueueFedClipHasNoLengthAndPlaysWhatIsQueued)
{
    AudioClip* clip = New<AudioClip>();
    // There is no download behind this clip; its sound comes only from QueueSamples, so length and
    // sample count are zero while it still has a frequency.
    ASSERT_TRUE(clip->InitFromDownload(nullptr, true, true, 0));
    EXPECT_TRUE(clip->IsQueueFed());
    EXPECT_EQ(clip->GetLengthSeconds(), 0.0f);
    EXPECT_EQ(clip->GetSampleCount(), 0u);
    EXPECT_EQ(clip->GetFrequency(), 22050);
    // Without a source a 3D channel has no owner to give it a gain.
    clip->Set3D(false);
    std::vector<int16_t> level(22050, 16384);
    // The size is in bytes, so each 16-bit sample counts as two: 44100 bytes for 22050 samples.
    // The level of 16384 / 32768 is 0.5.
    clip->QueueSamples(reinterpret_cast<const uint8_t*>(level.data()), level.size() * 2);
    Channel channel = Play(*clip);
    Mix(0.5);
    EXPECT_NEAR(Peak(0, HeardFrames() / 2), 0.5f * std::sqrt(0.5f), 0.02f);
    channel.stop();
}

TEST_F(AudioClipTest, TheTypeOfADownloadComesFromItsURLUnlessGiven)
{
    // The extension is matched without regard to case and must end the URL: a.wav?dl=1 is not
    // recognised. A given type replaces the lookup, which is how the .flac address is accepted as
    // WAV. Ogg is refused even without streaming, while tracker files are refused only when
    // streaming is asked for.
    const struct
    {
        const char* url;
        bool stream;
        int given;
        int type;  // 0: refused
        const char* error;
    } cases[] = {
        {"http://host/music.MP3", true, 0, AudioClip::kTypeMPEG, nullptr},
        {"http://host/a.wav", false, 0, AudioClip::kTypeWAV, nullptr},
        {"http://host/song.xm", false, 0, AudioClip::kTypeXM, nullptr},
        {"http://host/voice.OGG", false, 0, 0, "Streaming of 'OGG' on this platform is not supported"},
        {"http://host/song.flac", false, 0, 0,
         "Unable to determine the audio type from the URL (http://host/song.flac) . Please specify the type."},
        {"http://host/song.flac", false, AudioClip::kTypeWAV, AudioClip::kTypeWAV, nullptr},
        {"http://host/a.wav?dl=1", false, 0, 0, "Unable to determine the audio type from the URL"},
        {"http://host/song.xm", true, 0, 0,
         "Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully downloaded before they "
         "can play."},
        {"http://host/tune.mod", true, 0, 0, "Tracker files (XM/IT/MOD/S3M) cannot be streamed"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.url);
        // The test holds the first reference itself and gives it back at the end of each case.
        ArrivingDownload* download = new ArrivingDownload(c.url);
        AudioClip* clip = New<AudioClip>();
        EngineLogCapture log;
        const bool accepted = clip->InitFromDownload(download, false, c.stream, c.given);
        EXPECT_EQ(accepted, c.type != 0);
        if (accepted)
        {
            EXPECT_EQ(clip->GetType(), c.type);
            // An accepting clip adds a reference of its own to the test's one. After a refusal the
            // count must be back at 1, or the download would never be freed.
            EXPECT_EQ(download->GetReferenceCount(), 2);
        }
        else
        {
            // Only refused cases carry an error text; it is null for the others, so it is used in
            // this branch alone. Some texts are just the beginning of the message.
            EXPECT_EQ(log.Count(c.error), 1);
            EXPECT_EQ(download->GetReferenceCount(), 1);
        }
        WWW::Release(download);
    }
    // Takes the bare extension, without a dot and in any case.
    EXPECT_TRUE(AudioClip::IsStreamingSupported("Mp3"));
    EXPECT_FALSE(AudioClip::IsStreamingSupported("ogg"));
    EXPECT_FALSE(AudioClip::IsStreamingSupported("flac"));
}

TEST_F(AudioClipTest, ADownloadedClipIsReadyWhenTheDownloadEndsAndPlaysIt)
{
    const std::vector<uint8_t> wav = ReadFixture("sine16.wav");
    ArrivingDownload* download = new ArrivingDownload("http://host/tone.wav");
    download->SetExpectedSize(wav.size());
    AudioClip* clip = New<AudioClip>();
    clip->Set3D(false);
    // Passing false for streaming means the clip needs the whole file, so half of it does not make
    // it ready.
    ASSERT_TRUE(clip->InitFromDownload(download, false, false, 0));
    const size_t half = wav.size() / 2;
    download->Arrive(std::vector<uint8_t>(wav.begin(), wav.begin() + long(half)), false);
    EXPECT_FALSE(clip->IsReadyToPlay());
    // The bytes and the completion flag arrive in one call, after which the clip can be decoded
    // and played.
    download->Arrive(std::vector<uint8_t>(wav.begin() + long(half), wav.end()), true);
    ASSERT_TRUE(clip->IsReadyToPlay());
    EXPECT_NEAR(clip->GetLengthSeconds(), 1.0f, 0.01f);
    Channel channel = Play(*clip);
    Mix(0.5);
    EXPECT_NEAR(Peak(0, HeardFrames() / 2), kHeardSine, 0.02f);
    channel.stop();
    WWW::Release(download);
}

TEST_F(AudioClipTest, AClipStreamedWhileItDownloadsWaitsForTheBytesStillToCome)
{
    const std::vector<uint8_t> wav = ReadFixture("sine16.wav");
    ArrivingDownload* download = new ArrivingDownload("http://host/tone.wav");
    download->SetExpectedSize(wav.size());
    const size_t quarter = wav.size() / 4;
    // The first quarter is delivered before the clip is set up, so the WAV header is already there
    // to read the format from.
    download->Arrive(std::vector<uint8_t>(wav.begin(), wav.begin() + long(quarter)), false);
    AudioClip* clip = New<AudioClip>();
    clip->Set3D(false);
    ASSERT_TRUE(clip->InitFromDownload(download, false, true, 0));
    // Unlike the clip in the test before, a streaming one is ready although three quarters of its
    // bytes are still to come.
    ASSERT_TRUE(clip->IsReadyToPlay());
    Channel channel = Play(*clip);
    // A quarter second arrived: played, then the stream waits rather than ends.
    Mix(0.5);
    bool playing = false;
    channel.isPlaying(&playing);
    EXPECT_TRUE(playing);
    // Covers the first 0.125 of the 0.5 seconds mixed, well inside the quarter second that has
    // arrived.
    EXPECT_NEAR(Peak(0, 0, HeardFrames() / 4), kHeardSine, 0.02f);
    // While it waits nothing is heard: no repeated sample at each mix block.
    const size_t waiting = size_t(0.3 * Manager().GetOutputSampleRate());
    EXPECT_EQ(Peak(0, waiting, HeardFrames()), 0.0f);
    download->Arrive(std::vector<uint8_t>(wav.begin() + long(quarter), wav.end()), true);
    // Heard frames add up over both mixes, so the second one is measured from here. Its first
    // quarter is skipped to give the stream time to pick up again; the channel is the same one,
    // without another Play.
    const size_t before = HeardFrames();
    Mix(0.5);
    EXPECT_NEAR(Peak(0, before + (HeardFrames() - before) / 4), kHeardSine, 0.02f);
    channel.stop();
    WWW::Release(download);
}

TEST_F(AudioClipTest, AClipRoundTripsItsSettingsAndItsBytesAndPlaysAfterLoading)
{
    const std::vector<uint8_t> ogg = ReadFixture("sine.ogg");
    AudioClip* clip = New<AudioClip>();
    ASSERT_TRUE(clip->InitFromMemory(ogg.data(), ogg.size(), true, false, 1, false, AudioClip::kTypeOggVorbis,
                                     kFormatNone));
    dynamic_array<unsigned char> bytes(kMemTempAlloc);
    // Holds the settings and the encoded sound. The copy is filled from these bytes alone and
    // shares nothing with the first clip through this test.
    WriteObjectToMemory(*clip, bytes, 0);
    AudioClip* copy = New<AudioClip>();
    ReadObjectFromMemory(*copy, bytes, 0);
    // Follows the read because it works on the restored fields; the length and the playback are
    // checked only after it.
    copy->OnLoaded(kOnLoadedReadFromFile);
    EXPECT_EQ(copy->GetType(), AudioClip::kTypeOggVorbis);
    EXPECT_TRUE(copy->Is3D());
    EXPECT_NEAR(copy->GetLengthSeconds(), 1.0f, 0.02f);
    // The 3D setting has survived the round trip, but there is no source here to give a 3D channel
    // its gain, so it is switched off before playing.
    copy->Set3D(false);
    Channel channel = Play(*copy);
    Mix(0.3);
    EXPECT_NEAR(Peak(0, HeardFrames() / 2), kHeardSine, 0.02f);
    channel.stop();
}
// Clip data that does not decode is refused with one error naming the clip
// and the decoder's reason, and the clip stays unloaded.
TEST_F(AudioClipTest, AClipWhoseDataDoesNotDecodeSaysSo)
{
    const std::vector<uint8_t> ogg = ReadFixture("sine.ogg");
    std::vector<uint8_t> garbage(4096);
    // A fixed pattern, the same on every run. It starts with 11, 48, 85, which matches neither the
    // OggS of an Ogg page nor the RIFF of a WAV file.
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = uint8_t(i * 37 + 11);
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        int type;
    };
    // The cut clip begins with real Ogg data, so it fails later in decoding than the pattern does.
    // The fixture must be at least 60 bytes long for this.
    const Case cases[] = {
        {"an Ogg clip of other bytes", garbage, AudioClip::kTypeOggVorbis},
        {"an Ogg clip cut after its first page", std::vector<uint8_t>(ogg.begin(), ogg.begin() + 60),
         AudioClip::kTypeOggVorbis},
        {"a WAV clip of other bytes", garbage, AudioClip::kTypeWAV},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        AudioClip* clip = New<AudioClip>();
        clip->SetName("Damaged");
        EngineLogCapture log;
        EXPECT_FALSE(clip->InitFromMemory(test.bytes.data(), test.bytes.size(), false, false, 0, false, test.type,
                                          kFormatNone));
        // The text stops at the colon because the decoder's reason differs from case to case; only
        // the clip's name and the single report are fixed.
        EXPECT_EQ(1, log.Count("The audio clip 'Damaged' could not be decoded: "));
    }
}
} // namespace
} // namespace AudioTests
