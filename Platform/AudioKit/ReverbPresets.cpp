/*
 * Answers a preset number with a full set of reverb properties. Index 0 is built by hand as "off";
 * the others are converted from OpenAL's table, whose linear gains become millibels and whose
 * fractions become percentages.
 */
#include "Runtime/Audio/AudioKit.h"

#include <AL/efx-presets.h>

#include <cmath>

namespace AudioKit
{
namespace
{
// The I3DL2 environments in their published order (generic to psychotic),
// from OpenAL's preset table; gains there are linear.
const EFXEAXREVERBPROPERTIES kEnvironments[] = {
    EFX_REVERB_PRESET_GENERIC,         EFX_REVERB_PRESET_PADDEDCELL,     EFX_REVERB_PRESET_ROOM,
    EFX_REVERB_PRESET_BATHROOM,        EFX_REVERB_PRESET_LIVINGROOM,     EFX_REVERB_PRESET_STONEROOM,
    EFX_REVERB_PRESET_AUDITORIUM,      EFX_REVERB_PRESET_CONCERTHALL,    EFX_REVERB_PRESET_CAVE,
    EFX_REVERB_PRESET_ARENA,           EFX_REVERB_PRESET_HANGAR,         EFX_REVERB_PRESET_CARPETEDHALLWAY,
    EFX_REVERB_PRESET_HALLWAY,         EFX_REVERB_PRESET_STONECORRIDOR,  EFX_REVERB_PRESET_ALLEY,
    EFX_REVERB_PRESET_FOREST,          EFX_REVERB_PRESET_CITY,           EFX_REVERB_PRESET_MOUNTAINS,
    EFX_REVERB_PRESET_QUARRY,          EFX_REVERB_PRESET_PLAIN,          EFX_REVERB_PRESET_PARKINGLOT,
    EFX_REVERB_PRESET_SEWERPIPE,       EFX_REVERB_PRESET_UNDERWATER,     EFX_REVERB_PRESET_DRUGGED,
    EFX_REVERB_PRESET_DIZZY,           EFX_REVERB_PRESET_PSYCHOTIC,
};
// The table has no entry for "off", hence one fewer than the preset count; GetReverbPreset's index
// - 1 relies on it.
static_assert(sizeof(kEnvironments) / sizeof(kEnvironments[0]) == kReverbPresetCount - 1);

// Gains in millibels are 2000 x log10(gain), rounded; silence is -10000.
int Millibels(float gain)
{
    // The floor meets the formula at this gain, since 2000 x log10(0.00001) = -10000, and it keeps
    // zero away from the logarithm.
    if (gain <= 0.00001f)
        return -10000;
    // A gain of 0.5 gives 2000 x -0.30103, rounded to -602.
    return int(std::lround(2000.0 * std::log10(double(gain))));
}
} // namespace

// On a null pointer or an index out of range it returns false and writes nothing.
bool GetReverbPreset(int index, ReverbProperties* properties)
{
    if (properties == nullptr || index < 0 || index >= kReverbPresetCount)
        return false;
    ReverbProperties r;
    if (index == 0)
    {
        // Off: every level silent.
        r.environment = -1;
        r.room = -10000;
        r.roomHF = -10000;
        r.roomLF = 0;
        r.decayTime = 1.0f;
        r.decayHFRatio = 1.0f;
        r.reflections = -2602;
        r.reflectionsDelay = 0.007f;
        r.reverb = 200;
        r.reverbDelay = 0.011f;
        r.diffusion = 0.0f;
        r.density = 0.0f;
        *properties = r;
        return true;
    }
    const EFXEAXREVERBPROPERTIES& e = kEnvironments[index - 1];
    // Environments count from 0, so preset 1 is environment 0, and -1 is left to mean off.
    r.environment = index - 1;
    r.environmentDiffusion = 1.0f;
    r.room = Millibels(e.flGain);
    r.roomHF = Millibels(e.flGainHF);
    r.roomLF = Millibels(e.flGainLF);
    r.decayTime = e.flDecayTime;
    r.decayHFRatio = e.flDecayHFRatio;
    r.decayLFRatio = e.flDecayLFRatio;
    r.reflections = Millibels(e.flReflectionsGain);
    r.reflectionsDelay = e.flReflectionsDelay;
    r.reverb = Millibels(e.flLateReverbGain);
    r.reverbDelay = e.flLateReverbDelay;
    r.modulationTime = e.flModulationTime;
    r.modulationDepth = e.flModulationDepth;
    r.hfReference = e.flHFReference;
    r.lfReference = e.flLFReference;
    // The table holds fractions from 0 to 1, the properties percentages: 0.5 becomes 50.
    r.diffusion = e.flDiffusion * 100.0f;
    r.density = e.flDensity * 100.0f;
    r.flags = 0x33F;
    *properties = r;
    return true;
}
} // namespace AudioKit
