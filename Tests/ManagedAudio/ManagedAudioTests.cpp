// The audio bindings driven from C# in the embedded runtime: each case
// builds a source natively, runs a method of the suite's script assembly on
// it, and checks what the engine's source did and what was heard.
#include <gtest/gtest.h>

#include <cmath>
#include <unistd.h>
#include <cstdlib>
#include <string>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

#include "Platform/CaptureKit/SyntheticCamera.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/BaseVideoTexture.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Tests/ManagedHost/ManagedTestHost.h"
#include "Tests/Support/EngineLogCapture.h"

namespace
{
// The host starts the runtime and the engine in main: the bindings and the
// in-step audio output must be chosen before it does.
const bool gBindingsInstalled = (SetEngineInternalCallRegistration(RegisterAllInternalCalls), true);
// The comma expression runs both calls during static initialisation and then yields true, which
// SetUp checks. The 1 makes setenv replace a value already in the environment.
const bool gAudioInStep = (setenv("SDL_AUDIODRIVER", "dummy", 1),
                           AudioManager::SetKitOutput(AudioKit::kOutputNoSoundInStep, ""), true);

// The image is kept after the first successful load. A failed load leaves null, so the next call
// tries again.
MonoImage* ScriptImage()
{
    static MonoImage* image = nullptr;
    if (image == nullptr)
    {
        std::string path = ManagedTestHost::GetDataFolder() + "/Managed/AudioScripts.dll";
        MonoAssembly* assembly = mono_domain_assembly_open(mono_domain_get(), path.c_str());
        image = assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
    }
    return image;
}

// The text of the exception the case throws, or "" when it returns.
std::string RunCase(const char* methodName, const char* className = "AudioCases")
{
    // Assertions live in the scripts and reach C++ as exceptions. A missing assembly, class or
    // method also yields a non-empty text, so comparing with "" fails with a readable reason
    // instead of passing by accident.
    MonoImage* image = ScriptImage();
    MonoClass* klass = image != nullptr ? mono_class_from_name(image, "AudioScripts", className) : nullptr;
    if (klass == nullptr)
        return std::string("no class ") + className;
    MonoMethod* method = mono_class_get_method_from_name(klass, methodName, 0);
    if (method == nullptr)
        return std::string("no method ") + methodName;
    MonoObject* exception = nullptr;
    // The method is static and takes no arguments, hence the two nulls. Passing &exception makes
    // the runtime hand a managed exception back here.
    mono_runtime_invoke(method, nullptr, nullptr, &exception);
    if (exception == nullptr)
        return std::string();
    MonoObject* inner = nullptr;
    // Turning the exception into text runs managed code, which may throw as well. That second
    // exception goes into inner.
    return ScriptingStringToStdString(mono_object_to_string(exception, &inner));
}

// A second of constant level 0.5.
std::vector<uint8_t> Level()
{
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    // Writes the low byte first, as the WAV format requires: 16384 in two bytes becomes 0x00,
    // 0x40.
    auto put = [&out](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(uint8_t(value >> (8 * i)));
    };
    const uint32_t dataBytes = 44100 * 2;
    // The RIFF size counts what follows this field: 36 header bytes plus 44100 samples of 2 bytes,
    // 88236 in all.
    put(36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // The format chunk has 16 bytes: PCM, one channel, 44100 frames a second, 88200 bytes a
    // second, 2 bytes a frame and 16 bits a sample.
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(44100, 4);
    put(44100 * 2, 4);
    put(2, 2);
    put(16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put(dataBytes, 4);
    // 16384 of a full scale of 32768 is the level 0.5.
    for (int i = 0; i < 44100; ++i)
        put(16384, 2);
    return out;
}

class ManagedAudio : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gBindingsInstalled && gAudioInStep);
        ASSERT_NE(GetAudioManagerPtr(), nullptr);
        ASSERT_NE(GetAudioManager().GetSystem(), nullptr);
        Ardyn::GameObject* speaker = CreateGameObject("Speaker", "Transform", "AudioSource", nullptr);
        // Objects are remembered by instance ID and not by pointer, because a script may destroy
        // one before TearDown runs.
        m_Created.push_back(speaker->GetInstanceID());
        source = speaker->QueryComponent<AudioSource>();
        Object* object = Object::CreateObjectByClassID(ClassID::AudioClip, 0, kMemBaseObject, kCreateObjectDefault);
        clip = static_cast<AudioClip*>(object);
        clip->Reset();
        m_Created.push_back(clip->GetInstanceID());
        const std::vector<uint8_t> bytes = Level();
        ASSERT_TRUE(clip->InitFromMemory(bytes.data(), bytes.size(), false, false, 0, false, AudioClip::kTypeWAV,
                                         AudioKit::kFormatNone));
        source->SetAudioClip(clip);
        // From here on the samples of each mix go into heard. The tap holds a pointer to this
        // fixture, so it must be removed before the fixture is destroyed.
        GetAudioManager().GetSystem()->setMasterTap(Tap, this);
    }

    void TearDown() override
    {
        GetAudioManager().GetSystem()->setMasterTap(nullptr, nullptr);
        // An ID whose object is already gone finds nothing and is skipped.
        for (int id : m_Created)
            if (Object* object = FindObjectForInstanceID(id))
                DestroyObjectImmediate(object);
    }

    static void Tap(const float* frames, unsigned count, int channels, void* user)
    {
        ManagedAudio* self = static_cast<ManagedAudio*>(user);
        // The frames are interleaved, so the first channel of frame f is at f * channels; with two
        // channels, frame 3 starts at index 6.
        for (unsigned f = 0; f < count; ++f)
            self->heard.push_back(frames[size_t(f) * unsigned(channels)]);
    }

    // Source changes are passed on first, so a Play or Stop made just before already counts in
    // this mix. With the in-step output the mixing happens inside update, and heard is complete
    // when it returns.
    void Mix(double seconds)
    {
        AudioSource::UpdateAll();
        GetAudioManager().GetSystem()->update(seconds);
    }

    // Only the later half counts, so what lingers from before a stop or a change does not affect
    // the peak. Tests clear heard when earlier mixes must not count. An empty recording gives 0.
    float PeakOfSecondHalf() const
    {
        float peak = 0.0f;
        for (size_t f = heard.size() / 2; f < heard.size(); ++f)
            peak = std::max(peak, std::fabs(heard[f]));
        return peak;
    }

    // The threshold 0.05 lies well under the clip's level on the left side, about 0.35. SIZE_MAX
    // means that nothing was heard.
    size_t FirstHeard() const
    {
        for (size_t f = 0; f < heard.size(); ++f)
            if (std::fabs(heard[f]) > 0.05f)
                return f;
        return SIZE_MAX;
    }

    // Neither pointer owns its object; TearDown destroys both through the recorded IDs.
    AudioSource* source = nullptr;
    AudioClip* clip = nullptr;
    // The left side of the master mix.
    std::vector<float> heard;

private:
    std::vector<int> m_Created;
};

TEST_F(ManagedAudio, TheSourceAndItsClipReadBackThroughScripts)
{
    EXPECT_EQ(RunCase("VolumeIsClampedAndTheClipReadsBack"), "");
    EXPECT_EQ(source->GetVolume(), 0.5f);
}

TEST_F(ManagedAudio, InfiniteAndNaNPitchesWarnAndAreIgnored)
{
    // The capture has to exist before the script runs, or the warnings would be missed.
    EngineLogCapture log;
    EXPECT_EQ(RunCase("PitchIgnoresInfiniteAndNaN"), "");
    EXPECT_EQ(log.Count("Attempt to set pitch to infinite value from script ignored!"), 1);
    EXPECT_EQ(log.Count("Attempt to set pitch to NaN value from script ignored!"), 1);
    // Neither ignored value may replace the valid pitch.
    EXPECT_EQ(source->GetPitch(), 2.0f);
}

TEST_F(ManagedAudio, PlayStartsNowOrAfterItsDelay)
{
    const int rate = GetAudioManager().GetOutputSampleRate();
    const struct
    {
        const char* scriptCase;
        // In seconds; multiplied by the output rate below to compare with a frame index.
        double startsAfter;
        int deprecationWarnings;
    } cases[] = {{"PlayNow", 0.0, 0}, {"PlayWithASampleDelay", 1.0, 1}, {"PlayDelayedByANegativeTime", 0.0, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.scriptCase);
        // The index from FirstHeard counts from the start of the recording, so it must begin anew
        // with each case.
        heard.clear();
        EngineLogCapture log;
        EXPECT_EQ(RunCase(c.scriptCase), "");
        EXPECT_EQ(log.Count("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed "
                            "instead!"),
                  c.deprecationWarnings);
        // Two mixes give 1.5 seconds, enough for the case that starts after 1.0 second. The start
        // may be off by up to 1024 frames, the size of one mix block.
        Mix(0.75);
        Mix(0.75);
        const size_t start = FirstHeard();
        ASSERT_NE(start, SIZE_MAX);
        EXPECT_NEAR(double(start), c.startsAfter * rate, 1024.0);
        // Without the stop, the next case would hear this one's sound at frame 0.
        EXPECT_EQ(RunCase("StopEndsThePlayback"), "");
    }
}

TEST_F(ManagedAudio, OneShotsPlayAtTheirScaleAndANullOneIsNothing)
{
    EngineLogCapture log;
    EXPECT_EQ(RunCase("ANullOneShotDoesNothing"), "");
    EXPECT_EQ(source->GetOneShotCount(), 0u);
    EXPECT_EQ(log.EntryCount(), 0);
    EXPECT_EQ(RunCase("AOneShotOfTheClipAtAQuarter"), "");
    EXPECT_EQ(source->GetOneShotCount(), 1u);
    Mix(0.2);
    float peak = 0.0f;
    for (size_t f = heard.size() / 2; f < heard.size(); ++f)
        peak = std::max(peak, std::fabs(heard[f]));
    // The level 0.5 at scale 0.25, times the sqrt(0.5) that this source also shows on the left
    // side without a scale: about 0.088.
    EXPECT_NEAR(peak, 0.5f * 0.25f * std::sqrt(0.5f), 0.01f);
}

// The kit's UI sounds: at listener volume 0.5 the one-shot's scale is 0.5,
// heard at a quarter of the clip's level through the master volume.
TEST_F(ManagedAudio, TheKitsUIAudioManagerPlaysOnceAtTheListenersVolume)
{
    GetAudioManager().SetVolume(0.5f);
    // Set so that the check further down can tell whether the script's manager changed it.
    source->SetPlayOnAwake(true);
    EngineLogCapture log;
    EXPECT_EQ(RunCase("TheManagerPlaysOnTheSpeakersOwnSource", "UIAudioCases"), "");
    EXPECT_EQ(source->GetOneShotCount(), 1u);
    EXPECT_FALSE(source->IsPlaying()) << "a one-shot, not the source's own play";
    Mix(0.2);
    EXPECT_NEAR(PeakOfSecondHalf(), 0.5f * 0.25f * std::sqrt(0.5f), 0.01f);
    EXPECT_EQ(log.EntryCount(), 0);
    EXPECT_TRUE(source->GetPlayOnAwake()) << "the speaker's source keeps its own play-on-awake";
    // The audio manager is shared by the tests of this process, so the volume goes back to full.
    GetAudioManager().SetVolume(1.0f);

    EXPECT_EQ(RunCase("AManagerMadeOnFirstUseAddsASilentSource", "UIAudioCases"), "");
    MonoClass* cases = mono_class_from_name(ScriptImage(), "AudioScripts", "UIAudioCases");
    MonoObject* exception = nullptr;
    MonoObject* id = mono_runtime_invoke(mono_class_get_method_from_name(cases, "MadeSourceID", 0), nullptr, nullptr,
                                         &exception);
    // Must come before the unboxing, because a call that threw has no result to unbox.
    ASSERT_EQ(exception, nullptr);
    // The script returns a boxed int, and unboxing yields a pointer to it. The cast gives null if
    // the ID belongs to something other than an AudioSource.
    AudioSource* added = dynamic_cast<AudioSource*>(FindObjectForInstanceID(*static_cast<int*>(mono_object_unbox(id))));
    ASSERT_NE(added, nullptr);
    EXPECT_FALSE(added->GetPlayOnAwake()) << "the source a made manager adds does not play on wake";
    // The script created this manager, so it is not among the IDs that TearDown destroys.
    EXPECT_EQ(RunCase("ReleaseMadeManager", "UIAudioCases"), "");
}

TEST_F(ManagedAudio, ItemSoundsWithOnlyAClickClipSoundOnTheClickAlone)
{
    EngineLogCapture log;
    EXPECT_EQ(RunCase("ItemSoundsWithOnlyAClickClip", "UIAudioCases"), "");
    EXPECT_EQ(source->GetOneShotCount(), 0u) << "the press";
    EXPECT_EQ(RunCase("ReleaseTheSoundingItem", "UIAudioCases"), "");
    EXPECT_EQ(source->GetOneShotCount(), 1u) << "the click";
    EXPECT_EQ(log.EntryCount(), 0);
}

TEST_F(ManagedAudio, ClearingTheClipFromAScript)
{
    EXPECT_EQ(RunCase("ClearingTheClip"), "");
    EXPECT_EQ(source->GetAudioClip(), nullptr);
}

TEST_F(ManagedAudio, SampleDataRoundTripsAndBadArgumentsRaiseArgumentExceptions)
{
    EXPECT_EQ(RunCase("SampleDataRoundTripsAndBadArgumentsRaise"), "");
    float data[2] = {};
    // Reads two samples from position 10, natively, to see what the script wrote. Both values are
    // exact in 16 bits (16384 and -8192), so equality can be tested without a tolerance.
    clip->GetData(data, 2, 10);
    EXPECT_EQ(data[0], 0.5f);
    EXPECT_EQ(data[1], -0.25f);
}

TEST_F(ManagedAudio, TheListenerVolumeIsTheMasterVolumeInEffect)
{
    AudioManager& manager = GetAudioManager();
    manager.SetVolume(0.75f);
    manager.OnLoaded(0);
    EXPECT_EQ(RunCase("TheListenerReadsTheMasterVolume"), "");
    // The same two calls as above put the full volume back, since the manager outlives the test.
    manager.SetVolume(1.0f);
    manager.OnLoaded(0);
}
TEST_F(ManagedAudio, AScriptFilterProcessesTheSourceUntilItIsDisabled)
{
    // The clip's unfiltered level on the left side: 0.5 times about 0.707, roughly 0.354. The gain
    // filter halves it to about 0.177.
    const float open = 0.5f * std::sqrt(0.5f);
    EXPECT_EQ(RunCase("AddGain", "FilterCases"), "");
    source->Play();
    Mix(0.2);
    EXPECT_NEAR(PeakOfSecondHalf(), 0.5f * open, 0.01f);
    // A whole mix block of the output.
    Mix(1024.0 / GetAudioManager().GetOutputSampleRate());
    EXPECT_EQ(RunCase("TheBlockWasStereoOf1024Frames", "FilterCases"), "");
    EXPECT_EQ(RunCase("DisableGain", "FilterCases"), "");
    // Drops what was recorded through the filter, so the peak shows the source after the disabling
    // only.
    heard.clear();
    Mix(0.2);
    EXPECT_NEAR(PeakOfSecondHalf(), open, 0.01f);
}

TEST_F(ManagedAudio, AFilterThatThrowsIsLoggedAndItsBlockPassesAsTheKitGaveIt)
{
    EXPECT_EQ(RunCase("AddThrower", "FilterCases"), "");
    EngineLogCapture log;
    source->Play();
    Mix(0.2);
    // The filter may run for several blocks in one mix, so the count has a lower bound only.
    EXPECT_GE(log.Count("the filter failed on purpose"), 1);
    EXPECT_NEAR(PeakOfSecondHalf(), 0.5f * std::sqrt(0.5f), 0.01f);
}

TEST_F(ManagedAudio, ASourceWithoutAClipPlaysItsScriptFilter)
{
    source->SetAudioClip(nullptr);
    EXPECT_EQ(RunCase("AddLevel", "FilterCases"), "");
    EngineLogCapture log;
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    Mix(0.2);
    EXPECT_EQ(log.Count("Only custom filters can be played"), 0);
    // The expected 0.25 has no sqrt(0.5) factor, unlike the levels in the tests that play a clip.
    EXPECT_NEAR(PeakOfSecondHalf(), 0.25f, 0.02f);
    source->Stop(true);
    heard.clear();
    Mix(0.1);
    // Exact zero: once stopped, the filter may add nothing at all to the later half.
    EXPECT_EQ(PeakOfSecondHalf(), 0.0f);
}
TEST_F(ManagedAudio, OnTheRealTimeOutputTheFilterRunsOnTheMixerThread)
{
    AudioManager& manager = GetAudioManager();
    // The output is chosen first and the reinitialisation then builds a system with it. Stopping
    // the source and going back to the in-step output at the end keeps later tests deterministic.
    AudioManager::SetKitOutput(AudioKit::kOutputNoSound, "");
    manager.ReinitializeKit();
    ASSERT_NE(manager.GetSystem(), nullptr);
    // A decoded clip keeps no bytes to be made again from: it is given them.
    const std::vector<uint8_t> bytes = Level();
    ASSERT_TRUE(clip->InitFromMemory(bytes.data(), bytes.size(), false, false, 0, false, AudioClip::kTypeWAV,
                                     AudioKit::kFormatNone));
    EXPECT_EQ(RunCase("AddGain", "FilterCases"), "");
    // The script's record of blocks is static to the process, so one left by an earlier test could
    // satisfy the wait below at once.
    EXPECT_EQ(RunCase("ForgetTheLastBlock", "FilterCases"), "");
    source->Play();
    // The output's own thread mixes while this one waits.
    for (int i = 0; i < 200 && RunCase("ABlockWasFiltered", "FilterCases") != ""; ++i)
        usleep(5000);
    // The loop gives up after 200 waits of 5 milliseconds, about a second. Asking once more turns
    // a timeout into a failure that shows the script's message.
    EXPECT_EQ(RunCase("ABlockWasFiltered", "FilterCases"), "");
    source->Stop(true);
    AudioManager::SetKitOutput(AudioKit::kOutputNoSoundInStep, "");
    manager.ReinitializeKit();
    // The tap belongs to a system, and reinitialising made a new one. It is set again so that the
    // test ends with the system as SetUp left it.
    manager.GetSystem()->setMasterTap(Tap, this);
}

TEST_F(ManagedAudio, ScriptMadeClipsCheckTheirArgumentsAndReadASampleWhole)
{
    std::vector<int> before;
    Object::FindAllDerivedObjects(ClassID::AudioClip, &before, false);
    EXPECT_EQ(RunCase("BadArgumentsMakeNoClip", "ScriptClipCases"), "");
    std::vector<int> after;
    Object::FindAllDerivedObjects(ClassID::AudioClip, &after, false);
    // Comparing the counts shows that a rejected call leaves no half-made clip behind. The
    // fixture's own clip is in both lists.
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(RunCase("OversizedClipsRaise", "ScriptClipCases"), "");
    // The reader is asked in the kit's chunks, and the clip keeps the samples.
    EXPECT_EQ(RunCase("MakeARampSample", "ScriptClipCases"), "");
    EXPECT_EQ(RunCase("CallsWereNoLargerThan2048Samples", "ScriptClipCases"), "");
}

TEST_F(ManagedAudio, AStreamedScriptClipIsHeardAndAThrowingReaderIsLoggedAsSilence)
{
    const float open = std::sqrt(0.5f);
    EXPECT_EQ(RunCase("MakeAConstantStream", "ScriptClipCases"), "");
    source->Play();
    Mix(0.2);
    // A constant 0.25 from the reader times about 0.707 gives roughly 0.177.
    EXPECT_NEAR(PeakOfSecondHalf(), 0.25f * open, 0.01f);
    EXPECT_EQ(RunCase("TheReaderWasCalled", "ScriptClipCases"), "");
    // Played again from the start, the stream moves back and says so.
    source->Stop(true);
    source->Play();
    // The position callback is checked only after a short mix, which gives the restarted stream
    // the chance to run.
    Mix(0.05);
    EXPECT_EQ(RunCase("ThePositionCallbackSaw0", "ScriptClipCases"), "");
    source->Stop(true);

    // The reader throws at the stream's first fill: it is logged once and
    // not called again, however long the stream plays.
    EngineLogCapture log;
    EXPECT_EQ(RunCase("MakeAThrowingStream", "ScriptClipCases"), "");
    heard.clear();
    source->Play();
    Mix(0.2);
    EXPECT_EQ(log.Count("the reader failed on purpose"), 1);
    EXPECT_EQ(PeakOfSecondHalf(), 0.0f);
    source->Stop(true);
    // Its reader would throw into the next test's mix.
    EXPECT_EQ(RunCase("DestroyTheClip", "ScriptClipCases"), "");
}

TEST_F(ManagedAudio, OnTheRealTimeOutputAStreamedClipIsReadOnTheStreamThread)
{
    AudioManager& manager = GetAudioManager();
    AudioManager::SetKitOutput(AudioKit::kOutputNoSound, "");
    manager.ReinitializeKit();
    ASSERT_NE(manager.GetSystem(), nullptr);
    EXPECT_EQ(RunCase("MakeAConstantStream", "ScriptClipCases"), "");
    source->Play();
    // The same bounded wait as for the filter: up to 200 tries, 5 milliseconds apart, while other
    // threads do the reading.
    for (int i = 0; i < 200 && RunCase("TheReaderRanOffTheMainThread", "ScriptClipCases") != ""; ++i)
        usleep(5000);
    EXPECT_EQ(RunCase("TheReaderRanOffTheMainThread", "ScriptClipCases"), "");
    source->Stop(true);
    AudioManager::SetKitOutput(AudioKit::kOutputNoSoundInStep, "");
    manager.ReinitializeKit();
    manager.GetSystem()->setMasterTap(Tap, this);
}

// A script lists the cameras, starts one, sees its frames reach the texture
// and stops it.
TEST(ManagedWebCam, AScriptShowsACameraAndStopsIt)
{
    ASSERT_TRUE(gBindingsInstalled);
    // Synthetic cameras left from before are removed first, so any device still listed is a real
    // one.
    CaptureKit::RemoveSyntheticCameras();
    if (!CaptureKit::DevicesWithMediaTypeVideo().empty())
        GTEST_SKIP() << "a V4L2 camera is present: the device list does not start with the synthetic cameras";
    CaptureKit::SyntheticCameraDesc desc;
    desc.name = "Desk";
    desc.position = CaptureKit::kPositionFront;
    desc.sizes = {{192, 144}};
    // The rate range and its frame durations describe the same limits: 1/200 second at 200 frames
    // a second and 1/100 second at 100.
    desc.rateRanges = {{100.0, 200.0, {1, 200}, {1, 100}}};
    CaptureKit::AddSyntheticCamera(desc);
    // The descriptor is reused, so the second camera has the same sizes and rates and differs in
    // name and position only.
    desc.name = "Yard";
    desc.position = CaptureKit::kPositionBack;
    CaptureKit::AddSyntheticCamera(desc);

    EXPECT_EQ(RunCase("DevicesListTheCameras", "WebCamCases"), "");
    // Stops the test at once on failure, because the loop below would otherwise wait its full time
    // for frames that cannot come.
    ASSERT_EQ(RunCase("StartTheCamera", "WebCamCases"), "");
    // Not empty at first, so the loop runs at least once. It ends with the first shown frame or
    // after 1000 waits of 5 milliseconds, about 5 seconds.
    std::string shown = "no frame";
    for (int i = 0; i < 1000 && !shown.empty(); ++i)
    {
        usleep(5000);
        // No player loop runs here, so the test itself has to move new camera frames into the
        // texture before each check.
        BaseVideoTexture::UpdateVideoTextures();
        shown = RunCase("TheCameraShowsAFrame", "WebCamCases");
    }
    EXPECT_EQ(shown, "");
    EXPECT_EQ(RunCase("StopTheCamera", "WebCamCases"), "");
    // The synthetic cameras are registered globally and would otherwise show up in later device
    // lists.
    CaptureKit::RemoveSyntheticCameras();
}
} // namespace
