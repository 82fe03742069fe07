// One DSP block of the audio kit's mixer: 32 voices of a 16-bit sample, each
// resampled at its own rate and panned, through a group with a low-pass unit,
// mixed by the in-step output. The baseline sums the same 32 voices' samples
// into a stereo block with a plain loop (no resampling, no pan, no unit). The
// "audio_ms" rate is milliseconds of one voice mixed per second: divided by
// 32 it is how many times faster than real time the block mixes (one block
// of 1,024 frames is 23.2 ms of sound at 44,100 Hz).

#include "Benchmarks/BenchmarkRatios.h"
#include "Runtime/Audio/AudioKit.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
const int kVoices = 32;
const unsigned kBlock = 1024;
const int kRate = 44100;
const double kBlockMilliseconds = 1000.0 * kBlock / kRate;

std::vector<int16_t> SineSample()
{
    std::vector<int16_t> sample(kRate);
    for (size_t i = 0; i < sample.size(); ++i)
        sample[i] = int16_t(std::lround(16000.0 * std::sin(2.0 * M_PI * 440.0 * double(i) / kRate)));
    return sample;
}

// A mixer that mixes in step, with the looping sine as its one sound.
AudioKit::System* StartMixerWithSine(AudioKit::Sound*& sound)
{
    using namespace AudioKit;
    System* system = nullptr;
    CreateSystem(&system);
    system->setOutput(kOutputNoSoundInStep);
    system->init(100, 0, nullptr);
    std::vector<int16_t> data = SineSample();
    CreateSoundInfo info;
    info.length = unsigned(data.size() * sizeof(int16_t));
    info.channels = 1;
    info.defaultFrequency = kRate;
    info.format = kFormatPCM16;
    sound = nullptr;
    system->createSound(reinterpret_cast<const char*>(data.data()), kModeOpenMemory | kModeOpenRaw | kModeLoopNormal,
                        &info, &sound);
    return system;
}

void BM_MixBlock(benchmark::State& state)
{
    using namespace AudioKit;
    Sound* sound = nullptr;
    System* system = StartMixerWithSine(sound);
    ChannelGroup* group = nullptr;
    system->createChannelGroup("voices", &group);
    DSP* lowPass = nullptr;
    system->createDSPByType(kDSPLowPass, &lowPass);
    lowPass->setParameter(0, 2000.0f);
    group->addDSP(lowPass);
    for (int v = 0; v < kVoices; ++v)
    {
        Channel channel;
        system->playSound(-1, sound, true, &channel);
        channel.setChannelGroup(group);
        channel.setFrequency(float(kRate) * (0.75f + 0.017f * float(v)));
        channel.setPan(-1.0f + 2.0f * float(v) / float(kVoices - 1));
        channel.setVolume(1.0f / kVoices);
        channel.setPaused(false);
    }
    for (auto _ : state)
        system->update(double(kBlock) / kRate);
    state.counters["audio_ms"] =
        benchmark::Counter(double(state.iterations()) * kVoices * kBlockMilliseconds, benchmark::Counter::kIsRate);
    system->release();
}
BENCHMARK(BM_MixBlock);

// A game's mixer: one group of its own for each sound source (most of them
// silent at any time) under the audio manager's groups, and two voices
// playing. The idle groups are the cost measured.
void BM_MixIdleSourceGroups(benchmark::State& state)
{
    using namespace AudioKit;
    Sound* sound = nullptr;
    System* system = StartMixerWithSine(sound);
    ChannelGroup* master = nullptr;
    system->getMasterChannelGroup(&master);
    ChannelGroup* effects = nullptr;
    system->createChannelGroup("effects", &effects);
    master->addGroup(effects);
    std::vector<ChannelGroup*> sources(size_t(state.range(0)));
    for (size_t i = 0; i < sources.size(); ++i)
    {
        system->createChannelGroup("source", &sources[i]);
        effects->addGroup(sources[i]);
    }
    for (int v = 0; v < 2; ++v)
    {
        Channel channel;
        system->playSound(-1, sound, true, &channel);
        channel.setChannelGroup(sources[size_t(v)]);
        channel.setVolume(0.25f);
        channel.setPaused(false);
    }
    for (auto _ : state)
        system->update(double(kBlock) / kRate);
    system->release();
}
BENCHMARK(BM_MixIdleSourceGroups)->Arg(48);

void BM_SumVoices(benchmark::State& state)
{
    std::vector<int16_t> data = SineSample();
    std::vector<float> block(kBlock * 2);
    size_t offsets[kVoices];
    for (int v = 0; v < kVoices; ++v)
        offsets[v] = size_t(v) * 997;
    for (auto _ : state)
    {
        std::fill(block.begin(), block.end(), 0.0f);
        for (int v = 0; v < kVoices; ++v)
        {
            const int16_t* s = data.data() + offsets[v];
            for (unsigned f = 0; f < kBlock; ++f)
            {
                float x = float(s[f]) * (1.0f / 32768.0f / kVoices);
                block[f * 2] += x;
                block[f * 2 + 1] += x;
            }
            offsets[v] = (offsets[v] + kBlock) % (data.size() - kBlock);
        }
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    state.counters["audio_ms"] =
        benchmark::Counter(double(state.iterations()) * kVoices * kBlockMilliseconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SumVoices);
} // namespace

int main(int argc, char** argv)
{
    return BenchmarkRatios::Run(argc, argv, {{"BM_MixBlock", "BM_SumVoices", BenchmarkRatios::kCpuTime}});
}
