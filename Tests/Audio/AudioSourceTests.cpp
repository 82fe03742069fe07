/*
 * Plays audio sources and reverb zones through the engine's mixer and measures the recorded
 * output, so most checks are on sound that was heard and not on settings. The fixture builds game
 * objects with the wanted components, and a frame helper first updates the sources and then mixes
 * a stretch of time into the shared recording. A typical test starts a fresh recording, plays,
 * runs frames and compares the peak or the first loud frame with a level worked out from sample
 * value, volume and pan. Checks tend to look at the later half of a recording, because a sound's
 * start is faded in. Stopping a source at the end of a case matters, since whatever still plays
 * would be mixed into the next one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Tests/Audio/AudioEngineTest.h"
#include "Tests/Support/EngineLogCapture.h"

namespace AudioTests
{
namespace
{
using namespace AudioKit;

// Level on either side of a mono sound in the middle, about 0.7071: the squares of both sides add
// up to 1. A sample of 16384 is 0.5 of full scale, so it is heard at 0.5 * 0.7071 = 0.354 per
// side.
const float kCentre = std::sqrt(0.5f);

// Seconds of constant levels, one after the other.
std::vector<uint8_t> Levels(std::initializer_list<std::pair<double, int16_t>> parts, int rate = 44100)
{
    std::vector<int32_t> samples;
    // The length is cut to whole samples: 0.5 s at 44100 gives 22050 of them.
    for (const auto& part : parts)
        samples.insert(samples.end(), size_t(part.first * rate), part.second);
    // Sixteen bits and one channel: a mono clip is what makes the centre level apply to both
    // sides.
    return MakeWav(16, 1, rate, samples);
}

// Rising zero crossings per second of the left side of the heard frames.
double HeardFrequency(const std::vector<float>& heard, size_t from, size_t to, int rate)
{
    // The index steps by two samples per frame, so the heard data must be interleaved stereo here.
    size_t first = 0, last = 0, crossings = 0;
    // Starts one past from because each step also reads the frame before it.
    for (size_t f = from + 1; f < to; ++f)
        if (heard[(f - 1) * 2] < 0.0f && heard[f * 2] >= 0.0f)
        {
            // The first crossing only marks where the measured span begins; a partial period
            // before it would spoil the count.
            if (crossings++ == 0)
                first = f;
            last = f;
        }
    // N crossings enclose N - 1 whole periods. At 48000 Hz, 11 crossings over 480 frames give 10 *
    // 48000 / 480 = 1000 Hz. With fewer than two crossings the span is empty, so 0 is returned
    // instead of dividing by zero.
    return crossings < 2 ? 0.0 : double(crossings - 1) * rate / double(last - first);
}

// Fixture whose helpers hand out references to objects registered with the base fixture through
// Keep or New, so the tests do not delete them. The recording it reads, heard, is shared by all
// the helpers and goes on growing until Listen is called.
class AudioSourceTest : public AudioEngineTest
{
public:
    Ardyn::GameObject& Make(const char* name, const Vector3f& position, const char* component,
                            const char* second = nullptr)
    {
        // The component names end at a null. When second is null the list simply ends one place
        // earlier, so the same call serves one or two components.
        Ardyn::GameObject* gameObject = CreateGameObject(name, "Transform", component, second, nullptr);
        Keep(gameObject);
        // Transform is named in each object made here, which is what lets the position be set
        // without a check.
        gameObject->GetTransform()->SetPosition(position);
        return *gameObject;
    }
    AudioSource& SourceAt(const Vector3f& position, AudioClip* clip)
    {
        AudioSource* source = Make("source", position, "AudioSource").QueryComponent<AudioSource>();
        // EXPECT and not ASSERT: the ASSERT macros return without a value, which a function
        // returning a reference does not allow.
        EXPECT_NE(source, nullptr);
        source->SetAudioClip(clip);
        return *source;
    }
    // One frame of the manager's audio work, mixing seconds.
    void Frame(double seconds)
    {
        // The update comes before the mix, so what a test changed since the last frame is taken up
        // before its sound is rendered.
        AudioSource::UpdateAll();
        Mix(seconds);
    }
    int Rate() { return Manager().GetOutputSampleRate(); }
    // The first heard frame louder than level on the left.
    size_t FirstAbove(float level) const
    {
        // Steps by whole frames using the recorded channel count and looks at channel 0. SIZE_MAX
        // means that nothing was loud enough, so callers test for it before using the result as a
        // time.
        for (size_t f = 0; f < HeardFrames(); ++f)
            if (std::fabs(heard[f * size_t(heardChannels)]) > level)
                return f;
        return SIZE_MAX;
    }
};

TEST_F(AudioSourceTest, ASourcePlaysItsClipAtItsVolume)
{
    AudioSource& source = SourceAt(Vector3f(0, 0, 0), ClipOf(Levels({{1.0, 16384}})));
    source.SetVolume(0.5f);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    Frame(0.2);
    // The expected level is 0.5 (sample) * 0.5 (volume) * 0.7071 = 0.177, taken from the second
    // half to leave out the fade at the start.
    EXPECT_NEAR(Peak(0, HeardFrames() / 2), 0.5f * 0.5f * kCentre, 0.01f);
    source.Stop(true);
    EXPECT_FALSE(source.IsPlaying());
    // Without a fresh recording the peak would still include the sound played before the stop.
    Listen();
    Frame(0.1);
    EXPECT_EQ(Peak(0), 0.0f);
}

TEST_F(AudioSourceTest, ADelayedPlayStartsOnTheAudioClockAfterItsDelay)
{
    // A negative start value is a delay in seconds: -0.5 should be heard 0.5 * Rate() frames after
    // Play, and 0.0 at once.
    const struct
    {
        double startValue;
        double heardAfter;
    } cases[] = {{0.0, 0.0}, {-0.5, 0.5}, {-0.25, 0.25}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.startValue);
        AudioSource& source = SourceAt(Vector3f(0, 0, 0), ClipOf(Levels({{1.0, 16384}})));
        // The recording begins right before Play, so a frame index in it equals the time since
        // Play.
        Listen();
        source.Play(c.startValue);
        // Longer than the largest delay of 0.5 s, so the start of every case falls inside the
        // recording.
        Frame(0.75);
        // The clip is heard at about 0.354, so 0.1 is crossed early in the fade-in. The tolerance
        // of 1024 frames below takes up that rise.
        const size_t start = FirstAbove(0.1f);
        // Stops here if nothing was heard; SIZE_MAX would otherwise be compared as if it were a
        // time.
        ASSERT_NE(start, SIZE_MAX);
        EXPECT_NEAR(double(start), c.heardAfter * Rate(), 1024.0);
        source.Stop(true);
    }
}

TEST_F(AudioSourceTest, PlayingAPausedSourceResumesWhereItWas)
{
    // A quarter level for half a second, then half level.
    AudioSource& source = SourceAt(Vector3f(0, 0, 0), ClipOf(Levels({{0.5, 8192}, {0.5, 16384}})));
    source.Play();
    Frame(0.3);
    // The pause is made on the manager and not on the source, yet the source must report that it
    // is not playing until the pause is lifted.
    Manager().SetPause(true);
    EXPECT_FALSE(source.IsPlaying());
    Listen();
    Frame(0.3);
    EXPECT_EQ(Peak(0), 0.0f);
    Manager().SetPause(false);
    EXPECT_TRUE(source.IsPlaying());
    Listen();
    // Hears 0.3 to 0.4 s of the clip. Had the position moved on during the 0.3 s pause, this would
    // start at 0.6 s and show the half level.
    Frame(0.1);
    // 0.3 s in: still the first level, then past 0.5 s the second.
    EXPECT_NEAR(Peak(0, 0, HeardFrames() / 2), 0.25f * kCentre, 0.01f);
    Listen();
    Frame(0.3);
    // This recording spans 0.4 to 0.7 s of the clip, so its second half begins at 0.55 s, past the
    // step. Had the clip restarted on resume, that half would lie at 0.25 to 0.4 s and still show
    // the quarter level.
    EXPECT_NEAR(Peak(0, HeardFrames() / 2), 0.5f * kCentre, 0.01f);
    source.Stop(true);
}

TEST_F(AudioSourceTest, AOneShotPlaysAtVolumeTimesScaleAndNeverLoops)
{
    // The source has no clip of its own, so whatever is heard comes from the one-shot.
    AudioSource& source = SourceAt(Vector3f(0, 0, 0), nullptr);
    source.SetVolume(0.5f);
    // Looping is switched on to show that it does not carry over to the one-shot.
    source.SetLoop(true);
    AudioClip* shot = ClipOf(Levels({{0.1, 16384}}));
    source.PlayOneShot(*shot, 0.5f);
    EXPECT_EQ(source.GetOneShotCount(), 1u);
    Frame(0.05);
    // Sample, volume and scale are 0.5 each: 0.125 * 0.7071 = 0.088.
    EXPECT_NEAR(Peak(0, 0, HeardFrames()), 0.5f * 0.5f * 0.5f * kCentre, 0.01f);
    Listen();
    // The 0.1 s shot ends during this mix. Because a frame updates before it mixes, a second frame
    // is needed for an update that runs after the end.
    Frame(0.2);
    Frame(0.2);
    EXPECT_EQ(Peak(0, HeardFrames() / 2), 0.0f);
    EXPECT_EQ(source.GetOneShotCount(), 0u);
}

TEST_F(AudioSourceTest, TheRolloffFollowsItsModeAndTheManagersScale)
{
    AudioSource& source = SourceAt(Vector3f(0, 0, 0), nullptr);
    // Linear falls as (max - d) / (max - min): (10 - 2.5) / 10 = 0.75, and equal limits give 1 at
    // any distance instead of a division by zero. Logarithmic is min / d, held at 1 inside min: 1
    // / 4 = 0.25, while a min of 0 gives silence. The custom curve is read at d / max, so 5 of 10
    // gives 0.5. An unknown mode such as 7 leaves the level alone.
    const struct
    {
        int mode;
        float minDistance, maxDistance, distance, gain;
    } cases[] = {
        {AudioSource::kRolloffLinear, 5.0f, 5.0f, 0.0f, 1.0f},
        {AudioSource::kRolloffLinear, 5.0f, 5.0f, 100.0f, 1.0f},
        {AudioSource::kRolloffLinear, 0.0f, 10.0f, 2.5f, 0.75f},
        {AudioSource::kRolloffLinear, 0.0f, 10.0f, 20.0f, 0.0f},
        {AudioSource::kRolloffLogarithmic, 0.0f, 500.0f, 0.0f, 0.0f},
        {AudioSource::kRolloffLogarithmic, 2.0f, 500.0f, 2.0f, 1.0f},
        {AudioSource::kRolloffLogarithmic, 1.0f, 500.0f, 4.0f, 0.25f},
        {AudioSource::kRolloffLogarithmic, 1.0f, 500.0f, 0.5f, 1.0f},
        {AudioSource::kRolloffCustom, 1.0f, 10.0f, 5.0f, 0.5f},
        {AudioSource::kRolloffCustom, 1.0f, 10.0f, 20.0f, 0.0f},
        {7, 1.0f, 10.0f, 5.0f, 1.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.minDistance << "-" << c.maxDistance << " at "
                                        << c.distance);
        source.SetRolloffMode(c.mode);
        source.SetMinDistance(c.minDistance);
        source.SetMaxDistance(c.maxDistance);
        // The gain is asked for directly, without playing or mixing, so the tolerance can be much
        // tighter than in the tests that listen.
        EXPECT_NEAR(source.RolloffGain(c.distance), c.gain, 1e-5);
    }
}

TEST_F(AudioSourceTest, AThreeDSourceIsHeardByItsDistanceToTheListener)
{
    Make("ear", Vector3f(0, 0, 0), "AudioListener");
    AudioClip* clip = ClipOf(Levels({{1.0, 16384}}));
    // Distance applies to the clip's sound only when the clip is marked 3D, so this must come
    // before it is played.
    clip->Set3D(true);
    // These gains are 1 / distance, the logarithmic rolloff with a minimum distance of 1: 4 units
    // away gives 0.25 and 8 units 0.125.
    const struct
    {
        Vector3f position;
        float gain;
    } cases[] = {{Vector3f(0, 0, 4), 0.25f}, {Vector3f(0, 0, 1), 1.0f}, {Vector3f(0, 0, 8), 0.125f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.position.z);
        AudioSource& source = SourceAt(c.position, clip);
        Listen();
        source.Play();
        Frame(0.1);
        Frame(0.1);
        // Straight ahead: both sides alike.
        EXPECT_NEAR(Peak(0, HeardFrames() / 2), 0.5f * c.gain * kCentre, 0.01f);
        EXPECT_NEAR(Peak(1, HeardFrames() / 2), Peak(0, HeardFrames() / 2), 0.005f);
        // Each case makes another source, and the earlier ones stay in the scene, so one left
        // playing would add to the next peak.
        source.Stop(true);
    }
}

TEST_F(AudioSourceTest, PitchIsKeptInRangeAndHeardAsFrequency)
{
    const std::vector<uint8_t> sine = ReadFixture("sine16.wav");
    AudioSource& source = SourceAt(Vector3f(0, 0, 0), ClipOf(sine));
    // The setter stores 4.0 as given; it is the consistency pass that brings it down to the upper
    // limit of 3.0.
    source.SetPitch(4.0f);
    source.CheckConsistency();
    EXPECT_EQ(source.GetPitch(), 3.0f);
    {
        EngineLogCapture log;
        source.SetPitch(std::numeric_limits<float>::quiet_NaN());
        source.SetPitch(std::numeric_limits<float>::infinity());
        EXPECT_EQ(log.Count("Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!"), 1);
        EXPECT_EQ(log.Count("Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!"), 1);
        // Both refused values leave the earlier pitch of 3.0 in place.
        EXPECT_EQ(source.GetPitch(), 3.0f);
    }
    for (float pitch : {0.5f, 1.0f, 1.5f})
    {
        SCOPED_TRACE(pitch);
        Listen();
        source.SetPitch(pitch);
        source.Play();
        Frame(0.3);
        // The tone is expected at 1000 Hz with pitch 1, so 0.5 must give 500 Hz and 1.5 must give
        // 1500 Hz. The first third is left out so the start does not disturb the crossings.
        EXPECT_NEAR(HeardFrequency(heard, HeardFrames() / 3, HeardFrames(), Rate()), 1000.0 * pitch, 10.0);
        source.Stop(true);
    }
    AudioClip* queued = New<AudioClip>();
    ASSERT_TRUE(queued->InitFromDownload(nullptr, true, true, 0));
    // The clip has to be set before the pitch, because the lower limit depends on it: with this
    // download clip -1 becomes 0, while a source with a WAV clip keeps -2 in the round-trip test
    // below.
    source.SetAudioClip(queued);
    source.SetPitch(-1.0f);
    EXPECT_EQ(source.GetPitch(), 0.0f);
}

TEST_F(AudioSourceTest, WithoutAClipOnlyAFilterGivesAWarning)
{
    // With neither clip nor filter, Play does nothing and logs nothing.
    AudioSource& bare = SourceAt(Vector3f(0, 0, 0), nullptr);
    {
        EngineLogCapture log;
        bare.Play();
        EXPECT_EQ(log.EntryCount(), 0);
        EXPECT_FALSE(bare.IsPlaying());
    }
    // The object's name is part of the expected warning, so the two must be changed together.
    Ardyn::GameObject& filtered = Make("Filtered thing", Vector3f(0, 0, 0), "AudioSource", "AudioEchoFilter");
    AudioSource* source = filtered.QueryComponent<AudioSource>();
    EngineLogCapture log;
    source->Play();
    EXPECT_EQ(log.Count("Only custom filters can be played. Please add a custom filter or an audioclip to the "
                        "audiosource (Filtered thing)."),
              1);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, ADisabledSourceWarnsAndStaysSilent)
{
    AudioSource& source = SourceAt(Vector3f(0, 0, 0), ClipOf(Levels({{1.0, 16384}})));
    source.SetEnabled(false);
    EngineLogCapture log;
    source.Play();
    AudioClip* shot = ClipOf(Levels({{0.1, 16384}}));
    source.PlayOneShot(*shot, 1.0f);
    // One warning comes from Play and one from PlayOneShot.
    EXPECT_EQ(log.Count("Can not play a disabled audio source"), 2);
    Frame(0.1);
    EXPECT_EQ(Peak(0), 0.0f);
}

TEST_F(AudioSourceTest, AFilterOnTheSourceProcessesItUnlessEffectsAreBypassed)
{
    // A 5 kHz tone through a 500 Hz low-pass.
    Ardyn::GameObject& gameObject = Make("filtered", Vector3f(0, 0, 0), "AudioSource", "AudioLowPassFilter");
    gameObject.QueryComponent<AudioLowPassFilter>()->m_CutoffFrequency = 500.0f;
    // The cutoff was written straight into the field, so the filter is updated by hand before
    // anything plays.
    gameObject.QueryComponent<AudioLowPassFilter>()->Update();
    AudioSource* source = gameObject.QueryComponent<AudioSource>();
    source->SetAudioClip(ClipOf(ReadFixture("sine5k.wav")));
    // The level heard with no filter in the way, 0.705 * 0.7071 = 0.499. The tone lies ten times
    // above the cutoff, so the filtered case must stay below a tenth of this, about 0.05.
    const float open = 0.705f * kCentre;
    for (bool bypass : {false, true})
    {
        SCOPED_TRACE(bypass);
        source->SetBypassEffects(bypass);
        Listen();
        source->Play();
        Frame(0.2);
        if (bypass)
            EXPECT_NEAR(Peak(0, HeardFrames() / 2), open, 0.02f);
        else
            EXPECT_LT(Peak(0, HeardFrames() / 2), 0.1f * open);
        // Stopped in each round so that the next Play starts with the new bypass setting.
        source->Stop(true);
    }
}

TEST_F(AudioSourceTest, AListenersFilterProcessesEverySourceButThoseBypassingIt)
{
    Ardyn::GameObject& ear = Make("ear", Vector3f(0, 0, 0), "AudioListener", "AudioLowPassFilter");
    ear.QueryComponent<AudioLowPassFilter>()->m_CutoffFrequency = 500.0f;
    ear.QueryComponent<AudioLowPassFilter>()->Update();
    AudioSource& source = SourceAt(Vector3f(0, 0, 0), ClipOf(ReadFixture("sine5k.wav")));
    const float open = 0.705f * kCentre;
    for (bool bypass : {false, true})
    {
        SCOPED_TRACE(bypass);
        source.SetBypassListenerEffects(bypass);
        Listen();
        source.Play();
        Frame(0.2);
        if (bypass)
            EXPECT_NEAR(Peak(0, HeardFrames() / 2), open, 0.02f);
        else
            EXPECT_LT(Peak(0, HeardFrames() / 2), 0.1f * open);
        source.Stop(true);
    }
    // The listener leaves with its game object: its unit goes too.
    DestroyObjectImmediate(&ear);
    // Bypassing is switched off again. With it on, the full level would be heard whether or not
    // the filter had gone.
    source.SetBypassListenerEffects(false);
    Listen();
    source.Play();
    Frame(0.2);
    EXPECT_NEAR(Peak(0, HeardFrames() / 2), open, 0.02f);
    source.Stop(true);
}

TEST_F(AudioSourceTest, TheSettingsRoundTripAndConsistencyRestoresTheCurves)
{
    AudioSource& source = SourceAt(Vector3f(0, 0, 0), ClipOf(Levels({{0.1, 100}})));
    source.SetVolume(0.25f);
    // Negative pitch is valid for this clip and must survive the round trip unchanged.
    source.SetPitch(-2.0f);
    source.SetLoop(true);
    source.SetMinDistance(3.0f);
    source.SetMaxDistance(30.0f);
    source.SetRolloffMode(AudioSource::kRolloffLinear);
    source.SetPlayOnAwake(false);
    dynamic_array<unsigned char> bytes(kMemTempAlloc);
    WriteObjectToMemory(source, bytes, 0);
    // A newly made source, so the values compared below can only match by having been read from
    // the bytes.
    AudioSource* copy = New<AudioSource>();
    ReadObjectFromMemory(*copy, bytes, 0);
    EXPECT_EQ(copy->GetVolume(), 0.25f);
    EXPECT_EQ(copy->GetPitch(), -2.0f);
    EXPECT_TRUE(copy->GetLoop());
    EXPECT_EQ(copy->GetMinDistance(), 3.0f);
    EXPECT_EQ(copy->GetMaxDistance(), 30.0f);
    EXPECT_FALSE(copy->GetPlayOnAwake());
    EXPECT_EQ(copy->GetAudioClip(), source.GetAudioClip());
    // Covers mode and both distances at once: halfway between 3 and 30 the linear gain is (30 -
    // 16.5) / 27 = 0.5.
    EXPECT_NEAR(copy->RolloffGain(16.5f), 0.5f, 1e-5);

    // An emptied rolloff curve is replaced by the default from 1 to 0, whereas the pan curve keeps
    // its single key and has its value of 3 cut to 1.
    source.rolloffCustomCurve.RemoveKeys(0, source.rolloffCustomCurve.GetKeyCount());
    source.panLevelCustomCurve.RemoveKeys(0, source.panLevelCustomCurve.GetKeyCount());
    source.panLevelCustomCurve.AddKey(AnimationCurve::Keyframe(0.0f, 3.0f));
    source.CheckConsistency();
    // The key count is asserted first because the lines below index into the curve.
    ASSERT_EQ(source.rolloffCustomCurve.GetKeyCount(), 2);
    EXPECT_EQ(source.rolloffCustomCurve.GetKey(0).value, 1.0f);
    EXPECT_EQ(source.rolloffCustomCurve.GetKey(1).value, 0.0f);
    ASSERT_EQ(source.panLevelCustomCurve.GetKeyCount(), 1);
    EXPECT_EQ(source.panLevelCustomCurve.GetKey(0).value, 1.0f);
}
TEST_F(AudioSourceTest, AReverbZoneTakesAKitPresetOnLoadAndKeepsUserValues)
{
    // Preset 3 overwrites room and decay with its own values, while 27 and 40 keep what the user
    // set. The start values -321 and 7.5 differ from those of preset 3, so an overwrite cannot go
    // unnoticed.
    const struct
    {
        int preset;
        int room;
        float decay;
    } cases[] = {{3, -1000, 0.4f}, {27, -321, 7.5f}, {40, -321, 7.5f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.preset);
        AudioReverbZone* zone = New<AudioReverbZone>();
        zone->m_ReverbPreset = c.preset;
        zone->m_Room = -321;
        zone->m_DecayTime = 7.5f;
        zone->OnLoaded(kOnLoadedReadFromFile);
        EXPECT_EQ(zone->m_Room, c.room);
        EXPECT_FLOAT_EQ(zone->m_DecayTime, c.decay);
        EXPECT_EQ(zone->m_RoomRolloffFactor, 0.0f);
    }
    // Each value is out of range on purpose: the maximum distance is raised from 5 to the minimum
    // of 10, the decay is cut from 50 to 20 and the reference frequency is raised from 10 to 1000.
    AudioReverbZone* zone = New<AudioReverbZone>();
    zone->m_MinDistance = 10.0f;
    zone->m_MaxDistance = 5.0f;
    zone->m_DecayTime = 50.0f;
    zone->m_HFReference = 10.0f;
    zone->CheckConsistency();
    EXPECT_EQ(zone->m_MaxDistance, 10.0f);
    EXPECT_EQ(zone->m_DecayTime, 20.0f);
    EXPECT_EQ(zone->m_HFReference, 1000.0f);
}

TEST_F(AudioSourceTest, InsideAReverbZoneAClickRingsOnUnlessTheSourceBypassesZones)
{
    Make("ear", Vector3f(0, 0, 0), "AudioListener");
    Ardyn::GameObject& room = Make("hall", Vector3f(0, 0, 0), "AudioReverbZone");
    AudioReverbZone* zone = room.QueryComponent<AudioReverbZone>();
    zone->m_ReverbPreset = 3;  // room: 0.4 s decay
    zone->OnLoaded(0);
    ASSERT_NE(zone->GetReverb(), nullptr);
    // Past the fade a sound's start gets.
    std::vector<int32_t> click(4410, 0);
    // The click is 32 loud samples in 0.1 s of silence, so anything heard later than that is
    // reverb and not the clip.
    for (int i = 0; i < 32; ++i)
        click[AudioKit::kOnsetFadeFrames + size_t(i)] = 24000;
    AudioClip* clip = ClipOf(MakeWav(16, 1, 44100, click));
    clip->Set3D(true);
    // Inside is played by switching the zone's object on or off; the source and the listener do
    // not move between cases.
    const struct
    {
        bool inside;
        bool bypass;
        bool rings;
    } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "inside " << c.inside << " bypass " << c.bypass);
        room.SetActive(c.inside);
        // One unit from the listener, where the rolloff gain is still 1.
        AudioSource& source = SourceAt(Vector3f(0, 0, 1), clip);
        source.SetBypassReverbZones(c.bypass);
        Listen();
        source.Play();
        Frame(0.05);
        Frame(0.3);
        // From 0.2 s after the click, well after its end.
        const size_t late = size_t(0.2 * Rate());
        // A ringing tail is louder than -60 dB; none leaves at most
        // rounding residue of the reverb's own decay.
        if (c.rings)
            EXPECT_GT(Peak(0, late), 0.001f);
        else
            EXPECT_LT(Peak(0, late), 1e-6f);
        source.Stop(true);
        Listen();
        // Lets the tail die before the next case. A decay of 60 dB in 0.4 s makes 225 dB in 1.5 s,
        // far below the 1e-6 limit of the silent cases.
        Frame(1.5);
    }
}
} // namespace
} // namespace AudioTests
