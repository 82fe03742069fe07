/*
 * Steers and queries one voice through a handle. Each method resolves m_Handle to a Voice under
 * the system's lock, checks its arguments, then reads or writes that voice, so a handle with no
 * voice behind it gives kResultInvalidHandle. The lookup comes before the argument checks, and a
 * setter that rejects its arguments leaves the voice as it was. Voices playing a stream differ in
 * position and looping, where the calls also work on the shared stream object.
 */
#include "Platform/AudioKit/KitObjects.h"

#include <algorithm>
#include <cmath>

namespace AudioKit
{
namespace
{
// The mutex is recursive, so a thread that already holds the system's lock can call a channel
// method without deadlocking.
typedef std::lock_guard<std::recursive_mutex> Guard;

bool Finite(const Vector& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
} // namespace

// Every call: the system's lock, then the voice by handle, or invalid handle.
#define CHANNEL_VOICE(v)                                  \
    if (m_System == nullptr)                              \
        return kResultInvalidHandle;                      \
    SystemObject* s = Impl(m_System);                     \
    Guard guard(s->lock);                                 \
    Voice* v = FindVoice(s, m_Handle);                    \
    if (v == nullptr)                                     \
        return kResultInvalidHandle;

Result Channel::stop()
{
    // The macro declares s, guard and v in this scope, which keeps the lock held until the method
    // returns; v must not be kept beyond that.
    CHANNEL_VOICE(v);
    EndVoice(s, *v);
    return kResultOK;
}

Result Channel::setPaused(bool paused)
{
    CHANNEL_VOICE(v);
    v->paused = paused;
    return kResultOK;
}

Result Channel::getPaused(bool* paused)
{
    CHANNEL_VOICE(v);
    if (paused == nullptr)
        return kResultInvalidParameter;
    *paused = v->paused;
    return kResultOK;
}

Result Channel::isPlaying(bool* playing)
{
    // Written before the macro, which may return early: a caller that ignores the result still
    // reads false for a dead handle. Any voice that is found counts as playing, even a paused one.
    if (playing != nullptr)
        *playing = false;
    CHANNEL_VOICE(v);
    if (playing == nullptr)
        return kResultInvalidParameter;
    *playing = true;
    return kResultOK;
}

Result Channel::setVolume(float volume)
{
    CHANNEL_VOICE(v);
    // NaN has to be refused here because std::clamp would pass it through. Infinities and other
    // values are clamped: -0.5 becomes 0 and 5000 becomes 1000.
    if (std::isnan(volume))
        return kResultInvalidParameter;
    v->volume = std::clamp(volume, 0.0f, 1000.0f);
    return kResultOK;
}

Result Channel::getVolume(float* volume)
{
    CHANNEL_VOICE(v);
    if (volume == nullptr)
        return kResultInvalidParameter;
    *volume = v->volume;
    return kResultOK;
}

Result Channel::setFrequency(float frequency)
{
    CHANNEL_VOICE(v);
    // Out-of-range values are refused rather than clamped. The limit is on the magnitude, so
    // negative frequencies are accepted down to -1000000.
    if (!std::isfinite(frequency) || std::fabs(frequency) > 1000000.0f)
        return kResultInvalidParameter;
    v->frequency = frequency;
    return kResultOK;
}

Result Channel::getFrequency(float* frequency)
{
    CHANNEL_VOICE(v);
    if (frequency == nullptr)
        return kResultInvalidParameter;
    *frequency = v->frequency;
    return kResultOK;
}

Result Channel::setPan(float pan)
{
    CHANNEL_VOICE(v);
    if (std::isnan(pan))
        return kResultInvalidParameter;
    v->pan = std::clamp(pan, -1.0f, 1.0f);
    return kResultOK;
}

Result Channel::setDelay(int kind, unsigned clockHigh, unsigned clockLow)
{
    CHANNEL_VOICE(v);
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 and low 5 give 4294967301.
    const uint64_t clock = (uint64_t(clockHigh) << 32) | clockLow;
    if (kind == kDelayStartClock)
        v->startClock = clock;
    else if (kind == kDelayEndClock)
        v->endClock = clock;
    else
        return kResultInvalidParameter;
    return kResultOK;
}

Result Channel::getDelay(int kind, unsigned* clockHigh, unsigned* clockLow)
{
    CHANNEL_VOICE(v);
    if (clockHigh == nullptr || clockLow == nullptr)
        return kResultInvalidParameter;
    uint64_t clock;
    if (kind == kDelayStartClock)
        clock = v->startClock;
    else if (kind == kDelayEndClock)
        clock = v->endClock;
    else
        return kResultInvalidParameter;
    *clockHigh = unsigned(clock >> 32);
    *clockLow = unsigned(clock & 0xFFFFFFFFu);
    return kResultOK;
}

Result Channel::setMute(bool mute)
{
    CHANNEL_VOICE(v);
    v->mute = mute;
    return kResultOK;
}

Result Channel::setPriority(int priority)
{
    CHANNEL_VOICE(v);
    if (priority < 0 || priority > 256)
        return kResultInvalidParameter;
    v->priority = priority;
    return kResultOK;
}

Result Channel::getPriority(int* priority)
{
    CHANNEL_VOICE(v);
    if (priority == nullptr)
        return kResultInvalidParameter;
    *priority = v->priority;
    return kResultOK;
}

Result Channel::setPosition(unsigned position, unsigned unit)
{
    CHANNEL_VOICE(v);
    if (v->sound == nullptr)
        return kResultUnsupported;
    SoundObject* so = v->sound;
    uint64_t frame;
    switch (unit)
    {
    case kTimeUnitPCM:
        frame = position;
        break;
    case kTimeUnitMS:
        // The product is formed in 64 bits so that long positions do not overflow. 1500 ms at a
        // rate of 44100 gives frame 66150.
        frame = uint64_t(position) * uint64_t(so->rate) / 1000;
        break;
    case kTimeUnitPCMBytes:
        // Rounds down to a whole frame: with 4 bytes per frame, byte 10 lands on frame 2. The
        // floor of 1 keeps the divisor from being zero.
        frame = position / unsigned(std::max(1, so->channels * BytesPerSample(so->format)));
        break;
    default:
        return kResultInvalidParameter;
    }
    // A position at or past the end is refused: of 100 frames, 99 is the last one accepted. Frame
    // 0 is still allowed in an empty sound, and a negative frame count skips the check.
    if (so->frames >= 0 && frame >= uint64_t(so->frames) && !(frame == 0 && so->frames == 0))
        return kResultInvalidParameter;
    if (so->stream != nullptr)
    {
        // An unprimed stream already standing at this frame needs no seek.
        if (frame == so->stream->playedFrames && v->primed == false)
            return kResultOK;
        // The seek is only requested here, then whoever waits on streamWake is woken; v->position
        // is left alone, as getPosition reads a stream's position from playedFrames.
        RequestStreamSeek(so->stream, int64_t(frame));
        s->streamWake.notify_all();
        return kResultOK;
    }
    v->position = double(frame);
    return kResultOK;
}

Result Channel::getPosition(unsigned* position, unsigned unit)
{
    CHANNEL_VOICE(v);
    if (position == nullptr)
        return kResultInvalidParameter;
    if (v->sound == nullptr)
        return kResultUnsupported;
    SoundObject* so = v->sound;
    uint64_t frame;
    if (so->stream != nullptr)
    {
        // Taken while the system's lock is held, so code that needs both must lock in this order,
        // system first and ring second, or risk a deadlock.
        std::lock_guard<std::mutex> ring(so->stream->ringLock);
        frame = so->stream->playedFrames;
        // playedFrames can run past the length, so it is folded back: 250 played of a 100-frame
        // sound reports 50. The test also avoids a modulo by zero.
        if (so->frames > 0)
            frame %= uint64_t(so->frames);
    }
    else
        frame = uint64_t(v->position);
    switch (unit)
    {
    case kTimeUnitPCM:
        *position = unsigned(frame);
        return kResultOK;
    case kTimeUnitMS:
        *position = so->rate > 0 ? unsigned(frame * 1000 / uint64_t(so->rate)) : 0;
        return kResultOK;
    case kTimeUnitPCMBytes:
        *position = unsigned(frame * unsigned(so->channels * BytesPerSample(so->format)));
        return kResultOK;
    default:
        return kResultInvalidParameter;
    }
}

Result Channel::setReverbProperties(const ChannelReverbProperties& properties)
{
    CHANNEL_VOICE(v);
    if (properties.room > 1000 || properties.direct > 1000)
        return kResultInvalidParameter;
    v->reverb = properties;
    return kResultOK;
}

Result Channel::setChannelGroup(ChannelGroup* group)
{
    CHANNEL_VOICE(v);
    // A null group means the master group, so getChannelGroup afterwards returns the master and
    // not null.
    GroupObject* g = group != nullptr ? Impl(group) : s->master;
    // The group is looked up by pointer in this system's own list, which keeps a voice from
    // joining a group the system does not hold. The master is compared separately.
    if (g != s->master && std::find(s->groups.begin(), s->groups.end(), g) == s->groups.end())
        return kResultInvalidParameter;
    v->group = g;
    return kResultOK;
}

Result Channel::getChannelGroup(ChannelGroup** group)
{
    CHANNEL_VOICE(v);
    if (group == nullptr)
        return kResultInvalidParameter;
    *group = v->group;
    return kResultOK;
}

Result Channel::set3DAttributes(const Vector* position, const Vector* velocity)
{
    CHANNEL_VOICE(v);
    // Both vectors are checked before either is stored, so a bad velocity cannot leave a new
    // position behind. A null vector keeps the old value.
    if ((position != nullptr && !Finite(*position)) || (velocity != nullptr && !Finite(*velocity)))
        return kResultInvalidParameter;
    if (position != nullptr)
        v->position3D = *position;
    if (velocity != nullptr)
        v->velocity3D = *velocity;
    return kResultOK;
}

Result Channel::set3DMinMaxDistance(float minDistance, float maxDistance)
{
    CHANNEL_VOICE(v);
    // The comparisons are written negated so that NaN, for which they are all false, is refused. A
    // finite maximum at or above the minimum also rules out an infinite minimum.
    if (!(minDistance >= 0.0f) || !(maxDistance >= minDistance) || !std::isfinite(maxDistance))
        return kResultInvalidParameter;
    v->minDistance = minDistance;
    v->maxDistance = maxDistance;
    return kResultOK;
}

Result Channel::set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume)
{
    CHANNEL_VOICE(v);
    // Requires 0 <= inside <= outside <= 360, so 90 inside with 60 outside is refused; equal
    // angles are accepted.
    if (!(insideAngle >= 0.0f && insideAngle <= 360.0f) || !(outsideAngle >= insideAngle && outsideAngle <= 360.0f) ||
        !(outsideVolume >= 0.0f && outsideVolume <= 1.0f))
        return kResultInvalidParameter;
    v->coneInside = insideAngle;
    v->coneOutside = outsideAngle;
    v->coneOutsideVolume = outsideVolume;
    return kResultOK;
}

Result Channel::set3DSpread(float degrees)
{
    CHANNEL_VOICE(v);
    if (!(degrees >= 0.0f && degrees <= 360.0f))
        return kResultInvalidParameter;
    v->spread = degrees;
    return kResultOK;
}

Result Channel::set3DPanLevel(float level)
{
    CHANNEL_VOICE(v);
    if (!(level >= 0.0f && level <= 1.0f))
        return kResultInvalidParameter;
    v->panLevel = level;
    return kResultOK;
}

Result Channel::set3DDopplerLevel(float level)
{
    CHANNEL_VOICE(v);
    if (!(level >= 0.0f && level <= 5.0f))
        return kResultInvalidParameter;
    v->dopplerLevel = level;
    return kResultOK;
}

Result Channel::getCurrentSound(Sound** sound)
{
    CHANNEL_VOICE(v);
    if (sound == nullptr)
        return kResultInvalidParameter;
    *sound = v->sound;
    return kResultOK;
}

Result Channel::setMode(unsigned mode)
{
    CHANNEL_VOICE(v);
    const unsigned loops = kModeLoopOff | kModeLoopNormal;
    const unsigned spaces = kMode2D | kMode3D;
    // Each pair of flags is exclusive, and asking for both of a pair is refused before anything
    // changes.
    if ((mode & loops) == loops || (mode & spaces) == spaces)
        return kResultInvalidParameter;
    // Bits are replaced only for a pair the caller names: passing just kModeLoopNormal keeps the
    // voice's 2D or 3D choice. Flags outside the two pairs are ignored.
    if (mode & loops)
        v->mode = (v->mode & ~loops) | (mode & loops);
    if (mode & spaces)
        v->mode = (v->mode & ~spaces) | (mode & spaces);
    // The stream keeps its own loop flag, which has to follow the voice's mode or the two would
    // disagree about looping.
    if (v->sound != nullptr && v->sound->stream != nullptr)
        v->sound->stream->loop.store((v->mode & kModeLoopNormal) != 0);
    return kResultOK;
}

Result Channel::getMode(unsigned* mode)
{
    CHANNEL_VOICE(v);
    if (mode == nullptr)
        return kResultInvalidParameter;
    *mode = v->mode;
    return kResultOK;
}

Result Channel::setUserData(void* userData)
{
    CHANNEL_VOICE(v);
    v->userData = userData;
    return kResultOK;
}

Result Channel::getUserData(void** userData)
{
    CHANNEL_VOICE(v);
    if (userData == nullptr)
        return kResultInvalidParameter;
    *userData = v->userData;
    return kResultOK;
}

#undef CHANNEL_VOICE
} // namespace AudioKit
