/*
 * Hands out consecutive seeds from one shared counter, without any locking.
 */
#include "Runtime/Particles/ParticleRandom.h"

namespace
{
uint32_t gSystemSeed = 0;
} // namespace

uint32_t NextSystemSeed()
{
    return ++gSystemSeed;
}
