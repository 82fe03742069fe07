#pragma once

// The kit's objects behind the public classes, shared by the API, the mixer
// and the outputs. Everything here is guarded by SystemObject::lock unless a
// field says otherwise.

#include "Runtime/Audio/AudioKit.h"
#include "Platform/AudioKit/DSPUnits.h"
#include "Platform/AudioKit/KitMemory.h"
#include "Platform/AudioKit/SoundDecoder.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace AudioKit
{
struct SystemObject;
struct DSPObject;

template <class T>
using KitVector = std::vector<T, KitAllocator<T>>;

struct GroupObject : ChannelGroup
{
    SystemObject* system = nullptr;
    std::string name;
    GroupObject* parent = nullptr;
    KitVector<GroupObject*> children;
    KitVector<DSPObject*> units;
    float volume = 1.0f;
    // Voices routed here, gathered for each mixed chunk.
    KitVector<int> voices;
};

struct DSPObject : DSP
{
    SystemObject* system = nullptr;
    // A built-in type, or 0 for a unit with a read callback.
    int type = 0;
    float parameters[kMaxUnitParameters] = {};
    int parameterCount = 0;
    UnitProcessor* processor = nullptr;
    DSPDescription description;
    DSPState state;
    std::atomic<void*> userData{nullptr};
    bool active = true;
    bool bypass = false;
    GroupObject* group = nullptr;
};

struct ReverbObject : Reverb
{
    SystemObject* system = nullptr;
    Vector position;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    ReverbProperties properties;
    bool active = true;
};

// A stream's decoder and the ring of decoded frames the mixer reads. The
// stream thread (or the in-step mixer before a chunk) fills it; fields say
// which lock guards them.
struct StreamState
{
    Decoder* decoder = nullptr;        // decodeLock
    bool released = false;             // decodeLock
    uint32_t appliedSeek = 0;          // decodeLock
    std::mutex decodeLock;
    std::mutex ringLock;
    float* ring = nullptr;             // ringLock
    unsigned capacity = 0;             // frames
    unsigned readIndex = 0;            // ringLock
    unsigned count = 0;                // ringLock
    bool atEnd = false;                // ringLock
    int64_t seekTarget = 0;            // ringLock
    uint64_t playedFrames = 0;         // ringLock: position of the next frame read
    std::atomic<uint32_t> seekRequest{0};
    std::atomic<bool> loop{false};
    float* scratch = nullptr;          // decodeLock
    unsigned chunkFrames = 0;
    int channels = 0;
    int64_t totalFrames = -1;
    std::atomic<int> references{1};
};

struct SoundObject : Sound
{
    SystemObject* system = nullptr;
    unsigned mode = 0;
    int type = kSoundTypeUnknown;
    int format = kFormatNone;
    int channels = 0;
    int rate = 0;
    float defaultFrequency = 0.0f;
    float defaultVolume = 1.0f;
    float defaultPan = 0.0f;
    int defaultPriority = 128;
    // Sample data in `format`; none for streams.
    uint8_t* data = nullptr;
    size_t dataBytes = 0;
    int64_t frames = 0;
    StreamState* stream = nullptr;
    std::atomic<void*> userData{nullptr};
    // The one channel that plays a stream.
    uint32_t streamChannel = 0;
};

// The low-pass that follows the resampler of a voice played slower than the
// output rate (a clip of a lower rate, or a lowered pitch): linear
// interpolation leaves images of the clip's sound mirrored about its own
// Nyquist frequency, up to the output's (a 22050 Hz clip's 2 kHz tone
// comes back near 20 kHz). Four cascaded biquads (an 8th-order Butterworth)
// just below the clip's Nyquist frequency take them out.
struct AntiImageFilter
{
    static constexpr int kStages = 4;
    static constexpr int kMaxChannels = 16;
    // The step the coefficients were made for; 0 before the first.
    double step = 0.0;
    float b0[kStages] = {}, b1[kStages] = {}, b2[kStages] = {}, a1[kStages] = {}, a2[kStages] = {};
    // Transposed direct form II: two state values per stage and channel.
    float z1[kMaxChannels][kStages] = {};
    float z2[kMaxChannels][kStages] = {};
};

struct Voice
{
    uint32_t generation = 1;
    bool used = false;
    SoundObject* sound = nullptr;
    DSPObject* unit = nullptr;
    GroupObject* group = nullptr;
    double position = 0.0;
    float frequency = 44100.0f;
    float volume = 1.0f;
    float pan = 0.0f;
    bool mute = false;
    bool paused = false;
    int priority = 128;
    unsigned mode = 0;
    uint64_t startClock = 0;
    uint64_t endClock = 0;
    ChannelReverbProperties reverb;
    Vector position3D;
    Vector velocity3D;
    float minDistance = 1.0f;
    float maxDistance = 10000.0f;
    float coneInside = 360.0f;
    float coneOutside = 360.0f;
    float coneOutsideVolume = 1.0f;
    float spread = 0.0f;
    float panLevel = 1.0f;
    float dopplerLevel = 1.0f;
    void* userData = nullptr;
    // Streams: the two frames around the reading position.
    float previous[16] = {};
    float next[16] = {};
    bool primed = false;
    // The ring ended: the last frame is being played out.
    bool draining = false;
    uint32_t streamSeek = 0;
    AntiImageFilter antiImage;
    // Frames mixed since the voice started: the first kOnsetFadeFrames are
    // faded in, so a sound that starts away from zero starts without a step.
    unsigned onsetFrames = 0;
};

// The master limiter's state (see LimitMaster in the mixer).
struct MasterLimiter
{
    static constexpr int kMaxChannels = 8;
    // Per frame of the last look-ahead + 1: the gain that puts the frame's
    // loudest channel at the ceiling.
    float need[kMasterLookAheadFrames + 1];
    // The gain targets of the last look-ahead, and their sum.
    float targets[kMasterLookAheadFrames];
    double sum = double(kMasterLookAheadFrames);
    // The frames on their way out.
    float delay[kMasterLookAheadFrames * kMaxChannels] = {};
    float held = 1.0f;
    unsigned heldAge = 0;
    float target = 1.0f;
    unsigned unityRun = kMasterLookAheadFrames;
    unsigned needPosition = 0;
    unsigned position = 0;
    MasterLimiter()
    {
        for (float& v : need)
            v = 1.0f;
        for (float& v : targets)
            v = 1.0f;
    }
};

class Output
{
public:
    virtual ~Output() = default;
    virtual Result Open(SystemObject* system) = 0;
    virtual void Close() = 0;
    // Mixed by System::update rather than by a thread of the output.
    virtual bool InStep() const { return false; }
    virtual void Write(const float*, unsigned) {}
    virtual void Flush() {}
};

struct SystemObject : System
{
    std::recursive_mutex lock;
    bool initialised = false;
    int outputType = kOutputAutoDetect;
    std::string outputFile;
    int driver = 0;
    int speakerMode = kSpeakerModeStereo;
    int rate = 44100;
    int maxInputChannels = 6;
    unsigned blockLength = 1024;
    int blockCount = 4;
    unsigned streamBufferBytes = 16384;
    unsigned initFlags = 0;
    DriverData driverData;
    int outputChannels = 2;

    KitVector<Voice> voices;
    GroupObject* master = nullptr;
    KitVector<GroupObject*> groups;
    KitVector<DSPObject*> units;
    KitVector<ReverbObject*> reverbs;
    KitVector<SoundObject*> sounds;

    Vector listenerPosition, listenerVelocity;
    Vector listenerForward{0.0f, 0.0f, 1.0f};
    Vector listenerUp{0.0f, 1.0f, 0.0f};
    float dopplerScale = 1.0f;
    float distanceFactor = 1.0f;
    float rolloffScale = 1.0f;

    SystemCallback callback = nullptr;
    RolloffCallback rolloff = nullptr;
    MasterTapCallback tap = nullptr;
    void* tapUserData = nullptr;

    uint64_t dspClock = 0;
    MasterLimiter limiter;
    double inStepSeconds = 0.0;
    uint64_t inStepFrames = 0;
    double lastUpdateTime = -1.0;

    // Mixing scratch: a bus per group depth, a voice buffer, the reverb send.
    KitVector<float*> busBuffers;
    float* voiceBuffer = nullptr;
    float* sourceBuffer = nullptr;
    float* reverbSend = nullptr;
    UnitProcessor* sharedReverb = nullptr;
    // A 3D reverb weighs in this chunk.
    bool reverbInReach = false;

    Output* output = nullptr;
    bool sdlAudio = false;
    int lastDeviceCount = -1;
    bool deviceListChanged = false;

    std::thread streamThread;
    std::mutex streamWakeLock;
    std::condition_variable streamWake;
    std::atomic<bool> streamRunning{false};
};

// Builds and reads channel handles.
struct Kit
{
    static Channel Make(System* system, uint32_t handle)
    {
        Channel channel;
        channel.m_System = system;
        channel.m_Handle = handle;
        return channel;
    }
    static uint32_t Handle(const Channel& channel) { return channel.m_Handle; }
    static System* Owner(const Channel& channel) { return channel.m_System; }
};

inline SystemObject* Impl(System* system) { return static_cast<SystemObject*>(system); }
inline SoundObject* Impl(Sound* sound) { return static_cast<SoundObject*>(sound); }
inline GroupObject* Impl(ChannelGroup* group) { return static_cast<GroupObject*>(group); }
inline DSPObject* Impl(DSP* unit) { return static_cast<DSPObject*>(unit); }
inline ReverbObject* Impl(Reverb* reverb) { return static_cast<ReverbObject*>(reverb); }

// Channel handles: the slot index plus one in the low 12 bits, the slot's
// generation above.
inline uint32_t MakeHandle(int index, uint32_t generation) { return (generation << 12) | uint32_t(index + 1); }
Voice* FindVoice(SystemObject* system, uint32_t handle);
Channel MakeChannel(SystemObject* system, int index);
void EndVoice(SystemObject* system, Voice& voice);

// Mixes frames into out (interleaved, output channels); lock held.
void MixFrames(SystemObject* system, float* out, unsigned frames);
// Brings every stream's ring up to date; the system lock must not be held.
void FillStreams(SystemObject* system);
void FillStream(StreamState* stream);
void RequestStreamSeek(StreamState* stream, int64_t frame);
void ReleaseStreamReference(StreamState* stream);
void StartStreamThread(SystemObject* system);
void StopStreamThread(SystemObject* system);

Output* CreateOutput(SystemObject* system);
int CountSDLDrivers(SystemObject* system);
// The devices SDL lists now (-1 when it cannot tell).
int SDLDeviceCount(SystemObject* system);
int SDLDriverSpeakerMode(int driver, int* rate);
void ShutdownSDLAudio(SystemObject* system);

void NoteSystemCreated();
void NoteSystemReleased();
} // namespace AudioKit
