/*
 * Checks that the audio manager applies its settings when the kit's system is made, recovers from
 * failed starts, and saves and loads those settings. Tests mostly change a setting, call
 * OnLoaded(0) or ReinitializeKit so that the system takes it up, and read the result from the kit
 * or from the sound heard. The system may be a new one after either call, so Listen comes again
 * before Play and Mix. The manager is shared by the whole process, so the fixture's TearDown puts
 * back the settings that tests here change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Platform/AudioKit/KitTestSeam.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Tests/Audio/AudioEngineTest.h"
#include "Tests/Support/EngineLogCapture.h"

namespace AudioTests
{
namespace
{
using namespace AudioKit;

// A second of a constant level: what is heard of it is its gain.
std::vector<uint8_t> Level(int16_t value, int rate = 44100)
{
    return MakeWav(16, 1, rate, std::vector<int32_t>(size_t(rate), value));
}

int KitSpeakerMode(AudioManager& manager)
{
    int mode = -100;
    manager.GetSystem()->getSpeakerMode(&mode);
    return mode;
}

// The target selects which fields are written, as the settings test below relies on.
// CompleteWriting comes before data is returned, so the caller gets a finished buffer.
dynamic_array<unsigned char> WriteFor(Object& object, int target)
{
    dynamic_array<unsigned char> data(kMemTempAlloc);
    MemoryCacheWriter cacher(data);
    BinaryWriteTransfer transfer(0, target);
    transfer.SetOutput(&cacher);
    object.TransferWrite(transfer);
    transfer.CompleteWriting();
    return data;
}

// Copied with memcpy because the offset need not be aligned for T. The caller keeps offset +
// sizeof(T) within the data.
template <class T> T At(const dynamic_array<unsigned char>& data, size_t offset)
{
    T value;
    std::memcpy(&value, data.data() + offset, sizeof(T));
    return value;
}

class AudioManagerTest : public AudioEngineTest
{
public:
    void TearDown() override
    {
        // The base goes first, while the system the test used is still there: it takes the tap off
        // and destroys the clips before the kit is rebuilt.
        AudioEngineTest::TearDown();
        // Back to the settings every test starts from.
        AudioManager& manager = Manager();
        manager.SetPause(false);
        manager.SetVolume(1.0f);
        manager.SetDSPBufferSize(0);
        manager.SetDefaultSpeakerMode(kSpeakerModeStereo);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        AudioManager::SetKitOutput(kOutputNoSoundInStep, "");
        // The setters come before this call because the output, buffer size and speaker mode take
        // effect when the system is made.
        manager.ReinitializeKit();
        manager.OnLoaded(0);
    }
};

TEST_F(AudioManagerTest, TheSpeakerModeFollowsTheDriverUnlessProLogicAndAChangeRebuildsTheClips)
{
    // ProLogic is kept, and so is mono, which is narrower than the driver; 5.1 and surround fall
    // to the driver's stereo.
    struct Case
    {
        int configured;
        int used;
    };
    // The in-step output's driver is stereo.
    const Case cases[] = {{kSpeakerModeMono, kSpeakerModeMono},
                          {kSpeakerMode5Point1, kSpeakerModeStereo},
                          {kSpeakerModeSurround, kSpeakerModeStereo},
                          {kSpeakerModeProLogic, kSpeakerModeProLogic},
                          {kSpeakerModeStereo, kSpeakerModeStereo}};
    // A clip that keeps its bytes (Ogg Vorbis streamed from memory) is made
    // again with the new system and still plays.
    const std::vector<uint8_t> ogg = ReadFixture("sine.ogg");
    AudioClip* clip = New<AudioClip>();
    ASSERT_TRUE(clip->InitFromMemory(ogg.data(), ogg.size(), false, false, 1, false, AudioClip::kTypeOggVorbis,
                                     kFormatNone));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.configured);
        Manager().SetDefaultSpeakerMode(c.configured);
        Manager().OnLoaded(0);
        ASSERT_NE(Manager().GetSystem(), nullptr);
        EXPECT_EQ(KitSpeakerMode(Manager()), c.used);
        EXPECT_NE(Manager().GetMasterGroup(), nullptr);
        // The tap has to be set on the system now in use. The channel count may have changed with
        // the mode, and Tap notes it with each block.
        Listen();
        Channel channel = Play(*clip);
        Mix(0.1);
        EXPECT_GT(Peak(0, HeardFrames() / 2), 0.2f);
        channel.stop();
    }
}

TEST_F(AudioManagerTest, DecodedClipsMadeByCodeSoundTheSameWhenTheSystemIsMadeAgain)
{
    enum Kind
    {
        kFromMemory,
        kFromMemorySetData,
        kScriptMadeSetData
    };
    const struct
    {
        const char* name;
        Kind kind;
        float level;
    } cases[] = {{"a decoded clip from bytes", kFromMemory, 0.5f},
                 {"a decoded clip from bytes, then SetData", kFromMemorySetData, 0.25f},
                 {"a script-made clip filled by SetData", kScriptMadeSetData, 0.25f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        AudioClip* clip = nullptr;
        if (c.kind == kScriptMadeSetData)
        {
            clip = New<AudioClip>();
            ASSERT_TRUE(clip->InitScriptClip("made", 44100, 1, 44100, false, false));
        }
        else
            clip = ClipOf(Level(16384));
        // SetData writes 0.25 over bytes that hold 0.5, so a clip rebuilt from its old bytes would
        // be heard twice as loud as expected.
        if (c.kind != kFromMemory)
        {
            std::vector<float> level(44100, c.level);
            clip->SetData(level.data(), uint32_t(level.size()), 0);
        }
        Manager().ReinitializeKit();
        EXPECT_NE(clip->GetSound(), nullptr);
        // Skips to the next case rather than ending the test, so that each kind of clip gets its
        // own verdict.
        if (clip->GetSound() == nullptr)
            continue;
        Listen();
        Channel channel = Play(*clip);
        Mix(0.2);
        // Heard at 0.707 on each side: 0.354 for a level of 0.5, 0.177 for 0.25.
        EXPECT_NEAR(Peak(0, HeardFrames() / 2), c.level * std::sqrt(0.5f), 0.01f);
        channel.stop();
    }
}

TEST_F(AudioManagerTest, ASetUpAfterAFailedStartSucceedsOnACleanSystem)
{
    struct Case
    {
        const char* what;
        bool outputFails;
        const char* message;
    };
    // The WAV writer cannot open a file in a folder that does not exist, a
    // failure inside the system's start, which undoes itself; a group the
    // kit cannot make comes after the system has started.
    const Case cases[] = {{"the output fails to open", true, "FMOD failed to initialize ... "},
                          {"a group cannot be made", false, "FMOD failed to setup channel groups ... "}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // What a clean start leaves the kit holding (the first clip leaves
        // state of the kit's own behind, so each case measures afresh).
        Manager().ReinitializeKit();
        ASSERT_NE(Manager().GetMasterGroup(), nullptr);
        const size_t cleanStart = TestSeam::CountLiveAllocations();
        {
            // The inner scope ends this capture before the second one starts, so the failure's
            // message is not counted against the restart.
            EngineLogCapture log;
            if (c.outputFails)
                AudioManager::SetKitOutput(kOutputWavWriter, "/nonexistent-folder/out.wav");
            else
                TestSeam::FailNextChannelGroupCreation();
            Manager().ReinitializeKit();
            EXPECT_EQ(Manager().GetMasterGroup(), nullptr);
            EXPECT_EQ(1, log.Count(c.message));
        }
        // Only the output has to be put back; the forced group failure was good for one creation.
        AudioManager::SetKitOutput(kOutputNoSoundInStep, "");
        EngineLogCapture log;
        Manager().OnLoaded(0);
        EXPECT_EQ(0, log.EntryCount());
        ASSERT_NE(Manager().GetMasterGroup(), nullptr);
        EXPECT_NE(Manager().GetNoFXUseVolumeGroup(), nullptr);
        // Equal counts show that the failed start gave back all the blocks it took.
        EXPECT_EQ(cleanStart, TestSeam::CountLiveAllocations()) << "blocks the kit holds against a clean start";
        AudioClip* clip = ClipOf(Level(16384));
        Listen();
        Channel channel = Play(*clip);
        Mix(0.2);
        EXPECT_NEAR(Peak(0, HeardFrames() / 2), 0.5f * std::sqrt(0.5f), 0.01f);
        channel.stop();
        // Destroyed inside the loop so that the next case takes its baseline without this clip.
        // TearDown later finds no object for its id.
        DestroyObjectImmediate(clip);
    }
}

TEST_F(AudioManagerTest, ARefusedSpeakerModeLogsTheFallbackAndRunsInStereo)
{
    EngineLogCapture log;
    Manager().SetDefaultSpeakerMode(-3);
    Manager().OnLoaded(0);
    ASSERT_NE(Manager().GetSystem(), nullptr);
    EXPECT_EQ(KitSpeakerMode(Manager()), kSpeakerModeStereo);
    EXPECT_NE(Manager().GetMasterGroup(), nullptr);
    EXPECT_EQ(log.Count("FMOD could not set speaker mode to the one specified in the project settings. "
                        "Falling back to stereo."),
              1);
}

TEST_F(AudioManagerTest, TheBufferSizeIsTheKitsUnlessSet)
{
    // Read from the system as SetUp finds it, with the configured size at 0, so these are the
    // kit's own values for the first case. Both sizes set explicitly are expected to come with 4
    // buffers.
    unsigned kitLength = 0;
    int kitCount = 0;
    Manager().GetSystem()->getDSPBufferSize(&kitLength, &kitCount);
    const struct
    {
        int configured;
        unsigned length;
        int count;
    } cases[] = {{0, kitLength, kitCount}, {1024, 1024, 4}, {256, 256, 4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.configured);
        Manager().SetDSPBufferSize(c.configured);
        Manager().ReinitializeKit();
        unsigned length = 0;
        int count = 0;
        Manager().GetSystem()->getDSPBufferSize(&length, &count);
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(count, c.count);
    }
}

TEST_F(AudioManagerTest, WithoutAnAudioDriverTheSystemRunsOnTheNoSoundOutput)
{
    // The SDL dummy driver is no device.
    AudioManager::SetKitOutput(kOutputAutoDetect, "");
    Manager().ReinitializeKit();
    ASSERT_NE(Manager().GetSystem(), nullptr);
    int output = -1;
    Manager().GetSystem()->getOutput(&output);
    EXPECT_EQ(output, kOutputNoSound);
    EXPECT_NE(Manager().GetMasterGroup(), nullptr);
    EXPECT_NE(Manager().GetNoFXUseVolumeGroup(), nullptr);
    EXPECT_GT(Manager().GetOutputSampleRate(), 0);
}

TEST_F(AudioManagerTest, TheMasterVolumeIsHeardOnTheGroupsThatUseIt)
{
    Manager().SetVolume(0.5f);
    Manager().OnLoaded(0);
    const struct
    {
        const char* group;
        // A pointer to member lets the table name each group's getter; calling it needs the
        // parentheses around Manager().*c.get.
        ChannelGroup* (AudioManager::*get)() const;
        float gain;
    } cases[] = {{"FX_UseVol", &AudioManager::GetFXUseVolumeGroup, 0.5f},
                 {"NoFX_UseVol", &AudioManager::GetNoFXUseVolumeGroup, 0.5f},
                 {"FX_IgnoreVol", &AudioManager::GetFXIgnoreVolumeGroup, 1.0f},
                 {"NoFX_IgnoreVol", &AudioManager::GetNoFXIgnoreVolumeGroup, 1.0f}};
    // The clip's 0.5 is heard at 0.5 * 0.5 * 0.707 = 0.177 through the groups that use the volume
    // and at 0.354 through the others.
    AudioClip* clip = ClipOf(Level(16384));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.group);
        ChannelGroup* group = (Manager().*c.get)();
        ASSERT_NE(group, nullptr);
        char name[32] = {};
        group->getName(name, sizeof(name));
        EXPECT_STREQ(name, c.group);
        Listen();
        Channel channel = Play(*clip, group);
        Mix(0.1);
        // A centred mono channel is heard at 0.707 on each side.
        EXPECT_NEAR(Peak(0, HeardFrames() / 2), 0.5f * c.gain * std::sqrt(0.5f), 0.01f);
        channel.stop();
    }
}

TEST_F(AudioManagerTest, PausingTwiceIsOnePauseAndResumingCountsEveryPausedTick)
{
    const int rate = Manager().GetOutputSampleRate();
    ASSERT_GT(rate, 0);
    // The count runs on across tests, so only the difference is used.
    const uint64_t before = Manager().GetPausedDSPTime();
    Manager().SetPause(true);
    Mix(0.25);
    // A second pause must not restart the count, or only the last 0.25 s would be kept; a second
    // resume must not add the 0.25 s played in between. At a rate of 48000, say, the total is
    // 24000 ticks, give or take 1024.
    Manager().SetPause(true);
    Mix(0.25);
    EXPECT_TRUE(Manager().IsPaused());
    Manager().SetPause(false);
    Mix(0.25);
    Manager().SetPause(false);
    EXPECT_FALSE(Manager().IsPaused());
    const uint64_t paused = Manager().GetPausedDSPTime() - before;
    // Whole mix blocks: within one block of half a second.
    EXPECT_NEAR(double(paused), 0.5 * rate, 1024.0);
}

TEST_F(AudioManagerTest, ChannelsStartPausedWhileTheManagerIsPaused)
{
    AudioClip* clip = ClipOf(Level(16384));
    Manager().SetPause(true);
    // PlayChannel is called directly because the fixture's Play would unpause the channel itself.
    Channel channel = Manager().PlayChannel(clip->GetSound(), false);
    ASSERT_FALSE(channel.IsNull());
    bool paused = false;
    channel.getPaused(&paused);
    EXPECT_TRUE(paused);
    Mix(0.1);
    EXPECT_EQ(Peak(0), 0.0f);
    channel.stop();
}

TEST_F(AudioManagerTest, KitMemoryGoesUnderTheLabelOfItsType)
{
    // 0x10004 and 0x20001 carry a bit above the low sixteen and still get the sample and stream
    // labels; 0x0 and 0x6 get the general one.
    const struct
    {
        unsigned type;
        MemoryLabel label;
    } cases[] = {{kMemoryStreamFile, kMemFMODStream},     {kMemoryStreamDecode, kMemFMODStream},
                 {kMemorySampleData, kMemFMODSample},     {kMemoryDSPBuffer, kMemFMODExtraDSP},
                 {kMemoryNormal, kMemFMOD},               {0x10004u, kMemFMODSample},
                 {0x20001u, kMemFMODStream},              {0x0u, kMemFMOD},
                 {0x6u, kMemFMOD}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(AudioManager::LabelOfKitMemory(c.type).label, c.label.label);
    }
}

TEST_F(AudioManagerTest, TheSettingsRoundTripAndTwoTargetsStoreOnlyVolumeRolloffAndTheSwitch)
{
    AudioManager& manager = Manager();
    manager.SetVolume(0.5f);
    manager.SetDSPBufferSize(512);
    manager.SetDefaultSpeakerMode(kSpeakerModeMono);
    dynamic_array<unsigned char> full(kMemTempAlloc);
    WriteObjectToMemory(manager, full, 0);
    const dynamic_array<unsigned char> short18 = WriteFor(manager, 18);
    const dynamic_array<unsigned char> short20 = WriteFor(manager, 20);
    const dynamic_array<unsigned char> other = WriteFor(manager, 9);
    // Speed of sound, Doppler factor, speaker mode and buffer size.
    ASSERT_EQ(full.size(), short18.size() + 16);
    ASSERT_EQ(short20.size(), short18.size());
    ASSERT_EQ(other.size(), full.size());
    // The short form ends in volume (4 bytes), roll-off (4) and the switch (1), hence 9. The forms
    // share their layout up to tail + 8; there the full form goes on with speed of sound at 8,
    // Doppler factor at 12, speaker mode at 16 and buffer size at 20, with the switch last at 24.
    const size_t tail = short18.size() - 9;
    EXPECT_EQ(At<float>(short18, tail), 0.5f);
    EXPECT_EQ(At<float>(short18, tail + 4), 1.0f);
    EXPECT_EQ(short18[tail + 8], 0);
    EXPECT_EQ(At<float>(full, tail + 8), 347.0f);
    EXPECT_EQ(At<int32_t>(full, tail + 16), kSpeakerModeMono);
    EXPECT_EQ(At<int32_t>(full, tail + 20), 512);

    // Back to the default values first, so the getters below can only pass if the read restores
    // the saved ones.
    manager.SetVolume(1.0f);
    manager.SetDSPBufferSize(0);
    manager.SetDefaultSpeakerMode(kSpeakerModeStereo);
    ReadObjectFromMemory(manager, full, 0);
    EXPECT_EQ(manager.GetVolume(), 0.5f);
    EXPECT_EQ(manager.GetDSPBufferSize(), 512);
    EXPECT_EQ(manager.GetDefaultSpeakerMode(), kSpeakerModeMono);
}
} // namespace
} // namespace AudioTests
