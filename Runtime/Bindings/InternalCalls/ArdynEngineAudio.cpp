/*
 * Connects the script classes AudioClip, AudioListener and AudioSource to their native objects.
 * Most calls unwrap the managed this with a raising unwrap, then forward to the native object,
 * while getters return zero, false or null if that fails. Sample data passes as interleaved float
 * arrays, which the helpers at the top turn into a frame count and a pointer. A scripted clip is
 * made in two steps, AudioClip_Construct_Internal first and AudioClip_Init_Internal after it, and
 * the second step destroys the clip if its samples cannot be allocated.
 */
#include <cmath>
#include <cstdint>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingExceptions.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Bindings/ScriptingObjectUnwrap.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"

namespace
{
// The frames a float array holds for the clip.
uint32_t AudioFramesOf(MonoArray* data, const AudioClip& clip)
{
    // A frame is one sample for each channel, and a partial frame at the end is dropped: 9 floats
    // for 2 channels give 4 frames. A null array or a clip without channels gives 0, which also
    // avoids dividing by zero.
    const int channels = clip.GetChannelCount();
    const int length = data != nullptr ? GetScriptingArrayLength(data) : 0;
    return channels > 0 ? uint32_t(length) / uint32_t(channels) : 0;
}

// The array must not be null; AudioClip_GetData ensures this through its frame count and
// AudioClip_SetData through its own test. An empty array has no element 0 to take the address of,
// hence the null result. The 4 is the size of a float element in bytes.
float* AudioSamplesOf(MonoArray* data)
{
    return GetScriptingArrayLength(data) > 0 ? static_cast<float*>(GetScriptingArrayElementAddress(data, 0, 4))
                                             : nullptr;
}

// Logs a warning tied to the object by its instance ID, or to ID 0 when there is no object.
// Callers can therefore pass the result of an unwrap that found nothing.
void WarnWithAudioContext(const char* text, Object* context)
{
    LogMessage(text, 0, "", __LINE__, kLogModeWarning, context != nullptr ? context->GetInstanceID() : 0, 0);
}
} // namespace

// Unwraps this as the class; a null or destroyed one raises and returns.
#define ARDYN_THIS_AUDIO(Class, name, self)                          \
    Class* name = ScriptingObjectToObjectOrRaise<Class>(self); \
    if (name == nullptr)                                       \
        return

// AudioClip

float AudioClip_get_length(MonoObject* self)
{
    AudioClip* clip = ScriptingObjectToObjectOrRaise<AudioClip>(self);
    return clip != nullptr ? clip->GetLengthSeconds() : 0.0f;
}

int AudioClip_get_samples(MonoObject* self)
{
    AudioClip* clip = ScriptingObjectToObjectOrRaise<AudioClip>(self);
    // The native count is unsigned and counts frames, not single floats, as the offset test in
    // AudioClip_SetData also relies on.
    return clip != nullptr ? int(clip->GetSampleCount()) : 0;
}

int AudioClip_get_channels(MonoObject* self)
{
    AudioClip* clip = ScriptingObjectToObjectOrRaise<AudioClip>(self);
    return clip != nullptr ? clip->GetChannelCount() : 0;
}

int AudioClip_get_frequency(MonoObject* self)
{
    AudioClip* clip = ScriptingObjectToObjectOrRaise<AudioClip>(self);
    return clip != nullptr ? clip->GetFrequency() : 0;
}

bool AudioClip_get_isReadyToPlay(MonoObject* self)
{
    AudioClip* clip = ScriptingObjectToObjectOrRaise<AudioClip>(self);
    return clip != nullptr && clip->IsReadyToPlay();
}

void AudioClip_GetData(MonoObject* self, MonoArray* data, int offsetSamples)
{
    ARDYN_THIS_AUDIO(AudioClip, clip, self);
    // Null, empty and shorter than one frame all come out as 0 frames, so such an array is left
    // untouched and nothing is raised.
    const uint32_t frames = AudioFramesOf(data, *clip);
    if (frames > 0)
        clip->GetData(AudioSamplesOf(data), frames, offsetSamples);
}

void AudioClip_SetData(MonoObject* self, MonoArray* data, int offsetSamples)
{
    // Tested before the clip is unwrapped, so a negative offset raises the argument exception even
    // when this is null or destroyed. It also makes the unsigned cast below keep the value.
    if (offsetSamples < 0)
    {
        RaiseArgumentException("AudioClip.SetData failed; invalid offsetSamples");
        return;
    }
    ARDYN_THIS_AUDIO(AudioClip, clip, self);
    // The offset is in frames and must lie inside the clip: with 1000 frames, 999 is accepted and
    // 1000 is refused. A clip with no frames refuses every offset.
    if (uint32_t(offsetSamples) >= clip->GetSampleCount())
    {
        RaiseArgumentException("AudioClip.SetData failed; invalid offsetSamples");
        return;
    }
    // Must come before AudioSamplesOf, which reads the array's length without a null test.
    if (data == nullptr || GetScriptingArrayLength(data) == 0)
    {
        RaiseArgumentException("AudioClip.SetData failed; invalid data");
        return;
    }
    clip->SetData(AudioSamplesOf(data), AudioFramesOf(data, *clip), offsetSamples);
}

// A clip for AudioClip.Create; its samples come from the managed callbacks.
MonoObject* AudioClip_Construct_Internal()
{
    // The clip has no length, channels or frequency from here; AudioClip_Init_Internal supplies
    // them.
    AudioClip* clip = AudioClip::CreateNew();
    return clip != nullptr ? ObjectToScriptingObject(clip) : nullptr;
}

// Gives a constructed clip its format and sample storage. The byte count in the failure message is
// widened to 64 bits before it is multiplied, so it does not wrap at 32 bits: 44100 frames of 2
// channels are 44100 * 2 * 4 = 352800 bytes.
void AudioClip_Init_Internal(MonoObject* self, MonoString* name, int lengthSamples, int channels, int frequency,
                             bool is3D, bool stream)
{
    ARDYN_THIS_AUDIO(AudioClip, clip, self);
    // A length the clip could not hold is refused before anything is made.
    if (!AudioClip::ScriptClipFits(lengthSamples, channels, stream))
    {
        RaiseArgumentException("A%s clip of %d frames of %d channels is more sample data than a clip can hold",
                               stream ? " streamed" : "", lengthSamples, channels);
        return;
    }
    // Returns on success, and also on a failure that was not about sample memory; in that second
    // case the clip stays and nothing is raised. Only refused samples go on to the code below.
    if (clip->InitScriptClip(ScriptingStringToStdString(name), lengthSamples, channels, frequency, is3D,
                             stream) ||
        !clip->SamplesRefused())
        return;
    // The memory for its samples is not there: the script is told, and the
    // clip it never receives goes at once.
    const std::string clipName = clip->GetName();
    // The name had to be copied first, because the message below still needs it once the clip is
    // gone.
    DestroyObjectImmediate(clip);
    RaiseArdynException(
        "The audio clip '%s' of %d frames of %d channels was not made: its samples (%llu bytes) "
        "could not be allocated",
        clipName.c_str(), lengthSamples, channels,
        static_cast<unsigned long long>(lengthSamples) * unsigned(channels) * sizeof(float));
}

// AudioListener

float AudioListener_get_volume()
{
    // Without an audio manager the listener reports full volume, 1.0, and not silence.
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr ? manager->GetAppliedVolume() : 1.0f;
}

// AudioSource

float AudioSource_get_volume(MonoObject* self)
{
    AudioSource* source = ScriptingObjectToObjectOrRaise<AudioSource>(self);
    return source != nullptr ? source->GetVolume() : 0.0f;
}

void AudioSource_set_volume(MonoObject* self, float value)
{
    ARDYN_THIS_AUDIO(AudioSource, source, self);
    source->SetVolume(value);
}

float AudioSource_get_pan(MonoObject* self)
{
    AudioSource* source = ScriptingObjectToObjectOrRaise<AudioSource>(self);
    return source != nullptr ? source->GetPan() : 0.0f;
}

void AudioSource_set_pan(MonoObject* self, float value)
{
    ARDYN_THIS_AUDIO(AudioSource, source, self);
    source->SetPan(value);
}

// Infinite and NaN values are dropped with a warning, and the source keeps the pitch it had. Both
// tests run before the raising unwrap, so a bad value on a destroyed source warns and does not
// raise.
void AudioSource_set_pitch(MonoObject* self, float value)
{
    if (std::isinf(value))
    {
        // The source is only the context of the log entry here, so the unwrap that does not raise
        // is used.
        WarnWithAudioContext("Attempt to set pitch to infinite value from script ignored!",
                        ScriptingObjectToObject<AudioSource>(self));
        return;
    }
    if (std::isnan(value))
    {
        WarnWithAudioContext("Attempt to set pitch to NaN value from script ignored!",
                        ScriptingObjectToObject<AudioSource>(self));
        return;
    }
    ARDYN_THIS_AUDIO(AudioSource, source, self);
    source->SetPitch(value);
}

MonoObject* AudioSource_get_clip(MonoObject* self)
{
    AudioSource* source = ScriptingObjectToObjectOrRaise<AudioSource>(self);
    return source != nullptr ? ObjectToScriptingObject(source->GetAudioClip()) : nullptr;
}

void AudioSource_set_clip(MonoObject* self, MonoObject* value)
{
    ARDYN_THIS_AUDIO(AudioSource, source, self);
    // Only this goes through the raising unwrap; the clip uses the plain one.
    source->SetAudioClip(ScriptingObjectToObject<AudioClip>(value));
}

// A nonzero delay draws a deprecation warning but is still honoured. The native Play takes a delay
// as negative seconds, so 22050 samples become 22050 * (-1 / 44100) = -0.5.
void AudioSource_Play(MonoObject* self, uint64_t delay)
{
    if (delay != 0)
        WarnWithAudioContext("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!",
                        ScriptingObjectToObject<AudioSource>(self));
    ARDYN_THIS_AUDIO(AudioSource, source, self);
    // The delay counts samples at 44100 Hz.
    source->Play(double(delay) * (-1.0 / 44100.0));
}

void AudioSource_PlayDelayed(MonoObject* self, float delay)
{
    ARDYN_THIS_AUDIO(AudioSource, source, self);
    // Same sign convention as AudioSource_Play: 1.5 seconds are passed as -1.5. A negative delay
    // counts as none, since negating it would hand Play a positive value, which is not how a delay
    // is expressed.
    source->Play(delay < 0.0f ? 0.0 : -double(delay));
}

void AudioSource_Stop(MonoObject* self)
{
    ARDYN_THIS_AUDIO(AudioSource, source, self);
    source->Stop(true);
}

bool AudioSource_get_isPlaying(MonoObject* self)
{
    AudioSource* source = ScriptingObjectToObjectOrRaise<AudioSource>(self);
    return source != nullptr && source->IsPlaying();
}

void AudioSource_PlayOneShot(MonoObject* self, MonoObject* clip, float volumeScale)
{
    ARDYN_THIS_AUDIO(AudioSource, source, self);
    // A clip that does not unwrap plays nothing and raises nothing, unlike a missing source.
    if (AudioClip* sound = ScriptingObjectToObject<AudioClip>(clip))
        source->PlayOneShot(*sound, volumeScale);
}

void AudioSource_set_loop(MonoObject* self, bool value)
{
    ARDYN_THIS_AUDIO(AudioSource, source, self);
    source->SetLoop(value);
}

void AudioSource_set_playOnAwake(MonoObject* self, bool value)
{
    ARDYN_THIS_AUDIO(AudioSource, source, self);
    source->SetPlayOnAwake(value);
}

#undef ARDYN_THIS_AUDIO

// Each string is the managed namespace, class and method that the function serves, so renaming a
// method on either side means changing its entry here.
ARDYN_REGISTER_INTERNAL_CALL(AudioClip_get_length, "ArdynEngine.AudioClip::get_length")
ARDYN_REGISTER_INTERNAL_CALL(AudioClip_get_samples, "ArdynEngine.AudioClip::get_samples")
ARDYN_REGISTER_INTERNAL_CALL(AudioClip_get_channels, "ArdynEngine.AudioClip::get_channels")
ARDYN_REGISTER_INTERNAL_CALL(AudioClip_get_frequency, "ArdynEngine.AudioClip::get_frequency")
ARDYN_REGISTER_INTERNAL_CALL(AudioClip_get_isReadyToPlay, "ArdynEngine.AudioClip::get_isReadyToPlay")
ARDYN_REGISTER_INTERNAL_CALL(AudioClip_GetData, "ArdynEngine.AudioClip::GetData")
ARDYN_REGISTER_INTERNAL_CALL(AudioClip_SetData, "ArdynEngine.AudioClip::SetData")
ARDYN_REGISTER_INTERNAL_CALL(AudioClip_Construct_Internal, "ArdynEngine.AudioClip::Construct_Internal")
ARDYN_REGISTER_INTERNAL_CALL(AudioClip_Init_Internal, "ArdynEngine.AudioClip::Init_Internal")
ARDYN_REGISTER_INTERNAL_CALL(AudioListener_get_volume, "ArdynEngine.AudioListener::get_volume")
ARDYN_REGISTER_INTERNAL_CALL(AudioSource_get_volume, "ArdynEngine.AudioSource::get_volume")
ARDYN_REGISTER_INTERNAL_CALL(AudioSource_set_volume, "ArdynEngine.AudioSource::set_volume")
ARDYN_REGISTER_INTERNAL_CALL(AudioSource_get_pan, "ArdynEngine.AudioSource::get_pan")
ARDYN_REGISTER_INTERNAL_CALL(AudioSource_set_pan, "ArdynEngine.AudioSource::set_pan")
ARDYN_REGISTER_INTERNAL_CALL(AudioSource_set_pitch, "ArdynEngine.AudioSource::set_pitch")
ARDYN_REGISTER_INTERNAL_CALL(AudioSource_get_clip, "ArdynEngine.AudioSource::get_clip")
ARDYN_REGISTER_INTERNAL_CALL(AudioSource_set_clip, "ArdynEngine.AudioSource::set_clip")
ARDYN_REGISTER_INTERNAL_CALL(AudioSource_Play, "ArdynEngine.AudioSource::Play")
ARDYN_REGISTER_INTERNAL_CALL(AudioSource_PlayDelayed, "ArdynEngine.AudioSource::PlayDelayed")
ARDYN_REGISTER_INTERNAL_CALL(AudioSource_Stop, "ArdynEngine.AudioSource::Stop")
ARDYN_REGISTER_INTERNAL_CALL(AudioSource_get_isPlaying, "ArdynEngine.AudioSource::get_isPlaying")
ARDYN_REGISTER_INTERNAL_CALL(AudioSource_PlayOneShot, "ArdynEngine.AudioSource::PlayOneShot")
ARDYN_REGISTER_INTERNAL_CALL(AudioSource_set_loop, "ArdynEngine.AudioSource::set_loop")
ARDYN_REGISTER_INTERNAL_CALL(AudioSource_set_playOnAwake, "ArdynEngine.AudioSource::set_playOnAwake")
