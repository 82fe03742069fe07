#pragma once

#include <cstdint>

#include "Runtime/Audio/AudioKit.h"
#include "Runtime/Objects/Behaviour.h"

// A spherical kit reverb at its game object's position: full inside the
// minimum distance, none from the maximum, with a kit preset (0-26) or the
// user values of its fields (27 and above).
class AudioReverbZone : public Behaviour
{
    DECLARE_OBJECT_CLASS(AudioReverbZone, Behaviour)
public:
    enum
    {
        kUserPreset = 27
    };

    AudioReverbZone(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;
    void CheckConsistency() override;
    void OnLoaded(int mode) override;
    void Enlist() override;
    void Delist() override;
    void Update() override;

    // A preset's values into the fields (a user preset keeps them).
    void LoadPresetValues();
    AudioKit::ReverbProperties MakeProperties() const;
    void ApplyProperties();
    void Activate();
    void ReleaseReverb();
    AudioKit::Reverb* GetReverb() const { return m_KitReverb; }

    static void UpdateAll();
    static void ShutdownAll();
    static void ReinitializeAll();

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    float m_MinDistance, m_MaxDistance;
    int m_ReverbPreset;
    int m_Room, m_RoomHF, m_RoomLF;
    float m_DecayTime, m_DecayHFRatio;
    int m_Reflections;
    float m_ReflectionsDelay;
    int m_Reverb;
    float m_ReverbDelay, m_HFReference, m_LFReference, m_RoomRolloffFactor, m_Diffusion, m_Density;

protected:
    ~AudioReverbZone() override;

private:
    AudioKit::Reverb* m_KitReverb;
};
