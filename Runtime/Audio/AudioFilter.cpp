/*
 * Keeps each filter component's plain fields and the kit unit that does the processing in step.
 * The base class owns the unit: it is made on demand, receives the fields as numbered parameters,
 * is bypassed while the component is delisted, and is released with it. Each subclass picks the
 * unit type in its constructor and supplies defaults, limits, the mapping from fields to parameter
 * indices, and serialization. Values flow from fields to unit, so a changed field is heard only
 * once Update, Enlist or the creation of a unit applies it.
 */
#include "Runtime/Audio/AudioFilter.h"

#include <algorithm>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Objects/ImplementObjectClass.h"

using namespace AudioKit;

namespace
{
// Below the range takes the lower bound, above it the upper one.
template <class T>
void Clamp(T& value, T low, T high)
{
    // T is deduced from all three arguments, so the bounds must have exactly the field's type: 10u
    // for an unsigned field, 10.0f for a float.
    value = std::clamp(value, low, high);
}
} // namespace

// kNoUnitType keeps CreateUnit from making anything until a subclass constructor has set a real
// type.
AudioFilter::AudioFilter(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_UnitType(kNoUnitType), m_Unit(nullptr)
{
}

AudioFilter::~AudioFilter()
{
    // The subclass part is already destroyed here, so this path must not reach ApplyParameters,
    // which is pure virtual at this level.
    ReleaseUnit();
}

void AudioFilter::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    // Pushes freshly loaded fields into a unit made earlier. Without one, nothing is created here,
    // and CreateUnit applies the fields later.
    Update();
}

void AudioFilter::Update()
{
    if (m_Unit != nullptr)
        ApplyParameters();
}

void AudioFilter::Enlist()
{
    // With an existing unit CreateUnit returns early, so Update is what refreshes its parameters;
    // a new unit gets the same values twice. Bypass is lifted last, so processing resumes with
    // current values.
    CreateUnit();
    Update();
    if (m_Unit != nullptr)
        m_Unit->setBypass(false);
}

void AudioFilter::Delist()
{
    if (m_Unit != nullptr)
        m_Unit->setBypass(true);
}

// Can still return null: no type was set, the manager or its system is absent, or creation failed.
// The next call tries again.
DSP* AudioFilter::GetUnit()
{
    CreateUnit();
    return m_Unit;
}

void AudioFilter::CreateUnit()
{
    if (m_Unit != nullptr || m_UnitType == kNoUnitType)
        return;
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetSystem() == nullptr)
        return;
    // A local takes the result, so m_Unit stays null when creation fails.
    DSP* unit = nullptr;
    if (!manager->CheckKitResult(manager->GetSystem()->createDSPByType(m_UnitType, &unit),
                                 "Failed to create the audio filter's unit: "))
        return;
    // Must be set before ApplyParameters, because SetParameter drops values while m_Unit is null.
    m_Unit = unit;
    // GetUnit can create the unit for a disabled component, which then has to start bypassed.
    m_Unit->setBypass(!GetEnabled());
    ApplyParameters();
}

void AudioFilter::ReleaseUnit()
{
    if (m_Unit != nullptr)
        m_Unit->release();
    // Clearing the pointer makes a second release do nothing and lets CreateUnit build a new unit.
    m_Unit = nullptr;
}

void AudioFilter::SetParameter(int index, float value)
{
    if (m_Unit != nullptr)
        m_Unit->setParameter(index, value);
}

template <class TransferFunction> void AudioFilter::Transfer(TransferFunction& transfer)
{
    // Neither the unit nor its type is serialized: the type comes from the subclass constructor,
    // the unit from CreateUnit.
    Super::Transfer(transfer);
}

IMPLEMENT_ABSTRACT_OBJECT_CLASS(AudioFilter)

// Chorus.
AudioChorusFilter::AudioChorusFilter(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode)
{
    m_UnitType = kDSPChorus;
    AudioChorusFilter::Reset();
}

// Changes the fields only; an existing unit keeps its old parameters until the next Update. The
// same holds for CheckConsistency and for the other filters.
void AudioChorusFilter::Reset()
{
    Super::Reset();
    m_DryMix = m_WetMix1 = m_WetMix2 = m_WetMix3 = 0.5f;
    m_Delay = 40.0f;
    m_Rate = 0.8f;
    m_Depth = 0.03f;
}

void AudioChorusFilter::CheckConsistency()
{
    Super::CheckConsistency();
    Clamp(m_DryMix, 0.0f, 1.0f);
    Clamp(m_WetMix1, 0.0f, 1.0f);
    Clamp(m_WetMix2, 0.0f, 1.0f);
    Clamp(m_WetMix3, 0.0f, 1.0f);
    Clamp(m_Delay, 0.1f, 100.0f);
    Clamp(m_Rate, 0.0f, 20.0f);
    Clamp(m_Depth, 0.0f, 1.0f);
}

void AudioChorusFilter::ApplyParameters()
{
    // The indices are the kit's parameter numbers for this unit type, so they belong with
    // m_UnitType and must change together with it.
    SetParameter(0, m_DryMix);
    SetParameter(1, m_WetMix1);
    SetParameter(2, m_WetMix2);
    SetParameter(3, m_WetMix3);
    SetParameter(4, m_Delay);
    SetParameter(5, m_Rate);
    SetParameter(6, m_Depth);
}

template <class TransferFunction> void AudioChorusFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DryMix, "m_DryMix");
    transfer.Transfer(m_WetMix1, "m_WetMix1");
    transfer.Transfer(m_WetMix2, "m_WetMix2");
    transfer.Transfer(m_WetMix3, "m_WetMix3");
    transfer.Transfer(m_Delay, "m_Delay");
    transfer.Transfer(m_Rate, "m_Rate");
    transfer.Transfer(m_Depth, "m_Depth");
}

IMPLEMENT_OBJECT_CLASS(AudioChorusFilter)

// Distortion.
AudioDistortionFilter::AudioDistortionFilter(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode)
{
    m_UnitType = kDSPDistortion;
    AudioDistortionFilter::Reset();
}

void AudioDistortionFilter::Reset()
{
    Super::Reset();
    m_DistortionLevel = 0.5f;
}

void AudioDistortionFilter::CheckConsistency()
{
    Super::CheckConsistency();
    Clamp(m_DistortionLevel, 0.0f, 1.0f);
}

void AudioDistortionFilter::ApplyParameters()
{
    SetParameter(0, m_DistortionLevel);
}

template <class TransferFunction> void AudioDistortionFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DistortionLevel, "m_DistortionLevel");
}

IMPLEMENT_OBJECT_CLASS(AudioDistortionFilter)

// Echo.
AudioEchoFilter::AudioEchoFilter(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode)
{
    m_UnitType = kDSPEcho;
    AudioEchoFilter::Reset();
}

void AudioEchoFilter::Reset()
{
    Super::Reset();
    m_Delay = 500;
    m_DecayRatio = 0.5f;
    m_DryMix = 1.0f;
    m_WetMix = 1.0f;
}

void AudioEchoFilter::CheckConsistency()
{
    Super::CheckConsistency();
    // A stored delay of 0 becomes 10, and 6000 becomes 5000.
    Clamp(m_Delay, 10u, 5000u);
    Clamp(m_DecayRatio, 0.0f, 1.0f);
    Clamp(m_DryMix, 0.0f, 1.0f);
    Clamp(m_WetMix, 0.0f, 1.0f);
}

void AudioEchoFilter::ApplyParameters()
{
    SetParameter(0, float(m_Delay));
    SetParameter(1, m_DecayRatio);
    // The index decides the target, not the order of the calls. Index 2 is not sent, so the unit
    // keeps its own value there.
    SetParameter(4, m_WetMix);
    SetParameter(3, m_DryMix);
}

template <class TransferFunction> void AudioEchoFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Delay, "m_Delay");
    transfer.Transfer(m_DecayRatio, "m_DecayRatio");
    transfer.Transfer(m_WetMix, "m_WetMix");
    transfer.Transfer(m_DryMix, "m_DryMix");
}

IMPLEMENT_OBJECT_CLASS(AudioEchoFilter)

// High-pass.
AudioHighPassFilter::AudioHighPassFilter(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode)
{
    m_UnitType = kDSPHighPass;
    AudioHighPassFilter::Reset();
}

void AudioHighPassFilter::Reset()
{
    Super::Reset();
    m_CutoffFrequency = 5000.0f;
    m_HighpassResonanceQ = 1.0f;
}

void AudioHighPassFilter::CheckConsistency()
{
    Super::CheckConsistency();
    // A cutoff of 0 becomes 10, and 30000 becomes 22000.
    Clamp(m_CutoffFrequency, 10.0f, 22000.0f);
    Clamp(m_HighpassResonanceQ, 1.0f, 10.0f);
}

void AudioHighPassFilter::ApplyParameters()
{
    SetParameter(0, m_CutoffFrequency);
    SetParameter(1, m_HighpassResonanceQ);
}

template <class TransferFunction> void AudioHighPassFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_CutoffFrequency, "m_CutoffFrequency");
    transfer.Transfer(m_HighpassResonanceQ, "m_HighpassResonanceQ");
}

IMPLEMENT_OBJECT_CLASS(AudioHighPassFilter)

// Low-pass.
AudioLowPassFilter::AudioLowPassFilter(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode)
{
    m_UnitType = kDSPLowPass;
    AudioLowPassFilter::Reset();
}

void AudioLowPassFilter::Reset()
{
    Super::Reset();
    m_CutoffFrequency = 5000.0f;
    m_LowpassResonanceQ = 1.0f;
    // Emptied first, since CheckConsistency adds its key only to an empty curve; old keys would
    // otherwise survive the reset.
    lowpassLevelCustomCurve.RemoveKeys(0, lowpassLevelCustomCurve.GetKeyCount());
    AudioLowPassFilter::CheckConsistency();
}

void AudioLowPassFilter::CheckConsistency()
{
    Super::CheckConsistency();
    // Must come before the curve step, which derives the key from the cutoff; the clamp keeps that
    // key's value between 0 and just under 1.
    Clamp(m_CutoffFrequency, 10.0f, 22000.0f);
    Clamp(m_LowpassResonanceQ, 1.0f, 10.0f);
    // The default cutoff of 5000 gives 1 - 5000 / 22000, about 0.773. Existing keys are left
    // alone, so a later cutoff change does not move them.
    if (lowpassLevelCustomCurve.GetKeyCount() == 0)
        lowpassLevelCustomCurve.AddKey(AnimationCurve::Keyframe(0.0f, 1.0f - m_CutoffFrequency / 22000.0f));
}

void AudioLowPassFilter::ApplyParameters()
{
    // Only the two scalar fields reach the unit; the curve is not sent from here.
    SetParameter(0, m_CutoffFrequency);
    SetParameter(1, m_LowpassResonanceQ);
}

template <class TransferFunction> void AudioLowPassFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(lowpassLevelCustomCurve, "lowpassLevelCustomCurve");
    transfer.Transfer(m_CutoffFrequency, "m_CutoffFrequency");
    transfer.Transfer(m_LowpassResonanceQ, "m_LowpassResonanceQ");
}

IMPLEMENT_OBJECT_CLASS(AudioLowPassFilter)

// Reverb.
AudioReverbFilter::AudioReverbFilter(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode)
{
    m_UnitType = kDSPReverb;
    AudioReverbFilter::Reset();
}

void AudioReverbFilter::Reset()
{
    Super::Reset();
    m_DryLevel = 0.0f;
    m_Room = 0.0f;
    m_RoomHF = 0.0f;
    m_RoomRolloff = 10.0f;
    m_DecayTime = 1.0f;
    m_DecayHFRatio = 0.5f;
    m_ReflectionsLevel = -10000.0f;
    m_ReflectionsDelay = 0.0f;
    m_ReverbLevel = 0.0f;
    m_ReverbDelay = 0.04f;
    m_Diffusion = 100.0f;
    m_Density = 100.0f;
    m_HFReference = 5000.0f;
    m_RoomLF = 0.0f;
    m_LFReference = 250.0f;
    // 27 equals kReverbPresetCount, one past the last preset, so ApplyParameters sends the fields
    // as they are.
    m_ReverbPreset = 27;
}

void AudioReverbFilter::CheckConsistency()
{
    Super::CheckConsistency();
    Clamp(m_DryLevel, -10000.0f, 0.0f);
    Clamp(m_Room, -10000.0f, 0.0f);
    Clamp(m_RoomHF, -10000.0f, 0.0f);
    Clamp(m_RoomRolloff, -10000.0f, 0.0f);
    Clamp(m_DecayTime, 0.1f, 20.0f);
    Clamp(m_DecayHFRatio, 0.1f, 2.0f);
    Clamp(m_ReflectionsLevel, -10000.0f, 1000.0f);
    Clamp(m_ReverbLevel, -10000.0f, 2000.0f);
    Clamp(m_ReverbDelay, 0.0f, 0.1f);
    Clamp(m_Diffusion, 0.0f, 100.0f);
    Clamp(m_Density, 0.0f, 100.0f);
    Clamp(m_HFReference, 20.0f, 20000.0f);
    Clamp(m_RoomLF, -10000.0f, 0.0f);
    Clamp(m_LFReference, 20.0f, 10000.0f);
}

void AudioReverbFilter::ApplyParameters()
{
    ReverbProperties preset;
    // The range test comes first, so GetReverbPreset is not asked for an index outside 0-26. A
    // negative preset acts like 27.
    if (m_ReverbPreset >= 0 && m_ReverbPreset < kReverbPresetCount && GetReverbPreset(m_ReverbPreset, &preset))
    {
        // This overwrites the component's own fields, not just what is sent: while a preset is
        // chosen, a hand-set m_Room is lost at the next apply, and a later save writes the
        // preset's value.
        m_Room = float(preset.room);
        m_RoomHF = float(preset.roomHF);
        m_DecayTime = preset.decayTime;
        m_DecayHFRatio = preset.decayHFRatio;
        m_ReflectionsLevel = float(preset.reflections);
        m_ReverbLevel = float(preset.reverb);
        m_ReverbDelay = preset.reverbDelay;
        m_Diffusion = preset.diffusion;
        m_Density = preset.density;
        m_HFReference = preset.hfReference;
        m_RoomLF = float(preset.roomLF);
        m_LFReference = preset.lfReference;
    }
    // The room roll-off is kept, never sent.
    const float values[14] = {m_DryLevel,       m_Room,        m_RoomHF,    m_DecayTime,   m_DecayHFRatio,
                              m_ReflectionsLevel, m_ReflectionsDelay, m_ReverbLevel, m_ReverbDelay, m_Diffusion,
                              m_Density,        m_HFReference, m_RoomLF,    m_LFReference};
    // The array position is the parameter index: m_DecayTime goes out as 3, m_LFReference as 13.
    // Reordering the array would send values to the wrong parameters.
    for (int i = 0; i < 14; ++i)
        SetParameter(i, values[i]);
}

template <class TransferFunction> void AudioReverbFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DryLevel, "m_DryLevel");
    transfer.Transfer(m_Room, "m_Room");
    transfer.Transfer(m_RoomHF, "m_RoomHF");
    transfer.Transfer(m_RoomRolloff, "m_RoomRolloff");
    transfer.Transfer(m_DecayTime, "m_DecayTime");
    transfer.Transfer(m_DecayHFRatio, "m_DecayHFRatio");
    transfer.Transfer(m_ReflectionsLevel, "m_ReflectionsLevel");
    transfer.Transfer(m_ReverbLevel, "m_ReverbLevel");
    transfer.Transfer(m_ReverbDelay, "m_ReverbDelay");
    transfer.Transfer(m_Diffusion, "m_Diffusion");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_HFReference, "m_HFReference");
    transfer.Transfer(m_RoomLF, "m_RoomLF");
    transfer.Transfer(m_LFReference, "m_LFReference");
    transfer.Transfer(m_ReflectionsDelay, "m_ReflectionsDelay");
    transfer.Transfer(m_ReverbPreset, "m_ReverbPreset");
}

IMPLEMENT_OBJECT_CLASS(AudioReverbFilter)
