#include "Runtime/Audio/AudioReverbZone.h"

#include <algorithm>
#include <vector>

#include "Runtime/Audio/AudioHooks.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/Transform.h"

using namespace AudioKit;

namespace
{
std::vector<AudioReverbZone*>& Zones()
{
    static std::vector<AudioReverbZone*> zones;
    return zones;
}

void Leave(AudioReverbZone* zone)
{
    std::vector<AudioReverbZone*>& zones = Zones();
    zones.erase(std::remove(zones.begin(), zones.end(), zone), zones.end());
}
} // namespace

AudioReverbZone::AudioReverbZone(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode), m_KitReverb(nullptr)
{
    AudioReverbZone::Reset();
}

AudioReverbZone::~AudioReverbZone()
{
    ReleaseReverb();
    Leave(this);
}

void AudioReverbZone::Reset()
{
    Super::Reset();
    m_MinDistance = 10.0f;
    m_MaxDistance = 15.0f;
    m_ReverbPreset = 1;
    m_Room = m_RoomHF = m_RoomLF = 0;
    m_DecayTime = 1.0f;
    m_DecayHFRatio = 0.5f;
    m_Reflections = -10000;
    m_ReflectionsDelay = 0.0f;
    m_Reverb = 0;
    m_ReverbDelay = 0.04f;
    m_HFReference = 5000.0f;
    m_LFReference = 250.0f;
    m_Diffusion = 100.0f;
    m_Density = 100.0f;
    LoadPresetValues();
}

void AudioReverbZone::CheckConsistency()
{
    Super::CheckConsistency();
    m_MinDistance = std::max(m_MinDistance, 0.0f);
    m_MaxDistance = std::max(m_MaxDistance, m_MinDistance);
    m_ReverbPreset = std::max(m_ReverbPreset, 0);
    m_Room = std::clamp(m_Room, -10000, 0);
    m_RoomHF = std::clamp(m_RoomHF, -10000, 0);
    m_RoomLF = std::clamp(m_RoomLF, -10000, 0);
    m_DecayTime = std::clamp(m_DecayTime, 0.1f, 20.0f);
    m_DecayHFRatio = std::clamp(m_DecayHFRatio, 0.1f, 2.0f);
    m_Reflections = std::clamp(m_Reflections, -10000, 1000);
    m_ReflectionsDelay = std::clamp(m_ReflectionsDelay, 0.0f, 0.3f);
    m_Reverb = std::clamp(m_Reverb, -10000, 2000);
    m_ReverbDelay = std::clamp(m_ReverbDelay, 0.0f, 0.1f);
    m_HFReference = std::clamp(m_HFReference, 1000.0f, 20000.0f);
    m_LFReference = std::clamp(m_LFReference, 20.0f, 1000.0f);
    m_RoomRolloffFactor = std::clamp(m_RoomRolloffFactor, 0.0f, 10.0f);
    m_Diffusion = std::clamp(m_Diffusion, 0.0f, 100.0f);
    m_Density = std::clamp(m_Density, 0.0f, 100.0f);
}

ReverbProperties AudioReverbZone::MakeProperties() const
{
    ReverbProperties properties;
    if (m_ReverbPreset >= 0 && m_ReverbPreset < kReverbPresetCount && GetReverbPreset(m_ReverbPreset, &properties))
        return properties;
    properties = ReverbProperties();
    properties.instance = 0;
    properties.environment = -1;
    properties.environmentDiffusion = 1.0f;
    properties.room = m_Room;
    properties.roomHF = m_RoomHF;
    properties.roomLF = m_RoomLF;
    properties.decayTime = m_DecayTime;
    properties.decayHFRatio = m_DecayHFRatio;
    properties.decayLFRatio = 1.0f;
    properties.reflections = m_Reflections;
    properties.reflectionsDelay = m_ReflectionsDelay;
    properties.reverb = m_Reverb;
    properties.reverbDelay = m_ReverbDelay;
    properties.modulationTime = 0.25f;
    properties.modulationDepth = 0.0f;
    properties.hfReference = m_HFReference;
    properties.lfReference = m_LFReference;
    properties.diffusion = m_Diffusion;
    properties.density = m_Density;
    properties.flags = 0x33F;
    return properties;
}

void AudioReverbZone::LoadPresetValues()
{
    const ReverbProperties properties = MakeProperties();
    m_Room = properties.room;
    m_RoomHF = properties.roomHF;
    m_RoomLF = properties.roomLF;
    m_DecayTime = properties.decayTime;
    m_DecayHFRatio = properties.decayHFRatio;
    m_Reflections = properties.reflections;
    m_ReflectionsDelay = properties.reflectionsDelay;
    m_Reverb = properties.reverb;
    m_ReverbDelay = properties.reverbDelay;
    m_HFReference = properties.hfReference;
    m_LFReference = properties.lfReference;
    m_Diffusion = properties.diffusion;
    m_Density = properties.density;
    m_RoomRolloffFactor = 0.0f;
}

void AudioReverbZone::ApplyProperties()
{
    if (m_KitReverb == nullptr)
        return;
    Ardyn::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    const Vector3f p = transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
    const AudioKit::Vector position{p.x, p.y, p.z};
    m_KitReverb->set3DAttributes(&position, m_MinDistance, m_MaxDistance);
    m_KitReverb->setProperties(MakeProperties());
}

void AudioReverbZone::Activate()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetSystem() == nullptr)
        return;
    if (m_KitReverb == nullptr)
    {
        Result result = manager->GetSystem()->createReverb(&m_KitReverb);
        if (result != kResultOK)
        {
            ErrorStringMsg("AudioReverbZone: the reverb could not be made: %s", ResultText(result));
            m_KitReverb = nullptr;
        }
    }
    if (m_KitReverb != nullptr)
    {
        m_KitReverb->setActive(true);
        ApplyProperties();
        manager->GetSystem()->update(0.0);
    }
    Leave(this);
    Zones().push_back(this);
}

void AudioReverbZone::ReleaseReverb()
{
    if (m_KitReverb != nullptr)
        m_KitReverb->release();
    m_KitReverb = nullptr;
}

void AudioReverbZone::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    LoadPresetValues();
    ApplyProperties();
}

void AudioReverbZone::Enlist()
{
    Activate();
}

void AudioReverbZone::Delist()
{
    if (m_KitReverb != nullptr)
        m_KitReverb->setActive(false);
    Leave(this);
}

void AudioReverbZone::Update()
{
    if (m_KitReverb == nullptr)
        return;
    Ardyn::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (transform == nullptr)
        return;
    const Vector3f p = transform->GetPosition();
    const AudioKit::Vector position{p.x, p.y, p.z};
    m_KitReverb->set3DAttributes(&position, m_MinDistance, m_MaxDistance);
}

void AudioReverbZone::UpdateAll()
{
    std::vector<AudioReverbZone*> zones = Zones();
    for (AudioReverbZone* zone : zones)
        zone->Update();
}

void AudioReverbZone::ShutdownAll()
{
    ForEachObjectOfClass<AudioReverbZone>(ClassID::AudioReverbZone,
                                          [](AudioReverbZone& zone) { zone.ReleaseReverb(); });
}

void AudioReverbZone::ReinitializeAll()
{
    std::vector<AudioReverbZone*> zones = Zones();
    for (AudioReverbZone* zone : zones)
        zone->Activate();
}

template <class TransferFunction> void AudioReverbZone::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_MinDistance, "m_MinDistance");
    transfer.Transfer(m_MaxDistance, "m_MaxDistance");
    transfer.Transfer(m_ReverbPreset, "m_ReverbPreset");
    transfer.Transfer(m_Room, "m_Room");
    transfer.Transfer(m_RoomHF, "m_RoomHF");
    transfer.Transfer(m_DecayTime, "m_DecayTime");
    transfer.Transfer(m_DecayHFRatio, "m_DecayHFRatio");
    transfer.Transfer(m_Reflections, "m_Reflections");
    transfer.Transfer(m_ReflectionsDelay, "m_ReflectionsDelay");
    transfer.Transfer(m_Reverb, "m_Reverb");
    transfer.Transfer(m_ReverbDelay, "m_ReverbDelay");
    transfer.Transfer(m_HFReference, "m_HFReference");
    transfer.Transfer(m_RoomRolloffFactor, "m_RoomRolloffFactor");
    transfer.Transfer(m_Diffusion, "m_Diffusion");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_LFReference, "m_LFReference");
    transfer.Transfer(m_RoomLF, "m_RoomLF");
}

IMPLEMENT_OBJECT_CLASS(AudioReverbZone)
