#pragma once

// The audio kit as the engine's audio calls it: System, ChannelGroup,
// Channel, Sound, DSP and Reverb. Platform/AudioKit implements it as a
// software mixer (the engine links it, and never includes its insides).
// Sounds decode with
// libsndfile (WAV, AIFF, FLAC, Ogg Vorbis, MPEG) and libopenmpt (trackers);
// the mix is heard through an SDL2 audio device, or goes nowhere (no sound),
// or is made in step with System::update into nothing or into a WAV file.
//
// Every call returns a Result (0 success). Calls are safe from any thread:
// one lock guards the mixer state and is held only for the change itself, so
// the mixer thread never waits on work of the caller. The mixer thread runs
// the roll-off callback and custom unit read callbacks; the stream thread
// runs file and PCM callbacks of streams.

#include <cstdint>

namespace AudioKit
{
typedef int Result;
enum : int
{
    kResultOK = 0,
    kResultCouldNotSeek = 20,
    kResultEndOfFile = 22,
    kResultFormat = 25,
    kResultInitialized = 28,
    kResultNotInitialized = 29,
    kResultInvalidHandle = 36,
    kResultInvalidParameter = 37,
    kResultMemory = 43,
    kResultNotReady = 54,
    kResultOutputInit = 60,
    kResultChannelAlloc = 7,
    kResultFileNotFound = 23,
    kResultFileBad = 19,
    kResultUnsupported = 76,
};
// The kit's text for a result: 0-95 have one each, anything else
// "Unknown error.".
const char* ResultText(Result result);

// Mode bits of sounds and channels.
enum : unsigned
{
    kModeLoopOff = 0x1,
    kModeLoopNormal = 0x2,
    kMode2D = 0x8,
    kMode3D = 0x10,
    kModeSoftware = 0x40,
    kModeCreateStream = 0x80,
    kModeCreateSample = 0x100,
    kModeCreateCompressedSample = 0x200,
    kModeOpenUser = 0x400,
    kModeOpenMemory = 0x800,
    kModeOpenRaw = 0x1000,
    kModeAccurateTime = 0x4000,
    kModeMPEGSearch = 0x8000,
    kModeUnicode = 0x1000000,
    kModeIgnoreTags = 0x2000000,
    kModeCustomRolloff = 0x4000000,
};

// Sound types, as decoded or suggested.
enum : int
{
    kSoundTypeUnknown = 0,
    kSoundTypeAIFF = 2,
    kSoundTypeFLAC = 6,
    kSoundTypeIT = 10,
    kSoundTypeMOD = 12,
    kSoundTypeMPEG = 13,
    kSoundTypeOggVorbis = 14,
    kSoundTypeRaw = 16,
    kSoundTypeS3M = 17,
    kSoundTypeUser = 19,
    kSoundTypeWAV = 20,
    kSoundTypeXM = 21,
    kSoundTypeAudioQueue = 24,
};

// Sample formats of decoded data.
enum : int
{
    kFormatNone = 0,
    kFormatPCM8 = 1,
    kFormatPCM16 = 2,
    kFormatPCM24 = 3,
    kFormatPCM32 = 4,
    kFormatPCMFloat = 5,
};
int BytesPerSample(int format);

// Units of lengths and positions.
enum : unsigned
{
    kTimeUnitMS = 1,
    kTimeUnitPCM = 2,
    kTimeUnitPCMBytes = 4,
    kTimeUnitRawBytes = 8,
};

// Outputs. Auto-detect is the SDL2 device; the two in-step outputs mix
// exactly (seconds given to update) x rate frames in System::update.
enum : int
{
    kOutputAutoDetect = 0,
    kOutputNoSound = 2,
    kOutputWavWriter = 3,
    kOutputNoSoundInStep = 4,
};

// Speaker modes: 0 raw (not mixed by this kit), 1 mono, 2 stereo, 3 quad,
// 4 surround (5 channels), 5 5.1, 6 7.1, 7 a stereo surround encoding.
enum : int
{
    kSpeakerModeRaw = 0,
    kSpeakerModeMono = 1,
    kSpeakerModeStereo = 2,
    kSpeakerModeQuad = 3,
    kSpeakerModeSurround = 4,
    kSpeakerMode5Point1 = 5,
    kSpeakerMode7Point1 = 6,
    kSpeakerModeProLogic = 7,
};
int SpeakerModeChannels(int speakerMode);

// Delay kinds of Channel::setDelay.
enum : int
{
    kDelayStartClock = 1,
    kDelayEndClock = 2,
};

// Built-in unit types.
enum : int
{
    kDSPLowPass = 3,
    kDSPHighPass = 5,
    kDSPEcho = 6,
    kDSPDistortion = 8,
    kDSPChorus = 12,
    kDSPReverb = 17,
};

// Memory types handed to the allocator callbacks.
enum : unsigned
{
    kMemoryNormal = 0x10,
    kMemoryStreamFile = 0x1,
    kMemoryStreamDecode = 0x2,
    kMemorySampleData = 0x4,
    kMemoryDSPBuffer = 0x8,
    kMemoryAll = 0xFFFFFFFF,
};

// System callback types.
enum : int
{
    kSystemCallbackDeviceListChanged = 0,
};

// Init flags.
enum : unsigned
{
    kInitProfile = 0x20,
};

struct Vector
{
    float x = 0, y = 0, z = 0;
};

class System;
class Sound;
class ChannelGroup;
class DSP;
class Reverb;
class Channel;

typedef void* (*MemoryAllocCallback)(unsigned size, unsigned type);
typedef void* (*MemoryReallocCallback)(void* ptr, unsigned size, unsigned type);
typedef void (*MemoryFreeCallback)(void* ptr, unsigned type);

typedef Result (*FileOpenCallback)(const char* name, int unicode, unsigned* fileSize, void** handle,
                                   void** userData);
typedef Result (*FileCloseCallback)(void* handle, void* userData);
typedef Result (*FileReadCallback)(void* handle, void* buffer, unsigned sizeBytes, unsigned* bytesRead,
                                   void* userData);
typedef Result (*FileSeekCallback)(void* handle, unsigned position, void* userData);

// PCM callbacks of user-created sounds: fill dataBytes bytes of the sound's
// format, or move the reading position.
typedef Result (*PCMReadCallback)(Sound* sound, void* data, unsigned dataBytes);
typedef Result (*PCMSetPositionCallback)(Sound* sound, int subsound, unsigned position, unsigned unit);

typedef Result (*SystemCallback)(System* system, int type, void* data1, void* data2);
// (channel, distance) -> gain, for channels in custom roll-off mode.
typedef float (*RolloffCallback)(Channel channel, float distance);

// Gives the allocator every later kit allocation whose type is in typeMask.
// Only before the first System is created.
Result InitializeMemory(MemoryAllocCallback alloc, MemoryReallocCallback realloc, MemoryFreeCallback free,
                        unsigned typeMask);
// Kept for the engine's set-up; this build has no debug output.
Result SetDebugLevel(int level);

Result CreateSystem(System** system);

// What createSound may be told besides the name or memory.
struct CreateSoundInfo
{
    int size = sizeof(CreateSoundInfo);
    // Bytes of the memory block, of the file from fileOffset, or of the
    // user-created sound's data.
    unsigned length = 0;
    unsigned fileOffset = 0;
    int channels = 0;
    int defaultFrequency = 0;
    int format = kFormatNone;
    // Frames decoded per stream fill.
    unsigned decodeBufferSize = 0;
    int suggestedType = kSoundTypeUnknown;
    PCMReadCallback pcmRead = nullptr;
    PCMSetPositionCallback pcmSetPosition = nullptr;
    FileOpenCallback fileOpen = nullptr;
    FileCloseCallback fileClose = nullptr;
    FileReadCallback fileRead = nullptr;
    FileSeekCallback fileSeek = nullptr;
    void* userData = nullptr;
    // 0 hardware first, 1 software only; the mixer is software either way.
    int codecPolicy = 0;
};

// Platform data given to init: the phone's audio session settings, kept for
// the caller to read back.
struct DriverData
{
    int sessionCategory = 1;
    bool forceSpeakerOutput = false;
    bool forceMixingWithOthers = true;
};

// A channel's reverb send: levels in millibels, room -10000 mutes the send.
struct ChannelReverbProperties
{
    int direct = 0;
    int room = 0;
    unsigned flags = 0;
};

// A reverb environment: gains in millibels, times in seconds, references in
// Hz, diffusion and density in percent.
struct ReverbProperties
{
    int instance = 0;
    int environment = -1;
    float environmentDiffusion = 1.0f;
    int room = -1000;
    int roomHF = -100;
    int roomLF = 0;
    float decayTime = 1.49f;
    float decayHFRatio = 0.83f;
    float decayLFRatio = 1.0f;
    int reflections = -2602;
    float reflectionsDelay = 0.007f;
    int reverb = 200;
    float reverbDelay = 0.011f;
    float modulationTime = 0.25f;
    float modulationDepth = 0.0f;
    float hfReference = 5000.0f;
    float lfReference = 250.0f;
    float diffusion = 100.0f;
    float density = 100.0f;
    unsigned flags = 0x33F;
};
// Presets 0 (off) and 1-26: the I3DL2 environments, generic to psychotic.
enum : int
{
    kReverbPresetCount = 27
};
bool GetReverbPreset(int index, ReverbProperties* properties);

// What a custom unit's read callback gets first.
struct DSPState
{
    DSP* instance = nullptr;
};
typedef Result (*DSPReadCallback)(DSPState* state, float* in, float* out, unsigned length, int inChannels,
                                  int outChannels);

struct DSPDescription
{
    char name[32] = {};
    unsigned version = 0;
    // 0: as many as the input.
    int channels = 0;
    DSPReadCallback read = nullptr;
    void* userData = nullptr;
};

// A playing voice by index and generation: a channel that ended or whose slot
// was reused answers kResultInvalidHandle.
class Channel
{
public:
    Channel() = default;
    bool IsNull() const { return m_Handle == 0; }
    bool operator==(const Channel& other) const { return m_System == other.m_System && m_Handle == other.m_Handle; }
    bool operator!=(const Channel& other) const { return !(*this == other); }

    Result stop();
    Result setPaused(bool paused);
    Result getPaused(bool* paused);
    Result isPlaying(bool* playing);
    Result setVolume(float volume);
    Result getVolume(float* volume);
    Result setFrequency(float frequency);
    Result getFrequency(float* frequency);
    // -1 left to 1 right.
    Result setPan(float pan);
    Result setDelay(int kind, unsigned clockHigh, unsigned clockLow);
    Result getDelay(int kind, unsigned* clockHigh, unsigned* clockLow);
    Result setMute(bool mute);
    // 0 most important to 256 least.
    Result setPriority(int priority);
    Result getPriority(int* priority);
    Result setPosition(unsigned position, unsigned unit);
    Result getPosition(unsigned* position, unsigned unit);
    Result setReverbProperties(const ChannelReverbProperties& properties);
    Result setChannelGroup(ChannelGroup* group);
    Result getChannelGroup(ChannelGroup** group);
    Result set3DAttributes(const Vector* position, const Vector* velocity);
    Result set3DMinMaxDistance(float minDistance, float maxDistance);
    Result set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume);
    // Degrees: 0 a point, 360 everywhere.
    Result set3DSpread(float degrees);
    // 0 pans as 2D, 1 fully by position.
    Result set3DPanLevel(float level);
    Result set3DDopplerLevel(float level);
    Result getCurrentSound(Sound** sound);
    Result setMode(unsigned mode);
    Result getMode(unsigned* mode);
    Result setUserData(void* userData);
    Result getUserData(void** userData);

private:
    friend class System;
    friend struct Kit;
    System* m_System = nullptr;
    uint32_t m_Handle = 0;
};

class Sound
{
public:
    Result release();
    Result setMode(unsigned mode);
    Result getMode(unsigned* mode);
    Result getFormat(int* type, int* format, int* channels, int* bits);
    Result getDefaults(float* frequency, float* volume, float* pan, int* priority);
    Result getLength(unsigned* length, unsigned unit);
    // A byte range of decoded sample data; outside the sound: nothing is
    // locked and kResultInvalidParameter.
    Result lock(unsigned offset, unsigned length, void** part1, void** part2, unsigned* length1,
                unsigned* length2);
    Result unlock(void* part1, void* part2, unsigned length1, unsigned length2);
    Result setUserData(void* userData);
    Result getUserData(void** userData);

protected:
    Sound() = default;
    ~Sound() = default;
};

class ChannelGroup
{
public:
    Result release();
    Result addGroup(ChannelGroup* child);
    Result addDSP(DSP* unit);
    Result setVolume(float volume);
    Result getVolume(float* volume);
    Result getName(char* name, int length);

protected:
    ChannelGroup() = default;
    ~ChannelGroup() = default;
};

class DSP
{
public:
    Result release();
    Result setParameter(int index, float value);
    Result getParameter(int index, float* value);
    Result setActive(bool active);
    Result getActive(bool* active);
    Result setBypass(bool bypass);
    Result getBypass(bool* bypass);
    // Takes the unit out of the chain it is in.
    Result remove();
    Result getUserData(void** userData);
    Result setUserData(void* userData);
    Result getType(int* type);

protected:
    DSP() = default;
    ~DSP() = default;
};

class Reverb
{
public:
    Result release();
    Result set3DAttributes(const Vector* position, float minDistance, float maxDistance);
    Result setProperties(const ReverbProperties& properties);
    Result getProperties(ReverbProperties* properties);
    Result setActive(bool active);
    Result getActive(bool* active);

protected:
    Reverb() = default;
    ~Reverb() = default;
};

// Receives every mixed block of the master output (mixer thread).
typedef void (*MasterTapCallback)(const float* interleaved, unsigned frames, int channels, void* userData);

// The master limiter looks this many frames ahead: what is mixed at DSP
// clock t reaches the output and the tap at t + kMasterLookAheadFrames.
constexpr unsigned kMasterLookAheadFrames = 64;
// A channel's sound fades in over its first frames (about 1.5 ms at
// 44.1 kHz): too short to blunt a hit, long enough that a sound starting
// away from zero starts without a click. A unit's output is its own.
constexpr unsigned kOnsetFadeFrames = 64;

class System
{
public:
    Result release();
    Result setOutput(int output);
    Result getOutput(int* output);
    // The file the WAV writer writes; before init.
    Result setOutputFile(const char* path);
    Result getNumDrivers(int* count);
    Result getDriver(int* driver);
    Result setDriver(int driver);
    Result getDriverCaps(int driver, unsigned* capabilities, int* outputRate, int* speakerMode);
    Result setSpeakerMode(int speakerMode);
    Result getSpeakerMode(int* speakerMode);
    Result setSoftwareFormat(int sampleRate, int maxInputChannels);
    Result getSoftwareFormat(int* sampleRate, int* format, int* outputChannels, int* maxInputChannels, int* bits);
    Result setDSPBufferSize(unsigned length, int count);
    Result getDSPBufferSize(unsigned* length, int* count);
    Result setStreamBufferSize(unsigned size, unsigned unit);
    Result init(int maxChannels, unsigned flags, const DriverData* driverData);
    Result getDriverData(DriverData* driverData);
    Result close();
    // Once per frame: device changes become the system callback here, and
    // the in-step outputs mix elapsedSeconds x rate frames (negative: the
    // time since the last update).
    Result update(double elapsedSeconds = -1.0);

    Result setCallback(SystemCallback callback);
    Result set3DRolloffCallback(RolloffCallback callback);
    Result set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale);
    Result set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity,
                                   const Vector* forward, const Vector* up);
    Result getDSPClock(unsigned* clockHigh, unsigned* clockLow);
    Result setMasterTap(MasterTapCallback callback, void* userData);

    Result createSound(const char* nameOrData, unsigned mode, const CreateSoundInfo* info, Sound** sound);
    Result playSound(int channelIndex, Sound* sound, bool paused, Channel* channel);
    Result playDSP(int channelIndex, DSP* unit, bool paused, Channel* channel);
    Result getMasterChannelGroup(ChannelGroup** group);
    Result createChannelGroup(const char* name, ChannelGroup** group);
    Result createDSPByType(int type, DSP** unit);
    Result createDSP(const DSPDescription* description, DSP** unit);
    Result createReverb(Reverb** reverb);
    Result getChannelsPlaying(int* count);

protected:
    System() = default;
    ~System() = default;
};
} // namespace AudioKit
