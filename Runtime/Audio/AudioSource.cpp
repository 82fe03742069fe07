/*
 * Plays an audio clip, or a script filter acting as the sound generator, on kit channels for a
 * game object, and keeps the kit's listener at its own object's position. Play and PlayOneShot put
 * a channel into the source's dry group, which normally feeds the wet group with the filter units
 * and then one of the manager's output groups. The setters store a value and push it to the live
 * channels, so ApplyAllSettings can bring a new channel up to date. Starting, pausing and stopping
 * move a source between shared lists, and UpdateAll handles queued starts first, then listeners,
 * then the playing sources. A channel leads back to its source through its user data, whose lowest
 * bit tells a one-shot from a source.
 */
#include "Runtime/Audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioHooks.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/ScriptAudioFilter.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/TimeManager.h"

using namespace AudioKit;

namespace
{
// The component as T, or null: a test of the registered class IDs. These
// walks look at every component of the object each time one is added, and a
// dynamic_cast across the component classes costs hundreds of instructions.
template <class T>
T* ComponentAs(Component* component)
{
    return IsDerivedFrom<T>(component) ? static_cast<T*>(component) : nullptr;
}

// The manager's lists; each appends at the end and is walked oldest first.
struct SourceLists
{
    // AddPlaying keeps a source in at most one of playing and paused. The per-frame and fixed
    // updates walk playing and leave paused sources alone.
    std::vector<AudioSource*> playing;
    std::vector<AudioSource*> paused;
    // Sources whose start value still has to be turned into a channel delay;
    // ProcessScheduledStarts empties this list on its next run.
    std::vector<AudioSource*> scheduled;
    // The last entry is the active listener, so the order of this list matters.
    std::vector<AudioListener*> listeners;
};

SourceLists& Lists()
{
    // Built on first use, so the lists exist no matter which code asks for them first.
    static SourceLists lists;
    return lists;
}

template <class T> void Unlink(std::vector<T*>& list, T* item)
{
    // An item that is not in the list leaves it unchanged, so callers unlink without testing for
    // membership first.
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

AudioKit::Vector KitVector(const Vector3f& v)
{
    return AudioKit::Vector{v.x, v.y, v.z};
}

void LogKitError(const char* what, Result result)
{
    ErrorStringMsg("%s: %s", what, ResultText(result));
}

float FrameDeltaTime()
{
    TimeManager* time = static_cast<TimeManager*>(GetManagerPtrByIndex(kTimeManagerSlot));
    // Without a time manager the step is 0, which callers take as "no velocity" instead of
    // dividing by it.
    return time != nullptr ? time->GetDeltaTime() : 0.0f;
}

// The value of a curve at t clamped to its key range; a single key is its value.
float CurveAt(const AnimationCurve& curve, float t)
{
    if (curve.GetKeyCount() == 0)
        return 0.0f;
    if (curve.GetKeyCount() == 1)
        return curve.GetKey(0).value;
    // Keeps t inside the keys: on a curve with keys from 0 to 1, a source at twice its maximum
    // distance (t = 2) reads the value at 1.
    const std::pair<float, float> range = curve.GetRange();
    return curve.EvaluateClamp(std::clamp(t, range.first, range.second));
}

// An empty curve gets its default keys; a single key's value is clamped to 0-1.
void CheckCurve(AnimationCurve& curve, std::initializer_list<std::pair<float, float>> defaults)
{
    if (curve.GetKeyCount() == 0)
    {
        for (const auto& key : defaults)
            curve.AddKey(AnimationCurve::Keyframe(key.first, key.second));
    }
    else if (curve.GetKeyCount() == 1)
    {
        // The key is a copy, so the clamped value reaches the curve only by removing the old key
        // and adding this one.
        AnimationCurve::Keyframe key = curve.GetKey(0);
        key.value = std::clamp(key.value, 0.0f, 1.0f);
        curve.RemoveKeys(0, 1);
        curve.AddKey(key);
    }
}

void HandleSourceComponentAdded(Object* receiver, int, MessageData&)
{
    // The cast relies on the registration in AudioSource::InitializeClass, which ties this handler
    // to the source's own class ID.
    static_cast<AudioSource*>(receiver)->ApplyFilters();
}

void HandleListenerComponentAdded(Object* receiver, int, MessageData&)
{
    static_cast<AudioListener*>(receiver)->ApplyFilters();
}
} // namespace

IMPLEMENT_ABSTRACT_OBJECT_CLASS(AudioBehaviour)

AudioSource::AudioSource(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_AudioClipID(0), m_StartValue(0.0), m_DryGroup(nullptr), m_WetGroup(nullptr),
      m_IgnoreListenerVolume(false), m_StartScheduled(false), m_EndScheduled(false), m_VelocityUpdateMode(0),
      m_LastPosition(0.0f, 0.0f, 0.0f), m_StartSample(0), m_Paused(true), m_SourceUnit(nullptr)
{
    // The settings missing from the initializer list, such as volume, pitch and distances, get
    // their first values here.
    AudioSource::Reset();
}

// Stops the channels directly rather than through Stop, which would walk the game object's
// components by way of TakeFiltersOut. The shared lists hold plain pointers, so the source has to
// leave them before its memory goes.
AudioSource::~AudioSource()
{
    // The game object's other components may be gone already.
    if (!m_Channel.IsNull())
        m_Channel.stop();
    for (OneShot* shot : m_OneShots)
    {
        shot->channel.stop();
        delete shot;
    }
    m_OneShots.clear();
    ReleaseGroups();
    RemoveFromLists(*this);
}

void AudioSource::InitializeClass()
{
    // Lets a filter added to the object later join the wet group at once, through ApplyFilters,
    // without waiting for the next Play.
    RegisterClassMessage(kClassID, kDidAddComponent, HandleSourceComponentAdded, 0);
}

void AudioSource::Reset()
{
    Super::Reset();
    m_Pitch = 1.0f;
    m_Volume = 1.0f;
    m_Priority = 128;
    m_Loop = false;
    m_Pan = 0.0f;
    m_DopplerLevel = 1.0f;
    m_MinDistance = 1.0f;
    m_MaxDistance = 500.0f;
    m_ConeInsideAngle = 360.0f;
    m_ConeOutsideAngle = 360.0f;
    m_ConeOutsideVolume = 1.0f;
    m_RolloffMode = kRolloffLogarithmic;
    m_Mute = false;
    m_BypassEffects = false;
    m_BypassListenerEffects = false;
    m_BypassReverbZones = false;
    m_IgnoreListenerPause = false;
    m_PlayOnAwake = true;
    // The curves are emptied so that CheckConsistency below finds no keys and fills in the
    // defaults; the order of the two steps matters.
    for (AnimationCurve* curve : {&panLevelCustomCurve, &spreadCustomCurve, &rolloffCustomCurve})
        curve->RemoveKeys(0, curve->GetKeyCount());
    AudioSource::CheckConsistency();
}

void AudioSource::CheckConsistency()
{
    Super::CheckConsistency();
    m_Volume = std::clamp(m_Volume, 0.0f, 1.0f);
    m_Priority = std::clamp(m_Priority, 0, 255);
    m_Pitch = std::clamp(m_Pitch, -3.0f, 3.0f);
    m_DopplerLevel = std::clamp(m_DopplerLevel, 0.0f, 5.0f);
    m_MinDistance = std::max(m_MinDistance, 0.0f);
    // With a minimum of 0 this lifts a maximum of 0 to 0.000001. At a minimum of 500 the addend is
    // below float resolution and the two can come out equal, which is why RolloffGain still tests
    // the span.
    m_MaxDistance = std::max(m_MaxDistance, m_MinDistance + 0.000001f);
    // The curves run over distance divided by m_MaxDistance, so by default the custom rolloff
    // falls from full at the source to silence at the maximum distance.
    CheckCurve(rolloffCustomCurve, {{0.0f, 1.0f}, {1.0f, 0.0f}});
    CheckCurve(panLevelCustomCurve, {{0.0f, 1.0f}});
    CheckCurve(spreadCustomCurve, {{0.0f, 0.0f}});
}

bool AudioSource::IsActiveAndEnabled() const
{
    Ardyn::GameObject* gameObject = GetGameObject();
    return GetEnabled() && gameObject != nullptr && gameObject->IsActive();
}

AudioClip* AudioSource::GetAudioClip() const
{
    // The source stores an instance ID and looks the clip up on each call, so it keeps no clip
    // pointer of its own. An ID that resolves to some other class gives null.
    return m_AudioClipID == 0 ? nullptr : dynamic_cast<AudioClip*>(FindObjectForInstanceID(m_AudioClipID));
}

void AudioSource::SetAudioClip(AudioClip* clip)
{
    const int id = clip != nullptr ? clip->GetInstanceID() : 0;
    // Setting the same clip again leaves playback running. A different clip stops the main channel
    // and the one-shots before the ID changes.
    if (id == m_AudioClipID)
        return;
    Stop(true);
    m_AudioClipID = id;
}

void AudioSource::OnLoaded(int mode)
{
    Ardyn::GameObject* gameObject = GetGameObject();
    const bool active = gameObject != nullptr && gameObject->IsActive();
    if (active)
        ApplyRouting();
    ApplyAllSettings();
    // Seeds the last position so that the first velocity is not measured from the origin: an
    // object loaded 100 units away would otherwise appear to move 5000 units per second over a
    // 0.02 second frame. ReinitializeAll passes mode 0 and so keeps the old position.
    if (active && (mode & (0x1 | 0x4 | 0x8)) != 0 && gameObject->GetTransform() != nullptr)
        m_LastPosition = gameObject->GetTransform()->GetPosition();
    Super::OnLoaded(mode);
}

void AudioSource::Deactivate(int reason)
{
    Super::Deactivate(reason);
    // Reason 1 keeps the groups for later use; after other reasons the next ApplyRouting makes new
    // ones.
    if (reason != 1)
        ReleaseGroups();
}

// A group pointer is cleared even when its release fails, so ApplyRouting sees null and makes a
// fresh group instead of reusing the old one.
void AudioSource::ReleaseGroups()
{
    for (ChannelGroup** group : {&m_DryGroup, &m_WetGroup})
    {
        if (*group == nullptr)
            continue;
        Result result = (*group)->release();
        if (result != kResultOK)
            LogKitError("AudioSource: the channel group could not be released", result);
        *group = nullptr;
    }
}

// Two flags pick one of the manager's four groups: m_BypassListenerEffects chooses between the FX
// and NoFX pairs, m_IgnoreListenerVolume the member within the pair.
ChannelGroup* AudioSource::OutputGroup() const
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return nullptr;
    if (m_BypassListenerEffects)
        return m_IgnoreListenerVolume ? manager->GetNoFXIgnoreVolumeGroup() : manager->GetNoFXUseVolumeGroup();
    return m_IgnoreListenerVolume ? manager->GetFXIgnoreVolumeGroup() : manager->GetFXUseVolumeGroup();
}

namespace
{
// Collects the filter units in component order, which is also the order ApplyFilters adds them in,
// and Play takes the first as its generator. With make false it asks just for units that exist
// already, so taking filters out does not go through the calls used to set them up.
std::vector<DSP*> UnitsOfGameObject(Ardyn::GameObject* gameObject, bool make)
{
    std::vector<DSP*> units;
    if (gameObject == nullptr)
        return units;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Component* component = gameObject->GetComponentAtIndex(i);
        DSP* unit = nullptr;
        if (AudioFilter* filter = ComponentAs<AudioFilter>(component))
            unit = make ? filter->GetUnit() : filter->GetUnitIfAny();
        else if (MonoBehaviour* behaviour = ComponentAs<MonoBehaviour>(component))
        {
            if (make)
                unit = ScriptAudioFilter::UnitOfBehaviour(*behaviour);
            else if (ScriptAudioFilter* script = static_cast<ScriptAudioFilter*>(behaviour->GetAudioCustomFilter()))
                unit = script->GetUnitIfAny();
        }
        if (unit != nullptr)
            units.push_back(unit);
    }
    return units;
}
} // namespace

std::vector<DSP*> AudioSource::FilterUnits(bool make)
{
    return UnitsOfGameObject(GetGameObject(), make);
}

// Can be called repeatedly: groups that exist are kept, and the links, filter states and reverb
// sends are set again from the current flags. Play and PlayOneShot call it before they need
// m_DryGroup.
void AudioSource::ApplyRouting()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetSystem() == nullptr)
        return;
    for (auto [group, name] : {std::pair<ChannelGroup**, const char*>(&m_DryGroup, "Dry Group"),
                               std::pair<ChannelGroup**, const char*>(&m_WetGroup, "Wet Group")})
    {
        if (*group != nullptr)
            continue;
        Result result = manager->GetSystem()->createChannelGroup(name, group);
        if (result != kResultOK)
        {
            // Returns before linking, since the steps below use both groups. The null pointer
            // makes the next call try again.
            LogKitError("AudioSource: the channel group could not be made", result);
            *group = nullptr;
            return;
        }
    }
    ChannelGroup* output = OutputGroup();
    if (output == nullptr)
        return;
    // The normal path is dry to wet to output. With m_BypassEffects the dry group goes straight to
    // the output, so the sound does not pass the wet group that holds the filters.
    Result result = m_BypassEffects ? output->addGroup(m_DryGroup) : m_WetGroup->addGroup(m_DryGroup);
    if (result == kResultOK && !m_BypassEffects)
        result = output->addGroup(m_WetGroup);
    if (result != kResultOK)
        LogKitError("AudioSource: the source could not be routed", result);
    if (Ardyn::GameObject* gameObject = GetGameObject())
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
            if (AudioFilter* filter = ComponentAs<AudioFilter>(gameObject->GetComponentAtIndex(i)))
                if (DSP* unit = filter->GetUnitIfAny())
                    unit->setActive(!m_BypassEffects);
    // One send serves the main channel and the one-shots: default values, or a lowered room value
    // when reverb zones are bypassed.
    ChannelReverbProperties send;
    if (m_BypassReverbZones)
        send.room = -10000;
    if (!m_Channel.IsNull())
        m_Channel.setReverbProperties(send);
    for (OneShot* shot : m_OneShots)
        shot->channel.setReverbProperties(send);
}

void AudioSource::ApplyFilters()
{
    // Before the first routing there is no wet group to add to. Play and PlayOneShot route first,
    // so they reach the loop once the groups could be made.
    if (m_WetGroup == nullptr)
        return;
    for (DSP* unit : FilterUnits(true))
    {
        // The unit that generates the sound is played on the channel itself and must not also sit
        // in the wet group as a filter.
        if (unit == m_SourceUnit)
            continue;
        // The unit may still be linked from an earlier call, as this runs for each component added
        // and each start. Removing it first keeps it from being linked twice and rebuilds the
        // chain in component order.
        unit->remove();
        Result result = m_WetGroup->addDSP(unit);
        if (result != kResultOK)
            LogKitError("AudioSource: the filter could not be added", result);
        unit->setActive(!m_BypassEffects);
    }
}

void AudioSource::TakeFiltersOut()
{
    // Only existing units are asked for. They are unlinked but not released, so the next
    // ApplyFilters can put them back.
    for (DSP* unit : FilterUnits(false))
    {
        Result result = unit->remove();
        if (result != kResultOK)
            LogKitError("AudioSource: the filter could not be taken out", result);
    }
}

void AudioSource::ApplyPauseState(Channel channel)
{
    AudioManager* manager = GetAudioManagerPtr();
    // The manager's pause holds the channel unless this source ignores it. The same result picks
    // the shared list, so a source started during a pause goes to the paused list and is taken up
    // again by OnPauseChanged.
    const bool paused = manager != nullptr && manager->IsPaused() && !m_IgnoreListenerPause;
    channel.setPaused(paused);
    AddPlaying(*this, paused);
}

// Main channel first, then the one-shots, as copies of the handles. Setters that treat both alike
// loop over this; volume, pitch and loop handle the one-shots apart.
std::vector<Channel> AudioSource::Channels() const
{
    std::vector<Channel> channels;
    if (!m_Channel.IsNull())
        channels.push_back(m_Channel);
    for (OneShot* shot : m_OneShots)
        channels.push_back(shot->channel);
    return channels;
}

// Runs the stored values back through their setters, which clamp them again and send them to the
// live channels. A channel must already be in m_Channel or m_OneShots to be reached.
void AudioSource::ApplyAllSettings()
{
    const float cone = std::clamp(m_ConeOutsideVolume, 0.0f, 1.0f);
    for (Channel channel : Channels())
        channel.set3DConeSettings(m_ConeInsideAngle, m_ConeOutsideAngle, cone);
    ApplyRouting();
    SetDopplerLevel(m_DopplerLevel);
    SetPitch(m_Pitch);
    SetPriority(m_Priority);
    // The minimum goes before the maximum because SetMaxDistance raises its value to the minimum:
    // with 10 and 5 stored, the last pair sent is 10 and 10.
    SetMinDistance(m_MinDistance);
    SetMaxDistance(m_MaxDistance);
    SetPan(m_Pan);
    SetVolume(m_Volume);
    SetLoop(m_Loop);
    SetMute(m_Mute);
    // Only the main channel takes the mode of the source's clip; a one-shot plays a clip of its
    // own, which may differ.
    AudioClip* clip = GetAudioClip();
    if (clip != nullptr && !m_Channel.IsNull())
        m_Channel.setMode(clip->Is3D() ? kMode3D : kMode2D);
}

void AudioSource::SetVolume(float volume)
{
    m_Volume = std::clamp(volume, 0.0f, 1.0f);
    if (!m_Channel.IsNull())
        m_Channel.setVolume(m_Volume);
    // A one-shot's scale multiplies the source volume: volume 0.5 with scale 0.4 plays at 0.2. The
    // scale itself is not clamped here.
    for (OneShot* shot : m_OneShots)
        shot->channel.setVolume(m_Volume * shot->volumeScale);
}

void AudioSource::ApplyPitchTo(Channel channel)
{
    Sound* sound = nullptr;
    if (channel.getCurrentSound(&sound) != kResultOK || sound == nullptr)
        return;
    // Starts from the sound's default frequency, not the channel's current one, so repeated calls
    // do not add up: a 44100 Hz sound at pitch 0.5 gets 22050 each time. A channel without a sound
    // is left as it is.
    float frequency = 0.0f;
    sound->getDefaults(&frequency, nullptr, nullptr, nullptr);
    channel.setFrequency(frequency * m_Pitch);
}

void AudioSource::SetPitch(float pitch)
{
    if (std::isinf(pitch))
    {
        ErrorString("Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!");
        return;
    }
    // A NaN has to be caught by hand, because std::clamp compares it as neither too low nor too
    // high and would pass it on.
    if (std::isnan(pitch))
    {
        ErrorString("Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!");
        return;
    }
    AudioClip* clip = GetAudioClip();
    // A queue-fed clip gets no negative pitch: -1 becomes 0, and the stored m_Pitch changes with
    // it. For other clips the value is stored as given, and the -3 to 3 limit comes from
    // CheckConsistency.
    if (clip != nullptr && clip->IsQueueFed())
        pitch = std::clamp(pitch, 0.0f, 3.0f);
    m_Pitch = pitch;
    if (clip != nullptr && !m_Channel.IsNull())
        ApplyPitchTo(m_Channel);
    for (OneShot* shot : m_OneShots)
        ApplyPitchTo(shot->channel);
}


void AudioSource::SetPan(float pan)
{
    m_Pan = std::clamp(pan, -1.0f, 1.0f);
    for (Channel channel : Channels())
        channel.setPan(m_Pan);
}

void AudioSource::SetPriority(int priority)
{
    m_Priority = std::clamp(priority, 0, 255);
    for (Channel channel : Channels())
        channel.setPriority(m_Priority);
}

void AudioSource::SetMinDistance(float distance)
{
    m_MinDistance = std::max(0.0f, distance);
    for (Channel channel : Channels())
        channel.set3DMinMaxDistance(m_MinDistance, m_MaxDistance);
}

void AudioSource::SetMaxDistance(float distance)
{
    // Equality with the minimum is allowed here; RolloffGain gives full volume for such an empty
    // linear span.
    m_MaxDistance = std::max(distance, m_MinDistance);
    for (Channel channel : Channels())
        channel.set3DMinMaxDistance(m_MinDistance, m_MaxDistance);
}

void AudioSource::SetDopplerLevel(float level)
{
    m_DopplerLevel = std::clamp(level, 0.0f, 5.0f);
    for (Channel channel : Channels())
        channel.set3DDopplerLevel(m_DopplerLevel);
}

void AudioSource::SetMute(bool mute)
{
    m_Mute = mute;
    for (Channel channel : Channels())
        channel.setMute(m_Mute);
}

void AudioSource::SetLoop(bool loop)
{
    m_Loop = loop;
    if (!m_Channel.IsNull())
        m_Channel.setMode(loop ? kModeLoopNormal : kModeLoopOff);
    // One-shots never loop.
    for (OneShot* shot : m_OneShots)
        shot->channel.setMode(kModeLoopOff);
}

// Resumes a paused main channel, or stops a running one and starts anew. A clip that is not ready
// makes the call return quietly, while a disabled source logs a warning. One-shots carry on in
// both cases.
void AudioSource::Play(double startValue)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->IsAudioDisabled())
        return;
    if (!IsActiveAndEnabled())
    {
        LogMessage("Can not play a disabled audio source", 0, __FILE__, __LINE__, kLogModeWarning, GetInstanceID(), 0);
        return;
    }
    ApplyRouting();
    AudioClip* clip = GetAudioClip();
    if (clip != nullptr && !clip->IsReadyToPlay())
        return;
    if (!m_Channel.IsNull())
    {
        // Routing may just have made a new dry group, for instance after ReleaseGroups, so the
        // existing channel is put into the current one.
        m_Channel.setChannelGroup(m_DryGroup);
        bool paused = false;
        // A paused channel continues where it was: neither startValue nor m_StartSample is used on
        // this path.
        if (m_Channel.getPaused(&paused) == kResultOK && paused)
        {
            ApplyAllSettings();
            if (clip != nullptr)
                m_Channel.setMode(clip->Is3D() ? kMode3D : kMode2D);
            m_Paused = false;
            ApplyPauseState(m_Channel);
            return;
        }
        Stop(false);
    }
    Channel channel;
    if (clip != nullptr)
        channel = clip->CreateChannel();
    else
    {
        // Without a clip the object's first filter unit can be the sound itself, provided it
        // belongs to a script filter. Built-in filters only change a sound, hence the warning
        // below.
        const std::vector<DSP*> units = FilterUnits(true);
        if (units.empty())
            return;
        ScriptAudioFilter* owner = ScriptAudioFilter::OfUnit(units.front());
        if (owner == nullptr)
        {
            Ardyn::GameObject* gameObject = GetGameObject();
            WarningStringMsg("Only custom filters can be played. Please add a custom filter or an audioclip to the "
                             "audiosource (%s).",
                             gameObject != nullptr ? gameObject->GetName() : "");
            return;
        }
        owner->SetPlayer(this);
        m_SourceUnit = units.front();
        // The unit may still be linked into the wet group by an earlier ApplyFilters, and it has
        // to leave that chain before it is played as a generator.
        m_SourceUnit->remove();
        manager->GetSystem()->playDSP(-1, m_SourceUnit, true, &channel);
        if (!channel.IsNull())
            channel.setMode(kMode3D);
    }
    if (channel.IsNull())
        return;
    // The handle is stored before the calls below because ApplyAllSettings reaches the main
    // channel through m_Channel.
    m_Channel = channel;
    m_Channel.setChannelGroup(m_DryGroup);
    // Has to come after m_SourceUnit is set, so that the generator is skipped and the remaining
    // units become filters on its output.
    ApplyFilters();
    // The plain pointer has its lowest bit clear, which is how Rolloff and ChannelTakenBack tell a
    // source from a one-shot.
    m_Channel.setUserData(this);
    ApplyAllSettings();
    // Gives the new channel its position, pan level and spread now, without waiting for the next
    // frame update.
    Update3D(m_Channel);
    // A negative start sample counts as 0, since the cast to unsigned would turn it into a huge
    // position.
    m_Channel.setPosition(unsigned(std::max(0, m_StartSample)), kTimeUnitPCM);
    // The start value is only queued here; the next ProcessScheduledStarts turns it into a clock
    // delay and sets the pause state again.
    ScheduleStart(*this, startValue);
    m_Paused = false;
    ApplyPauseState(m_Channel);
}

// Plays a clip on a channel of its own, beside the main channel and earlier one-shots. The source
// owns the OneShot record until the sound ends, Stop(true) runs or the channel is taken back.
void AudioSource::PlayOneShot(AudioClip& clip, float volumeScale)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->IsAudioDisabled())
        return;
    if (!IsActiveAndEnabled())
    {
        LogMessage("Can not play a disabled audio source", 0, __FILE__, __LINE__, kLogModeWarning, GetInstanceID(), 0);
        return;
    }
    ApplyRouting();
    OneShot* shot = new OneShot{Channel(), &clip, volumeScale, this};
    Channel channel = clip.IsReadyToPlay() ? clip.CreateChannel() : Channel();
    ApplyFilters();
    if (channel.IsNull())
    {
        delete shot;
        return;
    }
    // Marks the pointer as a OneShot by setting its lowest bit, which is free because the
    // allocation is aligned: a record at 0x1000 is stored as 0x1001. Readers must clear the bit
    // before use.
    channel.setUserData(reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(shot) | 1));
    shot->channel = channel;
    channel.setChannelGroup(m_DryGroup);
    if (Ardyn::GameObject* gameObject = GetGameObject())
        if (Transform* transform = gameObject->GetTransform())
        {
            const AudioKit::Vector position = KitVector(transform->GetPosition());
            channel.set3DAttributes(&position, nullptr);
        }
    // The record has to be in the list before ApplyAllSettings, which finds one-shot channels
    // there; otherwise the new sound would miss the source's volume, pitch and distances.
    m_OneShots.push_back(shot);
    ApplyAllSettings();
    ApplyPauseState(channel);
}

// Ends the main channel and, on request, the one-shots. With one-shots left, filters and list
// entries stay, and FrameUpdate or ChannelTakenBack finishes the work when the last one ends.
void AudioSource::Stop(bool alsoOneShots)
{
    m_StartScheduled = false;
    m_EndScheduled = false;
    if (!m_Channel.IsNull())
        m_Channel.stop();
    m_Channel = Channel();
    if (m_SourceUnit != nullptr)
    {
        // Gives the generator unit back: it is unlinked and its script filter no longer refers to
        // this source. Clearing m_SourceUnit lets ApplyFilters treat the unit as an ordinary
        // filter again.
        m_SourceUnit->remove();
        if (ScriptAudioFilter* owner = ScriptAudioFilter::OfUnit(m_SourceUnit))
            owner->SetPlayer(nullptr);
        m_SourceUnit = nullptr;
    }
    if (alsoOneShots)
    {
        for (OneShot* shot : m_OneShots)
        {
            shot->channel.stop();
            delete shot;
        }
        m_OneShots.clear();
    }
    // One-shots pass the same wet group, so taking the filters out earlier would change sounds
    // that are still running.
    if (m_OneShots.empty())
    {
        TakeFiltersOut();
        RemoveFromLists(*this);
    }
}

// Holds the main channel only and does not touch the lists; OnPauseChanged moves the source to the
// paused list itself.
void AudioSource::Pause()
{
    m_Paused = true;
    if (!m_Channel.IsNull())
        m_Channel.setPaused(true);
}

bool AudioSource::IsPlaying()
{
    bool paused = false;
    if (m_Channel.IsNull() || m_Channel.getPaused(&paused) != kResultOK)
        return false;
    // With m_Paused clear a live channel counts as playing even while ApplyPauseState holds it for
    // the manager's pause. After Pause the channel itself is asked.
    if (!m_Paused)
        return true;
    bool playing = false;
    return m_Channel.isPlaying(&playing) == kResultOK && playing && !paused;
}

bool AudioSource::Update3D(Channel channel)
{
    bool playing = false;
    // False means that the handle is no longer valid, and FrameUpdate drops a one-shot on it. A
    // missing transform still returns true, because the sound can go on without a position.
    if (channel.isPlaying(&playing) == kResultInvalidHandle)
        return false;
    Ardyn::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (transform == nullptr)
        return true;
    const Vector3f position = transform->GetPosition();
    const float delta = FrameDeltaTime();
    // Velocity is the distance moved over the frame time: 2 units in 0.02 seconds give 100 units
    // per second. A zero step gives no velocity rather than a division by zero.
    const Vector3f velocity = delta > 0.0f ? (position - m_LastPosition) * (1.0f / delta) : Vector3f(0, 0, 0);
    const AudioKit::Vector kitPosition = KitVector(position), kitVelocity = KitVector(velocity);
    channel.set3DAttributes(&kitPosition, &kitVelocity);
    if (AudioListener* listener = AudioListener::GetActive())
    {
        const float distance = Magnitude(position - listener->GetLastPosition());
        // Distance as a share of the maximum: 50 units with a maximum of 500 give 0.1, the point
        // at which the curves are read.
        const float t = m_MaxDistance > 0.0f ? distance / m_MaxDistance : 0.0f;
        channel.set3DPanLevel(CurveAt(panLevelCustomCurve, t));
        // The curve holds a share of the full circle, so 0.25 becomes a spread of 90 degrees.
        if (GetAudioClip() != nullptr)
            channel.set3DSpread(360.0f * CurveAt(spreadCustomCurve, t));
        if (AudioLowPassFilter* lowPass = gameObject->QueryComponent<AudioLowPassFilter>())
            if (lowPass->lowpassLevelCustomCurve.GetKeyCount() > 1)
            {
                // Maps the curve value 0 to 22000, 0.5 to 11005 and 1 to 10, so a higher value
                // dulls the sound more. Update then passes the changed field on to the filter.
                lowPass->m_CutoffFrequency = 22000.0f - 21990.0f * CurveAt(lowPass->lowpassLevelCustomCurve, t);
                lowPass->Update();
            }
    }
    m_LastPosition = position;
    return true;
}

void AudioSource::FrameUpdate()
{
    if (!IsActiveAndEnabled())
        return;
    // The index moves on only when the entry stays, because erasing shifts the next one-shot into
    // the same place.
    for (size_t i = 0; i < m_OneShots.size();)
    {
        OneShot* shot = m_OneShots[i];
        bool playing = false;
        if (shot->channel.isPlaying(&playing) != kResultOK || !playing || !Update3D(shot->channel))
        {
            shot->channel.stop();
            delete shot;
            m_OneShots.erase(m_OneShots.begin() + long(i));
            continue;
        }
        ++i;
    }
    if (m_Channel.IsNull())
    {
        if (m_OneShots.empty())
            RemoveFromLists(*this);
        return;
    }
    bool paused = false;
    // An invalid handle is how an ended main channel shows up here. The source forgets it and its
    // scheduled flags, and leaves the lists once no one-shot remains.
    if (m_Channel.getPaused(&paused) == kResultInvalidHandle)
    {
        // The channel ended.
        m_StartScheduled = false;
        m_EndScheduled = false;
        m_Channel = Channel();
        if (m_OneShots.empty())
        {
            TakeFiltersOut();
            RemoveFromLists(*this);
        }
        return;
    }
    if (!paused)
        Update3D(m_Channel);
}

void AudioSource::Update()
{
    // The mode is worked out once and then kept, with 0 meaning undecided. UpdateAll and
    // FixedUpdateAll both call every source on the playing list, and the mode lets just one of
    // them do the work.
    if (m_VelocityUpdateMode == 0 && GetGameObject() != nullptr)
        m_VelocityUpdateMode = VelocityUpdateMode(*GetGameObject());
    if (m_VelocityUpdateMode == 2)
        FrameUpdate();
}

void AudioSource::FixedUpdate()
{
    if (m_VelocityUpdateMode == 0 && GetGameObject() != nullptr)
        m_VelocityUpdateMode = VelocityUpdateMode(*GetGameObject());
    if (m_VelocityUpdateMode == 1)
        FrameUpdate();
}

void AudioSource::Enlist()
{
    // The tests keep an already playing source from restarting, and a disabled one from drawing
    // the warning in Play.
    if (m_PlayOnAwake && !IsPlaying() && IsActiveAndEnabled())
        Play(0.0);
}

void AudioSource::Delist()
{
    Stop(true);
}

float AudioSource::RolloffGain(float distance) const
{
    float gain = 1.0f;
    switch (m_RolloffMode)
    {
    case kRolloffLogarithmic:
    {
        const AudioManager* manager = GetAudioManagerPtr();
        const float scale = manager != nullptr ? manager->GetRolloffScale() : 1.0f;
        // The scale stretches only the part beyond the minimum: with minimum 1, distance 4 and
        // scale 2 the distance becomes 1 + 2 * 3 = 7, so the gain drops from 0.25 to about 0.14.
        if (distance > m_MinDistance && scale != 1.0f)
            distance = m_MinDistance + scale * (distance - m_MinDistance);
        // Inside the minimum the quotient exceeds 1 and is clamped at the end. The small floor
        // avoids dividing by zero at the source itself. The maximum distance plays no part in this
        // mode.
        gain = m_MinDistance / std::max(distance, 0.000001f);
        break;
    }
    case kRolloffLinear:
    {
        const float span = m_MaxDistance - m_MinDistance;
        // With a minimum of 10 and a maximum of 110, a distance of 60 gives 0.5. Past the maximum
        // the value turns negative and the final clamp makes it 0.
        gain = span > 0.0f ? (m_MaxDistance - distance) / span : 1.0f;
        break;
    }
    case kRolloffCustom:
        gain = m_MaxDistance > 0.0f ? CurveAt(rolloffCustomCurve, distance / m_MaxDistance) : 1.0f;
        break;
    default:
        break;
    }
    return std::clamp(gain, 0.0f, 1.0f);
}

// Finds the source behind a channel, directly or through its one-shot record, and returns that
// source's gain. A channel without user data is silent.
float AudioSource::Rolloff(Channel channel, float distance)
{
    void* user = nullptr;
    if (channel.getUserData(&user) != kResultOK || user == nullptr)
        return 0.0f;
    uintptr_t word = reinterpret_cast<uintptr_t>(user);
    AudioSource* source =
        (word & 1) != 0 ? reinterpret_cast<OneShot*>(word & ~uintptr_t(1))->source : static_cast<AudioSource*>(user);
    return source != nullptr ? source->RolloffGain(distance) : 0.0f;
}

void AudioSource::AddPlaying(AudioSource& source, bool paused)
{
    SourceLists& lists = Lists();
    // Leaving both lists first keeps the source from standing in them twice, and puts it at the
    // end of its new list.
    Unlink(lists.playing, &source);
    Unlink(lists.paused, &source);
    (paused ? lists.paused : lists.playing).push_back(&source);
}

void AudioSource::RemoveFromLists(AudioSource& source)
{
    SourceLists& lists = Lists();
    Unlink(lists.playing, &source);
    Unlink(lists.paused, &source);
    Unlink(lists.scheduled, &source);
}

void AudioSource::ScheduleStart(AudioSource& source, double startValue)
{
    // A source has one pending start at most: a second call replaces the value and moves the
    // source to the end of the queue.
    source.m_StartValue = startValue;
    SourceLists& lists = Lists();
    Unlink(lists.scheduled, &source);
    lists.scheduled.push_back(&source);
}

void AudioSource::ProcessScheduledStarts()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return;
    const double rate = double(manager->GetOutputSampleRate());
    std::vector<AudioSource*> scheduled;
    // The swap empties the shared queue before the walk, so a start queued meanwhile waits for the
    // next run. Without a manager the return above leaves the queue untouched.
    scheduled.swap(Lists().scheduled);
    for (AudioSource* source : scheduled)
    {
        const double t = source->m_StartValue;
        if (t != 0.0 && !source->m_Channel.IsNull())
        {
            // A positive value is a time on the clock without pauses, a negative one a wait from
            // now. At 48000 Hz, 2.0 gives 96000 plus the paused ticks, and -0.5 gives the current
            // clock plus 24000. Zero sets no delay.
            const uint64_t clock = t > 0.0 ? uint64_t(t * rate) + manager->GetPausedDSPTime()
                                           : uint64_t(-t * rate) + manager->GetDSPClock();
            // The kit takes the 64-bit clock as two 32-bit halves, high half first.
            source->m_Channel.setDelay(kDelayStartClock, unsigned(clock >> 32), unsigned(clock & 0xFFFFFFFFu));
            source->m_StartScheduled = true;
        }
        const bool paused = source->m_Paused || (manager->IsPaused() && !source->m_IgnoreListenerPause);
        if (!source->m_Channel.IsNull())
            source->m_Channel.setPaused(paused);
        AddPlaying(*source, paused);
    }
}

void AudioSource::OnPauseChanged(bool paused, uint64_t pausedTicks)
{
    SourceLists& lists = Lists();
    AudioManager* manager = GetAudioManagerPtr();
    if (paused)
    {
        // A copy is walked because AddPlaying takes sources out of the shared list during the
        // loop.
        std::vector<AudioSource*> playing = lists.playing;
        for (AudioSource* source : playing)
        {
            if (source->IsPlaying())
            {
                source->Pause();
                AddPlaying(*source, true);
            }
            for (OneShot* shot : source->m_OneShots)
                shot->channel.setPaused(true);
        }
        return;
    }
    // Play puts resumed sources back on the playing list, so this walk needs a copy as well.
    std::vector<AudioSource*> pausedSources = lists.paused;
    for (AudioSource* source : pausedSources)
    {
        // A paused channel takes the resume path of Play, which keeps its position and any delays
        // set earlier.
        source->Play(0.0);
        if ((source->m_StartScheduled || source->m_EndScheduled) && !source->m_Channel.IsNull())
        {
            // Delays are absolute clock values, so a start or end still ahead has to move by the
            // length of the pause: 96000 with 48000 paused ticks becomes 144000. Kinds that were
            // not scheduled are skipped.
            for (int kind : {int(kDelayStartClock), int(kDelayEndClock)})
            {
                if ((kind == kDelayStartClock && !source->m_StartScheduled) ||
                    (kind == kDelayEndClock && !source->m_EndScheduled))
                    continue;
                unsigned high = 0, low = 0;
                source->m_Channel.getDelay(kind, &high, &low);
                // The halves are joined before adding so that a carry reaches the high half: 0 and
                // 0xFFFFFFFF plus 1 tick become 1 and 0.
                const uint64_t clock = ((uint64_t(high) << 32) | low) + pausedTicks;
                source->m_Channel.setDelay(kind, unsigned(clock >> 32), unsigned(clock & 0xFFFFFFFFu));
            }
        }
    }
    // Pausing leaves a source with nothing but one-shots on the playing list, and the loop above
    // has moved resumed sources there, so their one-shots are released from this list.
    for (AudioSource* source : lists.playing)
        for (OneShot* shot : source->m_OneShots)
            shot->channel.setPaused(manager != nullptr && manager->IsPaused() && !source->m_IgnoreListenerPause);
}

// Listeners go before sources because Update3D measures distance to the listener's last position,
// which should be this frame's.
void AudioSource::UpdateAll()
{
    ProcessScheduledStarts();
    AudioListener::UpdateAll();
    // FrameUpdate takes finished sources off the shared list, so the loop walks a copy.
    std::vector<AudioSource*> playing = Lists().playing;
    for (AudioSource* source : playing)
        source->Update();
}

void AudioSource::FixedUpdateAll()
{
    AudioListener::FixedUpdateAll();
    std::vector<AudioSource*> playing = Lists().playing;
    for (AudioSource* source : playing)
        source->FixedUpdate();
}

void AudioSource::ShutdownAll()
{
    // Goes through the existing source objects, not the lists, since an idle source can hold
    // groups and units too. Stop comes first to end the sounds and unlink the filters; units and
    // then groups are released after that.
    ForEachObjectOfClass<AudioSource>(ClassID::AudioSource, [](AudioSource& source) {
        source.Stop(true);
        if (Ardyn::GameObject* gameObject = source.GetGameObject())
            for (int i = 0; i < gameObject->GetComponentCount(); ++i)
            {
                Component* component = gameObject->GetComponentAtIndex(i);
                if (AudioFilter* filter = ComponentAs<AudioFilter>(component))
                    filter->ReleaseUnit();
                else if (MonoBehaviour* behaviour = ComponentAs<MonoBehaviour>(component))
                    if (ScriptAudioFilter* script = static_cast<ScriptAudioFilter*>(behaviour->GetAudioCustomFilter()))
                        script->ReleaseUnit();
            }
        source.ReleaseGroups();
    });
    AudioListener::ShutdownAll();
}

void AudioSource::ReinitializeAll()
{
    // Loading again makes the groups anew and sends the stored settings. Listeners follow, to link
    // their own filters to the manager's group.
    ForEachObjectOfClass<AudioSource>(ClassID::AudioSource, [](AudioSource& source) { source.OnLoaded(0); });
    AudioListener::ReinitializeAll();
}

void AudioSource::ChannelTakenBack(Channel channel)
{
    void* user = nullptr;
    if (channel.getUserData(&user) != kResultOK || user == nullptr)
        return;
    const uintptr_t word = reinterpret_cast<uintptr_t>(user);
    if ((word & 1) != 0)
    {
        OneShot* shot = reinterpret_cast<OneShot*>(word & ~uintptr_t(1));
        // Read before the record is deleted, since the steps after that still need the source.
        AudioSource* source = shot->source;
        source->m_OneShots.erase(std::remove(source->m_OneShots.begin(), source->m_OneShots.end(), shot),
                                 source->m_OneShots.end());
        delete shot;
        if (source->m_Channel.IsNull() && source->m_OneShots.empty())
        {
            source->TakeFiltersOut();
            RemoveFromLists(*source);
        }
        return;
    }
    AudioSource* source = static_cast<AudioSource*>(user);
    // The comparison keeps a notice about an earlier channel from stopping the one the source has
    // started since.
    if (source->m_Channel == channel)
        source->Stop(false);
}

int AudioSource::VelocityUpdateMode(Ardyn::GameObject& gameObject)
{
    // The walk begins at the object itself and goes up to the root, because a Rigidbody on a
    // parent moves its children too. The result is 1 or 2, never the 0 that callers use for
    // undecided.
    for (Transform* transform = gameObject.GetTransform(); transform != nullptr; transform = transform->GetParent())
    {
        Ardyn::GameObject* owner = transform->GetGameObject();
        if (owner != nullptr && owner->GetComponentOfClass(ClassID::Rigidbody) != nullptr)
            return 1;
    }
    return 2;
}

template <class TransferFunction> void AudioSource::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    // The ID is wrapped in a PPtr for the transfer and read back after it, so the same code serves
    // both reading and writing.
    PPtr<AudioClip> clip = PPtr<AudioClip>::FromInstanceID(m_AudioClipID);
    transfer.Transfer(clip, "m_audioClip");
    m_AudioClipID = clip.GetInstanceID();
    transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake");
    // Align follows each run of bool fields so that the wider fields after it start on a boundary.
    // The order of these calls is part of the stored layout.
    transfer.Align();
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_Pitch, "m_Pitch");
    transfer.Transfer(m_Loop, "Loop");
    transfer.Transfer(m_Mute, "Mute");
    transfer.Align();
    transfer.Transfer(m_Priority, "Priority");
    transfer.Transfer(m_DopplerLevel, "DopplerLevel");
    transfer.Transfer(m_MinDistance, "MinDistance");
    transfer.Transfer(m_MaxDistance, "MaxDistance");
    transfer.Transfer(m_Pan, "Pan2D");
    transfer.Transfer(m_RolloffMode, "rolloffMode");
    transfer.Transfer(m_BypassEffects, "BypassEffects");
    transfer.Transfer(m_BypassListenerEffects, "BypassListenerEffects");
    transfer.Transfer(m_BypassReverbZones, "BypassReverbZones");
    transfer.Align();
    transfer.Transfer(rolloffCustomCurve, "rolloffCustomCurve");
    transfer.Transfer(panLevelCustomCurve, "panLevelCustomCurve");
    transfer.Transfer(spreadCustomCurve, "spreadCustomCurve");
}

IMPLEMENT_OBJECT_CLASS(AudioSource, &AudioSource::InitializeClass)

// Listener.
AudioListener::AudioListener(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_LastPosition(0.0f, 0.0f, 0.0f), m_VelocityUpdateMode(0)
{
}

AudioListener::~AudioListener()
{
    // The list holds plain pointers, and GetActive would otherwise hand out a destroyed listener.
    Unlink(Lists().listeners, this);
}

void AudioListener::InitializeClass()
{
    RegisterClassMessage(kClassID, kDidAddComponent, HandleListenerComponentAdded, 0);
}

AudioListener* AudioListener::GetActive()
{
    const std::vector<AudioListener*>& listeners = Lists().listeners;
    // The listener enlisted last is the active one; when it leaves, the one enlisted before it
    // takes over.
    return listeners.empty() ? nullptr : listeners.back();
}

void AudioListener::DoUpdate()
{
    Ardyn::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    AudioManager* manager = GetAudioManagerPtr();
    if (transform == nullptr || manager == nullptr || manager->GetSystem() == nullptr)
        return;
    const Vector3f position = transform->GetPosition();
    const float delta = FrameDeltaTime();
    const Vector3f velocity = delta > 0.0f ? (position - m_LastPosition) * (1.0f / delta) : Vector3f(0, 0, 0);
    // Brings the direction to unit length; one that has almost no length becomes the zero vector
    // instead of being divided by it.
    auto direction = [&](const Vector3f& axis) {
        const Vector3f d = transform->TransformDirection(axis);
        const float length = Magnitude(d);
        return length > 0.00001f ? d / length : Vector3f(0, 0, 0);
    };
    const AudioKit::Vector kitPosition = KitVector(position), kitVelocity = KitVector(velocity),
                           forward = KitVector(direction(Vector3f(0, 0, 1))), up = KitVector(direction(Vector3f(0, 1, 0)));
    manager->GetSystem()->set3DListenerAttributes(0, &kitPosition, &kitVelocity, &forward, &up);
    // Serves the next velocity, and is also the position that AudioSource::Update3D measures its
    // distance to.
    m_LastPosition = position;
}

void AudioListener::Update()
{
    if (m_VelocityUpdateMode == 0 && GetGameObject() != nullptr)
        m_VelocityUpdateMode = AudioSource::VelocityUpdateMode(*GetGameObject());
    if (m_VelocityUpdateMode == 2)
        DoUpdate();
}

void AudioListener::FixedUpdate()
{
    if (m_VelocityUpdateMode == 0 && GetGameObject() != nullptr)
        m_VelocityUpdateMode = AudioSource::VelocityUpdateMode(*GetGameObject());
    if (m_VelocityUpdateMode == 1)
        DoUpdate();
}

void AudioListener::Enlist()
{
    Ardyn::GameObject* gameObject = GetGameObject();
    // Starts the velocity from the current position, so a listener enabled far from its last one
    // does not seem to race there in one frame.
    if (gameObject != nullptr && gameObject->GetTransform() != nullptr)
        m_LastPosition = gameObject->GetTransform()->GetPosition();
    // Enlisting again moves the listener to the end without a second entry, which makes it the
    // active one.
    Unlink(Lists().listeners, this);
    Lists().listeners.push_back(this);
    ApplyFilters();
}

void AudioListener::Delist()
{
    Unlink(Lists().listeners, this);
}

void AudioListener::ApplyFilters()
{
    AudioManager* manager = GetAudioManagerPtr();
    Ardyn::GameObject* gameObject = GetGameObject();
    // Without the manager's group there is nothing to link to yet; ReinitializeAll and the next
    // Enlist try again.
    if (manager == nullptr || manager->GetFXIgnoreVolumeGroup() == nullptr || gameObject == nullptr)
        return;
    for (DSP* unit : UnitsOfGameObject(gameObject, true))
    {
        unit->remove();
        // The listener's filters sit in a manager group of the FX pair. A source with
        // m_BypassListenerEffects avoids them because OutputGroup sends it to a NoFX group.
        Result result = manager->GetFXIgnoreVolumeGroup()->addDSP(unit);
        if (result != kResultOK)
            LogKitError("AudioListener: the filter could not be added", result);
    }
}

void AudioListener::ReleaseFilters()
{
    if (Ardyn::GameObject* gameObject = GetGameObject())
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
            if (AudioFilter* filter = ComponentAs<AudioFilter>(gameObject->GetComponentAtIndex(i)))
                filter->ReleaseUnit();
}

void AudioListener::UpdateAll()
{
    // Each listener writes the kit's listener 0, so among those updated in the same pass the one
    // enlisted last has the final word.
    std::vector<AudioListener*> listeners = Lists().listeners;
    for (AudioListener* listener : listeners)
        listener->Update();
}

void AudioListener::FixedUpdateAll()
{
    std::vector<AudioListener*> listeners = Lists().listeners;
    for (AudioListener* listener : listeners)
        listener->FixedUpdate();
}

void AudioListener::ShutdownAll()
{
    ForEachObjectOfClass<AudioListener>(ClassID::AudioListener,
                                        [](AudioListener& listener) { listener.ReleaseFilters(); });
}

void AudioListener::ReinitializeAll()
{
    // Only enlisted listeners link their filters again here; the others do so when they are
    // enlisted.
    std::vector<AudioListener*> listeners = Lists().listeners;
    for (AudioListener* listener : listeners)
        listener->ApplyFilters();
}

IMPLEMENT_OBJECT_CLASS(AudioListener, &AudioListener::InitializeClass)
