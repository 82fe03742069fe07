/*
 * Plays short clips and generated signals through an AudioKit system and compares the mix, mostly
 * sample by sample, with values worked out from the source samples. The MixerTest cases share the
 * fixture's system, its mix clock and the recording in heard: a case starts a channel, MixSeconds
 * moves the clock, and the checks read heard. Listen begins the recording again, with frame 0 at
 * the clock's present position, so a sound has to start right after it for source[f] to line up
 * with heard.At(f). Cases that need another set-up tear down the fixture's system first, and the
 * plain TEST cases that need a system create and release their own.
 */
#include "Tests/AudioKit/AudioKitTestSupport.h"

#include <cstdlib>
#include <thread>
#include <unistd.h>

using namespace AudioKit;
using namespace AudioKitTest;

namespace
{
// Adds nothing to KitTest; it gives these cases a suite name of their own.
class MixerTest : public KitTest
{
};

TEST_F(MixerTest, CentredMonoSoundPeaksAtItsVolumeTimesTheConstantPowerCentre)
{
    Sound* sine = Load("sine16.wav");
    std::vector<float> source = Samples(sine);
    float sourcePeak = 0.0f;
    for (float s : source)
        sourcePeak = std::max(sourcePeak, std::fabs(s));
    Channel channel;
    // Started paused so that volume and pan are in place before the first frame is mixed;
    // otherwise a change could fall into the onset and disturb the peak.
    ASSERT_EQ(system->playSound(-1, sine, true, &channel), kResultOK);
    ASSERT_EQ(channel.setVolume(0.5f), kResultOK);
    ASSERT_EQ(channel.setPan(0.0f), kResultOK);
    ASSERT_EQ(channel.setPaused(false), kResultOK);
    MixSeconds(0.5);
    // Constant power: the centre is cos(pi/4) on each side.
    const float expected = sourcePeak * 0.5f * std::cos(3.14159265f / 4.0f);
    EXPECT_NEAR(heard.Peak(0), expected, 1e-5f);
    EXPECT_NEAR(heard.Peak(1), expected, 1e-5f);
    // At the output rate every frame after the onset's fade is the source
    // frame times the gain.
    for (size_t f = kOnsetFadeFrames; f < 2000; ++f)
        ASSERT_NEAR(heard.At(f, 0), source[f] * 0.5f * 0.70710678f, 1e-6f) << f;
}

TEST_F(MixerTest, PanLawsForMonoAndStereoSources)
{
    struct Case
    {
        const char* file;
        float pan;
        float left;
        float right;
    } cases[] = {
        // Mono at constant power: (pan + 1) pi/4 gives cos on the left, sin on the right.
        {"sine16.wav", -1.0f, 1.0f, 0.0f},
        {"sine16.wav", 1.0f, 0.0f, 1.0f},
        {"sine16.wav", 0.5f, std::cos(3.0f * 3.14159265f / 8.0f), std::sin(3.0f * 3.14159265f / 8.0f)},
        // Stereo as a balance: the far side loses |pan|, the near side stays.
        {"stereo.wav", 0.0f, 1.0f, 1.0f},
        {"stereo.wav", 0.5f, 0.5f, 1.0f},
        {"stereo.wav", -1.0f, 1.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        Listen();
        Sound* sound = Load(c.file);
        std::vector<float> source = Samples(sound);
        // The number of interleaved samples in a source frame. The right ear reads sample f *
        // channels + channels - 1: for mono that is f itself, so both ears share one sample, and
        // for stereo it is 2f + 1, the right one.
        const int channels = std::string(c.file) == "stereo.wav" ? 2 : 1;
        Channel channel;
        ASSERT_EQ(system->playSound(-1, sound, false, &channel), kResultOK);
        channel.setPan(c.pan);
        MixSeconds(0.1);
        // Leaves out the onset, where the fade still lowers the sound, and reads well inside the
        // 4410 frames of the 0.1 seconds mixed.
        for (size_t f = 100; f < 200; ++f)
        {
            ASSERT_NEAR(heard.At(f, 0), source[f * size_t(channels)] * c.left, 1e-5f) << c.file << " " << c.pan;
            ASSERT_NEAR(heard.At(f, 1), source[f * size_t(channels) + size_t(channels - 1)] * c.right, 1e-5f)
                << c.file << " " << c.pan;
        }
        channel.stop();
        sound->release();
    }
}

TEST_F(MixerTest, StartAndEndDelaysCountOnTheMixClock)
{
    Sound* sine = Load("sine16.wav", kModeLoopNormal);
    std::vector<float> source = Samples(sine);
    MixSeconds(0.25);
    Listen();
    const uint64_t now = Clock();
    // A quarter second at 44100 Hz. Starting from a clock other than zero shows that the delays
    // are absolute clock positions and do not count from the moment of playSound.
    ASSERT_EQ(now, 11025u);
    Channel channel;
    ASSERT_EQ(system->playSound(-1, sine, true, &channel), kResultOK);
    channel.setPan(-1.0f);
    // The clock has 64 bits and setDelay takes it as a high and a low half. Here start is 22050
    // and end is 33075, which in the recording begun at 11025 are frames 11025 and 22050: silence,
    // then a quarter second of sine, then silence again.
    const uint64_t start = now + 11025, end = now + 22050;
    ASSERT_EQ(channel.setDelay(kDelayStartClock, unsigned(start >> 32), unsigned(start)), kResultOK);
    ASSERT_EQ(channel.setDelay(kDelayEndClock, unsigned(end >> 32), unsigned(end)), kResultOK);
    channel.setPaused(false);
    MixSeconds(1.0);
    for (size_t f = 0; f < 11025; ++f)
        ASSERT_EQ(heard.At(f, 0), 0.0f) << f;
    // The clip begins at its own first frame when the start clock is reached, not at the frame it
    // would have reached had it run since playSound. The modulo follows the loop.
    for (size_t k = kOnsetFadeFrames; k < 11025; ++k)
        ASSERT_FLOAT_EQ(heard.At(11025 + k, 0), source[k % source.size()]) << k;
    for (size_t f = 22050; f < heard.Frames(); ++f)
        ASSERT_EQ(heard.At(f, 0), 0.0f) << f;
    // Set to true beforehand, so the check below proves that isPlaying writes false even when it
    // answers with an error. Reaching the end clock ends the channel for good; its handle is dead,
    // not just silent.
    bool playing = true;
    EXPECT_EQ(channel.isPlaying(&playing), kResultInvalidHandle);
    EXPECT_FALSE(playing);
}

TEST_F(MixerTest, SixtyUpdatesOfASixtiethMoveTheClockByOneSecond)
{
    // Each step is 44100 / 60 = 735 frames. A mixer that rounded 1.0 / 60.0 down and dropped one
    // frame an update would end at 44040.
    for (int i = 0; i < 60; ++i)
        MixSeconds(1.0 / 60.0);
    EXPECT_EQ(Clock(), 44100u);
    // All of it but the limiter's look-ahead has reached the output.
    EXPECT_EQ(heard.Frames() + kMasterLookAheadFrames, 44100u);
}

TEST_F(MixerTest, EndedAndReusedChannelsAnswerInvalidHandle)
{
    Sound* sine = Load("sine16.wav");
    Channel ended;
    ASSERT_EQ(system->playSound(-1, sine, false, &ended), kResultOK);
    // The channel runs out by itself here, with no call to stop, and its handle has to die all the
    // same.
    MixSeconds(1.1);
    bool paused;
    EXPECT_EQ(ended.getPaused(&paused), kResultInvalidHandle);
    EXPECT_EQ(ended.setVolume(1.0f), kResultInvalidHandle);

    Channel first, second;
    ASSERT_EQ(system->playSound(-1, sine, false, &first), kResultOK);
    ASSERT_EQ(first.stop(), kResultOK);
    ASSERT_EQ(system->playSound(-1, sine, false, &second), kResultOK);
    // The same slot with a new generation.
    EXPECT_NE(first, second);
    // The old handle must not reach the sound that now uses the slot. If only the slot number were
    // compared, this call would pause second.
    EXPECT_EQ(first.setPaused(true), kResultInvalidHandle);
    bool playing = false;
    EXPECT_EQ(second.isPlaying(&playing), kResultOK);
    EXPECT_TRUE(playing);
}

TEST_F(MixerTest, AFullSystemStealsTheLeastImportantChannelOnly)
{
    // The fixture's system is replaced by one with room for two channels, so a third sound has to
    // steal. GoogleTest calls TearDown once more after the body, for the system started here.
    TearDown();
    Start(kOutputNoSoundInStep, 2);
    Sound* sine = Load("sine16.wav", kModeLoopNormal);
    Channel a, b, c;
    ASSERT_EQ(system->playSound(-1, sine, false, &a), kResultOK);
    ASSERT_EQ(system->playSound(-1, sine, false, &b), kResultOK);
    // A larger number means less important. With a at 200 and b at 10, the third sound takes the
    // place of a, though both were started without a difference in priority.
    a.setPriority(200);
    b.setPriority(10);
    ASSERT_EQ(system->playSound(-1, sine, false, &c), kResultOK);
    bool playing;
    EXPECT_EQ(a.isPlaying(&playing), kResultInvalidHandle);
    EXPECT_EQ(b.isPlaying(&playing), kResultOK);
    // Both now more important than a new sound (128): nothing is stolen.
    c.setPriority(0);
    // With b at 10 and c at 0, a sound at 128 finds no channel less important than itself. The
    // call must fail, leave d null and let the playing channels go on.
    Channel d;
    EXPECT_EQ(system->playSound(-1, sine, false, &d), kResultChannelAlloc);
    EXPECT_TRUE(d.IsNull());
    EXPECT_EQ(c.isPlaying(&playing), kResultOK);
}

// A unit that plays a constant, and two that change what passes them.
Result ConstantSource(DSPState*, float*, float* out, unsigned length, int, int outChannels)
{
    // A source has no use for its input. The buffer is interleaved, so length counts frames and
    // the loop covers length times outChannels samples.
    for (unsigned i = 0; i < length * unsigned(outChannels); ++i)
        out[i] = 0.25f;
    return kResultOK;
}
Result Double(DSPState*, float* in, float* out, unsigned length, int channels, int)
{
    // Works in terms of the input's channel count for both buffers, so it fits a chain where the
    // count stays the same from input to output.
    for (unsigned i = 0; i < length * unsigned(channels); ++i)
        out[i] = in[i] * 2.0f;
    return kResultOK;
}
Result AddTenth(DSPState*, float* in, float* out, unsigned length, int channels, int)
{
    for (unsigned i = 0; i < length * unsigned(channels); ++i)
        out[i] = in[i] + 0.1f;
    return kResultOK;
}

// Creates a unit from a read callback, with the other fields of the description at their defaults.
// It checks with EXPECT because GoogleTest's ASSERT macros return without a value and so cannot
// stand in a function that returns one.
DSP* MakeUnit(System* system, DSPReadCallback read)
{
    DSPDescription description;
    description.read = read;
    DSP* unit = nullptr;
    EXPECT_EQ(system->createDSP(&description, &unit), kResultOK);
    return unit;
}

// The signal goes from the source through inner's units, then through outer's volume into master.
// Doubling and adding do not commute, so the level that arrives shows the order in which the units
// ran, and the halving in outer shows that a parent acts on what its child hands up.
TEST_F(MixerTest, GroupsRunTheirUnitsInAddOrderThenTheirVolumeIntoTheParent)
{
    DSP* source = MakeUnit(system, ConstantSource);
    DSP* doubler = MakeUnit(system, Double);
    DSP* adder = MakeUnit(system, AddTenth);
    ChannelGroup *master, *outer, *inner;
    system->getMasterChannelGroup(&master);
    system->createChannelGroup("outer", &outer);
    system->createChannelGroup("inner", &inner);
    ASSERT_EQ(master->addGroup(outer), kResultOK);
    ASSERT_EQ(outer->addGroup(inner), kResultOK);
    // Outer already holds inner, so this would close a ring in which each group waits for the
    // other's mix.
    EXPECT_EQ(inner->addGroup(outer), kResultInvalidParameter) << "a group cannot hold its ancestor";
    ASSERT_EQ(inner->addDSP(doubler), kResultOK);
    ASSERT_EQ(inner->addDSP(adder), kResultOK);
    outer->setVolume(0.5f);
    Channel channel;
    ASSERT_EQ(system->playDSP(-1, source, false, &channel), kResultOK);
    ASSERT_EQ(channel.setChannelGroup(inner), kResultOK);

    // The three levels are 0.3, 0.175 and 0.25, far enough apart that no state can pass for
    // another. Inactive and bypassed are tried on different units, each while the other unit is in
    // its normal state.
    struct Step
    {
        const char* what;
        bool doublerActive;
        bool adderBypassed;
        float expected;
    } steps[] = {
        {"doubled, then a tenth added, then halved", true, false, (0.25f * 2.0f + 0.1f) * 0.5f},
        {"an inactive unit is skipped", false, false, (0.25f + 0.1f) * 0.5f},
        {"a bypassed unit is skipped", true, true, 0.25f * 2.0f * 0.5f},
    };
    for (const Step& step : steps)
    {
        doubler->setActive(step.doublerActive);
        adder->setBypass(step.adderBypassed);
        // Begins again after the switches are set, so that frame 100 belongs to this step and not
        // to the one before.
        Listen();
        MixSeconds(0.05);
        // The stereo source passes at unity balance.
        EXPECT_NEAR(heard.At(100, 0), step.expected, 1e-6f) << step.what;
        EXPECT_NEAR(heard.At(100, 1), step.expected, 1e-6f) << step.what;
    }
    // Re-adding moves the unit to the end of the chain.
    doubler->setActive(true);
    adder->setBypass(false);
    // No removal is needed first, and the unit must not end up in the chain twice. The tenth is
    // now added before the doubling: (0.25 + 0.1) * 2 * 0.5 = 0.35, where the old order gave 0.3.
    ASSERT_EQ(inner->addDSP(doubler), kResultOK);
    Listen();
    MixSeconds(0.05);
    EXPECT_NEAR(heard.At(100, 0), (0.25f + 0.1f) * 2.0f * 0.5f, 1e-6f);
}

TEST_F(MixerTest, LowPassAt500HzTakesAFiveKilohertzSineDownByOver20dB)
{
    Sound* sine = Load("sine5k.wav", kModeLoopNormal);
    ChannelGroup* group;
    system->createChannelGroup("filtered", &group);
    DSP* lowPass;
    ASSERT_EQ(system->createDSPByType(kDSPLowPass, &lowPass), kResultOK);
    ASSERT_EQ(lowPass->setParameter(0, 500.0f), kResultOK);
    ASSERT_EQ(group->addDSP(lowPass), kResultOK);

    // Returns a copy of the recording, so the bypassed take survives the Listen of the second run.
    // Both takes start the clip afresh, which leaves the filter as the difference between them.
    auto play = [&](bool bypass) {
        lowPass->setBypass(bypass);
        Listen();
        Channel channel;
        EXPECT_EQ(system->playSound(-1, sine, false, &channel), kResultOK);
        channel.setChannelGroup(group);
        MixSeconds(0.5);
        channel.stop();
        return heard;
    };
    Recording bypassed = play(true);
    Recording filtered = play(false);
    // The ratio of the two levels in decibels: 20 dB is a factor of ten in amplitude.
    const double drop = 20.0 * std::log10(bypassed.Rms(0, 2048) / filtered.Rms(0, 2048));
    EXPECT_GT(drop, 20.0);
    // Bypassed, the unit leaves the sound as it was.
    std::vector<float> source = Samples(sine);
    for (size_t f = kOnsetFadeFrames; f < 4000; ++f)
        ASSERT_FLOAT_EQ(bypassed.At(f, 0), source[f] * 0.70710678f) << f;
}

TEST_F(MixerTest, EchoRepeatsAClickEveryDelayEachLowerByTheDecay)
{
    // The callback captures nothing, so what it remembers between blocks has to be static. It is
    // reset here because a static outlives the test, and a repeated run would otherwise hear no
    // click.
    static bool clicked;
    clicked = false;
    DSPDescription description;
    description.read = [](DSPState*, float*, float* out, unsigned length, int, int channels) -> Result {
        for (unsigned i = 0; i < length * unsigned(channels); ++i)
            out[i] = 0.0f;
        // Half scale: the first echo meets the click below the limiter's ceiling.
        if (!clicked)
            out[0] = out[1] = 0.5f;
        // Set after the first block whatever its length, so the click is one single frame, the
        // first that is mixed.
        clicked = true;
        return kResultOK;
    };
    DSP *click, *echo;
    ASSERT_EQ(system->createDSP(&description, &click), kResultOK);
    ASSERT_EQ(system->createDSPByType(kDSPEcho, &echo), kResultOK);
    // A delay of 100 ms is 4410 frames at 44100 Hz, which is the spacing of the checks below; the
    // second parameter is the decay.
    echo->setParameter(0, 100.0f);
    echo->setParameter(1, 0.5f);
    ChannelGroup* master;
    system->getMasterChannelGroup(&master);
    master->addDSP(echo);
    Channel channel;
    ASSERT_EQ(system->playDSP(-1, click, false, &channel), kResultOK);
    MixSeconds(0.5);
    // Entry 0 is the click itself. The first echo arrives at the click's own level, and the
    // halving starts with the second. The last one checked is at frame 17640, inside the 22050
    // frames mixed.
    const float expected[] = {0.5f, 0.5f, 0.25f, 0.125f, 0.0625f};
    for (int k = 0; k < 5; ++k)
        EXPECT_FLOAT_EQ(heard.At(size_t(k) * 4410, 0), expected[k]) << "repeat " << k;
    // The frames on both sides of the first echo are exactly zero, so the delay is neither one
    // frame off nor smeared over neighbours.
    EXPECT_EQ(heard.At(4409, 0), 0.0f);
    EXPECT_EQ(heard.At(4411, 0), 0.0f);
}

// Ignores the distance, so the expected gain does not depend on any rolloff curve.
float HalfGain(Channel, float) { return 0.5f; }

TEST_F(MixerTest, PositionedChannelsTakeTheRolloffCallbacksGainAndAnAzimuthPanBlendedByPanLevel)
{
    Sound* sine = Load("sine16.wav", kMode3D | kModeCustomRolloff | kModeLoopNormal);
    std::vector<float> source = Samples(sine);
    system->set3DRolloffCallback(HalfGain);
    Vector origin, forward{0, 0, 1}, up{0, 1, 0}, right{5, 0, 0};
    system->set3DListenerAttributes(0, &origin, &origin, &forward, &up);
    // A source straight to the right has an azimuth pan of 1, and the pan level scales it towards
    // the channel's own centred pan. Level 0.5 gives pan 0.5, an angle of 3 pi/8 and gains of
    // 0.383 left and 0.924 right. The callback's 0.5 applies at each of the three levels, also at
    // 0, where the direction has no effect.
    struct Case
    {
        float panLevel;
        float pan;
    } cases[] = {{1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}};
    for (const Case& c : cases)
    {
        Listen();
        Channel channel;
        ASSERT_EQ(system->playSound(-1, sine, false, &channel), kResultOK);
        channel.set3DAttributes(&right, &origin);
        channel.set3DPanLevel(c.panLevel);
        MixSeconds(0.05);
        const float angle = (c.pan + 1.0f) * 3.14159265f / 4.0f;
        for (size_t f = kOnsetFadeFrames; f < 200; ++f)
        {
            ASSERT_NEAR(heard.At(f, 0), source[f] * 0.5f * std::cos(angle), 1e-5f) << c.panLevel;
            ASSERT_NEAR(heard.At(f, 1), source[f] * 0.5f * std::sin(angle), 1e-5f) << c.panLevel;
        }
        channel.stop();
    }
}

TEST_F(MixerTest, ResamplingKeepsThePitchOfASoundAtAnotherRate)
{
    Sound* sine = Load("sine22k.wav", kModeLoopNormal);
    float frequency = 0.0f;
    sine->getDefaults(&frequency, nullptr, nullptr, nullptr);
    EXPECT_EQ(frequency, 22050.0f);
    Channel channel;
    ASSERT_EQ(system->playSound(-1, sine, false, &channel), kResultOK);
    // The clip advances half a source frame for each output frame. Played frame for frame instead,
    // its 1 kHz tone would come out at 2 kHz.
    MixSeconds(1.0);
    EXPECT_NEAR(Frequency(heard.samples.data(), heard.Frames(), 2, 0, 44100), 1000.0, 10.0);
    // Twice the frequency is an octave up.
    channel.setFrequency(44100.0f);
    Listen();
    MixSeconds(1.0);
    EXPECT_NEAR(Frequency(heard.samples.data(), heard.Frames(), 2, 0, 44100), 2000.0, 20.0);
}

// The amplitude of one frequency in a channel of the recording (a single
// bin of a Hann-windowed DFT, scaled so a sine of amplitude a gives a).
double ToneAmplitude(const Recording& r, int channel, size_t first, size_t count, double frequency, int rate)
{
    double re = 0.0, im = 0.0, window = 0.0;
    for (size_t i = 0; i < count; ++i)
    {
        // The Hann window fades both ends of the stretch to zero. Without it the strong 1 kHz tone
        // would leak into distant frequencies and hide a weak image.
        const double w = 0.5 - 0.5 * std::cos(2.0 * 3.14159265358979 * double(i) / double(count));
        const double phase = 2.0 * 3.14159265358979 * frequency * double(i) / double(rate);
        re += w * r.At(first + i, channel) * std::cos(phase);
        im += w * r.At(first + i, channel) * std::sin(phase);
        window += w;
    }
    // A sine of amplitude a correlates to a / 2 times the window's sum. With 32768 samples that
    // sum is 16384, so amplitude 0.5 gives a magnitude of 4096, and 2 * 4096 / 16384 is 0.5 again.
    return 2.0 * std::sqrt(re * re + im * im) / window;
}

TEST_F(MixerTest, ASoundOfHalfTheRateLeavesNoImageAboveItsOwnNyquistFrequency)
{
    // A 1 kHz sine of a 22050 Hz clip, mixed at 44100 Hz: linear
    // interpolation alone mirrors it to 21050 Hz about 53 dB down.
    Sound* sine = Load("sine22k.wav", kModeLoopNormal);
    Channel channel;
    ASSERT_EQ(system->playSound(-1, sine, false, &channel), kResultOK);
    MixSeconds(1.0);
    // Skips the first tenth of a second with the onset. The stretch ends at frame 37178, before
    // the end of the one second mixed.
    const size_t first = 4410, count = 32768;
    const double tone = ToneAmplitude(heard, 0, first, count, 1000.0, 44100);
    const double image = ToneAmplitude(heard, 0, first, count, 21050.0, 44100);
    // Makes sure there is a tone at all; the ratio below would mean nothing for silence.
    EXPECT_GT(tone, 0.1);
    EXPECT_LT(20.0 * std::log10(image / tone), -80.0) << "image " << image << " tone " << tone;
    // The tone itself keeps its level: the clip's peak times the centre gain.
    std::vector<float> samples = Samples(sine);
    float peak = 0.0f;
    for (float v : samples)
        peak = std::max(peak, std::fabs(v));
    EXPECT_NEAR(tone, peak * 0.70710678, 0.01 * tone);
}

TEST_F(MixerTest, TheMasterLimiterKeepsLoudMixesBelowFullScaleAndLetsGo)
{
    Sound* sine = Load("sine16.wav", kModeLoopNormal);
    std::vector<float> source = Samples(sine);
    float sourcePeak = 0.0f;
    for (float v : source)
        sourcePeak = std::max(sourcePeak, std::fabs(v));
    // Four in phase would reach four times the centred peak.
    Channel loud[4];
    for (Channel& channel : loud)
        ASSERT_EQ(system->playSound(-1, sine, false, &channel), kResultOK);
    MixSeconds(0.3);
    // Guards the test itself: the clip's peak has to be above about 0.53, or the four sines would
    // not press the limiter hard enough to prove anything.
    ASSERT_GT(4.0f * sourcePeak * 0.70710678f, 1.5f);
    for (int c = 0; c < 2; ++c)
    {
        // The ceiling is 1 dB below full scale, 10^(-1/20) = 0.8913. The lower bound catches a
        // limiter that turns the mix down further than it has to.
        EXPECT_LE(heard.Peak(c), 0.8913f);
        EXPECT_GT(heard.Peak(c), 0.85f);
    }
    for (Channel& channel : loud)
        channel.stop();
    // A third of a second after the loud mix, a quiet one passes untouched.
    Channel quiet;
    // Held paused during the 0.3 seconds in which the limiter lets go. Unpaused right after
    // Listen, its first sample is frame 0 of the new recording, as the comparison with source[f]
    // needs.
    ASSERT_EQ(system->playSound(-1, sine, true, &quiet), kResultOK);
    quiet.setVolume(0.25f);
    MixSeconds(0.3);
    Listen();
    quiet.setPaused(false);
    MixSeconds(0.2);
    for (size_t f = 2205; f < 4410; ++f)
        ASSERT_NEAR(heard.At(f, 0), source[f] * 0.25f * 0.70710678f, 1e-4f) << f;
}

// A mono 44.1 kHz sample of the given frames, made by the kit from them.
Sound* MakeSample(System* system, const std::vector<float>& frames)
{
    // The callback captures nothing and finds its data through these two statics. They serve one
    // vector at a time: frames has to stay alive until the sound has been read, and reading has to
    // be done before the next call sets them anew.
    static const std::vector<float>* shape;
    static size_t offset;
    shape = &frames;
    offset = 0;
    CreateSoundInfo user;
    // The length is in bytes, four to a float sample: 8000 frames make 32000.
    user.length = unsigned(frames.size() * 4);
    user.channels = 1;
    user.defaultFrequency = 44100;
    user.format = kFormatPCMFloat;
    user.pcmRead = [](Sound*, void* data, unsigned bytes) -> Result {
        // The data may be asked for in several pieces, so offset carries on from call to call, and
        // count is capped at what is left to keep the copy inside the vector.
        const size_t count = std::min(size_t(bytes / 4), shape->size() - offset);
        std::memcpy(data, shape->data() + offset, count * 4);
        offset += count;
        return kResultOK;
    };
    Sound* sound = nullptr;
    EXPECT_EQ(system->createSound(nullptr, kModeOpenUser, &user, &sound), kResultOK);
    return sound;
}

// The longest run of samples of one channel at the limiter's ceiling.
size_t LongestRunAtCeiling(const Recording& heard, int channel)
{
    size_t longest = 0, run = 0;
    for (size_t f = 0; f < heard.Frames(); ++f)
    {
        // The threshold lies a little under the ceiling of 0.891251, so samples that rounding left
        // just below it still count. The absolute value catches flat tops on both sides of zero; a
        // single lower sample sets the run back to 0.
        run = std::fabs(heard.At(f, channel)) >= 0.8912f ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// Hits far above full scale (a 1 kHz burst at four times the ceiling, over
// the in-phase sines' sustained mix) are turned down before they arrive, by
// a gain that moves smoothly: no sample leaves above the ceiling and none
// sits on it for more than two samples in a row, as an instant clamp's flat
// tops would.
TEST_F(MixerTest, TheLimiterTurnsLoudHitsDownAheadWithoutFlatTops)
{
    // The 2000 silent frames let the limiter rest at unity gain before the hit, so the whole
    // turn-down has to come from looking ahead.
    std::vector<float> burst(8000, 0.0f);
    for (size_t f = 2000; f < burst.size(); ++f)
        burst[f] = 3.5f * std::exp(-float(f - 2000) / 1500.0f) * std::sin(2.0f * 3.14159265f * 1000.0f * f / 44100.0f);
    Sound* hit = MakeSample(system, burst);
    Channel channel;
    ASSERT_EQ(system->playSound(-1, hit, false, &channel), kResultOK);
    channel.setPan(-1.0f);
    MixSeconds(0.25);
    ASSERT_GT(heard.Frames(), burst.size());
    EXPECT_LE(heard.Peak(0), 0.891251f);
    EXPECT_GT(heard.Peak(0), 0.8f);
    EXPECT_LE(LongestRunAtCeiling(heard, 0), 2u);
    // The gain (what is heard over what was mixed) changes by less than
    // 2 % from one loud sample to the next, also at the hit's first peak.
    float previous = 0.0f;
    for (size_t f = 2000; f < burst.size(); ++f)
    {
        // Near a zero crossing the division below would blow up tiny rounding errors into large
        // changes of gain. Skipped samples leave previous alone, so the next loud one is compared
        // with the last loud one.
        if (std::fabs(burst[f]) < 0.2f)
            continue;
        // Panned hard left the channel reaches the left side at unity, so this quotient is the
        // limiter's gain alone. For a sample of 3.5 it can be at most about 0.255.
        const float gain = heard.At(f, 0) / burst[f];
        ASSERT_GT(gain, 0.0f) << f;
        ASSERT_LE(gain * std::fabs(burst[f]), 0.891251f) << f;
        if (previous > 0.0f)
        {
            ASSERT_NEAR(gain, previous, 0.02f * previous) << f;
        }
        previous = gain;
    }

    Sound* sine = Load("sine16.wav", kModeLoopNormal);
    Listen();
    Channel loud[4];
    for (Channel& c : loud)
        ASSERT_EQ(system->playSound(-1, sine, false, &c), kResultOK);
    MixSeconds(0.5);
    for (int c = 0; c < 2; ++c)
    {
        EXPECT_LE(heard.Peak(c), 0.891251f);
        EXPECT_LE(LongestRunAtCeiling(heard, c), 2u) << "channel " << c;
    }
}

// A sound whose first sample is far from zero starts with a short ramp,
// not a step, and then plays as it is.
TEST_F(MixerTest, ASoundStartsWithAShortFadeInsteadOfAStep)
{
    const std::vector<float> level(2000, 0.5f);
    Sound* held = MakeSample(system, level);
    Channel channel;
    ASSERT_EQ(system->playSound(-1, held, false, &channel), kResultOK);
    channel.setPan(-1.0f);
    MixSeconds(0.05);
    float previous = 0.0f;
    // The gain at frame f is (f + 1) / (kOnsetFadeFrames + 1), so even frame 0 is not silent and
    // the first frame after the fade is at full level. With a fade of three frames, 0.5 would be
    // reached by way of 0.125, 0.25 and 0.375.
    for (size_t f = 0; f < kOnsetFadeFrames; ++f)
    {
        const float v = heard.At(f, 0);
        EXPECT_NEAR(v - previous, 0.5f / float(kOnsetFadeFrames + 1), 1e-5f) << f;
        previous = v;
    }
    for (size_t f = kOnsetFadeFrames; f < 1000; ++f)
        ASSERT_FLOAT_EQ(heard.At(f, 0), 0.5f) << f;
}

TEST_F(MixerTest, TheWavWriterWritesWhatWasMixedForSox)
{
    TearDown();
    // The process id keeps test processes running at the same time from writing to one file.
    const std::string path = ::testing::TempDir() + "audio-kit-mix-" + std::to_string(getpid()) + ".wav";
    ASSERT_EQ(CreateSystem(&system), kResultOK);
    ASSERT_EQ(system->setOutput(kOutputWavWriter), kResultOK);
    ASSERT_EQ(system->setOutputFile(path.c_str()), kResultOK);
    ASSERT_EQ(system->init(100, 0, nullptr), kResultOK);
    Sound* sine = Load("sine16.wav", kModeLoopNormal);
    Channel channel;
    ASSERT_EQ(system->playSound(-1, sine, false, &channel), kResultOK);
    for (int i = 0; i < 4; ++i)
        MixSeconds(0.5);
    // The file has to be finished before sox opens it. Four times half a second is 88200 frames,
    // and the file must hold that full count although the output runs behind the clock by the
    // limiter's look-ahead.
    system->close();
    // popen hands over standard output only. Sox's complaints go to standard error, so without the
    // redirection the check for WARN could not find one.
    std::string command = std::string(ARDYN_SOX) + " --i '" + path + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string info;
    char line[512];
    while (fgets(line, sizeof(line), pipe) != nullptr)
        info += line;
    EXPECT_EQ(pclose(pipe), 0) << info;
    EXPECT_NE(info.find("Channels       : 2"), std::string::npos) << info;
    EXPECT_NE(info.find("Sample Rate    : 44100"), std::string::npos) << info;
    EXPECT_NE(info.find("00:00:02.00 = 88200 samples"), std::string::npos) << info;
    // A float file whose header sox reads without complaint.
    EXPECT_EQ(info.find("WARN"), std::string::npos) << info;
}

TEST(AudioKitDrivers, TheDummyDriverIsNoDriverAndTheNoSoundOutputStillRuns)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    System* system = nullptr;
    ASSERT_EQ(CreateSystem(&system), kResultOK);
    int drivers = -1;
    ASSERT_EQ(system->getNumDrivers(&drivers), kResultOK);
    EXPECT_EQ(drivers, 0);
    // The failed init must leave the system usable: the same object then takes another output and
    // starts.
    EXPECT_EQ(system->init(100, 0, nullptr), kResultOutputInit) << "no device to open";
    ASSERT_EQ(system->setOutput(kOutputNoSound), kResultOK);
    int speakerMode = 0;
    ASSERT_EQ(system->getDriverCaps(0, nullptr, nullptr, &speakerMode), kResultOK);
    EXPECT_EQ(speakerMode, kSpeakerModeStereo);
    ASSERT_EQ(system->init(100, 0, nullptr), kResultOK);
    // Its own thread mixes: the clock moves without updates.
    unsigned high = 0, low = 0;
    // Waits in steps of 10 ms, two seconds at most, and stops as soon as the clock has moved, so a
    // slow machine gets time and a fast one loses none.
    for (int i = 0; i < 200 && low == 0; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        system->getDSPClock(&high, &low);
    }
    EXPECT_GT(low, 0u);
    EXPECT_EQ(system->release(), kResultOK);
    // The environment belongs to the whole process, and later tests should not inherit the dummy
    // driver.
    unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioKitSetUp, SettingsAreCheckedAndKeptUntilInit)
{
    System* system = nullptr;
    ASSERT_EQ(CreateSystem(&system), kResultOK);
    EXPECT_EQ(system->setSpeakerMode(-1), kResultInvalidParameter);
    EXPECT_EQ(system->setSpeakerMode(8), kResultInvalidParameter);
    EXPECT_NE(system->setSpeakerMode(kSpeakerModeRaw), kResultOK);
    EXPECT_EQ(system->setSpeakerMode(kSpeakerModeMono), kResultOK);
    EXPECT_EQ(system->setDSPBufferSize(512, 4), kResultOK);
    // A refused call must not disturb what was set before: 512 and 4 are read back after init.
    EXPECT_EQ(system->setDSPBufferSize(0, 4), kResultInvalidParameter);
    EXPECT_EQ(system->setSoftwareFormat(48000, 6), kResultOK);
    ASSERT_EQ(system->setOutput(kOutputNoSoundInStep), kResultOK);
    DriverData data;
    data.sessionCategory = 4;
    data.forceMixingWithOthers = false;
    ASSERT_EQ(system->init(100, kInitProfile, &data), kResultOK);
    // The mode is fixed once init has run; the channel count of 1 read below is still that of the
    // mono mode set before.
    EXPECT_EQ(system->setSpeakerMode(kSpeakerModeStereo), kResultInitialized);
    int rate = 0, channels = 0;
    system->getSoftwareFormat(&rate, nullptr, &channels, nullptr, nullptr);
    EXPECT_EQ(rate, 48000);
    EXPECT_EQ(channels, 1);
    unsigned length = 0;
    int count = 0;
    system->getDSPBufferSize(&length, &count);
    EXPECT_EQ(length, 512u);
    EXPECT_EQ(count, 4);
    DriverData kept;
    system->getDriverData(&kept);
    EXPECT_EQ(kept.sessionCategory, 4);
    EXPECT_FALSE(kept.forceMixingWithOthers);
    // A mono mix: one sample a frame.
    system->update(0.5);
    unsigned high, low;
    system->getDSPClock(&high, &low);
    // Half a second at the 48000 Hz asked for, not at the 44100 Hz of the other cases.
    EXPECT_EQ(low, 24000u);
    EXPECT_EQ(system->release(), kResultOK);
}

TEST(AudioKitResults, EveryCodeHasAText)
{
    EXPECT_STREQ(ResultText(96), "Unknown error.");
    EXPECT_STREQ(ResultText(-1), "Unknown error.");
    // The known codes run from 0 to 95 without a gap; -1 and 96 are the first values outside on
    // either side. A code added at the end moves both bounds.
    for (int code = 0; code <= 95; ++code)
        EXPECT_STRNE(ResultText(code), "Unknown error.") << code;
    EXPECT_STRNE(ResultText(kResultInvalidHandle), ResultText(kResultInvalidParameter));
}

TEST(AudioKitPresets, PresetsAreTheEnvironmentsInMillibels)
{
    struct Case
    {
        int index;
        int room;
        int roomHF;
        float decay;
    } cases[] = {{1, -1000, -100, 1.49f}, {3, -1000, -454, 0.4f}, {9, -1000, 0, 2.91f}, {26, -1000, -151, 7.56f}};
    for (const Case& c : cases)
    {
        ReverbProperties p;
        ASSERT_TRUE(GetReverbPreset(c.index, &p));
        EXPECT_EQ(p.room, c.room) << c.index;
        EXPECT_EQ(p.roomHF, c.roomHF) << c.index;
        EXPECT_FLOAT_EQ(p.decayTime, c.decay) << c.index;
    }
    // Preset 0 is reverb switched off: -10000 millibels are -100 dB. The valid indices are 0 to
    // 26, and an index outside them makes the function return false.
    ReverbProperties off;
    ASSERT_TRUE(GetReverbPreset(0, &off));
    EXPECT_EQ(off.room, -10000);
    EXPECT_FALSE(GetReverbPreset(27, &off));
    EXPECT_FALSE(GetReverbPreset(-1, &off));
}
} // namespace

namespace
{
TEST_F(MixerTest, ReverbsInReachOfTheListenerShareOneSendWeightedByDistance)
{
    static bool clicked;
    DSPDescription description;
    description.read = [](DSPState*, float*, float* out, unsigned length, int, int channels) -> Result {
        for (unsigned i = 0; i < length * unsigned(channels); ++i)
            out[i] = 0.0f;
        if (!clicked)
            out[0] = out[1] = 1.0f;
        clicked = true;
        return kResultOK;
    };
    DSP* click;
    ASSERT_EQ(system->createDSP(&description, &click), kResultOK);
    Reverb* reverb;
    ASSERT_EQ(system->createReverb(&reverb), kResultOK);
    ReverbProperties cave;
    ASSERT_TRUE(GetReverbPreset(9, &cave));
    reverb->setProperties(cave);
    Vector zone{0, 0, 0};
    // Full weight up to 5 units from the zone's centre, none from 15 on. At 10 the listener is
    // half way, (15 - 10) / (15 - 5) = 0.5.
    reverb->set3DAttributes(&zone, 5.0f, 15.0f);

    // The first two cases share one position and differ only in the channel's send, so the missing
    // tail in the first is due to the send alone. It also comes first, before any reverb has been
    // set ringing.
    struct Case
    {
        const char* what;
        float listenerX;
        int room;
        bool tail;
    } cases[] = {
        {"a send of -10000 mB", 2.0f, -10000, false},
        {"inside the minimum", 2.0f, 0, true},
        {"half way out", 10.0f, 0, true},
        {"beyond the maximum", 20.0f, 0, false},
    };
    double tails[4] = {};
    for (int i = 0; i < 4; ++i)
    {
        const Case& c = cases[i];
        Listen();
        // Armed again for each case; the same unit is played four times and would otherwise stay
        // silent after the first.
        clicked = false;
        Vector listener{c.listenerX, 0, 0}, forward{0, 0, 1}, up{0, 1, 0};
        system->set3DListenerAttributes(0, &listener, nullptr, &forward, &up);
        Channel channel;
        ASSERT_EQ(system->playDSP(-1, click, false, &channel), kResultOK);
        ChannelReverbProperties send;
        send.room = c.room;
        channel.setReverbProperties(send);
        MixSeconds(0.5);
        channel.stop();
        tails[i] = heard.Rms(0, 2000);
        // What is left of an earlier tail after the settling is far below this.
        EXPECT_EQ(tails[i] > 1e-4, c.tail) << c.what << " " << tails[i];
        // Settle the shared unit before the next case.
        MixSeconds(5.0);
    }
    // Half the weight should halve the tail; asking for a factor of 1.5 leaves room for
    // differences between the two runs.
    EXPECT_GT(tails[1], tails[2] * 1.5) << "half the weight, a weaker tail";
}
} // namespace
