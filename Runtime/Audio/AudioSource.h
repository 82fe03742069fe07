#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Audio/AudioKit.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"

class AudioClip;
class AudioListener;

// The base of sources and listeners: a behaviour with nothing of its own.
class AudioBehaviour : public Behaviour
{
    DECLARE_OBJECT_CLASS(AudioBehaviour, Behaviour)
public:
    AudioBehaviour(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
    template <class TransferFunction> void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }

protected:
    ~AudioBehaviour() override = default;
};

// Plays its clip at its game object's position on one main channel and any
// number of one-shot channels, through its own dry and wet groups (the wet
// group carries the game object's filters) into one of the manager's four
// output groups.
class AudioSource : public AudioBehaviour
{
    DECLARE_OBJECT_CLASS(AudioSource, AudioBehaviour)
public:
    enum
    {
        kRolloffLogarithmic = 0,
        kRolloffLinear = 1,
        kRolloffCustom = 2
    };

    AudioSource(MemoryLabel label, ObjectCreationMode mode);
    static void InitializeClass();

    void Reset() override;
    void CheckConsistency() override;
    void OnLoaded(int mode) override;
    void Deactivate(int reason) override;
    void Update() override;
    void FixedUpdate() override;
    void Enlist() override;
    void Delist() override;

    // 0 now, negative a delay of -start seconds, positive a time on the
    // audio clock (seconds).
    void Play(double startValue = 0.0);
    void PlayOneShot(AudioClip& clip, float volumeScale);
    void Stop(bool alsoOneShots);
    void Pause();
    bool IsPlaying();

    AudioClip* GetAudioClip() const;
    void SetAudioClip(AudioClip* clip);
    float GetVolume() const { return m_Volume; }
    void SetVolume(float volume);
    float GetPitch() const { return m_Pitch; }
    void SetPitch(float pitch);
    float GetPan() const { return m_Pan; }
    void SetPan(float pan);
    void SetPriority(int priority);
    void SetMinDistance(float distance);
    void SetMaxDistance(float distance);
    void SetDopplerLevel(float level);
    void SetLoop(bool loop);
    bool GetLoop() const { return m_Loop; }
    void SetMute(bool mute);
    void SetPlayOnAwake(bool play) { m_PlayOnAwake = play; }
    bool GetPlayOnAwake() const { return m_PlayOnAwake; }
    void SetRolloffMode(int mode) { m_RolloffMode = mode; }
    void SetBypassEffects(bool bypass) { m_BypassEffects = bypass; }
    void SetBypassListenerEffects(bool bypass) { m_BypassListenerEffects = bypass; }
    void SetBypassReverbZones(bool bypass) { m_BypassReverbZones = bypass; }
    void SetIgnoreListenerVolume(bool ignore) { m_IgnoreListenerVolume = ignore; }
    void SetIgnoreListenerPause(bool ignore) { m_IgnoreListenerPause = ignore; }
    bool GetIgnoreListenerPause() const { return m_IgnoreListenerPause; }
    float GetMinDistance() const { return m_MinDistance; }
    float GetMaxDistance() const { return m_MaxDistance; }

    void ApplyAllSettings();
    void ApplyRouting();
    void ApplyFilters();

    AudioKit::Channel GetChannel() const { return m_Channel; }
    size_t GetOneShotCount() const { return m_OneShots.size(); }
    AudioKit::ChannelGroup* GetDryGroup() const { return m_DryGroup; }
    AudioKit::ChannelGroup* GetWetGroup() const { return m_WetGroup; }

    // The kit's distance roll-off, from the channel's owner.
    static float Rolloff(AudioKit::Channel channel, float distance);
    // The gain of this source at the distance.
    float RolloffGain(float distance) const;

    // The manager's lists, walked oldest first.
    static void AddPlaying(AudioSource& source, bool paused);
    static void RemoveFromLists(AudioSource& source);
    static void ScheduleStart(AudioSource& source, double startValue);
    static void ProcessScheduledStarts();
    // Manager callbacks.
    static void OnPauseChanged(bool paused, uint64_t pausedTicks);
    static void UpdateAll();
    static void FixedUpdateAll();
    static void ShutdownAll();
    static void ReinitializeAll();
    static void ChannelTakenBack(AudioKit::Channel channel);

    // 1 (fixed step) when the game object or a parent has a rigid body, else
    // 2 (every frame).
    static int VelocityUpdateMode(Ardyn::GameObject& gameObject);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    AnimationCurve panLevelCustomCurve;
    AnimationCurve spreadCustomCurve;
    AnimationCurve rolloffCustomCurve;

protected:
    ~AudioSource() override;

private:
    struct OneShot
    {
        AudioKit::Channel channel;
        AudioClip* clip;
        float volumeScale;
        AudioSource* source;
    };

    bool IsActiveAndEnabled() const;
    // The main channel (when there is one), then the one-shots.
    std::vector<AudioKit::Channel> Channels() const;
    AudioKit::ChannelGroup* OutputGroup() const;
    void ApplyPitchTo(AudioKit::Channel channel);
    // False when the channel is gone.
    bool Update3D(AudioKit::Channel channel);
    void FrameUpdate();
    void TakeFiltersOut();
    void ReleaseGroups();
    void ApplyPauseState(AudioKit::Channel channel);
    // The built-in and script filter units of the game object in component
    // order, made on demand when make is set.
    std::vector<AudioKit::DSP*> FilterUnits(bool make);

    float m_ConeInsideAngle, m_ConeOutsideAngle, m_ConeOutsideVolume;
    int m_Priority;
    float m_DopplerLevel, m_MinDistance, m_MaxDistance, m_Pan, m_Pitch, m_Volume;
    int m_RolloffMode;
    bool m_Loop, m_Mute, m_BypassEffects, m_BypassListenerEffects, m_BypassReverbZones;
    bool m_IgnoreListenerPause;
    std::vector<OneShot*> m_OneShots;
    // The clip by instance ID, looked up on use (it may be destroyed).
    int m_AudioClipID;
    AudioKit::Channel m_Channel;
    double m_StartValue;
    AudioKit::ChannelGroup* m_DryGroup;
    AudioKit::ChannelGroup* m_WetGroup;
    bool m_IgnoreListenerVolume;
    bool m_PlayOnAwake;
    bool m_StartScheduled, m_EndScheduled;
    int m_VelocityUpdateMode;
    Vector3f m_LastPosition;
    int m_StartSample;
    bool m_Paused;
    // The script filter unit played as the sound when there is no clip.
    AudioKit::DSP* m_SourceUnit;
};

// The ear of the scene: gives the kit its game object's position, velocity
// and orientation as listener 0, and its filters process everything routed
// through the "FX_IgnoreVol" group.
class AudioListener : public AudioBehaviour
{
    DECLARE_OBJECT_CLASS(AudioListener, AudioBehaviour)
public:
    AudioListener(MemoryLabel label, ObjectCreationMode mode);
    static void InitializeClass();

    void Update() override;
    void FixedUpdate() override;
    void Enlist() override;
    void Delist() override;
    void ApplyFilters();
    void ReleaseFilters();
    const Vector3f& GetLastPosition() const { return m_LastPosition; }

    // The most recently enabled listener, or null.
    static AudioListener* GetActive();
    static void UpdateAll();
    static void FixedUpdateAll();
    static void ShutdownAll();
    static void ReinitializeAll();

    template <class TransferFunction> void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }

protected:
    ~AudioListener() override;

private:
    void DoUpdate();

    Vector3f m_LastPosition;
    int m_VelocityUpdateMode;
};
