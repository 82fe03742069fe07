/*
 * Implements the effect units that rework interleaved float blocks in place, along with their
 * parameter tables. CreateUnitProcessor builds a processor for a type, and its Process then takes
 * a parameter array in the same order as that type's range table. Processors carry filter history,
 * delay lines and phase from block to block, so one instance must serve one continuous signal.
 * Delay lines are allocated on the first block and again whenever their size or the channel count
 * changes, which silences what they held.
 */
#include "Platform/AudioKit/DSPUnits.h"

#include "Platform/AudioKit/KitMemory.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace AudioKit
{
namespace
{
// Sizes the per-channel state arrays in the filter and the reverb, so their channel loops must
// stay within it.
const int kMaxChannels = 8;
const float kPi = 3.14159265358979f;

// Each row is minimum, maximum, initial, and the row order is the index order that Process reads:
// here cutoff first, then resonance.
const UnitParameterRange kFilterRanges[] = {{10.0f, 22000.0f, 5000.0f}, {1.0f, 10.0f, 1.0f}};
const UnitParameterRange kEchoRanges[] = {
    {10.0f, 5000.0f, 500.0f}, {0.0f, 1.0f, 0.5f}, {0.0f, 16.0f, 0.0f}, {0.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 1.0f}};
const UnitParameterRange kDistortionRanges[] = {{0.0f, 1.0f, 0.5f}};
const UnitParameterRange kChorusRanges[] = {{0.0f, 1.0f, 0.5f}, {0.0f, 1.0f, 0.5f},  {0.0f, 1.0f, 0.5f},
                                            {0.0f, 1.0f, 0.5f}, {0.1f, 100.0f, 40.0f}, {0.0f, 20.0f, 0.8f},
                                            {0.0f, 1.0f, 0.03f}};
// RoomReverb reads its p array by these row numbers and ReverbParametersFromProperties clamps with
// them, so a reordered row must be moved in all three places. The delay maximums also set how long
// the pre-delay line has to be.
const UnitParameterRange kReverbRanges[] = {
    {-10000.0f, 0.0f, 0.0f},    {-10000.0f, 0.0f, -10000.0f}, {-10000.0f, 0.0f, 0.0f},    {0.1f, 20.0f, 1.0f},
    {0.1f, 2.0f, 0.5f},         {-10000.0f, 1000.0f, -10000.0f}, {0.0f, 0.3f, 0.02f},    {-10000.0f, 2000.0f, 0.0f},
    {0.0f, 0.1f, 0.04f},        {0.0f, 100.0f, 100.0f},      {0.0f, 100.0f, 100.0f},      {20.0f, 20000.0f, 5000.0f},
    {-10000.0f, 0.0f, 0.0f},    {20.0f, 1000.0f, 250.0f}};

// A float ring per channel, allocated as unit memory.
class DelayLines
{
public:
    ~DelayLines() { KitFree(m_Data, kMemoryDSPBuffer); }
    // Keeps the contents when the size and channels stay.
    void Ensure(unsigned length, int channels)
    {
        if (length == m_Length && channels == m_Channels)
            return;
        // A new size starts from silence; old samples are not carried over, because their places
        // in the ring would no longer match their delays.
        KitFree(m_Data, kMemoryDSPBuffer);
        m_Length = std::max(1u, length);
        m_Channels = channels;
        m_Data = static_cast<float*>(KitAlloc(sizeof(float) * m_Length * unsigned(channels), kMemoryDSPBuffer));
        std::memset(m_Data, 0, sizeof(float) * m_Length * unsigned(channels));
        m_Write = 0;
    }
    unsigned Length() const { return m_Length; }
    // Channels lie one after another, not interleaved: with a length of 100, channel 1 starts at
    // index 100.
    float* Line(int channel) { return m_Data + size_t(channel) * m_Length; }
    // The sample written `delay` steps ago (fractional: linear).
    float Read(int channel, float delay) const
    {
        delay = std::clamp(delay, 0.0f, float(m_Length - 1));
        float position = float(m_Write) - delay;
        // Steps back across the start of the ring: writing at 3 with a delay of 5 in a ring of 100
        // gives -2, which becomes 98.
        if (position < 0.0f)
            position += float(m_Length);
        unsigned i0 = unsigned(position);
        float frac = position - float(i0);
        unsigned i1 = i0 == 0 ? m_Length - 1 : i0 - 1;
        const float* line = m_Data + size_t(channel) * m_Length;
        // i0 is the later sample: step back toward the older one.
        return line[i0 % m_Length] * (1.0f - frac) + line[i1] * frac;
    }
    unsigned WriteIndex() const { return m_Write; }
    // To be called once per frame after all channels are written, because the channels share one
    // write index.
    void Advance() { m_Write = (m_Write + 1) % m_Length; }

private:
    float* m_Data = nullptr;
    unsigned m_Length = 0;
    int m_Channels = 0;
    unsigned m_Write = 0;
};

// Second-order sections after the audio cookbook formulas; a resonance of 1
// is the flat (Butterworth) response.
class BiquadFilter : public UnitProcessor
{
public:
    BiquadFilter(bool highPass, int rate) : m_HighPass(highPass), m_Rate(rate) {}
    void Process(float* buffer, unsigned frames, int channels, const float* parameters) override
    {
        Update(parameters[0], parameters[1]);
        channels = std::min(channels, kMaxChannels);
        for (unsigned i = 0; i < frames; ++i)
        {
            for (int c = 0; c < channels; ++c)
            {
                float x = buffer[i * unsigned(channels) + unsigned(c)];
                // The output is built from the current input plus two past inputs and two past
                // outputs of the same channel, which is why the history must survive between
                // blocks.
                float y = m_B0 * x + m_B1 * m_X1[c] + m_B2 * m_X2[c] - m_A1 * m_Y1[c] - m_A2 * m_Y2[c];
                // The older slot is filled first; the other way round both would hold the newest
                // sample.
                m_X2[c] = m_X1[c];
                m_X1[c] = x;
                m_Y2[c] = m_Y1[c];
                m_Y1[c] = y;
                buffer[i * unsigned(channels) + unsigned(c)] = y;
            }
        }
    }

private:
    void Update(float cutoff, float resonance)
    {
        // Sines and cosines are recomputed only when a parameter changes, not on every block.
        if (cutoff == m_Cutoff && resonance == m_Resonance)
            return;
        m_Cutoff = cutoff;
        m_Resonance = resonance;
        // Keeps the cutoff below half the sample rate, where w0 would reach pi and alpha would
        // drop to zero. At a rate of 32000, a cutoff of 22000 becomes 15680.
        float f = std::min(cutoff, 0.49f * float(m_Rate));
        float w0 = 2.0f * kPi * f / float(m_Rate);
        float q = 0.70710678f * std::max(resonance, 0.1f);
        float alpha = std::sin(w0) / (2.0f * q);
        float cosW = std::cos(w0);
        float a0 = 1.0f + alpha;
        float b0 = m_HighPass ? (1.0f + cosW) * 0.5f : (1.0f - cosW) * 0.5f;
        float b1 = m_HighPass ? -(1.0f + cosW) : (1.0f - cosW);
        // Everything is divided by a0 so that Process needs no division per sample. b2 equals b0
        // in both filter kinds, hence b0 is used twice.
        m_B0 = b0 / a0;
        m_B1 = b1 / a0;
        m_B2 = b0 / a0;
        m_A1 = -2.0f * cosW / a0;
        m_A2 = (1.0f - alpha) / a0;
    }

    bool m_HighPass;
    int m_Rate;
    // Both lie outside the ranges in kFilterRanges, so the first block always computes
    // coefficients.
    float m_Cutoff = -1.0f, m_Resonance = -1.0f;
    float m_B0 = 1, m_B1 = 0, m_B2 = 0, m_A1 = 0, m_A2 = 0;
    float m_X1[kMaxChannels] = {}, m_X2[kMaxChannels] = {}, m_Y1[kMaxChannels] = {}, m_Y2[kMaxChannels] = {};
};

// Repeats the input every delay, each repeat the decay ratio of the last.
class Echo : public UnitProcessor
{
public:
    explicit Echo(int rate) : m_Rate(rate) {}
    void Process(float* buffer, unsigned frames, int channels, const float* parameters) override
    {
        // Milliseconds to samples: 500 ms at 48000 gives 24000. At least one sample is needed for
        // the ring to exist.
        unsigned delay = std::max(1u, unsigned(std::lround(parameters[0] * 0.001f * float(m_Rate))));
        // The ring is exactly as long as the delay, so changing the delay during play clears the
        // pending repeats.
        m_Lines.Ensure(delay, channels);
        const float decay = parameters[1], dry = parameters[3], wet = parameters[4];
        for (unsigned i = 0; i < frames; ++i)
        {
            unsigned w = m_Lines.WriteIndex();
            for (int c = 0; c < channels; ++c)
            {
                float* line = m_Lines.Line(c);
                float& x = buffer[i * unsigned(channels) + unsigned(c)];
                // With the ring as long as the delay, the slot about to be overwritten holds the
                // sample from one full delay ago. It must be read before the next line replaces
                // it.
                float delayed = line[w];
                line[w] = x + delayed * decay;
                x = x * dry + delayed * wet;
            }
            m_Lines.Advance();
        }
    }

private:
    int m_Rate;
    DelayLines m_Lines;
};

// A soft clip: gentle at low levels, toward a hard clip at level 1.
class Distortion : public UnitProcessor
{
public:
    void Process(float* buffer, unsigned frames, int channels, const float* parameters) override
    {
        // Stopping short of 1 keeps the division below from hitting zero.
        float level = std::min(parameters[0], 0.999f);
        // A level of 0.5 gives k = 2, which lifts an input of 0.5 to 0.75 while 1.0 stays at 1.0.
        // Level 0 gives k = 0 and leaves the signal unchanged.
        float k = 2.0f * level / (1.0f - level);
        for (unsigned i = 0; i < frames * unsigned(channels); ++i)
        {
            float x = buffer[i];
            buffer[i] = (1.0f + k) * x / (1.0f + k * std::fabs(x));
        }
    }
};

// Three taps whose delays swing with one LFO, a third of a cycle apart.
class Chorus : public UnitProcessor
{
public:
    explicit Chorus(int rate) : m_Rate(rate) {}
    void Process(float* buffer, unsigned frames, int channels, const float* parameters) override
    {
        // Long enough for the longest swing: a base delay of 100 ms at full depth reaches 200 ms,
        // and the line holds 210 ms.
        m_Lines.Ensure(unsigned(0.21f * float(m_Rate)), channels);
        const float dry = parameters[0];
        const float wet[3] = {parameters[1], parameters[2], parameters[3]};
        const float baseDelay = parameters[4] * 0.001f * float(m_Rate);
        const float phaseStep = parameters[5] / float(m_Rate);
        const float depth = parameters[6];
        for (unsigned i = 0; i < frames; ++i)
        {
            // Computed once per frame and shared by the channels, so they all swing together.
            float taps[3];
            for (int t = 0; t < 3; ++t)
                taps[t] = baseDelay * (1.0f + depth * std::sin(2.0f * kPi * (m_Phase + float(t) / 3.0f)));
            unsigned w = m_Lines.WriteIndex();
            for (int c = 0; c < channels; ++c)
            {
                float& x = buffer[i * unsigned(channels) + unsigned(c)];
                // The input is stored before the taps are read, since at full depth a tap's delay
                // can shrink to zero and then needs the current sample.
                m_Lines.Line(c)[w] = x;
                float out = x * dry;
                for (int t = 0; t < 3; ++t)
                    out += wet[t] * m_Lines.Read(c, taps[t]);
                x = out;
            }
            m_Lines.Advance();
            m_Phase += phaseStep;
            // Keeps the phase within one cycle so that it does not lose float precision over time.
            if (m_Phase >= 1.0f)
                m_Phase -= 1.0f;
        }
    }

private:
    int m_Rate;
    float m_Phase = 0.0f;
    DelayLines m_Lines;
};

// A Schroeder-style room: an early reflection tap, four damped combs that
// decay by 60 dB in the decay time, two all-pass diffusers, and high and low
// shelves on the wet signal.
class RoomReverb : public UnitProcessor
{
public:
    explicit RoomReverb(int rate) : m_Rate(rate) {}
    void Process(float* buffer, unsigned frames, int channels, const float* p) override
    {
        channels = std::min(channels, kMaxChannels);
        const float rate = float(m_Rate);
        // Holds 0.41 s, enough for the longest late delay of 0.3 + 0.1 s.
        m_PreDelay.Ensure(unsigned(0.41f * rate) + 2, channels);
        // Maps a density of 0 to 100 onto a scale of 0.6 to 1.0 for the comb lengths, so a density
        // change can resize the combs and cut off the tail.
        const float densityScale = 0.6f + 0.4f * p[10] * 0.01f;
        static const float kCombMs[4] = {29.7f, 37.1f, 41.1f, 43.7f};
        static const float kAllPassMs[2] = {5.0f, 1.7f};
        // The extra 24 samples leave a positive delay when odd channels read 23 samples earlier.
        for (int k = 0; k < 4; ++k)
            m_Combs[k].Ensure(unsigned(kCombMs[k] * 0.001f * rate * densityScale) + 24, channels);
        for (int k = 0; k < 2; ++k)
            m_AllPass[k].Ensure(unsigned(kAllPassMs[k] * 0.001f * rate) + 1, channels);

        const float dry = MillibelsToGain(p[0]);
        const float room = MillibelsToGain(p[1]);
        const float roomHF = MillibelsToGain(p[2]);
        const float decay = std::max(p[3], 0.1f);
        // A larger p[4] means less damping: 0.5 gives 0.75 and 2.0 gives 0. The cap at 0.95 keeps
        // some of each new sample coming through.
        const float damping = std::clamp(1.0f - 0.5f * p[4], 0.0f, 0.95f);
        const float reflections = MillibelsToGain(p[5]);
        const float reflectionsDelay = p[6] * rate;
        const float late = MillibelsToGain(p[7]);
        // The late delay counts from the early reflection, not from the dry sound.
        const float lateDelay = reflectionsDelay + p[8] * rate;
        const float allPassGain = 0.7f * p[9] * 0.01f;
        // Coefficient of a one-pole low-pass at the reference frequency: 5000 Hz at a rate of
        // 48000 gives about 0.52.
        const float hfCoefficient = std::exp(-2.0f * kPi * p[11] / rate);
        const float roomLF = MillibelsToGain(p[12]);
        const float lfCoefficient = std::exp(-2.0f * kPi * p[13] / rate);
        // Each gain takes the share of 60 dB that fits one trip round its comb. A comb of 4800
        // samples at 48000 with a decay of 1 s gets about 0.5, and ten trips multiply to 0.001,
        // which is -60 dB.
        float feedback[4];
        for (int k = 0; k < 4; ++k)
            feedback[k] = std::pow(10.0f, -3.0f * float(m_Combs[k].Length()) / (decay * rate));

        for (unsigned i = 0; i < frames; ++i)
        {
            unsigned pw = m_PreDelay.WriteIndex();
            for (int c = 0; c < channels; ++c)
            {
                float& x = buffer[i * unsigned(channels) + unsigned(c)];
                m_PreDelay.Line(c)[pw] = x;
                float early = m_PreDelay.Read(c, reflectionsDelay) * reflections;
                float lateIn = m_PreDelay.Read(c, lateDelay);
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k)
                {
                    // Odd channels read a little earlier for width.
                    unsigned length = m_Combs[k].Length() - ((c & 1) ? 23u : 0u);
                    float* line = m_Combs[k].Line(c);
                    // For even channels this is the write slot itself, the oldest sample. Odd
                    // channels start 23 slots further on, which shortens their delay by 23
                    // samples.
                    unsigned r = (m_Combs[k].WriteIndex() + m_Combs[k].Length() - length) % m_Combs[k].Length();
                    float out = line[r];
                    // A low-pass inside the feedback loop, so high frequencies fade faster with
                    // every trip.
                    m_Damp[k][c] = out * (1.0f - damping) + m_Damp[k][c] * damping;
                    // Overwrites the slot that even channels have just read, so the read above has
                    // to come first.
                    line[m_Combs[k].WriteIndex()] = lateIn + m_Damp[k][c] * feedback[k];
                    sum += out;
                }
                float diffused = sum * 0.25f;
                for (int k = 0; k < 2; ++k)
                {
                    float* line = m_AllPass[k].Line(c);
                    unsigned w = m_AllPass[k].WriteIndex();
                    float delayed = line[w];
                    // One gain is fed back here and subtracted at the output below, which spreads
                    // echoes in time without colouring the spectrum. Diffusion 0 makes the gain 0
                    // and leaves a plain delay.
                    float v = diffused + delayed * allPassGain;
                    line[w] = v;
                    diffused = delayed - v * allPassGain;
                }
                float wet = (early + diffused * late) * room;
                // The state holds the part below the high reference; only the remainder above it
                // is scaled by roomHF. A roomHF of 1 restores the signal exactly.
                m_HighState[c] = wet * (1.0f - hfCoefficient) + m_HighState[c] * hfCoefficient;
                wet = m_HighState[c] + roomHF * (wet - m_HighState[c]);
                // Runs on the output of the high shelf and mirrors it: here the low part is scaled
                // and the rest passes.
                m_LowState[c] = wet * (1.0f - lfCoefficient) + m_LowState[c] * lfCoefficient;
                wet = m_LowState[c] * roomLF + (wet - m_LowState[c]);
                x = x * dry + wet;
            }
            m_PreDelay.Advance();
            for (int k = 0; k < 4; ++k)
                m_Combs[k].Advance();
            for (int k = 0; k < 2; ++k)
                m_AllPass[k].Advance();
        }
    }

private:
    int m_Rate;
    DelayLines m_PreDelay;
    DelayLines m_Combs[4];
    DelayLines m_AllPass[2];
    float m_Damp[4][kMaxChannels] = {};
    float m_HighState[kMaxChannels] = {};
    float m_LowState[kMaxChannels] = {};
};
} // namespace

float MillibelsToGain(float millibels)
{
    // The bottom of the scale is full silence, where the formula would still give 0.00001. Above
    // it, -2000 gives 0.1, 0 gives 1 and 1000 gives about 3.16.
    if (millibels <= -10000.0f)
        return 0.0f;
    return std::pow(10.0f, millibels / 2000.0f);
}

// These counts must match the row counts of the range tables, as callers of UnitParameterRanges
// get a bare pointer with no length.
int UnitParameterCount(int type)
{
    switch (type)
    {
    case kDSPLowPass:
    case kDSPHighPass:
        return 2;
    case kDSPEcho:
        return 5;
    case kDSPDistortion:
        return 1;
    case kDSPChorus:
        return 7;
    case kDSPReverb:
        return 14;
    default:
        return 0;
    }
}

const UnitParameterRange* UnitParameterRanges(int type)
{
    switch (type)
    {
    case kDSPLowPass:
    case kDSPHighPass:
        return kFilterRanges;
    case kDSPEcho:
        return kEchoRanges;
    case kDSPDistortion:
        return kDistortionRanges;
    case kDSPChorus:
        return kChorusRanges;
    case kDSPReverb:
        return kReverbRanges;
    default:
        return nullptr;
    }
}

// The result comes from kit memory and must go back through DestroyUnitProcessor with the same
// memory type, not through delete.
UnitProcessor* CreateUnitProcessor(int type, int rate)
{
    switch (type)
    {
    case kDSPLowPass:
        return KitNew<BiquadFilter>(kMemoryDSPBuffer, false, rate);
    case kDSPHighPass:
        return KitNew<BiquadFilter>(kMemoryDSPBuffer, true, rate);
    case kDSPEcho:
        return KitNew<Echo>(kMemoryDSPBuffer, rate);
    case kDSPDistortion:
        return KitNew<Distortion>(kMemoryDSPBuffer);
    case kDSPChorus:
        return KitNew<Chorus>(kMemoryDSPBuffer, rate);
    case kDSPReverb:
        return KitNew<RoomReverb>(kMemoryDSPBuffer, rate);
    default:
        return nullptr;
    }
}

// The virtual destructor runs first, so the delay lines inside a unit are freed along with it.
void DestroyUnitProcessor(UnitProcessor* processor) { KitDelete(processor, kMemoryDSPBuffer); }

void ReverbParametersFromProperties(const ReverbProperties& r, float dryLevel, float* p)
{
    const float values[14] = {dryLevel,
                              float(r.room),
                              float(r.roomHF),
                              r.decayTime,
                              r.decayHFRatio,
                              float(r.reflections),
                              r.reflectionsDelay,
                              float(r.reverb),
                              r.reverbDelay,
                              r.diffusion,
                              r.density,
                              r.hfReference,
                              float(r.roomLF),
                              r.lfReference};
    // Clamping keeps a property record within what RoomReverb is sized for: a reflectionsDelay of
    // 0.5 becomes 0.3.
    for (int i = 0; i < 14; ++i)
        p[i] = std::clamp(values[i], kReverbRanges[i].minimum, kReverbRanges[i].maximum);
}
} // namespace AudioKit
