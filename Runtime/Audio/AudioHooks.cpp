/*
 * Hands out one shared hook table, built on first use.
 */
#include "Runtime/Audio/AudioHooks.h"

AudioHooks& GetAudioHooks()
{
    static AudioHooks hooks;
    return hooks;
}
