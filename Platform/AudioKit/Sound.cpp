/*
 * Creates sounds, starts them on voices and releases them. createSound opens a decoder and either
 * reads a whole sample into memory or wraps the decoder in a StreamState that is filled piece by
 * piece. playSound and playDSP take a voice slot, reset it, attach the source and hand back a
 * Channel for it. The system's lock guards the lists of sounds, units and voices, while a stream's
 * decoder has a lock of its own. A sound must be in the system's list to be played or released.
 */
#include "Platform/AudioKit/KitObjects.h"

#include <algorithm>
#include <cstring>

namespace AudioKit
{
namespace
{
typedef std::lock_guard<std::recursive_mutex> Guard;

// A decoded sample is held whole; past this it is refused, not attempted.
const uint64_t kMaxSampleBytes = 512ull << 20;

// Fills in what the caller left open: a mode with no loop bit gets loop off, one with neither 2D
// nor 3D gets 2D. A mode of 0 thus becomes loop off and 2D.
unsigned NormalizedMode(unsigned mode)
{
    if ((mode & (kModeLoopOff | kModeLoopNormal)) == 0)
        mode |= kModeLoopOff;
    if ((mode & (kMode2D | kMode3D)) == 0)
        mode |= kMode2D;
    return mode;
}

// Compares addresses without reading through the pointer, so one that is no longer listed is
// refused, not followed. The caller holds the system's lock.
bool IsOwnSound(SystemObject* s, Sound* sound)
{
    return sound != nullptr && std::find(s->sounds.begin(), s->sounds.end(), sound) != s->sounds.end();
}

// The stream takes over the decoder, which from here on is destroyed by Sound::release and not by
// createSound.
StreamState* MakeStream(SystemObject* s, Decoder* decoder, unsigned mode, const CreateSoundInfo* info)
{
    const DecodedFormat& format = decoder->Format();
    StreamState* st = KitNew<StreamState>(kMemoryStreamDecode);
    st->decoder = decoder;
    st->channels = format.channels;
    st->totalFrames = format.frames;
    // A sample counts as at least two bytes, so a format with smaller samples does not stretch the
    // ring to more frames.
    unsigned bytesPerFrame = unsigned(format.channels) * unsigned(std::max(2, BytesPerSample(format.format)));
    // The buffer size is measured in source bytes, though the ring stores floats: 65536 bytes of
    // 16-bit stereo give 65536 / 4 = 16384 frames. The ring never holds less than four mixer
    // blocks.
    st->capacity = std::max(s->streamBufferBytes / bytesPerFrame, 4 * s->blockLength);
    unsigned chunk = info != nullptr && info->decodeBufferSize != 0 ? info->decodeBufferSize : 2048;
    // A chunk is at most half the ring but at least 64 frames. With a ring of 16384, the default
    // of 2048 stands, a request for 20000 becomes 8192 and one for 10 becomes 64.
    st->chunkFrames = std::max(64u, std::min(chunk, st->capacity / 2));
    st->ring = static_cast<float*>(
        KitAlloc(sizeof(float) * st->capacity * unsigned(format.channels), kMemoryStreamDecode));
    st->scratch = static_cast<float*>(
        KitAlloc(sizeof(float) * st->chunkFrames * unsigned(format.channels), kMemoryStreamDecode));
    st->loop.store((mode & kModeLoopNormal) != 0);
    return st;
}

// The slot for a new voice: the one asked for, a free one, or the least
// important playing one when it is no more important than the newcomer.
int TakeVoice(SystemObject* s, int index, int priority)
{
    if (index >= 0)
    {
        // -2 marks a bad index and -1 a lack of free voices; the callers turn them into different
        // results.
        if (size_t(index) >= s->voices.size())
            return -2;
        // A slot asked for by number is taken whatever its priority.
        EndVoice(s, s->voices[size_t(index)]);
        return index;
    }
    int victim = -1;
    for (size_t i = 0; i < s->voices.size(); ++i)
    {
        const Voice& v = s->voices[i];
        if (!v.used)
            return int(i);
        // A larger number is less important. Among equals the quieter voice goes, then the lower
        // slot: for priorities 128, 200, 200 and volumes 1.0, 0.8, 0.3 the victim is the third.
        if (victim < 0 || v.priority > s->voices[size_t(victim)].priority ||
            (v.priority == s->voices[size_t(victim)].priority && v.volume < s->voices[size_t(victim)].volume))
            victim = int(i);
    }
    // A newcomer of priority 128 replaces a victim of 128 or 200, but not one of 100. With no
    // voices at all the victim is still -1.
    if (victim < 0 || s->voices[size_t(victim)].priority < priority)
        return -1;
    EndVoice(s, s->voices[size_t(victim)]);
    return victim;
}

// Puts every field back to its default except the generation, which belongs to the slot and not to
// one playing, so it is saved before the assignment. Callers attach the source afterwards, since
// the reset would wipe it.
void ResetVoice(Voice& v, unsigned mode, float frequency, int priority, GroupObject* master, bool paused)
{
    uint32_t generation = v.generation;
    v = Voice();
    v.generation = generation;
    v.used = true;
    // Only the playback bits go to the voice; flags on how the sound was opened stay with the
    // sound.
    v.mode = mode & (kModeLoopOff | kModeLoopNormal | kMode2D | kMode3D | kModeCustomRolloff);
    v.frequency = frequency;
    v.priority = priority;
    v.group = master;
    v.paused = paused;
}
} // namespace

Result System::createSound(const char* nameOrData, unsigned mode, const CreateSoundInfo* info, Sound** sound)
{
    if (sound == nullptr)
        return kResultInvalidParameter;
    *sound = nullptr;
    // The size must match exactly, so a structure of another layout, or one whose size was not
    // set, is refused before its other fields are read.
    if (info != nullptr && info->size != int(sizeof(CreateSoundInfo)))
        return kResultInvalidParameter;
    SystemObject* s = Impl(this);
    int mixRate;
    {
        // The rate is copied under the lock because the decoder is opened after it is let go.
        Guard guard(s->lock);
        mixRate = s->rate;
    }
    mode = NormalizedMode(mode);
    SoundObject* so = KitNew<SoundObject>(kMemoryNormal);
    so->system = s;
    so->mode = mode;
    so->userData.store(info != nullptr ? info->userData : nullptr);

    // Decoding runs without the lock: the mixer keeps going meanwhile.
    Result result = kResultOK;
    Decoder* decoder;
    // A sample's reading is transient; a stream's lives with it.
    const unsigned memoryType = (mode & kModeCreateStream) ? kMemoryStreamFile : kMemoryNormal;
    if (mode & kModeOpenUser)
        decoder = OpenUserDecoder(so, info, memoryType, &result);
    else
    {
        ByteSource* source = OpenByteSource(nameOrData, mode, info, memoryType, &result);
        int suggested = info != nullptr ? info->suggestedType : kSoundTypeUnknown;
        // An audio queue is not a decoder here; the data is tried as MPEG instead.
        if (suggested == kSoundTypeAudioQueue)
            suggested = kSoundTypeMPEG;
        decoder =
            source != nullptr ? OpenDecoder(source, suggested, mode, info, mixRate, memoryType, &result) : nullptr;
    }
    if (decoder == nullptr)
    {
        KitDelete(so, kMemoryNormal);
        return result;
    }
    const DecodedFormat format = decoder->Format();
    so->type = format.type;
    so->format = format.format;
    so->channels = format.channels;
    so->rate = format.rate;
    so->defaultFrequency = float(format.rate);
    so->frames = format.frames;
    if (mode & kModeCreateStream)
    {
        so->stream = MakeStream(s, decoder, mode, info);
        // The first fill happens before the sound is listed, so a stream can have frames waiting
        // when it is first played.
        FillStream(so->stream);
    }
    else
    {
        // 64-bit sums keep a huge frame count from wrapping below the limit. Ten seconds of 16-bit
        // stereo at 44100 Hz are 441000 x 4 = 1764000 bytes. A sample needs a known length, so
        // zero or negative frames are refused.
        const uint64_t frameBytes = uint64_t(format.channels) * unsigned(BytesPerSample(format.format));
        if (format.frames <= 0 || frameBytes == 0)
            result = (mode & kModeOpenUser) ? kResultInvalidParameter : kResultFormat;
        else if (uint64_t(format.frames) * frameBytes > kMaxSampleBytes)
            result = kResultMemory;
        else
        {
            so->dataBytes = size_t(uint64_t(format.frames) * frameBytes);
            so->data = static_cast<uint8_t*>(KitTryAlloc(so->dataBytes, kMemorySampleData));
            if (so->data == nullptr)
                result = kResultMemory;
            // A file that ends before its header says is truncated.
            else if (decoder->ReadFormat(so->data, format.frames, format.format) < format.frames)
                result = kResultFormat;
        }
        // A sample is complete or has failed by now, so its decoder goes either way.
        DestroyDecoder(decoder);
        if (result != kResultOK)
        {
            KitFree(so->data, kMemorySampleData);
            KitDelete(so, kMemoryNormal);
            return result;
        }
    }
    Guard guard(s->lock);
    // Listing comes last: other calls can find the sound only once it is fully built.
    s->sounds.push_back(so);
    *sound = so;
    return kResultOK;
}

Result System::playSound(int channelIndex, Sound* sound, bool paused, Channel* channel)
{
    if (channel == nullptr)
        return kResultInvalidParameter;
    *channel = Channel();
    SystemObject* s = Impl(this);
    Guard guard(s->lock);
    if (!s->initialised)
        return kResultNotInitialized;
    // Checked before Impl's result is read, so an unlisted pointer gets no further.
    if (!IsOwnSound(s, sound))
        return kResultInvalidParameter;
    SoundObject* so = Impl(sound);
    if (so->stream != nullptr)
    {
        // A stream plays on one channel at a time, from its start.
        if (Voice* previous = FindVoice(s, so->streamChannel))
            EndVoice(s, *previous);
        // A stream that was never played or sought keeps the frames createSound buffered and needs
        // no seek.
        if (so->stream->playedFrames != 0 || so->stream->seekRequest.load() != 0)
            RequestStreamSeek(so->stream, 0);
    }
    int index = TakeVoice(s, channelIndex, so->defaultPriority);
    if (index == -2)
        return kResultInvalidParameter;
    if (index < 0)
        return kResultChannelAlloc;
    Voice& v = s->voices[size_t(index)];
    ResetVoice(v, so->mode, so->defaultFrequency, so->defaultPriority, s->master, paused);
    v.sound = so;
    v.volume = so->defaultVolume;
    v.pan = so->defaultPan;
    *channel = MakeChannel(s, index);
    if (so->stream != nullptr)
    {
        // Remembered so that the next playSound can find this voice and end it.
        so->streamChannel = Kit::Handle(*channel);
        so->stream->loop.store((v.mode & kModeLoopNormal) != 0);
        // Read after any request made above, so the voice starts out with the current one.
        v.streamSeek = so->stream->seekRequest.load();
        // The stream thread may be asleep; this lets it act on the seek and refill the ring.
        s->streamWake.notify_all();
    }
    return kResultOK;
}

Result System::playDSP(int channelIndex, DSP* unit, bool paused, Channel* channel)
{
    if (channel == nullptr)
        return kResultInvalidParameter;
    *channel = Channel();
    SystemObject* s = Impl(this);
    Guard guard(s->lock);
    if (!s->initialised)
        return kResultNotInitialized;
    if (unit == nullptr || std::find(s->units.begin(), s->units.end(), unit) == s->units.end())
        return kResultInvalidParameter;
    // A unit is either a voice's source or in a chain, not both.
    unit->remove();
    // A unit has no defaults of its own, so it gets priority 128 and, below, the mixing rate as
    // its frequency.
    int index = TakeVoice(s, channelIndex, 128);
    if (index == -2)
        return kResultInvalidParameter;
    if (index < 0)
        return kResultChannelAlloc;
    Voice& v = s->voices[size_t(index)];
    ResetVoice(v, kModeLoopOff | kMode2D, float(s->rate), 128, s->master, paused);
    v.unit = Impl(unit);
    *channel = MakeChannel(s, index);
    return kResultOK;
}

Result Sound::release()
{
    SoundObject* so = Impl(this);
    SystemObject* s = so->system;
    {
        // Leaving the list and ending the voices happen under one hold of the lock, so no voice
        // can start on the sound in between and none still plays it when its data is freed. The
        // lock is dropped before the wait for the decoder, so the mixer is not held up by a slow
        // read.
        Guard guard(s->lock);
        auto it = std::find(s->sounds.begin(), s->sounds.end(), so);
        if (it == s->sounds.end())
            return kResultInvalidHandle;
        s->sounds.erase(it);
        for (Voice& v : s->voices)
            if (v.used && v.sound == so)
                EndVoice(s, v);
    }
    if (StreamState* st = so->stream)
    {
        // Waits for a fill in progress; the stream thread skips it after.
        {
            std::lock_guard<std::mutex> decode(st->decodeLock);
            st->released = true;
            DestroyDecoder(st->decoder);
            st->decoder = nullptr;
        }
        // Called once the decode lock is let go, since that lock lives inside the stream state,
        // which may be freed here.
        ReleaseStreamReference(st);
    }
    KitFree(so->data, kMemorySampleData);
    KitDelete(so, kMemoryNormal);
    return kResultOK;
}

// Changes only the groups the caller names and ignores other bits: a sound that is loop off and
// 2D, given kModeLoopNormal, becomes looping and still 2D.
Result Sound::setMode(unsigned mode)
{
    SoundObject* so = Impl(this);
    Guard guard(so->system->lock);
    const unsigned changeable = kModeLoopOff | kModeLoopNormal | kMode2D | kMode3D | kModeCustomRolloff;
    unsigned next = so->mode;
    if (mode & (kModeLoopOff | kModeLoopNormal))
        next = (next & ~(kModeLoopOff | kModeLoopNormal)) | (mode & (kModeLoopOff | kModeLoopNormal));
    if (mode & (kMode2D | kMode3D))
        next = (next & ~(kMode2D | kMode3D)) | (mode & (kMode2D | kMode3D));
    next |= mode & kModeCustomRolloff & changeable;
    // Both bits of a pair can be set only if the caller passed both. The sound's mode is written
    // after these checks, so a refused call changes nothing.
    if ((next & kModeLoopOff) && (next & kModeLoopNormal))
        return kResultInvalidParameter;
    if ((next & kMode2D) && (next & kMode3D))
        return kResultInvalidParameter;
    so->mode = next;
    return kResultOK;
}

Result Sound::getMode(unsigned* mode)
{
    if (mode == nullptr)
        return kResultInvalidParameter;
    SoundObject* so = Impl(this);
    Guard guard(so->system->lock);
    *mode = so->mode;
    return kResultOK;
}

// Each pointer may be null when the caller does not want that value. The bits are those of the
// decoded format, 16 for two-byte samples.
Result Sound::getFormat(int* type, int* format, int* channels, int* bits)
{
    SoundObject* so = Impl(this);
    if (type != nullptr)
        *type = so->type;
    if (format != nullptr)
        *format = so->format;
    if (channels != nullptr)
        *channels = so->channels;
    if (bits != nullptr)
        *bits = BytesPerSample(so->format) * 8;
    return kResultOK;
}

// These are the values playSound copies into a voice at the start; null pointers are skipped.
Result Sound::getDefaults(float* frequency, float* volume, float* pan, int* priority)
{
    SoundObject* so = Impl(this);
    if (frequency != nullptr)
        *frequency = so->defaultFrequency;
    if (volume != nullptr)
        *volume = so->defaultVolume;
    if (pan != nullptr)
        *pan = so->defaultPan;
    if (priority != nullptr)
        *priority = so->defaultPriority;
    return kResultOK;
}

Result Sound::getLength(unsigned* length, unsigned unit)
{
    if (length == nullptr)
        return kResultInvalidParameter;
    SoundObject* so = Impl(this);
    // Negative frames mean the length is unknown, and every unit then answers with the largest
    // unsigned value.
    if (so->frames < 0)
    {
        *length = 0xFFFFFFFFu;
        return kResultOK;
    }
    const uint64_t frames = uint64_t(so->frames);
    // Worked out in 64 bits and capped at the end, so a length too large for the result reads as
    // the maximum instead of wrapping.
    uint64_t value;
    switch (unit)
    {
    case kTimeUnitMS:
        // Multiplied before dividing to keep the part below a second: 66150 frames at 44100 Hz
        // give 1500 ms, not 1000.
        value = so->rate > 0 ? frames * 1000 / uint64_t(so->rate) : 0;
        break;
    case kTimeUnitPCM:
        value = frames;
        break;
    case kTimeUnitPCMBytes:
        value = frames * unsigned(so->channels) * unsigned(BytesPerSample(so->format));
        break;
    default:
        return kResultInvalidParameter;
    }
    *length = unsigned(std::min<uint64_t>(value, 0xFFFFFFFFu));
    return kResultOK;
}

// Hands out a pointer straight into the sample, which is one unbroken block, so the second part
// stays null with length 0. A stream keeps no whole sample and is refused. The pointer is valid
// until the sound is released.
Result Sound::lock(unsigned offset, unsigned length, void** part1, void** part2, unsigned* length1,
                   unsigned* length2)
{
    if (part1 == nullptr || part2 == nullptr || length1 == nullptr || length2 == nullptr)
        return kResultInvalidParameter;
    *part1 = *part2 = nullptr;
    *length1 = *length2 = 0;
    SoundObject* so = Impl(this);
    if (so->stream != nullptr)
        return kResultUnsupported;
    // Added in 64 bits: offset 0xFFFFFFF0 plus length 0x20 would wrap to 0x10 in 32 and pass.
    if (length == 0 || uint64_t(offset) + length > so->dataBytes)
        return kResultInvalidParameter;
    *part1 = so->data + offset;
    *length1 = length;
    return kResultOK;
}

// Writes through lock's pointer have already reached the sample, so there is nothing to copy back;
// this only checks that the range lies inside the data. A stream has no data and gets an invalid
// parameter.
Result Sound::unlock(void* part1, void*, unsigned length1, unsigned)
{
    SoundObject* so = Impl(this);
    uint8_t* p = static_cast<uint8_t*>(part1);
    if (so->data == nullptr || p < so->data || p + length1 > so->data + so->dataBytes)
        return kResultInvalidParameter;
    return kResultOK;
}

// Stored and loaded atomically, without the system's lock. The pointer stays the caller's: release
// does not free it.
Result Sound::setUserData(void* userData)
{
    Impl(this)->userData.store(userData);
    return kResultOK;
}

Result Sound::getUserData(void** userData)
{
    if (userData == nullptr)
        return kResultInvalidParameter;
    *userData = Impl(this)->userData.load();
    return kResultOK;
}
} // namespace AudioKit
