#include "Runtime/Audio/AudioManager.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioHooks.h"
#include "Runtime/Core/Files/CommandLine.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/PersistentManager.h"

using namespace AudioKit;

namespace
{
// The host's or a test's choices for the next set-up; usable from static
// initialisation.
struct KitChoices
{
    int output = kOutputAutoDetect;
    std::string outputFile;
    int sampleRate = 0;
};

KitChoices& Choices()
{
    static KitChoices choices;
    return choices;
}

// A sound's samples are sized by its data or by a script, and the kit asks
// for them where it can refuse the sound: that request may fail; every
// other one of the kit's must not.
void* KitAllocate(unsigned size, unsigned type)
{
    const int options =
        type == kMemorySampleData ? kAllocateOptionReturnNullIfOutOfMemory : kAllocateOptionNone;
    return MallocWithLabel(size, 16, AudioManager::LabelOfKitMemory(type), options, __FILE__, __LINE__);
}

void* KitReallocate(void* ptr, unsigned size, unsigned type)
{
    return ReallocWithLabel(ptr, size, 16, AudioManager::LabelOfKitMemory(type), kAllocateOptionNone, __FILE__, __LINE__);
}

void KitRelease(void* ptr, unsigned type)
{
    FreeWithLabel(ptr, AudioManager::LabelOfKitMemory(type));
}

// Only the device-list change is handled: the first driver is taken again.
Result DeviceChanged(System* system, int type, void*, void*)
{
    if (type != kSystemCallbackDeviceListChanged)
        return kResultOK;
    int drivers = 0;
    if (system->getNumDrivers(&drivers) != kResultOK || drivers < 1)
        return kResultOK;
    Result result = system->setDriver(0);
    if (result != kResultOK)
    {
        ErrorStringMsg("Default audio device was changed, but the audio system failed to initialize it (%s). This "
                       "may be because the audio device that Ardyn was started on and the device switched to have "
                       "different sampling rates or speaker configurations. To get sound back you can either adjust "
                       "the sampling rate on the new device (on Windows using the control panel, on Mac via the "
                       "Audio MIDI Setup application), switch back to the old device or restart Ardyn.",
                       ResultText(result));
    }
    return result;
}

} // namespace

MemoryLabel AudioManager::LabelOfKitMemory(unsigned type)
{
    switch (type & 0xFFFF)
    {
    case kMemoryStreamFile:
    case kMemoryStreamDecode:
        return kMemFMODStream;
    case kMemorySampleData:
        return kMemFMODSample;
    case kMemoryDSPBuffer:
        return kMemFMODExtraDSP;
    default:
        return kMemFMOD;
    }
}

AudioManager* GetAudioManagerPtr()
{
    return static_cast<AudioManager*>(GetManagerPtrByIndex(kAudioManagerSlot));
}

AudioManager& GetAudioManager()
{
    return static_cast<AudioManager&>(GetManagerByIndex(kAudioManagerSlot));
}

void AudioManager::SetKitOutput(int output, const std::string& wavPath)
{
    Choices().output = output;
    Choices().outputFile = wavPath;
}

void AudioManager::SetKitSampleRate(int rate)
{
    Choices().sampleRate = rate;
}

AudioManager::AudioManager(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Volume(1.0f), m_AppliedVolume(1.0f), m_RolloffScale(1.0f), m_Paused(false),
      m_SpeedOfSound(347.0f), m_DopplerFactor(1.0f), m_System(nullptr), m_MasterGroup(nullptr),
      m_FXIgnoreVolume(nullptr), m_FXUseVolume(nullptr), m_NoFXIgnoreVolume(nullptr), m_NoFXUseVolume(nullptr),
      m_DefaultSpeakerMode(kSpeakerModeStereo), m_SpeakerModeInEffect(kSpeakerModeStereo), m_DriverCapabilities(0),
      m_DriverSpeakerMode(kSpeakerModeStereo), m_DSPBufferSize(0), m_LastErrorCode(0), m_PausedDSPTime(0),
      m_PauseStart(0), m_DisableAudio(false)
{
}

AudioManager::~AudioManager()
{
    ShutdownKit();
    if (m_System != nullptr)
        m_System->release();
    m_System = nullptr;
}

void AudioManager::SetLastError(Result result)
{
    m_LastErrorCode = result;
    m_LastErrorText = ResultText(result);
}

bool AudioManager::CheckKitResult(Result result, const char* prefix)
{
    if (result == kResultOK)
        return true;
    SetLastError(result);
    ErrorStringMsg("%s%s", prefix, m_LastErrorText.c_str());
    return false;
}

bool AudioManager::InitializeKit()
{
    SetDebugLevel(std::atoi(GetFirstCommandLineValue("fmoddebuglevel").c_str()));
    if (m_System == nullptr)
    {
        InitializeMemory(KitAllocate, KitReallocate, KitRelease, kMemoryAll);
        System* system = nullptr;
        if (!CheckKitResult(CreateSystem(&system), "FMOD failed to initialize ... "))
            return false;
        m_System = system;
    }
    // The host's or a test's choice of output comes first; the device, or
    // none, is what the set-up below decides otherwise.
    m_System->setOutput(Choices().output);
    if (!Choices().outputFile.empty())
        m_System->setOutputFile(Choices().outputFile.c_str());
    if (Choices().sampleRate != 0)
        m_System->setSoftwareFormat(Choices().sampleRate, 6);
    // A failed start leaves nothing half made for the next attempt: the
    // groups it made are released and the system is closed again, so the
    // next set-up initialises it afresh.
    if (!SetUpKit())
    {
        ReleaseGroups();
        m_System->close();
        return false;
    }
    return true;
}

bool AudioManager::SetUpKit()
{
    if (!SetUpDriver())
        return false;
    if (!CheckKitResult(m_System->setStreamBufferSize(64000, kTimeUnitRawBytes), "FMOD failed to initialize ... "))
        return false;
    if (!CheckKitResult(m_System->setCallback(DeviceChanged), "FMOD failed to setup system callbacks ... "))
        return false;
    if (!CheckKitResult(m_System->set3DRolloffCallback(GetAudioHooks().rolloff),
                        "FMOD failed to setup channel callbacks ... "))
        return false;
    const char* groupsFailed = "FMOD failed to setup channel groups ... ";
    if (!CheckKitResult(m_System->getMasterChannelGroup(&m_MasterGroup), groupsFailed) ||
        !CheckKitResult(m_System->createChannelGroup("FX_IgnoreVol", &m_FXIgnoreVolume), groupsFailed) ||
        !CheckKitResult(m_System->createChannelGroup("FX_UseVol", &m_FXUseVolume), groupsFailed) ||
        !CheckKitResult(m_System->createChannelGroup("NoFX_IgnoreVol", &m_NoFXIgnoreVolume), groupsFailed) ||
        !CheckKitResult(m_System->createChannelGroup("NoFX_UseVol", &m_NoFXUseVolume), groupsFailed) ||
        !CheckKitResult(m_MasterGroup->addGroup(m_FXIgnoreVolume), groupsFailed) ||
        !CheckKitResult(m_FXIgnoreVolume->addGroup(m_FXUseVolume), groupsFailed) ||
        !CheckKitResult(m_MasterGroup->addGroup(m_NoFXIgnoreVolume), groupsFailed) ||
        !CheckKitResult(m_NoFXIgnoreVolume->addGroup(m_NoFXUseVolume), groupsFailed))
        return false;
    m_SpeakerModeInEffect = m_DefaultSpeakerMode;
    return true;
}

bool AudioManager::SetUpDriver()
{
    int drivers = 0;
    if (!CheckKitResult(m_System->getNumDrivers(&drivers), "FMOD failed to get number of drivers ... "))
        return false;
    if (drivers == 0 &&
        !CheckKitResult(m_System->setOutput(kOutputNoSound), "FMOD failed to initialize nosound device ... "))
        return false;
    int driver = 0;
    m_System->getDriver(&driver);
    int driverMode = kSpeakerModeStereo;
    if (!CheckKitResult(m_System->getDriverCaps(driver, &m_DriverCapabilities, nullptr, &driverMode),
                        "FMOD failed to get driver capabilities ... "))
        return false;
    m_DriverSpeakerMode = driverMode;
    const int mode = (m_DefaultSpeakerMode == kSpeakerModeProLogic || driverMode >= m_DefaultSpeakerMode)
                         ? m_DefaultSpeakerMode
                         : driverMode;
    if (m_System->setSpeakerMode(mode) != kResultOK)
    {
        ErrorString("FMOD could not set speaker mode to the one specified in the project settings. Falling back "
                    "to stereo.");
        if (!CheckKitResult(m_System->setSpeakerMode(kSpeakerModeStereo), "FMOD failed to set speaker mode ... "))
            return false;
    }
    const unsigned flags = HasCommandLineArgument("fmodprofiler") ? static_cast<unsigned>(kInitProfile) : 0u;
    DriverData driverData;
    PlayerSettings* settings = GetPlayerSettingsPtr();
    const bool recording = settings != nullptr && settings->prepareIOSForRecording;
    const bool overrideMusic = settings != nullptr && settings->overrideIPodMusic;
    driverData.sessionCategory = recording ? 4 : overrideMusic ? 2 : 1;
    driverData.forceSpeakerOutput = false;
    driverData.forceMixingWithOthers = !overrideMusic;
    if (m_DSPBufferSize != 0 &&
        !CheckKitResult(m_System->setDSPBufferSize(unsigned(m_DSPBufferSize), 4), "FMOD failed to set DSP Buffer size ... "))
        return false;
    return CheckKitResult(m_System->init(100, flags, &driverData), "FMOD failed to initialize ... ");
}

void AudioManager::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    if (m_System == nullptr || m_MasterGroup == nullptr)
    {
        InitializeKit();
        m_Paused = false;
        if (m_System == nullptr)
            return;
    }
    if (m_DefaultSpeakerMode != m_SpeakerModeInEffect)
    {
        ReinitializeKit();
        if (m_System == nullptr)
            return;
    }
    ApplyVolume();
    m_System->set3DSettings(m_DopplerFactor, 1.0f, m_RolloffScale);
}

void AudioManager::SetVolume(float volume)
{
    m_Volume = volume;
    ApplyVolume();
}

void AudioManager::ApplyVolume()
{
    m_AppliedVolume = m_Volume;
    if (m_FXUseVolume != nullptr)
        m_FXUseVolume->setVolume(m_AppliedVolume);
    if (m_NoFXUseVolume != nullptr)
        m_NoFXUseVolume->setVolume(m_AppliedVolume);
}

void AudioManager::ReleaseGroups()
{
    for (ChannelGroup** group : {&m_FXIgnoreVolume, &m_NoFXIgnoreVolume, &m_FXUseVolume, &m_NoFXUseVolume})
    {
        if (*group != nullptr)
            (*group)->release();
        *group = nullptr;
    }
    m_MasterGroup = nullptr;
}

void AudioManager::ShutdownKit()
{
    if (m_System == nullptr)
        return;
    const AudioHooks& hooks = GetAudioHooks();
    if (hooks.shutdownComponents != nullptr)
        hooks.shutdownComponents();
    ReleaseGroups();
    ForEachObjectOfClass<AudioClip>(ClassID::AudioClip, [](AudioClip& clip) { clip.ReleaseSounds(); });
    m_System->close();
}

void AudioManager::ReinitializeKit()
{
    // The samples of a decoded clip made by code live only in its kit sound
    // (what SetData or its reader wrote, with no file to read again): read
    // out before the shutdown, written back into the sound made after.
    std::vector<std::pair<int, std::vector<float>>> madeSamples;
    ForEachObjectOfClass<AudioClip>(ClassID::AudioClip, [&madeSamples](AudioClip& clip) {
        unsigned mode = 0;
        if (clip.IsPersistent() || clip.GetSound() == nullptr || clip.GetSound()->getMode(&mode) != kResultOK ||
            (mode & kModeCreateStream) != 0 || clip.IsQueueFed())
            return;
        std::vector<float> samples(size_t(clip.GetSampleCount()) * size_t(std::max(clip.GetChannelCount(), 1)));
        clip.GetData(samples.data(), clip.GetSampleCount(), 0);
        madeSamples.emplace_back(clip.GetInstanceID(), std::move(samples));
    });
    ShutdownKit();
    InitializeKit();
    ForEachObjectOfClass<AudioClip>(ClassID::AudioClip, [](AudioClip& clip) {
        // A sample gave its bytes to the kit: it is read from its file again.
        if (!clip.HasKeptData() && clip.IsPersistent())
            GetPersistentManager().ReloadFromDisk(clip);
        else
            clip.CreateSound();
    });
    for (const auto& [instanceID, samples] : madeSamples)
    {
        AudioClip* clip = dynamic_cast<AudioClip*>(FindObjectForInstanceID(instanceID));
        const int channels = clip != nullptr ? std::max(clip->GetChannelCount(), 1) : 1;
        if (clip != nullptr && clip->GetSound() != nullptr)
            clip->SetData(samples.data(), uint32_t(samples.size() / size_t(channels)), 0);
    }
    const AudioHooks& hooks = GetAudioHooks();
    if (hooks.reinitializeComponents != nullptr)
        hooks.reinitializeComponents();
}

int AudioManager::GetOutputSampleRate() const
{
    int rate = 0;
    if (m_System != nullptr)
        m_System->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr);
    return rate;
}

uint64_t AudioManager::GetDSPClock() const
{
    unsigned high = 0, low = 0;
    if (m_System != nullptr)
        m_System->getDSPClock(&high, &low);
    return (uint64_t(high) << 32) | low;
}

Channel AudioManager::PlayChannel(Sound* sound, bool startPaused)
{
    Channel channel;
    if (m_System == nullptr || sound == nullptr)
        return channel;
    Result result = m_System->playSound(-1, sound, startPaused || m_Paused, &channel);
    if (result != kResultOK)
    {
        SetLastError(result);
        return Channel();
    }
    return channel;
}

void AudioManager::SetPause(bool pause)
{
    if (pause == m_Paused)
        return;
    m_Paused = pause;
    if (pause)
        m_PauseStart = GetDSPClock();
    else
        m_PausedDSPTime += GetDSPClock() - m_PauseStart;
    const AudioHooks& hooks = GetAudioHooks();
    if (hooks.pauseChanged != nullptr)
        hooks.pauseChanged(pause, GetDSPClock() - m_PauseStart);
}

void AudioManager::Update()
{
    if (m_System == nullptr)
        return;
    const AudioHooks& hooks = GetAudioHooks();
    if (hooks.update != nullptr)
        hooks.update();
    // The in-step outputs mix the frame's real time.
    TimeManager* time = static_cast<TimeManager*>(GetManagerPtrByIndex(kTimeManagerSlot));
    m_System->update(time != nullptr ? time->GetUnscaledDeltaTime() : -1.0);
}

void AudioManager::FixedUpdate()
{
    if (m_System == nullptr)
        return;
    const AudioHooks& hooks = GetAudioHooks();
    if (hooks.fixedUpdate != nullptr)
        hooks.fixedUpdate();
}

template <class TransferFunction> void AudioManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_RolloffScale, "Rolloff Scale");
    bool writeAll = true;
    if constexpr (std::is_same_v<TransferFunction, BinaryWriteTransfer>)
    {
        // Targets 18 and 20 store only the volume, roll-off and the switch.
        const int target = transfer.GetTargetPlatform();
        writeAll = target != 18 && target != 20;
    }
    if (writeAll)
    {
        transfer.Transfer(m_SpeedOfSound, "m_SpeedOfSound");
        transfer.Transfer(m_DopplerFactor, "Doppler Factor");
        transfer.Transfer(m_DefaultSpeakerMode, "Default Speaker Mode");
        transfer.Transfer(m_DSPBufferSize, "m_DSPBufferSize");
    }
    transfer.Transfer(m_DisableAudio, "m_DisableAudio");
}

IMPLEMENT_OBJECT_CLASS(AudioManager)
