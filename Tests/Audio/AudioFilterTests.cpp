/*
 * Checks the audio filters at three depths: the ranges CheckConsistency enforces on fields, the
 * parameters Update hands to the filter's DSP unit, and the sound that comes out. Update has a
 * unit to write to once GetUnit has been called, so tests call that first. For the listening tests
 * GroupThrough puts the unit into a channel group of the shared manager, a clip is played into
 * that group, and the base fixture's capture is measured.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Tests/Audio/AudioEngineTest.h"

namespace AudioTests
{
namespace
{
using namespace AudioKit;

// The odd start value matches no expected parameter, so a read that fails cannot pass unnoticed.
float Parameter(DSP* unit, int index)
{
    float value = -12345.0f;
    EXPECT_EQ(unit->getParameter(index, &value), kResultOK);
    return value;
}

// A second of a sine at the frequency, amplitude 0.5.
std::vector<uint8_t> Sine(double frequency)
{
    std::vector<int32_t> samples(44100);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int32_t(std::lround(16384.0 * std::sin(2.0 * M_PI * frequency * double(i) / 44100.0)));
    return MakeWav(16, 1, 44100, samples);
}

class AudioFilterTest : public AudioEngineTest
{
public:
    // The units leave the shared group while their filters still exist; the base TearDown then
    // destroys the filters.
    void TearDown() override
    {
        for (DSP* unit : m_InChain)
            unit->remove();
        m_InChain.clear();
        AudioEngineTest::TearDown();
    }
    // The filter's unit processes what plays into the group.
    ChannelGroup* GroupThrough(AudioFilter& filter)
    {
        ChannelGroup* group = Manager().GetFXIgnoreVolumeGroup();
        DSP* unit = filter.GetUnit();
        EXPECT_NE(unit, nullptr);
        // Taken out of any chain it is in first, so that it sits in this group's chain alone.
        unit->remove();
        EXPECT_EQ(group->addDSP(unit), kResultOK);
        m_InChain.push_back(unit);
        return group;
    }
    // T may be a base of the class named: AudioFilter finds an AudioLowPassFilter. The game object
    // is what gets recorded for destruction, not the filter.
    template <class T> T& FilterOnGameObject(const char* className)
    {
        // A filter needs a source or a listener; the source does not play.
        Ardyn::GameObject* gameObject = CreateGameObject("filtered", "Transform", "AudioSource", className, nullptr);
        Keep(gameObject);
        T* filter = gameObject->QueryComponent<T>();
        EXPECT_NE(filter, nullptr);
        return *filter;
    }

private:
    std::vector<DSP*> m_InChain;
};

TEST_F(AudioFilterTest, ConsistencyBringsEveryFieldIntoItsRange)
{
    AudioEchoFilter* echo = New<AudioEchoFilter>();
    const struct
    {
        uint32_t delay;
        uint32_t expected;
    } delays[] = {{3, 10}, {9000, 5000}, {10, 10}, {5000, 5000}, {700, 700}};
    // Values outside 10 to 5000 move to the nearer end, as 3 does to 10; the ends themselves stay.
    for (const auto& c : delays)
    {
        echo->m_Delay = c.delay;
        echo->CheckConsistency();
        EXPECT_EQ(echo->m_Delay, c.expected) << c.delay;
    }
    echo->m_DecayRatio = 1.5f;
    echo->m_WetMix = -0.5f;
    echo->CheckConsistency();
    EXPECT_EQ(echo->m_DecayRatio, 1.0f);
    EXPECT_EQ(echo->m_WetMix, 0.0f);

    // A roll-off of 10 is brought to 0 and a decay of 30 to 20, while a reflections delay of 7 is
    // left alone.
    AudioReverbFilter* reverb = New<AudioReverbFilter>();
    reverb->m_RoomRolloff = 10.0f;
    reverb->m_DecayTime = 30.0f;
    reverb->m_ReflectionsDelay = 7.0f;
    reverb->CheckConsistency();
    EXPECT_EQ(reverb->m_RoomRolloff, 0.0f);
    EXPECT_EQ(reverb->m_DecayTime, 20.0f);
    EXPECT_EQ(reverb->m_ReflectionsDelay, 7.0f);

    AudioChorusFilter* chorus = New<AudioChorusFilter>();
    chorus->m_Delay = 0.0f;
    chorus->m_Rate = 25.0f;
    chorus->CheckConsistency();
    EXPECT_FLOAT_EQ(chorus->m_Delay, 0.1f);
    EXPECT_EQ(chorus->m_Rate, 20.0f);

    AudioHighPassFilter* highPass = New<AudioHighPassFilter>();
    highPass->m_CutoffFrequency = 5.0f;
    highPass->m_HighpassResonanceQ = 11.0f;
    highPass->CheckConsistency();
    EXPECT_EQ(highPass->m_CutoffFrequency, 10.0f);
    EXPECT_EQ(highPass->m_HighpassResonanceQ, 10.0f);
}

TEST_F(AudioFilterTest, AnEmptyLowPassCurveGetsOneKeyFromTheCutoff)
{
    // The expected level is 1 - cutoff / 22000, held at 0 from below: 5500 gives 0.75, and 30000
    // gives 0 rather than a negative level.
    const struct
    {
        float cutoff;
        float level;
    } cases[] = {{5500.0f, 0.75f}, {22000.0f, 0.0f}, {30000.0f, 0.0f}, {11000.0f, 0.5f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.cutoff);
        AudioLowPassFilter* filter = New<AudioLowPassFilter>();
        filter->lowpassLevelCustomCurve.RemoveKeys(0, filter->lowpassLevelCustomCurve.GetKeyCount());
        filter->m_CutoffFrequency = c.cutoff;
        filter->CheckConsistency();
        ASSERT_EQ(filter->lowpassLevelCustomCurve.GetKeyCount(), 1);
        EXPECT_FLOAT_EQ(filter->lowpassLevelCustomCurve.Evaluate(0.0f), c.level);
        EXPECT_FLOAT_EQ(filter->lowpassLevelCustomCurve.Evaluate(0.7f), c.level);
    }
}

// The fields of one filter get different values, so two parameters swapped by mistake would show.
TEST_F(AudioFilterTest, FieldsReachTheUnitParametersTheyMapTo)
{
    AudioEchoFilter* echo = New<AudioEchoFilter>();
    echo->m_Delay = 250;
    echo->m_DecayRatio = 0.25f;
    echo->m_DryMix = 0.75f;
    echo->m_WetMix = 0.5f;
    DSP* unit = echo->GetUnit();
    ASSERT_NE(unit, nullptr);
    echo->Update();
    EXPECT_EQ(Parameter(unit, 0), 250.0f);
    EXPECT_EQ(Parameter(unit, 1), 0.25f);
    EXPECT_EQ(Parameter(unit, 3), 0.75f);
    EXPECT_EQ(Parameter(unit, 4), 0.5f);

    AudioChorusFilter* chorus = New<AudioChorusFilter>();
    chorus->m_Depth = 0.2f;
    chorus->m_Delay = 20.0f;
    unit = chorus->GetUnit();
    chorus->Update();
    EXPECT_EQ(Parameter(unit, 4), 20.0f);
    EXPECT_FLOAT_EQ(Parameter(unit, 6), 0.2f);

    AudioLowPassFilter* lowPass = New<AudioLowPassFilter>();
    lowPass->m_CutoffFrequency = 800.0f;
    lowPass->m_LowpassResonanceQ = 2.0f;
    unit = lowPass->GetUnit();
    lowPass->Update();
    EXPECT_EQ(Parameter(unit, 0), 800.0f);
    EXPECT_EQ(Parameter(unit, 1), 2.0f);
}

TEST_F(AudioFilterTest, AKitPresetReplacesTheReverbFieldsAndAUserPresetKeepsThem)
{
    // Of the three, preset 3 overwrites both fields with its own values; 27 and 30 keep the -500
    // and 7 set below.
    const struct
    {
        int preset;
        float room;
        float decay;
    } cases[] = {{3, -1000.0f, 0.4f}, {27, -500.0f, 7.0f}, {30, -500.0f, 7.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.preset);
        AudioReverbFilter* reverb = New<AudioReverbFilter>();
        reverb->m_Room = -500.0f;
        reverb->m_DecayTime = 7.0f;
        reverb->m_ReverbPreset = c.preset;
        // Fields change with the first update that has a unit.
        reverb->Update();
        EXPECT_EQ(reverb->m_Room, -500.0f);
        DSP* unit = reverb->GetUnit();
        ASSERT_NE(unit, nullptr);
        reverb->Update();
        EXPECT_EQ(reverb->m_Room, c.room);
        EXPECT_FLOAT_EQ(reverb->m_DecayTime, c.decay);
        EXPECT_EQ(Parameter(unit, 1), c.room);
        EXPECT_FLOAT_EQ(Parameter(unit, 3), c.decay);
        // The room roll-off is never sent: parameter 3 is the decay.
    }
}

// The wet mix scales the first repeat and the decay ratio each one after it: 0.8, then 0.8 * 0.5 =
// 0.4, then 0.2 of the dry click.
TEST_F(AudioFilterTest, AnEchoRepeatsAClickAtItsDelayAtTheWetLevelAndThenByItsDecay)
{
    AudioEchoFilter* echo = New<AudioEchoFilter>();
    echo->m_Delay = 200;
    echo->m_DecayRatio = 0.5f;
    echo->m_DryMix = 1.0f;
    echo->m_WetMix = 0.8f;
    ChannelGroup* group = GroupThrough(*echo);
    echo->Update();
    // Past the fade a sound's start gets.
    std::vector<int32_t> click(44100, 0);
    click[AudioKit::kOnsetFadeFrames + 36] = 16384;
    AudioClip* clip = ClipOf(MakeWav(16, 1, 44100, click));
    Play(*clip, group);
    // Long enough for the third echo, 0.6 s after the click.
    Mix(0.75);
    const size_t rate = size_t(Manager().GetOutputSampleRate());
    const size_t delay = rate / 5;
    // Find the click, then its echoes one delay apart.
    size_t first = 0;
    while (first < HeardFrames() && std::fabs(heard[first * size_t(heardChannels)]) < 0.1f)
        ++first;
    // If no click was heard, first has run to the end of the capture and fails here, before the
    // windows below are measured.
    ASSERT_LT(first, rate / 10);
    const float dry = Peak(0, first, first + 8);
    // The window reaches 8 frames either side, so an echo a few frames off its place is still
    // found.
    const float echo1 = Peak(0, first + delay - 8, first + delay + 8);
    const float echo2 = Peak(0, first + 2 * delay - 8, first + 2 * delay + 8);
    const float echo3 = Peak(0, first + 3 * delay - 8, first + 3 * delay + 8);
    EXPECT_NEAR(echo1 / dry, 0.8f, 0.03f);
    EXPECT_NEAR(echo2 / dry, 0.4f, 0.03f);
    EXPECT_NEAR(echo3 / dry, 0.2f, 0.03f);
    // Nothing between the repeats.
    EXPECT_LT(Peak(0, first + 16, first + delay - 16), 0.01f * dry);
}

TEST_F(AudioFilterTest, ADisabledFilterStaysInTheChainBypassed)
{
    struct Case
    {
        const char* className;
        double frequency;
    };
    // Each filter takes most of a tone out of its stop band.
    const Case cases[] = {{"AudioLowPassFilter", 8000.0}, {"AudioHighPassFilter", 200.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.className);
        AudioFilter& filter = FilterOnGameObject<AudioFilter>(c.className);
        if (AudioLowPassFilter* lowPass = dynamic_cast<AudioLowPassFilter*>(&filter))
            lowPass->m_CutoffFrequency = 500.0f;
        if (AudioHighPassFilter* highPass = dynamic_cast<AudioHighPassFilter*>(&filter))
            highPass->m_CutoffFrequency = 5000.0f;
        // The unit of the first case stays in the group, enabled again, while the second runs; the
        // 200 Hz tone passes under its 500 Hz cutoff. A new case must use a tone that the earlier
        // units let through.
        ChannelGroup* group = GroupThrough(filter);
        filter.Update();
        AudioClip* clip = ClipOf(Sine(c.frequency));
        // A centred mono clip reaches each side at sqrt(0.5), so the unfiltered peak is 0.5 *
        // 0.707 = 0.354.
        const float open = 0.5f * std::sqrt(0.5f);

        Listen();
        Channel channel = Play(*clip, group);
        Mix(0.2);
        // Only the second half counts, past the onset fade and the filter's settling; the limit is
        // about 0.07.
        EXPECT_LT(Peak(0, HeardFrames() / 2), 0.2f * open);
        channel.stop();

        filter.SetEnabled(false);
        bool bypass = false;
        filter.GetUnitIfAny()->getBypass(&bypass);
        EXPECT_TRUE(bypass);
        Listen();
        channel = Play(*clip, group);
        Mix(0.2);
        EXPECT_NEAR(Peak(0, HeardFrames() / 2), open, 0.02f);
        channel.stop();

        filter.SetEnabled(true);
        filter.GetUnitIfAny()->getBypass(&bypass);
        EXPECT_FALSE(bypass);
    }
}
} // namespace
} // namespace AudioTests
