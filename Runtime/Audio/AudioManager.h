#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Audio/AudioKit.h"
#include "Runtime/Objects/GameManager.h"

// The project's audio settings (global manager slot 3) and the owner of the
// one audio kit system: it sets the kit up from the settings, builds the four
// routing groups every source plays into, pauses and resumes all audio, and
// runs the audio work of each frame and fixed step.
class AudioManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(AudioManager, GlobalGameManager)
public:
    AudioManager(MemoryLabel label, ObjectCreationMode mode);

    // The first apply of the settings sets the kit up; a changed speaker mode
    // sets it up again; then the master volume and the 3D settings.
    void OnLoaded(int mode) override;

    // The set-up steps; false (one error logged) at the first that fails,
    // releasing the groups made so far and closing the system again.
    bool InitializeKit();
    bool SetUpDriver();
    // The steps of InitializeKit from the driver on; false at the first that fails.
    bool SetUpKit();
    // True for success; otherwise keeps the kit's text and code as the last
    // error and logs the step's message followed by the text.
    bool CheckKitResult(AudioKit::Result result, const char* prefix);
    void ShutdownKit();
    void ReinitializeKit();

    // Pauses or resumes all audio; the same state twice is one change.
    void SetPause(bool pause);
    bool IsPaused() const { return m_Paused; }
    void Update();
    void FixedUpdate();

    // A channel for the sound (-1: any free one), paused when asked or while
    // the manager is paused; a null channel with the last error set on failure.
    AudioKit::Channel PlayChannel(AudioKit::Sound* sound, bool startPaused);

    AudioKit::System* GetSystem() const { return m_System; }
    AudioKit::ChannelGroup* GetMasterGroup() const { return m_MasterGroup; }
    AudioKit::ChannelGroup* GetFXIgnoreVolumeGroup() const { return m_FXIgnoreVolume; }
    AudioKit::ChannelGroup* GetFXUseVolumeGroup() const { return m_FXUseVolume; }
    AudioKit::ChannelGroup* GetNoFXIgnoreVolumeGroup() const { return m_NoFXIgnoreVolume; }
    AudioKit::ChannelGroup* GetNoFXUseVolumeGroup() const { return m_NoFXUseVolume; }
    const std::string& GetLastErrorText() const { return m_LastErrorText; }
    int GetLastErrorCode() const { return m_LastErrorCode; }
    void SetLastError(AudioKit::Result result);

    float GetVolume() const { return m_Volume; }
    void SetVolume(float volume);
    float GetAppliedVolume() const { return m_AppliedVolume; }
    float GetRolloffScale() const { return m_RolloffScale; }
    float GetDopplerFactor() const { return m_DopplerFactor; }
    float GetSpeedOfSound() const { return m_SpeedOfSound; }
    int GetDefaultSpeakerMode() const { return m_DefaultSpeakerMode; }
    void SetDefaultSpeakerMode(int mode) { m_DefaultSpeakerMode = mode; }
    int GetSpeakerModeInEffect() const { return m_SpeakerModeInEffect; }
    int GetDSPBufferSize() const { return m_DSPBufferSize; }
    void SetDSPBufferSize(int size) { m_DSPBufferSize = size; }
    bool IsAudioDisabled() const { return m_DisableAudio; }
    int GetDriverSpeakerMode() const { return m_DriverSpeakerMode; }

    // The output rate of the running system (0 without one) and its clock.
    int GetOutputSampleRate() const;
    uint64_t GetDSPClock() const;
    uint64_t GetPausedDSPTime() const { return m_PausedDSPTime; }

    // Where the kit's sound goes, for the host and tests: by default the
    // device (the no-sound output when there is none); the in-step outputs
    // mix each frame's real time in Update, into nothing or into a WAV file.
    // Read at the next set-up.
    static void SetKitOutput(int output, const std::string& wavPath);
    // The sample rate the next set-up asks for (0: the kit's).
    static void SetKitSampleRate(int rate);
    // The label the kit's memory of a type is allocated under.
    static MemoryLabel LabelOfKitMemory(unsigned type);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~AudioManager() override;

private:
    void ApplyVolume();
    void ReleaseGroups();

    float m_Volume;
    float m_AppliedVolume;
    float m_RolloffScale;
    bool m_Paused;
    float m_SpeedOfSound;
    float m_DopplerFactor;
    AudioKit::System* m_System;
    AudioKit::ChannelGroup* m_MasterGroup;
    AudioKit::ChannelGroup* m_FXIgnoreVolume;
    AudioKit::ChannelGroup* m_FXUseVolume;
    AudioKit::ChannelGroup* m_NoFXIgnoreVolume;
    AudioKit::ChannelGroup* m_NoFXUseVolume;
    int m_DefaultSpeakerMode;
    int m_SpeakerModeInEffect;
    unsigned m_DriverCapabilities;
    int m_DriverSpeakerMode;
    int m_DSPBufferSize;
    std::string m_LastErrorText;
    int m_LastErrorCode;
    uint64_t m_PausedDSPTime;
    uint64_t m_PauseStart;
    bool m_DisableAudio;
};

// The manager of slot 3, or null.
AudioManager* GetAudioManagerPtr();
AudioManager& GetAudioManager();
