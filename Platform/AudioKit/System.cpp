/*
 * Creates, configures, runs and tears down the audio system. Settings that fix buffer sizes or the
 * output are accepted only before init, which allocates the mix buffers and voices, opens the
 * output and starts the stream thread if the output does not mix in step. From then on update
 * either mixes the elapsed time itself, for in-step outputs, or only watches the device list. One
 * recursive lock guards the shared state, so methods may call each other while holding it, but
 * close has to let go of it while it waits for other threads.
 */
#include "Platform/AudioKit/KitObjects.h"
#include "Platform/AudioKit/KitTestSeam.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>

namespace AudioKit
{
namespace
{
typedef std::lock_guard<std::recursive_mutex> Guard;

double MonotonicSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool Finite(const Vector& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Shared by close and by an init whose output did not open. The pointers and the bus list are
// reset so that nothing keeps a freed buffer and a later init starts afresh.
void FreeMixBuffers(SystemObject* s)
{
    for (float* bus : s->busBuffers)
        KitFree(bus, kMemoryDSPBuffer);
    s->busBuffers.clear();
    KitFree(s->voiceBuffer, kMemoryDSPBuffer);
    KitFree(s->sourceBuffer, kMemoryDSPBuffer);
    KitFree(s->reverbSend, kMemoryDSPBuffer);
    s->voiceBuffer = s->sourceBuffer = s->reverbSend = nullptr;
    DestroyUnitProcessor(s->sharedReverb);
    s->sharedReverb = nullptr;
}

// The in-step outputs: mix `frames` in chunks, each after the streams were
// brought up to date, so what is heard does not depend on thread timing.
void MixInStep(SystemObject* s, uint64_t frames)
{
    KitVector<float> chunk(size_t(s->blockLength) * unsigned(s->outputChannels));
    while (frames > 0)
    {
        // 2500 frames with a block length of 1024 are mixed as 1024, 1024 and 452.
        unsigned n = unsigned(std::min<uint64_t>(frames, s->blockLength));
        FillStreams(s);
        {
            Guard guard(s->lock);
            // The lock is free between chunks, so the system may have been closed since the last
            // one; the mix buffers would then be gone.
            if (!s->initialised)
                return;
            MixFrames(s, chunk.data(), n);
            s->output->Write(chunk.data(), n);
        }
        frames -= n;
    }
    Guard guard(s->lock);
    // close sets the output to null, so it is checked again under the lock.
    if (s->output != nullptr)
        s->output->Flush();
}
} // namespace

// 0 means the mode has no fixed channel count here; setSpeakerMode relies on that to refuse
// unknown values.
int SpeakerModeChannels(int speakerMode)
{
    switch (speakerMode)
    {
    case kSpeakerModeMono:
        return 1;
    case kSpeakerModeStereo:
    case kSpeakerModeProLogic:
        return 2;
    case kSpeakerModeQuad:
        return 4;
    case kSpeakerModeSurround:
        return 5;
    case kSpeakerMode5Point1:
        return 6;
    case kSpeakerMode7Point1:
        return 8;
    default:
        return 0;
    }
}

Result CreateSystem(System** system)
{
    if (system == nullptr)
        return kResultInvalidParameter;
    NoteSystemCreated();
    SystemObject* s = KitNew<SystemObject>(kMemoryNormal);
    // The master group exists from creation, before init, and is not entered in the groups list.
    // That is why System::release deletes it separately.
    s->master = KitNew<GroupObject>(kMemoryNormal);
    s->master->system = s;
    s->master->name = "ChannelGroup master";
    *system = s;
    return kResultOK;
}

Result System::release()
{
    SystemObject* s = Impl(this);
    // Closing comes first, so that no mixer or stream thread is running while the objects below
    // are freed.
    close();
    // Each release takes its object off the list, which is what ends these loops. Groups go before
    // the master because a released group hands its children and voices over to it.
    while (!s->sounds.empty())
        s->sounds.back()->release();
    while (!s->units.empty())
        s->units.back()->release();
    while (!s->reverbs.empty())
        s->reverbs.back()->release();
    while (!s->groups.empty())
        s->groups.back()->release();
    KitDelete(s->master, kMemoryNormal);
    ShutdownSDLAudio(s);
    KitDelete(s, kMemoryNormal);
    NoteSystemReleased();
    return kResultOK;
}

Result System::setOutput(int output)
{
    SystemObject* s = Impl(this);
    Guard guard(s->lock);
    if (s->initialised)
        return kResultInitialized;
    if (output != kOutputAutoDetect && output != kOutputNoSound && output != kOutputWavWriter &&
        output != kOutputNoSoundInStep)
        return kResultInvalidParameter;
    s->outputType = output;
    return kResultOK;
}

Result System::getOutput(int* output)
{
    if (output == nullptr)
        return kResultInvalidParameter;
    Guard guard(Impl(this)->lock);
    *output = Impl(this)->outputType;
    return kResultOK;
}

Result System::setOutputFile(const char* path)
{
    SystemObject* s = Impl(this);
    Guard guard(s->lock);
    if (s->initialised)
        return kResultInitialized;
    if (path == nullptr || *path == 0)
        return kResultInvalidParameter;
    s->outputFile = path;
    return kResultOK;
}

// May be called with the lock already held, as setDriver and getDriverCaps do; the lock is
// recursive.
Result System::getNumDrivers(int* count)
{
    if (count == nullptr)
        return kResultInvalidParameter;
    SystemObject* s = Impl(this);
    Guard guard(s->lock);
    // The outputs without a device have one driver of their own.
    *count = s->outputType == kOutputAutoDetect ? CountSDLDrivers(s) : 1;
    return kResultOK;
}

Result System::getDriver(int* driver)
{
    if (driver == nullptr)
        return kResultInvalidParameter;
    Guard guard(Impl(this)->lock);
    *driver = Impl(this)->driver;
    return kResultOK;
}

Result System::setDriver(int driver)
{
    SystemObject* s = Impl(this);
    Guard guard(s->lock);
    int count = 0;
    getNumDrivers(&count);
    // Driver 0 is accepted even when no device is present, so with a count of 0 only 0 passes, and
    // with a count of 3 the values 0 to 2 do.
    if (driver < 0 || driver >= std::max(count, 1))
        return kResultInvalidParameter;
    s->driver = driver;
    if (s->initialised && s->outputType == kOutputAutoDetect)
    {
        // A running device moves to the new driver.
        s->output->Close();
        return s->output->Open(s);
    }
    return kResultOK;
}

Result System::getDriverCaps(int driver, unsigned* capabilities, int* outputRate, int* speakerMode)
{
    SystemObject* s = Impl(this);
    Guard guard(s->lock);
    int count = 0;
    getNumDrivers(&count);
    // As in setDriver, driver 0 can be asked about when there are no devices. It then gets the
    // defaults below, 44100 Hz stereo, as do the outputs without a device.
    if (driver < 0 || (driver >= count && !(count == 0 && driver == 0)))
        return kResultInvalidParameter;
    int rate = 44100;
    int mode = kSpeakerModeStereo;
    if (s->outputType == kOutputAutoDetect && count > 0)
        mode = SDLDriverSpeakerMode(driver, &rate);
    if (capabilities != nullptr)
        *capabilities = 0;
    if (outputRate != nullptr)
        *outputRate = rate;
    if (speakerMode != nullptr)
        *speakerMode = mode;
    return kResultOK;
}

Result System::setSpeakerMode(int speakerMode)
{
    SystemObject* s = Impl(this);
    Guard guard(s->lock);
    if (s->initialised)
        return kResultInitialized;
    // Checked before the channel count, which is 0 for this mode too, so that the caller is told
    // it is unsupported and not that the parameter is invalid.
    if (speakerMode == kSpeakerModeRaw)
        return kResultUnsupported;
    if (SpeakerModeChannels(speakerMode) == 0)
        return kResultInvalidParameter;
    s->speakerMode = speakerMode;
    return kResultOK;
}

Result System::getSpeakerMode(int* speakerMode)
{
    if (speakerMode == nullptr)
        return kResultInvalidParameter;
    Guard guard(Impl(this)->lock);
    *speakerMode = Impl(this)->speakerMode;
    return kResultOK;
}

Result System::setSoftwareFormat(int sampleRate, int maxInputChannels)
{
    SystemObject* s = Impl(this);
    Guard guard(s->lock);
    if (s->initialised)
        return kResultInitialized;
    if (sampleRate < 8000 || sampleRate > 192000 || maxInputChannels < 1 || maxInputChannels > 16)
        return kResultInvalidParameter;
    s->rate = sampleRate;
    s->maxInputChannels = maxInputChannels;
    return kResultOK;
}

// Each out pointer may be null to skip that value. The sample format is fixed at 32-bit float, and
// the channel count is derived from the speaker mode just as init does it, so it is right before
// init as well.
Result System::getSoftwareFormat(int* sampleRate, int* format, int* outputChannels, int* maxInputChannels,
                                 int* bits)
{
    SystemObject* s = Impl(this);
    Guard guard(s->lock);
    if (sampleRate != nullptr)
        *sampleRate = s->rate;
    if (format != nullptr)
        *format = kFormatPCMFloat;
    if (outputChannels != nullptr)
        *outputChannels = SpeakerModeChannels(s->speakerMode);
    if (maxInputChannels != nullptr)
        *maxInputChannels = s->maxInputChannels;
    if (bits != nullptr)
        *bits = 32;
    return kResultOK;
}

Result System::setDSPBufferSize(unsigned length, int count)
{
    SystemObject* s = Impl(this);
    Guard guard(s->lock);
    // init sizes the mix buffers from the block length, so it must not change while they exist.
    if (s->initialised)
        return kResultInitialized;
    if (length < 64 || length > 16384 || count < 2 || count > 16)
        return kResultInvalidParameter;
    s->blockLength = length;
    s->blockCount = count;
    return kResultOK;
}

Result System::getDSPBufferSize(unsigned* length, int* count)
{
    SystemObject* s = Impl(this);
    Guard guard(s->lock);
    if (length != nullptr)
        *length = s->blockLength;
    if (count != nullptr)
        *count = s->blockCount;
    return kResultOK;
}

// The size is kept in bytes whatever unit it was given in. This one may also be set while the
// system is running.
Result System::setStreamBufferSize(unsigned size, unsigned unit)
{
    SystemObject* s = Impl(this);
    Guard guard(s->lock);
    if (size < 1024 || size > (64u << 20))
        return kResultInvalidParameter;
    switch (unit)
    {
    case kTimeUnitRawBytes:
    case kTimeUnitPCMBytes:
        s->streamBufferBytes = size;
        return kResultOK;
    case kTimeUnitPCM:
        // Four bytes a frame: 16384 frames become 65536 bytes. The largest accepted size times
        // four still fits in 32 bits.
        s->streamBufferBytes = size * 4;
        return kResultOK;
    case kTimeUnitMS:
        // 441 / 10 frames a millisecond is 44100 a second, so 2000 ms gives 88200 frames or 352800
        // bytes. The product is formed in 64 bits because large sizes would overflow 32, and the
        // result is capped at 64 MiB.
        s->streamBufferBytes = unsigned(std::min<uint64_t>(uint64_t(size) * 441 / 10 * 4, 64u << 20));
        return kResultOK;
    default:
        return kResultInvalidParameter;
    }
}

Result System::init(int maxChannels, unsigned flags, const DriverData* driverData)
{
    SystemObject* s = Impl(this);
    Guard guard(s->lock);
    if (s->initialised)
        return kResultInitialized;
    if (maxChannels < 1 || maxChannels > 4095)
        return kResultInvalidParameter;
    // Tested before anything is allocated, so there is nothing to undo when no device is found.
    if (s->outputType == kOutputAutoDetect && CountSDLDrivers(s) == 0)
        return kResultOutputInit;
    s->initFlags = flags;
    s->driverData = driverData != nullptr ? *driverData : DriverData();
    s->outputChannels = SpeakerModeChannels(s->speakerMode);
    s->voices.assign(size_t(maxChannels), Voice());
    const size_t block = size_t(s->blockLength) * unsigned(s->outputChannels);
    s->voiceBuffer = static_cast<float*>(KitAlloc(sizeof(float) * block * 2, kMemoryDSPBuffer));
    s->sourceBuffer = static_cast<float*>(KitAlloc(sizeof(float) * block, kMemoryDSPBuffer));
    s->reverbSend = static_cast<float*>(KitAlloc(sizeof(float) * block, kMemoryDSPBuffer));
    s->sharedReverb = CreateUnitProcessor(kDSPReverb, s->rate);
    s->dspClock = 0;
    s->inStepSeconds = 0.0;
    s->inStepFrames = 0;
    // A negative time means that update has not run yet, so the first call counts no time of its
    // own.
    s->lastUpdateTime = -1.0;
    s->output = CreateOutput(s);
    // The mixer may run as soon as the output opens.
    s->initialised = true;
    Result result = s->output->Open(s);
    if (result != kResultOK)
    {
        // Undo all of the above, so that the system is as it was before the call and init can be
        // tried again, for example with another output.
        s->initialised = false;
        s->output->Close();
        KitDelete(s->output, kMemoryNormal);
        s->output = nullptr;
        FreeMixBuffers(s);
        s->voices.clear();
        return result;
    }
    // In-step outputs get no thread: MixInStep fills the streams itself before each chunk.
    if (!s->output->InStep())
        StartStreamThread(s);
    if (s->outputType == kOutputAutoDetect)
        s->lastDeviceCount = SDLDeviceCount(s);
    return kResultOK;
}

Result System::getDriverData(DriverData* driverData)
{
    if (driverData == nullptr)
        return kResultInvalidParameter;
    Guard guard(Impl(this)->lock);
    *driverData = Impl(this)->driverData;
    return kResultOK;
}

Result System::close()
{
    SystemObject* s = Impl(this);
    Output* output;
    {
        Guard guard(s->lock);
        // Closing a system that is not running succeeds, which lets release call this without
        // asking.
        if (!s->initialised)
            return kResultOK;
        // Cleared first, under the lock, so that an update or in-step mix that gets the lock from
        // here on stops instead of using the output.
        s->initialised = false;
        output = s->output;
    }
    // The output's thread takes the lock to mix: close it without holding it.
    output->Close();
    // Also done without the lock, since the stream thread needs it to finish its pass. Only when
    // both threads are done are the voices ended and the buffers freed.
    StopStreamThread(s);
    Guard guard(s->lock);
    for (Voice& v : s->voices)
        EndVoice(s, v);
    KitDelete(s->output, kMemoryNormal);
    s->output = nullptr;
    FreeMixBuffers(s);
    s->voices.clear();
    return kResultOK;
}

Result System::update(double elapsedSeconds)
{
    SystemObject* s = Impl(this);
    uint64_t frames = 0;
    bool inStep;
    SystemCallback callback = nullptr;
    {
        Guard guard(s->lock);
        if (!s->initialised)
            return kResultNotInitialized;
        double now = MonotonicSeconds();
        // A negative, NaN or infinite time asks for the measured time since the last update. The
        // negated comparison is what catches NaN.
        if (!(elapsedSeconds >= 0.0) || !std::isfinite(elapsedSeconds))
            elapsedSeconds = s->lastUpdateTime < 0.0 ? 0.0 : now - s->lastUpdateTime;
        s->lastUpdateTime = now;
        inStep = s->output->InStep();
        if (inStep)
        {
            s->inStepSeconds += elapsedSeconds;
            // The target comes from the total time, so rounding errors do not add up. At 44100 Hz,
            // steps of 0.016 s are 705.6 frames each; the totals round to 706, 1411 and 2117,
            // which gives 706, 705 and 706 frames. Rounding each step alone would give 706 every
            // time and drift ahead.
            uint64_t target = uint64_t(std::llround(s->inStepSeconds * s->rate));
            frames = target > s->inStepFrames ? target - s->inStepFrames : 0;
            s->inStepFrames += frames;
        }
        if (s->outputType == kOutputAutoDetect)
        {
            int count = SDLDeviceCount(s);
            if (s->lastDeviceCount >= 0 && count != s->lastDeviceCount)
                callback = s->callback;
            s->lastDeviceCount = count;
        }
    }
    if (inStep)
        MixInStep(s, frames);
    // Called after the lock is released, so the callback does not hold up the mixer or other
    // threads while it runs.
    if (callback != nullptr)
        callback(this, kSystemCallbackDeviceListChanged, nullptr, nullptr);
    return kResultOK;
}

Result System::setCallback(SystemCallback callback)
{
    Guard guard(Impl(this)->lock);
    Impl(this)->callback = callback;
    return kResultOK;
}

Result System::set3DRolloffCallback(RolloffCallback callback)
{
    Guard guard(Impl(this)->lock);
    Impl(this)->rolloff = callback;
    return kResultOK;
}

Result System::set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale)
{
    // Doppler and rolloff scales may be 0, the distance factor may not. The comparisons are
    // negated so that NaN fails them.
    if (!(dopplerScale >= 0.0f) || !(distanceFactor > 0.0f) || !(rolloffScale >= 0.0f) ||
        !std::isfinite(dopplerScale) || !std::isfinite(distanceFactor) || !std::isfinite(rolloffScale))
        return kResultInvalidParameter;
    SystemObject* s = Impl(this);
    Guard guard(s->lock);
    s->dopplerScale = dopplerScale;
    s->distanceFactor = distanceFactor;
    s->rolloffScale = rolloffScale;
    return kResultOK;
}

Result System::set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity,
                                       const Vector* forward, const Vector* up)
{
    if (listener != 0)
        return kResultInvalidParameter;
    // All vectors are checked before one is stored, so a refused call changes nothing. A null
    // vector keeps its present value.
    if ((position != nullptr && !Finite(*position)) || (velocity != nullptr && !Finite(*velocity)) ||
        (forward != nullptr && !Finite(*forward)) || (up != nullptr && !Finite(*up)))
        return kResultInvalidParameter;
    SystemObject* s = Impl(this);
    Guard guard(s->lock);
    if (position != nullptr)
        s->listenerPosition = *position;
    if (velocity != nullptr)
        s->listenerVelocity = *velocity;
    if (forward != nullptr)
        s->listenerForward = *forward;
    if (up != nullptr)
        s->listenerUp = *up;
    return kResultOK;
}

// Splits the 64-bit clock into two halves, both taken under one lock so that they belong together.
// A clock of 4294967301 gives 1 and 5.
Result System::getDSPClock(unsigned* clockHigh, unsigned* clockLow)
{
    if (clockHigh == nullptr || clockLow == nullptr)
        return kResultInvalidParameter;
    SystemObject* s = Impl(this);
    Guard guard(s->lock);
    *clockHigh = unsigned(s->dspClock >> 32);
    *clockLow = unsigned(s->dspClock & 0xFFFFFFFFu);
    return kResultOK;
}

Result System::setMasterTap(MasterTapCallback callback, void* userData)
{
    SystemObject* s = Impl(this);
    // The callback and its user data change together under the lock, so a mixer holding it cannot
    // pair one with the other's old value.
    Guard guard(s->lock);
    s->tap = callback;
    s->tapUserData = userData;
    return kResultOK;
}

// Needs no lock: the group is set when the system is created and stays until the system is
// released.
Result System::getMasterChannelGroup(ChannelGroup** group)
{
    if (group == nullptr)
        return kResultInvalidParameter;
    *group = Impl(this)->master;
    return kResultOK;
}

namespace
{
std::atomic<bool> g_FailNextChannelGroup{false};
}

void TestSeam::FailNextChannelGroupCreation()
{
    g_FailNextChannelGroup.store(true);
}

Result System::createChannelGroup(const char* name, ChannelGroup** group)
{
    if (group == nullptr)
        return kResultInvalidParameter;
    // The exchange clears the flag, so one request fails exactly one creation, on whichever system
    // comes next. A null group pointer is refused before this and does not use the request up.
    if (g_FailNextChannelGroup.exchange(false))
        return kResultMemory;
    SystemObject* s = Impl(this);
    Guard guard(s->lock);
    GroupObject* g = KitNew<GroupObject>(kMemoryNormal);
    g->system = s;
    g->name = name != nullptr ? name : "";
    // New groups mix into the master group until added elsewhere.
    g->parent = s->master;
    s->master->children.push_back(g);
    // children is the mixing tree, while groups lists what release has to free.
    s->groups.push_back(g);
    *group = g;
    return kResultOK;
}

// Counts the voices in use. There are none before init or after close, so the answer is then 0 and
// not an error.
Result System::getChannelsPlaying(int* count)
{
    if (count == nullptr)
        return kResultInvalidParameter;
    SystemObject* s = Impl(this);
    Guard guard(s->lock);
    *count = int(std::count_if(s->voices.begin(), s->voices.end(), [](const Voice& v) { return v.used; }));
    return kResultOK;
}
} // namespace AudioKit
