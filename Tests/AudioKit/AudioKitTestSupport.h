/*
 * Runs an audio system for a test and keeps the mixed samples in memory, so that level and pitch
 * can be measured as numbers. Start creates and initialises the system and registers Tap, which
 * from then on appends mixed blocks to heard. A test loads sounds, calls MixSeconds to advance the
 * mix and measures through Recording or Frequency; Listen drops the earlier part between two
 * measurements. Tap and Listen share the count of look-ahead frames still to be skipped.
 */
#pragma once

// A kit system on the in-step output whose master mix is kept for the test
// to measure, and the measures.

#include "Runtime/Audio/AudioKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace AudioKitTest
{
inline std::string Fixture(const char* name)
{
    std::string path = ARDYN_AUDIO_FIXTURES;
    path += '/';
    path += name;
    return path;
}

inline std::vector<char> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Interleaved frames as the kit mixed them.
struct Recording
{
    int channels = 2;
    std::vector<float> samples;
    size_t Frames() const { return samples.size() / size_t(channels); }
    float At(size_t frame, int channel) const { return samples[frame * size_t(channels) + size_t(channel)]; }
    // Covers frames from up to but not including to, clamped to the recording; an empty range
    // gives 0, the same as silence.
    float Peak(int channel, size_t from = 0, size_t to = SIZE_MAX) const
    {
        float peak = 0.0f;
        for (size_t f = from; f < std::min(to, Frames()); ++f)
            peak = std::max(peak, std::fabs(At(f, channel)));
        return peak;
    }
    double Rms(int channel, size_t from = 0, size_t to = SIZE_MAX) const
    {
        double sum = 0.0;
        size_t n = 0;
        for (size_t f = from; f < std::min(to, Frames()); ++f, ++n)
            sum += double(At(f, channel)) * At(f, channel);
        return n == 0 ? 0.0 : std::sqrt(sum / double(n));
    }
};

// Rising zero crossings per second of one channel.
inline double Frequency(const float* samples, size_t frames, int channels, int channel, int rate)
{
    // SIZE_MAX marks that no crossing was found yet. The first crossing only opens the measured
    // span, so crossings counts whole periods: at frames 100, 200 and 300 it ends at 2, and at
    // rate 48000 the result is 2 * 48000 / 200 = 480.
    size_t first = SIZE_MAX, last = 0, crossings = 0;
    for (size_t f = 1; f < frames; ++f)
    {
        float a = samples[(f - 1) * size_t(channels) + size_t(channel)];
        float b = samples[f * size_t(channels) + size_t(channel)];
        // A sample of exactly zero counts as risen, so the run -1, 0, 1 is one crossing and not
        // two.
        if (a < 0.0f && b >= 0.0f)
        {
            if (first == SIZE_MAX)
                first = f;
            else
                ++crossings;
            last = f;
        }
    }
    if (crossings == 0)
        return 0.0;
    return double(crossings) * rate / double(last - first);
}

class KitTest : public ::testing::Test
{
protected:
    void SetUp() override { Start(AudioKit::kOutputNoSoundInStep); }
    void TearDown() override
    {
        if (system != nullptr)
        {
            ASSERT_EQ(system->release(), AudioKit::kResultOK);
        }
        system = nullptr;
    }

    // Overwrites system, so a test that starts another output must release the running system
    // first.
    void Start(int output, int maxChannels = 100)
    {
        ASSERT_EQ(AudioKit::CreateSystem(&system), AudioKit::kResultOK);
        ASSERT_EQ(system->setOutput(output), AudioKit::kResultOK);
        ASSERT_EQ(system->init(maxChannels, 0, nullptr), AudioKit::kResultOK);
        lookAheadLeft = AudioKit::kMasterLookAheadFrames;
        ASSERT_EQ(system->setMasterTap(Tap, this), AudioKit::kResultOK);
    }

    // What is heard from DSP clock 0 on: the limiter's look-ahead frames,
    // which come first, are left out.
    static void Tap(const float* frames, unsigned count, int channels, void* user)
    {
        KitTest* self = static_cast<KitTest*>(user);
        self->heard.channels = channels;
        // Trims the look-ahead over as many blocks as it takes: with 100 frames left and blocks of
        // 64, the first block is dropped whole and the second loses 36 and adds 28.
        const unsigned late = std::min(count, self->lookAheadLeft);
        self->lookAheadLeft -= late;
        self->heard.samples.insert(self->heard.samples.end(), frames + size_t(late) * unsigned(channels),
                                   frames + size_t(count) * unsigned(channels));
    }
    unsigned lookAheadLeft = AudioKit::kMasterLookAheadFrames;
    // Forgets what was heard: what is heard next is mixed from now on.
    void Listen()
    {
        heard.samples.clear();
        lookAheadLeft = AudioKit::kMasterLookAheadFrames;
    }

    AudioKit::Sound* Load(const char* name, unsigned mode = AudioKit::kModeLoopOff)
    {
        AudioKit::Sound* sound = nullptr;
        EXPECT_EQ(system->createSound(Fixture(name).c_str(), mode, nullptr, &sound), AudioKit::kResultOK) << name;
        return sound;
    }

    // The sound's decoded samples as floats (16-bit mono or stereo).
    std::vector<float> Samples(AudioKit::Sound* sound)
    {
        unsigned bytes = 0;
        sound->getLength(&bytes, AudioKit::kTimeUnitPCMBytes);
        void *p1, *p2;
        unsigned l1, l2;
        EXPECT_EQ(sound->lock(0, bytes, &p1, &p2, &l1, &l2), AudioKit::kResultOK);
        // Two bytes a sample; stereo stays interleaved. Dividing by 32768 maps -32768 to -1 and
        // 32767 to just under 1.
        std::vector<float> out(l1 / 2);
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = float(static_cast<const int16_t*>(p1)[i]) / 32768.0f;
        sound->unlock(p1, p2, l1, l2);
        return out;
    }

    uint64_t Clock()
    {
        unsigned high = 0, low = 0;
        system->getDSPClock(&high, &low);
        // Widened before the shift, since shifting a 32-bit value by 32 is undefined: high 1 and
        // low 5 give 4294967301.
        return (uint64_t(high) << 32) | low;
    }

    void MixSeconds(double seconds) { ASSERT_EQ(system->update(seconds), AudioKit::kResultOK); }

    AudioKit::System* system = nullptr;
    Recording heard;
};
} // namespace AudioKitTest
