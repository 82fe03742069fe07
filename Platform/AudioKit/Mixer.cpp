#include "Platform/AudioKit/KitObjects.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace AudioKit
{
namespace
{
const float kMixerPi = 3.14159265358979f;
const float kSpeedOfSound = 340.0f;

float Dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector Sub(const Vector& a, const Vector& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector Cross(const Vector& a, const Vector& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Length(const Vector& v) { return std::sqrt(Dot(v, v)); }
Vector Scale(const Vector& v, float s) { return {v.x * s, v.y * s, v.z * s}; }

float* Bus(SystemObject* s, size_t depth)
{
    while (s->busBuffers.size() <= depth)
        s->busBuffers.push_back(static_cast<float*>(
            KitAlloc(sizeof(float) * s->blockLength * unsigned(s->outputChannels), kMemoryDSPBuffer)));
    return s->busBuffers[depth];
}

// What one voice contributes this chunk: a gain per source channel into the
// left and right (or only) output channel, and the pitch change of Doppler.
struct VoiceMix
{
    float left[16];
    float right[16];
    float doppler = 1.0f;
    float send = 0.0f;
};

// Pan laws. A mono source pans at constant power: the angle (pan + 1) x pi/4
// gives left cos and right sin, so the centre is 0.7071 on each side. A
// stereo (or wider) source pans as a balance: the far side is scaled by
// 1 - |pan| and the near side kept, so the centre is unity on each side.
void PanGains(float pan, int sourceChannels, int outputChannels, float volume, VoiceMix& mix)
{
    pan = std::clamp(pan, -1.0f, 1.0f);
    if (outputChannels == 1)
    {
        float share = volume / float(sourceChannels);
        for (int c = 0; c < sourceChannels; ++c)
            mix.left[c] = mix.right[c] = share;
        return;
    }
    if (sourceChannels == 1)
    {
        float angle = (pan + 1.0f) * kMixerPi * 0.25f;
        mix.left[0] = std::cos(angle) * volume;
        mix.right[0] = std::sin(angle) * volume;
        return;
    }
    const float leftScale = pan <= 0.0f ? 1.0f : 1.0f - pan;
    const float rightScale = pan >= 0.0f ? 1.0f : 1.0f + pan;
    // Channels beyond a pair fold onto the front pair.
    const float fold = 2.0f / float(sourceChannels + (sourceChannels & 1));
    for (int c = 0; c < sourceChannels; ++c)
    {
        const bool isLeft = (c & 1) == 0 && !(c == sourceChannels - 1 && (sourceChannels & 1));
        const bool isCentre = (c & 1) == 0 && c == sourceChannels - 1 && (sourceChannels & 1);
        if (isCentre)
        {
            mix.left[c] = 0.70710678f * leftScale * volume * fold;
            mix.right[c] = 0.70710678f * rightScale * volume * fold;
        }
        else if (isLeft)
        {
            mix.left[c] = leftScale * volume * fold;
            mix.right[c] = 0.0f;
        }
        else
        {
            mix.left[c] = 0.0f;
            mix.right[c] = rightScale * volume * fold;
        }
    }
}

// The kit's own distance law for channels without the roll-off callback:
// inverse distance from the minimum, held at the maximum.
float InverseRolloff(float distance, float minDistance, float maxDistance, float scale)
{
    float d = std::clamp(distance, minDistance, std::max(minDistance, maxDistance));
    float denominator = minDistance + scale * (d - minDistance);
    if (denominator <= 0.0f)
        return 1.0f;
    return std::clamp(minDistance / denominator, 0.0f, 1.0f);
}

float ConeGain(const Voice& v, const Vector& toListener)
{
    if (v.coneInside >= 360.0f)
        return 1.0f;
    float length = Length(toListener);
    if (length <= 0.0f)
        return 1.0f;
    // Sources face +z.
    float cosAngle = std::clamp(toListener.z / length, -1.0f, 1.0f);
    float angle = std::acos(cosAngle) * 2.0f * 180.0f / kMixerPi;
    if (angle <= v.coneInside)
        return 1.0f;
    if (angle >= v.coneOutside)
        return v.coneOutsideVolume;
    float t = (angle - v.coneInside) / std::max(0.0001f, v.coneOutside - v.coneInside);
    return 1.0f + t * (v.coneOutsideVolume - 1.0f);
}

void ComputeMix(SystemObject* s, Voice& v, int index, int sourceChannels, VoiceMix& mix)
{
    float volume = v.mute ? 0.0f : v.volume;
    float pan = v.pan;
    mix.doppler = 1.0f;
    if (v.mode & kMode3D)
    {
        Vector offset = Sub(v.position3D, s->listenerPosition);
        float distance = Length(offset);
        float gain;
        const unsigned soundMode = v.sound != nullptr ? v.sound->mode : v.mode;
        if (((soundMode | v.mode) & kModeCustomRolloff) && s->rolloff != nullptr)
        {
            gain = s->rolloff(MakeChannel(s, index), distance);
            if (!std::isfinite(gain))
                gain = 0.0f;
        }
        else
            gain = InverseRolloff(distance, v.minDistance, v.maxDistance, s->rolloffScale);
        gain *= ConeGain(v, Scale(offset, -1.0f));
        volume *= gain;

        // Azimuth: the sine of the angle to the listener's right.
        float pan3D = 0.0f;
        if (distance > 0.0001f)
        {
            Vector right = Cross(s->listenerUp, s->listenerForward);
            float rightLength = Length(right);
            if (rightLength > 0.0001f)
                pan3D = std::clamp(Dot(offset, right) / (distance * rightLength), -1.0f, 1.0f);
            pan3D *= 1.0f - std::clamp(v.spread, 0.0f, 360.0f) / 360.0f;

            const float k = s->dopplerScale * v.dopplerLevel;
            if (k > 0.0f)
            {
                const float c = kSpeedOfSound * s->distanceFactor;
                Vector direction = Scale(offset, 1.0f / distance);
                float listenerSpeed = std::clamp(Dot(s->listenerVelocity, direction) * k, -0.9f * c, 0.9f * c);
                float sourceSpeed = std::clamp(Dot(v.velocity3D, direction) * k, -0.9f * c, 0.9f * c);
                mix.doppler = std::clamp((c + listenerSpeed) / (c + sourceSpeed), 0.1f, 10.0f);
            }
        }
        pan = pan * (1.0f - v.panLevel) + pan3D * v.panLevel;
    }
    PanGains(pan, sourceChannels, s->outputChannels, volume, mix);
    // Only a reverb in reach of the listener takes a send.
    mix.send = !s->reverbInReach || v.reverb.room <= -10000 ? 0.0f : MillibelsToGain(float(v.reverb.room));
}

template <int Format>
inline float ReadSample(const uint8_t* data, int64_t index)
{
    if constexpr (Format == kFormatPCM8)
        return float(int8_t(data[index])) * (1.0f / 128.0f);
    else if constexpr (Format == kFormatPCM16)
    {
        int16_t v;
        std::memcpy(&v, data + index * 2, 2);
        return float(v) * (1.0f / 32768.0f);
    }
    else if constexpr (Format == kFormatPCM24)
    {
        const uint8_t* p = data + index * 3;
        int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
        return float(v) * (1.0f / 8388608.0f);
    }
    else if constexpr (Format == kFormatPCM32)
    {
        int32_t v;
        std::memcpy(&v, data + index * 4, 4);
        return float(double(v) * (1.0 / 2147483648.0));
    }
    else
    {
        float v;
        std::memcpy(&v, data + index * 4, 4);
        return v;
    }
}

// A voice read slower than the output rate gets the anti-image low-pass;
// at the output's rate or faster there are no images to take out.
bool NeedsAntiImage(double step)
{
    return step > 0.0 && step < 1.0 - 1e-9;
}

// The coefficients for this step: the cut-off at 0.9 of the clip's Nyquist
// frequency, in output terms 0.45 x step x the output rate. A filter that
// was off (or new) starts from silence.
void PrepareAntiImage(AntiImageFilter& f, double step)
{
    if (f.step == step)
        return;
    if (f.step == 0.0)
    {
        std::memset(f.z1, 0, sizeof(f.z1));
        std::memset(f.z2, 0, sizeof(f.z2));
    }
    f.step = step;
    // The pole pairs of an 8th-order Butterworth low-pass.
    static const double kQ[AntiImageFilter::kStages] = {0.50980, 0.60134, 0.89998, 2.56292};
    const double w0 = 2.0 * 3.14159265358979323846 * 0.45 * step;
    const double cosine = std::cos(w0), sine = std::sin(w0);
    for (int i = 0; i < AntiImageFilter::kStages; ++i)
    {
        const double alpha = sine / (2.0 * kQ[i]);
        const double a0 = 1.0 + alpha;
        f.b0[i] = float((1.0 - cosine) / 2.0 / a0);
        f.b1[i] = float((1.0 - cosine) / a0);
        f.b2[i] = f.b0[i];
        f.a1[i] = float(-2.0 * cosine / a0);
        f.a2[i] = float((1.0 - alpha) / a0);
    }
}

inline float AntiImage(AntiImageFilter& f, int channel, float x)
{
    float* z1 = f.z1[channel];
    float* z2 = f.z2[channel];
    for (int i = 0; i < AntiImageFilter::kStages; ++i)
    {
        const float y = f.b0[i] * x + z1[i];
        z1[i] = f.b1[i] * x - f.a1[i] * y + z2[i];
        z2[i] = f.b2[i] * x - f.a2[i] * y;
        x = y;
    }
    return x;
}

// A decaying filter's state would sink into denormal numbers, which are
// slow on this processor; below any audible level it is silence.
void FlushAntiImage(AntiImageFilter& f, int channels)
{
    for (int c = 0; c < std::min(channels, AntiImageFilter::kMaxChannels); ++c)
        for (int i = 0; i < AntiImageFilter::kStages; ++i)
        {
            if (std::fabs(f.z1[c][i]) < 1e-20f)
                f.z1[c][i] = 0.0f;
            if (std::fabs(f.z2[c][i]) < 1e-20f)
                f.z2[c][i] = 0.0f;
        }
}

// Readies the voice's anti-image filter for this chunk; whether it runs.
bool BeginAntiImage(Voice& v, double step)
{
    if (!NeedsAntiImage(step))
    {
        v.antiImage.step = 0.0;
        return false;
    }
    PrepareAntiImage(v.antiImage, step);
    return true;
}

// Linear resampling through a decoded sample, with the anti-image low-pass
// when the voice is read slower than the output rate; returns false when
// the voice reached its end.
template <int Format, int SourceChannels>
bool MixSampleFrames(Voice& v, const SoundObject* sound, float* out, unsigned begin, unsigned end, int outChannels,
                     double step, const VoiceMix& mix)
{
    const int channels = SourceChannels > 0 ? SourceChannels : sound->channels;
    const int64_t frames = sound->frames;
    const bool loop = (v.mode & kModeLoopNormal) != 0;
    const uint8_t* data = sound->data;
    double position = v.position;
    const bool filtered = BeginAntiImage(v, std::fabs(step));
    const int filteredChannels = std::min(channels, AntiImageFilter::kMaxChannels);
    for (unsigned i = begin; i < end; ++i)
    {
        int64_t i0 = int64_t(position);
        float frac = float(position - double(i0));
        int64_t i1 = i0 + 1;
        if (i1 >= frames)
            i1 = loop ? 0 : i0;
        float* o = out + size_t(i) * unsigned(outChannels);
        for (int c = 0; c < channels; ++c)
        {
            float a = ReadSample<Format>(data, i0 * channels + c);
            float b = ReadSample<Format>(data, i1 * channels + c);
            float sample = a + (b - a) * frac;
            if (filtered && c < filteredChannels)
                sample = AntiImage(v.antiImage, c, sample);
            o[0] += sample * mix.left[c];
            if (outChannels > 1)
                o[1] += sample * mix.right[c];
        }
        position += step;
        if (position >= double(frames))
        {
            if (!loop)
            {
                v.position = position;
                return false;
            }
            position = std::fmod(position, double(frames));
        }
        else if (position < 0.0)
        {
            if (!loop)
            {
                v.position = 0.0;
                return false;
            }
            position = std::fmod(position, double(frames)) + double(frames);
            if (position >= double(frames))
                position = 0.0;
        }
    }
    if (filtered)
        FlushAntiImage(v.antiImage, channels);
    v.position = position;
    return true;
}

template <int Format>
bool MixSampleByChannels(Voice& v, const SoundObject* sound, float* out, unsigned begin, unsigned end,
                         int outChannels, double step, const VoiceMix& mix)
{
    if (sound->channels == 1)
        return MixSampleFrames<Format, 1>(v, sound, out, begin, end, outChannels, step, mix);
    if (sound->channels == 2)
        return MixSampleFrames<Format, 2>(v, sound, out, begin, end, outChannels, step, mix);
    return MixSampleFrames<Format, 0>(v, sound, out, begin, end, outChannels, step, mix);
}

bool MixSample(Voice& v, const SoundObject* sound, float* out, unsigned begin, unsigned end, int outChannels,
               double step, const VoiceMix& mix)
{
    if (sound->frames <= 0)
        return false;
    switch (sound->format)
    {
    case kFormatPCM8:
        return MixSampleByChannels<kFormatPCM8>(v, sound, out, begin, end, outChannels, step, mix);
    case kFormatPCM16:
        return MixSampleByChannels<kFormatPCM16>(v, sound, out, begin, end, outChannels, step, mix);
    case kFormatPCM24:
        return MixSampleByChannels<kFormatPCM24>(v, sound, out, begin, end, outChannels, step, mix);
    case kFormatPCM32:
        return MixSampleByChannels<kFormatPCM32>(v, sound, out, begin, end, outChannels, step, mix);
    case kFormatPCMFloat:
        return MixSampleByChannels<kFormatPCMFloat>(v, sound, out, begin, end, outChannels, step, mix);
    default:
        return false;
    }
}

bool PopFrame(StreamState* st, float* frame)
{
    if (st->count == 0)
        return false;
    std::memcpy(frame, st->ring + size_t(st->readIndex) * unsigned(st->channels), sizeof(float) * unsigned(st->channels));
    st->readIndex = (st->readIndex + 1) % st->capacity;
    --st->count;
    ++st->playedFrames;
    return true;
}

// Streams read their ring forward only; a ring that runs dry before the end
// leaves the rest of the chunk silent and the position where it was.
bool MixStream(Voice& v, SoundObject* sound, float* out, unsigned begin, unsigned end, int outChannels, double step,
               const VoiceMix& mix)
{
    StreamState* st = sound->stream;
    std::lock_guard<std::mutex> guard(st->ringLock);
    const int channels = st->channels;
    const uint32_t seek = st->seekRequest.load();
    if (v.streamSeek != seek)
    {
        v.streamSeek = seek;
        v.primed = false;
    }
    if (!v.primed)
    {
        if (st->count < 2 && !st->atEnd)
            return true;
        if (!PopFrame(st, v.previous))
            return false;
        if (!PopFrame(st, v.next))
            std::fill(v.next, v.next + channels, 0.0f);
        v.primed = true;
        v.draining = false;
        v.position = 0.0;
    }
    step = std::max(0.0, step);
    const bool filtered = BeginAntiImage(v, step);
    double frac = v.position;
    for (unsigned i = begin; i < end; ++i)
    {
        // Step to the frames around the position first, so a ring that is
        // dry here leaves this output frame and the rest silent.
        while (frac >= 1.0)
        {
            if (st->count == 0)
            {
                if (st->atEnd)
                {
                    if (v.draining)
                        return false;
                    v.draining = true;
                    std::memcpy(v.previous, v.next, sizeof(float) * unsigned(channels));
                    std::fill(v.next, v.next + channels, 0.0f);
                    frac -= 1.0;
                    continue;
                }
                // Starved: wait for the stream thread at this point.
                v.position = frac;
                return true;
            }
            std::memcpy(v.previous, v.next, sizeof(float) * unsigned(channels));
            PopFrame(st, v.next);
            frac -= 1.0;
        }
        float* o = out + size_t(i) * unsigned(outChannels);
        for (int c = 0; c < channels; ++c)
        {
            float sample = v.previous[c] + (v.next[c] - v.previous[c]) * float(frac);
            if (filtered)
                sample = AntiImage(v.antiImage, c, sample);
            o[0] += sample * mix.left[c];
            if (outChannels > 1)
                o[1] += sample * mix.right[c];
        }
        frac += step;
    }
    if (filtered)
        FlushAntiImage(v.antiImage, channels);
    v.position = frac;
    return true;
}

void RunUnit(SystemObject* s, DSPObject* unit, float* buffer, float* input, unsigned frames)
{
    const int channels = s->outputChannels;
    if (unit->processor != nullptr)
    {
        unit->processor->Process(buffer, frames, channels, unit->parameters);
        return;
    }
    if (unit->description.read == nullptr)
        return;
    // The output starts as the input, so a callback that leaves it alone
    // passes the block through.
    std::memcpy(input, buffer, sizeof(float) * frames * unsigned(channels));
    unit->state.instance = unit;
    unit->description.read(&unit->state, input, buffer, frames, channels, channels);
}

bool MixUnitVoice(SystemObject* s, Voice& v, float* out, unsigned begin, unsigned end, const VoiceMix& mix)
{
    DSPObject* unit = v.unit;
    const int channels = s->outputChannels;
    const unsigned frames = end - begin;
    if (!unit->active || unit->bypass || frames == 0)
        return true;
    std::memset(s->sourceBuffer, 0, sizeof(float) * frames * unsigned(channels));
    RunUnit(s, unit, s->sourceBuffer, s->voiceBuffer + size_t(s->blockLength) * unsigned(channels), frames);
    for (unsigned i = 0; i < frames; ++i)
    {
        float* o = out + size_t(begin + i) * unsigned(channels);
        const float* in = s->sourceBuffer + size_t(i) * unsigned(channels);
        for (int c = 0; c < channels; ++c)
        {
            o[0] += in[c] * mix.left[c];
            if (channels > 1)
                o[1] += in[c] * mix.right[c];
        }
    }
    return true;
}

// One voice added into `bus`; a voice with a reverb send is mixed into the
// scratch first so the send can take it.
void MixVoice(SystemObject* s, int index, float* bus, unsigned frames, bool* ended)
{
    Voice& v = s->voices[size_t(index)];
    *ended = false;
    if (v.paused)
        return;
    const uint64_t clock = s->dspClock;
    unsigned begin = 0, end = frames;
    if (v.startClock > clock)
    {
        if (v.startClock >= clock + frames)
            return;
        begin = unsigned(v.startClock - clock);
    }
    bool endsHere = false;
    if (v.endClock != 0)
    {
        if (v.endClock <= clock + begin)
        {
            *ended = true;
            return;
        }
        if (v.endClock <= clock + frames)
        {
            end = unsigned(v.endClock - clock);
            endsHere = true;
        }
    }
    const int sourceChannels =
        v.sound != nullptr ? (v.sound->stream != nullptr ? v.sound->stream->channels : v.sound->channels)
                           : s->outputChannels;
    VoiceMix mix;
    ComputeMix(s, v, index, std::min(sourceChannels, 16), mix);
    const double step = double(v.frequency) * double(mix.doppler) / double(s->rate);
    const int channels = s->outputChannels;
    const size_t samples = size_t(frames) * unsigned(channels);
    // A sound's first frames fade in (a unit's output is the unit's own to
    // shape); a voice with a reverb send or a fade is mixed into the scratch
    // first.
    const bool fading = v.unit == nullptr && v.onsetFrames < kOnsetFadeFrames;
    float* out = bus;
    if (mix.send > 0.0f || fading)
    {
        out = s->voiceBuffer;
        std::memset(out, 0, sizeof(float) * samples);
    }
    bool alive;
    if (v.unit != nullptr)
        alive = MixUnitVoice(s, v, out, begin, end, mix);
    else if (v.sound->stream != nullptr)
        alive = MixStream(v, v.sound, out, begin, end, channels, step, mix);
    else
        alive = MixSample(v, v.sound, out, begin, end, channels, step, mix);
    *ended = !alive || endsHere;
    if (fading)
    {
        const unsigned count = std::min(end - begin, kOnsetFadeFrames - v.onsetFrames);
        for (unsigned i = 0; i < count; ++i)
        {
            const float fade = float(v.onsetFrames + i + 1) / float(kOnsetFadeFrames + 1);
            float* frame = out + size_t(begin + i) * unsigned(channels);
            for (int c = 0; c < channels; ++c)
                frame[c] *= fade;
        }
        v.onsetFrames += count;
    }
    if (out != bus && mix.send > 0.0f)
        for (size_t i = 0; i < samples; ++i)
        {
            bus[i] += out[i];
            s->reverbSend[i] += out[i] * mix.send;
        }
    else if (out != bus)
        for (size_t i = 0; i < samples; ++i)
            bus[i] += out[i];
}

// The group's voices, units and sounding child groups into its bus; false
// (the bus left as it was) when none of them plays, so that a tree of idle
// groups costs no clearing and adding of silence.
bool MixGroup(SystemObject* s, GroupObject* g, size_t depth, unsigned frames)
{
    float* bus = nullptr;
    const size_t samples = size_t(frames) * unsigned(s->outputChannels);
    auto cleared = [&]() {
        if (bus == nullptr)
        {
            bus = Bus(s, depth);
            std::memset(bus, 0, sizeof(float) * samples);
        }
        return bus;
    };
    for (GroupObject* child : g->children)
    {
        if (!MixGroup(s, child, depth + 1, frames))
            continue;
        float* into = cleared();
        const float* childBus = s->busBuffers[depth + 1];
        for (size_t i = 0; i < samples; ++i)
            into[i] += childBus[i];
    }
    for (int index : g->voices)
    {
        bool ended = false;
        MixVoice(s, index, cleared(), frames, &ended);
        if (ended)
            EndVoice(s, s->voices[size_t(index)]);
    }
    for (DSPObject* unit : g->units)
        if (unit->active && !unit->bypass)
            RunUnit(s, unit, cleared(), s->voiceBuffer, frames);
    if (bus == nullptr)
        return false;
    if (g->volume != 1.0f)
        for (size_t i = 0; i < samples; ++i)
            bus[i] *= g->volume;
    return true;
}

// The 3D reverbs share one send: each weighs in by the listener's distance
// (1 inside its minimum, falling to 0 at its maximum), the properties are
// the weighted mean and the return is scaled by the total weight (at most 1).
bool BlendReverbs(SystemObject* s, float* parameters, float* scale)
{
    double weightSum = 0.0;
    double fields[14] = {};
    for (ReverbObject* r : s->reverbs)
    {
        if (!r->active)
            continue;
        float d = Length(Sub(s->listenerPosition, r->position));
        float w;
        if (d <= r->minDistance)
            w = 1.0f;
        else if (d >= r->maxDistance)
            w = 0.0f;
        else
            w = (r->maxDistance - d) / std::max(0.0001f, r->maxDistance - r->minDistance);
        if (w <= 0.0f)
            continue;
        float p[14];
        ReverbParametersFromProperties(r->properties, -10000.0f, p);
        for (int i = 0; i < 14; ++i)
            fields[i] += double(w) * p[i];
        weightSum += w;
    }
    if (weightSum <= 0.0)
        return false;
    for (int i = 0; i < 14; ++i)
        parameters[i] = float(fields[i] / weightSum);
    parameters[0] = -10000.0f;
    *scale = float(std::min(1.0, weightSum));
    return true;
}
// The master limiter looks ahead: the mix leaves kMasterLookAheadFrames
// late, so the gain can come down smoothly before a peak instead of at it.
// Each frame's need is the gain that puts its loudest channel at the
// ceiling (1 dB below full scale); the gain target is the least need within
// the look-ahead, allowed to rise again only at the release rate, and the
// gain applied is that target's mean over the look-ahead, so it reaches every
// frame's need by the time the frame leaves. A peak is thereby turned down
// to at most the ceiling without the flat tops an instant clamp makes; a mix
// below the ceiling passes unchanged (only late).
void LimitMaster(SystemObject* s, float* master, unsigned frames)
{
    const float kCeiling = 0.891251f;
    const unsigned L = kMasterLookAheadFrames;
    const int channels = s->outputChannels;
    MasterLimiter& m = s->limiter;
    // At rest (no need within the look-ahead, the gain at unity) a block
    // below the ceiling only passes through the delay.
    float blockPeak = 0.0f;
    for (size_t i = 0; i < size_t(frames) * unsigned(channels); ++i)
        blockPeak = std::max(blockPeak, std::fabs(master[i]));
    if (blockPeak <= kCeiling && m.held == 1.0f && m.target == 1.0f && m.unityRun >= L)
    {
        for (unsigned i = 0; i < frames; ++i)
        {
            float* frame = master + size_t(i) * unsigned(channels);
            float* delayed = m.delay + size_t(m.position) * unsigned(channels);
            for (int c = 0; c < channels; ++c)
                std::swap(frame[c], delayed[c]);
            m.position = (m.position + 1) % L;
        }
        m.heldAge = 0;
        return;
    }
    const float release = 1.0f - std::exp(-1.0f / (0.05f * float(std::max(1, s->rate))));
    for (unsigned i = 0; i < frames; ++i)
    {
        float* frame = master + size_t(i) * unsigned(channels);
        float peak = 0.0f;
        for (int c = 0; c < channels; ++c)
            peak = std::max(peak, std::fabs(frame[c]));
        const float need = peak > kCeiling ? kCeiling / peak : 1.0f;
        const unsigned at = m.position;
        const unsigned kNeeds = L + 1;
        m.need[m.needPosition] = need;
        // The least need of the frame on its way out and the L after it:
        // held until it leaves that window, then found again among the
        // frames still in it (the most recent of equals, held longest).
        if (need <= m.held)
        {
            m.held = need;
            m.heldAge = 0;
        }
        else if (++m.heldAge >= kNeeds)
        {
            m.held = 1.0f;
            m.heldAge = 0;
            for (unsigned k = 0; k < kNeeds; ++k)
            {
                const float back = m.need[(m.needPosition + kNeeds - k) % kNeeds];
                if (back < m.held)
                {
                    m.held = back;
                    m.heldAge = k;
                }
            }
        }
        m.needPosition = (m.needPosition + 1) % kNeeds;
        m.target = std::min(m.held, m.target + (1.0f - m.target) * release);
        m.sum += double(m.target) - double(m.targets[at]);
        m.targets[at] = m.target;
        // The running sum is exact again whenever the window is all unity,
        // so rounding never builds up over a long mix.
        if (m.target == 1.0f && ++m.unityRun >= L)
        {
            m.sum = double(L);
            m.unityRun = L;
        }
        else if (m.target != 1.0f)
            m.unityRun = 0;
        const float gain = std::min(1.0f, float(m.sum / double(L)));
        float* delayed = m.delay + size_t(at) * unsigned(channels);
        for (int c = 0; c < channels; ++c)
        {
            const float out = delayed[c] * gain;
            delayed[c] = frame[c];
            frame[c] = std::clamp(out, -kCeiling, kCeiling);
        }
        m.position = (at + 1) % L;
    }
}
} // namespace

Voice* FindVoice(SystemObject* system, uint32_t handle)
{
    if (system == nullptr || handle == 0)
        return nullptr;
    uint32_t index = (handle & 0xFFF) - 1;
    uint32_t generation = handle >> 12;
    if (index >= system->voices.size())
        return nullptr;
    Voice& v = system->voices[index];
    if (!v.used || (v.generation & 0xFFFFF) != generation)
        return nullptr;
    return &v;
}

Channel MakeChannel(SystemObject* system, int index)
{
    return Kit::Make(system, MakeHandle(index, system->voices[size_t(index)].generation & 0xFFFFF));
}

void EndVoice(SystemObject* system, Voice& voice)
{
    if (!voice.used)
        return;
    if (voice.sound != nullptr && voice.sound->stream != nullptr)
    {
        int index = int(&voice - system->voices.data());
        if (voice.sound->streamChannel == MakeHandle(index, voice.generation & 0xFFFFF))
            voice.sound->streamChannel = 0;
    }
    voice.used = false;
    voice.sound = nullptr;
    voice.unit = nullptr;
    voice.generation = (voice.generation + 1) & 0xFFFFF;
    if (voice.generation == 0)
        voice.generation = 1;
}

void MixFrames(SystemObject* s, float* out, unsigned frames)
{
    const int channels = s->outputChannels;
    unsigned done = 0;
    while (done < frames)
    {
        const unsigned n = std::min(s->blockLength, frames - done);
        for (GroupObject* g : s->groups)
            g->voices.clear();
        s->master->voices.clear();
        for (size_t i = 0; i < s->voices.size(); ++i)
        {
            Voice& v = s->voices[i];
            if (v.used)
                (v.group != nullptr ? v.group : s->master)->voices.push_back(int(i));
        }
        float parameters[14];
        float scale = 0.0f;
        s->reverbInReach = BlendReverbs(s, parameters, &scale);
        if (s->reverbInReach)
            std::memset(s->reverbSend, 0, sizeof(float) * n * unsigned(channels));
        float* master = Bus(s, 0);
        if (!MixGroup(s, s->master, 0, n))
            std::memset(master, 0, sizeof(float) * n * unsigned(channels));
        if (s->reverbInReach)
        {
            s->sharedReverb->Process(s->reverbSend, n, channels, parameters);
            for (size_t i = 0; i < size_t(n) * unsigned(channels); ++i)
                master[i] += s->reverbSend[i] * scale;
        }
        LimitMaster(s, master, n);
        float* destination = out + size_t(done) * unsigned(channels);
        std::memcpy(destination, master, sizeof(float) * n * unsigned(channels));
        s->dspClock += n;
        if (s->tap != nullptr)
            s->tap(destination, n, channels, s->tapUserData);
        done += n;
    }
}
} // namespace AudioKit
