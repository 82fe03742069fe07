#pragma once

#include <cstdint>

#include "Runtime/Audio/AudioKit.h"
#include "Runtime/Player/ModuleInterfaces/IAudio.h"

class AudioSource;
class MonoBehaviour;
struct _MonoDomain;

// A script behaviour whose class has OnAudioFilterRead as an audio filter: a
// custom kit unit whose read callback, on the mixer thread, hands each block
// to the script method and takes the block back.
class ScriptAudioFilter : public AudioCustomFilter
{
public:
    explicit ScriptAudioFilter(MonoBehaviour* owner);
    ~ScriptAudioFilter() override;

    // The unit, made when missing (bypassed until the owner's state sets it).
    AudioKit::DSP* GetUnit();
    AudioKit::DSP* GetUnitIfAny() const { return m_Unit; }
    void ReleaseUnit();
    MonoBehaviour* GetOwner() const { return m_Owner; }
    AudioSource* GetPlayer() const { return m_Player; }
    void SetPlayer(AudioSource* player) { m_Player = player; }
    bool IsInCall() const { return m_InCall != 0; }

    // The filter of a behaviour that has OnAudioFilterRead and whose game
    // object is active, made on demand, and its unit; null otherwise.
    static AudioKit::DSP* UnitOfBehaviour(MonoBehaviour& behaviour);
    // The script filter a unit belongs to, or null (a built-in unit).
    static ScriptAudioFilter* OfUnit(AudioKit::DSP* unit);

private:
    static AudioKit::Result Read(AudioKit::DSPState* state, float* in, float* out, unsigned length, int inChannels,
                                 int outChannels);

    _MonoDomain* m_Domain;
    AudioKit::DSP* m_Unit;
    MonoBehaviour* m_Owner;
    int m_InCall;
    AudioSource* m_Player;
    // The managed block array (kept alive by a handle) and its length.
    uint32_t m_ArrayHandle;
    size_t m_ArrayLength;
};
