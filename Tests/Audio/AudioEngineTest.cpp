/*
 * Starts the engine once for the test process, builds WAV images in memory and captures what the
 * kit plays so that tests can measure it. Listen hangs Tap on the current system, Play starts a
 * channel, and each Mix drives an update in which Tap appends frames to heard, which Peak then
 * measures. The tap belongs to one system, so a test that has the system made again must call
 * Listen before it mixes. TearDown takes the tap off and destroys the objects recorded by id.
 */
#include "Tests/Audio/AudioEngineTest.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Player/EngineStartup.h"
#include "Tests/Support/ScriptedClock.h"
#include "Tests/Support/StandInHostServices.h"

namespace AudioTests
{
namespace
{
// The driver and the kit output are chosen before InitializeEngine, so that the audio system
// starts on them. A fatal failure here keeps googletest from running the tests.
class EngineEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        AudioManager::SetKitOutput(AudioKit::kOutputNoSoundInStep, "");
        SetIHost(&TestSupport::GetStandInHostServices());
        Thread::SetMainThreadID();
        InitializeThreadMemory();
        RunInitCallbacks();
        TestSupport::ScriptedClock::Install(100.0);
        ASSERT_TRUE(InitializeEngine());
        ASSERT_TRUE(InitializeEngineGraphics());
        std::string error;
        LoadGlobalManagers(error, "mainData");
        ASSERT_EQ("", error);
        ASSERT_NE(GetAudioManagerPtr(), nullptr);
    }
};

::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

// Little-endian, low byte first: Put(out, 0x1234, 2) appends 0x34, 0x12. Bytes above the count are
// dropped, which leaves a negative sample in two's complement at its own width.
void Put(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

// The header is 44 bytes and the RIFF size leaves out its first 8, so 100 data bytes give 136.
std::vector<uint8_t> Riff(int format, int bits, int channels, int rate, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    Put(out, uint32_t(36 + data.size()), 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put(out, 16, 4);
    Put(out, uint32_t(format), 2);
    Put(out, uint32_t(channels), 2);
    Put(out, uint32_t(rate), 4);
    Put(out, uint32_t(rate * channels * bits / 8), 4);
    Put(out, uint32_t(channels * bits / 8), 2);
    Put(out, uint32_t(bits), 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put(out, uint32_t(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}
} // namespace

std::vector<uint8_t> MakeWav(int bits, int channels, int rate, const std::vector<int32_t>& samples)
{
    std::vector<uint8_t> data;
    // 8-bit WAV samples are unsigned, so -128 to 127 is shifted to 0 to 255.
    for (int32_t s : samples)
        Put(data, bits == 8 ? uint32_t(s + 128) : uint32_t(s), bits / 8);
    return Riff(1, bits, channels, rate, data);
}

std::vector<uint8_t> MakeFloatWav(int channels, int rate, const std::vector<float>& samples)
{
    std::vector<uint8_t> data(samples.size() * 4);
    std::memcpy(data.data(), samples.data(), data.size());
    return Riff(3, 32, channels, rate, data);
}

std::vector<uint8_t> ReadFixture(const char* name)
{
    std::string path = ARDYN_AUDIO_FIXTURES;
    path += '/';
    path += name;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(bytes.empty()) << name;
    return bytes;
}

void AudioEngineTest::SetUp()
{
    Listen();
}

void AudioEngineTest::Listen()
{
    heard.clear();
    lookAheadLeft = AudioKit::kMasterLookAheadFrames;
    ASSERT_NE(Manager().GetSystem(), nullptr);
    Manager().GetSystem()->setMasterTap(Tap, this);
}

// With 100 look-ahead frames left and blocks of 64, the first block is dropped whole and the
// second loses 36 and keeps 28.
void AudioEngineTest::Tap(const float* frames, unsigned count, int channels, void* user)
{
    AudioEngineTest* self = static_cast<AudioEngineTest*>(user);
    self->heardChannels = channels;
    // The limiter's look-ahead comes first: what is heard is what was mixed
    // from the listening on.
    const unsigned late = std::min(count, self->lookAheadLeft);
    self->lookAheadLeft -= late;
    self->heard.insert(self->heard.end(), frames + size_t(late) * size_t(channels),
                       frames + size_t(count) * size_t(channels));
}

// The end is cut to the frames heard, so the default reaches the last one; an empty range gives 0.
float AudioEngineTest::Peak(int channel, size_t from, size_t to) const
{
    float peak = 0.0f;
    for (size_t f = from; f < std::min(to, HeardFrames()); ++f)
        peak = std::max(peak, std::fabs(heard[f * size_t(heardChannels) + size_t(channel)]));
    return peak;
}

AudioClip* AudioEngineTest::ClipOf(const std::vector<uint8_t>& bytes, int loadType)
{
    AudioClip* clip = New<AudioClip>();
    EXPECT_TRUE(clip->InitFromMemory(bytes.data(), bytes.size(), false, false, loadType, false, AudioClip::kTypeWAV,
                                     AudioKit::kFormatNone));
    return clip;
}

AudioKit::Channel AudioEngineTest::Play(AudioClip& clip, AudioKit::ChannelGroup* group)
{
    AudioKit::Channel channel = clip.CreateChannel();
    EXPECT_FALSE(channel.IsNull());
    // The group is set before the channel is unpaused, so no frame is mixed outside it.
    if (group != nullptr)
        channel.setChannelGroup(group);
    channel.setPaused(false);
    return channel;
}

void AudioEngineTest::Mix(double seconds)
{
    ASSERT_EQ(Manager().GetSystem()->update(seconds), AudioKit::kResultOK);
}

void AudioEngineTest::TearDown()
{
    // The tap holds a pointer to this fixture, so it comes off before the fixture goes.
    if (AudioKit::System* system = Manager().GetSystem())
        system->setMasterTap(nullptr, nullptr);
    for (int id : m_Created)
    {
        // A test may have destroyed the object itself; its id then finds nothing.
        if (Object* object = FindObjectForInstanceID(id))
            DestroyObjectImmediate(object);
    }
    m_Created.clear();
}
} // namespace AudioTests
