#pragma once

#include <cstdint>

#include "Runtime/Audio/AudioKit.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Objects/Behaviour.h"

// The built-in filters: components that each wrap one of the kit's effect
// units. On a game object with a source the unit sits in the source's chain;
// on one with a listener it processes everything the listener hears. A
// disabled filter keeps its unit in place, bypassed.
class AudioFilter : public Behaviour
{
    DECLARE_OBJECT_CLASS(AudioFilter, Behaviour)
public:
    enum
    {
        kNoUnitType = 0x10000
    };

    AudioFilter(MemoryLabel label, ObjectCreationMode mode);

    // The Behaviour part, then the parameters.
    void OnLoaded(int mode) override;
    // Applies the fields to the unit's parameters (nothing without a unit).
    void Update() override;
    void Enlist() override;
    void Delist() override;

    // The unit, made on first use.
    AudioKit::DSP* GetUnit();
    AudioKit::DSP* GetUnitIfAny() const { return m_Unit; }
    void CreateUnit();
    void ReleaseUnit();

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~AudioFilter() override;
    // Each member's fields to unit parameters.
    virtual void ApplyParameters() = 0;
    void SetParameter(int index, float value);

    int m_UnitType;
    AudioKit::DSP* m_Unit;
};

class AudioChorusFilter : public AudioFilter
{
    DECLARE_OBJECT_CLASS(AudioChorusFilter, AudioFilter)
public:
    AudioChorusFilter(MemoryLabel label, ObjectCreationMode mode);
    void Reset() override;
    void CheckConsistency() override;
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    float m_DryMix, m_WetMix1, m_WetMix2, m_WetMix3, m_Delay, m_Rate, m_Depth;

protected:
    void ApplyParameters() override;
};

class AudioDistortionFilter : public AudioFilter
{
    DECLARE_OBJECT_CLASS(AudioDistortionFilter, AudioFilter)
public:
    AudioDistortionFilter(MemoryLabel label, ObjectCreationMode mode);
    void Reset() override;
    void CheckConsistency() override;
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    float m_DistortionLevel;

protected:
    void ApplyParameters() override;
};

class AudioEchoFilter : public AudioFilter
{
    DECLARE_OBJECT_CLASS(AudioEchoFilter, AudioFilter)
public:
    AudioEchoFilter(MemoryLabel label, ObjectCreationMode mode);
    void Reset() override;
    void CheckConsistency() override;
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    uint32_t m_Delay;
    float m_DecayRatio, m_DryMix, m_WetMix;

protected:
    void ApplyParameters() override;
};

class AudioHighPassFilter : public AudioFilter
{
    DECLARE_OBJECT_CLASS(AudioHighPassFilter, AudioFilter)
public:
    AudioHighPassFilter(MemoryLabel label, ObjectCreationMode mode);
    void Reset() override;
    void CheckConsistency() override;
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    float m_CutoffFrequency, m_HighpassResonanceQ;

protected:
    void ApplyParameters() override;
};

class AudioLowPassFilter : public AudioFilter
{
    DECLARE_OBJECT_CLASS(AudioLowPassFilter, AudioFilter)
public:
    AudioLowPassFilter(MemoryLabel label, ObjectCreationMode mode);
    void Reset() override;
    // An empty curve gets the key (0, 1 - cutoff / 22000).
    void CheckConsistency() override;
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    AnimationCurve lowpassLevelCustomCurve;
    float m_CutoffFrequency, m_LowpassResonanceQ;

protected:
    void ApplyParameters() override;
};

class AudioReverbFilter : public AudioFilter
{
    DECLARE_OBJECT_CLASS(AudioReverbFilter, AudioFilter)
public:
    AudioReverbFilter(MemoryLabel label, ObjectCreationMode mode);
    void Reset() override;
    void CheckConsistency() override;
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    float m_DryLevel, m_Room, m_RoomHF, m_RoomRolloff, m_DecayTime, m_DecayHFRatio, m_ReflectionsLevel,
        m_ReflectionsDelay, m_ReverbLevel, m_ReverbDelay, m_Diffusion, m_Density, m_HFReference, m_RoomLF,
        m_LFReference;
    int m_ReverbPreset;

protected:
    // A preset 0-26 first copies the preset's values into the fields.
    void ApplyParameters() override;
};
